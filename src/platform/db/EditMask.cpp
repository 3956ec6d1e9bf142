/*
 * Reads an edit mask of the form "mask;save;blank" into one slot per display position, each either
 * a fixed literal or an input position with a character kind, a required flag and a case mode.
 * Parse builds the slots once, and every other method walks m_slots by index, so position k of an
 * edit text always lines up with slot k. FormatValue lays a stored value out as edit text,
 * Validate checks edit text against the slots, and ValueOf turns it back into the value to store.
 * QtInputMask spells the same mask for Qt's line edits. m_blank marks unfilled positions
 * throughout, and m_saveLiterals decides whether stored values carry the literals.
 */
#include "EditMask.h"

#include "Exceptions.h"

#include <algorithm>

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isMaskChar(QChar c)
{
    return QStringView(u"LlAaCc09#").contains(c);
}

bool isRequiredMaskChar(QChar c)
{
    return QStringView(u"LAC0").contains(c);
}

// Characters with a meaning of their own in Qt's input masks; as literals they need a '\'.
bool isQtMaskSyntax(QChar c)
{
    return QStringView(u"AaNnXx90DdHhBb#<>!{}[]\\").contains(c);
}

} // namespace

EditMask EditMask::Parse(const QString& mask)
{
    EditMask m;
    // 0 keeps the typed case, 1 is upper after '>', 2 is lower after '<'; each slot records the
    // mode in force when it was read.
    int caseMode = 0;
    auto addLiteral = [&](QChar c) {
        Slot s;
        s.literal = c;
        s.caseMode = caseMode;
        m.m_slots.append(s);
    };

    qsizetype i = 0;
    for (; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (c == QLatin1Char(';'))
            break;
        // A trailing '\' with nothing after it is dropped.
        if (c == QLatin1Char('\\')) {
            if (i + 1 < mask.size())
                addLiteral(mask.at(++i));
            continue;
        }
        if (c == QLatin1Char('!')) {
            m.m_leadingBlanks = true;
        } else if (c == QLatin1Char('>')) {
            caseMode = 1;
        } else if (c == QLatin1Char('<')) {
            if (i + 1 < mask.size() && mask.at(i + 1) == QLatin1Char('>')) {
                caseMode = 0; // "<>": no case change from here
                ++i;
            } else {
                caseMode = 2;
            }
        } else if (c == QLatin1Char('_')) {
            addLiteral(QLatin1Char(' ')); // the mask's way of writing a fixed space
        } else if (isMaskChar(c)) {
            Slot s;
            s.kind = c;
            s.required = isRequiredMaskChar(c);
            s.caseMode = caseMode;
            m.m_slots.append(s);
        } else {
            // Any other character, even a letter outside the mask set such as 'X', becomes a fixed
            // literal.
            addLiteral(c);
        }
    }

    // ";1;_": literals saved unless the second field starts with '0'; the third field's first
    // character is the blank.
    if (i < mask.size()) {
        // Example: "00:00;0;*" has save field "0", so literals are not saved, and '*' as blank;
        // with no third field m_blank keeps its member default.
        const QString rest = mask.mid(i + 1);
        const qsizetype next = rest.indexOf(QLatin1Char(';'));
        const QString save = next < 0 ? rest : rest.left(next);
        m.m_saveLiterals = !save.startsWith(QLatin1Char('0'));
        if (next >= 0 && next + 1 < rest.size())
            m.m_blank = rest.at(next + 1);
    }
    return m;
}

QString EditMask::QtInputMask() const
{
    if (IsEmpty())
        return {};
    QString out;
    int caseMode = 0;
    for (const Slot& s : m_slots) {
        if (s.kind.isNull()) {
            // Qt splits off the blank at the first ';', so a literal ';' has no Qt spelling.
            if (s.literal == QLatin1Char(';'))
                return {};
            // Example: a literal 'A' is written as "\A" so Qt does not read it as an alphabetic
            // position.
            if (isQtMaskSyntax(s.literal))
                out += QLatin1Char('\\');
            out += s.literal;
            continue;
        }
        // Qt's case markers hold for everything after them, so one is written only where the mode
        // changes; '!' turns conversion off.
        if (s.caseMode != caseMode) {
            caseMode = s.caseMode;
            out += caseMode == 1 ? QLatin1Char('>') : (caseMode == 2 ? QLatin1Char('<') : QLatin1Char('!'));
        }
        // Each kind maps to the Qt letter of the same strength; 0 and 9 swap because Qt reads them
        // the other way round.
        switch (s.kind.unicode()) {
        case '0': out += QLatin1Char('9'); break; // Qt: digit required
        case '9': out += QLatin1Char('0'); break; // Qt: digit permitted
        case '#': out += QLatin1Char('#'); break;
        case 'L': out += QLatin1Char('A'); break;
        case 'l': out += QLatin1Char('a'); break;
        case 'A': out += QLatin1Char('N'); break;
        case 'a': out += QLatin1Char('n'); break;
        case 'C': out += QLatin1Char('X'); break;
        case 'c': out += QLatin1Char('x'); break;
        default: break;
        }
    }
    out += QLatin1Char(';');
    out += m_blank;
    return out;
}

namespace {

QChar withCase(QChar c, int caseMode)
{
    return caseMode == 1 ? c.toUpper() : (caseMode == 2 ? c.toLower() : c);
}

bool anyCharacter(QChar kind)
{
    return kind == QLatin1Char('C') || kind == QLatin1Char('c');
}

// C, c and any unknown kind accept every character; letters are judged by QChar::isLetter, digits
// are ASCII only.
bool fits(QChar kind, QChar c)
{
    switch (kind.unicode()) {
    case '0':
    case '9':
        return isAsciiDigit(c);
    case '#':
        return isAsciiDigit(c) || c == QLatin1Char('+') || c == QLatin1Char('-');
    case 'L':
    case 'l':
        return c.isLetter();
    case 'A':
    case 'a':
        return c.isLetter() || isAsciiDigit(c);
    default:
        return true;
    }
}

} // namespace

QString EditMask::FormatValue(const QString& storedValue) const
{
    if (IsEmpty())
        return storedValue;
    const int n = int(m_slots.size());
    // Starting from all blanks means any position the value does not reach shows as unfilled.
    QString out(n, m_blank);
    for (int k = 0; k < n; ++k)
        if (m_slots[k].kind.isNull())
            out[k] = m_slots[k].literal;
    // A space in the value is an unfilled position, shown as the blank.
    auto put = [&](int k, QChar c) {
        const Slot& s = m_slots[k];
        out[k] = (c == QLatin1Char(' ') && !anyCharacter(s.kind)) ? m_blank : withCase(c, s.caseMode);
    };
    const QString& v = storedValue;

    if (m_saveLiterals) {
        // The value carries the literals: each run of positions takes what stands before the
        // literal that closes it, so "1/5/2024" still lines up under "00/00/0000".
        qsizetype pos = 0;
        // Tracing "1/5/2024" under "00/00/0000": the first run finds '/' at index 1 and takes "1",
        // the literal consumes that '/', the second run takes "5", and the last run, having no
        // closing literal, takes "2024", leaving the blank at positions 1 and 4.
        int k = 0;
        while (k < n) {
            if (m_slots[k].kind.isNull()) {
                // A literal missing from the value is skipped without shifting the value.
                if (pos < v.size() && v.at(pos) == m_slots[k].literal)
                    ++pos;
                ++k;
                continue;
            }
            int end = k;
            while (end < n && !m_slots[end].kind.isNull())
                ++end;
            const qsizetype room = end - k;
            // A run takes at most its own length, stopping early at its closing literal, so a
            // short part is left-aligned with blanks after it.
            qsizetype take = std::min(room, v.size() - pos);
            if (end < n) {
                const qsizetype found = v.indexOf(m_slots[end].literal, pos);
                if (found >= 0 && found - pos <= room)
                    take = found - pos;
            }
            for (qsizetype j = 0; j < take; ++j)
                put(k + int(j), v.at(pos + j));
            pos += take;
            k = end;
        }
    } else if (!m_leadingBlanks) {
        // The value's characters fill the input positions in order; whatever is left over after
        // the last position is cut off.
        qsizetype pos = 0;
        for (int k = 0; k < n && pos < v.size(); ++k)
            if (!m_slots[k].kind.isNull())
                put(k, v.at(pos++));
    } else {
        // Leading blanks: the value fills the positions from the right.
        qsizetype pos = v.size() - 1;
        for (int k = n - 1; k >= 0 && pos >= 0; --k)
            if (!m_slots[k].kind.isNull())
                put(k, v.at(pos--));
    }
    return out;
}

bool EditMask::Validate(const QString& editText, int* errorPos) const
{
    // errorPos is written only on failure and may be null.
    auto fail = [&](int pos) {
        if (errorPos)
            *errorPos = pos;
        return false;
    };
    if (IsEmpty())
        return true;
    const int n = int(m_slots.size());
    for (int k = 0; k < n; ++k) {
        const Slot& s = m_slots[k];
        // Text shorter than the mask reads as blanks from there on, so missing literals pass but a
        // missing required position fails.
        const bool present = k < editText.size();
        const QChar c = present ? editText.at(k) : m_blank;
        if (s.kind.isNull()) {
            if (present && c != s.literal)
                return fail(k);
            continue;
        }
        // In any-character slots a space is a typed character; elsewhere it counts as unfilled,
        // like the blank.
        const bool unfilled = c == m_blank || (c == QLatin1Char(' ') && !anyCharacter(s.kind));
        if (unfilled) {
            if (s.required)
                return fail(k);
            continue;
        }
        if (!fits(s.kind, c))
            return fail(k);
    }
    // Text longer than the mask fails at the first position past its end.
    if (editText.size() > n)
        return fail(n);
    return true;
}

QString EditMask::ValueOf(const QString& editText) const
{
    if (IsEmpty())
        return editText;
    // Text that does not fit the mask throws instead of being stored.
    if (!Validate(editText))
        throw EDBEditError(QStringLiteral("Invalid input value. Use escape key to abandon changes"));
    QString out;
    bool typed = false;
    for (int k = 0; k < m_slots.size(); ++k) {
        const Slot& s = m_slots[k];
        if (s.kind.isNull()) {
            if (m_saveLiterals)
                out += s.literal;
            continue;
        }
        const QChar c = k < editText.size() ? editText.at(k) : m_blank;
        if (c == m_blank || c == QLatin1Char(' ')) {
            out += QLatin1Char(' ');
        } else {
            out += withCase(c, s.caseMode);
            typed = true;
        }
    }
    // Nothing typed stores nothing, not a row of separators such as "  :".
    if (!typed)
        return {};
    // Example: with "00:00;1;_" the text "12:__" builds "12:  " and is stored as "12:".
    qsizetype end = out.size();
    while (end > 0 && out.at(end - 1) == QLatin1Char(' '))
        --end;
    out.truncate(end);
    return out;
}

// Only input positions change; a literal that equals the blank and any text beyond the mask stay
// as they are.
QString EditMask::TextWithSpaces(const QString& editText) const
{
    QString out = editText;
    const qsizetype n = std::min<qsizetype>(out.size(), m_slots.size());
    for (qsizetype k = 0; k < n; ++k)
        if (!m_slots[k].kind.isNull() && out.at(k) == m_blank)
            out[k] = QLatin1Char(' ');
    return out;
}
