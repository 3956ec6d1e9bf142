/*
 * Parses a filter text into a tree of OR, AND, NOT and comparison nodes, evaluates that tree for
 * one row at a time, and can write part of it as an SQL condition with bound values. The Lexer
 * hands tokens to a recursive-descent Parser, which also records each field name it meets, once
 * and case-insensitively, in the list that FilterExpression keeps. Copies of a FilterExpression
 * share one immutable tree through a shared_ptr to const. Evaluate asks the caller's value
 * function for each field it reaches, turns both sides of a comparison into a Value, converts a
 * text side to the kind of the other side and compares them. SqlCondition walks the same tree but
 * writes only the comparisons that SQL decides the same way or more loosely, so its rows are a
 * superset that the evaluation then narrows.
 */
#include "FilterExpression.h"

#include "DbErrors.h"
#include "Unreadable.h"

#include <QDate>
#include <QTime>
#include <compare>
#include <limits>
#include <vector>

namespace {

// Deeper nesting than any real filter needs; the cap keeps the recursive parser and evaluator
// far from the end of the stack whatever text they are given.
constexpr int MaxNesting = 100;

enum class CompareOp { Eq, Ne, Lt, Le, Gt, Ge };

// The texts are SQL operators as well as the filter's own: sqlCompare writes them straight into
// the condition, and the lexer stores them as a token's text for error messages.
QString opText(CompareOp op)
{
    switch (op) {
    case CompareOp::Eq: return QStringLiteral("=");
    case CompareOp::Ne: return QStringLiteral("<>");
    case CompareOp::Lt: return QStringLiteral("<");
    case CompareOp::Le: return QStringLiteral("<=");
    case CompareOp::Gt: return QStringLiteral(">");
    case CompareOp::Ge: return QStringLiteral(">=");
    }
    return QString();
}

// A field name or a literal of the text.
struct Operand
{
    enum class Kind { Field, Text, Integer, Float, Boolean };
    Kind kind = Kind::Text;
    QString text;     // field name or text literal
    qint64 integer = 0;
    double real = 0;
    bool boolean = false;
};

struct Token
{
    // Minus is a token of its own because the lexer never reads a sign into a number; parseOperand
    // joins a Minus to the Number that follows it.
    enum class Kind { End, Name, Text, Number, True, False, And, Or, Not, LParen, RParen, Compare, Minus };
    Kind kind = Kind::End;
    int pos = 0;      // 1-based position in the text
    QString text;     // the field name, the string's value or the source text of the token
    CompareOp op = CompareOp::Eq;
    Operand number;   // for Number
};

// Plain decimal numbers only ('.' the decimal point): never the locale's notation, and no
// exponents, so "1e5" is not taken for a number by accident.
bool parseDecimal(QStringView s, Operand* out)
{
    // Accepts an optional sign, digits, and an optional point followed by digits. ".5" passes with
    // no integer digits, but "5." and a lone "." do not.
    qsizetype i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
        ++i;
    const qsizetype intStart = i;
    while (i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9'))
        ++i;
    const qsizetype intDigits = i - intStart;
    qsizetype fracDigits = 0;
    bool hasPoint = false;
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        hasPoint = true;
        ++i;
        const qsizetype fracStart = i;
        while (i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9'))
            ++i;
        fracDigits = i - fracStart;
    }
    // The scan must reach the end of the text. "1.2.3" stops at the second point and fails; "12."
    // fails because it has a point but no fraction digits.
    if (i != s.size() || (intDigits == 0 && fracDigits == 0) || (hasPoint && fracDigits == 0))
        return false;

    // Only ASCII signs, digits and one point got this far, so the Latin-1 conversion loses
    // nothing.
    const QByteArray ascii = s.toLatin1();
    bool ok = false;
    // Integers that overflow qint64 fall through to the double path: "99999999999999999999"
    // becomes a Float instead of failing.
    if (!hasPoint) {
        const qint64 v = ascii.toLongLong(&ok);
        if (ok) {
            out->kind = Operand::Kind::Integer;
            out->integer = v;
            return true;
        }
    }
    const double d = ascii.toDouble(&ok); // QByteArray::toDouble reads the C notation
    if (!ok)
        return false;
    out->kind = Operand::Kind::Float;
    out->real = d;
    return true;
}

// Produces tokens on demand from a text it holds by reference, so the text must outlive the Lexer.
// Parse keeps the text alive for the whole life of its Parser.
class Lexer
{
public:
    Lexer(const QString& text) : m_text(text) {}

    // Positions are 1-based, the same as Token::pos, and every lexing or parsing error goes out
    // through here.
    [[noreturn]] void fail(const QString& problem, int pos) const
    {
        // A runaway text is cut short so that the message stays readable.
        const QString shown = m_text.size() > 100 ? m_text.left(100) + QStringLiteral("...") : m_text;
        throw EDatabaseError(QStringLiteral("Error in filter expression \"%1\" at position %2: %3")
                                 .arg(shown, QString::number(pos), problem));
    }

    // Once the text is used up, every call returns an End token positioned just past the last
    // character, so the parser can look ahead safely.
    Token next()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
        Token t;
        t.pos = int(m_pos) + 1;
        if (m_pos >= m_text.size())
            return t;

        const QChar c = m_text.at(m_pos);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            return quoted(t, c);
        if (c == QLatin1Char('['))
            return bracketed(t);
        if (c.isLetter() || c == QLatin1Char('_'))
            return word(t);
        // A point starts a number only when a digit follows it. Because isDigit also accepts
        // non-ASCII digits, such text becomes a number token that parseDecimal then rejects.
        if (c.isDigit() || (c == QLatin1Char('.') && m_pos + 1 < m_text.size() && m_text.at(m_pos + 1).isDigit()))
            return number(t);

        // The character is consumed before the switch so that peek looks at the one after it, and
        // "<=" or "<>" can then take a second character.
        ++m_pos;
        switch (c.unicode()) {
        case '(': t.kind = Token::Kind::LParen; t.text = QStringLiteral("("); return t;
        case ')': t.kind = Token::Kind::RParen; t.text = QStringLiteral(")"); return t;
        case '-': t.kind = Token::Kind::Minus; t.text = QStringLiteral("-"); return t;
        case '=': return compare(t, CompareOp::Eq);
        case '<':
            // The two-character forms are tried before plain '<'; otherwise "<=" would lex as '<'
            // followed by a stray '='.
            if (peek(QLatin1Char('=')))
                return compare(t, CompareOp::Le);
            if (peek(QLatin1Char('>')))
                return compare(t, CompareOp::Ne);
            return compare(t, CompareOp::Lt);
        case '>':
            if (peek(QLatin1Char('=')))
                return compare(t, CompareOp::Ge);
            return compare(t, CompareOp::Gt);
        default:
            break;
        }
        // fail never returns, so next needs no return statement after it.
        fail(QStringLiteral("unexpected character '%1'").arg(c), t.pos);
    }

private:
    // Consumes the character only when it matches, leaving the position untouched otherwise.
    bool peek(QChar c)
    {
        if (m_pos < m_text.size() && m_text.at(m_pos) == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    static Token compare(Token t, CompareOp op)
    {
        t.kind = Token::Kind::Compare;
        t.op = op;
        t.text = opText(op);
        return t;
    }

    // A doubled quote inside stands for one quote.
    Token quoted(Token t, QChar quote)
    {
        // Skips the opening quote. Either quote character may open a string, and the other kind
        // inside it is an ordinary character: "it's" needs no doubling, while 'it''s' reads as
        // it's.
        ++m_pos;
        QString value;
        while (true) {
            // The error names the opening quote's position, because the end of the text says
            // nothing about where the string began.
            if (m_pos >= m_text.size())
                fail(QStringLiteral("unterminated string"), t.pos);
            const QChar c = m_text.at(m_pos++);
            if (c == quote) {
                if (m_pos < m_text.size() && m_text.at(m_pos) == quote) {
                    value.append(quote);
                    ++m_pos;
                    continue;
                }
                break;
            }
            value.append(c);
        }
        t.kind = Token::Kind::Text;
        t.text = value;
        return t;
    }

    Token bracketed(Token t)
    {
        // The name is everything up to the first ']', spaces included and untrimmed, so "[ a ]"
        // names " a ". A name cannot contain ']'.
        const qsizetype close = m_text.indexOf(QLatin1Char(']'), m_pos + 1);
        if (close < 0)
            fail(QStringLiteral("']' expected after the field name"), t.pos);
        const QString name = m_text.mid(m_pos + 1, close - m_pos - 1);
        // A name of only blanks is rejected, while the name that is kept still has its blanks.
        if (name.trimmed().isEmpty())
            fail(QStringLiteral("empty field name"), t.pos);
        m_pos = close + 1;
        t.kind = Token::Kind::Name;
        t.text = name;
        return t;
    }

    Token word(Token t)
    {
        // A word starts with a letter or '_' (checked in next) and continues through letters,
        // digits, '_' and combining marks.
        const qsizetype start = m_pos;
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            // Combining marks belong to the letter before them (a decomposed "ç").
            if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c.isMark()))
                break;
            ++m_pos;
        }
        t.text = m_text.mid(start, m_pos - start);
        static const struct { const char* word; Token::Kind kind; } keywords[] = {
            {"AND", Token::Kind::And}, {"OR", Token::Kind::Or},     {"NOT", Token::Kind::Not},
            {"TRUE", Token::Kind::True}, {"FALSE", Token::Kind::False},
        };
        // Keywords are matched in any case, so "and" and "And" are operators. A field with such a
        // name must be written in brackets, like [And].
        t.kind = Token::Kind::Name;
        for (const auto& k : keywords) {
            if (t.text.compare(QLatin1String(k.word), Qt::CaseInsensitive) == 0) {
                t.kind = k.kind;
                break;
            }
        }
        return t;
    }

    Token number(Token t)
    {
        const qsizetype start = m_pos;
        // Reads points and digits greedily, so "1.2.3" becomes one token and one "invalid number"
        // error instead of two numbers. A sign is never part of this token.
        while (m_pos < m_text.size() && (m_text.at(m_pos).isDigit() || m_text.at(m_pos) == QLatin1Char('.')))
            ++m_pos;
        t.text = m_text.mid(start, m_pos - start);
        if (!parseDecimal(t.text, &t.number))
            fail(QStringLiteral("invalid number '%1'").arg(t.text), t.pos);
        t.kind = Token::Kind::Number;
        return t;
    }

    const QString& m_text;
    qsizetype m_pos = 0;
};

// Or and And hold a flat list of children, Not holds one child, and Compare holds two operands;
// parentheses leave no node of their own.
struct ExprNode
{
    enum class Kind { Or, And, Not, Compare };
    Kind kind = Kind::Compare;
    std::vector<ExprNode> children; // Or, And: two or more; Not: one
    CompareOp op = CompareOp::Eq;
    Operand lhs, rhs;
    int pos = 0;                    // where the comparison's operator stands
};
using Node = ExprNode;

// Recursive descent with one token of lookahead in m_tok. NOT binds tighter than AND, and AND
// tighter than OR. The constructor reads the first token, so a lexing error can already be raised
// there.
class Parser
{
public:
    Parser(const QString& text, QStringList* fields) : m_lexer(text), m_fields(fields) { advance(); }

    Node parse()
    {
        // A whole expression followed by anything but End is an error. For example, "A = 1 B = 2"
        // fails at B with "AND or OR expected before 'B'".
        Node root = parseOr(0);
        if (m_tok.kind != Token::Kind::End)
            fail(m_tok.kind == Token::Kind::RParen ? QStringLiteral("')' without a matching '('")
                                                   : QStringLiteral("AND or OR expected before '%1'").arg(m_tok.text));
        return root;
    }

private:
    [[noreturn]] void fail(const QString& problem) const { m_lexer.fail(problem, m_tok.pos); }

    void advance() { m_tok = m_lexer.next(); }

    Node parseOr(int depth)
    {
        // A single operand is returned as is, which is why every Or node built below has at least
        // two children.
        Node first = parseAnd(depth);
        if (m_tok.kind != Token::Kind::Or)
            return first;
        Node n;
        n.kind = Node::Kind::Or;
        n.children.push_back(std::move(first));
        // Chains are flat: "a OR b OR c" becomes one Or node with three children, so long chains
        // add no recursion depth.
        while (m_tok.kind == Token::Kind::Or) {
            advance();
            n.children.push_back(parseAnd(depth));
        }
        return n;
    }

    Node parseAnd(int depth)
    {
        Node first = parseUnary(depth);
        if (m_tok.kind != Token::Kind::And)
            return first;
        Node n;
        n.kind = Node::Kind::And;
        n.children.push_back(std::move(first));
        while (m_tok.kind == Token::Kind::And) {
            advance();
            n.children.push_back(parseUnary(depth));
        }
        return n;
    }

    Node parseUnary(int depth)
    {
        if (m_tok.kind == Token::Kind::Not || m_tok.kind == Token::Kind::LParen) {
            // Only NOT and '(' add depth. Depth starts at 0, so the 101st nested '(' or NOT is the
            // one that fails.
            if (depth >= MaxNesting)
                fail(QStringLiteral("expression nested deeper than %1 levels").arg(MaxNesting));
        }
        if (m_tok.kind == Token::Kind::Not) {
            advance();
            Node n;
            n.kind = Node::Kind::Not;
            n.children.push_back(parseUnary(depth + 1));
            return n;
        }
        if (m_tok.kind == Token::Kind::LParen) {
            const int open = m_tok.pos;
            advance();
            // The parenthesised expression is returned without a wrapper node; only the depth
            // records that it was nested.
            Node inner = parseOr(depth + 1);
            if (m_tok.kind != Token::Kind::RParen)
                fail(QStringLiteral("')' expected to close the '(' at position %1").arg(open));
            advance();
            return inner;
        }
        return parseComparison();
    }

    Node parseComparison()
    {
        Node n;
        n.kind = Node::Kind::Compare;
        // Every comparison is operand, operator, operand, so a bare field or TRUE alone is not an
        // expression.
        n.lhs = parseOperand();
        if (m_tok.kind != Token::Kind::Compare)
            fail(m_tok.kind == Token::Kind::End ? QStringLiteral("comparison operator expected at the end")
                                                : QStringLiteral("comparison operator expected before '%1'").arg(m_tok.text));
        n.op = m_tok.op;
        // The operator's position is kept for type-mismatch messages raised later, during
        // evaluation.
        n.pos = m_tok.pos;
        advance();
        n.rhs = parseOperand();
        return n;
    }

    Operand parseOperand()
    {
        Operand o;
        switch (m_tok.kind) {
        case Token::Kind::Name:
            o.kind = Operand::Kind::Field;
            o.text = m_tok.text;
            // Names are recorded in order of first use and compared case-insensitively: "Nome" and
            // later "NOME" appear once, with the spelling seen first.
            if (!m_fields->contains(o.text, Qt::CaseInsensitive))
                m_fields->append(o.text);
            break;
        case Token::Kind::Text:
            o.kind = Operand::Kind::Text;
            o.text = m_tok.text;
            break;
        case Token::Kind::Number:
            // The operand was parsed by the lexer; its text keeps the source spelling for
            // describe.
            o = m_tok.number;
            o.text = m_tok.text;
            break;
        case Token::Kind::Minus:
            // A minus is allowed only before a number, so "-Preco" is rejected. The digits of
            // "-9223372036854775808" overflow qint64 before negation, so that value becomes a
            // Float.
            advance();
            if (m_tok.kind != Token::Kind::Number)
                fail(QStringLiteral("number expected after '-'"));
            o = m_tok.number;
            o.text = QLatin1Char('-') + m_tok.text;
            if (o.kind == Operand::Kind::Integer)
                o.integer = -o.integer; // digits that fit a qint64 always fit negated
            else
                o.real = -o.real;
            break;
        case Token::Kind::True:
        case Token::Kind::False:
            o.kind = Operand::Kind::Boolean;
            o.boolean = m_tok.kind == Token::Kind::True;
            o.text = m_tok.text;
            break;
        // fail does not return, so neither case falls through.
        case Token::Kind::End:
            fail(QStringLiteral("field name or value expected at the end"));
        default:
            fail(QStringLiteral("field name or value expected before '%1'").arg(m_tok.text));
        }
        // Steps past the operand; for a negative number this is the number token, since the minus
        // was already consumed.
        advance();
        return o;
    }

    Lexer m_lexer;
    QStringList* m_fields;
    Token m_tok;
};

// One side of a comparison as evaluated for a row.
struct Value
{
    // Null is the default, and every path that cannot read a usable value leaves it Null.
    enum class Kind { Null, Text, Integer, Float, Date, Time };
    Kind kind = Kind::Null;
    bool isBoolean = false;   // an Integer that came from a logical value
    QString text;
    qint64 integer = 0;
    double real = 0;
    QDate date;
    QTime time;
    // Points into the node's operand, so a Value must not outlive the tree it was built from.
    // describe uses it.
    const Operand* source = nullptr;

    bool isNumber() const { return kind == Kind::Integer || kind == Kind::Float; }
    double asDouble() const { return kind == Kind::Integer ? double(integer) : real; }
};

// A literal is described by its source spelling, quoted when it is text; a field is described by
// its name and the value the row gave, such as "field 'Idade' (number 30)".
QString describe(const Value& v)
{
    const Operand& o = *v.source;
    if (o.kind != Operand::Kind::Field)
        return o.kind == Operand::Kind::Text ? QLatin1Char('\'') + o.text + QLatin1Char('\'') : o.text;
    QString what;
    switch (v.kind) {
    case Value::Kind::Text: what = QStringLiteral("text '%1'").arg(v.text); break;
    case Value::Kind::Integer:
        what = v.isBoolean ? QStringLiteral("logical") : QStringLiteral("number %1").arg(v.integer);
        break;
    case Value::Kind::Float: what = QStringLiteral("number %1").arg(v.real); break;
    case Value::Kind::Date: what = QStringLiteral("date"); break;
    case Value::Kind::Time: what = QStringLiteral("time"); break;
    case Value::Kind::Null: what = QStringLiteral("null"); break;
    }
    return QStringLiteral("field '%1' (%2)").arg(o.text, what);
}

Value operandValue(const Operand& o, const std::function<QVariant(const QString&)>& value)
{
    Value v;
    // Literals are converted without calling value. TRUE and FALSE become Integer 1 and 0 marked
    // isBoolean, which lets them compare with numbers.
    v.source = &o;
    switch (o.kind) {
    case Operand::Kind::Text: v.kind = Value::Kind::Text; v.text = o.text; return v;
    case Operand::Kind::Integer: v.kind = Value::Kind::Integer; v.integer = o.integer; return v;
    case Operand::Kind::Float: v.kind = Value::Kind::Float; v.real = o.real; return v;
    case Operand::Kind::Boolean:
        v.kind = Value::Kind::Integer;
        v.integer = o.boolean ? 1 : 0;
        v.isBoolean = true;
        return v;
    case Operand::Kind::Field: break;
    }

    // value is called once for each field operand in each comparison, so "A = A" asks for A twice.
    const QVariant q = value(o.text);
    if (!q.isValid() || q.isNull() || IsUnreadable(q))
        return v; // an unreadable value compares like null: never taken for another number
    switch (q.metaType().id()) {
    case QMetaType::QString: v.kind = Value::Kind::Text; v.text = q.toString(); break;
    case QMetaType::Bool:
        v.kind = Value::Kind::Integer;
        v.integer = q.toBool() ? 1 : 0;
        v.isBoolean = true;
        break;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::Short:
    case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong: case QMetaType::SChar:
    case QMetaType::UChar: case QMetaType::Char:
        v.kind = Value::Kind::Integer;
        v.integer = q.toLongLong();
        break;
    // Unsigned values above the qint64 maximum become Float: 2^63 turns into the double
    // 9.223372036854775808e18 instead of wrapping to a negative number.
    case QMetaType::ULongLong:
        if (q.toULongLong() > quint64(std::numeric_limits<qint64>::max())) {
            v.kind = Value::Kind::Float;
            v.real = double(q.toULongLong());
        } else {
            v.kind = Value::Kind::Integer;
            v.integer = q.toLongLong();
        }
        break;
    case QMetaType::Double: case QMetaType::Float:
        v.kind = Value::Kind::Float;
        v.real = q.toDouble();
        break;
    case QMetaType::QDate:
        // An invalid date or time leaves the Value Null, so its comparisons are false.
        v.date = q.toDate();
        if (v.date.isValid())
            v.kind = Value::Kind::Date;
        break;
    case QMetaType::QTime:
        v.time = q.toTime();
        if (v.time.isValid())
            v.kind = Value::Kind::Time;
        break;
    default:
        // Any other type, such as QByteArray, stops the evaluation with an error instead of being
        // matched against anything.
        throw EDatabaseError(QStringLiteral("Field '%1' cannot be used in a filter expression (its value is of type %2)")
                                 .arg(o.text, QString::fromLatin1(q.metaType().name())));
    }
    return v;
}

QDate textToDate(const QString& s)
{
    // Tries d/M/yyyy first, so "5/1/2024" is 5 January. A text that fits neither format gives an
    // invalid date.
    const QString t = s.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    return d;
}

QTime textToTime(const QString& s)
{
    // Seconds are optional: "9:05" reads as 09:05:00.
    const QString t = s.trimmed();
    QTime r = QTime::fromString(t, QStringLiteral("H:mm:ss"));
    if (!r.isValid())
        r = QTime::fromString(t, QStringLiteral("H:mm"));
    return r;
}

// Brings a text to the kind of the other side. Returns false when it cannot be read as such.
bool convertText(Value* text, const Value& other)
{
    // Only Date, Time, Integer and Float are handled here; two texts never reach this function,
    // and any other kind gives false.
    switch (other.kind) {
    case Value::Kind::Date:
        text->date = textToDate(text->text);
        // The kind changes even when reading fails. evalCompare keeps copies taken before the call
        // for its message.
        text->kind = Value::Kind::Date;
        return text->date.isValid();
    case Value::Kind::Time:
        text->time = textToTime(text->text);
        text->kind = Value::Kind::Time;
        return text->time.isValid();
    case Value::Kind::Integer:
    case Value::Kind::Float: {
        const QString t = text->text.trimmed();
        // Words count as booleans only against a logical value: "true" against an ordinary number
        // is a mismatch. The lengths decide the value: "TRUE" has 4 letters and gives 1, "FALSE"
        // gives 0.
        if (other.isBoolean && (t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0
                                || t.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)) {
            text->kind = Value::Kind::Integer;
            text->integer = t.size() == 4 ? 1 : 0;
            return true;
        }
        Operand n;
        // Text in a number comparison follows the same decimal rules as literals: " 42 " becomes
        // Integer 42, and "4,2" fails.
        if (!parseDecimal(t, &n))
            return false;
        // Both fields are copied; only the one matching the new kind is ever read.
        text->kind = n.kind == Operand::Kind::Integer ? Value::Kind::Integer : Value::Kind::Float;
        text->integer = n.integer;
        text->real = n.real;
        return true;
    }
    default:
        return false;
    }
}

template<typename T>
std::partial_ordering order(const T& a, const T& b)
{
    // Uses only operator<, which gives dates and times the same partial_ordering that the number
    // and text paths produce.
    if (a < b)
        return std::partial_ordering::less;
    if (b < a)
        return std::partial_ordering::greater;
    return std::partial_ordering::equivalent;
}

bool applyOp(CompareOp op, std::partial_ordering o)
{
    // Only a double comparison with a NaN is unordered; then every operator, "<>" included, gives
    // false.
    if (o == std::partial_ordering::unordered)
        return false; // NaN compares like null: never true
    switch (op) {
    case CompareOp::Eq: return o == 0;
    case CompareOp::Ne: return o != 0;
    case CompareOp::Lt: return o < 0;
    case CompareOp::Le: return o <= 0;
    case CompareOp::Gt: return o > 0;
    case CompareOp::Ge: return o >= 0;
    }
    return false;
}

[[noreturn]] void mismatch(const Node& n, const Value& a, const Value& b)
{
    // Reports the position of the comparison's operator, since the values are only known at
    // evaluation time.
    throw EDatabaseError(QStringLiteral("Type mismatch in filter expression at position %1: %2 cannot be compared with %3")
                             .arg(QString::number(n.pos), describe(a), describe(b)));
}

bool evalCompare(const Node& n, const std::function<QVariant(const QString&)>& value)
{
    // Both sides are read before the null test, so value is called for both fields even when the
    // first is null.
    Value a = operandValue(n.lhs, value);
    Value b = operandValue(n.rhs, value);
    // Any null side makes every operator false: "X <> 1" rejects a row whose X is null.
    if (a.kind == Value::Kind::Null || b.kind == Value::Kind::Null)
        return false;

    if (a.kind == Value::Kind::Text && b.kind == Value::Kind::Text)
        return applyOp(n.op, QString::compare(a.text, b.text, Qt::CaseSensitive) <=> 0);

    if (a.kind == Value::Kind::Text || b.kind == Value::Kind::Text) {
        Value& text = a.kind == Value::Kind::Text ? a : b;
        const Value& other = a.kind == Value::Kind::Text ? b : a;
        // An empty text is how a blank field may come back; like null it matches no number.
        if (other.isNumber() && text.text.trimmed().isEmpty())
            return false;
        // Copies taken before the conversion, which may change the text side's kind, so the
        // message describes the values as the row gave them.
        const Value aBefore = a, bBefore = b;
        if (!convertText(&text, other))
            mismatch(n, aBefore, bBefore);
    }

    // Two integers compare exactly. Any other mix goes through double: 2 against 2.5 compares 2.0
    // with 2.5.
    if (a.isNumber() && b.isNumber()) {
        if (a.kind == Value::Kind::Integer && b.kind == Value::Kind::Integer)
            return applyOp(n.op, a.integer <=> b.integer);
        return applyOp(n.op, a.asDouble() <=> b.asDouble());
    }
    if (a.kind == Value::Kind::Date && b.kind == Value::Kind::Date)
        return applyOp(n.op, order(a.date, b.date));
    if (a.kind == Value::Kind::Time && b.kind == Value::Kind::Time)
        return applyOp(n.op, order(a.time, b.time));
    // What is left, such as a date against a number or a date against a time, stops the evaluation
    // with an error.
    mismatch(n, a, b);
}

bool evaluate(const Node& n, const std::function<QVariant(const QString&)>& value)
{
    // OR stops at the first true child and AND at the first false one, so later children read no
    // fields and raise no type errors.
    switch (n.kind) {
    case Node::Kind::Or:
        for (const Node& c : n.children) {
            if (evaluate(c, value))
                return true;
        }
        return false;
    case Node::Kind::And:
        for (const Node& c : n.children) {
            if (!evaluate(c, value))
                return false;
        }
        return true;
    case Node::Kind::Not:
        // A comparison with null is false, so its NOT is true.
        return !evaluate(n.children.front(), value);
    case Node::Kind::Compare:
        return evalCompare(n, value);
    }
    return false;
}

// --- SQL ------------------------------------------------------------------------------------

CompareOp mirrored(CompareOp op)
{
    switch (op) {
    case CompareOp::Lt: return CompareOp::Gt;
    case CompareOp::Le: return CompareOp::Ge;
    case CompareOp::Gt: return CompareOp::Lt;
    case CompareOp::Ge: return CompareOp::Le;
    default: return op;
    }
}

// A comparison of a field with a literal, in SQL, when SQL decides it for every row as
// evalCompare does or accepts more: empty otherwise.
QString sqlCompare(const Node& n, const FilterExpression::SqlColumn& column, QVariantList* binds)
{
    const bool fieldFirst = n.lhs.kind == Operand::Kind::Field;
    const Operand& field = fieldFirst ? n.lhs : n.rhs;
    const Operand& literal = fieldFirst ? n.rhs : n.lhs;
    // Only field-against-literal comparisons are written: two fields or two literals give no SQL.
    if (field.kind != Operand::Kind::Field || literal.kind == Operand::Kind::Field)
        return {};
    const CompareOp op = fieldFirst ? n.op : mirrored(n.op);
    QString col;
    TFieldType type = TFieldType::ftString;
    // A field the store has no column for leaves the comparison to the evaluation.
    if (!column(field.text, &col, &type))
        return {};
    QVariant value;
    bool bytesToo = false;
    switch (type) {
    case TFieldType::ftString:
    case TFieldType::ftMemo:
        // Equality only: SQLite orders texts by their UTF-8 bytes, the evaluation by UTF-16.
        // Bytes another tool stored in the column read as a text here: SQL lets them through.
        // A stored text that is not whole UTF-8 reads with replacement characters: equal to a
        // literal holding them, and to no byte SQL compares.
        if (literal.kind != Operand::Kind::Text || (op != CompareOp::Eq && op != CompareOp::Ne)
            || literal.text.contains(QChar::ReplacementCharacter))
            return {};
        value = literal.text;
        bytesToo = true;
        break;
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftAutoInc:
    case TFieldType::ftFloat:
        // Integer columns bind a qlonglong and float columns a double: literal 3 against an
        // ftFloat column binds 3.0. A text literal is left to the evaluation.
        if (literal.kind == Operand::Kind::Integer && type != TFieldType::ftFloat)
            value = qlonglong(literal.integer);
        else if (literal.kind == Operand::Kind::Integer || literal.kind == Operand::Kind::Float)
            value = literal.kind == Operand::Kind::Integer ? double(literal.integer) : literal.real;
        else
            return {};
        break;
    case TFieldType::ftBoolean:
        // TRUE binds 1 and FALSE binds 0; an integer literal binds as it stands.
        if (literal.kind == Operand::Kind::Boolean)
            value = qlonglong(literal.boolean ? 1 : 0);
        else if (literal.kind == Operand::Kind::Integer)
            value = qlonglong(literal.integer);
        else
            return {};
        break;
    case TFieldType::ftDate: {
        // A stored date reads from its first ten characters, four digits of year, two of month
        // and two of day, whatever stands between and after them ("2024/05/01",
        // "2024-05-01T10:00"): those digits, in that order, order as the dates do.
        const QDate d = literal.kind == Operand::Kind::Text ? textToDate(literal.text) : QDate();
        // The year range keeps yyyyMMdd at exactly eight digits, so text order matches date order:
        // '1/5/2024' binds "20240501".
        if (!d.isValid() || d.year() < 1000 || d.year() > 9999)
            return {};
        value = d.toString(QStringLiteral("yyyyMMdd"));
        // The three substr calls read year, month and day from the stored text, whatever
        // separators stand between them.
        col = QStringLiteral("(substr(%1, 1, 4) || substr(%1, 6, 2) || substr(%1, 9, 2))").arg(col);
        break;
    }
    default: return {};
    }
    // The value is appended before it is numbered, so ?n is its 1-based place in binds and
    // continues after any values the caller already added: with two present, the next is ?3.
    binds->append(value);
    const QString test = QStringLiteral("%1 %2 ?%3").arg(col, opText(op)).arg(binds->size());
    if (!bytesToo)
        return test;
    // What SQL cannot judge goes through to the evaluation: bytes, and texts that open with a
    // byte-order mark, which reads as nothing here. "col >= U+FEFF" holds for both (SQLite orders
    // blobs after every text) and for the few texts from U+FEFF up, at the cost of a comparison:
    // a function call such as typeof() doubled the time of a scan.
    binds->append(QString(QChar(0xFEFF)));
    // Gives, for example, "(col = ?1 OR col >= ?2)", with the byte-order mark bound as ?2.
    return QStringLiteral("(%1 OR %2 >= ?%3)").arg(test, col).arg(binds->size());
}

QString sqlOf(const Node& n, const FilterExpression::SqlColumn& column, QVariantList* binds)
{
    switch (n.kind) {
    case Node::Kind::And: {
        // Each part said in SQL narrows; a part that cannot be said is left to the evaluation.
        QStringList parts;
        for (const Node& c : n.children)
            if (const QString p = sqlOf(c, column, binds); !p.isEmpty())
                parts << p;
        // Dropping a part can only admit more rows, and the evaluation rejects them. With no part
        // left, the AND says nothing.
        return parts.isEmpty() ? QString() : QLatin1Char('(') + parts.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    }
    case Node::Kind::Or: {
        // Every branch, or nothing: a branch left out would lose its rows.
        const qsizetype bound = binds->size();
        QStringList parts;
        for (const Node& c : n.children) {
            const QString p = sqlOf(c, column, binds);
            if (p.isEmpty()) {
                // Drops the values the earlier branches appended, so every value left in binds is
                // used by the SQL that is returned. sqlCompare appends nothing when it returns
                // empty.
                binds->resize(bound);
                return {};
            }
            parts << p;
        }
        return QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    case Node::Kind::Not: return {}; // a comparison with null is false, and NOT of it true: SQL differs
    case Node::Kind::Compare: return sqlCompare(n, column, binds);
    }
    return {};
}

} // namespace

// Wraps the tree so that the header declares only a name.
struct FilterExpression::Node
{
    ExprNode root;
};

FilterExpression::FilterExpression() = default;
FilterExpression::~FilterExpression() = default;
// Copies share the parsed tree; it is never changed after Parse.
FilterExpression::FilterExpression(const FilterExpression&) = default;
FilterExpression& FilterExpression::operator=(const FilterExpression&) = default;

FilterExpression FilterExpression::Parse(const QString& text)
{
    FilterExpression e;
    // A blank text gives an expression with no tree and no fields, which accepts every row.
    if (text.trimmed().isEmpty())
        return e;
    QStringList fields;
    // Parsing can throw here or in parse; m_root and m_fields are set only after both succeed.
    Parser parser(text, &fields);
    e.m_root = std::make_shared<const Node>(Node{parser.parse()});
    e.m_fields = fields;
    return e;
}

bool FilterExpression::IsEmpty() const
{
    return !m_root;
}

QStringList FilterExpression::FieldNames() const
{
    return m_fields;
}

bool FilterExpression::Evaluate(const std::function<QVariant(const QString& field)>& value) const
{
    // With no tree, every row is accepted without calling value.
    return !m_root || evaluate(m_root->root, value);
}

QString FilterExpression::SqlCondition(const SqlColumn& column, QVariantList* binds) const
{
    // An empty expression adds nothing to binds and returns no condition.
    return m_root ? sqlOf(m_root->root, column, binds) : QString();
}
