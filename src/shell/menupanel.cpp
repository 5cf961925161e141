/*
 * Paints a menu background with key pictures over it: drawPicture stores a picture and requests a
 * repaint of its area, and paintEvent draws or discards what is stored.
 */
#include "shell/menupanel.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace shell {

// Qt skips its own erase for an opaque widget, so paintEvent must fill every exposed pixel.
MenuPanel::MenuPanel(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void MenuPanel::setBackground(const QImage &picture)
{
    m_background = picture;
    update();
}

void MenuPanel::drawPicture(const QRect &place, const QImage &picture)
{
    if (picture.isNull()) {
        m_drawn.remove(place.topLeft());
        return;
    }
    m_drawn.insert(place.topLeft(), picture);
    update(QRect(place.topLeft(), picture.size()));
}

void MenuPanel::paintEvent(QPaintEvent *event)
{
    if (event->region().boundingRect().contains(rect()))
        m_drawn.clear(); // the whole panel is repainted: the drawings are gone
    QPainter p(this);
    p.fillRect(event->rect(), palette().window());
    p.drawImage(0, 0, m_background);
    for (auto it = m_drawn.cbegin(); it != m_drawn.cend(); ++it)
        p.drawImage(it.key(), it.value());
}

void KeyLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // The pressed label also gets a release made outside it; dragging off thus cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace shell
