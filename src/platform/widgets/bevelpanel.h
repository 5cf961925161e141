#pragma once
// A panel with a double bevel: an outer raised bevel and an inner lowered one, each of
// bevelWidth pixels, drawn in a light and a shadow colour. Its contents margins are the frame,
// so a child laid into contentsRect() sits exactly inside it.
#include <QColor>
#include <QWidget>

namespace platform {

class BevelPanel : public QWidget {
    Q_OBJECT
public:
    explicit BevelPanel(QWidget *parent = nullptr, int bevelWidth = 2);

    int frameWidth() const { return 2 * m_bevel; }
    void setLightColour(const QColor &colour);
    void setShadowColour(const QColor &colour);
    QColor lightColour() const { return m_light; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawBevel(class QPainter &painter, QRect box, const QColor &topLeft, const QColor &bottomRight) const;

    int m_bevel;
    QColor m_light = Qt::white;
    QColor m_shadow = QColor(128, 128, 128);
};

} // namespace platform
