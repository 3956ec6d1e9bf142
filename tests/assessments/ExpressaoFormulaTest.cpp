// The formula editor's text rules as tables: the expression shown with the parameters' names,
// what CE removes, the token of each keypad key, and the value typed or pasted into the test's
// prompt.
#include "ExpressaoFormula.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace ExpressaoFormula;

namespace {

const QMap<QString, QString> kParametros = {{QStringLiteral("lVAR18l"), QStringLiteral("Tríceps")},
                                            {QStringLiteral("lIDADEl"), QStringLiteral("Idade")}};

std::optional<QString> Nome(const QString& codigo)
{
    const auto i = kParametros.constFind(codigo);
    return i == kParametros.cend() ? std::nullopt : std::optional<QString>(*i);
}

TEST(ExpressaoFormula, ShownWithTheParametersNames)
{
    const struct
    {
        const char* expressao;
        const char* mostrada;
        QStringList faltando;
    } casos[] = {
        {"", "", {}},
        {"(lVAR18l+2)", "( Tríceps +2)", {}},
        {"SQRT(lVAR18l)*lIDADEl", "SQRT( Tríceps )* Idade ", {}},
        // A code the parameters lack shows nothing in its place, and is told.
        {"lVAR99l+1", "  +1", {"lVAR99l"}},
        // An "l" with no closing one takes the rest of the text as its code.
        {"1+lVAR18", "1+  ", {"lVAR18"}},
        {"EXP(1)", "EXP(1)", {}},
    };
    for (const auto& c : casos) {
        QStringList faltando;
        EXPECT_EQ(Mostra(QString::fromUtf8(c.expressao), Nome, &faltando), QString::fromUtf8(c.mostrada)) << c.expressao;
        EXPECT_EQ(faltando, c.faltando) << c.expressao;
    }
}

TEST(ExpressaoFormula, CERemovesTheLastToken)
{
    const struct
    {
        const char* antes;
        const char* depois;
    } casos[] = {
        {"", ""},
        {"1+2", "1+"},
        {"1+lVAR18l", "1+"},          // a whole code, nothing before it
        {"lVAR18l", ""},
        {"(lVAR18l*lIDADEl", "(lVAR18l*"},
        {"2*SQRT(", "2*"},            // a function with its parenthesis
        {"SQRT(", ""},                // at the very start
        {"EXP(", ""},
        {"2*(", "2*"},                // a parenthesis typed alone
        {"ABS((", "ABS("},
        {"lVAR18l+ATAN(", "lVAR18l+"},
        {")", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(SemUltimoToken(QString::fromLatin1(c.antes)), QString::fromLatin1(c.depois)) << c.antes;
}

TEST(ExpressaoFormula, KeypadTokens)
{
    const struct
    {
        const char* tecla;
        const char* token;
    } casos[] = {{"7", "7"}, {".", "."}, {"^", "^"}, {"(", "("}, {"SQRT", "SQRT("}, {"TAN", "TAN("}, {"ATAN", "ATAN("}, {"e", "EXP("}};
    for (const auto& c : casos)
        EXPECT_EQ(TokenDaTecla(QString::fromLatin1(c.tecla)), QString::fromLatin1(c.token)) << c.tecla;
}

TEST(ExpressaoFormula, PromptTakesDigitsAndOneSeparator)
{
    const struct
    {
        char tecla;
        const char* texto;
        QChar separador;
        std::optional<QChar> passa;
    } casos[] = {
        {'5', "", '.', '5'},
        {',', "12", '.', '.'}, // a comma is the machine's separator
        {'.', "12", ',', ','},
        {',', "1.2", '.', std::nullopt},
        {'-', "", '.', std::nullopt},
        {'a', "1", '.', std::nullopt},
        {'\b', "12", '.', '\b'},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FiltraCaractere(QLatin1Char(c.tecla), QString::fromLatin1(c.texto), c.separador), c.passa) << c.tecla << c.texto;
    for (const char* aceito : {"", "12", "12.5", ".5"})
        EXPECT_TRUE(TextoDeValorAceito(QString::fromLatin1(aceito), QLatin1Char('.'))) << aceito;
    for (const char* recusado : {"1a", "1.2.3", "-1", "1,5", " 1"})
        EXPECT_FALSE(TextoDeValorAceito(QString::fromLatin1(recusado), QLatin1Char('.'))) << recusado;
}

} // namespace
