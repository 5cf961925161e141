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

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const char *const kWords[] = {"выставка", "павильон", "экспонент", "каталог", "оборудование", "связь",
                              "технологии", "Москва", "информация", "предприятие", "договор", "услуги",
                              "программа", "участник", "безопасность", "производство"};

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
                    rtf += (r == 0 ? "\\clcbpat3" : "") + QByteArray("\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\cellx")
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
    std::printf("unrtf --html (process, same file):%7.1f ms (median of 3)%s\n", other, unrtfOk ? "" : " [unrtf failed]");
    std::printf("load / unrtf = %.2f (goal: <= 1), save / load = %.2f (goal: < 1)\n", load / other, save / load);
    return 0;
}
