// The pictures the build draws and compiles into the catalogue are the pictures the program
// would draw itself: the same splash picture and the same frames of both language pictures,
// pixel for pixel, so nothing changes when the stored frames give way to the animation.
#include "shell/artwork.h"

#include <QTest>

class TestArtwork : public QObject {
    Q_OBJECT

    static QImage stored(const QString &name)
    {
        return QImage(QStringLiteral(":/artwork/") + name).convertToFormat(QImage::Format_ARGB32_Premultiplied);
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
            const QImage drawn = shell::drawnLanguageFrame(lang, i).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QCOMPARE(frames.at(i).size(), QSize(68, 50));
            QCOMPARE(fromBuild, drawn);
            QCOMPARE(frames.at(i).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), drawn);
        }
        // The frames are a turning wave, not one picture over again.
        QVERIFY(frames.at(0).toImage() != frames.at(count / 2).toImage());
    }
};

QTEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
