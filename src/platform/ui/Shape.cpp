/*
 * Paints the shape as either a one-pixel pen line across its middle or a brush-filled rectangle
 * with an optional pen outline. Each setter stores its value and schedules a repaint. A mouse
 * press goes to the base class first, then MouseDown is emitted.
 */
#include "Shape.h"

#include <QMouseEvent>
#include <QPainter>

TShape::TShape(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(2, 2);
}

void TShape::AjustarCorDoPincel(const QColor& c)
{
    m_pincel = c;
    update();
}

void TShape::AjustarCorDaCaneta(const QColor& c)
{
    m_caneta = c;
    update();
}

void TShape::AjustarCanetaVisivel(bool v)
{
    m_canetaVisivel = v;
    update();
}

void TShape::AjustarLinha(bool v)
{
    m_linha = v;
    update();
}

void TShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_linha) {
        p.setPen(QPen(m_caneta, 1));
        // A square widget gets the horizontal line, because equal sides count as wide.
        if (width() >= height())
            p.drawLine(0, height() / 2, width() - 1, height() / 2);
        else
            p.drawLine(width() / 2, 0, width() / 2, height() - 1);
        // Line mode ignores the brush and the outline setting.
        return;
    }
    p.fillRect(rect(), m_pincel);
    if (m_canetaVisivel) {
        p.setPen(QPen(m_caneta, 1));
        // The rectangle is shrunk by one pixel at the right and bottom so the one-pixel outline
        // stays inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TShape::mousePressEvent(QMouseEvent* e)
{
    QWidget::mousePressEvent(e);
    Q_EMIT MouseDown(e->button(), e->globalPosition().toPoint());
}
