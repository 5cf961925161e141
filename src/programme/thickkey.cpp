/*
 * Paints a page button and then draws a two-pixel bevel over it, so the base class must finish
 * painting before the second painter opens.
 */
#include "programme/thickkey.h"

#include <QPainter>

namespace programme {

ThickKey::ThickKey(Kind kind, const QString &caption, QWidget *parent, int pixelHeight)
    : platform::PageButton(kind, caption, parent, pixelHeight)
{
}

void ThickKey::paintEvent(QPaintEvent *event)
{
    platform::PageButton::paintEvent(event);
    QPainter painter(this);
    const bool down = isDown();
    const QColor highlight = Qt::white;
    const QColor shadow = faceColour().darker(220);
    QRect r = rect().adjusted(0, 0, -1, -1);
    // Each pass draws a one-pixel ring and moves inwards; the bottom and right lines come last and
    // take the shared corners.
    for (int i = 0; i < 2; ++i) {
        painter.setPen(down ? shadow : highlight);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(down ? highlight : shadow);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
        r.adjust(1, 1, -1, -1);
    }
}

} // namespace programme
