#pragma once
// A bevelled frame that draws only its edge: the widgets below show through and it takes no
// mouse input. Also the small flat picture button of the title screen.
#include <QAbstractButton>
#include <QColor>
#include <QWidget>

namespace platform {

class BevelFrame : public QWidget {
    Q_OBJECT
public:
    explicit BevelFrame(QWidget *parent = nullptr);
    void setColor(const QColor &color)
    {
        m_color = color;
        update();
    }
    void setBevelWidth(int px)
    {
        m_bevel = px;
        update();
    }
    void setBorderWidth(int px)
    {
        m_border = px;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor m_color = QColor(128, 0, 128);
    int m_bevel = 2;
    int m_border = 1;
};

// A tiny round picture button painted in one colour; pressed, it looks sunk.
class PicSpeedButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PicSpeedButton(const QColor &color, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {8, 8}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor m_color;
};

} // namespace platform
