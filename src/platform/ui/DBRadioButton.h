#pragma once
// A radio button that stands for one value of a field: checked while the field's text equals
// Value, and a click sets the field to Value (when the dataset is or may be put in edit state).
// Buttons bound to the same field under one parent make a choice among values.
#include "DBControl.h"
#include <QRadioButton>

class TDBRadioButton : public TDBControl<QRadioButton>
{
    Q_OBJECT
public:
    explicit TDBRadioButton(QWidget* parent = nullptr);
    ~TDBRadioButton() override;

    QString Value() const { return m_value; }
    void SetValue(const QString& value);

protected:
    void nextCheckState() override;

private:
    void dataChanged();

    QString m_value;
};

// Checks or unchecks a radio button, also when it is the checked one of an exclusive set
// (Qt refuses to uncheck that one directly).
void SetRadioChecked(QAbstractButton* button, bool on);
