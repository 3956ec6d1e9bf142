#include "frmEditorDeFormulas.h"
#include "ui_frmEditorDeFormulas.h"

#include "MessageService.h"

TpFrmEditorDeFormulas* pFrmEditorDeFormulas = nullptr;

TpFrmEditorDeFormulas::TpFrmEditorDeFormulas(QWidget* owner)
    : QDialog(owner), ui(std::make_unique<Ui::TpFrmEditorDeFormulas>())
{
    ui->setupUi(this);
    pBotaoOk = ui->pBotaoOk;
    connect(pBotaoOk, &QPushButton::clicked, this, [this] { done(mrOk); });
}

TpFrmEditorDeFormulas::~TpFrmEditorDeFormulas()
{
    if (pFrmEditorDeFormulas == this)
        pFrmEditorDeFormulas = nullptr;
}

void TpFrmEditorDeFormulas::reject()
{
    done(mrCancel);
}
