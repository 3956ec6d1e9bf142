/*
 * Shows a framed colour swatch that keeps its colour as a 0x00BBGGRR integer, paints it, and
 * reports left clicks through MouseDown.
 */
#include "ShapeCor.h"

#include <QMouseEvent>
#include <QPainter>

TShape::TShape(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::Box);
    setMinimumSize(24, 16);
    setCursor(Qt::PointingHandCursor);
}

QColor TShape::ParaQColor(int corWindows)
{
    // Red sits in the low byte and blue in the third, so 0x0000FF is pure red.
    return QColor(corWindows & 0xFF, (corWindows >> 8) & 0xFF, (corWindows >> 16) & 0xFF);
}

int TShape::DeQColor(const QColor& cor)
{
    return cor.red() | cor.green() << 8 | cor.blue() << 16;
}

void TShape::SetCor(int corWindows)
{
    FiCor = corWindows & 0xFFFFFF;
    update();
}

void TShape::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        Q_EMIT MouseDown();
    QFrame::mousePressEvent(e);
}

void TShape::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    p.fillRect(contentsRect(), ParaQColor(FiCor));
    p.end();
    QFrame::paintEvent(e);
}
