// The media player's command semantics, against a device whose clock only moves when told.
#include "../common/scripted_media_device.h"
#include "platform/base/failure.h"
#include "platform/services/mediaplayer.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <functional>

using platform::MediaMode;
using platform::MediaPlayer;
using testing::ScriptedMediaDevice;

// The data tables below carry std::function values through QTest::addColumn and QFETCH, which need
// the type known to Qt's metatype system. Step is an alias of this same type, so the one
// declaration covers it. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(std::function<void(MediaPlayer &)>)

namespace {

using Step = std::function<void(MediaPlayer &)>;

// A player over a scripted ten-second clip, opened.
struct Fixture {
    // The members are initialised in declaration order, so the device exists before the player
    // takes it and the player before the spy connects to it. The raw pointer is kept so that a
    // test can move the clock and read the command log behind the player's back.
    ScriptedMediaDevice *device = new ScriptedMediaDevice(10000);
    MediaPlayer player{device};
    // Connected before the constructor body runs, so a notification caused by opening would be
    // counted too. The rows that expect 0 therefore also show that open() posts none.
    QSignalSpy notified{&player, &MediaPlayer::notify};

    Fixture()
    {
        player.setFileName(QStringLiteral("/clips/Intro.avi"));
        player.open();
    }
    // Notifications arrive through the event loop; let the posted ones through.
    int notifications()
    {
        // Without this the count would still be 0 right after a command, as
        // notifyArrivesAfterTheCommandReturns checks. The result is the total since construction,
        // not the number since the last call.
        QCoreApplication::processEvents();
        return int(notified.count());
    }
};

} // namespace

// Drives a real MediaPlayer through its commands and checks three things: the state it reports,
// the commands that reach the scripted device, and the number of notify signals. Functions ending
// in _data fill the table for the test of the same name, which Qt Test then runs once per row. No
// test waits for real time; a clip moves only through advance() or runToEnd().
class TestMediaPlayer : public QObject {
    Q_OBJECT
private slots:
    void openGivesStoppedAtStart();
    void openFailureCarriesTheDeviceText();
    void stopKeepsThePosition();
    void pauseKeepsThePositionAndPlayResumes();
    void playAtTheEndRewinds();
    void lateEndOfClipKeepsTheStoppedPosition();
    void seekToStartRewindsAndStops();
    void modes_data();
    void modes();
    void notifications_data();
    void notifications();
    void notifyArrivesAfterTheCommandReturns();
    void closedPlayerRefusesCommands_data();
    void closedPlayerRefusesCommands();
    void closedPlayerReportsNotReady();
    void failureDuringPlayIsKeptNotRaised();
    void displayIsGivenOnOpen();
};

void TestMediaPlayer::openGivesStoppedAtStart()
{
    Fixture f;
    QCOMPARE(f.device->openedFile(), QStringLiteral("/clips/Intro.avi"));
    QVERIFY(f.player.isOpen());
    QCOMPARE(f.player.mode(), MediaMode::Stopped);
    QCOMPARE(f.player.position(), 0);
}

void TestMediaPlayer::openFailureCarriesTheDeviceText()
{
    auto *device = new ScriptedMediaDevice;
    MediaPlayer player(device);
    player.setFileName(QStringLiteral("/clips/missing.avi"));
    // Has to be armed before open(), since it applies to the next open.
    device->failNextOpen(QStringLiteral("Cannot find the specified file."));
    try {
        player.open();
        QFAIL("open of a missing clip succeeded");
    } catch (const platform::Failure &failure) {
        QCOMPARE(failure.message(), QStringLiteral("Cannot find the specified file."));
    }
    // A failed open leaves the player reporting the same as one that was never opened.
    QVERIFY(!player.isOpen());
    QCOMPARE(player.mode(), MediaMode::NotReady);
}

void TestMediaPlayer::stopKeepsThePosition()
{
    Fixture f;
    f.player.play();
    f.device->advance(3000);
    f.player.stop();
    // The device rewound on stop; the player did not.
    QCOMPARE(f.device->position(), 0);
    // The device is already back at 0 here, so the player has to hold 3000 itself rather than ask
    // the device after stopping.
    QCOMPARE(f.player.position(), 3000);
    QCOMPARE(f.player.mode(), MediaMode::Stopped);

    // Empties the log of the first play and the stop, so that the comparison sees only what the
    // second play sends.
    f.device->clearCommands();
    f.player.play();
    // Order matters: the seek must come before the play, or the rewound device would start from 0.
    QCOMPARE(f.device->commands(), QStringList({"setPosition 3000", "play"}));
    f.device->advance(500);
    // Once playing again, the position follows the device clock: 3000 + 500 = 3500.
    QCOMPARE(f.player.position(), 3500);
}

void TestMediaPlayer::pauseKeepsThePositionAndPlayResumes()
{
    Fixture f;
    f.player.play();
    f.device->advance(4200);
    f.player.pause();
    QCOMPARE(f.player.mode(), MediaMode::Paused);
    QCOMPARE(f.player.position(), 4200);

    f.device->clearCommands();
    f.player.play();
    // Resuming a pause needs no seek: the device is still where it paused.
    QCOMPARE(f.device->commands(), QStringList({"play"}));
    QCOMPARE(f.player.mode(), MediaMode::Playing);
    QCOMPARE(f.player.position(), 4200);
}

void TestMediaPlayer::playAtTheEndRewinds()
{
    Fixture f;
    f.player.play();
    f.device->runToEnd();
    QCOMPARE(f.player.mode(), MediaMode::Stopped);
    // A natural end leaves the position at the clip's full length, 10000, and not at 0.
    QCOMPARE(f.player.position(), 10000);

    f.device->clearCommands();
    f.player.play();
    // A stop at 3000 resumes at 3000, but a position at the end resumes at 0, since nothing is
    // left to play from 10000.
    QCOMPARE(f.device->commands(), QStringList({"setPosition 0", "play"}));
    QCOMPARE(f.player.position(), 0);
    QCOMPARE(f.player.mode(), MediaMode::Playing);
}

void TestMediaPlayer::lateEndOfClipKeepsTheStoppedPosition()
{
    Fixture f;
    f.player.play();
    f.device->advance(9990);
    f.player.stop();
    // The end-of-media signal comes after the stop at 9990. Were it taken as a natural end, the
    // position would jump to 10000 and the next play would seek to 0 instead of 9990.
    f.device->raiseEndOfMedia();
    QCOMPARE(f.player.position(), 9990);
    f.device->clearCommands();
    f.player.play();
    QCOMPARE(f.device->commands(), QStringList({"setPosition 9990", "play"}));
}

void TestMediaPlayer::seekToStartRewindsAndStops()
{
    Fixture f;
    f.player.play();
    f.device->advance(2500);
    f.player.seekToStart();
    QCOMPARE(f.player.mode(), MediaMode::Stopped);
    QCOMPARE(f.player.position(), 0);
    f.player.play();
    f.device->advance(100);
    // The clock counts from the rewound start: 100, not 2600, so nothing of the old 2500 survives
    // the seek.
    QCOMPARE(f.player.position(), 100);
}

void TestMediaPlayer::modes_data()
{
    QTest::addColumn<Step>("steps");
    QTest::addColumn<MediaMode>("expected");
    QTest::newRow("play") << Step([](MediaPlayer &p) { p.play(); }) << MediaMode::Playing;
    QTest::newRow("play, pause") << Step([](MediaPlayer &p) {
        p.play();
        p.pause();
    }) << MediaMode::Paused;
    QTest::newRow("play, pause, pause") << Step([](MediaPlayer &p) {
        p.play();
        p.pause();
        p.pause();
    }) << MediaMode::Paused;
    QTest::newRow("play, stop") << Step([](MediaPlayer &p) {
        p.play();
        p.stop();
    }) << MediaMode::Stopped;
    QTest::newRow("play, pause, stop") << Step([](MediaPlayer &p) {
        p.play();
        p.pause();
        p.stop();
    }) << MediaMode::Stopped;
    // Pausing with nothing playing is accepted without a failure and changes nothing; it must not
    // turn Stopped into Paused.
    QTest::newRow("pause while stopped") << Step([](MediaPlayer &p) { p.pause(); }) << MediaMode::Stopped;
    QTest::newRow("play, play") << Step([](MediaPlayer &p) {
        p.play();
        p.play();
    }) << MediaMode::Playing;
    QTest::newRow("close") << Step([](MediaPlayer &p) {
        p.play();
        p.close();
    }) << MediaMode::NotReady;
}

void TestMediaPlayer::modes()
{
    QFETCH(Step, steps);
    QFETCH(MediaMode, expected);
    Fixture f;
    steps(f.player);
    QCOMPARE(f.player.mode(), expected);
}

void TestMediaPlayer::notifications_data()
{
    QTest::addColumn<Step>("steps");
    QTest::addColumn<int>("expected");
    // `device` steps use the scripted device through the player.
    auto device = [](MediaPlayer &p) { return static_cast<ScriptedMediaDevice *>(p.device()); };
    // The helper is captured by value because the step runs later, in notifications(), when this
    // function's local variable is gone.
    QTest::newRow("play runs to its end") << Step([=](MediaPlayer &p) {
        p.play();
        device(p)->runToEnd();
    }) << 1;
    QTest::newRow("play still running") << Step([=](MediaPlayer &p) {
        p.play();
        device(p)->advance(10);
    }) << 0;
    QTest::newRow("pause interrupts play") << Step([](MediaPlayer &p) {
        p.play();
        p.pause();
    }) << 1;
    QTest::newRow("stop interrupts play") << Step([](MediaPlayer &p) {
        p.play();
        p.stop();
    }) << 1;
    // The second play ends the first one's pending notification, which gives the 1; its own is
    // still outstanding because the clock never moves.
    QTest::newRow("play supersedes play") << Step([](MediaPlayer &p) {
        p.play();
        p.play();
    }) << 1;
    QTest::newRow("stop without play") << Step([](MediaPlayer &p) { p.stop(); }) << 0;
    // Unlike pause and stop, which deliver the interrupted play's notification, close discards it.
    QTest::newRow("close drops the pending play") << Step([](MediaPlayer &p) {
        p.play();
        p.close();
    }) << 0;
    QTest::newRow("request before play is the play's own") << Step([=](MediaPlayer &p) {
        p.requestNotify();
        p.play();
        device(p)->advance(10);
    }) << 0;
    // The request and the play share a single notification, so the end of the clip gives 1 and not
    // 2.
    QTest::newRow("request before play, play ends") << Step([=](MediaPlayer &p) {
        p.requestNotify();
        p.play();
        device(p)->runToEnd();
    }) << 1;
    // One notification comes from the interrupted play and one from the stop, which completes the
    // request made after the play began.
    QTest::newRow("request after play, stop: interrupted and completed") << Step([](MediaPlayer &p) {
        p.play();
        p.requestNotify();
        p.stop();
    }) << 2;
    QTest::newRow("request after play, pause: interrupted and completed") << Step([](MediaPlayer &p) {
        p.play();
        p.requestNotify();
        p.pause();
    }) << 2;
    QTest::newRow("request while stopped, stop completes") << Step([](MediaPlayer &p) {
        p.requestNotify();
        p.stop();
    }) << 1;
    // The first stop uses up the request, so the second stop and the pause add nothing.
    QTest::newRow("request serves one command only") << Step([](MediaPlayer &p) {
        p.requestNotify();
        p.stop();
        p.stop();
        p.pause();
    }) << 1;
    // The pause delivers the first play's notification; the resumed play has one of its own,
    // delivered at the end, making 2.
    QTest::newRow("pause, play, end") << Step([=](MediaPlayer &p) {
        p.play();
        p.pause();
        p.play();
        device(p)->runToEnd();
    }) << 2;
    // The stop has already settled the play, so the late end signal must not count a second time.
    QTest::newRow("late end of clip after stop") << Step([=](MediaPlayer &p) {
        p.play();
        p.stop();
        device(p)->raiseEndOfMedia();
    }) << 1;
}

void TestMediaPlayer::notifications()
{
    QFETCH(Step, steps);
    QFETCH(int, expected);
    Fixture f;
    steps(f.player);
    QCOMPARE(f.notifications(), expected);
}

void TestMediaPlayer::notifyArrivesAfterTheCommandReturns()
{
    Fixture f;
    // Starts at a value the handler cannot see here, so the final comparison fails if the handler
    // never runs.
    MediaMode modeSeen = MediaMode::NotReady;
    connect(&f.player, &MediaPlayer::notify, &f.player, [&] { modeSeen = f.player.mode(); });
    f.player.play();
    f.player.pause();
    // Still 0 after both commands: a handler never runs inside pause() itself, so it cannot
    // re-enter the player halfway through a command.
    QCOMPARE(f.notified.count(), 0);
    QCOMPARE(f.notifications(), 1);
    // The handler sees the state the interrupting command left, as a window message would.
    QCOMPARE(modeSeen, MediaMode::Paused);
}

void TestMediaPlayer::closedPlayerRefusesCommands_data()
{
    QTest::addColumn<Step>("command");
    QTest::newRow("play") << Step([](MediaPlayer &p) { p.play(); });
    QTest::newRow("pause") << Step([](MediaPlayer &p) { p.pause(); });
    QTest::newRow("stop") << Step([](MediaPlayer &p) { p.stop(); });
    QTest::newRow("seek to start") << Step([](MediaPlayer &p) { p.seekToStart(); });
    QTest::newRow("close") << Step([](MediaPlayer &p) { p.close(); });
}

void TestMediaPlayer::closedPlayerRefusesCommands()
{
    QFETCH(Step, command);
    // Covers both ways of being closed: never opened, and opened then closed. Both must refuse
    // with the same text.
    for (const bool wasOpen : {false, true}) {
        auto *device = new ScriptedMediaDevice;
        MediaPlayer player(device);
        QSignalSpy notified(&player, &MediaPlayer::notify);
        if (wasOpen) {
            player.open();
            player.close();
        }
        // Opening and closing may have logged commands, so the log is emptied to leave only what
        // the refused command might send.
        device->clearCommands();
        try {
            command(player);
            QFAIL("a closed player accepted a command");
        } catch (const platform::Failure &failure) {
            QCOMPARE(failure.message(), QStringLiteral("No MCI device open"));
        }
        // The refusal comes before anything reaches the device, and no notification is posted for
        // it. For the close row this means a second close raises as well.
        QVERIFY(device->commands().isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(notified.count(), 0);
    }
}

// Queries differ from commands: on a closed player mode() and position() return plain values
// instead of raising.
void TestMediaPlayer::closedPlayerReportsNotReady()
{
    MediaPlayer player(new ScriptedMediaDevice);
    QCOMPARE(player.mode(), MediaMode::NotReady);
    QCOMPARE(player.position(), 0);
}

void TestMediaPlayer::failureDuringPlayIsKeptNotRaised()
{
    Fixture f;
    f.player.play();
    f.device->raiseFailure(QStringLiteral("The driver cannot recognize the specified command parameter."));
    // Read before the stop below; whether the text outlasts a later command is not checked here.
    QCOMPARE(f.player.lastError(), QStringLiteral("The driver cannot recognize the specified command parameter."));
    f.player.stop(); // the next commands go on without raising anything
    QCOMPARE(f.player.mode(), MediaMode::Stopped);
}

void TestMediaPlayer::displayIsGivenOnOpen()
{
    // Declared before the player, so the widget outlives the player that was given a pointer to
    // it.
    QWidget panel;
    panel.resize(260, 195);
    auto *device = new ScriptedMediaDevice;
    MediaPlayer player(device);
    player.setDisplay(&panel);
    player.setDisplayRect(QRect(0, 0, 260, 195));
    QVERIFY(device->commands().isEmpty()); // nothing to show into before a clip is open
    player.setFileName(QStringLiteral("/clips/Intro.avi"));
    player.open();
    // The player remembered the widget and rectangle set while closed and handed both over during
    // open().
    QCOMPARE(device->videoOutput(), &panel);
    QCOMPARE(device->displayRect(), QRect(0, 0, 260, 195));
    // A later rectangle goes straight to the open clip.
    player.setDisplayRect(QRect(0, 0, 130, 97));
    QCOMPARE(device->displayRect(), QRect(0, 0, 130, 97));
}

// Supplies main() with an application object, which the QWidget above and the event processing in
// the notification tests need.
QTEST_MAIN(TestMediaPlayer)
#include "tst_mediaplayer.moc"
