#include "FrmResistencia.h"
#include "ui_FrmResistencia.h"

#include "MessageService.h"

TpFrmResistencia* pFrmResistencia = nullptr;

TpFrmResistencia::TpFrmResistencia(QWidget* owner) : QDialog(owner), ui(std::make_unique<Ui::TpFrmResistencia>())
{
    ui->setupUi(this);
    pBotaoOk = ui->pBotaoOk;
    pBotaoCancelar = ui->pBotaoCancelar;
    Button3 = ui->Button3;
    connect(pBotaoOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(pBotaoCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(Button3, &QPushButton::clicked, this, &TpFrmResistencia::Button3Click);
}

TpFrmResistencia::~TpFrmResistencia()
{
    if (pFrmResistencia == this)
        pFrmResistencia = nullptr;
}

void TpFrmResistencia::ClassificaResistencia()
{
}

void TpFrmResistencia::Button3Click()
{
    done(mrComentarios);
}

void TpFrmResistencia::reject()
{
    done(mrCancel);
}
