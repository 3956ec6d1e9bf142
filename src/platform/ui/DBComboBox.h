#pragma once
// A data-aware combo box: editable (the typed or chosen text) or a list (the chosen item; a
// field text not in the list shows no item). The text reaches the field when the control is
// left or the dataset posts. An item of a list may hold in Qt::UserRole (a QStringList) the
// words that mean it in other languages: a field holding one of them shows that item, in the
// current language, and keeps its word unless another item is chosen.
#include "FieldDataLink.h"
#include <QComboBox>

class TDBComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TDBComboBox(QWidget* parent = nullptr);
    ~TDBComboBox() override;

    TDataSource* DataSource() const { return m_link.Source(); }
    void SetDataSource(TDataSource* source) { m_link.SetSource(source); }
    QString DataField() const { return m_link.FieldName(); }
    void SetDataField(const QString& name) { m_link.SetFieldName(name); }
    TField* Field() const { return m_link.Field(); }
    bool ReadOnly() const { return m_link.ReadOnly(); }
    void SetReadOnly(bool on);

    // The text the control would write: the edit text, or the chosen item ("" for none).
    QString ComboText() const;

    void UpdateRecord(); // writes the text to the field
    void Reset();        // shows the field's value again (Esc)
    bool Modified() const { return m_modified; }

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void dataChanged();
    void editingChanged();

    TFieldDataLink m_link;
    bool m_modified = false;
    bool m_updating = false;
    bool m_filling = false; // items are being added to the list
};
