#pragma once
// A visitor at the real catalogue on the X display: what the program shows (its trace lines,
// its windows by size) and the mouse clicks a visitor makes, with the places of the keys.
// The catalogue is found by the trace file it was started with (KT_TRACE), so it may be started
// directly, through a mount namespace or through a disc's start script.
#include "run_program.h"

#include <QDir>
#include <QFile>
#include <QRect>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <csignal>

struct Window {
    QString id;
    QRect geometry;
};

// Key places of the menu page and of the section pages' key column.
namespace keys {
inline const QRect venue(49, 126, 206, 116), exhibitions(255, 85, 181, 157), catalogue(436, 126, 243, 116),
    presentations(49, 242, 206, 146), info(255, 242, 181, 215), sound(3, 422, 68, 74), exit(597, 422, 86, 72),
    maker(436, 242, 243, 146);
inline QRect column(int top, int height = 32) { return QRect(18, top, 121, height); }
} // namespace keys

class Visitor {
public:
    QString m_trace;      // the catalogue's trace file
    QString m_traceDrive; // the drive a Windows program under Wine finds m_trace on ("Z:"), or none
    int m_traceSeen = 0;  // trace lines already matched
    QPoint m_menu;        // top-left of the menu's client area
    QPoint m_title;
    int m_steps = 0;
    // The programs' process names: a Windows program under Wine has its file's name.
    QString m_catalogueName = QStringLiteral("catalogue");
    QString m_playerName = QStringLiteral("Reelvue");

    // Processes started with this trace file in their environment, named name (or any).
    QList<qint64> processesOfTrace(const QString &name = {}) const
    {
        const QByteArray mark = "KT_TRACE=" + (m_traceDrive + m_trace).toLocal8Bit();
        QList<qint64> found;
        for (const QString &pid : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool numeric = false;
            const qint64 id = pid.toLongLong(&numeric);
            if (!numeric)
                continue;
            QFile environ("/proc/" + pid + "/environ");
            if (!environ.open(QIODevice::ReadOnly) || !environ.readAll().split('\0').contains(mark))
                continue;
            QFile comm("/proc/" + pid + "/comm");
            if (name.isEmpty() || (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name.toLocal8Bit()))
                found << id;
        }
        return found;
    }
    qint64 cataloguePid() const { return processesOfTrace(m_catalogueName).value(0); }
    // Ends every process that carries the trace file: a player left open by a failed step would
    // keep CTest waiting on the output it inherited.
    void endProcessesOfTrace() const
    {
        for (const qint64 pid : processesOfTrace())
            ::kill(pid_t(pid), SIGKILL);
    }

    QStringList traceLines() const
    {
        QFile f(m_trace);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Waits for the next trace line of this kind and text (after those already matched).
    bool waitTrace(const QString &kind, const QString &text, int ms = 15000)
    {
        const QString wanted = kind + QLatin1Char('\t') + text;
        return QTest::qWaitFor(
            [&] {
                const QStringList lines = traceLines();
                for (int i = m_traceSeen; i < lines.size(); ++i) {
                    if (lines.at(i) == wanted) {
                        m_traceSeen = i + 1;
                        return true;
                    }
                }
                return false;
            },
            ms);
    }
    QStringList windowIds() const
    {
        const qint64 pid = cataloguePid();
        if (!pid)
            return {};
        return run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid)})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QList<Window> windows() const
    {
        QList<Window> list;
        for (const QString &id : windowIds()) {
            const QString g = run("xdotool", {"getwindowgeometry", "--shell", id});
            auto num = [&g](const char *key) {
                return QRegularExpression(QStringLiteral("%1=(-?\\d+)").arg(QLatin1String(key)))
                    .match(g)
                    .captured(1)
                    .toInt();
            };
            list << Window{id, QRect(num("X"), num("Y"), num("WIDTH"), num("HEIGHT"))};
        }
        return list;
    }
    bool waitWindow(QSize size, Window *found = nullptr, int ms = 15000)
    {
        return QTest::qWaitFor(
            [&] {
                for (const Window &w : windows()) {
                    if (w.geometry.size() == size) {
                        if (found)
                            *found = w;
                        return true;
                    }
                }
                return false;
            },
            ms);
    }
    // A dialog of the catalogue: a visible window of it that is neither the title window nor a
    // menu, and larger than a hint.
    bool waitDialog(QString *id, int ms = 15000)
    {
        return QTest::qWaitFor(
            [&] {
                for (const Window &w : windows()) {
                    const QSize size = w.geometry.size();
                    if (size != QSize(528, 499) && size != QSize(690, 499) && size.width() > 250
                        && size.height() > 150) {
                        *id = w.id;
                        return true;
                    }
                }
                return false;
            },
            ms);
    }
    bool waitGone(const QString &id)
    {
        return QTest::qWaitFor([&] { return !windowIds().contains(id); }, 15000);
    }
    // Types a name into a catalogue box, as a visitor choosing by its first letters does; the
    // box chooses the first entry that begins with it.
    void typeInto(QRect box, const QString &text)
    {
        clickKey(QRect(box.left(), box.top(), box.width() - 30, box.height()));
        run("xdotool", {"key", "ctrl+a", "BackSpace"});
        // A letter outside the keyboard map is typed through a key xdotool maps to it for the
        // moment; with too short a pause the program may still read the key's previous letter.
        const bool mapped = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
        run("xdotool", {"type", "--delay", mapped ? "20" : "80", text});
    }
    static int firstBegunBy(const QStringList &names, const QString &text)
    {
        for (int i = 0; i < names.size(); ++i)
            if (names.at(i).startsWith(text, Qt::CaseInsensitive))
                return i;
        return -1;
    }
    bool waitNoWindow(QSize size, int ms = 15000)
    {
        return QTest::qWaitFor(
            [&] {
                const QList<Window> list = windows();
                return std::none_of(list.begin(), list.end(),
                                    [size](const Window &w) { return w.geometry.size() == size; });
            },
            ms);
    }
    bool waitWindowOf(const QString &program, bool shown, int ms = 15000)
    {
        return QTest::qWaitFor(
            [&] {
                return run("xdotool", {"search", "--onlyvisible", "--class", "^" + program + "$"}).trimmed().isEmpty()
                       != shown;
            },
            ms);
    }
    void clickAt(QPoint p)
    {
        // Paced as a visitor's hand: the program shows no sign of having taken the pointer or
        // the click, and a page still busy (a report printing after its dialog) drops a click
        // that comes at once.
        run("xdotool", {"mousemove", "--sync", QString::number(p.x()), QString::number(p.y())});
        QTest::qWait(120);
        run("xdotool", {"click", "1"});
        QTest::qWait(150);
    }
    // Gives a dialog the keyboard, as a visitor's click on it would.
    bool focus(const QString &window)
    {
        run("xdotool", {"windowfocus", window});
        return QTest::qWaitFor([&] { return run("xdotool", {"getwindowfocus"}).trimmed() == window; }, 5000);
    }
    // Places of the menu and of the section pages, which lie 1 pixel inside the menu's edge.
    void clickPage(int x, int y) { clickAt(m_menu + QPoint(1 + x, 1 + y)); }
    void clickKey(QRect place) { clickPage(place.center().x(), place.center().y()); }
    bool step(const char *what, bool ok)
    {
        ++m_steps;
        if (!ok)
            qWarning("tour step %d failed: %s; last trace lines:\n%s", m_steps, what,
                     qPrintable(traceLines().mid(qMax(0, int(traceLines().size()) - 8)).join(QLatin1Char('\n'))));
        return ok;
    }

    // The title window, as it shows after the program starts; its place is remembered.
    bool waitTitle(int ms = 30000)
    {
        Window title;
        if (!waitWindow(QSize(528, 499), &title, ms))
            return false;
        m_title = title.geometry.topLeft();
        return true;
    }
    // The menu's keys, drawn a second after the menu shows: the trace says when. A click before
    // that would land on the bare background.
    bool waitMenuKeys(bool rus)
    {
        return waitTrace(QStringLiteral("keys drawn"),
                         rus ? QStringLiteral("fmContainerRus") : QStringLiteral("fmContainerEng"));
    }
    // The language picture on the title window opens the menu; its place is remembered.
    bool chooseLanguage(bool rus)
    {
        clickAt(m_title + (rus ? QPoint(47, 337) : QPoint(47, 425)));
        Window menu;
        if (!waitWindow(QSize(690, 499), &menu))
            return false;
        m_menu = menu.geometry.topLeft();
        return waitMenuKeys(rus);
    }
    // A key that makes a page active; the page's show handler loads its first document
    // (when it has one) before the page becomes active.
    bool openPage(QRect key, const QString &page, const QString &firstDocument = {})
    {
        clickKey(key);
        return (firstDocument.isEmpty() || waitTrace("document", firstDocument)) && waitTrace("page", page);
    }
    bool document(QRect key, const QString &path)
    {
        clickKey(key);
        return waitTrace("document", path);
    }
    // The Video key of the venue page: the player (the one in playerDir) starts, the music
    // stops, the player shows its window, plays the clip's sound and ends by itself, and the
    // music comes back.
    bool playClip(const QString &playerDir, bool music)
    {
        clickKey(keys::column(374));
        return step(
                   "video key",
                   waitTrace("start", playerDir + QLatin1Char('/') + m_playerName + QStringLiteral(" Intro.avi"), 8000))
               && step("music stops", !music || waitTrace("music", "stop", 8000))
               && step("player window", waitWindowOf(m_playerName, true))
               && step("player sound", QTest::qWaitFor(
                                           [this] {
                                               return run("pactl", {"list", "sink-inputs"}).contains(m_playerName);
                                           },
                                           10000))
               && step("player ends by itself", waitWindowOf(m_playerName, false, 60000))
               && step("music resumes after the clip", !music || waitTrace("music", "play", 90000));
    }
    // The title window's red dot ends the program.
    void clickExitDot() { clickAt(m_title + QPoint(12, 12)); }
    // Lines the catalogue traced for error boxes it showed.
    QStringList errorLines() const { return traceLines().filter(QRegularExpression("^error\t")); }
    // The program (app started it) ends by itself with status 0, and showed no error box.
    void verifyEndedCleanly(QProcess &app) const
    {
        // (It may have ended already, while a click waited; waitForFinished is false then.)
        QVERIFY2(app.state() == QProcess::NotRunning || app.waitForFinished(15000), "the catalogue did not end");
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        const QStringList errors = errorLines();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    }
};
