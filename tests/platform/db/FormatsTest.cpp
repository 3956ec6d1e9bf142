// Number and date texts as the class library writes and reads them.
#include "Exceptions.h"
#include "Formats.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace {

// The separators of a Brazilian system, the defaults.
FormatSettings commaSettings()
{
    // Each call builds a fresh value from the constructor, so no case sees changes made elsewhere
    // and FormatSettings::Current plays no part; DefaultsAreTheBrazilianSeparators pins what these
    // defaults are.
    return FormatSettings{};
}

// Swaps the two output characters. The pattern keeps its own '.' and ',' as decimal and thousands
// placeholders, so these settings show that only the written and read characters follow the
// settings.
FormatSettings pointSettings()
{
    FormatSettings fs;
    fs.DecimalSeparator = QLatin1Char('.');
    fs.ThousandSeparator = QLatin1Char(',');
    return fs;
}

// One row of the FormatFloat table; pattern and expected are UTF-8 literals turned into QString
// when the test runs.
struct FloatCase
{
    const char* pattern;
    double value;
    const char* expected;
};

// Found by googletest through argument-dependent lookup, so a failing row is printed as its
// pattern and value rather than as raw bytes.
void PrintTo(const FloatCase& c, std::ostream* os)
{
    *os << '"' << c.pattern << "\" " << c.value;
}

// Each row runs as its own test, so one wrong pattern does not hide the others.
class FormatFloatTest : public ::testing::TestWithParam<FloatCase> {};

// In the exponent rows, "E+" always writes a sign and "E-" only a minus, and the zeros after it
// set a minimum exponent width that widens as needed (1e123 gives "E+123"). With 9.96 the mantissa
// first rounds to 10,0 and is then renormalised to "1,0E+01".
TEST_P(FormatFloatTest, WritesLikeTheClassLibrary)
{
    const FloatCase& c = GetParam();
    // Every row uses the default settings, so the expected texts show ',' as decimal mark and '.'
    // between thousands whatever characters the pattern uses.
    EXPECT_EQ(FormatFloat(QString::fromUtf8(c.pattern), c.value, commaSettings()), QString::fromUtf8(c.expected));
}

// The rows also fix these rules. A value that rounds to zero takes the zero section (-0.01 gives
// "zero"). An empty or missing section falls back to the first, with a minus added for negatives.
// '%' only writes the sign and does not multiply (0.5 gives "0,50%"). The minus goes before a
// leading literal ("-R$ 3,00"). An unclosed quote runs to the end of the pattern.
INSTANTIATE_TEST_SUITE_P(Patterns, FormatFloatTest, ::testing::Values(
    // One decimal: half away from zero, on the decimal the value stands for.
    FloatCase{"##0.0", 72.35, "72,4"},
    FloatCase{"##0.0", 0, "0,0"},
    FloatCase{"##0.0", 1234.56, "1234,6"},
    FloatCase{"##0.0", 3 * 2.2, "6,6"},
    FloatCase{"#0.0", 0.05, "0,1"},
    FloatCase{"#0.0", -0.05, "-0,1"},
    FloatCase{"#0.0", 0.15, "0,2"},
    FloatCase{"#0.0", 2.25, "2,3"},
    FloatCase{"#0.0", -2.25, "-2,3"},
    // A negative value that rounds to zero loses its sign.
    FloatCase{"#0.0", -0.04, "0,0"},
    FloatCase{"#0.0", 0.04, "0,0"},
    FloatCase{"#0.0", 99.96, "100,0"},
    FloatCase{"##0.00", 3.14159, "3,14"},
    FloatCase{"##0.00", -2.005, "-2,01"},
    FloatCase{"##0.00", 1000, "1000,00"},
    FloatCase{"#0.00", 1.005, "1,01"},
    FloatCase{"0.00", 123456.789, "123456,79"},
    FloatCase{"0.00", 0.5, "0,50"},
    FloatCase{"##0.000", 1, "1,000"},
    // '#' places print nothing when there is no digit there, the point only before digits.
    FloatCase{"#.##", 0, ""},
    FloatCase{"#.##", 0.004, ""},
    FloatCase{"#.##", 0.5, ",5"},
    FloatCase{"#.##", 1, "1"},
    FloatCase{"#.##", 1.5, "1,5"},
    FloatCase{"#.##", 12.345, "12,35"},
    FloatCase{"#.##", -0.5, "-,5"},
    FloatCase{"##.00", 0.5, ",50"},
    FloatCase{"##.00", 12, "12,00"},
    FloatCase{"##0.##", 72.5, "72,5"},
    FloatCase{"##0.##", 72, "72"},
    FloatCase{"#0", 2.5, "3"},
    FloatCase{"#0", -2.5, "-3"},
    FloatCase{"#0", 0.4, "0"},
    FloatCase{"#0", 12345, "12345"},
    FloatCase{"###0", 150, "150"},
    FloatCase{"##00.0", 6.6, "06,6"},
    FloatCase{"##00.0", 72.35, "72,4"},
    FloatCase{"00.0", 5.5, "05,5"},
    FloatCase{"0", 1e20, "100000000000000000000"},
    // Thousands.
    FloatCase{"#,##0.00", 1234567.891, "1.234.567,89"},
    FloatCase{"#,##0.00", 0, "0,00"},
    FloatCase{"#,##0.00", 12, "12,00"},
    FloatCase{"#,##0.00", 999.995, "1.000,00"},
    FloatCase{"#,##0.00", -1234.5, "-1.234,50"},
    FloatCase{"#,##0.00", 123456, "123.456,00"},
    // Exponents.
    FloatCase{"0.0E+00", 12345, "1,2E+04"},
    FloatCase{"0.0E+00", 0.000123, "1,2E-04"},
    FloatCase{"0.0E+00", 0, "0,0E+00"},
    FloatCase{"0.0E+00", -12345, "-1,2E+04"},
    FloatCase{"0.0E+00", 9.96, "1,0E+01"},
    FloatCase{"0.0E+00", 1e123, "1,0E+123"},
    FloatCase{"0.00E-0", 1500, "1,50E3"},
    FloatCase{"0.00e-0", 0.015, "1,50e-2"},
    // Sections: positive; negative; zero.
    FloatCase{"#0.0;-#0.0;'zero'", 1.25, "1,3"},
    FloatCase{"#0.0;-#0.0;'zero'", -1.25, "-1,3"},
    FloatCase{"#0.0;-#0.0;'zero'", 0, "zero"},
    FloatCase{"#0.0;-#0.0;'zero'", -0.01, "zero"},
    FloatCase{"#0.0;-#0.0;'zero'", 0.01, "zero"},
    FloatCase{"#0.0;(#0.0)", -2.5, "(2,5)"},
    FloatCase{"#0.0;(#0.0)", 0, "0,0"},
    FloatCase{"#0.0;;'nada'", -1, "-1,0"},
    FloatCase{"#0.0;-#0.0;", 0, "0,0"},
    // Quoted and plain literals.
    FloatCase{"'R$ '#0.00", -3, "-R$ 3,00"},
    FloatCase{"0.0 \"kg\"", 2, "2,0 kg"},
    FloatCase{"'#0;'0", 5, "#0;5"},
    FloatCase{"##0.##%", 75, "75%"},
    FloatCase{"##0.##%", 25.5, "25,5%"},
    FloatCase{"0.00%", 0.5, "0,50%"},
    FloatCase{"'unclosed", 1, "unclosed"},
    // Values that are not numbers.
    FloatCase{"#0.0", std::numeric_limits<double>::quiet_NaN(), "NAN"},
    FloatCase{"#0.0", std::numeric_limits<double>::infinity(), "INF"},
    FloatCase{"#0.0", -std::numeric_limits<double>::infinity(), "-INF"}));

// Non-ASCII characters for both separators show that any QChar is written as given, including in
// the thousands grouping.
TEST(FormatFloat, UsesTheConfiguredSeparators)
{
    const FormatSettings fs = pointSettings();
    EXPECT_EQ(FormatFloat(QStringLiteral("#0.0"), 1.25, fs), QStringLiteral("1.3"));
    EXPECT_EQ(FormatFloat(QStringLiteral("#,##0.00"), 1234.5, fs), QStringLiteral("1,234.50"));
    EXPECT_EQ(FormatFloat(QStringLiteral("#.##"), 0.5, fs), QStringLiteral(".5"));

    FormatSettings odd;
    odd.DecimalSeparator = QChar(0x066B); // Arabic decimal separator
    odd.ThousandSeparator = QChar(0x00A0);
    EXPECT_EQ(FormatFloat(QStringLiteral("#,##0.0"), 1234.5, odd), QStringLiteral("1\u00A0234\u066B5"));
}

// With no pattern the output is the same general fifteen-digit text that FloatToStr gives.
TEST(FormatFloat, EmptyPatternIsFloatToStr)
{
    EXPECT_EQ(FormatFloat(QString(), 2.5, commaSettings()), QStringLiteral("2,5"));
}

// One row of the FloatToStr table: the value and its expected text under the default separators.
struct GeneralCase
{
    double value;
    const char* expected;
};

class FloatToStrTest : public ::testing::TestWithParam<GeneralCase> {};

TEST_P(FloatToStrTest, GeneralFormatWithFifteenDigits)
{
    EXPECT_EQ(FloatToStr(GetParam().value, commaSettings()), QString::fromUtf8(GetParam().expected));
}

// The plain form holds from exponent -4 up to 14; outside it the text turns scientific with no '+'
// and no leading zeros in the exponent. For example 999999999999999 stays plain, 1e15 gives "1E15"
// and 0.00001 gives "1E-5". Sixteen digits round to fifteen, as in "1,23456789012346E15".
INSTANTIATE_TEST_SUITE_P(Values, FloatToStrTest, ::testing::Values(
    GeneralCase{0, "0"},
    GeneralCase{-0.0, "0"},
    GeneralCase{1.5, "1,5"},
    GeneralCase{-2.25, "-2,25"},
    GeneralCase{100, "100"},
    GeneralCase{0.1 + 0.2, "0,3"},
    GeneralCase{1.0 / 3, "0,333333333333333"},
    GeneralCase{2.0 / 3, "0,666666666666667"},
    GeneralCase{123456789012345, "123456789012345"},
    GeneralCase{999999999999999, "999999999999999"},
    GeneralCase{1e15, "1E15"},
    GeneralCase{1234567890123456, "1,23456789012346E15"},
    GeneralCase{2.5e20, "2,5E20"},
    GeneralCase{0.0001, "0,0001"},
    GeneralCase{0.00012, "0,00012"},
    GeneralCase{0.00001, "1E-5"},
    GeneralCase{-1.5e-7, "-1,5E-7"},
    GeneralCase{std::numeric_limits<double>::quiet_NaN(), "NAN"},
    GeneralCase{-std::numeric_limits<double>::infinity(), "-INF"}));

// The second argument counts significant digits. 123456 at 3 digits has exponent 5, which is not
// below 3, so it turns scientific as "1,23E5". Seventeen digits expose the binary value of 0.1.
TEST(FloatToStr, PrecisionVariant)
{
    const FormatSettings fs = commaSettings();
    EXPECT_EQ(FloatToStrF(2.0 / 3, 4, fs), QStringLiteral("0,6667"));
    EXPECT_EQ(FloatToStrF(123456, 3, fs), QStringLiteral("1,23E5"));
    EXPECT_EQ(FloatToStrF(0.1, 17, fs), QStringLiteral("0,10000000000000001"));
    EXPECT_EQ(FloatToStrF(2.5, 0, fs), QStringLiteral("3")); // at least one digit, half away from zero
    EXPECT_EQ(FloatToStr(1.5, pointSettings()), QStringLiteral("1.5"));
}

// EXPECT_EQ asks for the exact double back. Each value here has at most fifteen significant
// digits, so the fifteen-digit text is enough to restore it.
TEST(FloatToStr, RoundTripsThroughStrToFloat)
{
    const FormatSettings fs = commaSettings();
    for (double v : {0.1, 72.35, -1234.5678, 1e-10, 6.02e23, 123456789012345.0})
        EXPECT_EQ(StrToFloat(FloatToStr(v, fs), fs), v) << v;
}

// One row of the StrToFloat table: the input text and the double it should yield.
struct ParseCase
{
    const char* text;
    double expected;
};

class StrToFloatTest : public ::testing::TestWithParam<ParseCase> {};

// EXPECT_DOUBLE_EQ accepts a difference of a few units in the last place, so 72,35 only needs to
// land on the nearest double.
TEST_P(StrToFloatTest, ReadsTheConfiguredSeparator)
{
    EXPECT_DOUBLE_EQ(StrToFloat(QString::fromUtf8(GetParam().text), commaSettings()), GetParam().expected);
}

// Spaces and tabs around the number are trimmed. A separator at either end is accepted when digits
// stand on the other side. 'e' and 'E' both start an exponent. Underflow such as 1e-400, or a long
// run of zeros before a 1, reads as 0 rather than failing, while 1e400 is refused in the next
// table.
INSTANTIATE_TEST_SUITE_P(Texts, StrToFloatTest, ::testing::Values(
    ParseCase{"1,5", 1.5},
    ParseCase{" 2,25 ", 2.25},
    ParseCase{"\t7\t", 7},
    ParseCase{"-3", -3},
    ParseCase{"+4", 4},
    ParseCase{"0", 0},
    ParseCase{",5", 0.5},
    ParseCase{"5,", 5},
    ParseCase{"1E3", 1000},
    ParseCase{"1,5e-2", 0.015},
    ParseCase{"2e+2", 200},
    ParseCase{"1e-400", 0},
    ParseCase{"0,000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
              "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
              "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
              "00000000000000000000000000000000000000000000000000000000000000000000000000000001", 0},
    ParseCase{"72,35", 72.35}));

// Each parameter is a text that StrToFloat must refuse under the default separators.
class StrToFloatRefusalTest : public ::testing::TestWithParam<const char*> {};

TEST_P(StrToFloatRefusalTest, RaisesConvertError)
{
    const QString text = QString::fromUtf8(GetParam());
    // try/catch is used instead of EXPECT_THROW so the message, kind and class name can be
    // checked. FAIL ends the test when nothing is thrown.
    try {
        StrToFloat(text, commaSettings());
        FAIL() << "accepted " << GetParam();
    } catch (const EConvertError& e) {
        // The message quotes the text as given, untrimmed, so "" yields "''" and "   " keeps its
        // spaces.
        EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid floating point value").arg(text));
        EXPECT_EQ(e.kind(), EConvertError::Kind::Number);
        EXPECT_EQ(e.ClassName(), QStringLiteral("EConvertError"));
    }
}

// Refused here: the point under comma settings, thousands separators on input, inner spaces,
// repeated signs, a bare exponent or separator, the words inf and nan, hex, overflow, trailing
// units and digits from another script.
INSTANTIATE_TEST_SUITE_P(Texts, StrToFloatRefusalTest, ::testing::Values(
    "abc", "", "   ", "1.5", "1.000,5", "1,2,3", "--1", "+-1", "1e", "1e+", "e5", ",", "-",
    "inf", "nan", "INF", "0x10", "1e400", "1 5", "12abc", "1,5 kg", "١٢"));

// A figure that cannot be printed: what the formats write for a value that is not finite, or a
// number with more whole digits than a double keeps (sixteen and up).
TEST(IsUnprintableFigure, TheTextsOfValuesThatCannotBeFigures)
{
    // Sixteen whole digits make a text unprintable and fifteen do not. Digits after the decimal
    // separator do not count, and a sign, spaces or '%' around INF still match. The calls without
    // settings read FormatSettings::Current.
    const QString digitos16(16, QLatin1Char('9'));
    for (const QString& t : {QStringLiteral("INF"), QStringLiteral("-INF"), QStringLiteral("NAN"), QStringLiteral(" -INF%"),
                             FormatFloat(QStringLiteral("##00.0"), 1e308), digitos16, QStringLiteral("-") + digitos16 + QStringLiteral(",5")})
        EXPECT_TRUE(IsUnprintableFigure(t)) << t.toStdString();
    // Matching is exact and case-sensitive, so "Inf" and "INFO" pass. FloatToStr(1e308) is in
    // exponent form and therefore printable, while the same value through "##00.0" writes every
    // whole digit.
    for (const QString& t : {QString(), QStringLiteral("0"), QStringLiteral("-12,5"), QStringLiteral("25,00%"), QString(15, QLatin1Char('9')),
                             FloatToStr(1e308), QStringLiteral("Inf"), QStringLiteral("INFO"), QStringLiteral("M-77")})
        EXPECT_FALSE(IsUnprintableFigure(t)) << t.toStdString();
}

// Rounded as a pattern writes it; a value that is not finite comes back as it is.
TEST(AsFormatted, RoundsAsWrittenAndLeavesNonFiniteValues)
{
    // The default settings, used only as the separators that AsFormatted writes and reads back.
    FormatSettings br;
    // 1.005 comes back as 1.01, the same decimal rounding that writes "1,01" in the FormatFloat
    // table.
    EXPECT_DOUBLE_EQ(AsFormatted(QStringLiteral("0.00"), 1.005, br), 1.01);
    EXPECT_DOUBLE_EQ(AsFormatted(QStringLiteral("0.0"), 1.8641135702, br), 1.9);
    EXPECT_DOUBLE_EQ(AsFormatted(QStringLiteral("0.##"), -2.5, br), -2.5);
    const double inf = std::numeric_limits<double>::infinity();
    // Infinities are compared exactly. NaN never equals itself, so it is checked with std::isnan
    // instead.
    EXPECT_EQ(AsFormatted(QStringLiteral("0.00"), inf, br), inf);
    EXPECT_EQ(AsFormatted(QStringLiteral("0.00"), -inf, br), -inf);
    EXPECT_TRUE(std::isnan(AsFormatted(QStringLiteral("0.00"), std::nan(""), br)));
}

// Under point settings the comma is neither a decimal mark nor an accepted thousands separator, so
// both texts with a comma are refused.
TEST(StrToFloat, PointSeparatorRefusesComma)
{
    EXPECT_DOUBLE_EQ(StrToFloat(QStringLiteral("1.5"), pointSettings()), 1.5);
    EXPECT_THROW(StrToFloat(QStringLiteral("1,5"), pointSettings()), EConvertError);
    EXPECT_THROW(StrToFloat(QStringLiteral("1,000.5"), pointSettings()), EConvertError);
}

TEST(StrToFloat, IgnoresTheProcessLocale)
{
    // Whatever C and Qt locales the process runs under, the configured separator decides.
    const QLocale savedDefault;
    // The pointer that setlocale returns may be overwritten by the next call, so the old name is
    // copied into a std::string before the locale is switched.
    const std::string savedC = std::setlocale(LC_ALL, nullptr);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // may be missing here; the Qt default still differs

    // Failed EXPECT checks do not stop the test, so the restoring steps below still run after a
    // mismatch.
    EXPECT_DOUBLE_EQ(StrToFloat(QStringLiteral("1.5"), pointSettings()), 1.5);
    EXPECT_DOUBLE_EQ(StrToFloat(QStringLiteral("1,5"), commaSettings()), 1.5);
    EXPECT_EQ(FloatToStr(1.5, pointSettings()), QStringLiteral("1.5"));
    EXPECT_EQ(FormatFloat(QStringLiteral("#,##0.00"), 1234.5, pointSettings()), QStringLiteral("1,234.50"));

    // Restores both locales so that later tests run under the process defaults again.
    std::setlocale(LC_ALL, savedC.c_str());
    QLocale::setDefault(savedDefault);
}

// One row of the StrToInt table: the input text and the int it should yield.
struct IntCase
{
    const char* text;
    int expected;
};

class StrToIntTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(StrToIntTest, Reads)
{
    // StrToInt takes no settings; no separator affects integer reading.
    EXPECT_EQ(StrToInt(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

// Leading spaces are skipped, and '$' or "0x" start hexadecimal, after an optional sign as in
// "-$10". The ends of the 32-bit range are both accepted.
INSTANTIATE_TEST_SUITE_P(Texts, StrToIntTest, ::testing::Values(
    IntCase{"42", 42}, IntCase{"-7", -7}, IntCase{"+7", 7}, IntCase{"  12", 12}, IntCase{"007", 7},
    IntCase{"$1F", 31}, IntCase{"0x10", 16}, IntCase{"-$10", -16},
    IntCase{"2147483647", 2147483647}, IntCase{"-2147483648", std::numeric_limits<int>::min()}));

// Each parameter is a text that StrToInt must refuse.
class StrToIntRefusalTest : public ::testing::TestWithParam<const char*> {};

TEST_P(StrToIntRefusalTest, RaisesConvertError)
{
    const QString text = QString::fromUtf8(GetParam());
    try {
        StrToInt(text);
        FAIL() << "accepted " << GetParam();
    } catch (const EConvertError& e) {
        // The message quotes the text as given, and the kind is Number, as for StrToFloat.
        EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
        EXPECT_EQ(e.kind(), EConvertError::Kind::Number);
    }
}

// A trailing space is refused here, unlike StrToFloat, which trims both ends. One past either end
// of the int range, a bare prefix, a non-hex digit after '$', and a fraction or exponent all fail.
INSTANTIATE_TEST_SUITE_P(Texts, StrToIntRefusalTest, ::testing::Values(
    "x", "", " ", "12 ", "1.5", "1,5", "$", "0x", "-", "+", "2147483648", "-2147483649",
    "99999999999999999999", "$G", "1e3", "٣"));

// In ShortDateFormat "mm" stands for the month; see the minute rule in the FormatDateTime table.
TEST(FormatSettings, DefaultsAreTheBrazilianSeparators)
{
    const FormatSettings fs;
    EXPECT_EQ(fs.DecimalSeparator, QLatin1Char(','));
    EXPECT_EQ(fs.ThousandSeparator, QLatin1Char('.'));
    EXPECT_EQ(fs.ShortDateFormat, QStringLiteral("dd/mm/yyyy"));
}

TEST(FormatSettings, LoadFromSystemLocaleTakesItsSeparators)
{
    // Current() hands out a shared, writable reference that the default arguments of the functions
    // read, so a copy is kept and put back at the end.
    const FormatSettings saved = FormatSettings::Current();
    // Set beforehand to show that loading from the system locale changes only the separators and
    // leaves the date format as it was.
    FormatSettings::Current().ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    FormatSettings::LoadFromSystemLocale();
    const FormatSettings& fs = FormatSettings::Current();
    const QLocale system = QLocale::system();
    // The decimal check is skipped when the system locale reports an empty decimal point.
    if (!system.decimalPoint().isEmpty()) {
        EXPECT_EQ(fs.DecimalSeparator, system.decimalPoint().at(0));
    }
    EXPECT_NE(fs.DecimalSeparator, fs.ThousandSeparator);
    EXPECT_EQ(fs.ShortDateFormat, QStringLiteral("dd/mm/yyyy"));
    // The defaults of the functions follow the loaded settings.
    EXPECT_EQ(FloatToStr(1.5), QStringLiteral("1") + fs.DecimalSeparator + QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(StrToFloat(QStringLiteral("2") + fs.DecimalSeparator + QStringLiteral("5")), 2.5);
    FormatSettings::Current() = saved;
}

// ---------------------------------------------------------------------------------------------
// Dates and times

struct DateTimeCase
{
    // One row of the FormatDateTime table: a pattern and its text for the fixed date and time of
    // the test.
    const char* pattern;
    const char* expected;
};

// Lets googletest print a failing row as its pattern.
void PrintTo(const DateTimeCase& c, std::ostream* os)
{
    *os << '"' << c.pattern << '"';
}

class FormatDateTimeTest : public ::testing::TestWithParam<DateTimeCase> {};

TEST_P(FormatDateTimeTest, Tokens)
{
    // Single-digit day, month, minute and second show where padding applies, and 45 ms shows the
    // three-digit "zzz".
    const QDate date(2024, 3, 5);
    const QTime time(14, 7, 9, 45);
    EXPECT_EQ(FormatDateTime(QString::fromUtf8(GetParam().pattern), date, time), QString::fromUtf8(GetParam().expected));
}

// Tokens ignore case. "y" and "yy" write two year digits and three or more write four. Extra h, n
// or s letters still write two digits. An "m" after an hour token is the minute, even across
// quoted text, otherwise the month; after "nn", "mm" is the month again. am/pm and a/p switch to a
// 12-hour clock in the case written. "c" is the short date with "hh:nn:ss", "t" and "tt" are short
// and long time, and "ddddd" is the short date.
INSTANTIATE_TEST_SUITE_P(Patterns, FormatDateTimeTest, ::testing::Values(
    DateTimeCase{"dd/mm/yyyy", "05/03/2024"},
    DateTimeCase{"d/m/yy", "5/3/24"},
    DateTimeCase{"DD/MM/YYYY", "05/03/2024"},
    DateTimeCase{"y", "24"},
    DateTimeCase{"yyy", "2024"},
    DateTimeCase{"dd_mm_yy", "05_03_24"},
    DateTimeCase{"hh:nn", "14:07"},
    DateTimeCase{"hh:nn:ss", "14:07:09"},
    DateTimeCase{"h:n:s", "14:7:9"},
    DateTimeCase{"hhh:nnn:sss", "14:07:09"},
    DateTimeCase{"z", "45"},
    DateTimeCase{"zzz", "045"},
    DateTimeCase{"ss.zzz", "09.045"},
    // "m" after an hour is the minute, also across separators and quoted text.
    DateTimeCase{"hh:mm", "14:07"},
    DateTimeCase{"h:m", "14:7"},
    DateTimeCase{"hh' h 'mm", "14 h 07"},
    DateTimeCase{"mm hh", "03 14"},
    DateTimeCase{"hh:nn mm", "14:07 03"},
    DateTimeCase{"dd/mm/yyyy hh:nn", "05/03/2024 14:07"},
    DateTimeCase{"h:nn am/pm", "2:07 pm"},
    DateTimeCase{"hh:nn AM/PM", "02:07 PM"},
    DateTimeCase{"h a/p", "2 p"},
    DateTimeCase{"'Data: 'dd/mm/yyyy", "Data: 05/03/2024"},
    DateTimeCase{"\"mm\" mm", "mm 03"},
    DateTimeCase{"'am/pm' hh", "am/pm 14"},
    DateTimeCase{"c", "05/03/2024 14:07:09"},
    DateTimeCase{"t", "14:07"},
    DateTimeCase{"tt", "14:07:09"},
    DateTimeCase{"ddddd", "05/03/2024"},
    DateTimeCase{"", ""}));

// On the 12-hour clock, hour 0 is written as 12 am and hour 12 as 12 pm.
TEST(FormatDateTime, TwelveHourClockAtMidnightAndNoon)
{
    EXPECT_EQ(FormatDateTime(QStringLiteral("h:nn am/pm"), QDate(2024, 1, 1), QTime(0, 30)), QStringLiteral("12:30 am"));
    EXPECT_EQ(FormatDateTime(QStringLiteral("h:nn am/pm"), QDate(2024, 1, 1), QTime(12, 5)), QStringLiteral("12:05 pm"));
}

TEST(FormatDateTime, NamesComeFromTheSystemLocale)
{
    const QDate date(2024, 3, 5); // a Tuesday
    const QLocale system = QLocale::system();
    // Qt numbers weekdays from Monday as 1 and months from 1. The names come from QLocale::system,
    // not from the settings.
    EXPECT_EQ(FormatDateTime(QStringLiteral("ddd"), date), system.dayName(2, QLocale::ShortFormat));
    EXPECT_EQ(FormatDateTime(QStringLiteral("dddd"), date), system.dayName(2, QLocale::LongFormat));
    EXPECT_EQ(FormatDateTime(QStringLiteral("mmm"), date), system.monthName(3, QLocale::ShortFormat));
    EXPECT_EQ(FormatDateTime(QStringLiteral("mmmm"), date), system.monthName(3, QLocale::LongFormat));
}

TEST(FormatDateTime, MissingPartsReadAsTheZeroDateAndMidnight)
{
    // An invalid QDate writes as 30/12/1899 and an invalid QTime as midnight, each independently
    // of the other.
    EXPECT_EQ(FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), QDate(), QTime()), QStringLiteral("30/12/1899 00:00"));
    EXPECT_EQ(FormatDateTime(QStringLiteral("hh:nn"), QDate(), QTime(9, 5)), QStringLiteral("09:05"));
}

TEST(FormatDateTime, ShortDateFormatRoundTripsThroughStrToDate)
{
    const FormatSettings fs;
    // The years have four digits, so the two-digit window plays no part, and the leap day and 1900
    // check the calendar.
    for (const QDate d : {QDate(2024, 2, 29), QDate(1999, 12, 31), QDate(1900, 1, 1), QDate(2031, 7, 4)})
        EXPECT_EQ(StrToDate(FormatDateTime(fs.ShortDateFormat, d), fs), d);
}

// One row of the StrToDate table: the input text and the QDate it should give.
struct DateCase
{
    const char* text;
    QDate expected;
};

class StrToDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(StrToDateTest, DayMonthYear)
{
    // The default settings read fields in day/month/year order.
    EXPECT_EQ(StrToDate(QString::fromUtf8(GetParam().text), FormatSettings{}), GetParam().expected);
}

// Spaces around each field are trimmed. A two-digit year goes through the window ("20" gives
// 2020), while "0099", written with four digits, stays year 99.
INSTANTIATE_TEST_SUITE_P(Texts, StrToDateTest, ::testing::Values(
    DateCase{"05/03/2024", QDate(2024, 3, 5)},
    DateCase{"1/2/20", QDate(2020, 2, 1)},
    DateCase{"1/2/2020", QDate(2020, 2, 1)},
    DateCase{" 1 / 2 / 2020 ", QDate(2020, 2, 1)},
    DateCase{"29/02/2024", QDate(2024, 2, 29)},
    DateCase{"31/12/1999", QDate(1999, 12, 31)},
    DateCase{"01/01/0099", QDate(99, 1, 1)}));

TEST(StrToDate, TwoFieldsMeanThisYear)
{
    // With only day and month the current year is filled in.
    EXPECT_EQ(StrToDate(QStringLiteral("1/2"), FormatSettings{}), QDate(QDate::currentDate().year(), 2, 1));
}

TEST(StrToDate, TwoDigitYearsStayWithinFiftyYearsOfToday)
{
    const int year = QDate::currentDate().year();
    auto twoDigits = [](int y) { return QString::number(y % 100).rightJustified(2, QLatin1Char('0')); };
    // Two digits map into the hundred years from fifty before this year to forty-nine after it.
    // With Y as this year, the digits of Y-50 read as Y-50 and those of Y+49 as Y+49.
    EXPECT_EQ(StrToDate(QStringLiteral("1/1/") + twoDigits(year - 50), FormatSettings{}).year(), year - 50);
    EXPECT_EQ(StrToDate(QStringLiteral("1/1/") + twoDigits(year + 49), FormatSettings{}).year(), year + 49);
    EXPECT_EQ(StrToDate(QStringLiteral("1/1/") + twoDigits(year), FormatSettings{}).year(), year);
}

// The positions of d, m and y in ShortDateFormat decide which field is which, also for the
// two-field form.
TEST(StrToDate, FollowsTheOrderOfTheShortDateFormat)
{
    FormatSettings us;
    us.ShortDateFormat = QStringLiteral("mm/dd/yyyy");
    EXPECT_EQ(StrToDate(QStringLiteral("02/01/2020"), us), QDate(2020, 2, 1));
    EXPECT_EQ(StrToDate(QStringLiteral("2/1"), us), QDate(QDate::currentDate().year(), 2, 1));
    FormatSettings iso;
    iso.ShortDateFormat = QStringLiteral("yyyy/mm/dd");
    EXPECT_EQ(StrToDate(QStringLiteral("2020/02/01"), iso), QDate(2020, 2, 1));
}

// Each parameter is a date text that StrToDate must refuse under the default settings.
class StrToDateRefusalTest : public ::testing::TestWithParam<const char*> {};

TEST_P(StrToDateRefusalTest, RaisesDateError)
{
    const QString text = QString::fromUtf8(GetParam());
    try {
        StrToDate(text, FormatSettings{});
        FAIL() << "accepted " << GetParam();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid date").arg(text));
        // Date failures carry Kind::Date, so callers can tell them apart from number and time
        // failures.
        EXPECT_EQ(e.kind(), EConvertError::Kind::Date);
    }
}

// Refused here: impossible days and months, day 0, year 0000 (Qt has no year 0), a separator other
// than the '/' of the format, trailing text, empty fields, a space inside the year, five-digit
// years, and four fields.
INSTANTIATE_TEST_SUITE_P(Texts, StrToDateRefusalTest, ::testing::Values(
    "31/02/2020", "", "   ", "  /  /    ", "abc", "1/2/3/4", "32/01/2020", "01/13/2020", "0/1/2020",
    "1-2-2020", "1/2/2020x", "1/1/0000", "1/", "/1/2020", "12/05/20 24", "1/2/99999"));

// One row of the StrToTime table: the input text and the QTime it should give.
struct TimeCase
{
    const char* text;
    QTime expected;
};

class StrToTimeTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(StrToTimeTest, Reads)
{
    EXPECT_EQ(StrToTime(QString::fromUtf8(GetParam().text), FormatSettings{}), GetParam().expected);
}

// Fields are hour, minute and second, then milliseconds after the decimal separator, read as a
// count ("9,5" gives 5 ms). A single number is the hour. AM/PM in either case may stand before or
// after the time, and 12 AM is midnight.
INSTANTIATE_TEST_SUITE_P(Texts, StrToTimeTest, ::testing::Values(
    TimeCase{"14:07", QTime(14, 7)},
    TimeCase{"14:07:09", QTime(14, 7, 9)},
    TimeCase{"14:07:09,5", QTime(14, 7, 9, 5)},
    TimeCase{"5", QTime(5, 0)},
    TimeCase{" 9 : 30 ", QTime(9, 30)},
    TimeCase{"2:30 PM", QTime(14, 30)},
    TimeCase{"2:30 pm", QTime(14, 30)},
    TimeCase{"12:00 AM", QTime(0, 0)},
    TimeCase{"12:15 PM", QTime(12, 15)},
    TimeCase{"AM 11:00", QTime(11, 0)}));

class StrToTimeRefusalTest : public ::testing::TestWithParam<const char*> {};

// Each parameter is a time text that StrToTime must refuse, raising Kind::Time.
TEST_P(StrToTimeRefusalTest, RaisesTimeError)
{
    const QString text = QString::fromUtf8(GetParam());
    try {
        StrToTime(text, FormatSettings{});
        FAIL() << "accepted " << GetParam();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid time").arg(text));
        EXPECT_EQ(e.kind(), EConvertError::Kind::Time);
    }
}

// Besides out-of-range fields, an AM/PM marker limits the hour to 1 through 12, so "13:00 PM" and
// "0:30 AM" fail. A trailing colon, trailing text and four fields are also refused.
INSTANTIATE_TEST_SUITE_P(Texts, StrToTimeRefusalTest, ::testing::Values(
    "25:00", "14:60", "14:00:60", "", "  :  ", "ab", "13:00 PM", "0:30 AM", "14:", "14:07x", "1:2:3:4"));

} // namespace
