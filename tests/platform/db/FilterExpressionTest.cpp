/*
 * Tests the filter-expression language. Parse turns a text into an expression, and Evaluate runs
 * it against a callable that returns a field's value by name. Row is that callable: a fixed,
 * case-insensitive set of sample values that raises for unknown names. The cases cover accepted
 * syntax and its results, parse errors with positions, type mismatches found only at evaluation,
 * the nesting cap, empty expressions, FieldNames, copying, and a run over random input.
 */
#include "DbErrors.h"
#include "FilterExpression.h"

#include <QDate>
#include <QLocale>
#include <QMap>
#include <QTime>
#include <gtest/gtest.h>

#include <random>

namespace {

// One row of a dataset; names are looked up without regard to case, as fields are.
class Row
{
public:
    // The sample values cover each kind the evaluator compares: text, logical, integer, float,
    // date, time and null. They also include numeric-looking and empty texts, names with blanks,
    // accents and underscores, a value beyond 32 bits, and bytes.
    Row()
    {
        set("TipoExame", QStringLiteral("Avaliação Física"));
        set("Ativa", true);
        set("Inativa", false);
        set("SuperGrupo", QStringLiteral("Laudo"));
        set("Tipo", 0);
        set("Sexo", QStringLiteral("Masculino"));
        set("Individuo", QStringLiteral("Ativo"));
        set("IdadeMinima", 18);
        set("IdadeMaxima", 60);
        set("Nome", QStringLiteral("José d'Ávila"));
        set("Apelido", QStringLiteral("diz \"oi\""));
        set("Peso", 72.5);
        set("Data", QDate(2023, 3, 15));
        set("Hora", QTime(14, 30));
        set("Nulo", QVariant());
        set("Codigo", QStringLiteral("12"));
        set("Vazio", QString(QLatin1String("")));
        set("Nome Completo", QStringLiteral("Ana"));
        set("Observação", QStringLiteral("ok"));
        set("Tipo_Velocidade", QStringLiteral("mph"));
        set("VO2Max", 40);
        set("Grande", qlonglong(9000000000LL));
        set("Imagem", QByteArray("\xff\xd8", 2));
    }

    // The name is lowered to match the lowered keys. A missing name raises EDatabaseError, which
    // the evaluator lets through to the caller.
    QVariant operator()(const QString& name) const
    {
        const auto it = m_values.constFind(name.toLower());
        if (it == m_values.constEnd())
            throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
        return *it;
    }

private:
    // Keys are stored lowered, which is what makes lookups ignore case.
    void set(const char* name, const QVariant& v) { m_values.insert(QString::fromUtf8(name).toLower(), v); }
    QMap<QString, QVariant> m_values;
};

// Parses and evaluates in one step against a new sample row. Errors from either step reach the
// caller as EDatabaseError.
bool eval(const QString& text)
{
    return FilterExpression::Parse(text).Evaluate(Row());
}

struct ValidCase
{
    const char* text;
    bool expected;
};

// Each text must parse and then evaluate to the given result against Row.
const ValidCase validCases[] = {
    // Filters the system sets.
    {"TipoExame = 'Avaliação Física'", true},
    {"Ativa=TRUE OR Ativa=FALSE", true},
    {"Ativa=TRUE", true},
    {"Ativa = true", true},
    {"SuperGrupo = 'Laudo'", true},
    {"Tipo = 0 AND (Sexo = 'Masculino' OR Sexo = 'Ambos') AND IdadeMinima <= 35", true},
    {"(Tipo=1)", false},
    {"(Tipo = 0) and (Sexo='Ambos' or Sexo='Both' or Sexo='Masculino' or Sexo='Male') and "
     "(Individuo='Todos' or Individuo='All' or Individuo='Ativo' or Individuo='Active') and IdadeMinima <= 35 and IdadeMaxima >= 35",
     true},
    {"(Tipo = 0 and (Sexo='Ambos' or Sexo='Both' or Sexo='Feminino' or Sexo='Female'))", false},
    // Text: exact, case-sensitive, lexical.
    {"TipoExame = 'Avaliacao Fisica'", false},
    {"TipoExame = 'avaliação física'", false},
    {"Sexo > 'Feminino'", true},
    {"Sexo < 'masculino'", true},
    {"Sexo <> 'Masculino'", false},
    {"'abc' < 'abd'", true},
    {"Nome = 'José d''Ávila'", true},
    {"Nome = \"José d'Ávila\"", true},
    {"Apelido = 'diz \"oi\"'", true},
    {"Apelido = \"diz \"\"oi\"\"\"", true},
    {"Codigo = '12'", true},
    {"Codigo < '9'", true},    // text against text: lexical
    {"Codigo > 9", true},      // numeric text against a number: numeric
    {"Codigo = 12.0", true},
    {"Vazio = ''", true},
    {"Vazio = 0", false},      // a blank text matches no number
    // Keywords in any case.
    {"Ativa = TrUe aNd Tipo = 0", true},
    {"Tipo = 1 Or Tipo = 0", true},
    {"not Ativa = False", true},
    {"Inativa = false", true},
    // Logical values are 0 and 1.
    {"Ativa = 1", true},
    {"Inativa = 0", true},
    {"Ativa > Inativa", true},
    {"Ativa = 'TRUE'", true},
    {"Inativa = 'false'", true},
    // Precedence: NOT binds tighter than AND, AND tighter than OR.
    {"Tipo = 0 OR Tipo = 1 AND Ativa = FALSE", true},
    {"(Tipo = 0 OR Tipo = 1) AND Ativa = FALSE", false},
    {"Tipo = 1 AND Ativa = FALSE OR Sexo = 'Masculino'", true},
    {"Tipo = 1 AND (Ativa = FALSE OR Sexo = 'Masculino')", false},
    {"NOT Tipo = 0 OR Ativa = TRUE", true},
    {"NOT (Tipo = 0 OR Ativa = TRUE)", false},
    {"NOT Tipo = 0 AND Ativa = TRUE", false},
    {"NOT NOT Ativa = TRUE", true},
    {"((((Ativa = TRUE))))", true},
    // Numbers; '.' is the decimal point whatever the locale.
    {"IdadeMinima < 18", false},
    {"IdadeMinima <= 18", true},
    {"IdadeMinima > 17", true},
    {"IdadeMinima >= 19", false},
    {"IdadeMinima <> 18", false},
    {"IdadeMinima<>19", true},
    {"IdadeMinima < IdadeMaxima", true},
    {"Peso = 72.5", true},
    {"Peso > 72.49 AND Peso < 72.51", true},
    {"Peso >= .5", true},
    {"Peso > -1", true},
    {"Tipo > -0.5", true},
    {"Tipo = -0", true},
    {"Grande > 2147483647", true},
    {"Grande = 9000000000", true},
    {"Grande < 99999999999999999999", true},
    {"1 = 1", true},
    // Nulls: a comparison with null is false, and NOT of that is true.
    {"Nulo = 1", false},
    {"Nulo <> 1", false},
    {"Nulo = 'x'", false},
    {"Nulo = Nulo", false},
    {"Nulo = TRUE OR Nulo = FALSE", false},
    {"NOT Nulo = 1", true},
    {"NOT (Nulo <> 1)", true},
    {"Nulo = 1 OR Ativa = TRUE", true},
    {"Nulo = 'nunca uma data'", false},
    // Dates against "dd/mm/yyyy" or ISO texts; times against "hh:mm[:ss]".
    {"Data = '15/03/2023'", true},
    {"Data = '2023-03-15'", true},
    {"Data = '5/3/2023'", false},
    {"Data >= '5/3/2023'", true},
    {"Data > '14/03/2023' AND Data < '16/03/2023'", true},
    {"Data < '01/01/2023'", false},
    {"'15/03/2023' = Data", true},
    {"Hora = '14:30'", true},
    {"Hora < '14:30:01'", true},
    {"Hora > '9:00'", true},
    // Names: accents, underscores, digits, brackets.
    {"Observação = 'ok'", true},
    {"Tipo_Velocidade = 'mph'", true},
    {"VO2Max >= 40", true},
    {"[Nome Completo] = 'Ana'", true},
    {"[Ativa] = TRUE", true},
    {"ativa = TRUE", true},
    // Blanks anywhere, or nothing at all.
    {"  Ativa\t=\nTRUE  ", true},
    {"", true},
    {"   ", true},
};

TEST(FilterExpression, EvaluatesValidExpressions)
{
    for (const ValidCase& c : validCases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        // The catch turns a raised error into a failure for that row only, so the later rows still
        // run.
        try {
            EXPECT_EQ(eval(text), c.expected);
        } catch (const EDatabaseError& e) {
            ADD_FAILURE() << "raised: " << e.what();
        }
    }
}

TEST(FilterExpression, UnknownFieldRaises)
{
    // An unknown name raises instead of reading as null.
    EXPECT_THROW(eval(QStringLiteral("Ergometro = 'Esteira' OR SuperGrupo <> 'Laudo'")), EDatabaseError);
}

TEST(FilterExpression, ParsesIndependentlyOfTheLocale)
{
    // The default locale is switched to one that uses a comma decimal. The parser still accepts
    // only '.', and the saved default is restored afterwards.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    EXPECT_TRUE(eval(QStringLiteral("Peso = 72.5")));
    EXPECT_THROW(FilterExpression::Parse(QStringLiteral("Peso = 72,5")), EDatabaseError);
    QLocale::setDefault(saved);
}

TEST(FilterExpression, EmptyAcceptsEveryRow)
{
    // A blank text gives an empty expression with no field names. It accepts a row without calling
    // the lookup, which the throwing lambda proves. A default-constructed expression also accepts.
    const FilterExpression e = FilterExpression::Parse(QStringLiteral(" \t "));
    EXPECT_TRUE(e.IsEmpty());
    EXPECT_TRUE(e.FieldNames().isEmpty());
    EXPECT_TRUE(e.Evaluate([](const QString&) -> QVariant { throw EDatabaseError(QStringLiteral("not read")); }));
    EXPECT_TRUE(FilterExpression().Evaluate([](const QString&) { return QVariant(); }));
    EXPECT_FALSE(FilterExpression::Parse(QStringLiteral("Ativa = TRUE")).IsEmpty());
}

TEST(FilterExpression, ListsFieldNamesOnceInOrder)
{
    // Each name is listed once, in order of first appearance and with its first spelling, so
    // "ativa" adds nothing. A bracketed name is listed without its brackets, and the quoted
    // 'Ativa' is a value, not a name.
    const FilterExpression e = FilterExpression::Parse(
        QStringLiteral("Ativa=TRUE OR ativa=FALSE AND Tipo = 0 AND [Nome Completo] = Sexo AND 'Ativa' = Observação"));
    EXPECT_EQ(e.FieldNames(), (QStringList{QStringLiteral("Ativa"), QStringLiteral("Tipo"), QStringLiteral("Nome Completo"),
                                           QStringLiteral("Sexo"), QStringLiteral("Observação")}));
}

TEST(FilterExpression, CopiesOutliveTheOriginal)
{
    // The copy is evaluated after the original has gone out of scope.
    FilterExpression copy;
    {
        const FilterExpression e = FilterExpression::Parse(QStringLiteral("Sexo = 'Masculino'"));
        copy = e;
    }
    EXPECT_TRUE(copy.Evaluate(Row()));
    EXPECT_EQ(copy.FieldNames(), QStringList{QStringLiteral("Sexo")});
}

struct InvalidCase
{
    const char* text;
    // The 1-based position shown in the message. An error at the end points one past the last
    // character: "Ativa =" has 7 characters and reports 8.
    int position;
    const char* fault; // a part of the message
};

// Positions point at the offending token. "Peso = 72,5" reports the comma at 10, and the
// unterminated strings report the opening quote at 8.
const InvalidCase invalidCases[] = {
    {"Ativa =", 8, "field name or value expected"},
    {"= 1", 1, "field name or value expected"},
    {"Ativa TRUE", 7, "comparison operator expected"},
    {"Ativa", 6, "comparison operator expected"},
    {"(Ativa = TRUE", 14, "')' expected"},
    {"Ativa = TRUE)", 13, "')' without a matching '('"},
    {"Nome = 'abc", 8, "unterminated string"},
    {"Nome = \"abc", 8, "unterminated string"},
    {"Nome = 'it''s", 8, "unterminated string"},
    {"Peso = 72,5", 10, "unexpected character ','"},
    {"Peso = 1.2.3", 8, "invalid number"},
    {"Peso = 1.", 8, "invalid number"},
    {"[Nome = 1", 1, "']' expected"},
    {"[] = 1", 1, "empty field name"},
    {"Ativa == TRUE", 8, "field name or value expected"},
    {"Ativa = TRUE AND", 17, "field name or value expected"},
    {"Ativa = TRUE Tipo = 0", 14, "AND or OR expected"},
    {"Ativa != TRUE", 7, "unexpected character '!'"},
    {"NOT", 4, "field name or value expected"},
    {"()", 2, "field name or value expected"},
    {"Tipo = - 'a'", 10, "number expected after '-'"},
    {"Tipo = 0 AND AND Tipo = 1", 14, "field name or value expected"},
    {"Tipo = 0 # 1", 10, "unexpected character '#'"},
    {"Tipo = 1abc", 9, "AND or OR expected"},
    {"Tipo = 0 AND", 13, "field name or value expected"},
    {"Ativa = TRUE = FALSE", 14, "AND or OR expected"},
};

TEST(FilterExpression, RejectsInvalidExpressionsWithThePosition)
{
    for (const InvalidCase& c : invalidCases) {
        SCOPED_TRACE(c.text);
        try {
            FilterExpression::Parse(QString::fromUtf8(c.text));
            ADD_FAILURE() << "accepted";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.fault))) << e.what();
            // The message must hold "position N:" with the case's number.
            EXPECT_TRUE(e.Message().contains(QStringLiteral("position %1:").arg(c.position))) << e.what();
        }
    }
}

TEST(FilterExpression, MismatchedKindsRaiseNamingTheField)
{
    // These parse but fail at comparison: non-numeric text against a number, invalid dates, a date
    // against a time, bytes against text, text against a number field. The message names the
    // field, or gives a position when no field is involved ("'a' = 1" reports 5, the '=').
    const struct { const char* text; const char* named; } rows[] = {
        {"Sexo = 5", "'Sexo'"},
        {"5 < Sexo", "'Sexo'"},
        {"Data = 'ontem'", "'Data'"},
        {"Data = '31/02/2023'", "'Data'"},
        {"Data = 5", "'Data'"},
        {"Data = Hora", "'Data'"},
        {"Hora = 'meio-dia'", "'Hora'"},
        {"Ativa = 'talvez'", "'Ativa'"},
        {"Peso = 'pesado'", "'Peso'"},
        {"Imagem = 'x'", "'Imagem'"},
        {"Nome = Tipo", "'Nome'"},
        {"'a' = 1", "position 5"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        const FilterExpression e = FilterExpression::Parse(QString::fromUtf8(r.text)); // valid syntax
        try {
            e.Evaluate(Row());
            ADD_FAILURE() << "evaluated";
        } catch (const EDatabaseError& err) {
            EXPECT_TRUE(err.Message().contains(QString::fromUtf8(r.named))) << err.what();
        }
    }
}

QString repeated(const char* s, int n)
{
    return QString::fromLatin1(s).repeated(n);
}

TEST(FilterExpression, NestingIsCapped)
{
    // 100 levels of parentheses or of NOT are accepted, and one level more is refused.
    EXPECT_TRUE(eval(repeated("(", 100) + QStringLiteral("Tipo = 0") + repeated(")", 100)));
    EXPECT_TRUE(eval(repeated("NOT ", 100) + QStringLiteral("Tipo = 0")));

    // Deep input is refused with the depth message, whether the nesting comes from parentheses,
    // NOT or both, and even when the openers are never closed.
    for (const QString& text : {repeated("(", 101) + QStringLiteral("Tipo = 0") + repeated(")", 101),
                                repeated("(", 200000) + QStringLiteral("Tipo = 0") + repeated(")", 200000),
                                repeated("(", 200000),
                                repeated("NOT ", 200000) + QStringLiteral("Tipo = 0"),
                                repeated("NOT (", 100000) + QStringLiteral("Tipo = 0") + repeated(")", 100000)}) {
        try {
            FilterExpression::Parse(text);
            ADD_FAILURE() << "accepted " << text.left(20).toStdString();
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("nested deeper than 100 levels"))) << text.left(20).toStdString();
        }
    }
}

TEST(FilterExpression, LongFlatChainsNeedNoDepth)
{
    // 100000 chained ORs or ANDs do not count as nesting, and in both chains the last term decides
    // the result.
    EXPECT_TRUE(eval(repeated("Tipo = 1 OR ", 100000) + QStringLiteral("Tipo = 0")));
    EXPECT_FALSE(eval(repeated("Tipo = 0 AND ", 100000) + QStringLiteral("Tipo = 1")));
}

// Random texts from the language's own characters: each is either refused with an
// EDatabaseError or evaluates to a result (or an EDatabaseError), never anything else.
TEST(FilterExpression, ArbitraryInputNeverCrashes)
{
    // Besides the language's tokens, the pieces include a lone high surrogate, a lone combining
    // mark and a NUL character to probe invalid text.
    const QStringList pieces = {
        QStringLiteral("Tipo"), QStringLiteral("Ativa"), QStringLiteral("Data"), QStringLiteral("Nulo"), QStringLiteral("Sexo"),
        QStringLiteral(" AND "), QStringLiteral(" or "), QStringLiteral(" NOT "), QStringLiteral("("), QStringLiteral(")"),
        QStringLiteral("="), QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("<>"), QStringLiteral("'"),
        QStringLiteral("\""), QStringLiteral("["), QStringLiteral("]"), QStringLiteral("0"), QStringLiteral("1.5"),
        QStringLiteral("-"), QStringLiteral("."), QStringLiteral("TRUE"), QStringLiteral("'15/03/2023'"),
        QStringLiteral("'ção'"), QStringLiteral(" "), QString(QChar(0xD800)), QString(QChar(0x0301)), QString(QChar(0)),
    };
    // A fixed seed makes each run try the same texts.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> pick(0, int(pieces.size()) - 1);
    std::uniform_int_distribution<int> length(1, 24);
    int parsed = 0;
    for (int i = 0; i < 20000; ++i) {
        QString text;
        for (int n = length(rng); n > 0; --n)
            text += pieces.at(pick(rng));
        // Parse and evaluation errors of type EDatabaseError are both allowed. Any other exception
        // fails the run.
        try {
            const FilterExpression e = FilterExpression::Parse(text);
            ++parsed;
            try {
                e.Evaluate(Row());
            } catch (const EDatabaseError&) {
            }
        } catch (const EDatabaseError&) {
        } catch (...) {
            ADD_FAILURE() << "unexpected exception for " << text.toStdString();
        }
    }
    EXPECT_GT(parsed, 0); // the generator does reach valid expressions
}

} // namespace
