#pragma once
// A transparent clickable region laid over a picture: nothing is drawn, the hand cursor shows
// over it, its hint (if any) is the widget's tool tip, and a press and release of the left
// button inside it is one click.
#include <QWidget>

namespace platform {

class MouseRegion : public QWidget {
    Q_OBJECT
public:
    explicit MouseRegion(QWidget *parent = nullptr);
    MouseRegion(const QRect &place, const QString &hint, QWidget *parent);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};

} // namespace platform
