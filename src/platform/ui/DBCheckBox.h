#pragma once
// A data-aware check box. A logical field is checked when true; any other field is checked when
// its text is one of ValueChecked (";"-separated, any case) and unchecked when one of
// ValueUnchecked. A null field, or a text that is neither, shows the third (grayed) state.
#include "DBControl.h"
#include <QCheckBox>

class TDBCheckBox : public TDBEditControl<QCheckBox>
{
    Q_OBJECT
public:
    explicit TDBCheckBox(QWidget* parent = nullptr);
    ~TDBCheckBox() override;

    QString ValueChecked() const { return m_valueChecked; }
    void SetValueChecked(const QString& v);
    QString ValueUnchecked() const { return m_valueUnchecked; }
    void SetValueUnchecked(const QString& v);

    void UpdateRecord() override; // writes the state to the field

protected:
    void nextCheckState() override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

    void dataChanged() override;

private:
    Qt::CheckState fieldState() const;

    QString m_valueChecked = QStringLiteral("True");
    QString m_valueUnchecked = QStringLiteral("False");
};
