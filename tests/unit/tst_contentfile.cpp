// Pictures read from a disc: bitmaps through Qt's own reader without loading a picture plugin
// (a start from an optical drive pays for every library it loads), other formats told by their
// content whatever their name says, and files that are no picture, or one of absurd size,
// refused with the platform's failure.
#include "platform/base/contentfile.h"
#include "platform/base/failure.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

QByteArray encoded(const char *format, QSize size = QSize(24, 16))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

// A 24-bit bitmap of one colour, written here rather than by Qt, whose writer loads the
// picture plugins this test looks for.
QByteArray plainBitmap(QSize size, QColor colour)
{
    const int stride = (size.width() * 3 + 3) & ~3;
    QByteArray bytes(54 + stride * size.height(), '\0');
    char *h = bytes.data();
    h[0] = 'B';
    h[1] = 'M';
    qToLittleEndian<quint32>(quint32(bytes.size()), h + 2);
    qToLittleEndian<quint32>(54, h + 10); // where the pixels start
    qToLittleEndian<quint32>(40, h + 14); // the info header's size
    qToLittleEndian<qint32>(size.width(), h + 18);
    qToLittleEndian<qint32>(size.height(), h + 22);
    qToLittleEndian<quint16>(1, h + 26);  // planes
    qToLittleEndian<quint16>(24, h + 28); // bits per pixel
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            char *p = h + 54 + y * stride + x * 3;
            p[0] = char(colour.blue());
            p[1] = char(colour.green());
            p[2] = char(colour.red());
        }
    return bytes;
}

// A bitmap header that claims width x height pixels and holds none of them.
QByteArray claimedBitmap(qint32 width, qint32 height)
{
    QByteArray bytes = encoded("bmp", QSize(2, 2));
    qToLittleEndian(width, bytes.data() + 18);
    qToLittleEndian(height, bytes.data() + 22);
    return bytes;
}

// Whether the process has mapped any of Qt's picture plugins.
bool picturePluginLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

} // namespace

class TestContentFile : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile file(m_dir.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return file.fileName();
    }

private slots:
    // First, before any other case has loaded a plugin.
    void bitmapLoadsNoPlugin()
    {
        QVERIFY(!picturePluginLoaded());
        const QString file = write("Title.bmp", plainBitmap(QSize(24, 16), QColor(40, 90, 160)));
        const QImage image = platform::loadPicture(file, "\\Images\\Title.bmp");
        QCOMPARE(image.size(), QSize(24, 16));
        QCOMPARE(image.pixelColor(3, 3), QColor(40, 90, 160));
        QVERIFY2(!picturePluginLoaded(), "a bitmap loaded a picture plugin");
    }

    void picture_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size"); // invalid: refused
        QTest::newRow("bitmap") << "a.bmp" << encoded("bmp") << QSize(24, 16);
        QTest::newRow("PNG under a bitmap's name") << "b.bmp" << encoded("png") << QSize(24, 16);
        QTest::newRow("JPEG under a bitmap's name") << "c.bmp" << encoded("jpeg") << QSize(24, 16);
        QTest::newRow("bitmap under another name") << "d.gif" << encoded("bmp") << QSize(24, 16);
        QTest::newRow("text under a bitmap's name") << "e.bmp" << QByteArray("no picture at all\r\n") << QSize();
        QTest::newRow("empty file") << "f.bmp" << QByteArray() << QSize();
        QTest::newRow("bitmap cut after its header") << "g.bmp" << encoded("bmp").left(40) << QSize();
        QTest::newRow("bitmap of absurd size") << "h.bmp" << claimedBitmap(100000, 100000) << QSize();
        QTest::newRow("bitmap of absurd negative height") << "i.bmp" << claimedBitmap(100000, -100000) << QSize();
    }
    void picture()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        const QString path = write(name, bytes);
        try {
            const QImage image = platform::loadPicture(path, "\\Images\\" + name);
            QVERIFY2(size.isValid(), "a file that is no picture was read");
            QCOMPARE(image.size(), size);
        } catch (const platform::Failure &failure) {
            QVERIFY2(!size.isValid(), qPrintable(failure.message()));
            QCOMPARE(failure.message(), QStringLiteral("Cannot open file \\Images\\") + name);
        }
    }

    void missingFile()
    {
        QVERIFY_THROWS_EXCEPTION(platform::Failure,
                                 platform::loadPicture(m_dir.filePath("none.bmp"), "\\Images\\none.bmp"));
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestContentFile test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_contentfile.moc"
