#pragma once
// The program's hints: every widget's tool tip is drawn by one shaped hint window instead of
// the platform's tool tip, with the application-wide timing: the first hint after 500 ms, the
// next at once when the pointer moves straight onto another hinted control, and a hint goes
// away after 15000 ms, on the program's clock (clock.h). A page may give the hints of its own controls a look of their own
// (setLookFor); every other hint keeps the program's look (setLook).
#include "platform/base/clock.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>

#include <utility>

class QWidget;

namespace platform {

struct HintLook {
    enum class Shape { Balloon, RoundRect, Rectangle };
    Shape shape = Shape::Balloon;
    QColor background = QColor(255, 255, 225);
    QColor border = QColor(0, 0, 0);
    QColor text = QColor(0, 0, 0);
    QFont font;
    bool raised = false; // the letters lit from the upper left and shadowed to the lower right
};

struct HintTiming {
    int initialPauseMs = 500;
    int hidePauseMs = 15000;
    int shortPauseMs = 0; // between hinted controls
};

class ShapedHint : public QObject {
    Q_OBJECT
public:
    // Installs the one hint window for the application (again: keeps the first).
    static ShapedHint *install(HintTiming timing = {});
    static ShapedHint *instance();

    // The look of every hint that no page has a look of its own for.
    void setLook(const HintLook &look);
    HintLook look() const { return m_look; }
    // The look of the hints of scope's controls and of scope's own hint, whatever page or
    // window was shown before. Kept for as long as scope lives; a later call replaces it.
    void setLookFor(QWidget *scope, const HintLook &look);
    // The look a hint of widget takes.
    HintLook lookFor(const QWidget *widget) const;
    // The look of the hint shown now.
    HintLook shownLook() const;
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
    QList<std::pair<QPointer<QWidget>, HintLook>> m_scopedLooks;
    HintWindow *m_window = nullptr;
    QPointer<QWidget> m_candidate;
    QPointer<QWidget> m_owner;
    ClockTimer m_showTimer;
    ClockTimer m_hideTimer;
    ClockTimer m_sleepTimer; // off hinted controls this long: the next hint waits again
    bool m_chain = false;    // a hint was up: the next hinted control shows at once
};

} // namespace platform
