#pragma once
// A stored value that does not read as its field's type: another tool's text in a number field,
// an integer beyond the field's size, a date that is none. It is kept as stored, so that it is
// compared, ordered and written back as the file holds it, and it is shown as unreadable, never
// as another value (a number cut to 32 bits, a text read as 0).
#include <QMetaType>
#include <QVariant>

struct UnreadableValue
{
    QVariant stored; // as SQLite keeps it: qlonglong, double, QString or QByteArray
    friend bool operator==(const UnreadableValue& a, const UnreadableValue& b) { return a.stored == b.stored; }
};
Q_DECLARE_METATYPE(UnreadableValue)

inline bool IsUnreadable(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<UnreadableValue>();
}

inline QVariant Unreadable(const QVariant& stored)
{
    return QVariant::fromValue(UnreadableValue{stored});
}

// The value as stored: an unreadable value's stored value, any other value itself.
inline QVariant StoredValueOf(const QVariant& v)
{
    return IsUnreadable(v) ? v.value<UnreadableValue>().stored : v;
}
