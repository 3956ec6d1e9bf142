/*
 * Runs an online exercise test: it reads the settings, shows a frame picture, opens the flowmeter,
 * the heart-rate source and the treadmill, and follows a one-second clock. Each tick of
 * TCronometroTeste advances the clock, moves to the next protocol stage when its end is reached,
 * queues the stage's speed and incline to the treadmill and recomputes VO2. Flow readings arriving
 * from the flowmeter are captured into Amostras; each captured point is drawn on the four graphs
 * and written as a sample row of the exam. Going to recovery freezes the samples and writes one
 * recovery row at two minutes. Closing sets FbFechado, which every command checks, releases the
 * devices and writes the summary row in a transaction, leaving the form open until that write
 * succeeds.
 */
#include "FrmTEOnline.h"
#include "ui_FrmTEOnline.h"

#include "Application.h"
#include "ArquivoSeguro.h"
#include "CampoDaTabela.h"
#include "CronometroTeste.h"
#include "DVLFlowmeter.h"
#include "DataModuleKelvanu.h"
#include "DialogoDeArquivo.h"
#include "FiltroFC.h"
#include "FrmConfigOnLine.h"
#include "GraficosOnLine.h"
#include "GuardaDeTabela.h"
#include "MessageService.h"
#include "Shape.h"
#include "TWoodway.h"
#include "TZentrilo.h"
#include "TesteOnLine.h"
#include "TransacaoPropria.h"
#include "dvlGraph.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QScopeGuard>
#include <QTimer>

#include <cmath>

// Cleared by the destructor only when it still names the form being destroyed.
TpFrmTEOnline* pFrmTEOnline = nullptr;

// Hooks read when a device or dialog is needed. Each device hook, when set, gets the new device
// before it is configured or opened. EscolheImagem replaces the file dialog of the picture menu,
// and MensagemDestacada replaces the warning boxes of the flowmeter's start.
std::function<void(TDVLFlowmeter*)> TpFrmTEOnline::AoCriarAeroval;
std::function<void(TZentrilo*)> TpFrmTEOnline::AoCriarZentrilo;
std::function<void(TWoodway*)> TpFrmTEOnline::AoCriarEsteira;
std::function<QString(QWidget*, const QString&, const QString&)> TpFrmTEOnline::EscolheImagem;
std::function<void(QWidget*, const QString&, const QString&)> TpFrmTEOnline::MensagemDestacada;

using namespace online;

namespace {

// The unit name given to the database error report with the table and line.
const QString kUnidade = QStringLiteral("FrmTEOnline");
// Two frames alternated by TocarCatraca through FiQuadroCatraca, which flips between 0 and 1.
const QString kCatracas[2] = {QStringLiteral("◐"), QStringLiteral("◑")};

// The exam's sample rows; every sample and recovery row of this form goes through this table.
TDataSet* estagios()
{
    return pDataModule->pTableVO2ResEstagios;
}

// The exam's single result row, cleared on opening and filled by the summary.
TDataSet* resultado()
{
    return pDataModule->pTableVO2Resultados;
}

// Shared by PerguntaReconectar and TrataEsteiraSemResposta, which both offer Retry or Cancel with
// it.
QString textoEsteira()
{
    return Traduz(QStringLiteral("Esteira não localizada ou Porta serial não disponível.\nVerifique as configurações e conexões com a "
                                 "esteira.\nClique em 'Repetir' para tentar reconectar a esteira \nou 'Cancelar' para parar o teste"));
}

// Runs a write of the exam's rows whole or not at all.
template<typename F> void emTransacao(F&& escrita)
{
    TransacaoPropria transacao(pDataModule->pDatabaseKelvano);
    escrita();
    // Reached only when escrita returns. When it throws, the exception leaves with the transaction
    // unconfirmed.
    transacao.Confirma();
}

// Deletes every sample row of the exam, all or none; with none there is nothing to write.
void apagaAmostras()
{
    TDataSet* t = estagios();
    if (t->IsEmpty())
        return;
    emTransacao([t] {
        // Each Delete moves to the next row, so the loop tests emptiness rather than Eof. Three
        // rows take three deletes.
        t->First();
        while (!t->IsEmpty())
            t->Delete();
    });
}

// Drops the unfinished edit of a dataset. The database error report closes the connection and the
// datasets with it: a closed dataset has no edit left, and a failure here would hide the one told.
void desfazEdicao(TDataSet* d)
{
    // A dataset in browse state has nothing to cancel; errors of the cancel itself are swallowed.
    if (!EmEdicao(d))
        return;
    try {
        d->Cancel();
    } catch (const Exception&) {
    }
}

// The formats the picture chooser offers: those of the frame's list that can be read here.
QString filtroDeImagens()
{
    // Each group keeps only the extensions the image reader reports. "jif" also passes when "jpg"
    // is readable, since leImagem decodes it as JPEG.
    const QList<QByteArray> lidos = QImageReader::supportedImageFormats();
    QStringList todas, linhas;
    auto junta = [&](const QString& nome, const QStringList& exts) {
        QStringList ok;
        for (const QString& e : exts)
            if (lidos.contains(e.toLatin1()) || (e == QLatin1String("jif") && lidos.contains("jpg")))
                ok << QStringLiteral("*.") + e;
        if (!ok.isEmpty()) {
            linhas << QStringLiteral("%1 (%2)").arg(nome, ok.join(QLatin1Char(' ')));
            todas << ok;
        }
    };
    // With jpg, jpeg and bmp readable but not emf or wmf, the result is "Todas as imagens (*.jpg
    // *.jpeg *.jif *.bmp);;JPEG (*.jpg *.jpeg *.jif);;Bitmaps (*.bmp)".
    junta(QStringLiteral("JPEG"), {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("jif")});
    junta(QStringLiteral("Bitmaps"), {QStringLiteral("bmp")});
    junta(QStringLiteral("Enhanced Metafiles"), {QStringLiteral("emf")});
    junta(QStringLiteral("Metafiles"), {QStringLiteral("wmf")});
    // The all-images line goes first whatever survived; when no group survived, its parentheses
    // are empty.
    linhas.prepend(QStringLiteral("%1 (%2)").arg(Traduz(QStringLiteral("Todas as imagens")), todas.join(QLatin1Char(' '))));
    return linhas.join(QStringLiteral(";;"));
}

QImage leImagem(const QString& caminho, bool comoJpegPorExtensao, const QStringList& extensoesJpeg)
{
    // The dot is looked for in the file name alone, so "C:/a.b/foto" has no extension rather than
    // "b/foto". The extension is lower-cased so that "FOTO.JPG" matches the list.
    const QString ext = QFileInfo(caminho).fileName().contains(QLatin1Char('.'))
                            ? caminho.mid(caminho.lastIndexOf(QLatin1Char('.')) + 1).toLower()
                            : QString();
    // Only a regular file of a picture's size: a pipe or a device would hold the form for ever.
    QByteArray bytes;
    if (!LeArquivoEscolhido(caminho, kMaiorFiguraEscolhida, &bytes))
        return {};
    // A read that fails returns a null image, and every caller treats null as unreadable.
    QImage img;
    // A listed extension forces the JPEG decoder; any other file lets Qt find the format from the
    // bytes.
    if (comoJpegPorExtensao && extensoesJpeg.contains(ext))
        img.loadFromData(bytes, "JPG");
    else
        img.loadFromData(bytes);
    return img;
}

} // namespace

TpFrmTEOnline::TpFrmTEOnline(QWidget* owner)
    : QDialog(owner), ui(std::make_unique<Ui::TpFrmTEOnline>()), FRelogio(RelogioDoSistema())
{
    ui->setupUi(this);
    // A fixed size, since the graphs and labels sit at fixed places over the frame picture.
    setFixedSize(792, 597);
    // The space each graph was laid out in; the graphs size themselves from their divisions.
    for (TdvlGraph* g : {ui->pSLGgraphCentro, ui->pSLGgraph1, ui->pSLGgraph2, ui->pSLGgraph3})
        FEspacos.append({g, g->size()});
    pSpeedButtonIniciarCrono = ui->pSpeedButtonIniciarCrono;
    pSpeedButtonZerarCrono = ui->pSpeedButtonZerarCrono;
    pSpeedButtonRegistroPA = ui->pSpeedButtonRegistroPA;
    pSpeedButtonConfiguracao = ui->pSpeedButtonConfiguracao;
    PSpeedButtonRecuperacao = ui->PSpeedButtonRecuperacao;
    pSpeedButtonFim = ui->pSpeedButtonFim;
    // The frame picture goes to the bottom of the stacking so that every other control stays drawn
    // over it.
    ui->pJPEGImage->lower();

    connect(pSpeedButtonIniciarCrono, &QToolButton::clicked, this, &TpFrmTEOnline::pSpeedButtonIniciarCronoClick);
    connect(pSpeedButtonZerarCrono, &QToolButton::clicked, this, &TpFrmTEOnline::pSpeedButtonZerarCronoClick);
    connect(pSpeedButtonRegistroPA, &QToolButton::clicked, this, &TpFrmTEOnline::pSpeedButtonRegistroPAClick);
    connect(pSpeedButtonConfiguracao, &QToolButton::clicked, this, &TpFrmTEOnline::pSpeedButtonConfiguracaoClick);
    connect(PSpeedButtonRecuperacao, &QToolButton::clicked, this, &TpFrmTEOnline::PSpeedButtonRecuperacaoClick);
    connect(pSpeedButtonFim, &QToolButton::clicked, this, &TpFrmTEOnline::pSpeedButtonFimClick);
    // activated is emitted only by the user's choice, so the setCurrentIndex calls of FormShow and
    // PreencheListas do not run these handlers.
    connect(ui->pComboBoxErgometro, qOverload<int>(&QComboBox::activated), this, &TpFrmTEOnline::pComboBoxErgometroChange);
    connect(ui->pDBLookupProtocolos, qOverload<int>(&QComboBox::activated), this, &TpFrmTEOnline::pDBLookupProtocolosCloseUp);
    connect(ui->pDBLookupComboBoxSensor, qOverload<int>(&QComboBox::activated), this,
            &TpFrmTEOnline::pDBLookupComboBoxSensorChange);
    // textChanged keeps only digits as they are typed; editingFinished then applies the value as
    // the power.
    connect(ui->pEditPotencia, &QLineEdit::textChanged, this, &TpFrmTEOnline::pEditPotenciaChange);
    connect(ui->pEditPotencia, &QLineEdit::editingFinished, this, &TpFrmTEOnline::pEditPotenciaExit);
    // Every child present now is filtered, so the test's function keys reach keyPressEvent
    // wherever the focus is.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    ui->pJPEGImage->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu"));
    QAction* trocar = menu->addAction(Traduz(QStringLiteral("Trocar Pele...")));
    trocar->setObjectName(QStringLiteral("pMenuItemTrocarPele"));
    connect(trocar, &QAction::triggered, this, &TpFrmTEOnline::pMenuItemTrocarPeleClick);
    connect(ui->pJPEGImage, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& p) { menu->popup(ui->pJPEGImage->mapToGlobal(p)); });

    // The settings form lives and dies with this form; its destructor clears the global.
    pFrmConfigOnLine = new TpFrmConfigOnLine(this);
    // The settings must be read before anything below uses them: the label colours, the frame path
    // and the device models.
    pFrmConfigOnLine->LerConfiguracao();

    // The graph slots, by quantity; the small graphs swap with the centre one when clicked.
    FSlots[grVETempo] = {ui->pSLGgraphCentro, ui->pLabelGraficoVE, ui->pLabelGraficoTempo};
    FSlots[grFCTempo] = {ui->pSLGgraph1, ui->LbGraficoFCxTimeFC, ui->LbGraficoFCxTimerTimer};
    FSlots[grPotenciaTempo] = {ui->pSLGgraph2, ui->LbGraficoPotXTempoPotencia, ui->LbGraficoPotXTempoTmp};
    FSlots[grVEFC] = {ui->pSLGgraph3, ui->LbGraficoVeXFcVE, ui->LbGraficoVeXFcFC};
    for (TdvlGraph* g : {ui->pSLGgraphCentro, ui->pSLGgraph1, ui->pSLGgraph2, ui->pSLGgraph3}) {
        g->SetPlotAreaColor(Qt::black);
        // The labels over the graphs take the traces' light colours: they, and the numbers,
        // need a dark ground to be read.
        g->SetColor(Qt::black);
        g->XAxis()->SetFontColor(Qt::white);
        g->YAxis()->SetFontColor(Qt::white);
        g->SetMinorGrid(false);
        g->SetMajorGridColor(QColor(0x40, 0x40, 0x40));
        g->YAxis()->SetNumberOfDivisions(5);
        g->XAxis()->SetNumberOfDivisions(5);
        g->XAxis()->SetNumberOfDecimals(0);
        g->YAxis()->SetNumberOfDecimals(0);
        g->SetAtualizarControles(false);
        // The quantities are named by the form's own labels.
        g->SetTitle(QString());
        g->XAxis()->SetAxisLabel(QString());
        g->YAxis()->SetAxisLabel(QString());
        // Only the small graphs react to a click; the centre one has no handler until a swap moves
        // it out.
        if (g != ui->pSLGgraphCentro)
            g->SetOnClick([this, g](QObject*) { TrocarGrafico(g); });
    }
    // Each quantity gets its scales, size and label colours before any data arrives.
    for (int q = 0; q < NumGraficos; ++q) {
        AplicaEscala(*FSlots[q].Grafico, Amostras, TGrafico(q));
        AjustaTamanho(FSlots[q].Grafico);
        PintaRotulos(TGrafico(q));
    }

    pTimerCronometro = new TCronometroTeste(this);
    // The clock calls pTimerCronometroTimer once a second while it runs; LiberaDispositivos clears
    // this hook.
    pTimerCronometro->OnSegundo = [this] { pTimerCronometroTimer(); };
    // The device watch, once a second from FormShow until the devices are released.
    FTimerDispositivos = new QTimer(this);
    FTimerDispositivos->setObjectName(QStringLiteral("pTimerDispositivos"));
    FTimerDispositivos->setInterval(1000);
    connect(FTimerDispositivos, &QTimer::timeout, this, &TpFrmTEOnline::VerificarDispositivos);

    Mostrador = new TMostradorFC(ui->pLabelMostradorFC, ui->pDSProgressFCMax, ui->pDSProgressFCSubMax, ui->pImageCoracao,
                                 pSpeedButtonRegistroPA, this);
    // The recovery button becomes usable when the clock starts. ImgYes hidden means hand support
    // is off.
    pSpeedButtonRegistroPA->setEnabled(false);
    PSpeedButtonRecuperacao->setEnabled(false);
    ui->ImgYes->hide();

    // Parented to the form and also deleted explicitly in the destructor, before the handlers it
    // calls go away.
    pAeroval = new TDVLFlowmeter(this);
    if (AoCriarAeroval)
        AoCriarAeroval(pAeroval);
    // The flowmeter reports on its own threads; the values cross to this form's thread in order.
    pAeroval->SetOnNewFlow([this](QObject*, float&, float& fFlow, int&) {
        // Values are copied out of the reference parameters, since the queued call runs after the
        // flowmeter's call has returned.
        const float ve = fFlow;
        QMetaObject::invokeMethod(this, [this, ve] { pAerovalNewFlow(ve); }, Qt::QueuedConnection);
    });
    pAeroval->SetOnDataReceived([this](QObject*, quint16& sSample) {
        const int s = sSample;
        QMetaObject::invokeMethod(this, [this, s] { pAerovalDataReceived(s); }, Qt::QueuedConnection);
    });
    pZentrilo = new TZentrilo(this);
    if (AoCriarZentrilo)
        AoCriarZentrilo(pZentrilo);
    pZentrilo->OnDataReceived = [this](QObject* s, unsigned sensor, unsigned dado) {
        // Only the configured sensor with a data value below 253 counts as a heart-rate signal for
        // the warning. Every value still goes to the display.
        if (int(sensor) == pFrmConfigOnLine->Ajustes.Sensor && dado < 253)
            FiUltimaFC = FRelogio();
        Mostrador->pZentriloDataReceived(s, sensor, dado);
    };

    // The frame picture, then the devices.
    Pronto = true;
    TAjustesOnLine& a = pFrmConfigOnLine->Ajustes;
    if (!CarregarMoldura(a.CaminhoMoldura)) {
        if (AvisaMolduraIlegivel(a.CaminhoMoldura, true) != mrYes) {
            Pronto = false;
        } else {
            // The default picture is loaded as JPEG, and its path replaces the unreadable one in
            // the settings.
            const QString padrao = TpFrmConfigOnLine::CaminhoMolduraPadrao();
            QImage img;
            img.load(padrao, "JPG");
            if (img.isNull()) {
                MessageService::Show(Traduz(QStringLiteral("Erro ao carregar imagem padrão! Verifique se o arquivo")) +
                                         QStringLiteral(" 'Ceramica800x600.jpg' ") +
                                         Traduz(QStringLiteral("está presente no diretório da aplicação.")),
                                     Traduz(QStringLiteral("Atenção")), MB_OK | MB_ICONERROR, this);
                Pronto = false;
            } else {
                ui->pJPEGImage->setPixmap(QPixmap::fromImage(img));
                a.CaminhoMoldura = padrao;
            }
        }
    }
    // The devices are opened only once a picture is in place.
    if (Pronto)
        InicializarDispositivos();
}

TpFrmTEOnline::~TpFrmTEOnline()
{
    // A form never closed (the program ends under it) writes its summary now; what fails here
    // was told already, and nothing may leave a destructor.
    if (!FbFechado) {
        try {
            // Run only when done() never ran FormClose, which sets FbFechado.
            FormClose();
        } catch (const Exception&) {
        }
    }
    // The devices go before the handlers they call.
    delete pAeroval;
    pAeroval = nullptr;
    delete pZentrilo;
    pZentrilo = nullptr;
    // The global is cleared only when it still names this form.
    if (pFrmTEOnline == this)
        pFrmTEOnline = nullptr;
}

void TpFrmTEOnline::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QDialog::changeEvent(e);
}

// ---------------------------------------------------------------------------------------------
// Frame picture and devices

bool TpFrmTEOnline::CarregarMoldura(const QString& caminho)
{
    // A jpg or jpeg extension is decoded as JPEG; jif is forced only by the picture menu's list.
    const QImage img = leImagem(caminho, true, {QStringLiteral("jpg"), QStringLiteral("jpeg")});
    if (img.isNull())
        return false;
    ui->pJPEGImage->setPixmap(QPixmap::fromImage(img));
    return true;
}

// Returns the button pressed: Yes or No when the default is offered, otherwise OK. The constructor
// compares the result with mrYes.
int TpFrmTEOnline::AvisaMolduraIlegivel(const QString& caminho, bool perguntaPadrao)
{
    QString texto = Traduz(QStringLiteral("Imagem '")) + caminho + QStringLiteral("'") +
                    Traduz(QStringLiteral("\nnão encontrada ou de um formato não conhecido!"));
    if (perguntaPadrao)
        texto += Traduz(QStringLiteral("\n\nDeseja carregar imagem padrão?"));
    return MessageService::Show(texto, Traduz(QStringLiteral("Atenção")), (perguntaPadrao ? MB_YESNO : MB_OK) | MB_ICONERROR,
                                this);
}

void TpFrmTEOnline::pMenuItemTrocarPeleClick()
{
    TAjustesOnLine& a = pFrmConfigOnLine->Ajustes;
    // The chooser starts at the stored picture only if that file still exists.
    const QString inicial = QFileInfo::exists(a.CaminhoMoldura) ? a.CaminhoMoldura : QString();
    const QString filtro = filtroDeImagens();
    QString escolhido;
    if (EscolheImagem) {
        escolhido = EscolheImagem(this, inicial, filtro);
    } else {
        // The program's own dialog, which keeps the dialogs' settings file its owner's only.
        const std::unique_ptr<QFileDialog> caixa(DialogoDeArquivo(this, "pCaixaDialogoAbrir", filtro, QFileDialog::AcceptOpen));
        if (!inicial.isEmpty())
            caixa->selectFile(inicial);
        // Only an accepted dialog with at least one file gives a choice.
        if (MessageService::Exec(caixa.get()) == mrOk && !caixa->selectedFiles().isEmpty())
            escolhido = caixa->selectedFiles().constFirst();
    }
    // A cancelled choice leaves picture and path as they were.
    if (escolhido.isEmpty())
        return;
    const QImage img = leImagem(escolhido, true, {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("jif")});
    // An unreadable choice is reported, and the shown picture and the stored path are kept.
    if (img.isNull()) {
        AvisaMolduraIlegivel(escolhido, false);
        return;
    }
    ui->pJPEGImage->setPixmap(QPixmap::fromImage(img));
    a.CaminhoMoldura = escolhido;
}

bool TpFrmTEOnline::EsteiraControlada() const
{
    // Index 0 of the ergometer list is the treadmill (index 1 is the bicycle), so a bicycle test
    // never drives the treadmill whatever the settings say.
    return pFrmConfigOnLine->Ajustes.ControlarEsteira && ui->pComboBoxErgometro->currentIndex() == 0;
}

void TpFrmTEOnline::ConectarEsteira()
{
    // Any earlier driver is switched off and dropped first, so a call twice in a row never leaves
    // two drivers on the port.
    if (FEsteira) {
        FEsteira->Ligar(false);
        FEsteira.reset();
    }
    if (!EsteiraControlada())
        return;
    FEsteira = std::make_unique<TWoodway>(this);
    // The silence flag belongs to the old driver and starts clear for the new one.
    FbEsteiraSemResposta = false;
    // The hook sees the driver before its port is set or opened.
    if (AoCriarEsteira)
        AoCriarEsteira(FEsteira.get());
    FEsteira->AlterarPorta(pFrmConfigOnLine->Ajustes.PortaEsteira);
    FEsteira->Ligar(true);
    // A port that does not open is known at once; a treadmill that does not answer is known
    // when the driver gives up, and the device watch asks then.
    if (FEsteira->Status == TWoodway::stPortaFalhou) {
        PerguntaReconectar();
        return;
    }
    // A driver that opened starts with the belt stopped and flat.
    FEsteira->AjustarVelocidade(0);
    FEsteira->AjustarInclinacao(0);
}

void TpFrmTEOnline::PerguntaReconectar()
{
    // The flag keeps the device watch from opening a second box while this one waits for an
    // answer.
    FbPerguntandoEsteira = true;
    const int r = MessageService::Show(textoEsteira(), Traduz(QStringLiteral("Erro conectando Esteira")),
                                       MB_RETRYCANCEL | MB_ICONERROR, this);
    FbPerguntandoEsteira = false;
    if (r == mrRetry) {
        // A retry waits one second and connects again, which may bring this box back.
        PausaFixa(1000);
        ConectarEsteira();
        return;
    }
    // No treadmill control for this test: nothing more goes to a port that does not answer.
    FEsteira.reset();
}

void TpFrmTEOnline::InicializarDispositivos()
{
    // Shows the flowmeter's instructions through MensagemDestacada when it is set, otherwise in a
    // warning box.
    auto destaca = [this](const QString& texto) {
        const QString titulo = Traduz(QStringLiteral("Atenção"));
        if (MensagemDestacada)
            MensagemDestacada(this, texto, titulo);
        else
            MessageService::Show(texto, titulo, MB_OK | MB_ICONWARNING, this);
    };
    TAjustesOnLine& a = pFrmConfigOnLine->Ajustes;
    // VEAtual is -1 until a reading arrives; GravarPonto writes at least 0 for it.
    Amostras.VEAtual = -1;
    // All sources are closed and the treadmill dropped before the settings are applied again. A
    // heart-rate signal is expected only once a source opens.
    pAeroval->Close();
    pZentrilo->Fechar();
    FbEsperaFC = false;
    if (FEsteira) {
        FEsteira->Ligar(false);
        FEsteira.reset();
    }

    if (pAeroval->Open()) {
        if (a.ModeloVentilometro == 2) {
            // Model 2 takes the heart rate from the flowmeter. Only the time stamp is queued to
            // the form's thread; the display is called from wherever the flowmeter calls.
            pAeroval->SetOnHRReceived([this](QObject* s, quint8 HR) {
                QMetaObject::invokeMethod(this, [this] { FiUltimaFC = FRelogio(); }, Qt::QueuedConnection);
                Mostrador->pAerovalHRReceived(s, HR);
            });
            // The silence warning counts from now, not from an earlier source.
            FbEsperaFC = true;
            FiUltimaFC = FRelogio();
        } else {
            // Any other model clears the handler, so a flowmeter handler left from model 2 stops
            // reporting.
            pAeroval->SetOnHRReceived({});
        }
        destaca(Traduz(QStringLiteral("O Aeroval vai ser inicializado!\n")) +
                Traduz(QStringLiteral("Desconecte os tubos de medida de fluxo para evitar erros durante a calibração.")));
        // The settings' factors apply until the clock starts; then the chosen sensor's factors
        // replace them.
        pAeroval->SetPneumotachFactor(a.FatorFluxometro);
        pAeroval->SetCorrectionFactorB(float(a.CalVE));
        pAeroval->AlterarFrequencia(Time);
        pAeroval->AlterarIntervalo(a.IntervCaptura);
        // The zeroing sequence; the device needs the pauses.
        pAeroval->Write(QStringLiteral("C"));
        PausaFixa(250);
        pAeroval->Write(QStringLiteral("O"));
        PausaFixa(250);
        destaca(Traduz(QStringLiteral("Os tubos de medida de fluxo podem ser conectados agora.")));
    } else {
        MessageService::Show(Traduz(QStringLiteral("Não foi possível inicializar o Aeroval.")), Traduz(QStringLiteral("Atenção!")),
                             MB_OK | MB_ICONERROR, this);
    }

    // Model 1 takes the heart rate from the serial receiver, which polls only after an inOk start.
    if (a.ModeloVentilometro == 1) {
        pZentrilo->AlteraPorta(a.PortaSerialZent);
        const int r = pZentrilo->Inicializar();
        if (r == TZentrilo::inOk) {
            pZentrilo->IniciarPolling();
            FbEsperaFC = true;
            FiUltimaFC = FRelogio();
        } else if (r == TZentrilo::inPortaFalhou) {
            MessageService::Show(Traduz(QStringLiteral("Porta serial não disponível.")), QStringLiteral("Zentrilo"),
                                 MB_OK | MB_ICONERROR, this);
        } else {
            MessageService::Show(Traduz(QStringLiteral("Sem resposta do Zentrilo.")), QStringLiteral("Zentrilo"),
                                 MB_OK | MB_ICONERROR, this);
        }
    }
    // The graphs are redrawn with the settings just applied.
    RedesenhaGraficos();
}

void TpFrmTEOnline::pSpeedButtonConfiguracaoClick()
{
    if (FbFechado)
        return;
    // The flowmeter stops and the receiver closes while the settings dialog is shown; both are
    // started again after it.
    pAeroval->Stop();
    pZentrilo->Fechar();
    MessageService::Exec(pFrmConfigOnLine);
    TAjustesOnLine& a = pFrmConfigOnLine->Ajustes;
    // Changed settings are saved, then the frame is reloaded and every device opened again, the
    // treadmill too when its control is on. The power graph is redrawn with its new trace.
    if (pFrmConfigOnLine->Modificado) {
        pFrmConfigOnLine->GravarConfiguracao();
        if (!CarregarMoldura(a.CaminhoMoldura))
            AvisaMolduraIlegivel(a.CaminhoMoldura, false);
        InicializarDispositivos();
        if (a.ControlarEsteira)
            ConectarEsteira();
        RedesenhaGrafico(grPotenciaTempo);
    } else if (a.ModeloVentilometro == 1) {
        pZentrilo->AlteraPorta(a.PortaSerialZent);
        if (pZentrilo->Inicializar() == TZentrilo::inOk) {
            pZentrilo->IniciarPolling();
            FiUltimaFC = FRelogio();
        }
    }
    pAeroval->Start();
}

void TpFrmTEOnline::AjustarRelogio(TRelogio relogio)
{
    // A null clock falls back to the system clock. The last-beat time is taken from the new clock,
    // so the silence check never compares times of two clocks.
    FRelogio = relogio ? relogio : RelogioDoSistema();
    pTimerCronometro->AjustarRelogio(FRelogio);
    FiUltimaFC = FRelogio();
}

QString TpFrmTEOnline::AvisoDispositivos() const
{
    return ui->pLabelAvisoDispositivos->text();
}

void TpFrmTEOnline::AtualizaAvisos()
{
    QStringList avisos;
    if (pAeroval->Aberto() && pAeroval->LeituraFalhou())
        avisos << Traduz(QStringLiteral("O Aeroval não responde: verifique o cabo USB."));
    // TimeOut is in seconds, at least one: a TimeOut of 0 warns after 1000 ms without a beat, a
    // TimeOut of 5 after 5000 ms.
    const int limite = qMax(1, pFrmConfigOnLine->Ajustes.TimeOut) * 1000;
    if (FbEsperaFC && FRelogio() - FiUltimaFC > limite)
        avisos << Traduz(QStringLiteral("Sem sinal de frequência cardíaca."));
    if (FEsteira && FbEsteiraSemResposta)
        avisos << Traduz(QStringLiteral("A esteira não responde."));
    // Each warning holds a line of its own, and an empty list clears the label.
    ui->pLabelAvisoDispositivos->setText(avisos.join(QLatin1Char('\n')));
}

void TpFrmTEOnline::VerificarDispositivos()
{
    // The driver's status sets the silence flag, and a confirmed answer clears it; any other
    // status leaves it as it was.
    if (FEsteira && FEsteira->Status == TWoodway::stSemResposta)
        FbEsteiraSemResposta = true;
    else if (FEsteira && FEsteira->Status == TWoodway::stConfirmado)
        FbEsteiraSemResposta = false;
    AtualizaAvisos();
    // A treadmill that stopped answering with the clock stopped was lost at its connection.
    if (FEsteira && FEsteira->Status == TWoodway::stSemResposta && !pTimerCronometro->Rodando() && !FbPerguntandoEsteira)
        PerguntaReconectar();
}

// ---------------------------------------------------------------------------------------------
// Showing, protocol and stages

void TpFrmTEOnline::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A spontaneous show, such as the window system restoring the form, does not open the test
    // again.
    if (e->spontaneous())
        return;
    try {
        FormShow();
    } catch (const EAbort&) {
        // Told already. A test that could not be opened does not run: the form goes unused, and
        // its result says so to the main window, which then opens no module after it.
        QMetaObject::invokeMethod(this, [this] { done(mrAbort); }, Qt::QueuedConnection);
        return;
    }
    // Queued, so FormActivate runs after the show has been handled.
    QMetaObject::invokeMethod(this, &TpFrmTEOnline::FormActivate, Qt::QueuedConnection);
}

void TpFrmTEOnline::ErroDoBanco(const Exception& e, QObject* tabela, int linha, std::initializer_list<TDataSet*> editadas)
{
    // The edits go after the report, so that the first failure is the one told.
    const auto desfaz = qScopeGuard([editadas] {
        for (TDataSet* d : editadas)
            desfazEdicao(d);
    });
    pDataModule->MostraErroBanco(e, tabela, kUnidade, linha);
}

void TpFrmTEOnline::FormShow()
{
    TpDataModule* dm = pDataModule;
    if (!dm)
        return;
    // The protocol before the earlier test is cleared away: an opening that cannot choose it
    // runs no test and must leave the earlier one as it was.
    const TAjustesOnLine& a = pFrmConfigOnLine->Ajustes;
    // Any ergometer type but 1 opens as the treadmill.
    const int ergometro = a.TipoErgometro == 1 ? 1 : 0;
    ui->pComboBoxErgometro->setCurrentIndex(ergometro);
    try {
        dm->FiltraProtocolos(short(ergometro));
        dm->SelecionaProtocolo(ergometro, ergometro == 1 ? a.NumProtocoloAtivoBicicleta : a.NumProtocoloAtivoEsteira, QString());
    } catch (const EDatabaseError& e) {
        ErroDoBanco(e, dm->pTableProtocolosVO2, __LINE__);
    }

    TDataSet* r = resultado();
    // emUso follows the table being written, so a failure is reported against the right one.
    QObject* emUso = r;
    try {
        // The result row cleared and the earlier samples deleted together, or neither.
        emTransacao([&] {
            r->Edit();
            // Every field but the exam number is cleared, so an earlier test's summary does not
            // stay on the row.
            for (TField* f : r->Fields())
                if (f->FieldName() != QLatin1String("NumeroExame"))
                    f->Clear();
            r->Post();
            emUso = estagios();
            apagaAmostras();
        });
    } catch (const EAbort&) {
        // An abort drops the open edit and goes on to showEvent, which closes the form unused.
        desfazEdicao(r);
        throw;
    } catch (const Exception& e) {
        ErroDoBanco(e, emUso, __LINE__, {r});
    }
    // Only a test opened whole has an exam to write its summary to.
    NumeroExame = campo(r, "NumeroExame")->AsInteger();
    PreencheListas();

    TDataSet* comp = dm->pTableComposicoes;
    TDataSet* pessoa = dm->pTableAvaliados;
    // Without a composition row the conditioning is taken from an empty text.
    Condicionamento = vo2::CondicionamentoDe(comp->IsEmpty() ? QString() : campo(comp, "Individuo")->AsString());
    // Only the exact text "Masculino" gives 1; any other value gives 0.
    Sexo = campo(pessoa, "Sexo")->AsString() == QLatin1String("Masculino") ? 1 : 0;
    Nome = campo(pessoa, "Nome")->AsString();
    // The one age of the exercise tests, as the offline test and the threshold analysis take it.
    Idade = vo2::IdadeDoAvaliado(comp->IsEmpty() ? QVariant() : campo(comp, "Idade")->Value(),
                                 campo(pessoa, "DataNascimento")->AsDate());
    // The predicted maximum comes from the age, the submaximal value from the maximum, and the
    // display gets both for its bars.
    FCMax = vo2::FCMaxPrevista(Idade);
    FCSubMax = FCSubMaxOnLine(FCMax);
    Mostrador->FCMax = FCMax;
    Mostrador->FCSubMax = FCSubMax;
    ui->pLabelNomeAvaliado->setText(Nome);
    ui->pLabelFCMax->setText(QString::number(FCMax));
    ui->pLabelFCSubMax->setText(QString::number(FCSubMax));
    CarregarProtocolo();
    // The opening reset also clears the heart-rate filter; later resets keep it.
    ReiniciarTeste(true);
    pAeroval->Start();
    FTimerDispositivos->start();
}

void TpFrmTEOnline::FormActivate()
{
    for (const TSlot& s : FSlots) {
        // The labels are raised on each activation, so they stay over the graphs.
        s.RotuloX->raise();
        s.RotuloY->raise();
    }
    // The treadmill is connected at the first activation only; later changes connect it through
    // the ergometer list or the settings.
    if (FbAtivado)
        return;
    FbAtivado = true;
    ConectarEsteira();
}

void TpFrmTEOnline::PreencheListas()
{
    TpDataModule* dm = pDataModule;
    TDataSet* p = dm->pTableProtocolosVO2;
    // The current protocol number is kept, -1 for an empty table, to select it again after the
    // list is rebuilt.
    const int atual = p->IsEmpty() ? -1 : campo(p, "Numero")->AsInteger();
    QComboBox* lista = ui->pDBLookupProtocolos;
    lista->clear();
    if (!p->IsEmpty()) {
        // The walk moves the table's cursor, so the row is marked and restored, and the bound
        // controls are held still meanwhile.
        const TBookmark aqui = p->GetBookmark();
        p->DisableControls();
        for (p->First(); !p->Eof(); p->Next())
            lista->addItem(campo(p, "Nome")->AsString(), campo(p, "Numero")->AsInteger());
        p->GotoRow(aqui);
        p->EnableControls();
    }
    // findData(-1) finds no item, so an empty table leaves nothing selected.
    lista->setCurrentIndex(lista->findData(atual));

    TDataSet* s = dm->pTableSensores;
    QComboBox* sensores = ui->pDBLookupComboBoxSensor;
    sensores->clear();
    if (!s->IsEmpty()) {
        // The sensor shown is the table's current row, read before the walk moves away from it.
        const int id = campo(s, "ID")->AsInteger();
        const TBookmark aqui = s->GetBookmark();
        s->DisableControls();
        for (s->First(); !s->Eof(); s->Next())
            sensores->addItem(campo(s, "SENSOR")->AsString(), campo(s, "ID")->AsInteger());
        s->GotoRow(aqui);
        s->EnableControls();
        sensores->setCurrentIndex(sensores->findData(id));
        ui->pDBEditSensor->setText(campo(s, "SENSOR")->AsString());
    }
}

void TpFrmTEOnline::pDBLookupComboBoxSensorChange(int indice)
{
    TDataSet* s = pDataModule->pTableSensores;
    // A cleared list gives index -1, and an ID not found in the table changes nothing.
    if (indice < 0 || !s->Locate(QStringLiteral("ID"), {ui->pDBLookupComboBoxSensor->itemData(indice)}))
        return;
    ui->pDBEditSensor->setText(campo(s, "SENSOR")->AsString());
}

void TpFrmTEOnline::pDBLookupProtocolosCloseUp(int indice)
{
    TDataSet* p = pDataModule->pTableProtocolosVO2;
    // A closed form takes no protocol: a change would alter what the summary writes.
    if (!FbFechado && indice >= 0 && p->Locate(QStringLiteral("Numero"), {ui->pDBLookupProtocolos->itemData(indice)}))
        CarregarProtocolo();
}

void TpFrmTEOnline::CarregaEstagio(int i)
{
    // An index out of range zeroes the stage's values and leaves EstagioAtual as it was, so the
    // last stage's number stays shown.
    if (i < 0 || i >= Estagios.size()) {
        VelocidadeEstagio = ElevacaoEstagio = 0;
        FimEstagio = 0;
        return;
    }
    EstagioAtual = i;
    VelocidadeEstagio = Estagios[i].Velocidade;
    ElevacaoEstagio = Estagios[i].Elevacao;
    FimEstagio = Estagios[i].Fim;
    // In a bicycle protocol the stage's Velocidade column holds the load, and it becomes the
    // power.
    if (!ProtocoloEsteira)
        Potencia = VelocidadeEstagio;
}

void TpFrmTEOnline::SincronizarEstagio()
{
    const double minutos = MinutosDoTexto(Cronometro);
    // The last stage is never passed. With stages ending at 120, 240 and 360 s and a clock of 3.17
    // minutes, i goes to 1 (3.17 > 2) and stops (3.17 < 4), and the label reads "Estágio 2".
    int i = 0;
    while (i + 1 < Estagios.size() && minutos > Estagios[i].Fim / 60.0)
        ++i;
    CarregaEstagio(i);
    ui->pLabelEstagio->setText(Traduz(QStringLiteral("Estágio")) + QStringLiteral(" ") + QString::number(i + 1));
    QPalette pal = ui->pLabelEstagio->palette();
    // Black ends any blinking left on the stage label.
    pal.setColor(QPalette::WindowText, Qt::black);
    ui->pLabelEstagio->setPalette(pal);
}

void TpFrmTEOnline::CarregarProtocolo()
{
    TpDataModule* dm = pDataModule;
    TDataSet* p = dm->pTableProtocolosVO2;
    TDataSet* e = dm->pTableEstagiosVO2;
    // With no protocol row the stage list stays empty and the earlier protocol's names and formula
    // are kept.
    Estagios.clear();
    if (!p->IsEmpty()) {
        NomeProtocolo = campo(p, "Nome")->AsString();
        ErgometroProtocolo = campo(p, "Ergometro")->AsString();
        TipoProtocolo = campo(p, "Tipo")->AsString();
        TipoVelProtocolo = campo(p, "Tipo_Velocidade")->AsString();
        FormulaVO2 = vo2::SelecionarFormulaVO2(campo(p, "FormulaVO2")->Value(), ErgometroProtocolo, NomeProtocolo, TipoProtocolo,
                                               Sexo, Condicionamento);
        // A bookmark of 0 marks an empty table, which has no row to return to.
        const TBookmark aqui = e->IsEmpty() ? 0 : e->GetBookmark();
        e->DisableControls();
        // The stages are read from the stage table as it stands, each with its end time in
        // seconds.
        for (e->First(); !e->Eof(); e->Next())
            Estagios.append({SegundosDoTexto(campo(e, "Tempo")->AsString()), campo(e, "Velocidade")->AsFloat(),
                             campo(e, "Elevacao")->AsFloat()});
        if (aqui)
            e->GotoRow(aqui);
        e->EnableControls();
        ui->DbEProtocolo->setText(NomeProtocolo);
        ui->pDBLookupProtocolos->setCurrentIndex(ui->pDBLookupProtocolos->findData(campo(p, "Numero")->AsInteger()));
    }
    // These two flags choose between treadmill and bicycle controls and the speed unit everywhere
    // below.
    ProtocoloEsteira = vo2::MesmaPalavra(ErgometroProtocolo, QStringLiteral("Esteira"));
    ProtocoloMph = TipoVelProtocolo == QLatin1String("mph");
    TDataSet* comp = dm->pTableComposicoes;
    // Without a composition row the weight is 0, which also goes into the treadmill's power.
    Peso = comp->IsEmpty() ? 0 : campo(comp, "PesoCorporal")->AsFloat();
    SincronizarEstagio();
    MostraEstagio(ProtocoloEsteira);
}

void TpFrmTEOnline::MostraPotencia()
{
    // On the treadmill the power is derived from incline, speed and weight; on the bicycle it
    // stays as the stage or the user set it.
    if (ProtocoloEsteira)
        Potencia = vo2::CalcularPotenciaEsteira(ElevacaoEstagio, VelocidadeEstagio, Peso, ProtocoloMph);
    ui->pLabelPotencia->setText(QString::number(Potencia, 'f', 1));
}

void TpFrmTEOnline::MostraEstagio(bool esteira)
{
    ui->pLabelVelocidade->setVisible(esteira);
    ui->pLabelInclinacao->setVisible(esteira);
    ui->pLabelPorcentagem->setVisible(esteira);
    ui->pEditPotencia->setVisible(!esteira);
    if (esteira) {
        ui->pLabelTipoVelocidade->setText(TipoVelProtocolo == QLatin1String("mph") ? QStringLiteral("mph") : QStringLiteral("km/h"));
        // The unit label is moved beside whichever control is shown: 4 pixels right of the speed,
        // or 7 right of the power box.
        ui->pLabelTipoVelocidade->move(ui->pLabelVelocidade->geometry().right() + 4, ui->pLabelTipoVelocidade->y());
        ui->pLabelVelocidade->setText(QString::number(VelocidadeEstagio, 'f', 1));
        ui->pLabelInclinacao->setText(QString::number(ElevacaoEstagio, 'f', 1));
    } else {
        ui->pLabelTipoVelocidade->setText(QStringLiteral("W"));
        ui->pLabelTipoVelocidade->move(ui->pEditPotencia->geometry().right() + 1 + 6, ui->pLabelTipoVelocidade->y());
        // The guard keeps this programmatic text from counting as the user's edit; a load of 87.9
        // shows as 87.
        FbEditandoPotencia = true;
        ui->pEditPotencia->setText(QString::number(int(std::trunc(VelocidadeEstagio))));
        FbEditandoPotencia = false;
        FbPotenciaModificada = false;
    }
    MostraPotencia();
}

void TpFrmTEOnline::AvancarEstagio()
{
    CarregaEstagio(EstagioAtual + 1);
    MostraEstagio(ProtocoloEsteira);
    // At the last stage the index does not move, and the label keeps that stage's number.
    ui->pLabelEstagio->setText(Traduz(QStringLiteral("Estágio")) + QStringLiteral(" ") + QString::number(EstagioAtual + 1));
}

void TpFrmTEOnline::EnviaEstagioAEsteira()
{
    if (!FEsteira || !EsteiraControlada())
        return;
    // Queued in the driver, which sends each in turn when the previous one was answered.
    FEsteira->AjustarVelocidade(VelocidadeParaEsteira(VelocidadeEstagio, ProtocoloMph));
    FEsteira->AjustarInclinacao(ElevacaoEstagio);
}

void TpFrmTEOnline::pComboBoxErgometroChange(int indice)
{
    if (FbFechado)
        return;
    TpDataModule* dm = pDataModule;
    // The protocol list is filtered to the chosen ergometer before a protocol is selected from it.
    dm->FiltraProtocolos(short(indice));
    TAjustesOnLine& a = pFrmConfigOnLine->Ajustes;
    if (indice == 1) {
        a.TipoErgometro = 1;
        ui->ImgYes->hide();
        ui->ImgNo->hide();
        SuporteDasMaos = false;
        // The bicycle drops hand support and switches the treadmill off.
        if (FEsteira) {
            FEsteira->Ligar(false);
            FEsteira.reset();
        }
    } else {
        a.TipoErgometro = 0;
        // The treadmill is connected again, and hand support starts off with the "no" picture
        // shown.
        ConectarEsteira();
        ui->ImgNo->show();
        ui->ImgYes->hide();
        SuporteDasMaos = false;
    }
    dm->SelecionaProtocolo(indice, indice == 1 ? a.NumProtocoloAtivoBicicleta : a.NumProtocoloAtivoEsteira, QString());
    PreencheListas();
    CarregarProtocolo();
    // The test restarts on the new protocol but keeps the heart-rate filter.
    ReiniciarTeste(false);
    // Already activated, so this only raises the graph labels.
    FormActivate();
}

void TpFrmTEOnline::pEditPotenciaChange(const QString& texto)
{
    if (FbEditandoPotencia)
        return;
    // Text typed as "12a5" is put back as "125". The guard stops the put-back text from coming
    // here again.
    FbPotenciaModificada = true;
    QString digitos;
    for (QChar c : texto)
        if (c.isDigit())
            digitos += c;
    if (digitos != texto) {
        FbEditandoPotencia = true;
        ui->pEditPotencia->setText(digitos);
        FbEditandoPotencia = false;
    }
}

void TpFrmTEOnline::pEditPotenciaExit()
{
    const QString t = ui->pEditPotencia->text();
    // Text of three blanks, or text the user did not change, is ignored; an empty box fails the
    // conversion and changes nothing.
    if (t == QStringLiteral("   ") || !FbPotenciaModificada)
        return;
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    if (!ok)
        return;
    // "150" sets power and stage value to 150 and the label to "150.0"; the stage value is what
    // the sample rows and VO2 then use.
    Potencia = std::trunc(v);
    VelocidadeEstagio = Potencia;
    ui->pLabelPotencia->setText(QString::number(Potencia, 'f', 1));
    FbPotenciaModificada = false;
}

void TpFrmTEOnline::ImgNoClick()
{
    // Each click toggles the "yes" picture, and hand support follows its visibility into VO2 and
    // the rows.
    ui->ImgYes->setVisible(ui->ImgYes->isHidden());
    SuporteDasMaos = !ui->ImgYes->isHidden();
}

bool TpFrmTEOnline::eventFilter(QObject* o, QEvent* e)
{
    // The test's keys act wherever the focus is, before the control sees them (F4 would open a
    // list box's list).
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_F1 || k == Qt::Key_F4 || k == Qt::Key_F6 || k == Qt::Key_F10 || k == Qt::Key_F12) {
            keyPressEvent(static_cast<QKeyEvent*>(e));
            return true;
        }
    }
    // A release on the "no" picture counts as a click while it is enabled; recovery disables it.
    if (o == ui->ImgNo && e->type() == QEvent::MouseButtonRelease && ui->ImgNo->isEnabled()) {
        ImgNoClick();
        return true;
    }
    if (o == ui->pEditPotencia && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        // A typed character that is not a digit is refused; the keys that edit or move (Backspace,
        // Delete, the arrows, Tab) do their usual work.
        const QString t = k->text();
        if (t.size() == 1 && t[0].isPrint() && !(t[0] >= QLatin1Char('0') && t[0] <= QLatin1Char('9')))
            return true;
    }
    // A protocol moved to with the arrow keys is loaded when the key is released.
    if (o == ui->pDBLookupProtocolos && e->type() == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down)
            pDBLookupProtocolosCloseUp(ui->pDBLookupProtocolos->currentIndex());
    }
    return QDialog::eventFilter(o, e);
}

// ---------------------------------------------------------------------------------------------
// The clock

void TpFrmTEOnline::pSpeedButtonIniciarCronoClick()
{
    if (FbFechado)
        return;
    // A second press stops the clock and makes settings, sensor and ergometer choosable again.
    if (pTimerCronometro->Rodando()) {
        pTimerCronometro->Parar();
        pSpeedButtonIniciarCrono->setText(Traduz(QStringLiteral("Iniciar (F1)")));
        pSpeedButtonConfiguracao->setEnabled(true);
        ui->pDBLookupComboBoxSensor->setEnabled(true);
        ui->pComboBoxErgometro->setEnabled(true);
        // The belt is stopped unless the treadmill is silent or its test was cancelled, since a
        // command would only queue behind an unanswered one.
        if (FEsteira && EsteiraControlada() && FEsteira->Status != TWoodway::stSemResposta &&
            FEsteira->Status != TWoodway::stCancelado)
            FEsteira->AjustarVelocidade(0);
        return;
    }
    // On a first start with manual VE capture, the VE box starts at 20.
    if (Ticks == 0 && !pFrmConfigOnLine->Ajustes.CapturaVEAuto)
        ui->pMemoVE->setText(QStringLiteral("20"));
    pTimerCronometro->Iniciar();
    TDataSet* s = pDataModule->pTableSensores;
    // The chosen sensor's factors replace those the settings gave at initialisation.
    if (!s->IsEmpty()) {
        pAeroval->SetCorrectionFactorB(float(campo(s, "FATORCORECAO")->AsFloat()));
        pAeroval->SetPneumotachFactor(float(campo(s, "SENSORFLUXO")->AsFloat()));
    }
    pAeroval->Synchronize();
    pSpeedButtonIniciarCrono->setText(Traduz(QStringLiteral("Parar (F1)")));
    ui->pDBLookupComboBoxSensor->setEnabled(false);
    pSpeedButtonConfiguracao->setEnabled(false);
    ui->pComboBoxErgometro->setEnabled(false);
    // Recovery can be chosen only once the clock has run.
    if (!Recuperacao)
        PSpeedButtonRecuperacao->setEnabled(true);
}

void TpFrmTEOnline::TrataEsteiraSemResposta()
{
    // The clock is held while the box waits, so no stage is queued meanwhile.
    pTimerCronometro->Parar();
    for (;;) {
        FbPerguntandoEsteira = true;
        const int r = MessageService::Show(textoEsteira(), Traduz(QStringLiteral("Erro conectando Esteira")),
                                           MB_RETRYCANCEL | MB_ICONERROR, this);
        FbPerguntandoEsteira = false;
        // A driver dropped while the box was up ends the loop with the clock still stopped.
        if (!FEsteira)
            return;
        if (r != mrRetry) {
            // The test stops; no speed goes to a treadmill that does not answer.
            pTimerCronometro->Iniciar();
            FEsteira->Status = TWoodway::stCancelado;
            pSpeedButtonIniciarCronoClick();
            return;
        }
        // The driver answers later; another silence brings this box back at a later second.
        FEsteira->Status = TWoodway::stAceito;
        EnviaEstagioAEsteira();
        if (FEsteira->Status != TWoodway::stSemResposta)
            break;
    }
    pTimerCronometro->Iniciar();
}

void TpFrmTEOnline::pTimerCronometroTimer()
{
    // The driver's answer to the earlier commands is looked at before new ones are queued.
    if (FEsteira && FEsteira->Status == TWoodway::stSemResposta) {
        FbEsteiraSemResposta = true;
        AtualizaAvisos();
        TrataEsteiraSemResposta();
        // A cancelled treadmill stopped the clock, and this second ends here.
        if (!pTimerCronometro->Rodando())
            return;
    }
    EnviaEstagioAEsteira();
    Cronometro = AvancaCronometro(Cronometro);
    ui->pLabelCronometro->setText(Cronometro);
    if (Recuperacao) {
        // One recovery row: F4 lets the clock pass two minutes again, which writes it only
        // when it could not be written before.
        if (Cronometro == QLatin1String("02:00") && !FbRecuperacaoGravada) {
            FCRecuperacao = Mostrador->FCExibida();
            TempoRecuperacao = Cronometro;
            GravaRecuperacao();
        }
    } else {
        // The stage moves on when the clock reaches its end, never past the last stage.
        if (EstagioAtual + 1 < Estagios.size() && SegundosDoTexto(Cronometro) >= FimEstagio) {
            AvancarEstagio();
            // The stage label blinks for 14 ticks. Its red channel is inverted on each of them, so
            // the even count leaves it as before: black, red, and back to black.
            FimPisca = Ticks + 14;
        }
        if (Ticks < FimPisca) {
            QPalette pal = ui->pLabelEstagio->palette();
            const QColor c = pal.color(QPalette::WindowText);
            pal.setColor(QPalette::WindowText, QColor(255 - c.red(), c.green(), c.blue()));
            ui->pLabelEstagio->setPalette(pal);
        }
        // Samples advance only in the exercise; recovery's are frozen.
        Amostras.AvancaSegundo();
    }
    ++Ticks;
    VO2 = CalcularVO2(MinutosDoTexto(Cronometro));
    // A confirmed answer clears the silence warning for the next update.
    if (FEsteira && FEsteira->Status == TWoodway::stConfirmado)
        FbEsteiraSemResposta = false;
    AtualizaAvisos();
}

double TpFrmTEOnline::CalcularVO2(double minutos) const
{
    // A snapshot of the present stage, power, heart rate and person for the chosen VO2 formula.
    TEstadoAoVivo e;
    e.Minutos = minutos;
    e.Velocidade = VelocidadeEstagio;
    e.Elevacao = ElevacaoEstagio;
    e.EmMph = ProtocoloMph;
    e.SuporteDasMaos = SuporteDasMaos;
    e.Potencia = Potencia;
    e.FCExibida = Mostrador->FCExibida();
    e.Pessoa = {Peso, Idade, Sexo, Condicionamento};
    return VO2AoVivo(FormulaVO2, e, Amostras);
}

void TpFrmTEOnline::ReiniciarTeste(bool limparFC)
{
    try {
        // An abort of the deletion is dropped and the reset goes on; another error is reported
        // against the sample table.
        apagaAmostras();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        ErroDoBanco(e, estagios(), __LINE__);
    }
    CarregaEstagio(0);
    MostraEstagio(ProtocoloEsteira);
    ui->pLabelEstagio->setText(Traduz(QStringLiteral("Estágio")) + QStringLiteral(" 1"));
    VO2 = CalcularVO2(0);
    Ticks = 0;
    FimPisca = 0;
    // The clock, the stage blinking, the row numbering and the recovery row all start over.
    Cronometro = QStringLiteral("00:00");
    ui->pLabelCronometro->setText(Cronometro);
    UltimoNumeroEstagio = 0;
    FbRecuperacaoGravada = false;
    Amostras.Reiniciar();
    LimpaGraficos();
    if (limparFC)
        Mostrador->ReiniciarFiltro();
    // A reset with the clock running queues the first stage to the treadmill at once.
    if (pTimerCronometro->Rodando())
        EnviaEstagioAEsteira();
}

void TpFrmTEOnline::pSpeedButtonZerarCronoClick()
{
    if (FbFechado)
        return;
    // In recovery only the clock returns to zero, with no question, so the two-minute mark can
    // come again.
    if (Recuperacao) {
        Cronometro = QStringLiteral("00:00");
        ui->pLabelCronometro->setText(Cronometro);
    } else if (MessageService::Show(Traduz(QStringLiteral("Todos os dados dos gráficos serão apagados \ne os mesmos serão "
                                                          "reiniciados.\n\n")) +
                                        Traduz(QStringLiteral("Deseja continuar?")),
                                    QStringLiteral("Atenção!"), MB_YESNO | MB_ICONWARNING, this) == mrYes) {
        ReiniciarTeste(false);
        // After a confirmed reset the flowmeter is synchronised with the new clock.
        pAeroval->Synchronize();
    }
    RedesenhaGraficos();
}

void TpFrmTEOnline::pSpeedButtonRegistroPAClick()
{
    // The resting heart rate is taken only with the clock stopped and when the display allows it.
    if (FbFechado || pTimerCronometro->Rodando() || !Mostrador->PodeRegistrarRepouso())
        return;
    TDataSet* r = resultado();
    try {
        r->Edit();
        campo(r, "FCRepouso")->SetAsInteger(Mostrador->FCExibida());
        r->Post();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        ErroDoBanco(e, r, __LINE__);
    }
}

void TpFrmTEOnline::PSpeedButtonRecuperacaoClick()
{
    if (FbFechado)
        return;
    if (MessageService::Show(Traduz(QStringLiteral("Deseja ir para a recuperação?")), Traduz(QStringLiteral("Atenção")),
                             MB_YESNO | MB_ICONQUESTION, this) != mrYes)
        return;
    // Amostras is frozen, and the exercise's duration is kept for the summary before the clock
    // returns to zero.
    Amostras.Congela();
    Recuperacao = true;
    DuracaoExercicio = Cronometro;
    ui->pLabelEstagio->setText(Traduz(QStringLiteral("Recuperação")));
    QPalette pal = ui->pLabelEstagio->palette();
    pal.setColor(QPalette::WindowText, Qt::red);
    ui->pLabelEstagio->setPalette(pal);
    ui->pDBLookupProtocolos->setEnabled(false);
    ui->DbEProtocolo->setEnabled(false);
    pSpeedButtonRegistroPA->setEnabled(false);
    ui->ImgNo->setEnabled(false);
    ui->pLabelPotencia->setText(QStringLiteral("0.0"));
    // Recovery captures take VEAtual, now 0, instead of the flow readings.
    Amostras.VEAtual = 0;
    Cronometro = QStringLiteral("00:00");
    ui->pLabelCronometro->setText(Cronometro);
    ui->pMemoVE->setText(QStringLiteral("0.0"));
    const TAjustesOnLine& a = pFrmConfigOnLine->Ajustes;
    // The recovery speed is converted between the settings' unit system and the protocol's mph
    // flag.
    VelocidadeRecuperacao = VelocidadeDeRecuperacao(a.VelocidadeRecuperacao, TpFrmConfigOnLine::Imperial(), ProtocoloMph);
    InclinacaoRecuperacao = a.InclinacaoRecuperacao;
    CargaRecuperacao = a.CargaRecuperacao;
    // The treadmill takes the recovery speed and incline; the bicycle takes the recovery load as
    // its stage value.
    VelocidadeEstagio = ProtocoloEsteira ? VelocidadeRecuperacao : CargaRecuperacao;
    ElevacaoEstagio = ProtocoloEsteira ? InclinacaoRecuperacao : 0;
    if (ProtocoloEsteira) {
        ui->pLabelVelocidade->setText(QString::number(VelocidadeRecuperacao, 'f', 1));
        ui->pLabelInclinacao->setText(QString::number(InclinacaoRecuperacao, 'f', 1));
    } else {
        FbEditandoPotencia = true;
        ui->pEditPotencia->setText(QString::number(CargaRecuperacao));
        FbEditandoPotencia = false;
    }
    PSpeedButtonRecuperacao->setEnabled(false);
    TDataSet* t = estagios();
    try {
        // The exercise's last row is marked as its last stage, which the summary's maxima are
        // later taken from.
        if (!t->IsEmpty()) {
            t->Last();
            if (t->State() == TDataSetState::dsBrowse) {
                t->Edit();
                campo(t, "UltimoEstagio")->SetAsInteger(1);
                t->Post();
            }
        }
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        ErroDoBanco(e, t, __LINE__);
    }
}

void TpFrmTEOnline::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F1:
        pSpeedButtonIniciarCronoClick();
        return;
    case Qt::Key_F4:
        pSpeedButtonZerarCronoClick();
        return;
    case Qt::Key_F6:
        pSpeedButtonRegistroPAClick();
        return;
    case Qt::Key_F10:
        pSpeedButtonConfiguracaoClick();
        return;
    case Qt::Key_F12:
        // F12 does nothing in recovery.
        if (!Recuperacao)
            PSpeedButtonRecuperacaoClick();
        return;
    case Qt::Key_Escape:
        // Closing a running test stops the belt under the person and ends the test: that takes
        // "Fim" or the close box, never a stray key.
        if (pTimerCronometro->Rodando())
            return;
        QDialog::keyPressEvent(e);
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

// ---------------------------------------------------------------------------------------------
// Samples and graphs

void TpFrmTEOnline::pAerovalNewFlow(float fFlow)
{
    if (FbFechado)
        return;
    // The VE box shows the flow only during the exercise.
    if (!Recuperacao)
        ui->pMemoVE->setText(QString::number(fFlow, 'f', 1));
    // A point can be captured only with the clock running and the heart-rate filter not waiting.
    const bool pode = pTimerCronometro->Rodando() && !Mostrador->Filtro().Esperando;
    if (Amostras.Captura(Recuperacao ? Amostras.VEAtual : fFlow, pode, Recuperacao))
        ProcessarPonto();
}

void TpFrmTEOnline::ProcessarPonto()
{
    // No point has been captured yet.
    if (Amostras.Indice < 0)
        return;
    if (!Recuperacao) {
        Amostras.RegistraPonto(Mostrador->FCExibida(), Potencia);
        for (TGrafico q : {grVETempo, grPotenciaTempo, grFCTempo, grVEFC})
            DesenhaPonto(q);
    }
    TDataSet* t = estagios();
    try {
        // A row is written only when the table holds fewer than Indice + 1 rows: at Indice 4 a
        // fifth row is written once, and a repeated point adds none.
        if (!Recuperacao && t->RecordCount() < Amostras.Indice + 1)
            GravarPonto(false);
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        ErroDoBanco(e, t, __LINE__);
    }
}

void TpFrmTEOnline::GravaRecuperacao()
{
    TDataSet* t = estagios();
    try {
        GravarPonto(true);
        // The flag is set only after a successful write, so the next time the clock reads 02:00
        // the row is tried again.
        FbRecuperacaoGravada = true;
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        // The failure is told and abandons only the row: the clock's seconds go on.
        try {
            ErroDoBanco(e, t, __LINE__);
        } catch (const EAbort&) {
        }
    }
}

void TpFrmTEOnline::GravarPonto(bool recuperacao)
{
    TDataSet* t = estagios();
    try {
        t->Append();
        campo(t, "NumeroExame")->SetAsInteger(NumeroExame);
        // A recovery row takes the number after the last exercise row: after row 37 it is 38.
        const int numero = recuperacao ? UltimoNumeroEstagio + 1 : Amostras.Indice + 1;
        campo(t, "NumeroEstagio")->SetAsInteger(numero);
        campo(t, "Tempo")->SetAsString(recuperacao ? TempoRecuperacao : Cronometro);
        campo(t, "Velocidade")->SetAsFloat(VelocidadeEstagio);
        if (ProtocoloEsteira)
            campo(t, "Elevacao")->SetAsFloat(ElevacaoEstagio);
        campo(t, "FC")->SetAsInteger(recuperacao ? FCRecuperacao : Mostrador->FCExibida());
        // 4 marks the recovery row, and 0 an ordinary exercise row; the recovery button and the
        // summary set 1 on the exercise's last row.
        campo(t, "UltimoEstagio")->SetAsInteger(recuperacao ? 4 : 0);
        campo(t, "Potencia")->SetAsFloat(Potencia);
        campo(t, "VO2Obtido")->SetAsFloat(VO2);
        // A VEAtual of -1, before any reading, is written as 0.
        campo(t, "VE")->SetAsFloat(qMax(0.0, Amostras.VEAtual));
        campo(t, "PontoMarcado")->SetAsInteger(0);
        campo(t, "Registro")->SetAsBoolean(false);
        campo(t, "SuporteDasMaos")->SetAsBoolean(SuporteDasMaos);
        t->Post();
        if (!recuperacao)
            UltimoNumeroEstagio = numero;
    } catch (...) {
        // Only a row still being inserted is dropped: an error report during the write closes
        // the dataset, and a cancel then would raise a second error. An EAbort of the cancel's
        // own report goes on in place of the failure, which that report superseded.
        if (EmEdicao(t))
            t->Cancel();
        throw;
    }
}

void TpFrmTEOnline::PintaRotulos(TGrafico q)
{
    const TAjustesOnLine& a = pFrmConfigOnLine->Ajustes;
    // The array is indexed by the quantity's enum value, so its order must follow TGrafico's.
    const int cores[NumGraficos] = {a.CorVE, a.CorPotencia, a.CorFC, a.CorVExFC};
    const QColor cor = TShape::ParaQColor(cores[q]);
    // The labels take the trace's colour and are raised over the graph.
    for (QLabel* l : {FSlots[q].RotuloY, FSlots[q].RotuloX}) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, cor);
        l->setPalette(pal);
        l->raise();
    }
    FSlots[q].RotuloY->setText(Traduz(RotuloY(q)));
    FSlots[q].RotuloX->setText(RotuloX(q));
}

namespace {

TTraco tracoDe(TGrafico q)
{
    const TAjustesOnLine& a = pFrmConfigOnLine->Ajustes;
    switch (q) {
    case grVETempo: return {TShape::ParaQColor(a.CorVE), a.EspessuraTracoVE};
    case grPotenciaTempo: return {TShape::ParaQColor(a.CorPotencia), a.EspessuraTracoPotencia};
    case grFCTempo: return {TShape::ParaQColor(a.CorFC), a.EspessuraTracoFC};
    case grVEFC: return {TShape::ParaQColor(a.CorVExFC), a.EspessuraTracoVExFC};
    }
    return {};
}

} // namespace

void TpFrmTEOnline::DesenhaPonto(TGrafico q)
{
    // A quantity flagged for redrawing is drawn whole instead of one segment.
    if (Amostras.Redesenhar[q]) {
        RedesenhaGrafico(q);
        return;
    }
    DesenhaUltimoPonto(*FSlots[q].Grafico, Amostras, q, tracoDe(q));
    // The graphs only record their lines (AtualizarControles off): the new segment shows when
    // the graph repaints, which must be now.
    FSlots[q].Grafico->update();
}

void TpFrmTEOnline::RedesenhaGrafico(TGrafico q)
{
    // Nothing is drawn before the first point; the labels are painted anyway, with the settings'
    // colours.
    if (Amostras.UltimoPontoDesenhado() >= 0) {
        Amostras.Redesenhar[q] = false;
        DesenhaGrafico(*FSlots[q].Grafico, Amostras, q, tracoDe(q));
        AjustaTamanho(FSlots[q].Grafico);
    }
    PintaRotulos(q);
}

void TpFrmTEOnline::AjustaTamanho(TdvlGraph* g)
{
    // The space is found by control, not by quantity, so a control keeps its size after a swap.
    for (const auto& [grafico, espaco] : FEspacos)
        if (grafico == g)
            CabeEm(*g, espaco);
}

void TpFrmTEOnline::RedesenhaGraficos()
{
    for (int q = 0; q < NumGraficos; ++q)
        RedesenhaGrafico(TGrafico(q));
}

void TpFrmTEOnline::TrocarGrafico(TdvlGraph* clicado)
{
    // Finds the slot shown in the centre and the slot of the clicked control.
    TSlot* centro = nullptr;
    TSlot* outro = nullptr;
    for (TSlot& s : FSlots) {
        if (s.Grafico == ui->pSLGgraphCentro)
            centro = &s;
        else if (s.Grafico == clicado)
            outro = &s;
    }
    if (!centro || !outro)
        return;
    // The quantities change controls; the labels stay where they are and name what is drawn.
    std::swap(centro->Grafico, outro->Grafico);
    std::swap(centro->RotuloX, outro->RotuloX);
    std::swap(centro->RotuloY, outro->RotuloY);
    // Every click handler is set again, so each small control swaps itself and the centre control
    // has none.
    ui->pSLGgraphCentro->SetOnClick({});
    clicado->SetOnClick({});
    for (TSlot& s : FSlots)
        if (s.Grafico != ui->pSLGgraphCentro) {
            TdvlGraph* g = s.Grafico;
            g->SetOnClick([this, g](QObject*) { TrocarGrafico(g); });
        }
    // Scales change with the quantity, so all graphs are cleared and drawn again.
    LimpaGraficos();
    RedesenhaGraficos();
}

void TpFrmTEOnline::LimpaGraficos()
{
    // Each control takes the scales of the quantity it now shows, wherever that is.
    for (int q = 0; q < NumGraficos; ++q) {
        TdvlGraph* g = FSlots[q].Grafico;
        g->Refresh();
        AplicaEscala(*g, Amostras, TGrafico(q));
        AjustaTamanho(g);
    }
}

void TpFrmTEOnline::pAerovalDataReceived(int sSample)
{
    // Only samples above 87 in the exercise count, and none after closing.
    if (Recuperacao || FbFechado || sSample <= 87)
        return;
    // The counter runs to 11 before the image turns, so there is one turn per 11 counted samples.
    if (++FiAmostrasCatraca > 10) {
        FiAmostrasCatraca = 0;
        TocarCatraca();
    }
}

void TpFrmTEOnline::TocarCatraca()
{
    FiQuadroCatraca = 1 - FiQuadroCatraca;
    ui->pImageCatracaVE->setText(kCatracas[FiQuadroCatraca]);
    // The Tag property mirrors the frame now shown.
    ui->pImageCatracaVE->setProperty("Tag", FiQuadroCatraca);
}

// ---------------------------------------------------------------------------------------------
// Closing

void TpFrmTEOnline::pSpeedButtonFimClick()
{
    done(mrCancel);
}

void TpFrmTEOnline::reject()
{
    done(mrCancel);
}

void TpFrmTEOnline::done(int resultado)
{
    // The form closes once its summary is written: a write the database held back leaves it
    // open, and the next Fim writes it.
    if (Pronto && !FbResumoGravado) {
        // A failure is handled here rather than left to cross Qt's handling of the click, which
        // cannot unwind.
        try {
            FormClose();
        } catch (const Exception& e) {
            TApplication* app = Application();
            if (!app)
                throw;
            app->HandleException(this, e);
            return;
        }
    }
    QDialog::done(resultado);
}

void TpFrmTEOnline::FormClose()
{
    // FormClose is run again by each later Fim, but the controls and devices are released only the
    // first time.
    if (!FbFechado) {
        // From here on the test takes no command but Fim (or Esc): its devices are released, and
        // a command would open them again or change the rows the summary has still to write.
        FbFechado = true;
        for (QWidget* w : std::initializer_list<QWidget*>{pSpeedButtonIniciarCrono, pSpeedButtonZerarCrono, pSpeedButtonRegistroPA,
                                                         pSpeedButtonConfiguracao, PSpeedButtonRecuperacao, ui->pComboBoxErgometro,
                                                         ui->pDBLookupProtocolos, ui->pDBLookupComboBoxSensor})
            w->setEnabled(false);
        LiberaDispositivos();
    }
    // The summary is tried on every call, which is how a held-back write gets another chance.
    GravaResumo();
}

void TpFrmTEOnline::LiberaDispositivos()
{
    pTimerCronometro->Parar();
    // The hook is cleared, so a tick already on its way cannot run the test after closing.
    pTimerCronometro->OnSegundo = nullptr;
    FTimerDispositivos->stop();
    Mostrador->pTimerInatividade()->stop();
    // The null checks cover the destructor's path, which may run this before deleting the devices.
    if (pAeroval) {
        pAeroval->Stop();
        pAeroval->Close();
    }
    if (pZentrilo)
        pZentrilo->Fechar();
    if (FEsteira) {
        FEsteira->Ligar(false);
        FEsteira.reset();
    }
}

void TpFrmTEOnline::GravaResumo()
{
    // No pDataModule, or an exam that was never opened whole, writes no summary.
    if (!pDataModule || NumeroExame == 0)
        return;

    TDataSet* t = estagios();
    TDataSet* r = resultado();
    QObject* emUso = t;
    try {
        emTransacao([&] {
            bool temLinhas = !t->IsEmpty();
            // The maximal results are those of the exercise's last row, never of the recovery row.
            QVariant fc, vo2, pot;
            if (temLinhas) {
                t->Last();
                // A last row still marked 0, an exercise ended without recovery, becomes the last
                // stage.
                if (campo(t, "UltimoEstagio")->AsInteger() == 0 && t->State() == TDataSetState::dsBrowse) {
                    t->Edit();
                    campo(t, "UltimoEstagio")->SetAsInteger(1);
                    t->Post();
                }
                // The marked row is looked for first. Without one, the walk goes back from the end
                // past the recovery rows: codes 0, 0, 4 give the second row, and all 4 give none.
                bool achou = t->Locate(QStringLiteral("UltimoEstagio"), {1});
                if (!achou) {
                    for (t->Last(); !t->Bof() && campo(t, "UltimoEstagio")->AsInteger() == 4;)
                        t->Prior();
                    achou = !t->Bof() || campo(t, "UltimoEstagio")->AsInteger() != 4;
                }
                // With no row found the maxima stay invalid, and the summary keeps them empty.
                if (achou) {
                    fc = campo(t, "FC")->Value();
                    vo2 = campo(t, "VO2Obtido")->Value();
                    pot = campo(t, "Potencia")->Value();
                }
            }
            emUso = r;
            r->Edit();
            campo(r, "Ergometro")->SetAsString(ErgometroProtocolo);
            campo(r, "NomeProtocolo")->SetAsString(NomeProtocolo);
            campo(r, "TipoProtocolo")->SetAsString(TipoProtocolo);
            campo(r, "TipoVelProtocolo")->SetAsString(TipoVelProtocolo);
            // A test that went to recovery reports the exercise's duration, not the recovery
            // clock.
            campo(r, "DuracaoTeste")->SetAsFloat(MinutosDoTexto(Recuperacao ? DuracaoExercicio : Cronometro));
            campo(r, "TipoTeste")->SetAsInteger(1);
            campo(r, "FormulaVO2")->SetAsInteger(FormulaVO2);
            if (fc.isValid()) {
                campo(r, "FCMaxObt")->SetValue(fc);
                campo(r, "VO2MaxObt")->SetValue(vo2);
                campo(r, "PotMaxObt")->SetValue(pot);
            }
            r->Post();
        });
        // Set only after the transaction is confirmed; until then done() leaves the form open.
        FbResumoGravado = true;
    } catch (const EAbort&) {
        // Told already; the summary is still to be written, so the form stays open.
        for (TDataSet* d : {t, r})
            desfazEdicao(d);
        throw;
    } catch (const Exception& e) {
        // Any other error is reported against the table being written, and both edits are dropped.
        ErroDoBanco(e, emUso, __LINE__, {t, r});
    }
}
