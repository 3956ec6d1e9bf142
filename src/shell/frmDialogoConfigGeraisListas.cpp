// The settings dialog's lists: the perimeters an evaluation measures (an ordered list restored
// from a snapshot on Cancel), the posture protocol's group and defect names, and the joints of
// the joint-angle test (an ordered list) with their pictures and classification norms.
#include "frmDialogoConfigGerais.h"
#include "ui_frmDialogoConfigGerais.h"

#include "frmDialogoConfigGeraisInterno.h"

#include "ArquivoSeguro.h"
#include "DBGridZAV.h"
#include "DBMemo.h"
#include "DataModuleKelvanu.h"
#include "GridClassificacao.h"
#include "ListaOrdenada.h"
#include "MessageService.h"

#include <QApplication>
#include <QDrag>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTextBlock>

using namespace configgerais;

namespace {

// Key field for every grid whose table is not the joints' table; chaveDa returns it, and
// chavesSelecionadas reads it to identify perimeter rows.
const QString kChavePerimetro = QStringLiteral("Nome");
// Key field of the joints' table, used by chaveDa and by the Lookup and Locate calls in
// excluiArticulacoes.
const QString kChaveArticulacao = QStringLiteral("Sequencia");
// Ceiling on the chosen perimeters: pBotaoAdicionarPerimetrosClick stops when one more row would
// pass it, so with 20 stored the next one is refused and the rest of the batch is abandoned.
constexpr int kMaximoDePerimetros = 20;
// A defect memo holds at most this many blocks: DBMemoChange cuts the extra ones, and filtroListas
// measures the last line only once this count is reached.
constexpr int kLinhasPorDefeito = 3;
// Compared in filtroListas with the width of the last line plus the typed character, measured in
// the print font.
constexpr int kLarguraDoDefeito = 101; // pixels of a defect's last line, as printed

// Resolves a grid to its table through its data source, giving null for a null grid, no source, a
// dataset that is no TTable or a closed table, so callers need only one check.
TTable* tabelaDa(TDBGridZAV* grade)
{
    TDataSource* s = grade ? grade->DataSource() : nullptr;
    auto* t = s ? qobject_cast<TTable*>(s->DataSet()) : nullptr;
    return t && t->Active() ? t : nullptr;
}

// Takes the focus from a cell editor of the grid, so that its text reaches the row before the
// rows are rewritten; an editor hidden by the rewrite would hand the focus on and move the table.
void largaEditor(TDBGridZAV* grade)
{
    // Acts only when the focus is inside the grid but not on the grid itself, which is where a
    // cell editor sits; focus elsewhere is left alone.
    QWidget* foco = QApplication::focusWidget();
    if (foco && foco != grade && grade->isAncestorOf(foco))
        grade->setFocus();
}

// Puts the grid's current cell on the table's current row after its rows were rewritten, so that
// the grid does not take the table to its first row when it gets the focus.
void segueTabela(TDBGridZAV* grade, int coluna = -1)
{
    // Nothing to follow when the table is closed or empty or the grid has no selection model yet.
    TTable* t = tabelaDa(grade);
    if (!t || t->IsEmpty() || !grade->selectionModel())
        return;
    // RecNo is 1-based and model rows 0-based, hence the -1; a negative coluna keeps the current
    // column, clamped to 0 when there is none. Example: RecNo 3 and current column 2 give index(2,
    // 2).
    const QModelIndex i = grade->model()->index(t->RecNo() - 1, coluna >= 0 ? coluna : std::max(0, grade->currentIndex().column()));
    // NoUpdate moves the current cell only; the marked rows stay as they are.
    if (i.isValid() && i != grade->currentIndex())
        grade->selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
}

// The joints' table gets its own key; every other grid, or no data module at all, gets the
// perimeters' key.
QString chaveDa(TDBGridZAV* grade)
{
    return pDataModule && tabelaDa(grade) == pDataModule->pTableArticulacoes ? kChaveArticulacao : kChavePerimetro;
}

// The joints' active mark, drawn as a check-mark picture.
class TDelegadoAtiva : public QStyledItemDelegate
{
public:
    // Parented to the grid, so the grid deletes it; the two images are only pointed at, and
    // traduzListas passes the dialog's BitmapAtivo and BitmapInativo members.
    TDelegadoAtiva(TDBGridZAV* grade, const QImage* ativo, const QImage* inativo)
        : QStyledItemDelegate(grade), m_grade(grade), m_ativo(ativo), m_inativo(inativo)
    {
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Works on a copy so the highlight state added below affects this cell only.
        QStyleOptionViewItem o = option;
        // A row the grid highlights is painted as selected even when the selection model does not
        // mark it.
        if (m_grade->HighlightCell(index.row()))
            o.state |= QStyle::State_Selected;
        // The base paint draws background and text first; the mark is drawn over them.
        QStyledItemDelegate::paint(p, o, index);
        TTable* t = tabelaDa(m_grade);
        if (!t)
            return;
        // The flag is read from the table row that matches the painted index, not from the model's
        // display text.
        const bool ativa = t->RowFieldValue(index.row(), t->FieldByName(QStringLiteral("Ativa"))).toBool();
        const QImage& figura = ativa ? *m_ativo : *m_inativo;
        // A null picture, as before mostraFlexibilidade loads the resources, draws no mark.
        if (figura.isNull())
            return;
        const QRect r = option.rect;
        // Centred in the cell: a 16-pixel square picture in a cell 45 wide and 20 high lands at x
        // + 14, y + 2.
        p->drawImage(r.x() + (r.width() - figura.width()) / 2, r.y() + (r.height() - figura.height()) / 2, figura);
    }
    // No editor is ever opened for this column; the flag changes only through inverteAtiva, by
    // Space or by a click in filtroListas.
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }

private:
    TDBGridZAV* m_grade;
    const QImage* m_ativo;
    const QImage* m_inativo;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Set-up

void TpFrmDialogoConfigGerais::ligaListas()
{
    // Each data source below is null when there is no data module, which leaves the widgets
    // unbound.
    TpDataModule* d = pDataModule;
    // Perimeters.
    TDBGridZAV* disponiveis = ui->pDBGridVariaveis;
    disponiveis->SetDataSource(d ? d->pDataSourceVariaveis : nullptr);
    ui->pDBJPEGImagePerimetro->SetDataSource(d ? d->pDataSourceVariaveis : nullptr);
    ui->pDBJPEGImagePerimetro->SetDataField(QStringLiteral("Imagem"));
    TDBGridZAV* escolhidos = ui->pDBGridPerimetros;
    escolhidos->SetDataSource(d ? d->pDataSourceConfigPerimetros : nullptr);
    escolhidos->SinalizarArrasto = true;
    for (TDBGridZAV* g : {disponiveis, escolhidos}) {
        // Both perimeter grids are read-only in place; their rows change only through the buttons,
        // the Delete key and drags.
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionMode(QAbstractItemView::ExtendedSelection);
        g->SetMarcaLinhaAtiva(false);
        g->verticalHeader()->hide();
    }
    // Joints.
    TDBGridZAV* juntas = ui->pDBGridArticulacoes;
    juntas->SetDataSource(d ? d->pDataSourceArticulacoes : nullptr);
    juntas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    juntas->SinalizarArrasto = true;
    juntas->setTabKeyNavigation(true);
    juntas->setEditTriggers(kEdicaoNaGrade);
    ui->pDBJPEGImageArticulacao->SetDataSource(d ? d->pDataSourceArticulacoes : nullptr);
    ui->pDBJPEGImageArticulacao->SetDataField(QStringLiteral("Imagem"));
    ui->pDBEditRef->SetDataSource(d ? d->pDataSourceArticulacoes : nullptr);
    ui->pDBEditRef->SetDataField(QStringLiteral("Referencia"));

    // Drags between the grids: started by the dialog, dropped through the grids' events.
    for (TDBGridZAV* g : {disponiveis, escolhidos, juntas}) {
        // Mouse events reach the viewport and keys reach the grid, so both are filtered;
        // filtroListas tells them apart by the watched object.
        g->viewport()->installEventFilter(this);
        g->installEventFilter(this);
        g->setAcceptDrops(true);
        g->viewport()->setAcceptDrops(true);
    }
    // Drops on the available list are accepted but do nothing, so a drag that ends there changes
    // no table.
    disponiveis->OnDragOver = [](QObject*, QObject*, int, int, bool& aceita) { aceita = true; };
    disponiveis->OnDragDrop = [](QObject*, QObject*, int, int) {};
    for (TDBGridZAV* g : {escolhidos, juntas}) {
        // The ordered grids accept a drop from the title row downward: y may be negative by at
        // most the header's height.
        g->OnDragOver = [g](QObject*, QObject*, int, int y, bool& aceita) { aceita = y >= -g->horizontalHeader()->height(); };
        // The target grid and the drag's source go to pDBGridDragDrop, which turns the drop point
        // into a position.
        g->OnDragDrop = [this, g](QObject*, QObject* origem, int x, int y) { pDBGridDragDrop(g, origem, x, y); };
    }

    // The group the user works in shows its caption in bold in the highlight colour.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* agora) {
        // Runs on every focus change in the application; the "Ativo" property remembers the
        // current state so the style sheet is set only when it flips, and an empty style sheet
        // brings back the default look.
        for (QGroupBox* g : {ui->pGroupBoxPerimetrosDisponiveis, ui->pGroupBoxPerimetrosSelecionados}) {
            const bool dentro = agora && g->isAncestorOf(agora);
            if (g->property("Ativo").toBool() == dentro)
                continue;
            g->setProperty("Ativo", dentro);
            g->setStyleSheet(dentro ? QStringLiteral("QGroupBox { font-weight: bold; color: palette(highlight); }") : QString());
        }
    });
    connect(ui->pBotaoAdicionarPerimetros, &QPushButton::clicked, this, &TpFrmDialogoConfigGerais::pBotaoAdicionarPerimetrosClick);
    connect(ui->pBotaoExcluirPerimetros, &QPushButton::clicked, this, &TpFrmDialogoConfigGerais::pBotaoExcluirPerimetrosClick);
    connect(ui->pBotaoMoverParaCimaPerimetria, &QPushButton::clicked, this, &TpFrmDialogoConfigGerais::pBotaoMoverParaCimaPerimetriaClick);
    connect(ui->pBotaoMoverParaBaixoPerimetria, &QPushButton::clicked, this,
            &TpFrmDialogoConfigGerais::pBotaoMoverParaBaixoPerimetriaClick);
    connect(ui->pBotaoAdicionarArticulacao, &QPushButton::clicked, this, &TpFrmDialogoConfigGerais::pBotaoAdicionarArticulacaoClick);
    connect(ui->pBotaoExcluirArticulacao, &QPushButton::clicked, this, &TpFrmDialogoConfigGerais::pBotaoExcluirArticulacaoClick);
    connect(ui->Button8, &QPushButton::clicked, this, &TpFrmDialogoConfigGerais::Button8Click);
    connect(ui->Button9, &QPushButton::clicked, this, &TpFrmDialogoConfigGerais::Button9Click);
    connect(ui->Button6, &QPushButton::clicked, this, &TpFrmDialogoConfigGerais::Button6Click);
    connect(ui->Button7, &QPushButton::clicked, this, &TpFrmDialogoConfigGerais::Button7Click);
    connect(ui->Button1, &QPushButton::clicked, this, &TpFrmDialogoConfigGerais::Button1Click);
    connect(ui->pSpeedButtonRef, &QToolButton::clicked, this, &TpFrmDialogoConfigGerais::pSpeedButtonRefClick);

    // The norms.
    ui->pTabControlTabelasClass->addTab(QString());
    // Two tabs: index 0 holds the male norms and index 1 the female, which is how
    // preencheIntervalos and pGridClassificacaoCelulaValidada read currentIndex(); traduzListas
    // sets their captions.
    ui->pTabControlTabelasClass->addTab(QString());
    connect(ui->pTabControlTabelasClass, &QTabBar::currentChanged, this, &TpFrmDialogoConfigGerais::pTabControlTabelasClassChange);
    TGridClassificacao* g = ui->pGridClassificacao;
    // Rows at least 15 pixels high, or the font height plus 2 when that is larger.
    g->verticalHeader()->setDefaultSectionSize(std::max(15, fontMetrics().height() + 2));
    g->OnErroNosLimites = [this](TErro* e) { pGridClassificacaoErroNosLimites(e); };
    g->OnCelulaValidada = [this](const QString& t, int c, int l) { pGridClassificacaoCelulaValidada(t, c, l); };

    // Posture protocol: group names and the 64 defect names.
    TDataSource* visual = d ? d->pDataSourceProtocoloVisual : nullptr;
    // Four groups of sixteen memos: group n, item k is memo (n - 1) * 16 + k bound to field
    // DefeitokGn, so group 2, item 3 is DBMemo19 on Defeito3G2.
    for (int n = 1; n <= 4; ++n) {
        auto* nome = findChild<TDBEdit*>(QStringLiteral("pDBEditNomeGrupo%1").arg(n));
        nome->SetDataSource(visual);
        nome->SetDataField(QStringLiteral("NomeG%1").arg(n));
        // Typing a group name renames its defect tab at once, before the row is posted.
        connect(nome, &QLineEdit::textEdited, this, [this, n](const QString& texto) {
            ui->pPageControlDefeitos->setTabText(n - 1, texto);
        });
        for (int k = 1; k <= 16; ++k) {
            auto* memo = findChild<TDBMemo*>(QStringLiteral("DBMemo%1").arg((n - 1) * 16 + k));
            memo->SetDataSource(visual);
            memo->SetDataField(QStringLiteral("Defeito%1G%2").arg(k).arg(n));
            // Tab leaves the memo instead of inserting a tab character.
            memo->setTabChangesFocus(true);
            // Filtered so that entering selects the text and an overlong last line is refused.
            memo->installEventFilter(this);
            // Every text change passes through DBMemoChange, which cuts lines beyond the limit.
            connect(memo, &QPlainTextEdit::textChanged, this, [this, memo] { DBMemoChange(memo); });
        }
    }
}

void TpFrmDialogoConfigGerais::traduzListas()
{
    // Each column is given as field name, translated caption and width in pixels.
    ui->pDBGridVariaveis->SetColunas({{QStringLiteral("Nome"), Traduz(QStringLiteral("Nome")), 180}});
    ui->pDBGridPerimetros->SetColunas(
        {{QStringLiteral("Ordem"), Traduz(QStringLiteral("Número")), 55}, {QStringLiteral("Nome"), Traduz(QStringLiteral("Nome")), 160}});
    ui->pDBGridArticulacoes->SetColunas({{QStringLiteral("Ordem"), Traduz(QStringLiteral("Num.")), 40},
                                         {QStringLiteral("Nome"), Traduz(QStringLiteral("Nome")), 200},
                                         {QStringLiteral("Tipo"), Traduz(QStringLiteral("Med.")), 45},
                                         {QStringLiteral("Ativa"), Traduz(QStringLiteral("Ativa")), 45}});
    // Column 3 is Ativa, the fourth column set above; a fresh TDelegadoAtiva is installed on every
    // call, and a previous one stays a child of the grid.
    ui->pDBGridArticulacoes->setItemDelegateForColumn(3, nullptr);
    ui->pDBGridArticulacoes->setItemDelegateForColumn(3, new TDelegadoAtiva(ui->pDBGridArticulacoes, &BitmapAtivo, &BitmapInativo));
    ui->pTabControlTabelasClass->setTabText(0, Traduz(QStringLiteral("Masculina")));
    ui->pTabControlTabelasClass->setTabText(1, Traduz(QStringLiteral("Feminina")));
    ui->pGridClassificacao->AjustarTituloCol(0, Traduz(QStringLiteral("Classificação")));
    ui->pGridClassificacao->AjustarTituloCol(1, Traduz(QStringLiteral("Intervalo")));
    // The group names are the stored ones, whatever the language.
    if (m_mostrado)
        mostraProtocoloPostural();
    // These refills run only once the dialog has been shown, when the tables they read can be
    // open.
    if (m_mostrado && pDataModule && pDataModule->pTableNiveisClass->Active())
        pDataModule->PreencheNiveis(ui->pGridClassificacao, pDataModule->pTableNiveisClass);
}

// ---------------------------------------------------------------------------------------------
// Show and close

void TpFrmDialogoConfigGerais::mostraFlexibilidade()
{
    TpDataModule* d = pDataModule;
    TTable* a = d->pTableArticulacoes;
    TTable* n = d->pTableNiveisClass;
    // Each operation goes through Guarda with the table and the line, so a failure is reported
    // naming the table; the filter is lifted so every joint is listed.
    Guarda(a, __LINE__, [a] {
        a->SetFiltered(false);
        a->Open();
    });
    Guarda(n, __LINE__, [n] { n->Open(); });
    // Assigning into the existing members keeps their addresses, so the delegate's pointers stay
    // valid and now see the loaded pictures.
    BitmapAtivo = QImage(QStringLiteral(":/resources/TICKATIVO.png"));
    BitmapInativo = QImage(QStringLiteral(":/resources/TICKINATIVO.png"));
    // Skipped when the open failed; Guarda has already reported it.
    if (a->Active()) {
        Guarda(a, __LINE__, [a] {
            // Ordered by the order index so that row numbers follow Ordem; First makes the first
            // joint current for the intervals grid.
            a->SetIndexName(QStringLiteral("IndiceOrdem"));
            a->First();
        });
    }
    if (n->Active())
        d->PreencheNiveis(ui->pGridClassificacao, n);
    // false: a failure to read the norms is not announced while showing.
    preencheIntervalos(false);
    // 11. The grid's intervals follow the current joint while the dialog is open.
    AfterScrollArticulacoes = a->AfterScroll;
    // The handler that was installed before is saved above and put back by fechaFlexibilidade; the
    // two calls must pair, or the table would keep calling this dialog after it closed.
    a->AfterScroll = [this](TDataSet* ds) { ArticulacoesAfterScroll(ds); };
}

void TpFrmDialogoConfigGerais::fechaFlexibilidade()
{
    TpDataModule* d = pDataModule;
    TTable* a = d->pTableArticulacoes;
    TTable* n = d->pTableNiveisClass;
    // A pending edit on either table is cancelled before closing, so unposted changes are dropped.
    for (TTable* t : {a, n}) {
        if (EmEdicao(t))
            Guarda(t, __LINE__, [t] { t->Cancel(); });
        Guarda(t, __LINE__, [t] { t->Close(); });
    }
    // Hands the table back its earlier AfterScroll handler and forgets the saved one.
    a->AfterScroll = AfterScrollArticulacoes;
    AfterScrollArticulacoes = nullptr;
}

void TpFrmDialogoConfigGerais::mostraPerimetros()
{
    TpDataModule* d = pDataModule;
    TTable* v = d->pTableVariaveis;
    TTable* p = d->pTableConfigPerimetros;
    // The available list shows only rows with Tipo 1, sorted by name; fechaPerimetros lifts the
    // filter and the index again.
    if (v->Active()) {
        Guarda(v, __LINE__, [v] {
            v->SetFilter(QStringLiteral("Tipo=1"));
            v->SetFiltered(true);
            v->SetIndexName(QStringLiteral("IndiceNome"));
        });
    }
    // A fresh snapshot on each show; restauraPerimetros writes it back when the list was changed
    // and the dialog is cancelled.
    CopiaPerimetros = std::make_unique<TTableSnapshot>();
    if (p->Active()) {
        QString erro;
        // A nonzero code means the read failed: the snapshot is dropped so nothing can be
        // restored, and the error is thrown inside Guarda so it is reported like any other
        // database failure.
        const int codigo = d->DbiReadBlock(p, CopiaPerimetros.get(), &erro);
        if (codigo != 0) {
            CopiaPerimetros.reset();
            Guarda(p, __LINE__, [&] { throw EDBEngineError(codigo, erro, 0, {}, p->TableName()); });
        }
        // Zero when the snapshot was dropped by a failed read.
        NumRegistrosPerimetros = CopiaPerimetros ? int(CopiaPerimetros->Rows.size()) : 0;
        Guarda(p, __LINE__, [p] {
            // Refresh rereads the stored rows before the first one is made current.
            p->Refresh();
            p->First();
        });
    }
    if (v->Active())
        Guarda(v, __LINE__, [v] { v->First(); });
    // Cleared so that only changes made after this show make restauraPerimetros act.
    d->ConfigPerimetrosAlterada = false;
}

void TpFrmDialogoConfigGerais::restauraPerimetros()
{
    TpDataModule* d = pDataModule;
    TTable* p = d->pTableConfigPerimetros;
    // Nothing to restore when nothing changed, no snapshot was taken or the table is closed.
    if (!d->ConfigPerimetrosAlterada || !CopiaPerimetros || !p->Active())
        return;
    // The list as it was at the show, all rows in one step: another workstation never sees it
    // half restored, and a failure leaves it as it is.
    p->DisableControls();
    // Controls are disabled so the grid does not repaint for each written row, and enabled again
    // before any failure is reported.
    QString erro;
    const int codigo = d->DbiWriteBlock(p, *CopiaPerimetros, &erro);
    p->EnableControls();
    if (codigo != 0)
        Guarda(p, __LINE__, [&] { throw EDBEngineError(codigo, erro, 0, {}, p->TableName()); });
    // Cleared whether or not the write succeeded, so a second call does nothing.
    d->ConfigPerimetrosAlterada = false;
}

void TpFrmDialogoConfigGerais::fechaPerimetros()
{
    TpDataModule* d = pDataModule;
    TTable* v = d->pTableVariaveis;
    if (v->Active()) {
        Guarda(v, __LINE__, [v] {
            v->SetFiltered(false);
            v->SetIndexName(QString());
        });
    }
    // Marked rows are cleared so the next show starts with none.
    for (TDBGridZAV* g : {ui->pDBGridVariaveis, ui->pDBGridPerimetros})
        if (g->selectionModel())
            g->selectionModel()->clearSelection();
    CopiaPerimetros.reset();
    NumRegistrosPerimetros = 0;
}

void TpFrmDialogoConfigGerais::mostraProtocoloPostural()
{
    TTable* v = pDataModule ? pDataModule->pTableProtocoloVisual : nullptr;
    for (int n = 1; n <= 4; ++n) {
        // An empty tab caption when there is no table, it is closed or it has no row.
        const QString nome = v && v->Active() && !v->IsEmpty() ? v->FieldByName(QStringLiteral("NomeG%1").arg(n))->AsString() : QString();
        ui->pPageControlDefeitos->setTabText(n - 1, nome);
    }
    // Only while the dialog is being filled are the first defect page and the protocol page
    // brought forward; other calls just rename the tabs.
    if (!m_preenchendo)
        return;
    ui->pPageControlDefeitos->setCurrentIndex(0);
    ui->pPageControlPostural->setCurrentWidget(ui->pTabSheetProtocoloPostural);
}

// ---------------------------------------------------------------------------------------------
// The ordered lists

QVariantList TpFrmDialogoConfigGerais::chavesSelecionadas(TDBGridZAV* grade) const
{
    // Returns key values rather than row numbers, because the list functions rewrite the rows and
    // positions shift.
    QVariantList chaves;
    TTable* t = tabelaDa(grade);
    if (!t || t->IsEmpty())
        return chaves;
    TField* campo = t->FieldByName(chaveDa(grade));
    QList<int> linhas;
    // Rows come from the selection model's selectedRows, in its order, which need not be the row
    // order.
    if (grade->selectionModel())
        for (const QModelIndex& i : grade->selectionModel()->selectedRows())
            linhas << i.row();
    // With nothing marked, the current row is the one meant.
    if (linhas.isEmpty() && t->RecNo() > 0)
        linhas << t->RecNo() - 1;
    // Each key is read from the table's row at that grid row, with no move of the current record.
    for (int l : linhas)
        chaves << t->RowFieldValue(l, campo);
    return chaves;
}

// primeira is 1-based like RecNo and Ordem: primeira 3 and quantas 2 mark rows 2 and 3 of the
// model; quantas 0 only clears, and the loop stops at the last model row.
void TpFrmDialogoConfigGerais::marcaSelecionadas(TDBGridZAV* grade, int primeira, int quantas)
{
    QItemSelectionModel* s = grade->selectionModel();
    if (!s)
        return;
    s->clearSelection();
    for (int l = primeira - 1; l < primeira - 1 + quantas && l < grade->model()->rowCount(); ++l)
        s->select(grade->model()->index(l, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Repainted at once so the new marks show even when the selection signals arrive while
    // controls are off.
    grade->viewport()->update();
}

void TpFrmDialogoConfigGerais::InsereItemOrdenado(TDBGridZAV* Grade, int Posicao)
{
    TTable* t = tabelaDa(Grade);
    if (!t)
        return;
    // The editor's text is handed to the row before the list is rewritten.
    largaEditor(Grade);
    if (Grade->selectionModel())
        Grade->selectionModel()->clearSelection();
    // While true, ArticulacoesAfterScroll ignores the scrolls caused by the rewrite; the rollback
    // restores the flag when the scope ends.
    QScopedValueRollback<bool> reordenando(m_reordenando, true);
    t->DisableControls();
    // Guarda reports any failure, and the controls are enabled again either way.
    Guarda(t, __LINE__, [t, Posicao] { InsereItemNaLista(t, Posicao); });
    t->EnableControls();
    // Puts the grid's current cell on the row the table ended on.
    segueTabela(Grade);
}

// Returns true only when the deletion ran without failure and reported more than zero rows
// removed; false when nothing was marked, the user said no, or it failed.
bool TpFrmDialogoConfigGerais::ExcluiItemOrdenado(TDBGridZAV* Grade, bool Pergunta, const QString& Texto)
{
    TTable* t = tabelaDa(Grade);
    // Keys are taken before anything changes, since the editor and the rewrite may move the rows.
    const QVariantList chaves = chavesSelecionadas(Grade);
    if (!t || chaves.isEmpty())
        return false;
    if (Pergunta) {
        const QString texto = Texto.isEmpty() ? Traduz(QStringLiteral("Tem certeza que deseja excluir o item?")) : Texto;
        // MB_DEFBUTTON2 makes No the default, so Enter does not delete.
        if (Mensagem(texto, Atencao(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != mrYes)
            return false;
    }
    int k = 0;
    largaEditor(Grade);
    {
        QScopedValueRollback<bool> reordenando(m_reordenando, true);
        t->DisableControls();
        const bool ok = Guarda(t, __LINE__, [&] { k = ExcluiItensDaLista(t, chaveDa(Grade), chaves); });
        t->EnableControls();
        // Runs while m_reordenando is still set, so moving the grid's cell does not refill the
        // intervals.
        segueTabela(Grade);
        if (!ok)
            return false;
    }
    // On success the marks are cleared; a failed deletion returns above and keeps them.
    if (Grade->selectionModel())
        Grade->selectionModel()->clearSelection();
    return k > 0;
}

// Posicao must lie in 0..RecordCount; otherwise nothing happens. The up and down buttons pass
// Ordem - 2 and Ordem + 1, so the first row up gives -1 and the last row down gives RecordCount +
// 1, both ignored.
void TpFrmDialogoConfigGerais::MoveItemOrdenado(TDBGridZAV* Grade, int Posicao)
{
    TTable* t = tabelaDa(Grade);
    const QVariantList chaves = chavesSelecionadas(Grade);
    if (!t || chaves.isEmpty() || Posicao < 0 || Posicao > t->RecordCount())
        return;
    int alvo = 0;
    largaEditor(Grade);
    {
        QScopedValueRollback<bool> reordenando(m_reordenando, true);
        t->DisableControls();
        Guarda(t, __LINE__, [&] { alvo = MoveItensNaLista(t, chaveDa(Grade), chaves, Posicao); });
        t->EnableControls();
        segueTabela(Grade);
    }
    // alvo is the 1-based position where the moved rows start, as the list function returned it;
    // those rows are marked again there.
    if (alvo > 0)
        marcaSelecionadas(Grade, alvo, int(chaves.size()));
    // AfterScroll was silenced during the move, so the joints' intervals are refilled once here
    // for the row now current.
    if (t == pDataModule->pTableArticulacoes)
        preencheIntervalos(false);
}

void TpFrmDialogoConfigGerais::pDBGridDragDrop(TDBGridZAV* Grade, QObject* Source, int, int Y)
{
    // A drag from the available list dropped on the chosen list adds its marked rows; dropped
    // anywhere else it does nothing.
    if (Source == ui->pDBGridVariaveis) {
        if (Grade == ui->pDBGridPerimetros)
            pBotaoAdicionarPerimetrosClick();
        return;
    }
    // Only the two ordered grids can be reordered, and the source grid's marked rows are the ones
    // moved.
    auto* origem = qobject_cast<TDBGridZAV*>(Source);
    if (!origem || (origem != ui->pDBGridPerimetros && origem != ui->pDBGridArticulacoes))
        return;
    // The number shown in the first column of the row under the drop point; the title row
    // (above the rows) counts as 0.
    const int linha = Grade->rowAt(Y);
    bool ok = false;
    // Example: a drop on a row whose first column shows " 4 " gives 4; the title row, an empty
    // area or a text that is no number gives 0.
    const int numero = linha < 0 ? 0 : Grade->model()->index(linha, 0).data(Qt::DisplayRole).toString().trimmed().toInt(&ok);
    MoveItemOrdenado(origem, ok ? numero : 0);
}

// Puts the row in edit mode only when it is not already, flips the flag and leaves the row
// unposted.
void TpFrmDialogoConfigGerais::inverteAtiva(TTable* a)
{
    Guarda(a, __LINE__, [a] {
        if (!EmEdicao(a))
            a->Edit();
        TField* f = a->FieldByName(QStringLiteral("Ativa"));
        f->SetAsBoolean(!f->AsBoolean());
    });
    // Repainted so the delegate draws the new mark at once.
    ui->pDBGridArticulacoes->viewport()->update();
}

// Returns true when it consumed the event, which then goes no further.
bool TpFrmDialogoConfigGerais::filtroListas(QObject* watched, QEvent* e)
{
    TDBGridZAV* grades[] = {ui->pDBGridVariaveis, ui->pDBGridPerimetros, ui->pDBGridArticulacoes};
    for (TDBGridZAV* g : grades) {
        if (watched == g->viewport()) {
            // A press on a row with marked rows may start a drag, once the mouse has moved.
            static QPoint inicio;
            // The press point is a static shared by the three viewports and kept between calls;
            // each press overwrites it.
            if (e->type() == QEvent::MouseButtonPress) {
                inicio = static_cast<QMouseEvent*>(e)->position().toPoint();
            } else if (e->type() == QEvent::MouseMove && (static_cast<QMouseEvent*>(e)->buttons() & Qt::LeftButton)) {
                const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
                // Until the mouse has moved the platform's drag distance, the grid handles the
                // move as usual, for example to extend the selection.
                if ((p - inicio).manhattanLength() < QApplication::startDragDistance())
                    return false;
                const int linha = g->rowAt(inicio.y());
                const bool marcada = g->selectionModel() && linha >= 0 && g->selectionModel()->isRowSelected(linha, QModelIndex());
                const bool temMarcadas = g->selectionModel() && g->selectionModel()->hasSelection();
                // No drag starts outside the rows or with nothing marked, and in the ordered grids
                // only from a marked row; the available list drags from any row once something is
                // marked.
                if (linha < 0 || !temMarcadas || (g != ui->pDBGridVariaveis && !marcada))
                    return false;
                // The drag carries empty data; drops identify it by the grid given as its source.
                auto* arrasto = new QDrag(g);
                arrasto->setMimeData(new QMimeData);
                // exec returns when the drag ends; returning true keeps the grid from treating the
                // move as a selection.
                arrasto->exec(Qt::MoveAction);
                return true;
            }
            return false;
        }
    }
    // Delete is swallowed on the available list, so nothing is ever deleted from it here.
    if (watched == ui->pDBGridVariaveis && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete)
        return true;
    // On the chosen list Delete removes the marked perimeters without asking.
    if (watched == ui->pDBGridPerimetros && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        pBotaoExcluirPerimetrosClick();
        return true;
    }
    if (watched == ui->pDBGridArticulacoes) {
        TTable* a = pDataModule ? pDataModule->pTableArticulacoes : nullptr;
        if (!a || !a->Active())
            return false;
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            // The field under the current column decides whether Space is meant for the Ativa
            // mark.
            const TField* campo = ui->pDBGridArticulacoes->CampoDaColuna(ui->pDBGridArticulacoes->currentIndex().column());
            const bool naAtiva = campo && campo->FieldName() == QLatin1String("Ativa");
            switch (k->key()) {
            case Qt::Key_Delete:
                // Keys of a cell being edited go to its editor, not here.
                excluiArticulacoes();
                return true;
            case Qt::Key_Insert:
                // Insert adds a joint at the current position, or at 1 when RecNo is 0, and clears
                // the intervals grid for the new row.
                InsereItemOrdenado(ui->pDBGridArticulacoes, std::max(1, a->RecNo()));
                ui->pGridClassificacao->LimparGrid(1);
                return true;
            // Down passes to the grid except on the last row, where it is consumed so the grid
            // does not append a row itself.
            case Qt::Key_Down:
                if (a->RecNo() < a->RecordCount())
                    return false;
                // Ctrl+Down on the last row posts any pending edit and appends after it: with 5
                // joints the new one goes to position 6.
                if (k->modifiers() & Qt::ControlModifier) {
                    // A failed post stops here and still consumes the key.
                    if (EmEdicao(a) && !Guarda(a, __LINE__, [a] { a->Post(); }))
                        return true;
                    InsereItemOrdenado(ui->pDBGridArticulacoes, a->RecordCount() + 1);
                    ui->pGridClassificacao->LimparGrid(1);
                }
                return true;
            case Qt::Key_Space:
                // Space in any other column passes to the grid.
                if (!naAtiva)
                    return false;
                inverteAtiva(a);
                return true;
            default: return false;
            }
        }
    }
    // Flips the mark only when the click is in the Ativa column of the current row, so a click
    // that first changes row does not flip; returning false lets the grid handle the click too.
    if (watched == ui->pDBGridArticulacoes->viewport() && e->type() == QEvent::MouseButtonRelease) {
        // A click on the active mark turns it over.
        const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
        const QModelIndex i = ui->pDBGridArticulacoes->indexAt(p);
        const TField* campo = i.isValid() ? ui->pDBGridArticulacoes->CampoDaColuna(i.column()) : nullptr;
        TTable* a = pDataModule->pTableArticulacoes;
        if (campo && campo->FieldName() == QLatin1String("Ativa") && a->Active() && a->RecNo() == i.row() + 1) {
            inverteAtiva(a);
        }
        return false;
    }
    // Defect memos: entering one selects its text; a character that would widen a full memo's
    // last line past its printed width is refused.
    if (auto* memo = qobject_cast<TDBMemo*>(watched)) {
        // Entering a defect memo selects its whole text, so typing replaces it.
        if (e->type() == QEvent::FocusIn) {
            memo->selectAll();
        } else if (e->type() == QEvent::KeyPress) {
            const QString t = static_cast<QKeyEvent*>(e)->text();
            // Only a single printable character is checked, and only once the memo has its full
            // line count; Enter and control keys pass.
            if (t.size() == 1 && t[0].isPrint() && memo->blockCount() >= kLinhasPorDefeito) {
                // Measured in the printed font and size, not the memo's screen font.
                QFont fonte(QStringLiteral("MS Sans Serif"));
                fonte.setPixelSize(11);
                const QFontMetrics medida(fonte);
                const QString ultima = memo->document()->lastBlock().text() + t;
                if (medida.horizontalAdvance(ultima) > kLarguraDoDefeito)
                    return true;
            }
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Page "Perimetria"

void TpFrmDialogoConfigGerais::pBotaoAdicionarPerimetrosClick()
{
    // Adds the marked available perimeters, or the current one when none is marked, at the end of
    // the chosen list.
    TpDataModule* d = pDataModule;
    TTable* v = d ? d->pTableVariaveis : nullptr;
    TTable* p = d ? d->pTableConfigPerimetros : nullptr;
    if (!v || !p || !v->Active() || !p->Active() || !ui->pDBGridVariaveis->selectionModel())
        return;
    QList<int> linhas;
    for (const QModelIndex& i : ui->pDBGridVariaveis->selectionModel()->selectedRows())
        linhas << i.row();
    if (linhas.isEmpty() && v->RecNo() > 0)
        linhas << v->RecNo() - 1;
    // The available list's current row, 1-based, put back once the loop ends.
    const int mantida = v->RecNo();
    QList<int> novas;
    for (int linha : linhas) {
        const QString nome = v->RowFieldValue(linha, v->FieldByName(QStringLiteral("Nome"))).toString();
        const QVariant codigo = v->RowFieldValue(linha, v->FieldByName(QStringLiteral("Codigo")));
        bool parar = false;
        bool repetido = false;
        // Each perimeter in a transaction of its own, on the list as stored now.
        Guarda(p, __LINE__, [&] {
            // Leaves any edit or insert state before the transaction starts.
            p->CheckBrowseMode();
            NaTransacao(p, [&] {
                // Reread inside the transaction so the duplicate and limit checks see rows stored
                // by other workstations.
                p->Refresh();
                // A perimeter already chosen is found by its name.
                if (p->Locate(QStringLiteral("Nome"), {nome})) {
                    repetido = true;
                } else if (p->RecordCount() + 1 > kMaximoDePerimetros) {
                    parar = true;
                } else {
                    // The new row goes last: with 7 stored its Ordem is 8.
                    const int ordem = p->RecordCount() + 1;
                    p->Append();
                    p->FieldByName(QStringLiteral("Nome"))->SetAsString(nome);
                    p->FieldByName(QStringLiteral("Ordem"))->SetAsInteger(ordem);
                    p->FieldByName(QStringLiteral("OrdemAux"))->SetAsInteger(0);
                    p->FieldByName(QStringLiteral("Codigo"))->SetValue(codigo);
                    p->Post();
                    novas << ordem;
                }
            });
        });
        // Set after every pass, even when nothing was appended because of a duplicate, the limit
        // or a failure.
        d->ConfigPerimetrosAlterada = true;
        // A duplicate is told and the loop goes on with the next row; reaching the limit is told
        // and the rest are skipped.
        if (repetido) {
            Mensagem(Traduz(QStringLiteral("O perimetro '")) + nome + Traduz(QStringLiteral("' já foi incluído!")),
                     QStringLiteral("Kelvano"), MB_OK | MB_ICONERROR);
            continue;
        }
        if (parar) {
            Mensagem(Traduz(QStringLiteral("Limite de 20 perímetros ultrapassado!\nOperação será interrompida.")), Atencao(),
                     MB_OK | MB_ICONINFORMATION);
            break;
        }
    }
    if (mantida > 0)
        v->SetRecNo(mantida);
    // The rows just added are marked by their Ordem: Ordem 8 is model row 7.
    if (QItemSelectionModel* s = ui->pDBGridPerimetros->selectionModel()) {
        s->clearSelection();
        for (int n : novas)
            s->select(ui->pDBGridPerimetros->model()->index(n - 1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

void TpFrmDialogoConfigGerais::pBotaoExcluirPerimetrosClick()
{
    // The list counts as changed only when rows were removed.
    if (ExcluiItemOrdenado(ui->pDBGridPerimetros, false, QString()) && pDataModule)
        pDataModule->ConfigPerimetrosAlterada = true;
}

void TpFrmDialogoConfigGerais::pBotaoMoverParaCimaPerimetriaClick()
{
    TTable* p = tabelaDa(ui->pDBGridPerimetros);
    if (!p || p->IsEmpty())
        return;
    // One place up is Ordem - 2; on the first row that gives -1, which MoveItemOrdenado ignores,
    // yet the list is still flagged as changed.
    MoveItemOrdenado(ui->pDBGridPerimetros, p->FieldByName(QStringLiteral("Ordem"))->AsInteger() - 2);
    pDataModule->ConfigPerimetrosAlterada = true;
}

void TpFrmDialogoConfigGerais::pBotaoMoverParaBaixoPerimetriaClick()
{
    TTable* p = tabelaDa(ui->pDBGridPerimetros);
    if (!p || p->IsEmpty())
        return;
    // One place down is Ordem + 1; on the last row it passes RecordCount and MoveItemOrdenado
    // ignores it.
    MoveItemOrdenado(ui->pDBGridPerimetros, p->FieldByName(QStringLiteral("Ordem"))->AsInteger() + 1);
    pDataModule->ConfigPerimetrosAlterada = true;
}

// ---------------------------------------------------------------------------------------------
// Page "Protocolo" of the posture analysis

void TpFrmDialogoConfigGerais::DBMemoChange(QObject* Memo)
{
    auto* memo = qobject_cast<TDBMemo*>(Memo);
    // The flag stops re-entry, because removing text below emits textChanged again.
    if (!memo || AjustandoDefeito)
        return;
    QScopedValueRollback<bool> ajustando(AjustandoDefeito, true);
    // A defect name is printed in three lines at most.
    while (memo->blockCount() > kLinhasPorDefeito) {
        // Each pass selects from the end back to the start of the last block and one character
        // further, the line break, and removes it: a fourth line goes together with the break that
        // ended the third.
        QTextCursor c(memo->document());
        c.movePosition(QTextCursor::End);
        c.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
        c.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
}

// ---------------------------------------------------------------------------------------------
// Page "Flexibilidade"

void TpFrmDialogoConfigGerais::preencheIntervalos(bool avisa)
{
    TpDataModule* d = pDataModule;
    TTable* a = d ? d->pTableArticulacoes : nullptr;
    // The grid is cleared rather than filled when there is no open table, no joint, or a joint
    // still being inserted, which has no stored intervals yet.
    if (!a || !a->Active() || a->IsEmpty() || a->State() == TDataSetState::dsInsert) {
        ui->pGridClassificacao->LimparGrid(1);
        return;
    }
    // Tab 1 chooses the female norms, tab 0 the male ones.
    const bool feminino = ui->pTabControlTabelasClass->currentIndex() == 1;
    // avisa decides whether a failed read is told to the user.
    if (!d->PreencheClassificacao(ui->pGridClassificacao, a, feminino) && avisa)
        Mensagem(Traduz(QStringLiteral("Erro ao ler tabela de classificação da base de dados.")), Atencao(), MB_OK | MB_ICONERROR);
}

void TpFrmDialogoConfigGerais::ArticulacoesAfterScroll(TDataSet*)
{
    // Scrolls during a reorder or while closing are ignored; MoveItemOrdenado refills once after a
    // move.
    if (m_reordenando || m_fechando)
        return;
    preencheIntervalos(true);
}

void TpFrmDialogoConfigGerais::pTabControlTabelasClassChange()
{
    preencheIntervalos(false);
}

void TpFrmDialogoConfigGerais::pBotaoAdicionarArticulacaoClick()
{
    // The editor's text reaches the row first, so the post below includes it.
    largaEditor(ui->pDBGridArticulacoes);
    TTable* a = tabelaDa(ui->pDBGridArticulacoes);
    if (!a)
        return;
    // A pending edit is posted first; if that fails nothing is inserted.
    if (EmEdicao(a) && !Guarda(a, __LINE__, [a] { a->Post(); }))
        return;
    // Inserts at the current joint's position, or at 1 in an empty list.
    int posicao = a->IsEmpty() ? 1 : a->RecNo();
    // Only on the last row is the user asked: Yes appends after it, No inserts at its position,
    // anything else cancels. With 5 joints, Yes gives 6 and No gives 5.
    if (!a->IsEmpty() && a->RecNo() == a->RecordCount()) {
        const QString ordem = a->FieldByName(QStringLiteral("Ordem"))->AsString();
        const QString pergunta = Traduz(QStringLiteral("Clique em 'Sim' para acrescentar articulação ao final da lista,\n")) +
            Traduz(QStringLiteral("'Não' para inseri-la na posição '")) + ordem +
            Traduz(QStringLiteral("' ou cancele a operação com 'Cancelar'"));
        switch (Mensagem(pergunta, Traduz(QStringLiteral("Acrescentar no final da lista?")), MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case mrYes: posicao = a->RecordCount() + 1; break;
        case mrNo: posicao = a->RecordCount(); break;
        default: return;
        }
    }
    InsereItemOrdenado(ui->pDBGridArticulacoes, posicao);
    // The Nome column, 1, is made current so the user can type the new joint's name.
    segueTabela(ui->pDBGridArticulacoes, 1);
    ui->pDBGridArticulacoes->setFocus();
    // The new joint has no intervals yet, so the grid is emptied.
    ui->pGridClassificacao->LimparGrid(1);
}

void TpFrmDialogoConfigGerais::excluiArticulacoes()
{
    TpDataModule* d = pDataModule;
    largaEditor(ui->pDBGridArticulacoes);
    TTable* a = tabelaDa(ui->pDBGridArticulacoes);
    if (!d || !a)
        return;
    // A pending edit is posted first so the keys and the deletion see stored rows.
    if (EmEdicao(a) && !Guarda(a, __LINE__, [a] { a->Post(); }))
        return;
    const QVariantList chaves = chavesSelecionadas(ui->pDBGridArticulacoes);
    if (chaves.isEmpty())
        return;
    // A joint that stored evaluations measured stays: deleting it would leave their rows without
    // their joint. It can be taken out of new evaluations instead.
    TTable exames;
    // A separate table on the same database and table name as the evaluations, so looking up codes
    // does not move the data module's own table.
    exames.SetDatabase(d->pDatabaseKelvano);
    exames.SetTableName(d->pTableExameFlex->TableName());
    QVariantList emUso;
    QStringList nomes;
    Guarda(&exames, __LINE__, [&] {
        exames.Open();
        for (const QVariant& k : chaves) {
            // Each marked joint's code is looked up by its key; one with a null code counts as
            // unused.
            const QVariant codigo = a->Lookup(kChaveArticulacao, {k}, QStringLiteral("Codigo"));
            if (!codigo.isNull() && exames.Locate(QStringLiteral("Codigo"), {codigo})) {
                emUso << k;
                nomes << a->Lookup(kChaveArticulacao, {k}, QStringLiteral("Nome")).toString();
            }
        }
        exames.Close();
    });
    // Joints in use are offered for deactivation in one transaction, and only the unused ones stay
    // marked for deletion.
    if (!emUso.isEmpty()) {
        const QString texto = Traduz(QStringLiteral("Estas articulações são usadas por avaliações gravadas e não podem ser excluídas:\n")) +
            nomes.join(QStringLiteral(", ")) + QStringLiteral("\n\n") + Traduz(QStringLiteral("Deseja desativá-las?"));
        if (Mensagem(texto, Atencao(), MB_YESNO | MB_ICONQUESTION) == mrYes) {
            Guarda(a, __LINE__, [&] {
                NaTransacao(a, [&] {
                    for (const QVariant& k : emUso) {
                        // A key no longer found is skipped.
                        if (!a->Locate(kChaveArticulacao, {k}))
                            continue;
                        a->Edit();
                        a->FieldByName(QStringLiteral("Ativa"))->SetAsBoolean(false);
                        a->Post();
                    }
                });
            });
            ui->pDBGridArticulacoes->viewport()->update();
        }
        // The unused joints; when none remain nothing is deleted.
        QVariantList livres;
        for (const QVariant& k : chaves)
            if (!emUso.contains(k))
                livres << k;
        if (livres.isEmpty())
            return;
        // Only the others remain marked for deletion.
        marcaSelecionadas(ui->pDBGridArticulacoes, 0, 0);
        for (const QVariant& k : livres) {
            // The key list is reread for each key, and its position in it is the model row to
            // mark.
            const QVariantList todas = ChavesDaLista(a, kChaveArticulacao);
            const int linha = int(todas.indexOf(k));
            if (linha >= 0)
                ui->pDBGridArticulacoes->selectionModel()->select(ui->pDBGridArticulacoes->model()->index(linha, 0),
                                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    const QString pergunta = Traduz(QStringLiteral("Os exames que utilizam esta articulação serão danificados!\n")) +
        Traduz(QStringLiteral("Tem certeza que deseja excluir a articulação?"));
    // After a deletion the intervals are refilled for the joint now current, telling the user of a
    // failed read.
    if (ExcluiItemOrdenado(ui->pDBGridArticulacoes, true, pergunta))
        preencheIntervalos(true);
}

void TpFrmDialogoConfigGerais::pBotaoExcluirArticulacaoClick()
{
    excluiArticulacoes();
}

void TpFrmDialogoConfigGerais::Button8Click()
{
    moveArticulacoes(-2);
}

void TpFrmDialogoConfigGerais::Button9Click()
{
    moveArticulacoes(+1);
}

// Desde is added to the current joint's Ordem to give the target position passed to
// MoveItemOrdenado.
void TpFrmDialogoConfigGerais::moveArticulacoes(int Desde)
{
    // The position is taken from the current joint: Ordem - 2 is one place up, Ordem + 1 one down.
    largaEditor(ui->pDBGridArticulacoes);
    TTable* a = tabelaDa(ui->pDBGridArticulacoes);
    if (!a || a->IsEmpty())
        return;
    // A pending edit is posted first so the moved row carries it; if the post fails nothing moves.
    if (EmEdicao(a) && !Guarda(a, __LINE__, [a] { a->Post(); }))
        return;
    MoveItemOrdenado(ui->pDBGridArticulacoes, a->FieldByName(QStringLiteral("Ordem"))->AsInteger() + Desde);
}

// Replaces the current joint's picture with one chosen by the user.
void TpFrmDialogoConfigGerais::Button6Click()
{
    TTable* a = tabelaDa(ui->pDBGridArticulacoes);
    if (!a || a->IsEmpty())
        return;
    // The old picture stays unless the new one reads whole as a picture.
    const QByteArray bytes = FiguraEscolhida(pOpenPictureArticulacoes, kMaiorFiguraEscolhida);
    if (bytes.isEmpty())
        return;
    // Edit, store and post run in one Guarda, so a failure in any step is reported once.
    Guarda(a, __LINE__, [&] {
        if (!EmEdicao(a))
            a->Edit();
        a->FieldByName(QStringLiteral("Imagem"))->SetAsBytes(bytes);
        a->Post();
    });
}

void TpFrmDialogoConfigGerais::Button7Click()
{
    TTable* a = tabelaDa(ui->pDBGridArticulacoes);
    // Nothing to do without a current joint or when it has no picture.
    if (!a || a->IsEmpty() || a->FieldByName(QStringLiteral("Imagem"))->AsBytes().isEmpty())
        return;
    // Clears the picture only after the user answers Yes.
    if (Mensagem(Traduz(QStringLiteral("Deseja excluir a figura atual?")), Atencao(), MB_YESNO | MB_ICONQUESTION) != mrYes)
        return;
    Guarda(a, __LINE__, [a] {
        if (!EmEdicao(a))
            a->Edit();
        a->FieldByName(QStringLiteral("Imagem"))->Clear();
        a->Post();
    });
}

// Saves the current joint's picture to a file chosen by the user.
void TpFrmDialogoConfigGerais::Button1Click()
{
    TTable* a = tabelaDa(ui->pDBGridArticulacoes);
    if (!a || a->IsEmpty())
        return;
    const QByteArray bytes = a->FieldByName(QStringLiteral("Imagem"))->AsBytes();
    if (bytes.isEmpty())
        return;
    // Stops when the dialog is not accepted or no file was chosen.
    if (MessageService::Exec(pSavePictureDialog) != mrOk || pSavePictureDialog->selectedFiles().isEmpty())
        return;
    // Written whole beside the name and owner-only; never through a link.
    const QString arquivo = pSavePictureDialog->selectedFiles().constFirst();
    TErroDeArquivo erro;
    // A failed write is described for the user through DescricaoDaFalha with the translator.
    if (!GravaArquivo(arquivo, bytes, &erro))
        Mensagem(DescricaoDaFalha(arquivo, erro, Traduz), Traduz(QStringLiteral("Erro")), MB_OK | MB_ICONERROR);
}

void TpFrmDialogoConfigGerais::pGridClassificacaoErroNosLimites(TErro* Erro)
{
    // Each refusal says what is wrong with the interval, so that the user knows what to fix.
    const QString texto = Erro && !Erro->Mensagem.isEmpty() ? Traduz(Erro->Mensagem)
                                                            : Traduz(QStringLiteral("A célula anterior não pode ficar vazia"));
    // Shown as an error with the common caption.
    Mensagem(texto, Atencao(), MB_OK | MB_ICONERROR);
}

// Stores a validated cell of the norms grid: column 0 is a level's name in the levels table, other
// columns the current joint's interval for the chosen sex. Rows 1 to 6 only; anything else is
// ignored.
void TpFrmDialogoConfigGerais::pGridClassificacaoCelulaValidada(const QString& Texto, int Coluna, int Linha)
{
    TpDataModule* d = pDataModule;
    if (!d || Linha < 1 || Linha > 6)
        return;
    if (Coluna == 0) {
        TTable* n = d->pTableNiveisClass;
        if (!n->Active())
            return;
        Guarda(n, __LINE__, [&] {
            // An existing level is edited; a missing one is appended with its number.
            if (n->Locate(QStringLiteral("Numero"), {Linha})) {
                n->Edit();
            } else {
                n->Append();
                n->FieldByName(QStringLiteral("Numero"))->SetAsInteger(Linha);
            }
            n->FieldByName(QStringLiteral("Nome"))->SetAsString(Texto);
            n->Post();
        });
        return;
    }
    TTable* a = d->pTableArticulacoes;
    if (!a->Active() || a->IsEmpty())
        return;
    // Field chosen by the tab: 1 female, 0 male.
    const QString campo = ui->pTabControlTabelasClass->currentIndex() == 1 ? QStringLiteral("IntervaloFem") : QStringLiteral("IntervaloMasc");
    Guarda(a, __LINE__, [&] {
        // Enters edit mode only from browse; a row already being edited or inserted carries on.
        if (a->State() == TDataSetState::dsBrowse)
            a->Edit();
        TField* f = a->FieldByName(campo);
        QByteArray intervalos = f->AsBytes();
        // The field is kept as 60 bytes, six slots of 10 for levels 1 to 6: shorter values are
        // padded with spaces, longer ones cut, and NUL bytes turned into spaces.
        intervalos = intervalos.leftJustified(60, ' ', true);
        intervalos.replace('\0', ' ');
        // The slot of the level, never beyond it.
        const QByteArray slot = Texto.left(10).toLatin1().leftJustified(10, ' ', true);
        // Example: Linha 3 with text "20-30" overwrites bytes 20 to 29 with "20-30" followed by
        // five spaces.
        intervalos.replace(10 * (Linha - 1), 10, slot);
        f->SetAsBytes(intervalos);
        a->Post();
    });
}

void TpFrmDialogoConfigGerais::pSpeedButtonRefClick()
{
    // The check state of the button shows or hides the reference editor, and showing it gives it
    // the focus.
    const bool mostra = ui->pSpeedButtonRef->isChecked();
    ui->pDBEditRef->setVisible(mostra);
    if (mostra)
        ui->pDBEditRef->setFocus();
}
