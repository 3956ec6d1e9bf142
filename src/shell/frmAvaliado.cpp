/*
 * A dialog for picking a person from the persons table, editing their data, and opening, starting
 * or deleting their evaluations, on two pages: a selection page with a search box and two grids,
 * and a data page of data-aware boxes. From FormShow to FormClose it keeps the display of the
 * per-evaluation tables disabled and replaces the persons table's AfterScroll handler with its
 * own, handing both back on close, which done and the destructor both reach. Each database step
 * runs through guarda, which reports a database failure through the data module with this file and
 * a line. Typed changes set DadosAlterados; leaving the data page, Ok and Cancel then post or
 * cancel the pending record before the dialog ends with its result code.
 */
#include "frmAvaliado.h"
#include "ui_frmAvaliado.h"

#include "Application.h"
#include "Collation.h"
#include "DBComboBox.h"
#include "DBEdit.h"
#include "DBEditImp.h"
#include "DBGridZAV.h"
#include "DataModuleKelvanu.h"
#include "FieldDataLink.h"
#include "Formats.h"
#include "GuardaDeTabela.h"
#include "MessageService.h"
#include "TransacaoPropria.h"

#include <QDesktopServices>
#include <QFocusEvent>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QUrl>

namespace {

// The exam type of this program's evaluations; a person with any exam of another type cannot be
// deleted here.
const QString kAvaliacaoFisica = QStringLiteral("Avaliação Física");

// The date a birth-date box shows, read as the field reads it (a two-digit year included), or
// an invalid date when its text is not one.
QDate dataDaCaixa(const QString& texto)
{
    // StrToDate raises on text that is not a date; the invalid date returned instead lets
    // MatriculaExiste fall back to comparing the texts.
    try {
        return StrToDate(texto.trimmed());
    } catch (const Exception&) {
        return {};
    }
}

} // namespace

TpFrmAvaliado::TpFrmAvaliado(QWidget* owner) : QDialog(owner), ui(std::make_unique<Ui::TpFrmAvaliado>())
{
    ui->setupUi(this);
    // A fixed-size dialog without the title bar's help button.
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    pPageControlAvaliado = ui->pPageControlAvaliado;
    pTabSheetSelecaoAvaliado = ui->pTabSheetSelecaoAvaliado;
    pTabSheetDadosAvaliado = ui->pTabSheetDadosAvaliado;
    pEditAvaliado = ui->pEditAvaliado;
    pDBEditDataNascimentoPacienteSelecionado = ui->pDBEditDataNascimentoPacienteSelecionado;
    pDBGridSelecaoAvaliado = ui->pDBGridSelecaoAvaliado;
    pDBGridAvaliacoes = ui->pDBGridAvaliacoes;
    pBotaoNovoAvaliado = ui->pBotaoNovoAvaliado;
    pBotaoDeletarAvaliado = ui->pBotaoDeletarAvaliado;
    pBotaoSelecionarAvaliacao = ui->pBotaoSelecionarAvaliacao;
    pBotaoDeletarAvaliacao = ui->pBotaoDeletarAvaliacao;
    pBotaoNovaAvaliacao = ui->pBotaoNovaAvaliacao;
    pDBEditAvaliadoNome = ui->pDBEditAvaliadoNome;
    pDBEditMatricula = ui->pDBEditMatricula;
    pDBEditEndereco = ui->pDBEditEndereco;
    pDBEditCidade = ui->pDBEditCidade;
    pDBEditEstado = ui->pDBEditEstado;
    pDBEditCEP = ui->pDBEditCEP;
    pDBEditFoneResidencial = ui->pDBEditFoneResidencial;
    pDBEditFoneTrabalho = ui->pDBEditFoneTrabalho;
    pDBEditDataNascimento = ui->pDBEditDataNascimento;
    pDBComboBoxSexo = ui->pDBComboBoxSexo;
    pBotaoSalvar = ui->pBotaoSalvar;
    pBotaoNovoExame = ui->pBotaoNovoExame;
    pBotaoOk = ui->pBotaoOk;
    pBotaoCancelar = ui->pBotaoCancelar;
    pBotaoAjuda = ui->pBotaoAjuda;

    // Lookup options kept by the dialog: case ignored and partial keys accepted.
    OpcoesDeBusca = loCaseInsensitive | loPartialKey;

    // Data-aware boxes on the persons table.
    TDataSource* avaliados = pDataModule ? pDataModule->pDataSourceAvaliados : nullptr;
    // The last box is bound to the same DataNascimento field as the data page's box; it alone is
    // left out of the change tracking below.
    const std::pair<TDBEdit*, const char*> caixas[] = {
        {pDBEditAvaliadoNome, "Nome"},        {pDBEditMatricula, "Matricula"},       {pDBEditEndereco, "Endereco"},
        {pDBEditCidade, "Cidade"},            {pDBEditEstado, "Estado"},             {pDBEditCEP, "CEP"},
        {pDBEditFoneResidencial, "FoneResi"}, {pDBEditFoneTrabalho, "FoneTrab"},     {pDBEditDataNascimento, "DataNascimento"},
        {pDBEditDataNascimentoPacienteSelecionado, "DataNascimento"},
    };
    for (const auto& [caixa, campo] : caixas) {
        caixa->SetDataSource(avaliados);
        caixa->SetDataField(QString::fromLatin1(campo));
        // textEdited fires only on typing, so loading a record into the boxes never marks the data
        // as changed.
        if (caixa != pDBEditDataNascimentoPacienteSelecionado)
            connect(caixa, &QLineEdit::textEdited, this, &TpFrmAvaliado::pDBEditAvaliadoNomeChange);
    }
    pDBComboBoxSexo->SetDataSource(avaliados);
    pDBComboBoxSexo->SetDataField(QStringLiteral("Sexo"));
    // activated, like textEdited, fires only on the user's choice, not when a record fills the
    // combo box.
    connect(pDBComboBoxSexo, &QComboBox::activated, this, &TpFrmAvaliado::pDBEditAvaliadoNomeChange);
    // Only a typed registration makes ValidaAvaliado look for a duplicate in the table.
    connect(pDBEditMatricula, &QLineEdit::textEdited, this, [this] { m_matriculaAlterada = true; });
    // The report's name and registration boxes, in Arial 6 points.
    AjustarCaixaImpressa(pDBEditAvaliadoNome, 287, 11, 8);
    AjustarCaixaImpressa(pDBEditMatricula, 84, 11, 8);

    // The grids: read-only, whole rows.
    for (TDBGridZAV* g : {pDBGridSelecaoAvaliado, pDBGridAvaliacoes}) {
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->verticalHeader()->hide();
    }
    // The columns are defined before the grids get their data sources; FormCreate then scales
    // their widths.
    tituloDasGrades();
    pDBGridSelecaoAvaliado->SetDataSource(avaliados);
    pDBGridAvaliacoes->SetDataSource(pDataModule ? pDataModule->pDataSourceExames : nullptr);

    // paginaMudou may switch back when the data page refuses to be left.
    connect(pPageControlAvaliado, &QTabWidget::currentChanged, this, &TpFrmAvaliado::paginaMudou);
    connect(pEditAvaliado, &QLineEdit::textEdited, this, &TpFrmAvaliado::pEditAvaliadoChange);
    // The filter catches the search box's focus-out and mouse release.
    pEditAvaliado->installEventFilter(this);
    connect(pDBGridSelecaoAvaliado, &QAbstractItemView::doubleClicked, this, &TpFrmAvaliado::pDBGridSelecaoAvaliadoDblClick);
    connect(pDBGridAvaliacoes, &QAbstractItemView::doubleClicked, this, &TpFrmAvaliado::pBotaoSelecionarAvaliacaoClick);
    connect(pBotaoNovoAvaliado, &QPushButton::clicked, this, &TpFrmAvaliado::pBotaoNovoAvaliadoClick);
    connect(pBotaoDeletarAvaliado, &QPushButton::clicked, this, &TpFrmAvaliado::pBotaoDeletarAvaliadoClick);
    connect(pBotaoSelecionarAvaliacao, &QPushButton::clicked, this, &TpFrmAvaliado::pBotaoSelecionarAvaliacaoClick);
    connect(pBotaoDeletarAvaliacao, &QPushButton::clicked, this, &TpFrmAvaliado::pBotaoDeletarAvaliacaoClick);
    connect(pBotaoNovaAvaliacao, &QPushButton::clicked, this, &TpFrmAvaliado::pBotaoNovaAvaliacaoClick);
    connect(pBotaoSalvar, &QPushButton::clicked, this, &TpFrmAvaliado::pBotaoSalvarClick);
    connect(pBotaoNovoExame, &QPushButton::clicked, this, &TpFrmAvaliado::pBotaoNovoExameClick);
    connect(pBotaoOk, &QPushButton::clicked, this, &TpFrmAvaliado::pBotaoOkClick);
    connect(pBotaoCancelar, &QPushButton::clicked, this, &TpFrmAvaliado::pBotaoCancelarClick);
    connect(pBotaoAjuda, &QPushButton::clicked, this, &TpFrmAvaliado::pBotaoAjudaClick);
    // The page being left is known from this index, since currentChanged only tells the new one.
    m_paginaAtual = pPageControlAvaliado->currentIndex();
    FormCreate();
}

TpFrmAvaliado::~TpFrmAvaliado()
{
    // A dialog destroyed while shown still hands the shared tables back as it found them.
    if (m_mostrado) {
        try {
            // A destructor must not throw, so a failure while handing the tables back is dropped.
            FormClose();
        } catch (const Exception&) {
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Helpers

template<typename F> bool TpFrmAvaliado::guarda(QObject* tabela, int linha, F&& operacao)
{
    // Here the database report's abort unwinds the caller too.
    return GuardaOperacao(this, std::forward<F>(operacao), [&](const EDatabaseError& e) {
        // Without a data module the failure goes unreported; callers read a false result as a
        // failed step.
        if (pDataModule)
            pDataModule->MostraErroBanco(e, tabela, QStringLiteral(__FILE__), linha);
    });
}

bool TpFrmAvaliado::existemAvaliados() const
{
    TTable* t = pDataModule ? pDataModule->pTableAvaliados : nullptr;
    // False without a data module, with the table closed, or with no rows.
    return t && t->Active() && !t->IsEmpty();
}

bool TpFrmAvaliado::existemAvaliacoes() const
{
    TTable* t = pDataModule ? pDataModule->pTableExames : nullptr;
    return t && t->Active() && !t->IsEmpty();
}

bool TpFrmAvaliado::emEdicao() const
{
    return EmEdicao(pDataModule ? pDataModule->pTableAvaliados : nullptr);
}

int TpFrmAvaliado::indiceDe(QWidget* pagina) const
{
    return pPageControlAvaliado->indexOf(pagina);
}

void TpFrmAvaliado::mostraAba(QWidget* pagina, bool visivel)
{
    pPageControlAvaliado->setTabVisible(indiceDe(pagina), visivel);
}

void TpFrmAvaliado::MostraPaginaDeDados(bool dados)
{
    QWidget* pagina = dados ? pTabSheetDadosAvaliado : pTabSheetSelecaoAvaliado;
    mostraAba(pagina, true);
    // With this flag set paginaMudou ignores the switch: no leave check and no page show handler,
    // which the callers run themselves when needed.
    m_voltandoPagina = true;
    pPageControlAvaliado->setCurrentWidget(pagina);
    m_voltandoPagina = false;
    // Kept by hand because paginaMudou skipped the update.
    m_paginaAtual = pPageControlAvaliado->currentIndex();
}

void TpFrmAvaliado::habilitaAvaliacoes()
{
    // The evaluation buttons and grid follow whether the exams table has rows.
    const bool tem = existemAvaliacoes();
    pBotaoSelecionarAvaliacao->setEnabled(tem);
    pBotaoDeletarAvaliacao->setEnabled(tem);
    pDBGridAvaliacoes->setEnabled(tem);
}

bool TpFrmAvaliado::escreveCaixas()
{
    // Each box writes what was typed with itself as the sender, so that a text that is not a
    // date gets the date message rather than a database failure.
    const QList<TDBEdit*> caixas{pDBEditAvaliadoNome, pDBEditMatricula, pDBEditEndereco, pDBEditCidade,
                                 pDBEditEstado, pDBEditCEP, pDBEditFoneResidencial, pDBEditFoneTrabalho,
                                 pDBEditDataNascimento};
    for (TDBEdit* c : caixas) {
        try {
            // Writes the box's text into its field of the current record, raising on text the
            // field cannot take.
            c->UpdateRecord();
        } catch (const Exception& e) {
            if (TApplication* app = Application())
                app->HandleException(c, e);
            // Focus returns to the box with the refused text; the boxes after it are not written.
            c->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    try {
        pDBComboBoxSexo->UpdateRecord();
    } catch (const Exception& e) {
        if (TApplication* app = Application())
            app->HandleException(pDBComboBoxSexo, e);
        // The combo box's failure is reported like the boxes', without moving the focus.
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Form lifecycle

void TpFrmAvaliado::FormCreate()
{
    // At 144 dpi escala is 1.5 and the name column's 239 becomes 358; both grids have two columns,
    // as tituloDasGrades sets them.
    const double escala = logicalDpiX() / 96.0;
    if (escala == 1.0)
        return;
    for (TDBGridZAV* g : {pDBGridSelecaoAvaliado, pDBGridAvaliacoes})
        for (int c = 0; c < 2; ++c)
            g->setColumnWidth(c, int(g->columnWidth(c) * escala));
}

void TpFrmAvaliado::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Once FormShow has set m_mostrado, later show events do nothing until FormClose clears it.
    if (m_mostrado)
        return;
    // The page handler runs before FormActivate, so the insert state FormActivate reads is the one
    // the page handler left.
    FormShow();
    // The active page's own show handler, as when a page becomes visible.
    if (pPageControlAvaliado->currentWidget() == pTabSheetDadosAvaliado)
        pTabSheetDadosAvaliadoShow();
    else
        pTabSheetSelecaoAvaliadoShow();
    FormActivate();
}

void TpFrmAvaliado::FormShow()
{
    // Without a data module nothing is hooked and m_mostrado stays false, so FormClose and the
    // destructor have nothing to hand back.
    if (!pDataModule)
        return;
    m_mostrado = true;
    // The module forms bound to the per-evaluation tables are not redrawn at every move here.
    m_tabelasSuspensas = {pDataModule->pTableAnamneseEx, pDataModule->pTableComposicoes, pDataModule->pTableDados,
                          pDataModule->pTablePerimetros, pDataModule->pTableResistencia, pDataModule->pTableFlexSA,
                          pDataModule->pTableVisual, pDataModule->pTableSomatotipo};
    for (TTable* t : m_tabelasSuspensas)
        t->DisableControls();
    TTable* avaliados = pDataModule->pTableAvaliados;
    // Restored by FormClose; the previous handler is not called while the dialog's own is in
    // place.
    AfterScrollAnterior = avaliados->AfterScroll;
    avaliados->AfterScroll = [this](TDataSet* ds) { AvaliadosAfterScroll(ds); };
    // The search box starts with the current person's name.
    mostraAvaliadoAtivo();
    if (pPageControlAvaliado->currentWidget() == pTabSheetDadosAvaliado)
        pDBEditAvaliadoNome->setFocus(Qt::OtherFocusReason);
    else
        pEditAvaliado->setFocus(Qt::OtherFocusReason);
}

void TpFrmAvaliado::FormActivate()
{
    // FormActivate refreshes every button that depends on whether persons and evaluations exist.
    const bool tem = existemAvaliados();
    pBotaoDeletarAvaliado->setEnabled(tem);
    pBotaoNovaAvaliacao->setEnabled(tem);
    pDBGridSelecaoAvaliado->setEnabled(tem);
    habilitaAvaliacoes();
    const bool inserindo = pDataModule && pDataModule->pTableAvaliados->State() == TDataSetState::dsInsert;
    // While a new person is being inserted the selection page and Ok are out of reach until salva
    // succeeds or the insert is cancelled.
    mostraAba(pTabSheetSelecaoAvaliado, !inserindo);
    pBotaoOk->setEnabled(!inserindo);
}

void TpFrmAvaliado::FormClose()
{
    // done and the destructor can both get here; clearing m_mostrado first makes the second call a
    // no-op.
    if (!m_mostrado || !pDataModule)
        return;
    m_mostrado = false;
    TTable* avaliados = pDataModule->pTableAvaliados;
    // An edit or insert still pending is discarded before the tables are handed back.
    if (emEdicao())
        guarda(avaliados, __LINE__, [&] { avaliados->Cancel(); });
    for (TTable* t : m_tabelasSuspensas)
        t->EnableControls();
    m_tabelasSuspensas.clear();
    avaliados->AfterScroll = AfterScrollAnterior;
}

void TpFrmAvaliado::done(int r)
{
    // The tables are handed back before the caller sees the result.
    FormClose();
    QDialog::done(r);
}

void TpFrmAvaliado::reject()
{
    // The close box and Esc: as Cancelar.
    pBotaoCancelarClick();
}

void TpFrmAvaliado::changeEvent(QEvent* e)
{
    // retranslateUi does not know the grid titles and tab captions set from code, so they are set
    // again.
    if (e->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        IvTranslator1AfterTranslate();
    } else if (e->type() == QEvent::ActivationChange && isActiveWindow() && m_mostrado) {
        FormActivate();
    }
    QDialog::changeEvent(e);
}

void TpFrmAvaliado::tituloDasGrades()
{
    // Each column is field name, translated title and width in pixels at 96 dpi.
    pDBGridSelecaoAvaliado->SetColunas({{QStringLiteral("Nome"), Traduz(QStringLiteral("Nome")), 239},
                                        {QStringLiteral("DataNascimento"), Traduz(QStringLiteral("Data Nascimento")), 88}});
    pDBGridAvaliacoes->SetColunas({{QStringLiteral("NumeroExame"), Traduz(QStringLiteral("Número")), 52},
                                   {QStringLiteral("Data"), Traduz(QStringLiteral("Data")), 100}});
}

void TpFrmAvaliado::IvTranslator1AfterTranslate()
{
    tituloDasGrades();
    // The labels sit right-aligned in their layout column, so their right edges stay in place
    // whatever the length of the translated texts; only the tab captions need re-reading.
    pPageControlAvaliado->setTabText(indiceDe(pTabSheetSelecaoAvaliado), Traduz(QStringLiteral("Abrir")));
    pPageControlAvaliado->setTabText(indiceDe(pTabSheetDadosAvaliado), Traduz(QStringLiteral("Dados")));
}

bool TpFrmAvaliado::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == pEditAvaliado) {
        // Leaving the box puts the current name back; the click's select-all is queued so it runs
        // after the box has handled the release itself.
        if (e->type() == QEvent::FocusOut && FocusLeavesControl(static_cast<QFocusEvent*>(e)))
            pEditAvaliadoExit();
        else if (e->type() == QEvent::MouseButtonRelease)
            QMetaObject::invokeMethod(this, &TpFrmAvaliado::pEditAvaliadoClick, Qt::QueuedConnection);
    }
    // The events are never consumed.
    return QDialog::eventFilter(watched, e);
}

// ---------------------------------------------------------------------------------------------
// Pages

void TpFrmAvaliado::paginaMudou(int indice)
{
    // Switches made by the dialog itself are not checked again.
    if (m_voltandoPagina)
        return;
    const int anterior = m_paginaAtual;
    // Only leaving the data page for another index needs the unsaved-changes check.
    if (pPageControlAvaliado->widget(anterior) == pTabSheetDadosAvaliado && indice != anterior) {
        bool permite = true;
        pPageControlAvaliadoChanging(permite);
        if (!permite) {
            m_voltandoPagina = true;
            // The tab goes back with the flag set, so this handler is not re-entered by the
            // revert.
            pPageControlAvaliado->setCurrentIndex(anterior);
            m_voltandoPagina = false;
            return;
        }
    }
    m_paginaAtual = indice;
    if (pPageControlAvaliado->widget(indice) == pTabSheetDadosAvaliado)
        pTabSheetDadosAvaliadoShow();
    else
        pTabSheetSelecaoAvaliadoShow();
}

void TpFrmAvaliado::pPageControlAvaliadoChanging(bool& AllowChange)
{
    // Leaving is allowed unless the steps below refuse it.
    AllowChange = true;
    if (!pDataModule || pPageControlAvaliado->widget(m_paginaAtual) != pTabSheetDadosAvaliado)
        return;
    TTable* avaliados = pDataModule->pTableAvaliados;
    // Nothing typed: the edit begun on page show is cancelled so the record goes back to browsing.
    if (!DadosAlterados) {
        guarda(avaliados, __LINE__, [&] {
            if (emEdicao())
                avaliados->Cancel();
        });
        DadosAlterados = false;
        return;
    }
    // Yes saves, No discards, Cancel stays on the data page.
    const int resposta = MessageService::Show(
        Traduz(QStringLiteral("Os dados do avaliado foram alterados!\n\nDeseja salvar as alterações?")),
        Traduz(QStringLiteral("Atenção!")), MB_YESNOCANCEL | MB_ICONQUESTION, this);
    if (resposta == mrYes) {
        // Missing fields, a duplicate registration or a box text the field refuses keep the page.
        if (!ValidaAvaliado() || !escreveCaixas()) {
            AllowChange = false;
            return;
        }
        // A post the rules refuse keeps the page, with the data still to correct.
        if (!guarda(avaliados, __LINE__, [&] { avaliados->Post(); })) {
            AllowChange = false;
            return;
        }
        DadosAlterados = false;
    } else if (resposta == mrNo) {
        // No discards the typed data; a new person is dropped, though its ID stays used.
        guarda(avaliados, __LINE__, [&] {
            if (emEdicao())
                avaliados->Cancel();
        });
        DadosAlterados = false;
    } else {
        // Cancel, or a closed message box, keeps the data page.
        AllowChange = false;
    }
}

void TpFrmAvaliado::pTabSheetSelecaoAvaliadoShow()
{
    const bool tem = existemAvaliados();
    pBotaoDeletarAvaliado->setEnabled(tem);
    pBotaoNovaAvaliacao->setEnabled(tem);
    pDBGridSelecaoAvaliado->setEnabled(tem);
    // The data tab is offered only when there is a person to show.
    mostraAba(pTabSheetDadosAvaliado, tem);
    if (tem)
        pEditAvaliado->setFocus(Qt::OtherFocusReason);
    habilitaAvaliacoes();
    // The search and the name box skip while editing, so an edit left by the data page is
    // cancelled here.
    if (emEdicao()) {
        TTable* avaliados = pDataModule->pTableAvaliados;
        guarda(avaliados, __LINE__, [&] { avaliados->Cancel(); });
    }
    // The person added or renamed on the data page, or the one the cancel went back to.
    mostraAvaliadoAtivo();
}

void TpFrmAvaliado::mostraAvaliadoAtivo()
{
    // While editing, the Nome field may hold unsaved text, so the box keeps what it has.
    if (!pDataModule || emEdicao())
        return;
    pEditAvaliado->setText(existemAvaliados() ? pDataModule->pTableAvaliados->FieldByName(QStringLiteral("Nome"))->AsString()
                                              : QString());
}

void TpFrmAvaliado::pTabSheetDadosAvaliadoShow()
{
    if (!pDataModule)
        return;
    TTable* avaliados = pDataModule->pTableAvaliados;
    // A new record stays inserted and can be saved even unchanged.
    if (avaliados->State() == TDataSetState::dsInsert) {
        pBotaoSalvar->setEnabled(true);
    } else if (!emEdicao()) {
        // An existing person goes straight into edit state so the boxes write into it; Salvar
        // waits for a typed change.
        if (existemAvaliados())
            guarda(avaliados, __LINE__, [&] { avaliados->Edit(); });
        pBotaoSalvar->setEnabled(false);
    }
    // Changes count from each showing of the page.
    DadosAlterados = false;
    m_matriculaAlterada = false;
}

// ---------------------------------------------------------------------------------------------
// Search

void TpFrmAvaliado::pEditAvaliadoChange()
{
    // No search on an empty table or while a record is being edited or inserted.
    if (!existemAvaliados() || emEdicao())
        return;
    TTable* avaliados = pDataModule->pTableAvaliados;
    TField* nome = avaliados->FieldByName(QStringLiteral("Nome"));
    const QString texto = pEditAvaliado->text();
    // The moves of the search never write into the box being typed in.
    const QScopedValueRollback<bool> buscando(m_buscando, true);
    // An emptied box goes back to the first person.
    if (texto.isEmpty()) {
        guarda(avaliados, __LINE__, [&] { avaliados->First(); });
        return;
    }
    guarda(avaliados, __LINE__, [&] {
        // The index orders names by their folded key (case and accents ignored): the names
        // that begin with the text, in any case, lie from the nearest key onwards, among the
        // names whose key begins with the text's.
        const TBookmark antes = avaliados->GetBookmark();
        avaliados->FindNearest({texto});
        // The loop stops at the first name whose folded key reaches this bound; an empty bound
        // means no stop but the table's end.
        const QString limite = FoldPrefixHigh(texto);
        const int total = avaliados->RecordCount();
        // RecNo counts from 1 and rows from 0, so r starts at the current record: a FindNearest
        // landing on RecNo 5 checks row 4 first, and a match on row 6 sets RecNo 7.
        for (int r = avaliados->RecNo() - 1; r >= 0 && r < total; ++r) {
            const QString candidato = avaliados->RowText(r, nome);
            if (candidato.startsWith(texto, Qt::CaseInsensitive)) {
                // A match already current is not moved to again.
                if (r != avaliados->RecNo() - 1)
                    avaliados->SetRecNo(r + 1);
                return;
            }
            if (!limite.isEmpty() && FoldKey(candidato) >= limite)
                break;
        }
        // No name begins with the text: the selection stays where it was.
        avaliados->GotoRow(antes);
    });
}

void TpFrmAvaliado::pEditAvaliadoClick()
{
    // Selecting the whole text lets the next keystroke start a new search.
    pEditAvaliado->selectAll();
}

void TpFrmAvaliado::pEditAvaliadoExit()
{
    // Focus leaving the box discards a partial search text in favour of the current name.
    if (existemAvaliados() && !emEdicao())
        pEditAvaliado->setText(pDataModule->pTableAvaliados->FieldByName(QStringLiteral("Nome"))->AsString());
}

void TpFrmAvaliado::AvaliadosAfterScroll(TDataSet* DataSet)
{
    // The box is rewritten only when the move did not come from the search or from typing in it,
    // and only while browsing; the evaluation buttons follow every move.
    if (!m_buscando && !pEditAvaliado->hasFocus() && DataSet->State() == TDataSetState::dsBrowse)
        pEditAvaliado->setText(DataSet->IsEmpty() ? QString() : DataSet->FieldByName(QStringLiteral("Nome"))->AsString());
    habilitaAvaliacoes();
}

void TpFrmAvaliado::pDBGridSelecaoAvaliadoDblClick()
{
    // An ordinary switch, so paginaMudou runs the data page's show handler.
    if (existemAvaliados())
        pPageControlAvaliado->setCurrentWidget(pTabSheetDadosAvaliado);
}

// ---------------------------------------------------------------------------------------------
// Persons

void TpFrmAvaliado::IncluiAvaliado()
{
    if (!pDataModule)
        return;
    TTable* avaliados = pDataModule->pTableAvaliados;
    // The dialog's handler is kept off for the blank record and put back whether or not the append
    // worked.
    auto antes = avaliados->AfterScroll;
    avaliados->AfterScroll = nullptr;
    const bool ok = guarda(avaliados, __LINE__, [&] {
        avaliados->Append();
        // The new ID comes from the data module's counter.
        avaliados->FieldByName(QStringLiteral("ID"))->SetAsInteger(pDataModule->ProximoIDAvaliado);
    });
    avaliados->AfterScroll = antes;
    if (!ok)
        return;
    // Used up even when the new person is cancelled.
    ++pDataModule->ProximoIDAvaliado;
    mostraAba(pTabSheetDadosAvaliado, true);
}

void TpFrmAvaliado::pBotaoNovoAvaliadoClick()
{
    IncluiAvaliado();
    // A failed append was reported and left no insert, so the dialog stays as it was.
    if (!emEdicao())
        return;
    // The switch is made with paginaMudou silenced, so the show handler is run by hand; the
    // selection tab stays hidden until the person is saved.
    MostraPaginaDeDados(true);
    pTabSheetDadosAvaliadoShow();
    mostraAba(pTabSheetSelecaoAvaliado, false);
    pBotaoOk->setEnabled(false);
    pBotaoSalvar->setEnabled(true);
    pDBEditAvaliadoNome->setFocus(Qt::OtherFocusReason);
}

void TpFrmAvaliado::pDBEditAvaliadoNomeChange()
{
    // Any typed change or sex choice marks the data changed and enables Salvar.
    DadosAlterados = true;
    pBotaoSalvar->setEnabled(true);
}

bool TpFrmAvaliado::ValidaAvaliado()
{
    const bool faltaNome = pDBEditAvaliadoNome->text().trimmed().isEmpty();
    // An untouched masked date box reads as its separators alone and counts as empty.
    const QString data = pDBEditDataNascimento->TextWithMaskSpaces().trimmed();
    const bool faltaData = data.isEmpty() || data == QLatin1String("/  /");
    const bool faltaSexo = pDBComboBoxSexo->ComboText().isEmpty();
    const bool faltaMatricula = pDBEditMatricula->text().isEmpty();
    if (faltaNome || faltaData || faltaSexo || faltaMatricula) {
        MessageService::Show(Traduz(QStringLiteral("São de preenchimento obrigatório os seguintes campos:\n")) +
                                 Traduz(QStringLiteral("nome, data de nascimento, sexo e matrícula.")),
                             Traduz(QStringLiteral("Atenção!")), MB_OK | MB_ICONERROR, this);
        return false;
    }
    // A registration not typed since the page was shown or last validated is not checked again.
    if (!m_matriculaAlterada)
        return true;
    if (!MatriculaExiste(pDBEditMatricula->text(), pDBEditAvaliadoNome->text(), pDBEditDataNascimento->text())) {
        // A registration that passed is not looked up again on the next save.
        m_matriculaAlterada = false;
        pDBEditMatricula->setModified(false);
        return true;
    }
    MessageService::Show(Traduz(QStringLiteral("Matrícula já existe! Informe outra.")), Traduz(QStringLiteral("Atenção")),
                         MB_OK | MB_ICONINFORMATION, this);
    return false;
}

// True when a record with the registration exists and is not the same person; same person means
// same name and same birth date, and with either of these empty any match counts.
bool TpFrmAvaliado::MatriculaExiste(const QString& Matricula, const QString& Nome, const QString& DataNascimento)
{
    // A table of its own, so the dialog's current person does not move.
    TTable tabela;
    tabela.SetDatabase(pDataModule->pDatabaseKelvano);
    tabela.SetTableName(pDataModule->pTableAvaliados->TableName());
    tabela.Open();
    // Only the first record found with the registration, case ignored, is compared.
    const bool achou = tabela.Locate(QStringLiteral("Matricula"), {Matricula}, loCaseInsensitive);
    bool existe = false;
    if (achou) {
        if (Nome.isEmpty() || DataNascimento.trimmed().isEmpty()) {
            existe = true;
        } else {
            // The birth dates are compared as dates, whatever format each is written in.
            const QDate naCaixa = dataDaCaixa(DataNascimento);
            const QDate gravada = tabela.FieldByName(QStringLiteral("DataNascimento"))->AsDate();
            // Ana born on 1990-05-01 with registration 123 is the same person as Ana with 01/05/90
            // in the box; an unreadable box date is compared as text.
            const bool mesmaData = naCaixa.isValid() ? naCaixa == gravada
                                                     : tabela.FieldByName(QStringLiteral("DataNascimento"))->Text() == DataNascimento;
            existe = !(tabela.FieldByName(QStringLiteral("Nome"))->AsString() == Nome && mesmaData);
        }
    }
    tabela.Close();
    return existe;
}

bool TpFrmAvaliado::salva()
{
    // The boxes are written only after validation, so a refused save writes nothing.
    if (!ValidaAvaliado() || !escreveCaixas())
        return false;
    TTable* avaliados = pDataModule->pTableAvaliados;
    if (!guarda(avaliados, __LINE__, [&] {
            // The record is posted, then edited again so the data page keeps writing into it.
            avaliados->Post();
            avaliados->Edit();
        }))
        return false;
    // A saved new person makes the selection page and Ok reachable again.
    mostraAba(pTabSheetSelecaoAvaliado, true);
    MostraPaginaDeDados(true);
    pBotaoOk->setEnabled(true);
    DadosAlterados = false;
    pBotaoSalvar->setEnabled(false);
    return true;
}

void TpFrmAvaliado::pBotaoSalvarClick()
{
    if (pDataModule)
        salva();
}

void TpFrmAvaliado::pBotaoNovoExameClick()
{
    // Unsaved typed data (Salvar enabled) is saved first; a failed save stops the new evaluation.
    if (pBotaoSalvar->isEnabled() && !salva())
        return;
    pBotaoNovaAvaliacaoClick();
}

void TpFrmAvaliado::pBotaoDeletarAvaliadoClick()
{
    if (!existemAvaliados())
        return;
    TDatabase* db = pDataModule->pDatabaseKelvano;
    TTable* avaliados = pDataModule->pTableAvaliados;
    TTable* exames = pDataModule->pTableExames;

    // 1. Every exam of the person, of any type.
    const TBookmark marca = exames->IsEmpty() ? 0 : exames->GetBookmark();
    bool restaurado = false;
    // Runs once, on every path out of the checks: filter back on, position back, controls back on,
    // its own failures ignored.
    auto restaura = [&] {
        if (restaurado)
            return;
        restaurado = true;
        try {
            exames->SetFiltered(true);
            exames->Refresh();
            if (marca != 0)
                exames->GotoRow(marca);
        } catch (const Exception&) {
        }
        exames->EnableControls();
        habilitaAvaliacoes();
    };
    exames->DisableControls();
    if (!guarda(exames, __LINE__, [&] {
            // The checks below see the person's exams without the table's filter.
            exames->SetFiltered(false);
            exames->Refresh();
            exames->First();
        })) {
        restaura();
        return;
    }

    // 2. The periodization program's prescriptions for this person, when its table is there.
    // A registration number that is not a whole number cannot be one of its subjects.
    bool naPeriodizacao = false;
    bool ehNumero = false;
    // "12" trimmed reads as 12; a registration such as "12a" skips the check.
    const int idSujeito = avaliados->FieldByName(QStringLiteral("Matricula"))->AsString().trimmed().toInt(&ehNumero);
    if (ehNumero) {
        TQuery consulta;
        consulta.SetDatabase(db);
        try {
            consulta.SetSQL(QStringLiteral("SELECT ID FROM PRESCRIPTIONS WHERE IDSUBJECT=:IDSUBJECT"));
            consulta.ParamByName(QStringLiteral("IDSUBJECT")).SetAsInteger(idSujeito);
            consulta.Open();
            naPeriodizacao = !consulta.IsEmpty();
            consulta.Close();
        } catch (const Exception&) {
            naPeriodizacao = false; // no such table: the check is passed
        }
    }
    if (naPeriodizacao) {
        restaura();
        MessageService::Show(Traduz(QStringLiteral("Este avaliado tem avaliações na Periodização. Não pode ser deletado.")),
                             Traduz(QStringLiteral("Erro")), MB_OK | MB_ICONERROR, this);
        return;
    }

    // 3, 4. Only evaluations of this program may be deleted with the person.
    const QString nome = avaliados->FieldByName(QStringLiteral("Nome"))->AsString();
    QString pergunta;
    // A person without exams gets the plain question.
    if (exames->IsEmpty()) {
        pergunta = Traduz(QStringLiteral("Deseja excluir o avaliado:\n\n")) + nome + QStringLiteral("?");
    } else {
        TField* tipo = exames->FieldByName(QStringLiteral("TipoExame"));
        for (int r = 0; r < exames->RecordCount(); ++r) {
            // A single exam of another type refuses the whole deletion.
            if (exames->RowText(r, tipo) != kAvaliacaoFisica) {
                restaura();
                MessageService::Show(Traduz(QStringLiteral("Exclusão não permitida!\n\nEste avaliado não contém apenas avaliações ")) +
                                         Traduz(QStringLiteral("do iNUSK Kelvano.\n\nExclua primeiramente todos os ")) +
                                         Traduz(QStringLiteral("exames relacionados a esse avaliado.")),
                                     QStringLiteral("iNUSK Kelvano"), MB_OK | MB_ICONWARNING, this);
                return;
            }
        }
        pergunta = Traduz(QStringLiteral("Você está prestes a excluir o avaliado:\n\n")) + nome +
                   Traduz(QStringLiteral("\n\nDeseja excluir o avaliado e suas avaliações?"));
    }
    // 5, 6.
    restaura();
    // No is the default answer.
    if (MessageService::Show(pergunta, Traduz(QStringLiteral("Atenção!")), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, this) != mrYes)
        return;

    // 7. The evaluations and the person go together or not at all.
    TTable* flex = pDataModule->pTableExameFlex;
    // The flexibility table is opened only if closed, and closed again afterwards.
    const bool abriuFlex = !flex->Active();
    // The table named in the failure report follows the step in progress.
    QObject* emCurso = avaliados;
    bool apagou = false;
    try {
        // Rolled back when it goes unconfirmed, before the failure is reported.
        TransacaoPropria transacao(db);
        // ApagaDadosDoExame is called once for each exam counted here, starting from the first.
        const int quantos = exames->RecordCount();
        exames->First();
        emCurso = flex;
        if (abriuFlex)
            flex->Open();
        for (int i = 0; i < quantos; ++i)
            pDataModule->ApagaDadosDoExame();
        emCurso = avaliados;
        avaliados->Delete();
        // Only after this do the deletions stand.
        transacao.Confirma();
        apagou = true;
    } catch (const Exception& e) {
        // Database failures are reported by the data module only while connected; an abort is
        // silent, other failures go to the application.
        const auto* erroBanco = dynamic_cast<const EDatabaseError*>(&e);
        if (erroBanco && db->Connected())
            pDataModule->MostraErroBanco(*erroBanco, emCurso, QStringLiteral(__FILE__), __LINE__);
        else if (!dynamic_cast<const EAbort*>(&e) && !erroBanco)
            if (TApplication* app = Application())
                app->HandleException(this, e);
    }
    if (abriuFlex && flex->Active()) {
        try {
            flex->Close();
        } catch (const Exception&) {
        }
    }
    // After a failure or a lost connection nothing more is updated.
    if (!apagou || !db->Connected())
        return;

    // 8.
    if (existemAvaliados()) {
        // Another person becomes current and the evaluation buttons follow it.
        guarda(avaliados, __LINE__, [&] { avaliados->First(); });
        habilitaAvaliacoes();
    } else {
        // With the last person gone every person and evaluation action is disabled.
        pBotaoDeletarAvaliado->setEnabled(false);
        pBotaoDeletarAvaliacao->setEnabled(false);
        pBotaoSelecionarAvaliacao->setEnabled(false);
        pBotaoNovaAvaliacao->setEnabled(false);
        mostraAba(pTabSheetDadosAvaliado, false);
        pEditAvaliado->clear();
    }
}

// ---------------------------------------------------------------------------------------------
// Evaluations

void TpFrmAvaliado::pBotaoSelecionarAvaliacaoClick()
{
    // Nothing to open without an evaluation (a double click on an empty grid).
    if (existemAvaliacoes())
        done(mrAbrirAvaliacao);
}

void TpFrmAvaliado::pBotaoDeletarAvaliacaoClick()
{
    if (!existemAvaliacoes())
        return;
    TTable* exames = pDataModule->pTableExames;
    // The exam number shown in the question.
    const QString numero = QString::number(exames->FieldByName(QStringLiteral("NumeroExame"))->AsInteger());
    const int resposta = MessageService::Show(Traduz(QStringLiteral("Deseja excluir a avaliação: ")) + numero + QStringLiteral(" ?"),
                                              Traduz(QStringLiteral("Atenção!")), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, this);
    if (resposta == mrYes) {
        TTable* flex = pDataModule->pTableExameFlex;
        // As in a person's deletion, the flexibility table is opened only if closed and closed
        // again after.
        const bool abriu = !flex->Active();
        if (guarda(flex, __LINE__, [&] {
                if (abriu)
                    flex->Open();
            })) {
            // Whole or nothing; a failure was reported by the data module.
            guarda(exames, __LINE__, [&] { pDataModule->ApagaDadosDoExame(); });
            if (abriu && flex->Active())
                guarda(flex, __LINE__, [&] { flex->Close(); });
        }
    }
    // The buttons also follow a No answer or a failure, whatever the table holds.
    if (!existemAvaliacoes()) {
        pBotaoDeletarAvaliacao->setEnabled(false);
        pBotaoSelecionarAvaliacao->setEnabled(false);
    }
}

void TpFrmAvaliado::pBotaoNovaAvaliacaoClick()
{
    if (!existemAvaliados())
        return;
    // A new evaluation needs the person's sex; the caller receives mrNovaAvaliacao.
    if (!pDataModule->pTableAvaliados->FieldByName(QStringLiteral("Sexo"))->AsString().isEmpty()) {
        done(mrNovaAvaliacao);
        return;
    }
    MessageService::Show(Traduz(QStringLiteral("Favor informar o sexo do avaliado.")), Traduz(QStringLiteral("Atenção!")),
                         MB_OK | MB_ICONERROR, this);
}

// ---------------------------------------------------------------------------------------------
// Buttons of the form

void TpFrmAvaliado::pBotaoOkClick()
{
    int resultado = mrOk;
    // Only an edit is settled here; during an insert Ok is disabled.
    if (pDataModule && pDataModule->pTableAvaliados->State() == TDataSetState::dsEdit) {
        TTable* avaliados = pDataModule->pTableAvaliados;
        if (DadosAlterados) {
            // Invalid or refused data leaves the dialog open with mrNone.
            if (!ValidaAvaliado())
                resultado = mrNone;
            else if (escreveCaixas())
                guarda(avaliados, __LINE__, [&] { avaliados->Post(); });
            else
                resultado = mrNone;
        } else {
            // No typed change: the edit begun on page show is cancelled.
            guarda(avaliados, __LINE__, [&] { avaliados->Cancel(); });
        }
    }
    if (resultado != mrNone)
        done(resultado);
}

void TpFrmAvaliado::pBotaoCancelarClick()
{
    // Any pending edit or insert is discarded before closing.
    if (emEdicao()) {
        TTable* avaliados = pDataModule->pTableAvaliados;
        guarda(avaliados, __LINE__, [&] { avaliados->Cancel(); });
    }
    done(mrCancel);
}

void TpFrmAvaliado::pBotaoAjudaClick()
{
    // The help topic follows the current page.
    const QString topico = pPageControlAvaliado->currentWidget() == pTabSheetSelecaoAvaliado ? QStringLiteral("HID_ABRIR")
                                                                                             : QStringLiteral("HID_NOVO");
    QDesktopServices::openUrl(QUrl(QStringLiteral("help:%1").arg(topico)));
}
