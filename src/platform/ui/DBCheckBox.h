#pragma once
// A data-aware check box. A logical field is checked when true; any other field is checked when
// its text is one of ValueChecked (";"-separated, any case) and unchecked when one of
// ValueUnchecked. A null field, or a text that is neither, shows the third (grayed) state.
#include "FieldDataLink.h"
#include <QCheckBox>

class TDBCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit TDBCheckBox(QWidget* parent = nullptr);
    ~TDBCheckBox() override;

    TDataSource* DataSource() const { return m_link.Source(); }
    void SetDataSource(TDataSource* source) { m_link.SetSource(source); }
    QString DataField() const { return m_link.FieldName(); }
    void SetDataField(const QString& name) { m_link.SetFieldName(name); }
    TField* Field() const { return m_link.Field(); }
    bool ReadOnly() const { return m_link.ReadOnly(); }
    void SetReadOnly(bool on) { m_link.SetReadOnly(on); }

    QString ValueChecked() const { return m_valueChecked; }
    void SetValueChecked(const QString& v);
    QString ValueUnchecked() const { return m_valueUnchecked; }
    void SetValueUnchecked(const QString& v);

    void UpdateRecord(); // writes the state to the field
    void Reset();        // shows the field's state again (Esc)
    bool Modified() const { return m_modified; }

protected:
    void nextCheckState() override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void dataChanged();
    Qt::CheckState fieldState() const;

    TFieldDataLink m_link;
    QString m_valueChecked = QStringLiteral("True");
    QString m_valueUnchecked = QStringLiteral("False");
    bool m_modified = false;
};
