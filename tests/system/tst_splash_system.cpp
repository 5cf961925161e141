// The real catalogue's splash on the test display, on the bare X server and under openbox:
// frames grabbed from the screen while it rolls open show it growing from its left edge, a
// narrow strip at first and wider from frame to frame, while the program makes its windows
// behind it, until it is open whole.
// Needs: DISPLAY (Xvfb at 96 dpi, 24-bit).
#include "../common/demo_disc.h"
#include "../common/window_manager.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr QSize kSplash(390, 85); // the picture inside its 5-pixel bevel
// The white run of the top two rows of a splash open whole: the bevel's darker right-hand
// lines end the second row three pixels before the splash's right edge.
constexpr int kOpenWhole = kSplash.width() - 3;

// How much of the splash is on the screen, from its left edge: the columns whose top two rows
// are both the white of its bevel's outer lines (the bare server's grey weave never has two
// white pixels one above the other). The left edge is looked for a few pixels either side of
// where the middle of the screen puts it.
constexpr int kSlack = 8;
int rolledOut(QScreen *screen, QPoint topLeft)
{
    const QImage rows =
        screen->grabWindow(0, topLeft.x() - kSlack, topLeft.y(), kSplash.width() + 2 * kSlack, 2).toImage();
    const auto white = [&rows](int x) {
        return rows.pixel(x, 0) == qRgb(255, 255, 255) && rows.pixel(x, 1) == qRgb(255, 255, 255);
    };
    int left = 0;
    while (left <= 2 * kSlack && !white(left))
        ++left;
    int width = 0;
    while (left + width < rows.width() && white(left + width))
        ++width;
    return width;
}

} // namespace

class TestSplashSystem : public QObject {
    Q_OBJECT
    QTemporaryDir m_work;
    QString m_disc;

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs the system-test X display");
        m_disc = m_work.filePath(QStringLiteral("disc"));
        QVERIFY(testing::writeDemoDisc(m_disc));
    }

    void rollsOpenFrameByFrame_data()
    {
        QTest::addColumn<bool>("managed");
        QTest::newRow("bare X server") << false;
        QTest::newRow("under openbox") << true;
    }

    void rollsOpenFrameByFrame()
    {
        QFETCH(bool, managed);
        WindowManager wm;
        if (managed)
            QVERIFY(wm.start());
        QScreen *screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        const QPoint topLeft = screen->geometry().center() - QRect(QPoint(), kSplash).center();
        QCOMPARE(rolledOut(screen, topLeft), 0);

        QProcess app;
        app.setWorkingDirectory(m_disc);
        app.setProcessChannelMode(QProcess::ForwardedChannels);
        app.start(QStringLiteral(KT_BIN_DIR "/catalogue"), QStringList());
        QVERIFY(app.waitForStarted());
        const auto cleanup = qScopeGuard([&app] {
            app.kill();
            app.waitForFinished(5000);
        });

        // Every frame from the first one that shows the splash until it is open whole.
        QList<int> frames;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 60000) {
            const int width = rolledOut(screen, topLeft);
            if (width > 0 || !frames.isEmpty())
                frames << width;
            if (width >= kOpenWhole)
                break;
            QTest::qWait(10);
        }
        QString seen;
        for (int width : std::as_const(frames))
            seen += QString::number(width) + QLatin1Char(' ');
        QVERIFY2(!frames.isEmpty() && frames.last() >= kOpenWhole,
                 qPrintable(QStringLiteral("the splash never opened whole: ") + seen));
        // It starts as a strip and grows from frame to frame: many widths on its way, each at
        // least the one before.
        QVERIFY2(frames.first() < kSplash.width() / 3, qPrintable(seen));
        QList<int> between;
        for (qsizetype i = 0; i < frames.size(); ++i) {
            QVERIFY2(i == 0 || frames[i] >= frames[i - 1], qPrintable(seen));
            if (frames[i] < kOpenWhole && !between.contains(frames[i]))
                between << frames[i];
        }
        QVERIFY2(between.size() >= 4, qPrintable(seen));
    }
};

QTEST_MAIN(TestSplashSystem)
#include "tst_splash_system.moc"
