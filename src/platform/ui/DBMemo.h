#pragma once
// A data-aware multi-line edit over a memo (or any text) field of the current row.
#include "FieldDataLink.h"
#include <QPlainTextEdit>

class TDBMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TDBMemo(QWidget* parent = nullptr);
    ~TDBMemo() override;

    TDataSource* DataSource() const { return m_link.Source(); }
    void SetDataSource(TDataSource* source) { m_link.SetSource(source); }
    QString DataField() const { return m_link.FieldName(); }
    void SetDataField(const QString& name) { m_link.SetFieldName(name); }
    TField* Field() const { return m_link.Field(); }
    bool ReadOnly() const { return m_link.ReadOnly(); }
    void SetReadOnly(bool on);

    void UpdateRecord(); // writes the typed text to the field
    void Reset();        // shows the field's value again (Esc)
    bool Modified() const { return m_modified; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;

private:
    void dataChanged();
    void editingChanged();

    TFieldDataLink m_link;
    bool m_modified = false;
    bool m_updating = false;
    bool m_focused = false;
};
