#pragma once
// A radio button that stands for one value of a field: checked while the field's text equals
// Value, and a click sets the field to Value (when the dataset is or may be put in edit state).
// Buttons bound to the same field under one parent make a choice among values.
#include "FieldDataLink.h"
#include <QRadioButton>

class TDBRadioButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit TDBRadioButton(QWidget* parent = nullptr);
    ~TDBRadioButton() override;

    TDataSource* DataSource() const { return m_link.Source(); }
    void SetDataSource(TDataSource* source) { m_link.SetSource(source); }
    QString DataField() const { return m_link.FieldName(); }
    void SetDataField(const QString& name) { m_link.SetFieldName(name); }
    TField* Field() const { return m_link.Field(); }
    bool ReadOnly() const { return m_link.ReadOnly(); }
    void SetReadOnly(bool on) { m_link.SetReadOnly(on); }

    QString Value() const { return m_value; }
    void SetValue(const QString& value);

protected:
    void nextCheckState() override;

private:
    void dataChanged();

    TFieldDataLink m_link;
    QString m_value;
};

// Checks or unchecks a radio button, also when it is the checked one of an exclusive set
// (Qt refuses to uncheck that one directly).
void SetRadioChecked(QAbstractButton* button, bool on);
