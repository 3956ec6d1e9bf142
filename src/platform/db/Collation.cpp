#include "Collation.h"

#include <QList>

namespace {

constexpr char32_t KeySeparator = 1;
constexpr char32_t MaxCodePoint = 0x10FFFF;

// Letters without accents, in upper case. Decomposition splits "ã" into "a" and a combining
// tilde, so dropping the non-spacing marks leaves the base letter ("ç" -> "c"). U+0000 and the
// separator are dropped too, so the primary part never holds a character that would sort
// before the separator and break the order of a text against its own extensions.
QString primaryPart(const QString& s)
{
    const QList<uint> cps = s.normalized(QString::NormalizationForm_D).toUcs4();
    QString out;
    out.reserve(cps.size());
    for (uint cp : cps) {
        if (cp <= KeySeparator || QChar::category(char32_t(cp)) == QChar::Mark_NonSpacing)
            continue;
        out.append(QChar::fromUcs4(char32_t(cp)));
    }
    return out.toUpper();
}

// Lower case with the accents kept; composed first so that a decomposed "é" and a composed
// one give the same key.
QString secondaryPart(const QString& s)
{
    return s.normalized(QString::NormalizationForm_C).toLower();
}

} // namespace

QString FoldKey(const QString& s)
{
    QString key = primaryPart(s);
    key.append(QChar(KeySeparator));
    key.append(secondaryPart(s));
    return key;
}

QString FoldPrefixLow(const QString& prefix)
{
    // Every key whose primary part starts with P is at least P itself.
    return primaryPart(prefix);
}

QString FoldPrefixHigh(const QString& prefix)
{
    // The first text above every extension of P: P with its last code point raised by one.
    // Code points order as UTF-8 bytes do, so this bound holds for SQLite's comparison.
    QList<uint> cps = primaryPart(prefix).toUcs4();
    while (!cps.isEmpty()) {
        uint last = cps.takeLast();
        if (last >= MaxCodePoint)
            continue; // nothing above it: carry into the previous code point
        ++last;
        if (last >= 0xD800 && last <= 0xDFFF)
            last = 0xE000; // surrogates are no characters of their own
        cps.append(last);
        return QString::fromUcs4(reinterpret_cast<const char32_t*>(cps.constData()), cps.size());
    }
    return QString();
}

bool TextEqualsCaseInsensitive(const QString& a, const QString& b)
{
    return FoldKey(a) == FoldKey(b);
}
