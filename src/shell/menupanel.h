#pragma once
// The menu page's panel: the background picture, and key pictures drawn straight onto it.
// Such a drawing is not kept: a repaint of the whole panel (after another window covered it,
// or on coming back to the page) shows the background alone until the keys are drawn again.
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPoint>
#include <QWidget>

namespace shell {

class MenuPanel : public QWidget {
    Q_OBJECT
public:
    explicit MenuPanel(QWidget *parent = nullptr);
    void setBackground(const QImage &picture);
    // Draws picture with its top-left corner at place's; an empty picture draws nothing.
    void drawPicture(const QRect &place, const QImage &picture);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_background;
    QHash<QPoint, QImage> m_drawn; // by the top-left corner of its place
};

// A key's hot area: a transparent label without text that reports the pointer and clicks.
class KeyLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();
    void mouseEntered();
    void mouseLeft();

protected:
    void enterEvent(QEnterEvent *) override { emit mouseEntered(); }
    void leaveEvent(QEvent *) override { emit mouseLeft(); }
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace shell
