/*
 * Paints a label's text several times with small offsets to make it look raised. setEffect()
 * stores the light colour and depth that paintEvent() reads, and puts the letter spacing into the
 * font, so a later setFont() can lose the spacing.
 */
#include "pages/label3d.h"

#include <QPainter>

namespace pages {

Label3D::Label3D(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Label3D::setEffect(const QColor &light, int lightDepth, int letterSpacing)
{
    m_light = light;
    m_depth = qMax(0, lightDepth);
    QFont f = font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    setFont(f);
    update();
}

// Later passes cover earlier ones: shadow first, then light copies from the farthest inwards, the
// caption colour last. Depth 3 draws at -3, -2 and -1; depth 0 draws no light.
void Label3D::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    const QRect box = contentsRect();
    const Qt::Alignment align = alignment();
    painter.setPen(palette().color(QPalette::WindowText).darker(250));
    painter.drawText(box.translated(1, 1), align, text());
    painter.setPen(m_light);
    for (int d = m_depth; d >= 1; --d)
        painter.drawText(box.translated(-d, -d), align, text());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(box, align, text());
}

} // namespace pages
