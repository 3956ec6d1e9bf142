// Tests of the formula evaluator: values, operator precedence, error codes, math errors and
// the variable callback.
#include "Parser.h"

#include <QLocale>
#include <QMap>
#include <QStringList>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double E = std::numbers::e;

// Known formula parameters; any other identifier is unknown to the callback.
const QMap<QString, double> Variables = {
    {QStringLiteral("lVAR1l"), 10.0}, {QStringLiteral("lVAR2l"), 12.0},
    {QStringLiteral("lVAR3l"), 15.0}, {QStringLiteral("lIDADEl"), 30.0},
    {QStringLiteral("ABSX"), 10.0},   {QStringLiteral("x"), 3.0},
    {QStringLiteral("y"), 4.0},       {QStringLiteral("Var_2"), 2.0},
};

// Evaluates one text and records everything the evaluator reported.
struct Evaluation
{
    bool Failed = false;
    double Value = 0.0;
    QList<int> ParseErrors;
    QStringList AskedNames;
};

Evaluation Evaluate(const QString& Text)
{
    TMathParser Parser;
    Evaluation Out;
    Parser.OnGetVar = [&Out, &Parser](TMathParser* Sender, const QString& Name, double& Value,
                                      bool& Found) {
        EXPECT_EQ(Sender, &Parser);
        EXPECT_FALSE(Found) << "Found must start false";
        Out.AskedNames << Name;
        const auto It = Variables.constFind(Name);
        if (It != Variables.cend()) {
            Value = *It;
            Found = true;
        }
    };
    Parser.OnParseError = [&Out, &Parser](TMathParser* Sender, int Code) {
        EXPECT_EQ(Sender, &Parser);
        Out.ParseErrors << Code;
    };
    Parser.setParseString(Text);
    Parser.Parse();
    Out.Failed = Parser.ParseFailed;
    Out.Value = Parser.ResultValue;
    return Out;
}

struct ValueCase
{
    const char* Text;
    double Expected;
};

// Expressions that evaluate; compared to a few ULPs since "^" and LOG go through logarithms.
const ValueCase ValueCases[] = {
    // Precedence and associativity.
    {"2+3*4", 14},
    {"(2+3)*4", 20},
    {"1-2-3", -4},
    {"8/4/2", 1},
    {"10/4", 2.5},
    {"2^3^2", 512},
    {"2^-1", 0.5},
    {"2^0.5", std::sqrt(2.0)},
    {"0-2^2", -4},
    {"2*3^2", 18},
    // Sign minus after a binary operator and before any operand.
    {"2*-3", -6},
    {"2--3", 5},
    {"-(2+3)", -5},
    {"-sqrt(4)", -2},
    {"-x", -3},
    // MOD: rounded operands (ties to even), remainder with the sign of the left operand.
    {"7 MOD 3 * 2", 2},
    {"1 + 7 MOD 3", 2},
    {"7 MOD 3 MOD 2", 1},
    {"-7 MOD 3", -1},
    {"7 MOD -3", 1},
    {"-7.5 MOD 2", 0},
    {"7.5 MOD 2", 0},
    {"2.5 MOD 3", 2},
    {"7 mod 2^2", 3},
    {"x mod y", 3},
    {"2^3 MOD 3", 2},
    {"-2147483648 MOD -1", 0},
    // Numbers.
    {".5*2", 1},
    {"5.", 5},
    {"1E-3", 0.001},
    {"1e+2", 100},
    {"2.5E2", 250},
    {"1.5e0003", 1500},
    {"5.E3", 5000},
    {"007", 7},
    {"1e-400", 0},
    {"  1 +   2  ", 3},
    // Functions, names in any case.
    {"sqrt(16)", 4},
    {"SQRT(16)", 4},
    {"Sqrt(2*8)", 4},
    {"abs(-3)", 3},
    {"ABS(2-5)", 3},
    {"atan(1)*4", Pi},
    {"cos(0)", 1},
    {"SIN(0)", 0},
    {"exp(1)", E},
    {"ln(exp(2))", 2},
    {"log(1000)", 3},
    {"round(2.5)", 2},
    {"round(3.5)", 4},
    {"round(-2.5)", -2},
    {"round(2.6)", 3},
    {"trunc(2.7)", 2},
    {"trunc(-2.7)", -2},
    {"sqr(-3)", 9},
    // TAN is on the formula editor's keypad.
    {"tan(0)", 0},
    {"TAN(atan(1))", 1},
    {"Tan(-atan(2))", -2},
    {"sqr(sqrt(9))+1", 10},
    // Domain edges are inside the domain; results too small for a double become 0.
    {"exp(-11356)", 0},
    {"2^-16383", 0},
    {"round(1e9)", 1e9},
    {"trunc(-1e9)", -1e9},
    {"sin(9e18)*0", 0},
    {"sqrt(0)", 0},
    {"2147483647 MOD 10", 7},
    {"-2147483648.5 MOD 10", -8},
    // Variables through the callback; ABSX is an identifier, not ABS.
    {"lVAR1l*2", 20},
    {"ABSX+1", 11},
    {"Var_2^3", 8},
    {"lVAR1l+lVAR2l+lVAR3l", 37},
    // Twelve nested parentheses still fit the stack.
    {"((((((((((((1))))))))))))", 1},
    {"sqrt(sqrt(sqrt(sqrt(sqrt(1)))))", 1},
};

class ParserValue : public ::testing::TestWithParam<ValueCase>
{
};

TEST_P(ParserValue, Evaluates)
{
    const ValueCase& Case = GetParam();
    const Evaluation Result = Evaluate(QString::fromLatin1(Case.Text));
    EXPECT_FALSE(Result.Failed) << Case.Text;
    EXPECT_TRUE(Result.ParseErrors.isEmpty()) << Case.Text;
    if (Case.Expected == 0)
        EXPECT_EQ(Result.Value, 0.0) << Case.Text;
    else
        EXPECT_DOUBLE_EQ(Result.Value, Case.Expected) << Case.Text;
}

INSTANTIATE_TEST_SUITE_P(Table, ParserValue, ::testing::ValuesIn(ValueCases));

struct FailureCase
{
    const char* Text;
    int Code; // 0: a math error, which reports no code
};

const FailureCase FailureCases[] = {
    // 1: nested too deeply (thirteen parentheses, or a function call per two entries).
    {"(((((((((((((1)))))))))))))", TMathParser::ErrStackOverflow},
    {"sqrt(sqrt(sqrt(sqrt(sqrt(sqrt(sqrt(1)))))))", TMathParser::ErrStackOverflow},
    // 3: an operand was expected.
    {"", TMathParser::ErrExpectedExpression},
    {"   ", TMathParser::ErrExpectedExpression},
    {".", TMathParser::ErrExpectedExpression},
    {"+1", TMathParser::ErrExpectedExpression},
    {"- -2", TMathParser::ErrExpectedExpression},
    {"1+", TMathParser::ErrExpectedExpression},
    {"1*)", TMathParser::ErrExpectedExpression},
    {"MOD 3", TMathParser::ErrExpectedExpression},
    {"sqrt(", TMathParser::ErrExpectedExpression},
    {"#", TMathParser::ErrExpectedExpression},
    {"-!", TMathParser::ErrExpectedExpression},
    {"unknown+1", TMathParser::ErrExpectedExpression},
    {"2*lVAR9l", TMathParser::ErrExpectedExpression},
    {"1/0 + (", TMathParser::ErrExpectedExpression},
    {"\t1", TMathParser::ErrExpectedExpression},
    // 4: an operator or the end was expected.
    {"2 * 7 MOD 3", TMathParser::ErrExpectedOperator},
    {"1.2.3", TMathParser::ErrExpectedOperator},
    {"1 2", TMathParser::ErrExpectedOperator},
    {"1!", TMathParser::ErrExpectedOperator},
    {"1)", TMathParser::ErrExpectedOperator},
    {"1,5", TMathParser::ErrExpectedOperator},
    {"1 # 2", TMathParser::ErrExpectedOperator},
    {"x unknown", TMathParser::ErrExpectedOperator},
    {"1E00025", TMathParser::ErrExpectedOperator}, // a fifth exponent digit starts a new token
    // 5: a function name without "(".
    {"SQRT 16", TMathParser::ErrExpectedOpenParen},
    {"sqrt!", TMathParser::ErrExpectedOpenParen},
    {"abs", TMathParser::ErrExpectedOpenParen},
    {"TAN 1", TMathParser::ErrExpectedOpenParen},
    // 6: an operator or ")" was expected inside parentheses.
    {"(1", TMathParser::ErrExpectedOperatorOrClose},
    {"(1 2)", TMathParser::ErrExpectedOperatorOrClose},
    {"sqrt(4 x)", TMathParser::ErrExpectedOperatorOrClose},
    // 7: a number that cannot be converted.
    {"2E", TMathParser::ErrInvalidNumber},
    {"2E+", TMathParser::ErrInvalidNumber},
    {"1+3e-", TMathParser::ErrInvalidNumber},
    {".e5", TMathParser::ErrExpectedExpression}, // a point alone is not a number at all
    // Math errors: no code.
    {"-2^2", 0},
    {"0^2", 0},
    {"10 MOD 0.4", 0},
    {"5 MOD 0", 0},
    {"3e9 MOD 2", 0},
    {"2 MOD -3e9", 0},
    {"LN(0)", 0},
    {"log(-1)", 0},
    {"SQRT(-1)", 0},
    {"1/0", 0},
    {"1/0 + 1", 0},
    {"1/(x-3)", 0},
    {"!", 0},
    {"(!", 0},
    {"2*!", 0},
    {"exp(11357)", 0},
    {"exp(-11357)", 0},  // outside the domain although e^x would merely be 0
    {"2^-16384", 0},     // exponent x ln base below -11356
    {"round(1000000001)", 0},
    {"trunc(1e9+1)", 0},
    {"2147483647.5 MOD 10", 0}, // rounds to 2^31, outside the 32-bit range
    {"exp(1000)", 0},
    {"2^2000", 0},
    {"10^-11357", 0},
    {"round(1e10)", 0},
    {"trunc(-2e9)", 0},
    {"cos(1e19)", 0},
    {"sin(-1e19)", 0},
    {"tan(1e19)", 0},
    {"1e300*1e300", 0},
    {"-1e300*1e300", 0},
    {"1e308+1e308", 0},
    {"sqr(1e200)", 0},
    {"1e400", 0},
};

class ParserFailure : public ::testing::TestWithParam<FailureCase>
{
};

TEST_P(ParserFailure, FailsWithItsCode)
{
    const FailureCase& Case = GetParam();
    const Evaluation Result = Evaluate(QString::fromLatin1(Case.Text));
    EXPECT_TRUE(Result.Failed) << Case.Text;
    EXPECT_EQ(Result.Value, 0.0) << Case.Text;
    if (Case.Code == 0)
        EXPECT_TRUE(Result.ParseErrors.isEmpty()) << Case.Text;
    else
        EXPECT_EQ(Result.ParseErrors, QList<int>{Case.Code}) << Case.Text;
}

INSTANTIATE_TEST_SUITE_P(Table, ParserFailure, ::testing::ValuesIn(FailureCases));

TEST(Parser, PowerIsRightAssociative)
{
    EXPECT_DOUBLE_EQ(Evaluate(QStringLiteral("2^3^2")).Value, Evaluate(QStringLiteral("2^9")).Value);
    EXPECT_DOUBLE_EQ(Evaluate(QStringLiteral("2^3^2")).Value, Evaluate(QStringLiteral("2^(3^2)")).Value);
}

TEST(Parser, EvaluatesASkinfoldEquation)
{
    // Body-density equation of three skinfolds and age, converted to fat percentage.
    const Evaluation Result = Evaluate(QStringLiteral(
        "495/(1.0970-0.00046971*(lVAR1l+lVAR2l+lVAR3l)+0.00000056*(lVAR1l+lVAR2l+lVAR3l)^2"
        "-0.00012828*lIDADEl)-450"));
    const double Sum = 10.0 + 12.0 + 15.0;
    const double Density = 1.0970 - 0.00046971 * Sum + 0.00000056 * Sum * Sum - 0.00012828 * 30.0;
    EXPECT_FALSE(Result.Failed);
    EXPECT_NEAR(Result.Value, 495.0 / Density - 450.0, 1e-9);
    EXPECT_EQ(Result.AskedNames,
              QStringList({"lVAR1l", "lVAR2l", "lVAR3l", "lVAR1l", "lVAR2l", "lVAR3l", "lIDADEl"}));
}

TEST(Parser, AsksForEachIdentifierOnceInTextOrder)
{
    struct Case
    {
        const char* Text;
        QStringList Asked;
    };
    const Case Cases[] = {
        {"x + y*lVAR1l - x", {"x", "y", "lVAR1l", "x"}},
        // Function names and MOD are not variables; names go as written.
        {"abs(x) mod y + ABSX", {"x", "y", "ABSX"}},
        {"sqrt(4) + SQR(2) + Log(10) + TrUnC(1)", {}},
        // The scan stops at the first syntax error: "z" is never read.
        {"x y z", {"x", "y"}},
        {"unknown + x", {"unknown"}},
        // A math error does not stop the scan.
        {"1/0 + x + y", {"x", "y"}},
        {"lvar1L", {"lvar1L"}},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(Evaluate(QString::fromLatin1(C.Text)).AskedNames, C.Asked) << C.Text;
}

// The identifiers of a formula, listed without evaluating it, are the ones the evaluator asks
// for; past a syntax error the listing goes on where the evaluation stops.
TEST(Parser, ListsTheIdentifiersTheEvaluatorAsksFor)
{
    for (const char* Valid : {"x + y*lVAR1l - x", "abs(x) mod y + ABSX", "log(lVAR1l) + ln(lVAR2l)",
                              "sqrt(4) + SQR(2) + Log(10) + TrUnC(1)", "1e2*x + 2.5E-1*y + .5*Var_2",
                              "1/0 + x + y", "lvar1L"}) {
        SCOPED_TRACE(Valid);
        EXPECT_EQ(TMathParser::Identificadores(QString::fromLatin1(Valid)), Evaluate(QString::fromLatin1(Valid)).AskedNames);
    }
    struct Case
    {
        const char* Text;
        QStringList Names;
    };
    const Case Cases[] = {
        {"x y z", {"x", "y", "z"}},
        {"unknown + x", {"unknown", "x"}},
        {"lVAR1l lVAR2l", {"lVAR1l", "lVAR2l"}},
        // A number's exponent is part of the number, even a malformed one; the name after it is not.
        {"2e5lVAR1l + 3E+2x + 1elVAR2l", {"lVAR1l", "x", "lVAR2l"}},
        {"1e12345y", {"y"}},
        {". lVAR1l ..x", {"lVAR1l", "x"}},
        {"x\ty;z!w", {"x", "y", "z", "w"}},
        {"ABSX(2) logx mod_1 MODx", {"ABSX", "logx", "mod_1", "MODx"}},
        {"", {}},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(TMathParser::Identificadores(QString::fromLatin1(C.Text)), C.Names) << C.Text;
}

TEST(Parser, WorksWithoutHandlers)
{
    TMathParser Parser;
    Parser.setParseString(QStringLiteral("2*(3+4)"));
    Parser.Parse();
    EXPECT_FALSE(Parser.ParseFailed);
    EXPECT_EQ(Parser.ResultValue, 14.0);

    // Without OnGetVar every variable is unknown.
    Parser.setParseString(QStringLiteral("lVAR1l+1"));
    Parser.Parse();
    EXPECT_TRUE(Parser.ParseFailed);
    EXPECT_EQ(Parser.ResultValue, 0.0);
}

TEST(Parser, EachParseStartsAfresh)
{
    TMathParser Parser;
    int Errors = 0;
    Parser.OnParseError = [&Errors](TMathParser*, int) { ++Errors; };

    EXPECT_EQ(Parser.ParseString(), QString());
    Parser.setParseString(QStringLiteral("6*7"));
    EXPECT_FALSE(Parser.ParseFailed);
    EXPECT_EQ(Parser.ResultValue, 0.0) << "setting the text evaluates nothing";
    Parser.Parse();
    EXPECT_EQ(Parser.ResultValue, 42.0);

    Parser.setParseString(QStringLiteral("1/0"));
    EXPECT_EQ(Parser.ResultValue, 42.0);
    Parser.Parse();
    EXPECT_TRUE(Parser.ParseFailed);
    EXPECT_EQ(Parser.ResultValue, 0.0);

    Parser.setParseString(QStringLiteral("(1"));
    Parser.Parse();
    EXPECT_TRUE(Parser.ParseFailed);
    EXPECT_EQ(Errors, 1);

    Parser.setParseString(QStringLiteral("1+1"));
    Parser.Parse();
    EXPECT_FALSE(Parser.ParseFailed);
    EXPECT_EQ(Parser.ResultValue, 2.0);
    EXPECT_EQ(Errors, 1);
}

TEST(Parser, NonFiniteVariableFailsTheEvaluation)
{
    for (double Bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        TMathParser Parser;
        int Errors = 0;
        Parser.OnGetVar = [Bad](TMathParser*, const QString&, double& Value, bool& Found) {
            Value = Bad;
            Found = true;
        };
        Parser.OnParseError = [&Errors](TMathParser*, int) { ++Errors; };
        Parser.setParseString(QStringLiteral("lVAR1l MOD 2 + 1"));
        Parser.Parse();
        EXPECT_TRUE(Parser.ParseFailed);
        EXPECT_EQ(Parser.ResultValue, 0.0);
        EXPECT_EQ(Errors, 0);
    }
}

TEST(Parser, HandlerChangingTheTextDoesNotDisturbTheEvaluation)
{
    TMathParser Parser;
    Parser.OnGetVar = [&Parser](TMathParser*, const QString&, double& Value, bool& Found) {
        Parser.setParseString(QString());
        Value = 2;
        Found = true;
    };
    Parser.setParseString(QStringLiteral("lVAR1l*lVAR2l*lVAR3l"));
    Parser.Parse();
    // The text vanished under the scanner, which then sees its end.
    EXPECT_FALSE(Parser.ParseFailed);
    EXPECT_EQ(Parser.ResultValue, 2.0);
}

TEST(Parser, NumbersIgnoreTheLocale)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char* Previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string Saved = Previous ? Previous : "C";
    const bool Switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;

    EXPECT_DOUBLE_EQ(Evaluate(QStringLiteral("1.5*2")).Value, 3.0);
    EXPECT_EQ(Evaluate(QStringLiteral("1,5")).ParseErrors, QList<int>{TMathParser::ErrExpectedOperator});

    std::setlocale(LC_NUMERIC, Saved.c_str());
    QLocale::setDefault(QLocale::c());
    if (!Switched)
        GTEST_SKIP() << "de_DE.UTF-8 is not installed; checked under the Qt default locale only";
}

TEST(Parser, HostileTextsFailCleanly)
{
    const QString Deep = QString(70000, u'(') + u'1' + QString(70000, u')');
    EXPECT_EQ(Evaluate(Deep).ParseErrors, QList<int>{TMathParser::ErrStackOverflow});

    // Longer than a 16-bit position could address.
    QString LongSum = QStringLiteral("1");
    for (int I = 0; I < 40000; ++I)
        LongSum += QStringLiteral("+1");
    const Evaluation Sum = Evaluate(LongSum);
    EXPECT_FALSE(Sum.Failed);
    EXPECT_EQ(Sum.Value, 40001.0);

    // Digit runs beyond the double range, either way.
    EXPECT_TRUE(Evaluate(QStringLiteral("1") + QString(400, u'0')).Failed);
    EXPECT_TRUE(Evaluate(QStringLiteral("1") + QString(5000, u'0')).ParseErrors.isEmpty());
    const Evaluation Tiny = Evaluate(QStringLiteral("0.") + QString(5000, u'0') + QStringLiteral("1+2"));
    EXPECT_FALSE(Tiny.Failed);
    EXPECT_EQ(Tiny.Value, 2.0);

    const QString Odd[] = {
        QString(QChar(0)),
        QStringLiteral("1+\u00e9"),
        QStringLiteral("\u00df"),                   // upper-cases to two letters elsewhere
        QString::fromUtf16(u"2*\U0001F600"),        // a surrogate pair
        QString(QChar(0xD800)),                     // a lone surrogate
        QStringLiteral("\u0661+1"),                 // a non-ASCII digit
    };
    for (const QString& Text : Odd) {
        const Evaluation Result = Evaluate(Text);
        EXPECT_TRUE(Result.Failed);
        EXPECT_EQ(Result.ParseErrors, QList<int>{TMathParser::ErrExpectedExpression});
    }
}

} // namespace
