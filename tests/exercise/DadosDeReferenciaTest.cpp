// The reference rows the exercise tests read, as an installation lays them into a new database.
#include "CalculosVO2.h"
#include "DataModuleKelvanu.h"
#include "ModuloDeDados.h"

#include <gtest/gtest.h>

namespace {

// Before each test the fixture opens the data module's tables, so the reference rows laid into the
// new database can be read.
class DadosDeReferenciaTest : public ModuloDeDados
{
protected:
    void SetUp() override
    {
        ModuloDeDados::SetUp();
        dm->AbreTabelas();
    }
    // Reads every row of CaloriasGal.DB, in table order, into the row type that
    // vo2::LinhaDaTabelaDeCalorias searches.
    QVector<vo2::TLinhaCalorias> calorias()
    {
        TTable t;
        t.SetDatabase(dm->pDatabaseKelvano);
        t.SetTableName(QStringLiteral("CaloriasGal.DB"));
        t.Open();
        QVector<vo2::TLinhaCalorias> r;
        for (t.First(); !t.Eof(); t.Next())
            r.append({t.FieldByName(QStringLiteral("RQ"))->AsFloat(), t.FieldByName(QStringLiteral("Cal_l"))->AsFloat(),
                      t.FieldByName(QStringLiteral("PorcentagemCHO"))->AsFloat()});
        return r;
    }
};

TEST_F(DadosDeReferenciaTest, NonProteinQuotientTable)
{
    const QVector<vo2::TLinhaCalorias> t = calorias();
    // There are 31 rows, and every column must rise strictly from one row to the next. The lookup
    // and the later checks depend on this order.
    ASSERT_EQ(t.size(), 31);
    for (int k = 1; k < t.size(); ++k) {
        EXPECT_GT(t[k].RQ, t[k - 1].RQ);
        EXPECT_GT(t[k].CalL, t[k - 1].CalL);
        EXPECT_GT(t[k].PorcentagemCHO, t[k - 1].PorcentagemCHO);
    }
    struct Caso
    {
        double rq, kcal, cho;
    };
    // Published values (Zuntz; Lusk 1928) at the ends and in the middle of the range.
    for (const Caso& c : {Caso{0.74, 4.727, 12.0}, Caso{0.80, 4.801, 33.4}, Caso{0.85, 4.862, 50.7}, Caso{0.87, 4.887, 57.5},
                          Caso{0.90, 4.924, 67.5}, Caso{1.0, 5.047, 100}}) {
        // A negative index would mean that no row was found, so the check stops before t[k] is
        // read.
        const int k = vo2::LinhaDaTabelaDeCalorias(t, c.rq);
        ASSERT_GE(k, 0);
        EXPECT_NEAR(t[k].RQ, c.rq, 1e-9);
        EXPECT_NEAR(t[k].CalL, c.kcal, 1e-9) << c.rq;
        EXPECT_NEAR(t[k].PorcentagemCHO, c.cho, 1e-9) << c.rq;
    }
    // The quotients the energy can ask for (0.74 to 1.0) all find their own row.
    for (int i = 0; i <= 26; ++i) {
        const double rq = 0.74 + 0.01 * i;
        EXPECT_NEAR(t[vo2::LinhaDaTabelaDeCalorias(t, rq)].RQ, rq, 1e-9);
    }
}

TEST_F(DadosDeReferenciaTest, FitnessScoreRowsAgreeWithTheFitnessScoreClassTable)
{
    TTable* fs = dm->pTableFitnessScore;
    ASSERT_TRUE(fs->Active());
    QVector<vo2::TLinhaFitnessScore> linhas;
    for (fs->First(); !fs->Eof(); fs->Next())
        linhas.append({fs->FieldByName(QStringLiteral("SEXO"))->AsString(), fs->FieldByName(QStringLiteral("IDADE"))->AsInteger(),
                       fs->FieldByName(QStringLiteral("SCORE"))->AsInteger(), fs->FieldByName(QStringLiteral("CLASSIFICACAO"))->AsInteger()});
    // All 50 score rows must be there before any of them is compared with the class table.
    ASSERT_EQ(linhas.size(), 50);
    for (int sexo : {0, 1}) {
        const vo2::TTabelaNorma tabela = vo2::TabelaAptidao(vo2::refFitnessScore, sexo, 0);
        // Every age from 0 to 110 and every whole value from 0 to 80 is tried, for both sexes.
        // Each value is read at v + 0.9, so for example 35.9 must get the same class that the
        // table gives 35.
        for (int idade = 0; idade <= 110; ++idade)
            for (int v = 0; v <= 80; ++v) {
                const auto codigo = vo2::ClassificarFitnessScore(linhas, sexo, idade, v + 0.9);
                // An empty result means the age or value fell outside every row, and the
                // comparison would then be meaningless.
                ASSERT_TRUE(codigo) << sexo << " " << idade << " " << v;
                EXPECT_EQ(*codigo, vo2::ClassificarNaTabela(tabela, idade, v).Classe) << sexo << " " << idade << " " << v;
            }
    }
}

} // namespace

namespace {

// Words stored by a database used in English are read as their Portuguese sources.
TEST_F(DadosDeReferenciaTest, StoredWordsAreReadInEitherLanguage)
{
    EXPECT_EQ(vo2::SelecionarFormulaVO2(QVariant(), QStringLiteral("Bicicleta"), QStringLiteral("Astrand"), QStringLiteral("Submaximal"), 1, 0), 4);
    // The English class words are read as the stored Portuguese words: "Good" gives index 3 in one
    // table and "Fair" index 2 in another. "Médio" checks that a Portuguese word still reads.
    EXPECT_EQ(vo2::IndiceDaClasse(vo2::refAHA, QStringLiteral("Good")), 3);
    EXPECT_EQ(vo2::IndiceDaClasse(vo2::refCooper, QStringLiteral("Fair")), 2);
    EXPECT_EQ(vo2::IndiceDaClasse(vo2::refFitnessScore, QStringLiteral("Médio")), 2);
}

} // namespace
