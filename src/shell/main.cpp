#include "main.h"
#include "ui_main.h"

#include "DataModuleKelvanu.h"
#include "FrmBarraDeProgresso.h"
#include "MessageService.h"
#include "frmAvaliado.h"
#include "frmSplashKelvanu.h"

#include <QEvent>
#include <QTimer>

TpFrmPrincipal* pFrmPrincipal = nullptr;

TpFrmPrincipal::TpFrmPrincipal(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::TpFrmPrincipal>())
{
    ui->setupUi(this);
    connect(ui->pMenuItemNovo, &QAction::triggered, this, &TpFrmPrincipal::pTollbarButtonNovoClick);
    connect(ui->pMenuItemAbrir, &QAction::triggered, this, &TpFrmPrincipal::pTollbarButtonAbrirClick);
}

TpFrmPrincipal::~TpFrmPrincipal()
{
    if (pFrmPrincipal == this)
        pFrmPrincipal = nullptr;
}

void TpFrmPrincipal::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (!m_mostrado) {
        m_mostrado = true;
        // Opened once the window is on screen, as the first show does.
        QTimer::singleShot(0, this, &TpFrmPrincipal::FormShow);
    }
}

void TpFrmPrincipal::FormShow()
{
    if (pDataModule)
        pDataModule->AbreTabelas();
    if (pFrmBarraDeProgresso)
        pFrmBarraDeProgresso->SetPosicao(100);
    delete pFrmSplashKelvanu;
    pFrmSplashKelvanu = nullptr;
    delete pFrmBarraDeProgresso;
    pFrmBarraDeProgresso = nullptr;
}

void TpFrmPrincipal::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QMainWindow::changeEvent(e);
}

void TpFrmPrincipal::AtualizaEstado(int estado)
{
    Estado = estado;
}

void TpFrmPrincipal::DescartaAvaliacao()
{
    // built with the evaluation lifecycle
}

void TpFrmPrincipal::pTollbarButtonNovoClick()
{
    abreAvaliado(true);
}

void TpFrmPrincipal::pTollbarButtonAbrirClick()
{
    abreAvaliado(false);
}

void TpFrmPrincipal::abreAvaliado(bool novo)
{
    if (!pDataModule)
        return;
    TpFrmAvaliado dialogo(this);
    dialogo.MostraPaginaDeDados(novo);
    if (novo)
        dialogo.IncluiAvaliado();
    ResultadoAvaliado = MessageService::Exec(&dialogo);
    if (ResultadoAvaliado != TpFrmAvaliado::mrAbrirAvaliacao && ResultadoAvaliado != TpFrmAvaliado::mrNovaAvaliacao)
        return;
    // The evaluation lifecycle opens or creates the evaluation for these.
    TTable* avaliados = pDataModule->pTableAvaliados;
    TTable* exames = pDataModule->pTableExames;
    IDAvaliadoEscolhido = avaliados->IsEmpty() ? 0 : avaliados->FieldByName(QStringLiteral("ID"))->AsInteger();
    NumeroExameEscolhido = ResultadoAvaliado == TpFrmAvaliado::mrAbrirAvaliacao && !exames->IsEmpty()
                             ? exames->FieldByName(QStringLiteral("NumeroExame"))->AsInteger()
                             : 0;
}
