#include "platform/widgets/gradientlabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace platform {

GradientLabel::GradientLabel(const QString &text, QWidget *parent) : QWidget(parent), m_text(text)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GradientLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetricsF fm(font());
    QPainterPath letters;
    letters.addText(QPointF(0, fm.ascent()), font(), m_text);

    // The shadow falls down and to the right; its nearer part is lighter, so the letters
    // seem raised by the light depth before the full shadow depth.
    for (int d = m_shadowDepth; d >= 1; --d) {
        const bool lit = d <= m_lightDepth && m_lightDepth < m_shadowDepth;
        p.fillPath(letters.translated(d, d), lit ? QColor(40, 60, 90, 110) : QColor(0, 0, 0, 150));
    }
    QLinearGradient fill(0, 0, 0, fm.height());
    fill.setColorAt(0, m_top);
    fill.setColorAt(1, m_bottom);
    p.fillPath(letters, fill);
}

} // namespace platform
