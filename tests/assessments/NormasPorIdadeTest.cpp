// The resistance and sit-and-reach norms by sex and age band: every boundary of every table, the
// worked examples, the age bands' edges, the tags, and the results of an evaluation classified
// at its own date without a form.
#include "AvaliacaoFixture.h"
#include "NormasPorIdade.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The tables again, written down apart from the code as the highest value of "Fraco",
// "Regular", "Médio" and "Bom" in each age band ("Excelente" starts one above the last).
struct Limites
{
    // The label SCOPED_TRACE shows when a boundary of this table fails.
    const char* nome;
    // Returns the table under test; std::cref keeps the lambda from returning a copy of it.
    std::function<const TNormaPorIdade&()> norma;
    // One row per age band, youngest first, each holding the upper bounds of the first four
    // classes. For example, men's push-ups in the second band (ages 20 up) are "Fraco" up to 16,
    // "Regular" up to 21, "Médio" up to 28 and "Bom" up to 35.
    int ate[6][4]; // [age band][class]
};

const Limites kLimites[] = {
    {"push-ups, men", [] { return std::cref(NormaApoio(true)); },
     {{17, 22, 28, 38}, {16, 21, 28, 35}, {11, 16, 21, 29}, {9, 12, 16, 21}, {6, 9, 12, 20}, {4, 7, 10, 17}}},
    {"push-ups, women", [] { return std::cref(NormaApoio(false)); },
     {{11, 17, 24, 32}, {9, 14, 20, 29}, {7, 12, 19, 26}, {4, 10, 14, 23}, {1, 6, 10, 20}, {1, 4, 11, 16}}},
    {"sit-ups, men", [] { return std::cref(NormaAbdominal(true)); },
     {{32, 37, 41, 47}, {28, 32, 36, 42}, {21, 26, 30, 35}, {16, 21, 25, 30}, {12, 17, 21, 25}, {6, 11, 16, 22}}},
    {"sit-ups, women", [] { return std::cref(NormaAbdominal(false)); },
     {{26, 31, 35, 41}, {20, 24, 30, 35}, {14, 19, 23, 28}, {6, 14, 19, 24}, {2, 4, 11, 18}, {1, 3, 11, 15}}},
    {"reach, men", [] { return std::cref(NormaAlcance(true)); },
     {{23, 28, 33, 38}, {24, 29, 33, 39}, {22, 27, 32, 37}, {17, 23, 28, 34}, {15, 23, 27, 34}, {14, 19, 24, 32}}},
    {"reach, women", [] { return std::cref(NormaAlcance(false)); },
     {{28, 33, 37, 42}, {27, 32, 36, 40}, {26, 31, 35, 40}, {24, 29, 33, 37}, {24, 29, 32, 38}, {23, 26, 30, 34}}},
};

// An age inside each band.
const int kIdades[6] = {17, 25, 35, 45, 55, 65};

TEST(NormasPorIdade, EveryBoundaryOfEveryTable)
{
    for (const Limites& t : kLimites) {
        SCOPED_TRACE(t.nome);
        const TNormaPorIdade& norma = t.norma();
        for (int faixa = 0; faixa < 6; ++faixa) {
            SCOPED_TRACE(kIdades[faixa]);
            // Column 0 of a norm holds the class names, so band i is column i + 1.
            const int coluna = faixa + 1;
            auto espera = [&](int valor, int linha) {
                const TResultadoNorma r = ClassificaNaNorma(norma, kIdades[faixa], valor);
                EXPECT_EQ(r.Celula.Coluna, coluna) << "value " << valor;
                EXPECT_EQ(r.Celula.Linha, linha) << "value " << valor;
                // The tag packs the cell as 900 + 10 × column + row; for example, the second
                // band's "Bom" is 900 + 20 + 4 = 924.
                EXPECT_EQ(r.Tag, 900 + 10 * coluna + linha) << "value " << valor;
                // kClassesDaNorma is indexed from 0, while rows count from 1.
                EXPECT_EQ(r.Classe, QString::fromUtf8(kClassesDaNorma[size_t(linha - 1)])) << "value " << valor;
            };
            espera(0, 1);
            for (int classe = 0; classe < 4; ++classe) {
                espera(t.ate[faixa][classe], classe + 1);
                espera(t.ate[faixa][classe] + 1, classe + 2);
            }
            espera(1000, 5);
            const TResultadoNorma fora = ClassificaNaNorma(norma, kIdades[faixa], 1001);
            EXPECT_FALSE(fora.Celula.Classificada());
            EXPECT_EQ(fora.Tag, -9);
            EXPECT_EQ(fora.Classe, QStringLiteral("Não classificado"));
        }
    }
}

TEST(NormasPorIdade, WorkedExamplesAndTheEdgesOfTheAgeBands)
{
    struct Caso
    {
        const char* nome;
        const TNormaPorIdade& norma;
        int idade, valor;
        const char* classe;
        int tag;
    };
    // Each case can be traced against the bounds above. A man of 25 is in the second band {16, 21,
    // 28, 35}, so 29 is past "Médio" and within "Bom" (924), while 28 is still "Médio". Ages 19
    // and 20 fall on either side of the first two bands' edge, and 59 and 60 on either side of the
    // last two. Ages below the first band or above the last fall in the nearest band. -1, the
    // value for nothing measured, is unclassified, although 0 is "Fraco".
    const Caso casos[] = {
        {"man of 25, 29 push-ups", NormaApoio(true), 25, 29, "Bom", 924},
        {"man of 25, 28 push-ups", NormaApoio(true), 25, 28, "Médio", 923},
        {"man of 25, 36 push-ups: '>= 36' holds 36", NormaApoio(true), 25, 36, "Excelente", 925},
        {"man of 25, 16 push-ups: '<= 16' holds 16", NormaApoio(true), 25, 16, "Fraco", 921},
        {"woman of 45 reaching 30 cm", NormaAlcance(false), 45, 30, "Médio", 943},
        {"man of 70 reaching 33 cm", NormaAlcance(true), 70, 33, "Excelente", 965},
        {"a person of 12 is in the first band", NormaApoio(true), 12, 17, "Fraco", 911},
        {"a person of 80 is in the last band", NormaApoio(true), 80, 18, "Excelente", 965},
        {"19 is the first band", NormaAbdominal(false), 19, 32, "Médio", 913},
        {"20 is the second band", NormaAbdominal(false), 20, 32, "Bom", 924},
        {"59 is the fifth band", NormaAlcance(true), 59, 35, "Excelente", 955},
        {"60 is the last band", NormaAlcance(true), 60, 35, "Excelente", 965},
        {"nothing measured", NormaApoio(true), 25, -1, "Não classificado", -9},
        {"beyond every interval", NormaAlcance(true), 25, 1001, "Não classificado", -9},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const TResultadoNorma r = ClassificaNaNorma(c.norma, c.idade, c.valor);
        EXPECT_EQ(r.Classe, QString::fromUtf8(c.classe));
        EXPECT_EQ(r.Tag, c.tag);
    }
}

TEST(NormasPorIdade, TagsSexWordsAndResultTexts)
{
    // TagDaCelula takes the column and then the row; a negative value in either gives -9.
    EXPECT_EQ(TagDaCelula(2, 3), 923);
    EXPECT_EQ(TagDaCelula(6, 5), 965);
    EXPECT_EQ(TagDaCelula(-1, -1), -9);
    EXPECT_EQ(TagDaCelula(3, -1), -9);
    // Only the exact words "Masculino" and "Male" count as male: case matters, and "M" alone is
    // not enough.
    for (const char* s : {"Masculino", "Male"})
        EXPECT_TRUE(SexoMasculino(QString::fromLatin1(s))) << s;
    for (const char* s : {"Feminino", "Female", "masculino", "", "M"})
        EXPECT_FALSE(SexoMasculino(QString::fromLatin1(s))) << s;
    // How ValorDoResultado reads result texts: surrounding spaces are trimmed, and an empty or
    // partly non-numeric text gives -1, the same value as nothing measured; "-5" is read as -5.
    const struct
    {
        const char* texto;
        int valor;
    } textos[] = {{"29", 29}, {" 7 ", 7}, {"0", 0}, {"", -1}, {"abc", -1}, {"12a", -1}, {"-5", -5}};
    for (const auto& t : textos)
        EXPECT_EQ(ValorDoResultado(QString::fromLatin1(t.texto)), t.valor) << t.texto;
    // The classes and the source as the printed tables carry them.
    EXPECT_EQ(CelulaDaNorma(NormaApoio(true), 0, 0), QStringLiteral("Idade"));
    // CelulaDaNorma takes the row and then the column. Row 0 holds the age band headings and
    // column 0 the class names. Row 4, column 4 is the women's "Bom" in the fourth band, printed
    // as "34 - 37", starting just above the "Médio" bound of 33. A row past the classes gives an
    // empty string.
    EXPECT_EQ(CelulaDaNorma(NormaApoio(true), 0, 6), QStringLiteral("60 - 69"));
    EXPECT_EQ(CelulaDaNorma(NormaApoio(true), 3, 0), QStringLiteral("Médio"));
    EXPECT_EQ(CelulaDaNorma(NormaAlcance(false), 4, 4), QStringLiteral("34 - 37"));
    EXPECT_EQ(CelulaDaNorma(NormaAlcance(false), 6, 4), QString());
}

// Only gives the evaluation fixture a name for these tests.
class ResultadosDaAvaliacaoTest : public AvaliacaoFixture
{
};

TEST_F(ResultadosDaAvaliacaoTest, AnEvaluationIsClassifiedAtTheAgeOfItsDate)
{
    // Born on 15 June 1990: 19 the day before his 20th birthday, 20 on it.
    pessoa(1, QStringLiteral("1990-06-15"), QStringLiteral("Masculino"));
    exame(1, 1, QStringLiteral("2010-06-14"));
    exame(2, 1, QStringLiteral("2010-06-15"));
    // Both exams carry the same results, so every difference comes from age: at 19 the man is in
    // the first band and at 20 in the second. Push-ups of 17 go from "Fraco" (up to 17, tag 911)
    // to "Regular" (922), sit-ups of 33 from "Regular" (912) to "Médio" (923), and a reach of 24
    // from "Regular" (912) to "Fraco" (921).
    sql(QStringLiteral("INSERT INTO Resistencia (NumeroExame, Apoio, Abdominal) VALUES (1, 17, 33), (2, 17, 33);"
                       "INSERT INTO FlexibilidadeSA (NumeroExame, AlcanceMax) VALUES (1, 24), (2, 24);"));
    abre(1, 1);
    TResultadosDaAvaliacao r = ClassificaResultadosDaAvaliacao(dm);
    EXPECT_TRUE(r.Masculino);
    EXPECT_EQ(r.Idade, 19);
    EXPECT_EQ(r.Apoio.Tag, 911);
    EXPECT_EQ(r.Abdominal.Tag, 912);
    EXPECT_EQ(r.Alcance.Tag, 912);
    // Locate moves the exam table's cursor, and the second call classifies whichever exam is
    // current there.
    ASSERT_TRUE(dm->pTableExames->Locate(QStringLiteral("NumeroExame"), {2}));
    r = ClassificaResultadosDaAvaliacao(dm);
    EXPECT_EQ(r.Idade, 20);
    EXPECT_EQ(r.Apoio.Tag, 922);
    EXPECT_EQ(r.Apoio.Classe, QStringLiteral("Regular"));
    EXPECT_EQ(r.Abdominal.Tag, 923);
    EXPECT_EQ(r.Alcance.Tag, 921);
}

TEST_F(ResultadosDaAvaliacaoTest, EmptyResultsAndAWomanWithoutRows)
{
    pessoa(1, QStringLiteral("1980-01-01"), QStringLiteral("Feminino"));
    exame(1, 1, QStringLiteral("2025-01-01"));
    // The resistance row has no values and there is no sit-and-reach row at all; both cases end
    // unclassified.
    sql(QStringLiteral("INSERT INTO Resistencia (NumeroExame) VALUES (1);"));
    abre(1, 1);
    const TResultadosDaAvaliacao r = ClassificaResultadosDaAvaliacao(dm);
    EXPECT_FALSE(r.Masculino);
    EXPECT_EQ(r.Idade, 45);
    for (const TResultadoNorma* n : {&r.Apoio, &r.Abdominal, &r.Alcance}) {
        EXPECT_EQ(n->Tag, -9);
        EXPECT_EQ(n->Classe, QStringLiteral("Não classificado"));
    }
    // Called with nullptr, every result is unclassified as well.
    EXPECT_EQ(ClassificaResultadosDaAvaliacao(nullptr).Apoio.Tag, -9);
}

} // namespace
