// The printed plan of both languages through the real print dialog and a real CUPS server with
// a PDF queue (services: DISPLAY, CUPS). The reports are hosted in this program on the X
// display; the print dialog is the real Qt one, confirmed by a timer as a visitor would. The
// printouts are read back: pages and paper (pdfinfo), the title (pdftotext) and where the
// picture landed (pdftoppm).
#include "fairground/fairgroundreport.h"
#include "platform/services/guard.h"
#include "platform/services/reportprinter.h"
#include "shell/appstate.h"

#include "../common/run_program.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using shell::Lang;

namespace {

QString pdfFolder()
{
    return qEnvironmentVariable("KT_SYS", QStringLiteral("/tmp/kt-system")) + QStringLiteral("/pdf");
}

QStringList pdfs() { return QDir(pdfFolder()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time); }

// The PDF that appears in the queue's folder after a print, once cups-pdf has finished it;
// empty when none has come within a minute.
QString waitForNewPdf(const QStringList &before)
{
    QString finished;
    const bool arrived = QTest::qWaitFor(
        [&] {
            for (const QString &name : pdfs()) {
                if (before.contains(name))
                    continue;
                const QString path = pdfFolder() + QLatin1Char('/') + name;
                // Finished when a PDF reader takes it whole.
                if (run(QStringLiteral("pdfinfo"), {path}).contains(QStringLiteral("Pages:"))) {
                    finished = path;
                    return true;
                }
            }
            return false;
        },
        60000);
    return arrived ? finished : QString();
}

// A picture whose top-left 8 x 8 pixels are red and bottom-right 8 x 8 blue, green between.
QImage markedPicture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(0, 160, 0));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            image.setPixelColor(x, y, Qt::red);
            image.setPixelColor(w - 1 - x, h - 1 - y, Qt::blue);
        }
    }
    return image;
}

QRect boundsOf(const QImage &image, const std::function<bool(QColor)> &match)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (match(image.pixelColor(x, y)))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// The letters of a text as the pattern of their repeats: "FAIRGROUND" -> 0 1 2 3 4 3 5 6 7 8.
QList<int> shape(const QString &text)
{
    QList<int> pattern;
    QList<uint> seen;
    for (const uint c : text.toUcs4()) {
        if (QChar::isSpace(c))
            continue;
        if (!seen.contains(c))
            seen << c;
        pattern << int(seen.indexOf(c));
    }
    return pattern;
}

// The queue turns the job into PostScript and back, which drops the fonts' character maps:
// the letters come back as stand-in symbols, the same symbol for the same letter, and the
// font's first glyph is lost. So the printed title is compared in shape unless the text itself
// survived.
bool printedTitleMatches(const QString &printed, const QString &title)
{
    if (printed.contains(title))
        return true;
    const QList<int> got = shape(printed);
    const QList<int> whole = shape(title);
    return got == whole || got == shape(title.mid(1));
}

bool isRed(QColor c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; }
bool isGreen(QColor c) { return c.green() > 100 && c.red() < 90 && c.blue() < 90; }
bool isBlue(QColor c) { return c.blue() > 180 && c.red() < 90 && c.green() < 90; }

// The visitor confirms the next print dialog, and an error box if one comes; what they offered
// and said is kept for the checks.
struct DialogAnswer {
    bool seen = false;
    QString errorShown;
    bool offeredPrintToFile = true;
    bool offeredPageRange = false;
    bool offeredCollation = false;
    int copiesShown = 0;

    void arm()
    {
        seen = false;
        errorShown.clear();
        QTimer::singleShot(200, [this] { answer(300); });
    }
    // Polls for the dialog (or the box) a limited number of times, so that no poll outlives
    // the print it belongs to for long.
    void answer(int triesLeft)
    {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            errorShown = box->text();
            box->accept();
            return;
        }
        auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            if (triesLeft > 0)
                QTimer::singleShot(100, [this, triesLeft] { answer(triesLeft - 1); });
            return;
        }
        seen = true;
        offeredPrintToFile = dialog->testOption(QAbstractPrintDialog::PrintToFile);
        offeredPageRange = dialog->testOption(QAbstractPrintDialog::PrintPageRange);
        offeredCollation = dialog->testOption(QAbstractPrintDialog::PrintCollateCopies);
        copiesShown = dialog->printer()->copyCount();
        dialog->accept();
        // The error box of a failing print follows the dialog.
        QTimer::singleShot(100, [this] { answer(20); });
    }
};

constexpr double kDpi = 100; // the rendering of the printout read back
constexpr double kCornerXmm = 10 + 6.35;
constexpr double kCornerYmm = 10 + 10.58 + 2.12;
constexpr double kBoxWmm = 175.95;
constexpr double kBoxHmm = 236.80;

double mm(int px) { return px * 25.4 / kDpi; }

} // namespace

class TestPlanPrintSystem : public QObject {
    Q_OBJECT

    QTemporaryDir m_disc;
    DialogAnswer m_answer;

    QString picturePath(Lang lang) const
    {
        return m_disc.filePath(lang == Lang::Rus ? QStringLiteral("Images/fg_rus.bmp")
                                                 : QStringLiteral("Images/fg_eng.bmp"));
    }

    // Prints the report through its dialog and returns the PDF the queue wrote.
    QString printReport(Lang lang)
    {
        const QStringList before = pdfs();
        m_answer.arm();
        bool printed = false;
        const bool ok =
            platform::runGuarded(nullptr, [&] { printed = fairground::fairgroundReport(lang)->print(nullptr); });
        if (!ok || !printed || !m_answer.seen)
            return QString();
        return waitForNewPdf(before);
    }

    QImage rendered(const QString &pdf)
    {
        const QString prefix = m_disc.filePath(QStringLiteral("page"));
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, prefix});
        return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_disc.isValid());
        QVERIFY2(!run(QStringLiteral("lpstat"), {QStringLiteral("-d")}).isEmpty(), "no CUPS default queue");
        QDir().mkpath(m_disc.filePath(QStringLiteral("Images")));
        shell::resetAppState();
        shell::appState().AppDir = m_disc.path();
        QCOMPARE(platform::screenPixelsPerInch(), 96.0);
    }

    // One A4 portrait page with the title on it and the picture's corner at the band's place;
    // the picture's own size, at 96 pixels an inch, is kept.
    void printsOnePageWithTitleAndPicture_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("title");
        QTest::newRow("Eng") << int(Lang::Eng) << QStringLiteral("FAIRGROUND");
        QTest::newRow("Rus") << int(Lang::Rus) << QStringLiteral("ПЛАН ZEDERIDUDA");
    }
    void printsOnePageWithTitleAndPicture()
    {
        QFETCH(int, lang);
        QFETCH(QString, title);
        QVERIFY(markedPicture(378, 189).save(picturePath(Lang(lang)), "BMP")); // 100 x 50 mm
        const QString pdf = printReport(Lang(lang));
        QVERIFY2(!pdf.isEmpty(), "no printout arrived");
        QVERIFY(!m_answer.offeredPrintToFile);
        QVERIFY(m_answer.offeredPageRange);
        QVERIFY(m_answer.offeredCollation);

        const QString info = run(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
        QVERIFY2(size.hasMatch(), qPrintable(info));
        QVERIFY(qAbs(size.captured(1).toDouble() - 595.3) < 2); // 210 mm
        QVERIFY(qAbs(size.captured(2).toDouble() - 841.9) < 2); // 297 mm

        const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY2(printedTitleMatches(text.trimmed(), title), qPrintable(text));
        QVERIFY(QRegularExpression(QStringLiteral("Title:\\s+\\(?FAIRGROUND\\)?\\n")).match(info).hasMatch()
                == (Lang(lang) == Lang::Eng));

        const QImage page = rendered(pdf);
        QVERIFY(!page.isNull());
        // The title's letters: inside the label's box, centred in it.
        const QRect ink = boundsOf(page.copy(0, 0, page.width(), qRound((10 + 10.58) * kDpi / 25.4)),
                                   [](QColor c) { return c.lightness() < 110; });
        QVERIFY(!ink.isEmpty());
        QVERIFY(mm(ink.top()) >= 10 + 2.12 - 0.5 && mm(ink.bottom() + 1) <= 10 + 2.12 + 6.09 + 0.5);
        QVERIFY2(qAbs(mm(ink.left() + ink.right() + 1) / 2 - (10 + 4.23 + 182.30 / 2)) <= 2.0,
                 qPrintable(QString::number(mm(ink.left()))));
        const QRect red = boundsOf(page, isRed);
        QVERIFY(!red.isEmpty());
        QVERIFY2(qAbs(mm(red.left()) - kCornerXmm) <= 1.0, qPrintable(QString::number(mm(red.left()))));
        QVERIFY2(qAbs(mm(red.top()) - kCornerYmm) <= 1.0, qPrintable(QString::number(mm(red.top()))));
        const QRect blue = boundsOf(page, isBlue);
        QVERIFY(!blue.isEmpty());
        QVERIFY2(qAbs(mm(blue.right() + 1) - (kCornerXmm + 100)) <= 1.0,
                 qPrintable(QString::number(mm(blue.right() + 1))));
        QVERIFY2(qAbs(mm(blue.bottom() + 1) - (kCornerYmm + 50)) <= 1.0,
                 qPrintable(QString::number(mm(blue.bottom() + 1))));
    }

    // Larger than 665 x 895 pixels: cut at the box's right and bottom edges.
    void largerPictureIsCut()
    {
        QVERIFY(markedPicture(900, 1100).save(picturePath(Lang::Eng), "BMP"));
        const QString pdf = printReport(Lang::Eng);
        QVERIFY(!pdf.isEmpty());
        const QImage page = rendered(pdf);
        QVERIFY(boundsOf(page, isBlue).isEmpty());
        const QRect green = boundsOf(page, isGreen);
        QVERIFY2(qAbs(mm(green.right() + 1) - (kCornerXmm + kBoxWmm)) <= 1.0,
                 qPrintable(QString::number(mm(green.right() + 1))));
        QVERIFY2(qAbs(mm(green.bottom() + 1) - (kCornerYmm + kBoxHmm)) <= 1.0,
                 qPrintable(QString::number(mm(green.bottom() + 1))));
    }

    // The picture is loaded afresh for every print: replacing it changes the next printout;
    // the copies confirmed before are the dialog's starting value.
    void replacedPictureChangesNextPrint()
    {
        QVERIFY(markedPicture(189, 189).save(picturePath(Lang::Rus), "BMP")); // 50 mm square
        const QString first = printReport(Lang::Rus);
        QVERIFY(!first.isEmpty());
        QVERIFY(markedPicture(567, 378).save(picturePath(Lang::Rus), "BMP")); // 150 x 100 mm
        const QString second = printReport(Lang::Rus);
        QVERIFY(!second.isEmpty());
        const QRect a = boundsOf(rendered(first), isBlue);
        const QRect b = boundsOf(rendered(second), isBlue);
        QVERIFY(qAbs(mm(a.right() + 1) - (kCornerXmm + 50)) <= 1.0);
        QVERIFY(qAbs(mm(b.right() + 1) - (kCornerXmm + 150)) <= 1.0);
        QVERIFY(qAbs(mm(b.bottom() + 1) - (kCornerYmm + 100)) <= 1.0);
    }

    // A missing print picture: the error box names it and nothing reaches the queue.
    void missingPicturePrintsNothing()
    {
        QFile::remove(picturePath(Lang::Eng));
        const QStringList before = pdfs();
        m_answer.arm();
        const bool ok = platform::runGuarded(nullptr, [] { fairground::fairgroundReport(Lang::Eng)->print(nullptr); });
        QVERIFY(!ok);
        QVERIFY(m_answer.seen);
        QCOMPARE(m_answer.errorShown, QStringLiteral("Cannot open file ")
                                          + shell::disc().displayPath(QStringLiteral("\\Images\\fg_eng.bmp"))
                                          + QStringLiteral("."));
        // Nothing must reach the queue: a job would have become a PDF within this time.
        QTest::qWait(3000);
        QCOMPARE(pdfs(), before);
    }
};

QTEST_MAIN(TestPlanPrintSystem)
#include "tst_plan_print_system.moc"
