/*
 * A dialog for editing the data module's formula and parameter tables. The three tabs filter the
 * formula list by kind. A formula's expression is built by appending tokens from the keypad
 * buttons, from typed keys or from the chosen parameter's code, and it is shown with parameter
 * names in place of codes. The test feeds the expression to a math parser, which asks the user
 * once for each parameter value. Every dataset step that can fail goes through guarda. FormShow
 * runs on show and FormClose in done; between them the focus handler posts the row being left and
 * switches the data module's insert gates.
 */
#include "frmEditorDeFormulas.h"
#include "ui_frmEditorDeFormulas.h"

#include "Application.h"
#include "ArquivoSeguro.h"
#include "DBEdit.h"
#include "DBGridZAV.h"
#include "DBImage.h"
#include "DataModuleKelvanu.h"
#include "DialogoDeArquivo.h"
#include "ExpressaoFormula.h"
#include "Formats.h"
#include "FrmMsgAcrescentarFormula.h"
#include "GuardaDoModulo.h"
#include "MessageService.h"
#include "Parser.h"
#include "frmTesteDoProtocolo.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTabBar>

TpFrmEditorDeFormulas* pFrmEditorDeFormulas = nullptr;

namespace {

// Unit name passed to GuardaDoModulo with each guarded step.
const QString kUnidade = QStringLiteral("frmEditorDeFormulas");
const QString kColetaDeDados = QStringLiteral("Coleta de Dados");
// The sum ends in "*0", so the formula's result is zero whatever values its parameter codes get.
const QString kExpressaoColeta =
    QStringLiteral("(lVAR15l+lVAR37l+lVAR18l+lVAR19l+lVAR16l+lVAR17l+lVAR86l+lVAR20l+lVAR25l+lVAR26l+lVAR55l+lVAR57l+lVAR51l)*0");
// Largest expression length AcrescentaNaExpressao accepts; the warning text repeats the number.
constexpr int kTamanhoDaExpressao = 240;


} // namespace

// ---------------------------------------------------------------------------------------------
// Creation

TpFrmEditorDeFormulas::TpFrmEditorDeFormulas(QWidget* owner)
    : QDialog(owner), ui(std::make_unique<Ui::TpFrmEditorDeFormulas>())
{
    ui->setupUi(this);
    // Fixed-size dialog without the context-help button.
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    pBotaoOk = ui->pBotaoOk;
    pMathParserTeste = new TMathParser(this);
    pMathParserTeste->setObjectName(QStringLiteral("pMathParserTeste"));
    pOpenPictureDialog = DialogoDeArquivo(this, "pOpenPictureDialog", QStringLiteral("JPEG (*.jpg *.jpeg)"), QFileDialog::AcceptOpen);
    pSavePictureDialog = DialogoDeArquivo(this, "pSavePictureDialog", QStringLiteral("JPEG (*.jpg *.jpeg)"), QFileDialog::AcceptSave);
    pSavePictureDialog->setDefaultSuffix(QStringLiteral("jpg"));
    // Hidden edit bound to the formula name; its textChanged, connected below, signals that the
    // current formula's name on screen changed.
    ui->pDBEditNavProtocolos->hide();

    QTabBar* abas = ui->pTabControlFormulas;
    abas->addTab(tr("Percentual de Gordura"));
    abas->addTab(tr("Peso Ósseo"));
    abas->addTab(tr("Peso Residual"));
    // A tab strip keeps its height however little room the page leaves.
    abas->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    abas->setMinimumHeight(abas->sizeHint().height());

    // With no data module the grids stay unbound, and every handler below returns early.
    if (TpDataModule* dm = pDataModule) {
        ui->pDBGridFormulas->SetDataSource(dm->pDataSourceFormulas);
        ui->pDBGridParametros->SetDataSource(dm->pDataSourceVariaveis);
        ui->pDBGridVariaveis->SetDataSource(dm->pDataSourceVariaveis);
        ui->pDBJPEGImage->SetDataSource(dm->pDataSourceVariaveis);
        ui->pDBJPEGImage->SetDataField(QStringLiteral("Imagem"));
        ui->pDBEditNavProtocolos->SetDataSource(dm->pDataSourceFormulas);
        ui->pDBEditNavProtocolos->SetDataField(QStringLiteral("Nome"));
    }
    ui->pDBGridFormulas->SetColunas({{QStringLiteral("Nome"), Traduz(QStringLiteral("Nome")), 280},
                                     {QStringLiteral("Sexo"), Traduz(QStringLiteral("Sexo")), 90},
                                     {QStringLiteral("Individuo"), QString(), 100},
                                     {QStringLiteral("IdadeMinima"), QString(), 100},
                                     {QStringLiteral("IdadeMaxima"), QString(), 100}});
    // Column 1 (Sexo) is edited by choosing from a list.
    ui->pDBGridFormulas->setItemDelegateForColumn(1, new TDelegadoLista(ui->pDBGridFormulas, [] {
        return QStringList{Traduz(QStringLiteral("Ambos")), Traduz(QStringLiteral("Masculino")), Traduz(QStringLiteral("Feminino"))};
    }));
    ui->pDBGridFormulas->setItemDelegateForColumn(2, new TDelegadoLista(ui->pDBGridFormulas, [] {
        return QStringList{Traduz(QStringLiteral("Todos")), Traduz(QString::fromUtf8("Sedentário")), Traduz(QStringLiteral("Ativo")),
                           Traduz(QStringLiteral("Atleta"))};
    }));
    ui->pDBGridParametros->SetColunas({{QStringLiteral("Nome"), Traduz(QStringLiteral("Nome")), 225, true}});
    // The parameter grid is read only; a double click or Enter appends the current parameter's
    // code to the expression.
    ui->pDBGridParametros->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // This grid and the parameter grid both use pDataSourceVariaveis, so they show and move over
    // the same rows.
    ui->pDBGridVariaveis->SetColunas({{QStringLiteral("Nome"), Traduz(QStringLiteral("Nome")), 220}, {QStringLiteral("Tipo"), tr("Perímetro"), 80}});
    ui->pDBGridVariaveis->setItemDelegateForColumn(1, new TDelegadoLista(ui->pDBGridVariaveis, [] {
        return QStringList{Traduz(QStringLiteral("Sim")), Traduz(QString::fromUtf8("Não"))};
    }));
    for (TDBGridZAV* g : {ui->pDBGridFormulas, ui->pDBGridParametros, ui->pDBGridVariaveis})
        g->verticalHeader()->hide();

    // Screen density: the columns of the three grids.
    if (const QScreen* tela = QGuiApplication::primaryScreen()) {
        const double dpi = tela->logicalDotsPerInch();
        // Widths are scaled only when the rounded density is not 96; e.g. at 120 dpi the 280-wide
        // Nome column becomes 280*120/96 = 350.
        if (std::lround(dpi) != 96)
            for (TDBGridZAV* g : {ui->pDBGridFormulas, ui->pDBGridParametros, ui->pDBGridVariaveis})
                for (int c = 0; c < g->ColumnCount(); ++c)
                    g->setColumnWidth(c, int(g->columnWidth(c) * dpi / 96));
    }

    // OK goes through done, so FormClose posts any pending formula and parameter rows.
    connect(pBotaoOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    // Buttons are wired by object name; the rest of the keypad layout's buttons append their
    // caption's token, and buttons outside the layout with other names get no handler here.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        const QString nome = b->objectName();
        if (nome == QLatin1String("pBotaoCE"))
            connect(b, &QPushButton::clicked, this, &TpFrmEditorDeFormulas::pBotaoCEClick);
        else if (nome == QLatin1String("pBotaoC"))
            connect(b, &QPushButton::clicked, this, &TpFrmEditorDeFormulas::pBotaoCClick);
        else if (nome == QLatin1String("pBotaoCalc"))
            connect(b, &QPushButton::clicked, this, &TpFrmEditorDeFormulas::pBotaoCalcClick);
        else if (ui->pLayoutTeclado->indexOf(b) >= 0)
            connect(b, &QPushButton::clicked, this, &TpFrmEditorDeFormulas::pBotaoTeclaClick);
    }
    connect(ui->pBotaoNovoProtocolo, &QPushButton::clicked, this, &TpFrmEditorDeFormulas::pBotaoNovoProtocoloClick);
    connect(ui->pBotaoExcluirProtocolo, &QPushButton::clicked, this, &TpFrmEditorDeFormulas::pBotaoExcluirProtocoloClick);
    connect(ui->pBotaoDica, &QPushButton::clicked, this, &TpFrmEditorDeFormulas::pBotaoDicaClick);
    connect(ui->pBotaoIncluirParametro, &QPushButton::clicked, this, &TpFrmEditorDeFormulas::pBotaoIncluirParametroClick);
    connect(ui->pBotaoExcluirParametro, &QPushButton::clicked, this, &TpFrmEditorDeFormulas::pBotaoExcluirParametroClick);
    connect(ui->pBotaoAlterarImagem, &QPushButton::clicked, this, &TpFrmEditorDeFormulas::pBotaoAlterarImagemClick);
    connect(ui->pBotaoExcluirImagem, &QPushButton::clicked, this, &TpFrmEditorDeFormulas::pBotaoExcluirImagemClick);
    connect(ui->pBotaoSalvarImagem, &QPushButton::clicked, this, &TpFrmEditorDeFormulas::pBotaoSalvarImagemClick);
    connect(ui->pDBGridParametros, &QAbstractItemView::doubleClicked, this, &TpFrmEditorDeFormulas::pDBGridParametrosDblClick);
    connect(ui->pTabControlFormulas, &QTabBar::currentChanged, this, &TpFrmEditorDeFormulas::pTabControlFormulasChange);
    connect(ui->pPageControlEditor, &QTabWidget::currentChanged, this, &TpFrmEditorDeFormulas::paginaMudou);
    // The expression follows the current formula while the user moves in the formula grid.
    connect(ui->pDBEditNavProtocolos, &QLineEdit::textChanged, this, [this] {
        // Only while shown and while the focus is inside the formula grid, that is when the user
        // moves there; other changes redisplay the expression themselves.
        if (m_mostrado && dentro(QApplication::focusWidget(), ui->pDBGridFormulas))
            MostraExpressao();
    });
    // Leaving a grid writes its row here, where a failure is told and handled, in place of the
    // grids' own writing.
    for (TDBGridZAV* g : {ui->pDBGridFormulas, ui->pDBGridVariaveis})
        disconnect(qApp, &QApplication::focusChanged, g, nullptr);
    // Receives every focus change in the application; focoMudou filters by the grids involved.
    connect(qApp, &QApplication::focusChanged, this, &TpFrmEditorDeFormulas::focoMudou);
    // Key presses on the parameter grid then pass through eventFilter.
    ui->pDBGridParametros->installEventFilter(this);
}

TpFrmEditorDeFormulas::~TpFrmEditorDeFormulas()
{
    // Stops the application-wide hooks first, so no focus or key event reaches a half-destroyed
    // form.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    qApp->removeEventFilter(this);
    // A form destroyed while shown is closed as cancelled: pending edits are cancelled and the
    // data module's flags are reset.
    if (m_mostrado)
        FormClose(mrCancel);
    // The global is cleared only when it still points at this form.
    if (pFrmEditorDeFormulas == this)
        pFrmEditorDeFormulas = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Helpers

template<typename F> bool TpFrmEditorDeFormulas::guarda(TDataSet* tabela, int linha, F&& operacao)
{
    // A row another workstation wrote meanwhile: the rows are shown as stored now.
    return GuardaDoModulo(this, tabela, kUnidade, linha, std::forward<F>(operacao), [tabela] {
        // Recovery for a failed step: drops the pending edit and rereads the rows. Its own
        // exceptions are swallowed so the recovery never throws.
        try {
            if (tabela->Active()) {
                tabela->Cancel();
                tabela->Refresh();
            }
        } catch (const Exception&) {
        }
    });
}

// True when w is de or lies inside it; false for a null w.
bool TpFrmEditorDeFormulas::dentro(const QWidget* w, const QWidget* de) const
{
    return w && (w == de || de->isAncestorOf(w));
}

bool TpFrmEditorDeFormulas::temFormula() const
{
    const TTable* f = pDataModule ? pDataModule->pTableFormulas : nullptr;
    // An empty table still counts while a row is being inserted, so an appended but unposted row
    // can be edited.
    return f && f->Active() && (!f->IsEmpty() || f->State() == TDataSetState::dsInsert);
}

QString TpFrmEditorDeFormulas::expressao() const
{
    // Empty when there is no formula, so callers need no separate check.
    return temFormula() ? pDataModule->pTableFormulas->FieldByName(QStringLiteral("Expressao"))->AsString() : QString();
}

bool TpFrmEditorDeFormulas::postaFormula()
{
    TTable* f = pDataModule->pTableFormulas;
    // Posts only when EmEdicao reports the table in edit; otherwise returns true and does nothing.
    return !EmEdicao(f) || guarda(f, __LINE__, [f] { f->Post(); });
}

bool TpFrmEditorDeFormulas::postaParametro()
{
    TTable* v = pDataModule->pTableVariaveis;
    return !EmEdicao(v) || guarda(v, __LINE__, [v] { v->Post(); });
}

// Each step is guarded on its own, so a failure stops the sequence there and returns false. The
// pending row is posted first so Edit starts from a stored row. Ends by redisplaying the
// expression.
bool TpFrmEditorDeFormulas::gravaExpressao(const QString& texto)
{
    TTable* f = pDataModule->pTableFormulas;
    if (!postaFormula())
        return false;
    if (!guarda(f, __LINE__, [f] { f->Edit(); }))
        return false;
    if (!guarda(f, __LINE__, [&] { f->FieldByName(QStringLiteral("Expressao"))->SetAsString(texto); }))
        return false;
    if (!guarda(f, __LINE__, [f] { f->Post(); }))
        return false;
    MostraExpressao();
    return true;
}

// The filter is the tab index, 0..2, matched against Tipo; a failure is told by guarda and
// otherwise ignored.
void TpFrmEditorDeFormulas::filtraFormulas(int tipo)
{
    TTable* f = pDataModule->pTableFormulas;
    guarda(f, __LINE__, [&] {
        f->SetFilter(QStringLiteral("Tipo=%1").arg(tipo));
        f->SetFiltered(true);
        f->Refresh();
    });
}

// ---------------------------------------------------------------------------------------------
// The expression

void TpFrmEditorDeFormulas::MostraExpressao()
{
    TpDataModule* dm = pDataModule;
    if (!dm)
        return;
    TTable* variaveis = dm->pTableVariaveis;
    QStringList faltando;
    const QString texto = ExpressaoFormula::Mostra(
        expressao(),
        [variaveis](const QString& codigo) -> std::optional<QString> {
            if (!variaveis->Active())
                return std::nullopt;
            const QVariant nome = variaveis->Lookup(QStringLiteral("Codigo"), {codigo}, QStringLiteral("Nome"));
            if (!nome.isValid())
                return std::nullopt;
            return nome.toString();
        },
        &faltando);
    // One warning per code that has no parameter.
    for (const QString& codigo : faltando)
        MessageService::Show(Traduz(QStringLiteral("Parâmetro não encontrado!\n\nCódigo: ")) + codigo, Traduz(QStringLiteral("Atenção!")),
                             MB_OK | MB_ICONWARNING, this);
    ui->pMemoExpressao->setPlainText(texto);
    // Cursor at the end, where the next token is appended.
    ui->pMemoExpressao->moveCursor(QTextCursor::End);
}

void TpFrmEditorDeFormulas::AcrescentaNaExpressao(const QString& token)
{
    if (!pDataModule || !temFormula())
        return;
    // A pending edit is posted first, so the length check reads the stored expression.
    if (!postaFormula())
        return;
    const QString texto = expressao() + token;
    // The whole token is refused when the result would pass 240: a 3-character token fits after
    // 237 characters (240) but not after 238 (241).
    if (texto.size() > kTamanhoDaExpressao) {
        // The field holds no more: a token cut short would spoil the formula.
        MessageService::Show(Traduz(QStringLiteral("A fórmula atingiu o tamanho máximo de 240 caracteres.")),
                             Traduz(QStringLiteral("Atenção!")), MB_OK | MB_ICONWARNING, this);
        return;
    }
    gravaExpressao(texto);
}

void TpFrmEditorDeFormulas::pBotaoTeclaClick()
{
    // Works only as a button's slot; a direct call has no button sender and returns.
    auto* b = qobject_cast<QPushButton*>(sender());
    if (!b)
        return;
    // The caption without its accelerator mark.
    AcrescentaNaExpressao(ExpressaoFormula::TokenDaTecla(b->text().remove(QLatin1Char('&'))));
}

// Also reached by Backspace through eventFilter. Removes the last token as
// ExpressaoFormula::SemUltimoToken sees it; an empty expression is left alone.
void TpFrmEditorDeFormulas::pBotaoCEClick()
{
    if (!pDataModule || !temFormula())
        return;
    const QString texto = expressao();
    if (texto.isEmpty())
        return;
    gravaExpressao(ExpressaoFormula::SemUltimoToken(texto));
}

void TpFrmEditorDeFormulas::pBotaoCClick()
{
    if (!pDataModule || !temFormula())
        return;
    const QString texto = expressao();
    // Confirmation is asked only when there is something to erase.
    if (!texto.isEmpty()) {
        const QString nome = pDataModule->pTableFormulas->FieldByName(QStringLiteral("Nome"))->AsString();
        if (MessageService::Show(Traduz(QStringLiteral("Deseja excluir o conteúdo do protocolo\n\n")) + nome + QStringLiteral(" ?"),
                                 Traduz(QStringLiteral("Atenção!")), MB_OKCANCEL | MB_ICONQUESTION, this) != mrOk)
            return;
    }
    gravaExpressao(QString());
}

void TpFrmEditorDeFormulas::pDBGridParametrosDblClick()
{
    TTable* v = pDataModule ? pDataModule->pTableVariaveis : nullptr;
    // Nothing happens with no current parameter.
    if (!v || !v->Active() || v->IsEmpty())
        return;
    AcrescentaNaExpressao(v->FieldByName(QStringLiteral("Codigo"))->AsString());
}

// ---------------------------------------------------------------------------------------------
// The test

void TpFrmEditorDeFormulas::pBotaoCalcClick()
{
    TpDataModule* dm = pDataModule;
    if (!dm || !temFormula())
        return;
    TTable* variaveis = dm->pTableVariaveis;
    TTable* formulas = dm->pTableFormulas;
    // ValoresDoTeste holds flat name,value pairs from this test only.
    ValoresDoTeste.clear();
    m_testeAbandonado = false;
    const QString texto = expressao();
    const QString nomeDaFormula = formulas->FieldByName(QStringLiteral("Nome"))->AsString();

    TpFrmTesteDoProtocolo prompt(this);
    // The global points at the stack prompt only during this method and is cleared before the
    // prompt dies.
    pFrmTesteDoProtocolo = &prompt;
    // Called for each variable the parser meets. After the user abandons, it returns without
    // setting achou, so the parse fails without more prompts.
    pMathParserTeste->OnGetVar = [&](TMathParser*, const QString& nome, double& valor, bool& achou) {
        if (m_testeAbandonado)
            return;
        const QVariant parametro =
            variaveis->Active() ? variaveis->Lookup(QStringLiteral("Codigo"), {nome}, QStringLiteral("Nome")) : QVariant();
        // A code with no parameter is reported and left unresolved.
        if (!parametro.isValid()) {
            MessageService::Show(Traduz(QStringLiteral("Parâmetro não encontrado!\n\nCódigo: ")) + nome, Traduz(QStringLiteral("Atenção!")),
                                 MB_OK | MB_ICONWARNING, this);
            return;
        }
        const qsizetype i = ValoresDoTeste.indexOf(nome);
        // A name is a key only at an even index. E.g. with {"A","1.5","B","2"}, "B" is found at 2
        // and takes 2 from index 3; an odd index is a value whose text equals the name.
        if (i >= 0 && i % 2 == 0 && i + 1 < ValoresDoTeste.size()) {
            valor = StrToFloat(ValoresDoTeste[i + 1]);
            achou = true;
            return;
        }
        // Asked once per test: the value typed stays for the code's other places.
        prompt.pLabelMensagem->setText(Traduz(QStringLiteral("Por favor, digite o valor do parâmetro")));
        prompt.pLabelNomeDoParametro->setText(parametro.toString());
        prompt.pEditValor->clear();
        // Repeats until the text converts or the user leaves the prompt, which abandons the whole
        // test.
        while (true) {
            if (MessageService::Exec(&prompt) != mrOk) {
                m_testeAbandonado = true;
                return;
            }
            try {
                valor = StrToFloat(prompt.pEditValor->text());
                break;
            } catch (const Exception&) {
                MessageService::Show(Traduz(QStringLiteral("Valor informado inválido.")), Traduz(QStringLiteral("Atenção!")),
                                     MB_OK | MB_ICONWARNING, this);
            }
        }
        ValoresDoTeste << nome << FloatToStr(valor);
        achou = true;
    };
    bool erroDeSintaxe = false;
    // A syntax error only sets a flag here; the message comes after the parse.
    pMathParserTeste->OnParseError = [&](TMathParser*, int) { erroDeSintaxe = true; };
    pMathParserTeste->setParseString(texto);
    pMathParserTeste->Parse();
    // Both callbacks capture locals by reference (the prompt, the flag), so they are removed
    // before those locals go.
    pMathParserTeste->OnGetVar = nullptr;
    pMathParserTeste->OnParseError = nullptr;

    // Checked in this order: abandoned or blank first, then syntax, then a failed evaluation; only
    // a clean parse shows a result.
    if (m_testeAbandonado || texto.trimmed().isEmpty()) {
        // Abandoned, or nothing to test: nothing more is said.
    } else if (erroDeSintaxe) {
        MessageService::Show(Traduz(QStringLiteral("Erro de sintaxe na expressão!")), Traduz(QStringLiteral("Atenção!")),
                             MB_OK | MB_ICONWARNING, this);
    } else if (pMathParserTeste->ParseFailed) {
        // A division by zero, the logarithm of a negative number: the values give no result.
        MessageService::Show(Traduz(QStringLiteral("Não há resultado para a fórmula com os valores informados.")),
                             Traduz(QStringLiteral("Atenção!")), MB_OK | MB_ICONWARNING, this);
    } else {
        prompt.pLabelMensagem->setText(Traduz(QStringLiteral("Valor encontrado para a equação")));
        prompt.pLabelNomeDoParametro->setText(nomeDaFormula);
        // The result is shown in the same prompt, in its value box.
        prompt.pEditValor->setText(FloatToStr(pMathParserTeste->ResultValue));
        MessageService::Exec(&prompt);
    }
    pFrmTesteDoProtocolo = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Formulas

void TpFrmEditorDeFormulas::pTabControlFormulasChange(int indice)
{
    // Tab changes made before the form is shown do not filter.
    if (!m_mostrado || !pDataModule)
        return;
    // The filter cannot change while a formula row fails to post.
    if (!postaFormula()) {
        // The formula being edited stays on screen.
        const QSignalBlocker bloqueio(ui->pTabControlFormulas);
        // Signals are blocked so putting the tab back does not call this handler again.
        ui->pTabControlFormulas->setCurrentIndex(m_abaAnterior);
        return;
    }
    // Remembered for the next failed post to return to.
    m_abaAnterior = indice;
    filtraFormulas(indice);
    MostraExpressao();
}

void TpFrmEditorDeFormulas::pBotaoNovoProtocoloClick()
{
    TpDataModule* dm = pDataModule;
    if (!dm || !postaFormula())
        return;
    TTable* f = dm->pTableFormulas;
    // The insert gate opens while the formula grid does not have the focus.
    const bool gate = dm->PermiteIncluirFormula;
    // The gate is opened only for this append and restored whatever the result.
    dm->PermiteIncluirFormula = true;
    const bool ok = guarda(f, __LINE__, [&] {
        f->Append();
        // The new row takes the kind of the current tab; the max turns -1 (no tab) into 0.
        f->FieldByName(QStringLiteral("Tipo"))->SetAsInteger(std::max(0, ui->pTabControlFormulas->currentIndex()));
    });
    dm->PermiteIncluirFormula = gate;
    if (!ok)
        return;
    ui->pMemoExpressao->clear();
    TDBGridZAV* g = ui->pDBGridFormulas;
    // Selects the last grid row, taken to be the appended one, and focuses the grid.
    g->setCurrentIndex(g->model()->index(std::max(0, g->model()->rowCount() - 1), 0));
    g->setFocus(Qt::OtherFocusReason);
}

void TpFrmEditorDeFormulas::pBotaoExcluirProtocoloClick()
{
    TpDataModule* dm = pDataModule;
    if (!dm || !temFormula())
        return;
    TTable* f = dm->pTableFormulas;
    ui->pDBGridFormulas->setFocus(Qt::OtherFocusReason);
    // A row being inserted is cancelled instead of deleted.
    if (f->State() == TDataSetState::dsInsert)
        guarda(f, __LINE__, [f] { f->Cancel(); });
    else
        guarda(f, __LINE__, [f] { f->Delete(); });
    MostraExpressao();
}

void TpFrmEditorDeFormulas::pBotaoDicaClick()
{
    TpDataModule* dm = pDataModule;
    if (!dm)
        return;
    TTable* f = dm->pTableFormulas;
    TpFrmMsgAcrescentarFormula pergunta(this);
    pFrmMsgAcrescentarFormula = &pergunta;
    const int resposta = MessageService::Exec(&pergunta);
    pFrmMsgAcrescentarFormula = nullptr;
    // Only a yes whose pending row posts goes on to add the formula.
    if (resposta == mrYes && postaFormula()) {
        // Looked up among every formula, whatever kind the list shows.
        const bool filtrada = f->Filtered();
        bool existe = false;
        guarda(f, __LINE__, [&] {
            f->SetFiltered(false);
            existe = f->Lookup(QStringLiteral("Nome"), {kColetaDeDados}, QStringLiteral("Nome")).isValid();
            f->SetFiltered(filtrada);
        });
        if (existe) {
            MessageService::Show(Traduz(QStringLiteral("Fórmula 'Coleta de Dados' já existe!")), Traduz(QStringLiteral("Operação cancelada")),
                                 MB_OK | MB_ICONERROR, this);
        } else {
            const bool gate = dm->PermiteIncluirFormula;
            dm->PermiteIncluirFormula = true;
            // Not guarded: a failure removes the new row and leaves the table as it is.
            try {
                f->Append();
                f->FieldByName(QStringLiteral("Nome"))->SetAsString(kColetaDeDados);
                // Kind 0, so the row is listed under the first tab.
                f->FieldByName(QStringLiteral("Tipo"))->SetAsInteger(0);
                f->FieldByName(QStringLiteral("Expressao"))->SetAsString(kExpressaoColeta);
                f->FieldByName(QStringLiteral("Sexo"))->SetAsString(QStringLiteral("Ambos"));
                f->FieldByName(QStringLiteral("Individuo"))->SetAsString(QStringLiteral("Todos"));
                f->FieldByName(QStringLiteral("IdadeMinima"))->SetAsInteger(0);
                f->FieldByName(QStringLiteral("IdadeMaxima"))->SetAsInteger(100);
                f->Post();
            } catch (const Exception&) {
                // The table's own rules told what went wrong; the new row goes.
                try {
                    if (EmEdicao(f))
                        f->Cancel();
                } catch (const Exception&) {
                }
            }
            dm->PermiteIncluirFormula = gate;
        }
    }
    ui->pDBGridFormulas->setFocus(Qt::OtherFocusReason);
    MostraExpressao();
}

// ---------------------------------------------------------------------------------------------
// Parameters

bool TpFrmEditorDeFormulas::imagemVazia() const
{
    const TTable* v = pDataModule ? pDataModule->pTableVariaveis : nullptr;
    // Empty also when there is no data module, no open table or no current row.
    return !v || !v->Active() || v->IsEmpty() || v->FieldByName(QStringLiteral("Imagem"))->IsNull();
}

void TpFrmEditorDeFormulas::pBotaoIncluirParametroClick()
{
    TpDataModule* dm = pDataModule;
    // A pending parameter must post before a new one is appended.
    if (!dm || !postaParametro())
        return;
    TTable* v = dm->pTableVariaveis;
    if (!guarda(v, __LINE__, [v] { v->Append(); }))
        return;
    TDBGridZAV* g = ui->pDBGridVariaveis;
    // Selects the last grid row, taken to be the appended one.
    g->setCurrentIndex(g->model()->index(std::max(0, g->model()->rowCount() - 1), 0));
    g->setFocus(Qt::OtherFocusReason);
}

void TpFrmEditorDeFormulas::pBotaoExcluirParametroClick()
{
    TpDataModule* dm = pDataModule;
    if (!dm)
        return;
    TTable* v = dm->pTableVariaveis;
    // A row being inserted is cancelled; otherwise the current row is deleted, and nothing happens
    // on an empty table.
    if (v->State() == TDataSetState::dsInsert)
        guarda(v, __LINE__, [v] { v->Cancel(); });
    else if (v->Active() && !v->IsEmpty())
        guarda(v, __LINE__, [v] { v->Delete(); });
    ui->pDBGridVariaveis->setFocus(Qt::OtherFocusReason);
}

void TpFrmEditorDeFormulas::pBotaoAlterarImagemClick()
{
    TpDataModule* dm = pDataModule;
    // A cancelled dialog or no selected file changes nothing.
    if (!dm || MessageService::Exec(pOpenPictureDialog) != mrOk || pOpenPictureDialog->selectedFiles().isEmpty())
        return;
    TTable* v = dm->pTableVariaveis;
    // Needs a current parameter or one being inserted.
    if (!v->Active() || (v->IsEmpty() && v->State() != TDataSetState::dsInsert))
        return;
    // A file that cannot be read, or is no JPEG picture, changes nothing. A pipe, a device or a
    // huge file is not read at all, and the user is told why.
    const QString arquivo = pOpenPictureDialog->selectedFiles().constFirst();
    QByteArray bytes;
    TErroDeArquivo erro;
    // The read is capped at kMaiorFiguraEscolhida bytes; a failure of kind Sistema is not reported
    // here.
    if (!LeArquivoEscolhido(arquivo, kMaiorFiguraEscolhida, &bytes, &erro)) {
        if (erro.Falha != TFalhaDeArquivo::Sistema)
            MessageService::Show(DescricaoDaFalha(arquivo, erro, Traduz), Traduz(QStringLiteral("Atenção!")), MB_OK | MB_ICONERROR, this);
        return;
    }
    QBuffer leitura(&bytes);
    QImageReader leitor(&leitura);
    // The format is detected from the bytes, not the file name, and the picture must also decode.
    if (leitor.format() != "jpeg" || leitor.read().isNull())
        return;
    try {
        if (!EmEdicao(v))
            v->Edit();
        TField* imagem = v->FieldByName(QStringLiteral("Imagem"));
        // The field is cleared before the new bytes are set; on any failure the edit is cancelled
        // and the old picture stays.
        imagem->Clear();
        imagem->SetAsBytes(bytes);
        v->Post();
    } catch (const Exception&) {
        try {
            if (EmEdicao(v))
                v->Cancel();
        } catch (const Exception&) {
        }
    }
}

void TpFrmEditorDeFormulas::pBotaoExcluirImagemClick()
{
    if (imagemVazia())
        return;
    // Confirmed before the picture is cleared.
    if (MessageService::Show(Traduz(QStringLiteral("Deseja excluir a foto atual?")), Traduz(QStringLiteral("Atenção!")),
                             MB_YESNO | MB_ICONQUESTION, this) != mrYes)
        return;
    TTable* v = pDataModule->pTableVariaveis;
    guarda(v, __LINE__, [v] {
        if (!EmEdicao(v))
            v->Edit();
        v->FieldByName(QStringLiteral("Imagem"))->Clear();
        v->Post();
    });
}

void TpFrmEditorDeFormulas::pBotaoSalvarImagemClick()
{
    if (imagemVazia())
        return;
    if (MessageService::Exec(pSavePictureDialog) != mrOk || pSavePictureDialog->selectedFiles().isEmpty())
        return;
    // Saves the current parameter's stored bytes unchanged.
    const QByteArray bytes = pDataModule->pTableVariaveis->FieldByName(QStringLiteral("Imagem"))->AsBytes();
    // Written whole beside the name and owner-only; never through a link.
    const QString arquivo = pSavePictureDialog->selectedFiles().constFirst();
    TErroDeArquivo erro;
    if (!GravaArquivo(arquivo, bytes, &erro))
        MessageService::Show(Traduz(QStringLiteral("Não foi possível gravar a imagem no arquivo:\n")) +
                                 DescricaoDaFalha(arquivo, erro, Traduz),
                             Traduz(QStringLiteral("Erro")), MB_OK | MB_ICONERROR, this);
}

// ---------------------------------------------------------------------------------------------
// Show and close

void TpFrmEditorDeFormulas::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a show the program requests starts FormShow, and only once per showing; a spontaneous
    // show, such as one from the window system, does not.
    if (!event->spontaneous() && !m_mostrado)
        FormShow();
}

void TpFrmEditorDeFormulas::hideEvent(QHideEvent* event)
{
    // The application-wide key filter acts only while the form is visible.
    qApp->removeEventFilter(this);
    QDialog::hideEvent(event);
}

void TpFrmEditorDeFormulas::FormShow()
{
    TpDataModule* dm = pDataModule;
    if (!dm)
        return;
    m_mostrado = true;
    TTable* variaveis = dm->pTableVariaveis;
    TTable* formulas = dm->pTableFormulas;
    // Parameters are listed in name order while the editor is open; FormClose clears the index
    // again.
    guarda(variaveis, __LINE__, [variaveis] { variaveis->SetIndexName(QStringLiteral("IndiceNome")); });
    {
        // Signals are blocked so setting page and tab runs neither handler; the filter is applied
        // below.
        const QSignalBlocker paginas(ui->pPageControlEditor);
        const QSignalBlocker abas(ui->pTabControlFormulas);
        ui->pPageControlEditor->setCurrentIndex(0);
        ui->pTabControlFormulas->setCurrentIndex(0);
    }
    m_abaAnterior = 0;
    m_paginaAnterior = 0;
    // The list starts on kind 0 at its first row.
    if (formulas->Active()) {
        filtraFormulas(0);
        guarda(formulas, __LINE__, [formulas] { formulas->First(); });
    }
    MostraExpressao();
    guarda(variaveis, __LINE__, [variaveis] {
        if (variaveis->Active())
            variaveis->First();
    });
    ui->pDBGridParametros->setFocus(Qt::OtherFocusReason);
    // The formula grid takes the focus last. Through focoMudou, entering it closes the formula
    // insert gate and freezes the parameter controls.
    ui->pDBGridFormulas->setFocus(Qt::OtherFocusReason);
    ValoresDoTeste.clear();
    // The form takes the keys first while it shows.
    qApp->installEventFilter(this);
}

void TpFrmEditorDeFormulas::FormClose(int resultado)
{
    TpDataModule* dm = pDataModule;
    // Cleared first, so the focus handler stops acting during closing.
    m_mostrado = false;
    qApp->removeEventFilter(this);
    if (!dm)
        return;
    TTable* variaveis = dm->pTableVariaveis;
    TTable* formulas = dm->pTableFormulas;
    // OK posts both pending rows; the results are not checked, so a failed post is only told by
    // guarda.
    if (resultado == mrOk) {
        postaFormula();
        postaParametro();
    } else {
        if (EmEdicao(formulas))
            guarda(formulas, __LINE__, [formulas] { formulas->Cancel(); });
        // A parameter left half typed is not kept: neither a new one nor a change of one.
        if (EmEdicao(variaveis))
            guarda(variaveis, __LINE__, [variaveis] { variaveis->Cancel(); });
    }
    ValoresDoTeste.clear();
    // Pairs with the DisableControls in focoMudou, so the parameter table is never left frozen.
    if (m_parametrosDesligados) {
        variaveis->EnableControls();
        m_parametrosDesligados = false;
    }
    // Both gates return to their open state for the rest of the program.
    dm->PermiteIncluirFormula = true;
    dm->ImpedeIncluirParametro = false;
    guarda(variaveis, __LINE__, [variaveis] { variaveis->SetIndexName(QString()); });
}

void TpFrmEditorDeFormulas::done(int r)
{
    // FormClose runs once, before the dialog ends, and only while the form is shown.
    if (m_mostrado)
        FormClose(r);
    QDialog::done(r);
}

void TpFrmEditorDeFormulas::reject()
{
    // Esc and the close box cancel through done, so pending edits are dropped.
    done(mrCancel);
}

void TpFrmEditorDeFormulas::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // The tab captions are added in code, not in the ui file, so retranslateUi does not cover
        // them.
        const QStringList abas = {tr("Percentual de Gordura"), tr("Peso Ósseo"), tr("Peso Residual")};
        for (int i = 0; i < abas.size() && i < ui->pTabControlFormulas->count(); ++i)
            ui->pTabControlFormulas->setTabText(i, abas[i]);
    }
    QDialog::changeEvent(event);
}

// Page 1 holds the parameters; its post result is not checked.
void TpFrmEditorDeFormulas::paginaMudou(int pagina)
{
    // Leaving the parameters writes what was typed there.
    if (m_paginaAnterior == 1 && pagina != 1 && pDataModule)
        postaParametro();
    m_paginaAnterior = pagina;
}

// ---------------------------------------------------------------------------------------------
// Focus and keys

void TpFrmEditorDeFormulas::focoMudou(QWidget* antes, QWidget* agora)
{
    TpDataModule* dm = pDataModule;
    if (!dm || !m_mostrado)
        return;
    // Leaving and entering are told apart, so moves within the same grid change nothing.
    const bool saiFormulas = dentro(antes, ui->pDBGridFormulas) && !dentro(agora, ui->pDBGridFormulas);
    const bool entraFormulas = dentro(agora, ui->pDBGridFormulas) && !dentro(antes, ui->pDBGridFormulas);
    // The row is posted only when the focus goes to another widget; focus leaving the application
    // (agora null) posts nothing.
    if (saiFormulas && agora)
        postaFormula();
    if (dentro(antes, ui->pDBGridVariaveis) && !dentro(agora, ui->pDBGridVariaveis) && agora)
        postaParametro();
    // In the formula grid no row can be appended by keyboard, and the parameters stand still.
    if (entraFormulas) {
        // Closes the formula insert gate and freezes the parameter controls once, with
        // m_parametrosDesligados preventing a second DisableControls.
        dm->PermiteIncluirFormula = false;
        if (!m_parametrosDesligados) {
            dm->pTableVariaveis->DisableControls();
            m_parametrosDesligados = true;
        }
    } else if (saiFormulas) {
        dm->PermiteIncluirFormula = true;
        if (m_parametrosDesligados) {
            dm->pTableVariaveis->EnableControls();
            m_parametrosDesligados = false;
        }
    }
    // ImpedeIncluirParametro is set only while the parameter grid has the focus.
    const bool entraParametros = dentro(agora, ui->pDBGridParametros) && !dentro(antes, ui->pDBGridParametros);
    const bool saiParametros = dentro(antes, ui->pDBGridParametros) && !dentro(agora, ui->pDBGridParametros);
    if (entraParametros)
        dm->ImpedeIncluirParametro = true;
    else if (saiParametros)
        dm->ImpedeIncluirParametro = false;
}

bool TpFrmEditorDeFormulas::eventFilter(QObject* watched, QEvent* event)
{
    // Installed on the whole application while shown, so it sees key presses in every window.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* w = qobject_cast<QWidget*>(watched);
    // Only keys typed in this form, not in the test's prompt or a message over it.
    if (!w || w->window() != this || !m_mostrado)
        return QDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    // Enter in the parameter grid appends the current parameter's code, like a double click.
    if (dentro(w, ui->pDBGridParametros) && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
        pDBGridParametrosDblClick();
        return true;
    }
    // The other shortcuts work only on page 0 and outside the formula grid, where typing edits
    // cells.
    if (ui->pPageControlEditor->currentIndex() != 0 || dentro(w, ui->pDBGridFormulas))
        return QDialog::eventFilter(watched, event);
    // Backspace removes the last token, as CE does.
    if (k->key() == Qt::Key_Backspace) {
        pBotaoCEClick();
        return true;
    }
    const QString t = k->text();
    // Only one plain character, without Ctrl or Alt.
    if (t.size() == 1 && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const QChar c = t.at(0);
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || QStringLiteral(".()+-*/^").contains(c)) {
            AcrescentaNaExpressao(QString(c));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
