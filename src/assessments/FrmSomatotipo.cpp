#include "FrmSomatotipo.h"
#include "ui_FrmSomatotipo.h"

#include "DataModuleKelvanu.h"
#include "MessageService.h"
#include "Somatotipo.h"

#include <QShowEvent>

TpFrmSomatotipo* pFrmSomatotipo = nullptr;

TpFrmSomatotipo::TpFrmSomatotipo(QWidget* owner) : QDialog(owner), ui(std::make_unique<Ui::TpFrmSomatotipo>())
{
    ui->setupUi(this);
    pBotaoOk = ui->pBotaoOk;
    pBotaoCancelar = ui->pBotaoCancelar;
    pBotaoComentarios = ui->pBotaoComentarios;

    pSomatotipo = new TSomatotipo(this);
    pSomatotipo->setObjectName(QStringLiteral("pSomatotipo"));
    pSomatotipo->setCalculoAutomatico(true);

    connect(pBotaoOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(pBotaoCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(pBotaoComentarios, &QPushButton::clicked, this, &TpFrmSomatotipo::pBotaoComentariosClick);

    // While this is the somatotype form, each changed measure reaches its calculator.
    if (pDataModule)
        pDataModule->EntregaAoSomatotipo = [this](short ordem, float media) {
            if (pFrmSomatotipo != this)
                return;
            MedidasAlteradas = true;
            EntregaMedidaAoSomatotipo(pSomatotipo, ordem, media);
        };
}

TpFrmSomatotipo::~TpFrmSomatotipo()
{
    // The data module tests the global before it feeds a measure: never leave it dangling.
    if (pFrmSomatotipo == this)
        pFrmSomatotipo = nullptr;
    if (pDataModule)
        pDataModule->EntregaAoSomatotipo = nullptr;
}

void TpFrmSomatotipo::pBotaoComentariosClick()
{
    done(mrComentarios);
}

void TpFrmSomatotipo::reject()
{
    done(mrCancel);
}

void TpFrmSomatotipo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        MedidasAlteradas = false;
}
