// Documents as the writers organisers use wrote them (tests/gui/rtf_corpus): WordPad's
// \viewkind4\uc1 with \pn bullets and Cyrillic text, Word's list table, \listtext and
// \shppict/\nonshppict pair, StarWriter's \* in the middle of a group, a RichEdit control's
// metafile picture. Each must show its text; its pictures are found by drawing the page as
// the document view shows it and comparing it with the same page with its pictures taken out.
// Three hold metafile pictures as their writers store them, written by the tests' own writer
// (gui/rtf_corpus_pictures.h, which the corpus must equal): a RichEdit document's figures
// (\wmetafile8 in an anisotropic window, saved states, a clip, escapes) and a Symbol-font
// formula, a WordPad (Msftedit) picture holding a bitmap, and Word's process diagram
// (\emfblip with EMF+ records, paths, 16-bit lines, captions with advances) in \shppict
// beside its \nonshppict twin.
#include "commands.h"
#include "gui/rtf_corpus_pictures.h"
#include "render.h"
#include "platform/widgets/documentview.h"
#include "rtf/rtf.h"
#include "../common/rtf_shapes.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

namespace {

QByteArray corpusFile(const QString &name)
{
    QFile file(QStringLiteral(KT_SOURCE_DIR "/tests/gui/rtf_corpus/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The document without its \pict groups, found by their braces.
QByteArray withoutPictures(QByteArray rtf)
{
    for (qsizetype at = rtf.indexOf("{\\pict"); at >= 0; at = rtf.indexOf("{\\pict", at)) {
        int depth = 0;
        qsizetype end = at;
        for (; end < rtf.size(); ++end) {
            if (rtf[end] == '\\') {
                ++end;
                continue;
            }
            if (rtf[end] == '{')
                ++depth;
            else if (rtf[end] == '}' && --depth == 0)
                break;
        }
        rtf.remove(at, end - at + 1);
    }
    return rtf;
}

QImage render(const QByteArray &rtf, const QByteArray &codec)
{
    auto *doc = new QTextDocument;
    doc->setDefaultFont(platform::DocumentView::defaultFont());
    rtf::read(rtf, doc, {codec});
    return disctool::renderDocument(doc, platform::DocumentView::kWidestWidth);
}

// Pixels of a colour within a small distance, the pictures' own colours being pure.
int countColour(const QImage &image, QColor colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) + qAbs(c.blue() - colour.blue()) < 24)
                ++n;
        }
    return n;
}

const QColor kRed(255, 0, 0), kBlue(0, 0, 255), kGreen(0, 160, 0), kPurple(128, 0, 128), kOrange(255, 128, 0),
    kGold(255, 192, 0), kArrow(0, 112, 192);

// The box around the pixels of a colour.
QRect boxOf(const QImage &image, QColor colour)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) + qAbs(c.blue() - colour.blue()) < 24)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

} // namespace

class TestRtfCorpus : public QObject {
    Q_OBJECT
private slots:
    void textOfEachDocument_data();
    void textOfEachDocument();
    void picturesOnThePage_data();
    void picturesOnThePage();
    void figuresStandWhereTheirRecordsPutThem();
    void picturesAsTheirWriterWritesThem();
    void renderCommand();
    void hostileShapesLayOutInBoundedTime_data();
    void hostileShapesLayOutInBoundedTime();
};

void TestRtfCorpus::textOfEachDocument_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::newRow("WordPad") << "wordpad.rtf"
                             << QString::fromUtf8("Выставка 2002\nПавильон 3, стенд 14. Hall 3, stand 14.\n• Станки\n"
                                                  "• Инструмент — tools\n1. Первый\n2. Второй\n\n");
    // The first list starts at 3 and counts on past the plain paragraph; its second level
    // counts in letters.
    QTest::newRow("Word") << "word.rtf"
                          << QString::fromUtf8(
                                 "Programme of the fair\n3.\tOpening\na. Speeches\nb. Ribbon\nThe halls open at ten.\n"
                                 "4.\tAwards\n• Free entry\nMap: \n");
    QTest::newRow("StarWriter") << "starwriter.rtf"
                                << "The quick brown fox jumps over the lazy dog.\nStand B 12, hall 2.\nEnd\n";
    QTest::newRow("RichEdit") << "richedit-metafile.rtf"
                              << "Our logo:\n\nMade with a RichEdit control.\n";
    QTest::newRow("RichEdit figures") << "richedit-figures.rtf"
                                      << QString::fromUtf8("Схема стенда:\n\nФормула:  = 3\nСделано в RichEdit.\n");
    QTest::newRow("Msftedit picture") << "msftedit-picture.rtf"
                                      << "Stand photo:\n\nMade with WordPad.\n";
    QTest::newRow("Word diagram") << "word-diagram.rtf"
                                  << "Process:\n\nEnd of the diagram.\n";
}

void TestRtfCorpus::textOfEachDocument()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    const QByteArray rtf = corpusFile(file);
    QVERIFY(!rtf.isEmpty());
    QTextDocument doc;
    rtf::read(rtf, &doc, {"windows-1250"});
    QCOMPARE(rtf::plainText(&doc), text);
}

void TestRtfCorpus::picturesOnThePage_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<QColor>>("shown");
    QTest::addColumn<QList<int>>("least"); // pixels of each shown colour at the least
    QTest::addColumn<QList<QColor>>("absent");
    // a WMF of 100 x 50: a red square and a blue circle of 50 pixels
    QTest::newRow("RichEdit metafile") << "richedit-metafile.rtf" << QList<QColor>{kRed, kBlue}
                                       << QList<int>{2300, 1800} << QList<QColor>{kGreen};
    // the shape picture, a green PNG of 40 x 20; the metafile for older readers is not shown
    QTest::newRow("Word's picture pair") << "word.rtf" << QList<QColor>{kGreen} << QList<int>{760}
                                         << QList<QColor>{kRed, kBlue};
    // figures of 267 x 133 pixels: a green triangle of 107 x 107, a blue box of 107 x 80 with its
    // caption, a red line of 267 x 2.7; a purple Δ
    QTest::newRow("RichEdit figures") << "richedit-figures.rtf" << QList<QColor>{kGreen, kBlue, kRed, kPurple}
                                      << QList<int>{5000, 7000, 500, 60} << QList<QColor>{kGold};
    // a bitmap of 4 x 2 pixels stretched over 267 x 133: orange on the left, purple on the right
    QTest::newRow("Msftedit picture") << "msftedit-picture.rtf" << QList<QColor>{kOrange, kPurple}
                                      << QList<int>{17000, 17000} << QList<QColor>{kRed, kBlue};
    // three gold boxes of 120 x 90 with captions and two blue-grey arrows; the twin (red and blue) unseen
    QTest::newRow("Word diagram") << "word-diagram.rtf" << QList<QColor>{kGold, kArrow} << QList<int>{27000, 350}
                                  << QList<QColor>{kRed, kBlue};
}

void TestRtfCorpus::picturesOnThePage()
{
    QFETCH(QString, file);
    QFETCH(QList<QColor>, shown);
    QFETCH(QList<int>, least);
    QFETCH(QList<QColor>, absent);
    const QByteArray rtf = corpusFile(file);
    const QImage page = render(rtf, "windows-1250");
    const QImage bare = render(withoutPictures(rtf), "windows-1250");
    QCOMPARE(page.width(), platform::DocumentView::kWidestWidth);
    QVERIFY(page.height() > bare.height());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QCOMPARE(countColour(bare, shown.at(i)), 0);
        const int n = countColour(page, shown.at(i));
        QVERIFY2(n >= least.at(i) && n <= least.at(i) * 3 / 2, qPrintable(QString::number(n)));
    }
    for (const QColor &colour : absent)
        QCOMPARE(countColour(page, colour), 0);
}

// The parts of the figures at their places on the page, at their sizes, not only their ink.
void TestRtfCorpus::figuresStandWhereTheirRecordsPutThem()
{
    const QImage richEdit = render(corpusFile("richedit-figures.rtf"), "windows-1251");
    const QRect triangle = boxOf(richEdit, kGreen), box = boxOf(richEdit, kBlue), line = boxOf(richEdit, kRed);
    auto near = [](int seen, int expected) { return qAbs(seen - expected) <= 3; };
    // Sizes less the black pen's half width inside them.
    QVERIFY2(near(triangle.width(), 105) && near(triangle.height(), 105),
             qPrintable(QString::number(triangle.height())));
    QVERIFY2(near(box.width(), 105) && near(box.height(), 79), qPrintable(QString::number(box.width())));
    QVERIFY(near(line.width(), 267) && line.height() <= 4);
    // In the window of 2000 x 1000 units: the triangle from x 100, the box from x 1100 and y 200,
    // the line at y 960, the picture's top left where the line begins.
    const QPoint origin(line.left(), line.center().y() - 128);
    QVERIFY(near(triangle.left() - origin.x(), 14) && near(box.left() - origin.x(), 147));
    QVERIFY2(near(box.top() - origin.y(), 27) && near(triangle.top() - origin.y(), 15),
             qPrintable(QStringLiteral("%1 %2").arg(box.top() - origin.y()).arg(triangle.top() - origin.y())));
    // The caption stands in the box, centred on its point.
    QRect caption;
    for (int y = box.top() + 3; y <= box.bottom() - 3; ++y)
        for (int x = box.left() + 3; x <= box.right() - 3; ++x)
            if (richEdit.pixelColor(x, y).lightness() < 60)
                caption |= QRect(x, y, 1, 1);
    QVERIFY(caption.isValid());
    QVERIFY2(qAbs(caption.center().x() - (origin.x() + 200)) <= 3,
             qPrintable(QString::number(caption.center().x() - origin.x())));

    // Word's diagram: three boxes side by side on one row, the arrows between them.
    const QImage word = render(corpusFile("word-diagram.rtf"), "windows-1250");
    const QRect all = boxOf(word, kGold);
    QVERIFY2(near(all.width(), 458) && near(all.height(), 88),
             qPrintable(QStringLiteral("%1x%2").arg(all.width()).arg(all.height())));
    int boxes = 0;
    bool inBox = false;
    for (int x = all.left() - 1; x <= all.right() + 1; ++x) {
        const QColor c = word.pixelColor(x, all.top() + 10);
        const bool gold = qAbs(c.red() - 255) + qAbs(c.green() - 192) + c.blue() < 24;
        boxes += gold && !inBox;
        inBox = gold;
    }
    QCOMPARE(boxes, 3);
    const QRect arrows = boxOf(word, kArrow);
    QVERIFY(arrows.left() > all.left() + 100 && arrows.right() < all.right() - 100);
    QVERIFY(qAbs(arrows.center().y() - all.center().y()) <= 3);
}

// The documents with metafile pictures are what their writer in the tests writes today.
void TestRtfCorpus::picturesAsTheirWriterWritesThem()
{
    for (const corpuspictures::Document &document : corpuspictures::documents())
        QVERIFY2(corpusFile(QLatin1String(document.name)) == document.bytes,
                 qPrintable(QStringLiteral("%1 differs from its writer's: run write_rtf_corpus")
                                .arg(QLatin1String(document.name))));
}

void TestRtfCorpus::renderCommand()
{
    QTemporaryDir dir;
    const QString source = QStringLiteral(KT_SOURCE_DIR "/tests/gui/rtf_corpus/wordpad.rtf");
    const QString out = dir.filePath("page.png");
    QCOMPARE(disctool::runCommand("render", {source, "ru", out}), 0);
    const QImage page(out);
    QCOMPARE(page.width(), platform::DocumentView::kWidestWidth);
    // The whole document and nothing more: the last line stands just above the bottom frame,
    // drawn on the view's background.
    QCOMPARE(page.pixelColor(page.width() / 2, page.height() - 3), QColor(213, 243, 255));
    QVERIFY(page.height() < 200);

    // Narrower, the lines wrap and the page grows.
    QCOMPARE(disctool::runCommand("render", {source, "ru", out, "120"}), 0);
    const QImage narrow(out);
    QCOMPARE(narrow.width(), 120);
    QVERIFY(narrow.height() > page.height());

    QCOMPARE(disctool::runCommand("render", {source, "xx", out}), 2);
    QCOMPARE(disctool::runCommand("render", {source, "ru", out, "wide"}), 2);
    QCOMPARE(disctool::runCommand("render", {dir.filePath("missing.rtf"), "ru", out}), 1);
    QCOMPARE(disctool::runCommand("render", {source, "ru", dir.filePath("no/such/folder/page.png")}), 1);
}

void TestRtfCorpus::hostileShapesLayOutInBoundedTime_data()
{
    QTest::addColumn<QByteArray>("rtf");
    for (const rtfshapes::Shape &shape : rtfshapes::shapes(512 * 1024))
        QTest::newRow(shape.name) << shape.rtf;
}

// A damaged document of any shape is read and laid out in the view at the widest page's
// width in time that grows with its size, not with its square or with its nesting. Half a
// megabyte keeps the run short; the bound is far above a sound layout (bench_rtf --shapes
// measures the figures), and tables nested eight deep took hours at this size.
void TestRtfCorpus::hostileShapesLayOutInBoundedTime()
{
    QFETCH(QByteArray, rtf);
    QElapsedTimer timer;
    timer.start();
    platform::DocumentView view;
    view.resize(platform::DocumentView::kWidestWidth, 400);
    auto *doc = new QTextDocument;
    rtf::read(rtf, doc);
    view.replaceDocument(doc);
    QVERIFY(view.document()->documentLayout()->documentSize().height() > 0);
    QVERIFY2(timer.elapsed() < 60000, qPrintable(QString::number(timer.elapsed())));
}

QTEST_MAIN(TestRtfCorpus)
#include "tst_rtf_corpus.moc"
