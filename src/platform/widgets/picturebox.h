#pragma once
// A picture control: shows one image at its natural size from the top-left corner, centred,
// stretched over the control, or scaled to fit with its proportions kept. The control itself
// is transparent where no picture is drawn, so labels over it stay readable.
#include <QImage>
#include <QWidget>

namespace platform {

class PictureBox : public QWidget {
    Q_OBJECT
public:
    enum class Placement { TopLeft, Centre, Stretch, Fit };

    explicit PictureBox(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }
    bool hasPicture() const { return !m_picture.isNull(); }
    void clear();

    void setPlacement(Placement placement);
    Placement placement() const { return m_placement; }

    // Where the picture lands inside the control for the current placement.
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
    Placement m_placement = Placement::TopLeft;
};

} // namespace platform
