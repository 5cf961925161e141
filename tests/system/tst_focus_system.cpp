// The keyboard's focus mark in the real catalogue on the X display, on the bare server (as an
// exhibition stand runs it) and under a real window manager (openbox): the title window, the
// menu that opens over it and the title window again once the menu has closed each take the
// keyboard, and the first Tab shows the mark.
// Needs: DISPLAY (Xvfb).
#include "../common/demo_start.h"
#include "../common/visitor.h"
#include "../common/window_manager.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestFocusSystem : public QObject, public Visitor {
    Q_OBJECT
    QTemporaryDir m_work;
    QString m_disc;
    QProcess m_app;
    WindowManager m_windowManager;

    // The keyboard with one of the program's windows.
    bool keyboardWithTheProgram()
    {
        return QTest::qWaitFor(
            [&] {
                const QString focused = run("xdotool", {"getwindowfocus"}).trimmed();
                const QStringList ids = windowIds();
                return ids.contains(focused);
            },
            10000);
    }
    // The keyboard with the program, a Tab, then the focus mark drawn round a key.
    bool tabShowsTheMark()
    {
        if (!keyboardWithTheProgram())
            return false;
        const int before = int(traceLines().size());
        run("xdotool", {"key", "Tab"});
        return QTest::qWaitFor(
            [&] {
                const QStringList lines = traceLines();
                for (int i = before; i < lines.size(); ++i)
                    if (lines.at(i).startsWith(QLatin1String("focus mark\t")))
                        return true;
                return false;
            },
            5000);
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs the system-test X display");
        m_disc = m_work.filePath(QStringLiteral("disc"));
        QVERIFY(testing::writeDemoDisc(m_disc));
    }

    void cleanup()
    {
        if (m_app.state() != QProcess::NotRunning) {
            m_app.kill();
            m_app.waitForFinished(5000);
        }
        endProcessesOfTrace();
        m_windowManager.stop();
    }

    void focusMark_data()
    {
        QTest::addColumn<bool>("windowManager");
        QTest::newRow("bare X server") << false;
        QTest::newRow("openbox") << true;
    }

    void focusMark()
    {
        QFETCH(bool, windowManager);
        if (windowManager)
            QVERIFY2(m_windowManager.start(), "openbox did not start");
        m_trace = m_work.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-') + ".trace");
        m_traceSeen = 0;
        // The pointer away from every window: on a bare server the keys would otherwise go to
        // the window under it, without that window becoming active.
        run("xdotool", {"mousemove", "0", "0"});
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KT_TRACE", m_trace);
        m_app.setProcessEnvironment(env);
        m_app.setWorkingDirectory(m_disc);
        m_app.setProcessChannelMode(QProcess::ForwardedChannels);
        m_app.start(QStringLiteral(KT_BIN_DIR "/catalogue"), {"-ns"});
        QVERIFY(m_app.waitForStarted());
        QVERIFY2(waitTitle(), "the title window did not show");
        QVERIFY(waitTrace("music", "play"));
        QVERIFY2(tabShowsTheMark(), "no focus mark on the title window");

        // The menu takes the keyboard as it appears, over the title window.
        QVERIFY(chooseLanguage(false));
        run("xdotool", {"mousemove", "0", "0"});
        QVERIFY2(tabShowsTheMark(), "no focus mark on the menu");

        // Escape is the menu's exit key; the title window has the keyboard again.
        run("xdotool", {"key", "Escape"});
        QVERIFY(waitNoWindow(QSize(690, 499)));
        QVERIFY2(tabShowsTheMark(), "no focus mark on the title window after the menu");
    }
};

QTEST_MAIN(TestFocusSystem)
#include "tst_focus_system.moc"
