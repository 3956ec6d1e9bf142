#include "main.h"
#include "ui_main.h"

#include "DataModuleKelvanu.h"
#include "FrmBarraDeProgresso.h"
#include "frmSplashKelvanu.h"

#include <QEvent>
#include <QTimer>

TpFrmPrincipal* pFrmPrincipal = nullptr;

TpFrmPrincipal::TpFrmPrincipal(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::TpFrmPrincipal>())
{
    ui->setupUi(this);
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
