#pragma once
// A typed settings store over QSettings standing in for the registry.
// The root key "Software\<Organization>\<Application>" is one QSettings file
// (QSettings(organization, application), native format, user scope); a subkey is a group.
// Each value keeps its type, as in the registry: a read of a missing value, or of a value of
// another type (an integer read as a string, a string read as an integer, ...), raises
// ERegistryException, as a registry read does.
#include "Exceptions.h"
#include <QByteArray>
#include <QDate>
#include <QString>
#include <memory>

class QSettings;

class TRegistry
{
public:
    // rootKey is the registry path of the program's key, e.g. "Software\\Dornvell\\iNUSKKelvano";
    // its last two components name the organization and the application of the QSettings file.
    explicit TRegistry(const QString& rootKey = QStringLiteral("Software\\Dornvell\\iNUSKKelvano"));
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    // key: "" or the root key itself for the main key, else a subkey path below it ("Geral",
    // "Geral\\Sub", or the full "Software\\Dornvell\\iNUSKKelvano\\Geral"). Returns false when the
    // key does not exist and canCreate is false, or when the store cannot be read or written.
    // The writes to the key open before reach the disk first (see the writes below).
    bool OpenKey(const QString& key, bool canCreate);
    // Writes what was written to the key in one go; raises ERegistryException, with nothing of
    // it written, when that fails.
    void CloseKey();
    bool KeyExists(const QString& key) const;
    QString CurrentPath() const;

    bool ValueExists(const QString& name) const;
    bool DeleteValue(const QString& name);

    // Booleans are stored as integers (0/1); any non-zero integer reads as true, and so does the
    // word "true" that QSettings itself writes for a bool.
    bool ReadBool(const QString& name) const;
    int ReadInteger(const QString& name) const;
    double ReadFloat(const QString& name) const;
    QDate ReadDate(const QString& name) const;
    // A missing string reads as empty; only a store that cannot be read raises.
    QString ReadString(const QString& name) const;
    // The bytes of a binary value, whatever their number (the caller checks the size it needs).
    QByteArray ReadBinaryData(const QString& name) const;

    // Writes raise ERegistryException when no key is open or the store cannot be written. The
    // writes to one key reach the disk together, when the key is closed, another is opened or
    // the object goes (a failure then is not reported: close the key to know). Reals keep every
    // bit and always show a decimal point or an exponent (that is what tells them from
    // integers); dates are "yyyy-MM-dd"; a string that would read as a number, a date or a flag
    // is stored within double quotes. The store's file and folder, when a write makes them, are
    // their owner's only.
    void WriteBool(const QString& name, bool value);
    void WriteInteger(const QString& name, int value);
    void WriteFloat(const QString& name, double value);
    void WriteDate(const QString& name, const QDate& value);
    void WriteString(const QString& name, const QString& value);
    void WriteBinaryData(const QString& name, const QByteArray& value);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
