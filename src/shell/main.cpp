/*
 * Main window: it wires each menu item and tool button to a slot and switches commands on and off
 * by a state number. State 0 means nothing is open, 10 means a new evaluation has just been
 * created, and 20 means an evaluation was opened or saved. New and Open go through the person
 * dialog. Then CriaAvaliacao writes a fresh exam and its rows, or AbreAvaliacao rereads the stored
 * rows and puts their tables into cached updates. Save applies every cache in one transaction and
 * commits the caches only after confirmation. Close and closeEvent ask whether to save, then save,
 * discard or stay. Module commands loop through the report dialog.
 */
#include "main.h"
#include "ui_main.h"

#include "Application.h"
#include "DataModuleKelvanu.h"
#include "FrmAnamnese.h"
#include "FrmBarraDeProgresso.h"
#include "FrmFlexibilidade.h"
#include "FrmFlexibilidadeSA.h"
#include "FrmImprimir.h"
#include "FotosPosturais.h"
#include "FrmIntegrado.h"
#include "FrmMsgOnLine.h"
#include "FrmPerimetria.h"
#include "FrmResistencia.h"
#include "FrmSomatotipo.h"
#include "FrmTEOnline.h"
#include "MessageService.h"
#include "DBEdit.h"
#include "PreferenciasDaConfiguracao.h"
#include "Printer.h"
#include "RadioGroupBox.h"
#include "Registry.h"
#include "TVE.h"
#include "Tconfiguracao.h"
#include "TransacaoPropria.h"
#include "frmAvaliado.h"
#include "frmComposicao.h"
#include "frmDialogoConfigGerais.h"
#include "frmEditorDeFormulas.h"
#include "frmLaudo20.h"
#include "frmMensagemErro.h"
#include "frmSobreKelvanu.h"
#include "frmSplashKelvanu.h"

#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <QPrintDialog>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

TpFrmPrincipal* pFrmPrincipal = nullptr;
// Points at the manual VO2 dialog only while pMenuTEManualClick shows it. A scope guard sets it
// back to null on every exit.
QDialog* pFrmVO2Manual = nullptr;
// While this factory is empty, pMenuTEManualClick returns after its row check without showing
// anything.
std::function<QDialog*(QWidget* dono)> CriaFrmVO2Manual;

namespace {
// The commands of the modules, as menu items and tool buttons.
const QStringList kModulos = {
    QStringLiteral("pMenuComposicao"),  QStringLiteral("pTollbarButtonComposicao"), QStringLiteral("pMenuPerimetria"),
    QStringLiteral("pBotaoPerimetria"), QStringLiteral("pMenuResistencia"),         QStringLiteral("pBotaoResistencia"),
    QStringLiteral("pMenuSomatotipo"),  QStringLiteral("pBotaoSomatotipo"),         QStringLiteral("pMenuFlexSA"),
    QStringLiteral("pBotaoFlexSA"),     QStringLiteral("pMenuFlexAngulos"),         QStringLiteral("pBotaoFlexAngulos"),
    QStringLiteral("pMenuPostural"),    QStringLiteral("pBotaoPostural"),           QStringLiteral("pMenuTEOnline"),
    QStringLiteral("pBotaoTEOnline"),   QStringLiteral("VentilatoryThreshold1"),    QStringLiteral("pBotaoVEManual"),
    QStringLiteral("pMenuTEManual"),    QStringLiteral("pBotaoTEManual"),           QStringLiteral("pMenuItemLaudo"),
};
// Unit name passed with every database failure report, together with the source line of the
// failing step.
const QString kUnidade = QStringLiteral("main");
// Number of defects per group in the posture row. With four groups this gives the fields
// EstadoDefeito1G1 to EstadoDefeito16G4, 64 flags cleared for a new evaluation.
constexpr int kDefeitosPorGrupo = 16;
} // namespace

TpFrmPrincipal::TpFrmPrincipal(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::TpFrmPrincipal>())
{
    ui->setupUi(this);
    LigaPreferenciasDoRelatorio(); // the report reads and keeps its choices in the configuration
    // Two status bar panels: 0 holds the evaluation's number and date, 1 the person's name.
    // Stretch 0 for the first and 1 for the second lets the name take the spare width.
    for (int i = 0; i < 2; ++i) {
        m_painel[i] = new QLabel(this);
        m_painel[i]->setObjectName(QStringLiteral("pStatusBarPrincipalPainel%1").arg(i));
        ui->pStatusBarPrincipal->addWidget(m_painel[i], i);
    }
    // The background picture, centred in the client panel.
    auto* fundo = new QLabel(ui->pPanelFundo);
    fundo->setObjectName(QStringLiteral("pImagemFundo"));
    fundo->setAlignment(Qt::AlignCenter);
    fundo->setPixmap(QPixmap(QStringLiteral(":/resources/IMAGEM_FUNDO.jpg")));
    auto* layout = new QVBoxLayout(ui->pPanelFundo);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fundo);
    Contedo1Click(); // nothing: the help items stay hidden
    ui->Contedo1->setVisible(false);
    ui->Localizar1->setVisible(false);

    // Binds an action's triggered signal to an argument-less slot. A command's menu item and tool
    // button are bound to the same slot, so both behave the same.
    auto liga = [this](QAction* a, void (TpFrmPrincipal::*slot)()) { connect(a, &QAction::triggered, this, slot); };
    liga(ui->pMenuItemNovo, &TpFrmPrincipal::pTollbarButtonNovoClick);
    liga(ui->pTollbarButtonNovo, &TpFrmPrincipal::pTollbarButtonNovoClick);
    liga(ui->pMenuItemAbrir, &TpFrmPrincipal::pTollbarButtonAbrirClick);
    liga(ui->pTollbarButtonAbrir, &TpFrmPrincipal::pTollbarButtonAbrirClick);
    liga(ui->pMenuItemSalvar, &TpFrmPrincipal::pTollbarButtonSalvarClick);
    liga(ui->pTollbarButtonSalvar, &TpFrmPrincipal::pTollbarButtonSalvarClick);
    liga(ui->pMenuItemFechar, &TpFrmPrincipal::pTollbarButtonFecharClick);
    liga(ui->pTollbarButtonFechar, &TpFrmPrincipal::pTollbarButtonFecharClick);
    liga(ui->pMenuItemImprimir, &TpFrmPrincipal::pTollbarButtonImprimirClick);
    liga(ui->pTollbarButtonImprimir, &TpFrmPrincipal::pTollbarButtonImprimirClick);
    liga(ui->pMenuItemConfigurarImpressao, &TpFrmPrincipal::pMenuItemConfigurarImpressaoClick);
    liga(ui->pMenuItemSair, &TpFrmPrincipal::pMenuItemSairClick);
    liga(ui->pMenuItemAnamnese, &TpFrmPrincipal::pTollbarButtonAnamneseClick);
    liga(ui->pTollbarButtonAnamnese, &TpFrmPrincipal::pTollbarButtonAnamneseClick);
    liga(ui->pMenuComposicao, &TpFrmPrincipal::pMenuComposicaoClick);
    liga(ui->pTollbarButtonComposicao, &TpFrmPrincipal::pMenuComposicaoClick);
    liga(ui->pMenuPerimetria, &TpFrmPrincipal::pMenuPerimetriaClick);
    liga(ui->pBotaoPerimetria, &TpFrmPrincipal::pMenuPerimetriaClick);
    liga(ui->pMenuResistencia, &TpFrmPrincipal::pMenuResistenciaClick);
    liga(ui->pBotaoResistencia, &TpFrmPrincipal::pMenuResistenciaClick);
    liga(ui->pMenuSomatotipo, &TpFrmPrincipal::pBotaoSomatotipoClick);
    liga(ui->pBotaoSomatotipo, &TpFrmPrincipal::pBotaoSomatotipoClick);
    liga(ui->pMenuFlexSA, &TpFrmPrincipal::pMenuFlexSAClick);
    liga(ui->pBotaoFlexSA, &TpFrmPrincipal::pMenuFlexSAClick);
    liga(ui->pMenuFlexAngulos, &TpFrmPrincipal::pMenuFlexAngulosClick);
    liga(ui->pBotaoFlexAngulos, &TpFrmPrincipal::pMenuFlexAngulosClick);
    liga(ui->pMenuPostural, &TpFrmPrincipal::pMenuPosturalClick);
    liga(ui->pBotaoPostural, &TpFrmPrincipal::pMenuPosturalClick);
    liga(ui->pMenuTEOnline, &TpFrmPrincipal::pMenuTEOnlineClick);
    liga(ui->pBotaoTEOnline, &TpFrmPrincipal::pMenuTEOnlineClick);
    liga(ui->VentilatoryThreshold1, &TpFrmPrincipal::VentilatoryThreshold1Click);
    liga(ui->pBotaoVEManual, &TpFrmPrincipal::pBotaoVEManualClick);
    liga(ui->pMenuTEManual, &TpFrmPrincipal::pMenuTEManualClick);
    liga(ui->pBotaoTEManual, &TpFrmPrincipal::pMenuTEManualClick);
    liga(ui->pMenuItemLaudo, &TpFrmPrincipal::pTollbarButtonLaudoClick);
    liga(ui->pTollbarButtonLaudo, &TpFrmPrincipal::pTollbarButtonLaudoClick);
    liga(ui->pMenuItemConfiguracoesGerais, &TpFrmPrincipal::pMenuItemConfiguracoesGeraisClick);
    liga(ui->pMenuItemEditorDeProtocolos, &TpFrmPrincipal::pMenuItemEditorDeProtocolosClick);
    liga(ui->pMenuItemSobre, &TpFrmPrincipal::pMenuItemSobreClick);
    liga(ui->Contedo1, &TpFrmPrincipal::Contedo1Click);
    liga(ui->Localizar1, &TpFrmPrincipal::Localizar1Click);

    // FormCreate: the user's configuration, read where it is kept. A value that cannot be read
    // is reported by the application's handler, as an event handler's failure is, and the window
    // is made all the same with what was read. The configuration reads the protocols: tables of
    // an older layout are brought up to date first (a failure there is reported and ends the
    // program).
    if (pDataModule)
        pDataModule->AtualizaTabelas();
    if (pConfiguracao) {
        try {
            pConfiguracao->Carregar();
        } catch (const Exception& e) {
            TApplication* app = Application();
            // Without an application object there is no handler, so the failure is rethrown out of
            // the constructor.
            if (!app)
                throw;
            app->HandleException(this, e);
        }
    }
}

TpFrmPrincipal::~TpFrmPrincipal()
{
    if (pFrmPrincipal == this)
        pFrmPrincipal = nullptr;
}

// Searches all descendants by object name and returns null when none matches. habilita then skips
// that name.
QAction* TpFrmPrincipal::Comando(const QString& nome) const
{
    return findChild<QAction*>(nome);
}

QLabel* TpFrmPrincipal::PainelDoStatus(int i) const
{
    // Only indexes 0 and 1 exist; any other index gives null.
    return i >= 0 && i < 2 ? m_painel[i] : nullptr;
}

void TpFrmPrincipal::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // m_mostrado makes FormShow run on the first show only. Later shows, such as a restore from
    // minimised, do nothing here.
    if (!m_mostrado) {
        m_mostrado = true;
        // Opened once the window is on screen, as the first show does.
        QTimer::singleShot(0, this, &TpFrmPrincipal::FormShow);
    }
}

void TpFrmPrincipal::FormShow()
{
    // Order matters. Tables open first, so that state 0 can read whether any person exists to
    // enable Open. Only then are the splash and progress windows deleted and their globals
    // cleared, so later code sees them as gone.
    if (pDataModule)
        pDataModule->AbreTabelas();
    if (pFrmBarraDeProgresso)
        pFrmBarraDeProgresso->SetPosicao(100);
    AtualizaEstado(0);
    delete pFrmSplashKelvanu;
    pFrmSplashKelvanu = nullptr;
    delete pFrmBarraDeProgresso;
    pFrmBarraDeProgresso = nullptr;
    // Page setup is offered only when a printer is installed.
    ui->pMenuItemConfigurarImpressao->setEnabled(Printer().Installed());
}

void TpFrmPrincipal::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        mostraPaineis(); // their texts are set in code, not by the form
    }
    // Every activation while not maximised maximises the window again, so it stays maximised.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !isMaximized())
        setWindowState(windowState() | Qt::WindowMaximized); // FormActivate
    QMainWindow::changeEvent(e);
}

// ---------------------------------------------------------------------------------------------
// States

// The status bar: the open evaluation's number and date and the person, or that none is open.
void TpFrmPrincipal::mostraPaineis()
{
    if (!m_painel[0])
        return; // not made yet
    TpDataModule* dm = pDataModule;
    // State 0, or no data module, shows the empty texts with the first panel at a fixed 135
    // pixels.
    if (Estado == 0 || !dm) {
        m_painel[0]->setFixedWidth(135);
        m_painel[0]->setText(Traduz(QStringLiteral("Avaliação: ")));
        m_painel[1]->setText(Traduz(QStringLiteral("Nenhum Avaliado Selecionado")));
        return;
    }
    const QString texto = Traduz(QStringLiteral("Avaliação: ")) + dm->pTableExames->FieldByName(QStringLiteral("NumeroExame"))->Text() +
                          QStringLiteral("  -  ") + dm->pTableExames->FieldByName(QStringLiteral("Data"))->Text();
    m_painel[0]->setText(texto);
    // The width follows the text. A text 220 pixels wide in the status bar's font makes a
    // 230-pixel panel.
    m_painel[0]->setFixedWidth(QFontMetrics(ui->pStatusBarPrincipal->font()).horizontalAdvance(texto) + 10);
    m_painel[1]->setText(dm->pTableAvaliados->FieldByName(QStringLiteral("Nome"))->AsString());
}

// Sets the enabled flag of each named action. Names with no matching action are ignored.
void TpFrmPrincipal::habilita(const QStringList& nomes, bool sim)
{
    for (const QString& n : nomes)
        if (QAction* a = Comando(n))
            a->setEnabled(sim);
}

void TpFrmPrincipal::AtualizaEstado(int estado)
{
    // Estado is stored first so that mostraPaineis, called further down, reads the new state.
    Estado = estado;
    TpDataModule* dm = pDataModule;
    if (estado == 0) {
        habilita({QStringLiteral("pMenuItemFechar"), QStringLiteral("pTollbarButtonFechar"), QStringLiteral("pMenuItemSalvar"),
                  QStringLiteral("pTollbarButtonSalvar"), QStringLiteral("pMenuItemImprimir"), QStringLiteral("pTollbarButtonImprimir"),
                  QStringLiteral("pMenuItemAnamnese"), QStringLiteral("pTollbarButtonAnamnese"), QStringLiteral("pTollbarButtonLaudo")},
                 false);
        habilita(kModulos, false);
        habilita({QStringLiteral("pMenuItemNovo"), QStringLiteral("pTollbarButtonNovo"), QStringLiteral("pMenuItemSair"),
                  QStringLiteral("pMenuItemConfiguracoesGerais"), QStringLiteral("pMenuItemSobre")},
                 true);
        ui->pMenuConfiguracao->setEnabled(true);
        ui->pMenuSobre->setEnabled(true);
        // Open needs at least one stored person. A closed or empty person table leaves it
        // disabled.
        const bool comPessoas = dm && dm->pTableAvaliados->Active() && !dm->pTableAvaliados->IsEmpty();
        habilita({QStringLiteral("pMenuItemAbrir"), QStringLiteral("pTollbarButtonAbrir")}, comPessoas);
        mostraPaineis();
        return;
    }
    // A new evaluation (10) can be saved at once. Any other open state starts with Save off until
    // something changes.
    if (estado == 10) {
        habilita({QStringLiteral("pMenuItemFechar"), QStringLiteral("pTollbarButtonFechar"), QStringLiteral("pMenuItemSalvar"),
                  QStringLiteral("pTollbarButtonSalvar")},
                 true);
    } else {
        habilita({QStringLiteral("pMenuItemFechar"), QStringLiteral("pTollbarButtonFechar")}, true);
        habilita({QStringLiteral("pMenuItemSalvar"), QStringLiteral("pTollbarButtonSalvar")}, false);
    }
    // Common to an open evaluation, new or saved. Without a printer the report goes to a PDF file.
    habilita({QStringLiteral("pMenuItemImprimir"), QStringLiteral("pTollbarButtonImprimir")}, true);
    habilita(kModulos, true);
    habilita({QStringLiteral("pMenuItemAnamnese"), QStringLiteral("pTollbarButtonAnamnese"), QStringLiteral("pTollbarButtonLaudo"),
              QStringLiteral("pMenuItemSair"), QStringLiteral("pMenuItemConfiguracoesGerais"), QStringLiteral("pMenuItemSobre")},
             true);
    ui->pMenuSobre->setEnabled(true);
    habilita({QStringLiteral("pMenuItemNovo"), QStringLiteral("pMenuItemAbrir"), QStringLiteral("pTollbarButtonNovo"),
              QStringLiteral("pTollbarButtonAbrir")},
             false);
    // The configuration menu stays off while an evaluation is open and comes back with state 0.
    ui->pMenuConfiguracao->setEnabled(false);
    mostraPaineis();
    if (dm)
        dm->RecalcularComposicao = false;
    if (estado == 20 && pFrmComposicao) {
        // The ideal-weight factor and the projection follow the stored ideal weight.
        pFrmComposicao->AtualizaGraficos();
        // Marking the field modified and calling its exit handler runs the same path as a user
        // leaving the ideal weight field.
        pFrmComposicao->pDBEditPesoIdeal->setModified(true);
        pFrmComposicao->pDBEditPesoIdealExit(pFrmComposicao->pDBEditPesoIdeal);
    }
}

// Used after a dialog closes. When the evaluation changed, Save is enabled. When it did not, Save
// is disabled only if seguir is true; otherwise it is left as it was. For example, seguir false
// with nothing changed leaves Save untouched.
void TpFrmPrincipal::salvarConformeAlterada(bool seguir)
{
    const bool alterada = pDataModule && pDataModule->AvaliacaoAlterada;
    if (alterada || seguir)
        habilita({QStringLiteral("pMenuItemSalvar"), QStringLiteral("pTollbarButtonSalvar")}, alterada);
}

// ---------------------------------------------------------------------------------------------
// New and Open

void TpFrmPrincipal::pTollbarButtonNovoClick()
{
    abreAvaliado(true);
}

void TpFrmPrincipal::pTollbarButtonAbrirClick()
{
    abreAvaliado(false);
}

void TpFrmPrincipal::abreAvaliado(bool novo)
{
    TpDataModule* dm = pDataModule;
    // Nothing happens without a data module, not even the dialog.
    if (!dm)
        return;
    auto* dialogo = new TpFrmAvaliado(this);
    // For New, the dialog opens on its data page with IncluiAvaliado already called.
    dialogo->MostraPaginaDeDados(novo);
    if (novo)
        dialogo->IncluiAvaliado();
    ResultadoAvaliado = MessageService::Exec(dialogo);
    update();
    // Any result besides Ok and Cancel leads to the anamnesis, which is shown after the person
    // dialog is deleted. This includes the open-evaluation and new-evaluation results.
    bool anamnese = ResultadoAvaliado != mrOk && ResultadoAvaliado != mrCancel;
    if (ResultadoAvaliado == TpFrmAvaliado::mrAbrirAvaliacao) {
        AbreAvaliacao();
        AtualizaEstado(20);
    } else if (ResultadoAvaliado == TpFrmAvaliado::mrNovaAvaliacao) {
        // When creating fails, the state stays as it was and the anamnesis is skipped.
        if (CriaAvaliacao())
            AtualizaEstado(10);
        else
            anamnese = false;
    }
    delete dialogo;
    if (anamnese)
        mostraAnamnese();
    habilita({QStringLiteral("pMenuItemSalvar"), QStringLiteral("pTollbarButtonSalvar")}, dm->AvaliacaoAlterada);
    // Open is turned off once no person remains. It is turned on after New with nothing open and
    // people now stored. Otherwise it keeps its state.
    const bool comPessoas = !dm->pTableAvaliados->IsEmpty();
    if (!comPessoas)
        habilita({QStringLiteral("pMenuItemAbrir"), QStringLiteral("pTollbarButtonAbrir")}, false);
    else if (novo && Estado == 0)
        habilita({QStringLiteral("pMenuItemAbrir"), QStringLiteral("pTollbarButtonAbrir")}, true);
}

void TpFrmPrincipal::mostraAnamnese()
{
    // Made afresh each time, so it always starts from the open evaluation's rows.
    auto anamnese = std::make_unique<TpFrmAnamnese>();
    MessageService::Exec(anamnese.get());
    anamnese.reset();
    update();
}

// ---------------------------------------------------------------------------------------------
// Creating and opening an evaluation

namespace {
// One step of the work on a table: a database failure is reported (the report ends the program
// and unwinds the caller, so nothing carries on after it).
template<typename F> void passo(TTable* tabela, int linha, F&& f)
{
    // Runs f and turns an EDatabaseError into a report through the data module, naming the table
    // and the line passed in. Any other exception passes through unchanged.
    try {
        f();
    } catch (const EDatabaseError& e) {
        pDataModule->MostraErroBanco(e, tabela, kUnidade, linha);
    }
}

// Editing a one-row table that is empty inserts its row.
void editaUnica(TTable* t)
{
    if (t->IsEmpty())
        t->Append();
    else
        t->Edit();
}

// Disables the bound controls of every table it is given for its own lifetime and enables them
// again on destruction, including when an exception unwinds. Copying is deleted so each table is
// enabled only once.
class ControlesDesligados
{
public:
    explicit ControlesDesligados(QList<TTable*> tabelas) : m_tabelas(std::move(tabelas))
    {
        for (TTable* t : m_tabelas)
            t->DisableControls();
    }
    ~ControlesDesligados()
    {
        for (TTable* t : m_tabelas)
            t->EnableControls();
    }
    ControlesDesligados(const ControlesDesligados&) = delete;
    ControlesDesligados& operator=(const ControlesDesligados&) = delete;

private:
    QList<TTable*> m_tabelas;
};

// The tables an open evaluation shows.
QList<TTable*> tabelasMostradas(const TpDataModule* dm)
{
    // The base list. Callers append the formulas table or the VO2 tables as their work needs.
    return {dm->pTableAnamneseEx, dm->pTableComposicoes, dm->pTableDados, dm->pTablePerimetros,
            dm->pTableResistencia, dm->pTableFlexSA, dm->pTableVisual, dm->pTableSomatotipo};
}
} // namespace

bool TpFrmPrincipal::CriaAvaliacao()
{
    // The exam and every row of its evaluation in one transaction: a new evaluation appears
    // whole and at once, and a failure on the way leaves none of it written.
    if (!CriaExame([this] { escreveAvaliacao(); }))
        return false;

    // Open and not yet saved; the evolution chart lists it with the person's others.
    TpDataModule* dm = pDataModule;
    // Marked changed so that closing asks whether to save.
    dm->AvaliacaoAlterada = true;
    // The composition chart starts on the configured default type.
    if (pFrmComposicao && pConfiguracao)
        pFrmComposicao->pRadioGroupTipoGrafico->SetItemIndex(pConfiguracao->TipoGraficoPadrao);
    passo(dm->pTableExames, __LINE__, [&] {
        TQuery* q = dm->pQueryEvolucao;
        // The query is closed before its parameter changes, so Open runs it again for the current
        // person's ID.
        q->Close();
        q->ParamByName(QStringLiteral("NumeroPaciente")).SetAsInteger(dm->pTableAvaliados->FieldByName(QStringLiteral("ID"))->AsInteger());
        q->Open();
    });
    return true;
}

void TpFrmPrincipal::escreveAvaliacao()
{
    TpDataModule* dm = pDataModule;
    TConfiguracao* cfg = pConfiguracao;
    // These controls stay disabled for the whole function, including when a failing step unwinds
    // it.
    ControlesDesligados desligados(tabelasMostradas(dm) << dm->pTableFormulas);
    TTable* exames = dm->pTableExames;
    TTable* pessoa = dm->pTableAvaliados;
    // Read before any row is written. Each new row below is given this exam number.
    const int numero = exames->FieldByName(QStringLiteral("NumeroExame"))->AsInteger();

    // 1. The exam row: the date and time as values, never through a translated text pattern.
    passo(exames, __LINE__, [&] {
        exames->Edit();
        exames->FieldByName(QStringLiteral("Data"))->SetAsDate(QDate::currentDate());
        const QTime agora = QTime::currentTime();
        // Seconds are dropped: 14:07:39 is stored as 14:07.
        exames->FieldByName(QStringLiteral("Hora"))->SetAsTime(QTime(agora.hour(), agora.minute()));
        exames->FieldByName(QStringLiteral("NumeroPaciente"))->SetAsInteger(pessoa->FieldByName(QStringLiteral("ID"))->AsInteger());
        exames->Post();
    });

    // 2. The composition row, with the default formulas of the configuration.
    TTable* comp = dm->pTableComposicoes;
    // Append and the field writes are separate steps, so a failure reports the line of the step
    // that raised it.
    passo(comp, __LINE__, [&] { comp->Append(); });
    passo(comp, __LINE__, [&] {
        comp->FieldByName(QStringLiteral("Idade"))->SetAsInteger(CalculaIdade(pessoa->FieldByName(QStringLiteral("DataNascimento"))->AsDate()));
        comp->FieldByName(QStringLiteral("NumeroExame"))->SetAsInteger(numero);
        comp->FieldByName(QStringLiteral("Fracionamento"))->SetAsInteger(cfg ? cfg->MetodoFracionamento : 0);
        // With no configuration the method is 0, so cfg->OutroMetodo is reached only when a
        // configuration exists. Method 1 stores Bioimpedancia_Tipo_Padrao with no formula. Any
        // other non-zero method stores OutroMetodo. Method 0 uses skinfolds.
        const int metodo = cfg ? cfg->MetodoComposicao : 0;
        if (metodo == 1) {
            comp->FieldByName(QStringLiteral("FormulaComposicao"))->SetAsString(QString());
            comp->FieldByName(QStringLiteral("MetodoUsado"))->SetAsString(QStringLiteral("Bioimpedancia_Tipo_Padrao"));
        } else if (metodo != 0) {
            comp->FieldByName(QStringLiteral("FormulaComposicao"))->SetAsString(QString());
            comp->FieldByName(QStringLiteral("MetodoUsado"))->SetAsString(cfg->OutroMetodo);
        } else {
            comp->FieldByName(QStringLiteral("MetodoUsado"))->SetAsString(QStringLiteral("Dobras_Cutaneas_Tipo_Padrao"));
            // When the configuration leaves the choice to the user, only the formula filter is
            // switched on and no formula name is written.
            if (cfg && cfg->SelecionaFormula) {
                if (pFrmComposicao)
                    pFrmComposicao->pCheckBoxFiltraFormulas->setChecked(true);
            } else {
                // The configured formulas, by their place in each kind's list.
                QStringList campos{QStringLiteral("FormulaComposicao")};
                // Fractionation 1 adds the bone-weight and residual-weight formulas, giving three
                // kinds instead of one.
                if (comp->FieldByName(QStringLiteral("Fracionamento"))->AsInteger() == 1)
                    campos << QStringLiteral("FormulaPesoOsseo") << QStringLiteral("FormulaPesoResidual");
                // The OnChange handlers of all three formula fields are saved and unset, so
                // writing names here fires none of them. They are put back in the same order after
                // the loop.
                QList<TField::TFieldNotifyEvent> antes;
                for (const char* c : {"FormulaComposicao", "FormulaPesoOsseo", "FormulaPesoResidual"}) {
                    TField* f = comp->FieldByName(QString::fromLatin1(c));
                    antes << f->OnChange;
                    f->OnChange = nullptr;
                }
                TTable* formulas = dm->pTableFormulas;
                // The formulas table's filter and filtered flag are kept and restored afterwards,
                // leaving its view as it was before.
                const QString filtroAntes = formulas->Filter();
                const bool filtradaAntes = formulas->Filtered();
                // Each kind by its own place in its list, as the settings dialog stores them.
                const int lugar[] = {cfg ? cfg->FormulaComposicao : 0, cfg ? cfg->FormulaPesoOsseo : 0, cfg ? cfg->FormulaPesoResidual : 0};
                for (int tipo = 0; tipo < campos.size(); ++tipo) {
                    // The kind number is the field's place in campos: 0 composition, 1 bone
                    // weight, 2 residual weight. For example, lugar 3 for kind 0 filters Tipo=0,
                    // goes to the first row, moves three on and takes the fourth formula's name.
                    formulas->SetFilter(QStringLiteral("Tipo=%1").arg(tipo));
                    formulas->SetFiltered(true);
                    formulas->Refresh();
                    formulas->First();
                    formulas->MoveBy(lugar[tipo]);
                    comp->FieldByName(campos[tipo])->SetAsString(formulas->FieldByName(QStringLiteral("Nome"))->AsString());
                }
                formulas->SetFiltered(filtradaAntes);
                formulas->SetFilter(filtroAntes);
                if (pFrmComposicao)
                    pFrmComposicao->pCheckBoxFiltraFormulas->setChecked(false);
                dm->AtivaParametrosDasFormulas();
                int i = 0;
                for (const char* c : {"FormulaComposicao", "FormulaPesoOsseo", "FormulaPesoResidual"})
                    comp->FieldByName(QString::fromLatin1(c))->OnChange = antes[i++];
            }
        }
        comp->Post();
    });

    // 3. The configured perimeters, and their names.
    TTable* perimetros = dm->pTablePerimetros;
    passo(perimetros, __LINE__, [&] {
        dm->PermiteAlterarPerimetros = true;
        TTable* config = dm->pTableConfigPerimetros;
        TTable* nomes = dm->pTableNomePerimetros;
        editaUnica(nomes);
        int i = 1;
        // At most 20 perimeters are copied from the configuration, each as an active row, and
        // names slot i gets the i-th name. For example, 12 configured rows fill Perimetro1 to
        // Perimetro12, and the loop below marks 13 to 20 as unused.
        for (config->First(); !config->Eof() && i <= 20; config->Next(), ++i) {
            perimetros->Append();
            for (const char* c : {"Ordem", "Nome", "Codigo"})
                perimetros->FieldByName(QString::fromLatin1(c))->SetValue(config->FieldByName(QString::fromLatin1(c))->Value());
            perimetros->FieldByName(QStringLiteral("Ativa"))->SetAsBoolean(true);
            perimetros->Post();
            nomes->FieldByName(QStringLiteral("Perimetro%1").arg(i))->SetAsString(config->FieldByName(QStringLiteral("Nome"))->AsString());
        }
        for (; i <= 20; ++i)
            nomes->FieldByName(QStringLiteral("Perimetro%1").arg(i))->SetAsString(Traduz(QStringLiteral("Não Utilizado")));
        nomes->Post();
        dm->PermiteAlterarPerimetros = false;
        dm->PerimetrosAlterados = true;
    });

    // 4. Resistance and sit-and-reach rows, classified.
    passo(dm->pTableResistencia, __LINE__, [&] {
        dm->pTableResistencia->Append();
        dm->pTableResistencia->Post();
    });
    // Classification runs once the row is posted, and only when the module's form exists.
    if (pFrmResistencia)
        pFrmResistencia->ClassificaResistencia();
    passo(dm->pTableFlexSA, __LINE__, [&] {
        dm->pTableFlexSA->Append();
        dm->pTableFlexSA->Post();
    });
    if (pFrmFlexSA)
        pFrmFlexSA->ClassificaFlexibilidade();

    // 5. The joint angles.
    dm->AbreConsultaFlex();

    // 6. The posture row, from the posture protocol.
    limpaFotos();
    TTable* visual = dm->pTableVisual;
    passo(visual, __LINE__, [&] {
        TTable* protocolo = dm->pTableProtocoloVisual;
        // The protocol row gets the exam number before the batch move runs. The posture table is
        // refreshed so the new row can be found by Locate.
        editaUnica(protocolo);
        protocolo->FieldByName(QStringLiteral("NumeroExame"))->SetAsInteger(numero);
        protocolo->Post();
        dm->pBatchMoveVisual->Execute();
        visual->Refresh();
        // Only a found row has its 64 defect flags (4 groups × 16) set false. If no row is found,
        // nothing is edited.
        if (visual->Locate(QStringLiteral("NumeroExame"), {numero})) {
            visual->Edit();
            for (int g = 1; g <= 4; ++g)
                for (int d = 1; d <= kDefeitosPorGrupo; ++d)
                    visual->FieldByName(QStringLiteral("EstadoDefeito%1G%2").arg(d).arg(g))->SetAsBoolean(false);
            visual->Post();
        }
    });
    if (pFrmIntegrado) {
        // Tab g shows the name of group g + 1 from the posture row: tabs 0 to 3 take NomeG1 to
        // NomeG4.
        for (int g = 0; g < 4; ++g)
            pFrmIntegrado->pPageControlDefeitos->setTabText(g, visual->FieldByName(QStringLiteral("NomeG%1").arg(g + 1))->AsString());
        pFrmIntegrado->pPageControlDefeitos->setCurrentIndex(0);
        pFrmIntegrado->AtualizaDefeitos();
        // A new evaluation starts with no changed photos, so Save does not rewrite them.
        pFrmIntegrado->FotosAlteradas = false;
    }

    // 7. The somatotype's eight measure rows.
    passo(dm->pTableSomatotipo, __LINE__, [&] {
        dm->PermiteAlterarSomatotipo = true;
        // Stored in Portuguese and shown translated.
        const struct
        {
            short ordem;
            const char* nome;
            const char* codigo;
        } linhas[] = {
            {1, QT_TRANSLATE_NOOP("Kelvano", "Dobra Tricipital (mm)"), "lVAR18l"},
            {2, QT_TRANSLATE_NOOP("Kelvano", "Dobra Subescapular (mm)"), "lVAR15l"},
            {3, QT_TRANSLATE_NOOP("Kelvano", "Dobra Supraespinhale (mm)"), "lVAR86l"},
            {4, QT_TRANSLATE_NOOP("Kelvano", "Dobra Panturillha Medial (mm)"), "lVAR26l"},
            {5, QT_TRANSLATE_NOOP("Kelvano", "Diâm. Bi Epicônd. Umeral (cm)"), "lVAR57l"},
            {6, QT_TRANSLATE_NOOP("Kelvano", "Diâm. Bi Côndilo Femural (cm)"), "lVAR55l"},
            {7, QT_TRANSLATE_NOOP("Kelvano", "Perímetro do Braço (cm)"), "lVAR28l"},
            {8, QT_TRANSLATE_NOOP("Kelvano", "Perímetro da Panturilha (cm)"), "lVAR36l"},
        };
        // QT_TRANSLATE_NOOP only marks the names for translation. Each row is inserted with its
        // order, Portuguese name and measure code.
        for (const auto& l : linhas)
            dm->InsereMedidaSomatotipo(l.ordem, QString::fromUtf8(l.nome), QString::fromLatin1(l.codigo));
        dm->PermiteAlterarSomatotipo = false;
    });

    // 8. The VO2 result and the anamnesis rows.
    for (TTable* t : {dm->pTableVO2Resultados, dm->pTableAnamneseEx})
        passo(t, __LINE__, [&] {
            // Each table gets one blank row posted at once. Without a VO2 result row, the VO2 test
            // commands refuse to open because temLinhas finds no rows.
            t->Append();
            t->Post();
        });
}

void TpFrmPrincipal::AbreAvaliacao()
{
    TpDataModule* dm = pDataModule;
    ControlesDesligados desligados(tabelasMostradas(dm) << dm->pTableFormulas);
    // The rows as stored now, not as last read here: another workstation may have saved this
    // evaluation since, and a save over rows read before that would only be refused.
    // Read together: one lock on the file for all of them, let go before a failure is reported.
    TTable* lendo = nullptr;
    try {
        dm->pDatabaseKelvano->ReadTogether([&] {
            for (TTable* t : tabelasEmCache()) {
                lendo = t;
                t->Refresh();
            }
        });
    } catch (const EDatabaseError& e) {
        dm->MostraErroBanco(e, lendo, kUnidade, __LINE__);
    }
    // The exam counts as stored. Every evaluation table then switches to cached updates, so edits
    // stay in memory until Save applies them or a discard drops them.
    dm->ExameGravado = true;
    AtivaCachedUpdates();
    dm->VerificaFormulas();

    // The names table is rebuilt from this exam's own perimeter rows, up to 20, with the remaining
    // slots set to unused. The perimeter table is left on its first row.
    passo(dm->pTableNomePerimetros, __LINE__, [&] {
        TTable* perimetros = dm->pTablePerimetros;
        TTable* nomes = dm->pTableNomePerimetros;
        editaUnica(nomes);
        int i = 1;
        for (perimetros->First(); !perimetros->Eof() && i <= 20; perimetros->Next(), ++i)
            nomes->FieldByName(QStringLiteral("Perimetro%1").arg(i))->SetAsString(perimetros->FieldByName(QStringLiteral("Nome"))->AsString());
        for (; i <= 20; ++i)
            nomes->FieldByName(QStringLiteral("Perimetro%1").arg(i))->SetAsString(Traduz(QStringLiteral("Não utilizado")));
        nomes->Post();
        perimetros->First();
        dm->PerimetrosAlterados = true;
    });
    if (pFrmResistencia)
        pFrmResistencia->ClassificaResistencia();
    if (pFrmFlexSA)
        pFrmFlexSA->ClassificaFlexibilidade();
    dm->AbreConsultaFlex();

    // Photos are decoded from the posture row that was just refreshed.
    carregaFotos();
    if (pFrmIntegrado) {
        for (int g = 0; g < 4; ++g)
            pFrmIntegrado->pPageControlDefeitos->setTabText(g, dm->pTableVisual->FieldByName(QStringLiteral("NomeG%1").arg(g + 1))->AsString());
        pFrmIntegrado->pPageControlDefeitos->setCurrentIndex(0);
        pFrmIntegrado->AtualizaDefeitos();
    }
    passo(dm->pTableExames, __LINE__, [&] {
        TQuery* q = dm->pQueryEvolucao;
        q->Close();
        q->ParamByName(QStringLiteral("NumeroPaciente")).SetAsInteger(dm->pTableAvaliados->FieldByName(QStringLiteral("ID"))->AsInteger());
        q->Open();
    });
    if (pFrmComposicao && pConfiguracao) {
        // The filter checkbox follows the configuration only for skinfold evaluations. Other
        // methods keep the checkbox as it is.
        if (dm->pTableComposicoes->FieldByName(QStringLiteral("MetodoUsado"))->AsString() == QLatin1String("Dobras_Cutaneas_Tipo_Padrao"))
            pFrmComposicao->pCheckBoxFiltraFormulas->setChecked(pConfiguracao->SelecionaFormula);
        pFrmComposicao->pRadioGroupTipoGrafico->SetItemIndex(pConfiguracao->TipoGraficoPadrao);
    }
}

// ---------------------------------------------------------------------------------------------
// Photos

void TpFrmPrincipal::limpaFotos()
{
    if (!pFrmIntegrado)
        return;
    // Both lists and all four picture labels are emptied, so no photo of a previous evaluation
    // remains.
    pFrmIntegrado->FotosGravadas.clear();
    pFrmIntegrado->pImageList.clear();
    for (QLabel* l : {pFrmIntegrado->pImage1, pFrmIntegrado->pImage2, pFrmIntegrado->pImage3, pFrmIntegrado->pImage4})
        l->clear();
}

void TpFrmPrincipal::carregaFotos()
{
    limpaFotos();
    if (!pFrmIntegrado)
        return;
    TTable* visual = pDataModule->pTableVisual;
    // Each photo is stretched to the panel's size, ignoring its proportions. A 640×480 photo in a
    // 400×400 panel becomes 400×400.
    const QSize tamanho = pFrmIntegrado->pPanelMostraImagem->size();
    QStringList danificadas;
    for (int k = 1; k <= 4; ++k) {
        const QByteArray bytes = visual->FieldByName(QStringLiteral("Foto%1").arg(k))->Value().toByteArray();
        // Empty fields are skipped and later photos move up. With only Foto2 and Foto4 stored,
        // they show in pImage1 and pImage2.
        if (bytes.isEmpty())
            continue;
        QImage foto = DecodificaJpeg(bytes);
        if (foto.isNull()) {
            danificadas << QString::number(k); // skipped: the stored bytes stay as they are
            continue;
        }
        if (foto.size() != tamanho)
            foto = foto.scaled(tamanho, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        pFrmIntegrado->pImageList << foto;
        // Pairs the shown image with the bytes it came from, so gravaFotos can recognise an
        // untouched photo by image equality.
        pFrmIntegrado->FotosGravadas << qMakePair(foto, bytes);
    }
    QLabel* figuras[] = {pFrmIntegrado->pImage1, pFrmIntegrado->pImage2, pFrmIntegrado->pImage3, pFrmIntegrado->pImage4};
    for (int k = 0; k < pFrmIntegrado->pImageList.size() && k < 4; ++k)
        figuras[k]->setPixmap(QPixmap::fromImage(pFrmIntegrado->pImageList[k]));
    pFrmIntegrado->FotosAlteradas = false;
    if (!danificadas.isEmpty())
        MessageService::Show(Traduz(QStringLiteral("Uma foto desta avaliação está danificada e não pôde ser mostrada: Foto %1."))
                                 .arg(danificadas.join(QStringLiteral(", "))),
                             Traduz(QStringLiteral("Atenção")), MB_OK | MB_ICONWARNING);
}

void TpFrmPrincipal::gravaFotos()
{
    // Every photo's bytes first: one that cannot be encoded stops the save before the posture
    // row is touched.
    QList<QByteArray> fotos;
    // At most four photos are handled, in list order.
    for (int k = 0; k < 4 && k < pFrmIntegrado->pImageList.size(); ++k) {
        const QImage& foto = pFrmIntegrado->pImageList[k];
        // An untouched photo keeps its stored bytes: never re-encoded or stretched.
        QByteArray bytes;
        for (const auto& [imagem, gravada] : pFrmIntegrado->FotosGravadas)
            if (imagem == foto) {
                bytes = gravada;
                break;
            }
        if (bytes.isEmpty()) {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            // A new photo is converted to 24-bit RGB before JPEG encoding. A null image or a
            // failed encode throws, naming the photo by its 1-based number.
            if (foto.isNull() || !foto.convertToFormat(QImage::Format_RGB888).save(&buffer, "JPEG"))
                throw Exception(Traduz(QStringLiteral("A foto %1 não pôde ser gravada. Nada foi gravado.")).arg(k + 1));
        }
        fotos << bytes;
    }
    TTable* visual = pDataModule->pTableVisual;
    visual->Edit();
    // All four fields are written, and fields past the last photo are cleared. For example, two
    // photos fill Foto1 and Foto2 and clear Foto3 and Foto4.
    for (int k = 0; k < 4; ++k) {
        TField* f = visual->FieldByName(QStringLiteral("Foto%1").arg(k + 1));
        if (k < fotos.size())
            f->SetValue(fotos[k]);
        else
            f->Clear();
    }
    visual->Post();
}

// ---------------------------------------------------------------------------------------------
// Saving, discarding, closing

QList<TTable*> TpFrmPrincipal::tabelasDaAvaliacao() const
{
    // Save applies these in list order, with the exam table first.
    TpDataModule* dm = pDataModule;
    return {dm->pTableExames,       dm->pTablePerimetros, dm->pTableComposicoes, dm->pTableDados,
            dm->pTableResistencia,  dm->pTableFlexSA,     dm->pTableSomatotipo,  dm->pTableVO2Resultados,
            dm->pTableVO2ResEstagios, dm->pTableAnamneseEx};
}

QList<TTable*> TpFrmPrincipal::tabelasEmCache() const
{
    // The posture row, the composition prescription and the training zones are saved and
    // discarded with the rest.
    TpDataModule* dm = pDataModule;
    return tabelasDaAvaliacao() << dm->pTableVisual << dm->pTablePrescComp << dm->pTableZonasTrein;
}

// Called after AbreAvaliacao reads the rows and after the first save of a new evaluation, so later
// edits collect in each table's cache.
void TpFrmPrincipal::AtivaCachedUpdates()
{
    for (TTable* t : tabelasEmCache())
        t->SetCachedUpdates(true);
}

void TpFrmPrincipal::DesativaCachedUpdates()
{
    QList<TTable*> tabelas = tabelasEmCache();
    // Caches are switched off in the reverse of the list order: the zones, prescription and
    // posture tables first, the exam table last.
    std::reverse(tabelas.begin(), tabelas.end());
    for (TTable* t : tabelas)
        t->SetCachedUpdates(false); // drops what was not applied
    // The joint-angle query's pending updates are cancelled as well.
    pDataModule->pQueryFlex->CancelUpdates();
}

void TpFrmPrincipal::SalvaAvaliacao()
{
    TpDataModule* dm = pDataModule;
    TDatabase* db = dm->pDatabaseKelvano;
    // Read before the save, because both the photo writing and the reload at the end depend on it.
    const bool fotos = pFrmIntegrado && pFrmIntegrado->FotosAlteradas;
    try {
        // Unconfirmed, nothing is written and every cache keeps its changes for another try.
        TransacaoPropria transacao(db);
        // Applying a table first posts its pending edit.
        for (TTable* t : tabelasDaAvaliacao())
            if (t->CachedUpdates())
                t->ApplyUpdates();
        // An open posture edit is posted before gravaFotos edits that same row.
        if (dm->pTableVisual->State() == TDataSetState::dsEdit)
            dm->pTableVisual->Post();
        // Photos go into the posture row before that row is applied, so they are written in the
        // same transaction.
        if (fotos)
            gravaFotos();
        for (TTable* t : {dm->pTableVisual, dm->pTablePrescComp, dm->pTableZonasTrein})
            if (t->CachedUpdates())
                t->ApplyUpdates();
        if (dm->pQueryFlex->Active() && dm->pQueryFlex->UpdatesPending())
            dm->pQueryFlex->ApplyUpdates();
        transacao.Confirma();
    } catch (const EDBEngineError& e) {
        // The evaluation's rows are keyed by its number and numbers this program gives them: a
        // clash means another workstation stored the same row after this one read the evaluation.
        if (e.Code() == DbiErr::KeyViolation)
            throw EDBEngineError(DbiErr::RecordChanged, e.Message(), e.Errors(0).NativeError, {}, e.TableName());
        throw;
    }
    // Reached only when nothing escaped the block above. Committing clears from each cache the
    // changes just written.
    for (TTable* t : tabelasEmCache())
        if (t->CachedUpdates())
            t->CommitUpdates();
    if (dm->pQueryFlex->Active() && dm->pQueryFlex->UpdatesPending())
        dm->pQueryFlex->CommitUpdates();
    if (fotos) {
        pFrmIntegrado->FotosAlteradas = false;
        carregaFotos(); // the photos as now stored
    }
    dm->ExameGravado = true;
    dm->AvaliacaoAlterada = false;
}

void TpFrmPrincipal::pTollbarButtonSalvarClick()
{
    SalvaAvaliacao();
    habilita({QStringLiteral("pMenuItemSalvar"), QStringLiteral("pTollbarButtonSalvar")}, false);
    pDataModule->AvaliacaoAlterada = false;
    // A new evaluation moves to state 20 and its tables switch to cached updates. Estado is set
    // directly, without AtualizaEstado, so the commands keep their current enabled flags.
    if (Estado == 10) {
        AtivaCachedUpdates();
        Estado = 20;
    }
}

void TpFrmPrincipal::DescartaAvaliacao()
{
    TpDataModule* dm = pDataModule;
    // A new evaluation is already written, so discarding it deletes its exam data with the exam
    // flexibility table open. A saved evaluation only cancels the posture edit and drops its
    // caches.
    if (Estado == 10) {
        ControlesDesligados desligados(tabelasMostradas(dm) << dm->pTableVO2Resultados << dm->pTableVO2ResEstagios);
        try {
            dm->pTableExameFlex->Open();
        } catch (const EDatabaseError& e) {
            dm->MostraErroBanco(e, dm->pTableExameFlex, kUnidade, __LINE__);
            // If the table cannot be opened, the failure is reported and AvaliacaoAlterada stays
            // set.
            return;
        }
        dm->ApagaDadosDoExame();
        dm->pTableExameFlex->Close();
    } else {
        if (dm->pTableVisual->State() == TDataSetState::dsEdit || dm->pTableVisual->State() == TDataSetState::dsInsert)
            dm->pTableVisual->Cancel();
        DesativaCachedUpdates();
    }
    dm->AvaliacaoAlterada = false;
}

// Shows one of two texts depending on the state and returns the dialog's result. Callers act on
// mrYes and mrNo and treat anything else as staying open.
int TpFrmPrincipal::perguntaSeSalva()
{
    TpFrmMsgOnLine pergunta;
    pergunta.pLabelMensagem()->setText(
        Estado == 10 ? Traduz(QStringLiteral("A avaliação ainda não foi salva!\n\nDeseja salvá-la?"))
                     : Traduz(QStringLiteral("A avaliação atual foi alterada e não foi salva!\n\nDeseja salvar as alterações?")));
    return MessageService::Exec(&pergunta);
}

void TpFrmPrincipal::pTollbarButtonFecharClick()
{
    TpDataModule* dm = pDataModule;
    // Clears the evolution chart, the photos and the joint-angle query. It runs only after the
    // state is back to 0.
    auto limpa = [this, dm] {
        if (pFrmPerimetria)
            pFrmPerimetria->LimpaGraficoEvolucao();
        limpaFotos();
        dm->FechaConsultaFlex();
    };
    // Unchanged: a saved evaluation drops its caches, while a new one simply closes.
    if (!dm->AvaliacaoAlterada) {
        if (Estado != 10)
            DesativaCachedUpdates();
        AtualizaEstado(0);
        limpa();
        return;
    }
    const int r = perguntaSeSalva();
    if (r == mrYes) {
        // If saving throws, the rest is skipped and the evaluation stays open in its current
        // state.
        SalvaAvaliacao();
        if (Estado != 10)
            DesativaCachedUpdates();
    } else if (r == mrNo) {
        DescartaAvaliacao();
    } else {
        return; // the evaluation stays open and unchanged
    }
    AtualizaEstado(0);
    limpa();
}

void TpFrmPrincipal::closeEvent(QCloseEvent* e)
{
    // Refused until the evaluation is settled: a save or a discard that fails reaches the
    // application's handler and leaves the window and the evaluation open as they were.
    e->ignore();
    TpDataModule* dm = pDataModule;
    bool fechar = true;
    if (dm && (Estado == 10 || Estado == 20)) {
        // A new evaluation asks when it was never stored or has changes; a saved one asks only
        // when changed. For example, state 10 with ExameGravado false asks even if nothing was
        // edited.
        const bool perguntar = Estado == 10 ? (!dm->ExameGravado || dm->AvaliacaoAlterada) : dm->AvaliacaoAlterada;
        if (perguntar) {
            const int r = perguntaSeSalva();
            if (r == mrYes) {
                SalvaAvaliacao();
                if (Estado == 20)
                    DesativaCachedUpdates();
            } else if (r == mrNo) {
                DescartaAvaliacao();
                if (Estado == 20)
                    DesativaCachedUpdates();
            } else {
                // Cancel keeps the window and the evaluation open.
                fechar = false;
            }
        } else if (Estado == 20) {
            DesativaCachedUpdates();
        }
    }
    VerificaBackup(); // on every close request, whatever the answer
    if (fechar)
        e->accept();
}

void TpFrmPrincipal::VerificaBackup()
{
    if (!pConfiguracao)
        return;
    // The stored value is a day count from the fixed base date, and its whole part gives the last
    // backup day. A count equal to today's, or a later one, gives zero or fewer days and no
    // question.
    const QDate ultimo = QDate(1899, 12, 30).addDays(qint64(pConfiguracao->DataUltimoBackup));
    const qint64 dias = ultimo.daysTo(QDate::currentDate());
    if (dias <= 0)
        return;
    const QString texto = Traduz(QStringLiteral("O Backup não é feito a ")) + QString::number(dias) +
                          Traduz(QStringLiteral(" dia(s), e recomendado o backup diário de seus dados. \nDeseja fazer agora ?"));
    if (MessageService::Show(texto, Traduz(QStringLiteral("Atenção")), MB_YESNO | MB_ICONQUESTION) == mrYes)
        TpFrmMensagemErro::IniciaPrograma(QStringLiteral("backup"), this);
}

// ---------------------------------------------------------------------------------------------
// Module commands

int TpFrmPrincipal::MostraModulo(QDialog* modulo)
{
    // Any result other than Ok or Cancel opens the report. If the report returns mrVoltar, the
    // module is shown again; any other non-final result opens the report again. For example, a
    // report request, then mrVoltar, then Ok from the module returns Ok.
    int r = MessageService::Exec(modulo);
    while (r != mrOk && r != mrCancel) {
        // pFrmLaudo is set only while the report is shown and is null otherwise.
        pFrmLaudo = new TpFrmLaudo(this);
        r = MessageService::Exec(pFrmLaudo);
        delete pFrmLaudo;
        pFrmLaudo = nullptr;
        if (r == mrVoltar)
            r = MessageService::Exec(modulo);
    }
    return r;
}

bool TpFrmPrincipal::temLinhas(TTable* t) const
{
    // A closed table counts as having no rows.
    return t->Active() && t->RecordCount() != 0;
}

void TpFrmPrincipal::atencao(const QString& texto)
{
    MessageService::Show(texto, Traduz(QStringLiteral("Atenção")), MB_OK | MB_ICONINFORMATION);
}

void TpFrmPrincipal::pMenuComposicaoClick()
{
    if (pFrmComposicao)
        MostraModulo(pFrmComposicao);
    update();
    salvarConformeAlterada(false);
}

void TpFrmPrincipal::pMenuPerimetriaClick()
{
    // Perimetry needs rows. Without them only the notice shows, and Save's state is not touched.
    if (!temLinhas(pDataModule->pTablePerimetros)) {
        atencao(Traduz(QStringLiteral("Não há perímetros para avaliar!")));
        return;
    }
    if (pFrmPerimetria)
        MostraModulo(pFrmPerimetria);
    salvarConformeAlterada(false);
}

void TpFrmPrincipal::pMenuResistenciaClick()
{
    if (pFrmResistencia)
        MostraModulo(pFrmResistencia);
    salvarConformeAlterada(false);
}

void TpFrmPrincipal::pBotaoSomatotipoClick()
{
    if (!temLinhas(pDataModule->pTableSomatotipo)) {
        atencao(Traduz(QStringLiteral("Essa avaliação não possui somatotipo!")));
        return;
    }
    pFrmSomatotipo = new TpFrmSomatotipo();
    // The module reaches the configuration only through this callback. With no configuration, the
    // callback does nothing.
    pFrmSomatotipo->AjustarSomatocarta = [](TSomatocarta* carta, int aparencia) {
        if (pConfiguracao)
            pConfiguracao->AjustarSomatocarta(carta, aparencia);
    };
    MostraModulo(pFrmSomatotipo);
    salvarConformeAlterada(false);
    delete pFrmSomatotipo;
    pFrmSomatotipo = nullptr;
}

void TpFrmPrincipal::pMenuFlexSAClick()
{
    if (pFrmFlexSA)
        MostraModulo(pFrmFlexSA);
    salvarConformeAlterada(false);
}

void TpFrmPrincipal::pMenuFlexAngulosClick()
{
    pFrmFlexAngulos = new TpFrmFlexAngulos(this);
    MostraModulo(pFrmFlexAngulos);
    salvarConformeAlterada(false);
    delete pFrmFlexAngulos;
    pFrmFlexAngulos = nullptr;
}

void TpFrmPrincipal::pMenuPosturalClick()
{
    if (!temLinhas(pDataModule->pTableVisual)) {
        atencao(Traduz(QStringLiteral("Essa avaliação foi criada antes da existência\n")) +
                Traduz(QStringLiteral("do módulo de Análise Postural!")));
        return;
    }
    if (pFrmIntegrado)
        MostraModulo(pFrmIntegrado);
    salvarConformeAlterada(false);
}

void TpFrmPrincipal::pMenuTEManualClick()
{
    if (!temLinhas(pDataModule->pTableVO2Resultados)) {
        atencao(Traduz(QStringLiteral("Essa avaliação foi criada antes da existência\n")) +
                Traduz(QStringLiteral("do módulo de Teste de Esforço Manual!")));
        return;
    }
    if (!CriaFrmVO2Manual)
        return;
    const std::unique_ptr<QDialog> forma(CriaFrmVO2Manual(this));
    pFrmVO2Manual = forma.get();
    // The guard clears the global on every exit, including a throw. It does so before the dialog
    // itself is destroyed, because the guard is declared after it.
    const auto solta = qScopeGuard([] { pFrmVO2Manual = nullptr; });
    MostraModulo(pFrmVO2Manual);
    salvarConformeAlterada(false);
}

void TpFrmPrincipal::pBotaoVEManualClick()
{
    pFrmVE = new TpFrmVE(this);
    MessageService::Exec(pFrmVE);
    // true: Save is turned off when the threshold dialog left nothing changed.
    salvarConformeAlterada(true);
    delete pFrmVE;
    pFrmVE = nullptr;
}

void TpFrmPrincipal::VentilatoryThreshold1Click()
{
    // Triggers the tool button's action, so the menu item and the button run the same handler.
    ui->pBotaoVEManual->trigger();
}

void TpFrmPrincipal::pMenuTEOnlineClick()
{
    TpDataModule* dm = pDataModule;
    if (!temLinhas(dm->pTableVO2Resultados)) {
        atencao(Traduz(QStringLiteral("Essa avaliação foi criada antes da existência\n")) +
                Traduz(QStringLiteral("do módulo de Teste de Esforço Online!")));
        return;
    }
    // The user is warned that the stored test information will be erased. The No button is hidden,
    // so only a Cancel result stops here.
    if (temLinhas(dm->pTableVO2ResEstagios)) {
        TpFrmMsgOnLine pergunta;
        pergunta.pBitBtnNao()->hide();
        pergunta.pLabelMensagem()->setText(
            Traduz(QStringLiteral("As informações referentes ao teste de esforço deste exame serão apagadas!\n\nConfirma a exclusão?")));
        if (MessageService::Exec(&pergunta) == mrCancel)
            return;
    }
    auto teste = std::make_unique<TpFrmTEOnline>(this);
    // A test form that is not ready is destroyed here and nothing is shown.
    if (!teste->Pronto)
        return;
    // A black backdrop over the whole screen in place of hiding the task bar.
    QWidget fundo(this, Qt::Window | Qt::FramelessWindowHint);
    fundo.setObjectName(QStringLiteral("pFundoTEOnline"));
    fundo.setStyleSheet(QStringLiteral("background-color: black;"));
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        fundo.setGeometry(tela->geometry().adjusted(-5, -5, 5, 5));
    fundo.show();
    const int resultado = MessageService::Exec(teste.get());
    salvarConformeAlterada(false);
    teste.reset();
    fundo.hide();
    // A test that could not be opened did not run: nothing follows it.
    if (resultado == mrAbort)
        return;

    // What to open afterwards: 0 the offline test, 1 the ventilatory threshold, else nothing.
    int seguir = 2;
    try {
        // Missing key or value, or any read failure, keeps 2, so nothing opens afterwards.
        TRegistry reg;
        if (reg.OpenKey(QStringLiteral("OnLine"), false) && reg.ValueExists(QStringLiteral("Ir Apos Vo2-OnLine")))
            seguir = reg.ReadInteger(QStringLiteral("Ir Apos Vo2-OnLine"));
    } catch (const Exception&) {
        seguir = 2;
    }
    if (seguir == 0)
        pMenuTEManualClick();
    else if (seguir == 1)
        pBotaoVEManualClick();
}

void TpFrmPrincipal::pTollbarButtonAnamneseClick()
{
    mostraAnamnese();
    update();
    // true: Save is turned off when the anamnesis left nothing changed.
    salvarConformeAlterada(true);
}

void TpFrmPrincipal::pTollbarButtonLaudoClick()
{
    pFrmLaudo = new TpFrmLaudo(this);
    MessageService::Exec(pFrmLaudo);
    delete pFrmLaudo;
    pFrmLaudo = nullptr;
    salvarConformeAlterada(false);
}

void TpFrmPrincipal::pTollbarButtonImprimirClick()
{
    TpDataModule* dm = pDataModule;
    // The report prints the posture row: photos changed since the last save go there first
    // (into its cache for a saved evaluation), and Save writes them as ever.
    if (pFrmIntegrado && pFrmIntegrado->FotosAlteradas && temLinhas(dm->pTableVisual))
        gravaFotos();
    pFrmImprimir = new TpFrmImprimir(this);
    TTable* comp = dm->pTableComposicoes;
    TTable* vo2 = dm->pTableVO2Resultados;
    // Each bPossui flag tells the print dialog what this evaluation holds. The flags come from
    // non-null composition fields, tables with rows, and the joint-angle query being open with
    // rows.
    pFrmImprimir->bPossuiLaudo = !comp->FieldByName(QStringLiteral("Laudo"))->IsNull();
    pFrmImprimir->bPossuiComposicao = !comp->FieldByName(QStringLiteral("PercentualDeGordura"))->IsNull();
    pFrmImprimir->bPossuiParametros = temLinhas(dm->pTableDados);
    pFrmImprimir->bPossuiPrescricao = temLinhas(dm->pTablePrescComp);
    pFrmImprimir->bPossuiPerimetria = temLinhas(dm->pTablePerimetros);
    pFrmImprimir->bPossuiSomatotipo = temLinhas(dm->pTableSomatotipo);
    pFrmImprimir->bPossuiFlexAngulos = dm->pQueryFlex->Active() && dm->pQueryFlex->RecordCount() != 0;
    pFrmImprimir->bPossuiPostural = temLinhas(dm->pTableVisual);
    pFrmImprimir->bPossuiPeriodizacao = temLinhas(vo2);
    // Any test type except 0 offers VO2 results. Stage records are offered only for type 1 when
    // stage rows exist.
    const int tipo = vo2->FieldByName(QStringLiteral("TipoTeste"))->AsInteger();
    pFrmImprimir->bPossuiResultadosVO2 = tipo != 0;
    pFrmImprimir->bPossuiRegistrosVO2 = tipo == 1 && temLinhas(dm->pTableVO2ResEstagios);
    MessageService::Exec(pFrmImprimir);
    delete pFrmImprimir;
    pFrmImprimir = nullptr;
}

void TpFrmPrincipal::pMenuItemConfigurarImpressaoClick()
{
    // The dialog works on the shared printer device, so settings accepted here apply to later
    // printing.
    QPrintDialog dialogo(&Printer().Device(), this);
    dialogo.setObjectName(QStringLiteral("pDialogoConfigImpressora"));
    MessageService::Exec(&dialogo);
}

void TpFrmPrincipal::pMenuItemSairClick()
{
    // close() goes through closeEvent, which may ask whether to save and may refuse to close.
    close();
}

void TpFrmPrincipal::pMenuItemConfiguracoesGeraisClick()
{
    {
        TpFrmDialogoConfigGerais dialogo(this);
        MessageService::Exec(&dialogo);
    }
    update(); // the background may have a new picture
}

void TpFrmPrincipal::pMenuItemEditorDeProtocolosClick()
{
    pFrmEditorDeFormulas = new TpFrmEditorDeFormulas();
    MessageService::Exec(pFrmEditorDeFormulas);
    delete pFrmEditorDeFormulas;
    pFrmEditorDeFormulas = nullptr;
}

void TpFrmPrincipal::pMenuItemSobreClick()
{
    pFrmSobreKelvanu = new TpFrmSobreKelvanu(this);
    MessageService::Exec(pFrmSobreKelvanu);
    update();
    delete pFrmSobreKelvanu;
    pFrmSobreKelvanu = nullptr;
}

void TpFrmPrincipal::Contedo1Click()
{
    // Hidden: the help contents are not part of this program.
}

void TpFrmPrincipal::Localizar1Click()
{
    // Hidden: the help index is not part of this program.
}
