#pragma once
// What the data-aware controls have alike. TDBControl: the binding to one field of a data source
// and its accessors. TDBEditControl adds a change held by the control until it is left or the
// dataset posts: Esc drops it and shows the field again, and leaving the control writes it (when
// the field refuses it, the focus stays in the control). Each control says how it shows the field
// (dataChanged) and how it writes it back (UpdateRecord).
#include "FieldDataLink.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

#include <utility>

template<class TWidget>
class TDBControl : public TWidget
{
public:
    template<class... Args>
    explicit TDBControl(Args&&... args) : TWidget(std::forward<Args>(args)...)
    {
    }
    ~TDBControl() override
    {
        // The callbacks reach the derived control, which is gone by now.
        m_link.OnDataChange = nullptr;
        m_link.OnEditingChange = nullptr;
        m_link.OnUpdateData = nullptr;
    }

    TDataSource* DataSource() const { return m_link.Source(); }
    void SetDataSource(TDataSource* source) { m_link.SetSource(source); }
    QString DataField() const { return m_link.FieldName(); }
    void SetDataField(const QString& name) { m_link.SetFieldName(name); }
    TField* Field() const { return m_link.Field(); }
    bool ReadOnly() const { return m_link.ReadOnly(); }
    void SetReadOnly(bool on)
    {
        m_link.SetReadOnly(on);
        // A control that follows the editing state shows the new one even when it did not change.
        if (m_link.OnEditingChange)
            m_link.OnEditingChange();
    }

protected:
    TFieldDataLink m_link;
};

template<class TWidget>
class TDBEditControl : public TDBControl<TWidget>
{
public:
    template<class... Args>
    explicit TDBEditControl(Args&&... args) : TDBControl<TWidget>(std::forward<Args>(args)...)
    {
        this->m_link.OnDataChange = [this] { dataChanged(); };
        this->m_link.OnUpdateData = [this] { UpdateRecord(); };
    }

    virtual void UpdateRecord() = 0;      // writes the pending change to the field
    void Reset() { this->m_link.Reset(); } // shows the field's value again (Esc)
    bool Modified() const { return m_modified; }

protected:
    // Shows the field's value; the pending change is dropped.
    virtual void dataChanged() = 0;

    // Esc with a change pending shows the field again; true when it took the key.
    bool ResetOnEscape(QKeyEvent* e)
    {
        if (e->key() != Qt::Key_Escape || !m_modified)
            return false;
        Reset();
        e->accept();
        return true;
    }

    // Focus going to another control writes the pending change. When the field refuses it, the
    // focus comes back to focusBack (the control, or the part of it that was left) and the
    // failure goes on to the caller.
    void UpdateRecordOnLeave(const QFocusEvent* e, QWidget* focusBack)
    {
        if (!FocusLeavesControl(e))
            return;
        try {
            UpdateRecord();
        } catch (...) {
            focusBack->setFocus(Qt::OtherFocusReason);
            throw;
        }
    }

    bool m_modified = false;
};
