// The media player over the real Qt Multimedia device, playing real sound into PulseAudio:
// the kept position on stop, resuming a pause, the rewind at the end, the end notification
// and the media system's errors.
// Needs: PULSE_SERVER (PulseAudio with a null sink).
#include "platform/base/failure.h"
#include "platform/services/mediaplayer.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

#include "demodisc/demo.h"

using platform::MediaMode;
using platform::MediaPlayer;

namespace {

// A mono 16-bit PCM wave file of a soft tone, written as the demo disc's writer writes its sounds.
void writeTone(const QString &path, double seconds)
{
    using demodisc::kSampleRate;
    QVector<qint16> samples(int(seconds * kSampleRate));
    for (int i = 0; i < samples.size(); ++i)
        samples[i] = qint16(4000 * std::sin(i * 2 * M_PI * 440 / kSampleRate));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(demodisc::wavBytes(samples));
}

QString openFailure(const QString &file)
{
    MediaPlayer player;
    player.setFileName(file);
    try {
        player.open();
    } catch (const platform::Failure &failure) {
        return player.isOpen() ? QStringLiteral("open after failure") : failure.message();
    }
    return QString();
}

} // namespace

class TestReelvueMediaDevice : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void stopKeepsThePositionAndPlayGoesOnFromIt();
    void pauseAndPlayResume();
    void endNotifiesAndPlayStartsAgain();
    void filesThatCannotBeOpened();

private:
    QTemporaryDir m_dir;
    QString m_long;
    QString m_short;
};

void TestReelvueMediaDevice::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("PULSE_SERVER"), "the system tests play through PulseAudio");
    QVERIFY(MediaPlayer::waveAudioAvailable());
    QVERIFY(m_dir.isValid());
    m_long = m_dir.filePath(QStringLiteral("long.wav"));
    m_short = m_dir.filePath(QStringLiteral("short.wav"));
    writeTone(m_long, 20.0);
    writeTone(m_short, 1.0);
}

void TestReelvueMediaDevice::stopKeepsThePositionAndPlayGoesOnFromIt()
{
    MediaPlayer player;
    player.setFileName(m_long);
    player.open();
    player.play();
    QTRY_VERIFY_WITH_TIMEOUT(player.position() >= 1200, 10000);
    player.stop();
    const qint64 kept = player.position();
    QCOMPARE(player.mode(), MediaMode::Stopped);
    // Stopped, the position must not move: given this time, a running clip would have.
    QTest::qWait(300);
    QCOMPARE(player.position(), kept);

    player.play();
    QCOMPARE(player.mode(), MediaMode::Playing);
    // Once the back end reports again, it reports from the kept place, not the start.
    QVERIFY(QTest::qWaitFor([&] { return player.position() != kept; }, 10000));
    QVERIFY2(player.position() > kept, qPrintable(QStringLiteral("%1 <= %2").arg(player.position()).arg(kept)));
    player.close();
}

void TestReelvueMediaDevice::pauseAndPlayResume()
{
    MediaPlayer player;
    player.setFileName(m_long);
    player.open();
    player.play();
    QTRY_VERIFY_WITH_TIMEOUT(player.position() >= 800, 10000);
    player.pause();
    const qint64 kept = player.position();
    // Paused, the sound must not move on: given this time, a running clip would have.
    QTest::qWait(500);
    QCOMPARE(player.mode(), MediaMode::Paused);
    QVERIFY(player.device()->position() - kept < 100); // the sound really stopped moving
    player.play();
    QTRY_VERIFY_WITH_TIMEOUT(player.position() >= kept + 300, 10000);
    QVERIFY(player.position() < kept + 5000);
    player.close();
}

void TestReelvueMediaDevice::endNotifiesAndPlayStartsAgain()
{
    MediaPlayer player;
    QSignalSpy notified(&player, &MediaPlayer::notify);
    player.setFileName(m_short);
    player.open();
    player.requestNotify();
    player.play();
    // The request is the play's own: it comes at the end, not at once (the clip lasts 1 s).
    QTest::qWait(200);
    QCOMPARE(notified.count(), 0);
    QVERIFY(notified.wait(10000));
    QCOMPARE(notified.count(), 1);
    QCOMPARE(player.mode(), MediaMode::Stopped);

    player.play(); // at the end: from the start again
    QCOMPARE(player.mode(), MediaMode::Playing);
    QVERIFY(notified.wait(10000));
    QCOMPARE(notified.count(), 2);
    player.close();
}

void TestReelvueMediaDevice::filesThatCannotBeOpened()
{
    QCOMPARE(openFailure(m_dir.filePath(QStringLiteral("missing.wav"))),
             QStringLiteral("Cannot find the specified file. Make sure the path and filename are correct."));
    const QString notMedia = m_dir.filePath(QStringLiteral("notes.avi"));
    QFile file(notMedia);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("These are not moving pictures.\n").repeated(200));
    file.close();
    const QString text = openFailure(notMedia);
    QVERIFY2(!text.isEmpty() && text != QLatin1String("open after failure"), qPrintable(text));
}

QTEST_MAIN(TestReelvueMediaDevice)
#include "tst_reelvue_mediadevice.moc"
