// TMathParser: evaluates one arithmetic formula written as text.
//
// A table-driven shift-reduce parser: the scanner turns the text into tokens, a small
// fixed stack holds states and values, and every reduction computes its value at once,
// so no tree is built. Formula parameters are resolved through OnGetVar.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

class TMathParser;

// Asked for the value of an identifier that is neither a function name nor MOD.
// Found starts false; a handler that leaves it false makes the identifier unknown.
using TGetVarEvent =
    std::function<void(TMathParser* Sender, const QString& VarName, double& Value, bool& Found)>;
// Told the code of a syntax error (never of a math error).
using TParseErrorEvent = std::function<void(TMathParser* Sender, int ParseError)>;

class TMathParser : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString ParseString READ ParseString WRITE setParseString)

public:
    // Syntax error codes handed to OnParseError.
    enum TParseErrorCode : int {
        ErrStackOverflow = 1,      // expression nested too deeply
        ErrExpectedExpression = 3, // an operand was expected
        ErrExpectedOperator = 4,   // "+", "-" or the end was expected
        ErrExpectedOpenParen = 5,  // a function name must be followed by "("
        ErrExpectedOperatorOrClose = 6,
        ErrInvalidNumber = 7,
    };

    static constexpr int ParserStackSize = 15;

    explicit TMathParser(QObject* AOwner = nullptr);

    TGetVarEvent OnGetVar;
    TParseErrorEvent OnParseError;

    QString ParseString() const { return FInput; }
    // Only stores the text; nothing is evaluated until Parse().
    void setParseString(const QString& Value) { FInput = Value; }

    // Evaluates ParseString and sets ParseFailed and ResultValue.
    void Parse();

    // The identifiers of a formula that OnGetVar would be asked for (function names and MOD
    // left out), in text order, read as the scanner reads them whether or not the formula is
    // valid: "log(lVAR18l)" names lVAR18l, "2e5" names nothing.
    static QStringList Identificadores(const QString& Formula);

    // Results of the last Parse(): ResultValue is 0 whenever ParseFailed is true.
    bool ParseFailed = false;
    double ResultValue = 0.0;

private:
    enum class TTokenTypes : std::uint8_t {
        Plus, Minus, Times, Divide, Expo, OParen, CParen, Num, Func, EOL, Bad, Err, Modu
    };
    enum class TFunction : std::uint8_t {
        None, Abs, Atan, Cos, Exp, Ln, Log, Round, Sin, Sqrt, Sqr, Tan, Trunc
    };
    enum class TSymbol : std::uint8_t { E, T, F, S, G, H };

    // A stack entry: a state with either a value or a function.
    struct TTokenRec
    {
        std::uint8_t State = 0;
        double Value = 0.0;
        TFunction FuncName = TFunction::None;
    };

    void ReadToken();
    void ReadNumber();
    void ReadVariable();
    static TFunction MatchFunction(QStringView UpperName);
    // Func for a function name, Modu for MOD, Num for a name OnGetVar is asked for.
    static TTokenTypes Classify(QStringView Name, TFunction& Func);
    void PushStack(const TTokenRec& Token);
    TTokenRec PopStack();
    void ShiftTo(std::uint8_t NewState);
    void ApplyRule(int RuleNum);
    std::uint8_t NextState(TSymbol LeftSide) const;
    void SetError(int Code);
    std::uint8_t TopState() const;

    // Rounds a step's extended-precision result to a double; a value outside the double
    // range fails the evaluation instead of carrying an infinity along.
    double Checked(long double Value);
    double ApplyFunction(TFunction Func, long double X);

    QString FInput;

    TTokenRec CurrToken;
    bool MathError = false;
    std::array<TTokenRec, ParserStackSize> Stack{};
    int StackTop = 0;
    int TokenError = 0;
    // Positions are indexes into FInput; wide enough for any text a QString can hold.
    qsizetype TokenLen = 0;
    TTokenTypes TokenType = TTokenTypes::EOL;
    qsizetype Position = 0;
};
