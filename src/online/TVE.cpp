/*
 * Runs the ventilatory-threshold dialog, from the stored stage rows of a test to the marks saved
 * back on OK. The constructor wires the graph's mouse and paint callbacks, and the first
 * non-spontaneous show runs FormShow, which reads the rows, builds Analise, fills the results grid
 * and either places the three points or starts manual marking. Mouse handlers feed Marcacao and
 * then call AtualizaOverlays, which picks the rows to draw and fits Reta1/Reta2; the paint
 * callback only reads that state. Every close path goes through done, which drops any pending
 * periodization call and runs FormClose before the dialog ends.
 */
#include "TVE.h"
#include "ui_TVE.h"

#include "CalculosVO2.h"
#include "CampoDaTabela.h"
#include "DataModuleKelvanu.h"
#include "ExportacaoVO2.h"
#include "GraficosOnLine.h"
#include "MessageService.h"
#include "TransacaoPropria.h"
#include "dvlGraph.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScopeGuard>
#include <QShowEvent>

#include <cmath>

// Cleared by the destructor only when it still points at the instance being destroyed.
TpFrmVE* pFrmVE = nullptr;

// Empty until the program assigns it; FormShow checks that before calling it and otherwise keeps
// 55 and 90.
std::function<std::pair<int, int>(int)> TpFrmVE::LimitesDaConfiguracao;

using namespace limiar;
using online::campo;

namespace {

// The unit name passed with every database error shown by ErroDoBanco.
const QString kUnidade = QStringLiteral("TVE");
// Band colours behind the first and second fitted line; the paint handler makes them translucent
// with alpha 150.
const QColor kBanda1(220, 229, 255);
const QColor kBanda2(254, 253, 150);

// Fixed notation with one decimal, for example 32.456 gives "32.5".
QString umDecimal(double v)
{
    return QString::number(v, 'f', 1);
}

} // namespace

TpFrmVE::TpFrmVE(QWidget* owner) : QDialog(owner), ui(std::make_unique<Ui::TpFrmVE>())
{
    ui->setupUi(this);
    setFixedSize(702, 525);
    pBotaoOk = ui->pBotaoOk;
    pBotaoCancelar = ui->pBotaoCancelar;
    // Both buttons go through done, so FormClose sees mrOk or mrCancel whichever button closed the
    // form.
    connect(pBotaoOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(pBotaoCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(ui->BtExportar, &QPushButton::clicked, this, &TpFrmVE::BtExportarClick);
    connect(ui->pEditLimitLeft, &QLineEdit::editingFinished, this, &TpFrmVE::pEditLimitLeftExit);
    connect(ui->pEditLimitRight, &QLineEdit::editingFinished, this, &TpFrmVE::pEditLimitRightExit);
    // The filter (eventFilter) lets only digits, backspace and non-printing keys reach the two
    // limit edits.
    ui->pEditLimitLeft->installEventFilter(this);
    ui->pEditLimitRight->installEventFilter(this);

    AjustesPeriodizacao = TAjustesPeriodizacao::DoRegistro();
    // Reset here so that the destructor triggers the offline-test menu only for a threshold
    // dragged while this form was open.
    if (pDataModule)
        pDataModule->LimiarAlterado = false;

    TdvlGraph* g = ui->pGraphVETempo;
    // Captured before anything is plotted; PlotarVExTempo hands this same size to online::CabeEm
    // on every plot.
    FEspacoDoGrafico = g->size();
    g->SetTitle(Traduz(QStringLiteral("VE x Tempo")));
    g->XAxis()->SetAxisLabel(QString());
    g->YAxis()->SetAxisLabel(QString());
    g->XAxis()->SetNumberOfDivisions(8);
    g->XAxis()->SetDivisionWidth(74);
    g->YAxis()->SetNumberOfDivisions(4);
    g->YAxis()->SetDivisionWidth(70);
    g->XAxis()->SetNumberOfDecimals(1);
    g->YAxis()->SetNumberOfDecimals(0);
    g->SetPenWidth(2);
    // The callbacks drop the sender, buttons and modifiers and pass on only the pixel position.
    g->SetOnMouseDown([this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) { pGraphVETempoMouseDown(x, y); });
    g->SetOnMouseMove([this](QObject*, Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y) { pGraphVETempoMouseMove(x, y); });
    g->SetOnMouseUp([this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) { pGraphVETempoMouseUp(x, y); });
    g->SetOnPaint([this](QObject*) { pGraphVETempoPaint(); });
    // Lets move events arrive with no button held, which manual marking needs for the pending
    // point to follow the cursor.
    g->setMouseTracking(true);

    // FormCreate: the results grid and no marking.
    QTableWidget* grade = ui->pStringGridResults;
    grade->horizontalHeader()->hide();
    grade->verticalHeader()->hide();
    const int larguras[] = {120, 132, 137, 130};
    for (int c = 0; c < 4; ++c)
        grade->setColumnWidth(c, larguras[c]);
    // Starts with headers and "--" cells and an empty marking until FormShow fills them.
    LimpaResultados();
    Marcacao = TMarcacao();
}

TpFrmVE::~TpFrmVE()
{
    // Needs all four: an OK close, a threshold change flagged during dragging, an owner, and an
    // action with that object name among the owner's children.
    if (FbFechouComOk && pDataModule && pDataModule->LimiarAlterado && parent())
        if (auto* item = parent()->findChild<QAction*>(QStringLiteral("pMenuTEManual")))
            item->trigger();
    if (pFrmVE == this)
        pFrmVE = nullptr;
}

void TpFrmVE::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    // Always forwarded, so the base class still handles every other change type.
    QDialog::changeEvent(e);
}

void TpFrmVE::LimpaResultados()
{
    QTableWidget* grade = ui->pStringGridResults;
    // Row 0 holds the column headers, column 0 the row labels; every other cell starts as "--".
    const QString textos[4][4] = {
        {QStringLiteral(" "), Traduz(QStringLiteral("FC (bpm)")), Traduz(QStringLiteral("FC Pred (bpm)")),
         Traduz(QStringLiteral("VO2 (ml/kg/min)"))},
        {Traduz(QStringLiteral(" Inicial")), QStringLiteral("--"), QStringLiteral("--"), QStringLiteral("--")},
        {Traduz(QStringLiteral(" Limiar")), QStringLiteral("--"), QStringLiteral("--"), QStringLiteral("--")},
        {Traduz(QStringLiteral(" Pico")), QStringLiteral("--"), QStringLiteral("--"), QStringLiteral("--")},
    };
    for (int l = 0; l < 4; ++l)
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(textos[l][c]);
            item->setTextAlignment(c == 0 ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter));
            // setItem replaces and deletes any item already in that cell, so this can be called
            // again to reset the grid.
            grade->setItem(l, c, item);
        }
}

QString TpFrmVE::Celula(int linha, int coluna) const
{
    const QTableWidgetItem* item = ui->pStringGridResults->item(linha, coluna);
    // A cell with no item reads as an empty string rather than failing.
    return item ? item->text() : QString();
}

void TpFrmVE::ErroDoBanco(const Exception& e, QObject* tabela, int linha)
{
    pDataModule->MostraErroBanco(e, tabela, kUnidade, linha);
}

void TpFrmVE::Mensagem(const QString& texto, const QString& titulo, unsigned flags)
{
    // Callers pass untranslated text marked with QT_TRANSLATE_NOOP; translation of both the text
    // and the title happens here.
    MessageService::Show(Traduz(texto), Traduz(titulo), flags, this);
}

void TpFrmVE::Instrucoes(const QString& l1, const QString& l2)
{
    ui->pLabelMsg1->setText(Traduz(l1));
    ui->pLabelMsg2->setText(Traduz(l2));
}

// ---------------------------------------------------------------------------------------------
// Showing

void TpFrmVE::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous shows come from the window system, such as a restore; FbMostrado keeps FormShow
    // to the first show the program itself makes.
    if (!e->spontaneous() && !FbMostrado) {
        FbMostrado = true;
        FormShow();
    }
}

bool TpFrmVE::LerLinhas(QVector<TLinha>& linhas)
{
    // Walks the stage table from First to Eof, one TLinha per row, with controls disabled so bound
    // widgets do not follow each step.
    TDataSet* t = pDataModule->pTableVO2ResEstagios;
    try {
        t->DisableControls();
        for (t->First(); !t->Eof(); t->Next()) {
            TLinha l;
            l.NumeroEstagio = campo(t, "NumeroEstagio")->AsInteger();
            l.Tempo = campo(t, "Tempo")->AsString();
            l.FC = campo(t, "FC")->AsInteger();
            l.VE = campo(t, "VE")->AsFloat();
            l.VO2 = campo(t, "VO2Obtido")->AsFloat();
            l.UltimoEstagio = campo(t, "UltimoEstagio")->AsInteger();
            l.PontoMarcado = campo(t, "PontoMarcado")->AsInteger();
            linhas << l;
        }
        // Rewinds to the first row and re-enables controls; each catch re-enables too, so no path
        // leaves the table's controls disabled.
        t->First();
        t->EnableControls();
        return true;
    } catch (const EAbort&) {
        t->EnableControls();
        return false;
    } catch (const Exception& e) {
        t->EnableControls();
        ErroDoBanco(e, t, __LINE__);
        return false;
    }
}

void TpFrmVE::FormShow()
{
    TpDataModule* dm = pDataModule;
    if (!dm)
        return;
    TDataSet* r = dm->pTableVO2Resultados;
    TDataSet* comp = dm->pTableComposicoes;

    // The search limits: stored, or those of the person's activity class.
    try {
        // An empty result table reads as 0 and 0, which falls through to the configured or default
        // limits.
        const int inf = r->IsEmpty() ? 0 : campo(r, "LimiteInferior")->AsInteger();
        const int sup = r->IsEmpty() ? 0 : campo(r, "LimiteSuperior")->AsInteger();
        std::pair<int, int> limites{55, 90};
        // A stored pair counts as soon as one side is nonzero, so 0 and 85 stays 0 and 85; only 0
        // and 0 asks the configuration for the activity class.
        if (inf != 0 || sup != 0)
            limites = {inf, sup};
        else if (LimitesDaConfiguracao)
            limites = LimitesDaConfiguracao(
                vo2::CondicionamentoDe(comp->IsEmpty() ? QString() : campo(comp, "Individuo")->AsString()));
        ui->pEditLimitLeft->setText(QString::number(limites.first));
        ui->pEditLimitRight->setText(QString::number(limites.second));
    } catch (...) {
        // Any exception while reading or computing the limits leaves the default 55 and 90 in the
        // edits.
        ui->pEditLimitLeft->setText(QStringLiteral("55"));
        ui->pEditLimitRight->setText(QStringLiteral("90"));
    }

    ui->pPagControlVent->setCurrentIndex(0);
    QVector<TLinha> linhas;
    if (!LerLinhas(linhas))
        return;
    // Everything below (grid, curve, zone and marking) reads this analysis rather than the table.
    Analise = Analisar(linhas);
    // The one age of the exercise tests, as the offline and the live test take it.
    Idade = vo2::IdadeDoAvaliado(comp->IsEmpty() ? QVariant() : campo(comp, "Idade")->Value(),
                                 dm->pTableAvaliados->IsEmpty() ? QDate() : campo(dm->pTableAvaliados, "DataNascimento")->AsDate());
    Sexo = dm->pTableAvaliados->IsEmpty() ? 0 : vo2::SexoDe(campo(dm->pTableAvaliados, "Sexo")->AsString());
    FCMaxPrevista = vo2::FCMaxPrevista(Idade);
    // Reset before the zone search so no mark of a previous show survives.
    Marcacao = TMarcacao();
    Marcacao.NumEstagios = Analise.NumEstagios;
    // The recovery heart rate is shown only when the analysis produced one; otherwise EdR2 keeps
    // its text and the export writes "0" if it is empty.
    if (Analise.FCRecuperacao)
        ui->EdR2->setText(QString::number(*Analise.FCRecuperacao));

    MarcadorDesenhado = {-1, -1, -1};
    Reta1Desenhada = Reta2Desenhada = {-1, -1};
    // With fewer than three stages the curve is still drawn, but there is no placement, and the
    // grid keeps its "--" cells.
    if (Analise.NumEstagios < 3) {
        PlotarVExTempo();
        Instrucoes(QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Não foi possível determinar o Limiar Ventilário devido")),
                   QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "à baixa quantidade de pontos.")));
        return;
    }

    // Cell (3,2) is the predicted maximum; (1,1) takes the stored resting rate, else the first
    // stage's rate when it is not 0; (3,1) and (3,3) the peak values.
    ui->pStringGridResults->setItem(3, 2, new QTableWidgetItem(QString::number(FCMaxPrevista)));
    if (!r->IsEmpty() && !campo(r, "FCRepouso")->IsNull())
        ui->pStringGridResults->setItem(1, 1, new QTableWidgetItem(QString::number(campo(r, "FCRepouso")->AsInteger())));
    else if (Analise.FCs[0] != 0)
        ui->pStringGridResults->setItem(1, 1, new QTableWidgetItem(QString::number(Analise.FCs[0])));
    if (Analise.FCPico != 0)
        ui->pStringGridResults->setItem(3, 1, new QTableWidgetItem(QString::number(Analise.FCPico)));
    if (Analise.VO2Pico != 0)
        ui->pStringGridResults->setItem(3, 3, new QTableWidgetItem(umDecimal(Analise.VO2Pico)));
    // New items start with default alignment, so the filled cells are centred again here.
    for (int l = 1; l < 4; ++l)
        for (int c = 1; c < 4; ++c)
            if (auto* item = ui->pStringGridResults->item(l, c))
                item->setTextAlignment(Qt::AlignCenter);

    // With no stored class it is computed; otherwise the stored text is shown and its code is
    // found by comparing upper-cased translated names.
    if (r->IsEmpty() || campo(r, "AptidaoCardioresp")->IsNull()) {
        ClassificarFitnessScore();
    } else {
        const QString guardado = Traduz(campo(r, "AptidaoCardioresp")->AsString()).toUpper();
        ui->pEdFitnessScore->setText(guardado);
        const QStringList nomes = vo2::NomesFitnessScore();
        CodigoFitnessScore = -1;
        for (int k = 0; k < nomes.size(); ++k)
            if (guardado == Traduz(nomes[k]).toUpper() || (k == 2 && guardado == QLatin1String("MEDIO"))) {
                CodigoFitnessScore = k;
                break;
            }
    }

    // The search zone and the automatic placement.
    const std::optional<int> inicio = InicioDaZona(Analise.FCs, ui->pEditLimitLeft->text().toInt(), FCMaxPrevista);
    bool manual = false;
    if (!inicio) {
        Mensagem(QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "A Frequência cardíca não alcancou o início da zona configurada. Siga as instruções do quadro amarelo.")),
                 QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Atenção")), MB_OK | MB_ICONWARNING);
        manual = true;
    } else {
        Marcacao.LimiteInicio = *inicio;
        Marcacao.LimiteFinal = FimDaZona(Analise.FCs, ui->pEditLimitRight->text().toInt(), FCMaxPrevista, false);
        // The end must lie at least two rows past the start: start 4 with end 5 gives 5 <= 5 and
        // goes manual, while end 6 is accepted.
        if (Marcacao.LimiteFinal <= Marcacao.LimiteInicio + 1) {
            Mensagem(QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "A Distância entre o início e o fim da zona de busca é menor que 2 pontos. \n Siga as instruções "
                                    "do quadro amarelo.")),
                     QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Atenção")), MB_OK | MB_ICONWARNING);
            manual = true;
        }
    }
    // Plotted before either branch, so the markers and lines drawn next are painted over an
    // existing curve.
    PlotarVExTempo();
    if (manual) {
        Marcacao.IniciaMarcacaoManual();
        Instrucoes(QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Para marcar o Limiar Ventilatório, escolha três pontos no gráfico,")),
                   QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "posicionando o ponto central sobre o início da hiperventilação")));
    } else {
        // The automatic placement fills all three points, then their label groups and the
        // threshold row.
        Marcacao.Prontos(PosicionarPontos(Analise, Marcacao.LimiteInicio, Marcacao.LimiteFinal));
        for (int k = 0; k < 3; ++k)
            MostraGrupo(k);
        MostraLimiar();
    }
    ui->pStringGridResults->clearSelection();
    AtualizaOverlays();
}

void TpFrmVE::PlotarVExTempo()
{
    TdvlGraph* g = ui->pGraphVETempo;
    // The curve is recorded once here; later overlay changes only repaint over it.
    const int n = Analise.NumEstagios;
    if (n < 1)
        return;
    double maiorT = 0, maiorVE = 0;
    for (int i = 0; i < n; ++i) {
        maiorT = qMax(maiorT, double(Analise.Tempos[i]));
        maiorVE = qMax(maiorVE, double(Analise.VEs[i]));
    }
    // Each axis scale comes from the largest time and VE over all stages and the axis's number of
    // divisions.
    g->XAxis()->SetScalePerDivision(EscalaTempo(maiorT, g->XAxis()->NumberOfDivisions()));
    g->YAxis()->SetScalePerDivision(EscalaVE(maiorVE, g->YAxis()->NumberOfDivisions()));
    online::CabeEm(*g, FEspacoDoGrafico);
    g->Refresh();
    // Set again after Refresh, before the path is drawn from the first stage through each later
    // one.
    g->SetPenWidth(2);
    g->MoveScaledTo(Analise.Tempos[0], Analise.VEs[0]);
    for (int i = 1; i < n; ++i)
        g->LineScaledTo(Analise.Tempos[i], Analise.VEs[i]);
}

void TpFrmVE::MostraGrupo(int k)
{
    QLabel* ves[3] = {ui->pLabelVE1, ui->pLabelVE2, ui->pLabelVE3};
    QLabel* fcs[3] = {ui->pLabelFC1, ui->pLabelFC2, ui->pLabelFC3};
    QLabel* vo2s[3] = {ui->LbVo2FisrtPoint, ui->LbVo2SecondPoint, ui->LbVo2ThirtPoint};
    // A point still at -1 or outside the stages leaves its three labels as they are.
    const int i = Marcacao.Pontos[k];
    if (i < 0 || i >= Analise.NumEstagios)
        return;
    ves[k]->setText(QStringLiteral("VE: ") + QString::number(Analise.VEs[i]));
    fcs[k]->setText(Traduz(QStringLiteral("FC: ")) + QString::number(Analise.FCs[i]));
    vo2s[k]->setText(QStringLiteral("VO2: ") + umDecimal(Analise.VO2s[i]));
}

void TpFrmVE::MostraLimiar()
{
    // Expects point 1 to be placed; it fills the threshold row of the grid from that stage.
    const int i = Marcacao.Pontos[1];
    ui->pStringGridResults->setItem(2, 1, new QTableWidgetItem(QString::number(Analise.FCs[i])));
    ui->pStringGridResults->setItem(2, 3, new QTableWidgetItem(umDecimal(Analise.VO2s[i])));
    ui->pStringGridResults->item(2, 1)->setTextAlignment(Qt::AlignCenter);
    ui->pStringGridResults->item(2, 3)->setTextAlignment(Qt::AlignCenter);
    if (Analise.VO2Pico != 0)
        ui->EdPeakVT->setText(QString::number(int(std::trunc(Analise.VO2s[i] / Analise.VO2Pico * 100))));
}

void TpFrmVE::ClassificarFitnessScore()
{
    QVector<vo2::TLinhaFitnessScore> tabela;
    TDataSet* f = pDataModule->pTableFitnessScore;
    try {
        // The whole score table is read into memory before classifying by sex, age and peak VO2.
        for (f->First(); !f->Eof(); f->Next())
            tabela.append({campo(f, "SEXO")->AsString(), campo(f, "IDADE")->AsInteger(), campo(f, "SCORE")->AsInteger(),
                           campo(f, "CLASSIFICACAO")->AsInteger()});
    } catch (const Exception& e) {
        ErroDoBanco(e, f, __LINE__);
        // Returning here leaves FitnessScoreClassificado false, so FormClose writes no class.
        return;
    }
    const std::optional<int> codigo = vo2::ClassificarFitnessScore(tabela, Sexo, Idade, Analise.VO2Pico);
    if (codigo) {
        CodigoFitnessScore = *codigo;
        // A negative code changes no text; the flag below is set even when no code was found, and
        // FormClose then stores whatever the edit holds.
        if (*codigo >= 0)
            ui->pEdFitnessScore->setText(Traduz(vo2::NomesFitnessScore()[*codigo]));
    }
    FitnessScoreClassificado = true;
}

// ---------------------------------------------------------------------------------------------
// Overlays

void TpFrmVE::AtualizaOverlays()
{
    // Rebuilt from Marcacao on each call: point 0 shows after the first click, point 1 once two
    // clicks are in or while it is pending to the right of point 0, and point 2 likewise to the
    // right of point 1.
    MarcadorDesenhado = {-1, -1, -1};
    Reta1Desenhada = Reta2Desenhada = {-1, -1};
    const TMarcacao& m = Marcacao;
    if (m.Ativa()) {
        const auto& p = m.Pontos;
        const bool prontos = m.SegundoColocado && m.TerceiroColocado;
        if (prontos || m.Cliques >= 1)
            MarcadorDesenhado[0] = p[0];
        const bool segundo = prontos || m.Cliques >= 2 || (m.PontoPendente == 1 && p[1] > p[0]);
        if (segundo) {
            MarcadorDesenhado[1] = p[1];
            Reta1Desenhada = {p[0], p[1]};
            // The lines are fitted here, not in the paint handler, so painting only reads Reta1
            // and Reta2.
            AjustaReta(Analise, p[0], p[1], Reta1);
        }
        if (prontos || (m.PontoPendente == 2 && p[2] > p[1])) {
            MarcadorDesenhado[2] = p[2];
            Reta2Desenhada = {p[1], p[2]};
            AjustaReta(Analise, p[1], p[2], Reta2);
        }
    }
    // Schedules a repaint, which reaches pGraphVETempoPaint through the graph's paint callback.
    ui->pGraphVETempo->update();
}

void TpFrmVE::pGraphVETempoPaint()
{
    TdvlGraph* g = ui->pGraphVETempo;
    QPainter* p = g->Canvas();
    const int n = Analise.NumEstagios;
    // No canvas or fewer than three stages means there is nothing to overlay.
    if (!p || n < 3)
        return;
    p->save();
    // Clipped to the plot area, one pixel wider and taller, so bands do not spill over the axes.
    p->setClipRect(g->PlotArea().adjusted(0, 0, 1, 1));
    p->setRenderHint(QPainter::Antialiasing, true);
    auto ponto = [&](double t, double ve) { return QPointF(g->RealX2Canvas(t), g->RealY2Canvas(ve)); };
    auto reta = [&](const std::array<int, 2>& linhas, const TReta& r, bool primeira, const QColor& banda) {
        if (linhas[0] < 0 || linhas[1] < 0)
            return;
        const int a = linhas[0], b = linhas[1];
        // The first line runs from row a to row b+1 and the second from row a-1 to row b, each
        // clamped to the ends; with ten rows, Reta1 over 2..5 spans rows 2 to 6 and Reta2 over
        // 5..8 spans rows 4 to 8.
        const double t1 = primeira ? Analise.Tempos[a] : Analise.Tempos[qMax(0, a - 1)];
        const double t2 = primeira ? Analise.Tempos[b + 1 < n ? b + 1 : b] : Analise.Tempos[b];
        const QPointF e1 = ponto(t1, r.Inclinacao * t1 + r.Intercepto);
        const QPointF e2 = ponto(t2, r.Inclinacao * t2 + r.Intercepto);
        QColor c = banda;
        c.setAlpha(150);
        QPolygonF quad;
        // Each band is 40 canvas pixels tall, 20 above and 20 below the line, with vertical edges
        // at the line's ends.
        quad << QPointF(e1.x(), e1.y() + 20) << QPointF(e1.x(), e1.y() - 20) << QPointF(e2.x(), e2.y() - 20)
             << QPointF(e2.x(), e2.y() + 20);
        p->setPen(QPen(c, 2));
        p->setBrush(c);
        p->drawPolygon(quad);
        p->setPen(QPen(Qt::black, 2));
        p->drawLine(e1, e2);
    };
    reta(Reta1Desenhada, Reta1, true, kBanda1);
    reta(Reta2Desenhada, Reta2, false, kBanda2);
    p->setPen(QPen(Qt::black, 2));
    p->setBrush(Qt::black);
    // Markers are 4-pixel circles at the marked rows' time and VE; rows at -1 are skipped.
    for (int k = 0; k < 3; ++k) {
        const int i = MarcadorDesenhado[k];
        if (i >= 0 && i < n)
            p->drawEllipse(ponto(Analise.Tempos[i], Analise.VEs[i]), 4, 4);
    }
    p->restore();
}

// ---------------------------------------------------------------------------------------------
// The mouse

void TpFrmVE::pGraphVETempoMouseDown(int x, int y)
{
    double vx = 0, vy = 0;
    int dx = 0, dy = 0;
    // Converts the pixel position to time and VE in graph units; Marcacao decides from the
    // analysis what the press means.
    ui->pGraphVETempo->GetValues(x, y, vx, vy, dx, dy);
    Marcacao.Pressiona(Analise, vx, vy);
}

void TpFrmVE::pGraphVETempoMouseMove(int x, int y)
{
    if (!Marcacao.Ativa())
        return;
    double vx = 0, vy = 0;
    int dx = 0, dy = 0;
    ui->pGraphVETempo->GetValues(x, y, vx, vy, dx, dy);
    // The cursor snaps to the stage whose time is nearest.
    const int i = LinhaMaisProxima(Analise.Tempos, vx);
    const bool arrastando = Marcacao.Arrastando;
    // Read before Move, which can change the dragging and pending state.
    const int ponto = arrastando ? Marcacao.PontoArrastado : Marcacao.PontoPendente;
    // When nothing moved there is no repaint, but dragging the threshold still flags it as
    // changed.
    if (Marcacao.Move(i) != TMarcacao::Moveu) {
        if (arrastando && Marcacao.LimiarArrastado && pDataModule)
            pDataModule->LimiarAlterado = true;
        return;
    }
    // A drag updates the dragged point's labels, and for point 1 the threshold row too, and it
    // counts as a change to save.
    if (arrastando) {
        if (Marcacao.LimiarArrastado && pDataModule)
            pDataModule->LimiarAlterado = true;
        MostraGrupo(ponto);
        if (ponto == 1)
            MostraLimiar();
        Alterado = true;
    } else if (ponto == 1) {
        MostraGrupo(0);
    } else {
        MostraGrupo(2);
    }
    AtualizaOverlays();
}

void TpFrmVE::pGraphVETempoMouseUp(int x, int y)
{
    if (!Marcacao.Ativa())
        return;
    double vx = 0, vy = 0;
    int dx = 0, dy = 0;
    ui->pGraphVETempo->GetValues(x, y, vx, vy, dx, dy);
    // The release position snaps to the nearest stage the same way as the move.
    const int a = LinhaMaisProxima(Analise.Tempos, vx);
    switch (Marcacao.Solta(a)) {
    // Each refusal shows its message and returns with no repaint, so the marking state is left as
    // Solta returned it.
    case TMarcacao::ErroPrimeiro:
        Mensagem(QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Este é um ponto inválido para o primeiro ponto.")), QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Erro")), MB_OK | MB_ICONERROR);
        return;
    case TMarcacao::ErroAntesDoPrimeiro:
        Mensagem(QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Ponto inválido. Selecione um ponto apó o primeiro ponto.")), QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Erro")),
                 MB_OK | MB_ICONERROR);
        return;
    case TMarcacao::ErroSegundo:
        Mensagem(QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Este é um ponto inválido para o segundo ponto.")), QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Erro")), MB_OK | MB_ICONERROR);
        return;
    case TMarcacao::ErroTerceiro:
        Mensagem(QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Ponto inválido.\n Voce selecionou um ponto antes do segundo ponto ou clicou fora da área do "
                                "grafico.\n Tente novamente.")),
                 QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Error")), MB_OK | MB_ICONERROR);
        return;
    case TMarcacao::Colocou:
        // After the first manual point the left limit edit reads 0; FormClose later stores the
        // edit's value as the lower limit.
        if (Marcacao.Cliques == 1) {
            ui->pEditLimitLeft->setText(QStringLiteral("0"));
            MostraGrupo(0);
        } else {
            MostraGrupo(1);
        }
        break;
    case TMarcacao::Concluiu:
        // After the third point the right edit reads 100, and the full result is shown and counts
        // as a change to save.
        ui->pEditLimitRight->setText(QStringLiteral("100"));
        for (int k = 0; k < 3; ++k)
            MostraGrupo(k);
        MostraLimiar();
        Alterado = true;
        Instrucoes(QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Arraste cada um dos três pontos para envolver o maior número de pontos")),
                   QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "dentro das duas linhas coloridas sobre o gráfico")));
        break;
    // Any other result needs neither a message nor a repaint.
    default:
        return;
    }
    AtualizaOverlays();
}

// ---------------------------------------------------------------------------------------------
// Limits

bool TpFrmVE::eventFilter(QObject* o, QEvent* e)
{
    if ((o == ui->pEditLimitLeft || o == ui->pEditLimitRight) && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        // Only one digit or backspace passes; with "-" or "." the first character is printable and
        // not allowed, so the key is swallowed.
        const bool permitida = k->key() == Qt::Key_Backspace || (t.size() == 1 && t[0] >= QLatin1Char('0') && t[0] <= QLatin1Char('9'));
        // Keys that type nothing (arrows, Tab) move as usual.
        if (!t.isEmpty() && !permitida && t[0].isPrint())
            return true;
    }
    // Every other object and event type goes to the base filter.
    return QDialog::eventFilter(o, e);
}

bool TpFrmVE::pEditLimitLeftExit()
{
    // Both edits share LimiteExit; the flag only chooses which edit is checked and refocused.
    return LimiteExit(true);
}

bool TpFrmVE::pEditLimitRightExit()
{
    return LimiteExit(false);
}

bool TpFrmVE::LimiteExit(bool esquerdo)
{
    // Putting the focus back in one edit makes the other one lose it: that is no edit of its own.
    if (Analise.NumEstagios < 3 || FbValidando)
        return true;
    FbValidando = true;
    // The guard clears FbValidando on every return below, refusals included.
    const auto fim = qScopeGuard([this] { FbValidando = false; });
    // Set before validation, so even a refused value marks the form as changed.
    Alterado = true;
    QLineEdit* edit = esquerdo ? ui->pEditLimitLeft : ui->pEditLimitRight;
    auto recusa = [&](const char* texto) {
        Mensagem(QString::fromUtf8(texto), QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Erro")), MB_OK | MB_ICONERROR);
        // Focus goes back to the refused edit, which is why FbValidando must block the other
        // edit's exit.
        edit->setFocus();
        return false;
    };
    if (edit->text().trimmed().isEmpty())
        return recusa(QT_TRANSLATE_NOOP("Kelvano", "Este campo não pode ser deixado em branco.\nPor favor entre com um percentual válido."));
    bool ok1 = false, ok2 = false;
    const int esq = ui->pEditLimitLeft->text().trimmed().toInt(&ok1);
    const int dir = ui->pEditLimitRight->text().trimmed().toInt(&ok2);
    // Only the edited field's parse is checked; a negative value is refused with the same message.
    if ((esquerdo ? !ok1 : !ok2) || (esquerdo ? esq : dir) < 0)
        return recusa(QT_TRANSLATE_NOOP("Kelvano", "Valor inválido.\nPor favor entre com um valor maior que zero."));
    // Equal limits are refused as well as reversed ones: 60 and 60 fails, as does 90 and 55.
    if (!(dir > esq))
        return recusa(QT_TRANSLATE_NOOP("Kelvano", "O limite para o início tem que ser menor que o limite para o final."));
    const TZona z = CalcularZonaDeBusca(Analise.FCs, esq, dir, FCMaxPrevista);
    if (!z.Valida)
        return recusa(QT_TRANSLATE_NOOP("Kelvano", "Com o valor digitado o limite ficará em um ponto inválido.\nPor favor digite outro valor."));
    // A new zone may not cut off placed points: its start must not pass point 0 and its end must
    // not fall before point 2.
    if (esquerdo && Marcacao.Pontos[0] < z.Inicio)
        return recusa(QT_TRANSLATE_NOOP("Kelvano", "Com o valor digitado o ponto atual no gráfico ficará antes do limite.\nPor favor digite um valor menor."));
    if (!esquerdo && z.Fim < Marcacao.Pontos[2])
        return recusa(QT_TRANSLATE_NOOP("Kelvano", "Com o valor digitado o ponto atual no gráfico ficará depois do limite.\nPor favor digite um valor maior."));
    // Only the limits change; the three points stay where they are.
    Marcacao.LimiteInicio = z.Inicio;
    Marcacao.LimiteFinal = z.Fim;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Export and closing

QStringList TpFrmVE::LinhasDeExportacao() const
{
    TpDataModule* dm = pDataModule;
    QStringList l;
    // Order: ID; resting, threshold and peak FC; predicted maximum; threshold and peak VO2;
    // recovery; class code; percent of peak; day, month, year; weight, fourteen lines.
    l << campo(dm->pTableAvaliados, "ID")->AsString();
    l << Celula(1, 1) << Celula(2, 1) << Celula(3, 1) << Celula(3, 2) << Celula(2, 3) << Celula(3, 3);
    l << (ui->EdR2->text().isEmpty() ? QStringLiteral("0") : ui->EdR2->text());
    l << QString::number(CodigoFitnessScore);
    l << ui->EdPeakVT->text();
    const QDate data = campo(dm->pTableExames, "Data")->AsDate();
    l << QString::number(data.day()) << QString::number(data.month()) << QString::number(data.year());
    const double peso = dm->pTableComposicoes->IsEmpty() ? 0 : campo(dm->pTableComposicoes, "PesoCorporal")->AsFloat();
    // Width 4, one decimal, zero padded: 72.5 gives "72.5", 8 gives "08.0", and an empty
    // composition gives "00.0".
    l << QStringLiteral("%1").arg(peso, 4, 'f', 1, QLatin1Char('0'));
    return l;
}

void TpFrmVE::BtExportarClick()
{
    // Checked in order: data to send, an exchange folder, the written file, and only then the call
    // to the program.
    if (Analise.NumEstagios < 3 || !pDataModule) {
        MessageService::Show(Traduz(QStringLiteral("Não existem dados para exportar")), QString(), MB_OK, this);
        return;
    }
    // Without an exchange folder the file would land wherever the program happens to run.
    if (AjustesPeriodizacao.PastaDeTroca.trimmed().isEmpty()) {
        MessageService::Show(Traduz(QStringLiteral("A pasta de troca com o programa de periodização não está configurada.")),
                             QStringLiteral("Kelvano"), MB_OK | MB_ICONERROR, this);
        return;
    }
    TErroDeArquivo erro;
    if (!vo2::GravarLinhas(AjustesPeriodizacao.PastaDeTroca, LinhasDeExportacao(), &erro)) {
        MessageService::Show(Traduz(QStringLiteral("Erro na criação do arquivo"))
                                 + vo2::MotivoDaRecusa(AjustesPeriodizacao.PastaDeTroca, erro, Traduz),
                             QString(), MB_OK, this);
        return;
    }
    try {
        ChamarPeriodizacao();
    } catch (const std::exception&) {
        MessageService::Show(Traduz(QStringLiteral("ERRO abrindo Periodização")), QString(), MB_OK, this);
    }
}

// The program's answer is handled here while the form is open; closing the form drops the call.
void TpFrmVE::ChamarPeriodizacao()
{
    // A new call replaces any earlier one, whose object is destroyed with its connections.
    m_chamada = std::make_unique<TChamadaPeriodizacao>(AjustesPeriodizacao, nullptr, FabricaDeTemporizadores);
    // The connections have this dialog as context, so answers stop once the form is gone.
    connect(m_chamada.get(), &TChamadaPeriodizacao::Resposta, this, [this](int wParam) { MostraRespostaDaPeriodizacao(this, wParam); });
    connect(m_chamada.get(), &TChamadaPeriodizacao::Falha, this,
            [this](TChamadaPeriodizacao::TFalha falha) { MostraFalhaDaPeriodizacao(this, falha); });
    m_chamada->Chamar();
}

void TpFrmVE::reject()
{
    // Escape and the window's close button take the cancel path through done, so FormClose still
    // runs.
    done(mrCancel);
}

void TpFrmVE::done(int resultado)
{
    // The pending call is dropped first so no answer arrives while the form is closing.
    m_chamada.reset();
    // Runs before the base done, on every close path, while the edits and the grid still hold
    // their values.
    FormClose(resultado);
    QDialog::done(resultado);
}

void TpFrmVE::FormClose(int resultado)
{
    TpDataModule* dm = pDataModule;
    if (!dm)
        return;
    TTable* t = dm->pTableVO2ResEstagios;
    TTable* r = dm->pTableVO2Resultados;
    // Kept for the destructor, which triggers the offline-test menu only after an OK close.
    FbFechouComOk = resultado == mrOk;
    if (FbFechouComOk && Analise.NumEstagios >= 3) {
        // Names the table shown with a database error; it moves to the result table once its
        // writes start.
        QObject* emUso = t;
        try {
            TransacaoPropria transacao(dm->pDatabaseKelvano);
            // Stage marks are rewritten only after a change: the old threshold and the point marks
            // are cleared first, so each exam keeps one of each.
            if (Alterado) {
                dm->AvaliacaoAlterada = true;
                // The filter is off so every stage row is visited, not only those shown.
                t->SetFiltered(false);
                for (t->First(); !t->Eof(); t->Next()) {
                    const bool limiar = campo(t, "UltimoEstagio")->AsInteger() == 2;
                    const int marca = campo(t, "PontoMarcado")->AsInteger();
                    if (limiar || marca == 1 || marca == 2) {
                        t->Edit();
                        if (limiar)
                            campo(t, "UltimoEstagio")->SetAsInteger(0);
                        if (marca == 1 || marca == 2)
                            campo(t, "PontoMarcado")->SetAsInteger(0);
                        t->Post();
                    }
                }
                const int exame = campo(dm->pTableExames, "NumeroExame")->AsInteger();
                // Finds the stage by exam and stage number; an unplaced point or a stage not found
                // writes nothing.
                auto marca = [&](int ponto, const char* nome, int valor) {
                    const int i = Marcacao.Pontos[ponto];
                    if (i < 0 || i >= Analise.NumerosEstagio.size())
                        return;
                    if (t->Locate(QStringLiteral("NumeroExame;NumeroEstagio"), {exame, Analise.NumerosEstagio[i]})) {
                        t->Edit();
                        campo(t, nome)->SetAsInteger(valor);
                        t->Post();
                    }
                };
                marca(1, "UltimoEstagio", 2);
                marca(0, "PontoMarcado", 1);
                marca(2, "PontoMarcado", 2);
                emUso = r;
                // The limits are stored only when both edits hold text.
                if (!ui->pEditLimitLeft->text().isEmpty() && !ui->pEditLimitRight->text().isEmpty()) {
                    r->Edit();
                    campo(r, "LimiteInferior")->SetAsInteger(ui->pEditLimitLeft->text().toInt());
                    campo(r, "LimiteSuperior")->SetAsInteger(ui->pEditLimitRight->text().toInt());
                    r->Post();
                }
            }
            // The class is written whenever it was classified, even with no change to the marks.
            emUso = r;
            if (FitnessScoreClassificado) {
                r->Edit();
                // No class goes in as no value: the dataset stores an empty text as null.
                campo(r, "AptidaoCardioresp")->SetAsString(ui->pEdFitnessScore->text());
                r->Post();
            }
            transacao.Confirma();
        } catch (const Exception& e) {
            // The transaction, unconfirmed, was rolled back as the try block was left.
            for (TTable* x : {t, r})
                if (x->State() != TDataSetState::dsBrowse && x->State() != TDataSetState::dsInactive)
                    x->Cancel();
            if (!dynamic_cast<const EAbort*>(&e))
                ErroDoBanco(e, emUso, __LINE__);
        }
    }
    // Runs on every close that reaches here, cancel included, so the stage table is left
    // unfiltered.
    t->SetFiltered(false);
}
