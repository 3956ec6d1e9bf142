#pragma once
// The data grid: a table view over a data source (one row per row of the dataset, one column
// per visible field, titled with its label) that follows and moves the dataset's current row,
// with a click event raised after the move, an event after every scroll of the dataset, a
// switch for the current row's highlight, a marker where a dragged item would drop, readers of
// cell texts, and the text last taken into or out of the cell editor.
#include "DataSetModel.h"

#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

class QDragMoveEvent;
class QLineEdit;
class QDropEvent;
class QStyleOptionViewItem;

// An explicit column of the grid: the field it shows, its title ("" the field's label), its
// width in pixels (0 the default) and whether the grid leaves it unedited (code still writes the
// field).
struct TColunaGrid
{
    QString Campo;
    QString Titulo;
    int Largura = 0;
    bool SomenteLeitura = false;
};

// Where the drop marker is: a horizontal line under grid row Linha (0 the title row when titles
// are shown: a drop before the first row), from X to X + Comprimento at height Y of the viewport.
struct TMarcaArrasto
{
    bool Visivel = false;
    int X = 0;
    int Y = 0;
    int Comprimento = 0;
    int Linha = -1;
};

class TDBGridZAV : public QTableView
{
    Q_OBJECT
    Q_PROPERTY(bool bMarcaLinhaAtiva READ MarcaLinhaAtiva WRITE SetMarcaLinhaAtiva)
    Q_PROPERTY(bool SinalizarArrasto MEMBER SinalizarArrasto)
public:
    using TMouseEvent = std::function<void(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers state, int x, int y)>;
    using TNotifyEvent = std::function<void(QObject* sender)>;
    using TDragOverEvent = std::function<void(QObject* sender, QObject* source, int x, int y, bool& accept)>;
    using TDragDropEvent = std::function<void(QObject* sender, QObject* source, int x, int y)>;
    // Before a cell is drawn: its row and column in the grid and the look it will be drawn with,
    // which the handler may change.
    // A key pressed in the grid or its cell editor, before the grid handles it; a handler that
    // sets Key to 0 consumes it.
    using TKeyEvent = std::function<void(QObject* sender, int& Key, Qt::KeyboardModifiers Shift)>;
    // A character typed into the cell editor; a handler may change it, or set it to 0 to drop it.
    using TKeyPressEvent = std::function<void(QObject* sender, QChar& Key)>;
    using TDrawColumnCellEvent = std::function<void(QObject* sender, int linha, int coluna, QStyleOptionViewItem& opcao)>;

    explicit TDBGridZAV(QWidget* parent = nullptr);
    ~TDBGridZAV() override;

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* source);
    TDataSetModel* Modelo() const { return m_modelo; }

    // Explicit columns in place of every visible field; an empty list goes back to the fields.
    void SetColunas(const QList<TColunaGrid>& colunas);
    // The explicit columns as last laid out (empty when the grid shows every field).
    const QList<TColunaGrid>& ColunasDefinidas() const;
    // An explicit column made read-only or editable again, without laying the columns out anew.
    void SetColunaSomenteLeitura(int coluna, bool somenteLeitura);
    bool ColunaSomenteLeitura(int coluna) const;
    int ColumnCount() const; // columns shown
    TField* CampoDaColuna(int coluna) const;

    TMouseEvent OnCliqueDoMouse;
    TNotifyEvent OnDepoisScroll;
    TDragOverEvent OnDragOver; // decides whether a dragged item may drop here
    TDragDropEvent OnDragDrop;
    TDrawColumnCellEvent OnDrawColumnCell;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    // The cell editor while one is open.
    QLineEdit* Editor() const { return m_editor; }
    QString TextoEmEdicao;
    bool SinalizarArrasto = false;
    bool MarcaLinhaAtiva() const { return m_marcaLinhaAtiva; }
    void SetMarcaLinhaAtiva(bool v);

    int PegarLinhasVisiveis() const;
    int PegarLarguraPadraoDaLinha() const;
    QString PegaValorCelula(int coluna) const;
    QString PegarCelula(int coluna, int linha) const;
    const TMarcaArrasto& MarcaArrasto() const { return m_marca; }

    // Whether a row is drawn highlighted: the current row while bMarcaLinhaAtiva is set, and
    // rows chosen by multi-selection always.
    virtual bool HighlightCell(int row) const;

    // Text exchanged with the cell editor; each stores what it passes in TextoEmEdicao.
    virtual QString GetEditText(const QModelIndex& index);
    virtual void SetEditText(const QModelIndex& index, const QString& texto);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    // After the dataset moved: follow its current row, then OnDepoisScroll.
    virtual void Scroll();
    void DoEndDrag();

private:
    class Delegate;
    class Colunas;
    void seguirLinhaAtual();
    // A scroll bar action (QAbstractSlider::SliderAction): the current row follows the rows shown.
    void barraDeRolagem(int acao);
    // The drop marker and OnDragOver for a drag at p (rows' area coordinates); true when
    // OnDragOver decided.
    bool arrastoSobre(QDragMoveEvent* e, const QPoint& p);
    void focoMudou(QWidget* antes, QWidget* agora);
    int colunaLogica(int coluna) const;
    TDataSet* dataSetAtivo() const;

    TDataSetModel* m_modelo;
    Colunas* m_vista; // the columns shown, over m_modelo
    QList<TColunaGrid> m_colunas;
    bool m_marcaLinhaAtiva = true;
    bool m_seguindo = false;
    bool m_rolando = false;
    TMarcaArrasto m_marca;
    QPointer<QLineEdit> m_editor;
    bool m_recusado = false; // the editor's text was just refused: the editor stays open
};

// A grid column whose values are chosen from a list only (a drop-down of the texts itens gives
// when the cell is edited): typed characters are dropped. Rows are highlighted as the grid's.
class TDelegadoLista : public QStyledItemDelegate
{
public:
    TDelegadoLista(TDBGridZAV* grade, std::function<QStringList()> itens);
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    TDBGridZAV* m_grade;
    std::function<QStringList()> m_itens;
};
