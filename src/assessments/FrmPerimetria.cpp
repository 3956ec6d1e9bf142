#include "FrmPerimetria.h"
#include "ui_FrmPerimetria.h"

#include "MessageService.h"

#include <QChart>
#include <QShowEvent>

TpFrmPerimetria* pFrmPerimetria = nullptr;

TpFrmPerimetria::TpFrmPerimetria(QWidget* owner) : QDialog(owner), ui(std::make_unique<Ui::TpFrmPerimetria>())
{
    ui->setupUi(this);
    pChartEvolucaoPerimetria = ui->pChartEvolucaoPerimetria;
    pBotaoOk = ui->pBotaoOk;
    pBotaoCancelar = ui->pBotaoCancelar;
    Button1 = ui->Button1;

    // No title, no legend: the series are named by the check boxes under the chart.
    auto* chart = new QChart;
    chart->legend()->hide();
    pChartEvolucaoPerimetria->setChart(chart);

    connect(pBotaoOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(pBotaoCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(Button1, &QPushButton::clicked, this, &TpFrmPerimetria::Button1Click);
}

TpFrmPerimetria::~TpFrmPerimetria()
{
    if (pFrmPerimetria == this)
        pFrmPerimetria = nullptr;
}

void TpFrmPerimetria::Button1Click()
{
    done(mrComentarios);
}

void TpFrmPerimetria::reject()
{
    done(mrCancel);
}

void TpFrmPerimetria::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        MedidasAlteradas = false;
}
