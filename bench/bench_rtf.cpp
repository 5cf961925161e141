// Load and save of a generated ~1 MB Cyrillic RTF document with tables and formatting, against
// `unrtf --html` on the same file, measured in the same run. Prints the figures and ratios.
#include "rtf/rtf.h"
#include "../tests/common/rtf_shapes.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const char *const kWords[] = {"выставка",   "павильон", "экспонент",    "каталог",     "оборудование", "связь",
                              "технологии", "Москва",   "информация",   "предприятие", "договор",      "услуги",
                              "программа",  "участник", "безопасность", "производство"};

QByteArray cp1251(const QString &text)
{
    QStringEncoder encoder("windows-1251");
    const QByteArray bytes = encoder.encode(text);
    QByteArray escaped;
    escaped.reserve(bytes.size() * 4);
    static const char hex[] = "0123456789abcdef";
    for (char c : bytes) {
        const uchar u = uchar(c);
        if (u < 0x80) {
            escaped += c;
        } else {
            escaped += "\\'";
            escaped += hex[u >> 4];
            escaped += hex[u & 15];
        }
    }
    return escaped;
}

QByteArray sentence(int seed, int words)
{
    QString text;
    for (int i = 0; i < words; ++i) {
        if (i)
            text += QLatin1Char(' ');
        text += QString::fromUtf8(kWords[(seed * 7 + i * 13) % 16]);
    }
    return cp1251(text);
}

// A document as Word 2000 would write it: Cyrillic fonts, 1251 escapes, character runs in
// groups, a table of four columns after every fifth paragraph.
QByteArray generate(qsizetype target)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\froman\\fcharset204 Times New Roman;}"
                     "{\\f1\\fswiss\\fcharset204 Arial;}}{\\colortbl;\\red0\\green0\\blue0;\\red0\\green64\\blue128;"
                     "\\red200\\green220\\blue240;}\\viewkind4\\uc1\n";
    for (int p = 0; rtf.size() < target; ++p) {
        rtf += "\\pard\\qj\\li" + QByteArray::number(p % 3 * 360) + "\\sa120\\f0\\fs24 ";
        rtf += sentence(p, 12) + " {\\b " + sentence(p + 1, 3) + "} {\\i\\cf2 " + sentence(p + 2, 4) + "} "
               + sentence(p + 3, 10) + "\\par\n";
        if (p % 5 == 4) {
            for (int r = 0; r < 4; ++r) {
                rtf += "\\trowd\\trgaph108";
                for (int c = 1; c <= 4; ++c)
                    rtf += (r == 0 ? "\\clcbpat3" : "")
                           + QByteArray("\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\cellx")
                           + QByteArray::number(c * 2200);
                rtf += "\n\\pard\\intbl\\f1\\fs20 ";
                for (int c = 0; c < 4; ++c)
                    rtf += (r == 0 ? "{\\b " : "{") + sentence(p + r + c, 2) + "}\\cell ";
                rtf += "\\row\n";
            }
        }
    }
    rtf += "}\n";
    return rtf;
}

double medianMs(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A document of about target bytes as an organiser's disc holds them: Cyrillic text in
// \'xx escapes, a font table of 16 fonts of different character sets that the runs switch
// between, and a table of 400 rows of four cells between paragraphs.
QByteArray generateTables(qsizetype target)
{
    static const int charsets[16] = {0, 1, 2, 77, 128, 129, 134, 136, 161, 162, 177, 178, 186, 204, 222, 238};
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl";
    for (int f = 0; f < 16; ++f)
        rtf += "{\\f" + QByteArray::number(f) + "\\fnil\\fcharset" + QByteArray::number(charsets[f]) + " Font"
               + QByteArray::number(f) + ";}";
    rtf += "}{\\colortbl;\\red0\\green0\\blue0;\\red200\\green220\\blue240;}\\viewkind4\\uc1\n";
    const int rows = 400;
    const qsizetype perRow = target / rows;
    for (int r = 0; r < rows; ++r) {
        const qsizetype rowEnd = rtf.size() + perRow;
        rtf += "\\pard\\f13\\fs20 " + sentence(r, 8) + "\\par\n\\trowd\\trgaph108";
        for (int c = 1; c <= 4; ++c)
            rtf += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\cellx" + QByteArray::number(c * 2200);
        rtf += "\n\\pard\\intbl ";
        for (int c = 0; c < 4; ++c) {
            for (int run = 0; rtf.size() < rowEnd - (3 - c) * perRow / 4; ++run)
                rtf += "{\\f" + QByteArray::number((r + c + run) % 4 == 0 ? (r + run) % 16 : 13)
                       + (run % 3 == 0 ? "\\b " : " ") + sentence(r + c + run, 6) + "}";
            rtf += "\\cell ";
        }
        rtf += "\\row\n";
    }
    rtf += "\\pard}\n";
    return rtf;
}

// Processor time (user and system) a child process takes, in milliseconds; -1 when it fails.
double childCpuMs(const QString &program, const QStringList &arguments)
{
    rusage before{}, after{};
    getrusage(RUSAGE_CHILDREN, &before);
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return -1;
    getrusage(RUSAGE_CHILDREN, &after);
    auto ms = [](const timeval &t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(after.ru_utime) - ms(before.ru_utime) + ms(after.ru_stime) - ms(before.ru_stime);
}

double medianCpuMs(int runs, const QString &program, const QStringList &arguments)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double t = childCpuMs(program, arguments);
        if (t < 0)
            return -1;
        times.push_back(t);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The whole `disctool text` process against `unrtf --html` on a 2 MB document of 400 table
// rows and 16 font character sets: processor time, median of several runs of each.
int benchProcess()
{
    const int runs = 7;
    QTemporaryDir dir;
    const QString path = dir.filePath("tables.rtf");
    const QByteArray data = generateTables(2 * 1024 * 1024);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return 1;
    file.close();
    const QString disctool = QCoreApplication::applicationDirPath() + QStringLiteral("/disctool");
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    std::printf("document: %lld bytes, 400 table rows, 16 font character sets\n", static_cast<long long>(data.size()));
    // Once with its output kept, to show that the whole document was read.
    QProcess once;
    once.start(disctool, {QStringLiteral("text"), path, QStringLiteral("ru")});
    once.waitForFinished(600000);
    const QString shown = QString::fromUtf8(once.readAllStandardOutput());
    std::printf("disctool text shows %lld characters in %lld lines\n", static_cast<long long>(shown.size()),
                static_cast<long long>(shown.count(QLatin1Char('\n'))));
    const double ours = medianCpuMs(runs, disctool, {QStringLiteral("text"), path, QStringLiteral("ru")});
    std::printf("disctool text (process):  %8.1f ms processor time (median of %d)\n", ours, runs);
    if (unrtf.isEmpty()) {
        std::printf("unrtf not installed: no comparison\n");
        return 0;
    }
    const double other = medianCpuMs(runs, unrtf, {QStringLiteral("--html"), path});
    std::printf("unrtf --html (process):   %8.1f ms processor time (median of %d)\n", other, runs);
    if (ours > 0 && other > 0)
        std::printf("disctool text / unrtf = %.2f (goal: <= 1)\n", ours / other);
    return 0;
}

// Every shape of hostile input at 2 MB: reading, and reading plus the layout the view does at
// the width of the widest document view (goal: under 1 s each).
void benchShapes()
{
    std::printf("\nshapes of 2 MB (median of 3): read, read + layout at 532 px\n");
    for (const rtfshapes::Shape &shape : rtfshapes::shapes(2 * 1024 * 1024)) {
        const double read = medianMs(3, [&] {
            QTextDocument doc;
            rtf::read(shape.rtf, &doc);
        });
        const double shown = medianMs(3, [&] {
            QTextDocument doc;
            rtf::read(shape.rtf, &doc);
            // Wrapped as the document view wraps: at word boundaries only. (A bare
            // document's default, "at a word boundary or anywhere", searches a whole
            // unbroken run for a boundary at each line and grows with its square.)
            QTextOption option = doc.defaultTextOption();
            option.setWrapMode(QTextOption::WordWrap);
            doc.setDefaultTextOption(option);
            doc.setTextWidth(532);
            doc.documentLayout()->documentSize();
        });
        std::printf("%-40s %8lld bytes %8.1f ms %8.1f ms%s\n", shape.name, static_cast<long long>(shape.rtf.size()),
                    read, shown, shown < 1000 ? "" : "  [over 1 s]");
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (app.arguments().contains(QStringLiteral("--process")))
        return benchProcess();
    if (app.arguments().contains(QStringLiteral("--shapes"))) {
        benchShapes();
        return 0;
    }
    const int runs = 5;
    QTemporaryDir dir;
    const QString path = dir.filePath("bench.rtf");
    const QByteArray data = generate(1024 * 1024);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return 1;
    file.close();

    QTextDocument doc;
    const double load = medianMs(runs, [&] { rtf::read(data, &doc, {"windows-1251"}); });
    QByteArray saved;
    const double save = medianMs(runs, [&] { saved = rtf::write(&doc); });
    std::printf("document: %lld bytes, %d paragraphs/cells, %lld characters; saved as %lld bytes\n",
                static_cast<long long>(data.size()), doc.blockCount(), static_cast<long long>(doc.characterCount()),
                static_cast<long long>(saved.size()));
    std::printf("our load (RTF -> QTextDocument): %8.1f ms (median of %d)\n", load, runs);
    std::printf("our save (QTextDocument -> RTF): %8.1f ms (median of %d)\n", save, runs);

    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtf.isEmpty()) {
        std::printf("unrtf not installed: no comparison\n");
        return 0;
    }
    bool unrtfOk = true;
    const double other = medianMs(3, [&] {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(unrtf, {QStringLiteral("--html"), path});
        unrtfOk = process.waitForFinished(600000) && process.exitCode() == 0 && unrtfOk;
    });
    std::printf("unrtf --html (process, same file):%7.1f ms (median of 3)%s\n", other,
                unrtfOk ? "" : " [unrtf failed]");
    std::printf("load / unrtf = %.2f (goal: <= 1), save / load = %.2f (goal: < 1)\n", load / other, save / load);
    return 0;
}
