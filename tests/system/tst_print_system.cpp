// Printing the shown document through the real printer setup dialog and a real CUPS server
// with a PDF queue (services: DISPLAY, CUPS). The pages are hosted in this program on the X
// display; the setup dialog is the real Qt one, answered by a timer as a visitor would.
#include "pages/registration.h"
#include "pages/allview.h"
#include "platform/widgets/documentview.h"
#include "platform/widgets/formregistry.h"
#include "platform/services/guard.h"
#include "shell/appstate.h"

#include "../common/run_program.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

QStringList pdfs(const QString &folder) { return QDir(folder).entryList({"*.pdf"}, QDir::Files, QDir::Name); }

int completedJobs() { return run("lpstat", {"-W", "completed", "-o"}).split('\n', Qt::SkipEmptyParts).size(); }

// The visitor's answer to the next modal printer setup dialog: what printer it opened with.
struct DialogAnswer {
    bool accept = true;
    QString openedWith;
    bool seen = false;

    void arm()
    {
        seen = false;
        QTimer::singleShot(200, [this] { answer(); });
    }
    void answer()
    {
        auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            QTimer::singleShot(100, [this] { answer(); });
            return;
        }
        seen = true;
        openedWith = dialog->printer()->printerName();
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    }
};

} // namespace

class TestPrintSystem : public QObject {
    Q_OBJECT
    QTemporaryDir m_disc;
    QString m_pdfDir;

    void writeDocument(const QString &name, int lines)
    {
        QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 ";
        for (int i = 1; i <= lines; ++i)
            rtf += "Printed line " + QByteArray::number(i) + " of " + name.toLatin1() + "\\par ";
        rtf += "}";
        QFile f(m_disc.path() + "/Texts/" + name + ".rtf");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(rtf);
    }

private slots:
    void initTestCase()
    {
        pages::registerPages();
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || qEnvironmentVariableIsEmpty("KT_SYS"))
            QSKIP("needs the system-test services (CUPS with the kt-pdf queue, X display)");
        m_pdfDir = qEnvironmentVariable("KT_SYS") + "/pdf";
        QDir(m_disc.path()).mkpath("Images");
        QDir(m_disc.path()).mkpath("Texts");
        QImage bg(690, 499, QImage::Format_RGB32);
        bg.fill(QColor(200, 220, 240));
        QVERIFY(bg.save(m_disc.path() + "/Images/02eng_bg.bmp", "BMP"));
        QVERIFY(bg.save(m_disc.path() + "/Images/02rus_bg.bmp", "BMP"));
        writeDocument("VorsalindEng", 160);
        writeDocument("OrbantaEng", 120);
        writeDocument("Den_R", 140);
        shell::appState().AppDir = m_disc.path();
    }

    void print_data()
    {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("document");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("job");
        QTest::newRow("venue") << "TfmVorsalindEng"
                               << "VorsalindEng" << 160 << "About Vorsalind";
        QTest::newRow("divisions") << "TfmDivisionsEng"
                                   << "OrbantaEng" << 120 << "Main divisions";
        QTest::newRow("information") << "TfmInfoRus"
                                     << "Den_R" << 140 << "Exhibition information";
    }

    // Cancel first: nothing is printed. Then print: one job under the page's title, a PDF with
    // every line of the document over as many sheets as it needs. The next dialog opens with
    // the printer chosen before.
    void print()
    {
        QFETCH(QString, cls);
        QFETCH(QString, document);
        QFETCH(int, lines);
        QFETCH(QString, job);
        std::unique_ptr<QWidget> page(platform::createForm(cls, nullptr));
        auto *view = qobject_cast<pages::TfmAllView *>(page.get());
        QVERIFY(view);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QVERIFY(platform::runGuarded(view, [view] { view->FormShow(); }));
        auto *btPrint = view->findChild<QPushButton *>("btPrint");
        QVERIFY(btPrint);

        const QStringList before = pdfs(m_pdfDir);
        const int jobsBefore = completedJobs();
        DialogAnswer answer;
        answer.accept = false;
        answer.arm();
        btPrint->click();
        QVERIFY(answer.seen);
        // Nothing must be printed: a job would have reached the queue within this time.
        QTest::qWait(1500);
        QCOMPARE(pdfs(m_pdfDir), before);
        QCOMPARE(completedJobs(), jobsBefore);

        answer.accept = true;
        answer.arm();
        btPrint->click();
        QVERIFY(answer.seen);
        QCOMPARE(answer.openedWith, QStringLiteral("kt-pdf"));
        QTRY_COMPARE_WITH_TIMEOUT(completedJobs(), jobsBefore + 1, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(pdfs(m_pdfDir).size(), before.size() + 1, 30000);
        QString pdf;
        for (const QString &name : pdfs(m_pdfDir))
            if (!before.contains(name))
                pdf = m_pdfDir + "/" + name;
        // cups-pdf names the file after the job and keeps the job name as the PDF's title.
        QVERIFY2(QFileInfo(pdf).fileName().contains(QString(job).replace(' ', '_')), qPrintable(pdf));
        // cups-pdf may still be writing it: finished when a PDF reader takes it whole.
        QString info;
        QVERIFY2(QTest::qWaitFor([&] { return (info = run("pdfinfo", {pdf})).contains("Pages:"); }, 30000),
                 qPrintable(pdf + ": " + info));
        QVERIFY2(info.contains(QRegularExpression("Title:\\s+\\(?" + job + "\\)?\\n")), qPrintable(info));
        const int sheets = QRegularExpression("Pages:\\s+(\\d+)").match(info).captured(1).toInt();
        QVERIFY2(sheets >= 2, qPrintable(info));

        // The queue turns the job into PostScript and back, which drops the fonts' character
        // maps: the letters come back as stand-in symbols, the same symbol for the same letter.
        // So the printed text is compared line by line in shape: every line of the document,
        // once, in order, five words each, each line's number different from all others.
        const QStringList printed = run("pdftotext", {"-layout", pdf, "-"}).split('\n', Qt::SkipEmptyParts);
        QStringList numbers;
        for (const QString &line : printed) {
            const QStringList words = line.simplified().split(' ', Qt::SkipEmptyParts);
            if (words.isEmpty())
                continue;
            QCOMPARE(words.size(), 5);
            numbers << words[2];
        }
        QCOMPARE(numbers.size(), lines);
        QCOMPARE(QSet<QString>(numbers.begin(), numbers.end()).size(), lines);
        // The words themselves, through the stand-in symbols: read in order, line i is
        // "Printed line i of <document>" with every letter replaced by the same symbol wherever
        // it stands and no two letters by the same symbol, except that the font's first glyph
        // (the "P" the document begins with) is lost wherever it stands. A queue that keeps the
        // character maps stands in every letter for itself and loses none.
        QHash<QChar, QChar> symbolOf, letterOf;
        int lineNumber = 0;
        for (const QString &line : printed) {
            const QString got = line.simplified();
            if (got.isEmpty())
                continue;
            ++lineNumber;
            const QString text = QStringLiteral("Printed line %1 of %2").arg(lineNumber).arg(document);
            const QString wanted = got.size() == text.size() ? text : QString(text).remove(QLatin1Char('P'));
            QVERIFY2(got.size() == wanted.size(), qPrintable(got + QStringLiteral(" | ") + text));
            for (qsizetype c = 0; c < wanted.size(); ++c) {
                const QChar symbol = symbolOf.value(wanted.at(c), got.at(c));
                const QChar letter = letterOf.value(got.at(c), wanted.at(c));
                QVERIFY2(symbol == got.at(c) && letter == wanted.at(c),
                         qPrintable(got + QStringLiteral(" | ") + wanted));
                symbolOf.insert(wanted.at(c), got.at(c));
                letterOf.insert(got.at(c), wanted.at(c));
            }
        }
        QCOMPARE(lineNumber, lines);
        const QString plain = run("pdftotext", {pdf, "-"});
        QVERIFY(!plain.contains(job));
        // Every sheet carries text: the document is laid out over as many as it needs, no more.
        for (int s = 1; s <= sheets; ++s) {
            const QString sheet = run("pdftotext", {"-f", QString::number(s), "-l", QString::number(s), pdf, "-"});
            QVERIFY2(!sheet.trimmed().isEmpty(), qPrintable(QString::number(s)));
        }

        answer.accept = false;
        answer.arm();
        btPrint->click();
        QVERIFY(answer.seen);
        QCOMPARE(answer.openedWith, QStringLiteral("kt-pdf"));
        QCOMPARE(pages::applicationPrinter().printerName(), QStringLiteral("kt-pdf"));
    }
};

QTEST_MAIN(TestPrintSystem)
#include "tst_print_system.moc"
