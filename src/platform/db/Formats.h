#pragma once
// Number and date texts as the class library writes and reads them. The decimal and thousand
// separators come from FormatSettings (the system locale's, set again after a change of
// language); stored or formula numbers never depend on the process locale.
#include <QChar>
#include <QDate>
#include <QString>
#include <QTime>

struct FormatSettings
{
    QChar DecimalSeparator = QLatin1Char(',');
    QChar ThousandSeparator = QLatin1Char('.');
    QString ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString ShortTimeFormat = QStringLiteral("hh:nn");
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");

    static FormatSettings& Current();
    // Separators of the system locale (QLocale::system()); date formats stay as above.
    static void LoadFromSystemLocale();
};

// The class library's FormatFloat: sections split by ';' (positive;negative;zero), digit
// placeholders '0' and '#', '.' the decimal point, ',' thousands, "E+00" exponents, text in
// single or double quotes kept as it is. An empty pattern gives FloatToStr.
QString FormatFloat(const QString& pattern, double value, const FormatSettings& fs = FormatSettings::Current());
// General format with up to 15 significant digits, no exponent unless needed.
QString FloatToStr(double value, const FormatSettings& fs = FormatSettings::Current());
QString FloatToStrF(double value, int precision, const FormatSettings& fs = FormatSettings::Current());

// Parses a number written with the current decimal separator (thousand separators refused,
// surrounding blanks allowed). Raises EConvertError ("'x' is not a valid floating point value").
double StrToFloat(const QString& text, const FormatSettings& fs = FormatSettings::Current());
// Whether a text is one the number formats write for a figure that cannot be printed: a value
// that is not finite ("INF", "-INF", "NAN") or one with more whole digits than a double holds
// exactly (a stored 1E308 written out in full); a percent sign may follow.
bool IsUnprintableFigure(const QString& text);
// The value as FormatFloat writes it with the pattern, read back: rounded as it is shown. A value
// that is not finite has no number text to read back and is returned as it is.
double AsFormatted(const QString& pattern, double value, const FormatSettings& fs = FormatSettings::Current());
int StrToInt(const QString& text); // raises EConvertError ("'x' is not a valid integer value")

// The class library's date and time patterns: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn
// s ss z zzz am/pm, '/' the date separator, ':' the time separator, quoted text kept.
QString FormatDateTime(const QString& pattern, const QDate& date, const QTime& time = QTime());
// Parse in the order of ShortDateFormat (day, month, year); two-digit years go to 19xx/20xx as
// the class library does (window of 50 years around today). Raises EConvertError (Kind::Date /
// Kind::Time) with "'x' is not a valid date" / "'x' is not a valid time".
QDate StrToDate(const QString& text, const FormatSettings& fs = FormatSettings::Current());
QTime StrToTime(const QString& text, const FormatSettings& fs = FormatSettings::Current());
