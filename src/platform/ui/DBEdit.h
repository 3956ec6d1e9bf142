#pragma once
// A data-aware single-line edit: shows a field of its data source's current row and writes
// the typed text back through the field (OnSetText, conversions, edit mask).
#include "DataSource.h"
#include <QLineEdit>
#include <QPointer>
#include <memory>

class TDBEditLink;

class TDBEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TDBEdit(QWidget* parent = nullptr);
    ~TDBEdit() override;

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* source);
    QString DataField() const { return m_dataField; }
    void SetDataField(const QString& name);
    TField* Field() const; // nullptr when unbound or the dataset is closed
    // The control's own ReadOnly (the field's and the dataset's also count). Typing is refused
    // while the dataset is out of edit state and the data source does not put it there.
    bool ReadOnly() const;
    void SetReadOnly(bool on);

    // At most this many characters may be typed (0: as many as the field holds).
    int MaxChars() const { return m_maxChars; }
    void SetMaxChars(int n);

    // The edit's text with the unfilled positions of the field's edit mask read as spaces.
    QString TextWithMaskSpaces() const;

    // Whether the field takes every character of text (a number field only those a number is
    // written with). What is typed and what is pasted are checked alike.
    bool AcceptsText(const QString& text) const;

    // Writes the edit's text to the field (raises the field's or the mask's error).
    void UpdateRecord();
    // Shows the field's value again, dropping what was typed (Esc).
    void Reset();
    bool Modified() const { return m_modified; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;

private:
    friend class TDBEditLink;
    void dataChanged();
    void applyMask();
    void onEdited();
    void editingChanged();
    bool acceptsCharacter(QChar c) const;

    std::unique_ptr<TDBEditLink> m_link;
    QString m_dataField;
    bool m_modified = false;
    bool m_updating = false;
    bool m_focused = false; // stays set while a failed write keeps the focus here
    int m_maxChars = 0;
    QString m_qtMask;       // the Qt input mask in use
};
