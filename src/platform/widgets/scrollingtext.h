#pragma once
// Text lines, each centred, that scroll upwards without end over a tinted background. One pass
// takes StepsPerPass steps of StepMs: the block of lines starts just below the lower edge and
// ends just above the upper edge, then the next pass begins. Replacing the lines does not
// restart the pass.
#include <QColor>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace platform {

class ScrollingText : public QWidget {
    Q_OBJECT
public:
    static constexpr int StepsPerPass = 1500;
    static constexpr int StepMs = 50;

    explicit ScrollingText(QWidget *parent = nullptr);

    void setLines(const QStringList &lines);
    const QStringList &lines() const { return m_lines; }

    // Switching on while it runs changes nothing; the pass goes on where it was.
    void setScrolling(bool on);
    bool isScrolling() const { return m_timer.isActive(); }

    // The position within the pass, 0 .. StepsPerPass - 1.
    int step() const { return m_step; }
    // One step, as the timer makes it.
    void advance();

    // The background colour and how strongly it covers what lies beneath (0 .. 1).
    void setBlendedBackground(const QColor &colour, double strength);

    // Top of the block of lines at the current step, in widget coordinates.
    int textTop() const;
    int blockHeight() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_lines;
    QTimer m_timer;
    int m_step = 0;
    QColor m_background = QColor(128, 255, 255);
    double m_strength = 0.6;
};

} // namespace platform
