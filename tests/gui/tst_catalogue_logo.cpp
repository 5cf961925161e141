// Firm logos from "\logos\": the extension chooses the decoder, a name without one is decoded
// by its content, and Windows metafiles written here record by record are drawn at their
// natural size with their shapes where the records put them.
#include "content/logopicture.h"
#include "platform/base/failure.h"
#include "shell/appstate.h"
#include "common/metafiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

using testmeta::emf;
using testmeta::kBlue;
using testmeta::kRed;
using testmeta::wmf;

// Gives the bytes of a one-coloured picture in the given format. The tests compare only its size,
// so the losses of JPEG do not matter.
QByteArray encoded(QSize size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QColor at(const QImage &image, QPoint p) { return image.pixelColor(p); }

} // namespace

// Tests loadLogo() directly, without a page. The files stay in one temporary folder for the whole
// run, so tests use names of their own or remove what an earlier row left.
class TestCatalogueLogo : public QObject {
    Q_OBJECT

    QTemporaryDir m_disc;

    // Replaces the file if it exists. The file is closed when the function returns, so the bytes
    // are on disk before a logo is loaded.
    void put(const QString &name, const QByteArray &bytes)
    {
        QFile f(m_disc.path() + "/logos/" + name);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_disc.isValid());
        // Opening a file for writing does not create its folder, so put() needs this one to exist.
        QDir(m_disc.path()).mkpath("logos");
        shell::resetAppState();
        shell::appState().AppDir = m_disc.path();
    }

    // A placeable file states its units per inch. The same drawing gives 100 by 50 at 96 units and
    // twice that, 200 by 100, at 48. The rows without an extension show that both metafile kinds
    // are also recognised by content.
    void metafilesAreDrawnWhereTheirRecordsSay_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size");
        QTest::newRow("placeable wmf, 96 units per inch") << "mark.wmf" << wmf(true, 96) << QSize(100, 50);
        QTest::newRow("placeable wmf, 48 units per inch") << "MARK2.WMF" << wmf(true, 48) << QSize(200, 100);
        QTest::newRow("plain wmf sized by its window") << "plain.wmf" << wmf(false, 0) << QSize(100, 50);
        QTest::newRow("emf sized by its frame") << "mark.Emf" << emf() << QSize(100, 50);
        QTest::newRow("wmf without extension") << "wmfmark" << wmf(true, 96) << QSize(100, 50);
        QTest::newRow("emf without extension") << "emfmark" << emf() << QSize(100, 50);
    }

    void metafilesAreDrawnWhereTheirRecordsSay()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        put(name, bytes);
        const QImage logo = content::loadLogo(m_disc.path(), name);
        // Checked first, since the sample points below are fractions of this size. At 100 by 50
        // they are (25, 25), (75, 25) and (99, 0).
        QCOMPARE(logo.size(), size);
        const int w = size.width(), h = size.height();
        QCOMPARE(at(logo, {w / 4, h / 2}), QColor(Qt::red));      // the rectangle
        QCOMPARE(at(logo, {3 * w / 4, h / 2}), QColor(Qt::blue)); // the ellipse's centre
        // The corner has alpha 0: what no record draws on stays transparent and is not filled with
        // white.
        QCOMPARE(at(logo, {w - 1, 0}).alpha(), 0);                // outside the ellipse
    }

    void emfDrawingKeepsItsSizeInALargerFrame()
    {
        // The frame says the picture is twice the drawing's size: the drawing keeps its size on
        // the reference device and takes the top left quarter.
        put("big.emf", emf(5292, 2646));
        const QImage logo = content::loadLogo(m_disc.path(), "big.emf");
        QCOMPARE(logo.size(), QSize(200, 100));
        // These two points are the same as in the 100 by 50 picture. Had the drawing been
        // stretched to the frame, (75, 25) would still lie in the red rectangle. (150, 75) is in
        // the lower right quarter, which stays empty.
        QCOMPARE(at(logo, {25, 25}), QColor(Qt::red));
        QCOMPARE(at(logo, {75, 25}), QColor(Qt::blue));
        QCOMPARE(at(logo, {150, 75}).alpha(), 0);
    }

    // Sizes such as 30 by 10 and 21 by 13 are not square, so swapped width and height would be
    // noticed.
    void picturesByExtensionAndByContent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size");
        QTest::newRow("bmp in mixed case") << "logo.Bmp" << encoded({30, 10}, "BMP") << QSize(30, 10);
        QTest::newRow("icon") << "logo.ico" << encoded({16, 16}, "ICO") << QSize(16, 16);
        QTest::newRow("jpeg without extension") << "photo" << encoded({21, 13}, "JPEG") << QSize(21, 13);
        QTest::newRow("icon content without extension") << "symbol" << encoded({24, 24}, "ICO") << QSize(24, 24);
        QTest::newRow("a trailing dot is no extension") << "dotted." << encoded({9, 9}, "BMP") << QSize(9, 9);
    }

    void picturesByExtensionAndByContent()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        put(name, bytes);
        QCOMPARE(content::loadLogo(m_disc.path(), name).size(), size);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes"); // null: no file
        QTest::addColumn<QString>("message");  // %1: the file's full path
        const QByteArray junk("this is no picture at all, only words");
        // The picture is a valid PNG, so the refusal comes from the extension alone; content
        // counts only for names without one.
        QTest::newRow("other extension") << "logo.png" << encoded({4, 4}, "PNG")
                                         << "Unknown picture file extension (.png)";
        // The complaint is about the extension although there is no file, so the name is judged
        // before the file is opened.
        QTest::newRow("other extension, no file")
            << "none.gif" << QByteArray() << "Unknown picture file extension (.gif)";
        QTest::newRow("extension keeps its case")
            << "LOGO.JPG" << QByteArray() << "Unknown picture file extension (.JPG)";
        QTest::newRow("missing bmp") << "gone.bmp" << QByteArray() << "Cannot open file %1";
        QTest::newRow("damaged bmp") << "bad.bmp" << junk << "Bitmap image is not valid";
        QTest::newRow("damaged icon") << "bad.ico" << junk << "Icon image is not valid";
        QTest::newRow("damaged wmf") << "bad.wmf" << junk << "Metafile is not valid";
        // A known extension binds the decoder: the bitmap is readable, but it is not tried as one
        // under this name.
        QTest::newRow("bitmap named wmf") << "pic.wmf" << encoded({4, 4}, "BMP") << "Metafile is not valid";
        QTest::newRow("damaged emf") << "bad.emf" << junk << "Metafile is not valid";
        // In the larger-frame test a frame of 5292 gives 200 pixels, so 2000000 would give about
        // 75600 in each direction. It is refused and no such image is made.
        QTest::newRow("emf of absurd size") << "huge.emf" << emf(2000000, 2000000) << "Metafile is not valid";
        // The file exists here, but when no decoder accepts a name without extension the message
        // is the same as for an absent file.
        QTest::newRow("undecodable without extension") << "junk" << junk << "Cannot open file %1";
    }

    void failures()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        // Nothing else empties the folder between rows, so this makes sure that a row with null
        // bytes really has no file.
        QFile::remove(m_disc.path() + "/logos/" + name);
        if (!bytes.isNull())
            put(name, bytes);
        const QString path = QDir::toNativeSeparators(m_disc.path() + "/logos/" + name);
        try {
            content::loadLogo(m_disc.path(), name);
            QFAIL("the logo loaded");
        } catch (const platform::Failure &failure) {
            // The path is filled in only where the message has a place for it, as arg() warns
            // about a text without a marker. The message has no final full stop; the error boxes
            // of the page show one.
            QCOMPARE(failure.message(), message.contains("%1") ? message.arg(path) : message);
        }
    }

    void cutShortMetafilesDrawWhatTheyHold()
    {
        // Records cut anywhere, even inside a record's parameters, never read past the data.
        const QByteArray whole = wmf(true, 96);
        // The size stays 100 by 50 at every cut, so it comes from the first 40 bytes. Metafile
        // records are made of 16-bit words, and steps of 3 (40, 43, 46) also cut through the
        // middle of a word.
        for (qsizetype cut = 40; cut < whole.size(); cut += 3) {
            put("cut.wmf", whole.left(cut));
            QCOMPARE(content::loadLogo(m_disc.path(), "cut.wmf").size(), QSize(100, 50));
        }
        const QByteArray wholeEmf = emf();
        // The same for the enhanced format, from byte 88 on. Its records are aligned to 4 bytes,
        // and steps of 5 (88, 93, 98, 103) reach every position within such a unit.
        for (qsizetype cut = 88; cut < wholeEmf.size(); cut += 5) {
            put("cut.emf", wholeEmf.left(cut));
            QCOMPARE(content::loadLogo(m_disc.path(), "cut.emf").size(), QSize(100, 50));
        }
    }
};

QTEST_MAIN(TestCatalogueLogo)
#include "tst_catalogue_logo.moc"
