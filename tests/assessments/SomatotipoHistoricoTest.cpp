// An evaluation's somatotype rows: the average kept as measures change, the open form's
// calculator fed, an evaluation computed on a calculator (its own rows only), and the person's
// last four somatotypes on a chart.
#include "DataModuleKelvanu.h"
#include "Formats.h"
#include "FrmSomatotipo.h"
#include "LegendaSomatocarta.h"
#include "MessageRecorder.h"
#include "Somatocarta.h"
#include "Somatotipo.h"
#include "SqlDireto.h"
#include "AvaliacaoFixture.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// The eight measures of a worked case, in Ordem.
const float kMedidas[8] = {12.0f, 14.0f, 10.0f, 9.0f, 6.8f, 9.6f, 31.0f, 36.0f};

// Every evaluation these tests create belongs to the person inserted in SetUp, and each test opens
// the tables itself through abre, choosing which evaluation is current.
class SomatotipoHistoricoTest : public ModuloDeDados
{
protected:
    void SetUp() override
    {
        ModuloDeDados::SetUp();
        // ID 1 is the value that avaliacao writes into NumeroPaciente and that abre locates, so
        // the fixture's helpers only work together for this one person.
        SqlDireto(folder, QStringLiteral("INSERT INTO Avaliados (ID, Nome, DataNascimento, Sexo) VALUES (1, 'Ana', '1980-01-01', 'Feminino');"));
    }

    // An evaluation with its composition and, when asked, its eight somatotype rows (measures
    // scaled by fator, so each evaluation has its own somatotype).
    void avaliacao(int exame, const QString& data, const QString& hora, double fator, bool comLinhas = true)
    {
        // The same exame number fills %1 in both inserts, and the weight is 60 * fator, so for
        // example fator 1.2 stores PesoCorporal 72 at height 168.
        QString sql = QStringLiteral("INSERT INTO Avaliacoes (NumeroExame, TipoExame, NumeroPaciente, Data, Hora) "
                                     "VALUES (%1, 'Avaliação Física', 1, '%2', '%3');"
                                     "INSERT INTO Composicoes (NumeroExame, Altura, PesoCorporal) VALUES (%1, 168, %4);")
                          .arg(exame)
                          .arg(data, hora)
                          .arg(60 * fator);
        // With comLinhas false the evaluation has no Somatotipo rows at all, which is how a test
        // gets an evaluation whose calculator inputs are missing.
        if (comLinhas)
            for (int ordem = 1; ordem <= 8; ++ordem)
                sql += QStringLiteral("INSERT INTO Somatotipo (NumeroExame, Ordem, Nome, Codigo, Medida1, Media) "
                                      "VALUES (%1, %2, 'M%2', 'lVAR%2l', %3, %3);")
                           .arg(exame)
                           .arg(ordem)
                           .arg(double(kMedidas[ordem - 1]) * fator);
        // Both tables, and the eight rows when asked for, go to the database in one SqlDireto
        // call, before any table is opened.
        SqlDireto(folder, sql);
    }
    void abre(int exameAtual)
    {
        // The tables must be opened before the cursors are located. An ASSERT failing here returns
        // only from this helper, not from the calling test.
        dm->AbreTabelas();
        ASSERT_TRUE(dm->pTableAvaliados->Locate(QStringLiteral("ID"), {1}));
        ASSERT_TRUE(dm->pTableExames->Locate(QStringLiteral("NumeroExame"), {exameAtual}));
    }
    // The reference calculator gets the same kMedidas, fator, height 168 and weight 60 * fator
    // that avaliacao used for the stored rows, so a calculator fed from the database should agree
    // with it.
    static void calculaDireto(TSomatotipo& s, double fator) { CalculaSomatotipoDireto(s, kMedidas, fator, 168, 60 * fator); }
};

// Post recomputes Media from Medida1..3, counting only values that are neither null nor zero. For
// example {10, 0, 12} gives (10 + 12) / 2 = 11. With all three null Media stays null, while all
// zeros give 0 rather than null.
TEST_F(SomatotipoHistoricoTest, EachRowAveragesItsNonZeroMeasures)
{
    avaliacao(1, QStringLiteral("2024-01-10"), QStringLiteral("10:00:00"), 1);
    abre(1);
    TTable* t = dm->pTableSomatotipo;
    ASSERT_EQ(t->RecordCount(), 8);
    const struct
    {
        QVariant m1, m2, m3;
        QVariant media;
    } casos[] = {
        {10.0, 0.0, 12.0, 11.0},
        {QVariant(), QVariant(), QVariant(), QVariant()},
        {0.0, 0.0, 0.0, 0.0},
        {0.0, QVariant(), 5.0, 5.0},
        {10.1, 10.2, 10.4, double(float(float(10.1) + float(10.2) + float(10.4)) / 3.0f)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.media.toString().toStdString());
        // The flag is cleared before each edit, so every case must set it again by its own Post.
        dm->AvaliacaoAlterada = false;
        t->Edit();
        t->FieldByName(QStringLiteral("Medida1"))->SetValue(c.m1);
        t->FieldByName(QStringLiteral("Medida2"))->SetValue(c.m2);
        t->FieldByName(QStringLiteral("Medida3"))->SetValue(c.m3);
        t->Post();
        EXPECT_EQ(t->FieldByName(QStringLiteral("Media"))->IsNull(), c.media.isNull());
        if (!c.media.isNull()) {
            EXPECT_DOUBLE_EQ(t->FieldByName(QStringLiteral("Media"))->AsFloat(), c.media.toDouble());
        }
        EXPECT_TRUE(dm->AvaliacaoAlterada);
    }
}

// Without PermiteAlterarSomatotipo the insert throws EAbort and leaves no row. When allowed, the
// rows go to the current evaluation with Media still null.
TEST_F(SomatotipoHistoricoTest, RowsAreAddedToTheCurrentExamOnlyWhileAllowed)
{
    avaliacao(1, QStringLiteral("2024-01-10"), QStringLiteral("10:00:00"), 1, false);
    abre(1);
    EXPECT_THROW(dm->InsereMedidaSomatotipo(1, QStringLiteral("Dobra Tricipital (mm)"), QStringLiteral("lVAR18l")), EAbort);
    EXPECT_EQ(dm->pTableSomatotipo->RecordCount(), 0);
    dm->PermiteAlterarSomatotipo = true;
    dm->InsereMedidaSomatotipo(1, QStringLiteral("Dobra Tricipital (mm)"), QStringLiteral("lVAR18l"));
    dm->InsereMedidaSomatotipo(2, QStringLiteral("Dobra Subescapular (mm)"), QStringLiteral("lVAR15l"));
    dm->PermiteAlterarSomatotipo = false;
    TTable* t = dm->pTableSomatotipo;
    ASSERT_EQ(t->RecordCount(), 2);
    t->First();
    EXPECT_EQ(t->FieldByName(QStringLiteral("NumeroExame"))->AsInteger(), 1);
    EXPECT_EQ(t->FieldByName(QStringLiteral("Codigo"))->AsString(), QStringLiteral("lVAR18l"));
    EXPECT_TRUE(t->FieldByName(QStringLiteral("Media"))->IsNull());
}

// Rows reach a form's calculator only once pFrmSomatotipo points at that form. Ordem 1 feeds
// DobraTriceps_mm, 6 feeds DiametroFemur_cm and 8 feeds PerimetroPerna_cm, and the changes set
// MedidasAlteradas.
TEST_F(SomatotipoHistoricoTest, TheOpenFormsCalculatorTakesEachRowByItsOrder)
{
    avaliacao(1, QStringLiteral("2024-01-10"), QStringLiteral("10:00:00"), 1);
    abre(1);
    TpFrmSomatotipo form;
    TTable* t = dm->pTableSomatotipo;
    auto muda = [&](int ordem, double valor) {
        ASSERT_TRUE(t->Locate(QStringLiteral("Ordem"), {ordem}));
        t->Edit();
        t->FieldByName(QStringLiteral("Medida1"))->SetAsFloat(valor);
        t->Post();
    };
    // The form is not the program's somatotype form: nothing reaches it (it holds the
    // evaluation as it found it).
    const float antes = form.pSomatotipo->DobraTriceps_mm();
    muda(1, 20);
    EXPECT_EQ(form.pSomatotipo->DobraTriceps_mm(), antes);
    // This makes sure the first check cannot pass only because the old value already was 20.
    EXPECT_NE(antes, 20.0f);
    EXPECT_FALSE(form.MedidasAlteradas);
    pFrmSomatotipo = &form;
    muda(1, 21);
    muda(6, 9.9);
    muda(8, 37);
    EXPECT_EQ(form.pSomatotipo->DobraTriceps_mm(), 21.0f);
    EXPECT_EQ(form.pSomatotipo->DiametroFemur_cm(), 9.9f);
    EXPECT_EQ(form.pSomatotipo->PerimetroPerna_cm(), 37.0f);
    EXPECT_TRUE(form.MedidasAlteradas);
}

// Evaluation 2 is current and the Somatotipo cursor sits on record 5. Computing evaluation 1 must
// use only its rows (fator 1.0, not 1.2) and leave both cursors where they were.
TEST_F(SomatotipoHistoricoTest, AnEvaluationIsComputedFromItsOwnRowsAndTheCursorsComeBack)
{
    avaliacao(1, QStringLiteral("2024-01-10"), QStringLiteral("10:00:00"), 1.0);
    avaliacao(2, QStringLiteral("2024-02-10"), QStringLiteral("10:00:00"), 1.2);
    avaliacao(3, QStringLiteral("2024-03-10"), QStringLiteral("10:00:00"), 1.0, false); // no rows
    abre(2);
    dm->pTableSomatotipo->SetRecNo(5);
    TSomatotipo calculadora, oraculo;
    dm->CalculaSomatotipoDoExame(&calculadora, 1);
    calculaDireto(oraculo, 1.0);
    EXPECT_FLOAT_EQ(calculadora.Endomorfia, oraculo.Endomorfia);
    EXPECT_FLOAT_EQ(calculadora.Mesomorfia, oraculo.Mesomorfia);
    EXPECT_FLOAT_EQ(calculadora.Ectomorfia, oraculo.Ectomorfia);
    // A nonzero Endomorfia keeps the equality checks from passing on two calculators that both
    // stayed empty.
    EXPECT_GT(calculadora.Endomorfia, 0.0f);
    EXPECT_EQ(dm->pTableExames->FieldByName(QStringLiteral("NumeroExame"))->AsInteger(), 2);
    EXPECT_EQ(dm->pTableSomatotipo->RecNo(), 5);
    // An evaluation without its rows: missing inputs, never the ones computed before.
    dm->CalculaSomatotipoDoExame(&calculadora, 3);
    EXPECT_EQ(calculadora.DobraTriceps_mm(), 0.0f);
    EXPECT_EQ(calculadora.PerimetroPerna_cm(), 0.0f);
    EXPECT_EQ(dm->pTableExames->FieldByName(QStringLiteral("NumeroExame"))->AsInteger(), 2);
}

// The limit is 4 and the order is by date and then time. Evaluation 4, at the same moment as the
// current one, is counted, and 6 is not. That leaves 2, 3, 4 and 5, with 1 dropped as the oldest.
TEST_F(SomatotipoHistoricoTest, TheChartShowsTheLastFourUpToTheCurrentEvaluation)
{
    // Six evaluations; the current one is the fifth by date. On its day, one at the same time is
    // counted and one later is not.
    avaliacao(1, QStringLiteral("2023-01-10"), QStringLiteral("09:00:00"), 1.00);
    avaliacao(2, QStringLiteral("2023-06-10"), QStringLiteral("09:00:00"), 1.05);
    avaliacao(3, QStringLiteral("2023-12-10"), QStringLiteral("09:00:00"), 1.10);
    avaliacao(4, QStringLiteral("2024-05-02"), QStringLiteral("10:00:00"), 1.15); // same time as the current
    avaliacao(5, QStringLiteral("2024-05-02"), QStringLiteral("10:00:00"), 1.20); // the current one
    avaliacao(6, QStringLiteral("2024-05-02"), QStringLiteral("11:00:00"), 1.25); // later that day
    abre(5);
    TSomatotipo calculadora;
    TSomatocarta carta;
    // A point placed beforehand must be gone afterwards, since the count is checked to be exactly
    // 4.
    carta.Pontos()->AcrescentarPonto(0, 0, Qt::black, 0, 1, QStringLiteral("antigo"));
    // With a comma as the decimal separator, the test checks that the coordinates still come out
    // as numbers rounded to two decimals.
    FormatSettings::Current().DecimalSeparator = QLatin1Char(',');
    dm->CarregaHistoricoSomatotipo(&calculadora, &carta, 4);
    const TColecaoDePontos* pontos = carta.Pontos();
    ASSERT_EQ(pontos->Count(), 4);
    // Colours go from oldest to newest: orange, green, red, then blue for the current evaluation.
    const QColor cores[] = {QColor(255, 128, 0), QColor(0, 128, 0), QColor(255, 0, 0), QColor(0, 0, 255)};
    const double fatores[] = {1.05, 1.10, 1.15, 1.20};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const TPonto& p = pontos->PegarPonto(i);
        EXPECT_EQ(p.Cor, cores[i]);
        EXPECT_EQ(p.Forma, i == 3 ? 1 : 0); // the current one is a cross
        EXPECT_EQ(p.Tamanho, 4);
        TSomatotipo oraculo;
        calculaDireto(oraculo, fatores[i]);
        EXPECT_NEAR(p.X, oraculo.CoordSomatocartaX, 0.005);
        EXPECT_NEAR(p.Y, oraculo.CoordSomatocartaY, 0.005);
        EXPECT_EQ(p.X, std::round(p.X * 100) / 100); // two decimals at most
    }
    // Descricao is the evaluation date as day/month/year, for example 2023-06-10 shows as
    // 10/06/2023.
    EXPECT_EQ(pontos->PegarPonto(0).Descricao, QStringLiteral("10/06/2023"));
    EXPECT_EQ(pontos->PegarPonto(3).Descricao, QStringLiteral("02/05/2024"));
    // The query used for the history is closed afterwards, and the evaluations cursor is back on
    // 5.
    EXPECT_FALSE(dm->pQueryExames->Active());
    EXPECT_EQ(dm->pTableExames->FieldByName(QStringLiteral("NumeroExame"))->AsInteger(), 5);
}

// With a single evaluation and a limit of 3, the one point takes the first colour, orange, and the
// cross shape given to the current evaluation.
TEST_F(SomatotipoHistoricoTest, ASingleEvaluationIsOneOrangeCross)
{
    avaliacao(1, QStringLiteral("2024-01-10"), QStringLiteral("10:00:00"), 1);
    abre(1);
    TSomatotipo calculadora;
    TSomatocarta carta;
    dm->CarregaHistoricoSomatotipo(&calculadora, &carta, 3);
    ASSERT_EQ(carta.Pontos()->Count(), 1);
    EXPECT_EQ(carta.Pontos()->PegarPonto(0).Cor, QColor(255, 128, 0));
    EXPECT_EQ(carta.Pontos()->PegarPonto(0).Forma, 1);
}

} // namespace
