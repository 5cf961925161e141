/*
 * Paints a see-through bevelled frame and a round button, each shaded from a single colour with
 * lighter() and darker(). The frame is built from one-pixel rings, its rectangle shrinking by a
 * pixel on each side after every ring.
 */
#include "platform/widgets/bevelframe.h"

#include "platform/widgets/keyboard.h"

#include <QPainter>

namespace platform {

BevelFrame::BevelFrame(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void BevelFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QRect r = rect();
    // The single border in the frame's colour, then the bevel: light from the top left.
    for (int i = 0; i < m_border; ++i) {
        p.setPen(m_color.darker(150));
        // drawRect() with a one-pixel pen covers one pixel more than the given size, so a width of
        // 100 is passed as 99.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    const QColor light = m_color.lighter(170);
    const QColor dark = m_color.darker(130);
    for (int i = 0; i < m_bevel; ++i) {
        p.setPen(light);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        // Drawn second, the dark lines win the two corners they share with the light ones.
        p.setPen(dark);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        r.adjust(1, 1, -1, -1);
    }
}

PicSpeedButton::PicSpeedButton(const QColor &color, QWidget *parent) : QAbstractButton(parent), m_color(color)
{
    setCursor(Qt::PointingHandCursor);
    makeKey(this);
}

void PicSpeedButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards keeps the one-pixel outline inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QRadialGradient g(r.center() - QPointF(1, 1), r.width() / 1.5);
    g.setColorAt(0, isDown() ? m_color.darker(140) : m_color.lighter(160));
    g.setColorAt(1, isDown() ? m_color.darker(200) : m_color);
    p.setBrush(g);
    p.setPen(m_color.darker(220));
    p.drawEllipse(r);
}

} // namespace platform
