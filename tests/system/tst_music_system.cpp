// The background music through the real Qt Multimedia player into a real PulseAudio null
// sink: the sink's monitor is recorded, and the clip is heard to end and to start again.
// Needs PulseAudio (PULSE_SERVER, default sink with a monitor) as the system services give it.
#include "shell/appstate.h"
#include "shell/music.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <QtMath>

namespace {

constexpr int kRate = 8000;

// A clip of tone then silence, so that every start of the clip is heard as a new onset.
QByteArray toneThenSilenceWav(int toneMs, int silenceMs)
{
    const int toneSamples = kRate * toneMs / 1000, total = toneSamples + kRate * silenceMs / 1000;
    QByteArray pcm(total * 2, '\0');
    for (int i = 0; i < toneSamples; ++i)
        qToLittleEndian<qint16>(qint16(12000 * qSin(2 * M_PI * 440 * i / kRate)), pcm.data() + 2 * i);
    QByteArray wav;
    auto u32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    auto u16 = [&](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    wav.append("RIFF");
    u32(36 + pcm.size());
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    wav.append("data");
    u32(pcm.size());
    return wav + pcm;
}

// Onsets of sound in a recording (s16le mono at kRate): windows of 20 ms whose level rises
// above the threshold after at least 100 ms of quiet.
int countOnsets(const QByteArray &pcm)
{
    const int window = kRate / 50;
    int onsets = 0, quietWindows = 5;
    for (int start = 0; start + window * 2 <= pcm.size(); start += window * 2) {
        double sum = 0;
        for (int i = 0; i < window; ++i) {
            const qint16 s = qFromLittleEndian<qint16>(pcm.constData() + start + 2 * i);
            sum += double(s) * s;
        }
        const bool loud = qSqrt(sum / window) > 1500;
        if (loud && quietWindows >= 5)
            ++onsets;
        quietWindows = loud ? 0 : quietWindows + 1;
    }
    return onsets;
}

// The level of every 100 ms as one digit (0 quiet .. 9 loud), for the failure message.
QString levelProfile(const QByteArray &pcm)
{
    QString out;
    const int window = kRate / 10;
    for (int start = 0; start + window * 2 <= pcm.size(); start += window * 2) {
        double sum = 0;
        for (int i = 0; i < window; ++i) {
            const qint16 s = qFromLittleEndian<qint16>(pcm.constData() + start + 2 * i);
            sum += double(s) * s;
        }
        out += QString::number(qMin(9, int(qSqrt(sum / window) / 1000)));
    }
    return out;
}

} // namespace

class TestMusicSystem : public QObject {
    Q_OBJECT
private slots:
    void theClipIsHeardToEndAndStartAgain()
    {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            QSKIP("needs the PulseAudio service of the system tests (PULSE_SERVER)");
        QTemporaryDir disc;
        QVERIFY(QDir(disc.path()).mkpath(QStringLiteral("Sounds")));
        QFile wav(disc.path() + QStringLiteral("/Sounds/Cat.wav"));
        QVERIFY(wav.open(QIODevice::WriteOnly));
        wav.write(toneThenSilenceWav(400, 500));
        wav.close();

        shell::resetAppState();
        shell::appState().AppDir = disc.path();
        shell::appState().WaveAudioAvailable = platform::MediaPlayer::waveAudioAvailable();
        QVERIFY2(shell::appState().WaveAudioAvailable, "no audio output through PulseAudio");

        // Listen to what reaches the default sink.
        QProcess recorder;
        recorder.start(QStringLiteral("parec"),
                       {QStringLiteral("--device=@DEFAULT_MONITOR@"), QStringLiteral("--format=s16le"),
                        QStringLiteral("--rate=%1").arg(kRate), QStringLiteral("--channels=1"),
                        QStringLiteral("--latency-msec=20")});
        QVERIFY(recorder.waitForStarted(5000));

        shell::BackgroundMusic music;
        int loops = 0;
        connect(&music, &shell::BackgroundMusic::notify, &music, [&] {
            const bool finished = music.WPlayer().mode() == platform::MediaMode::Stopped;
            music.WPlayerNotify();
            if (finished)
                ++loops;
        });
        music.start();
        QTRY_VERIFY_WITH_TIMEOUT(loops >= 2, 10000);
        // The restart after the second end reaches the sink's monitor as the third onset.
        QByteArray heard;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         heard += recorder.readAllStandardOutput();
                         return countOnsets(heard) >= 3;
                     },
                     5000),
                 qPrintable(QStringLiteral("heard %1 starts: %2").arg(countOnsets(heard)).arg(levelProfile(heard))));
        QCOMPARE(music.WPlayer().mode(), platform::MediaMode::Playing);
        music.FormClose();
        recorder.terminate();
        QVERIFY(recorder.waitForFinished(5000));
        heard += recorder.readAllStandardOutput();
        QVERIFY2(heard.size() > kRate, "nothing was recorded from the sink's monitor");
        // The first play and at least two restarts after the clip's end.
        QVERIFY2(countOnsets(heard) >= 3,
                 qPrintable(QStringLiteral("heard %1 starts: %2").arg(countOnsets(heard)).arg(levelProfile(heard))));
    }
};

QTEST_MAIN(TestMusicSystem)
#include "tst_music_system.moc"
