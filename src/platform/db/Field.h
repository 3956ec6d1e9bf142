#pragma once
// A field object of a dataset: typed access to one column of the current row, with the
// class library's rules (null reads as 0/""/false, "" stores null in a text field, text cut to
// the field size, Required, MinValue/MaxValue checked on assignment, display and edit texts).
#include "DbErrors.h"
#include "EditMask.h"
#include "FieldDefs.h"
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QTime>
#include <QVariant>
#include <functional>
#include <optional>

class TDataSet;

class TField : public QObject
{
    Q_OBJECT
public:
    using TFieldNotifyEvent = std::function<void(TField* sender)>;
    using TFieldGetTextEvent = std::function<void(TField* sender, QString& text, bool displayText)>;
    using TFieldSetTextEvent = std::function<void(TField* sender, const QString& text)>;

    TField(TDataSet* dataSet, const TFieldDef& def, int fieldNo);

    TDataSet* DataSet() const { return m_dataSet; }
    const QString& FieldName() const { return m_def.Name; }
    TFieldType DataType() const { return m_def.DataType; }
    int Size() const { return m_def.Size; }
    int FieldNo() const { return m_fieldNo; } // column of the row the field reads
    int Index() const { return m_index; }     // position among the dataset's fields
    void SetIndex(int i) { m_index = i; }

    // Settings of the field object.
    bool Required() const { return m_def.Required; }
    void SetRequired(bool v) { m_def.Required = v; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool v) { m_readOnly = v; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool v) { m_visible = v; }
    QString DisplayLabel() const; // translated through the installed translator
    void SetDisplayLabel(const QString& v) { m_def.DisplayLabel = v; }
    QString DisplayName() const { return DisplayLabel(); }
    const QString& DisplayFormat() const { return m_def.DisplayFormat; }
    void SetDisplayFormat(const QString& v) { m_def.DisplayFormat = v; }
    const QString& EditFormat() const { return m_def.EditFormat; }
    void SetEditFormat(const QString& v) { m_def.EditFormat = v; }
    const QString& EditMask() const { return m_def.EditMask; }
    void SetEditMask(const QString& v) { m_def.EditMask = v; }
    ::EditMask EditMaskObject() const { return ::EditMask::Parse(m_def.EditMask); }
    double MinValue() const { return m_def.MinValue.value_or(0); }
    double MaxValue() const { return m_def.MaxValue.value_or(0); }
    void SetMinValue(double v) { m_def.MinValue = v; }
    void SetMaxValue(double v) { m_def.MaxValue = v; }
    int Precision() const { return m_def.Precision; }
    int Tag = 0;

    // Events; each can be read, replaced and restored at run time.
    TFieldNotifyEvent OnValidate; // may raise to refuse the new value (the field keeps the old)
    TFieldNotifyEvent OnChange;   // after every assignment, by a control or by code
    TFieldGetTextEvent OnGetText;
    TFieldSetTextEvent OnSetText;

    // Value access on the current row (or on the key buffer in SetKey state).
    // null QVariant for null; a stored value that does not read as the field's type is kept
    // as an UnreadableValue (Unreadable.h), which reads as no number and shows as UnreadableText.
    QVariant Value() const;
    bool IsUnreadable() const;
    static QString UnreadableText();
    void SetValue(const QVariant& v);
    bool IsNull() const;
    void Clear() { SetValue(QVariant()); }

    QString AsString() const;
    int AsInteger() const;
    double AsFloat() const;
    bool AsBoolean() const;
    QDate AsDate() const;
    QTime AsTime() const;
    QDateTime AsDateTime() const;
    QByteArray AsBytes() const;
    void SetAsString(const QString& v);
    void SetAsInteger(int v);
    void SetAsFloat(double v);
    void SetAsBoolean(bool v);
    void SetAsDate(const QDate& v);
    void SetAsTime(const QTime& v);
    void SetAsBytes(const QByteArray& v);

    QString Text() const;        // edit text: OnGetText(false) or EditFormat/DisplayFormat
    QString DisplayText() const; // display text: OnGetText(true) or DisplayFormat
    void SetText(const QString& text); // OnSetText, or the conversion of AsString

    // The value as it was before the current edit began (the stored row).
    QVariant OldValue() const;

    // Converts v to the field's storage type, cutting text to the size; raises EFieldError for a
    // value that is not valid for the field.
    QVariant Coerce(const QVariant& v) const;
    const TFieldDef& Def() const { return m_def; }

private:
    friend class TDataSet;
    void checkRange(const QVariant& v) const;
    QString formatValue(const QVariant& v, bool displayText) const;

    TDataSet* m_dataSet;
    TFieldDef m_def;
    int m_fieldNo;
    int m_index = 0;
    bool m_readOnly = false;
    bool m_visible = true;
    // While OnValidate runs, the field reads the proposed value.
    const QVariant* m_validating = nullptr;
};
