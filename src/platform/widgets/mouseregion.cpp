/*
 * Turns a left press and a left release inside the widget into one clicked() signal, with
 * m_pressed remembering the press in between.
 */
#include "platform/widgets/mouseregion.h"

#include <QMouseEvent>

namespace platform {

MouseRegion::MouseRegion(QWidget *parent) : QWidget(parent)
{
    // Nothing of its own is painted: the picture beneath shows through.
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
}

MouseRegion::MouseRegion(const QRect &place, const QString &hint, QWidget *parent) : MouseRegion(parent)
{
    setGeometry(place);
    setToolTip(hint);
}

void MouseRegion::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void MouseRegion::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go outside the widget cancels the click, as does pressing another button while the
    // left one is held.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        emit clicked();
}

} // namespace platform
