#include "platform/widgets/scrollingtext.h"

#include <QPainter>

namespace platform {

ScrollingText::ScrollingText(QWidget *parent) : QWidget(parent)
{
    // The tint is blended over the parent's picture, so the parent must paint beneath us.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(false);
    m_timer.setInterval(StepMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ScrollingText::advance);
}

void ScrollingText::setLines(const QStringList &lines)
{
    m_lines = lines;
    update();
}

void ScrollingText::setScrolling(bool on)
{
    if (on && !m_timer.isActive())
        m_timer.start();
    else if (!on)
        m_timer.stop();
}

void ScrollingText::advance()
{
    m_step = (m_step + 1) % StepsPerPass;
    update();
}

void ScrollingText::setBlendedBackground(const QColor &colour, double strength)
{
    m_background = colour;
    m_strength = qBound(0.0, strength, 1.0);
    update();
}

int ScrollingText::blockHeight() const { return int(m_lines.size()) * fontMetrics().lineSpacing(); }

int ScrollingText::textTop() const
{
    // From just below the lower edge (top == height) to just above the upper edge
    // (top == -blockHeight) over one pass.
    const qint64 travel = qint64(height()) + blockHeight();
    return height() - int(travel * m_step / StepsPerPass);
}

void ScrollingText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor tint = m_background;
    tint.setAlphaF(float(m_strength));
    painter.fillRect(rect(), tint);

    painter.setPen(palette().color(QPalette::WindowText));
    const int lineHeight = fontMetrics().lineSpacing();
    int y = textTop();
    for (const QString &line : m_lines) {
        if (y + lineHeight > 0 && y < height())
            painter.drawText(QRect(0, y, width(), lineHeight), Qt::AlignHCenter | Qt::AlignTop, line);
        y += lineHeight;
    }
}

} // namespace platform
