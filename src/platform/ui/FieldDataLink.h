#pragma once
// The binding of one data-aware control to one field of its data source: resolves the field by
// name, says whether the control may change it, and turns the data source's notices into the
// three calls every control needs (show the field again, editing state changed, write now).
#include "DataSource.h"
#include <QObject>
#include <QPointer>
#include <functional>

class TFieldDataLink : public QObject, public TDataLink
{
    Q_OBJECT
public:
    explicit TFieldDataLink(QObject* owner = nullptr);
    ~TFieldDataLink() override;

    TDataSource* Source() const { return DataSource(); }
    void SetSource(TDataSource* source);
    QString FieldName() const { return m_fieldName; }
    void SetFieldName(const QString& name);

    // The bound field; nullptr when unbound, the dataset is closed or the name is unknown.
    TField* Field() const;
    TDataSet* DataSet() const;
    bool Active() const; // bound to an open dataset through an enabled data source

    // The control's own ReadOnly; the field may still refuse changes.
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool on);
    // The field can be changed through this control at all.
    bool CanModify() const;
    // The dataset is in edit or insert state and the field can be changed.
    bool Editing() const;
    // Before a change: puts the dataset into edit state when the data source allows it.
    // False means the control must refuse the change and show the field's value again.
    bool Edit();

    // Asks the control to show the field's value again (Esc, Reset).
    void Reset();
    // Asks the control to write its pending change now.
    void UpdateRecord();

    std::function<void()> OnDataChange;    // show the field's value (the pending change is dropped)
    std::function<void()> OnEditingChange; // Editing() changed
    std::function<void()> OnUpdateData;    // write the pending change to the field

    void DataEvent(TDataEvent event, TField* field) override;

private:
    void recordChanged();
    void checkEditing();

    QString m_fieldName;
    bool m_readOnly = false;
    bool m_editing = false;
    QMetaObject::Connection m_sourceGone;
};

class QFocusEvent;
class QKeyEvent;

// Values compare as the key of a lookup: numbers by value, the rest by text.
bool SameKeyValue(const QVariant& a, const QVariant& b);

// Focus goes to another control. A popup, a menu or another window (an error box) taking the
// focus for a moment is no exit: writing then would raise again while the error is shown.
bool FocusLeavesControl(const QFocusEvent* e);

// A key that changes the text of an edit: printable text, deletion, cut, paste, undo.
bool IsTextChangingKey(const QKeyEvent* e);

// Sets a flag for the length of a scope (the control is showing the field, not being typed in).
class TFlagGuard
{
public:
    explicit TFlagGuard(bool& flag) : m_flag(flag), m_saved(flag) { m_flag = true; }
    ~TFlagGuard() { m_flag = m_saved; }
    TFlagGuard(const TFlagGuard&) = delete;
    TFlagGuard& operator=(const TFlagGuard&) = delete;

private:
    bool& m_flag;
    bool m_saved;
};
