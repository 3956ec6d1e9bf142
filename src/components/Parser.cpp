/*
 * Evaluates an arithmetic formula text in one pass with a table-driven shift-reduce parse,
 * computing each value as its rule is reduced. ReadToken scans one token at Position and keeps one
 * token of lookahead in CurrToken; ShiftTo pushes that token with a new state and reads the next.
 * ApplyRule pops a rule's right-hand side, computes in long double, narrows through Checked and
 * pushes the result with the goto state from NextState. MathError marks domain and range failures
 * and lets parsing go on. TokenError marks syntax errors: it stops the loop and is the only kind
 * reported to OnParseError. Identificadores reuses the same scanning helpers without evaluating.
 */
#include "Parser.h"

#include <QVarLengthArray>

#include <charconv>
#include <cfloat>
#include <cmath>
#include <system_error>

namespace {

// Bounds of EXP and of the exponent of "^": beyond them e^x leaves even the extended range.
constexpr long double ExpLimit = 11356.0L;
// Largest argument magnitude SIN, COS and TAN accept; a larger one fails the evaluation.
constexpr long double TrigLimit = 9e18L;
// Largest argument magnitude ROUND and TRUNC accept.
constexpr long double IntegerLimit = 1e9L;
// Length of the longest function names (ROUND, TRUNC) and the size of Classify's upper-case
// buffer.
constexpr qsizetype MaxFunctionName = 5;

// ASCII digits only.
bool IsDigit(QChar C) { return C >= u'0' && C <= u'9'; }
// ASCII letters only, so an identifier can start only with an ASCII letter.
bool IsLetter(QChar C) { return (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z'); }

// Only the ASCII letters change: formulas are written in ASCII, and other characters must
// not turn into letters through some locale's case mapping.
QChar UpCase(QChar C) { return (C >= u'a' && C <= u'z') ? QChar(C.unicode() - 32) : C; }

// Nearest integer with ties to the even neighbour, whatever the FPU rounding mode is.
long double RoundHalfEven(long double X)
{
    // A tie has a fractional part of exactly one half; halving, rounding and doubling lands on the
    // even neighbour: 2.5 gives 2*round(1.25) = 2, -3.5 gives 2*round(-1.75) = -4. Other values go
    // to std::round, which has no tie to settle.
    if (std::fabs(X - std::trunc(X)) == 0.5L)
        return 2.0L * std::round(X / 2.0L);
    return std::round(X);
}

// Rounds to a 32-bit integer as MOD needs; false when the value does not fit.
bool RoundToInt32(long double X, std::int64_t& Out)
{
    // Checked on the unrounded value with half a unit of margin; the negated form also rejects
    // NaN.
    if (!(X >= -2147483648.5L && X <= 2147483647.5L))
        return false;
    const long double R = RoundHalfEven(X);
    // A value at the upper margin can still round out of range: 2147483647.5 is a tie and rounds
    // to the even 2147483648.
    if (R < -2147483648.0L || R > 2147483647.0L)
        return false;
    // Stored as 64-bit so that MOD's remainder cannot overflow.
    Out = static_cast<std::int64_t>(R);
    return true;
}

// Decimal exponent of the leading significant digit of a literal that from_chars found out of
// range; it tells an overflow (positive) from an underflow (negative).
long ApproximateDecimalExponent(const char* First, const char* Last)
{
    long Exponent = 0;
    long LeadingExponent = 0;
    bool SeenDigit = false;
    bool SeenPoint = false;
    long IntegerDigits = 0;
    long FractionZeros = 0;
    const char* P = First;
    // Scans the mantissa only; the loop stops at the exponent marker or at the end.
    for (; P != Last && *P != 'E' && *P != 'e'; ++P) {
        if (*P == '.') {
            SeenPoint = true;
        } else if (!SeenDigit && *P == '0') {
            if (SeenPoint)
                ++FractionZeros;
        } else {
            if (!SeenDigit)
                LeadingExponent = SeenPoint ? -(FractionZeros + 1) : 0;
            SeenDigit = true;
            if (!SeenPoint)
                ++IntegerDigits;
        }
    }
    // Any integer digit decides instead: "123.4" gives 2.
    if (IntegerDigits > 0)
        LeadingExponent = IntegerDigits - 1;
    // P stopped at an "E" or "e", so a signed exponent follows.
    if (P != Last) {
        ++P;
        bool Negative = false;
        if (P != Last && (*P == '+' || *P == '-'))
            Negative = *P++ == '-';
        for (; P != Last; ++P)
            Exponent = Exponent * 10 + (*P - '0'); // at most four digits
        if (Negative)
            Exponent = -Exponent;
    }
    // For example "0.00123e-400" gives -3 + -400 = -403, and "123e400" gives 2 + 400 = 402.
    return LeadingExponent + Exponent;
}

// End of the digits and the one decimal point of a number that starts at Start.
qsizetype MantissaEnd(const QString& Input, qsizetype Start)
{
    qsizetype I = Start;
    bool SeenPoint = false;
    // Only the first point is taken, so "1.2.3" ends before the second point; a start on neither
    // digit nor point returns Start.
    while (I < Input.size() && (IsDigit(Input[I]) || (Input[I] == u'.' && !SeenPoint))) {
        if (Input[I] == u'.')
            SeenPoint = true;
        ++I;
    }
    return I;
}

// End of an exponent ("E" or "e", a sign, at most four digits) that may follow a mantissa at I.
qsizetype ExponentEnd(const QString& Input, qsizetype I)
{
    if (I < Input.size() && (Input[I] == u'E' || Input[I] == u'e')) {
        ++I;
        if (I < Input.size() && (Input[I] == u'+' || Input[I] == u'-'))
            ++I;
        for (int Digits = 0; Digits < 4 && I < Input.size() && IsDigit(Input[I]); ++Digits)
            ++I;
    }
    return I;
}

// End of an identifier whose first letter is at Start: letters, digits and "_".
qsizetype IdentifierEnd(const QString& Input, qsizetype Start)
{
    // Start is known to be a letter, so scanning begins one past it.
    qsizetype I = Start + 1;
    while (I < Input.size() && (IsLetter(Input[I]) || IsDigit(Input[I]) || Input[I] == u'_'))
        ++I;
    return I;
}

} // namespace

TMathParser::TMathParser(QObject* AOwner)
    : QObject(AOwner)
{
}

// ReadToken has already moved Position past the offending token; stepping back by TokenLen puts it
// at the token's start, clamped at 0.
void TMathParser::SetError(int Code)
{
    TokenError = Code;
    Position -= TokenLen;
    if (Position < 0)
        Position = 0;
}

double TMathParser::Checked(long double Value)
{
    // The negated test also catches NaN and infinities. The failing step yields 0, and the parse
    // still runs to its end.
    if (!(std::fabs(Value) <= static_cast<long double>(DBL_MAX))) {
        MathError = true;
        return 0.0;
    }
    return static_cast<double>(Value);
}

TMathParser::TFunction TMathParser::MatchFunction(QStringView UpperName)
{
    // Tried in this order; each name must match the whole identifier.
    static constexpr struct {
        // Room for five letters and the terminator.
        char16_t Name[6];
        TFunction Func;
    } Functions[] = {
        {u"ABS", TFunction::Abs},   {u"ATAN", TFunction::Atan},   {u"COS", TFunction::Cos},
        {u"EXP", TFunction::Exp},   {u"LN", TFunction::Ln},       {u"LOG", TFunction::Log},
        {u"ROUND", TFunction::Round}, {u"SIN", TFunction::Sin},   {u"SQRT", TFunction::Sqrt},
        {u"SQR", TFunction::Sqr},   {u"TAN", TFunction::Tan},     {u"TRUNC", TFunction::Trunc},
    };
    for (const auto& F : Functions) {
        if (UpperName == QStringView(F.Name))
            return F.Func;
    }
    return TFunction::None;
}

TMathParser::TTokenTypes TMathParser::Classify(QStringView Name, TFunction& Func)
{
    // Function names and MOD have at most five letters; longer names skip the comparisons.
    if (Name.size() <= MaxFunctionName) {
        // Upper-casing the ASCII letters makes matching case-insensitive: "sqrt", "Sqrt" and
        // "SQRT" all find Sqrt.
        char16_t Buffer[MaxFunctionName];
        for (qsizetype J = 0; J < Name.size(); ++J)
            Buffer[J] = UpCase(Name[J]).unicode();
        // The view points into the local buffer and is used only within this call.
        const QStringView UpperName(Buffer, Name.size());
        Func = MatchFunction(UpperName);
        if (Func != TFunction::None)
            return TTokenTypes::Func;
        if (UpperName == u"MOD")
            return TTokenTypes::Modu;
    }
    // For a longer name Func is left as it was, so callers set it beforehand: Identificadores to
    // None, and ReadToken by resetting CurrToken.FuncName.
    return TTokenTypes::Num;
}

QStringList TMathParser::Identificadores(const QString& Formula)
{
    QStringList Names;
    qsizetype I = 0;
    while (I < Formula.size()) {
        const QChar Ch = Formula[I];
        if (IsDigit(Ch) || Ch == u'.') {
            // A number, its exponent included: "2e5" holds no identifier "e5".
            const qsizetype End = MantissaEnd(Formula, I);
            // A lone point is skipped on its own without an exponent, as ReadNumber rejects it; in
            // ".e5" the "e5" is therefore read as an identifier.
            I = (End - I == 1 && Ch == u'.') ? End : ExponentEnd(Formula, End);
        } else if (IsLetter(Ch)) {
            const qsizetype End = IdentifierEnd(Formula, I);
            const QStringView Name = QStringView(Formula).mid(I, End - I);
            TFunction Func = TFunction::None;
            // Only names OnGetVar would be asked for are listed, and every occurrence is appended,
            // so repeated names appear more than once.
            if (Classify(Name, Func) == TTokenTypes::Num)
                Names << Name.toString();
            I = End;
        } else {
            // Operators, spaces and any other characters are stepped over one at a time.
            ++I;
        }
    }
    return Names;
}

// ReadToken calls it with Position on a digit or a point.
void TMathParser::ReadNumber()
{
    const qsizetype Start = Position;
    qsizetype I = MantissaEnd(FInput, Start);
    // A point with no digit is no number. Bad with Position unchanged makes Parse report a syntax
    // error at that point.
    if (I - Start == 1 && FInput[Start] == u'.') {
        TokenType = TTokenTypes::Bad;
        TokenLen = 0;
        return;
    }
    I = ExponentEnd(FInput, I);

    // The token is plain ASCII; convert it with '.' as the decimal point whatever the locale.
    const bool LeadingPoint = FInput[Start] == u'.';
    QVarLengthArray<char, 64> Text;
    if (LeadingPoint)
        Text.append('0');
    for (qsizetype J = Start; J < I; ++J)
        Text.append(static_cast<char>(FInput[J].unicode()));
    const char* First = Text.constData();
    const char* Last = First + Text.size();

    double Value = 0.0;
    const auto [Ptr, Ec] = std::from_chars(First, Last, Value, std::chars_format::general);
    // A partial conversion counts too: for "2E", from_chars reads "2" and stops at the "E", so Ptr
    // is not Last.
    if (Ec == std::errc::invalid_argument || Ptr != Last) {
        // For example "2E" with no exponent digits.
        MathError = true;
        TokenError = ErrInvalidNumber;
        TokenType = TTokenTypes::Bad;
        TokenLen = 0;
        // The position of the first character from_chars did not accept, mapped back into FInput
        // without the added "0": for "2E" it is the "E". TokenError is set here directly, so the
        // Parse loop stops with this position.
        Position = Start + (Ptr - First) - (LeadingPoint ? 1 : 0);
        // With a leading point and nothing accepted, the subtraction would step before Start.
        if (Position < Start)
            Position = Start;
        return;
    }
    if (Ec == std::errc::result_out_of_range) {
        // Too large for a double fails the evaluation; too small is simply 0.
        if (ApproximateDecimalExponent(First, Last) > 0)
            MathError = true;
        // from_chars leaves Value unmodified on out-of-range, so it is set here explicitly.
        Value = 0.0;
    }
    TokenType = TTokenTypes::Num;
    CurrToken.Value = Value;
    // Counts the source characters only, not the added "0".
    TokenLen = I - Start;
    Position = I;
}

void TMathParser::ReadVariable()
{
    const qsizetype Start = Position;
    const qsizetype I = IdentifierEnd(FInput, Start);
    // Position moves past the name whatever the outcome.
    Position = I;
    const QStringView Name = QStringView(FInput).mid(Start, I - Start);

    // Classify writes the function into CurrToken, which ShiftTo pushes, so rule 14 can read it
    // from the stack.
    switch (Classify(Name, CurrToken.FuncName)) {
    case TTokenTypes::Func:
        TokenType = TTokenTypes::Func;
        TokenLen = I - Start;
        return;
    case TTokenTypes::Modu:
        TokenType = TTokenTypes::Modu;
        TokenLen = I - Start;
        return;
    default: break;
    }

    double Value = 0.0;
    bool Found = false;
    // Without a handler, every name other than a function or MOD is unknown.
    if (OnGetVar)
        OnGetVar(this, Name.toString(), Value, Found);
    // An unknown name becomes a Bad token, which Parse reports as a syntax error.
    if (!Found) {
        TokenType = TTokenTypes::Bad;
        TokenLen = 0;
        return;
    }
    // The parse goes on with 0, so later syntax errors are still found and reported.
    if (!std::isfinite(Value)) {
        // A parameter without a usable value cannot give a usable result.
        MathError = true;
        Value = 0.0;
    }
    TokenType = TTokenTypes::Num;
    CurrToken.Value = Value;
    TokenLen = I - Start;
}

void TMathParser::ReadToken()
{
    const qsizetype Length = FInput.size();
    // Only spaces are skipped; a tab is an unexpected character.
    while (Position < Length && FInput[Position] == u' ')
        ++Position;

    // Reset so that a token without a value carries 0 and no function.
    CurrToken.Value = 0.0;
    CurrToken.FuncName = TFunction::None;
    TokenLen = 0;
    if (Position >= Length) {
        TokenType = TTokenTypes::EOL;
        return;
    }

    // Upper-casing changes only letters; digits and operators compare as they are.
    const QChar Ch = UpCase(FInput[Position]);
    // In an operand position "!" ends the evaluation as a math failure with no syntax code;
    // anywhere else Parse treats it as an unexpected token.
    if (Ch == u'!') {
        TokenType = TTokenTypes::Err;
        return;
    }
    if (IsDigit(Ch) || Ch == u'.') {
        ReadNumber();
        return;
    }
    if (IsLetter(Ch)) {
        ReadVariable();
        return;
    }

    switch (Ch.unicode()) {
    case u'(': TokenType = TTokenTypes::OParen; break;
    case u')': TokenType = TTokenTypes::CParen; break;
    case u'*': TokenType = TTokenTypes::Times; break;
    case u'+': TokenType = TTokenTypes::Plus; break;
    case u'-': TokenType = TTokenTypes::Minus; break;
    case u'/': TokenType = TTokenTypes::Divide; break;
    case u'^': TokenType = TTokenTypes::Expo; break;
    default:
        // TokenLen stays 0, so the error position is on the character itself.
        TokenType = TTokenTypes::Bad;
        return;
    }
    TokenLen = 1;
    ++Position;
}

void TMathParser::PushStack(const TTokenRec& Token)
{
    // Callers check the room first; the guard only keeps a table slip from writing past the end.
    Q_ASSERT(StackTop < ParserStackSize);
    if (StackTop < ParserStackSize)
        Stack[StackTop++] = Token;
}

TMathParser::TTokenRec TMathParser::PopStack()
{
    Q_ASSERT(StackTop > 0);
    // An empty stack yields a default record: state 0 and value 0.
    if (StackTop == 0)
        return {};
    return Stack[--StackTop];
}

std::uint8_t TMathParser::TopState() const
{
    // An empty stack reads as state 0, the same as the bottom entry Parse pushes.
    return StackTop > 0 ? Stack[StackTop - 1].State : 0;
}

void TMathParser::ShiftTo(std::uint8_t NewState)
{
    // The room is checked before pushing. SetError stops the Parse loop and leaves Position at the
    // start of the current token.
    if (StackTop >= ParserStackSize) {
        SetError(ErrStackOverflow);
        return;
    }
    // The state travels in the token's own record, together with its value or function.
    CurrToken.State = NewState;
    PushStack(CurrToken);
    // Reading the next token right away keeps exactly one token of lookahead for Parse.
    ReadToken();
}

std::uint8_t TMathParser::NextState(TSymbol LeftSide) const
{
    // The goto depends on the nonterminal just reduced and on the state uncovered by the pops: in
    // "(1)" an E reduced above state 9 goes to 19.
    const std::uint8_t From = TopState();
    switch (LeftSide) {
    case TSymbol::E:
        switch (From) {
        case 0: return 1;
        case 9: return 19;
        case 20: return 28;
        }
        break;
    case TSymbol::T:
        switch (From) {
        case 0: case 9: case 20: return 2;
        case 12: return 21;
        case 13: return 22;
        }
        break;
    case TSymbol::F:
        switch (From) {
        case 0: case 9: case 12: case 13: case 20: return 3;
        case 14: return 23;
        case 15: return 24;
        case 16: return 25;
        case 40: return 80;
        }
        break;
    case TSymbol::S:
        switch (From) {
        case 0: case 9: case 12: case 13: case 14: case 15: case 16: case 20: case 40: return 4;
        }
        break;
    case TSymbol::G:
        switch (From) {
        case 0: case 9: case 12: case 13: case 14: case 15: case 16: case 20: case 40: return 6;
        case 5: return 17;
        }
        break;
    case TSymbol::H:
        switch (From) {
        case 0: case 5: case 9: case 12: case 13: case 14: case 15: case 16: case 20: case 40:
            return 8;
        }
        break;
    }
    Q_ASSERT_X(false, "TMathParser::NextState", "no goto entry");
    return 0xFF; // no action exists for it, so the parse stops with an error
}

double TMathParser::ApplyFunction(TFunction Func, long double X)
{
    // A failing function sets MathError and yields 0, the value carried until Parse ends.
    auto Fail = [this] {
        MathError = true;
        return 0.0;
    };
    switch (Func) {
    case TFunction::Abs:
        return Checked(std::fabs(X));
    case TFunction::Atan:
        return Checked(std::atan(X));
    case TFunction::Cos:
        if (!(X >= -TrigLimit && X <= TrigLimit))
            return Fail();
        return Checked(std::cos(X));
    case TFunction::Exp:
        if (!(X >= -ExpLimit && X <= ExpLimit))
            return Fail();
        return Checked(std::exp(X));
    case TFunction::Ln:
        if (!(X > 0))
            return Fail();
        return Checked(std::log(X));
    case TFunction::Log:
        if (!(X > 0))
            return Fail();
        // Base-10 logarithm as ln x / ln 10: LOG(1000) is 6.9078/2.3026 = 3, up to rounding.
        return Checked(std::log(X) / std::log(10.0L));
    case TFunction::Round:
        if (!(X >= -IntegerLimit && X <= IntegerLimit))
            return Fail();
        // Ties go to even: ROUND(2.5) is 2 and ROUND(3.5) is 4.
        return Checked(RoundHalfEven(X));
    case TFunction::Sin:
        if (!(X >= -TrigLimit && X <= TrigLimit))
            return Fail();
        return Checked(std::sin(X));
    case TFunction::Sqrt:
        if (!(X >= 0))
            return Fail();
        return Checked(std::sqrt(X));
    case TFunction::Sqr:
        // Every double lies inside the documented domain (|x| <= 1e2466); only the square
        // can leave the double range.
        return Checked(X * X);
    case TFunction::Tan:
        // The formula editor's keypad writes it; the tangent of a right angle's neighbourhood
        // may leave the double range, which fails like any overflow.
        if (!(X >= -TrigLimit && X <= TrigLimit))
            return Fail();
        return Checked(std::tan(X));
    case TFunction::Trunc:
        if (!(X >= -IntegerLimit && X <= IntegerLimit))
            return Fail();
        // Toward zero: TRUNC(-2.7) is -2.
        return Checked(std::trunc(X));
    case TFunction::None:
        break;
    }
    return Fail();
}

void TMathParser::ApplyRule(int RuleNum)
{
    // Result starts at value 0, so a failed step pushes 0.
    TTokenRec Result;
    TSymbol LeftSide = TSymbol::E;
    switch (RuleNum) {
    case 1:   // E -> E + T
    case 2: { // E -> E - T
        // The right-hand side is popped from the top, rightmost symbol first; operator and
        // parenthesis entries are popped and dropped.
        const long double Right = PopStack().Value;
        PopStack();
        const long double Left = PopStack().Value;
        Result.Value = Checked(RuleNum == 1 ? Left + Right : Left - Right);
        LeftSide = TSymbol::E;
        break;
    }
    case 3: // E -> T
        Result = PopStack();
        LeftSide = TSymbol::E;
        break;
    case 4:   // T -> T * F
    case 5: { // T -> T / F
        const long double Right = PopStack().Value;
        PopStack();
        const long double Left = PopStack().Value;
        if (RuleNum == 4) {
            Result.Value = Checked(Left * Right);
        } else if (Right == 0) {
            MathError = true;
        } else {
            Result.Value = Checked(Left / Right);
        }
        LeftSide = TSymbol::T;
        break;
    }
    case 6: // T -> F
        Result = PopStack();
        LeftSide = TSymbol::T;
        break;
    case 7: { // F -> S ^ F, as e^(exponent * ln base)
        const long double Exponent = PopStack().Value;
        PopStack();
        const long double Base = PopStack().Value;
        // Only a positive base is accepted, so 0^2 and (-8)^(1/3) fail.
        if (!(Base > 0)) {
            MathError = true;
        } else {
            // For 2^10, Power is 10 * ln 2 = 6.93 and the result is 1024. For 10^400, Power is
            // about 921, inside the limit, and Checked fails it instead.
            const long double Power = Exponent * std::log(Base);
            if (!(Power >= -ExpLimit && Power <= ExpLimit))
                MathError = true;
            else
                Result.Value = Checked(std::exp(Power));
        }
        LeftSide = TSymbol::F;
        break;
    }
    case 8: // F -> S
        Result = PopStack();
        LeftSide = TSymbol::F;
        break;
    case 9: // S -> - G
        // G is on top and the minus below it.
        Result.Value = -PopStack().Value;
        PopStack();
        LeftSide = TSymbol::S;
        break;
    case 10: // S -> G
        Result = PopStack();
        LeftSide = TSymbol::S;
        break;
    case 11: // G -> H
        Result = PopStack();
        LeftSide = TSymbol::G;
        break;
    case 12: // H -> ( E )
        // Pops ")", then E, then "(".
        PopStack();
        Result.Value = PopStack().Value;
        PopStack();
        LeftSide = TSymbol::H;
        break;
    case 13: // H -> number
        Result = PopStack();
        LeftSide = TSymbol::H;
        break;
    case 14: { // H -> function ( E )
        // Pops ")", E, "(" and finally the function token whose FuncName Classify set.
        PopStack();
        const long double Argument = PopStack().Value;
        PopStack();
        const TFunction Func = PopStack().FuncName;
        Result.Value = ApplyFunction(Func, Argument);
        LeftSide = TSymbol::H;
        break;
    }
    case 15: { // F -> F MOD F
        const long double Right = PopStack().Value;
        PopStack();
        const long double Left = PopStack().Value;
        std::int64_t L = 0;
        std::int64_t R = 0;
        // 64-bit arithmetic keeps -2147483648 MOD -1 defined (it is 0).
        if (!RoundToInt32(Left, L) || !RoundToInt32(Right, R) || R == 0)
            MathError = true;
        else
            Result.Value = static_cast<double>(L % R);
        LeftSide = TSymbol::F;
        break;
    }
    default:
        // Pushes nothing for an unknown rule.
        Q_ASSERT_X(false, "TMathParser::ApplyRule", "unknown rule");
        return;
    }
    Result.FuncName = TFunction::None;
    // Must come after the pops: the goto is looked up from the state they uncovered.
    Result.State = NextState(LeftSide);
    PushStack(Result);
}

void TMathParser::Parse()
{
    // Every per-run field is reset, so one object can evaluate formula after formula.
    Position = 0;
    StackTop = 0;
    TokenError = 0;
    MathError = false;
    ParseFailed = false;
    CurrToken = TTokenRec{};
    // The bottom entry carries state 0, from which the first operand is shifted.
    PushStack(CurrToken);
    ReadToken();

    bool Finished = false;
    // A MathError does not stop the loop, so a syntax error later in the text is still found.
    while (!Finished && TokenError == 0) {
        switch (TopState()) {
        // States that expect an operand: a number, a function, a unary minus or "(".
        case 0: case 9: case 12: case 13: case 14: case 15: case 16: case 20: case 40:
            switch (TokenType) {
            case TTokenTypes::Num: ShiftTo(10); break;
            case TTokenTypes::Func: ShiftTo(11); break;
            case TTokenTypes::Minus: ShiftTo(5); break;
            case TTokenTypes::OParen: ShiftTo(9); break;
            case TTokenTypes::Err:
                MathError = true;
                Finished = true;
                break;
            default: SetError(ErrExpectedExpression); break;
            }
            break;
        // State 1 holds the whole input reduced to E; the end of the input accepts it.
        case 1:
            switch (TokenType) {
            case TTokenTypes::EOL: Finished = true; break;
            case TTokenTypes::Plus: ShiftTo(12); break;
            case TTokenTypes::Minus: ShiftTo(13); break;
            default: SetError(ErrExpectedOperator); break;
            }
            break;
        // With * or / ahead the T is kept for a product, otherwise it reduces to E.
        case 2:
            if (TokenType == TTokenTypes::Times)
                ShiftTo(14);
            else if (TokenType == TTokenTypes::Divide)
                ShiftTo(15);
            else
                ApplyRule(3);
            break;
        // A MOD after an F reduced in this state shifts; a later MOD repeats it, so "1 MOD 2 MOD
        // 3" groups from the left.
        case 3:
            if (TokenType == TTokenTypes::Modu)
                ShiftTo(40);
            else
                ApplyRule(6);
            break;
        // With "^" ahead the S becomes a base. The exponent is reduced to F before rule 7 applies,
        // so "2^3^2" is 2^9. A unary minus binds first, so "-2^2" has base -2 and fails.
        case 4:
            if (TokenType == TTokenTypes::Expo)
                ShiftTo(16);
            else
                ApplyRule(8);
            break;
        // After a unary minus only an operand may follow, so "--2" is a syntax error.
        case 5:
            switch (TokenType) {
            case TTokenTypes::Num: ShiftTo(10); break;
            case TTokenTypes::Func: ShiftTo(11); break;
            case TTokenTypes::OParen: ShiftTo(9); break;
            default: SetError(ErrExpectedExpression); break;
            }
            break;
        case 6: ApplyRule(10); break;
        case 8: ApplyRule(11); break;
        case 10: ApplyRule(13); break;
        // A function name must be followed by "(".
        case 11:
            if (TokenType == TTokenTypes::OParen)
                ShiftTo(20);
            else
                SetError(ErrExpectedOpenParen);
            break;
        case 17: ApplyRule(9); break;
        // State 19 is inside parentheses and 28 inside a function's argument; ")" closes them
        // through 27 and 29 respectively.
        case 19:
        case 28:
            switch (TokenType) {
            case TTokenTypes::Plus: ShiftTo(12); break;
            case TTokenTypes::Minus: ShiftTo(13); break;
            case TTokenTypes::CParen: ShiftTo(TopState() == 19 ? 27 : 29); break;
            default: SetError(ErrExpectedOperatorOrClose); break;
            }
            break;
        // After E+T (21) or E-T (22), * and / are shifted before the sum reduces, so "1+2*3" is 7.
        case 21:
        case 22:
            if (TokenType == TTokenTypes::Times)
                ShiftTo(14);
            else if (TokenType == TTokenTypes::Divide)
                ShiftTo(15);
            else
                ApplyRule(TopState() == 21 ? 1 : 2);
            break;
        case 23: ApplyRule(4); break;
        case 24: ApplyRule(5); break;
        case 25: ApplyRule(7); break;
        case 27: ApplyRule(12); break;
        case 29: ApplyRule(14); break;
        case 80: ApplyRule(15); break;
        default:
            // Unreachable with a consistent table; stop rather than loop on it.
            Q_ASSERT_X(false, "TMathParser::Parse", "state without action");
            SetError(ErrExpectedExpression);
            break;
        }
    }

    // Results are taken before the handler runs, so a handler that starts another evaluation
    // cannot change what this one reports.
    const int Code = TokenError;
    const bool Failed = MathError || Code != 0;
    // After acceptance the top entry is the E in state 1, holding the formula's value.
    const double Value = Failed ? 0.0 : Stack[StackTop > 0 ? StackTop - 1 : 0].Value;
    // Only syntax errors reach the handler.
    if (Code != 0 && OnParseError)
        OnParseError(this, Code);
    ParseFailed = Failed;
    ResultValue = Value;
}
