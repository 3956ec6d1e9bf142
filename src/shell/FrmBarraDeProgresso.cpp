/*
 * Shows a small frameless progress bar that stays on top, centred on the primary screen. Callers
 * set its value through SetPosicao or reach the bar through pProgressBar, and its captions follow
 * language changes.
 */
#include "FrmBarraDeProgresso.h"
#include "ui_FrmBarraDeProgresso.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

TpFrmBarraDeProgresso* pFrmBarraDeProgresso = nullptr;

TpFrmBarraDeProgresso::TpFrmBarraDeProgresso(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), ui(std::make_unique<Ui::TpFrmBarraDeProgresso>())
{
    ui->setupUi(this);
    setFixedSize(163, 19);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}

TpFrmBarraDeProgresso::~TpFrmBarraDeProgresso() = default;

QProgressBar* TpFrmBarraDeProgresso::pProgressBar() const
{
    return ui->pProgressBar;
}

void TpFrmBarraDeProgresso::SetPosicao(int position)
{
    ui->pProgressBar->setValue(position);
    // repaint paints at once instead of waiting for the event loop, so the bar moves even while
    // start-up work keeps the loop busy.
    ui->pProgressBar->repaint();
}

void TpFrmBarraDeProgresso::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QDialog::changeEvent(e);
}
