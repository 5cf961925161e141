// The splash: its command-line switch, the picture beside the program, and the roll open,
// stay, early close on a click and roll closed.
#include "platform/widgets/splash.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestSplash : public QObject {
    Q_OBJECT

    static QImage filled(QSize size, QColor color)
    {
        QImage img(size, QImage::Format_RGB888);
        img.fill(color);
        return img;
    }

private slots:
    void commandLineSwitch_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("suppressed");
        QTest::newRow("none") << QStringList{"catalogue"} << false;
        QTest::newRow("-ns") << QStringList{"catalogue", "-ns"} << true;
        QTest::newRow("/ns") << QStringList{"catalogue", "/ns"} << true;
        QTest::newRow("-NS") << QStringList{"catalogue", "-NS"} << true;
        QTest::newRow("/Ns among others") << QStringList{"catalogue", "x", "/Ns"} << true;
        QTest::newRow("-nsx is another switch") << QStringList{"catalogue", "-nsx"} << false;
        QTest::newRow("program named -ns") << QStringList{"-ns"} << false;
    }
    void commandLineSwitch()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, suppressed);
        QCOMPARE(platform::splashSuppressed(arguments), suppressed);
    }

    void pictureBesideTheProgramReplacesTheStoredOne()
    {
        QTemporaryDir dir;
        const QImage stored = filled({380, 75}, Qt::blue);
        const QString program = dir.filePath(QStringLiteral("catalogue"));
        QCOMPARE(platform::splashPicture(program, stored), stored);
        QVERIFY(filled({100, 40}, Qt::red).save(dir.filePath(QStringLiteral("Catalogue.BMP")), "BMP"));
        const QImage replaced = platform::splashPicture(program, stored);
        QCOMPARE(replaced.size(), QSize(100, 40));
        QCOMPARE(replaced.pixelColor(5, 5), QColor(Qt::red));
    }

    void rollsOpenStaysAndRollsClosed()
    {
        platform::Splash splash(filled({380, 75}, Qt::blue), {300, 400, 100});
        QCOMPARE(splash.size(), QSize(390, 85)); // the picture inside a 5-pixel bevel
        QSignalSpy finished(&splash, &platform::Splash::finished);
        QElapsedTimer clock;
        clock.start();
        splash.start();
        QTRY_VERIFY_WITH_TIMEOUT(splash.revealedTo() > 0, 1000);
        QVERIFY(splash.revealedTo() < splash.width()); // rolling open
        QCOMPARE(splash.revealedFrom(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(splash.revealedTo(), splash.width(), 1000);
        QTRY_VERIFY_WITH_TIMEOUT(splash.revealedFrom() > 0, 2000); // rolling closed
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 1000);
        QVERIFY(clock.elapsed() >= 800);
        QVERIFY(!splash.isVisible());
    }

    void clickClosesItEarlyAndTheEndWaitsForIt()
    {
        platform::Splash splash(filled({380, 75}, Qt::blue), {50, 5000, 100});
        QTimer::singleShot(200, &splash, [&] { QTest::mouseClick(&splash, Qt::LeftButton); });
        QElapsedTimer clock;
        clock.start();
        splash.showAndWait({50, 5000, 100});
        QVERIFY(!splash.isRunning());
        QVERIFY(clock.elapsed() >= 300); // the click, then the roll closed
        QVERIFY(clock.elapsed() < 3000); // long before the stay would have ended
    }

    // The end does not wait for a splash still up from the start: it rolls closed at once.
    void endClosesTheStartsSplash()
    {
        platform::Splash splash(filled({380, 75}, Qt::blue), {50, 5000, 100});
        splash.start();
        QTRY_COMPARE_WITH_TIMEOUT(splash.revealedTo(), splash.width(), 2000);
        QElapsedTimer clock;
        clock.start();
        splash.showAndWait({50, 5000, 100});
        QVERIFY(!splash.isRunning());
        QVERIFY(!splash.isVisible());
        QVERIFY(clock.elapsed() < 3000); // long before the start's stay would have ended
    }
};

QTEST_MAIN(TestSplash)
#include "tst_title_menu_splash.moc"
