#pragma once
// A data-aware combo box: editable (the typed or chosen text) or a list (the chosen item; a
// field text not in the list shows no item). The text reaches the field when the control is
// left or the dataset posts. An item of a list may hold in Qt::UserRole (a QStringList) the
// words that mean it in other languages: a field holding one of them shows that item, in the
// current language, and keeps its word unless another item is chosen.
#include "DBControl.h"
#include <QComboBox>

class TDBComboBox : public TDBEditControl<QComboBox>
{
    Q_OBJECT
public:
    explicit TDBComboBox(QWidget* parent = nullptr);
    ~TDBComboBox() override;

    // The text the control would write: the edit text, or the chosen item ("" for none).
    QString ComboText() const;

    void UpdateRecord() override; // writes the text to the field

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void dataChanged() override;

private:
    void editingChanged();

    bool m_updating = false;
    bool m_filling = false; // items are being added to the list
};
