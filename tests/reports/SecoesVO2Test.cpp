// The exercise test sections printed to PDF and read back: the results with the training zones,
// the periodization summary, the stage table with its marked rows and the four stage graphs, for
// a treadmill stage test, field and bench tests and no test at all.
#include "DBGridZAV.h"
#include "FrmRelatorio.h"
#include "FrmVO2Manual.h"
#include "MessageRecorder.h"
#include "RelatorioFixture.h"

#include <QPushButton>
#include <QRegularExpression>

using namespace relatorio;

namespace {

class SecoesVO2Test : public RelatorioTest
{
protected:
    static bool temLinha(const QString& pagina, const QString& padrao)
    {
        return QRegularExpression(padrao).match(pagina).hasMatch();
    }
};

// The results of a stage test: the exam panel with the ergometer and the protocol, the
// calculations (the duration never "12:60"), the training zones with "--" where none.
TEST_F(SecoesVO2Test, ResultsWithTheTrainingZones)
{
    testeDeEsforco();
    abre();
    MessageRecorder mensagens;
    ASSERT_TRUE(imprime({TSecao::ResultadosVO2}));
    EXPECT_EQ(mensagens.count(), 0);
    QStringList p = paginas();
    ASSERT_EQ(p.size(), 1);
    const QString& r = p[0];
    const QList<qsizetype> ordem = Posicoes(r, {QStringLiteral("Indireto"), QStringLiteral("Dados do Avaliado"), QStringLiteral("Dados da Avaliação"),
                                                QStringLiteral("Esteira"), QStringLiteral("Cálculos"), QStringLiteral("Zonas de Treinamento")});
    for (int i = 0; i < ordem.size(); ++i)
        EXPECT_GE(ordem[i], 0) << i << "\n" << r.toStdString();
    EXPECT_TRUE(std::is_sorted(ordem.begin(), ordem.end())) << r.toStdString();
    EXPECT_TRUE(temLinha(r, QStringLiteral("Duração \\(min\\)\\s+13:00"))) << r.toStdString();
    EXPECT_FALSE(r.contains(QStringLiteral("12:60")));
    EXPECT_TRUE(temLinha(r, QStringLiteral("FC 2 min Recuperação\\s+120"))) << r.toStdString();
    EXPECT_TRUE(temLinha(r, QStringLiteral("Máx. Obtido \\(ml/kg/min\\)\\s+42,1"))) << r.toStdString();
    EXPECT_TRUE(temLinha(r, QStringLiteral("Pot. Limiar \\(W\\)\\s+180"))) << r.toStdString();
    EXPECT_TRUE(r.contains(QStringLiteral("Bruce")));
    EXPECT_TRUE(r.contains(QStringLiteral("Boa")));
    EXPECT_TRUE(temLinha(r, QStringLiteral("Aerobio\\s+60\\s+70\\s+122\\s+134"))) << r.toStdString();
    EXPECT_EQ(r.count(QRegularExpression(QStringLiteral("(^|\\s)--(\\s|$)"))), 4 * 5) << r.toStdString();

    // An extrapolated maximum, the power per kilogram.
    SqlDireto(folder, QStringLiteral("UPDATE VO2Resultados SET VO2Extrapolado = 1, DuracaoTeste = NULL;"));
    dm->pTableVO2Resultados->Refresh();
    cfg.UnidadeDePotencia = 1;
    ASSERT_TRUE(imprime({TSecao::ResultadosVO2}));
    p = paginas();
    ASSERT_EQ(p.size(), 1);
    EXPECT_TRUE(p[0].contains(QStringLiteral("Máx. Extrap. (ml/kg/min)"))) << p[0].toStdString();
    EXPECT_TRUE(p[0].contains(QStringLiteral("Pot. Limiar (W/kg)")));
    EXPECT_TRUE(temLinha(p[0], QStringLiteral("Duração \\(min\\)\\s*\\n"))) << p[0].toStdString();
}

// Zones on the threshold heart rate without a threshold: the report prints their heart rates
// empty, never 0, whether stored so by an older version or computed by the test form, which
// shows them empty too.
TEST_F(SecoesVO2Test, ZoneHeartRatesWithoutTheThresholdPrintEmpty)
{
    testeDeEsforco();
    SqlDireto(folder, QStringLiteral("UPDATE VO2Resultados SET FCLimiar = NULL, VO2Limiar = NULL, PotLimiar = NULL, FormaCalcZonasTrein = 2;"
                                     "UPDATE VO2ResEstagios SET UltimoEstagio = 0 WHERE UltimoEstagio = 2;"
                                     "UPDATE ZonasTrein SET FCInf = 0, FCSup = 0;"));
    abre();
    MessageRecorder mensagens;
    const auto impressasVazias = [&](const char* quando) {
        ASSERT_TRUE(imprime({TSecao::ResultadosVO2}));
        const QString r = paginas().value(0);
        for (const char* zona : {"Regenerativo\\s+50\\s+60", "Aerobio\\s+60\\s+70", "\\bLimiar\\s+70\\s+80"})
            EXPECT_TRUE(temLinha(r, QLatin1String(zona) + QStringLiteral("[ \\t]*(\\n|$)"))) << quando << " " << zona << "\n" << r.toStdString();
    };
    impressasVazias("as stored");

    {
        TpFrmVO2Manual form(nullptr, TAjustesTesteManual{});
        form.show();
        TDBGridZAV* g = form.findChild<TDBGridZAV*>(QStringLiteral("pDBGridZonasTrein"));
        ASSERT_EQ(g->model()->rowCount(), 3);
        for (int k = 0; k < 3; ++k)
            for (int c = 0; c < g->ColumnCount(); ++c) {
                if (g->CampoDaColuna(c) && g->CampoDaColuna(c)->FieldName().startsWith(QLatin1String("FC"))) {
                    EXPECT_EQ(g->model()->index(k, c).data().toString(), QString()) << k << " " << c;
                }
            }
        form.findChild<QPushButton*>(QStringLiteral("pBotaoOk"))->click();
    }
    impressasVazias("after the test form");
}

// The periodization summary: heart rates and oxygen uptakes at start, threshold and peak; without
// a threshold stage its cells read " - "; without a resting heart rate the first stage's.
TEST_F(SecoesVO2Test, PeriodizationSummary)
{
    testeDeEsforco();
    abre();
    ASSERT_TRUE(imprime({TSecao::Periodizacao}));
    QString r = paginas().value(0);
    EXPECT_TRUE(r.contains(QStringLiteral("Resultados")));
    EXPECT_FALSE(r.contains(QStringLiteral("Zonas de Treinamento")));
    EXPECT_TRUE(temLinha(r, QStringLiteral("Actual HR\\s+70\\s+130\\s+180"))) << r.toStdString();
    EXPECT_TRUE(temLinha(r, QStringLiteral("Predicted HR\\s+-\\s+-\\s+187"))) << r.toStdString();
    EXPECT_TRUE(temLinha(r, QStringLiteral("Actual VO\\s*2?\\s+-\\s+24,0\\s+42,1"))) << r.toStdString();
    EXPECT_TRUE(temLinha(r, QStringLiteral("Fitness Score\\s+Boa"))) << r.toStdString();
    EXPECT_TRUE(temLinha(r, QStringLiteral("2 Min Recovery\\s+120"))) << r.toStdString();
    EXPECT_TRUE(temLinha(r, QStringLiteral("% Peak\\s+VT\\s+57\\b"))) << r.toStdString();

    SqlDireto(folder, QStringLiteral("UPDATE VO2ResEstagios SET UltimoEstagio = 0 WHERE NumeroEstagio = 2;"
                                     "UPDATE VO2Resultados SET FCRepouso = NULL;"));
    dm->pTableVO2Resultados->Refresh();
    dm->pTableVO2ResEstagios->Refresh();
    ASSERT_TRUE(imprime({TSecao::Periodizacao}));
    r = paginas().value(0);
    EXPECT_TRUE(temLinha(r, QStringLiteral("Actual HR\\s+100\\s+-\\s+180"))) << r.toStdString();
    EXPECT_TRUE(temLinha(r, QStringLiteral("Actual VO\\s*2?\\s+-\\s+-\\s+42,1"))) << r.toStdString();
    EXPECT_TRUE(temLinha(r, QStringLiteral("% Peak\\s+VT\\s+-"))) << r.toStdString();
}

// Field and bench tests: their place and test, their duration, the second calculations panel;
// the periodization prints only the heading panels, the stage table and graphs nothing.
TEST_F(SecoesVO2Test, FieldAndBenchTests)
{
    const struct
    {
        int tipo;
        const char* tempoPista;
        const char* tempoCron;
        const char *lugar, *teste, *duracao;
    } casos[] = {
        {2, "NULL", "NULL", "Pista", "Cooper (12 minutos)", "12:00"},
        {3, "NULL", "NULL", "Pista", "Balke (15 minutos)", "15:00"},
        {5, "'10:30'", "NULL", "Pista", "2400 metros", "10:30"},
        {8, "'14:05'", "NULL", "Pista", "3200 metros", "14:05"},
        {9, "NULL", "NULL", "Banco", "Katch e McArdle", "03:00"},
        {10, "NULL", "'02:45'", "Banco", "Nagle", "02:45"},
    };
    testeDeEsforco(2);
    abre();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.teste);
        SqlDireto(folder, QStringLiteral("UPDATE VO2Resultados SET TipoTeste = %1, TempoPista = %2, TempoCron = %3;")
                              .arg(c.tipo)
                              .arg(QLatin1String(c.tempoPista), QLatin1String(c.tempoCron)));
        dm->pTableVO2Resultados->Refresh();
        ASSERT_TRUE(imprime({TSecao::ResultadosVO2, TSecao::RegistrosVO2, TSecao::GraficosVO2, TSecao::Periodizacao}));
        const QStringList p = paginas();
        ASSERT_EQ(p.size(), 2);
        EXPECT_TRUE(temLinha(p[0], QStringLiteral("Teste:\\s+%1\\s+Protocolo:\\s+%2").arg(QLatin1String(c.lugar), QRegularExpression::escape(QString::fromUtf8(c.teste)))))
            << p[0].toStdString();
        EXPECT_TRUE(temLinha(p[0], QStringLiteral("Duração \\(min\\)\\s+%1").arg(QLatin1String(c.duracao)))) << p[0].toStdString();
        EXPECT_TRUE(temLinha(p[0], QStringLiteral("FAI \\(%\\)\\s+-9,35"))) << p[0].toStdString();
        EXPECT_TRUE(temLinha(p[0], QStringLiteral("FC do teste \\(bpm\\)\\s+155"))) << p[0].toStdString();
        EXPECT_TRUE(p[0].contains(QStringLiteral("Zonas de Treinamento")));
        EXPECT_TRUE(p[1].contains(QStringLiteral("Dados da Avaliação")));
        for (const char* t : {"Resultados", "Actual HR", "Cálculos", "Estágios", "Gráficos"})
            EXPECT_FALSE(p[1].contains(QString::fromUtf8(t))) << t;
    }
}

// The ergometer is stored as a Portuguese word; the exam panel prints it in the language of the
// run, as the test form shows it.
TEST_F(SecoesVO2Test, TheErgometerIsPrintedInTheLanguageOfTheRun)
{
    const struct
    {
        const char* guardado;
        int idioma;
        const char* linha;
    } casos[] = {
        {"Esteira", 1, "Test:\\s+Treadmill\\s+Protocol:"},
        {"Bicicleta", 1, "Test:\\s+Cycle Ergometer\\s+Protocol:"},
        {"Esteira", 0, "Teste:\\s+Esteira\\s+Protocolo:"},
    };
    testeDeEsforco();
    abre();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linha);
        SqlDireto(folder, QStringLiteral("UPDATE VO2Resultados SET Ergometro = '%1';").arg(QLatin1String(c.guardado)));
        dm->pTableVO2Resultados->Refresh();
        dm->pIvDictionary->SetActiveLanguage(c.idioma);
        const bool impresso = imprime({TSecao::ResultadosVO2});
        dm->pIvDictionary->SetActiveLanguage(0);
        ASSERT_TRUE(impresso);
        const QString p = paginas().value(0);
        EXPECT_TRUE(temLinha(p, QString::fromLatin1(c.linha))) << p.toStdString();
    }
}

TEST_F(SecoesVO2Test, NoTestPrintsNoTestPage)
{
    testeDeEsforco(0);
    abre();
    ASSERT_TRUE(imprime({TSecao::Anamnese, TSecao::ResultadosVO2, TSecao::RegistrosVO2, TSecao::GraficosVO2, TSecao::Periodizacao}));
    const QStringList p = paginas();
    ASSERT_EQ(p.size(), 1);
    EXPECT_TRUE(p[0].contains(QStringLiteral("Tabagismo")));
}

// The stage table: every stage, or the recorded ones (an empty mark counts as recorded); speeds
// and grades with at most two decimals, nothing for an empty one; the marked stages in their
// colours.
TEST_F(SecoesVO2Test, StageTableWithItsMarkedRows)
{
    testeDeEsforco();
    abre();
    ASSERT_TRUE(imprime({TSecao::RegistrosVO2}));
    QStringList p = paginas();
    ASSERT_EQ(p.size(), 1);
    const QString& t = p[0];
    EXPECT_TRUE(t.contains(QStringLiteral("Estágios")));
    EXPECT_TRUE(t.contains(QStringLiteral("km/h")));
    EXPECT_TRUE(t.contains(QStringLiteral("Inclinação")));
    for (const char* linha : {"1\\s+03:00\\s+2,7\\s+10\\s+100", "2\\s+06:00\\s+4\\s+12\\s+130", "3\\s+09:00\\s+5,5\\s+14\\s+150",
                              "4\\s+12:00\\s+6,8\\s+16\\s+180", "5\\s+14:00\\s+2\\s+120"})
        EXPECT_TRUE(temLinha(t, QString::fromUtf8(linha))) << linha << "\n" << t.toStdString();
    // Rows under the header, subject and exam panels and the table's title, 15 units each.
    const QImage pagina = imagemDaPagina(1);
    const QColor cores[] = {Qt::white, QColor(0, 128, 0), Qt::white, QColor(255, 0, 0), QColor(255, 255, 0)};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(PixelsDaCor(pagina, cores[i], QRect(3, 70 + 60 + 60 + 41 + 15 * i + 4, 3, 6), 50), 18) << "row " << i + 1;

    cfg.VerEstagios = 1;
    ASSERT_TRUE(imprime({TSecao::RegistrosVO2}));
    p = paginas();
    ASSERT_EQ(p.size(), 1);
    EXPECT_FALSE(temLinha(p[0], QStringLiteral("3\\s+09:00"))) << p[0].toStdString();
    EXPECT_TRUE(temLinha(p[0], QStringLiteral("4\\s+12:00"))) << p[0].toStdString();
}

// A cycle test shows the load instead of speed and grade; a long table goes on over pages with
// its title again after the subject and exam panels.
TEST_F(SecoesVO2Test, CycleStageTableOverPages)
{
    testeDeEsforco(1, QStringLiteral("Bicicleta"));
    QString sql;
    for (int i = 6; i <= 40; ++i)
        sql += QStringLiteral("INSERT INTO VO2ResEstagios (NumeroExame, NumeroEstagio, Tempo, Velocidade, FC, UltimoEstagio, Registro) "
                              "VALUES (5, %1, '%2:00', %3, 100, 0, 1);")
                   .arg(i)
                   .arg(i + 10)
                   .arg(i * 25);
    SqlDireto(folder, sql);
    abre();
    ASSERT_TRUE(imprime({TSecao::RegistrosVO2}));
    const QStringList p = paginas();
    ASSERT_EQ(p.size(), 2);
    for (const QString& pagina : p) {
        EXPECT_TRUE(pagina.contains(QStringLiteral("Carga (W)")));
        EXPECT_FALSE(pagina.contains(QStringLiteral("Inclinação")));
        EXPECT_EQ(pagina.count(QStringLiteral("Dados do Avaliado")), 1);
    }
    EXPECT_TRUE(temLinha(p[0], QStringLiteral("4\\s+12:00\\s+6,8\\s+180")));
    EXPECT_TRUE(temLinha(p[1], QStringLiteral("40\\s+50:00\\s+1000\\s+100"))) << p[1].toStdString();
}

// The four graphs with their axes; the threshold's dashed blue line only with a threshold; the
// stages after the peak left out of the axes.
TEST_F(SecoesVO2Test, FourStageGraphs)
{
    testeDeEsforco();
    abre();
    MessageRecorder mensagens;
    ASSERT_TRUE(imprime({TSecao::GraficosVO2}));
    EXPECT_EQ(mensagens.count(), 0);
    QStringList p = paginas();
    ASSERT_EQ(p.size(), 1);
    const QString& g = p[0];
    for (const char* t : {"Gráficos", "Tempo (min)", "VE (l/min)", "FC (bmp)", "Potência (W)"})
        EXPECT_TRUE(g.contains(QString::fromUtf8(t))) << t << "\n" << g.toStdString();
    // Time from 3 to 12 minutes, 5 % on each side: its last number 12,45; with the recovery
    // at 14 it would be 14,55.
    EXPECT_TRUE(g.contains(QStringLiteral("12,4")) || g.contains(QStringLiteral("12,5"))) << g.toStdString();
    EXPECT_FALSE(g.contains(QStringLiteral("14,5")) || g.contains(QStringLiteral("14,6"))) << g.toStdString();
    const QRect graficos(0, 70 + 60 + 60 + 15, 504, 445);
    EXPECT_GT(PixelsDaCor(imagemDaPagina(1), QColor(0, 0, 255), graficos, 50), 20);
    EXPECT_GT(PixelsDaCor(imagemDaPagina(1), QColor(0, 128, 0), graficos, 50), 50);

    SqlDireto(folder, QStringLiteral("UPDATE VO2ResEstagios SET UltimoEstagio = 0 WHERE NumeroEstagio = 2;"));
    dm->pTableVO2ResEstagios->Refresh();
    ASSERT_TRUE(imprime({TSecao::GraficosVO2}));
    EXPECT_EQ(PixelsDaCor(imagemDaPagina(1), QColor(0, 0, 255), graficos, 50), 0);
}

// A stage without VE breaks the printed VE line there (the screen bridges it): of the three
// segments up to the peak only the last is drawn.
TEST_F(SecoesVO2Test, StageWithoutVentilationBreaksTheLine)
{
    testeDeEsforco();
    abre();
    // The time and VE graph, below the header, subject and exam panels and the title bar.
    const QRect veTempo(6, 70 + 60 + 60 + 20, 244, 214);
    ASSERT_TRUE(imprime({TSecao::GraficosVO2}));
    const int inteira = PixelsDaCor(imagemDaPagina(1), QColor(0, 128, 0), veTempo, 50);
    ASSERT_GT(inteira, 100);
    SqlDireto(folder, QStringLiteral("UPDATE VO2ResEstagios SET VE = NULL WHERE NumeroEstagio = 2;"));
    dm->pTableVO2ResEstagios->Refresh();
    ASSERT_TRUE(imprime({TSecao::GraficosVO2}));
    const int partida = PixelsDaCor(imagemDaPagina(1), QColor(0, 128, 0), veTempo, 50);
    EXPECT_LT(partida, inteira / 2) << partida << " of " << inteira;
    EXPECT_GT(partida, inteira / 5) << partida << " of " << inteira;
}

// Each section steps the progress bar through its own positions; the stage table a step a stage.
TEST_F(SecoesVO2Test, EachSectionStepsItsProgress)
{
    testeDeEsforco();
    abre();
    const struct
    {
        TSecao secao;
        QList<int> passos;
    } casos[] = {
        {TSecao::ResultadosVO2, {10, 20, 50, 80, 100, 0}},
        {TSecao::RegistrosVO2, {10, 20, 16, 33, 50, 66, 83, 100, 0}},
        {TSecao::GraficosVO2, {10, 20, 50, 80, 100, 0}},
        {TSecao::Periodizacao, {10, 20, 50, 80, 100, 0}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(passosDoProgresso(c.secao), c.passos) << DefinicaoDaSecao(c.secao).Valor;
}

} // namespace

namespace {

// A stage time whose minutes or seconds are not a number counts that part as 0: the stage stays
// on the time graphs. Stage 1's time against the others' 6, 9 and 12 minutes: the time axes run
// from the smallest time less 5 % of the range (12 - smallest) in five divisions, one decimal.
TEST_F(SecoesVO2Test, StageTimesWithPartsThatAreNotNumbers)
{
    const struct
    {
        const char* tempo;
        const char* eixo; // the time axis' six labels
    } casos[] = {
        {"ab:40", "0[.,]1 2[.,]6 5[.,]1 7[.,]6 10[.,]1 12[.,]6"},  // 2/3 minute
        {"  :40", "0[.,]1 2[.,]6 5[.,]1 7[.,]6 10[.,]1 12[.,]6"},  // half typed
        {"02:xx", "1[.,]5 3[.,]7 5[.,]9 8[.,]1 10[.,]3 12[.,]5"},  // 2 minutes
        {"xx:yy", "-0[.,]6 2[.,]0 4[.,]7 7[.,]3 10[.,]0 12[.,]6"}, // 0 minutes
        {"04:30", "4[.,]1 5[.,]8 7[.,]4 9[.,]1 10[.,]7 12[.,]4"},  // a whole time, 4.5 minutes
    };
    testeDeEsforco();
    abre();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tempo);
        SqlDireto(folder, QStringLiteral("UPDATE VO2ResEstagios SET Tempo = '%1' WHERE NumeroEstagio = 1;").arg(QLatin1String(c.tempo)));
        dm->pTableVO2ResEstagios->Refresh();
        ASSERT_TRUE(imprime({TSecao::GraficosVO2}));
        const QString g = paginas().value(0).simplified();
        // Three graphs have the time axis.
        EXPECT_EQ(g.count(QRegularExpression(QString::fromLatin1(c.eixo))), 3) << g.toStdString();
    }
}

} // namespace

namespace {

// The online test's recovery speed is the settings' 3.0 km/h converted into the mph of the
// protocol (1.8641 mph), shown by the test with one decimal: the printed recovery row shows it
// so too, like the protocol's speeds beside it; the other rows keep their two decimals at most.
TEST_F(SecoesVO2Test, RecoverySpeedWithTheOneDecimalTheTestShowed)
{
    testeDeEsforco();
    SqlDireto(folder, QStringLiteral("UPDATE VO2Resultados SET TipoVelProtocolo = 'mph';"
                                     "UPDATE VO2ResEstagios SET Velocidade = 1.7 WHERE NumeroEstagio = 1;"
                                     "UPDATE VO2ResEstagios SET Velocidade = 2.75 WHERE NumeroEstagio = 2;"
                                     "UPDATE VO2ResEstagios SET Velocidade = %1, Elevacao = 2.55 WHERE NumeroEstagio = 5;")
                          .arg(3.0 * 0.62137119008106276696, 0, 'g', 17));
    abre();
    ASSERT_TRUE(imprime({TSecao::RegistrosVO2}));
    const QString t = paginas().value(0);
    EXPECT_TRUE(t.contains(QStringLiteral("mph"))) << t.toStdString();
    for (const char* linha : {"1\\s+03:00\\s+1,7\\s+10\\s+100", "2\\s+06:00\\s+2,75\\s+12\\s+130", "5\\s+14:00\\s+1,9\\s+2,55\\s+120"})
        EXPECT_TRUE(temLinha(t, QString::fromUtf8(linha))) << linha << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("1,86"))) << t.toStdString();
}

} // namespace
