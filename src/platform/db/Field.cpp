/*
 * Implements a field object's reads and writes on its dataset's current row. Writes funnel through
 * SetValue: the SetAs* setters and SetText (through OnSetText or SetAsString) turn their argument
 * into a QVariant, Coerce converts it to the storage type, checkRange applies MinValue/MaxValue,
 * OnValidate may refuse it, and only then does the dataset store it and raise deFieldChange before
 * OnChange runs. Reads go through Value(), which yields the proposed value while OnValidate runs.
 * The As* getters then map null to 0, an empty text or false, and Text/DisplayText format by type
 * unless OnGetText takes over.
 */
#include "Field.h"
#include "DataSet.h"
#include "Formats.h"
#include "Unreadable.h"

#include <QCoreApplication>
#include <cmath>

TField::TField(TDataSet* dataSet, const TFieldDef& def, int fieldNo)
    : QObject(dataSet), m_dataSet(dataSet), m_def(def), m_fieldNo(fieldNo)
{
    // AutoInc fields start read-only, yet SetValue still accepts them because its read-only check
    // exempts ftAutoInc.
    if (def.DataType == TFieldType::ftAutoInc)
        m_readOnly = true;
}

QString TField::DisplayLabel() const
{
    // An empty label falls back to the field name, which is not translated.
    if (m_def.DisplayLabel.isEmpty())
        return m_def.Name;
    // Labels are source texts of the translation dictionary.
    return QCoreApplication::translate("Kelvano", m_def.DisplayLabel.toUtf8().constData());
}

QString TField::UnreadableText()
{
    return QCoreApplication::translate("Kelvano", "(ilegível)");
}

bool TField::IsUnreadable() const
{
    return ::IsUnreadable(Value());
}

QVariant TField::Value() const
{
    // The proposed value is this row's: another row read meanwhile (a grid repainting under the
    // validation's message) shows its own.
    if (m_validating && !m_dataSet->m_peekRow)
        return *m_validating;
    if (!m_dataSet->Active())
        DataSetError(m_dataSet, QStringLiteral("Cannot perform this operation on a closed dataset"));
    return m_dataSet->CurrentValue(m_fieldNo);
}

QVariant TField::OldValue() const
{
    return m_dataSet->OldValue(m_fieldNo);
}

bool TField::IsNull() const
{
    const QVariant v = Value();
    // Both an invalid QVariant and a null one of some type count as null.
    return !v.isValid() || v.isNull();
}

QVariant TField::Coerce(const QVariant& v) const
{
    // Null and invalid inputs become an invalid QVariant for every type before any type check, so
    // Clear() passes Coerce on any field.
    if (!v.isValid() || v.isNull())
        return {};
    if (::IsUnreadable(v))
        return Coerce(StoredValueOf(v)); // what it holds, as if typed: refused when it does not fit
    // Builds the error for a value that does not convert, quoting the value's text, the type's
    // name and the field's label.
    auto invalid = [this, &v](const char* kind) -> EFieldError {
        return EFieldError(EFieldError::Kind::InvalidValue, m_def.Name,
                           QStringLiteral("'%1' is not a valid %2 value for field '%3'")
                               .arg(v.toString(), QLatin1String(kind), DisplayName()));
    };
    switch (m_def.DataType) {
    case TFieldType::ftString: {
        const QString s = v.toString();
        if (s.isEmpty())
            return {}; // an empty text is stored as null
        // Text longer than the size is cut by grapheme cluster rather than refused: with size 3,
        // "abcd" is stored as "abc".
        return CutText(s, m_def.Size);
    }
    case TFieldType::ftMemo: {
        const QString s = v.toString();
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftAutoInc: {
        bool ok = false;
        qlonglong n = 0;
        // Floating values round to the nearest integer, halves away from zero (2.5 gives 3, -2.5
        // gives -3), while NaN and infinity are refused.
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
            const double d = v.toDouble();
            ok = std::isfinite(d);
            n = qlonglong(std::llround(d));
        } else if (v.typeId() == QMetaType::Bool) {
            ok = true;
            n = v.toBool() ? 1 : 0;
        } else {
            // Text and other types go through QVariant::toLongLong, so "12" converts but "12.5"
            // raises the invalid-integer error.
            n = v.toLongLong(&ok);
        }
        // Smallint allows -32768 to 32767, Integer and AutoInc the 32-bit range; 40000 in a
        // Smallint field raises OutOfRange carrying both limits.
        const qlonglong lo = m_def.DataType == TFieldType::ftSmallint ? -32768 : INT32_MIN;
        const qlonglong hi = m_def.DataType == TFieldType::ftSmallint ? 32767 : INT32_MAX;
        if (!ok)
            throw invalid("integer");
        if (n < lo || n > hi)
            throw EFieldError(EFieldError::Kind::OutOfRange, m_def.Name,
                              QStringLiteral("%1 is not a valid value for field '%2'. The allowed range is %3 to %4")
                                  .arg(n)
                                  .arg(DisplayName())
                                  .arg(lo)
                                  .arg(hi),
                              double(lo), double(hi));
        // All three integer types are stored as int.
        return QVariant(int(n));
    }
    case TFieldType::ftFloat: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            throw invalid("floating point");
        return QVariant(d);
    }
    case TFieldType::ftBoolean:
        // Only text is read word by word, ignoring case and surrounding spaces: " TRUE " gives
        // true, "yes" is refused. Other types go through toBool, so a nonzero number gives true.
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().trimmed().toLower();
            if (s == QLatin1String("true") || s == QLatin1String("t") || s == QLatin1String("1"))
                return QVariant(true);
            if (s == QLatin1String("false") || s == QLatin1String("f") || s == QLatin1String("0"))
                return QVariant(false);
            throw invalid("boolean");
        }
        return QVariant(v.toBool());
    case TFieldType::ftDate: {
        QDate d;
        // A QDate or QDateTime keeps its date; any other type, text included, is parsed by
        // StrToDate and returned without the year check below.
        if (v.typeId() == QMetaType::QDate)
            d = v.toDate();
        else if (v.typeId() == QMetaType::QDateTime)
            d = v.toDateTime().date();
        else
            return QVariant(StrToDate(v.toString()));
        // An invalid QDate is stored as null rather than refused.
        if (!d.isValid())
            return {};
        // The file keeps four-digit years; any other date would be lost on the way.
        if (d.year() < 1 || d.year() > 9999)
            throw EFieldError(EFieldError::Kind::InvalidValue, m_def.Name,
                              QStringLiteral("The date %1-%2-%3 is not a valid value for field '%4': the year must be 1 to 9999")
                                  .arg(d.year())
                                  .arg(d.month(), 2, 10, QLatin1Char('0'))
                                  .arg(d.day(), 2, 10, QLatin1Char('0'))
                                  .arg(DisplayName()));
        return QVariant(d);
    }
    case TFieldType::ftTime:
        // An invalid QTime becomes null, a QDateTime keeps only its time, and anything else is
        // parsed by StrToTime.
        if (v.typeId() == QMetaType::QTime)
            return v.toTime().isValid() ? v : QVariant();
        if (v.typeId() == QMetaType::QDateTime)
            return QVariant(v.toDateTime().time());
        return QVariant(StrToTime(v.toString()));
    case TFieldType::ftBytes: {
        QByteArray b = v.toByteArray();
        // Raw bytes always end up exactly Size long: with Size 4, "ab" becomes "ab" plus two zero
        // bytes and "abcdef" becomes "abcd".
        if (m_def.Size > 0)
            b = b.leftJustified(m_def.Size, '\0', true);
        return b;
    }
    case TFieldType::ftBlob:
    case TFieldType::ftGraphic: {
        // An empty blob or picture is stored as null, like an empty memo.
        const QByteArray b = v.toByteArray();
        return b.isEmpty() ? QVariant() : QVariant(b);
    }
    }
    // Reached only for a type value that no case handles; v is returned unchanged.
    return v;
}

void TField::checkRange(const QVariant& v) const
{
    // The class library checks limits only when one of them is not zero: 0 and 0 mean no limit.
    if (MinValue() == 0 && MaxValue() == 0)
        return;
    if (!v.isValid() || v.isNull())
        return;
    // Both limits are inclusive and compared as doubles: with MinValue 1 and MaxValue 10, 10
    // passes and 10.5 raises. A zero limit paired with a nonzero one is a real limit, so 0 to 10
    // refuses -1.
    const double d = v.toDouble();
    const double lo = MinValue(), hi = MaxValue();
    if (d < lo || d > hi)
        throw EFieldError(EFieldError::Kind::OutOfRange, m_def.Name,
                          QStringLiteral("%1 is not a valid value for field '%2'. The allowed range is %3 to %4")
                              .arg(FloatToStr(d), DisplayName(), FloatToStr(lo), FloatToStr(hi)),
                          lo, hi);
}

void TField::SetValue(const QVariant& v)
{
    const TDataSetState st = m_dataSet->State();
    // In SetKey state the value is only converted: no read-only check, limits, OnValidate, data
    // event or OnChange.
    if (st == TDataSetState::dsSetKey) {
        m_dataSet->SetCurrentValue(this, Coerce(v));
        return;
    }
    if (st != TDataSetState::dsEdit && st != TDataSetState::dsInsert)
        DataSetError(m_dataSet, QStringLiteral("Dataset not in edit or insert mode"));
    if (m_readOnly && m_def.DataType != TFieldType::ftAutoInc)
        DataSetError(m_dataSet, QStringLiteral("Field '%1' cannot be modified").arg(DisplayName()));
    // Conversion comes before the limits and OnValidate, so they see the stored form: 2.6 in an
    // integer field is checked as 3.
    const QVariant value = Coerce(v);
    checkRange(value);
    if (OnValidate) {
        // The handler reads the proposed value; when it raises, the field keeps the old one.
        m_validating = &value;
        try {
            OnValidate(this);
        } catch (...) {
            m_validating = nullptr;
            throw;
        }
        m_validating = nullptr;
    }
    // The row changes only after every check has passed; the data event and OnChange follow, so
    // both see the new value.
    m_dataSet->SetCurrentValue(this, value);
    m_dataSet->dataEvent(TDataEvent::deFieldChange, this);
    if (OnChange)
        OnChange(this);
}

// Unlike Text(), this ignores DisplayFormat, EditFormat and Precision; bytes are read as Latin-1,
// one character per byte.
QString TField::AsString() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return {};
    if (::IsUnreadable(v))
        return UnreadableText();
    switch (m_def.DataType) {
    case TFieldType::ftFloat: return FloatToStr(v.toDouble());
    case TFieldType::ftBoolean: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TFieldType::ftDate: return FormatDateTime(FormatSettings::Current().ShortDateFormat, v.toDate());
    case TFieldType::ftTime: return FormatDateTime(FormatSettings::Current().LongTimeFormat, QDate(), v.toTime());
    case TFieldType::ftBlob:
    case TFieldType::ftGraphic:
    case TFieldType::ftBytes: return QString::fromLatin1(v.toByteArray());
    default: return v.toString();
    }
}

int TField::AsInteger() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return 0;
    // Text fields are parsed by StrToInt; floats round like Coerce, 2.5 giving 3.
    if (m_def.DataType == TFieldType::ftString || m_def.DataType == TFieldType::ftMemo)
        return StrToInt(v.toString());
    if (m_def.DataType == TFieldType::ftFloat)
        return int(std::llround(v.toDouble()));
    return v.toInt();
}

double TField::AsFloat() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return 0;
    if (m_def.DataType == TFieldType::ftString || m_def.DataType == TFieldType::ftMemo)
        return StrToFloat(v.toString());
    return v.toDouble();
}

// Null reads as false.
bool TField::AsBoolean() const
{
    const QVariant v = Value();
    return v.isValid() && !v.isNull() && v.toBool();
}

QDate TField::AsDate() const
{
    const QVariant v = Value();
    // Only a stored QDate reads as a date; an unreadable value or another type gives an invalid
    // QDate.
    return (v.isValid() && v.typeId() == QMetaType::QDate) ? v.toDate() : QDate();
}

QTime TField::AsTime() const
{
    const QVariant v = Value();
    return (v.isValid() && v.typeId() == QMetaType::QTime) ? v.toTime() : QTime();
}

QDateTime TField::AsDateTime() const
{
    // A time field gives that time on 1899-12-30; every other type gives midnight on AsDate(),
    // which is invalid unless a date is stored.
    if (m_def.DataType == TFieldType::ftTime)
        return QDateTime(QDate(1899, 12, 30), AsTime());
    return QDateTime(AsDate(), QTime(0, 0));
}

QByteArray TField::AsBytes() const
{
    const QVariant v = Value();
    return (v.isValid() && !v.isNull()) ? v.toByteArray() : QByteArray();
}

void TField::SetAsString(const QString& v)
{
    switch (m_def.DataType) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftAutoInc: {
        // Blank text clears the field; otherwise the text must be a whole number, so "1.5" or
        // "1,000" raise InvalidValue quoting the text as typed. Range errors come later from
        // SetValue's Coerce.
        const QString t = v.trimmed();
        if (t.isEmpty()) {
            SetValue(QVariant());
            return;
        }
        bool ok = false;
        const qlonglong n = t.toLongLong(&ok);
        if (!ok)
            throw EFieldError(EFieldError::Kind::InvalidValue, m_def.Name,
                              QStringLiteral("'%1' is not a valid integer value for field '%2'").arg(v, DisplayName()));
        SetValue(n);
        return;
    }
    case TFieldType::ftFloat: {
        const QString t = v.trimmed();
        if (t.isEmpty()) {
            SetValue(QVariant());
            return;
        }
        double d = 0;
        // StrToFloat's conversion error is replaced by a field error that names the field.
        try {
            d = StrToFloat(t);
        } catch (const EConvertError&) {
            throw EFieldError(EFieldError::Kind::InvalidValue, m_def.Name,
                              QStringLiteral("'%1' is not a valid floating point value for field '%2'").arg(v, DisplayName()));
        }
        SetValue(d);
        return;
    }
    case TFieldType::ftDate:
        // Blank text clears the field; otherwise StrToDate receives the untrimmed text.
        SetValue(v.trimmed().isEmpty() ? QVariant() : QVariant(StrToDate(v)));
        return;
    case TFieldType::ftTime:
        SetValue(v.trimmed().isEmpty() ? QVariant() : QVariant(StrToTime(v)));
        return;
    // Text, memo, boolean, blob and byte fields hand the text to Coerce as is; for a boolean, "t"
    // becomes true.
    default: SetValue(v);
    }
}

void TField::SetAsInteger(int v)
{
    SetValue(v);
}
void TField::SetAsFloat(double v)
{
    SetValue(v);
}
void TField::SetAsBoolean(bool v)
{
    SetValue(v);
}
void TField::SetAsDate(const QDate& v)
{
    // An invalid date or time clears the field.
    SetValue(v.isValid() ? QVariant(v) : QVariant());
}
void TField::SetAsTime(const QTime& v)
{
    SetValue(v.isValid() ? QVariant(v) : QVariant());
}
void TField::SetAsBytes(const QByteArray& v)
{
    SetValue(v);
}

QString TField::formatValue(const QVariant& v, bool displayText) const
{
    if (!v.isValid() || v.isNull())
        return {};
    if (::IsUnreadable(v))
        return UnreadableText();
    switch (m_def.DataType) {
    case TFieldType::ftFloat: {
        // For numbers the edit text prefers EditFormat and falls back to DisplayFormat; the
        // display text always uses DisplayFormat. With neither, Precision digits are used when
        // positive, else FloatToStr.
        const QString fmt = (displayText || m_def.EditFormat.isEmpty()) ? m_def.DisplayFormat : m_def.EditFormat;
        if (fmt.isEmpty())
            return m_def.Precision > 0 ? FloatToStrF(v.toDouble(), m_def.Precision) : FloatToStr(v.toDouble());
        return FormatFloat(fmt, v.toDouble());
    }
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftAutoInc: {
        const QString fmt = (displayText || m_def.EditFormat.isEmpty()) ? m_def.DisplayFormat : m_def.EditFormat;
        // Integers with a format go through FormatFloat like floats; without one they are plain
        // decimal.
        return fmt.isEmpty() ? QString::number(v.toInt()) : FormatFloat(fmt, v.toInt());
    }
    case TFieldType::ftDate: {
        // Dates and times use DisplayFormat only for display text when it is set; the edit text
        // always uses the locale format, ignoring EditFormat.
        const QString fmt = (displayText && !m_def.DisplayFormat.isEmpty()) ? m_def.DisplayFormat
                                                                           : FormatSettings::Current().ShortDateFormat;
        return FormatDateTime(fmt, v.toDate());
    }
    case TFieldType::ftTime: {
        const QString fmt = (displayText && !m_def.DisplayFormat.isEmpty()) ? m_def.DisplayFormat
                                                                           : FormatSettings::Current().LongTimeFormat;
        return FormatDateTime(fmt, QDate(), v.toTime());
    }
    case TFieldType::ftBoolean: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TFieldType::ftBlob:
    // Blobs and pictures show only their type in display text and nothing as edit text; a memo
    // shows "(MEMO)" for display but its full text for editing.
    case TFieldType::ftGraphic: return displayText ? QStringLiteral("(%1)").arg(m_def.DataType == TFieldType::ftGraphic ? QStringLiteral("GRAPHIC") : QStringLiteral("BLOB")) : QString();
    case TFieldType::ftMemo: return displayText ? QStringLiteral("(MEMO)") : v.toString();
    default: return v.toString();
    }
}

QString TField::Text() const
{
    QString text;
    // A set OnGetText replaces all formatting; text starts empty, so a handler that writes nothing
    // yields an empty string.
    if (OnGetText) {
        OnGetText(const_cast<TField*>(this), text, false);
        return text;
    }
    return formatValue(Value(), false);
}

QString TField::DisplayText() const
{
    QString text;
    if (OnGetText) {
        OnGetText(const_cast<TField*>(this), text, true);
        return text;
    }
    return formatValue(Value(), true);
}

void TField::SetText(const QString& text)
{
    // A set OnSetText replaces the conversion entirely; the field changes only if the handler
    // assigns it.
    if (OnSetText)
        OnSetText(this, text);
    else
        SetAsString(text);
}
