#include "Registry.h"
#include "PrivateFolder.h"

#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

// QSettings keeps no empty groups, so a created key holds this value. The name is reserved:
// writes under it are refused and no read or ValueExists ever sees it.
const QString kKeyMarker = QStringLiteral(".key");

QString quoted(const QString& name)
{
    return QLatin1Char('\'') + name + QLatin1Char('\'');
}

[[noreturn]] void raiseGetFailed(const QString& name)
{
    throw ERegistryException(QStringLiteral("Failed to get data for %1").arg(quoted(name)));
}

[[noreturn]] void raiseInvalidType(const QString& name)
{
    throw ERegistryException(QStringLiteral("Invalid data type for %1").arg(quoted(name)));
}

[[noreturn]] void raiseSetFailed(const QString& name)
{
    throw ERegistryException(QStringLiteral("Failed to set data for %1").arg(quoted(name)));
}

// Both slashes separate groups in QSettings, so a value name holding one cannot be stored.
bool isValidValueName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && name != kKeyMarker;
}

// QSettings keeps one in-memory copy of a file per process. A read that fails empties that copy
// but keeps the file's size and time, so once the file is readable again QSettings may go on
// serving the empty copy, and a later write would save it over the real values. A change that
// could not be written stays pending in the copy and makes status() report an error for every
// later object on the file. Hence the file is checked before QSettings touches it, and
// writability before anything is changed.
QString storeFileName(const QString& organization, const QString& application)
{
    static QHash<QString, QString> names;
    const QString id = organization + QLatin1Char('\n') + application;
    auto it = names.constFind(id);
    if (it == names.constEnd())
        it = names.insert(id, QSettings(QSettings::NativeFormat, QSettings::UserScope, organization, application)
                                  .fileName());
    return *it;
}

bool fileReadable(const QString& fileName)
{
    const QFileInfo file(fileName);
    return !file.exists() || (file.isFile() && file.isReadable());
}

bool writable(const QSettings& s)
{
    // QSettings makes a missing folder itself when asked, with the umask's permissions.
    const QString folder = QFileInfo(s.fileName()).absolutePath();
    if (!QFileInfo(folder).isDir() && !CriaPastaPrivada(folder))
        return false;
    // The file is replaced through a temporary file and guarded by a lock file beside it.
    return s.isWritable() && QFileInfo(QFileInfo(s.fileName()).absolutePath()).isWritable();
}

bool groupExists(QSettings& s, const QString& group)
{
    s.beginGroup(group);
    const bool exists = !s.childKeys().isEmpty() || !s.childGroups().isEmpty();
    s.endGroup();
    return exists;
}

// A float is told apart from an integer (a DWORD) by its written form, as the registry tells
// REG_BINARY from REG_DWORD: it always carries a decimal point, an exponent, or names inf/nan.
QString floatText(double value)
{
    if (value == 0 && std::signbit(value))
        return QStringLiteral("-0.0"); // QString::number drops the sign of zero
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (std::isfinite(value) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

std::optional<double> parseFloat(const QString& text)
{
    const QString t = text.trimmed().toLower();
    const bool looksFloat = t.contains(QLatin1Char('.')) || t.contains(QLatin1Char('e'))
        || t == QLatin1String("inf") || t == QLatin1String("-inf") || t == QLatin1String("nan");
    if (!looksFloat)
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok); // always the C locale
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<int> parseInteger(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional(v) : std::nullopt;
}

std::optional<bool> parseBool(const QString& text)
{
    const QString t = text.trimmed();
    if (const std::optional<int> v = parseInteger(t))
        return *v != 0;
    // What QSettings itself writes for a bool.
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

std::optional<QDate> parseDate(const QString& text)
{
    const QString t = text.trimmed();
    const QDate date = QDate::fromString(t, Qt::ISODate);
    // Round-tripping rejects anything but exactly "yyyy-MM-dd".
    if (!date.isValid() || date.toString(Qt::ISODate) != t)
        return std::nullopt;
    return date;
}

// Binary values are written as "hex:" and two hexadecimal digits a byte.
const QString kBinaryPrefix = QStringLiteral("hex:");

std::optional<QByteArray> parseBinary(const QString& text)
{
    if (!text.startsWith(kBinaryPrefix))
        return std::nullopt;
    const QString digits = text.mid(kBinaryPrefix.size());
    if (digits.size() % 2 != 0)
        return std::nullopt;
    for (QChar c : digits)
        if (!c.isDigit() && !(c >= QLatin1Char('a') && c <= QLatin1Char('f')) && !(c >= QLatin1Char('A') && c <= QLatin1Char('F')))
            return std::nullopt;
    return QByteArray::fromHex(digits.toLatin1());
}

// Each value keeps its type, as in the registry: integers (and flags) read as DWORDs, reals,
// dates and byte strings as binary values, and a string as a string only. Numbers, dates and
// bytes are stored in their plain forms; a string is stored as it is unless it would read as one
// of those (or begins with a double quote), and then within double quotes.
bool readsAsAnotherType(const QString& text)
{
    return parseBool(text) || parseFloat(text) || parseDate(text) || parseBinary(text);
}

bool isQuotedString(const QString& text)
{
    return text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"'));
}

QString storedString(const QString& value)
{
    if (readsAsAnotherType(value) || value.startsWith(QLatin1Char('"')))
        return QLatin1Char('"') + value + QLatin1Char('"');
    return value;
}

} // namespace

struct TRegistry::Private
{
    QString rootKey;       // as given, without surrounding backslashes
    QStringList rootParts; // its components, to recognise full key paths
    QString organization;
    QString application;
    bool open = false;
    QString group; // the open key as a QSettings group ("" for the main key)

    // The writes to the open key not yet on disk, in the QSettings that holds them, with each
    // changed key's value before the first of them (none: the key was missing), to put back
    // when they cannot be written.
    std::unique_ptr<QSettings> pending;
    QList<std::pair<QString, std::optional<QVariant>>> before;
    QString firstPendingName;

    QString fileName() const { return storeFileName(organization, application); }

    // A fresh QSettings, so that it reads the file as it is on disk now (other programs share
    // it); nullptr when the store cannot be read.
    std::unique_ptr<QSettings> settings() const
    {
        if (!fileReadable(fileName()))
            return nullptr;
        auto s = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, organization,
                                             application);
        if (s->status() == QSettings::FormatError)
            return nullptr;
        s->setFallbacksEnabled(false); // the registry has no system-wide fallback
        return s;
    }

    // Where to read: the QSettings holding this object's pending writes (so they are seen), or a
    // fresh one.
    std::unique_ptr<QSettings> fresh;
    QSettings* reader()
    {
        if (pending)
            return pending.get();
        fresh = settings();
        return fresh.get();
    }

    // Writes s to disk; the folder and the file, when this makes them, are their owner's only.
    bool save(QSettings& s) const
    {
        const QString file = fileName();
        const QString folder = QFileInfo(file).absolutePath();
        if (!QFileInfo(folder).isDir() && !CriaPastaPrivada(folder))
            return false;
        const bool isNew = !QFileInfo::exists(file);
        s.sync();
        if (s.status() != QSettings::NoError)
            return false;
        if (isNew)
            TornaArquivoPrivado(file);
        return true;
    }

    // The QSettings group for a key path, or nullopt when the path cannot name a key here.
    std::optional<QString> groupFor(const QString& key) const
    {
        QStringList parts = key.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
        bool fromRoot = parts.size() >= rootParts.size();
        for (qsizetype i = 0; fromRoot && i < rootParts.size(); ++i)
            fromRoot = parts.at(i).compare(rootParts.at(i), Qt::CaseInsensitive) == 0;
        if (fromRoot)
            parts = parts.mid(rootParts.size());
        for (const QString& part : parts) {
            if (part.contains(QLatin1Char('/')))
                return std::nullopt;
        }
        return parts.join(QLatin1Char('/'));
    }

    QString valueKey(const QString& name) const
    {
        return group.isEmpty() ? name : group + QLatin1Char('/') + name;
    }

    // The stored text of a value; raises when it is missing (or no key is open) or not a text.
    QString readText(const QString& name)
    {
        if (!open || !isValidValueName(name))
            raiseGetFailed(name);
        QSettings* s = reader();
        if (!s || !s->contains(valueKey(name)))
            raiseGetFailed(name);
        return textOf(*s, name);
    }

    // The text of a value that must not be a string.
    QString readTypedText(const QString& name)
    {
        const QString text = readText(name);
        if (isQuotedString(text))
            raiseInvalidType(name);
        return text;
    }

    QString textOf(QSettings& s, const QString& name) const
    {
        const QVariant v = s.value(valueKey(name));
        const int type = v.typeId();
        if (type == QMetaType::QString)
            return v.toString();
        // Lists and byte arrays are not values this store writes; other types (a value set in
        // this process by other code and not yet re-read) convert to the text that the file
        // would hold.
        if (type == QMetaType::QStringList || type == QMetaType::QByteArray || !v.canConvert<QString>())
            raiseInvalidType(name);
        return v.toString();
    }

    // Keeps the write with the others of this key; they reach the disk together (flush).
    void writeText(const QString& name, const QString& text)
    {
        if (!isValidValueName(name))
            throw ERegistryException(QStringLiteral("Invalid value name %1").arg(quoted(name)));
        if (!open)
            raiseSetFailed(name);
        if (!pending) {
            auto s = settings();
            if (!s || !writable(*s))
                raiseSetFailed(name);
            pending = std::move(s);
        } else if (!writable(*pending)) {
            raiseSetFailed(name);
        }
        const QString key = valueKey(name);
        const bool seen = std::any_of(before.cbegin(), before.cend(), [&](const auto& b) { return b.first == key; });
        if (!seen)
            before.append({key, pending->contains(key) ? std::optional(pending->value(key)) : std::nullopt});
        if (firstPendingName.isEmpty())
            firstPendingName = name;
        pending->setValue(key, text);
    }

    // Writes the pending values in one go. When they cannot be written, the in-memory copy is put
    // back as the disk has it, so no later read in this process reports them as done.
    void flush()
    {
        if (!pending)
            return;
        std::unique_ptr<QSettings> s = std::move(pending);
        const auto changes = std::move(before);
        const QString name = std::move(firstPendingName);
        before.clear();
        firstPendingName.clear();
        if (save(*s))
            return;
        for (const auto& [key, value] : changes) {
            if (value)
                s->setValue(key, *value);
            else
                s->remove(key);
        }
        raiseSetFailed(name);
    }
};

TRegistry::TRegistry(const QString& rootKey) : d(std::make_unique<Private>())
{
    d->rootParts = rootKey.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (d->rootParts.size() < 2)
        throw ERegistryException(QStringLiteral("Invalid registry key %1").arg(quoted(rootKey)));
    d->rootKey = d->rootParts.join(QLatin1Char('\\'));
    d->organization = d->rootParts.at(d->rootParts.size() - 2);
    d->application = d->rootParts.last();
}

TRegistry::~TRegistry()
{
    try {
        d->flush();
    } catch (const ERegistryException&) {
        // Nobody is left to tell; a caller that needs to know closes the key first.
    }
}

bool TRegistry::OpenKey(const QString& key, bool canCreate)
{
    d->flush();
    const std::optional<QString> group = d->groupFor(key);
    if (!group)
        return false;
    const auto s = d->settings();
    if (!s)
        return false;
    if (canCreate) {
        // Opening for creation asks for write access, which a read-only store refuses.
        if (!writable(*s))
            return false;
        if (!groupExists(*s, *group)) {
            const QString marker = group->isEmpty() ? kKeyMarker : *group + QLatin1Char('/') + kKeyMarker;
            s->setValue(marker, QString());
            if (!d->save(*s)) {
                s->remove(marker);
                return false;
            }
        }
    } else if (!groupExists(*s, *group)) {
        return false;
    }
    d->group = *group;
    d->open = true;
    return true;
}

void TRegistry::CloseKey()
{
    d->open = false;
    d->group.clear();
    d->flush();
}

bool TRegistry::KeyExists(const QString& key) const
{
    const std::optional<QString> group = d->groupFor(key);
    if (!group)
        return false;
    QSettings* s = d->reader();
    return s && groupExists(*s, *group);
}

QString TRegistry::CurrentPath() const
{
    if (!d->open)
        return {};
    if (d->group.isEmpty())
        return d->rootKey;
    return d->rootKey + QLatin1Char('\\') + QString(d->group).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

bool TRegistry::ValueExists(const QString& name) const
{
    if (!d->open || !isValidValueName(name))
        return false;
    QSettings* s = d->reader();
    return s && s->contains(d->valueKey(name));
}

bool TRegistry::DeleteValue(const QString& name)
{
    if (!d->open || !isValidValueName(name))
        return false;
    d->flush();
    const auto s = d->settings();
    const QString key = d->valueKey(name);
    if (!s || !writable(*s) || !s->contains(key))
        return false;
    const QVariant previous = s->value(key);
    s->remove(key);
    // Deleting the last value leaves the key in place, as in the registry.
    const QString marker = d->valueKey(kKeyMarker);
    const bool addMarker = !groupExists(*s, d->group);
    if (addMarker)
        s->setValue(marker, QString());
    if (!d->save(*s)) {
        if (addMarker)
            s->remove(marker);
        s->setValue(key, previous);
        return false;
    }
    return true;
}

bool TRegistry::ReadBool(const QString& name) const
{
    const std::optional<bool> v = parseBool(d->readTypedText(name));
    if (!v)
        raiseInvalidType(name);
    return *v;
}

int TRegistry::ReadInteger(const QString& name) const
{
    const std::optional<int> v = parseInteger(d->readTypedText(name));
    if (!v)
        raiseInvalidType(name);
    return *v;
}

double TRegistry::ReadFloat(const QString& name) const
{
    const std::optional<double> v = parseFloat(d->readTypedText(name));
    if (!v)
        raiseInvalidType(name);
    return *v;
}

QDate TRegistry::ReadDate(const QString& name) const
{
    const std::optional<QDate> v = parseDate(d->readTypedText(name));
    if (!v)
        raiseInvalidType(name);
    return *v;
}

QString TRegistry::ReadString(const QString& name) const
{
    // A missing string reads as empty, as the class library's ReadString does.
    if (!d->open || !isValidValueName(name))
        return {};
    QSettings* s = d->reader();
    if (!s)
        raiseGetFailed(name);
    if (!s->contains(d->valueKey(name)))
        return {};
    const QString text = d->textOf(*s, name);
    if (isQuotedString(text))
        return text.mid(1, text.size() - 2);
    // A number, a date or a flag is not a string.
    if (readsAsAnotherType(text))
        raiseInvalidType(name);
    return text;
}

QByteArray TRegistry::ReadBinaryData(const QString& name) const
{
    const std::optional<QByteArray> v = parseBinary(d->readTypedText(name));
    if (!v)
        raiseInvalidType(name);
    return *v;
}

void TRegistry::WriteBinaryData(const QString& name, const QByteArray& value)
{
    d->writeText(name, kBinaryPrefix + QString::fromLatin1(value.toHex()));
}

void TRegistry::WriteBool(const QString& name, bool value)
{
    d->writeText(name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TRegistry::WriteInteger(const QString& name, int value)
{
    d->writeText(name, QString::number(value));
}

void TRegistry::WriteFloat(const QString& name, double value)
{
    d->writeText(name, floatText(value));
}

void TRegistry::WriteDate(const QString& name, const QDate& value)
{
    const QString text = value.toString(Qt::ISODate); // empty for an invalid date or year > 9999
    if (text.isEmpty())
        throw ERegistryException(QStringLiteral("Invalid date for %1").arg(quoted(name)));
    d->writeText(name, text);
}

void TRegistry::WriteString(const QString& name, const QString& value)
{
    d->writeText(name, storedString(value));
}
