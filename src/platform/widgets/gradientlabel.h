#pragma once
// Banner text whose letters are filled with a vertical gradient and cast a shadow; the
// background shows through everywhere else.
#include <QColor>
#include <QWidget>

namespace platform {

class GradientLabel : public QWidget {
    Q_OBJECT
public:
    explicit GradientLabel(const QString &text, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    void setText(const QString &text)
    {
        m_text = text;
        update();
    }
    void setColors(const QColor &top, const QColor &bottom)
    {
        m_top = top;
        m_bottom = bottom;
        update();
    }
    void setShadow(int depth, int lightDepth)
    {
        m_shadowDepth = depth;
        m_lightDepth = lightDepth;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_text;
    QColor m_top = Qt::white;
    QColor m_bottom = QColor(135, 206, 235); // sky blue
    int m_shadowDepth = 3;
    int m_lightDepth = 2;
};

} // namespace platform
