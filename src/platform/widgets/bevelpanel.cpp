#include "platform/widgets/bevelpanel.h"

#include <QPainter>

namespace platform {

BevelPanel::BevelPanel(QWidget *parent, int bevelWidth) : QWidget(parent), m_bevel(bevelWidth)
{
    setContentsMargins(frameWidth(), frameWidth(), frameWidth(), frameWidth());
    setAutoFillBackground(true);
}

void BevelPanel::setLightColour(const QColor &colour)
{
    m_light = colour;
    update();
}

void BevelPanel::setShadowColour(const QColor &colour)
{
    m_shadow = colour;
    update();
}

// One bevel of m_bevel pixels just inside box: the top and left edges in one colour, the
// bottom and right edges in the other.
void BevelPanel::drawBevel(QPainter &painter, QRect box, const QColor &topLeft, const QColor &bottomRight) const
{
    for (int i = 0; i < m_bevel; ++i) {
        painter.setPen(topLeft);
        painter.drawLine(box.topLeft(), box.topRight());
        painter.drawLine(box.topLeft(), box.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(box.bottomLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomRight());
        box.adjust(1, 1, -1, -1);
    }
}

void BevelPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect outer = rect();
    drawBevel(painter, outer, m_light, m_shadow);                                                // raised
    drawBevel(painter, outer.adjusted(m_bevel, m_bevel, -m_bevel, -m_bevel), m_shadow, m_light); // lowered
}

} // namespace platform
