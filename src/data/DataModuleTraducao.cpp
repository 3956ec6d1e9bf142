// Translation and the display handlers of stored category words.
#include "DataModuleKelvanu.h"

void TpDataModule::LigaEventosTraducao()
{
}
