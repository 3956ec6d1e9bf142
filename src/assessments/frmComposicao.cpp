#include "frmComposicao.h"
#include "ui_frmComposicao.h"

#include "DataModuleKelvanu.h"
#include "FieldDataLink.h"
#include "MessageService.h"

#include <QFocusEvent>

#include <cmath>

TpFrmComposicao* pFrmComposicao = nullptr;

TpFrmComposicao::TpFrmComposicao(QWidget* owner) : QDialog(owner), ui(std::make_unique<Ui::TpFrmComposicao>())
{
    ui->setupUi(this);
    pCheckBoxFiltraFormulas = ui->pCheckBoxFiltraFormulas;
    pRadioGroupTipoGrafico = ui->pRadioGroupTipoGrafico;
    pDBEditPesoIdeal = ui->pDBEditPesoIdeal;
    pDBLookupComboBoxFormula = ui->pDBLookupComboBoxFormula;
    pBotaoOk = ui->pBotaoOk;
    pBotaoCancelar = ui->pBotaoCancelar;
    pBotaoLaudo = ui->pBotaoLaudo;

    connect(pBotaoOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(pBotaoCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(pBotaoLaudo, &QPushButton::clicked, this, &TpFrmComposicao::pBotaoLaudoClick);
    pDBEditPesoIdeal->installEventFilter(this);
}

TpFrmComposicao::~TpFrmComposicao()
{
    if (pFrmComposicao == this)
        pFrmComposicao = nullptr;
}

double TpFrmComposicao::CalculaFatorPesoIdeal(double pesoIdeal, double pesoMagro)
{
    if (pesoMagro == 0.0)
        return 0.0;
    const double fator = pesoIdeal / pesoMagro;
    return std::isfinite(fator) ? fator : 0.0;
}

void TpFrmComposicao::AtualizaFatorPesoIdeal(const TDataSet* composicoes)
{
    if (!composicoes || !composicoes->Active() || composicoes->IsEmpty())
        return;
    const TField* pesoIdeal = composicoes->FindField(QStringLiteral("PesoIdeal"));
    const TField* pesoMagro = composicoes->FindField(QStringLiteral("PesoMagro"));
    if (!pesoIdeal || !pesoMagro)
        return;
    // Empty fields read as 0, so an empty lean weight gives a factor of 0.
    FatorPesoIdeal = float(CalculaFatorPesoIdeal(pesoIdeal->AsFloat(), pesoMagro->AsFloat()));
}

void TpFrmComposicao::AtualizaGraficos()
{
}

void TpFrmComposicao::pDBEditPesoIdealExit(QObject* Sender)
{
    Q_UNUSED(Sender);
    if (!pDBEditPesoIdeal->isModified())
        return;
    if (pDataModule)
        AtualizaFatorPesoIdeal(pDataModule->pTableComposicoes);
    pDBEditPesoIdeal->setModified(false);
}

void TpFrmComposicao::pBotaoLaudoClick()
{
    done(mrComentarios);
}

void TpFrmComposicao::reject()
{
    done(mrCancel);
}

void TpFrmComposicao::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        MedidasAlteradas = false;
        FormulaAlterada = false;
    }
}

bool TpFrmComposicao::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pDBEditPesoIdeal && event->type() == QEvent::FocusOut
        && FocusLeavesControl(static_cast<QFocusEvent*>(event))) {
        // The edit first writes what was typed to its field, which shows the field again and
        // drops the line edit's modified mark; the exit handler then reads the stored value.
        const bool modified = pDBEditPesoIdeal->isModified();
        static_cast<QObject*>(pDBEditPesoIdeal)->event(event);
        if (modified)
            pDBEditPesoIdeal->setModified(true);
        pDBEditPesoIdealExit(pDBEditPesoIdeal);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
