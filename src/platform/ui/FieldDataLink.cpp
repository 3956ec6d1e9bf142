/*
 * Connects a control to one field of a data source's dataset and turns the dataset's events into
 * three callbacks. OnDataChange reloads the shown value, OnEditingChange fires when the control's
 * edit state flips, and OnUpdateData writes the control's value back. The field is looked up by
 * name on every call, so it follows layout changes and is null while the source is missing,
 * disabled or closed. Helpers the data-aware controls share, for comparing keys and judging focus
 * and key events, follow.
 */
#include "FieldDataLink.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>

TFieldDataLink::TFieldDataLink(QObject* owner) : QObject(owner) {}

TFieldDataLink::~TFieldDataLink()
{
    // Dropping the destroyed connection first keeps its handler from running on a link that is
    // being torn down.
    disconnect(m_sourceGone);
    // Detach before the callbacks' owner goes away.
    OnDataChange = nullptr;
    OnEditingChange = nullptr;
    OnUpdateData = nullptr;
    // The callbacks are cleared beforehand, so any notice raised while detaching does nothing.
    SetDataSource(nullptr);
}

void TFieldDataLink::SetSource(TDataSource* source)
{
    if (source == DataSource())
        return;
    // Only one destroyed connection is kept; the previous source's connection is dropped first.
    disconnect(m_sourceGone);
    SetDataSource(source);
    if (source) {
        // The data source detaches its links when it is destroyed; the control then shows nothing.
        m_sourceGone = connect(source, &QObject::destroyed, this, [this] {
            checkEditing();
            recordChanged();
        });
    }
    // Editing state is refreshed before the value, so a control that shows the field differently
    // while editable reloads with the new state.
    checkEditing();
    recordChanged();
}

void TFieldDataLink::SetFieldName(const QString& name)
{
    if (name == m_fieldName)
        return;
    m_fieldName = name;
    checkEditing();
    recordChanged();
}

TDataSet* TFieldDataLink::DataSet() const
{
    return DataSource() ? DataSource()->DataSet() : nullptr;
}

bool TFieldDataLink::Active() const
{
    TDataSource* src = DataSource();
    return src && src->Enabled() && src->DataSet() && src->DataSet()->Active();
}

TField* TFieldDataLink::Field() const
{
    // An empty field name binds no field, even on an open dataset.
    if (!Active() || m_fieldName.isEmpty())
        return nullptr;
    return DataSet()->FindField(m_fieldName);
}

void TFieldDataLink::SetReadOnly(bool on)
{
    m_readOnly = on;
    checkEditing();
}

bool TFieldDataLink::CanModify() const
{
    const TField* f = Field();
    // The link's own read-only flag, the field's and the dataset's must all allow change.
    return !m_readOnly && f && !f->ReadOnly() && f->DataSet()->CanModify();
}

bool TFieldDataLink::Editing() const
{
    if (!CanModify())
        return false;
    const TDataSetState s = DataSet()->State();
    return s == TDataSetState::dsEdit || s == TDataSetState::dsInsert;
}

bool TFieldDataLink::Edit()
{
    if (!CanModify())
        return false;
    // DataSource() is not null here, because CanModify found a field, which requires an active
    // source.
    const bool ok = DataSource()->Edit();
    checkEditing();
    // Returns true only when the dataset is in edit or insert state afterwards, whatever Edit
    // returned.
    return ok && Editing();
}

void TFieldDataLink::Reset()
{
    recordChanged();
}

void TFieldDataLink::UpdateRecord()
{
    // With no field bound there is nothing to write.
    if (OnUpdateData && Field())
        OnUpdateData();
}

void TFieldDataLink::recordChanged()
{
    if (OnDataChange)
        OnDataChange();
}

void TFieldDataLink::checkEditing()
{
    const bool now = Editing();
    // OnEditingChange fires only when the state flips, so repeated state events do not run it
    // again.
    if (now == m_editing)
        return;
    m_editing = now;
    if (OnEditingChange)
        OnEditingChange();
}

void TFieldDataLink::DataEvent(TDataEvent event, TField* field)
{
    switch (event) {
    case TDataEvent::deFieldChange:
        // Changes to other fields of the row do not reload this control.
        if (field && field == Field())
            recordChanged();
        break;
    case TDataEvent::deRecordChange:
    case TDataEvent::deDataSetChange:
    case TDataEvent::deDataSetScroll:
    case TDataEvent::deLayoutChange:
        checkEditing();
        recordChanged();
        break;
    case TDataEvent::deUpdateState:
        // A state change alone leaves the shown value as it is.
        checkEditing();
        break;
    case TDataEvent::deUpdateRecord:
        UpdateRecord();
        break;
    default: break;
    }
}

bool SameKeyValue(const QVariant& a, const QVariant& b)
{
    // An invalid QVariant and a null one count as the same empty key, and an empty key equals only
    // another empty key.
    const bool an = !a.isValid() || a.isNull();
    const bool bn = !b.isValid() || b.isNull();
    if (an || bn)
        return an && bn;
    auto numeric = [](const QVariant& v) {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Short:
        case QMetaType::UShort: return true;
        default: return false;
        }
    };
    // Numbers compare by value across types, so int 5 equals double 5.0. Everything else compares
    // as text, so int 5 also equals the string "5".
    if (numeric(a) && numeric(b))
        return a.toDouble() == b.toDouble();
    return a.toString() == b.toString();
}

bool FocusLeavesControl(const QFocusEvent* e)
{
    // Focus moving to a popup, or the window losing activation, does not count as leaving, so the
    // control keeps its pending change.
    return e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason;
}

bool IsTextChangingKey(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return true;
    default: break;
    }
    // These standard shortcuts edit text even though they carry no printable text.
    for (QKeySequence::StandardKey k : {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo,
                                        QKeySequence::DeleteEndOfWord, QKeySequence::DeleteStartOfWord,
                                        QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine}) {
        if (e->matches(k))
            return true;
    }
    const QString t = e->text();
    // Other Ctrl combinations are treated as shortcuts, not typing.
    if (t.isEmpty() || (e->modifiers() & Qt::ControlModifier))
        return false;
    // Keys whose text holds a non-printing character, such as Esc or Return, do not count as
    // typing.
    for (QChar c : t)
        if (!c.isPrint())
            return false;
    return true;
}
