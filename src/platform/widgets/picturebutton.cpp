#include "platform/widgets/picturebutton.h"

#include "platform/widgets/keyboard.h"

#include <QPainter>

namespace platform {

PictureButton::PictureButton(QWidget *parent) : QAbstractButton(parent)
{
    makeKey(this);
    // Slots of one signal run in the order they were connected, so this first connection
    // puts beforeClick() ahead of every handler of clicked(), whatever way the click came.
    connect(this, &QAbstractButton::clicked, this, &PictureButton::beforeClick);
}

void PictureButton::setImages(const QList<QPixmap> &images)
{
    m_images = images;
    update();
}

void PictureButton::setImageIndex(int index)
{
    if (index == m_index)
        return;
    m_index = index;
    update();
}

QSize PictureButton::sizeHint() const
{
    // One pixel more than the picture, so that it can move down and right while pressed.
    const QSize picture = m_images.isEmpty() ? QSize(16, 16) : m_images.constFirst().size();
    return picture + QSize(1, 1);
}

void PictureButton::paintEvent(QPaintEvent *)
{
    if (m_index < 0 || m_index >= m_images.size())
        return;
    QPainter painter(this);
    const int shift = isDown() ? 1 : 0;
    painter.drawPixmap(shift, shift, m_images.at(m_index));
}

} // namespace platform
