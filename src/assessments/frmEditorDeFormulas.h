#pragma once
// TpFrmEditorDeFormulas: the editor of the body-composition formulas ("protocols") and of the
// parameters they use. An expression is built only from key presses (keypad, keys typed on the
// Protocolos page, parameters chosen from their list), shown with the parameters' names, and
// tested with values typed into a prompt. The main window creates it, shows it modally and
// frees it; its result is not used.
#include <QDialog>
#include <QStringList>
#include <memory>

class QFileDialog;
class QPushButton;
class TDBGridZAV;
class TDataSet;
class TMathParser;

namespace Ui {
class TpFrmEditorDeFormulas;
}

class TpFrmEditorDeFormulas : public QDialog
{
    Q_OBJECT
public:
    explicit TpFrmEditorDeFormulas(QWidget* owner = nullptr);
    ~TpFrmEditorDeFormulas() override;

    QPushButton* pBotaoOk;
    TMathParser* pMathParserTeste;
    // The file dialogs of the parameter's picture.
    QFileDialog* pOpenPictureDialog;
    QFileDialog* pSavePictureDialog;

    // The values typed during the current test: code, then value text, per parameter.
    QStringList ValoresDoTeste;

    // Shows the current formula's expression with the parameters' names.
    void MostraExpressao();
    // Appends one token to the current formula's expression.
    void AcrescentaNaExpressao(const QString& token);

public Q_SLOTS:
    void pBotaoCEClick();
    void pBotaoCClick();
    void pBotaoCalcClick();
    void pBotaoTeclaClick(); // a keypad key: the sender's token
    void pBotaoNovoProtocoloClick();
    void pBotaoExcluirProtocoloClick();
    void pBotaoDicaClick();
    void pBotaoIncluirParametroClick();
    void pBotaoExcluirParametroClick();
    void pBotaoAlterarImagemClick();
    void pBotaoExcluirImagemClick();
    void pBotaoSalvarImagemClick();
    void pDBGridParametrosDblClick();
    void pTabControlFormulasChange(int indice);

    void done(int r) override;
    // The close box and Esc: any result but Ok.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void FormClose(int resultado);
    void focoMudou(QWidget* antes, QWidget* agora);
    void paginaMudou(int pagina);
    bool postaFormula();
    bool postaParametro();
    QString expressao() const;
    bool gravaExpressao(const QString& texto);
    bool temFormula() const;
    void filtraFormulas(int tipo);
    bool imagemVazia() const;
    bool dentro(const QWidget* w, const QWidget* de) const;
    template<typename F> bool guarda(TDataSet* tabela, int linha, F&& operacao);

    std::unique_ptr<Ui::TpFrmEditorDeFormulas> ui;
    bool m_mostrado = false;
    bool m_parametrosDesligados = false; // the parameter table's controls, while in the formula grid
    bool m_testeAbandonado = false;
    int m_abaAnterior = 0;
    int m_paginaAnterior = 0;
};

// Set only while the form exists.
extern TpFrmEditorDeFormulas* pFrmEditorDeFormulas;
