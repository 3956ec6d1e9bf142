#include "FrmProgramarSensor.h"
#include "ui_FrmProgramarSensor.h"

#include "MessageService.h"

TpFrmProgSensor* pFrmProgSensor = nullptr;

TpFrmProgSensor::TpFrmProgSensor(QWidget* owner) : QDialog(owner), ui(std::make_unique<Ui::TpFrmProgSensor>())
{
    ui->setupUi(this);
    BtOk = ui->BtOk;
    Button2 = ui->Button2;
    connect(BtOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

TpFrmProgSensor::~TpFrmProgSensor()
{
    if (pFrmProgSensor == this)
        pFrmProgSensor = nullptr;
}

void TpFrmProgSensor::reject()
{
    done(mrCancel);
}
