#pragma once
// The comments editor of the open evaluation: the rich text kept in the composition row's
// "Laudo", laid out as wide as the printed page, with its formatting tool bar and menus, and the
// phrase library beside it as a tree of groups and phrases from which phrases go into the text.
// It closes with 2 (Sair, Esc, the close box) or mrVoltar (100, back to the module that opened
// it), after asking about unsaved comments.
#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace Ui {
class TpFrmLaudo;
}
class QActionGroup;
class QMainWindow;
class QMenu;
class QTreeWidgetItem;
class TControleFormato;
class TDBRichEditZAV;
class TTable;
class Exception;

class TpFrmLaudo : public QDialog
{
    Q_OBJECT
public:
    explicit TpFrmLaudo(QWidget* owner = nullptr);
    ~TpFrmLaudo() override;

    // Taken from the data module at creation.
    TTable* pTableFrases = nullptr;
    TTable* pTableAvaliados = nullptr;
    TTable* pTableComposicoes = nullptr;

    // The width of the printed comments, in millimetres.
    static constexpr int kLarguraDaPagina_mm = 181;

    // Posts the comments (an empty text as a null field) and marks the evaluation as changed.
    void SalvaLaudo();
    // The text as wide as the page of mm millimetres, its lines broken as they print.
    void AjustaLarguraDaPagina(int mm);
    // Keeps the caret in view across the page and the bars in line with the text.
    void AtualizaRolagem();

    // The phrase library.
    void MontaArvoreFrases();
    void CriaGrupoFrases();
    bool LocalizaFrase(); // the selected phrase's row becomes the current row
    void InsereFraseNoTexto(TDBRichEditZAV* alvo);
    void DeletaItemArvore();
    // The label of a node was edited to texto (the node keeps its old text until accepted).
    void pArvoreFrasesEdited(QTreeWidgetItem* no, const QString& texto);
    // A drag of the selected phrase ended over the control alvo at ponto (its coordinates).
    void pArvoreFrasesEndDrag(QObject* alvo, const QPoint& ponto);
    // Dragging over the tree or the text is accepted only while a phrase is selected.
    bool pArvoreFrasesDragOver() const;
    void AtualizaMenuArvore();

    void reject() override;
    void done(int r) override;

public Q_SLOTS:
    void pBotaoSalvarClick();
    void pBotaoSairClick();
    void pBotaoVoltarClick();
    void pMenuFonteClick();
    void pMenuEditarPopup();
    void pMenuExcluirClick();
    void pDBRichEditLaudoChange();
    void pDBRichEditLaudoSelectionChange();
    void pScrollBarHorizScroll();
    void pScrollBarVertScroll();
    void pPanelTextoResize();

    void pMenuInserirFraseClick();
    void pMenuCriarFraseClick();
    void pMenuCriarGrupoClick();
    void pMenuObservarFraseClick();
    void pMenuDeletarClick();
    void pMenuRenomearClick();
    void pMenuAtualizarArvoreClick();

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* alvo, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void FormCreate();
    void FormShow();
    bool FormCloseQuery();
    void montaBarra();
    void ligaComandos();
    void ligaArvore();
    void atualizaComandosDaArvore(); // the tree's commands for the selected node
    void habilitaSalvar(bool sim);
    void salvaLayoutDaBarra();
    void carregaLayoutDaBarra();
    void arrastaDivisor(QObject* alvo, QEvent* e);
    bool tecladoDaArvore(QEvent* e);
    bool arrasteDeFrase(QObject* alvo, QEvent* e);
    void iniciaArraste();

    // Runs one table operation; false when it failed (and the failure was told).
    bool guarda(TTable* tabela, int linha, const std::function<void()>& operacao);
    // Runs one change of the phrase library as one write transaction, decided on the rows as
    // the file holds them now.
    bool alteraFrases(int linha, const std::function<void()>& operacao);

    // The phrase library as the table holds it now.
    bool grupoNaTabela(const QString& grupo);
    QStringList frasesNaTabela(const QString& grupo);
    bool localiza(const QString& grupo, const QString& frase); // "" the group's placeholder row
    void criaFrase(QTreeWidgetItem* grupo);
    void renomeiaFrase(QTreeWidgetItem* no, const QString& nome);
    void renomeiaGrupo(QTreeWidgetItem* no, const QString& nome);
    void moveFrase(QTreeWidgetItem* frase, QTreeWidgetItem* destino);
    QTreeWidgetItem* noDoGrupo(const QString& grupo) const;
    QTreeWidgetItem* adicionaGrupo(const QString& grupo);
    QTreeWidgetItem* adicionaFrase(QTreeWidgetItem* grupo, const QString& frase);
    static QTreeWidgetItem* filhoComTexto(const QTreeWidgetItem* grupo, const QString& texto);
    QTreeWidgetItem* noSelecionado() const;

    std::unique_ptr<Ui::TpFrmLaudo> ui;
    QMainWindow* m_dock = nullptr; // the tool bar's dock
    QMenu* pPopupMenuArvore = nullptr;
    QActionGroup* m_alinhamento = nullptr;
    TControleFormato* m_formato = nullptr;

    QString m_nomeAvaliado;
    bool m_divisor = false;       // the tree's box is being resized by its edge
    bool m_ligaChange = true;     // the text's change handler is attached
    bool m_mostrado = false;
    bool m_fechando = false;
    QPoint m_inicioArraste;
    QTreeWidgetItem* m_noArraste = nullptr;
};

extern TpFrmLaudo* pFrmLaudo;
