// bench_metafile [--timeout SECONDS] [--only WORDS]: draws the hostile metafiles of
// tests/common/metafiles.h and a few ordinary ones as logos, each in a process of its own, and
// reports the time of the drawing (elapsed, and the processor time of the process, which a
// shared machine changes less) and the peak memory of the process beside the file's size.
// bench/README.md has the figures.
#include "content/logopicture.h"
#include "../tests/common/metafiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Measures the logo decoder on one metafile per child process, so that a crash, a hang or a memory
// peak stays with the file that caused it. For each case main writes the bytes to a temporary file
// and starts this same program again with --play; playOne decodes the file there and prints one
// line into a pipe. The parent polls the child, kills it at the time limit, and joins that line
// with the resource usage the system reports. The line printed by playOne and the sscanf in main
// must keep the same four fields.
struct Case {
    QString name;
    QString file; // the logo's name: its extension chooses the player
    QByteArray bytes;
};

// An ordinary drawing: boxes with outlines and captions joined by arrows, as a diagram
// program writes it, repeated rows times.
QByteArray diagramWmf(int rows)
{
    // The font takes object slot 0 for the whole drawing. Pen and brush take slots 1 and 2 and are
    // removed after each box, which frees the same numbers for the next one.
    testmeta::Wmf w;
    w.mapMode(8).window(0, 0, 2000, 300 * rows); // as RichEdit writes it, with a placeable header
    w.font(-60, "Arial").select(0).textAlign(6 | 24).bkMode(1);
    for (int row = 0; row < rows; ++row) {
        const int y = row * 300 + 50;
        for (int box = 0; box < 4; ++box) {
            const int x = box * 500 + 20;
            w.pen(0, 8, testmeta::kBlack).brush(0, 0xE0C080 + box * 0x101010).select(1).select(2);
            w.roundRect(x, y, x + 360, y + 200, 40, 40);
            w.textOut(x + 180, y + 120, "Step " + QByteArray::number(row * 4 + box + 1));
            w.moveTo(x + 360, y + 100).lineTo(x + 500, y + 100);
            // The arrow's tip lies where the next box begins: box 1 spans x 520 to 880 and its
            // arrow ends at 1020, the left edge of box 2.
            w.polygon({{x + 500, y + 100}, {x + 470, y + 85}, {x + 470, y + 115}});
            w.remove(1).remove(2);
        }
    }
    return w.bytes(QRect(0, 0, 2000, 300 * rows), 192);
}

// The same diagram at half the coordinates, with object numbers given explicitly and each box
// drawn as a path that is filled and outlined.
QByteArray diagramEmf(int rows)
{
    testmeta::Emf e;
    e.font(1, -30, QStringLiteral("Arial")).select(1).textAlign(6 | 24).bkMode(1);
    for (int row = 0; row < rows; ++row) {
        const int y = row * 150 + 25;
        for (int box = 0; box < 4; ++box) {
            const int x = box * 250 + 10;
            e.extPen(2, 0x10000, 4, testmeta::kBlack).brush(3, 0, 0xE0C080 + box * 0x101010).select(2).select(3);
            e.beginPath().rectangle(x, y, x + 180, y + 100).endPath().strokeAndFillPath();
            e.text({x + 90, y + 60}, QStringLiteral("Step %1").arg(row * 4 + box + 1));
            e.moveTo(x + 180, y + 50).lineTo(x + 250, y + 50);
            e.polygon({{x + 250, y + 50}, {x + 235, y + 42}, {x + 235, y + 58}});
            // Other objects are selected in place of pen 2 and brush 3 first, so neither is
            // removed while in use.
            e.select(0x80000007).select(0x80000000).remove(2).remove(3);
        }
    }
    return e.bytesAt96({1000, 150 * rows});
}

QList<Case> cases()
{
    QList<Case> all;
    all.append({"ordinary: small WMF", "small.wmf", testmeta::wmf(true, 96)});
    all.append({"ordinary: small EMF", "small.emf", testmeta::emf()});
    all.append({"ordinary: diagram WMF, 40 boxes", "diagram.wmf", diagramWmf(10)});
    all.append({"ordinary: diagram EMF, 40 boxes", "diagram.emf", diagramEmf(10)});
    // An EMF file starts with a header record of type 1, stored in four bytes. The length 4 must
    // be given: without it the text would end at its first zero byte, and a WMF that starts with a
    // single 1 byte would match too.
    for (const testmeta::Hostile &h : testmeta::hostile())
        all.append({QStringLiteral("hostile: ") + QString::fromLatin1(h.name),
                    h.bytes.startsWith(QByteArray("\x01\x00\x00\x00", 4)) ? "h.emf" : "h.wmf", h.bytes});
    return all;
}

// This peak never falls during a process, so the difference of two readings is what the work
// between them added to it.
long peakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// The child: plays one file and prints the time, and the peak memory before and after.
int playOne(const QString &path, const QString &name)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    // Read before the first memory figure, so the file's own bytes are not counted as growth.
    const QByteArray bytes = file.readAll();
    const long before = peakKb();
    QElapsedTimer timer;
    timer.start();
    QSize size;
    // A decoder that throws still gets its line printed, with the size left at -1x-1.
    try {
        size = content::decodeLogo(name, bytes).size();
    } catch (...) {
    }
    std::printf("%lld %ld %ld %dx%d\n", timer.elapsed(), before, peakKb(), size.width(), size.height());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Handled before any application object is made, because the child needs a QGuiApplication and
    // a process may have only one.
    if (argc == 4 && QByteArray(argv[1]) == "--play") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv); // text is drawn with fonts
        return playOne(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QCoreApplication app(argc, argv);
    int timeout = 300;
    QString only;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (QByteArray(argv[i]) == "--timeout")
            timeout = QByteArray(argv[i + 1]).toInt();
        else if (QByteArray(argv[i]) == "--only")
            only = QString::fromLocal8Bit(argv[i + 1]);
    }
    QTemporaryDir dir;
    std::printf("%-58s %10s %11s %11s %16s %10s\n", "metafile", "bytes", "elapsed", "processor", "peak memory",
                "drawn at");
    for (const Case &c : cases()) {
        if (!only.isEmpty() && !c.name.contains(only))
            continue;
        // Cases with the same extension share one file, "case.wmf" for instance, which is
        // overwritten each time.
        const QString path = dir.filePath(QStringLiteral("case") + c.file.mid(c.file.indexOf('.')));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(c.bytes) != c.bytes.size())
            return 1;
        out.close();
        int fds[2];
        if (pipe(fds) != 0)
            return 1;
        const pid_t child = fork();
        if (child == 0) {
            // Makes the pipe the child's standard output, which stays in place across execl.
            dup2(fds[1], 1);
            close(fds[0]);
            execl(argv[0], argv[0], "--play", QFile::encodeName(path).constData(), c.file.toLatin1().constData(),
                  nullptr);
            // Reached only if execl fails. Leaving by _exit skips the destructors, so the parent's
            // temporary folder is not deleted, and does not print the copied output buffer again.
            _exit(127);
        }
        // Without this the read below would never see the end of the pipe when a child dies
        // without printing.
        close(fds[1]);
        QElapsedTimer wall;
        wall.start();
        int status = 0;
        rusage usage{};
        bool timedOut = false;
        // wait4 returns 0 while the child runs, so this looks every 20 ms and fills usage once the
        // child has ended.
        while (wait4(child, &status, WNOHANG, &usage) == 0) {
            if (wall.elapsed() > timeout * 1000LL) {
                kill(child, SIGKILL);
                wait4(child, &status, 0, &usage);
                timedOut = true;
                break;
            }
            usleep(20000);
        }
        // One short line fits in the pipe's buffer, so the child can finish before anyone reads.
        // The last byte stays zero to end the text.
        char line[256] = {};
        const ssize_t got = read(fds[0], line, sizeof line - 1);
        close(fds[0]);
        long long ms = 0;
        long before = 0, after = 0;
        char drawn[64] = "-";
        // User and system time together, in milliseconds: 1.25 s and 0.5 s give 1000 + 750 = 1750.
        const long long cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000LL
                              + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
        if (timedOut || got <= 0 || std::sscanf(line, "%lld %ld %ld %63s", &ms, &before, &after, drawn) != 4) {
            // With no line from the child, the processor time and peak memory come from the
            // system's own account of it.
            std::printf("%-58s %10lld %11s %8lld ms %13ld MB %10s\n", qPrintable(c.name), qint64(c.bytes.size()),
                        timedOut ? qPrintable(QStringLiteral("> %1 s").arg(timeout)) : "failed", cpu,
                        usage.ru_maxrss / 1024, "-");
            continue;
        }
        std::printf("%-58s %10lld %8lld ms %8lld ms %6ld MB (+%4ld) %10s\n", qPrintable(c.name), qint64(c.bytes.size()),
                    ms, cpu, after / 1024, (after - before) / 1024, drawn);
        std::fflush(stdout);
    }
    return 0;
}
