// bench_drive IMAGE [RUNS]: the disc image's start script, read from the image through the
// throttled drive (throttled_drive beside this program), once at a 24x CD drive's pace and once
// at the hard disk's: for the title window's first paint, the menu answering the click on the
// language picture, and the clip's first picture, what had been read from the image by then
// (bytes, seeks), the drive time that models (3.6 MB/s and 90 ms a seek) and the measured time
// since the start script was started. The page cache is dropped before each start (as root),
// so every start reads from the drive as a first start from a new disc does. Run by
// bench_drive.sh, which provides the X server and the sound server.
#include "common/visitor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

struct Mark {
    double megabytes = 0;
    long long seeks = 0;
    double modelledS = 0;
    double measuredS = 0;
};

struct Drive {
    const char *name;
    const char *bytesPerSecond;
    const char *seekMs;
};

const Drive kDrives[] = {{"24x CD drive (3.6 MB/s, 90 ms a seek)", "3600000", "90"},
                         {"hard disk (no delay)", "0", "0"}};
const char *const kEvents[] = {"title window drawn", "menu answers a click", "clip's first picture"};

Mark mark(const QString &drive, const QElapsedTimer &clock)
{
    QFile counters(drive + "/counters");
    counters.open(QIODevice::ReadOnly);
    const QList<QByteArray> cells = counters.readAll().simplified().split(' ');
    Mark m;
    m.megabytes = cells.value(0).toDouble() / 1e6;
    m.seeks = cells.value(1).toLongLong();
    m.modelledS = cells.value(2).toDouble() / 1000;
    m.measuredS = double(clock.nsecsElapsed()) / 1e9;
    return m;
}

class Run : public Visitor {
public:
    // One start from a fresh mount; the marks of the events reached.
    QList<Mark> start(const QString &image, const Drive &drive, const QString &work)
    {
        QList<Mark> marks;
        const QString mountDrive = work + "/drive", mountDisc = work + "/cdrom";
        QDir().mkpath(mountDrive);
        QDir().mkpath(mountDisc);
        ::sync();
        QFile drop("/proc/sys/vm/drop_caches");
        if (!drop.open(QIODevice::WriteOnly) || drop.write("3\n") != 2)
            fprintf(stderr, "bench_drive: the page cache could not be dropped (not root?): later starts read less\n");
        drop.close();
        QProcess throttle;
        throttle.start(QCoreApplication::applicationDirPath() + "/throttled_drive",
                       {image, mountDrive, drive.bytesPerSecond, drive.seekMs});
        if (!QTest::qWaitFor([&] { return QFileInfo::exists(mountDrive + "/disc.iso"); }, 10000))
            return marks;
        run("fuseiso", {mountDrive + "/disc.iso", mountDisc});
        if (!QTest::qWaitFor([&] { return QFileInfo::exists(mountDisc + "/start.sh"); }, 10000))
            return marks;

        m_trace = work + "/trace";
        m_traceSeen = 0;
        QFile::remove(m_trace);
        const QString painted = work + "/painted";
        QFile::remove(painted);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KT_TRACE", m_trace);
        env.insert("KT_FIRST_PAINT_FILE", painted);
        env.insert("KT_FRAME_TRACE", "1");
        env.insert("TMPDIR", work);
        QProcess app;
        app.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        app.start("sh", {mountDisc + "/start.sh"});
        bool pictured = false;
        QObject::connect(&app, &QProcess::readyReadStandardError,
                         [&] { pictured = pictured || app.readAllStandardError().contains("frames shown: 1\n"); });
        if (QTest::qWaitFor([&] { return QFileInfo::exists(painted); }, 120000)) {
            marks << mark(mountDrive, clock);
            if (waitTitle(120000)) {
                clickAt(m_title + QPoint(47, 337));
                Window menu;
                if (waitWindow(QSize(690, 499), &menu, 120000)) {
                    marks << mark(mountDrive, clock);
                    m_menu = menu.geometry.topLeft();
                    QTest::qWait(1500); // the keys are drawn a second after the menu shows
                    if (openPage(keys::venue, "pagVorsalindRus")) {
                        clickKey(keys::column(374));
                        if (QTest::qWaitFor([&] { return pictured; }, 120000))
                            marks << mark(mountDrive, clock);
                    }
                }
            }
        }
        // The catalogue, started by the script, may be waiting on the drive when it is told to
        // end: the drive is unmounted only once nothing of the start holds it.
        app.kill();
        app.waitForFinished(5000);
        if (!QTest::qWaitFor(
                [this] {
                    endProcessesOfTrace();
                    return processesOfTrace().isEmpty();
                },
                30000))
            fprintf(stderr, "bench_drive: a process of the start did not end; the drive stays mounted\n");
        QTest::qWait(500);
        run("fusermount", {"-u", mountDisc});
        run("fusermount", {"-u", mountDrive});
        throttle.waitForFinished(10000);
        return marks;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        fprintf(stderr, "usage: bench_drive IMAGE [RUNS]\n");
        return 2;
    }
    const QString image = QFileInfo(args[1]).absoluteFilePath();
    const int runs = args.value(2, "3").toInt();
    QTemporaryDir work;
    printf("%s: %.1f MB\n", qPrintable(image), double(QFileInfo(image).size()) / 1e6);
    for (const Drive &drive : kDrives) {
        QList<QList<Mark>> all;
        for (int r = 0; r < runs; ++r) {
            Run run;
            all << run.start(image, drive, work.path());
        }
        printf("\n%s, median of %d starts\n", drive.name, runs);
        printf("%-24s %9s %6s %10s %10s\n", "event", "read MB", "seeks", "drive s", "measured s");
        for (int e = 0; e < 3; ++e) {
            QList<Mark> marks;
            for (const QList<Mark> &r : std::as_const(all))
                if (r.size() > e)
                    marks << r[e];
            if (marks.isEmpty()) {
                printf("%-24s not reached\n", kEvents[e]);
                continue;
            }
            std::sort(marks.begin(), marks.end(),
                      [](const Mark &a, const Mark &b) { return a.measuredS < b.measuredS; });
            const Mark &m = marks[marks.size() / 2];
            printf("%-24s %9.1f %6lld %10.2f %10.2f\n", kEvents[e], m.megabytes, m.seeks, m.modelledS, m.measuredS);
        }
    }
    return 0;
}
