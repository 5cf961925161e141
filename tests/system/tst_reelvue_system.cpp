// The real Reelvue program on the real X display, decoder and sound server: it plays the demo
// disc's clip from the root of a volume of its own, its frames reach the panel, it closes by
// itself and tells the catalogue's title window once; a second copy ends at once.
// Needs: DISPLAY (Xvfb), PULSE_SERVER (PulseAudio with a null sink), root for a private mount
// namespace (unshare -m) in which the demo folder is bind-mounted onto itself.
#include "platform/services/closenotice.h"

#include "../common/run_program.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kClipEndsWithinMs = 60000;

// One run of the player, its standard error collected as it comes.
class PlayerRun : public QObject {
public:
    QProcess process;
    QString errors;

    explicit PlayerRun(QObject *parent = nullptr) : QObject(parent)
    {
        connect(&process, &QProcess::readyReadStandardError, this,
                [this] { errors += QString::fromLocal8Bit(process.readAllStandardError()); });
    }
    ~PlayerRun() override
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    // The highest "frames shown" count written so far.
    int framesShown() const
    {
        int most = 0;
        static const QRegularExpression line(QStringLiteral("frames shown: (\\d+)"));
        for (auto it = line.globalMatch(errors); it.hasNext();)
            most = qMax(most, it.next().captured(1).toInt());
        return most;
    }
    bool waitForFrames(int frames)
    {
        return QTest::qWaitFor([&] { return framesShown() >= frames || process.state() == QProcess::NotRunning; },
                               kClipEndsWithinMs)
               && framesShown() >= frames;
    }
    bool waitForEnd(int ms = kClipEndsWithinMs)
    {
        return QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, ms);
    }
};

// The player's window: titled "Reelvue" for the visitor, and of the player's fixed size (its
// error boxes may carry the same title).
bool isPlayerWindow(const QString &id)
{
    const QString geometry = run(QStringLiteral("xdotool"), {"getwindowgeometry", "--shell", id});
    return geometry.contains(QLatin1String("WIDTH=272")) && geometry.contains(QLatin1String("HEIGHT=224"));
}

// The visible player windows.
QStringList playerWindows()
{
    QStringList windows;
    const QStringList named = run(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", "^Reelvue$"})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &id : named) {
        if (isPlayerWindow(id))
            windows << id;
    }
    return windows;
}

QPoint windowPlace(const QString &id)
{
    const QString geometry = run(QStringLiteral("xdotool"), {"getwindowgeometry", "--shell", id});
    return {QRegularExpression("X=(\\d+)").match(geometry).captured(1).toInt(),
            QRegularExpression("Y=(\\d+)").match(geometry).captured(1).toInt()};
}

// A real click of the mouse on the player's Stop button.
void clickStop(const QString &playerWindow)
{
    const QPoint stop = windowPlace(playerWindow) + QPoint(6 + 8, 204 + 8);
    QProcess::execute(QStringLiteral("xdotool"),
                      {"mousemove", QString::number(stop.x()), QString::number(stop.y()), "click", "1"});
}

// Waits for the error box of the program with this process id (its only window besides the
// player's own) and answers OK.
QString dismissErrorBox(qint64 pid)
{
    QString box;
    auto findBox = [&] {
        const QStringList windows =
            run(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--pid", QString::number(pid)})
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &id : windows) {
            if (!isPlayerWindow(id))
                box = id;
        }
        return !box.isEmpty();
    };
    if (!QTest::qWaitFor(findBox, 15000))
        return {};
    QProcess::execute(QStringLiteral("xdotool"), {"windowfocus", "--sync", box});
    QProcess::execute(QStringLiteral("xdotool"), {"key", "Return"});
    return box;
}

} // namespace

class TestReelvueSystem : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void playsTheClipToItsEndAndPostsOneNotice();
    void secondCopyEndsAtOnceAndTheFirstKeepsPlaying();
    void noArgumentPostsOneNotice();
    void stopPostsTwoNotices();
    void missingClipShowsTheErrorAndStopCloses();
    void withoutItsMediaBackendTheClipFailsWithTheReason();

private:
    // Starts the player (Reelvue unless program names another copy) in folder below the demo
    // disc, the disc mounted as its own volume.
    void startOnDisc(PlayerRun &run, const QString &folder, const QStringList &args, const QString &program = {},
                     const QString &trace = {});
    int settleNotices(int expected);

    QTemporaryDir m_work;
    QString m_disc;
    QString m_player = QStringLiteral(KT_BIN_DIR "/Reelvue");
    std::unique_ptr<platform::NoticeReceiver> m_title;
    std::unique_ptr<QSignalSpy> m_notices;
};

void TestReelvueSystem::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "the system tests run on an X display");
    QVERIFY2(!qEnvironmentVariableIsEmpty("PULSE_SERVER"), "the system tests play through PulseAudio");
    QVERIFY(QFileInfo(m_player).isExecutable());
    QVERIFY(m_work.isValid());
    // The title window's socket and the player's lock in a runtime folder of this test alone,
    // so that a catalogue of another test never takes the notices.
    const QString runtime = m_work.filePath(QStringLiteral("run"));
    QVERIFY(QDir().mkpath(runtime));
    QFile(runtime).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));

    m_disc = m_work.filePath(QStringLiteral("disc"));
    QProcess demo;
    demo.start(QStringLiteral(KT_BIN_DIR "/disctool"), {QStringLiteral("demo"), m_disc});
    QVERIFY(demo.waitForFinished(120000));
    QCOMPARE(demo.exitCode(), 0);
    QVERIFY(QFileInfo(m_disc + QStringLiteral("/video/Intro.avi")).isFile());

    m_title = std::make_unique<platform::NoticeReceiver>(QStringLiteral("TfmTitle"), QStringLiteral("fmTitle"));
    QVERIFY(m_title->isListening());
    m_notices = std::make_unique<QSignalSpy>(m_title.get(), &platform::NoticeReceiver::wmUser);
}

void TestReelvueSystem::startOnDisc(PlayerRun &run, const QString &folder, const QStringList &args,
                                    const QString &program, const QString &trace)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KT_FRAME_TRACE"), QStringLiteral("10"));
    if (!trace.isEmpty())
        env.insert(QStringLiteral("KT_TRACE"), trace);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    run.process.setProcessEnvironment(env);
    // In a mount namespace of its own (unshare and the shell exec the player, which keeps
    // their process id), the demo folder bind-mounted onto itself is a volume
    // whose root holds "video", as on a disc; the mount ends with the player.
    QStringList shellArgs = {QStringLiteral("-m"),
                             QStringLiteral("--propagation"),
                             QStringLiteral("private"),
                             QStringLiteral("sh"),
                             QStringLiteral("-c"),
                             QStringLiteral("mount --bind \"$1\" \"$1\" && cd \"$1/$2\" && shift 2 && exec \"$@\""),
                             QStringLiteral("sh"),
                             m_disc,
                             folder,
                             program.isEmpty() ? m_player : program};
    run.process.start(QStringLiteral("unshare"), shellArgs + args);
    QVERIFY2(run.process.waitForStarted(10000), qPrintable(run.process.errorString()));
}

// The notices read once the expected number has come, and a further one would have come with
// them: the player posts them before it ends, so a notice too many is already on its way.
// Fewer than expected after the wait: the count says so to the caller's comparison.
int TestReelvueSystem::settleNotices(int expected)
{
    if (QTest::qWaitFor([&] { return m_notices->count() >= expected; }, 5000))
        QTest::qWait(200); // proves that no further notice follows
    const int count = int(m_notices->count());
    m_notices->clear();
    return count;
}

void TestReelvueSystem::playsTheClipToItsEndAndPostsOneNotice()
{
    PlayerRun player;
    // Started in a folder below the volume root, with the clip's name in another letter case.
    startOnDisc(player, QStringLiteral("Images"), {QStringLiteral("INTRO.avi")});
    QVERIFY2(player.waitForFrames(20), qPrintable(player.errors));

    // The window is where the frames go: a screenshot of the display shows the clip in the
    // panel, not the panel's white.
    const QStringList windows = playerWindows();
    QCOMPARE(windows.size(), 1);
    const QString shot = m_work.filePath(QStringLiteral("screen.png"));
    QCOMPARE(QProcess::execute(QStringLiteral("import"), {"-window", "root", shot}), 0);
    const QString geometry = run(QStringLiteral("xdotool"), {"getwindowgeometry", "--shell", windows.constFirst()});
    QVERIFY(geometry.contains("WIDTH=272") && geometry.contains("HEIGHT=224"));
    const QPoint place = windowPlace(windows.constFirst());
    const QImage panel = QImage(shot).copy(place.x() + 6, place.y() + 6, 260, 195);
    QSet<QRgb> colours;
    int white = 0;
    for (int py = 0; py < panel.height(); py += 3) {
        for (int px = 0; px < panel.width(); px += 3) {
            colours.insert(panel.pixel(px, py));
            white += panel.pixel(px, py) == qRgb(255, 255, 255);
        }
    }
    QVERIFY2(colours.size() > 20, qPrintable(QString::number(colours.size())));
    QVERIFY(white < panel.width() * panel.height() / 9 / 2);

    // Its sound plays through the sound server.
    QVERIFY(run(QStringLiteral("pactl"), {"list", "sink-inputs"}).contains(QLatin1String("Reelvue")));

    QVERIFY2(player.waitForEnd(), "the player did not close at the end of the clip");
    QCOMPARE(player.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(player.process.exitCode(), 0);
    // An 8-second clip at 15 frames a second: most of its frames were shown.
    QVERIFY2(player.framesShown() >= 90, qPrintable(player.errors));
    QCOMPARE(settleNotices(1), 1);
}

void TestReelvueSystem::secondCopyEndsAtOnceAndTheFirstKeepsPlaying()
{
    PlayerRun first;
    startOnDisc(first, QString(), {QStringLiteral("Intro.avi")});
    QVERIFY2(first.waitForFrames(20), qPrintable(first.errors));

    PlayerRun second;
    startOnDisc(second, QString(), {QStringLiteral("Intro.avi")});
    QVERIFY2(second.waitForEnd(10000), "a second copy kept running");
    QCOMPARE(second.process.exitCode(), 0);
    QCOMPARE(second.framesShown(), 0);
    QCOMPARE(settleNotices(0), 0);
    QCOMPARE(playerWindows().size(), 1);

    QVERIFY(first.process.state() == QProcess::Running);
    const int framesBefore = first.framesShown();
    QVERIFY2(first.waitForFrames(framesBefore + 20), qPrintable(first.errors));
    QVERIFY(first.waitForEnd());
    QCOMPARE(first.process.exitCode(), 0);
    QCOMPARE(settleNotices(1), 1);
}

void TestReelvueSystem::noArgumentPostsOneNotice()
{
    PlayerRun player;
    startOnDisc(player, QString(), {});
    QVERIFY2(player.waitForEnd(15000), "the player without a clip did not end");
    QCOMPARE(player.process.exitCode(), 0);
    QCOMPARE(player.framesShown(), 0);
    QCOMPARE(settleNotices(1), 1);
}

void TestReelvueSystem::stopPostsTwoNotices()
{
    PlayerRun player;
    startOnDisc(player, QString(), {QStringLiteral("Intro.avi")});
    QVERIFY2(player.waitForFrames(10), qPrintable(player.errors));
    const QStringList windows = playerWindows();
    QCOMPARE(windows.size(), 1);
    clickStop(windows.constFirst());
    QVERIFY2(player.waitForEnd(10000), "Stop did not end the player");
    QCOMPARE(player.process.exitCode(), 0);
    QCOMPARE(settleNotices(2), 2);
}

void TestReelvueSystem::missingClipShowsTheErrorAndStopCloses()
{
    PlayerRun player;
    startOnDisc(player, QString(), {QStringLiteral("Missing.avi")});
    QVERIFY2(!dismissErrorBox(player.process.processId()).isEmpty(), "no error box for a missing clip");
    // The window stays, with its empty panel; the box can come up before the window is mapped,
    // so on a busy machine the window may show a moment after the box has gone.
    QStringList windows;
    QVERIFY(QTest::qWaitFor([&] { return !(windows = playerWindows()).isEmpty(); }, 10000));
    QCOMPARE(windows.size(), 1);
    QCOMPARE(player.process.state(), QProcess::Running);

    clickStop(windows.constFirst());
    // The stop of a clip that is not open is reported, and the program waits for the box.
    QVERIFY2(!dismissErrorBox(player.process.processId()).isEmpty(), "no error box for the stop");
    QVERIFY2(player.waitForEnd(10000), "the player did not end after the error box");
    QCOMPARE(player.process.exitCode(), 0);
    QCOMPARE(player.framesShown(), 0);
    QCOMPARE(settleNotices(1), 1);
}

// A copy of the player without the media back end beside it (nor where an installation puts
// it): the clip cannot be opened, and the box says why instead of the program ending.
void TestReelvueSystem::withoutItsMediaBackendTheClipFailsWithTheReason()
{
    const QString alone = m_work.filePath(QStringLiteral("alone/bin/Reelvue"));
    QVERIFY(QDir().mkpath(QFileInfo(alone).path()));
    QVERIFY(QFile::copy(m_player, alone));
    const QString trace = m_work.filePath(QStringLiteral("alone.trace"));
    PlayerRun player;
    startOnDisc(player, QString(), {QStringLiteral("Intro.avi")}, alone, trace);
    QVERIFY2(!dismissErrorBox(player.process.processId()).isEmpty(), "no error box without the media back end");
    QFile log(trace);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    QVERIFY2(logged.contains(QLatin1String("The media back end kt_qtmedia.so is not installed")), qPrintable(logged));
    QCOMPARE(player.process.state(), QProcess::Running);
    QCOMPARE(player.framesShown(), 0);
    player.process.kill();
    QVERIFY(player.waitForEnd(10000));
    settleNotices(0);
}

QTEST_MAIN(TestReelvueSystem)
#include "tst_reelvue_system.moc"
