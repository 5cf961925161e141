// The real catalogue starting on the demo disc on the bare X display (no window manager, as in
// a kiosk session): the splash stays above the title window while it is up; at any device
// pixel ratio the title window opens at that multiple of its size and the program runs; only
// text drawn at another scale than the layout brings the small-font warning, after which the
// program ends; a second start brings the running catalogue forward and ends.
// Needs: DISPLAY (Xvfb at 96 dpi).
#include "../common/demo_disc.h"
#include "../common/run_program.h"
#include "../common/window_manager.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One visible top-level or child window as xdotool reports it. The id is xdotool's decimal text,
// and an empty id is how the searches below tell that nothing has been found yet.
struct Window {
    QString id;
    QSize size;
};

// Asks xdotool for the visible windows of the process, one id per line, then asks for each one's
// geometry in a call of its own. A window that goes away between the two calls can stay in the
// list with size 0 by 0, which equals no size the tests look for.
QList<Window> windowsOf(qint64 pid)
{
    QList<Window> list;
    const QStringList ids = run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid)})
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &id : ids) {
        const QString g = run("xdotool", {"getwindowgeometry", "--shell", id});
        // From the line "WIDTH=528" this takes 528; a key missing from the output leaves the
        // capture empty, and toInt() turns that into 0.
        auto num = [&g](const char *key) {
            return QRegularExpression(QStringLiteral("%1=(\\d+)").arg(QLatin1String(key))).match(g).captured(1).toInt();
        };
        list << Window{id, QSize(num("WIDTH"), num("HEIGHT"))};
    }
    return list;
}

} // namespace

class TestStartupSystem : public QObject {
    Q_OBJECT
    QTemporaryDir m_work;
    // No argument names the disc to the program: each start gets this folder as its working
    // directory.
    QString m_disc;
    // Goes into the trace file names so that no run reads another's lines. In a full run the four
    // rows of scales() take 1 to 4 and the second-start test takes 5.
    int m_runs = 0;

    // Reads the whole trace afresh at each call, so it can be polled while the program is still
    // writing. A file that does not exist yet counts as no lines.
    QStringList traceLines(const QString &trace) const
    {
        QFile f(trace);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase()
    {
        // A skip in initTestCase() skips all the tests of the class, not just this function.
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs the system-test X display");
        m_disc = m_work.filePath(QStringLiteral("disc"));
        QVERIFY(testing::writeDemoDisc(m_disc));
    }

    void splashStaysAboveTheTitleWindow()
    {
        QProcess app;
        app.setWorkingDirectory(m_disc);
        app.setProcessChannelMode(QProcess::ForwardedChannels);
        app.start(QStringLiteral(KT_BIN_DIR "/catalogue"), QStringList());
        QVERIFY(app.waitForStarted());
        // A failing QVERIFY returns from the function, so ending the program is left to a guard.
        // The wait matters too: a catalogue still running would make the next test's start end at
        // once.
        const auto cleanup = qScopeGuard([&app] {
            app.kill();
            app.waitForFinished(5000);
        });
        Window splash, title;
        // Polls until a window of exactly this size is there. The target must come in with an
        // empty id, since a filled id is the only sign of success.
        const auto find = [&app](QSize size, Window *found) {
            return QTest::qWaitFor(
                [&] {
                    for (const Window &w : windowsOf(app.processId()))
                        if (w.size == size)
                            *found = w;
                    return !found->id.isEmpty();
                },
                30000);
        };
        // The splash is looked for first because it goes away by itself. 390 by 85 is a picture of
        // 380 by 75 with 5 pixels on each side.
        QVERIFY2(find(QSize(390, 85), &splash), "no splash"); // its picture in a 5-pixel bevel
        QVERIFY2(find(QSize(528, 499), &title), "no title window");
        QVERIFY(staysAbove(splash.id, title.id, 20000));
        QVERIFY(QTest::qWaitFor([&] { return !isViewable(splash.id); }, 15000));
    }

    void scales_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QSize>("titleSize"); // the title window's size on the screen
        QTest::addColumn<bool>("warns");
        QTest::newRow("unscaled") << QStringList{"QT_SCALE_FACTOR=1"} << QSize(528, 499) << false;
        QTest::newRow("desktop at 200 %") << QStringList{"QT_SCALE_FACTOR=2"} << QSize(1056, 998) << false;
        // A 120 dpi desktop: Qt scales the layout with its text by 1.25.
        QTest::newRow("desktop at 120 dpi") << QStringList{"QT_FONT_DPI=120"} << QSize(660, 624) << false;
        // Text at 120 dpi on a layout that stays unscaled.
        QTest::newRow("120 dpi text, layout unscaled")
            << QStringList{"QT_FONT_DPI=120", "QT_ENABLE_HIGHDPI_SCALING=0"} << QSize(528, 499) << true;
    }

    void scales()
    {
        QFETCH(QStringList, environment);
        QFETCH(QSize, titleSize);
        QFETCH(bool, warns);
        ++m_runs;
        const QString trace = m_work.filePath(QStringLiteral("trace-%1.log").arg(QString::number(m_runs)));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Settings inherited from the caller would add to the row's own: a leftover
        // QT_SCALE_FACTOR=2 would double the 660 by 624 expected at 120 dpi.
        for (const char *name : {"QT_SCALE_FACTOR", "QT_FONT_DPI", "QT_ENABLE_HIGHDPI_SCALING"})
            env.remove(QLatin1String(name));
        // Splits at the first equals sign only, so "QT_FONT_DPI=120" gives the name and 120, and a
        // value with an equals sign in it would stay whole.
        for (const QString &setting : std::as_const(environment))
            env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
        env.insert(QStringLiteral("KT_TRACE"), trace);
        // The file's appearance is the signal, so each run needs a fresh name; one left by an
        // earlier row would satisfy the wait at once.
        const QString painted = m_work.filePath(QStringLiteral("painted-%1").arg(QString::number(m_runs)));
        env.insert(QStringLiteral("KT_FIRST_PAINT_FILE"), painted);
        QProcess app;
        app.setProcessEnvironment(env);
        app.setWorkingDirectory(m_disc);
        app.setProcessChannelMode(QProcess::ForwardedChannels);
        app.start(QStringLiteral(KT_BIN_DIR "/catalogue"), {QStringLiteral("-ns")});
        QVERIFY(app.waitForStarted());
        const auto cleanup = qScopeGuard([&app] {
            // On the warning path the program has already ended by itself.
            if (app.state() != QProcess::NotRunning) {
                app.kill();
                app.waitForFinished(5000);
            }
        });
        // The tab closes the first field of a trace line, so the patterns match this kind of line
        // and not a longer word that begins the same way.
        const QString information = QStringLiteral("information\t");

        if (warns) {
            QVERIFY2(
                QTest::qWaitFor(
                    [&] { return !traceLines(trace).filter(QRegularExpression("^" + information)).isEmpty(); }, 30000),
                "no small-font warning");
            Window box;
            QVERIFY(QTest::qWaitFor(
                [&] {
                    // The warning's size is not fixed here, so its box is taken to be a window
                    // that is not of the title's size and is wider than 150 pixels.
                    for (const Window &w : windowsOf(app.processId()))
                        if (w.size != titleSize && w.size.width() > 150)
                            box = w;
                    return !box.id.isEmpty();
                },
                15000));
            // No window manager hands the keyboard to a new window, so the focus is set by hand.
            // The short wait lets the program take notice of it before Return is sent.
            run("xdotool", {"windowfocus", box.id});
            QTest::qWait(300);
            run("xdotool", {"key", "Return"});
            // OK ends the program.
            QVERIFY2(app.waitForFinished(15000), "the catalogue did not end after the warning");
            // waitForFinished() also succeeds after a crash, so the manner of ending is checked
            // separately.
            QCOMPARE(app.exitStatus(), QProcess::NormalExit);
            QCOMPARE(app.exitCode(), 0);
            return;
        }

        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         const QList<Window> list = windowsOf(app.processId());
                         return std::any_of(list.begin(), list.end(),
                                            [&](const Window &w) { return w.size == titleSize; });
                     },
                     30000),
                 "the title window did not show at its scaled size");
        // The window was painted, and nothing was reported.
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(painted); }, 15000));
        // This has meaning only after the wait for the painting: an earlier look could find no
        // such line merely because the program had not got that far.
        QVERIFY(traceLines(trace).filter(QRegularExpression("^(" + information + "|error\t)")).isEmpty());
        QVERIFY(app.state() == QProcess::Running);
        // The exit code is left unchecked here, as this end is asked for from outside by a signal.
        app.terminate();
        QVERIFY(app.waitForFinished(15000));
    }

    // One catalogue per session: a second start ends at once and brings the running one
    // forward (its title window takes the keyboard back, here from the bare server's root
    // window); the first one plays on alone.
    void secondStartBringsTheFirstForward()
    {
        ++m_runs;
        const QString firstTrace = m_work.filePath(QStringLiteral("first-%1.log").arg(m_runs));
        const QString secondTrace = m_work.filePath(QStringLiteral("second-%1.log").arg(m_runs));
        // Each process gets its own trace, so the music lines of the two can be told apart below.
        auto start = [this](QProcess &app, const QString &trace) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("KT_TRACE"), trace);
            app.setProcessEnvironment(env);
            app.setWorkingDirectory(m_disc);
            app.setProcessChannelMode(QProcess::ForwardedChannels);
            app.start(QStringLiteral(KT_BIN_DIR "/catalogue"), {QStringLiteral("-ns")});
            return app.waitForStarted();
        };
        QProcess first, second;
        const auto cleanup = qScopeGuard([&] {
            for (QProcess *app : {&first, &second}) {
                if (app->state() != QProcess::NotRunning) {
                    app->kill();
                    app->waitForFinished(5000);
                }
            }
        });
        QVERIFY(start(first, firstTrace));
        Window title;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         // Both conditions must hold before the second start: the window's id is
                         // compared with the focus later, and the music line must already be there
                         // for the count of one to mean that it was not started again.
                         for (const Window &w : windowsOf(first.processId()))
                             if (w.size == QSize(528, 499))
                                 title = w;
                         return !title.id.isEmpty() && traceLines(firstTrace).contains(QStringLiteral("music\tplay"));
                     },
                     30000),
                 "the first catalogue did not start its music");
        // xwininfo prints the id in hexadecimal and xdotool in decimal, so 0x50d has to become
        // 1293 before the two can be compared as text.
        const QString root = QString::number(QRegularExpression(QStringLiteral("Window id: (0x[0-9a-f]+)"))
                                                 .match(run("xwininfo", {"-root"}))
                                                 .captured(1)
                                                 .toULongLong(nullptr, 16));
        // Takes the keyboard away from the title window; if it still had it, the focus check after
        // the second start would prove nothing.
        run("xdotool", {"windowfocus", root});
        QTRY_COMPARE_WITH_TIMEOUT(run("xdotool", {"getwindowfocus"}).trimmed(), root, 5000);

        QVERIFY(start(second, secondTrace));
        QVERIFY2(second.waitForFinished(30000), "the second catalogue did not end");
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(traceLines(secondTrace).filter(QRegularExpression("^music\t")).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(run("xdotool", {"getwindowfocus"}).trimmed(), title.id, 10000);
        QCOMPARE(first.state(), QProcess::Running);
        QCOMPARE(traceLines(firstTrace).filter(QRegularExpression("^music\tplay")).size(), 1);
        const QList<Window> shown = windowsOf(first.processId());
        // Exactly one title window: coming forward must not open another.
        QCOMPARE(std::count_if(shown.begin(), shown.end(), [](const Window &w) { return w.size == QSize(528, 499); }),
                 1);
    }
};

// The test opens no window of its own and looks at the display through outside tools. A GUI
// application object would need the display before initTestCase() could skip for want of one.
QTEST_GUILESS_MAIN(TestStartupSystem)
#include "tst_startup_system.moc"
