// The phrase library of the comments editor: the tree of groups and phrases over the phrase
// table, and the commands that insert, create, rename, move, delete and open phrases.
//
// The table is shared by every workstation on the database folder. Each change is one write
// transaction whose decisions (is the name free, has the group phrases, is there a placeholder
// row) are taken on the rows as the file holds them under the write lock, so that two
// workstations editing the library at once never overwrite or delete each other's rows. Names
// are compared exactly as the table's key compares them, in the tree as in the table.
#include "frmLaudo20.h"
#include "ui_frmLaudo20.h"

#include "DBRichEditZAV.h"
#include "DataModuleKelvanu.h"
#include "FrmFraseLaudo20.h"
#include "GuardaDoLaudo.h"
#include "MessageService.h"

#include <QApplication>
#include <QBuffer>
#include <QDrag>
#include <QDropEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>

namespace {

// The phrase table's fields: the group's name, the phrase's name inside its group (empty in a
// group's placeholder row), and the phrase's text, which is cleared when a phrase row becomes a
// placeholder.
const QString kGrupo = QStringLiteral("Grupo");
const QString kMnemonico = QStringLiteral("Mnemonico");
const QString kTexto = QStringLiteral("Texto");
// What a phrase dragged from the tree carries: nothing but its kind (the phrase is the selected node).
const QString kMimeFrase = QStringLiteral("application/x-kelvano-frase");
// The stored size of a group's and a phrase's name.
constexpr int kTamanhoDoNome = 70;
// Each node keeps its own address under this role, so the label editor can get from a model index
// back to the QTreeWidgetItem it edits.
constexpr int kItemRole = Qt::UserRole + 1;

// The caption of every warning and question the tree shows, passed through Traduz.
QString atencao()
{
    return Traduz(QStringLiteral("Atenção!"));
}

// A warning with only an Ok button, used for refused names and for groups that still hold phrases.
void avisa(const QString& texto)
{
    MessageService::Show(texto, atencao(), MB_OK | MB_ICONWARNING);
}

// A name inside a menu caption: an ampersand is shown, not taken as the item's key.
QString NoMenu(QString nome)
{
    // A single ampersand is doubled, so that a phrase called "A&B" shows as "A&B" in the menu and
    // does not make B the item's access key.
    return nome.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Label editing hands the new text to the form, which decides whether the node takes it.
class EditorDeNome : public QStyledItemDelegate
{
public:
    // The delegate belongs to the tree (dono); aoEditar gets the edited node and the text typed.
    EditorDeNome(QObject* dono, std::function<void(QTreeWidgetItem*, QString)> aoEditar)
        : QStyledItemDelegate(dono), m_aoEditar(std::move(aoEditar))
    {}

    // The line editor takes no more characters than a stored name holds, so a name is never cut
    // when it is written to the table.
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(pai, opcao, indice);
        if (auto* linha = qobject_cast<QLineEdit*>(editor))
            linha->setMaxLength(kTamanhoDoNome);
        return editor;
    }

    // The model is never written: the node keeps its old label, and only the form's rename code
    // sets the new one once the table has taken it. Without an editor or a node found under
    // kItemRole nothing is handed on.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& indice) const override
    {
        const auto* linha = qobject_cast<QLineEdit*>(editor);
        auto* no = reinterpret_cast<QTreeWidgetItem*>(indice.data(kItemRole).value<quintptr>());
        if (linha && no)
            m_aoEditar(no, linha->text());
    }

private:
    std::function<void(QTreeWidgetItem*, QString)> m_aoEditar;
};

// Looks at the groups and at their phrases, the only two levels the tree is built with. A node
// captured before a queued call may have been deleted by a rebuild or a deletion before the call
// runs; this tells whether it is still there.
bool noExiste(const QTreeWidget* arvore, const QTreeWidgetItem* no)
{
    for (int i = 0; i < arvore->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* g = arvore->topLevelItem(i);
        if (g == no)
            return true;
        for (int j = 0; j < g->childCount(); ++j)
            if (g->child(j) == no)
                return true;
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Building the tree

QTreeWidgetItem* TpFrmLaudo::adicionaGrupo(const QString& grupo)
{
    // A group is a top-level node with a folder icon, appended after the groups already there; its
    // name can be edited in place.
    auto* no = new QTreeWidgetItem(ui->pArvoreFrases, QStringList{grupo});
    no->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    no->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
    no->setData(0, kItemRole, QVariant::fromValue(reinterpret_cast<quintptr>(no)));
    return no;
}

// A phrase is a child of its group's node with a file icon, appended at the end of the group.
QTreeWidgetItem* TpFrmLaudo::adicionaFrase(QTreeWidgetItem* grupo, const QString& frase)
{
    auto* no = new QTreeWidgetItem(grupo, QStringList{frase});
    no->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
    no->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
    no->setData(0, kItemRole, QVariant::fromValue(reinterpret_cast<quintptr>(no)));
    return no;
}

// The first group node whose label equals grupo exactly, searched linearly; null when there is
// none.
QTreeWidgetItem* TpFrmLaudo::noDoGrupo(const QString& grupo) const
{
    for (int i = 0; i < ui->pArvoreFrases->topLevelItemCount(); ++i)
        if (ui->pArvoreFrases->topLevelItem(i)->text(0) == grupo)
            return ui->pArvoreFrases->topLevelItem(i);
    return nullptr;
}

// Exact comparison among grupo's children only; a null grupo gives null.
QTreeWidgetItem* TpFrmLaudo::filhoComTexto(const QTreeWidgetItem* grupo, const QString& texto)
{
    for (int i = 0; grupo && i < grupo->childCount(); ++i)
        if (grupo->child(i)->text(0) == texto)
            return grupo->child(i);
    return nullptr;
}

// The current item counts only while it is also selected: with the selection cleared the commands
// act on nothing and their menu items are disabled.
QTreeWidgetItem* TpFrmLaudo::noSelecionado() const
{
    QTreeWidgetItem* no = ui->pArvoreFrases->currentItem();
    return no && no->isSelected() ? no : nullptr;
}

// Sets up the tree once: in-place editing, the event filters used for keys and drags, double
// clicks, selection and the context menu.
void TpFrmLaudo::ligaArvore()
{
    QTreeWidget* arvore = ui->pArvoreFrases;
    // Names are edited in place from F2 and "Renomear": a click on the selected phrase starts
    // a drag or a key command, never an editor that would swallow them.
    arvore->setEditTriggers(QAbstractItemView::EditKeyPressed);
    // The delegate captures the form; the node and the text are copied into the queued call below.
    arvore->setItemDelegate(new EditorDeNome(arvore, [this](QTreeWidgetItem* no, QString texto) {
        // Decided once the editor has closed: a message shown while it commits would commit it again.
        QTimer::singleShot(0, this, [this, no, texto] {
            // The node may have been removed between the edit and this call; a deleted node is
            // never touched.
            if (noExiste(ui->pArvoreFrases, no))
                pArvoreFrasesEdited(no, texto);
        });
    }));
    // The tree gets its key releases filtered here; its viewport and the text's viewport are where
    // mouse presses, moves and drops arrive.
    arvore->installEventFilter(this);
    arvore->viewport()->installEventFilter(this);
    arvore->viewport()->setAcceptDrops(true);
    ui->pDBRichEditLaudo->viewport()->installEventFilter(this);
    connect(arvore, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* no) {
        // Opened once the double click is over: the click before it would otherwise go on to
        // edit the phrase's name behind the dialog.
        if (no && no->parent())
            QTimer::singleShot(0, this, &TpFrmLaudo::pMenuObservarFraseClick);
    });
    // The commands' shortcuts follow the selection as the menus do.
    connect(arvore, &QTreeWidget::itemSelectionChanged, this, &TpFrmLaudo::atualizaComandosDaArvore);
    // The tree's own context menu is pPopupMenuArvore, shown at the clicked point mapped to the
    // screen.
    connect(arvore, &QWidget::customContextMenuRequested, this,
            [this, arvore](const QPoint& p) { pPopupMenuArvore->popup(arvore->viewport()->mapToGlobal(p)); });
}

// Rebuilds the tree from the table: the old nodes are deleted first, so any node pointer kept
// before this call is no longer valid.
void TpFrmLaudo::MontaArvoreFrases()
{
    ui->pArvoreFrases->clear();
    // With the table closed the tree stays empty.
    if (!pTableFrases || !pTableFrases->Active())
        return;
    // The rows are read again as the file holds them now; when that fails the tree stays empty.
    if (!guarda(pTableFrases, __LINE__, [this] {
            pTableFrases->Refresh();
            pTableFrases->First();
        }))
        return;
    // An empty table gets a first group at once, so an open library always shows at least one
    // group.
    if (pTableFrases->IsEmpty()) {
        CriaGrupoFrases();
        return;
    }
    const TField* grupo = pTableFrases->FieldByName(kGrupo);
    const TField* mnemonico = pTableFrases->FieldByName(kMnemonico);
    // One node per distinct group text, made on its first row; each row with a phrase name adds a
    // phrase under it, and a placeholder row adds none. Rows (A,""), (A,"x"), (B,"y") give group A
    // with x, then group B with y.
    QHash<QString, QTreeWidgetItem*> vistos;
    for (int i = 0; i < pTableFrases->RecordCount(); ++i) {
        const QString g = pTableFrases->RowFieldValue(i, grupo).toString();
        QTreeWidgetItem*& no = vistos[g];
        if (!no)
            no = adicionaGrupo(g);
        const QString m = pTableFrases->RowFieldValue(i, mnemonico).toString();
        if (!m.isEmpty())
            adicionaFrase(no, m);
    }
}

// ---------------------------------------------------------------------------------------------
// The phrase table as the file holds it now

bool TpFrmLaudo::alteraFrases(int linha, const std::function<void()>& operacao)
{
    if (!pTableFrases || !pTableFrases->Active())
        return false;
    TDatabase* base = pTableFrases->Database();
    return GuardaLaudo(
        pTableFrases, QStringLiteral("frmLaudo20"), linha,
        [&] {
            base->Atomically([&] {
                pTableFrases->Refresh();
                operacao();
            });
        },
        [this] {
            // What was rolled back is read again, and nothing is left half edited.
            pTableFrases->Cancel();
            pTableFrases->Refresh();
        });
}

// The group's first row: its placeholder when it has one (an empty name sorts first).
bool TpFrmLaudo::grupoNaTabela(const QString& grupo)
{
    // An empty group name is never looked up. When found, the current row is the group's first
    // row, which later scans start from.
    return !grupo.isEmpty() && pTableFrases->FindKey({grupo});
}

// Moves the current row. The scan starts at the group's first row (RecNo is counted from 1,
// RowFieldValue from 0) and stops at the first row of another group, skipping the placeholder.
// Rows (A,""), (A,"x"), (A,"y"), (B,"z") give x and y for A.
QStringList TpFrmLaudo::frasesNaTabela(const QString& grupo)
{
    QStringList frases;
    if (!grupoNaTabela(grupo))
        return frases;
    const TField* g = pTableFrases->FieldByName(kGrupo);
    const TField* m = pTableFrases->FieldByName(kMnemonico);
    for (int i = pTableFrases->RecNo() - 1; i < pTableFrases->RecordCount(); ++i) {
        if (pTableFrases->RowFieldValue(i, g).toString() != grupo)
            break;
        const QString frase = pTableFrases->RowFieldValue(i, m).toString();
        if (!frase.isEmpty())
            frases << frase;
    }
    return frases;
}

// On success the current row is the one found. With an empty phrase it is true only when the
// group's first row is its placeholder.
bool TpFrmLaudo::localiza(const QString& grupo, const QString& frase)
{
    if (frase.isEmpty())
        return grupoNaTabela(grupo) && pTableFrases->FieldByName(kMnemonico)->AsString().isEmpty();
    return !grupo.isEmpty() && pTableFrases->FindKey({grupo, frase});
}

// Only a phrase node can be located. A failed read counts as not found, since achou keeps false.
bool TpFrmLaudo::LocalizaFrase()
{
    const QTreeWidgetItem* no = noSelecionado();
    if (!no || !no->parent() || !pTableFrases || !pTableFrases->Active())
        return false;
    bool achou = false;
    guarda(pTableFrases, __LINE__, [&] {
        // The lookup follows a fresh read, so the row reached holds the text as stored now.
        pTableFrases->Refresh(); // the phrase's text as it is stored now
        achou = localiza(no->parent()->text(0), no->text(0));
    });
    return achou;
}

// ---------------------------------------------------------------------------------------------
// Commands

void TpFrmLaudo::InsereFraseNoTexto(TDBRichEditZAV* alvo)
{
    // The phrase's row is made current before its rich text is taken from pDBRichEditFrase; a
    // phrase no longer stored inserts nothing.
    if (!alvo || !noSelecionado() || !LocalizaFrase())
        return;
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    ui->pDBRichEditFrase->PegaRTF(stream, false);
    alvo->InsereRTF(stream);
    // The focus passes through the text and returns to the tree, where Right can insert the next
    // phrase.
    alvo->setFocus(Qt::OtherFocusReason);
    ui->pArvoreFrases->setFocus(Qt::OtherFocusReason);
}

// Adds a group named from "Grupo1" up: a name used in the tree or in the file is skipped, so with
// Grupo1 in the tree and Grupo2 written by another workstation the new group is Grupo3. The row
// appended holds only the group, that is, its placeholder.
void TpFrmLaudo::CriaGrupoFrases()
{
    QString nome;
    const bool criado = alteraFrases(__LINE__, [&] {
        int n = 1;
        nome = Traduz(QStringLiteral("Grupo1"));
        while (noDoGrupo(nome) || grupoNaTabela(nome)) {
            ++n;
            nome = Traduz(QStringLiteral("Grupo")) + QString::number(n);
        }
        pTableFrases->Append();
        pTableFrases->FieldByName(kGrupo)->SetAsString(nome);
        pTableFrases->Post();
    });
    // The node is added only once the row has been written.
    if (criado)
        adicionaGrupo(nome);
}

// Names the new phrase from "Frase1" up, skipping names in the group's node and in the file. A
// group stored only as its placeholder row turns that row into the phrase; otherwise a row is
// appended. The new node is expanded into view and made current.
void TpFrmLaudo::criaFrase(QTreeWidgetItem* grupo)
{
    const QString g = grupo->text(0);
    QString nome;
    const bool criada = alteraFrases(__LINE__, [&] {
        const QStringList existentes = frasesNaTabela(g);
        int n = 1;
        nome = Traduz(QStringLiteral("Frase1"));
        while (filhoComTexto(grupo, nome) || existentes.contains(nome)) {
            ++n;
            nome = Traduz(QStringLiteral("Frase")) + QString::number(n);
        }
        if (localiza(g, QString())) {
            // The group's placeholder row becomes its first phrase.
            pTableFrases->Edit();
        } else {
            pTableFrases->Append();
            pTableFrases->FieldByName(kGrupo)->SetAsString(g);
        }
        pTableFrases->FieldByName(kMnemonico)->SetAsString(nome);
        pTableFrases->Post();
    });
    if (!criada)
        return;
    QTreeWidgetItem* no = adicionaFrase(grupo, nome);
    grupo->setExpanded(true);
    ui->pArvoreFrases->setCurrentItem(no);
}

void TpFrmLaudo::pArvoreFrasesEdited(QTreeWidgetItem* no, const QString& texto)
{
    // An empty name leaves everything as it was; the node's own name counts as taken, so
    // confirming it unchanged is told as a duplicate and changes nothing.
    if (!no || texto.isEmpty())
        return;
    // A node with a parent is a phrase, one without is a group.
    if (no->parent())
        renomeiaFrase(no, texto);
    else
        renomeiaGrupo(no, texto);
}

// The new name is checked against the tree's siblings first, then against the file inside the
// transaction. A phrase that is no longer stored is left as it is, with no message.
void TpFrmLaudo::renomeiaFrase(QTreeWidgetItem* no, const QString& nome)
{
    const QString grupo = no->parent()->text(0);
    const QString antigo = no->text(0);
    bool repetida = filhoComTexto(no->parent(), nome) != nullptr;
    bool renomeada = false;
    if (!repetida) {
        alteraFrases(__LINE__, [&] {
            repetida = frasesNaTabela(grupo).contains(nome);
            if (repetida || !localiza(grupo, antigo))
                return;
            pTableFrases->Edit();
            pTableFrases->FieldByName(kMnemonico)->SetAsString(nome);
            pTableFrases->Post();
            renomeada = true;
        });
    }
    if (repetida) {
        avisa(Traduz(QStringLiteral("Já existe uma Frase com o nome ")) + nome + Traduz(QStringLiteral(" neste Grupo de Frases.")));
        return;
    }
    // The node takes the name only after the row was written.
    if (renomeada) {
        no->setText(0, nome);
        ui->pArvoreFrases->setCurrentItem(no);
    }
}

// A name already in the tree or in the file is refused.
void TpFrmLaudo::renomeiaGrupo(QTreeWidgetItem* no, const QString& nome)
{
    const QString antigo = no->text(0);
    bool repetido = noDoGrupo(nome) != nullptr;
    bool renomeado = false;
    if (!repetido) {
        renomeado = alteraFrases(__LINE__, [&] {
            repetido = grupoNaTabela(nome);
            if (repetido)
                return;
            // Every row of the group, its placeholder included; each renamed row leaves the key searched.
            for (int resta = pTableFrases->RecordCount(); resta > 0 && grupoNaTabela(antigo); --resta) {
                pTableFrases->Edit();
                pTableFrases->FieldByName(kGrupo)->SetAsString(nome);
                pTableFrases->Post();
            }
        });
    }
    if (repetido) {
        avisa(Traduz(QStringLiteral("Já existe um Grupo de Frases com o nome ")) + nome);
        return;
    }
    // The node takes the new name whenever the transaction succeeded.
    if (renomeado)
        no->setText(0, nome);
}

// Deletes the selected phrase or the selected group, on the rows as the file holds them now.
void TpFrmLaudo::DeletaItemArvore()
{
    QTreeWidgetItem* no = noSelecionado();
    if (!no)
        return;
    const QString nome = no->text(0);
    if (QTreeWidgetItem* grupoNo = no->parent()) {
        const QString grupo = grupoNo->text(0);
        const QString pergunta = Traduz(QStringLiteral("A Frase ")) + nome + Traduz(QStringLiteral(" está prestes a ser Excluída."))
                               + QLatin1Char('\n') + Traduz(QStringLiteral("Uma vez Excluída,"))
                               + Traduz(QStringLiteral(" não poderá mais ser utilizada.")) + QLatin1Char('\n')
                               + Traduz(QStringLiteral("Confirma a Exclusão da Frase ")) + nome + QStringLiteral(" ?");
        // Nothing is deleted unless the user answers yes; the default button is No.
        if (MessageService::Show(pergunta, atencao(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, this) != mrYes)
            return;
        const bool feito = alteraFrases(__LINE__, [&] {
            // A phrase already gone from the file ends the transaction without error, and its node
            // is removed below.
            if (!localiza(grupo, nome))
                return;
            // The group's last phrase without a placeholder becomes the placeholder, so the group
            // stays in the file. The second lookup is needed because the scans above moved the
            // current row. Rows (A,"x") alone become (A,"") with the text cleared; (A,""), (A,"x")
            // lose the x row.
            const bool ultima = frasesNaTabela(grupo).size() <= 1 && !localiza(grupo, QString());
            localiza(grupo, nome);
            if (ultima) {
                // The group stays, with its placeholder row.
                pTableFrases->Edit();
                pTableFrases->FieldByName(kMnemonico)->Clear();
                pTableFrases->FieldByName(kTexto)->Clear();
                pTableFrases->Post();
            } else {
                pTableFrases->Delete();
            }
        });
        if (feito)
            delete no;
        return;
    }
    // A group is deleted only when it has no phrases, either in the tree or in the file.
    bool temFrases = no->childCount() > 0;
    bool apagado = false;
    if (!temFrases) {
        alteraFrases(__LINE__, [&] {
            temFrases = !frasesNaTabela(nome).isEmpty();
            if (temFrases)
                return;
            // Deletes every placeholder row of the group, one per pass, bounded by the number of
            // rows.
            for (int resta = pTableFrases->RecordCount(); resta > 0 && localiza(nome, QString()); --resta) {
                pTableFrases->Delete();
                apagado = true;
            }
        });
    }
    if (temFrases) {
        avisa(Traduz(QStringLiteral("O Grupo ")) + nome + Traduz(QStringLiteral(" possui Frases.")) + QLatin1Char('\n'));
        return;
    }
    // The node goes only when at least one row was deleted.
    if (apagado)
        delete no;
}

// Moves a phrase into the group of destino, which may be the group or one of its phrases. Dropped
// on its own group, the phrase finds itself and is told as a duplicate.
void TpFrmLaudo::moveFrase(QTreeWidgetItem* frase, QTreeWidgetItem* destino)
{
    QTreeWidgetItem* origemNo = frase->parent();
    QTreeWidgetItem* destinoNo = destino->parent() ? destino->parent() : destino;
    const QString nome = frase->text(0);
    const QString origem = origemNo->text(0);
    const QString grupo = destinoNo->text(0);
    bool repetida = filhoComTexto(destinoNo, nome) != nullptr;
    bool movida = false;
    if (!repetida) {
        alteraFrases(__LINE__, [&] {
            const QStringList doDestino = frasesNaTabela(grupo);
            repetida = doDestino.contains(nome);
            // A phrase that is no longer stored moves nowhere.
            if (repetida || !localiza(origem, nome))
                return;
            // A group that will now hold a phrase loses its placeholder rows.
            if (doDestino.isEmpty()) {
                for (int resta = pTableFrases->RecordCount(); resta > 0 && localiza(grupo, QString()); --resta)
                    pTableFrases->Delete();
            }
            // The phrase's row is found again, since the scans moved the current row.
            localiza(origem, nome);
            pTableFrases->Edit();
            pTableFrases->FieldByName(kGrupo)->SetAsString(grupo);
            pTableFrases->Post();
            // A source group left with no phrases gets a placeholder row, so it stays in the file
            // as it stays in the tree.
            if (frasesNaTabela(origem).isEmpty() && !localiza(origem, QString())) {
                pTableFrases->Append();
                pTableFrases->FieldByName(kGrupo)->SetAsString(origem);
                pTableFrases->Post();
            }
            movida = true;
        });
    }
    if (repetida) {
        avisa(Traduz(QStringLiteral("Já existe uma Frase com o nome ")) + nome + Traduz(QStringLiteral(" no Grupo ")) + grupo);
        return;
    }
    if (!movida)
        return;
    // The same node is moved, not copied, so its kItemRole address stays valid; it is expanded
    // into view and made current.
    origemNo->removeChild(frase);
    destinoNo->addChild(frase);
    destinoNo->setExpanded(true);
    ui->pArvoreFrases->setCurrentItem(frase);
}

void TpFrmLaudo::pMenuInserirFraseClick()
{
    InsereFraseNoTexto(ui->pDBRichEditLaudo);
}

void TpFrmLaudo::pMenuCriarFraseClick()
{
    QTreeWidgetItem* no = noSelecionado();
    if (!no)
        return;
    // On a phrase the new phrase goes into its group, on a group into that group.
    criaFrase(no->parent() ? no->parent() : no);
}

void TpFrmLaudo::pMenuCriarGrupoClick()
{
    CriaGrupoFrases();
}

void TpFrmLaudo::pMenuObservarFraseClick()
{
    // The phrase dialog opens on the row LocalizaFrase has just made current, and its title reads
    // "Frase: x      Grupo: A".
    const QTreeWidgetItem* no = noSelecionado();
    if (!no || !no->parent() || !LocalizaFrase())
        return;
    // The global pFrmFraseLaudo points to the dialog only while it is open modally.
    pFrmFraseLaudo = new TpFrmFraseLaudo(this);
    pFrmFraseLaudo->setWindowTitle(Traduz(QStringLiteral("Frase: ")) + no->text(0) + Traduz(QStringLiteral("      Grupo: "))
                                   + no->parent()->text(0));
    MessageService::Exec(pFrmFraseLaudo);
    delete pFrmFraseLaudo;
    pFrmFraseLaudo = nullptr;
}

void TpFrmLaudo::pMenuDeletarClick()
{
    DeletaItemArvore();
}

void TpFrmLaudo::pMenuRenomearClick()
{
    // editItem opens the label editor even though the tree's only edit trigger is the edit key.
    if (QTreeWidgetItem* no = noSelecionado())
        ui->pArvoreFrases->editItem(no);
}

void TpFrmLaudo::pMenuAtualizarArvoreClick()
{
    // The rebuild drops the selection along with the old nodes.
    MontaArvoreFrases();
}

// With nothing selected the first group is selected, so the menu commands have a node to act on.
void TpFrmLaudo::AtualizaMenuArvore()
{
    QTreeWidget* arvore = ui->pArvoreFrases;
    if (arvore->topLevelItemCount() > 0 && !noSelecionado())
        arvore->setCurrentItem(arvore->topLevelItem(0));
    atualizaComandosDaArvore();
}

// The captions carry the names through NoMenu, so an ampersand in a name is shown as written.
void TpFrmLaudo::atualizaComandosDaArvore()
{
    const QTreeWidgetItem* no = noSelecionado();
    // An empty tree or no selection disables every node command; Criar Grupo is left as it is.
    if (ui->pArvoreFrases->topLevelItemCount() == 0 || !no) {
        for (QAction* a : {ui->pMenuCriarFrase, ui->pMenuObservarFrase, ui->pMenuInserirFrase, ui->pMenuDeletar, ui->pMenuRenomear})
            a->setEnabled(false);
        return;
    }
    ui->pMenuDeletar->setEnabled(true);
    ui->pMenuRenomear->setEnabled(true);
    ui->pMenuCriarFrase->setEnabled(true);
    if (no->parent()) {
        const QString frase = NoMenu(no->text(0));
        const QString grupo = NoMenu(no->parent()->text(0));
        ui->pMenuInserirFrase->setText(Traduz(QStringLiteral("Inserir Frase ")) + frase + Traduz(QStringLiteral(" no &Texto")));
        ui->pMenuCriarFrase->setText(Traduz(QStringLiteral("Criar nova &Frase para o Grupo ")) + grupo);
        ui->pMenuObservarFrase->setEnabled(true);
        ui->pMenuObservarFrase->setText(Traduz(QStringLiteral("&Observar Conteúdo da Frase ")) + frase);
        ui->pMenuDeletar->setText(Traduz(QStringLiteral("&Deletar Frase ")) + frase);
        ui->pMenuInserirFrase->setEnabled(true);
    } else {
        const QString grupo = NoMenu(no->text(0));
        ui->pMenuCriarFrase->setText(Traduz(QStringLiteral("Criar nova &Frase para o Grupo ")) + grupo);
        ui->pMenuObservarFrase->setEnabled(false);
        ui->pMenuInserirFrase->setEnabled(false);
        ui->pMenuDeletar->setText(Traduz(QStringLiteral("&Deletar Grupo ")) + grupo);
    }
    // This overrides the enable above: a phrase has no children and can always be deleted, a group
    // only while it shows none.
    ui->pMenuDeletar->setEnabled(no->childCount() == 0);
}

// ---------------------------------------------------------------------------------------------
// Keys and drag and drop

bool TpFrmLaudo::tecladoDaArvore(QEvent* e)
{
    // Acts on key release, and an auto-repeated key is ignored, so holding Right inserts the
    // phrase once.
    if (e->type() != QEvent::KeyRelease)
        return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    if (k->isAutoRepeat())
        return false;
    const QTreeWidgetItem* no = noSelecionado();
    if (k->key() == Qt::Key_Right && no && no->parent()) {
        InsereFraseNoTexto(ui->pDBRichEditLaudo);
        return true;
    }
    // A label being edited has the focus inside the tree: its keys are the editor's.
    const QWidget* foco = QApplication::focusWidget();
    // Delete inside an open label editor stays the editor's; on the tree itself it deletes the
    // selected node.
    const bool editando = foco && foco != ui->pArvoreFrases && ui->pArvoreFrases->isAncestorOf(foco);
    if (k->key() == Qt::Key_Delete && !editando) {
        DeletaItemArvore();
        return true;
    }
    return false;
}

bool TpFrmLaudo::pArvoreFrasesDragOver() const
{
    // The drop carries no phrase, so a drop can only mean the selected phrase: without one nothing
    // is accepted.
    const QTreeWidgetItem* no = noSelecionado();
    return no && no->parent();
}

void TpFrmLaudo::iniciaArraste()
{
    // The pressed node is cleared first, so the moves that follow do not start another drag.
    QTreeWidgetItem* no = m_noArraste;
    m_noArraste = nullptr;
    // The drag goes on only when the pressed node is the selected phrase; a press on a group never
    // drags.
    if (!no || !no->parent() || noSelecionado() != no)
        return;
    auto* drag = new QDrag(ui->pArvoreFrases);
    auto* dados = new QMimeData;
    // The data holds the format and nothing else; the receivers use the selection.
    dados->setData(kMimeFrase, QByteArray());
    drag->setMimeData(dados);
    drag->setPixmap(no->icon(0).pixmap(16, 16));
    // exec runs until the drop or the cancel; with no modifier the drop is a copy.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

bool TpFrmLaudo::arrasteDeFrase(QObject* alvo, QEvent* e)
{
    QWidget* arvore = ui->pArvoreFrases->viewport();
    QWidget* texto = ui->pDBRichEditLaudo->viewport();
    if (alvo != arvore && alvo != texto)
        return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        if (alvo == arvore) {
            const auto* m = static_cast<QMouseEvent*>(e);
            // A press with any other button disarms the drag. The press is not consumed, so the
            // tree selects the node as usual.
            m_noArraste = m->button() == Qt::LeftButton ? ui->pArvoreFrases->itemAt(m->position().toPoint()) : nullptr;
            m_inicioArraste = m->position().toPoint();
        }
        return false;
    case QEvent::MouseMove:
        if (alvo == arvore && m_noArraste) {
            const auto* m = static_cast<QMouseEvent*>(e);
            if ((m->buttons() & Qt::LeftButton)
                && (m->position().toPoint() - m_inicioArraste).manhattanLength() >= QApplication::startDragDistance()) {
                iniciaArraste();
                return true;
            }
        }
        return false;
    case QEvent::MouseButtonRelease:
        m_noArraste = nullptr;
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* d = static_cast<QDropEvent*>(e);
        // Drags of any other kind are left to the control below.
        if (!d->mimeData()->hasFormat(kMimeFrase))
            return false;
        // Both the tree and the text accept the drag only while a phrase is selected.
        if (pArvoreFrasesDragOver())
            d->acceptProposedAction();
        else
            d->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* d = static_cast<QDropEvent*>(e);
        if (!d->mimeData()->hasFormat(kMimeFrase))
            return false;
        if (!pArvoreFrasesDragOver()) {
            d->ignore();
            return true;
        }
        d->acceptProposedAction();
        // Done once the drag is over: the drop may ask or tell something.
        QPointer<QObject> destino(alvo == arvore ? static_cast<QObject*>(ui->pArvoreFrases) : ui->pDBRichEditLaudo);
        const QPoint ponto = d->position().toPoint();
        QTimer::singleShot(0, this, [this, destino, ponto] {
            if (destino)
                pArvoreFrasesEndDrag(destino, ponto);
        });
        return true;
    }
    default:
        return false;
    }
}

void TpFrmLaudo::pArvoreFrasesEndDrag(QObject* alvo, const QPoint& ponto)
{
    // The phrase is the node selected when the drop is handled.
    QTreeWidgetItem* frase = noSelecionado();
    if (!alvo || !frase || !frase->parent())
        return;
    if (alvo->objectName() == QLatin1String("pDBRichEditLaudo")) {
        InsereFraseNoTexto(ui->pDBRichEditLaudo);
    } else if (alvo->objectName() == QLatin1String("pArvoreFrases")) {
        // ponto is in the viewport's coordinates, as itemAt takes them; a drop below the last node
        // moves nothing.
        if (QTreeWidgetItem* destino = ui->pArvoreFrases->itemAt(ponto))
            moveFrase(frase, destino);
    }
}
