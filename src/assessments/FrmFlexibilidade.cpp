/*
 * Runs the joint-angle flexibility dialog over the data module's shared joint query. On show it
 * swaps its own handlers into the query and its fields, keeping the old ones. It then opens the
 * level table if needed, creates missing joint rows and snapshots the measures. Every close goes
 * through done, which posts or cancels the edit and restores the handlers. On a cancel after
 * changes, it also puts the snapshot back. A changed measure is classified against the
 * classification grid and its level is written to the row. Database steps run inside guarda,
 * tagged with this unit's name and the calling line.
 */
#include "FrmFlexibilidade.h"
#include "ui_FrmFlexibilidade.h"

#include "DBGridZAV.h"
#include "DBImage.h"
#include "DBText.h"
#include "DataModuleKelvanu.h"
#include "GradeDeMedidas.h"
#include "GridClassificacao.h"
#include "GuardaDoModulo.h"
#include "MessageService.h"
#include "NormasPorIdade.h"
#include "Query.h"

#include <QFont>
#include <QHeaderView>
#include <QShowEvent>
#include <QStyleOptionViewItem>

// Cleared by the destructor only while it still points to this form.
TpFrmFlexAngulos* pFrmFlexAngulos = nullptr;

namespace {

const QString kUnidade = QStringLiteral("FrmFlexibilidade");
// The fields whose cells take only non-negative decimals.
const QStringList kMedidas = {QStringLiteral("Medida1"), QStringLiteral("Medida2")};

} // namespace

// The query's own handlers found on show, put back on close.
struct TpFrmFlexAngulos::Eventos
{
    TDataSet::TDataSetNotifyEvent AfterScroll, BeforeInsert, BeforeDelete;
    TField::TFieldNotifyEvent Medida1, Medida2;
    TField::TFieldGetTextEvent Nivel1, Nivel2;
};

TpFrmFlexAngulos::TpFrmFlexAngulos(QWidget* owner) : QDialog(owner), ui(std::make_unique<Ui::TpFrmFlexAngulos>())
{
    ui->setupUi(this);
    pDBGridZAVFlex = ui->pDBGridZAVFlex;
    pGridClassFlex = ui->pGridClassFlex;
    pDBJPEGImage = ui->pDBJPEGImage;
    pBotaoOk = ui->pBotaoOk;
    pBotaoCancelar = ui->pBotaoCancelar;
    pBotaoComentarios = ui->pBotaoComentarios;
    // The buttons finish through the overridden done, so FormClose runs before the dialog closes.
    connect(pBotaoOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(pBotaoCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(pBotaoComentarios, &QPushButton::clicked, this, &TpFrmFlexAngulos::pBotaoComentariosClick);

    // The classification table is shown, not edited; its chosen level stands out in orange.
    pGridClassFlex->setEnabled(false);
    pGridClassFlex->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pGridClassFlex->setSelectionBehavior(QAbstractItemView::SelectRows);
    pGridClassFlex->AjustarFcLinhaSel_CorFundo(QColor(255, 128, 0));
    pGridClassFlex->AjustarFfsLinhaSel_EstiloFonte(efNegrito);
    pGridClassFlex->AjustarTituloCol(0, Traduz(QStringLiteral("Classificação")));
    pGridClassFlex->AjustarTituloCol(1, Traduz(QStringLiteral("Intervalo")));

    // The grid calls these hooks directly. The key filter acts only in the two measure columns.
    pDBGridZAVFlex->OnDrawColumnCell = [this](QObject* s, int l, int c, QStyleOptionViewItem& o) { pDBGridZAVFlexDrawColumnCell(s, l, c, o); };
    pDBGridZAVFlex->OnKeyDown = [this](QObject* s, int& k, Qt::KeyboardModifiers m) { pDBGridZAVFlexKeyDown(s, k, m); };
    pDBGridZAVFlex->OnKeyPress = [this](QObject*, QChar& k) { FiltraTeclaNaGrade(pDBGridZAVFlex, kMedidas, k); };
    if (TpDataModule* dm = pDataModule) {
        pDBGridZAVFlex->SetDataSource(dm->pDataSourceQueryFlex);
        pDBJPEGImage->SetDataSource(dm->pDataSourceQueryFlex);
        ui->pDBTextReferencia->SetDataSource(dm->pDataSourceQueryFlex);
    }
    pDBJPEGImage->SetDataField(QStringLiteral("Imagem"));
    ui->pDBTextReferencia->SetDataField(QStringLiteral("Referencia"));
    // Only a real column change marks the level again. Moving rows within a column is handled by
    // the query's AfterScroll instead.
    connect(pDBGridZAVFlex->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& atual) {
        if (atual.column() != m_coluna) {
            m_coluna = atual.column();
            pDBGridZAVFlexColEnter();
        }
    });
    FormCreate();
}

TpFrmFlexAngulos::~TpFrmFlexAngulos()
{
    // Puts the query's previous handlers back even when the dialog is destroyed without closing,
    // since the installed lambdas capture this.
    RestauraEventosConsulta();
    if (pFrmFlexAngulos == this)
        pFrmFlexAngulos = nullptr;
}

void TpFrmFlexAngulos::FormCreate()
{
    pGridClassFlex->setRowHeight(0, 20);
    pDBGridZAVFlex->SetColunas({
        {QStringLiteral("Nome"), Traduz(QStringLiteral("Articulação")), 170, true},
        {QStringLiteral("Medida1"), Traduz(QStringLiteral("Medida 1")), 64},
        {QStringLiteral("NivelClass1"), Traduz(QStringLiteral("Classificação 1")), 96, true},
        {QStringLiteral("Medida2"), Traduz(QStringLiteral("Medida 2")), 64},
        {QStringLiteral("NivelClass2"), Traduz(QStringLiteral("Classificação 2")), 96, true},
    });
    MostraTodasAsColunas(pDBGridZAVFlex);
}

bool TpFrmFlexAngulos::guarda(int linha, const std::function<void()>& operacao)
{
    return GuardaDoModulo(this, pDataModule ? pDataModule->pQueryFlex : nullptr, kUnidade, linha, operacao);
}

// ---------------------------------------------------------------------------------------------
// The query's handlers

void TpFrmFlexAngulos::InstalaEventosConsulta()
{
    TpDataModule* dm = pDataModule;
    // Installing twice would save this form's own handlers as the previous ones, so a call while
    // they are installed is ignored.
    if (!dm || m_eventosAntes)
        return;
    TQuery* q = dm->pQueryFlex;
    TField* medida1 = q->FieldByName(QStringLiteral("Medida1"));
    TField* medida2 = q->FieldByName(QStringLiteral("Medida2"));
    TField* nivel1 = q->FieldByName(QStringLiteral("NivelClass1"));
    TField* nivel2 = q->FieldByName(QStringLiteral("NivelClass2"));
    // All seven old handlers are saved before any is replaced, so the exact previous set can be
    // put back.
    m_eventosAntes = std::make_unique<Eventos>(
        Eventos{q->AfterScroll, q->BeforeInsert, q->BeforeDelete, medida1->OnChange, medida2->OnChange, nivel1->OnGetText, nivel2->OnGetText});
    q->AfterScroll = [this](TDataSet*) { AtualizaArticulacao(); };
    // Rows come from the joints: the grid neither adds nor removes any.
    q->BeforeInsert = [](TDataSet*) { Abort(); };
    q->BeforeDelete = [](TDataSet*) { Abort(); };
    medida1->OnChange = [this](TField* f) { ClassificarMedida(f); };
    medida2->OnChange = [this](TField* f) { ClassificarMedida(f); };
    const auto nome = [dm](TField* f, QString& t, bool d) { dm->pQueryFlexNivelClassGetText(f, t, d); };
    nivel1->OnGetText = nome;
    nivel2->OnGetText = nome;
}

void TpFrmFlexAngulos::RestauraEventosConsulta()
{
    TpDataModule* dm = pDataModule;
    if (!dm || !m_eventosAntes)
        return;
    TQuery* q = dm->pQueryFlex;
    q->AfterScroll = m_eventosAntes->AfterScroll;
    q->BeforeInsert = m_eventosAntes->BeforeInsert;
    q->BeforeDelete = m_eventosAntes->BeforeDelete;
    q->FieldByName(QStringLiteral("Medida1"))->OnChange = m_eventosAntes->Medida1;
    q->FieldByName(QStringLiteral("Medida2"))->OnChange = m_eventosAntes->Medida2;
    q->FieldByName(QStringLiteral("NivelClass1"))->OnGetText = m_eventosAntes->Nivel1;
    q->FieldByName(QStringLiteral("NivelClass2"))->OnGetText = m_eventosAntes->Nivel2;
    // Clearing the saved set lets the next show install again and makes a second restore do
    // nothing.
    m_eventosAntes.reset();
}

void TpFrmFlexAngulos::ClassificarMedida(TField* Sender)
{
    TDataSet* q = Sender->DataSet();
    // The field name decides which level column is written. Any name other than Medida1 writes
    // NivelClass2.
    const bool primeira = Sender->FieldName().compare(QStringLiteral("Medida1"), Qt::CaseInsensitive) == 0;
    // The level row that holds the value, -1 for none; a measure cleared has no level.
    QVariant nivel;
    if (!Sender->IsNull())
        nivel = pGridClassFlex->ClassificarValor(Sender->AsInteger());
    guarda(__LINE__, [&] { q->FieldByName(primeira ? QStringLiteral("NivelClass1") : QStringLiteral("NivelClass2"))->SetValue(nivel); });
    marcaNivel(nivel);
    // Both flags are set even when the value did not change. FormClose uses MedidasAlteradas to
    // decide whether to restore the snapshot.
    MedidasAlteradas = true;
    if (pDataModule)
        pDataModule->AvaliacaoAlterada = true;
}

void TpFrmFlexAngulos::AtualizaArticulacao()
{
    TpDataModule* dm = pDataModule;
    if (!dm || !dm->pQueryFlex->Active() || dm->pQueryFlex->IsEmpty())
        return;
    TQuery* q = dm->pQueryFlex;
    // The interval table is refilled for each joint and sex. A failure is shown, but the rest of
    // the row still updates.
    if (!dm->PreencheClassificacao(pGridClassFlex, q, Feminino == 1))
        MessageService::Show(Traduz(QStringLiteral("Erro ao ler tabela de classificação da base de dados.")), Traduz(QStringLiteral("Atenção")),
                             MB_OK | MB_ICONERROR, this);
    // Tipo 1 is a one-measure joint. Its second measure column becomes read-only for this row, and
    // this also changes where Tab goes.
    pDBGridZAVFlex->SetColunaSomenteLeitura(ColMedida2, q->FieldByName(QStringLiteral("Tipo"))->AsInteger() == 1);
    pDBGridZAVFlexColEnter();
}

void TpFrmFlexAngulos::CriarExamesFlex()
{
    TpDataModule* dm = pDataModule;
    if (!dm)
        return;
    // The query is closed before inserting and reopened after, so it shows the new rows. It is
    // reopened even when the insert failed.
    dm->FechaConsultaFlex();
    const int exame = dm->pTableExames->FieldByName(QStringLiteral("NumeroExame"))->AsInteger();
    guarda(__LINE__, [&] {
        // One row per active joint of the open evaluation; a joint that has one already (another
        // workstation made it meanwhile) is left alone.
        TQuery insere;
        insere.SetDatabase(dm->pDatabaseKelvano);
        // The cross join with Avaliacoes yields nothing when the evaluation number does not exist,
        // and DISTINCT keeps one row per joint.
        insere.SetSQL(QStringLiteral("INSERT INTO ExameFlexibilidade (NumExame, Codigo)\n"
                                     "SELECT DISTINCT Avaliacoes.NumeroExame, Articulacoes.Codigo\n"
                                     "FROM Avaliacoes, Articulacoes\n"
                                     "WHERE Avaliacoes.NumeroExame = :NumEx AND Articulacoes.Ativa = :Ativa\n"
                                     "AND NOT EXISTS (SELECT 1 FROM ExameFlexibilidade AS f "
                                     "WHERE f.NumExame = :NumEx AND f.Codigo = Articulacoes.Codigo)"));
        insere.ParamByName(QStringLiteral("NumEx")).SetAsInteger(exame);
        insere.ParamByName(QStringLiteral("Ativa")).SetAsBoolean(true);
        insere.ExecSQL();
    });
    dm->AbreConsultaFlex();
}

// ---------------------------------------------------------------------------------------------
// The grid

void TpFrmFlexAngulos::marcaNivel(const QVariant& nivel)
{
    // Row 0 is never highlighted. A null level, -1, 0 or a row beyond the table clears the
    // highlight; level 3 in a 5-row table selects row 3.
    const int linha = nivel.isNull() ? -1 : nivel.toInt();
    if (linha >= 1 && linha < pGridClassFlex->rowCount()) {
        pGridClassFlex->setCurrentCell(linha, 0);
        pGridClassFlex->selectRow(linha);
    } else {
        pGridClassFlex->clearSelection();
        pGridClassFlex->setCurrentItem(nullptr);
    }
}

void TpFrmFlexAngulos::pDBGridZAVFlexColEnter()
{
    TpDataModule* dm = pDataModule;
    const int coluna = pDBGridZAVFlex->currentIndex().column();
    if (!dm || !dm->pQueryFlex->Active() || dm->pQueryFlex->IsEmpty() || coluna <= ColNome) {
        marcaNivel({});
        return;
    }
    // Medida1 and Class1 show NivelClass1; Medida2 and Class2 show NivelClass2.
    const QString nivel = coluna <= ColClass1 ? QStringLiteral("NivelClass1") : QStringLiteral("NivelClass2");
    marcaNivel(dm->pQueryFlex->FieldByName(nivel)->Value());
}

int TpFrmFlexAngulos::tipoDaLinha(int linha) const
{
    TpDataModule* dm = pDataModule;
    if (!dm || !dm->pQueryFlex->Active())
        return 0;
    // Reads the given row by index, not the current row, because drawing visits every visible row.
    // It gives 0 while the query is closed, so cells then draw normally.
    return dm->pQueryFlex->RowFieldValue(linha, dm->pQueryFlex->FieldByName(QStringLiteral("Tipo"))).toInt();
}

void TpFrmFlexAngulos::pDBGridZAVFlexDrawColumnCell(QObject*, int linha, int coluna, QStyleOptionViewItem& opcao)
{
    // A joint of one measure: its second measure and level show as empty grey.
    if ((coluna == ColMedida2 || coluna == ColClass2) && tipoDaLinha(linha) == 1) {
        const QColor cinza(230, 230, 230);
        opcao.backgroundBrush = cinza;
        for (QPalette::ColorRole r : {QPalette::Text, QPalette::HighlightedText, QPalette::Highlight, QPalette::Base})
            opcao.palette.setColor(r, cinza);
    }
    if (coluna == ColClass1 || coluna == ColClass2)
        opcao.displayAlignment = Qt::AlignCenter;
}

void TpFrmFlexAngulos::pDBGridZAVFlexKeyDown(QObject*, int& Key, Qt::KeyboardModifiers Shift)
{
    // Only Tab and Shift+Tab are taken over. Key is zeroed so the grid does not move a second
    // time.
    const bool avanca = Key == Qt::Key_Tab && !(Shift & Qt::ShiftModifier);
    const bool volta = Key == Qt::Key_Backtab || (Key == Qt::Key_Tab && (Shift & Qt::ShiftModifier));
    if (!avanca && !volta)
        return;
    Key = 0;
    QAbstractItemModel* modelo = pDBGridZAVFlex->model();
    const QModelIndex atual = pDBGridZAVFlex->currentIndex();
    const int linha = std::max(0, atual.row());
    const int colunas = pDBGridZAVFlex->ColumnCount();
    // Moving the current cell also hands an open editor's text over.
    const auto vai = [&](int l, int c) { pDBGridZAVFlex->setCurrentIndex(modelo->index(l, c)); };
    if (avanca) {
        // Forward goes to the next editable column of this row, else to the first measure of the
        // next row. On the last row's last editable column, Tab does nothing.
        for (int c = atual.column() + 1; c < colunas; ++c)
            if (!pDBGridZAVFlex->ColunaSomenteLeitura(c)) {
                vai(linha, c);
                return;
            }
        if (linha + 1 < modelo->rowCount())
            vai(linha + 1, ColMedida1);
        return;
    }
    // Backward stops at ColMedida1, so the name column is never entered.
    for (int c = atual.column() - 1; c >= ColMedida1; --c)
        if (!pDBGridZAVFlex->ColunaSomenteLeitura(c)) {
            vai(linha, c);
            return;
        }
    if (linha > 0) {
        vai(linha - 1, ColMedida1);
        // The row before's second measure when it has one (its columns are set as it is reached).
        if (!pDBGridZAVFlex->ColunaSomenteLeitura(ColMedida2))
            vai(linha - 1, ColMedida2);
    }
}

// ---------------------------------------------------------------------------------------------
// Show and close

void TpFrmFlexAngulos::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the dialog's own shows run FormShow; spontaneous ones from the window system do not.
    if (!event->spontaneous())
        FormShow();
}

void TpFrmFlexAngulos::FormShow()
{
    TpDataModule* dm = pDataModule;
    if (!dm)
        return;
    // The handlers go in before rows are created or moved, so the first AfterScroll already
    // updates this form.
    InstalaEventosConsulta();
    TTable* niveis = dm->pTableNiveisClass;
    if (!niveis->Active()) {
        // When the level table cannot be opened, setup stops here. m_abriuNiveis records that this
        // form must close the table again.
        if (!guarda(__LINE__, [niveis] { niveis->Open(); }))
            return;
        m_abriuNiveis = true;
    }
    TQuery* q = dm->pQueryFlex;
    if (!q->Active() || q->IsEmpty())
        CriarExamesFlex();
    if (!q->Active())
        return;
    // Any sex SexoMasculino does not accept, empty included, classifies with the women's
    // intervals.
    Feminino = SexoMasculino(dm->pTableAvaliados->FieldByName(QStringLiteral("Sexo"))->AsString()) ? 0 : 1;
    dm->PreencheNiveis(pGridClassFlex, niveis);
    guarda(__LINE__, [q] { q->First(); });
    AtualizaArticulacao();
    pDBGridZAVFlex->setFocus(Qt::OtherFocusReason);
    pDBGridZAVFlex->setCurrentIndex(pDBGridZAVFlex->model()->index(0, ColMedida1));
    // The snapshot is keyed by Codigo and holds the four measure and level columns as they stand
    // before any edit in this showing.
    CopiaFlex.Toma(q, QStringLiteral("Codigo"),
                   {QStringLiteral("Medida1"), QStringLiteral("NivelClass1"), QStringLiteral("Medida2"), QStringLiteral("NivelClass2")});
    MedidasAlteradas = false;
    // Kept so that a cancel can put the evaluation's changed flag back to its value before this
    // form.
    AvaliacaoAlteradaAoMostrar = dm->AvaliacaoAlterada;
}

void TpFrmFlexAngulos::FormClose(int resultado)
{
    TpDataModule* dm = pDataModule;
    if (!dm)
        return;
    TQuery* q = dm->pQueryFlex;
    // An open edit must be posted or cancelled before the snapshot is restored.
    if (q->State() == TDataSetState::dsEdit)
        guarda(__LINE__, [q, resultado] {
            if (resultado == mrCancel)
                q->Cancel();
            else
                q->Post(); // to the query's cache, until the evaluation is saved
        });
    // Only a table this form opened is closed; one already open on show is left open.
    if (m_abriuNiveis) {
        guarda(__LINE__, [dm] { dm->pTableNiveisClass->Close(); });
        m_abriuNiveis = false;
    }
    // The handlers come back before restoring, so putting the old values back does not run
    // ClassificarMedida or set the flags again.
    RestauraEventosConsulta();
    if (resultado == mrCancel && MedidasAlteradas) {
        guarda(__LINE__, [&] { CopiaFlex.Restaura(q); });
        dm->AvaliacaoAlterada = AvaliacaoAlteradaAoMostrar;
    }
    // Dropped on every close, OK included.
    CopiaFlex.Limpa();
}

void TpFrmFlexAngulos::done(int r)
{
    FormClose(r);
    QDialog::done(r);
}

void TpFrmFlexAngulos::pBotaoComentariosClick()
{
    // Closes with its own result code; FormClose posts the edit as for OK.
    done(mrComentarios);
}

void TpFrmFlexAngulos::reject()
{
    done(mrCancel);
}

void TpFrmFlexAngulos::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi resets the designer texts, so the translated column titles and
        // classification headers are applied again.
        ui->retranslateUi(this);
        FormCreate();
        pGridClassFlex->AjustarTituloCol(0, Traduz(QStringLiteral("Classificação")));
        pGridClassFlex->AjustarTituloCol(1, Traduz(QStringLiteral("Intervalo")));
    }
    QDialog::changeEvent(event);
}
