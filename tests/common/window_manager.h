#pragma once
// Windows on the test display as a window manager or the bare X server stacks them, and a real
// window manager (openbox) that a test program starts once and that ends with it.
#include "run_program.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

// The display's top-level windows from bottom to top: the root's children, each a program's
// window or the frame a window manager put around one.
inline QList<quint64> stackingOrder()
{
    QList<quint64> order;
    static const QRegularExpression child(QStringLiteral("^\\s+(0x[0-9a-f]+) "));
    const QStringList lines = run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")})
                                  .split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QRegularExpressionMatch m = child.match(line);
        if (m.hasMatch())
            order.prepend(m.captured(1).toULongLong(nullptr, 16)); // xwininfo lists the top first
    }
    return order;
}

// The root's child that holds a window (the window itself, or its frame); 0 when none.
inline quint64 topLevelOf(const QString &window)
{
    static const QRegularExpression parent(QStringLiteral("Parent window id: (0x[0-9a-f]+)( \\(the root window\\))?"));
    QString id = window;
    for (int depth = 0; depth < 8; ++depth) {
        const QRegularExpressionMatch m =
            parent.match(run(QStringLiteral("xwininfo"), {QStringLiteral("-tree"), QStringLiteral("-id"), id}));
        if (!m.hasMatch())
            return 0;
        if (!m.captured(2).isEmpty())
            return id.toULongLong(nullptr, 0);
        id = m.captured(1);
    }
    return 0;
}

// Whether window upper is stacked above window lower (ids as xdotool prints them).
inline bool stackedAbove(const QString &upper, const QString &lower)
{
    const QList<quint64> order = stackingOrder();
    const qsizetype a = order.indexOf(topLevelOf(upper));
    const qsizetype b = order.indexOf(topLevelOf(lower));
    return a >= 0 && b >= 0 && a > b;
}

// Whether a window is on the screen (mapped, with its parents).
inline bool isViewable(const QString &window)
{
    return run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window})
        .contains(QLatin1String("Map State: IsViewable"));
}

// Watches window upper while it is on the screen, for ms at the most: true when it was seen
// above window lower at every look until it went (or the time was up), false at the first look
// that found it below.
inline bool staysAbove(const QString &upper, const QString &lower, int ms)
{
    int looks = 0;
    bool below = false;
    (void)QTest::qWaitFor(
        [&] {
            if (!isViewable(upper))
                return true;
            if (!stackedAbove(upper, lower)) {
                below = isViewable(upper); // not just gone between the two looks
                return below;
            }
            ++looks;
            QTest::qWait(100);
            return false;
        },
        ms);
    return looks > 0 && !below;
}

// The window a window is transient for (WM_TRANSIENT_FOR), 0 when none.
inline quint64 transientFor(const QString &window)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("window id # (0x[0-9a-f]+)"))
            .match(run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("WM_TRANSIENT_FOR")}));
    return m.hasMatch() ? m.captured(1).toULongLong(nullptr, 16) : 0;
}

// openbox on the test display for as long as this object lives.
class WindowManager {
public:
    WindowManager() = default;
    WindowManager(const WindowManager &) = delete;
    WindowManager &operator=(const WindowManager &) = delete;
    ~WindowManager() { stop(); }

    bool isRunning() const { return m_wm.state() == QProcess::Running; }

    // Starts openbox and waits until it manages the display (it names itself on the root's
    // supporting-window-manager check); false when it did not.
    bool start()
    {
        if (isRunning())
            return true;
        m_wm.setStandardOutputFile(QProcess::nullDevice());
        m_wm.setStandardErrorFile(QProcess::nullDevice());
        m_wm.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!m_wm.waitForStarted(10000))
            return false;
        return QTest::qWaitFor([this] { return isRunning() && managing(); }, 15000);
    }

    void stop()
    {
        if (m_wm.state() == QProcess::NotRunning)
            return;
        m_wm.terminate();
        if (!m_wm.waitForFinished(5000)) {
            m_wm.kill();
            m_wm.waitForFinished(5000);
        }
    }

private:
    static bool managing()
    {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("window id # (0x[0-9a-f]+)"))
                .match(run(QStringLiteral("xprop"),
                           {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}));
        return m.hasMatch()
               && run(QStringLiteral("xprop"), {QStringLiteral("-id"), m.captured(1), QStringLiteral("_NET_WM_NAME")})
                      .contains(QLatin1String("Openbox"));
    }

    QProcess m_wm;
};
