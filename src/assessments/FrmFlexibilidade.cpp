#include "FrmFlexibilidade.h"
#include "ui_FrmFlexibilidade.h"

#include "MessageService.h"

TpFrmFlexAngulos* pFrmFlexAngulos = nullptr;

TpFrmFlexAngulos::TpFrmFlexAngulos(QWidget* owner) : QDialog(owner), ui(std::make_unique<Ui::TpFrmFlexAngulos>())
{
    ui->setupUi(this);
    pBotaoOk = ui->pBotaoOk;
    pBotaoCancelar = ui->pBotaoCancelar;
    pBotaoComentarios = ui->pBotaoComentarios;
    connect(pBotaoOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(pBotaoCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(pBotaoComentarios, &QPushButton::clicked, this, &TpFrmFlexAngulos::pBotaoComentariosClick);
}

TpFrmFlexAngulos::~TpFrmFlexAngulos()
{
    if (pFrmFlexAngulos == this)
        pFrmFlexAngulos = nullptr;
}

void TpFrmFlexAngulos::pBotaoComentariosClick()
{
    done(mrComentarios);
}

void TpFrmFlexAngulos::reject()
{
    done(mrCancel);
}
