/*
 * Paints one image where pictureRect() places it. The setters only store a value and ask for a
 * repaint; the rectangle is worked out afresh each time, so a resize needs no extra care.
 */
#include "platform/widgets/picturebox.h"

#include <QPainter>

namespace platform {

PictureBox::PictureBox(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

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
    case Placement::TopLeft: return QRect(QPoint(0, 0), natural);
    case Placement::Centre:
        // A picture larger than the control gets a negative offset: 140 pixels in 100 start at
        // -20, cutting both sides equally.
        return QRect(QPoint((area.width() - natural.width()) / 2, (area.height() - natural.height()) / 2), natural);
    case Placement::Stretch: return area;
    case Placement::Fit: {
        // Small pictures are enlarged too. A 200 x 100 picture in a 100 x 100 control becomes 100
        // x 50, placed at y = 25.
        const QSize fitted = natural.scaled(area.size(), Qt::KeepAspectRatio);
        return QRect(QPoint((area.width() - fitted.width()) / 2, (area.height() - fitted.height()) / 2), fitted);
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
    if (target.size() != m_picture.size())
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_picture);
}

} // namespace platform
