#pragma once
// A label showing the picture (JPEG or BMP) held in a blob field of the current row.
#include "DBControl.h"
#include <QImage>
#include <QLabel>

class TDBImage : public TDBControl<QLabel>
{
    Q_OBJECT
public:
    explicit TDBImage(QWidget* parent = nullptr);
    ~TDBImage() override;

    // The picture shown; null when the field is empty or its bytes are no readable picture.
    const QImage& Picture() const { return m_picture; }

private:
    void dataChanged();

    QImage m_picture;
};
