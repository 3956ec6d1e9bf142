/*
 * Converts numbers, dates and times to and from text, using the separators and date formats held
 * in a shared FormatSettings. Number output goes through a Decimal digit string. toDecimal takes a
 * double's magnitude to 15 or more significant digits and roundToDigits rounds it. generalFormat
 * then lays it out for FloatToStr, or for FormatFloat splitSections picks a section, scanSection
 * measures its placeholders and render fills them. StrToFloat, StrToInt, StrToDate and StrToTime
 * parse the text by hand and throw EConvertError on text they refuse. Date output is built by
 * DateTimeWriter, which expands the settings' own patterns recursively, and date and time input is
 * walked with Scanner.
 */
#include "Formats.h"

#include "Exceptions.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

// Built on first call and shared by the whole process. The default arguments in the header read
// it, so changes made through the returned reference apply to later calls that pass no settings.
FormatSettings& FormatSettings::Current()
{
    static FormatSettings settings;
    return settings;
}

void FormatSettings::LoadFromSystemLocale()
{
    const QLocale system = QLocale::system();
    FormatSettings& fs = Current();
    // A locale that reports no separator keeps the one already in use.
    const QString decimal = system.decimalPoint();
    if (!decimal.isEmpty())
        fs.DecimalSeparator = decimal.at(0);
    const QString group = system.groupSeparator();
    // The group separator is taken only when it differs from the decimal one. Otherwise, if the
    // two now coincide, the thousand separator becomes whichever of ',' and '.' the decimal is
    // not: decimal '.' with thousand '.' gives ','.
    if (!group.isEmpty() && group.at(0) != fs.DecimalSeparator)
        fs.ThousandSeparator = group.at(0);
    else if (fs.ThousandSeparator == fs.DecimalSeparator)
        fs.ThousandSeparator = fs.DecimalSeparator == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
}

namespace {

// A decimal number as digits: value = 0.d1d2d3... x 10^exponent. The digits carry no leading or
// trailing zeros; no digits at all means zero.
struct Decimal
{
    std::string digits;
    int exponent = 0;
};

// Trailing zeros add nothing to 0.d1d2..., and resetting the exponent when nothing is left gives
// every zero the same form: no digits, exponent 0.
void stripTrailingZeros(Decimal& d)
{
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty())
        d.exponent = 0;
}

// The magnitude of a finite value with the given number of significant digits. Going through
// 15 digits first makes 72.35 round like the decimal the user typed, not like its binary image.
Decimal toDecimal(double value, int significant)
{
    Decimal d;
    value = std::fabs(value);
    if (value == 0.0)
        return d;
    char buf[64];
    // Scientific notation with significant-1 digits after the point yields exactly `significant`
    // digits; for 72.35 and 15 digits the text is 7.23500000000000e+01.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, significant - 1);
    const std::string text(buf, res.ptr);
    const auto e = text.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            d.digits.push_back(text[i]);
    // to_chars writes d.ddd×10^n while Decimal means 0.dddd×10^exponent, hence the +1: 72.35
    // becomes digits 7235 (after zeros are stripped) with exponent 2.
    d.exponent = std::stoi(text.substr(e + 1)) + 1;
    stripTrailingZeros(d);
    return d;
}

// Keeps `keep` leading digits, rounding half away from zero (the digits are a magnitude).
void roundToDigits(Decimal& d, int keep)
{
    // Nothing to cut when the value already has no more digits than asked for.
    if (keep >= int(d.digits.size()))
        return;
    // A negative count means the first digit lies below the last kept place, so the value is zero:
    // 0.0004 to two decimals has exponent -3 and keeps -1 digits.
    if (keep < 0) {
        d = {};
        return;
    }
    // The first dropped digit decides, and keep 0 still looks at digit 0: 0.6 to no decimals
    // (digits 6, exponent 0) rounds up to digits 1 with exponent 1, i.e. 1.
    const bool up = d.digits[std::size_t(keep)] >= '5';
    d.digits.resize(std::size_t(keep));
    if (up) {
        // Carry: trailing nines drop away and the digit before them grows. 0.995 to two decimals
        // keeps 99, which empties, so it becomes digit 1 with the exponent raised to 1, i.e. 1.
        while (!d.digits.empty() && d.digits.back() == '9')
            d.digits.pop_back();
        if (d.digits.empty()) {
            d.digits.assign(1, '1');
            ++d.exponent;
        } else {
            ++d.digits.back();
        }
    }
    // Cutting can expose zeros, e.g. 1203 kept to three digits is 120, stored as 12 with the same
    // exponent.
    stripTrailingZeros(d);
}

// Positions before the first digit or past the last stored one read as '0'; this pads integer
// places such as the two trailing zeros of 1200 (digits 12, exponent 4).
char digitAt(const Decimal& d, int index)
{
    return index >= 0 && index < int(d.digits.size()) ? d.digits[std::size_t(index)] : '0';
}

// Callers pass only values found not finite, so anything that is not NaN is an infinity signed by
// the value.
QString specialValue(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
}

QString generalFormat(double value, int precision, const FormatSettings& fs)
{
    if (!std::isfinite(value))
        return specialValue(value);
    // Up to 15 digits, rounded from the 15-digit decimal so that ties go away from zero.
    Decimal d = toDecimal(value, std::max(precision, 15));
    // For precision 15 to 17 toDecimal already produced that many digits, so this changes nothing.
    roundToDigits(d, precision);
    // Only zero has no digits here: rounding a non-zero value to at least one digit never empties
    // it.
    if (d.digits.empty())
        return QStringLiteral("0");
    QString out;
    if (value < 0)
        out += QLatin1Char('-');
    // Exponent form when the integer part needs more digits than the precision or the value is
    // below 0.0001. 1E20 has exponent 21 > 15 and 0.00001 has -4, while 0.0001 (exponent -3) stays
    // 0,0001 with the default separator.
    if (d.exponent > precision || d.exponent < -3) {
        // Scientific: one integer digit, no padding of the exponent ("1E20", "1,5E-7").
        out += QLatin1Char(d.digits[0]);
        if (d.digits.size() > 1) {
            out += fs.DecimalSeparator;
            out += QString::fromLatin1(d.digits.data() + 1, qsizetype(d.digits.size() - 1));
        }
        out += QLatin1Char('E');
        // Decimal's exponent counts the digit before the point too, so the printed power is one
        // less: digits 15 with exponent -6 print as 1,5E-7.
        out += QString::number(d.exponent - 1);
        return out;
    }
    // Below 1 the integer part is a lone 0; otherwise every integer place is written, with digitAt
    // padding zeros past the stored digits.
    if (d.exponent <= 0) {
        out += QLatin1Char('0');
    } else {
        for (int i = 0; i < d.exponent; ++i)
            out += QLatin1Char(digitAt(d, i));
    }
    // A fraction exists only when there are more digits than integer places. Values below 1 then
    // get -exponent zeros after the point: digits 15 with exponent -2 give 0,0015.
    if (int(d.digits.size()) > d.exponent) {
        out += fs.DecimalSeparator;
        for (int i = std::min(d.exponent, 0); i < 0; ++i)
            out += QLatin1Char('0');
        for (int i = std::max(d.exponent, 0); i < int(d.digits.size()); ++i)
            out += QLatin1Char(d.digits[std::size_t(i)]);
    }
    return out;
}

bool isQuote(QChar c)
{
    return c == QLatin1Char('\'') || c == QLatin1Char('"');
}

// Index just past the closing quote of the quoted text opening at `start` (or the end).
qsizetype skipQuoted(const QString& s, qsizetype start)
{
    // The same character closes the quote, so a double quote inside single quotes is plain text.
    const QChar quote = s.at(start);
    qsizetype i = start + 1;
    while (i < s.size() && s.at(i) != quote)
        ++i;
    // Steps past the closing quote when there is one; an unclosed quote runs to the end of the
    // text.
    return i < s.size() ? i + 1 : i;
}

// Splits at ';' outside quotes and keeps quoted runs, quotes included, in their section, so
// "0;'a;b'" gives two sections. Empty sections keep their place: "0;;0" gives three, the middle
// one empty.
QStringList splitSections(const QString& pattern)
{
    QStringList sections;
    QString current;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (isQuote(c)) {
            const qsizetype end = skipQuoted(pattern, i);
            current += pattern.mid(i, end - i);
            i = end;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
            ++i;
        } else {
            current += c;
            ++i;
        }
    }
    sections << current;
    return sections;
}

// Only E or e followed by a sign starts an exponent; an E with no sign stays ordinary text in both
// scanSection and render.
bool isExponentAt(const QString& s, qsizetype i)
{
    const QChar c = s.at(i);
    return (c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < s.size()
        && (s.at(i + 1) == QLatin1Char('+') || s.at(i + 1) == QLatin1Char('-'));
}

// What scanSection learns from one section; render walks the same text again and uses these counts
// to place each digit.
struct NumberPattern
{
    QString text;
    int intPlaces = 0;   // digit placeholders before the decimal point
    int fracPlaces = 0;  // and after it
    int mandatoryInt = 0;  // integer places printed even when the value has no digit there
    int mandatoryFrac = 0; // fraction places printed even when zero
    // Set by any ',' outside quotes, wherever it stands; render ignores it for exponent patterns.
    bool thousands = false;
    bool scientific = false;
};

NumberPattern scanSection(const QString& text)
{
    NumberPattern p;
    p.text = text;
    // count, decimalIndex, firstZero and lastZero are placeholder indexes, not text positions.
    int count = 0;
    int decimalIndex = -1;
    int firstZero = -1;
    int lastZero = -1;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (isQuote(c)) {
            i = skipQuoted(text, i);
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (c == QLatin1Char('0')) {
                if (firstZero < 0)
                    firstZero = count;
                lastZero = count;
            }
            ++count;
        } else if (c == QLatin1Char('.')) {
            // Only the first '.' marks the point; later ones are ignored.
            if (decimalIndex < 0)
                decimalIndex = count;
        } else if (c == QLatin1Char(',')) {
            p.thousands = true;
        } else if (isExponentAt(text, i)) {
            p.scientific = true;
            // The zeros after E+ give the exponent's minimum width, not digit places, so they are
            // skipped here.
            i += 2;
            while (i < text.size() && text.at(i) == QLatin1Char('0'))
                ++i;
            continue;
        }
        ++i;
    }
    // With no point, every placeholder is an integer place.
    if (decimalIndex < 0)
        decimalIndex = count;
    // For "#,##0.00" the placeholders are # # # 0 0 0 with the point at index 4. That gives 4
    // integer and 2 fraction places; firstZero 3 makes 1 integer place mandatory, and lastZero 5
    // makes 2 fraction places mandatory.
    p.intPlaces = decimalIndex;
    p.fracPlaces = count - decimalIndex;
    p.mandatoryInt = firstZero >= 0 ? std::max(0, decimalIndex - firstZero) : 0;
    p.mandatoryFrac = lastZero >= 0 ? std::max(0, lastZero + 1 - decimalIndex) : 0;
    return p;
}

Decimal roundFor(const NumberPattern& p, double value)
{
    // Fixed patterns keep exponent + fracPlaces digits, i.e. up to the last fraction place: 72.35
    // (digits 7235, exponent 2) with one fraction place keeps 3 digits and becomes 72.4. Exponent
    // patterns clamp the count to 1..15.
    Decimal d = toDecimal(value, 15);
    // Exponent patterns keep as many significant digits as they have places; fixed ones keep
    // their decimal places.
    if (p.scientific)
        roundToDigits(d, std::clamp(p.intPlaces + p.fracPlaces, 1, 15));
    else
        roundToDigits(d, d.exponent + p.fracPlaces);
    return d;
}

QString render(const NumberPattern& p, const Decimal& d, const FormatSettings& fs)
{
    const QString& s = p.text;
    QString out;
    // No digits means the value rounded to zero.
    const bool zero = d.digits.empty();

    // Scientific patterns fill every integer place from the mantissa; the rest is shown as an
    // exponent. Fixed patterns print all the integer digits, however few places there are.
    const int intDigits = p.scientific ? (zero ? 0 : p.intPlaces) : std::max(d.exponent, 0);
    const int shift = p.scientific ? p.intPlaces : d.exponent; // digit index of the units place + 1
    // The digits after the units place. When there are none and every fraction place is '#', the
    // decimal separator is left out.
    const int fracDigits = std::max(0, int(d.digits.size()) - shift);
    const bool fracShown = p.fracPlaces > 0 && (fracDigits > 0 || p.mandatoryFrac > 0);
    // Thousand groups are drawn only in fixed patterns.
    const bool groups = p.thousands && !p.scientific;

    // Writes integer place `place` (1 = units): a real digit when the value reaches it, '0' for a
    // mandatory place, nothing for an unused '#'. A group separator follows places 4, 7, 10 and so
    // on.
    auto putIntPlace = [&](int place) {
        if (place <= intDigits)
            out += QLatin1Char(digitAt(d, shift - place));
        else if (place <= p.mandatoryInt)
            out += QLatin1Char('0');
        else
            return;
        if (groups && place > 1 && (place - 1) % 3 == 0)
            out += fs.ThousandSeparator;
    };
    // Writes the value's integer places above those the pattern has, before the first placeholder,
    // so 12345 with "#,##0" still shows all five digits as 12.345.
    auto putIntegerOverflow = [&](int lowestPlace) {
        for (int place = intDigits; place >= lowestPlace; --place)
            putIntPlace(place);
    };

    // Counts placeholders met so far, the same count scanSection used.
    int seen = 0;
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s.at(i);
        if (isQuote(c)) {
            const qsizetype end = skipQuoted(s, i);
            // Quotes are dropped from the output; an unclosed quote copies everything after it.
            const qsizetype closing = (end > i + 1 && s.at(end - 1) == c) ? end - 1 : end;
            out += s.mid(i + 1, closing - i - 1);
            i = end;
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            // Integer placeholders map left to right onto places intPlaces down to 1, and the
            // units place is followed by the decimal separator whenever a fraction is shown.
            if (seen < p.intPlaces) {
                const int place = p.intPlaces - seen;
                if (seen == 0)
                    putIntegerOverflow(p.intPlaces + 1);
                putIntPlace(place);
                if (place == 1 && fracShown)
                    out += fs.DecimalSeparator;
            } else {
                if (seen == 0) {
                    // No integer places: the integer digits still show, before the point.
                    putIntegerOverflow(1);
                    if (fracShown)
                        out += fs.DecimalSeparator;
                }
                // Fraction place 1 is the first after the point, at digit index shift. 1234,5 with
                // "#,##0.00" (digits 12345, exponent 4) gives 1.234,50: place 1 prints 5, and
                // place 2 has no digit but is mandatory, so it prints 0.
                const int place = seen - p.intPlaces + 1;
                if (place <= fracDigits)
                    out += QLatin1Char(digitAt(d, shift + place - 1));
                else if (place <= p.mandatoryFrac)
                    out += QLatin1Char('0');
            }
            ++seen;
            ++i;
            continue;
        }
        // Pattern separators only set flags; the real separators come from the settings where the
        // places call for them.
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            ++i;
            continue;
        }
        if (isExponentAt(s, i)) {
            const QChar sign = s.at(i + 1);
            out += c;
            i += 2;
            int minDigits = 0;
            while (i < s.size() && s.at(i) == QLatin1Char('0')) {
                ++minDigits;
                ++i;
            }
            if (!p.scientific)
                continue;
            // The mantissa was laid out with intPlaces integer digits, so the power is exponent
            // minus intPlaces. 1234,5 with "0.00E+00" is digits 123 with exponent 4, printed
            // 1,23E+03.
            const int exponent = zero ? 0 : d.exponent - p.intPlaces;
            // E- prints a sign only for negative powers; E+ always prints one.
            if (exponent < 0)
                out += QLatin1Char('-');
            else if (sign == QLatin1Char('+'))
                out += QLatin1Char('+');
            // The width is the count of zeros after the sign, at most 4.
            out += QString::number(std::abs(exponent)).rightJustified(std::min(minDigits, 4), QLatin1Char('0'));
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// The message quotes the text as given, before any trimming.
[[noreturn]] void invalidNumber(const QString& text, const char* what)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid %2").arg(text, QLatin1String(what)),
                        EConvertError::Kind::Number);
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isBlank(QChar c)
{
    // Space and tab only.
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

QString FormatFloat(const QString& pattern, double value, const FormatSettings& fs)
{
    if (pattern.isEmpty())
        return FloatToStr(value, fs);
    // Infinities and NaN ignore the pattern.
    if (!std::isfinite(value))
        return specialValue(value);

    const QStringList sections = splitSections(pattern);
    // An absent or empty section falls back to the first one.
    auto pick = [&](int index) {
        return index < sections.size() && !sections.at(index).isEmpty() ? index : 0;
    };
    // Section by sign: 0 positive, 1 negative, 2 zero; both signs of zero land in 2.
    const int wanted = value > 0 ? 0 : (value < 0 ? 1 : 2);
    int index = pick(wanted);
    NumberPattern p = scanSection(sections.at(index));
    // Digits are rounded for the chosen section. -0.01 with "0.0;(0.0);'zero'" takes the negative
    // section, keeps 0 digits there and so prints "zero" below.
    Decimal d = roundFor(p, value);
    if (d.digits.empty() && wanted != 2) {
        // Rounded away to nothing: shown as zero, through the zero section and with no sign.
        const int zeroIndex = pick(2);
        // The rounded digits stay as they are (empty); only the layout changes.
        if (zeroIndex != index) {
            index = zeroIndex;
            p = scanSection(sections.at(index));
        }
    }
    // A minus is added only when a negative value has no section of its own and did not round to
    // zero; a negative section writes whatever sign text it contains.
    const bool minus = value < 0 && index == 0 && !d.digits.empty();
    return (minus ? QStringLiteral("-") : QString()) + render(p, d, fs);
}

QString FloatToStr(double value, const FormatSettings& fs)
{
    return generalFormat(value, 15, fs);
}

QString FloatToStrF(double value, int precision, const FormatSettings& fs)
{
    // Precision below 1 acts as 1 and above 17 as 17.
    return generalFormat(value, std::clamp(precision, 1, 17), fs);
}

bool IsUnprintableFigure(const QString& text)
{
    // Matches the whole text, blanks around allowed: -INF, INF, NAN, or 16 or more digits with an
    // optional sign and a fraction after '.' or ','. 1234567890123456 matches; 15 digits do not.
    static const QRegularExpression figure(QStringLiteral("^\\s*(-?INF|NAN|[-+]?[0-9]{16,}([.,][0-9]*)?)%?\\s*$"));
    return figure.match(text).hasMatch();
}

double AsFormatted(const QString& pattern, double value, const FormatSettings& fs)
{
    // Reads back with the same settings' decimal separator. A pattern whose output holds group
    // separators, literal text or a negative section's brackets gives text StrToFloat refuses, and
    // EConvertError is raised.
    return std::isfinite(value) ? StrToFloat(FormatFloat(pattern, value, fs), fs) : value;
}

double StrToFloat(const QString& text, const FormatSettings& fs)
{
    const auto fail = [&]() { invalidNumber(text, "floating point value"); };
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Only spaces and tabs are trimmed, from both ends.
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;

    // [sign] digits [separator digits] [E [sign] digits], with at least one mantissa digit.
    std::string ascii;
    qsizetype i = begin;
    // A '+' is read but not copied; only '-' reaches the ASCII text.
    if (i < end && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        if (text.at(i) == QLatin1Char('-'))
            ascii += '-';
        ++i;
    }
    int mantissaDigits = 0;
    while (i < end && isAsciiDigit(text.at(i))) {
        ascii += char(text.at(i).unicode());
        ++mantissaDigits;
        ++i;
    }
    // The separator is the settings' decimal character, written as '.' for from_chars; any other
    // character, a thousand separator included, leaves i short of end and fails below.
    if (i < end && text.at(i) == fs.DecimalSeparator) {
        ascii += '.';
        ++i;
        while (i < end && isAsciiDigit(text.at(i))) {
            ascii += char(text.at(i).unicode());
            ++mantissaDigits;
            ++i;
        }
    }
    // Digits on either side count, so ',5' is read as 0.5 while ',' or '-' alone fail.
    if (mantissaDigits == 0)
        fail();
    // An exponent needs at least one digit: '1E' and '1E+' fail.
    if (i < end && (text.at(i) == QLatin1Char('E') || text.at(i) == QLatin1Char('e'))) {
        ascii += 'e';
        ++i;
        if (i < end && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
            ascii += char(text.at(i).unicode());
            ++i;
        }
        int exponentDigits = 0;
        while (i < end && isAsciiDigit(text.at(i))) {
            ascii += char(text.at(i).unicode());
            ++exponentDigits;
            ++i;
        }
        if (exponentDigits == 0)
            fail();
    }
    if (i != end)
        fail();

    double value = 0;
    // from_chars does not consult the process locale.
    const auto res = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Below the smallest double reads as zero; above the largest is refused. The magnitude is
        // the written exponent plus the place of the first significant digit.
        const auto e = ascii.find('e');
        const std::string mantissa = ascii.substr(0, e);
        const auto point = std::min(mantissa.find('.'), mantissa.size());
        const auto first = std::min(mantissa.find_first_of("123456789"), mantissa.size());
        const long long exponent = e == std::string::npos ? 0 : std::strtoll(ascii.c_str() + e + 1, nullptr, 10);
        // 1e-400 gives -400 + 1 - 0 = -399 and reads as zero; 1e400 gives 401 and fails. For
        // 0,0001e-320 the point is at 1 and the first non-zero digit at 5, giving -324.
        if (exponent + static_cast<long long>(point) - static_cast<long long>(first) < 0)
            return ascii.front() == '-' ? -0.0 : 0.0;
        fail();
    }
    // Any other error, or characters from_chars left unread, fails.
    if (res.ec != std::errc() || res.ptr != ascii.data() + ascii.size())
        fail();
    return value;
}

int StrToInt(const QString& text)
{
    const auto fail = [&]() { invalidNumber(text, "integer value"); };
    // Leading blanks, a sign, then decimal digits or hexadecimal after '$' or "0x".
    qsizetype i = 0;
    // Leading blanks only; a trailing blank is not a digit and fails.
    while (i < text.size() && isBlank(text.at(i)))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    // The sign comes before the hex prefix: '-$FF' and '-0x1f' are read, '$-FF' is not.
    int base = 10;
    if (i < text.size() && text.at(i) == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text.at(i) == QLatin1Char('0')
               && (text.at(i + 1) == QLatin1Char('x') || text.at(i + 1) == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    // Nothing after the blanks, sign or prefix fails, so '', '-' and '$' are refused.
    if (i >= text.size())
        fail();
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            fail();
        value = value * base + digit;
        // The bound INT_MAX + 1 lets -2147483648 through and keeps value small enough that the
        // next multiply stays within qint64.
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            fail();
    }
    if (negative)
        value = -value;
    // After the sign is applied, 2147483648 is refused here.
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        fail();
    return int(value);
}

// ---------------------------------------------------------------------------------------------
// Dates and times

namespace {

// The class library's zero date, shown when a date part is asked of a value with no date.
const QDate kZeroDate(1899, 12, 30);

// A shorter remainder never matches.
bool startsWithIgnoringCase(const QString& s, qsizetype at, QLatin1String what)
{
    return s.mid(at, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

// Collects text in m_out across append calls; nested formats (ddddd, t, tt, c) append into the
// same output one level deeper.
class DateTimeWriter
{
public:
    // An invalid date writes as the zero date and an invalid time as midnight, so time tokens give
    // 00:00 when only a date is passed.
    DateTimeWriter(const QDate& date, const QTime& time)
        : m_date(date.isValid() ? date : kZeroDate), m_time(time.isValid() ? time : QTime(0, 0))
    {
    }

    void append(const QString& pattern, int level = 0)
    {
        if (level > 2)
            return; // a format naming itself (through "c", "t", "ddddd") stops here
        // The last ASCII letter token, used only to read 'm' after 'h' as minutes. Separators
        // between them do not reset it, so "hh:mm" gives minutes while a leading "mm" is the
        // month.
        QChar lastToken = QLatin1Char(' ');
        bool twelveHour = false;
        for (qsizetype i = 0; i < pattern.size();) {
            const QChar starter = pattern.at(i);
            QChar token = starter.toUpper();
            if (token.unicode() < 128 && token.isLetter()) {
                // "m" right after an hour means minutes.
                if (token == QLatin1Char('M') && lastToken == QLatin1Char('H'))
                    token = QLatin1Char('N');
                lastToken = token;
            }
            // A token is a run of the same character, case included: "dD" is two one-letter
            // tokens.
            qsizetype count = 1;
            while (i + count < pattern.size() && pattern.at(i + count) == starter)
                ++count;
            const char t = token.unicode() < 128 ? char(token.unicode()) : '\0';
            switch (t) {
            case 'Y':
                // y and yy give the last two digits zero-padded; three or more give the full year
                // padded to four.
                m_out += count <= 2 ? number(m_date.year() % 100, 2) : number(m_date.year(), 4);
                i += count;
                break;
            case 'M':
                // Month names come from the system locale, not from FormatSettings.
                if (count <= 2)
                    m_out += number(m_date.month(), int(count));
                else
                    m_out += QLocale::system().monthName(m_date.month(), count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
                i += count;
                break;
            case 'D':
                // d and dd give the day number, ddd and dddd the weekday name, and five or more
                // expand the short date format.
                if (count <= 2)
                    m_out += number(m_date.day(), int(count));
                else if (count <= 4)
                    m_out += QLocale::system().dayName(m_date.dayOfWeek(), count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
                else
                    append(FormatSettings::Current().ShortDateFormat, level + 1);
                i += count;
                break;
            case 'H': {
                // A later am/pm marker in the same pattern switches to the 12-hour clock.
                twelveHour = twelveHour || hasAmPmAfter(pattern, i + count);
                int hour = m_time.hour();
                if (twelveHour)
                    hour = hour == 0 ? 12 : (hour > 12 ? hour - 12 : hour);
                // hhh and longer still write two digits.
                m_out += number(hour, int(std::min<qsizetype>(count, 2)));
                i += count;
                break;
            }
            case 'N':
                m_out += number(m_time.minute(), int(std::min<qsizetype>(count, 2)));
                i += count;
                break;
            case 'S':
                m_out += number(m_time.second(), int(std::min<qsizetype>(count, 2)));
                i += count;
                break;
            case 'Z':
                // z writes the milliseconds unpadded, zz pads to two, and zzz or longer to three.
                m_out += number(m_time.msec(), int(std::min<qsizetype>(count, 3)));
                i += count;
                break;
            case 'T':
                // t is the short time format, tt and longer the long one.
                append(count == 1 ? FormatSettings::Current().ShortTimeFormat : FormatSettings::Current().LongTimeFormat, level + 1);
                i += count;
                break;
            case 'C':
                append(FormatSettings::Current().ShortDateFormat, level + 1);
                // The time follows only when hours, minutes or seconds are non-zero; milliseconds
                // alone do not count.
                if (m_time.hour() != 0 || m_time.minute() != 0 || m_time.second() != 0) {
                    m_out += QLatin1Char(' ');
                    append(FormatSettings::Current().LongTimeFormat, level + 1);
                }
                i += count;
                break;
            case 'A':
                if (startsWithIgnoringCase(pattern, i, QLatin1String("am/pm"))) {
                    // Written in the case the pattern uses.
                    m_out += pattern.mid(m_time.hour() >= 12 ? i + 3 : i, 2);
                    twelveHour = true;
                    i += 5;
                } else if (startsWithIgnoringCase(pattern, i, QLatin1String("a/p"))) {
                    // Writes the pattern's 'a' before noon and its 'p' from noon on.
                    m_out += pattern.at(m_time.hour() >= 12 ? i + 2 : i);
                    twelveHour = true;
                    i += 3;
                } else {
                    // An 'a' that starts neither marker is literal text.
                    m_out += starter;
                    ++i;
                }
                break;
            default:
                // Other characters, '/' and ':' included, are copied as they are; quoted text is
                // copied without its quotes.
                if (isQuote(starter)) {
                    const qsizetype end = skipQuoted(pattern, i);
                    const qsizetype closing = (end > i + 1 && pattern.at(end - 1) == starter) ? end - 1 : end;
                    m_out += pattern.mid(i + 1, closing - i - 1);
                    i = end;
                } else {
                    m_out += starter;
                    ++i;
                }
                break;
            }
        }
    }

    QString result() const { return m_out; }

private:
    // Zero-pads to `digits`; longer values are never cut.
    static QString number(int value, int digits)
    {
        return QString::number(value).rightJustified(digits, QLatin1Char('0'));
    }

    // Looks ahead for the am/pm marker before the next hour token, outside quotes.
    static bool hasAmPmAfter(const QString& pattern, qsizetype from)
    {
        // Returns at the first 'a' outside quotes, whether or not it starts a marker.
        bool quoted = false;
        for (qsizetype i = from; i < pattern.size(); ++i) {
            const QChar c = pattern.at(i);
            if (isQuote(c))
                quoted = !quoted;
            else if (quoted)
                continue;
            else if (c == QLatin1Char('a') || c == QLatin1Char('A'))
                return startsWithIgnoringCase(pattern, i, QLatin1String("am/pm"))
                    || startsWithIgnoringCase(pattern, i, QLatin1String("a/p"));
            else if (c == QLatin1Char('h') || c == QLatin1Char('H'))
                return false;
        }
        return false;
    }

    QDate m_date;
    QTime m_time;
    QString m_out;
};

// A cursor over a date or time text, with the class library's scanning rules: blanks are
// skipped before every number and separator.
struct Scanner
{
    // Held by reference, so the scanned text has to outlive the Scanner.
    const QString& s;
    qsizetype pos = 0;

    void skipBlanks()
    {
        // Only spaces are skipped, not tabs.
        while (pos < s.size() && s.at(pos) == QLatin1Char(' '))
            ++pos;
    }
    bool number(int& value, int& length)
    {
        skipBlanks();
        qsizetype i = pos;
        int n = 0;
        // Stops once the value reaches 1000, so '12345' reads 1234 and leaves '5' for the end
        // check to refuse. Leading zeros count in length: '0030' has length 4.
        while (i < s.size() && isAsciiDigit(s.at(i)) && n < 1000) {
            n = n * 10 + (s.at(i).unicode() - u'0');
            ++i;
        }
        if (i == pos)
            return false;
        length = int(i - pos);
        value = n;
        pos = i;
        return true;
    }
    bool character(QChar c)
    {
        skipBlanks();
        if (pos < s.size() && s.at(pos) == c) {
            ++pos;
            return true;
        }
        return false;
    }
    bool word(QLatin1String w)
    {
        skipBlanks();
        if (startsWithIgnoringCase(s, pos, w)) {
            pos += w.size();
            return true;
        }
        return false;
    }
    bool atEnd()
    {
        // Trailing spaces are allowed.
        skipBlanks();
        return pos >= s.size();
    }
};

enum class DateOrder { DMY, MDY, YMD };

// The first D, M or Y in the format, any case, decides; a format with none counts as month first.
// The default dd/mm/yyyy is DMY.
DateOrder dateOrderOf(const QString& format)
{
    for (const QChar c : format) {
        const QChar u = c.toUpper();
        if (u == QLatin1Char('D'))
            return DateOrder::DMY;
        if (u == QLatin1Char('M'))
            return DateOrder::MDY;
        if (u == QLatin1Char('Y'))
            return DateOrder::YMD;
    }
    return DateOrder::MDY;
}

} // namespace

QString FormatDateTime(const QString& pattern, const QDate& date, const QTime& time)
{
    DateTimeWriter writer(date, time);
    writer.append(pattern);
    return writer.result();
}

QDate StrToDate(const QString& text, const FormatSettings& fs)
{
    const auto fail = [&]() -> QDate {
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text), EConvertError::Kind::Date);
    };
    // Only '/' separates date parts, whatever ShortDateFormat uses.
    const QChar separator = QLatin1Char('/');
    Scanner sc{text};
    int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l2 = 0, l3 = 0;
    // At least two numbers are needed; a lone number fails.
    if (!sc.number(n1, l1) || !sc.character(separator) || !sc.number(n2, l2))
        return fail();
    const DateOrder order = dateOrderOf(fs.ShortDateFormat);
    int year = 0, month = 0, day = 0;
    if (sc.character(separator)) {
        if (!sc.number(n3, l3))
            return fail();
        // The year's length is the digits typed, leading zeros included, so '0030' stays year 30
        // and is not widened.
        int yearLength = l3;
        switch (order) {
        case DateOrder::MDY: year = n3; month = n1; day = n2; break;
        case DateOrder::DMY: year = n3; month = n2; day = n1; break;
        // YMD takes the year from the first number.
        case DateOrder::YMD: year = n1; yearLength = l1; month = n2; day = n3; break;
        }
        if (yearLength <= 2) {
            // Two digits: the year within 50 years before and 49 after the current one.
            const int centuryBase = QDate::currentDate().year() - 50;
            // With a base of 1975, 30 becomes 1930, which is below the base, so 2030; 80 becomes
            // 1980 and stays.
            year += centuryBase / 100 * 100;
            if (year < centuryBase)
                year += 100;
        }
    } else {
        // Two numbers mean the current year. MDY reads month then day; any other order, YMD
        // included, reads day then month.
        year = QDate::currentDate().year();
        if (order == DateOrder::MDY) {
            month = n1;
            day = n2;
        } else {
            day = n1;
            month = n2;
        }
    }
    // Trailing text, years outside 1..9999 and impossible days fail.
    if (!sc.atEnd() || year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        return fail();
    return QDate(year, month, day);
}

QTime StrToTime(const QString& text, const FormatSettings& fs)
{
    const auto fail = [&]() -> QTime {
        throw EConvertError(QStringLiteral("'%1' is not a valid time").arg(text), EConvertError::Kind::Time);
    };
    // The fraction after the seconds uses the settings' decimal separator, and its digits are read
    // as a count of milliseconds: ',500' gives 500 ms and ',5' gives 5 ms.
    const QChar separator = QLatin1Char(':');
    Scanner sc{text};
    // The AM or PM marker may come before the number or after the time, in any case; baseHour
    // stays -1 when there is none.
    int baseHour = -1;
    if (sc.word(QLatin1String("AM")))
        baseHour = 0;
    else if (sc.word(QLatin1String("PM")))
        baseHour = 12;
    int hour = 0, minute = 0, second = 0, msec = 0, length = 0;
    // The hour is required; minutes and seconds are optional, and milliseconds need seconds.
    if (!sc.number(hour, length))
        return fail();
    if (sc.character(separator)) {
        if (!sc.number(minute, length))
            return fail();
        if (sc.character(separator)) {
            if (!sc.number(second, length))
                return fail();
            if (sc.character(fs.DecimalSeparator) && !sc.number(msec, length))
                return fail();
        }
    }
    if (baseHour < 0) {
        if (sc.word(QLatin1String("AM")))
            baseHour = 0;
        else if (sc.word(QLatin1String("PM")))
            baseHour = 12;
    }
    if (baseHour >= 0) {
        // With a marker the hour has to be 1..12: 12 AM becomes 0, 12 PM 12, and 1 PM 13.
        if (hour == 0 || hour > 12)
            return fail();
        hour = (hour == 12 ? 0 : hour) + baseHour;
    }
    if (!sc.atEnd() || !QTime::isValid(hour, minute, second, msec))
        return fail();
    return QTime(hour, minute, second, msec);
}
