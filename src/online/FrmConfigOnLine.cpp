#include "FrmConfigOnLine.h"
#include "ui_FrmConfigOnLine.h"

#include "MessageService.h"

TpFrmConfigOnLine* pFrmConfigOnLine = nullptr;

TpFrmConfigOnLine::TpFrmConfigOnLine(QWidget* owner) : QDialog(owner), ui(std::make_unique<Ui::TpFrmConfigOnLine>())
{
    ui->setupUi(this);
    pButtonOK = ui->pButtonOK;
    pButtonCancelar = ui->pButtonCancelar;
    connect(pButtonOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(pButtonCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

TpFrmConfigOnLine::~TpFrmConfigOnLine()
{
    if (pFrmConfigOnLine == this)
        pFrmConfigOnLine = nullptr;
}

void TpFrmConfigOnLine::reject()
{
    done(mrCancel);
}
