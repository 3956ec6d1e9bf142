#pragma once
// The error types of the platform layer. They mirror the class library's exception classes
// because the application-wide handler picks its message by class name.
#include <QString>
#include <exception>
#include <optional>

class Exception : public std::exception
{
public:
    explicit Exception(QString message = {}) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    ~Exception() override = default;

    const QString& Message() const { return m_message; }
    // The class library's class name of the error; compared exactly by the application handler.
    virtual QString ClassName() const { return QStringLiteral("Exception"); }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A silent abort: unwinds the current operation and is never shown.
class EAbort : public Exception
{
public:
    EAbort() : Exception(QStringLiteral("Operation aborted")) {}
    QString ClassName() const override { return QStringLiteral("EAbort"); }
};
[[noreturn]] inline void Abort() { throw EAbort(); }

// A text that could not be converted to a number, date or time.
class EConvertError : public Exception
{
public:
    enum class Kind { Number, Date, Time };
    EConvertError(QString message, Kind kind) : Exception(std::move(message)), m_kind(kind) {}
    QString ClassName() const override { return QStringLiteral("EConvertError"); }
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// The text of a masked edit does not fit its mask.
class EDBEditError : public Exception
{
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EDBEditError"); }
};

// A registry (settings store) read of a missing or mistyped value, or a failed write.
class ERegistryException : public Exception
{
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("ERegistryException"); }
};
