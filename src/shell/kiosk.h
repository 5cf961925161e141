#pragma once
// The exhibition stand's kiosk mode ("catalogue --kiosk [--idle-minutes N]"): the program fills
// the screen, black around its windows; after N minutes without input (3 unless told) it goes
// back to the title screen as after a fresh start; a visitor's exit key or exit dot leads to
// the title screen instead of ending the program, and only Ctrl+Alt+Q ends it. The idle time
// runs on the program's clock (platform/base/clock.h).
#include "platform/base/clock.h"

#include <QColor>
#include <QObject>
#include <QSize>
#include <QStringList>

#include <functional>

class QWidget;

namespace shell {

class TfmTitle;

struct KioskOptions {
    bool enabled = false;
    int idleMs = 3 * 60 * 1000;
    QString error; // a malformed --idle-minutes; empty when the arguments are good
};

// Reads --kiosk and --idle-minutes N (N a positive number, fractions allowed) from the
// program's arguments. KT_KIOSK_IDLE_SECONDS, when set, gives the idle time in seconds instead:
// the tests' short wait, no option of the visitor's.
KioskOptions kioskOptions(const QStringList &arguments);

// The one scale at which every window of the program fits the screen whole with its shape
// kept: the largest factor at which window still fits into screen.
double kioskScale(const QSize &screen, const QSize &window);

// The environment variable that carries the kiosk's scale into the program's second start.
inline constexpr char kKioskScaleVariable[] = "KT_KIOSK_SCALE";
// The screen's resolution as the desktop sets it, without the kiosk's own scale.
int kioskScreenDpi();

class Kiosk : public QObject {
    Q_OBJECT
public:
    // Watches the program's input and takes over the title window's exit dot. remakeMenus
    // makes the menus anew, as start-up made them.
    Kiosk(const KioskOptions &options, TfmTitle *title, std::function<void()> remakeMenus, QObject *parent = nullptr);
    ~Kiosk() override;

    int idleMs() const { return m_idle.interval(); }
    bool idleTimerRunning() const { return m_idle.isActive(); }
    // The black backdrop over the whole screen that the windows stand on.
    QWidget *backdrop() const { return m_backdrop; }
    void showBackdrop();

    // Back to the title screen as after a fresh start: every modal window closed, the menus
    // made anew, the video player ended, the music from its beginning.
    void returnToTitle();

    // Closes every modal window (menus, viewer, message boxes) and runs then once their
    // message loops have returned: a page's dialog lives on its caller's stack until then.
    void closeModalWindows(std::function<void()> then);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    platform::ClockTimer m_idle;
    void runWhenUnwound(std::function<void()> then);

    TfmTitle *m_title;
    int m_baseLoopLevel; // the level of the message loop that runs with no modal window
    std::function<void()> m_remakeMenus;
    QWidget *m_backdrop = nullptr;
};

} // namespace shell
