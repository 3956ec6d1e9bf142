#pragma once
// The main window: owns the open evaluation (none, new, saved), creates, opens, saves,
// discards and closes it, and runs the commands that open the modules, print and show the
// settings and the about box.
#include <QMainWindow>
#include <QByteArray>
#include <QImage>
#include <QList>
#include <functional>
#include <memory>

class QAction;
class QDialog;
class QLabel;
class TTable;

namespace Ui {
class TpFrmPrincipal;
}

class TpFrmPrincipal : public QMainWindow
{
    Q_OBJECT
public:
    explicit TpFrmPrincipal(QWidget* parent = nullptr);
    ~TpFrmPrincipal() override;

    // 0 none open, 10 new and not yet saved, 20 saved evaluation open.
    int Estado = 0;

    // The person dialog's last answer (-1 open the chosen evaluation, -2 create one).
    int ResultadoAvaliado = 0;

    // The evaluation lifecycle.
    void AtualizaEstado(int estado);
    // A new evaluation of the current person: the exam and every row of it; false when none was
    // created (the user has been told why).
    bool CriaAvaliacao();
    void AbreAvaliacao();
    // Writes the evaluation, every table of it, its posture row and photos and its joint
    // angles, in one transaction: all of it or nothing (the caches stay for another try).
    void SalvaAvaliacao();
    void DescartaAvaliacao();
    void AtivaCachedUpdates();
    void DesativaCachedUpdates();
    void VerificaBackup();
    // A module form in the loop with the comments editor; ends with 1 (OK) or 2 (Cancel).
    int MostraModulo(QDialog* modulo);

    // A command by its object name (menu item or tool button), for the state table and tests.
    QAction* Comando(const QString& nome) const;
    QLabel* PainelDoStatus(int i) const;

public Q_SLOTS:
    void FormShow();
    void pTollbarButtonNovoClick();
    void pTollbarButtonAbrirClick();
    void pTollbarButtonSalvarClick();
    void pTollbarButtonFecharClick();
    void pTollbarButtonImprimirClick();
    void pMenuItemConfigurarImpressaoClick();
    void pMenuItemSairClick();
    void pTollbarButtonAnamneseClick();
    void pMenuComposicaoClick();
    void pMenuPerimetriaClick();
    void pMenuResistenciaClick();
    void pBotaoSomatotipoClick();
    void pMenuFlexSAClick();
    void pMenuFlexAngulosClick();
    void pMenuPosturalClick();
    void pMenuTEOnlineClick();
    void pBotaoVEManualClick();
    void VentilatoryThreshold1Click();
    void pMenuTEManualClick();
    void pTollbarButtonLaudoClick();
    void pMenuItemConfiguracoesGeraisClick();
    void pMenuItemEditorDeProtocolosClick();
    void pMenuItemSobreClick();
    void Contedo1Click();
    void Localizar1Click();

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override; // FormCloseQuery

private:
    void abreAvaliado(bool novo);
    // The new evaluation's rows, inside the transaction that creates its exam.
    void escreveAvaliacao();
    void mostraAnamnese();
    void mostraPaineis();
    void habilita(const QStringList& nomes, bool sim);
    void salvarConformeAlterada(bool seguir); // Save enabled when changed (or following the flag)
    bool temLinhas(TTable* t) const;
    int perguntaSeSalva(); // Yes, No or Cancel: save the open evaluation before leaving it?
    void atencao(const QString& texto);
    void limpaFotos();
    void carregaFotos();
    void gravaFotos();
    QList<TTable*> tabelasDaAvaliacao() const; // the ten, in their order
    QList<TTable*> tabelasEmCache() const;     // the ten, then posture, prescription, zones

    std::unique_ptr<Ui::TpFrmPrincipal> ui;
    QLabel* m_painel[2] = {nullptr, nullptr};
    bool m_mostrado = false;
};

extern TpFrmPrincipal* pFrmPrincipal;

// The offline exercise-test form belongs to its own module, which sets the function that makes
// it (owner the main window); without one the offline test command opens nothing. The global is
// set only while the command shows the form.
extern QDialog* pFrmVO2Manual;
extern std::function<QDialog*(QWidget* dono)> CriaFrmVO2Manual;
