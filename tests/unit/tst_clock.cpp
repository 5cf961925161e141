// The clock of the programs' pauses: a timer runs on Qt's timers unless a clock was set when it
// started; the tests' manual clock rings each timer exactly at its time, in the order of those
// times, also a timer started again by a ringing one, and lets go of timers it outlives.
#include "common/manual_clock.h"
#include "common/services_scope.h"
#include "platform/base/clock.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using platform::ClockTimer;

class TestClock : public QObject {
    Q_OBJECT

private slots:
    void qtTimersWithoutAClock_data()
    {
        QTest::addColumn<bool>("singleShot");
        QTest::addColumn<int>("rings");
        QTest::newRow("single shot") << true << 1;
        QTest::newRow("repeating") << false << 3;
    }
    void qtTimersWithoutAClock()
    {
        QFETCH(bool, singleShot);
        QFETCH(int, rings);
        ClockTimer timer;
        timer.setSingleShot(singleShot);
        QSignalSpy rung(&timer, &ClockTimer::timeout);
        timer.start(20);
        QVERIFY(timer.isActive());
        QTRY_VERIFY_WITH_TIMEOUT(rung.count() >= rings, 5000);
        QCOMPARE(timer.isActive(), !singleShot);
        timer.stop();
        QVERIFY(!timer.isActive());
    }

    void manualClockRingsAtTheTime_data()
    {
        QTest::addColumn<bool>("singleShot");
        QTest::addColumn<int>("after2500"); // rings of a 1000 ms timer 2500 ms on
        QTest::newRow("single shot") << true << 1;
        QTest::newRow("repeating") << false << 2;
    }
    void manualClockRingsAtTheTime()
    {
        QFETCH(bool, singleShot);
        QFETCH(int, after2500);
        testing::ManualClock clock;
        testing::ServicesScope services;
        services.useClock(&clock);
        ClockTimer timer;
        timer.setSingleShot(singleShot);
        timer.setInterval(1000);
        QSignalSpy rung(&timer, &ClockTimer::timeout);
        timer.start();
        QCOMPARE(clock.remaining(&timer), 1000);
        clock.advance(999);
        QCOMPARE(rung.count(), 0);
        clock.advance(1);
        QCOMPARE(rung.count(), 1);
        QCOMPARE(timer.isActive(), !singleShot);
        clock.advance(1500);
        QCOMPARE(rung.count(), after2500);
        timer.stop();
        QVERIFY(!timer.isActive());
        clock.advance(5000);
        QCOMPARE(rung.count(), after2500);
    }

    // Started again while it rings, a timer counts from the time it rang; timers due at the
    // same time ring in the order they were started.
    void ringsInTheOrderOfTheirTimes()
    {
        testing::ManualClock clock;
        testing::ServicesScope services;
        services.useClock(&clock);
        ClockTimer again, first, second;
        for (ClockTimer *t : {&again, &first, &second})
            t->setSingleShot(true);
        QStringList heard;
        connect(&again, &ClockTimer::timeout, this, [&] {
            heard << QStringLiteral("again@%1").arg(clock.now());
            again.start(300);
        });
        connect(&first, &ClockTimer::timeout, this, [&] { heard << QStringLiteral("first@%1").arg(clock.now()); });
        connect(&second, &ClockTimer::timeout, this, [&] { heard << QStringLiteral("second@%1").arg(clock.now()); });
        second.start(700);
        first.start(700);
        again.start(100);
        clock.advance(1000);
        QCOMPARE(heard, (QStringList{"again@100", "again@400", "second@700", "first@700", "again@700", "again@1000"}));
        QCOMPARE(clock.now(), 1000);
        QCOMPARE(clock.remaining(&again), 300);
        QVERIFY(!first.isActive());
        QVERIFY(!second.isActive());
    }

    // A timer started before the clock was set stays on Qt's timer; one destroyed is
    // forgotten by the clock; one the clock outlives is stopped.
    void timersAndClocksComeAndGo()
    {
        ClockTimer before;
        before.setSingleShot(true);
        QSignalSpy beforeRung(&before, &ClockTimer::timeout);
        before.start(10);
        auto clock = std::make_unique<testing::ManualClock>();
        testing::ServicesScope services;
        services.useClock(clock.get());
        QVERIFY(beforeRung.wait(5000));
        QCOMPARE(clock->remaining(&before), -1);

        auto gone = std::make_unique<ClockTimer>();
        gone->start(100);
        QCOMPARE(clock->remaining(gone.get()), 100);
        const ClockTimer *goneAddress = gone.get();
        gone.reset();
        QCOMPARE(clock->remaining(goneAddress), -1);
        clock->advance(200); // nothing left to ring

        ClockTimer outlived;
        outlived.start(100);
        QVERIFY(outlived.isActive());
        services.restore();
        clock.reset();
        QVERIFY(!outlived.isActive());
        outlived.stop();
        // On Qt's timer again once the clock is gone.
        QSignalSpy rung(&outlived, &ClockTimer::timeout);
        outlived.setSingleShot(true);
        outlived.start(10);
        QVERIFY(rung.wait(5000));
    }
};

QTEST_GUILESS_MAIN(TestClock)
#include "tst_clock.moc"
