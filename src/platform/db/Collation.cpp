#include "Collation.h"

#include <QHash>

namespace {

constexpr char16_t KeySeparator = 1;
constexpr char32_t MaxCodePoint = 0x10FFFF;

// Latin-1 letters and the base letter they fold to in the primary part.
constexpr struct
{
    const char16_t* letters;
    const char16_t* base;
} kBases[] = {
    {u"ÀÁÂÃÄÅàáâãäå", u"A"}, {u"æ", u"Æ"},          {u"Çç", u"C"},         {u"ÈÉÊËèéêë", u"E"},
    {u"ÌÍÎÏìíîï", u"I"},     {u"ð", u"Ð"},          {u"Ññ", u"N"},         {u"ÒÓÔÕÖòóôõö", u"O"},
    {u"ø", u"Ø"},            {u"ÙÚÛÜùúûü", u"U"},   {u"Ýýÿ", u"Y"},        {u"þ", u"Þ"},
    {u"ß", u"SS"},
};

// Combining accents that a decomposed text carries; dropped from the primary part.
constexpr char16_t kMarks[] = {0x300, 0x301, 0x302, 0x303, 0x304, 0x306, 0x307,
                               0x308, 0x30A, 0x30B, 0x30C, 0x327, 0x328};

// Latin-1 capitals and their small letters (lower() only knows ASCII).
constexpr const char16_t* kCapitals = u"ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ";
constexpr const char16_t* kSmalls = u"àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþ";

// Decomposed small letters and the letter they compose to.
constexpr struct
{
    char16_t base;
    char16_t mark;
    char16_t composed;
} kCompositions[] = {
    {u'a', 0x300, u'à'}, {u'a', 0x301, u'á'}, {u'a', 0x302, u'â'}, {u'a', 0x303, u'ã'}, {u'a', 0x308, u'ä'},
    {u'a', 0x30A, u'å'}, {u'c', 0x327, u'ç'}, {u'e', 0x300, u'è'}, {u'e', 0x301, u'é'}, {u'e', 0x302, u'ê'},
    {u'e', 0x308, u'ë'}, {u'i', 0x300, u'ì'}, {u'i', 0x301, u'í'}, {u'i', 0x302, u'î'}, {u'i', 0x308, u'ï'},
    {u'n', 0x303, u'ñ'}, {u'o', 0x300, u'ò'}, {u'o', 0x301, u'ó'}, {u'o', 0x302, u'ô'}, {u'o', 0x303, u'õ'},
    {u'o', 0x308, u'ö'}, {u'u', 0x300, u'ù'}, {u'u', 0x301, u'ú'}, {u'u', 0x302, u'û'}, {u'u', 0x308, u'ü'},
    {u'y', 0x301, u'ý'}, {u'y', 0x308, u'ÿ'},
};

struct Tables
{
    QList<FoldStep> primary;
    QList<FoldStep> secondary;
    QHash<char16_t, QString> toBase;   // primary: letter -> base ("" drops it)
    QHash<char16_t, char16_t> toSmall; // secondary: Latin-1 capital -> small
    QHash<quint32, char16_t> compose;  // secondary: (base << 16 | mark) -> letter

    Tables()
    {
        for (const auto& b : kBases) {
            const QString letters = QString::fromUtf16(b.letters);
            for (QChar c : letters) {
                primary.append({QString(c), QString::fromUtf16(b.base)});
                toBase.insert(c.unicode(), QString::fromUtf16(b.base));
            }
        }
        for (char16_t m : kMarks) {
            primary.append({QString(QChar(m)), QString()});
            toBase.insert(m, QString());
        }
        // The separator cannot stand inside the primary part, or a text would no longer sort
        // before its own extensions.
        primary.append({QString(QChar(KeySeparator)), QString()});
        toBase.insert(KeySeparator, QString());

        const QString capitals = QString::fromUtf16(kCapitals), smalls = QString::fromUtf16(kSmalls);
        for (qsizetype i = 0; i < capitals.size(); ++i) {
            secondary.append({QString(capitals[i]), QString(smalls[i])});
            toSmall.insert(capitals[i].unicode(), smalls[i].unicode());
        }
        for (const auto& c : kCompositions) {
            secondary.append({QString(QChar(c.base)) + QChar(c.mark), QString(QChar(c.composed))});
            compose.insert(quint32(c.base) << 16 | c.mark, c.composed);
        }
    }
};

const Tables& tables()
{
    static const Tables t;
    return t;
}

QString primaryPart(const QString& s)
{
    const Tables& t = tables();
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z') {
            out.append(QChar(u - 32));
            continue;
        }
        auto it = t.toBase.constFind(u);
        if (it != t.toBase.constEnd())
            out.append(*it);
        else
            out.append(c);
    }
    return out;
}

QString secondaryPart(const QString& s)
{
    const Tables& t = tables();
    QString lowered;
    lowered.reserve(s.size());
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            lowered.append(QChar(u + 32));
        else
            lowered.append(QChar(t.toSmall.value(u, u)));
    }
    QString out;
    out.reserve(lowered.size());
    for (qsizetype i = 0; i < lowered.size(); ++i) {
        if (i + 1 < lowered.size()) {
            auto it = t.compose.constFind(quint32(lowered[i].unicode()) << 16 | lowered[i + 1].unicode());
            if (it != t.compose.constEnd()) {
                out.append(QChar(*it));
                ++i;
                continue;
            }
        }
        out.append(lowered[i]);
    }
    return out;
}

} // namespace

const QList<FoldStep>& FoldPrimarySteps()
{
    return tables().primary;
}

const QList<FoldStep>& FoldSecondarySteps()
{
    return tables().secondary;
}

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
