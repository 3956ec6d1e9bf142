#include "frmLaudo20.h"
#include "ui_frmLaudo20.h"

#include "DBRichEditZAV.h"
#include "DataModuleKelvanu.h"
#include "FormatacaoRtf.h"
#include "GuardaDoLaudo.h"
#include "MessageService.h"
#include "Registry.h"

#include <QActionGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTextBlock>
#include <QToolButton>

#include <algorithm>

TpFrmLaudo* pFrmLaudo = nullptr;

namespace {

const QString kUnidade = QStringLiteral("frmLaudo20");
const QString kLaudo = QStringLiteral("Laudo");

// Where the text stands in the grey area: its left edge with the page scrolled to the start,
// and the white strip around it.
constexpr int kMargemEsquerda = 35;
constexpr int kBorda = 15;

bool emEdicao(const TDataSet* t)
{
    return t && t->Active() && (t->State() == TDataSetState::dsEdit || t->State() == TDataSetState::dsInsert);
}

} // namespace

TpFrmLaudo::TpFrmLaudo(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TpFrmLaudo>())
{
    ui->setupUi(this);
    setMinimumSize(361, 250);
    if (pDataModule) {
        pTableFrases = pDataModule->pTableFrases;
        pTableAvaliados = pDataModule->pTableAvaliados;
        pTableComposicoes = pDataModule->pTableComposicoes;
        ui->pDBRichEditFrase->SetDataSource(pDataModule->pDataSourceFrases);
        ui->pDBRichEditFrase->SetDataField(QStringLiteral("Texto"));
    }
    // Phrases this editor appends belong to the super-group "Laudo" (the data module's rule),
    // the very first group included.
    if (pTableFrases)
        pTableFrases->Tag = 5;
    ui->pDBRichEditFrase->SetReadOnly(true);
    ui->pDBRichEditFrase->hide();

    QPalette cinza = ui->pPanelTexto->palette();
    cinza.setColor(QPalette::Window, QColor(128, 128, 128));
    ui->pPanelTexto->setPalette(cinza);
    QPalette branco = ui->pPanelBordaLaudo->palette();
    branco.setColor(QPalette::Window, Qt::white);
    ui->pPanelBordaLaudo->setPalette(branco);
    ui->pDBRichEditLaudo->setFont(QFont(QStringLiteral("Times New Roman"), 10));
    ui->pGroupBoxArvore->setFixedWidth(200);
    ui->pGroupBoxArvore->setMouseTracking(true);
    ui->pGroupBoxArvore->installEventFilter(this);
    ui->pPanelTexto->installEventFilter(this);
    ui->pDBRichEditLaudo->installEventFilter(this);
    // The comments come in once the text has its font and the page's width, and before the
    // form follows its changes: each of those would lay the whole of them out again (at the
    // widget's first narrow width, a line to a few characters).
    AjustaLarguraDaPagina(kLarguraDaPagina_mm);
    if (pDataModule) {
        ui->pDBRichEditLaudo->SetDataSource(pDataModule->pDataSourceComposicoes);
        ui->pDBRichEditLaudo->SetDataField(kLaudo);
    }

    montaBarra();
    ligaComandos();
    ligaArvore();
    FormCreate();

    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect tela = s->availableGeometry();
        resize(std::min(width(), tela.width()), std::min(height(), tela.height()));
        move(tela.center() - rect().center());
    }
}

TpFrmLaudo::~TpFrmLaudo()
{
    salvaLayoutDaBarra();
    // Closing posts nothing: a form freed while shown leaves the row as it was before.
    if (m_mostrado && emEdicao(pTableComposicoes) && pTableComposicoes->State() == TDataSetState::dsEdit) {
        try {
            pTableComposicoes->Cancel();
        } catch (const Exception&) {
        }
    }
}

// The tool bar lives in a dock of its own, so that it can be floated and put back, and its
// place is kept between sessions.
void TpFrmLaudo::montaBarra()
{
    m_dock = new QMainWindow(this);
    m_dock->setWindowFlags(Qt::Widget); // a main window is a window of its own unless told
    m_dock->setObjectName(QStringLiteral("Dock971"));
    m_dock->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    delete ui->pLayoutLaudo->replaceWidget(ui->pToolbar, m_dock); // the tool bar's old item is ours
    ui->pToolbar->setAllowedAreas(Qt::TopToolBarArea);
    m_dock->addToolBar(Qt::TopToolBarArea, ui->pToolbar);
    ui->pToolbar->addWidget(ui->pPainelFonte);

    pPopupMenuArvore = new QMenu(this);
    pPopupMenuArvore->setObjectName(QStringLiteral("pPopupMenuArvore"));
    for (QAction* a : ui->pMenuArvore->actions())
        pPopupMenuArvore->addAction(a);
    ui->pAcaoArvore->setMenu(pPopupMenuArvore);
    // The tool bar's buttons by their names; each does what its action (shared with a menu
    // item where there is one) does.
    const std::pair<QAction*, const char*> botoes[] = {
        {ui->pMenuSalvar, "pBotaoSalvar"},       {ui->pAcaoArvore, "pBotaoArvore"}, {ui->pAcaoNegrito, "pBotaoNegrito"},
        {ui->pAcaoItalico, "pBotaoItalico"},     {ui->pAcaoSublinhado, "pBotaoSublinhado"},
        {ui->pMenuTopicos, "pBotaoTopicos"},     {ui->pMenuSair, "pBotaoSair"},  {ui->pAcaoVoltar, "pBotaoVoltar"},
    };
    for (const auto& [acao, nome] : botoes) {
        if (QWidget* b = ui->pToolbar->widgetForAction(acao))
            b->setObjectName(QString::fromLatin1(nome));
    }
    if (auto* b = qobject_cast<QToolButton*>(ui->pToolbar->widgetForAction(ui->pAcaoArvore)))
        b->setPopupMode(QToolButton::InstantPopup);

    m_alinhamento = new QActionGroup(this);
    m_alinhamento->setExclusive(true);
    for (QAction* a : {ui->pMenuEsquerdo, ui->pMenuCentralizado, ui->pMenuDireito})
        m_alinhamento->addAction(a);

    // The editing keys act on the comments only while they have the focus: Delete in the tree
    // deletes a node, never a letter of the text.
    for (QAction* a : {ui->pMenuDesfazer, ui->pMenuRecortar, ui->pMenuCopiar, ui->pMenuColar, ui->pMenuExcluir,
                       ui->pMenuSelecionarTudo}) {
        a->setShortcutContext(Qt::WidgetShortcut);
        ui->pDBRichEditLaudo->addAction(a);
    }
    ui->pMenuSelecionarTudo->setShortcut(QKeySequence::SelectAll);
    addAction(ui->pMenuObservarFrase);
    addAction(ui->pMenuRenomear);

    m_formato = new TControleFormato(ui->pDBRichEditLaudo, ui->pComboBoxFonte, ui->pEditTamanhoFonte, ui->pUpDownTamanhoFonte, this);
    m_formato->Liga(TControleFormato::Negrito, ui->pAcaoNegrito);
    m_formato->Liga(TControleFormato::Italico, ui->pAcaoItalico);
    m_formato->Liga(TControleFormato::Sublinhado, ui->pAcaoSublinhado);
    m_formato->Liga(TControleFormato::Topicos, ui->pMenuTopicos); // the menu item and its tool button
    m_formato->Liga(TControleFormato::Esquerda, ui->pMenuEsquerdo);
    m_formato->Liga(TControleFormato::Centro, ui->pMenuCentralizado);
    m_formato->Liga(TControleFormato::Direita, ui->pMenuDireito);
}

void TpFrmLaudo::ligaComandos()
{
    connect(ui->pMenuSalvar, &QAction::triggered, this, &TpFrmLaudo::pBotaoSalvarClick);
    connect(ui->pMenuSair, &QAction::triggered, this, &TpFrmLaudo::pBotaoSairClick);
    connect(ui->pAcaoVoltar, &QAction::triggered, this, &TpFrmLaudo::pBotaoVoltarClick);
    connect(ui->pMenuFonte, &QAction::triggered, this, &TpFrmLaudo::pMenuFonteClick);
    // After the format controller has set the name on the selection.
    connect(ui->pComboBoxFonte, &QComboBox::textActivated, this, [this] { habilitaSalvar(true); });
    connect(ui->pMenuEditar, &QMenu::aboutToShow, this, &TpFrmLaudo::pMenuEditarPopup);
    connect(ui->pMenuDesfazer, &QAction::triggered, ui->pDBRichEditLaudo, &QTextEdit::undo);
    connect(ui->pMenuRecortar, &QAction::triggered, ui->pDBRichEditLaudo, &QTextEdit::cut);
    connect(ui->pMenuCopiar, &QAction::triggered, ui->pDBRichEditLaudo, &QTextEdit::copy);
    connect(ui->pMenuColar, &QAction::triggered, ui->pDBRichEditLaudo, &QTextEdit::paste);
    connect(ui->pMenuExcluir, &QAction::triggered, this, &TpFrmLaudo::pMenuExcluirClick);
    connect(ui->pMenuSelecionarTudo, &QAction::triggered, ui->pDBRichEditLaudo, &QTextEdit::selectAll);

    TDBRichEditZAV* texto = ui->pDBRichEditLaudo;
    // After the control has taken the change as its own (its modified mark).
    connect(texto->document(), &QTextDocument::contentsChanged, this, &TpFrmLaudo::pDBRichEditLaudoChange);
    connect(texto, &QTextEdit::cursorPositionChanged, this, &TpFrmLaudo::pDBRichEditLaudoSelectionChange);
    connect(texto, &QTextEdit::selectionChanged, this, &TpFrmLaudo::pDBRichEditLaudoSelectionChange);
    connect(texto, &QTextEdit::currentCharFormatChanged, this, &TpFrmLaudo::pDBRichEditLaudoSelectionChange);
    connect(ui->pScrollBarHoriz, &QScrollBar::valueChanged, this, &TpFrmLaudo::pScrollBarHorizScroll);
    // The text scrolls itself; the bar beside the page follows it and moves it.
    QScrollBar* interna = texto->verticalScrollBar();
    connect(interna, &QScrollBar::rangeChanged, this, [this, interna](int minimo, int maximo) {
        ui->pScrollBarVert->setRange(minimo, maximo);
        ui->pScrollBarVert->setPageStep(interna->pageStep());
        ui->pScrollBarVert->setSingleStep(interna->singleStep());
    });
    connect(interna, &QScrollBar::valueChanged, ui->pScrollBarVert, &QScrollBar::setValue);
    connect(ui->pScrollBarVert, &QScrollBar::valueChanged, this, &TpFrmLaudo::pScrollBarVertScroll);

    connect(ui->pMenuInserirFrase, &QAction::triggered, this, &TpFrmLaudo::pMenuInserirFraseClick);
    connect(ui->pMenuCriarFrase, &QAction::triggered, this, &TpFrmLaudo::pMenuCriarFraseClick);
    connect(ui->pMenuCriarGrupo, &QAction::triggered, this, &TpFrmLaudo::pMenuCriarGrupoClick);
    connect(ui->pMenuObservarFrase, &QAction::triggered, this, &TpFrmLaudo::pMenuObservarFraseClick);
    connect(ui->pMenuDeletar, &QAction::triggered, this, &TpFrmLaudo::pMenuDeletarClick);
    connect(ui->pMenuRenomear, &QAction::triggered, this, &TpFrmLaudo::pMenuRenomearClick);
    connect(ui->pMenuAtualizarArvore, &QAction::triggered, this, &TpFrmLaudo::pMenuAtualizarArvoreClick);
    connect(ui->pMenuArvore, &QMenu::aboutToShow, this, &TpFrmLaudo::AtualizaMenuArvore);
    connect(pPopupMenuArvore, &QMenu::aboutToShow, this, &TpFrmLaudo::AtualizaMenuArvore);
}

void TpFrmLaudo::FormCreate()
{
    AjustaLarguraDaPagina(kLarguraDaPagina_mm);
    pDBRichEditLaudoSelectionChange();
    carregaLayoutDaBarra();
    MontaArvoreFrases();
}

// ---------------------------------------------------------------------------------------------
// Showing, saving and closing

void TpFrmLaudo::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TpFrmLaudo::FormShow()
{
    if (pTableComposicoes && pTableComposicoes->Active()) {
        if (!guarda(pTableComposicoes, __LINE__, [this] { pTableComposicoes->Edit(); }))
            return;
    }
    m_mostrado = true;
    if (pTableAvaliados && pTableAvaliados->Active())
        m_nomeAvaliado = pTableAvaliados->FieldByName(QStringLiteral("Nome"))->AsString();
    setWindowTitle(Traduz(QStringLiteral("Comentários - ")) + m_nomeAvaliado);
    if (pTableFrases) {
        pTableFrases->SetFilter(QStringLiteral("SuperGrupo = 'Laudo'"));
        pTableFrases->Tag = 5;
    }
    ui->pDBRichEditLaudo->setFocus(Qt::OtherFocusReason);
    ui->pDBRichEditLaudo->moveCursor(QTextCursor::Start); // the comments are read from their start
    ui->pDBRichEditLaudo->document()->setModified(false);
    habilitaSalvar(false);
    AtualizaRolagem();
}

void TpFrmLaudo::habilitaSalvar(bool sim)
{
    ui->pMenuSalvar->setEnabled(sim);
}

void TpFrmLaudo::SalvaLaudo()
{
    if (!emEdicao(pTableComposicoes))
        return;
    m_ligaChange = false;
    guarda(pTableComposicoes, __LINE__, [this] {
        TDataSet* t = pTableComposicoes;
        t->UpdateRecord(); // the text as typed reaches the field
        if (ui->pDBRichEditLaudo->toPlainText().isEmpty())
            t->FieldByName(kLaudo)->Clear();
        t->Post();
        ui->pDBRichEditLaudo->document()->setModified(false);
        habilitaSalvar(false);
    });
    if (pDataModule)
        pDataModule->AvaliacaoAlterada = true;
    m_ligaChange = true;
}

void TpFrmLaudo::pBotaoSalvarClick()
{
    QTextCursor c = ui->pDBRichEditLaudo->textCursor();
    const int ancora = c.anchor();
    const int posicao = c.position();
    SalvaLaudo();
    m_ligaChange = false;
    const bool editando = !pTableComposicoes || !pTableComposicoes->Active()
                       || guarda(pTableComposicoes, __LINE__, [this] { pTableComposicoes->Edit(); });
    m_ligaChange = true;
    if (!editando)
        return;
    const int fim = ui->pDBRichEditLaudo->document()->characterCount() - 1;
    c = ui->pDBRichEditLaudo->textCursor();
    c.setPosition(std::clamp(ancora, 0, fim));
    c.setPosition(std::clamp(posicao, 0, fim), QTextCursor::KeepAnchor);
    ui->pDBRichEditLaudo->setTextCursor(c);
}

void TpFrmLaudo::pBotaoSairClick()
{
    done(mrCancel);
}

void TpFrmLaudo::pBotaoVoltarClick()
{
    done(mrVoltar);
}

bool TpFrmLaudo::FormCloseQuery()
{
    if (ui->pMenuSalvar->isEnabled()) {
        const QString texto = Traduz(QStringLiteral("O laudo atual foi modificado. ")) + QLatin1Char('\n')
                            + Traduz(QStringLiteral("Deseja salvar as alterações?"));
        const int resposta = MessageService::Show(texto, Traduz(QStringLiteral("Atenção")), MB_YESNOCANCEL | MB_ICONQUESTION, this);
        if (resposta != mrYes && resposta != mrNo)
            return false;
        if (resposta == mrYes)
            SalvaLaudo();
        else if (emEdicao(pTableComposicoes))
            guarda(pTableComposicoes, __LINE__, [this] { pTableComposicoes->Cancel(); });
    }
    if (emEdicao(pTableComposicoes) && pTableComposicoes->State() == TDataSetState::dsEdit)
        guarda(pTableComposicoes, __LINE__, [this] { pTableComposicoes->Cancel(); });
    return true;
}

void TpFrmLaudo::reject()
{
    done(mrCancel);
}

void TpFrmLaudo::done(int r)
{
    if (m_fechando)
        return;
    m_fechando = true;
    const bool pode = FormCloseQuery();
    m_fechando = false;
    if (!pode)
        return;
    m_mostrado = false;
    QDialog::done(r);
}

bool TpFrmLaudo::guarda(TTable* tabela, int linha, const std::function<void()>& operacao)
{
    return GuardaLaudo(tabela, kUnidade, linha, operacao);
}

// ---------------------------------------------------------------------------------------------
// The page and its scrolling

void TpFrmLaudo::AjustaLarguraDaPagina(int mm)
{
    TDBRichEditZAV* texto = ui->pDBRichEditLaudo;
    const float pixelsPorMm = float(texto->logicalDpiX()) / 25.4f;
    // Lines break where they break on the printed page. The width comes before the mode (laid
    // out at the default width of 0, a text takes a line for every character), and is not set
    // again when it is already so (each setting lays the whole text out anew).
    const int largura = int(float(mm) * pixelsPorMm);
    if (texto->lineWrapColumnOrWidth() != largura)
        texto->setLineWrapColumnOrWidth(largura);
    texto->setLineWrapMode(QTextEdit::FixedPixelWidth);
    texto->resize(int(float(mm) * pixelsPorMm * 1.5f + 0.5f), texto->height());
    ui->pScrollBarHoriz->setValue(0);
    pPanelTextoResize();
}

void TpFrmLaudo::pPanelTextoResize()
{
    TDBRichEditZAV* texto = ui->pDBRichEditLaudo;
    const int altura = std::max(0, ui->pPanelTexto->height() - kBorda);
    texto->setGeometry(kMargemEsquerda - ui->pScrollBarHoriz->value(), kBorda, texto->width(), altura);
    ui->pPanelBordaLaudo->setGeometry(texto->x() - kBorda, 0, texto->width() + 2 * kBorda, altura + 2 * kBorda);
    const int maximo = texto->width() - ui->pPanelTexto->width() + 60;
    ui->pScrollBarHoriz->setRange(0, std::max(0, maximo));
    ui->pScrollBarHoriz->setPageStep(std::max(1, ui->pPanelTexto->width()));
    ui->pScrollBarHoriz->setSingleStep(20);
    AtualizaRolagem();
}

void TpFrmLaudo::pScrollBarHorizScroll()
{
    TDBRichEditZAV* texto = ui->pDBRichEditLaudo;
    texto->move(kMargemEsquerda - ui->pScrollBarHoriz->value(), texto->y());
    ui->pPanelBordaLaudo->move(texto->x() - kBorda, ui->pPanelBordaLaudo->y());
}

void TpFrmLaudo::pScrollBarVertScroll()
{
    ui->pDBRichEditLaudo->verticalScrollBar()->setValue(ui->pScrollBarVert->value());
}

void TpFrmLaudo::AtualizaRolagem()
{
    TDBRichEditZAV* texto = ui->pDBRichEditLaudo;
    QTextCursor inicio = texto->textCursor();
    inicio.setPosition(inicio.selectionStart());
    const int x = texto->cursorRect(inicio).left() + texto->viewport()->x();
    QScrollBar* barra = ui->pScrollBarHoriz;
    const int p = barra->value();
    const int w = ui->pPanelTexto->width();
    int alvo = p;
    if (x > w + p - 90)
        alvo = x + 60 - w;
    else if (x < p + 30)
        alvo = x - 30;
    if (alvo != p)
        barra->setValue(std::clamp(alvo, 0, barra->maximum()));
    const QScrollBar* interna = texto->verticalScrollBar();
    ui->pScrollBarVert->setRange(interna->minimum(), interna->maximum());
    ui->pScrollBarVert->setValue(interna->value());
}

void TpFrmLaudo::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (ui->pGroupBoxArvore->width() > width() - 20)
        ui->pGroupBoxArvore->setFixedWidth(std::max(10, width() - 20));
}

// ---------------------------------------------------------------------------------------------
// Formatting

void TpFrmLaudo::pDBRichEditLaudoChange()
{
    if (!m_ligaChange)
        return;
    if (ui->pDBRichEditLaudo->Modified())
        habilitaSalvar(true);
    AtualizaRolagem();
}

void TpFrmLaudo::pDBRichEditLaudoSelectionChange()
{
    m_formato->Sincroniza();
    const bool selecao = ui->pDBRichEditLaudo->textCursor().hasSelection();
    ui->pMenuRecortar->setEnabled(selecao);
    ui->pMenuCopiar->setEnabled(selecao);
    ui->pMenuColar->setEnabled(ui->pDBRichEditLaudo->canPaste());
    AtualizaRolagem();
}

void TpFrmLaudo::pMenuFonteClick()
{
    // A font chosen counts as a change of the comments even at a bare caret.
    if (m_formato->EscolheFonte(this))
        habilitaSalvar(true);
}

void TpFrmLaudo::pMenuEditarPopup()
{
    ui->pMenuDesfazer->setEnabled(ui->pDBRichEditLaudo->document()->isUndoAvailable());
}

void TpFrmLaudo::pMenuExcluirClick()
{
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(ui->pDBRichEditLaudo, &tecla);
}

// ---------------------------------------------------------------------------------------------
// Window behaviour

bool TpFrmLaudo::event(QEvent* e)
{
    // The hints of the tool bar and the menus, in their long form, on the status bar.
    if (e->type() == QEvent::StatusTip) {
        ui->pStatusBar->showMessage(static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    return QDialog::event(e);
}

void TpFrmLaudo::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        if (m_mostrado)
            setWindowTitle(Traduz(QStringLiteral("Comentários - ")) + m_nomeAvaliado);
    }
    QDialog::changeEvent(e);
}

bool TpFrmLaudo::eventFilter(QObject* alvo, QEvent* e)
{
    if (alvo == ui->pGroupBoxArvore) {
        arrastaDivisor(alvo, e);
    } else if (alvo == ui->pPanelTexto) {
        if (e->type() == QEvent::Resize)
            pPanelTextoResize();
    } else if (alvo == ui->pDBRichEditLaudo) {
        if (e->type() == QEvent::KeyRelease) {
            const int tecla = static_cast<QKeyEvent*>(e)->key();
            if (tecla == Qt::Key_Home || tecla == Qt::Key_End)
                pScrollBarHorizScroll();
        }
    } else if (alvo == ui->pArvoreFrases) {
        if (tecladoDaArvore(e))
            return true;
    } else if (arrasteDeFrase(alvo, e)) {
        return true;
    }
    return QDialog::eventFilter(alvo, e);
}

// The tree's box is widened or narrowed by dragging its right edge.
void TpFrmLaudo::arrastaDivisor(QObject*, QEvent* e)
{
    QWidget* caixa = ui->pGroupBoxArvore;
    const auto naBorda = [caixa](const QMouseEvent* m) { return m->position().x() >= caixa->width() - 4; };
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        const auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::LeftButton && naBorda(m))
            m_divisor = true;
        break;
    }
    case QEvent::MouseMove: {
        const auto* m = static_cast<QMouseEvent*>(e);
        if (m_divisor) {
            const int largura = std::clamp(int(m->position().x()), 10, std::max(10, width() - 20));
            caixa->setFixedWidth(largura);
        } else if (naBorda(m)) {
            caixa->setCursor(Qt::SplitHCursor);
        } else {
            caixa->unsetCursor();
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        m_divisor = false;
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// The tool bar's place, kept in the settings

void TpFrmLaudo::carregaLayoutDaBarra()
{
    try {
        TRegistry reg;
        if (!reg.OpenKey(kLaudo, false) || !reg.ValueExists(QStringLiteral("Barras")))
            return;
        m_dock->restoreState(QByteArray::fromBase64(reg.ReadString(QStringLiteral("Barras")).toLatin1()));
    } catch (const Exception&) {
        // A layout that cannot be read leaves the tool bar where it was designed.
    }
}

void TpFrmLaudo::salvaLayoutDaBarra()
{
    try {
        TRegistry reg;
        if (!reg.OpenKey(kLaudo, true))
            return;
        reg.WriteString(QStringLiteral("Barras"), QString::fromLatin1(m_dock->saveState().toBase64()));
        reg.CloseKey();
    } catch (const Exception&) {
        // Only the tool bar's place is lost.
    }
}
