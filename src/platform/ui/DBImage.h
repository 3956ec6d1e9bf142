#pragma once
// A label showing the picture (JPEG or BMP) held in a blob field of the current row.
#include "FieldDataLink.h"
#include <QImage>
#include <QLabel>

class TDBImage : public QLabel
{
    Q_OBJECT
public:
    explicit TDBImage(QWidget* parent = nullptr);
    ~TDBImage() override;

    TDataSource* DataSource() const { return m_link.Source(); }
    void SetDataSource(TDataSource* source) { m_link.SetSource(source); }
    QString DataField() const { return m_link.FieldName(); }
    void SetDataField(const QString& name) { m_link.SetFieldName(name); }
    TField* Field() const { return m_link.Field(); }

    // The picture shown; null when the field is empty or its bytes are no readable picture.
    const QImage& Picture() const { return m_picture; }

private:
    void dataChanged();

    TFieldDataLink m_link;
    QImage m_picture;
};
