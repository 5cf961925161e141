#pragma once
// A picture that loops through the frames of a strip at a fixed pace once started. A
// transparent picture lets what lies below show through the frames' clear pixels; an opaque
// one fills its area with its backdrop colour first.
#include <QColor>
#include <QPixmap>
#include <QTimer>
#include <QVector>
#include <QWidget>

namespace platform {

class AnimatedPicture : public QWidget {
    Q_OBJECT
public:
    explicit AnimatedPicture(QWidget *parent = nullptr);

    void setFrames(const QVector<QPixmap> &frames);
    int frameCount() const { return int(m_frames.size()); }
    int currentFrame() const { return m_current; }
    void setInterval(int ms) { m_timer.setInterval(ms); }
    int interval() const { return m_timer.interval(); }
    void setTransparent(bool transparent);
    bool isTransparent() const { return m_transparent; }
    void setBackdrop(const QColor &color)
    {
        m_backdrop = color;
        update();
    }

    void start();
    void stop();
    bool isRunning() const { return m_timer.isActive(); }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void advance();

    QVector<QPixmap> m_frames;
    QTimer m_timer;
    QColor m_backdrop = Qt::white;
    int m_current = 0;
    bool m_transparent = true;
};

} // namespace platform
