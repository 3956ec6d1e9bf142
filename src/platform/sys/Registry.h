#pragma once
// A typed settings store over QSettings standing in for the registry.
// The root key "Software\<Organization>\<Application>" is one QSettings file
// (QSettings(organization, application), native format, user scope); a subkey is a group.
// Reads of a missing value, or of a value that does not convert to the asked type, raise
// ERegistryException, as a registry read does.
#include "Exceptions.h"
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
    bool OpenKey(const QString& key, bool canCreate);
    void CloseKey();
    bool KeyExists(const QString& key) const;
    QString CurrentPath() const;

    bool ValueExists(const QString& name) const;
    bool DeleteValue(const QString& name);

    // Booleans are stored as integers (0/1); any non-zero integer, "true" and "false" read too.
    bool ReadBool(const QString& name) const;
    int ReadInteger(const QString& name) const;
    double ReadFloat(const QString& name) const;
    QDate ReadDate(const QString& name) const;
    // A missing string reads as empty; only a store that cannot be read raises.
    QString ReadString(const QString& name) const;

    // Writes raise ERegistryException when no key is open or the store cannot be written; each
    // is on disk when it returns. Reals keep every bit and always show a decimal point or an
    // exponent (that is what tells them from integers); dates are "yyyy-MM-dd".
    void WriteBool(const QString& name, bool value);
    void WriteInteger(const QString& name, int value);
    void WriteFloat(const QString& name, double value);
    void WriteDate(const QString& name, const QDate& value);
    void WriteString(const QString& name, const QString& value);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
