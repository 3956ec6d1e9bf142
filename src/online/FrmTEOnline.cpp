#include "FrmTEOnline.h"
#include "ui_FrmTEOnline.h"

#include "FrmConfigOnLine.h"
#include "MessageService.h"

TpFrmTEOnline* pFrmTEOnline = nullptr;

TpFrmTEOnline::TpFrmTEOnline(QWidget* owner) : QDialog(owner), ui(std::make_unique<Ui::TpFrmTEOnline>())
{
    // Cleared again by any step of the creation that fails.
    Pronto = true;
    ui->setupUi(this);
    pSpeedButtonFim = ui->pSpeedButtonFim;
    connect(pSpeedButtonFim, &QToolButton::clicked, this, &TpFrmTEOnline::pSpeedButtonFimClick);

    // The settings form lives and dies with this form; its destructor clears the global.
    pFrmConfigOnLine = new TpFrmConfigOnLine(this);
}

TpFrmTEOnline::~TpFrmTEOnline()
{
    if (pFrmTEOnline == this)
        pFrmTEOnline = nullptr;
}

void TpFrmTEOnline::pSpeedButtonFimClick()
{
    done(mrCancel);
}

void TpFrmTEOnline::reject()
{
    done(mrCancel);
}
