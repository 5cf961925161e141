// The background music's state machine, row by row, against the media player over a scripted
// device (time stands still until a step lets the clip run).
#include "../common/scripted_media_device.h"
#include "platform/base/failure.h"
#include "shell/appstate.h"
#include "shell/music.h"

#include <QTest>

using platform::MediaMode;
using shell::appState;

namespace {

// Gives the mode as text so that a failed comparison in stateTable() shows a readable word. Modes
// without a case of their own become "other", which matches no row of the table.
const char *modeName(MediaMode m)
{
    switch (m) {
    case MediaMode::NotReady: return "not ready";
    case MediaMode::Stopped: return "stopped";
    case MediaMode::Playing: return "playing";
    case MediaMode::Paused: return "paused";
    default: return "other";
    }
}

} // namespace

// Each test builds its own player and device, but appState() is shared by them all, so the tests
// that depend on it reset it first. The raw device pointer is kept beside the player to move the
// clip and read the command log.
class TestMusic : public QObject {
    Q_OBJECT

    testing::ScriptedMediaDevice *device = nullptr;
    std::unique_ptr<shell::BackgroundMusic> music;

    // Runs the queued notifications the way the title window does.
    void settle()
    {
        // Queued calls run only while events are processed. The second pass is for notifications
        // queued as a result of the first.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    void startMusic(bool waveAudio = true)
    {
        // The reset goes first, so that flags left by the previous row are gone and the values set
        // below survive.
        shell::resetAppState();
        appState().AppDir = QStringLiteral("/disc");
        appState().WaveAudioAvailable = waveAudio;
        // The clip length is what a clip that runs out without looping reports as its position:
        // the lone-play row expects 10000.
        device = new testing::ScriptedMediaDevice(10000);
        music = std::make_unique<shell::BackgroundMusic>(device);
        // Connected before start(), so that a notification caused by the very first play command
        // is handled too. With the player as context object, the connection ends when the player
        // is destroyed.
        connect(music.get(), &shell::BackgroundMusic::notify, music.get(), [this] { music->WPlayerNotify(); });
        music->start();
        settle();
    }

    // One step of a script: what the visitor, the clip or the video player does.
    void step(const QString &s)
    {
        // A step is a verb, and "run" also needs a distance after one space. w[1] is read without
        // a check, so a "run" without its number would index past the list.
        const QStringList w = s.split(QLatin1Char(' '));
        if (w[0] == QLatin1String("run"))
            device->advance(w[1].toLongLong());
        else if (w[0] == QLatin1String("end"))
            device->runToEnd();
        else if (w[0] == QLatin1String("sound"))
            music->ToggleMusic();
        else if (w[0] == QLatin1String("video")) { // the venue page's video key
            // The flag is set by the step itself, before the player is told to stop. Rows with
            // "notice" expect WMUser() to have cleared it again.
            appState().VideoPlaying = true;
            music->stopForVideo();
        } else if (w[0] == QLatin1String("notice"))
            music->WMUser();
        else if (w[0] == QLatin1String("close"))
            music->FormClose();
        else
            QFAIL(qPrintable(QStringLiteral("unknown step ") + s));
        // Settling after each step lets the end of the clip be handled before the next one. In
        // "end|run 2500" the clip has to be restarted before it can advance.
        settle();
    }

private slots:
    void startsTheClipFromItsBeginning()
    {
        startMusic();
        QCOMPARE(device->openedFile(), QStringLiteral("/disc/Sounds/Cat.wav"));
        QCOMPARE(music->WPlayer().mode(), MediaMode::Playing);
        QVERIFY(device->isPlaying());
        QCOMPARE(device->position(), qint64(0));
    }

    // Steps in a script are separated by "|" and run from left to right, starting with the clip
    // playing at 0. The other columns describe the state after the last step.
    void stateTable_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<qint64>("position"); // where the clip stands (-1: do not care)
        QTest::addColumn<bool>("musicPaused");
        QTest::addColumn<bool>("videoPlaying");
        QTest::addColumn<int>("stops"); // stop commands the device received

        QTest::newRow("playing, clip ends: again from the beginning") << "run 3000|end"
                                                                      << "playing" << qint64(0) << false << false << 0;
        // The position restarts at each end: 0, then 2500, then 0 again, then 700. Looping sends
        // no stop command, hence the count of 0.
        QTest::newRow("clip ends twice: loops each time") << "end|run 2500|end|run 700"
                                                          << "playing" << qint64(700) << false << false << 0;
        QTest::newRow("playing, sound key: paused") << "run 3000|sound"
                                                    << "paused" << qint64(3000) << true << false << 0;
        QTest::newRow("playing, video key: stopped for video, position kept")
            << "run 3000|video"
            << "stopped" << qint64(3000) << false << true << 1;
        QTest::newRow("stopped for video, time passes: it stays where it stopped")
            << "run 3000|video|run 5000"
            << "stopped" << qint64(3000) << false << true << 1;
        QTest::newRow("paused, sound key: plays from the paused place")
            << "run 3000|sound|sound|run 500"
            << "playing" << qint64(3500) << false << false << 0;
        // The clip is already paused, so the video key adds no stop, and MusicPaused stays set to
        // keep the later close notice from resuming it.
        QTest::newRow("paused, video key: no stop") << "run 3000|sound|video"
                                                    << "paused" << qint64(3000) << true << true << 0;
        QTest::newRow("paused, close notice: stays paused") << "run 3000|sound|video|notice"
                                                            << "paused" << qint64(3000) << true << false << 0;
        QTest::newRow("sound key, video key, close notice, sound key: plays on")
            << "run 3000|sound|video|notice|sound"
            << "playing" << qint64(3000) << false << false << 0;
        QTest::newRow("stopped for video, close notice: plays on from the stop")
            << "run 3000|video|notice"
            << "playing" << qint64(3000) << false << false << 1;
        // 3000 + 1000 + 1000 = 5000. A second notice that restarted the clip from the beginning
        // would leave it at 1000.
        QTest::newRow("two close notices in a row: the second leaves it playing")
            << "run 3000|video|notice|run 1000|notice|run 1000"
            << "playing" << qint64(5000) << false << false << 1;
        QTest::newRow("stopped for video, sound key: plays from the stop while the video runs")
            << "run 3000|video|sound"
            << "playing" << qint64(3000) << false << true << 1;
        // VideoPlaying is still true when the clip ends, so it stays at 10000 instead of looping
        // as in the first row.
        QTest::newRow("sound-key restart during the video plays once and does not loop")
            << "run 3000|video|sound|end"
            << "stopped" << qint64(10000) << false << true << 1;
        // A position of 400 shows a start from 0, not a resume from the end at 10000.
        QTest::newRow("after the lone play, the close notice starts it again from the beginning")
            << "run 3000|video|sound|end|notice|run 400"
            << "playing" << qint64(400) << false << false << 1;
        QTest::newRow("title window closes: stopped and closed") << "run 3000|close"
                                                                 << "not ready" << qint64(-1) << false << false << 1;
        // Closing still sends one stop for a paused clip, and MusicPaused keeps its value.
        QTest::newRow("title window closes while paused") << "run 3000|sound|close"
                                                          << "not ready" << qint64(-1) << true << false << 1;
    }

    void stateTable()
    {
        QFETCH(QString, script);
        QFETCH(QString, mode);
        QFETCH(qint64, position);
        QFETCH(bool, musicPaused);
        QFETCH(bool, videoPlaying);
        QFETCH(int, stops);

        startMusic();
        for (const QString &s : script.split(QLatin1Char('|'))) {
            step(s);
            // QFAIL inside step() only returns from step(), so the loop has to check for the
            // failure and leave by itself.
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(QString::fromLatin1(modeName(music->WPlayer().mode())), mode);
        // The player's mode and the device's own state are checked separately, so one cannot drift
        // from the other unnoticed.
        if (mode == QLatin1String("playing"))
            QVERIFY(device->isPlaying());
        else
            QVERIFY(!device->isPlaying());
        if (position >= 0)
            QCOMPARE(music->WPlayer().position(), position);
        QCOMPARE(appState().MusicPaused, musicPaused);
        QCOMPARE(appState().VideoPlaying, videoPlaying);
        // The count covers the whole run since startMusic(), not just the last step.
        QCOMPARE(device->count(QStringLiteral("stop")), stops);
        if (mode == QLatin1String("not ready")) {
            QVERIFY(!device->isOpen());
            // With the one stop counted above, close being last proves the order: stop, then
            // close.
            QCOMPARE(device->commands().last(), QStringLiteral("close"));
        }
    }

    void withoutWaveAudioNothingPlaysAndTheSoundKeyDoesNothing()
    {
        startMusic(false);
        // Not even an open is sent, so the device stays untouched from the start.
        QVERIFY(device->commands().isEmpty());
        music->ToggleMusic();
        music->WMUser();
        music->FormClose();
        settle();
        QVERIFY(device->commands().isEmpty());
        QVERIFY(!appState().MusicPaused);
    }

    void unopenableMusicFileReportsAndSkipsThePlayer()
    {
        // Set up by hand instead of through startMusic(), because the exception from start() has
        // to be caught here.
        shell::resetAppState();
        appState().AppDir = QStringLiteral("/disc");
        appState().WaveAudioAvailable = true;
        device = new testing::ScriptedMediaDevice;
        device->failNextOpen(QStringLiteral("The specified file cannot be played on the specified MCI device"));
        music = std::make_unique<shell::BackgroundMusic>(device);
        try {
            music->start();
            QFAIL("opening the missing clip did not fail");
        } catch (const platform::Failure &f) {
            QCOMPARE(f.message(), QStringLiteral("The specified file cannot be played on the specified MCI device"));
        }
        // The failed open does not turn wave audio off. That is why the sound key below still
        // reaches the player and throws, unlike in the test without wave audio.
        QVERIFY(appState().WaveAudioAvailable);
        // The sound key reports that no device is open and changes nothing.
        appState().MusicPaused = true;
        try {
            music->ToggleMusic();
            QFAIL("the sound key did not report the missing device");
        } catch (const platform::Failure &f) {
            QCOMPARE(f.message(), QStringLiteral("No MCI device open"));
        }
        // The flag was set to true beforehand, so a ToggleMusic() that cleared it before failing
        // would be caught here.
        QVERIFY(appState().MusicPaused);
        appState().MusicPaused = false;
        appState().VideoPlaying = true;
        // With no device open, these three calls must pass without throwing, and VideoPlaying must
        // still end up cleared.
        music->stopForVideo();
        music->WMUser();
        music->FormClose();
        QVERIFY(!appState().VideoPlaying);
        QCOMPARE(device->commands().size(), 1); // only the failed open
    }

    void failedFontCheckLeavesThePlayerAlone()
    {
        startMusic();
        appState().FontCheckFailed = true;
        // Starting the music has already logged commands, so the log is emptied to show only what
        // FormClose() sends. With FontCheckFailed set that is neither a stop nor a close.
        device->clearCommands();
        music->FormClose();
        QVERIFY(device->commands().isEmpty());
    }
};

// The guiless main creates a QCoreApplication, which is enough for the event processing in
// settle() and needs no display.
QTEST_GUILESS_MAIN(TestMusic)
#include "tst_music.moc"
