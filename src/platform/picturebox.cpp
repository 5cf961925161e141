/*
 * Draws one image in a widget, at a place worked out afresh from the widget's current size at each
 * paint. The setters only store their value and ask for a repaint, so they can be called in any
 * order.
 */
#include "platform/picturebox.h"

#include <QPainter>

namespace platform {

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    // Mouse events go to the widget beneath, as if the picture were not there.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PictureBox::setPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

void PictureBox::clear()
{
    m_picture = QImage();
    update();
}

void PictureBox::setPlacement(Placement placement)
{
    m_placement = placement;
    update();
}

QRect PictureBox::pictureRect() const
{
    if (m_picture.isNull())
        return QRect();
    const QSize natural = m_picture.size();
    const QRect area = rect();
    switch (m_placement) {
    case Placement::TopLeft:
        return QRect(QPoint(0, 0), natural);
    case Placement::Centre: {
        QRect r(QPoint(0, 0), natural);
        r.moveCenter(area.center());
        return r;
    }
    case Placement::Stretch:
        return area;
    case Placement::Fit: {
        // A 200x100 picture in a 100x100 widget becomes 100x50 with its top at y = 25.
        QRect r(QPoint(0, 0), natural.scaled(area.size(), Qt::KeepAspectRatio));
        r.moveCenter(area.center());
        return r;
    }
    }
    return QRect();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    const QRect target = pictureRect();
    // Smoothing matters only when the picture is scaled; at natural size the pixels are copied as
    // they are.
    if (target.size() != m_picture.size())
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_picture);
}

} // namespace platform
