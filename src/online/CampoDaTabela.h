#pragma once
// The online forms look their fields up by the names they were written with.
#include "DataSet.h"

#include <QString>

namespace online {

// The field of the dataset by name; raises when there is none.
inline TField* campo(TDataSet* t, const char* nome)
{
    return t->FieldByName(QString::fromLatin1(nome));
}

} // namespace online
