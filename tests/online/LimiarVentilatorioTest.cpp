// The ventilatory threshold: the analysis as tables of cases (rows counted, zone limits with >=
// and >, stored marks, nearest rows, lines, the marking state machine), then the form on stored
// samples in a real database: automatic placement, hand marking and its errors, OK and Cancel.
#include "ArquivosHostis.h"
#include "AvaliacaoDeTeste.h"
#include "DataModuleKelvanu.h"
#include "Dictionary.h"
#include "LimiarVentilatorio.h"
#include "MessageRecorder.h"
#include "TempDir.h"
#include "PeriodizacaoFalsa.h"
#include "ModuloDeDados.h"
#include "Disposicao.h"
#include "SqlDireto.h"
#include "TVE.h"
#include "dvlGraph.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace limiar;

namespace {

// Builds test rows: row i is stage i + 1, half a minute after the one before, with VE 20 + 3i and
// VO2 10 + i; codigos fills UltimoEstagio, with 0 where it runs short.
QVector<TLinha> Linhas(const QVector<int>& fcs, const QVector<int>& codigos = {})
{
    QVector<TLinha> r;
    for (int i = 0; i < fcs.size(); ++i) {
        TLinha l;
        l.NumeroEstagio = i + 1;
        // Minutes are (i + 1) / 2, and odd stages get 30 seconds: row 0 is "00:30", row 1 "01:00",
        // row 2 "01:30".
        l.Tempo = QStringLiteral("%1:%2").arg((i + 1) / 2, 2, 10, QLatin1Char('0')).arg((i + 1) % 2 ? 30 : 0, 2, 10, QLatin1Char('0'));
        l.FC = fcs[i];
        l.VE = 20 + 3 * i;
        l.VO2 = 10 + i;
        l.UltimoEstagio = i < codigos.size() ? codigos[i] : 0;
        r << l;
    }
    return r;
}

TEST(LimiarVentilatorio, RowsAreCountedUpToThePeakOrTheRecoveryRow)
{
    struct Caso
    {
        QVector<int> codigos;
        int esperado;
    };
    // A 1 ends the count with its row included: {0,0,1,0,0} counts 3. A 4 ends it before its row:
    // {0,4,1,0,0} counts only 1. A 2 does not stop the count, so {0,2,0,1,4} counts 4; no rows
    // count 0.
    const Caso casos[] = {
        {{0, 0, 0, 0, 0}, 5},
        {{0, 0, 1, 0, 0}, 3},
        {{0, 4, 1, 0, 0}, 1},
        {{0, 2, 0, 1, 4}, 4},
        {{}, 0},
    };
    for (const Caso& c : casos) {
        QVector<int> fcs(c.codigos.size(), 100);
        EXPECT_EQ(ContarEstagios(Linhas(fcs, c.codigos)), c.esperado);
    }
}

TEST(LimiarVentilatorio, RowTimesAndVentilationAreReadAsStored)
{
    EXPECT_FLOAT_EQ(MinutosDaLinha(QStringLiteral("02:30")), 2.5f);
    // An unreadable minutes part reads as 0 minutes.
    EXPECT_FLOAT_EQ(MinutosDaLinha(QStringLiteral("xx:30")), 0.0f);
    // Halves go to the even whole number: 20.5 gives 20, 21.5 gives 22.
    EXPECT_EQ(ArredondaVE(20.5), 20);
    EXPECT_EQ(ArredondaVE(21.5), 22);
    EXPECT_EQ(ArredondaVE(21.4), 21);
    QVector<TLinha> l = Linhas({100, 120, 140, 160, 150}, {0, 2, 0, 1, 4});
    l[0].PontoMarcado = 1;
    l[2].PontoMarcado = 2;
    // With codes {0,2,0,1,4} four rows count; the 2 on stage 2 is the stored threshold,
    // PontoMarcado 1 and 2 on stages 1 and 3 the stored start and end; peak row 3 gives FC 160 and
    // VO2 10 + 3, and the row coded 4 gives the recovery rate 150.
    const TAnalise a = Analisar(l);
    EXPECT_EQ(a.NumEstagios, 4);
    EXPECT_EQ(a.LimiarGravado, 2);
    EXPECT_EQ(a.InicioGravado, 1);
    EXPECT_EQ(a.FinalGravado, 3);
    EXPECT_EQ(a.FCPico, 160);
    EXPECT_DOUBLE_EQ(a.VO2Pico, 13);
    ASSERT_TRUE(a.FCRecuperacao.has_value());
    EXPECT_EQ(*a.FCRecuperacao, 150);
}

TEST(LimiarVentilatorio, ZoneLimitsReachAtShowingAndPassAfterAnEdit)
{
    // 220 - 30 = 190; 50 % = 95; 80 % = 152.
    const QVector<int> fcs{90, 95, 110, 130, 152, 170};
    // The start is the first row at or above the limit: row 1 holds exactly 95; 95 % is 180.5,
    // above every row, so there is none.
    EXPECT_EQ(InicioDaZona(fcs, 50, 190), 1);
    EXPECT_FALSE(InicioDaZona(fcs, 95, 190).has_value());
    EXPECT_EQ(FimDaZona(fcs, 80, 190, false), 3) << "at showing a heart rate equal to the limit ends the zone before it";
    EXPECT_EQ(FimDaZona(fcs, 80, 190, true), 4) << "after an edit the zone ends at that row";
    // 99 % is 188.1, passed by no row, so the zone runs to the last row; 10 % is 19, below every
    // row, which gives 0.
    EXPECT_EQ(FimDaZona(fcs, 99, 190, true), 5);
    EXPECT_EQ(FimDaZona(fcs, 10, 190, true), 0);
    struct Caso
    {
        int esquerda, direita;
        bool valida;
        int inicio, fim;
    };
    // The search zone takes its end as after an edit, so 152 stays in, and is valid only with the
    // end at least two rows after the start: 50 and 80 give rows 1 and 4, 55 % is 104.5 and starts
    // at row 2, 60 % is 114 and starts at row 3, only one row before the end.
    const Caso casos[] = {
        {50, 80, true, 1, 4},
        {50, 57, false, 1, 2}, // 108.3: ends at row 2, only one row after the start
        {95, 99, false, 0, 0},
        {55, 80, true, 2, 4},
        {60, 80, false, 3, 4}, // the end one row after the start
    };
    for (const Caso& c : casos) {
        const TZona z = CalcularZonaDeBusca(fcs, c.esquerda, c.direita, 190);
        EXPECT_EQ(z.Valida, c.valida) << c.esquerda << " " << c.direita;
        if (z.Valida) {
            EXPECT_EQ(z.Inicio, c.inicio);
            EXPECT_EQ(z.Fim, c.fim);
        }
    }
}

TEST(LimiarVentilatorio, StoredMarksWinOverTheZoneUnlessTheyNameNoRow)
{
    TAnalise a = Analisar(Linhas(QVector<int>(10, 120)));
    // With no stored marks the points are the zone's ends and the row halfway, (2 + 8) / 2 = 5.
    EXPECT_EQ(PosicionarPontos(a, 2, 8), (std::array<int, 3>{2, 5, 8}));
    a.LimiarGravado = 5;
    EXPECT_EQ(PosicionarPontos(a, 2, 8), (std::array<int, 3>{2, 4, 8})) << "a stored threshold at stage 5 is row 4";
    a.InicioGravado = 1;
    a.FinalGravado = 10;
    // Stored marks are stage numbers: start stage 1 is row 0 and end stage 10 is row 9, the last
    // of the ten rows.
    EXPECT_EQ(PosicionarPontos(a, 2, 8), (std::array<int, 3>{0, 4, 9}));
    // Threshold stage 40 and end stage 11 name no row, so the end falls back to the zone's 8 and
    // the threshold to halfway, (0 + 8) / 2 = 4.
    a.LimiarGravado = 40;
    a.FinalGravado = 11;
    EXPECT_EQ(PosicionarPontos(a, 2, 8), (std::array<int, 3>{0, 4, 8})) << "marks beyond the rows are ignored";
}

TEST(LimiarVentilatorio, TheNearestRowAndPoint)
{
    const QVector<float> t{0.5f, 1.0f, 1.5f, 2.0f};
    struct Caso
    {
        double x;
        int linha;
    };
    // Times are half a minute apart, so 0.7 stays on row 0, 0.75, exactly between rows 0 and 1,
    // goes to row 1, and anything past the last time is row 3.
    const Caso casos[] = {{0, 0}, {0.7, 0}, {0.75, 1}, {0.8, 1}, {1.9, 3}, {9, 3}};
    for (const Caso& c : casos)
        EXPECT_EQ(LinhaMaisProxima(t, c.x), c.linha) << c.x;
    const TAnalise a = Analisar(Linhas(QVector<int>(6, 120)));
    // The rows' own positions are found exactly: (0.5, 20) is row 0, the first point, and (1.5,
    // 26) is row 2, the second; (99, 99) is nearest the last point, on row 4.
    EXPECT_EQ(PontoMaisProximo(a, {0, 2, 4}, 0.5, 20), 0);
    EXPECT_EQ(PontoMaisProximo(a, {0, 2, 4}, 1.5, 26), 1);
    EXPECT_EQ(PontoMaisProximo(a, {0, 2, 4}, 99, 99), 2);
}

TEST(LimiarVentilatorio, LinesKeepTheirValuesOverEqualTimesAndScalesAreNeverZero)
{
    TAnalise a = Analisar(Linhas({100, 110, 120}));
    TReta r;
    // Rows 0 and 1 are at 0.5 and 1.0 minutes with VE 20 and 23, so the slope is 3 / 0.5 = 6 and
    // the line crosses time 0 at 17.
    AjustaReta(a, 0, 1, r);
    EXPECT_DOUBLE_EQ(r.Inclinacao, 6.0); // 3 l/min in half a minute
    EXPECT_DOUBLE_EQ(r.Intercepto, 20 - 6.0 * 0.5);
    // Two rows at the same time give no slope, and the line from the previous call is kept.
    a.Tempos[2] = a.Tempos[1];
    const TReta antes = r;
    AjustaReta(a, 1, 2, r);
    EXPECT_DOUBLE_EQ(r.Inclinacao, antes.Inclinacao);
    // Whole litres a division, never 0, and the highest VE always on the graph's four divisions.
    const struct
    {
        double maior;
        double escala;
    } escalas[] = {{0.0, 1}, {1.0, 1}, {13, 4}, {14, 4}, {16, 4}, {16.5, 5}, {100, 25}};
    for (const auto& c : escalas) {
        EXPECT_DOUBLE_EQ(EscalaVE(c.maior, 4), c.escala) << c.maior;
        EXPECT_GE(4 * EscalaVE(c.maior, 4), c.maior) << c.maior;
    }
}

TEST(LimiarVentilatorio, TheMarkingStatesAsATable)
{
    // Hand marking on five rows.
    struct Passo
    {
        char evento; // 'm' move, 'u' mouse up
        int linha;
        TMarcacao::TResultado resultado;
        int cliques;
        int pendente;
    };
    // Row 3 is refused as the first point and row 1 accepted; a move onto the first point does
    // nothing, while one elsewhere moves the pending point; the second point is refused before the
    // first and on row 4, the last, and accepted on row 2; the third is refused on the second
    // point and accepted on row 4, which ends marking and sets the pending point back to 0.
    const Passo passos[] = {
        {'m', 2, TMarcacao::Nada, 0, 0},
        {'u', 3, TMarcacao::ErroPrimeiro, 0, 0},
        {'u', 1, TMarcacao::Colocou, 1, 1},
        {'m', 1, TMarcacao::Nada, 1, 1},
        {'m', 3, TMarcacao::Moveu, 1, 1},
        {'u', 1, TMarcacao::ErroAntesDoPrimeiro, 1, 1},
        {'u', 4, TMarcacao::ErroSegundo, 1, 1},
        {'u', 2, TMarcacao::Colocou, 2, 2},
        {'m', 4, TMarcacao::Moveu, 2, 2},
        {'u', 2, TMarcacao::ErroTerceiro, 2, 2},
        {'u', 4, TMarcacao::Concluiu, 3, 0},
        {'m', 3, TMarcacao::Nada, 3, 0},
    };
    TMarcacao m;
    m.NumEstagios = 5;
    m.IniciaMarcacaoManual();
    const TAnalise a = Analisar(Linhas(QVector<int>(5, 120)));
    for (const Passo& p : passos) {
        SCOPED_TRACE(std::string(1, p.evento) + std::to_string(p.linha));
        EXPECT_EQ(p.evento == 'm' ? m.Move(p.linha) : m.Solta(p.linha), p.resultado);
        EXPECT_EQ(m.Cliques, p.cliques);
        EXPECT_EQ(m.PontoPendente, p.pendente);
    }
    // After the third point the limits open to the whole range, rows 0 to 4, for later drags.
    EXPECT_EQ(m.Pontos, (std::array<int, 3>{1, 2, 4}));
    EXPECT_FALSE(m.ModoMarcacao);
    EXPECT_EQ(m.LimiteInicio, 0);
    EXPECT_EQ(m.LimiteFinal, 4);
    // Ready: a press picks the nearest point, a drag stays between its neighbours and limits.
    EXPECT_EQ(m.Pressiona(a, a.Tempos[2], a.VEs[2]), TMarcacao::Nada);
    // The press lands on row 2's own time and VE, where the threshold point is, so the drag begins
    // on point 1.
    ASSERT_TRUE(m.Arrastando);
    EXPECT_EQ(m.PontoArrastado, 1);
    EXPECT_EQ(m.Move(4), TMarcacao::Nada) << "onto the end point";
    EXPECT_EQ(m.Move(3), TMarcacao::Moveu);
    EXPECT_TRUE(m.LimiarArrastado);
    EXPECT_EQ(m.Move(1), TMarcacao::Nada) << "onto the start point";
    m.Solta(0);
    EXPECT_FALSE(m.Arrastando);
    // With the start limit raised to row 1, row 0 is out of reach for the start point, which the
    // press at time 0 picks.
    m.LimiteInicio = 1;
    m.Pressiona(a, 0, 0);
    EXPECT_EQ(m.PontoArrastado, 0);
    EXPECT_EQ(m.Move(0), TMarcacao::Nada) << "before the zone's start";
    // Fewer than three rows: nothing reacts.
    TMarcacao inativa;
    inativa.NumEstagios = 2;
    inativa.IniciaMarcacaoManual();
    EXPECT_EQ(inativa.Solta(0), TMarcacao::Nada);
}

// The form on stored samples.
class FrmVETest : public ModuloDeDados
{
protected:
    void SetUp() override
    {
        ModuloDeDados::SetUp();
        dm->AbreTabelas();
        CriaAvaliacaoDeTeste(dm);
        // The hook makes the configured zone limits 50 % and 80 % for any argument, the numbers
        // the tests' zone rows are worked out from.
        TpFrmVE::LimitesDaConfiguracao = [](int) { return std::pair<int, int>{50, 80}; };
    }
    // The form is destroyed first, while the hook and the data module it was opened with still
    // exist, and the hook is cleared so no later test sees it.
    void TearDown() override
    {
        form.reset();
        TpFrmVE::LimitesDaConfiguracao = nullptr;
        ModuloDeDados::TearDown();
    }
    // Twelve rows half a minute apart; the peak at the last.
    void amostras(const QVector<int>& fcs, const QVector<int>& codigos = {})
    {
        // Rows go through the data module's table for exam 7, all with PontoMarcado 0, so only the
        // tests that write marks have any.
        TTable* t = dm->pTableVO2ResEstagios;
        const QVector<TLinha> l = Linhas(fcs, codigos);
        for (const TLinha& x : l) {
            t->Append();
            t->FieldByName(QStringLiteral("NumeroExame"))->SetAsInteger(7);
            t->FieldByName(QStringLiteral("NumeroEstagio"))->SetAsInteger(x.NumeroEstagio);
            t->FieldByName(QStringLiteral("Tempo"))->SetAsString(x.Tempo);
            t->FieldByName(QStringLiteral("FC"))->SetAsInteger(x.FC);
            t->FieldByName(QStringLiteral("VE"))->SetAsFloat(x.VE);
            t->FieldByName(QStringLiteral("VO2Obtido"))->SetAsFloat(x.VO2);
            t->FieldByName(QStringLiteral("UltimoEstagio"))->SetAsInteger(x.UltimoEstagio);
            t->FieldByName(QStringLiteral("PontoMarcado"))->SetAsInteger(0);
            t->Post();
        }
    }
    void abre()
    {
        form = std::make_unique<TpFrmVE>();
        form->show();
    }
    // Reads the codes and marks straight from the database file, read-only and ordered by stage,
    // so what OK or Cancel stored is checked rather than the table's rows.
    QList<std::pair<int, int>> marcas()
    {
        QList<std::pair<int, int>> r;
        ConsultaDireta(folder,
                       QStringLiteral("SELECT UltimoEstagio, PontoMarcado FROM VO2ResEstagios WHERE NumeroExame = 7 ORDER BY NumeroEstagio"),
                       SQLITE_OPEN_READONLY, [&](sqlite3_stmt* st) { r.append({sqlite3_column_int(st, 0), sqlite3_column_int(st, 1)}); });
        return r;
    }
    // A mouse position on the graph over row i.
    QPoint sobre(int i)
    {
        // Works only once abre has run, since the positions come from the open form's analysis.
        TdvlGraph* g = form->findChild<TdvlGraph*>(QStringLiteral("pGraphVETempo"));
        return {g->RealX2Canvas(form->Analise.Tempos[i]), g->RealY2Canvas(form->Analise.VEs[i])};
    }
    std::unique_ptr<TpFrmVE> form;
};

TEST_F(FrmVETest, PointsArePlacedInTheZoneAndStoredOnOk)
{
    // 50 % of 190 is 95, 80 % is 152.
    amostras({80, 90, 100, 110, 120, 130, 140, 150, 152, 160, 170, 180}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    MessageRecorder mensagens;
    abre();
    EXPECT_EQ(mensagens.count(), 0);
    EXPECT_EQ(form->NumEstagios(), 12);
    // Row 2 (100) is the first at or above 95 and row 8 equals 152, so at showing the zone is rows
    // 2 to 7 and the threshold lands halfway, (2 + 7) / 2 = 4.
    EXPECT_EQ(form->Marcacao.LimiteInicio, 2);
    EXPECT_EQ(form->Marcacao.LimiteFinal, 7);
    EXPECT_EQ(form->Pontos(), (std::array<int, 3>{2, 4, 7}));
    EXPECT_EQ(form->Celula(2, 1), QStringLiteral("120"));
    EXPECT_EQ(form->Celula(3, 2), QStringLiteral("190"));
    EXPECT_EQ(form->Celula(3, 1), QStringLiteral("180"));
    EXPECT_EQ(form->Celula(1, 1), QStringLiteral("80"));
    // VO2 is 14 at the threshold row 4 and 21 at the peak row 11, so the field shows 66, the
    // truncated percentage.
    EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("EdPeakVT"))->text(), QString::number(int(14.0 / 21 * 100)));
    EXPECT_EQ(form->MarcadorDesenhado, (std::array<int, 3>{2, 4, 7}));
    // The graph, its instructions and the three groups of values are all seen whole.
    QWidget* pagina = form->findChild<QWidget*>(QStringLiteral("pTsVT"));
    QList<QWidget*> controles;
    for (const char* nome : {"pShapeMsg", "pGraphVETempo", "pGroupBoxInicio", "pGroupBoxLimiar", "pGroupBoxFinal"})
        controles << form->findChild<QWidget*>(QString::fromLatin1(nome));
    CadaUmEmSeuLugar(controles, pagina->rect());

    // Dragging the threshold two rows later.
    TdvlGraph* g = form->findChild<TdvlGraph*>(QStringLiteral("pGraphVETempo"));
    // The drag starts on the threshold's own position and ends over row 6; Celula(2, 1) then shows
    // row 6's 140.
    QTest::mousePress(g, Qt::LeftButton, {}, sobre(4));
    QTest::mouseMove(g, sobre(6));
    QTest::mouseRelease(g, Qt::LeftButton, {}, sobre(6));
    EXPECT_EQ(form->Pontos()[1], 6);
    EXPECT_TRUE(form->Alterado);
    EXPECT_TRUE(dm->LimiarAlterado);
    EXPECT_EQ(form->Celula(2, 1), QStringLiteral("140"));

    form->pBotaoOk->click();
    // After OK the start mark 1 is on row 2, the threshold code 2 on row 6 and the end mark 2 on
    // row 7, and the peak's code 1 stays on row 11.
    QList<std::pair<int, int>> m = marcas();
    ASSERT_EQ(m.size(), 12);
    EXPECT_EQ(m[2].second, 1);
    EXPECT_EQ(m[6].first, 2);
    EXPECT_EQ(m[7].second, 2);
    EXPECT_EQ(m[11].first, 1);
    int inf = 0, sup = 0;
    QVariant classe;
    ConsultaDireta(folder, QStringLiteral("SELECT LimiteInferior, LimiteSuperior, AptidaoCardioresp FROM VO2Resultados WHERE NumeroExame = 7"),
                   SQLITE_OPEN_READONLY, [&](sqlite3_stmt* st) {
                       inf = sqlite3_column_int(st, 0);
                       sup = sqlite3_column_int(st, 1);
                       if (sqlite3_column_type(st, 2) != SQLITE_NULL)
                           classe = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
                   });
    // The stored limits are the hook's 50 and 80.
    EXPECT_EQ(inf, 50);
    EXPECT_EQ(sup, 80);
    EXPECT_TRUE(dm->AvaliacaoAlterada);

    // Opened again: the stored marks place the points and the limits come from the result row.
    form.reset();
    abre();
    // The stored marks, not the zone, now put the threshold on row 6.
    EXPECT_EQ(form->Pontos(), (std::array<int, 3>{2, 6, 7}));
}

// The graph's title and the values at the three points read in the user's language.
TEST_F(FrmVETest, TheGraphAndThePointValuesAreInTheUsersLanguage)
{
    amostras({80, 90, 100, 110, 120, 130, 140, 150, 152, 160, 170, 180}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    struct TCaso
    {
        int idioma;
        const char* titulo;
        const char* fc;
    };
    // Language 0 gives the Portuguese texts and 1 the English ones; the label shows the threshold
    // row's heart rate, 120.
    for (const TCaso& c : {TCaso{0, "VE x Tempo", "FC: 120"}, TCaso{1, "VE x Time", "HR: 120"}}) {
        SCOPED_TRACE(c.idioma);
        dm->pIvDictionary->SetActiveLanguage(c.idioma);
        MessageRecorder mensagens;
        abre();
        EXPECT_EQ(form->findChild<TdvlGraph*>(QStringLiteral("pGraphVETempo"))->Title(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("pLabelFC2"))->text(), QString::fromUtf8(c.fc));
        form.reset();
    }
    // Language 0 is set back so later tests read the default texts.
    dm->pIvDictionary->SetActiveLanguage(0);
}

TEST_F(FrmVETest, EditedLimitsAreCheckedInOrder)
{
    amostras({80, 90, 100, 110, 120, 130, 140, 150, 152, 160, 170, 180}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    MessageRecorder mensagens;
    abre();
    auto* esq = form->findChild<QLineEdit*>(QStringLiteral("pEditLimitLeft"));
    auto* dir = form->findChild<QLineEdit*>(QStringLiteral("pEditLimitRight"));
    struct Caso
    {
        QString esquerda, direita;
        bool esquerdo;
        const char* mensagem; // nullptr: accepted
    };
    const Caso casos[] = {
        {QString(), QStringLiteral("80"), true, "Este campo não pode ser deixado em branco."},
        {QStringLiteral("80"), QStringLiteral("50"), true, "O limite para o início tem que ser menor"},
        {QStringLiteral("94"), QStringLiteral("95"), false, "Com o valor digitado o limite ficará em um ponto inválido."},
        {QStringLiteral("60"), QStringLiteral("80"), true, "ficará antes do limite"},
        {QStringLiteral("50"), QStringLiteral("70"), false, "ficará depois do limite"},
        {QStringLiteral("50"), QStringLiteral("80"), false, nullptr},
    };
    // Cases run in order, each on a fresh message list; esquerdo picks which field's exit is
    // checked, and each refused case must raise exactly one message captioned "Erro" that holds
    // its text.
    for (const Caso& c : casos) {
        mensagens.clear();
        esq->setText(c.esquerda);
        dir->setText(c.direita);
        const bool aceito = c.esquerdo ? form->pEditLimitLeftExit() : form->pEditLimitRightExit();
        EXPECT_EQ(aceito, c.mensagem == nullptr) << c.esquerda.toStdString() << " " << c.direita.toStdString();
        if (c.mensagem) {
            ASSERT_EQ(mensagens.count(), 1);
            EXPECT_TRUE(mensagens.last().text.contains(QString::fromUtf8(c.mensagem))) << mensagens.last().text.toStdString();
            EXPECT_EQ(mensagens.last().caption, QStringLiteral("Erro"));
        }
    }
    // After the edit a heart rate equal to the end limit (152, row 8) is inside the zone.
    EXPECT_EQ(form->Marcacao.LimiteFinal, 8);
}

TEST_F(FrmVETest, HandMarkingWhenTheZoneIsTooNarrowAndItsErrors)
{
    // The heart rate passes 80 % right after reaching 50 %.
    amostras({80, 100, 160, 165, 170}, {0, 0, 0, 0, 1});
    MessageRecorder mensagens;
    abre();
    // Row 1 (100) reaches 95, but row 2 already passes 152, so the zone cannot hold the points and
    // hand marking starts at once.
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_TRUE(mensagens.last().text.contains(QStringLiteral("menor que 2 pontos")));
    EXPECT_TRUE(form->Marcacao.ModoMarcacao);
    TdvlGraph* g = form->findChild<TdvlGraph*>(QStringLiteral("pGraphVETempo"));
    mensagens.clear();
    // Row 4, the last row, is refused as the first point.
    QTest::mouseClick(g, Qt::LeftButton, {}, sobre(4));
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Este é um ponto inválido para o primeiro ponto."));
    // Row 1 becomes the first point; the move then drags the pending second point, which the click
    // on row 2 fixes.
    QTest::mouseClick(g, Qt::LeftButton, {}, sobre(1));
    QTest::mouseMove(g, sobre(2));
    EXPECT_EQ(form->MarcadorDesenhado[1], 2) << "the second point follows the mouse";
    QTest::mouseClick(g, Qt::LeftButton, {}, sobre(2));
    // A click outside the plot area counts as the first row: refused as the third point.
    mensagens.clear();
    QTest::mouseClick(g, Qt::LeftButton, {}, QPoint(1, 1));
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().caption, QStringLiteral("Error"));
    // Row 3 completes the marking, and after hand marking the limit fields show 0 and 100.
    QTest::mouseClick(g, Qt::LeftButton, {}, sobre(3));
    EXPECT_FALSE(form->Marcacao.ModoMarcacao);
    EXPECT_EQ(form->Pontos(), (std::array<int, 3>{1, 2, 3}));
    EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("pEditLimitLeft"))->text(), QStringLiteral("0"));
    EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("pEditLimitRight"))->text(), QStringLiteral("100"));
    EXPECT_TRUE(form->Alterado);
    // Cancel stores nothing.
    form->pBotaoCancelar->click();
    // After Cancel no row may carry the threshold code 2.
    for (const auto& m : marcas())
        EXPECT_NE(m.first, 2);
}

TEST_F(FrmVETest, TooFewRowsShowNothingAndExportNothing)
{
    // The peak's code on row 1 stops the count at two rows, too few for a threshold, so the cells
    // show "--" and the export refuses.
    amostras({100, 120, 150}, {0, 1, 0});
    MessageRecorder mensagens;
    abre();
    EXPECT_EQ(form->NumEstagios(), 2);
    EXPECT_EQ(form->Celula(2, 1), QStringLiteral("--"));
    form->BtExportarClick();
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Não existem dados para exportar"));
    // OK with no threshold leaves the class column NULL.
    form->pBotaoOk->click();
    int nulo = 0;
    ConsultaDireta(folder, QStringLiteral("SELECT AptidaoCardioresp IS NULL FROM VO2Resultados WHERE NumeroExame = 7"),
                   SQLITE_OPEN_READONLY, [&](sqlite3_stmt* st) { nulo = sqlite3_column_int(st, 0); });
    EXPECT_EQ(nulo, 1);
}

TEST_F(FrmVETest, AnEmptyClassIsStoredAsNoValue)
{
    // A score table without a row for the person: no class.
    amostras({80, 90, 100, 110, 120, 130}, {0, 0, 0, 0, 0, 1});
    // The score table is refreshed so the form reads the change made straight in the database.
    SqlDireto(folder, QStringLiteral("DELETE FROM FitnesScore WHERE SEXO = 'M'"));
    dm->pTableFitnessScore->Refresh();
    MessageRecorder mensagens;
    abre();
    // The lookup counts as done although it found nothing, and OK then stores NULL rather than an
    // empty text.
    EXPECT_TRUE(form->FitnessScoreClassificado);
    EXPECT_TRUE(form->findChild<QLineEdit*>(QStringLiteral("pEdFitnessScore"))->text().isEmpty());
    form->pBotaoOk->click();
    int nulo = 0;
    ConsultaDireta(folder, QStringLiteral("SELECT AptidaoCardioresp IS NULL FROM VO2Resultados WHERE NumeroExame = 7"),
                   SQLITE_OPEN_READONLY, [&](sqlite3_stmt* st) { nulo = sqlite3_column_int(st, 0); });
    EXPECT_EQ(nulo, 1);
}

TEST_F(FrmVETest, TheExportWritesTheFileAndTellsThePeriodizationProgram)
{
    amostras({80, 90, 100, 110, 120, 130, 140, 150, 152, 160, 170, 180}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    MessageRecorder mensagens;
    TempDir troca;
    // The fake periodization program listens under a fresh unique name and keeps each notice it
    // gets; the form is pointed at it and at a temporary exchange folder.
    const QString servidor = TPeriodizacaoFalsa::NomeUnico();
    TPeriodizacaoFalsa programa(1);
    ASSERT_TRUE(programa.Abre(servidor));
    abre();
    form->AjustesPeriodizacao.PastaDeTroca = troca.path();
    form->AjustesPeriodizacao.Servidor = servidor;
    form->BtExportarClick();
    ASSERT_TRUE(AteQue([&] { return mensagens.count() > 0; }));
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Dados exportados com sucesso ! \n vá para o programa de periodização"));
    EXPECT_EQ(programa.Avisos, QStringList{QStringLiteral("32789 1 0")});
    QFile arquivo(QDir(troca.path()).filePath(QStringLiteral("Result.dvl")));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    // The file is Latin-1 text with CRLF line ends, and empty lines are dropped before the
    // fourteen are counted.
    const QStringList l = QString::fromLatin1(arquivo.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(l.size(), 14);
    EXPECT_EQ(l[0], QStringLiteral("1"));
    EXPECT_EQ(l[2], QStringLiteral("120"));
    EXPECT_EQ(l[7], QStringLiteral("0"));
    EXPECT_EQ(l.mid(10, 3), (QStringList{QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("2026")}));
    EXPECT_EQ(l[13], QStringLiteral("70.0"));

    // No program listening and none to start: the user is told, the file stays.
    programa.Fecha();
    mensagens.clear();
    form->AjustesPeriodizacao.Programa = QStringLiteral("nenhum-programa-de-periodizacao");
    form->BtExportarClick();
    ASSERT_TRUE(AteQue([&] { return mensagens.count() > 0; }));
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Erro Abrindo periodização, verifique se o programa está instalado corretamente"));
    EXPECT_TRUE(QFile::exists(arquivo.fileName()));

    // A folder that cannot take the file: nothing is called.
    mensagens.clear();
    // In a folder that does not exist the file cannot be created, so no program is called and the
    // message comes at once.
    form->AjustesPeriodizacao.PastaDeTroca = troca.path() + QStringLiteral("/nao-existe");
    form->BtExportarClick();
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Erro na criação do arquivo"));

    // A link in the file's place, leading out of the folder: refused with the reason, and what it
    // leads to is left alone.
    TempDir fora;
    const QString alheio = fora.file(QStringLiteral("kelvano.db"));
    EscreveArquivo(alheio, "a base de dados");
    // The old file is removed so the link can take its name.
    ASSERT_TRUE(QFile::remove(arquivo.fileName()));
    ASSERT_TRUE(CriaLink(alheio, arquivo.fileName()));
    mensagens.clear();
    form->AjustesPeriodizacao.PastaDeTroca = troca.path();
    form->BtExportarClick();
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Erro na criação do arquivo\n\"%1\" é um link simbólico ou não é um arquivo "
                                                    "comum: nada foi gravado.")
                                         .arg(arquivo.fileName()));
    // The file the link leads to keeps its content.
    EXPECT_EQ(LeArquivo(alheio), QByteArray("a base de dados"));
}

// OK leaves one threshold and one search zone, where the points now are: the marks stored
// before are cleared, so that no reader of the rows finds two of them.
TEST_F(FrmVETest, OkReplacesTheStoredMarksWithThePointsAsTheyNowStand)
{
    // Code 2 on row 4 and marks on stages 3 and 8, rows 2 and 7, are written straight to the
    // database, and the refresh makes the form read them.
    amostras({80, 90, 100, 110, 120, 130, 140, 150, 152, 160, 170, 180}, {0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 1});
    SqlDireto(folder, QStringLiteral("UPDATE VO2ResEstagios SET PontoMarcado = 1 WHERE NumeroExame = 7 AND NumeroEstagio = 3"));
    SqlDireto(folder, QStringLiteral("UPDATE VO2ResEstagios SET PontoMarcado = 2 WHERE NumeroExame = 7 AND NumeroEstagio = 8"));
    dm->pTableVO2ResEstagios->Refresh();
    MessageRecorder mensagens;
    abre();
    ASSERT_EQ(form->Pontos(), (std::array<int, 3>{2, 4, 7})) << "placed on the stored marks";
    TdvlGraph* g = form->findChild<TdvlGraph*>(QStringLiteral("pGraphVETempo"));
    const std::pair<int, int> arrastos[] = {{4, 6}, {2, 3}}; // the threshold, then the zone's start
    for (const auto& [de, para] : arrastos) {
        QTest::mousePress(g, Qt::LeftButton, {}, sobre(de));
        QTest::mouseMove(g, sobre(para));
        QTest::mouseRelease(g, Qt::LeftButton, {}, sobre(para));
    }
    // The threshold moved from row 4 to 6 and the start from 2 to 3, while the end stays on 7.
    ASSERT_EQ(form->Pontos(), (std::array<int, 3>{3, 6, 7}));
    form->pBotaoOk->click();
    // (UltimoEstagio, PontoMarcado) of each row: 2 the threshold, 1 and 2 the zone, 1 the peak.
    QList<std::pair<int, int>> esperadas(12, {0, 0});
    // The old threshold code on row 4 and the old start mark on row 2 are gone.
    esperadas[3] = {0, 1};
    esperadas[6] = {2, 0};
    esperadas[7] = {0, 2};
    esperadas[11] = {1, 0};
    EXPECT_EQ(marcas(), esperadas);
}

// A stored class goes to the export file as its code, however it was written: in either case,
// "MEDIO" without its accent too; a text that names no class as -1.
TEST_F(FrmVETest, AStoredClassIsExportedAsItsCode)
{
    amostras({80, 90, 100, 110, 120, 130, 140, 150, 152, 160, 170, 180}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    TempDir troca;
    const struct
    {
        const char* guardado;
        const char* codigo;
    } casos[] = {
        {"RUIM", "0"}, {"Baixo", "1"}, {"MÉDIO", "2"}, {"MEDIO", "2"},
        {"médio", "2"}, {"BOM", "3"}, {"EXCELENTE", "4"}, {"REGULAR", "-1"},
    };
    // Each case writes the class as text straight into the result row and refreshes the table; no
    // program listens or can be started, so only the file is checked, with the code on its ninth
    // line.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.guardado);
        SqlDireto(folder, QStringLiteral("UPDATE VO2Resultados SET AptidaoCardioresp = '%1' WHERE NumeroExame = 7")
                              .arg(QString::fromUtf8(c.guardado)));
        dm->pTableVO2Resultados->Refresh();
        MessageRecorder mensagens;
        abre();
        form->AjustesPeriodizacao.PastaDeTroca = troca.path();
        form->AjustesPeriodizacao.Servidor = TPeriodizacaoFalsa::NomeUnico();
        form->AjustesPeriodizacao.Programa = QStringLiteral("nenhum-programa-de-periodizacao");
        form->BtExportarClick();
        QFile arquivo(QDir(troca.path()).filePath(QStringLiteral("Result.dvl")));
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        const QStringList l = QString::fromLatin1(arquivo.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(l.size(), 14);
        EXPECT_EQ(l[8], QString::fromLatin1(c.codigo));
        form.reset();
        // The file is removed so the next case reads only the file its own export wrote.
        QFile::remove(arquivo.fileName());
    }
}

} // namespace
