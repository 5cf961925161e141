// An independent reader checks our writer: LibreOffice (headless, a private profile) converts a
// document saved by rtf::saveToFile to plain text, and that text must be the text we show.
#include "rtf/rtf.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace {

// Lines with their blanks collapsed and empty lines left out; table cells on lines of their
// own, as LibreOffice's text export writes them.
QStringList normalised(const QString &text)
{
    // Both texts go through here before the comparison, so differences in indents, blank lines or
    // cell separators don't count, while words and their order do.
    QStringList lines;
    for (QString line : text.split(QLatin1Char('\n'))) {
        // A row written as "1958\tПервая ярмарка" gives two entries, "1958" and "Первая ярмарка";
        // an empty cell gives none.
        for (const QString &cell : line.split(QLatin1Char('\t'))) {
            const QString simple = cell.simplified();
            if (!simple.isEmpty())
                lines << simple;
        }
    }
    return lines;
}

// The two fonts carry different charsets, so one byte means different letters: \'e8 is "и" under
// \f0 (charset 204) and "č" under \f1 (charset 238). Raw strings aren't used, hence the doubled
// backslashes.
const char kDocument[] =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}{\\f1\\froman\\fcharset238 Times New Roman;}}"
    "{\\colortbl;\\red0\\green64\\blue128;\\red230\\green230\\blue250;}"
    "\\pard\\qc\\sa120\\b\\f0\\fs32\\cf1 \\'ca\\'e0\\'e2\\'ee\\'f0 \\'d2\\'e0\\'f0\\'ed\\'e8\\'e2\\'e5\\'eb 2002\\b0\\cf0\\par"
    "\\pard\\qj\\fi425\\fs24 \\'c2\\'fb\\'f1\\'f2\\'e0\\'e2\\'ea\\'e0 {\\i \\'f1\\'e2\\'ff\\'e7\\'e8} \\u8212? \\f1 \\'8a\\'e9\\'e8\\'9d\\'f9 {\\ul Brno}\\f0\\par"
    "\\pard{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}\\li720 \\'cf\\'e5\\'f0\\'e2\\'fb\\'e9\\par"
    "{\\pntext 2.\\tab}\\'c2\\'f2\\'ee\\'f0\\'ee\\'e9\\par"
    "\\pard \\'d2\\'e0\\'e1\\'eb\\'e8\\'f6\\'e0:\\par"
    "\\trowd\\trgaph108\\clcbpat2\\clbrdrb\\brdrs\\brdrw10\\cellx2000\\clbrdrb\\brdrs\\brdrw10\\cellx6000"
    "\\pard\\intbl\\b \\'c3\\'ee\\'e4\\cell \\'d1\\'ee\\'e1\\'fb\\'f2\\'e8\\'e5\\b0\\cell\\row"
    "\\trowd\\trgaph108\\cellx2000\\cellx6000\\pard\\intbl 1958\\cell \\'cf\\'e5\\'f0\\'e2\\'e0\\'ff \\'ff\\'f0\\'ec\\'e0\\'f0\\'ea\\'e0\\cell\\row"
    "\\pard {\\field{\\*\\fldinst{HYPERLINK \"http://www.example.org/\"}}{\\fldrslt{\\ul\\cf1 www.example.org}}} \\'e8 mail\\par"
    "\\pard\\page \\'ca\\'ee\\'ed\\'e5\\'f6}";

} // namespace

class TestRtfLibreOffice : public QObject {
    Q_OBJECT
private slots:
    void libreOfficeReadsOurTextBack();
};

void TestRtfLibreOffice::libreOfficeReadsOurTextBack()
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // A machine without LibreOffice on its PATH skips the test instead of failing it.
    if (soffice.isEmpty())
        QSKIP("LibreOffice (libreoffice-writer-nogui) is not installed");
    QTextDocument doc;
    rtf::read(kDocument, &doc, {"windows-1251"});
    const QString ours = rtf::plainText(&doc);
    // Checked before saving, because text garbled by the reader would be saved garbled too, and
    // the final comparison could still match.
    QVERIFY(ours.contains(QString::fromUtf8("Кавор Тарнивел 2002")));
    QVERIFY(ours.contains(QString::fromUtf8("Šéčťů")));

    // Declared before the process, so it is destroyed after it: an early return from a failed
    // check ends the converter first and then removes its files.
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("saved.rtf"));
    rtf::saveToFile(&doc, saved);

    QProcess convert;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("HOME"), dir.path());
    convert.setProcessEnvironment(env);
    convert.setProcessChannelMode(QProcess::MergedChannels);
    // With its own profile the run doesn't hand the job to a LibreOffice already open. The output
    // takes the input's base name, so saved.rtf becomes out/saved.txt.
    convert.start(soffice, {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                            QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                            QStringLiteral("--convert-to"), QStringLiteral("txt:Text"), QStringLiteral("--outdir"),
                            dir.filePath(QStringLiteral("out")), saved});
    // Allows four minutes; false also covers a process that never started.
    QVERIFY(convert.waitForFinished(240000));
    const QByteArray log = convert.readAll();
    QVERIFY2(convert.exitStatus() == QProcess::NormalExit && convert.exitCode() == 0, log.constData());
    QFile text(dir.filePath(QStringLiteral("out/saved.txt")));
    // A zero exit code doesn't prove that a file was written, so the converter's output is shown
    // here as well.
    QVERIFY2(text.open(QIODevice::ReadOnly), log.constData());
    QString theirs = QString::fromUtf8(text.readAll());
    // A byte order mark isn't a blank to simplified(), so it would stay glued to the first line
    // and break the match.
    if (theirs.startsWith(QChar(0xFEFF)))
        theirs.remove(0, 1);
    theirs.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QCOMPARE(normalised(theirs), normalised(ours));
}

QTEST_GUILESS_MAIN(TestRtfLibreOffice)
#include "tst_rtf_libreoffice.moc"
