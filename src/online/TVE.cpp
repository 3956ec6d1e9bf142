#include "TVE.h"
#include "ui_TVE.h"

#include "MessageService.h"

TpFrmVE* pFrmVE = nullptr;

TpFrmVE::TpFrmVE(QWidget* owner) : QDialog(owner), ui(std::make_unique<Ui::TpFrmVE>())
{
    ui->setupUi(this);
    pBotaoOk = ui->pBotaoOk;
    pBotaoCancelar = ui->pBotaoCancelar;
    connect(pBotaoOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(pBotaoCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

TpFrmVE::~TpFrmVE()
{
    if (pFrmVE == this)
        pFrmVE = nullptr;
}

void TpFrmVE::reject()
{
    done(mrCancel);
}
