/*
 * Runs the dialog for entering an exercise test by hand: ergometer stages typed into a working
 * stage table, or a field or bench test, plus training zones, graphs and the export to the
 * periodization program. FormShow loads the stored stages, or the configured protocol's stages,
 * into m_estagios. It mirrors them in the arrays Tempos, FCs, Potencias and VEs, indexed by stage
 * number minus one. Field change handlers then keep the arrays, each stage's VO2 and energy, and
 * the shared result row in step. Marks (1 last stage, 2 threshold, 4 recovery) live in the
 * UltimoEstagio column and as bookmarks. m_carregando silences the handlers during bulk rewrites.
 * done saves the result row and the stages in one transaction on OK, while FormClose undoes a
 * dropped edit.
 */
#include "FrmVO2Manual.h"
#include "ui_FrmVO2Manual.h"

#include "Application.h"
#include "DataModuleKelvanu.h"
#include "DataSource.h"
#include "FieldDataLink.h"
#include "FrmAptCardio.h"
#include "MessageService.h"
#include "TabelaEstagios.h"
#include "TransacaoPropria.h"
#include "dvlGraph.h"

#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QStyle>
#include <QPixmap>
#include <QIcon>
#include <QScreen>
#include <QTableWidget>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QShowEvent>

#include <cmath>

namespace {

// Unit name passed to the data module's error reporter with every database error this form
// reports.
const QString kUnidade = QStringLiteral("FrmVO2Manual");

TpDataModule* dm()
{
    return pDataModule;
}

TTable* resultado()
{
    // The shared VO2 result row: every R() call reads or writes its current record, which FormShow
    // keeps in edit for the whole showing.
    return pDataModule->pTableVO2Resultados;
}

TField* R(const char* nome)
{
    // The field is looked up by name on every call. The names are ASCII, so char literals are
    // converted with fromLatin1.
    return resultado()->FieldByName(QString::fromLatin1(nome));
}

// The working table's columns for each ergometer: field, title, width.
QList<TColunaGrid> ColunasEsteira()
{
    // The widths are for 96 DPI and are rescaled by AjustarColunasAoDpi. Indexes 2 and 3 (speed
    // and incline) are relied on by ColunasBicicleta and ajustaTituloVelocidade.
    return {{QStringLiteral("NumeroEstagio"), Traduz(QStringLiteral("Estágio")), 52}, {QStringLiteral("Tempo"), Traduz(QStringLiteral("Tempo")), 57},
            {QStringLiteral("Velocidade"), Traduz(QStringLiteral("Vel. (Km/h)")), 70},  {QStringLiteral("Elevacao"), Traduz(QStringLiteral("Incl. (%)")), 60},
            {QStringLiteral("FC"), Traduz(QStringLiteral("FC (bpm)")), 60},             {QStringLiteral("VO2Obtido"), Traduz(QStringLiteral("VO2")), 57},
            {QStringLiteral("VE"), Traduz(QStringLiteral("VE")), 50},                   {QStringLiteral("CalTot"), Traduz(QStringLiteral("CAL/TOT")), 62},
            {QStringLiteral("CalCarb"), Traduz(QStringLiteral("CAL/CH")), 62},          {QStringLiteral("CalGord"), Traduz(QStringLiteral("CAL/G")), 62},
            {QStringLiteral("PercGord"), Traduz(QStringLiteral("% GORD")), 62},         {QStringLiteral("UltimoEstagio"), Traduz(QStringLiteral("Sel.")), 40}};
}

QList<TColunaGrid> ColunasBicicleta()
{
    QList<TColunaGrid> c = ColunasEsteira();
    // On the bicycle the Velocidade field holds the load in watts, so only its title changes.
    // Removing the incline column leaves eleven columns.
    c[2].Titulo = Traduz(QStringLiteral("Carga (W)"));
    c.removeAt(3);
    return c;
}

// The ergometer-test results that CalcularResultados clears when no last stage is marked.
const char* const kCamposResultadoDoTeste[] = {"FCMaxObt", "DuracaoTeste", "VO2MaxObt", "FAI", "PotMaxObt"};

} // namespace

TpFrmVO2Manual::TpFrmVO2Manual(QWidget* owner, const TAjustesTesteManual& ajustes)
    : QDialog(owner), ui(new Ui::TpFrmVO2Manual), m_ajustes(ajustes)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("pFrmVO2Manual"));
    // FormCreate: the predicted maximal heart rate of the evaluation's age.
    Idade = vo2::IdadeDoAvaliado(dm()->pTableComposicoes->Active() ? dm()->pTableComposicoes->FieldByName(QStringLiteral("Idade"))->Value()
                                                                    : QVariant(),
                                 dm()->pTableAvaliados->Active()
                                     ? dm()->pTableAvaliados->FieldByName(QStringLiteral("DataNascimento"))->AsDate()
                                     : QDate());
    FCMaxPrevista = vo2::FCMaxPrevista(Idade);

    // The form owns the working stage table. Both stage grids share one data source on it, so
    // switching ergometer only swaps which grid is visible.
    m_estagios = new TTabelaEstagios(dm()->pDatabaseKelvano, this);
    m_fonteEstagios = new TDataSource(this);
    m_fonteEstagios->SetDataSet(m_estagios);
    ui->pDBGridProtocoloEsteira->SetDataSource(m_fonteEstagios);
    ui->pDBGridProtocoloBicicleta->SetDataSource(m_fonteEstagios);
    ui->pDBGridZonasTrein->SetDataSource(dm()->pDataSourceZonasTrein);

    TDataSource* res = dm()->pDataSourceVO2Resultados;
    // FCRepouso is bound to two edits on different pages, so a value typed on one shows on the
    // other.
    const std::pair<TDBEdit*, const char*> ligados[] = {
        {ui->DBEdit1, "FCRepouso"},        {ui->DBEdit7, "FCRepouso"},        {ui->pDBEditPotMaxObt, "PotMaxObt"},
        {ui->pDBEditFCMaxPrev, "FCMaxPrev"}, {ui->pDBEditDurTeste, "DuracaoTeste"}, {ui->pDBEditFCMaxObt, "FCMaxObt"},
        {ui->DBEdit11, "PotLimiar"},       {ui->DBEdit12, "FCLimiar"},        {ui->DBEdit13, "VO2Limiar"},
        {ui->pDBEditVO2MaxObt, "VO2MaxObt"}, {ui->pDBEditVO2MaxPrev, "VO2MaxPrev"}, {ui->pDBEditFAI, "FAI"},
        {ui->pDBEditFCSubMax, "FCSubMax"}};
    for (const auto& [edit, campo] : ligados) {
        edit->SetDataSource(res);
        edit->SetDataField(QString::fromLatin1(campo));
    }
    for (TDBComboBox* c : {ui->pDBComboBoxAptCardio, ui->pDBComboBoxAptCardio2}) {
        c->SetDataSource(res);
        c->SetDataField(QStringLiteral("AptidaoCardioresp"));
        c->setToolTip(Traduz(QStringLiteral("Duplo clique para mudar a referência da classificação e/ou fazer classificação automática")));
        // The filter also goes on the line edit, because an editable combo's keys and double
        // clicks reach that child. eventFilter maps them back through parent().
        c->installEventFilter(this);
        if (c->lineEdit())
            c->lineEdit()->installEventFilter(this);
    }
    for (QPushButton* b : {ui->BitBtn1, ui->BitBtn2}) {
        b->setToolTip(Traduz(QStringLiteral("Clique para acessar a tabela de Aptidão Cardiorrespiratória")));
        connect(b, &QPushButton::clicked, this, &TpFrmVO2Manual::pDBComboBoxAptCardioDblClick);
    }
    ui->pDBLookupComboBoxProtocolo->SetListSource(dm()->pDataSourceProtocolosVO2);
    ui->pDBLookupComboBoxProtocolo->SetKeyField(QStringLiteral("Nome"));
    ui->pDBLookupComboBoxProtocolo->SetListField(QStringLiteral("Nome"));
    ui->pDBLookupComboBoxProtocolo->SetDataSource(res);
    ui->pDBLookupComboBoxProtocolo->SetDataField(QStringLiteral("NomeProtocolo"));

    for (TDBGridZAV* g : {ui->pDBGridProtocoloEsteira, ui->pDBGridProtocoloBicicleta}) {
        // The treadmill grid gets the full column set; the bicycle grid gets the one without
        // incline.
        g->SetColunas(g == ui->pDBGridProtocoloEsteira ? ColunasEsteira() : ColunasBicicleta());
        g->installEventFilter(this);
        connect(g, &QAbstractItemView::clicked, this, [this, g](const QModelIndex& i) { celulaClicada(g, i.column()); });
        // Custom cell painting shows the stage marks as coloured cells with a circle in the Sel.
        // column.
        g->OnDrawColumnCell = [this, g](QObject*, int linha, int coluna, QStyleOptionViewItem& opcao) {
            pDBGridProtocoloEsteiraDrawColumnCell(g, linha, coluna, opcao);
        };
        // Leaving a column posts the row before the new column's edit triggers are set. A grid
        // taking its first current cell has no row being left.
        connect(g->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
                [this, g](const QModelIndex& atual, const QModelIndex& anterior) {
                    // A grid taking its first current cell leaves no column.
                    if (anterior.isValid() && atual.isValid())
                        pDBGridProtocoloEsteiraColExit();
                    pDBGridProtocoloEsteiraColEnter(g);
                });
    }
    ui->pDBGridZonasTrein->installEventFilter(this);
    ui->pDBGridZonasTrein->SetColunas({{QStringLiteral("Tipo"), Traduz(QStringLiteral("Descrição")), 220},
                                       {QStringLiteral("PercInf"), Traduz(QStringLiteral("Perc. Inf (%)")), 90},
                                       {QStringLiteral("PercSup"), Traduz(QStringLiteral("Perc. Sup. (%)")), 90},
                                       {QStringLiteral("FCInf"), Traduz(QStringLiteral("FC Inf. (bpm)")), 90},
                                       {QStringLiteral("FCSup"), Traduz(QStringLiteral("FC Sup. (bpm)")), 90}});

    // OK and Cancel go through done, which runs FormCloseQuery and the save.
    connect(ui->pBotaoOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(ui->pBotaoCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(ui->pBotaoLaudo, &QPushButton::clicked, this, &TpFrmVO2Manual::pBotaoLaudoClick);
    connect(ui->pComboBoxErgometro, qOverload<int>(&QComboBox::activated), this, &TpFrmVO2Manual::pComboBoxErgometroChange);
    connect(ui->pPageControlTEManual, &QTabWidget::currentChanged, this, &TpFrmVO2Manual::pPageControlTEManualChange);
    // The tag is the zone method code, 0 to 2, that pRadioFCMaximaClick writes to
    // FormaCalcZonasTrein.
    ui->pRadioFCMaxima->setProperty("tag", 0);
    ui->pRadioReserva->setProperty("tag", 1);
    ui->pRadioFCLimiar->setProperty("tag", 2);
    for (QRadioButton* r : {ui->pRadioFCMaxima, ui->pRadioReserva, ui->pRadioFCLimiar})
        connect(r, &QRadioButton::clicked, this, &TpFrmVO2Manual::pRadioFCMaximaClick);
    connect(ui->Button4, &QPushButton::clicked, this, &TpFrmVO2Manual::Button4Click);
    connect(ui->Button7, &QPushButton::clicked, this, &TpFrmVO2Manual::Button7Click);
    connect(ui->Button3, &QPushButton::clicked, this, &TpFrmVO2Manual::Button3Click);
    connect(ui->Button6, &QPushButton::clicked, this, &TpFrmVO2Manual::Button6Click);
    connect(ui->pBotaoIncluirEstagio, &QPushButton::clicked, this, [this] {
        try {
            // Append runs EstagiosAfterInsert, which numbers and posts the row, puts the grid on
            // its Tempo cell and reopens the row for editing.
            m_estagios->Append();
            // The new stage's time is typed next, into the grid (not into the button).
            gradeAtual()->setFocus();
        } catch (const Exception& e) {
            if (TApplication* app = Application())
                app->HandleException(this, e);
        }
    });
    connect(ui->pBotaoExcluirEstagio, &QPushButton::clicked, this, [this] {
        try {
            // EstagiosBeforeDelete aborts when the user declines. The abort is swallowed, so the
            // row simply stays.
            if (!m_estagios->IsEmpty())
                m_estagios->Delete();
        } catch (const EAbort&) {
        }
    });
    ui->pBotaoIncluirEstagio->setToolTip(Traduz(QStringLiteral("Incluir Estágio")));
    ui->pBotaoExcluirEstagio->setToolTip(Traduz(QStringLiteral("Excluir Estágio")));
    // The legend: red the last stage, teal the threshold, yellow the recovery row.
    ui->Shape5->AjustarCorDoPincel(Qt::red);
    ui->Shape3->AjustarCorDoPincel(QColor(64, 128, 128));
    ui->Shape6->AjustarCorDoPincel(Qt::yellow);
    connect(ui->Shape5, &TShape::MouseDown, this, &TpFrmVO2Manual::Shape5MouseDown);
    connect(ui->Shape3, &TShape::MouseDown, this, &TpFrmVO2Manual::Shape3MouseDown);
    connect(ui->Shape6, &TShape::MouseDown, this, &TpFrmVO2Manual::Shape6MouseDown);

    // Field and bench tests.
    const std::pair<TDBEdit*, const char*> resultadosCampo[] = {
        {ui->DBEdit4, "FCRepouso"}, {ui->DBEdit17, "VO2MaxPrev"}, {ui->DBEdit18, "VO2MaxObt"}, {ui->DBEdit19, "FAI"},
        {ui->DBEdit9, "FCMaxPrev"}, {ui->DBEdit10, "FCSubMax"},    {ui->pDBEditCron, "TempoCron"}};
    for (const auto& [edit, campo] : resultadosCampo) {
        edit->SetDataSource(res);
        edit->SetDataField(QString::fromLatin1(campo));
    }
    connect(ui->pComboBoxTipoTeste, qOverload<int>(&QComboBox::activated), this, &TpFrmVO2Manual::pComboBoxTipoTesteChange);
    connect(ui->Button5, &QPushButton::clicked, this, &TpFrmVO2Manual::Button5Click);
    connect(ui->pBotaoParar, &QPushButton::clicked, this, &TpFrmVO2Manual::pBotaoPararClick);
    connect(ui->pCheckBoxSomMetronomo, &QCheckBox::clicked, this, &TpFrmVO2Manual::pCheckBoxSomMetronomoClick);
    ui->pPaintBoxMetron->installEventFilter(this);
    // Named again when a track test is chosen; until then the distance.
    ui->pLabelTestePista->setText(Traduz(QStringLiteral("Distância (metros)")));
    // Both test panels stay disabled until pComboBoxTipoTesteChange picks a test type.
    ui->pPanelTestePista->setEnabled(false);
    ui->pPanelTesteBanco->setEnabled(false);

    // Graphs.
    const std::pair<TdvlGraph*, std::pair<const char*, const char*>> rotulos[] = {
        {ui->pGraficoVETempo, {QT_TRANSLATE_NOOP("Kelvano", "VE (l/min)"), "t"}},
        {ui->pGraficoFCTempo, {QT_TRANSLATE_NOOP("Kelvano", "FC (bmp)"), "t"}},
        {ui->pGraficoPotencia, {QT_TRANSLATE_NOOP("Kelvano", "Potência (w)"), "t"}},
        {ui->pGraficoVEFC, {QT_TRANSLATE_NOOP("Kelvano", "VE (l/min)"), QT_TRANSLATE_NOOP("Kelvano", "FC")}}};
    for (const auto& [g, textos] : rotulos) {
        g->SetBorder(false);
        // The graph and its plot area take the button colour of the palette, so they blend into
        // the page.
        g->SetColor(palette().color(QPalette::Button));
        g->SetPlotAreaColor(palette().color(QPalette::Button));
        g->SetMajorGridColor(QColor(0xC0, 0xC0, 0xC0));
        g->SetMinorGridColor(QColor(228, 228, 228));
        g->SetMinorXGridDivisions(5);
        g->SetMinorYGridDivisions(5);
        g->SetPenWidth(2);
        g->SetPrinterPenWidth(3);
        g->SetTitle(QString());
        g->XAxis()->SetNumberOfDivisions(5);
        g->YAxis()->SetNumberOfDivisions(4);
        g->SetTBmargin(4);
        for (TAxis* a : {g->XAxis(), g->YAxis()})
            a->SetFontColor(QColor(0, 128, 128));
        g->YAxis()->SetAxisLabel(Traduz(QString::fromUtf8(textos.first)));
        g->XAxis()->SetAxisLabel(Traduz(QString::fromLatin1(textos.second)));
        // Each graph is captured by value, so its paint handler draws on that graph; the loop
        // variable is a structured binding.
        TdvlGraph* grafico = g;
        g->SetOnPaint([this, grafico](QObject*) { pGraficoPaint(grafico); });
    }
    ui->pGraficoVETempo->SetOnMouseDown([this](QObject*, Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
        pGraficoVETempoMouseDown(b, m, x, y);
    });
    ui->pGraficoVETempo->SetOnMouseMove([this](QObject*, Qt::MouseButtons, Qt::KeyboardModifiers m, int x, int y) {
        pGraficoVETempoMouseMove(m, x, y);
    });
    ui->pGraficoVETempo->SetOnMouseUp([this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { pGraficoVETempoMouseUp(); });

    // Export.
    AjustesPeriodizacao = TAjustesPeriodizacao::DoRegistro();
    // The exchange folder is read once, at construction. Export and MotivoDaRecusa use
    // AjustesPeriodizacao.PastaDeTroca.
    DataExchangePath = AjustesPeriodizacao.PastaDeTroca;
    QTableWidget* resumo = ui->pStringGridResults;
    resumo->setRowCount(4);
    resumo->setColumnCount(4);
    resumo->horizontalHeader()->hide();
    resumo->verticalHeader()->hide();
    resumo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    resumo->setSelectionMode(QAbstractItemView::NoSelection);
    resumo->setShowGrid(true);
    resumo->setFocusPolicy(Qt::NoFocus); // nothing to choose: no current cell drawn
    for (int c = 0; c < 4; ++c)
        resumo->setColumnWidth(c, 120);
    // Four rows of 25 pixels: the titles, then the initial, threshold and peak rows filled by
    // PrepararGradeResultados.
    resumo->verticalHeader()->setDefaultSectionSize(25);
    connect(ui->BtExportar, &QPushButton::clicked, this, &TpFrmVO2Manual::BtExportarClick);

    // Enter ends a typed value; it presses no button (it would add a stage or close the form).
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // Column widths are scaled once, after every grid has its columns.
    AjustarColunasAoDpi(logicalDpiX());
}

void TpFrmVO2Manual::AjustarColunasAoDpi(int dpi)
{
    // 96 DPI is the resolution the widths were set for, so nothing is scaled at it. A non-positive
    // value cannot be scaled.
    if (dpi == 96 || dpi <= 0)
        return;
    auto escala = [dpi](TDBGridZAV* g, int menos) {
        QList<TColunaGrid> c = g->ColunasDefinidas();
        for (TColunaGrid& col : c)
            col.Largura = (col.Largura - menos) * dpi / 96;
        g->SetColunas(c);
    };
    // The zone and treadmill grids take one pixel off each column before scaling; the bicycle grid
    // takes none.
    escala(ui->pDBGridZonasTrein, 1);
    escala(ui->pDBGridProtocoloEsteira, 1);
    escala(ui->pDBGridProtocoloBicicleta, 0);
}

TpFrmVO2Manual::~TpFrmVO2Manual()
{
    // A form destroyed while still showing unhooks its handlers and undoes its edits as Cancel
    // would.
    if (!m_fechado && m_mostrando)
        FormClose(mrCancel);
}

// ---------------------------------------------------------------------------------------------
// Helpers

bool TpFrmVO2Manual::esteira() const
{
    // The ergometer is taken from the result row's Ergometro field, not from the combo box.
    // MesmaPalavra does the comparison.
    return vo2::MesmaPalavra(R("Ergometro")->AsString(), QStringLiteral("Esteira"));
}

bool TpFrmVO2Manual::emMph() const
{
    // Case and surrounding blanks are ignored, so " MPH" also counts as miles per hour.
    return R("TipoVelProtocolo")->AsString().trimmed().compare(QLatin1String("mph"), Qt::CaseInsensitive) == 0;
}

int TpFrmVO2Manual::indiceDaLinha() const
{
    // Stage numbers are kept 1 to n by the loaders and by the renumbering after a delete, so
    // number minus one indexes the arrays. A row not yet numbered gives -1.
    return m_estagios->FieldByName(QStringLiteral("NumeroEstagio"))->AsInteger() - 1;
}

void TpFrmVO2Manual::garanteArrays(int k)
{
    // An unnumbered row (k = -1) grows nothing.
    if (k < 0)
        return;
    // All four arrays grow together with -1, meaning no value, so they keep one length. k = 5 with
    // three entries adds three to each.
    while (Tempos.size() <= k) {
        Tempos << -1;
        FCs << -1;
        Potencias << -1;
        VEs << -1;
    }
    NumEstagios = int(Tempos.size());
}

void TpFrmVO2Manual::editaEstagio()
{
    // Only a row in browse is put in edit; a row already in edit or insert keeps its state.
    if (m_estagios->State() == TDataSetState::dsBrowse)
        m_estagios->Edit();
}

void TpFrmVO2Manual::editaResultado()
{
    if (resultado()->State() == TDataSetState::dsBrowse)
        resultado()->Edit();
}

void TpFrmVO2Manual::alterou()
{
    EstagiosAlterados = true;
    // EstagiosAlterados decides whether GravarAlteracoes rewrites the stages; AvaliacaoAlterada
    // decides whether done saves at all.
    dm()->AvaliacaoAlterada = true;
}

vo2::TPessoa TpFrmVO2Manual::pessoa() const
{
    return {Peso, Idade, Sexo, Condicionamento};
}

vo2::TEstagio TpFrmVO2Manual::estagioAtual(int i) const
{
    vo2::TEstagio e;
    // The whole arrays go with the index of the stage to compute. Speed, incline and hand support
    // come from the current row, so the cursor must be on stage i.
    e.Tempos = Tempos;
    e.FCs = FCs;
    e.Potencias = Potencias;
    e.Indice = i;
    e.Velocidade = m_estagios->FieldByName(QStringLiteral("Velocidade"))->AsFloat();
    e.Elevacao = m_estagios->FieldByName(QStringLiteral("Elevacao"))->AsFloat();
    e.VelocidadeEmMph = emMph();
    e.SuporteDasMaos = m_estagios->FieldByName(QStringLiteral("SuporteDasMaos"))->AsBoolean();
    return e;
}

void TpFrmVO2Manual::avisaSemPeso()
{
    // Said once a showing: the anamnesis is where the body mass is typed.
    if (m_avisouSemPeso)
        return;
    // Reset by FormShow, so each showing warns at most once.
    m_avisouSemPeso = true;
    MessageService::Show(Traduz(QStringLiteral("O peso corporal da avaliação não foi informado: o VO2 que depende dele não "
                                               "pode ser calculado.\nInforme o peso na anamnese.")),
                         Traduz(QStringLiteral("Atenção")), MB_OK | MB_ICONWARNING, this);
}

void TpFrmVO2Manual::erroDoBanco(const Exception& e, QObject* tabela, int linha)
{
    // The table and the source line go with the error to the data module's reporter.
    dm()->MostraErroBanco(e, tabela, kUnidade, linha);
}

TDBGridZAV* TpFrmVO2Manual::gradeAtual() const
{
    // Combo index 1 is the bicycle; any other index, -1 included, means the treadmill grid.
    return ui->pComboBoxErgometro->currentIndex() == 1 ? ui->pDBGridProtocoloBicicleta : ui->pDBGridProtocoloEsteira;
}

void TpFrmVO2Manual::ajustaTituloVelocidade()
{
    QList<TColunaGrid> c = ui->pDBGridProtocoloEsteira->ColunasDefinidas();
    // The speed column's title carries the protocol's speed unit, for example "Vel. (mph)".
    c[2].Titulo = Traduz(QStringLiteral("Vel. (")) + R("TipoVelProtocolo")->AsString() + QLatin1Char(')');
    ui->pDBGridProtocoloEsteira->SetColunas(c);
}

void TpFrmVO2Manual::mostraGrade()
{
    const bool bicicleta = ui->pComboBoxErgometro->currentIndex() == 1;
    ui->pDBGridProtocoloBicicleta->setVisible(bicicleta);
    ui->pDBGridProtocoloEsteira->setVisible(!bicicleta);
    if (!bicicleta)
        ajustaTituloVelocidade();
}

// ---------------------------------------------------------------------------------------------
// Showing

void TpFrmVO2Manual::showEvent(QShowEvent* e)
{
    // The base class shows the dialog first; the load runs only after it.
    QDialog::showEvent(e);
    // A spontaneous show, such as restoring from minimized, or a repeated show does not reload.
    // FormShow runs once per showing, until FormClose clears m_mostrando.
    if (!e->spontaneous() && !m_mostrando)
        FormShow();
    // FormActivate runs on every show, so the threshold message also appears when returning from
    // elsewhere.
    FormActivate();
}

void TpFrmVO2Manual::FormActivate()
{
    // The threshold analysis moved the threshold: what was recomputed is to be checked here.
    if (!dm()->LimiarAlterado)
        return;
    // The flag is cleared before the message, so it is shown only once.
    dm()->LimiarAlterado = false;
    MessageService::Show(Traduz(QStringLiteral("O Limiar Ventilatório foi alterado, Os parâmetros foram recalculados\n Confira os dados na tela e clique em OK")),
                         Traduz(QStringLiteral("Atenção")), MB_OK | MB_ICONINFORMATION, this);
}

void TpFrmVO2Manual::FormShow()
{
    // m_mostrando gates CalcularTesteCampo, done and the page checks. m_emFormShow lets
    // MarcarEstagio keep the stored class while the marks are replayed below.
    m_mostrando = true;
    m_emFormShow = true;
    const auto fimDaExibicao = qScopeGuard([this] { m_emFormShow = false; });
    m_fechado = false;
    ui->pLabelWatts->setText(m_ajustes.UnidadeDePotencia == 1 ? Traduz(QStringLiteral("Watts/kg")) : Traduz(QStringLiteral("Watts")));
    // The working table: new and empty, this form's own.
    m_estagios->Close();
    m_estagios->Open();
    // The energy equivalents and the fitness-score rows, read once a showing.
    m_calorias.clear();
    m_fitnessScore.clear();
    try {
        // The energy table is opened read-only for each showing. m_calorias feeds
        // CalcularGastoEnergetico for every stage.
        TTable calorias;
        calorias.SetDatabase(dm()->pDatabaseKelvano);
        calorias.SetTableName(QStringLiteral("CaloriasGal.DB"));
        calorias.SetReadOnly(true);
        calorias.Open();
        for (calorias.First(); !calorias.Eof(); calorias.Next())
            m_calorias.append({calorias.FieldByName(QStringLiteral("RQ"))->AsFloat(),
                               calorias.FieldByName(QStringLiteral("Cal_l"))->AsFloat(),
                               calorias.FieldByName(QStringLiteral("PorcentagemCHO"))->AsFloat()});
        TTable* fs = dm()->pTableFitnessScore;
        if (fs->Active())
            for (fs->First(); !fs->Eof(); fs->Next())
                m_fitnessScore.append({fs->FieldByName(QStringLiteral("SEXO"))->AsString(), fs->FieldByName(QStringLiteral("IDADE"))->AsInteger(),
                                       fs->FieldByName(QStringLiteral("SCORE"))->AsInteger(),
                                       fs->FieldByName(QStringLiteral("CLASSIFICACAO"))->AsInteger()});
    } catch (const EDatabaseError& e) {
        // A failure reading either table is reported against the fitness score table. Rows already
        // read stay, and the showing goes on.
        erroDoBanco(e, dm()->pTableFitnessScore, __LINE__);
    }
    // The predicted VO2 is computed once per showing; later calls read VO2MaxPrev back.
    m_vo2PrevistoCalculado = false;
    m_avisouSemPeso = false;
    // The bench test starts idle, its lamp without an outline.
    pararBanco();
    m_arrastando = false;
    m_redesenhar = true;

    TTable* comp = dm()->pTableComposicoes;
    // Sex, conditioning, mass and age are read before any VO2 is computed, because every formula
    // gets them through pessoa().
    Sexo = vo2::SexoDe(dm()->pTableAvaliados->FieldByName(QStringLiteral("Sexo"))->AsString());
    Condicionamento = vo2::CondicionamentoDe(comp->FieldByName(QStringLiteral("Individuo"))->AsString());
    Peso = comp->FieldByName(QStringLiteral("PesoCorporal"))->AsFloat();
    Idade = vo2::IdadeDoAvaliado(comp->FieldByName(QStringLiteral("Idade"))->Value(),
                                 dm()->pTableAvaliados->FieldByName(QStringLiteral("DataNascimento"))->AsDate());
    FatorVE = m_ajustes.CalVE;

    // The global changed flag is saved and cleared, so only this form's changes count. FormClose
    // restores the saved value when nothing is saved.
    AvaliacaoAlteradaAoMostrar = dm()->AvaliacaoAlterada;
    dm()->AvaliacaoAlterada = false;
    EstagiosAlterados = false;
    try {
        // The result row stays in edit for the whole showing. If it cannot be put in edit, the
        // load stops here with no handlers hooked.
        resultado()->Edit();
    } catch (const EDatabaseError& e) {
        erroDoBanco(e, resultado(), __LINE__);
        return;
    }

    // A result without a reference takes the configured one.
    if (R("FonteAptCardio")->IsNull())
        R("FonteAptCardio")->SetAsInteger(m_ajustes.TipoClassAptCardio);
    // The classifier reads sex and conditioning only when constructed, so it is rebuilt for every
    // showing.
    delete pFrmAptCardio;
    pFrmAptCardio = new TpFrmAptCardio(this, Sexo, Condicionamento, R("FonteAptCardio")->AsInteger());
    AtualizarRotulosAptidao();

    // The handlers are hooked before loading. The loaders set m_carregando, so the stage handlers
    // stay quiet while rows are copied.
    LigaEventosResultado(true);
    LigaEventosEstagios(true);
    const int tipoTeste = R("TipoTeste")->AsInteger();
    // TipoTeste 0 and 1 are ergometer tests; 2 and above are field or bench tests, whose stages
    // come from no protocol.
    const bool testeDeCampo = !R("TipoTeste")->IsNull() && tipoTeste != 0 && tipoTeste != 1;
    const bool temGravados = !dm()->pTableVO2ResEstagios->IsEmpty();
    if (temGravados || testeDeCampo) {
        IndiceLimiar = -1;
        // The stored stages are copied first. CarregarVetores then rebuilds the arrays and the
        // mark bookmarks from the copied rows.
        CarregarEstagiosGravados();
        CarregarVetores();
        m_nomeProtocolo = R("NomeProtocolo")->AsString();
        FormulaAtual = vo2::SelecionarFormulaVO2(R("FormulaVO2")->Value(), R("Ergometro")->AsString(), R("NomeProtocolo")->AsString(),
                                                 R("TipoProtocolo")->AsString(), Sexo, Condicionamento);
        // A stored row without threshold results gets them from the marked threshold stage, or has
        // them cleared.
        if (R("FCLimiar")->IsNull() || R("VO2Limiar")->IsNull() || R("PotLimiar")->IsNull())
            AtualizarResultadosLimiar();
    } else {
        const int ergometro = m_ajustes.TipoErgometro;
        // A new exam loads the configured protocol of the configured ergometer. The stages are
        // marked changed so that they are saved.
        dm()->SelecionaProtocolo(ergometro, ergometro == 1 ? m_ajustes.NumProtocoloAtivoBicicleta : m_ajustes.NumProtocoloAtivoEsteira,
                                 QString());
        CarregarEstagiosProtocolo();
        EstagiosAlterados = true;
    }
    // The zones need the result row's FCRepouso and FCLimiar, which are loaded above.
    PrepararZonas();
    // The class lists are filled after the classifier exists; with no classifier they stay empty.
    preencheClasses();
    // An age of 0 is not passed, so the classifier keeps -1 and classifies nothing by age.
    if (pFrmAptCardio && Idade != 0)
        pFrmAptCardio->AjustarIdade(Idade);

    rotuloVO2();
    {
        // Choosing the page is not leaving one: nothing to post or fill yet.
        const QSignalBlocker b(ui->pPageControlTEManual);
        // A null or ergometer type shows the ergometer page. Types 2 to 10 show the other page
        // with combo index type minus 2. A larger type leaves the page as it is.
        if (R("TipoTeste")->IsNull() || tipoTeste < 2) {
            ui->pPageControlTEManual->setCurrentWidget(ui->pTabSheetErgometros);
            if (temGravados)
                CalcularResultados(true);
            // Index -1 means no field test. pComboBoxTipoTesteChange(-1) below disables both test
            // panels.
            ui->pComboBoxTipoTeste->setCurrentIndex(-1);
        } else if (tipoTeste <= 10) {
            ui->pPageControlTEManual->setCurrentWidget(ui->pTabSheetOutros);
            ui->pComboBoxTipoTeste->setCurrentIndex(tipoTeste - 2);
        }
        // Recorded so that the next page change is checked against the page left.
        m_paginaAnterior = ui->pPageControlTEManual->currentWidget();
    }
    // Binds the test edits to the chosen type, or unbinds them, with signals no longer blocked.
    pComboBoxTipoTesteChange(ui->pComboBoxTipoTeste->currentIndex());
    const QString ergometro = R("Ergometro")->AsString();
    if (vo2::MesmaPalavra(ergometro, QStringLiteral("Esteira")))
        ui->pComboBoxErgometro->setCurrentIndex(0);
    else if (vo2::MesmaPalavra(ergometro, QStringLiteral("Bicicleta")))
        ui->pComboBoxErgometro->setCurrentIndex(1);
    // Only the protocols of the shown ergometer are offered in the lookup.
    dm()->FiltraProtocolos(short(ui->pComboBoxErgometro->currentIndex()));
    mostraGrade();
    // The cursor is left on the last-stage row, where CalcularResultados reads the peak.
    if (MarcaUltimo)
        m_estagios->GotoRow(*MarcaUltimo);

    // The threshold is marked again on its row: the energy of every stage and the threshold
    // results follow it.
    if (MarcaLimiar) {
        // The threshold radio must be checked while MarcarEstagio runs, because it picks the mark
        // kind from the radios.
        ui->pRadioButtonMarcarLimiar->setChecked(true);
        const TBookmark linha = *MarcaLimiar;
        m_estagios->GotoRow(linha);
        // MarcarEstagio toggles. On the threshold row the first call writes 0 and the second
        // writes 2 again, so the code passes through the field's change handler anew. The cursor
        // goes back between the calls because that handler may move it.
        MarcarEstagio();
        m_estagios->GotoRow(linha);
        MarcarEstagio();
        // The radio goes back to the last stage, the default for clicks in the Sel. column.
        ui->pRadioButtonMarcarUltimoEstagio->setChecked(true);
    }
    // The recovery HR is shown when it is positive or a recovery row is marked, so a marked row
    // without HR shows 0.
    ui->pEdit2MinRec->setText(FCRecuperacao > 0 || MarcaRecuperacao ? QString::number(FCRecuperacao) : QString());
    // From here on, the stage handlers react to edits.
    m_carregando = false;
    PrepararGradeResultados();
    // Showing stored stages is not editing them, but what the showing computed anew (threshold
    // results the stored row lacked, the energy of the stages marked again) is written like an
    // edit: what the form shows is what is stored.
    if (temGravados || testeDeCampo) {
        // Both flags are recomputed against what is stored, so a showing that changed nothing asks
        // nothing on close.
        EstagiosAlterados = estagiosDiferemDosGravados();
        dm()->AvaliacaoAlterada = EstagiosAlterados || resultadoDifereDoGravado();
    }
}

bool TpFrmVO2Manual::resultadoDifereDoGravado() const
{
    TDataSet* r = resultado();
    // Outside edit the row has no old values to compare, so it counts as unchanged.
    if (r->State() != TDataSetState::dsEdit)
        return false;
    const int fonte = R("FonteAptCardio")->AsInteger();
    for (TField* f : r->Fields()) {
        const QVariant gravado = f->OldValue();
        // Each field is compared with the value read from the database. SameKeyValue decides
        // equality.
        if (SameKeyValue(f->Value(), gravado))
            continue;
        // The class stored in the other language and shown in this one is the same class.
        if (f->FieldName() == QLatin1String("AptidaoCardioresp") && !gravado.isNull() &&
            vo2::IndiceDaClasse(fonte, gravado.toString()) >= 0 &&
            vo2::IndiceDaClasse(fonte, gravado.toString()) == vo2::IndiceDaClasse(fonte, f->AsString()))
            continue;
        return true;
    }
    return false;
}

bool TpFrmVO2Manual::estagiosDiferemDosGravados() const
{
    TTable* gravados = dm()->pTableVO2ResEstagios;
    const int n = m_estagios->RecordCount();
    // A different row count is a change; the fields are not compared.
    if (gravados->RecordCount() != n)
        return true;
    for (TField* f : m_estagios->Fields()) {
        // Fields of the working table that the stored table lacks are skipped.
        const TField* g = gravados->FindField(f->FieldName());
        // Rows are compared by position, so the stored rows are expected in stage order.
        for (int linha = 0; g && linha < n; ++linha)
            if (!SameKeyValue(m_estagios->RowFieldValue(linha, f), gravados->RowFieldValue(linha, g)))
                return true;
    }
    return false;
}

void TpFrmVO2Manual::preencheClasses()
{
    QStringList nomes;
    if (pFrmAptCardio)
        pFrmAptCardio->PegarClassificacoes(nomes);
    const QString guardada = R("AptidaoCardioresp")->AsString();
    for (TDBComboBox* c : {ui->pDBComboBoxAptCardio, ui->pDBComboBoxAptCardio2}) {
        const QSignalBlocker b(c);
        // Signals are blocked, so refilling the list writes nothing to AptidaoCardioresp.
        c->clear();
        c->addItems(nomes);
        // Filling a list selects its first item: the box shows the stored class, or none.
        c->setCurrentIndex(guardada.isEmpty() ? -1 : c->findText(guardada, Qt::MatchFixedString));
    }
    // A class stored in the other language is shown in this one.
    const int k = vo2::IndiceDaClasse(R("FonteAptCardio")->AsInteger(), R("AptidaoCardioresp")->AsString());
    if (k >= 0 && k < nomes.size() && R("AptidaoCardioresp")->AsString() != nomes[k]) {
        // Rewriting the class in this language is not a user change, so the flag is saved and
        // restored.
        const bool alterada = dm()->AvaliacaoAlterada;
        R("AptidaoCardioresp")->SetAsString(nomes[k]);
        dm()->AvaliacaoAlterada = alterada;
    }
}

void TpFrmVO2Manual::AtualizarRotulosAptidao()
{
    // Rows are indexed by FonteAptCardio from 0 to 3: a long label for the first page and a short
    // one for the other.
    static const char* const rotulos[][2] = {
        {QT_TRANSLATE_NOOP("Kelvano", "Aptidão Cardio (Cooper)"), QT_TRANSLATE_NOOP("Kelvano", "Apt. Cardio(Cooper)")},
        {QT_TRANSLATE_NOOP("Kelvano", "Aptidão Cardio (AHA)"), QT_TRANSLATE_NOOP("Kelvano", "Apt. Cardio(AHA)")},
        {QT_TRANSLATE_NOOP("Kelvano", "Aptidão Cardio (LA)"), QT_TRANSLATE_NOOP("Kelvano", "Apt. Cardio(LA)")},
        {QT_TRANSLATE_NOOP("Kelvano", "Aptidão Cardio (FitnessScore)"), QT_TRANSLATE_NOOP("Kelvano", "Apt. Cardio(FitnessScore)")}};
    TField* fonte = R("FonteAptCardio");
    if (fonte->IsNull()) {
        ui->pLabelAptCardio->setText(Traduz(QStringLiteral("Aptidão Cardio (N/C)")));
        ui->pLabelAptCardio2->setText(Traduz(QStringLiteral("Apt. Cardio(N/C)")));
        return;
    }
    const int f = fonte->AsInteger();
    // A stored reference outside 0 to 3 leaves the labels as they are.
    if (f < 0 || f > 3)
        return;
    ui->pLabelAptCardio->setText(Traduz(QString::fromUtf8(rotulos[f][0])));
    ui->pLabelAptCardio2->setText(Traduz(QString::fromUtf8(rotulos[f][1])));
}

// ---------------------------------------------------------------------------------------------
// Field events

void TpFrmVO2Manual::LigaEventosResultado(bool ligar)
{
    TField* nome = R("NomeProtocolo");
    TField* limiar = R("FCLimiar");
    // m_fcRepouso is kept, so the unhook puts the previous handler back on this very field.
    m_fcRepouso = R("FCRepouso");
    if (ligar) {
        // Validation can refuse a protocol change. The change handler then reloads the stages from
        // the new protocol.
        nome->OnValidate = [this](TField* f) { NomeProtocoloValidate(f); };
        nome->OnChange = [this](TField* f) { NomeProtocoloChange(f); };
        ligaEntradasCampo(true);
        limiar->OnChange = [this](TField*) {
            // The threshold HR drives the zones only under method 2.
            if (R("FormaCalcZonasTrein")->AsInteger() == 2 && !R("FormaCalcZonasTrein")->IsNull())
                RecalcularZonas();
        };
        // The field's previous handler is saved for the unhook. The new handler does not call it.
        m_fcRepousoOriginal = m_fcRepouso->OnChange;
        m_fcRepouso->OnChange = [this](TField*) {
            // Method 1 uses the resting HR.
            if (R("FormaCalcZonasTrein")->AsInteger() == 1)
                RecalcularZonas();
            dm()->AvaliacaoAlterada = true;
        };
        TTable* z = dm()->pTableZonasTrein;
        // A new percentage recomputes that bound's HR in the zone row.
        z->FieldByName(QStringLiteral("PercInf"))->OnChange = [this](TField* f) { CalcularFCZona(f); };
        z->FieldByName(QStringLiteral("PercSup"))->OnChange = [this](TField* f) { CalcularFCZona(f); };
        z->OnPostError = [](TDataSet*, EDatabaseError& e, TDataAction& acao) {
            const auto* motor = dynamic_cast<const EDBEngineError*>(&e);
            // Only a key violation is turned into the duplicate-zone message and aborted. Other
            // post errors keep their usual handling.
            if (motor && motor->Code() == DbiErr::KeyViolation) {
                acao = TDataAction::daAbort;
                MessageService::Show(Traduz(QStringLiteral("Existem zonas de treinamento com as mesmas características!")) +
                                         Traduz(QStringLiteral("\n\nCorrija os percentuais.")),
                                     QStringLiteral("Kelvano"), MB_OK | MB_ICONERROR);
            }
        };
    } else {
        nome->OnValidate = nullptr;
        nome->OnChange = nullptr;
        ligaEntradasCampo(false);
        limiar->OnChange = nullptr;
        m_fcRepouso->OnChange = m_fcRepousoOriginal;
        TTable* z = dm()->pTableZonasTrein;
        // The zone fields exist only while the zone table is open; the post-error handler is
        // cleared either way.
        if (z->Active()) {
            z->FieldByName(QStringLiteral("PercInf"))->OnChange = nullptr;
            z->FieldByName(QStringLiteral("PercSup"))->OnChange = nullptr;
        }
        z->OnPostError = nullptr;
    }
}

void TpFrmVO2Manual::LigaEventosEstagios(bool ligar)
{
    auto campo = [this](const char* n) { return m_estagios->FieldByName(QString::fromLatin1(n)); };
    if (!ligar) {
        // The unhook clears OnChange, OnValidate and OnSetText of these six fields and the three
        // table events. The OnGetText of speed and incline stays.
        for (const char* n : {"Tempo", "FC", "Velocidade", "Elevacao", "VE", "UltimoEstagio"}) {
            campo(n)->OnChange = nullptr;
            campo(n)->OnValidate = nullptr;
            campo(n)->OnSetText = nullptr;
        }
        m_estagios->AfterInsert = nullptr;
        m_estagios->BeforeDelete = nullptr;
        m_estagios->AfterDelete = nullptr;
        return;
    }
    campo("Tempo")->OnValidate = [this](TField* f) { TempoValidate(f); };
    for (const char* n : {"FC", "Velocidade", "Elevacao"})
        campo(n)->OnValidate = [this](TField* f) { TempoPrimeiro(f); };
    campo("Tempo")->OnChange = [this](TField* f) { TempoChange(f); };
    campo("FC")->OnChange = [this](TField* f) { FCChange(f); };
    campo("Velocidade")->OnChange = [this](TField* f) { VelocidadeChange(f); };
    campo("Elevacao")->OnChange = [this](TField* f) { VelocidadeChange(f); };
    // Typed VE text goes through VESetText, which scales a whole number by FatorVE.
    campo("VE")->OnSetText = [this](TField* f, const QString& t) { VESetText(f, t); };
    campo("VE")->OnChange = [this](TField* f) { VEChange(f); };
    campo("UltimoEstagio")->OnChange = [this](TField* f) { UltimoEstagioChange(f); };
    m_estagios->AfterInsert = [this](TDataSet* d) { EstagiosAfterInsert(d); };
    m_estagios->BeforeDelete = [this](TDataSet* d) { EstagiosBeforeDelete(d); };
    m_estagios->AfterDelete = [this](TDataSet* d) { EstagiosAfterDelete(d); };
    for (const char* n : {"Velocidade", "Elevacao"})
        campo(n)->OnGetText = [](TField* s, QString& t, bool d) { pDataModule->pTableVO2ResEstagiosVelocidadeGetText(s, t, d); };
}

void TpFrmVO2Manual::TempoValidate(TField* f)
{
    // While loading, and for an empty time, there is nothing to check.
    if (m_carregando || f->IsNull())
        return;
    // MinutosDe gives no value for text it cannot read, and such text is refused below.
    const auto t = vo2::MinutosDe(f->AsString());
    const int k = indiceDaLinha();
    // Bounds come from the arrays: the previous stage's time (or -1 for the first stage) and the
    // next stage's time. The last stage, or a next time still -1, has 10000 as its upper bound.
    const float baixo = k > 0 && k - 1 < Tempos.size() ? Tempos[k - 1] : -1.0f;
    const bool ultima = k + 1 >= NumEstagios;
    const float alto = !ultima && k + 1 < Tempos.size() && Tempos[k + 1] != -1 ? Tempos[k + 1] : 10000.0f;
    // The bounds are inclusive. Stage 3 between 4.0 and 6.0 accepts 4.0 to 6.0 and refuses 6.5.
    if (!t || *t < baixo || *t > alto) {
        MessageService::Show(Traduz(QStringLiteral("Erro ao informar o tempo!")), Traduz(QStringLiteral("Atenção")),
                             MB_OK | MB_ICONERROR, this);
        // The abort refuses the value; the field keeps what it held.
        Abort();
    }
}

void TpFrmVO2Manual::TempoChange(TField* f)
{
    if (m_carregando)
        return;
    const int k = indiceDaLinha();
    // The arrays are grown before indexing. An unnumbered row (k < 0) changes nothing.
    garanteArrays(k);
    if (k < 0)
        return;
    const auto t = vo2::MinutosDe(f->AsString());
    TField* fc = m_estagios->FieldByName(QStringLiteral("FC"));
    TField* vel = m_estagios->FieldByName(QStringLiteral("Velocidade"));
    TField* elev = m_estagios->FieldByName(QStringLiteral("Elevacao"));
    // An unreadable time clears the stage's time, HR and power in the arrays, so the graphs and
    // formulas drop the stage.
    if (!t) {
        FCs[k] = -1;
        Potencias[k] = -1;
        Tempos[k] = -1;
    } else {
        Tempos[k] = *t;
        if (!fc->IsNull())
            FCs[k] = fc->AsInteger();
        // Treadmill power comes from incline, speed, body mass and the speed unit. On the bicycle
        // the speed column already holds the watts.
        if (esteira() && !vel->IsNull() && !elev->IsNull())
            Potencias[k] = vo2::CalcularPotenciaEsteira(elev->AsFloat(), vel->AsFloat(), Peso, emMph());
        else if (!esteira() && !vel->IsNull())
            Potencias[k] = float(vel->AsFloat());
    }
    // An edit of the last-stage row recomputes the test results in place. On any other row they
    // are recomputed only under the Astrand formula, moving to the last stage and back.
    if (MarcaUltimo && m_estagios->GetBookmark() == *MarcaUltimo)
        recalculaResultadosNaLinha(false);
    else {
        if (FormulaAtual == vo2::fvAstrand)
            recalculaResultadosNaLinha(true);
        // Under the LA reference (2), a changed threshold stage clears the stored class, so
        // CalcularVO2Estagio fills it again.
        if (k == IndiceLimiar && R("FonteAptCardio")->AsInteger() == 2)
            R("AptidaoCardioresp")->Clear();
    }
    // A time change recomputes VO2 only for these formula codes. Balke through ACSM bicycle are
    // recomputed on a speed change instead.
    if (FormulaAtual <= vo2::fvBruceFeminino || FormulaAtual == vo2::fvAstrand)
        CalcularVO2Estagio(FormulaAtual, k);
    alterou();
}

void TpFrmVO2Manual::FCChange(TField* f)
{
    if (m_carregando)
        return;
    const int k = indiceDaLinha();
    garanteArrays(k);
    if (k < 0)
        return;
    if (f->IsNull())
        FCs[k] = -1;
    else {
        FCs[k] = f->AsInteger();
        // The row's time is read again, so HR typed after the time still has a time in the arrays.
        Tempos[k] = vo2::MinutosDe(m_estagios->FieldByName(QStringLiteral("Tempo"))->AsString()).value_or(-1.0f);
    }
    // Code -1 keeps the row's VO2 and only recomputes its energy. Under Astrand the VO2 itself is
    // recomputed.
    CalcularVO2Estagio(FormulaAtual == vo2::fvAstrand ? vo2::fvAstrand : -1, k);
    // The first stage and the threshold stage bound the quotient of every stage up to the threshold.
    if (k == 0 || k == IndiceLimiar) {
        const TBookmark aqui = m_estagios->GetBookmark();
        // The result's FCLimiar is written only when the threshold is not the first stage.
        const bool limiar = k == IndiceLimiar && k != 0;
        // The edited row is posted before the loop moves the cursor.
        if (m_estagios->State() != TDataSetState::dsBrowse)
            m_estagios->Post();
        m_estagios->DisableControls();
        const auto religa = qScopeGuard([this] { m_estagios->EnableControls(); });
        // Stages 0 up to the threshold are recomputed. With no threshold (IndiceLimiar -1) the
        // loop does not run.
        for (int j = 0; j <= IndiceLimiar && j < m_estagios->RecordCount(); ++j) {
            // SetRecNo counts from 1, so stage j is record j + 1.
            m_estagios->SetRecNo(j + 1);
            CalcularVO2Estagio(-1, indiceDaLinha());
            if (m_estagios->State() != TDataSetState::dsBrowse)
                m_estagios->Post();
        }
        m_estagios->GotoRow(aqui);
        if (limiar) {
            editaResultado();
            R("FCLimiar")->SetAsInteger(FCs[k]);
        }
        // The edited row is reopened, so typing goes on where it was.
        editaEstagio();
    }
    if (MarcaUltimo && m_estagios->GetBookmark() == *MarcaUltimo)
        recalculaResultadosNaLinha(false);
    else if (FormulaAtual == vo2::fvAstrand)
        recalculaResultadosNaLinha(true);
    alterou();
}

void TpFrmVO2Manual::VelocidadeChange(TField*)
{
    if (m_carregando)
        return;
    const int k = indiceDaLinha();
    garanteArrays(k);
    if (k < 0)
        return;
    TField* vel = m_estagios->FieldByName(QStringLiteral("Velocidade"));
    TField* elev = m_estagios->FieldByName(QStringLiteral("Elevacao"));
    // The time is read again for the same reason as in FCChange.
    const float tempo = vo2::MinutosDe(m_estagios->FieldByName(QStringLiteral("Tempo"))->AsString()).value_or(-1.0f);
    if (esteira()) {
        // Without both speed and incline the power in the arrays becomes -1.
        if (vel->IsNull() || elev->IsNull())
            Potencias[k] = -1;
        else {
            Tempos[k] = tempo;
            Potencias[k] = vo2::CalcularPotenciaEsteira(elev->AsFloat(), vel->AsFloat(), Peso, emMph());
            // Power is also stored in the row, so AtualizarResultadosLimiar and the threshold copy
            // below can read it.
            m_estagios->FieldByName(QStringLiteral("Potencia"))->SetAsFloat(Potencias[k]);
        }
    } else {
        if (vel->IsNull())
            Potencias[k] = -1;
        else {
            Tempos[k] = tempo;
            Potencias[k] = float(vel->AsFloat());
            m_estagios->FieldByName(QStringLiteral("Potencia"))->SetAsFloat(Potencias[k]);
        }
    }
    // Formula codes Balke through ACSM bicycle use speed and incline, so only they are recomputed
    // on a speed change.
    if (FormulaAtual >= vo2::fvBalke && FormulaAtual <= vo2::fvACSMBicicleta)
        CalcularVO2Estagio(FormulaAtual, k);
    if (MarcaUltimo && m_estagios->GetBookmark() == *MarcaUltimo)
        recalculaResultadosNaLinha(false);
    else {
        if (FormulaAtual == vo2::fvAstrand)
            recalculaResultadosNaLinha(true);
        // The threshold row's power goes to PotLimiar, or clears it when the row has none.
        if (k == IndiceLimiar) {
            TField* pot = m_estagios->FieldByName(QStringLiteral("Potencia"));
            if (pot->IsNull())
                R("PotLimiar")->Clear();
            else
                R("PotLimiar")->SetAsFloat(pot->AsFloat());
        }
    }
    alterou();
}

void TpFrmVO2Manual::VESetText(TField* f, const QString& texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    // Only a whole number is scaled by FatorVE, the configured CalVE. Any other text, such as
    // "40.5", is stored as typed.
    if (ok)
        f->SetAsFloat(vo2::VEComFator(n, FatorVE));
    else
        f->SetAsString(texto);
}

void TpFrmVO2Manual::VEChange(TField* f)
{
    if (m_carregando)
        return;
    const int k = indiceDaLinha();
    garanteArrays(k);
    if (k >= 0)
        VEs[k] = f->IsNull() ? -1 : int(f->AsFloat());
    alterou();
}

void TpFrmVO2Manual::UltimoEstagioChange(TField* f)
{
    if (m_carregando)
        return;
    const TBookmark aqui = m_estagios->GetBookmark();
    const int v = f->AsInteger();
    // Code 0 drops whatever mark sat on this row, together with what follows from it.
    if (v == 0) {
        if (MarcaRecuperacao && *MarcaRecuperacao == aqui)
            MarcaRecuperacao.reset();
        if (MarcaUltimo && *MarcaUltimo == aqui) {
            // With no last stage the test type goes back to 0 and the test results are cleared by
            // CalcularResultados.
            R("TipoTeste")->SetAsInteger(0);
            MarcaUltimo.reset();
            recalculaResultadosNaLinha(false);
        }
        if (MarcaLimiar && *MarcaLimiar == aqui) {
            MarcaLimiar.reset();
            IndiceLimiar = -1;
            AtualizarResultadosLimiar();
            // Zones under method 2 follow the threshold HR, which AtualizarResultadosLimiar just
            // cleared.
            if (R("FormaCalcZonasTrein")->AsInteger() == 2)
                RecalcularZonas();
            // No threshold, no quotient: the energy of every stage goes.
            const bool editando = m_estagios->State() != TDataSetState::dsBrowse;
            // The row is posted before the loop moves the cursor; it is reopened at the end if it
            // was being edited.
            if (editando)
                m_estagios->Post();
            m_estagios->DisableControls();
            for (m_estagios->First(); !m_estagios->Eof(); m_estagios->Next()) {
                // Code -1 keeps each VO2. With IndiceLimiar -1 the energy can no longer be
                // computed and is cleared.
                CalcularVO2Estagio(-1, indiceDaLinha());
                if (m_estagios->State() != TDataSetState::dsBrowse)
                    m_estagios->Post();
            }
            m_estagios->GotoRow(aqui);
            m_estagios->EnableControls();
            if (editando)
                editaEstagio();
        }
    } else if (v == 1) {
        // Marking a last stage during a field or bench test switches to the ergometer test. The
        // field inputs are cleared with their handlers off, so CalcularTesteCampo does not run for
        // each Clear.
        if (!R("TipoTeste")->IsNull() && R("TipoTeste")->AsInteger() != 1) {
            // The field or bench test gives way to the ergometer test.
            editaResultado();
            ligaEntradasCampo(false);
            for (const char* n : {"DistanciaPista", "TempoPista", "AlturaBanco", "FC"})
                R(n)->Clear();
            ligaEntradasCampo(true);
            ui->pComboBoxTipoTeste->setCurrentIndex(-1);
            pComboBoxTipoTesteChange(-1);
        }
        // A test has one last stage. The old row's code is set to 0 with m_carregando on, so this
        // handler does not run again for that row.
        if (MarcaUltimo && *MarcaUltimo != aqui) {
            const TBookmark antiga = *MarcaUltimo;
            MarcaUltimo.reset();
            const bool editando = m_estagios->State() != TDataSetState::dsBrowse;
            if (editando)
                m_estagios->Post();
            m_estagios->DisableControls();
            if (m_estagios->GotoRow(antiga)) {
                m_estagios->Edit();
                m_carregando = true;
                m_estagios->FieldByName(QStringLiteral("UltimoEstagio"))->SetAsInteger(0);
                m_carregando = false;
                m_estagios->Post();
            }
            m_estagios->GotoRow(aqui);
            m_estagios->EnableControls();
            editaEstagio();
        }
        // The bookmark and number are set before the recomputation, which reads the current row as
        // the last stage.
        MarcaUltimo = aqui;
        NumUltimoEstagio = indiceDaLinha() + 1;
        // False because the cursor is already on the last stage.
        recalculaResultadosNaLinha(false);
    } else if (v == 2) {
        const bool editando = m_estagios->State() != TDataSetState::dsBrowse;
        if (editando)
            m_estagios->Post();
        m_estagios->DisableControls();
        // A test has one threshold. The previous threshold row's code is cleared quietly, with
        // m_carregando on.
        if (MarcaLimiar && *MarcaLimiar != aqui && m_estagios->GotoRow(*MarcaLimiar)) {
            m_estagios->Edit();
            m_carregando = true;
            m_estagios->FieldByName(QStringLiteral("UltimoEstagio"))->SetAsInteger(0);
            m_carregando = false;
            m_estagios->Post();
        }
        m_estagios->GotoRow(aqui);
        // The bookmark and IndiceLimiar are set before the loop, because CalcularVO2Estagio reads
        // IndiceLimiar for every stage.
        MarcaLimiar = aqui;
        IndiceLimiar = indiceDaLinha();
        for (m_estagios->First(); !m_estagios->Eof(); m_estagios->Next()) {
            // Each stage's VO2 is kept and its energy recomputed against the new threshold.
            CalcularVO2Estagio(-1, indiceDaLinha());
            if (m_estagios->State() != TDataSetState::dsBrowse)
                m_estagios->Post();
        }
        m_estagios->GotoRow(aqui);
        m_estagios->EnableControls();
        AtualizarResultadosLimiar();
        if (R("FormaCalcZonasTrein")->AsInteger() == 2)
            RecalcularZonas();
        if (editando)
            editaEstagio();
    } else if (v == 4) {
        // A test has one recovery row, so an old recovery mark is cleared the same way.
        if (MarcaRecuperacao && *MarcaRecuperacao != aqui) {
            const bool editando = m_estagios->State() != TDataSetState::dsBrowse;
            if (editando)
                m_estagios->Post();
            if (m_estagios->GotoRow(*MarcaRecuperacao)) {
                m_estagios->Edit();
                m_carregando = true;
                m_estagios->FieldByName(QStringLiteral("UltimoEstagio"))->SetAsInteger(0);
                m_carregando = false;
                m_estagios->Post();
            }
            m_estagios->GotoRow(aqui);
            if (editando)
                editaEstagio();
        }
        MarcaRecuperacao = aqui;
    }
    // Any other code only flags the change.
    alterou();
}

void TpFrmVO2Manual::EstagiosAfterInsert(TDataSet*)
{
    if (m_carregando)
        return;
    const int n = m_estagios->RecordCount(); // the rows before the new one
    // garanteArrays(n) makes index n valid for the new row, whose number is n + 1.
    garanteArrays(n);
    m_estagios->FieldByName(QStringLiteral("NumeroExame"))->SetAsInteger(R("NumeroExame")->AsInteger());
    m_estagios->FieldByName(QStringLiteral("NumeroEstagio"))->SetAsInteger(n + 1);
    // The row is posted at once, so it exists with its number before anything is typed. Edit
    // reopens it below.
    m_estagios->Post();
    m_estagios->Last();
    TDBGridZAV* g = gradeAtual();
    // The grid's current cell is moved to the new row's Tempo column, where the time is typed
    // first.
    for (int c = 0; c < g->ColumnCount(); ++c)
        if (g->CampoDaColuna(c) && g->CampoDaColuna(c)->FieldName() == QLatin1String("Tempo"))
            g->setCurrentIndex(g->model()->index(m_estagios->RecNo() - 1, c));
    m_estagios->Edit();
    alterou();
}

void TpFrmVO2Manual::EstagiosBeforeDelete(TDataSet*)
{
    if (m_carregando)
        return;
    const int numero = indiceDaLinha() + 1;
    // Any mark at all triggers the warning, and all three marks are cleared, not only those on the
    // deleted row.
    const bool marcas = MarcaUltimo || MarcaLimiar || MarcaRecuperacao;
    QString texto = Traduz(QStringLiteral("Tem certeza de que deseja excluir o estágio '")) + QString::number(numero) + QStringLiteral("'?");
    if (marcas)
        texto = Traduz(QStringLiteral("Será desfeita a marcação de último estágio e estágio de limiar!\n\n")) + texto;
    // Declining aborts the delete.
    if (MessageService::Show(texto, Traduz(QStringLiteral("Atenção")), MB_YESNO | MB_ICONQUESTION, this) != mrYes)
        Abort();
    if (marcas) {
        const TBookmark aqui = m_estagios->GetBookmark();
        // The marks are copied into the list before the loop, so the change handler resetting them
        // as each code is cleared does not skip any.
        for (auto marca : {MarcaUltimo, MarcaLimiar, MarcaRecuperacao}) {
            if (marca && m_estagios->GotoRow(*marca)) {
                m_estagios->Edit();
                m_estagios->FieldByName(QStringLiteral("UltimoEstagio"))->SetAsInteger(0);
                if (m_estagios->State() != TDataSetState::dsBrowse)
                    m_estagios->Post();
            }
        }
        NumUltimoEstagio = -1;
        // Peak, threshold and recovery values go, since their marks are gone.
        FCPico = FCLimiarEstagio = FCRecuperacao = 0;
        VO2Pico = VO2LimiarEstagio = 0;
        ui->pEdit2MinRec->clear();
        m_estagios->GotoRow(aqui);
    }
    // The deleted row is gone by AfterDelete, so its number is passed through a dynamic property.
    setProperty("estagioExcluido", numero);
}

void TpFrmVO2Manual::EstagiosAfterDelete(TDataSet*)
{
    if (m_carregando)
        return;
    const int numero = property("estagioExcluido").toInt();
    const int k = numero - 1;
    // The deleted stage's entries are removed, so later stages shift down to match the renumbering
    // below.
    if (k >= 0 && k < Tempos.size()) {
        Tempos.removeAt(k);
        FCs.removeAt(k);
        Potencias.removeAt(k);
        VEs.removeAt(k);
        NumEstagios = int(Tempos.size());
    }
    try {
        m_estagios->DisableControls();
        const auto religa = qScopeGuard([this] { m_estagios->EnableControls(); });
        // m_carregando keeps the renumbering edits from running the stage handlers.
        m_carregando = true;
        const auto fim = qScopeGuard([this] { m_carregando = false; });
        // Renumbering runs upward until a number is missing. Deleting stage 3 of 5 turns 4 into 3
        // and 5 into 4, then stops at 6.
        for (int n = numero + 1;; ++n) {
            if (!m_estagios->Locate(QStringLiteral("NumeroEstagio"), {n}))
                break;
            m_estagios->Edit();
            m_estagios->FieldByName(QStringLiteral("NumeroEstagio"))->SetAsInteger(n - 1);
            m_estagios->Post();
        }
        // The cursor is left on the row that now has the deleted number, the stage that followed
        // it.
        m_estagios->Locate(QStringLiteral("NumeroEstagio"), {numero});
    } catch (const EDatabaseError& e) {
        erroDoBanco(e, m_estagios, __LINE__);
    }
    alterou();
}

void TpFrmVO2Manual::celulaClicada(TDBGridZAV* grade, int coluna)
{
    TField* campo = grade->CampoDaColuna(coluna);
    // A click in the Sel. column marks the row with the kind chosen by the radios.
    if (campo && campo->FieldName() == QLatin1String("UltimoEstagio"))
        MarcarEstagio();
}

bool TpFrmVO2Manual::eventFilter(QObject* o, QEvent* e)
{
    if (o == ui->pPaintBoxMetron && e->type() == QEvent::Paint) {
        // The metronome's lamp: an ellipse filling the box, without an outline.
        QPainter p(ui->pPaintBoxMetron);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_corLampada);
        p.drawEllipse(ui->pPaintBoxMetron->rect());
        return true;
    }
    // Zone-grid keys are consumed only when pDBGridZonasTreinKeyDown handles them.
    if (o == ui->pDBGridZonasTrein && e->type() == QEvent::KeyPress && pDBGridZonasTreinKeyDown(static_cast<QKeyEvent*>(e)))
        return true;
    auto* caixa = qobject_cast<QComboBox*>(o);
    // Events from a combo's line edit are mapped to the combo through the parent.
    if (!caixa && o->parent())
        caixa = qobject_cast<QComboBox*>(o->parent());
    const bool caixaDeClasse = caixa == ui->pDBComboBoxAptCardio || caixa == ui->pDBComboBoxAptCardio2;
    if (caixaDeClasse && e->type() == QEvent::MouseButtonDblClick) {
        pDBComboBoxAptCardioDblClick();
        return true;
    }
    // The class is chosen, never typed.
    if (caixaDeClasse && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // Keys that carry text are swallowed; Tab and Escape pass. Arrow keys carry no text, so
        // the list can still be browsed.
        if (!k->text().isEmpty() && k->key() != Qt::Key_Tab && k->key() != Qt::Key_Escape)
            return true;
    }
    auto* grade = qobject_cast<TDBGridZAV*>(o);
    if ((grade == ui->pDBGridProtocoloEsteira || grade == ui->pDBGridProtocoloBicicleta) && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        TField* campo = grade->CampoDaColuna(grade->currentIndex().column());
        // Space in the Sel. column marks the row, like a click.
        if (k->key() == Qt::Key_Space && campo && campo->FieldName() == QLatin1String("UltimoEstagio")) {
            MarcarEstagio();
            return true;
        }
        // Insert and Ctrl+Delete are blocked: stages are added and removed only with the buttons.
        if (k->key() == Qt::Key_Insert || (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier)))
            return true;
        // Down posts the row and moves to the next one, but never past the last, so no row is
        // appended.
        if (k->key() == Qt::Key_Down) {
            if (m_estagios->State() != TDataSetState::dsBrowse)
                m_estagios->Post();
            if (m_estagios->RecNo() < m_estagios->RecordCount())
                m_estagios->Next();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// ---------------------------------------------------------------------------------------------
// Marks

void TpFrmVO2Manual::MarcarEstagio()
{
    if (m_estagios->IsEmpty()) {
        MessageService::Show(Traduz(QStringLiteral("Crie antes um estágio para a avaliação.")),
                             Traduz(QStringLiteral("Nenhum estágio definido!")), MB_OK | MB_ICONERROR, this);
        return;
    }
    // The row is put in edit so the code write goes into it; Post at the end stores it and runs no
    // further edit.
    editaEstagio();
    TField* codigo = m_estagios->FieldByName(QStringLiteral("UltimoEstagio"));
    TField* fc = m_estagios->FieldByName(QStringLiteral("FC"));
    TField* vo2 = m_estagios->FieldByName(QStringLiteral("VO2Obtido"));
    // A row holds one mark. Marking a row that has another mark is refused; marking it again with
    // the same kind removes the mark.
    const int atual = codigo->AsInteger();
    auto recusa = [this](const char* titulo, const char* texto) {
        MessageService::Show(Traduz(QString::fromUtf8(texto)), Traduz(QString::fromUtf8(titulo)), MB_OK | MB_ICONERROR, this);
    };
    if (ui->pRadioButtonMarcarUltimoEstagio->isChecked()) {
        if (atual == 2)
            recusa(QT_TRANSLATE_NOOP("Kelvano", "Escolha incorreta do último estágio!"),
                   QT_TRANSLATE_NOOP("Kelvano", "Este estágio está marcado como limiar.\nNessa condição, não é possível escolhê-lo para último estágio."));
        else if (atual == 4)
            recusa(QT_TRANSLATE_NOOP("Kelvano", "Escolha incorreta do último estágio!"),
                   QT_TRANSLATE_NOOP("Kelvano", "Este estágio está marcado como recuperação.\nNessa condição, não é possível escolhê-lo para último estágio."));
        else if (atual == 1) {
            // Removing the last stage resets the peak values, and the code write starts the
            // recomputation in UltimoEstagioChange.
            NumUltimoEstagio = -1;
            FCPico = 0;
            VO2Pico = 0;
            codigo->SetAsInteger(0);
        } else {
            // The peak values are read from this row's HR and VO2 before the code write.
            NumUltimoEstagio = indiceDaLinha() + 1;
            FCPico = fc->AsInteger();
            VO2Pico = vo2->AsFloat();
            codigo->SetAsInteger(1);
        }
    } else if (ui->pRadioButtonMarcarLimiar->isChecked()) {
        if (atual == 1)
            recusa(QT_TRANSLATE_NOOP("Kelvano", "Escolha incorreta do limiar!"),
                   QT_TRANSLATE_NOOP("Kelvano", "Este estágio está marcado como último estágio.\nNessa condição, não é possível escolhê-lo para limiar.\n"));
        else if (atual == 4)
            recusa(QT_TRANSLATE_NOOP("Kelvano", "Escolha incorreta do Limiar!"),
                   QT_TRANSLATE_NOOP("Kelvano", "Este estágio está marcado como recuperação .\nNessa condição, não é possível escolhê-lo para limiar."));
        else if (atual == 2) {
            IndiceLimiar = -1;
            FCLimiarEstagio = 0;
            VO2LimiarEstagio = 0;
            // During FormShow's replay the stored LA class is kept; otherwise removing the
            // threshold clears it.
            if (!m_emFormShow && R("FonteAptCardio")->AsInteger() == 2)
                R("AptidaoCardioresp")->Clear();
            codigo->SetAsInteger(0);
        } else {
            FCLimiarEstagio = fc->AsInteger();
            VO2LimiarEstagio = vo2->AsFloat();
            codigo->SetAsInteger(2);
        }
    } else if (ui->pRadioButtonMarcarRecuperacao->isChecked()) {
        if (atual == 1)
            recusa(QT_TRANSLATE_NOOP("Kelvano", "Escolha incorreta do último estágio!"),
                   QT_TRANSLATE_NOOP("Kelvano", "Este estágio está marcado como o último estágio.\nNessa condição, não é possível escolhê-lo para recuperação.\n"));
        else if (atual == 2)
            recusa(QT_TRANSLATE_NOOP("Kelvano", "Escolha incorreta do último estágio!"),
                   QT_TRANSLATE_NOOP("Kelvano", "Este estágio está marcado como o limiar.\nNessa condição, não é possível escolhê-lo para recuperação."));
        else if (atual == 4) {
            ui->pEdit2MinRec->clear();
            FCRecuperacao = 0;
            codigo->SetAsInteger(0);
        } else {
            // The recovery HR is shown as typed, and a null HR shows nothing.
            ui->pEdit2MinRec->setText(fc->IsNull() ? QString() : QString::number(fc->AsInteger()));
            FCRecuperacao = fc->AsInteger();
            codigo->SetAsInteger(4);
        }
    }
    if (m_estagios->State() != TDataSetState::dsBrowse)
        m_estagios->Post();
}

// ---------------------------------------------------------------------------------------------
// Loading and writing back the stages

void TpFrmVO2Manual::CarregarEstagiosProtocolo()
{
    TField* nome = R("NomeProtocolo");
    // The name field's handlers are detached, so writing the protocol's name neither asks to clear
    // the stages nor reloads them. The guard puts them back.
    auto validar = nome->OnValidate;
    auto mudar = nome->OnChange;
    nome->OnValidate = nullptr;
    nome->OnChange = nullptr;
    const auto volta = qScopeGuard([&] {
        nome->OnValidate = validar;
        nome->OnChange = mudar;
    });
    TTable* prot = dm()->pTableProtocolosVO2;
    TTable* est = dm()->pTableEstagiosVO2;
    editaResultado();
    // The protocol's fields are copied from the current row of the protocols table.
    R("Ergometro")->SetValue(prot->FieldByName(QStringLiteral("Ergometro"))->Value());
    nome->SetValue(prot->FieldByName(QStringLiteral("Nome"))->Value());
    m_nomeProtocolo = nome->AsString();
    R("TipoProtocolo")->SetValue(prot->FieldByName(QStringLiteral("Tipo"))->Value());
    R("TipoVelProtocolo")->SetValue(prot->FieldByName(QStringLiteral("Tipo_Velocidade"))->Value());
    // A protocol without a formula leaves the result's formula as it was.
    if (!prot->FieldByName(QStringLiteral("FormulaVO2"))->IsNull())
        R("FormulaVO2")->SetValue(prot->FieldByName(QStringLiteral("FormulaVO2"))->Value());
    // Every stage starts at -1 in all four arrays.
    Tempos = QVector<float>(est->RecordCount(), -1);
    FCs = QVector<int>(est->RecordCount(), -1);
    Potencias = QVector<float>(est->RecordCount(), -1);
    VEs = QVector<int>(est->RecordCount(), -1);
    NumEstagios = est->RecordCount();
    // The formula is chosen from the new ergometer, protocol and type, so it must follow the
    // copies above.
    FormulaAtual = vo2::SelecionarFormulaVO2(R("FormulaVO2")->Value(), R("Ergometro")->AsString(), nome->AsString(),
                                             R("TipoProtocolo")->AsString(), Sexo, Condicionamento);
    const bool ehEsteira = esteira();
    const int exame = R("NumeroExame")->AsInteger();
    // TempoPrimeiro checks nothing while this is false. The guard turns checking back on when the
    // load ends.
    m_validandoTempo = false;
    const auto valida = qScopeGuard([this] { m_validandoTempo = true; });
    auto insercao = m_estagios->AfterInsert;
    auto validaTempo = m_estagios->FieldByName(QStringLiteral("Tempo"))->OnValidate;
    // AfterInsert would post and renumber each row itself, and the time check would test protocol
    // times against the arrays, so both are detached while the rows are copied.
    m_estagios->AfterInsert = nullptr;
    m_estagios->FieldByName(QStringLiteral("Tempo"))->OnValidate = nullptr;
    const auto religa = qScopeGuard([&] {
        m_estagios->AfterInsert = insercao;
        m_estagios->FieldByName(QStringLiteral("Tempo"))->OnValidate = validaTempo;
    });
    m_estagios->DisableControls();
    const auto mostra = qScopeGuard([this] { m_estagios->EnableControls(); });
    try {
        int numero = 0;
        for (est->First(); !est->Eof(); est->Next()) {
            m_estagios->Append();
            m_estagios->FieldByName(QStringLiteral("NumeroExame"))->SetAsInteger(exame);
            // The protocol's stages are numbered here 1, 2, 3 ... whatever the protocol holds.
            m_estagios->FieldByName(QStringLiteral("NumeroEstagio"))->SetAsInteger(++numero);
            m_estagios->FieldByName(QStringLiteral("Tempo"))->SetValue(est->FieldByName(QStringLiteral("Tempo"))->Value());
            m_estagios->FieldByName(QStringLiteral("Velocidade"))->SetValue(est->FieldByName(QStringLiteral("Velocidade"))->Value());
            if (ehEsteira)
                m_estagios->FieldByName(QStringLiteral("Elevacao"))->SetValue(est->FieldByName(QStringLiteral("Elevacao"))->Value());
            m_estagios->FieldByName(QStringLiteral("TempoRampaProva"))
                ->SetValue(est->FieldByName(QStringLiteral("TempoRampaProva"))->Value());
            m_estagios->Post();
        }
        // The cursor is left on the first stage.
        m_estagios->First();
    } catch (const EDatabaseError& e) {
        erroDoBanco(e, m_estagios, __LINE__);
    }
}

void TpFrmVO2Manual::CarregarEstagiosGravados()
{
    TTable* gravados = dm()->pTableVO2ResEstagios;
    // Only the threshold values are reset here; the peak and recovery values are set when their
    // codes are found.
    FCLimiarEstagio = 0;
    VO2LimiarEstagio = 0;
    m_carregando = true;
    const auto fim = qScopeGuard([this] { m_carregando = false; });
    m_estagios->DisableControls();
    const auto mostra = qScopeGuard([this] { m_estagios->EnableControls(); });
    try {
        int numero = 0;
        for (gravados->First(); !gravados->Eof(); gravados->Next()) {
            m_estagios->Append();
            // Fields are copied by name; stored fields the working table lacks are skipped.
            for (TField* origem : gravados->Fields())
                if (TField* destino = m_estagios->FindField(origem->FieldName()))
                    destino->SetValue(origem->Value());
            // Stored numbers with gaps, or past the rows, index nothing: the rows are 1 to n.
            m_estagios->FieldByName(QStringLiteral("NumeroEstagio"))->SetAsInteger(++numero);
            const int codigo = gravados->FieldByName(QStringLiteral("UltimoEstagio"))->AsInteger();
            const int fc = gravados->FieldByName(QStringLiteral("FC"))->AsInteger();
            const double vo2 = gravados->FieldByName(QStringLiteral("VO2Obtido"))->AsFloat();
            // When a code appears on several rows, the last row read sets these values.
            if (codigo == 1) {
                FCPico = fc;
                VO2Pico = vo2;
            } else if (codigo == 2) {
                FCLimiarEstagio = fc;
                VO2LimiarEstagio = vo2;
                // The index counts the rows as copied, matching the renumbering above.
                IndiceLimiar = numero - 1;
            } else if (codigo == 4)
                FCRecuperacao = fc;
            m_estagios->Post();
        }
        m_estagios->First();
    } catch (const EDatabaseError& e) {
        erroDoBanco(e, m_estagios, __LINE__);
    }
}

void TpFrmVO2Manual::CarregarVetores()
{
    const int n = m_estagios->RecordCount();
    Tempos = QVector<float>(n, -1);
    FCs = QVector<int>(n, -1);
    Potencias = QVector<float>(n, -1);
    VEs = QVector<int>(n, -1);
    NumEstagios = n;
    // The marks are rebuilt from the codes. The first row with each code wins, and later rows with
    // the same code get no bookmark.
    MarcaUltimo.reset();
    MarcaLimiar.reset();
    MarcaRecuperacao.reset();
    const bool ehEsteira = esteira();
    int k = 0;
    for (m_estagios->First(); !m_estagios->Eof(); m_estagios->Next(), ++k) {
        auto campo = [this](const char* c) { return m_estagios->FieldByName(QString::fromLatin1(c)); };
        Tempos[k] = vo2::MinutosDe(campo("Tempo")->AsString()).value_or(-1.0f);
        // A null HR is -1; a stored time that cannot be read is also -1.
        FCs[k] = campo("FC")->IsNull() ? -1 : campo("FC")->AsInteger();
        if (ehEsteira && !campo("Velocidade")->IsNull() && !campo("Elevacao")->IsNull())
            Potencias[k] = vo2::CalcularPotenciaEsteira(campo("Elevacao")->AsFloat(), campo("Velocidade")->AsFloat(), Peso, emMph());
        else if (!ehEsteira && !campo("Velocidade")->IsNull())
            Potencias[k] = float(campo("Velocidade")->AsFloat());
        // VE goes into the arrays truncated to an integer.
        VEs[k] = campo("VE")->IsNull() ? -1 : int(campo("VE")->AsFloat());
        const int codigo = campo("UltimoEstagio")->AsInteger();
        if (codigo == 1 && !MarcaUltimo) {
            MarcaUltimo = m_estagios->GetBookmark();
            NumUltimoEstagio = k + 1;
        } else if (codigo == 2 && !MarcaLimiar) {
            MarcaLimiar = m_estagios->GetBookmark();
            IndiceLimiar = k;
        } else if (codigo == 4 && !MarcaRecuperacao)
            MarcaRecuperacao = m_estagios->GetBookmark();
    }
    m_estagios->First();
}

void TpFrmVO2Manual::SalvarEstagios()
{
    TTable* gravados = dm()->pTableVO2ResEstagios;
    // A pending edit is posted, so the row being typed is saved too.
    if (m_estagios->State() != TDataSetState::dsBrowse)
        m_estagios->Post();
    int ultimo = 0;
    gravados->First();
    // Stored rows are overwritten in order and rows are appended when they run out. With five
    // stored rows and three working rows, rows 1 to 3 are overwritten and the last two are deleted
    // below.
    for (m_estagios->First(); !m_estagios->Eof(); m_estagios->Next()) {
        if (gravados->Eof())
            gravados->Append();
        else
            gravados->Edit();
        for (TField* origem : m_estagios->Fields())
            if (TField* destino = gravados->FindField(origem->FieldName()))
                destino->SetValue(origem->Value());
        ultimo = m_estagios->FieldByName(QStringLiteral("NumeroEstagio"))->AsInteger();
        gravados->Post();
        // The row written may move (its number changed): go on after it.
        gravados->Locate(QStringLiteral("NumeroEstagio"), {ultimo});
        gravados->Next();
    }
    // Stored rows past the new count go.
    gravados->First();
    // Any stored row numbered above the last stage written is deleted.
    while (!gravados->Eof()) {
        if (gravados->FieldByName(QStringLiteral("NumeroEstagio"))->AsInteger() > ultimo)
            gravados->Delete();
        else
            gravados->Next();
    }
}

bool TpFrmVO2Manual::LimparEstagios()
{
    // An empty table needs no question.
    if (m_estagios->IsEmpty())
        return true;
    bool sim = false;
    const QString texto = Traduz(QStringLiteral("Os dados do Teste de Esforço serão apagados!\nDeseja continuar?"));
    // A confirmation hook on the data module, when set, replaces the message box.
    if (dm()->Vizinhos.ConfirmaProtocolo)
        sim = dm()->Vizinhos.ConfirmaProtocolo(texto);
    else
        sim = MessageService::Show(texto, Traduz(QStringLiteral("Atenção")), MB_YESNO | MB_ICONQUESTION, this) == mrYes;
    if (!sim)
        return false;
    MarcaUltimo.reset();
    MarcaLimiar.reset();
    MarcaRecuperacao.reset();
    IndiceLimiar = -1;
    NumUltimoEstagio = -1;
    FCPico = FCLimiarEstagio = FCRecuperacao = 0;
    VO2Pico = VO2LimiarEstagio = 0;
    try {
        m_carregando = true;
        const auto fim = qScopeGuard([this] { m_carregando = false; });
        m_estagios->DisableControls();
        const auto mostra = qScopeGuard([this] { m_estagios->EnableControls(); });
        // A pending edit is cancelled, not posted, since the row is deleted anyway.
        if (m_estagios->State() != TDataSetState::dsBrowse)
            m_estagios->Cancel();
        m_estagios->First();
        while (!m_estagios->IsEmpty())
            m_estagios->Delete();
    } catch (const EDatabaseError& e) {
        erroDoBanco(e, m_estagios, __LINE__);
        return false;
    }
    editaResultado();
    // The results derived from the stages go with them.
    for (const char* n : {"FCMaxObt", "DuracaoTeste", "VO2MaxObt", "FAI", "PotMaxObt", "AptidaoCardioresp", "FormulaVO2"})
        R(n)->Clear();
    Tempos.clear();
    FCs.clear();
    Potencias.clear();
    VEs.clear();
    NumEstagios = 0;
    ui->pEdit2MinRec->clear();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Ergometer and protocol

void TpFrmVO2Manual::pComboBoxErgometroChange(int indice)
{
    // When the user declines, the combo is set back from the Ergometro field with signals blocked,
    // so no second change runs.
    if (!LimparEstagios()) {
        const QSignalBlocker b(ui->pComboBoxErgometro);
        ui->pComboBoxErgometro->setCurrentIndex(vo2::MesmaPalavra(R("Ergometro")->AsString(), QStringLiteral("Bicicleta")) ? 1 : 0);
        return;
    }
    dm()->FiltraProtocolos(short(indice));
    // The configured protocol of the new ergometer is loaded.
    dm()->SelecionaProtocolo(indice, indice == 1 ? m_ajustes.NumProtocoloAtivoBicicleta : m_ajustes.NumProtocoloAtivoEsteira, QString());
    CarregarEstagiosProtocolo();
    mostraGrade();
    alterou();
}

void TpFrmVO2Manual::NomeProtocoloValidate(TField* f)
{
    // Choosing the protocol already loaded aborts: there is nothing to reload and no question is
    // asked.
    if (f->AsString() == m_nomeProtocolo)
        Abort();
    // The abort keeps the old protocol name when the user declines to clear the stages.
    if (!LimparEstagios())
        Abort();
}

void TpFrmVO2Manual::NomeProtocoloChange(TField* f)
{
    const int ergometro = ui->pComboBoxErgometro->currentIndex();
    // Number 0 selects the protocol by name.
    dm()->SelecionaProtocolo(ergometro, 0, f->AsString());
    CarregarEstagiosProtocolo();
    ajustaTituloVelocidade();
    alterou();
}

// ---------------------------------------------------------------------------------------------
// Results

void TpFrmVO2Manual::CalcularVO2Estagio(int codigo, int i)
{
    TField* campoVO2 = m_estagios->FieldByName(QStringLiteral("VO2Obtido"));
    std::optional<double> vo2;
    // Codes 0 to 7 are formulas. Code -1 keeps the row's VO2 and only recomputes energy, and a row
    // without VO2 is left untouched.
    if (codigo >= 0 && codigo <= 7) {
        vo2 = vo2::CalcularVO2Formula(codigo, estagioAtual(i), pessoa());
        // No value from a formula means the body mass is missing.
        if (!vo2)
            avisaSemPeso();
    } else {
        if (campoVO2->IsNull())
            return;
        vo2 = campoVO2->AsFloat();
    }
    editaEstagio();
    if (vo2)
        campoVO2->SetAsFloat(*vo2);
    else
        campoVO2->Clear();
    // The VO2 in ml/kg/min times the mass times 0.001 gives l/min: 70 kg at 40 gives 2.8.
    const auto gasto = vo2 ? vo2::CalcularGastoEnergetico(Peso * *vo2 * 0.001, FCs, i, IndiceLimiar, m_calorias) : std::nullopt;
    auto grava = [this](const char* n, std::optional<double> v) {
        TField* f = m_estagios->FieldByName(QString::fromLatin1(n));
        if (v)
            f->SetAsFloat(*v);
        else
            f->Clear();
    };
    // Energy that can no longer be computed is cleared, never left from an earlier threshold.
    grava("CalTot", gasto ? std::optional<double>(gasto->CalTot) : std::nullopt);
    grava("CalCarb", gasto ? std::optional<double>(gasto->CalCarb) : std::nullopt);
    grava("CalGord", gasto ? std::optional<double>(gasto->CalGord) : std::nullopt);
    grava("PercGord", gasto ? std::optional<double>(gasto->PercGord) : std::nullopt);
    // The threshold row also sets VO2Limiar in the result row.
    if (i == IndiceLimiar && i >= 0) {
        editaResultado();
        if (vo2)
            R("VO2Limiar")->SetAsFloat(*vo2);
        else
            R("VO2Limiar")->Clear();
        // The LA class is filled only when empty, so a class chosen in the dialog is kept.
        if (R("AptidaoCardioresp")->AsString().isEmpty() && R("FonteAptCardio")->AsInteger() == 2 && pFrmAptCardio) {
            pFrmAptCardio->AjustarVO2Limiar(vo2.value_or(-1));
            R("AptidaoCardioresp")->SetAsString(pFrmAptCardio->Classificacao);
        }
    }
}

void TpFrmVO2Manual::recalculaResultadosNaLinha(bool reposicionar)
{
    // Classes of the other references follow the peak, so they are cleared and CalcularResultados
    // fills them again.
    if (R("FonteAptCardio")->AsInteger() != 2)
        R("AptidaoCardioresp")->Clear();
    CalcularResultados(reposicionar);
}

std::optional<double> TpFrmVO2Manual::CalcularVO2Teste(int tipo)
{
    editaResultado();
    // r starts at 0, so a type outside 1 to 10 returns 0 and not an empty value.
    std::optional<double> r = 0.0;
    if (tipo == 1) {
        // The cursor must be on the last stage, whose values the formula uses.
        const int i = indiceDaLinha();
        r = vo2::CalcularVO2Formula(FormulaAtual, estagioAtual(i), pessoa());
        const QStringList rotulos = vo2::RotulosDasFormulas();
        // A formula code without a label shows the generic text.
        ui->pLabelTipoVO2->setText(FormulaAtual >= 0 && FormulaAtual < rotulos.size() ? Traduz(rotulos[FormulaAtual])
                                                                                      : Traduz(QStringLiteral("VO2 obtido pelo teste ...")));
    } else if (tipo >= 2 && tipo <= 10) {
        vo2::TTesteCampo t;
        t.DistanciaPista = R("DistanciaPista")->AsInteger();
        t.TempoPista = vo2::SegundosDe(R("TempoPista")->AsString()).value_or(0);
        t.FC = R("FC")->AsInteger();
        t.AlturaBanco = R("AlturaBanco")->AsInteger();
        r = vo2::CalcularVO2TesteCampo(tipo, t, pessoa());
        ui->pLabelTipoVO2->setText(Traduz(vo2::RotuloDoTeste(tipo)));
    }
    if (!r)
        avisaSemPeso();
    ui->pLabelVO2_->setText(Traduz(QStringLiteral("VO   máx. obtido")));
    // The test type is written on every computation, so the stored type always matches the last
    // VO2 computed.
    R("TipoTeste")->SetAsInteger(tipo);
    return r;
}

std::optional<double> TpFrmVO2Manual::gravaVO2Maximo(int tipo)
{
    const auto vo2max = CalcularVO2Teste(tipo);
    // The predicted VO2 is read before VO2MaxPrev is written, so a cached value is read back
    // unchanged.
    const double previsto = CalcularVO2Previsto();
    if (vo2max)
        R("VO2MaxObt")->SetAsFloat(*vo2max);
    else
        R("VO2MaxObt")->Clear();
    R("VO2MaxPrev")->SetAsFloat(previsto);
    // FAI needs an obtained VO2; without one it is cleared.
    const auto fai = vo2max ? vo2::CalcularFAI(previsto, *vo2max) : std::nullopt;
    if (fai)
        R("FAI")->SetAsFloat(*fai);
    else
        R("FAI")->Clear();
    return vo2max;
}

double TpFrmVO2Manual::CalcularVO2Previsto()
{
    // Only the first call in a showing computes. Later calls read VO2MaxPrev, which gravaVO2Maximo
    // writes from that first value.
    if (m_vo2PrevistoCalculado)
        return R("VO2MaxPrev")->AsFloat();
    m_vo2PrevistoCalculado = true;
    return vo2::CalcularVO2Previsto(Sexo, Condicionamento, Idade);
}

void TpFrmVO2Manual::CalcularResultados(bool reposicionar)
{
    editaResultado();
    // With no last stage the test results are cleared. The LA class stays, since it follows the
    // threshold.
    if (!MarcaUltimo) {
        for (const char* n : kCamposResultadoDoTeste)
            R(n)->Clear();
        if (R("FonteAptCardio")->AsInteger() != 2)
            R("AptidaoCardioresp")->Clear();
        ui->pLabelTipoVO2->setText(Traduz(QStringLiteral("VO2 não calculado")));
        return;
    }
    std::optional<TBookmark> volta;
    const bool editando = m_estagios->State() != TDataSetState::dsBrowse;
    // With reposicionar the caller's row is posted, the cursor moves to the last stage and comes
    // back at the end. Without it, the cursor must already be there.
    if (reposicionar) {
        if (editando)
            m_estagios->Post();
        m_estagios->DisableControls();
        volta = m_estagios->GetBookmark();
        m_estagios->GotoRow(*MarcaUltimo);
    }
    const auto vo2max = gravaVO2Maximo(1);
    if (pFrmAptCardio) {
        pFrmAptCardio->AjustarVO2(vo2max.value_or(-1));
        // An empty class other than LA is filled with the classifier's result.
        if (R("AptidaoCardioresp")->AsString().isEmpty() && R("FonteAptCardio")->AsInteger() != 2)
            R("AptidaoCardioresp")->SetAsString(pFrmAptCardio->Classificacao);
    }
    const int fcMax = vo2::FCMaxPrevista(Idade);
    R("FCMaxPrev")->SetAsInteger(fcMax);
    // The submaximal HR is derived from the predicted maximum.
    R("FCSubMax")->SetAsInteger(vo2::FCSubMaxima(fcMax));
    TField* fc = m_estagios->FieldByName(QStringLiteral("FC"));
    if (fc->IsNull())
        R("FCMaxObt")->Clear();
    else
        R("FCMaxObt")->SetAsInteger(fc->AsInteger());
    const int k = indiceDaLinha();
    // Test duration and maximal power come from the last stage's entries in the arrays; a -1 entry
    // clears the field.
    if (k >= 0 && k < Tempos.size() && Tempos[k] != -1)
        R("DuracaoTeste")->SetAsFloat(Tempos[k]);
    else
        R("DuracaoTeste")->Clear();
    if (k >= 0 && k < Potencias.size() && Potencias[k] != -1)
        R("PotMaxObt")->SetAsFloat(Potencias[k]);
    else
        R("PotMaxObt")->Clear();
    // A null HR gives a peak HR of 0.
    FCPico = fc->AsInteger();
    VO2Pico = vo2max.value_or(0);
    if (reposicionar) {
        m_estagios->GotoRow(*volta);
        m_estagios->EnableControls();
        if (editando)
            editaEstagio();
    }
}

void TpFrmVO2Manual::AtualizarResultadosLimiar()
{
    editaResultado();
    if (IndiceLimiar == -1 || !MarcaLimiar) {
        // Only fields that hold a value are cleared.
        for (const char* n : {"FCLimiar", "VO2Limiar", "PotLimiar"})
            if (!R(n)->IsNull())
                R(n)->Clear();
        return;
    }
    const TBookmark aqui = m_estagios->GetBookmark();
    const bool outra = aqui != *MarcaLimiar;
    const bool editando = m_estagios->State() != TDataSetState::dsBrowse;
    if (outra) {
        if (editando)
            m_estagios->Post();
        m_estagios->DisableControls();
        // The cursor is moved only when it is not already on the threshold row, and then it is
        // moved back.
        m_estagios->GotoRow(*MarcaLimiar);
    }
    auto copia = [this](const char* de, const char* para) {
        TField* f = m_estagios->FieldByName(QString::fromLatin1(de));
        // A null stage value leaves the result field as it was.
        if (!f->IsNull())
            R(para)->SetValue(f->Value());
    };
    copia("FC", "FCLimiar");
    copia("VO2Obtido", "VO2Limiar");
    copia("Potencia", "PotLimiar");
    if (outra) {
        m_estagios->GotoRow(aqui);
        m_estagios->EnableControls();
        if (editando)
            editaEstagio();
    }
}

void TpFrmVO2Manual::ClassificarFitnessScore()
{
    const auto codigo = vo2::ClassificarFitnessScore(m_fitnessScore, Sexo, Idade, VO2Pico);
    // No result leaves the code and the text as they were. A negative code is stored but shows no
    // name.
    if (codigo) {
        CodigoFitnessScore = *codigo;
        if (*codigo >= 0)
            ui->pEdFitnessScore->setText(Traduz(vo2::NomesFitnessScore().at(*codigo)));
    }
    // The flag makes done write the shown fitness score name into AptidaoCardioresp.
    FitnessScoreClassificado = true;
}

void TpFrmVO2Manual::pDBComboBoxAptCardioDblClick()
{
    if (!pFrmAptCardio)
        return;
    // Null results are passed as 0.
    pFrmAptCardio->AjustarVO2(R("VO2MaxObt")->IsNull() ? 0 : R("VO2MaxObt")->AsFloat());
    pFrmAptCardio->AjustarVO2Limiar(R("VO2Limiar")->IsNull() ? 0 : R("VO2Limiar")->AsFloat());
    // Called directly, so the reference held before this Exec is kept for VoltarReferencia.
    pFrmAptCardio->FormShow();
    const int r = MessageService::Exec(pFrmAptCardio);
    // Any answer but OK puts the classifier's reference and class back.
    if (r != mrOk) {
        pFrmAptCardio->VoltarReferencia();
        return;
    }
    editaResultado();
    R("AptidaoCardioresp")->SetAsString(pFrmAptCardio->Classificacao);
    R("FonteAptCardio")->SetAsInteger(pFrmAptCardio->Referencia);
    // The lists are refilled with the names of the new reference.
    preencheClasses();
    AtualizarRotulosAptidao();
    dm()->AvaliacaoAlterada = true;
}

// ---------------------------------------------------------------------------------------------
// Training zones

void TpFrmVO2Manual::CalcularFCZona(TField* campo)
{
    const bool inferior = campo->FieldName() == QLatin1String("PercInf");
    // Each bound has its own guard, so a call for the same bound while one is running returns at
    // once.
    bool& guarda = m_guardaZona[inferior ? 0 : 1];
    if (guarda)
        return;
    guarda = true;
    const auto solta = qScopeGuard([&guarda] { guarda = false; });
    TTable* z = dm()->pTableZonasTrein;
    const auto fc = fcDaZona(campo->AsInteger());
    // The alert shows when the upper bound's HR exceeds the obtained maximal HR.
    if (!inferior)
        ui->pLabelAlertaFC->setVisible(fc && !R("FCMaxObt")->IsNull() && R("FCMaxObt")->AsInteger() < *fc);
    if (z->State() == TDataSetState::dsBrowse)
        z->Edit();
    // A method that cannot give an HR stores null.
    z->FieldByName(inferior ? QStringLiteral("FCInf") : QStringLiteral("FCSup"))->SetValue(fc ? QVariant(*fc) : QVariant());
    // The zone row is posted after each bound, so the next write starts from browse.
    z->Post();
}

std::optional<int> TpFrmVO2Manual::fcDaZona(int percentual) const
{
    // A null method is passed as -1.
    const int metodo = R("FormaCalcZonasTrein")->IsNull() ? -1 : R("FormaCalcZonasTrein")->AsInteger();
    return vo2::CalcularFCZona(metodo, percentual, Idade, Sexo, R("FCRepouso")->AsInteger(), R("FCLimiar")->AsInteger());
}

void TpFrmVO2Manual::RecalcularZonas()
{
    TTable* z = dm()->pTableZonasTrein;
    if (R("FormaCalcZonasTrein")->IsNull())
        return; // no method: the zones stay as they are
    z->DisableControls();
    const auto religa = qScopeGuard([z] { z->EnableControls(); });
    try {
        // A pending zone edit is posted before the loop moves the cursor.
        if (z->State() != TDataSetState::dsBrowse)
            z->Post();
        for (z->First(); !z->Eof(); z->Next()) {
            CalcularFCZona(z->FieldByName(QStringLiteral("PercInf")));
            CalcularFCZona(z->FieldByName(QStringLiteral("PercSup")));
        }
        z->First();
    } catch (const EDatabaseError& e) {
        erroDoBanco(e, z, __LINE__);
    }
}

void TpFrmVO2Manual::CriarZonasPadrao()
{
    TTable* z = dm()->pTableZonasTrein;
    QVector<vo2::TZona> zonas;
    try {
        TTable padrao;
        padrao.SetDatabase(dm()->pDatabaseKelvano);
        padrao.SetTableName(QStringLiteral("ZonasPadrao.db"));
        padrao.Open();
        for (padrao.First(); !padrao.Eof(); padrao.Next())
            zonas.append({padrao.FieldByName(QStringLiteral("Tipo"))->AsString(), padrao.FieldByName(QStringLiteral("PercInf"))->AsInteger(),
                          padrao.FieldByName(QStringLiteral("PercSup"))->AsInteger()});
    } catch (const EDatabaseError&) {
        zonas.clear(); // no saved defaults: the built-in ones
    }
    // A saved table with no rows also falls back to the built-in zones.
    if (zonas.isEmpty())
        for (const vo2::TZona& p : vo2::ZonasPadraoDeFabrica())
            zonas.append({Traduz(p.Tipo), p.PercInf, p.PercSup});
    try {
        if (z->State() != TDataSetState::dsBrowse)
            z->Cancel();
        z->First();
        // Every existing zone is deleted first.
        while (!z->IsEmpty())
            z->Delete();
        for (const vo2::TZona& zona : zonas) {
            z->Append();
            z->FieldByName(QStringLiteral("NumeroExame"))->SetAsInteger(R("NumeroExame")->AsInteger());
            z->FieldByName(QStringLiteral("Tipo"))->SetAsString(zona.Tipo);
            z->FieldByName(QStringLiteral("PercInf"))->SetAsInteger(zona.PercInf);
            // Writing PercInf runs CalcularFCZona, which posts the row, so the row is put back in
            // edit before PercSup.
            if (z->State() == TDataSetState::dsBrowse)
                z->Edit();
            z->FieldByName(QStringLiteral("PercSup"))->SetAsInteger(zona.PercSup);
            if (z->State() != TDataSetState::dsBrowse)
                z->Post();
        }
    } catch (const EDatabaseError& e) {
        erroDoBanco(e, z, __LINE__);
    }
}

void TpFrmVO2Manual::PrepararZonas()
{
    // A result without a method takes the configured one.
    if (R("FormaCalcZonasTrein")->IsNull())
        R("FormaCalcZonasTrein")->SetAsInteger(m_ajustes.FormaDetZonaTrein);
    const int metodo = R("FormaCalcZonasTrein")->AsInteger();
    (metodo == 0 ? ui->pRadioFCMaxima : metodo == 1 ? ui->pRadioReserva : ui->pRadioFCLimiar)->setChecked(true);
    // An empty zone table gets the defaults and their HRs. Otherwise the HRs are recomputed under
    // method 1, and under method 2 when FCLimiar is null.
    if (dm()->pTableZonasTrein->IsEmpty()) {
        CriarZonasPadrao();
        RecalcularZonas();
    } else if (metodo == 1 || (metodo == 2 && R("FCLimiar")->IsNull()))
        RecalcularZonas();
}

void TpFrmVO2Manual::pRadioFCMaximaClick()
{
    // The tag of the radio that was clicked is the method. A call without a sender uses 0.
    const int tag = sender() ? sender()->property("tag").toInt() : 0;
    // Clicking the method already stored does nothing.
    if (!R("FormaCalcZonasTrein")->IsNull() && tag == R("FormaCalcZonasTrein")->AsInteger())
        return;
    editaResultado();
    R("FormaCalcZonasTrein")->SetAsInteger(tag);
    RecalcularZonas();
    dm()->AvaliacaoAlterada = true;
}

void TpFrmVO2Manual::Button4Click()
{
    TTable* z = dm()->pTableZonasTrein;
    // At most seven zones.
    if (z->RecordCount() > 6) {
        MessageService::Show(Traduz(QStringLiteral("É permitido no máximo 7 zonas de treinamento!")), Traduz(QStringLiteral("Atenção")),
                             MB_OK | MB_ICONINFORMATION, this);
        return;
    }
    z->Append();
    z->FieldByName(QStringLiteral("NumeroExame"))->SetAsInteger(R("NumeroExame")->AsInteger());
    // The new zone is typed into the grid.
    ui->pDBGridZonasTrein->setFocus();
    dm()->AvaliacaoAlterada = true;
}

void TpFrmVO2Manual::Button7Click()
{
    TTable* z = dm()->pTableZonasTrein;
    if (z->IsEmpty())
        return;
    const QString texto = Traduz(QStringLiteral("Confirma a exclusão da zona de treinamento")) + QStringLiteral("'") +
                          z->FieldByName(QStringLiteral("Tipo"))->AsString() + QStringLiteral("'");
    if (MessageService::Show(texto, Traduz(QStringLiteral("Atenção")), MB_YESNO | MB_ICONQUESTION, this) == mrYes) {
        z->Delete();
        dm()->AvaliacaoAlterada = true;
    }
}

void TpFrmVO2Manual::Button3Click()
{
    TTable* z = dm()->pTableZonasTrein;
    // An empty table is replaced without a question.
    if (!z->IsEmpty()) {
        const QString texto = Traduz(QStringLiteral("As zonas de treinamento atuais serão substituídas pelas zonas padrões.\n\n")) +
                              Traduz(QStringLiteral("Confirma a substituição?"));
        if (MessageService::Show(texto, Traduz(QStringLiteral("Atenção")), MB_YESNO | MB_ICONQUESTION, this) != mrYes)
            return;
    }
    // Controls are disabled around the replacement, so the grid is not redrawn for each row.
    z->DisableControls();
    CriarZonasPadrao();
    z->First();
    z->EnableControls();
    dm()->AvaliacaoAlterada = true;
}

void TpFrmVO2Manual::Button6Click()
{
    TTable* z = dm()->pTableZonasTrein;
    TDatabase* db = dm()->pDatabaseKelvano;
    TTable padrao;
    padrao.SetDatabase(db);
    padrao.SetTableName(QStringLiteral("ZonasPadrao.db"));
    // The defaults are replaced whole: all the new rows or the old ones.
    try {
        if (z->State() != TDataSetState::dsBrowse)
            z->Post();
        QVector<vo2::TZona> zonas;
        // An empty table keeps no position to return to.
        const TBookmark aqui = z->IsEmpty() ? 0 : z->GetBookmark();
        z->DisableControls();
        for (z->First(); !z->Eof(); z->Next())
            zonas.append({z->FieldByName(QStringLiteral("Tipo"))->AsString(), z->FieldByName(QStringLiteral("PercInf"))->AsInteger(),
                          z->FieldByName(QStringLiteral("PercSup"))->AsInteger()});
        if (aqui)
            z->GotoRow(aqui);
        z->EnableControls();
        // The stored defaults are deleted and rewritten inside this transaction.
        TransacaoPropria transacao(db);
        padrao.Open();
        padrao.First();
        while (!padrao.IsEmpty())
            padrao.Delete();
        for (const vo2::TZona& zona : zonas) {
            padrao.Append();
            padrao.FieldByName(QStringLiteral("Tipo"))->SetAsString(zona.Tipo);
            padrao.FieldByName(QStringLiteral("PercInf"))->SetAsInteger(zona.PercInf);
            padrao.FieldByName(QStringLiteral("PercSup"))->SetAsInteger(zona.PercSup);
            padrao.Post();
        }
        padrao.Close();
        transacao.Confirma();
    } catch (const EDatabaseError& e) {
        // Without an application object the error is rethrown.
        if (TApplication* app = Application())
            app->HandleException(this, e);
        else
            throw;
    }
}

// ---------------------------------------------------------------------------------------------
// Pages, closing

bool TpFrmVO2Manual::postaZona()
{
    TTable* z = dm()->pTableZonasTrein;
    // Nothing pending counts as posted.
    if (z->State() == TDataSetState::dsBrowse || z->State() == TDataSetState::dsInactive)
        return true;
    try {
        z->Post();
    } catch (const EAbort&) {
        // An abort from validation keeps the edit pending.
        return false;
    } catch (const EDatabaseError& e) {
        erroDoBanco(e, z, __LINE__);
        return false;
    }
    // A post that leaves the table still editing counts as failed.
    return z->State() == TDataSetState::dsBrowse;
}

bool TpFrmVO2Manual::pPageControlTEManualChanging()
{
    // Only leaving the zones page requires the pending zone edit to be written.
    return m_paginaAnterior != ui->pTabSheetPrescricao || postaZona();
}

void TpFrmVO2Manual::pPageControlTEManualChange(int)
{
    QWidget* pagina = ui->pPageControlTEManual->currentWidget();
    // Before the showing, page changes are only tracked.
    if (!m_mostrando) {
        m_paginaAnterior = pagina;
        return;
    }
    // Leaving the zones with an edit that cannot be written keeps them shown.
    if (pagina != m_paginaAnterior && !pPageControlTEManualChanging()) {
        const QSignalBlocker b(ui->pPageControlTEManual);
        ui->pPageControlTEManual->setCurrentWidget(m_paginaAnterior);
        return;
    }
    m_paginaAnterior = pagina;
    // The graphs need a last stage; without one the ergometer page is shown again.
    if (pagina == ui->pTabSheetGraficos2 && NumUltimoEstagio == -1) {
        {
            const QSignalBlocker b(ui->pPageControlTEManual);
            ui->pPageControlTEManual->setCurrentWidget(ui->pTabSheetErgometros);
            m_paginaAnterior = ui->pTabSheetErgometros;
        }
        MessageService::Show(Traduz(QStringLiteral("Marque o último estágio para atualização dos gráficos")), Traduz(QStringLiteral("Atenção")),
                             MB_OK | MB_ICONQUESTION, this);
    } else if (pagina == ui->pTabSheetGraficos2) {
        DesenharGraficos();
    } else if (pagina == ui->pTabSheetExportar) {
        // The export page is filled again on every visit.
        PreencherExportacao();
    }
}

void TpFrmVO2Manual::pBotaoLaudoClick()
{
    done(mrComentarios);
}

void TpFrmVO2Manual::reject()
{
    done(mrCancel);
}

bool TpFrmVO2Manual::FormCloseQuery(int resultado)
{
    TTable* z = dm()->pTableZonasTrein;
    if (z->State() == TDataSetState::dsBrowse || z->State() == TDataSetState::dsInactive)
        return true;
    // Any close other than OK drops the pending zone edit; OK must post it.
    if (resultado != mrOk) {
        z->Cancel();
        return true;
    }
    return postaZona();
}

bool TpFrmVO2Manual::GravarAlteracoes()
{
    // The result row and the stages are written together or not at all.
    try {
        TransacaoPropria transacao(dm()->pDatabaseKelvano);
        // The result row is posted first, then the stages only if they changed.
        resultado()->Post();
        if (EstagiosAlterados)
            SalvarEstagios();
        transacao.Confirma();
        return true;
    } catch (const Exception& e) {
        // The transaction, unconfirmed, was rolled back as the try block was left.
        if (dynamic_cast<const EAbort*>(&e))
            return false;
        const auto* motor = dynamic_cast<const EDBEngineError*>(&e);
        // Another workstation wrote this exam since it was read here: nothing was written, and
        // the user is told so by the data module's handler; the form stays open.
        if (motor && (motor->Code() == DbiErr::RecordChanged || motor->Code() == DbiErr::RecordDeleted ||
                      motor->Code() == DbiErr::KeyViolation || BaseEmUso(e))) {
            // The row is put back in edit, so the user can go on and save again.
            if (resultado()->State() == TDataSetState::dsBrowse)
                resultado()->Edit();
            // A key violation is reported as a changed record, like the other conflicts.
            dm()->TrataExcecao(this, motor->Code() == DbiErr::KeyViolation
                                         ? static_cast<const Exception&>(EDBEngineError(DbiErr::RecordChanged, e.Message()))
                                         : e);
            return false;
        }
        erroDoBanco(e, resultado(), __LINE__);
        return false;
    }
}

void TpFrmVO2Manual::done(int r)
{
    // After closing, or before showing, done only closes.
    if (m_fechado || !m_mostrando) {
        QDialog::done(r);
        return;
    }
    // A zone edit that cannot be written keeps the form open.
    if (!FormCloseQuery(r))
        return;
    try {
        // A fitness score classified in this showing becomes the stored class.
        if (FitnessScoreClassificado) {
            editaResultado();
            R("AptidaoCardioresp")->SetAsString(ui->pEdFitnessScore->text());
        }
        // Changes are saved only for OK and the report button. A failed save keeps the form open.
        if (dm()->AvaliacaoAlterada && (r == mrOk || r == mrComentarios)) {
            if (!GravarAlteracoes())
                return;
        }
    } catch (const EAbort&) {
        // An abort during the save keeps the form open.
        return;
    }
    FormClose(r);
    QDialog::done(r);
}

void TpFrmVO2Manual::FormClose(int resultado_)
{
    // The flags are set first, so a done or a destructor call after this does not close again.
    m_fechado = true;
    m_mostrando = false;
    pararBanco();
    if (m_chamada)
        m_chamada.reset();
    LigaEventosResultado(false);
    LigaEventosEstagios(false);
    // When nothing is saved, the global flag goes back to its value at show time.
    if (!dm()->AvaliacaoAlterada || (resultado_ != mrOk && resultado_ != mrComentarios))
        dm()->AvaliacaoAlterada = AvaliacaoAlteradaAoMostrar;
    // Changes dropped: the result row goes back to what is stored, and the zones follow it.
    if (resultado()->State() != TDataSetState::dsBrowse && resultado()->State() != TDataSetState::dsInactive) {
        resultado()->Cancel();
        if (!R("FormaCalcZonasTrein")->IsNull()) {
            TTable* z = dm()->pTableZonasTrein;
            const bool alterada = dm()->AvaliacaoAlterada;
            for (z->First(); !z->Eof(); z->Next()) {
                z->Edit();
                for (const char* n : {"PercInf", "PercSup"}) {
                    const QString nome = QString::fromLatin1(n);
                    const auto fc = fcDaZona(z->FieldByName(nome)->AsInteger());
                    z->FieldByName(nome == QLatin1String("PercInf") ? QStringLiteral("FCInf") : QStringLiteral("FCSup"))
                        ->SetValue(fc ? QVariant(*fc) : QVariant());
                }
                z->Post();
            }
            z->First();
            dm()->AvaliacaoAlterada = alterada;
        }
    }
    // The classifier belongs to one showing and is rebuilt by FormShow.
    delete pFrmAptCardio;
    pFrmAptCardio = nullptr;
    // Closing the working table drops its rows; the next showing opens it empty.
    m_estagios->Close();
    m_calorias.clear();
}

void TpFrmVO2Manual::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QDialog::changeEvent(e);
}

// ---------------------------------------------------------------------------------------------
// Stage grids

TpFrmVO2Manual::TEstiloCelula TpFrmVO2Manual::EstiloDaCelula(int codigo, bool colunaSel, bool selecionada, const QColor& destaque)
{
    const QColor limiar(64, 128, 128);
    TEstiloCelula e;
    // Only the Sel. column draws the circle.
    e.Circulo = colunaSel;
    switch (codigo) {
    case 1:
        e.Proprio = true;
        // The last-stage row takes the highlight colour when selected, so the selection still
        // shows.
        e.Fundo = selecionada ? destaque : QColor(Qt::red);
        e.Fonte = Qt::yellow;
        e.Preenchimento = e.Contorno = limiar;
        break;
    case 2:
        e.Proprio = true;
        e.Fundo = limiar;
        e.Fonte = Qt::white;
        e.Preenchimento = e.Contorno = Qt::white;
        break;
    case 4:
        e.Proprio = true;
        e.Fundo = Qt::yellow;
        e.Fonte = Qt::red;
        e.Preenchimento = Qt::white;
        e.Contorno = Qt::black;
        break;
    default:
        // The code of an ordinary row is not shown.
        e.Circulo = false;
        e.Proprio = e.EmBranco = colunaSel;
        return e;
    }
    e.Negrito = true;
    return e;
}

void TpFrmVO2Manual::pDBGridProtocoloEsteiraDrawColumnCell(TDBGridZAV* grade, int linha, int coluna, QStyleOptionViewItem& o)
{
    o.displayAlignment = Qt::AlignCenter; // every column centred
    int colunaSel = -1;
    // The Sel. column is found by field name, so its position does not matter.
    for (int c = 0; c < grade->ColumnCount() && colunaSel < 0; ++c)
        if (grade->CampoDaColuna(c) && grade->CampoDaColuna(c)->FieldName() == QLatin1String("UltimoEstagio"))
            colunaSel = c;
    bool ok = false;
    // The code is read from the row's displayed Sel. text. Text that cannot be read counts as 0,
    // an ordinary row.
    const int codigo = colunaSel < 0 ? 0 : grade->model()->index(linha, colunaSel).data(Qt::DisplayRole).toString().trimmed().toInt(&ok);
    TField* campo = grade->CampoDaColuna(coluna);
    const bool naSel = campo && campo->FieldName() == QLatin1String("UltimoEstagio");
    const bool selecionada = o.state & QStyle::State_Selected;
    const TEstiloCelula e = EstiloDaCelula(ok ? codigo : 0, naSel, selecionada, o.palette.color(QPalette::Highlight));
    // Cells without their own style are painted as the style draws them.
    if (!e.Proprio)
        return;
    if (naSel)
        o.text.clear(); // the code itself is never shown
    // A blank cell shows only its cleared text.
    if (e.EmBranco)
        return;
    // The selection state is dropped, so the mark's colours show instead of the highlight.
    o.state &= ~QStyle::State_Selected;
    o.backgroundBrush = e.Fundo;
    o.font.setBold(e.Negrito);
    o.palette.setColor(QPalette::Text, e.Fonte);
    if (!e.Circulo || o.rect.isEmpty())
        return;
    // The circle, inset by a third of the cell on each side, is the cell's picture: a picture
    // as large as the cell (less the style's margins) with the circle in its middle.
    const int margem = (o.widget ? o.widget->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, o.widget) : 2) + 1;
    const QSize tamanho(std::max(1, o.rect.width() - 2 * margem), o.rect.height());
    // The pixmap follows the screen's pixel ratio, so the circle stays sharp.
    const qreal escala = o.widget ? o.widget->devicePixelRatioF() : 1.0;
    QPixmap imagem(tamanho * escala);
    imagem.setDevicePixelRatio(escala);
    imagem.fill(Qt::transparent);
    {
        QPainter p(&imagem);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(e.Contorno);
        p.setBrush(e.Preenchimento);
        // The ellipse rectangle is shifted left by the margin, so the circle is centred in the
        // cell and not in the pixmap. A 60 × 20 cell gives an inset of 20 by 6 pixels.
        const QRect celula(QPoint(margem, 0) * -1, o.rect.size());
        p.drawEllipse(celula.adjusted(o.rect.width() / 3, o.rect.height() / 3, -o.rect.width() / 3, -o.rect.height() / 3));
    }
    o.icon = QIcon(imagem);
    o.features |= QStyleOptionViewItem::HasDecoration;
    // The picture is as large as the cell less the margins, so the style does not scale it.
    o.decorationSize = tamanho;
    o.decorationAlignment = Qt::AlignCenter;
}

void TpFrmVO2Manual::pDBGridProtocoloEsteiraColEnter(TDBGridZAV* grade)
{
    // The "Sel." column is marked by a click or the space key, never typed into.
    TField* campo = grade->CampoDaColuna(grade->currentIndex().column());
    const bool sel = campo && campo->FieldName() == QLatin1String("UltimoEstagio");
    // Other columns start editing on a double click, the edit key or any typed key.
    grade->setEditTriggers(sel ? QAbstractItemView::NoEditTriggers
                               : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
}

void TpFrmVO2Manual::pDBGridProtocoloEsteiraColExit()
{
    // Only a row in edit or insert is posted.
    if (m_estagios->State() != TDataSetState::dsEdit && m_estagios->State() != TDataSetState::dsInsert)
        return;
    try {
        m_estagios->Post();
    } catch (const EDatabaseError& e) {
        erroDoBanco(e, m_estagios, __LINE__);
    }
}

bool TpFrmVO2Manual::pDBGridZonasTreinKeyDown(QKeyEvent* k)
{
    TTable* z = dm()->pTableZonasTrein;
    TDBGridZAV* g = ui->pDBGridZonasTrein;
    const bool ctrl = k->modifiers() & Qt::ControlModifier;
    // Insert and Ctrl+Delete are blocked; the buttons add and remove zones.
    if (k->key() == Qt::Key_Insert || (k->key() == Qt::Key_Delete && ctrl))
        return true;
    TField* campo = g->CampoDaColuna(g->currentIndex().column());
    // Tab from the upper bound of the seventh zone would start an eighth zone, one past the limit.
    const bool tabNaSetima = k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier) && z->RecNo() == 7 && campo &&
                             campo->FieldName() == QLatin1String("PercSup");
    // Any other key goes to the grid.
    if (k->key() != Qt::Key_Down && !tabNaSetima)
        return false;
    // To the next zone, never a new one past the last.
    if (z->Active() && postaZona() && z->RecNo() < z->RecordCount())
        z->Next();
    return true;
}

void TpFrmVO2Manual::TempoPrimeiro(TField* f)
{
    // While loading, while checking is off, or for an empty value, there is nothing to check.
    if (m_carregando || !m_validandoTempo || f->IsNull())
        return;
    // The throw refuses the value with the message.
    if (!vo2::MinutosDe(m_estagios->FieldByName(QStringLiteral("Tempo"))->AsString()))
        throw EConvertError(Traduz(QStringLiteral("Informe antes o tempo do estágio (mm:ss).")), EConvertError::Kind::Number);
}

void TpFrmVO2Manual::Shape5MouseDown()
{
    // Clicking a legend swatch selects its marking mode.
    ui->pRadioButtonMarcarUltimoEstagio->setChecked(true);
}

void TpFrmVO2Manual::Shape3MouseDown()
{
    ui->pRadioButtonMarcarLimiar->setChecked(true);
}

void TpFrmVO2Manual::Shape6MouseDown()
{
    ui->pRadioButtonMarcarRecuperacao->setChecked(true);
}

// ---------------------------------------------------------------------------------------------
// Field and bench tests

void TpFrmVO2Manual::ligaEntradasCampo(bool ligar)
{
    // Each input of a field or bench test recomputes its result on change.
    for (const char* n : {"DistanciaPista", "TempoPista", "FC", "AlturaBanco"}) {
        if (ligar)
            R(n)->OnChange = [this](TField*) { CalcularTesteCampo(); };
        else
            R(n)->OnChange = nullptr;
    }
}

void TpFrmVO2Manual::rotuloVO2()
{
    ui->pLabelVO2_->setText(R("VO2Extrapolado")->AsBoolean() ? Traduz(QStringLiteral("VO   máx extrapol."))
                                                             : Traduz(QStringLiteral("VO   máx obtido")));
    // The subscript 2 sits in the blanks after "VO".
    for (QLabel* rotulo : {ui->pLabelVO2_, ui->pLabelVO2Previsto}) {
        // The subscript label is created once per label and reused.
        auto* dois = rotulo->findChild<QLabel*>(QStringLiteral("subscrito"), Qt::FindDirectChildrenOnly);
        if (!dois) {
            dois = new QLabel(QStringLiteral("2"), rotulo);
            dois->setObjectName(QStringLiteral("subscrito"));
            QFont f = rotulo->font();
            f.setPointSizeF(f.pointSizeF() * 0.75);
            dois->setFont(f);
        }
        dois->adjustSize();
        // It is placed after the width of "VO", two pixels below the bottom edge.
        dois->move(rotulo->fontMetrics().horizontalAdvance(QStringLiteral("VO")), rotulo->height() - dois->height() + 2);
        dois->show();
    }
}

void TpFrmVO2Manual::pComboBoxTipoTesteChange(int indice)
{
    // Every test edit is unbound first, so none stays bound to a field of another test.
    for (TDBEdit* e : {ui->pDBEditTestePista, ui->pDBEditFCPista, ui->pDBEditFCBanco, ui->pDBEditAlturaBanco})
        e->SetDataField(QString());
    // A change of test stops any bench countdown and metronome.
    pBotaoPararClick();
    if (indice < 0) {
        ui->pPanelTestePista->setEnabled(false);
        ui->pPanelTesteBanco->setEnabled(false);
        return;
    }
    TDataSource* res = dm()->pDataSourceVO2Resultados;
    // The combo index plus 2 is the TipoTeste code.
    const int tipo = indice + 2;
    auto liga = [res](TDBEdit* e, const char* campo) {
        e->SetDataSource(res);
        e->SetDataField(QString::fromLatin1(campo));
    };
    // Types 2 to 8 use the track panel; 9 and 10 use the bench panel.
    if (tipo <= 8) {
        ui->pPanelTesteBanco->setEnabled(false);
        ui->pPanelTestePista->setEnabled(true);
        // Types 2 and 3 take a distance; types 4 to 8 take a time.
        const bool distancia = tipo <= 3;
        ui->pLabelTestePista->setText(distancia ? Traduz(QStringLiteral("Distância (metros)")) : Traduz(QStringLiteral("Tempo (mm:ss)")));
        liga(ui->pDBEditTestePista, distancia ? "DistanciaPista" : "TempoPista");
        liga(ui->pDBEditFCPista, "FC");
    } else {
        ui->pPanelTestePista->setEnabled(false);
        ui->pPanelTesteBanco->setEnabled(true);
        liga(ui->pDBEditAlturaBanco, "AlturaBanco");
        liga(ui->pDBEditFCBanco, "FC");
        // The metronome interval depends on the bench protocol and the sex.
        m_intervaloMetronomo = vo2::IntervaloMetronomo(tipo, Sexo);
        ui->pLabelTipoBanco->setText(tipo == 9 ? Traduz(QStringLiteral("( Protocolo de Katch e McArdle, 1984 ou Protocolo de Cirilo, 1997 )"))
                                               : Traduz(QStringLiteral("( Protocolo de Nagle )")));
    }
    CalcularTesteCampo();
    // Focus moves on only when the change came from the combo.
    if (ui->pComboBoxTipoTeste->hasFocus())
        focusNextChild();
}

void TpFrmVO2Manual::CalcularTesteCampo()
{
    // Before the showing nothing is computed.
    if (!m_mostrando)
        return;
    editaResultado();
    // The ergometer test's last stage gives way to the field or bench test, without the
    // recomputation its removal otherwise sets off: these results replace those.
    if (MarcaUltimo) {
        const TBookmark aqui = m_estagios->GetBookmark();
        const bool editando = m_estagios->State() != TDataSetState::dsBrowse;
        try {
            if (editando)
                m_estagios->Post();
            m_estagios->DisableControls();
            const auto religa = qScopeGuard([this] { m_estagios->EnableControls(); });
            if (m_estagios->GotoRow(*MarcaUltimo)) {
                m_estagios->Edit();
                m_carregando = true;
                const auto fim = qScopeGuard([this] { m_carregando = false; });
                m_estagios->FieldByName(QStringLiteral("UltimoEstagio"))->SetAsInteger(0);
                m_estagios->Post();
            }
            m_estagios->GotoRow(aqui);
        } catch (const EDatabaseError& e) {
            erroDoBanco(e, m_estagios, __LINE__);
            return;
        }
        MarcaUltimo.reset();
        NumUltimoEstagio = -1;
        FCPico = 0;
        VO2Pico = 0;
        EstagiosAlterados = true;
    }
    const int indice = ui->pComboBoxTipoTeste->currentIndex();
    const int tipo = indice + 2;
    // Only a chosen test with every input it needs is computed.
    const bool completo = indice >= 0 && vo2::EntradasCompletas(tipo, !R("DistanciaPista")->IsNull(), R("TempoPista")->AsString(),
                                                                 !R("FC")->IsNull(), !R("AlturaBanco")->IsNull());
    if (completo) {
        const auto vo2max = gravaVO2Maximo(tipo);
        // An empty class is filled from the classifier.
        if (R("AptidaoCardioresp")->AsString().isEmpty() && pFrmAptCardio) {
            pFrmAptCardio->AjustarVO2(vo2max.value_or(-1));
            R("AptidaoCardioresp")->SetAsString(pFrmAptCardio->Classificacao);
        }
        const int fcMax = vo2::FCMaxPrevista(Idade);
        R("FCMaxPrev")->SetAsInteger(fcMax);
        R("FCSubMax")->SetAsInteger(vo2::FCSubMaxima(fcMax));
    } else {
        // Incomplete inputs clear the obtained VO2, FAI and class.
        for (const char* n : {"VO2MaxObt", "FAI", "AptidaoCardioresp"})
            R(n)->Clear();
        ui->pLabelTipoVO2->setText(Traduz(QStringLiteral("VO2 não calculado")));
    }
    dm()->AvaliacaoAlterada = true;
}

bool TpFrmVO2Manual::BancoEmAndamento() const
{
    return m_cronometro && m_cronometro->Ativo();
}

void TpFrmVO2Manual::Button5Click()
{
    // The beep is created only when sound is on.
    if (!m_beep && ui->pCheckBoxSomMetronomo->isChecked())
        m_beep = std::make_unique<TBeep>(300, FabricaDeSom());
    if (!m_metronomo || !m_metronomo->Ativo()) {
        ui->pLabelRitmo->show();
        if (!m_metronomo) {
            m_metronomo = FabricaDeTemporizadores();
            m_metronomo->OnTick = [this] { TickMetronomo(); };
        }
        // The metronome falls back to 500 ms when no interval has been set.
        m_metronomo->Iniciar(m_intervaloMetronomo > 0 ? m_intervaloMetronomo : 500);
    }
    // A countdown already running is not restarted.
    if (BancoEmAndamento())
        return;
    // The countdown starts from the duration as it will count it (03:00 when it cannot be read).
    ui->pLabelCronometro->setText(vo2::TextoDoCronometro(vo2::SegundosDoCronometro(R("TempoCron")->AsString())));
    ui->pDBEditCron->hide();
    ui->pLabelCronometro->show();
    // The first tick then shows the starting text.
    m_proximoTexto = ui->pLabelCronometro->text();
    m_calculando = true;
    if (!m_cronometro) {
        m_cronometro = FabricaDeTemporizadores();
        m_cronometro->OnTick = [this] { TickCronometro(); };
    }
    // Two ticks a second: one works out the next second, the other shows it.
    m_cronometro->Iniciar(500);
}

void TpFrmVO2Manual::TickCronometro()
{
    // Every other tick works out the next second, the ticks between show it: the label steps
    // down by one second every second.
    if (!m_calculando) {
        ui->pLabelCronometro->setText(m_proximoTexto);
        m_calculando = true;
        return;
    }
    // The countdown reads its own label. From 03:00 a tick stores 02:59, and the next tick shows
    // it.
    const int t = vo2::SegundosDoCronometro(ui->pLabelCronometro->text());
    if (t > 0) {
        m_proximoTexto = vo2::TextoDoCronometro(t - 1);
        m_calculando = false;
        return;
    }
    // At 0 the bench test stops.
    pararBanco();
}

void TpFrmVO2Manual::TickMetronomo()
{
    if (m_beep)
        m_beep->Tocar(50);
    // The lamp alternates yellow and green.
    m_corLampada = m_corLampada == QColor(Qt::yellow) ? QColor(0, 255, 0) : QColor(Qt::yellow);
    ui->pPaintBoxMetron->update();
}

void TpFrmVO2Manual::pararBanco()
{
    if (m_cronometro)
        m_cronometro->Parar();
    // The duration edit comes back in place of the countdown label.
    ui->pDBEditCron->show();
    m_beep.reset();
    if (m_metronomo)
        m_metronomo->Parar();
    ui->pLabelRitmo->hide();
    ui->pPaintBoxMetron->update();
}

void TpFrmVO2Manual::pBotaoPararClick()
{
    pararBanco();
}

void TpFrmVO2Manual::pCheckBoxSomMetronomoClick()
{
    if (!ui->pCheckBoxSomMetronomo->isChecked())
        m_beep.reset();
    else if (!m_beep)
        m_beep = std::make_unique<TBeep>(300, FabricaDeSom());
}

// ---------------------------------------------------------------------------------------------
// Graphs

QList<TdvlGraph*> TpFrmVO2Manual::graficos() const
{
    return {ui->pGraficoVETempo, ui->pGraficoFCTempo, ui->pGraficoPotencia, ui->pGraficoVEFC};
}

vo2::TDadosEstagios TpFrmVO2Manual::DadosDosGraficos() const
{
    // The graphs read the arrays, the last stage number and the threshold index.
    return {Tempos, FCs, Potencias, VEs, NumUltimoEstagio, IndiceLimiar};
}

void TpFrmVO2Manual::DesenharGraficos()
{
    desenhaGrafico(ui->pGraficoVETempo, vo2::grVETempo);
    desenhaGrafico(ui->pGraficoPotencia, vo2::grPotencia);
    desenhaGrafico(ui->pGraficoVEFC, vo2::grVEFC);
    desenhaGrafico(ui->pGraficoFCTempo, vo2::grFCTempo);
    // The graphs are laid out after drawing, since their size follows their axes.
    dispoeGraficos();
}

void TpFrmVO2Manual::dispoeGraficos()
{
    // Each graph sizes itself to its axes in the screen's fonts: the divisions are made as wide
    // and as tall as the page lets two rows of two graphs and the hint below them be, and each
    // graph goes beside and below its neighbours, so that no axis title is covered.
    constexpr int margem = 4, divisaoMinima = 10;
    constexpr QSize divisao(58, 27); // X, Y
    const QList<TdvlGraph*> gs = graficos();
    auto maior = [&gs] {
        QSize m;
        for (TdvlGraph* g : gs) {
            g->RealX2Canvas(0); // lays the graph out now
            m = m.expandedTo(g->size());
        }
        return m;
    };
    for (TdvlGraph* g : gs) {
        g->XAxis()->SetDivisionWidth(divisao.width());
        g->YAxis()->SetDivisionWidth(divisao.height());
    }
    const QSize pagina = ui->pTabSheetGraficos2->size();
    // What fits is half of the page, less three margins and the hint label.
    const QSize cabe((pagina.width() - 3 * margem) / 2, (pagina.height() - ui->pLabelDicaLimiar->height() - 3 * margem) / 2);
    const QSize sobra = maior() - cabe;
    for (TdvlGraph* g : gs) {
        if (sobra.width() > 0)
            g->XAxis()->SetDivisionWidth(std::max(divisaoMinima, divisao.width() - (sobra.width() + 4) / 5));
        if (sobra.height() > 0)
            g->YAxis()->SetDivisionWidth(std::max(divisaoMinima, divisao.height() - (sobra.height() + 3) / 4));
    }
    const QSize m = maior();
    // The second column and row start after the largest graph, so none overlaps.
    const int x2 = margem + m.width() + margem, y2 = margem + m.height() + margem;
    ui->pGraficoVETempo->move(margem, margem);
    ui->pGraficoFCTempo->move(x2, margem);
    ui->pGraficoPotencia->move(margem, y2);
    ui->pGraficoVEFC->move(x2, y2);
    ui->pLabelDicaLimiar->move(ui->pLabelDicaLimiar->x(), y2 + m.height() + margem);
}

void TpFrmVO2Manual::desenhaGrafico(TdvlGraph* g, vo2::TGraficoEstagios tipo)
{
    // The scales come from the graph's division counts, so they follow the constructor's settings.
    const vo2::TDesenhoGrafico d = vo2::DesenhoDoGrafico(tipo, DadosDosGraficos(), g->XAxis()->NumberOfDivisions(),
                                                         g->YAxis()->NumberOfDivisions());
    g->XAxis()->SetOriginValue(d.X.Origem);
    g->XAxis()->SetScalePerDivision(d.X.Escala);
    g->YAxis()->SetOriginValue(d.Y.Origem);
    g->YAxis()->SetScalePerDivision(d.Y.Escala);
    g->Clear();
    g->SetPlotColor(Qt::red);
    g->SetPenWidth(2);
    g->SetPenStyle(TdvlGraph::psSolid);
    // A step without a line moves the pen, which breaks the curve.
    for (const vo2::TPassoGrafico& passo : d.Passos) {
        if (passo.Linha)
            g->LineScaledTo(passo.X, passo.Y);
        else
            g->MoveScaledTo(passo.X, passo.Y);
    }
    // While the line is dragged, the paint handler draws it where it is.
    if (d.TemLimiar && !m_arrastando) {
        g->SetPenWidth(1);
        g->SetPenStyle(TdvlGraph::psDash);
        g->SetPlotColor(Qt::blue);
        g->MoveScaledTo(d.XLimiar, d.Y.Origem);
        g->LineScaledTo(d.XLimiar, d.Y.Fim());
        g->SetPenWidth(2);
        g->SetPenStyle(TdvlGraph::psSolid);
    }
    g->update();
}

void TpFrmVO2Manual::pGraficoPaint(TdvlGraph* g)
{
    QPainter* p = g->Canvas();
    // Only a drag draws here, and only with a threshold set.
    if (!m_arrastando || IndiceLimiar < 0 || !p)
        return;
    const QVector<int>& fcs = FCs;
    // The VE-HR graph has HR on X; the others have time. An index out of range gives -1.
    const double x = g == ui->pGraficoVEFC ? (IndiceLimiar < fcs.size() ? fcs[IndiceLimiar] : -1)
                                           : (IndiceLimiar < Tempos.size() ? Tempos[IndiceLimiar] : -1);
    const double y0 = g->YAxis()->OriginValue();
    const double y1 = y0 + g->YAxis()->NumberOfDivisions() * g->YAxis()->ScalePerDivision();
    QPen caneta(Qt::blue, 1, Qt::DashLine);
    p->save();
    p->setPen(caneta);
    p->drawLine(g->RealX2Canvas(x), g->RealY2Canvas(y0), g->RealX2Canvas(x), g->RealY2Canvas(y1));
    p->restore();
    m_redesenhar = true;
}

void TpFrmVO2Manual::pGraficoVETempoMouseDown(Qt::MouseButton, Qt::KeyboardModifiers m, int x, int y)
{
    TdvlGraph* g = ui->pGraficoVETempo;
    // The drag needs Ctrl, the cursor in the plot area and a marked last stage.
    if (!(m & Qt::ControlModifier) || !g->CursorInPlotArea(x, y) || NumUltimoEstagio < 1)
        return;
    m_arrastando = true;
    // The index at the start is kept, so the release can restore or move the mark.
    m_indiceInicioArrasto = IndiceLimiar;
    // The recorded line goes; the dragged one is drawn over the graphs until the release.
    DesenharGraficos();
    pGraficoVETempoMouseMove(m, x, y);
}

void TpFrmVO2Manual::pGraficoVETempoMouseMove(Qt::KeyboardModifiers m, int x, int y)
{
    TdvlGraph* g = ui->pGraficoVETempo;
    if (!m_arrastando || !(m & Qt::ControlModifier) || !g->CursorInPlotArea(x, y))
        return;
    double vx = 0, vy = 0;
    int dx = 0, dy = 0;
    g->GetValues(x, y, vx, vy, dx, dy);
    // The stage nearest the cursor's time; a negative index means none.
    const int k = vo2::IndiceDoArrasto(Tempos, vx, NumUltimoEstagio);
    if (k == IndiceLimiar || k < 0)
        return;
    IndiceLimiar = k; // in memory only until the release
    for (TdvlGraph* grafico : graficos())
        grafico->update();
}

void TpFrmVO2Manual::pGraficoVETempoMouseUp()
{
    if (!m_arrastando)
        return;
    m_arrastando = false;
    const int novo = IndiceLimiar;
    // An unchanged index, or an empty table, only redraws.
    if (novo == m_indiceInicioArrasto || m_estagios->IsEmpty()) {
        DesenharGraficos();
        return;
    }
    try {
        if (m_estagios->State() != TDataSetState::dsBrowse)
            m_estagios->Post();
        m_estagios->SetRecNo(novo + 1);
        // The last-stage row cannot be the threshold; the index goes back.
        if (m_estagios->FieldByName(QStringLiteral("UltimoEstagio"))->AsInteger() == 1) {
            IndiceLimiar = m_indiceInicioArrasto;
            DesenharGraficos();
            MessageService::Show(Traduz(QStringLiteral("Este estágio está marcado como o último estágio.\nNessa condição, não é possível escolhê-lo para limiar.")),
                                 Traduz(QStringLiteral("Escolha incorreta do limiar!")), MB_OK | MB_ICONERROR, this);
            return;
        }
        // Marking the row moves the threshold: the old row is cleared, the energy and the
        // threshold results follow.
        IndiceLimiar = m_indiceInicioArrasto;
        m_estagios->Edit();
        m_estagios->FieldByName(QStringLiteral("UltimoEstagio"))->SetAsInteger(2);
        // The threshold values come from the new row.
        FCLimiarEstagio = m_estagios->FieldByName(QStringLiteral("FC"))->AsInteger();
        VO2LimiarEstagio = m_estagios->FieldByName(QStringLiteral("VO2Obtido"))->AsFloat();
        m_estagios->Post();
    } catch (const EDatabaseError& e) {
        erroDoBanco(e, m_estagios, __LINE__);
    }
    DesenharGraficos();
}

// ---------------------------------------------------------------------------------------------
// Export to the periodization program

void TpFrmVO2Manual::PrepararGradeResultados()
{
    QTableWidget* g = ui->pStringGridResults;
    const QStringList titulos = {QStringLiteral(" "), Traduz(QStringLiteral("FC (bpm)")), Traduz(QStringLiteral("FC Pred (bpm)")),
                                 Traduz(QStringLiteral("VO2 (ml/kg/min)"))};
    const QStringList linhas = {QString(), Traduz(QStringLiteral(" Inicial")), Traduz(QStringLiteral(" Limiar")), Traduz(QStringLiteral(" Pico"))};
    // Row 0 and column 0 are headers; every other cell starts as "--".
    for (int l = 0; l < 4; ++l) {
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(l == 0 ? titulos[c] : c == 0 ? linhas[l] : QStringLiteral("--"));
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
            if (l == 0 || c == 0)
                item->setBackground(palette().color(QPalette::Button));
            g->setItem(l, c, item);
        }
    }
}

void TpFrmVO2Manual::PreencherExportacao()
{
    QTableWidget* g = ui->pStringGridResults;
    auto poe = [g](int l, int c, const QString& t) {
        if (QTableWidgetItem* item = g->item(l, c))
            item->setText(t);
    };
    // The resting HR comes from its edit or, when empty, from the first stage's HR.
    QString repouso = ui->DBEdit1->text().trimmed();
    if (repouso.isEmpty() && !m_estagios->IsEmpty()) {
        if (m_estagios->State() != TDataSetState::dsBrowse)
            m_estagios->Post();
        m_estagios->First();
        repouso = m_estagios->FieldByName(QStringLiteral("FC"))->AsString();
    }
    poe(1, 1, repouso);
    // Values below 1 (or 0.01 for VO2) show "--".
    poe(2, 1, FCLimiarEstagio >= 1 ? QString::number(FCLimiarEstagio) : QStringLiteral("--"));
    poe(3, 1, FCPico >= 1 ? QString::number(FCPico) : QStringLiteral("--"));
    poe(3, 2, QString::number(FCMaxPrevista));
    poe(2, 3, VO2LimiarEstagio > 0.01 ? FormatFloat(QStringLiteral("#0.0"), VO2LimiarEstagio) : QStringLiteral("--"));
    poe(3, 3, VO2Pico > 0.01 ? FormatFloat(QStringLiteral("#0.0"), VO2Pico) : QStringLiteral("--"));
    ui->EdR2->setText(FCRecuperacao >= 1 ? QString::number(FCRecuperacao) : QString());
    // Zero VO2 values give an empty percentage.
    ui->EdPeakVT->setText(vo2::PercentualLimiarPico(VO2LimiarEstagio, VO2Pico));
    // The fitness score is classified on every visit to this page.
    ClassificarFitnessScore();
}

vo2::TResumoExportacao TpFrmVO2Manual::ResumoDaExportacao() const
{
    vo2::TResumoExportacao r;
    r.ID = dm()->pTableAvaliados->FieldByName(QStringLiteral("ID"))->AsInteger();
    r.FCRepouso = ui->DBEdit1->text().trimmed();
    // An empty resting HR takes the grid's text.
    if (r.FCRepouso.isEmpty() && ui->pStringGridResults->item(1, 1))
        r.FCRepouso = ui->pStringGridResults->item(1, 1)->text();
    r.FCLimiar = FCLimiarEstagio;
    r.FCPico = FCPico;
    r.FCMaxPrevista = FCMaxPrevista;
    r.VO2Limiar = VO2LimiarEstagio;
    r.VO2Pico = VO2Pico;
    r.FCRecuperacao = ui->EdR2->text().trimmed();
    r.CodigoFitnessScore = CodigoFitnessScore;
    r.PercLimiarPico = ui->EdPeakVT->text().trimmed();
    r.Data = dm()->pTableExames->FieldByName(QStringLiteral("Data"))->AsDate();
    r.Peso = Peso;
    return r;
}

bool TpFrmVO2Manual::GravarResultado(TErroDeArquivo* erro)
{
    return vo2::GravarResultado(AjustesPeriodizacao.PastaDeTroca, ResumoDaExportacao(), erro);
}

void TpFrmVO2Manual::BtExportarClick()
{
    // Fewer than three stages means nothing to export.
    if (NumEstagios < 3) {
        MessageService::Show(Traduz(QStringLiteral("Não existem dados para exportar")), QStringLiteral("Kelvano"), MB_OK | MB_ICONINFORMATION, this);
        return;
    }
    // Without an exchange folder the file would land wherever the program happens to run.
    if (AjustesPeriodizacao.PastaDeTroca.trimmed().isEmpty()) {
        MessageService::Show(Traduz(QStringLiteral("A pasta de troca com o programa de periodização não está configurada.")),
                             QStringLiteral("Kelvano"), MB_OK | MB_ICONERROR, this);
        return;
    }
    TErroDeArquivo erro;
    if (!GravarResultado(&erro)) {
        // MotivoDaRecusa adds a reason only when the file was refused.
        MessageService::Show(Traduz(QStringLiteral("Erro na criação do arquivo"))
                                 + vo2::MotivoDaRecusa(AjustesPeriodizacao.PastaDeTroca, erro, Traduz),
                             QStringLiteral("Kelvano"), MB_OK | MB_ICONERROR, this);
        return;
    }
    try {
        // A failure to start the program is shown, and the file stays written.
        ChamarPeriodizacao();
    } catch (const std::exception&) {
        MessageService::Show(Traduz(QStringLiteral("ERRO abrindo Periodização")), QStringLiteral("Kelvano"), MB_OK | MB_ICONERROR, this);
    }
}

void TpFrmVO2Manual::ChamarPeriodizacao()
{
    // Each call replaces the previous one; FormClose also drops it.
    m_chamada = std::make_unique<TChamadaPeriodizacao>(AjustesPeriodizacao, nullptr, FabricaDeTemporizadores);
    connect(m_chamada.get(), &TChamadaPeriodizacao::Resposta, this, &TpFrmVO2Manual::RespostaPeriodizacao);
    connect(m_chamada.get(), &TChamadaPeriodizacao::Falha, this,
            [this](TChamadaPeriodizacao::TFalha falha) { MostraFalhaDaPeriodizacao(this, falha); });
    m_chamada->Chamar();
}

void TpFrmVO2Manual::RespostaPeriodizacao(int wParam)
{
    MostraRespostaDaPeriodizacao(this, wParam);
}
