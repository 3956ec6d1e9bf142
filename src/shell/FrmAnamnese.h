#pragma once
// The anamnesis of the open evaluation: weight, height, body-mass index and condition, objective
// and activities, the responsible evaluator, smoking, meals, current activity and notes, personal
// and family medical history and the PAR-Q, with the libraries of ready texts they draw on.
// Ok checks the data and writes the evaluation, composition and anamnesis rows when anything
// changed; Cancelar drops what was typed, and an evaluation left without weight or height is
// discarded by the main window.
#include <QDialog>
#include <memory>

namespace Ui {
class TpFrmAnamnese;
}

class QLineEdit;
class TDataSet;
class TDBGridZAV;
class TTable;

class TpFrmAnamnese : public QDialog
{
    Q_OBJECT
public:
    explicit TpFrmAnamnese(QWidget* owner = nullptr);
    ~TpFrmAnamnese() override;

    // A "yes" of the PAR-Q was clicked since the form was shown.
    bool ParQSimMarcado = false;
    // Something in the form changed since it was shown or since the last Ok.
    bool AnamneseAlterada = false;

    // Checks the data, fills the default formulas of a new evaluation and writes (or drops) the
    // rows; false, with the form kept open, when a check fails.
    bool ValidaAnamnese();
    // The body-mass index of the stored weight and height (0 without both).
    void CalculaIMC();

public Q_SLOTS:
    void FormCreate();
    void FormShow();
    // Every close request, after the result is set; false refuses the close.
    bool FormCloseQuery(int resultado);

    void pBotaoOKClick();
    void pBotaoAjudaClick();
    void pDBEditPesoChange();
    void pDBEditPesoExit();
    void EdinExit();
    void EdFtExit();
    void pDBComboBoxCondicionamentoChange();
    void pDBEditResponsavelChange();
    void ExameAlterado();
    void pComboBoxIntensidadeAtivAtualChange(int indice);
    void DBRadioButton6Click();
    void pPageControlAnamneseChange(int indice);
    void DBEdit10Enter(QWidget* edit);

    // Medical history.
    void pBotaoAdicionarPessoalClick();
    void pBotaoAdicionarFamiliarClick();
    void pDBMemoHistoricoPessoalLimiteTexto(QObject* Sender);
    void pBotaoAcrescentarClick();
    void pBotaoAdicionarFamiliarsClick();

    // Library pages (the page shown decides the table).
    void MostraBiblioteca(int pagina);
    void pBotaoInserirResponsavelClick();
    void pBotaoRetornar2Click();
    void pBotaoDeletarResponsavelClick();
    void pDBGridResponsaveisExit(TDBGridZAV* grade);
    void pDBGridResponsaveisDblClick();

    void done(int r) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Runs a database operation; a failure is reported (a database error through the error
    // report, any other through the application's handler) and gives false.
    template<typename F> bool guarda(QObject* tabela, int linha, F&& operacao);
    bool imperial() const;
    void preencheAltura();
    bool gravaAlturaDasCaixas(); // EdinExit's work; true when the height was stored
    void adicionaHistorico(bool familiar);
    void parQPadrao();
    bool parQVazio() const;
    void formulasPadrao();
    TTable* tabelaDaPagina(int pagina) const;
    TDBGridZAV* gradeDaPagina(int pagina) const;
    void historicoKeyDown(QKeyEvent* e, bool* tratado);
    void historicoCliqueDoMouse(Qt::MouseButton botao, int x, int y);
    void arrastaHistorico();
    void focoMudou(QWidget* antes, QWidget* agora);

    std::unique_ptr<Ui::TpFrmAnamnese> ui;
    bool m_mostrado = false;       // between FormShow and the close
    bool m_alturaDigitada = false; // the feet or inches box was typed in since it was filled
    bool m_arrastoArmado = false;  // the mouse went down on a history row
    QPoint m_inicioArrasto;
};

extern TpFrmAnamnese* pFrmAnamnese;
