#include "PaineisDeMedidas.h"
#include "ui_PaineisDeMedidas.h"

#include "FrmRelatorio.h"

TpPaineisDeMedidas::TpPaineisDeMedidas(TpFrmRelatorio* Relatorio)
    : QWidget(Relatorio), ui(std::make_unique<Ui::TpPaineisDeMedidas>())
{
    ui->setupUi(this);
}

TpPaineisDeMedidas::~TpPaineisDeMedidas() = default;

Ui::TpPaineisDeMedidas& PaineisDeMedidas(TpFrmRelatorio* Relatorio)
{
    auto* paineis = Relatorio->findChild<TpPaineisDeMedidas*>(QString(), Qt::FindDirectChildrenOnly);
    if (!paineis)
        paineis = new TpPaineisDeMedidas(Relatorio);
    return *paineis->ui;
}
