#pragma once
// TGridClassificacao: the editable table of classification levels and their intervals.
//
// Column 0 holds a level's name, column 1 the interval of whole values that falls into it, as a
// short text: '<= 20', '< 20', '>= 56', '> 56', '21 - 30' or a single number '35'. Row 0 holds
// the column titles; rows 1 to 6 are the levels, lowest values first. Beside each interval the
// grid keeps its parsed limits; it refuses keystrokes that break the interval grammar, checks on
// leaving a cell that the interval is coherent and follows the row above and precedes the row
// below, and classifies a value by the row whose interval holds it.
//
// Cells are addressed (column, row) as the string grid it stands for; row 0 is part of the grid
// (not a header), so a grid filled here reads like any other string grid of the program.
#include "InterfaceImpressora.h" // TAlignment

#include <QColor>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>

#include <array>
#include <climits>
#include <functional>
#include <memory>


// The limits of one interval cell, both included. A side without a limit holds INT_MIN or INT_MAX.
class TLimites
{
public:
    TLimites(int inferior, int superior) : Inferior(inferior), Superior(superior) {}
    int Inferior;
    int Superior;
};

// The outcome of the last interval check.
class TErro
{
public:
    int Codigo = 0; // 0 none, 1 to 4 the interval errors, 5 a text longer than its slot
    int Coluna = -1;
    int Linha = -1;
    QString Mensagem;
};

enum TEstiloDeFonte { efNormal, efNegrito, efItalico, efNegritoEItalico };

class TGridClassificacao : public QTableWidget
{
    Q_OBJECT
public:
    using TErroNosLimitesEvent = std::function<void(TErro* Erro)>;
    using TCelulaValidadaEvent = std::function<void(const QString& aTexto, int iColuna, int iLinha)>;
    // Key may be set to 0 to drop the key.
    using TKeyEvent = std::function<void(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift)>;

    explicit TGridClassificacao(QWidget* Owner = nullptr);
    ~TGridClassificacao() override;

    // The characters an interval may have: the slot it is stored in.
    static constexpr int TamanhoDoIntervalo = 10;

    TErroNosLimitesEvent OnErroNosLimites;
    TCelulaValidadaEvent OnCelulaValidada;
    TKeyEvent OnKeyDown;

    // The record of the last interval check (owned by the grid).
    TErro* Erro;

    // Sets a cell from code: column 1 of a data row takes the text only when GuardarLimites
    // accepts it (Erro tells why not); any other cell takes it at once. No event is raised.
    void AjustarCells(int Col, int Row, const QString& Text);
    QString PegarCells(int Col, int Row) const;
    // Empties column Col of every data row (any column outside the grid: every column), with
    // the limits of the intervals; the titles stay.
    void LimparGrid(int Col);
    // The first data row whose interval holds Valor; -1 when none does.
    int ClassificarValor(int Valor) const;
    // Parses and checks one interval text for a cell and, when it is accepted, keeps its limits.
    bool GuardarLimites(const QString& Texto, int Col, int Row, TErro* Erro);
    static int PegarLimiteInferior(const QString& Texto);
    static int PegarLimiteSuperior(const QString& Texto);
    // The limits kept for the interval of a data row; nullptr for an empty interval.
    const TLimites* Limites(int Row) const;

    QString PegarTituloCol(int Index) const;
    void AjustarTituloCol(int Index, const QString& Titulo);
    QString TituloCol_0() const { return PegarTituloCol(0); }
    QString TituloCol_1() const { return PegarTituloCol(1); }

    TAlignment Alinhamento() const { return FAlinhamento; }
    void AjustarFAlinhamento(TAlignment Valor);
    QColor LinhaSel_CorFundo() const { return FcLinhaSel_CorFundo; }
    void AjustarFcLinhaSel_CorFundo(const QColor& Valor);
    QColor LinhaSel_CorFonte() const { return FcLinhaSel_CorFonte; }
    void AjustarFcLinhaSel_CorFonte(const QColor& Valor);
    TEstiloDeFonte PegarFfsLinhaSel_EstiloFonte() const;
    void AjustarFfsLinhaSel_EstiloFonte(int Valor);
    bool NegritoNaSelecao() const { return FbNegrito; }
    bool ItalicoNaSelecao() const { return FbItalico; }

    // An editing key was accepted since the current cell was last validated.
    bool CelulaModificada() const { return FbCelulaModificada; }
    // The in-place editor, while one is open.
    QLineEdit* Editor() const { return FEditor; }

    // Checks the edited cell; on success clears the modified mark and raises OnCelulaValidada,
    // on failure raises OnErroNosLimites and keeps the user in the cell.
    virtual bool ValidarCelula();

protected:
    // Every key-down of the grid and of its editor; false when the key is refused.
    virtual bool WMKeyDown(int& Key, Qt::KeyboardModifiers Shift);

    void keyPressEvent(QKeyEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void currentChanged(const QModelIndex& Current, const QModelIndex& Previous) override;

private:
    friend class TDelegadoClassificacao;
    // The editor's key presses, before the editor sees them; true when consumed.
    bool teclaNoEditor(QLineEdit* Editor, QKeyEvent* Event);
    // The editor loses the focus; true when the focus must come back to it.
    bool editorPerdeFoco(QLineEdit* Editor);
    void editorCriado(QLineEdit* Editor);
    bool ValidarInsercao(QLineEdit* Editor, QChar Tecla);
    bool ValidarExclusao(QLineEdit* Editor, int Tecla);
    void AcrescentarEspaco(QLineEdit* Editor);
    QTableWidgetItem* celula(int Col, int Row);
    void limpaLimites(int Row);
    void reporErro();

    std::array<std::unique_ptr<TLimites>, 7> FLimites;
    QString FTitulos[2];
    TAlignment FAlinhamento = taCenter;
    QColor FcLinhaSel_CorFundo;
    QColor FcLinhaSel_CorFonte;
    bool FbNegrito = false;
    bool FbItalico = false;
    bool FbCelulaModificada = false;
    bool FbValidando = false;
    QPointer<QLineEdit> FEditor;
};
