#pragma once
// TpFrmVE: the ventilatory-threshold form of a finished exercise test. The main window creates
// it, shows it modally (no comments loop) and frees it.
#include <QDialog>
#include <memory>

class QPushButton;

namespace Ui {
class TpFrmVE;
}

class TpFrmVE : public QDialog
{
    Q_OBJECT
public:
    explicit TpFrmVE(QWidget* owner = nullptr);
    ~TpFrmVE() override;

    QPushButton* pBotaoOk;
    QPushButton* pBotaoCancelar;

public Q_SLOTS:
    // The close box and Esc cancel.
    void reject() override;

private:
    std::unique_ptr<Ui::TpFrmVE> ui;
};

// Set only while the form exists.
extern TpFrmVE* pFrmVE;
