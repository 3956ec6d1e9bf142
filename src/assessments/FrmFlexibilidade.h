#pragma once
// TpFrmFlexAngulos: the joint-angle flexibility module form. The main window creates it for
// the module loop and frees it afterwards.
#include <QDialog>
#include <memory>

class QPushButton;

namespace Ui {
class TpFrmFlexAngulos;
}

class TpFrmFlexAngulos : public QDialog
{
    Q_OBJECT
public:
    explicit TpFrmFlexAngulos(QWidget* owner = nullptr);
    ~TpFrmFlexAngulos() override;

    QPushButton* pBotaoOk;
    QPushButton* pBotaoCancelar;
    QPushButton* pBotaoComentarios;

public Q_SLOTS:
    void pBotaoComentariosClick();
    // The close box and Esc cancel.
    void reject() override;

private:
    std::unique_ptr<Ui::TpFrmFlexAngulos> ui;
};

// Set only while the form exists.
extern TpFrmFlexAngulos* pFrmFlexAngulos;
