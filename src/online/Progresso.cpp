/*
 * Draws a framed bar whose filled width is Position/Max of the inner area. Subclasses paint only
 * the filled part; they get both the filled and the full rectangle, so a gradient can span the
 * whole bar.
 */
#include "Progresso.h"

#include <QLinearGradient>
#include <QPainter>

TBarraProgresso::TBarraProgresso(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(20, 8);
}

void TBarraProgresso::SetMax(int max)
{
    // Keeping Max at least 1 means the width calculation never divides by zero. Re-applying the
    // position clamps it to a lowered maximum.
    FMax = qMax(1, max);
    SetPosition(FPosition);
    update();
}

void TBarraProgresso::SetPosition(int position)
{
    const int p = qBound(0, position, FMax);
    if (p == FPosition)
        return;
    FPosition = p;
    update();
}

QSize TBarraProgresso::sizeHint() const
{
    return {150, 16};
}

void TBarraProgresso::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect total = rect().adjusted(1, 1, -1, -1);
    p.fillRect(rect(), palette().color(QPalette::Base));
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // The 64-bit product avoids overflow. For example, at 148 pixels and position 4096 of 8192,
    // the fill is 74 pixels.
    const int largura = int(qint64(total.width()) * FPosition / FMax);
    if (largura > 0)
        PintaBarra(p, QRect(total.left(), total.top(), largura, total.height()), total);
}

TDSProgress::TDSProgress(QWidget* parent) : TBarraProgresso(parent) {}

void TDSProgress::SetCor(const QColor& cor)
{
    if (cor == FCor)
        return;
    FCor = cor;
    update();
}

void TDSProgress::PintaBarra(QPainter& p, const QRect& cheia, const QRect&)
{
    p.fillRect(cheia, FCor);
}

TGProgress::TGProgress(QWidget* parent) : TBarraProgresso(parent)
{
    SetMax(8192);
}

void TGProgress::PintaBarra(QPainter& p, const QRect& cheia, const QRect& total)
{
    // The gradient spans the full bar, so each pixel's colour depends on its place in the bar, not
    // on how full the bar is.
    QLinearGradient g(total.topLeft(), total.topRight());
    g.setColorAt(0, QColor(0, 255, 0));
    g.setColorAt(1, QColor(255, 0, 0));
    p.fillRect(cheia, g);
}
