#include "FrmIntegrado.h"
#include "ui_FrmIntegrado.h"

#include "MessageService.h"

TpFrmIntegrado* pFrmIntegrado = nullptr;

TpFrmIntegrado::TpFrmIntegrado(QWidget* owner) : QDialog(owner), ui(std::make_unique<Ui::TpFrmIntegrado>())
{
    ui->setupUi(this);
    pImage1 = ui->pImage1;
    pImage2 = ui->pImage2;
    pImage3 = ui->pImage3;
    pImage4 = ui->pImage4;
    pPageControlDefeitos = ui->pPageControlDefeitos;
    pTabSheet1 = ui->pTabSheet1;
    pTabSheet2 = ui->pTabSheet2;
    pTabSheet3 = ui->pTabSheet3;
    pTabSheet4 = ui->pTabSheet4;
    pPanelMostraImagem = ui->pPanelMostraImagem;
    pBotaoComentarios = ui->pBotaoComentarios;
    pBotaoSair = ui->pBotaoSair;

    connect(pBotaoComentarios, &QToolButton::clicked, this, &TpFrmIntegrado::pBotaoComentariosClick);
    connect(pBotaoSair, &QToolButton::clicked, this, &TpFrmIntegrado::pBotaoSairClick);
}

TpFrmIntegrado::~TpFrmIntegrado()
{
    if (pFrmIntegrado == this)
        pFrmIntegrado = nullptr;
}

void TpFrmIntegrado::AtualizaDefeitos()
{
}

void TpFrmIntegrado::pBotaoComentariosClick()
{
    done(mrComentarios);
}

void TpFrmIntegrado::pBotaoSairClick()
{
    done(mrCancel);
}

void TpFrmIntegrado::reject()
{
    done(mrCancel);
}
