#include "FrmImprimir.h"
#include "FrmCentralDeImpressao.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

TpFrmImprimir* pFrmImprimir = nullptr;

TpFrmImprimir::TpFrmImprimir(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("pFrmImprimir"));
    setWindowTitle(tr("Imprimir"));
    auto* layout = new QVBoxLayout(this);
    auto* botoes = new QDialogButtonBox(this);
    auto* ok = botoes->addButton(tr("&Ok"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("pBotaoOk"));
    auto* cancelar = botoes->addButton(tr("&Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("pBotaoCancelar"));
    layout->addWidget(botoes);
    connect(ok, &QPushButton::clicked, this, [this] { pBotaoOkClick(); });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TpFrmImprimir::~TpFrmImprimir()
{
    delete pFrmCentralDeImpressao;
    pFrmCentralDeImpressao = nullptr;
}

void TpFrmImprimir::showEvent(QShowEvent* e)
{
    // The print centre lives while the dialog is shown.
    if (!pFrmCentralDeImpressao)
        pFrmCentralDeImpressao = new TpFrmCentralDeImpressao(this);
    QDialog::showEvent(e);
}

void TpFrmImprimir::pBotaoOkClick()
{
    if (!pFrmCentralDeImpressao)
        pFrmCentralDeImpressao = new TpFrmCentralDeImpressao(this);
    pFrmCentralDeImpressao->Imprime();
    accept();
}
