// A visitor's run of the real programs prints nothing on the console, also on a desktop that
// sets no runtime folder: Qt's diagnostics go to the trace. The catalogue runs on the demo
// disc without a sound server from its title window to its red dot, also after playing the
// clip, and the player plays the demo clip to its end.
// Needs: DISPLAY (Xvfb), PulseAudio (PULSE_SERVER) for the player.
#include "../common/demo_disc.h"
#include "../common/run_program.h"
#include "../common/visitor.h"

#include <QElapsedTimer>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

class TestConsoleSystem : public QObject, public Visitor {
    Q_OBJECT
    QTemporaryDir m_work;
    QString m_disc;

    // Without a runtime folder, and (soundless) with a sound server that is not there.
    QProcessEnvironment quietDesktop(const QString &trace, bool soundless) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        if (soundless)
            env.insert(QStringLiteral("PULSE_SERVER"),
                       QStringLiteral("unix:") + m_work.path() + QStringLiteral("/no-pulse"));
        env.insert(QStringLiteral("HOME"), m_work.path());
        env.insert(QStringLiteral("KT_TRACE"), trace);
        return env;
    }
    // The program started with the disc mounted on itself in a private mount namespace, so that
    // it finds the disc's files at the root of their volume, as the tour starts it; the program
    // and its arguments reach it as arguments, not inside the shell's text.
    void startOnTheDiscsVolume(QProcess &process, const QString &program, const QStringList &args = {}) const
    {
        process.start("unshare",
                      QStringList{"-m", "--propagation", "private", "sh", "-c",
                                  QStringLiteral("mount --bind \"$1\" \"$1\" && cd \"$1\" && shift && exec \"$@\""),
                                  "sh", m_disc, program}
                          + args);
    }
    static QRect windowOf(qint64 pid)
    {
        const QString id =
            run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid)}).section('\n', 0, 0);
        if (id.isEmpty())
            return {};
        const QString g = run("xdotool", {"getwindowgeometry", "--shell", id});
        auto num = [&g](const char *key) {
            return QRegularExpression(QStringLiteral("%1=(-?\\d+)").arg(QLatin1String(key)))
                .match(g)
                .captured(1)
                .toInt();
        };
        return QRect(num("X"), num("Y"), num("WIDTH"), num("HEIGHT"));
    }
    static QString traced(const QString &trace)
    {
        QFile f(trace);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X display");
        m_disc = m_work.path() + QStringLiteral("/disc");
        QVERIFY(testing::writeDemoDisc(m_disc));
    }

    void catalogueRunPrintsNothing()
    {
        const QString trace = m_work.path() + QStringLiteral("/catalogue-trace.log");
        QProcess app;
        app.setProcessEnvironment(quietDesktop(trace, true));
        app.setWorkingDirectory(m_disc);
        app.start(QStringLiteral(KT_BIN_DIR "/catalogue"), {QStringLiteral("-ns")});
        QVERIFY(app.waitForStarted());
        QRect title;
        QVERIFY(QTest::qWaitFor([&] { return (title = windowOf(app.processId())).size() == QSize(528, 499); }, 30000));
        QTest::qWait(1500);
        const QPoint dot = title.topLeft() + QPoint(12, 12);
        run("xdotool", {"mousemove", QString::number(dot.x()), QString::number(dot.y()), "click", "1"});
        QVERIFY2(app.waitForFinished(15000), "the catalogue did not end");
        QCOMPARE(app.exitCode(), 0);
        QCOMPARE(QString::fromLocal8Bit(app.readAllStandardOutput()), QString());
        QCOMPARE(QString::fromLocal8Bit(app.readAllStandardError()), QString());
        // What Qt had to say went to the trace instead.
        QVERIFY2(traced(trace).contains(QLatin1String("\nqt\t")) || traced(trace).startsWith(QLatin1String("qt\t")),
                 qPrintable(traced(trace)));
    }

    // With no sound server the clip plays (pictures without sound) and the music cannot; the
    // red dot then ends the program promptly, its splash rolled open and closed on the way out.
    // The bound is three times the second the end may take, well below the six seconds of the
    // start's splash that the end once repeated.
    void redDotAfterClipWithoutSoundServer()
    {
        m_trace = m_work.path() + QStringLiteral("/clip-trace.log");
        QProcess app;
        app.setProcessEnvironment(quietDesktop(m_trace, true));
        startOnTheDiscsVolume(app, QStringLiteral(KT_BIN_DIR "/catalogue"));
        QVERIFY(app.waitForStarted());
        const auto cleanup = qScopeGuard([this] { endProcessesOfTrace(); });
        QVERIFY(step("title", waitTitle(30000)));
        QTest::qWait(1500);
        QVERIFY(step("language choice", chooseLanguage(true)));
        QVERIFY(step("venue key", openPage(keys::venue, "pagVorsalindRus", "\\Texts\\VorsalindRus.rtf")));
        clickKey(keys::column(374));
        QVERIFY(step("video key", waitTrace("start", QStringLiteral(KT_BIN_DIR "/Reelvue Intro.avi"), 8000)));
        QVERIFY(step("player window", waitWindowOf("Reelvue", true)));
        QVERIFY(step("player ends by itself", waitWindowOf("Reelvue", false, 60000)));
        QVERIFY(step("venue back", openPage(keys::column(452), "abcPage1")));
        clickKey(keys::exit);
        QVERIFY(step("menu exit key", waitNoWindow(QSize(690, 499))));
        QElapsedTimer sinceDot;
        sinceDot.start();
        clickExitDot();
        QVERIFY2(app.waitForFinished(3000), "the catalogue did not end within 3 s of the red dot");
        qInfo("the catalogue ended %lld ms after the red dot was clicked", sinceDot.elapsed());
        QCOMPARE(app.exitCode(), 0);
        const QStringList errors = errorLines();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    }

    void playerRunPrintsNothing()
    {
        const QString trace = m_work.path() + QStringLiteral("/player-trace.log");
        QProcess player;
        player.setProcessEnvironment(quietDesktop(trace, false));
        startOnTheDiscsVolume(player, QStringLiteral(KT_BIN_DIR "/Reelvue"), {QStringLiteral("Intro.avi")});
        QVERIFY(player.waitForStarted());
        QVERIFY2(player.waitForFinished(90000), "the player did not end after its clip");
        QCOMPARE(QString::fromLocal8Bit(player.readAllStandardOutput()), QString());
        QCOMPARE(QString::fromLocal8Bit(player.readAllStandardError()), QString());
    }
};

QTEST_MAIN(TestConsoleSystem)
#include "tst_console_system.moc"
