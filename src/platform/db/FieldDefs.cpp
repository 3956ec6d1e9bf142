/*
 * Converts the declarations' type codes (a letter, then optional digits) to a TFieldType and size
 * and back, cuts text to a field size in grapheme clusters, and compares and looks up
 * declarations. ParseFieldTypeCode reads the digits through sizeSuffix, then applies each type's
 * size rules; TFieldDef::Make uses it to refuse a bad declaration with EDatabaseError. Name
 * comparisons and lookups ignore case.
 */
#include "FieldDefs.h"

#include "DbErrors.h"

#include <QTextBoundaryFinder>

namespace {

// Largest sizes the declarations may carry: text and raw-byte fields hold at most 255
// characters, and a memo or blob keeps at most 240 bytes of its value in the record itself.
constexpr int MaxTextSize = 255;
constexpr int MaxBlobSize = 240;

// The digits after the type letter; -1 when there are none, -2 when they are not plain digits
// or too large.
int sizeSuffix(const QString& code)
{
    if (code.size() == 1)
        return -1;
    const QStringView digits = QStringView(code).mid(1);
    // More than four digits are refused before summing, so the result stays at most 9999 and
    // cannot overflow; "A00060" is refused although its value is 60.
    if (digits.size() > 4)
        return -2;
    int n = 0;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -2;
        // For "A60" the digits "60" build 6, then 60.
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

} // namespace

bool ParseFieldTypeCode(const QString& code, TFieldType* type, int* size)
{
    if (code.isEmpty())
        return false;
    const int n = sizeSuffix(code);
    if (n == -2)
        return false;

    TFieldType t;
    int s = 0;
    // The letter's case is ignored: "a60" reads like "A60".
    switch (code.at(0).toUpper().unicode()) {
    case 'A':
        // Text and raw-byte types need a size of 1 to 255: "A" alone (-1) and "A0" are refused,
        // "A255" is accepted and "A256" refused.
        if (n < 1 || n > MaxTextSize)
            return false;
        t = TFieldType::ftString;
        s = n;
        break;
    case 'Y':
        if (n < 1 || n > MaxTextSize)
            return false;
        t = TFieldType::ftBytes;
        s = n;
        break;
    case 'M':
    case 'B':
    case 'G':
        // Memo, blob and picture sizes are optional: no digits gives size 0, "M240" gives 240 and
        // "M241" is refused.
        if (n > MaxBlobSize)
            return false;
        t = code.at(0).toUpper() == QLatin1Char('M') ? TFieldType::ftMemo
            : code.at(0).toUpper() == QLatin1Char('B') ? TFieldType::ftBlob
                                                       : TFieldType::ftGraphic;
        s = n < 0 ? 0 : n;
        break;
    case 'S': t = TFieldType::ftSmallint; break;
    case 'I': t = TFieldType::ftInteger; break;
    case 'N': t = TFieldType::ftFloat; break;
    case 'L': t = TFieldType::ftBoolean; break;
    case 'D': t = TFieldType::ftDate; break;
    case 'T': t = TFieldType::ftTime; break;
    case '+': t = TFieldType::ftAutoInc; break;
    default:
        return false;
    }
    // The fixed-size types take no size.
    if (n >= 0 && !IsTextType(t) && !IsBlobType(t))
        return false;

    // Outputs are written only on success, and either pointer may be null to just test a code.
    if (type)
        *type = t;
    if (size)
        *size = s;
    return true;
}

QString FieldTypeCode(TFieldType type, int size)
{
    // The size is left out only for the optional kinds when it is zero or less: a memo of size 0
    // gives "M", a text of size 60 gives "A60".
    const auto sized = [size](QChar letter, bool optional) {
        if (optional && size <= 0)
            return QString(letter);
        return QString(letter) + QString::number(size);
    };
    switch (type) {
    case TFieldType::ftString: return sized(QLatin1Char('A'), false);
    case TFieldType::ftSmallint: return QStringLiteral("S");
    case TFieldType::ftInteger: return QStringLiteral("I");
    case TFieldType::ftFloat: return QStringLiteral("N");
    case TFieldType::ftBoolean: return QStringLiteral("L");
    case TFieldType::ftDate: return QStringLiteral("D");
    case TFieldType::ftTime: return QStringLiteral("T");
    case TFieldType::ftMemo: return sized(QLatin1Char('M'), true);
    case TFieldType::ftBlob: return sized(QLatin1Char('B'), true);
    case TFieldType::ftGraphic: return sized(QLatin1Char('G'), true);
    case TFieldType::ftBytes: return sized(QLatin1Char('Y'), false);
    case TFieldType::ftAutoInc: return QStringLiteral("+");
    }
    return QString();
}

bool IsTextType(TFieldType type)
{
    return type == TFieldType::ftString || type == TFieldType::ftMemo;
}

bool IsIntegerType(TFieldType type)
{
    return type == TFieldType::ftSmallint || type == TFieldType::ftInteger || type == TFieldType::ftAutoInc;
}

bool IsBlobType(TFieldType type)
{
    // Raw bytes count as a blob type here; memos count as text.
    return type == TFieldType::ftBlob || type == TFieldType::ftGraphic || type == TFieldType::ftBytes;
}

QString CutText(const QString& text, int size, bool* cut)
{
    if (cut)
        *cut = false;
    // A character takes at least one UTF-16 unit: a text no longer than that always fits.
    if (size <= 0 || text.size() <= size)
        return text;
    // Each toNextBoundary step passes one grapheme cluster: with size 2, "e" plus a combining
    // accent, then "ab", gives boundaries 2 and 3, so the result is the accented e and "a".
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int n = 0; n < size; ++n) {
        const qsizetype next = finder.toNextBoundary();
        // A negative boundary means the text ended before size clusters.
        if (next < 0)
            break;
        end = next;
    }
    // A text with more UTF-16 units than size but no more clusters is returned whole, with *cut
    // left false.
    if (end >= text.size())
        return text;
    if (cut)
        *cut = true;
    return text.left(end);
}

TFieldDef TFieldDef::Make(const QString& name, const QString& typeCode)
{
    // A blank name is refused before the type is read; Make sets only the name, type and size,
    // leaving the other settings at their defaults.
    if (name.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("Field declaration without a name (type '%1')").arg(typeCode));
    TFieldDef def;
    if (!ParseFieldTypeCode(typeCode, &def.DataType, &def.Size))
        throw EDatabaseError(QStringLiteral("Invalid field type '%1' for field '%2'").arg(typeCode, name));
    def.Name = name;
    return def;
}

bool TFieldDef::sameStorage(const TFieldDef& other) const
{
    if (Name.compare(other.Name, Qt::CaseInsensitive) != 0 || DataType != other.DataType)
        return false;
    // The size of a memo, blob or picture is only the part kept in the record; the value
    // itself has any length, so a different size stores the same data.
    switch (DataType) {
    case TFieldType::ftMemo:
    case TFieldType::ftBlob:
    case TFieldType::ftGraphic:
        return true;
    default:
        return Size == other.Size;
    }
}

bool TIndexDef::sameAs(const TIndexDef& other) const
{
    if (Name.compare(other.Name, Qt::CaseInsensitive) != 0)
        return false;
    // Primary must match, and uniqueness is compared with a primary index counted as unique
    // whatever its Unique flag.
    if (Primary != other.Primary || (Primary || Unique) != (other.Primary || other.Unique)
        || CaseInsensitive != other.CaseInsensitive)
        return false;
    if (Fields.size() != other.Fields.size())
        return false;
    // The fields must match in order; only their case may differ.
    for (qsizetype i = 0; i < Fields.size(); ++i) {
        if (Fields.at(i).compare(other.Fields.at(i), Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

QString TTableDef::SqlNameOf(const QString& tableName)
{
    // The name is cut at the last dot: "Avaliados.DB" gives "Avaliados" and "a.b.DB" gives "a.b".
    // A name with no dot, or with only a leading dot, stays whole.
    const qsizetype dot = tableName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? tableName.left(dot) : tableName;
}

QString TTableDef::SqlName() const
{
    return SqlNameOf(TableName);
}

const TFieldDef* TTableDef::Field(const QString& name) const
{
    for (const TFieldDef& f : Fields) {
        if (f.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

const TIndexDef* TTableDef::Index(const QString& name) const
{
    // An empty name means the primary index; named lookups skip the primary, so it cannot be found
    // by its name. The first match wins.
    if (name.isEmpty())
        return PrimaryIndex();
    for (const TIndexDef& i : Indexes) {
        if (!i.Primary && i.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &i;
    }
    return nullptr;
}

const TIndexDef* TTableDef::PrimaryIndex() const
{
    for (const TIndexDef& i : Indexes) {
        if (i.Primary)
            return &i;
    }
    return nullptr;
}
