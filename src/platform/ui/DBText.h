#pragma once
// A label showing the display text of a field of the current row.
#include "FieldDataLink.h"
#include <QLabel>

class TDBText : public QLabel
{
    Q_OBJECT
public:
    explicit TDBText(QWidget* parent = nullptr);
    ~TDBText() override;

    TDataSource* DataSource() const { return m_link.Source(); }
    void SetDataSource(TDataSource* source) { m_link.SetSource(source); }
    QString DataField() const { return m_link.FieldName(); }
    void SetDataField(const QString& name) { m_link.SetFieldName(name); }
    TField* Field() const { return m_link.Field(); }

private:
    void dataChanged();

    TFieldDataLink m_link;
};
