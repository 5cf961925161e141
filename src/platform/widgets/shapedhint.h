#pragma once
// The program's hints: every widget's tool tip is drawn by one shaped hint window instead of
// the platform's tool tip, with the application-wide timing: the first hint after 500 ms, the
// next at once when the pointer moves straight onto another hinted control, and a hint goes
// away after 15000 ms. A page may change the look; every later hint of the program takes it.
#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace platform {

struct HintLook {
    enum class Shape { Balloon, RoundRect, Rectangle };
    Shape shape = Shape::Balloon;
    QColor background = QColor(255, 255, 225);
    QColor border = QColor(0, 0, 0);
    QColor text = QColor(0, 0, 0);
    QFont font;
};

struct HintTiming {
    int initialPauseMs = 500;
    int hidePauseMs = 15000;
    int shortPauseMs = 0;      // between hinted controls
};

class ShapedHint : public QObject {
    Q_OBJECT
public:
    // Installs the one hint window for the application (again: keeps the first).
    static ShapedHint *install(HintTiming timing = {});
    static ShapedHint *instance();

    void setLook(const HintLook &look);
    HintLook look() const { return m_look; }
    // What is shown now (tests, and a page that wants to know).
    bool isShowing() const;
    QString shownText() const;
    // True while the next hinted control shows its hint at once (a hint was up a moment ago).
    bool showsNextAtOnce() const { return m_chain; }
    QWidget *hintWindow() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ShapedHint(HintTiming timing);
    void pointerOver(QWidget *widget);
    void showFor(QWidget *owner);
    void hideHint();

    class HintWindow;
    HintTiming m_timing;
    HintLook m_look;
    HintWindow *m_window = nullptr;
    QPointer<QWidget> m_candidate;
    QPointer<QWidget> m_owner;
    QTimer m_showTimer;
    QTimer m_hideTimer;
    QTimer m_sleepTimer;     // off hinted controls this long: the next hint waits again
    bool m_chain = false;     // a hint was up: the next hinted control shows at once
};

} // namespace platform
