#pragma once
// The main window: owns the open evaluation and opens the tables when first shown.
#include <QMainWindow>
#include <memory>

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

    // The person dialog's last answer (-1 open the chosen evaluation, -2 create one), and the
    // person and evaluation it was given for, kept for the evaluation lifecycle.
    int ResultadoAvaliado = 0;
    int IDAvaliadoEscolhido = 0;
    int NumeroExameEscolhido = 0;

    // Sets the state of the open evaluation.
    void AtualizaEstado(int estado);
    // Drops the open evaluation's unsaved changes; a new one is deleted.
    void DescartaAvaliacao();

public Q_SLOTS:
    void FormShow();
    // New and Open: the person dialog on its data page with a new person, or on its selection page.
    void pTollbarButtonNovoClick();
    void pTollbarButtonAbrirClick();

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void abreAvaliado(bool novo);

    std::unique_ptr<Ui::TpFrmPrincipal> ui;
    bool m_mostrado = false;
};

extern TpFrmPrincipal* pFrmPrincipal;
