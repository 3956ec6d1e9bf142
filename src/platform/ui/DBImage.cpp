#include "DBImage.h"

#include <QPixmap>

TDBImage::TDBImage(QWidget* parent) : TDBControl(parent)
{
    setAlignment(Qt::AlignCenter);
    m_link.OnDataChange = [this] { dataChanged(); };
}

TDBImage::~TDBImage() = default;

void TDBImage::dataChanged()
{
    const TField* f = Field();
    // The format is read from the bytes; a damaged picture shows as none rather than stopping
    // the browsing of the rows.
    m_picture = f && !f->IsNull() ? QImage::fromData(f->AsBytes()) : QImage();
    if (m_picture.isNull())
        clear();
    else
        setPixmap(QPixmap::fromImage(m_picture));
}
