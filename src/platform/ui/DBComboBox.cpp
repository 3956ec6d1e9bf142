#include "DBComboBox.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

TDBComboBox::TDBComboBox(QWidget* parent) : TDBEditControl(parent)
{
    m_link.OnEditingChange = [this] { editingChanged(); };
    connect(this, &QComboBox::currentTextChanged, this, [this] {
        if (!m_updating && !m_filling && m_link.Editing())
            m_modified = true;
    });
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_updating && !m_filling && m_link.Editing())
            m_modified = true;
    });
    // An empty list that gets items selects the first one: the box shows the field's value
    // again, unless the user has chosen something meanwhile.
    connect(model(), &QAbstractItemModel::rowsAboutToBeInserted, this, [this] { m_filling = true; });
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this] {
        m_filling = false;
        if (!m_updating && !m_modified && Field())
            dataChanged();
    });
}

TDBComboBox::~TDBComboBox() = default;

QString TDBComboBox::ComboText() const
{
    if (isEditable())
        return currentText();
    return currentIndex() >= 0 ? itemText(currentIndex()) : QString();
}

void TDBComboBox::dataChanged()
{
    TFlagGuard updating(m_updating);
    const TField* f = Field();
    const QString text = f ? f->Text() : QString();
    if (isEditable()) {
        if (lineEdit() && lineEdit()->text() != text)
            setEditText(text);
    } else {
        // Items match the text in any case, as the class library's list search does.
        setCurrentIndex(text.isEmpty() ? -1 : findText(text, Qt::MatchFixedString));
    }
    editingChanged();
    m_modified = false;
}

void TDBComboBox::editingChanged()
{
    if (lineEdit())
        lineEdit()->setReadOnly(!m_link.Editing());
}

void TDBComboBox::UpdateRecord()
{
    TField* f = Field();
    if (!m_modified || !f)
        return;
    f->SetText(ComboText());
    m_modified = false;
}

void TDBComboBox::showPopup()
{
    // Choosing from the list changes the field: no list unless the dataset may be edited.
    if (!m_link.Edit())
        return;
    QComboBox::showPopup();
}

void TDBComboBox::keyPressEvent(QKeyEvent* e)
{
    if (ResetOnEscape(e))
        return;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        UpdateRecord();
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        // In a list these keys choose another item; in an editable box Home/End only move.
        if (!isEditable() || e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
            if (!m_link.Edit()) {
                e->accept();
                return;
            }
        }
        break;
    default:
        if (IsTextChangingKey(e) && !m_link.Edit()) {
            e->accept();
            return;
        }
        break;
    }
    QComboBox::keyPressEvent(e);
}

void TDBComboBox::wheelEvent(QWheelEvent* e)
{
    if (!m_link.Edit()) {
        e->accept();
        return;
    }
    QComboBox::wheelEvent(e);
}

void TDBComboBox::focusOutEvent(QFocusEvent* e)
{
    UpdateRecordOnLeave(e, this);
    QComboBox::focusOutEvent(e);
}
