/*
 * Shows one frame at a time: the timer calls advance(), which moves the index, and paintEvent()
 * draws the frame it points to.
 */
#include "platform/widgets/animatedpicture.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform {

AnimatedPicture::AnimatedPicture(QWidget *parent) : QWidget(parent)
{
    m_timer.setInterval(200); // the platform's pace unless a picture sets its own
    connect(&m_timer, &QTimer::timeout, this, &AnimatedPicture::advance);
}

void AnimatedPicture::setFrames(const QVector<QPixmap> &frames)
{
    m_frames = frames;
    // Keeps the index valid when the new strip is shorter than the old one.
    m_current = 0;
    update();
}

void AnimatedPicture::setTransparent(bool transparent)
{
    m_transparent = transparent;
    update();
}

void AnimatedPicture::start()
{
    if (!m_frames.isEmpty())
        m_timer.start();
}

void AnimatedPicture::stop() { m_timer.stop(); }

void AnimatedPicture::advance()
{
    if (m_frames.isEmpty())
        return;
    // Wraps round: with four frames, 3 is followed by 0.
    m_current = (m_current + 1) % int(m_frames.size());
    update();
}

void AnimatedPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_transparent)
        p.fillRect(rect(), m_backdrop);
    if (!m_frames.isEmpty())
        p.drawPixmap(0, 0, m_frames.at(m_current));
}

void AnimatedPicture::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that was pressed, so letting go outside it cancels the
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace platform
