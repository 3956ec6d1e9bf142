#include "FrmFlexibilidadeSA.h"
#include "ui_FrmFlexibilidadeSA.h"

#include "MessageService.h"

TpFrmFlexSA* pFrmFlexSA = nullptr;

TpFrmFlexSA::TpFrmFlexSA(QWidget* owner) : QDialog(owner), ui(std::make_unique<Ui::TpFrmFlexSA>())
{
    ui->setupUi(this);
    pBotaoOk = ui->pBotaoOk;
    pBotaoCancelar = ui->pBotaoCancelar;
    Button3 = ui->Button3;
    connect(pBotaoOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(pBotaoCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(Button3, &QPushButton::clicked, this, &TpFrmFlexSA::Button3Click);
}

TpFrmFlexSA::~TpFrmFlexSA()
{
    if (pFrmFlexSA == this)
        pFrmFlexSA = nullptr;
}

void TpFrmFlexSA::ClassificaFlexibilidade()
{
}

void TpFrmFlexSA::Button3Click()
{
    done(mrComentarios);
}

void TpFrmFlexSA::reject()
{
    done(mrCancel);
}
