#pragma once
// Database errors. EDatabaseError is the one database error type; an error raised by the
// engine (SQLite) is an EDBEngineError that carries engine-style codes. Field errors are
// EDatabaseErrors of their own kind, so the application handler can pick its message.
#include "Exceptions.h"
#include <QList>
#include <QString>

// Engine-style error codes (16-bit: category in the high byte).
namespace DbiErr {
enum : int {
    Unknown = 0x2100,        // general engine failure
    NotADatabase = 0x2101,   // the file is not a database
    Corrupt = 0x2102,        // damaged file
    TableNotFound = 0x2204,  // no such table
    IndexNotFound = 0x220b,  // no such index
    FieldNotFound = 0x2209,  // no such field
    RecordDeleted = 0x2207,  // the row was deleted by another workstation
    RecordChanged = 0x2208,  // the row was changed by another workstation since it was read
    IoError = 0x2401,        // read or write failed
    DiskFull = 0x2402,
    CannotOpen = 0x2403,     // cannot open the database file / folder
    ReadOnly = 0x2405,       // the database or folder is not writable
    KeyViolation = 0x2601,
    RequiredField = 0x2604,
    MinValue = 0x2602,
    MaxValue = 0x2603,
    InvalidRequest = 0x2700, // wrong state, bad parameter, bad SQL
    Locked = 0x2801,         // held by another workstation; waited for and gave up
    FieldMismatch = 0x2c05,  // a field object does not match the stored field
};
}

class EDatabaseError : public Exception
{
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EDatabaseError"); }
};

class EDBEngineError : public EDatabaseError
{
public:
    struct Entry
    {
        int ErrorCode = 0;
        QString Message;
        int NativeError = 0;   // the SQLite result code
    };

    EDBEngineError(int code, const QString& message, int native = 0, QString indexName = {}, QString tableName = {})
        : EDatabaseError(message), m_indexName(std::move(indexName)), m_tableName(std::move(tableName))
    {
        m_errors.append({code, message, native});
    }
    QString ClassName() const override { return QStringLiteral("EDBEngineError"); }

    int ErrorCount() const { return int(m_errors.size()); }
    const Entry& Errors(int i) const { return m_errors.at(i); }
    void AddError(const Entry& e) { m_errors.append(e); }
    int Code() const { return m_errors.isEmpty() ? 0 : m_errors.first().ErrorCode; }

    // For a key violation: the name of the violated index ("" the primary index).
    const QString& IndexName() const { return m_indexName; }
    const QString& TableName() const { return m_tableName; }

private:
    QList<Entry> m_errors;
    QString m_indexName;
    QString m_tableName;
};

// An error of one field object: a required field left empty, a value that is not valid for the
// field, or a value outside MinValue..MaxValue.
class EFieldError : public EDatabaseError
{
public:
    enum class Kind { Required, InvalidValue, OutOfRange };
    EFieldError(Kind kind, QString fieldName, const QString& message, double minValue = 0, double maxValue = 0)
        : EDatabaseError(message), m_kind(kind), m_field(std::move(fieldName)), m_min(minValue), m_max(maxValue)
    {}
    Kind kind() const { return m_kind; }
    const QString& FieldName() const { return m_field; }
    double MinValue() const { return m_min; }
    double MaxValue() const { return m_max; }

private:
    Kind m_kind;
    QString m_field;
    double m_min;
    double m_max;
};

[[noreturn]] inline void DatabaseError(const QString& message) { throw EDatabaseError(message); }
