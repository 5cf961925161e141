// The pictures the build draws and compiles into the catalogue are the pictures the program
// would draw itself: the same splash picture and the same frames of both language pictures,
// pixel for pixel, so nothing changes when the stored frames give way to the animation.
#include "shell/artwork.h"

#include <QTest>
#include <cstring>

class TestArtwork : public QObject {
    Q_OBJECT

    static QImage stored(const QString &name)
    {
        return shell::storedPicture(name).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }

private slots:
    void splashPicture()
    {
        const QImage picture = shell::storedSplashPicture();
        QCOMPARE(picture.size(), QSize(380, 75));
        QVERIFY(!stored(QLatin1String(shell::kStoredSplashName)).isNull());
        QCOMPARE(picture.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 shell::drawnSplashPicture().convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }

    void languageFrames_data()
    {
        QTest::addColumn<shell::Lang>("lang");
        QTest::addColumn<int>("count");
        QTest::newRow("Russian") << shell::Lang::Rus << 9;
        QTest::newRow("English") << shell::Lang::Eng << 10;
    }

    void languageFrames()
    {
        QFETCH(shell::Lang, lang);
        QFETCH(int, count);
        const QVector<QPixmap> frames = shell::languageFrames(lang);
        QCOMPARE(frames.size(), count);
        QCOMPARE(shell::firstLanguageFrame(lang).toImage(), frames.first().toImage());
        for (int i = 0; i < count; ++i) {
            const QImage fromBuild = stored(shell::storedLanguageFrameName(lang, i));
            QVERIFY2(!fromBuild.isNull(), qPrintable(shell::storedLanguageFrameName(lang, i)));
            const QImage drawn =
                shell::drawnLanguageFrame(lang, i).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QCOMPARE(frames.at(i).size(), QSize(68, 50));
            QCOMPARE(fromBuild, drawn);
            QCOMPARE(frames.at(i).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), drawn);
        }
        // The frames are a turning wave, not one picture over again.
        QVERIFY(frames.at(0).toImage() != frames.at(count / 2).toImage());
    }

    // Stored pictures come back pixel for pixel, whatever their format and row padding.
    void storedPictureRoundTrip_data()
    {
        QTest::addColumn<QImage>("picture");
        QImage argb(68, 50, QImage::Format_ARGB32_Premultiplied);
        argb.fill(QColor(20, 40, 60, 128));
        argb.setPixel(67, 49, qRgba(1, 2, 3, 4));
        QImage rgb(381, 3, QImage::Format_RGB888); // rows padded to a multiple of 4 bytes
        rgb.fill(Qt::red);
        rgb.setPixelColor(380, 2, Qt::blue);
        QTest::newRow("ARGB premultiplied") << argb;
        QTest::newRow("RGB888, padded rows") << rgb;
        QTest::newRow("splash") << shell::drawnSplashPicture();
    }

    void storedPictureRoundTrip()
    {
        QFETCH(QImage, picture);
        const QImage back = shell::fromStoredPicture(shell::toStoredPicture(picture));
        QCOMPARE(back.format(), picture.format());
        QCOMPARE(back, picture);
    }

    // Data that is not a whole stored picture gives a null picture (and the program draws its
    // own), never pixels read from beyond the data.
    void damagedStoredPictureIsNull_data()
    {
        QTest::addColumn<QByteArray>("data");
        QImage picture(10, 4, QImage::Format_RGB32);
        picture.fill(Qt::green);
        const QByteArray good = shell::toStoredPicture(picture);
        auto patched = [&good](int offset, qint32 value) {
            QByteArray d = good;
            std::memcpy(d.data() + offset, &value, sizeof value);
            return d;
        };
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("header only") << good.left(20);
        QTest::newRow("last row cut short") << good.chopped(1);
        QTest::newRow("a byte too many") << good + '\0';
        QTest::newRow("another file") << QByteArray("\x89PNG\r\n\x1a\n").append(good.mid(8));
        QTest::newRow("no width") << patched(4, 0);
        QTest::newRow("negative height") << patched(8, -4);
        QTest::newRow("unknown format") << patched(12, 1000);
        QTest::newRow("row shorter than its pixels") << patched(16, 8).left(20 + 8 * 4);
        QTest::newRow("height beyond the data") << patched(8, 1 << 30);
    }

    void damagedStoredPictureIsNull()
    {
        QFETCH(QByteArray, data);
        QVERIFY(shell::fromStoredPicture(data).isNull());
    }
};

QTEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
