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
    // Made with the template, before its fields are bound and its bars painted.
    auto* paineis = Relatorio->findChild<TpPaineisDeMedidas*>(QString(), Qt::FindDirectChildrenOnly);
    Q_ASSERT(paineis);
    return *paineis->ui;
}
