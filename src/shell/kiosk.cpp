/*
 * Reads the kiosk options and returns the program to its title window when nobody has used it for
 * the idle time. An application-wide event filter restarts the idle timer at each input; when the
 * timer runs out, or the title's exit action is used, returnToTitle closes the modal windows. The
 * rest of the work waits until their nested event loops have ended, because it remakes the menus
 * that code in those loops may still be using.
 */
#include "shell/kiosk.h"

#include "platform/services/desktopshell.h"
#include "shell/appstate.h"
#include "shell/titlewindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cmath>

namespace shell {

namespace {

// The longest idle time an option may ask for: a day.
constexpr double kLongestIdleMinutes = 24 * 60;

// Releases and moves count too, so a long drag or touch is not taken for idleness.
bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: return true;
    default: return false;
    }
}

} // namespace

KioskOptions kioskOptions(const QStringList &arguments)
{
    KioskOptions options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == QLatin1String("--kiosk")) {
            options.enabled = true;
            continue;
        }
        QString value;
        if (a == QLatin1String("--idle-minutes")) {
            if (i + 1 >= arguments.size()) {
                options.error = QStringLiteral("--idle-minutes needs a number of minutes");
                return options;
            }
            // Steps over the value, so that the loop does not read it as an argument of its own.
            value = arguments.at(++i);
        } else if (a.startsWith(QLatin1String("--idle-minutes="))) {
            // sizeof counts the terminating zero: 16 - 1 skips the 15 characters up to and
            // including the equals sign.
            value = a.mid(int(sizeof("--idle-minutes=")) - 1);
        } else {
            continue;
        }
        bool ok = false;
        const double minutes = value.toDouble(&ok);
        if (!ok || !std::isfinite(minutes) || minutes <= 0 || minutes > kLongestIdleMinutes) {
            options.error = QStringLiteral("--idle-minutes: \"%1\" is not a number of minutes above 0 and up to %2")
                                .arg(value)
                                .arg(kLongestIdleMinutes);
            return options;
        }
        // 0.5 minutes gives 30000 ms. A tiny value that rounds to 0 is raised to 1 ms, and the
        // longest, 1440 minutes, gives 86400000, which fits an int.
        options.idleMs = qMax(1, int(std::lround(minutes * 60000)));
    }
    bool ok = false;
    const double seconds = qEnvironmentVariable("KT_KIOSK_IDLE_SECONDS").toDouble(&ok);
    // Read after the arguments, so a valid value here wins over --idle-minutes. An invalid one is
    // ignored without an error.
    if (ok && std::isfinite(seconds) && seconds > 0 && seconds <= kLongestIdleMinutes * 60)
        options.idleMs = qMax(1, int(std::lround(seconds * 1000)));
    return options;
}

double kioskScale(const QSize &screen, const QSize &window)
{
    if (window.isEmpty() || screen.isEmpty())
        return 1.0;
    // The smaller ratio keeps the whole window on the screen: 690 x 499 on 1920 x 1080 allows 2.78
    // across but 2.16 down, so 2.16 is used.
    return std::min(double(screen.width()) / window.width(), double(screen.height()) / window.height());
}

int kioskScreenDpi()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    if (!s)
        return 96;
    bool ok = false;
    const double scale = qEnvironmentVariable(kKioskScaleVariable).toDouble(&ok);
    // Takes the kiosk's own enlargement out again: 96 logical dots at a pixel ratio of 2, with a
    // scale of 2 in the variable, gives 96.
    return qRound(s->logicalDotsPerInch() * s->devicePixelRatio() / (ok && scale > 0 ? scale : 1.0));
}

Kiosk::Kiosk(const KioskOptions &options, TfmTitle *title, std::function<void()> remakeMenus, QObject *parent)
    : QObject(parent), m_title(title), m_baseLoopLevel(QThread::currentThread()->loopLevel()),
      m_remakeMenus(std::move(remakeMenus))
{
    // The timer is only prepared here; the first input starts it.
    m_idle.setSingleShot(true);
    m_idle.setInterval(options.idleMs);
    connect(&m_idle, &platform::ClockTimer::timeout, this, &Kiosk::returnToTitle);
    appState().KioskMode = true;
    qApp->installEventFilter(this);
    m_title->setExitAction([this] { returnToTitle(); });
}

Kiosk::~Kiosk()
{
    qApp->removeEventFilter(this);
    appState().KioskMode = false;
    delete m_backdrop;
}

void Kiosk::showBackdrop()
{
    if (!m_backdrop) {
        // Has no parent, so the destructor deletes it. The flags and the attribute below keep it
        // from taking the focus or covering the program's windows.
        m_backdrop = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint
                                              | Qt::WindowDoesNotAcceptFocus);
        m_backdrop->setObjectName(QStringLiteral("kioskBackdrop"));
        m_backdrop->setAttribute(Qt::WA_ShowWithoutActivating);
        QPalette black = m_backdrop->palette();
        black.setColor(QPalette::Window, Qt::black);
        m_backdrop->setPalette(black);
        m_backdrop->setAutoFillBackground(true);
    }
    // Set at each call, so a changed screen size is followed.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        m_backdrop->setGeometry(s->geometry());
    m_backdrop->show();
    m_backdrop->lower();
}

bool Kiosk::eventFilter(QObject *watched, QEvent *event)
{
    // Any input, wherever it goes, starts the idle time again.
    if (!watched->isWidgetType() && !watched->isWindowType())
        return false;
    if (!isInput(event->type()))
        return false;
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Other modifiers, such as the keypad's, are masked out before the exact comparison.
        const Qt::KeyboardModifiers mods =
            key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier);
        if (key->key() == Qt::Key_Q && mods == (Qt::ControlModifier | Qt::AltModifier)) {
            m_idle.stop();
            closeModalWindows([title = QPointer<TfmTitle>(m_title)] {
                if (title)
                    title->close();
            });
            return true;
        }
    }
    // Without a modal window the current level is the one to return to. During a modal one it is
    // higher, so the last value is kept.
    if (!QApplication::activeModalWidget())
        m_baseLoopLevel = QThread::currentThread()->loopLevel();
    m_idle.start();
    return false;
}

void Kiosk::returnToTitle()
{
    m_idle.stop();
    // The timer stays stopped on the title window until the next input.
    closeModalWindows([self = QPointer<Kiosk>(this)] {
        if (!self)
            return;
        if (self->m_remakeMenus)
            self->m_remakeMenus();
        platform::desktopShell().endStartedPrograms();
        self->m_title->startAfresh(); // it takes the focus from whatever had it
    });
}

void Kiosk::closeModalWindows(std::function<void()> then)
{
    // The innermost first; a window that refuses to close stops the round.
    for (int i = 0; i < 32; ++i) {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->close())
            break;
    }
    runWhenUnwound(std::move(then));
}

void Kiosk::runWhenUnwound(std::function<void()> then)
{
    // Looks again every 10 ms. A closed dialog's exec() returns only after control gets back to
    // its loop, so the level is checked as well as the modal window. With this object as context,
    // the call is dropped if the kiosk is destroyed first.
    QTimer::singleShot(10, this, [this, then] {
        if (QApplication::activeModalWidget() || QThread::currentThread()->loopLevel() > m_baseLoopLevel)
            runWhenUnwound(then);
        else
            then();
    });
}

} // namespace shell
