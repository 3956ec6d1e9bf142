#include "DBGridZAV.h"

#include "Application.h"
#include "Exceptions.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QDragMoveEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QComboBox>
#include <QStyledItemDelegate>

// The columns the grid shows over the dataset's model: every visible field, or the explicit
// columns in their order with their titles. Rows and values are the dataset model's.
class TDBGridZAV::Colunas : public QAbstractTableModel
{
public:
    Colunas(TDataSetModel* fonte, QObject* parent) : QAbstractTableModel(parent), m_fonte(fonte)
    {
        connect(fonte, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
        connect(fonte, &QAbstractItemModel::modelReset, this, [this] {
            mapear();
            endResetModel();
        });
        connect(fonte, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& a, const QModelIndex& b) {
            if (!m_mapa.isEmpty())
                Q_EMIT dataChanged(index(a.row(), 0), index(b.row(), int(m_mapa.size()) - 1));
        });
        mapear();
    }

    void definir(const QList<TColunaGrid>& colunas)
    {
        beginResetModel();
        m_colunas = colunas;
        mapear();
        endResetModel();
    }
    const QList<TColunaGrid>& colunas() const { return m_colunas; }
    int fonteDaColuna(int coluna) const { return coluna >= 0 && coluna < m_mapa.size() ? m_mapa[coluna] : -1; }
    QModelIndex paraFonte(const QModelIndex& i) const
    {
        return i.isValid() ? m_fonte->index(i.row(), fonteDaColuna(i.column())) : QModelIndex();
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_fonte->rowCount(); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_mapa.size()); }
    QVariant data(const QModelIndex& i, int role) const override { return m_fonte->data(paraFonte(i), role); }
    bool setData(const QModelIndex& i, const QVariant& v, int role) override { return m_fonte->setData(paraFonte(i), v, role); }
    Qt::ItemFlags flags(const QModelIndex& i) const override
    {
        Qt::ItemFlags f = m_fonte->flags(paraFonte(i));
        if (somenteLeitura(i.column()))
            f &= ~Qt::ItemIsEditable;
        return f;
    }
    bool somenteLeitura(int coluna) const { return coluna >= 0 && coluna < m_colunas.size() && m_colunas[coluna].SomenteLeitura; }
    void ajustarSomenteLeitura(int coluna, bool v)
    {
        if (coluna >= 0 && coluna < m_colunas.size())
            m_colunas[coluna].SomenteLeitura = v;
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_mapa.size()) {
            if (section < m_colunas.size() && !m_colunas[section].Titulo.isEmpty())
                return m_colunas[section].Titulo;
            return m_fonte->headerData(m_mapa[section], o, role);
        }
        return QAbstractTableModel::headerData(section, o, role);
    }

private:
    void mapear()
    {
        m_mapa.clear();
        const int n = m_fonte->columnCount();
        if (m_colunas.isEmpty()) {
            for (int c = 0; c < n; ++c)
                m_mapa << c;
            return;
        }
        // A column whose field the dataset lacks shows nothing rather than another field.
        for (const TColunaGrid& col : m_colunas) {
            int achada = -1;
            for (int c = 0; c < n && achada < 0; ++c)
                if (const TField* f = m_fonte->FieldAt(c); f && f->FieldName().compare(col.Campo, Qt::CaseInsensitive) == 0)
                    achada = c;
            m_mapa << achada;
        }
    }

    TDataSetModel* m_fonte;
    QList<TColunaGrid> m_colunas;
    QList<int> m_mapa;
};

// Draws the highlight the grid decides, and passes the editor's text through the grid's readers.
namespace {
// The highlight is the grid's decision, not the view's selection.
void MarcaLinha(const TDBGridZAV* grade, QStyleOptionViewItem* option, const QModelIndex& index)
{
    if (grade->HighlightCell(index.row()))
        option->state |= QStyle::State_Selected;
    else
        option->state &= ~QStyle::State_Selected;
}
} // namespace

class TDBGridZAV::Delegate : public QStyledItemDelegate
{
public:
    explicit Delegate(TDBGridZAV* grade) : QStyledItemDelegate(grade), m_grade(grade) {}

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        MarcaLinha(m_grade, option, index);
        if (m_grade->OnDrawColumnCell)
            m_grade->OnDrawColumnCell(m_grade, index.row(), index.column(), *option);
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* e = qobject_cast<QLineEdit*>(editor)) {
            // The view installs the delegate's own filter on a new editor just before this: the
            // grid's, installed after it, sees the editor's keys first.
            e->installEventFilter(m_grade);
            m_grade->m_editor = e;
            e->setText(m_grade->GetEditText(index));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* e = qobject_cast<QLineEdit*>(editor)) {
            // A cell left as it was is not written: the row stays as it is, and no change
            // handler of its field runs for a value that did not change.
            if (e->text() == index.data(Qt::EditRole).toString())
                return;
            // A value the field refuses is reported here: raised through the view, it would
            // leave the view refusing every later commit. The editor stays open with what was
            // typed, so that it can be mended or abandoned with Esc.
            const QString texto = e->text();
            try {
                m_grade->SetEditText(index, texto);
            } catch (const Exception& x) {
                // Putting the row in edit refreshed the editor before the refusal.
                e->setText(texto);
                m_grade->m_recusado = true;
                TApplication* app = Application();
                if (!app)
                    throw;
                app->HandleException(m_grade, x);
            }
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    TDBGridZAV* m_grade;
};

TDBGridZAV::TDBGridZAV(QWidget* parent)
    : QTableView(parent), m_modelo(new TDataSetModel(this)), m_vista(new Colunas(m_modelo, this))
{
    setModel(m_vista);
    setItemDelegate(new Delegate(this));
    // The highlight is the current row's (and the multi-selected rows'), drawn by the delegate.
    setSelectionMode(QAbstractItemView::NoSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    connect(m_vista, &QAbstractItemModel::modelReset, this, [this] {
        // A column is never narrower than its title needs: the titles follow the language, and
        // the fonts differ from system to system.
        for (int c = 0; c < m_vista->colunas().size(); ++c)
            if (m_vista->colunas()[c].Largura > 0)
                setColumnWidth(c, std::max(m_vista->colunas()[c].Largura, horizontalHeader()->sectionSizeHint(c)));
        seguirLinhaAtual();
    });
    connect(qApp, &QApplication::focusChanged, this, &TDBGridZAV::focoMudou);
    // The scroll bar moves the current row with the rows shown, as the keyboard does.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, &TDBGridZAV::barraDeRolagem);
    // A drag over the title row marks a drop before the first row.
    horizontalHeader()->viewport()->installEventFilter(this);
    horizontalHeader()->viewport()->setAcceptDrops(true);
}

TDBGridZAV::~TDBGridZAV()
{
    // A grid destroyed with the focus gives it up after its members are gone.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

TDataSource* TDBGridZAV::DataSource() const
{
    return m_modelo->DataSource();
}

void TDBGridZAV::SetDataSource(TDataSource* source)
{
    if (TDataSource* antes = m_modelo->DataSource())
        disconnect(antes, &TDataSource::scrolled, this, nullptr);
    m_modelo->SetDataSource(source);
    if (source)
        connect(source, &TDataSource::scrolled, this, [this] { Scroll(); });
    seguirLinhaAtual();
}

void TDBGridZAV::SetColunas(const QList<TColunaGrid>& colunas)
{
    m_vista->definir(colunas);
}

const QList<TColunaGrid>& TDBGridZAV::ColunasDefinidas() const
{
    return m_vista->colunas();
}

void TDBGridZAV::SetColunaSomenteLeitura(int coluna, bool somenteLeitura)
{
    m_vista->ajustarSomenteLeitura(coluna, somenteLeitura);
    viewport()->update();
}

bool TDBGridZAV::ColunaSomenteLeitura(int coluna) const
{
    return m_vista->somenteLeitura(coluna);
}

int TDBGridZAV::ColumnCount() const
{
    return m_vista->columnCount();
}

TField* TDBGridZAV::CampoDaColuna(int coluna) const
{
    return m_modelo->FieldAt(m_vista->fonteDaColuna(coluna));
}

TDataSet* TDBGridZAV::dataSetAtivo() const
{
    TDataSource* s = DataSource();
    TDataSet* ds = s && s->Enabled() ? s->DataSet() : nullptr;
    return ds && ds->Active() ? ds : nullptr;
}

void TDBGridZAV::SetMarcaLinhaAtiva(bool v)
{
    m_marcaLinhaAtiva = v;
    viewport()->update();
}

bool TDBGridZAV::HighlightCell(int row) const
{
    const bool multi = selectionMode() == QAbstractItemView::MultiSelection
                    || selectionMode() == QAbstractItemView::ExtendedSelection;
    if (multi && selectionModel() && selectionModel()->isRowSelected(row, QModelIndex()))
        return true;
    return m_marcaLinhaAtiva && m_vista->index(row, 0).data(TDataSetModel::CurrentRowRole).toBool();
}

void TDBGridZAV::seguirLinhaAtual()
{
    TDataSet* ds = dataSetAtivo();
    // A row being inserted is the model's last one.
    const bool inserindo = ds && ds->State() == TDataSetState::dsInsert;
    const int linha = !ds ? -1 : inserindo ? m_vista->rowCount() - 1 : ds->RecNo() - 1;
    if (linha < 0 || linha >= m_vista->rowCount() || !selectionModel())
        return;
    const int coluna = std::max(0, currentIndex().column());
    const QModelIndex alvo = m_vista->index(linha, std::min(coluna, std::max(0, m_vista->columnCount() - 1)));
    if (alvo != currentIndex()) {
        m_seguindo = true;
        selectionModel()->setCurrentIndex(alvo, QItemSelectionModel::NoUpdate);
        m_seguindo = false;
    }
    // While the scroll bar moves the view, the view stays where the bar puts it.
    if (alvo.isValid() && !m_rolando)
        scrollTo(alvo);
    viewport()->update();
}

void TDBGridZAV::barraDeRolagem(int acao)
{
    TDataSet* ds = dataSetAtivo();
    const int total = m_vista->rowCount();
    if (!ds || total == 0 || ds->RecNo() < 1)
        return;
    QScrollBar* barra = verticalScrollBar();
    const int atual = ds->RecNo() - 1;
    const int visiveis = std::max(1, PegarLinhasVisiveis());
    int alvo = atual;
    bool vistaDaBarra = false;
    switch (acao) {
    // The arrows and the page areas move the current row by a row or a page; the rows shown follow it.
    case QAbstractSlider::SliderSingleStepAdd: alvo = atual + 1; break;
    case QAbstractSlider::SliderSingleStepSub: alvo = atual - 1; break;
    case QAbstractSlider::SliderPageStepAdd: alvo = atual + visiveis; break;
    case QAbstractSlider::SliderPageStepSub: alvo = atual - visiveis; break;
    case QAbstractSlider::SliderToMinimum: alvo = 0; break;
    case QAbstractSlider::SliderToMaximum: alvo = total - 1; break;
    case QAbstractSlider::SliderMove: {
        // The thumb (or the wheel) moves the rows shown; the current row keeps its place among
        // them, or the nearest one.
        const int primeira = barra->sliderPosition();
        alvo = std::clamp(atual + primeira - barra->value(), primeira, primeira + visiveis - 1);
        vistaDaBarra = true;
        break;
    }
    default: return;
    }
    alvo = std::clamp(alvo, 0, total - 1);
    if (alvo == atual)
        return;
    const QScopedValueRollback<bool> rolando(m_rolando, vistaDaBarra);
    ds->SetRecNo(alvo + 1);
}

void TDBGridZAV::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (m_seguindo || !current.isValid())
        return;
    // The user moved in the grid: the dataset follows (the row being inserted is no stored row).
    TDataSet* ds = dataSetAtivo();
    const bool naNova = ds && ds->State() == TDataSetState::dsInsert && current.row() == m_vista->rowCount() - 1;
    if (ds && !naNova && ds->RecNo() != current.row() + 1)
        ds->SetRecNo(current.row() + 1);
    viewport()->update();
}

void TDBGridZAV::Scroll()
{
    seguirLinhaAtual();
    if (OnDepoisScroll)
        OnDepoisScroll(this);
}

void TDBGridZAV::mousePressEvent(QMouseEvent* e)
{
    QTableView::mousePressEvent(e);
    if (OnCliqueDoMouse) {
        const QPoint p = e->position().toPoint();
        OnCliqueDoMouse(this, e->button(), e->modifiers(), p.x(), p.y());
    }
}

int TDBGridZAV::PegarLinhasVisiveis() const
{
    const int total = m_vista->rowCount();
    const int primeira = rowAt(0);
    if (total == 0 || primeira < 0)
        return 0;
    // Whole rows only, as a grid counts them.
    int n = 0;
    const int altura = viewport()->height();
    for (int r = primeira; r < total && rowViewportPosition(r) + rowHeight(r) <= altura; ++r)
        ++n;
    return n;
}

int TDBGridZAV::PegarLarguraPadraoDaLinha() const
{
    return verticalHeader()->defaultSectionSize();
}

QString TDBGridZAV::PegaValorCelula(int coluna) const
{
    TDataSet* ds = dataSetAtivo();
    TField* f = CampoDaColuna(coluna);
    if (coluna < 0 || !ds || !f || ds->IsEmpty())
        return {};
    return f->DisplayText();
}

QString TDBGridZAV::PegarCelula(int coluna, int linha) const
{
    if (coluna < 0 || coluna >= m_vista->columnCount() || linha < 0 || linha >= PegarLinhasVisiveis())
        return {};
    const int primeira = std::max(0, rowAt(0));
    return m_vista->index(primeira + linha, coluna).data(Qt::DisplayRole).toString();
}

QString TDBGridZAV::GetEditText(const QModelIndex& index)
{
    TextoEmEdicao = index.data(Qt::EditRole).toString();
    return TextoEmEdicao;
}

void TDBGridZAV::SetEditText(const QModelIndex& index, const QString& texto)
{
    TextoEmEdicao = texto;
    m_vista->setData(index, texto, Qt::EditRole);
}

void TDBGridZAV::focoMudou(QWidget* antes, QWidget* agora)
{
    auto dentro = [this](QWidget* w) { return w && (w == this || isAncestorOf(w)); };
    if (!dentro(antes) || dentro(agora) || !agora)
        return;
    // Leaving the grid writes the row being edited, as moving to another row does.
    if (TDataSet* ds = dataSetAtivo(); ds && (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert))
        ds->CheckBrowseMode();
}

// --- drop marker ------------------------------------------------------------------------------

void TDBGridZAV::dragEnterEvent(QDragEnterEvent* e)
{
    // A grid that marks drops or lets its form decide follows every drag that comes in, not
    // only those of the model's own kind.
    if (SinalizarArrasto || OnDragOver) {
        e->acceptProposedAction();
        return;
    }
    QTableView::dragEnterEvent(e);
}

void TDBGridZAV::dragMoveEvent(QDragMoveEvent* e)
{
    if (!arrastoSobre(e, e->position().toPoint()))
        QTableView::dragMoveEvent(e);
}

bool TDBGridZAV::arrastoSobre(QDragMoveEvent* e, const QPoint& p)
{
    if (SinalizarArrasto) {
        // Above the first row shown (y < 0) lies the title row, row 0 when titles are shown.
        const bool titulos = horizontalHeader()->isVisible();
        const int linhaDados = p.y() < 0 ? -1 : rowAt(p.y());
        int linha = -1;
        int y = 0;
        if (p.y() < 0 && titulos) {
            linha = 0;
            y = 0; // under the titles: before the first row
        } else if (linhaDados >= 0) {
            linha = linhaDados - std::max(0, rowAt(0)) + (titulos ? 1 : 0);
            y = rowViewportPosition(linhaDados) + rowHeight(linhaDados) - 1; // the row's bottom edge
        }
        if (linha >= 0 && linha != m_marca.Linha) {
            m_marca.Linha = linha;
            m_marca.Visivel = true;
            m_marca.X = 0;
            m_marca.Y = y;
            m_marca.Comprimento = 0;
            for (int c = 0; c < m_vista->columnCount(); ++c)
                m_marca.Comprimento += columnWidth(c);
            viewport()->update();
        }
    }
    if (OnDragOver) {
        bool aceita = false;
        OnDragOver(this, e->source(), p.x(), p.y(), aceita);
        e->setAccepted(aceita);
        return true;
    }
    return false;
}

void TDBGridZAV::keyPressEvent(QKeyEvent* e)
{
    if (OnKeyDown) {
        int tecla = e->key();
        OnKeyDown(this, tecla, e->modifiers());
        if (tecla == 0) {
            e->accept();
            return;
        }
    }
    QTableView::keyPressEvent(e);
}

bool TDBGridZAV::eventFilter(QObject* watched, QEvent* e)
{
    // The type first: the editor's events while it is destroyed reach here too, and the guarded
    // pointer would cast a widget that is no longer a line edit.
    if (e->type() == QEvent::KeyPress && watched == m_editor) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (OnKeyDown) {
            int tecla = k->key();
            OnKeyDown(this, tecla, k->modifiers());
            if (tecla == 0)
                return true;
        }
        const QString texto = k->text();
        if (OnKeyPress && texto.size() == 1 && texto.at(0).isPrint() && !(k->modifiers() & Qt::ControlModifier)) {
            QChar tecla = texto.at(0);
            OnKeyPress(this, tecla);
            if (tecla.isNull())
                return true;
            if (tecla != texto.at(0)) {
                m_editor->insert(QString(tecla)); // in place of the selection, as typing does
                return true;
            }
        }
    }
    // Drags over the title row, in the coordinates of the rows' area (y < 0).
    if (watched == horizontalHeader()->viewport() && (SinalizarArrasto || OnDragOver || OnDragDrop)) {
        switch (e->type()) {
        case QEvent::DragEnter:
            static_cast<QDragEnterEvent*>(e)->acceptProposedAction();
            return true;
        case QEvent::DragMove: {
            auto* m = static_cast<QDragMoveEvent*>(e);
            const QPoint p = viewport()->mapFromGlobal(horizontalHeader()->viewport()->mapToGlobal(m->position().toPoint()));
            if (!arrastoSobre(m, p))
                m->acceptProposedAction();
            return true;
        }
        case QEvent::DragLeave:
            DoEndDrag();
            return true;
        case QEvent::Drop: {
            auto* d = static_cast<QDropEvent*>(e);
            const QPoint p = viewport()->mapFromGlobal(horizontalHeader()->viewport()->mapToGlobal(d->position().toPoint()));
            DoEndDrag();
            if (OnDragDrop)
                OnDragDrop(this, d->source(), p.x(), p.y());
            d->acceptProposedAction();
            return true;
        }
        default:
            break;
        }
    }
    return QTableView::eventFilter(watched, e);
}

void TDBGridZAV::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (std::exchange(m_recusado, false) && editor == m_editor) {
        m_editor->setFocus();
        m_editor->selectAll();
        return;
    }
    QTableView::closeEditor(editor, hint);
}

bool TDBGridZAV::viewportEvent(QEvent* e)
{
    // Enter in a cell editor ends the edit, and the delegate hands the text over only after the
    // key: the key stops here so that neither the form's keys on the grid nor a default button
    // act on a row that lacks what was typed.
    if (e->type() == QEvent::KeyPress && state() == EditingState) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            e->accept();
            return true;
        }
    }
    return QTableView::viewportEvent(e);
}

void TDBGridZAV::dragLeaveEvent(QDragLeaveEvent* e)
{
    DoEndDrag();
    QTableView::dragLeaveEvent(e);
}

void TDBGridZAV::dropEvent(QDropEvent* e)
{
    DoEndDrag();
    if (OnDragDrop) {
        const QPoint p = e->position().toPoint();
        OnDragDrop(this, e->source(), p.x(), p.y());
        e->acceptProposedAction();
        return;
    }
    QTableView::dropEvent(e);
}

void TDBGridZAV::DoEndDrag()
{
    if (m_marca.Linha >= 0 || m_marca.Visivel) {
        m_marca = TMarcaArrasto();
        viewport()->update();
    }
}

void TDBGridZAV::paintEvent(QPaintEvent* e)
{
    QTableView::paintEvent(e);
    if (!m_marca.Visivel)
        return;
    QPainter p(viewport());
    p.setPen(QPen(Qt::red, 1));
    p.drawLine(m_marca.X, m_marca.Y, m_marca.X + m_marca.Comprimento, m_marca.Y);
}

// --- list-only columns ------------------------------------------------------------------------

TDelegadoLista::TDelegadoLista(TDBGridZAV* grade, std::function<QStringList()> itens)
    : QStyledItemDelegate(grade), m_grade(grade), m_itens(std::move(itens))
{
}

void TDelegadoLista::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    MarcaLinha(m_grade, option, index);
}

QWidget* TDelegadoLista::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* lista = new QComboBox(parent);
    lista->setObjectName(QStringLiteral("ListaDeEscolha"));
    lista->addItems(m_itens());
    lista->installEventFilter(const_cast<TDelegadoLista*>(this));
    connect(lista, &QComboBox::activated, this, [this, lista] { Q_EMIT const_cast<TDelegadoLista*>(this)->commitData(lista); });
    return lista;
}

void TDelegadoLista::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* lista = static_cast<QComboBox*>(editor);
    lista->setCurrentIndex(lista->findText(index.data(Qt::EditRole).toString()));
}

void TDelegadoLista::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* lista = static_cast<QComboBox*>(editor);
    if (lista->currentIndex() >= 0 && lista->currentText() != index.data(Qt::EditRole).toString())
        model->setData(index, lista->currentText(), Qt::EditRole);
}

bool TDelegadoLista::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent*>(e)->text();
        if (t.size() == 1 && t[0].isPrint())
            return true;
    }
    return QStyledItemDelegate::eventFilter(o, e);
}
