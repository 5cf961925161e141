#pragma once
// A caption with a raised three-dimensional look: the letters in the caption colour, lit from
// the upper left in a light colour to the given depth and shadowed to the lower right.
#include <QLabel>

namespace pages {

class Label3D : public QLabel {
    Q_OBJECT
public:
    explicit Label3D(QWidget *parent = nullptr);
    void setEffect(const QColor &light, int lightDepth, int letterSpacing);
    int lightDepth() const { return m_depth; }
    QColor lightColour() const { return m_light; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_light = Qt::white;
    int m_depth = 1;
};

} // namespace pages
