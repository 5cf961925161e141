// The QR codes a stand shows for addresses, read back by a real reader (zbarimg, from
// zbar-tools): short and long addresses, in every size class the encoder chooses (one block,
// several blocks, the version information of the larger symbols), Cyrillic text in UTF-8,
// and an address too long for any code.
#include "platform/widgets/qrcode.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestQrCode : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // What zbarimg reads from the picture; empty when it finds no code.
    QByteArray decoded(const QImage &image, const QString &name)
    {
        const QString file = m_dir.filePath(name + QStringLiteral(".png"));
        if (!image.save(file))
            return {};
        QProcess reader;
        reader.start(QStringLiteral("zbarimg"), {"--quiet", "--raw", "-Sdisable", "-Sqrcode.enable", "-Sbinary", file});
        if (!reader.waitForFinished(60000))
            return {};
        QByteArray out = reader.readAllStandardOutput();
        if (out.endsWith('\n'))
            out.chop(1);
        return out;
    }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
            QSKIP("needs zbarimg (zbar-tools)");
    }

    void readBack_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("side"); // modules a side: the version chosen
        QTest::newRow("mail address") << QByteArray("mailto:info@morvi-soft.example") << 29;
        QTest::newRow("web address") << QByteArray("http://www.tremholt.example/") << 29;
        QTest::newRow("one module to spare") << QByteArray(14, 'a') << 21;
        QTest::newRow("next version") << QByteArray(15, 'a') << 25;
        QByteArray firmPage = "https://catalogue.tarnivel.example/firms?name=";
        firmPage += QByteArray(150, 'x') + "&lang=en";
        QTest::newRow("blocks of two lengths, count in sixteen bits") << firmPage << 57;
        QTest::newRow("version information") << QByteArray(120, 'k') << 45;
        QTest::newRow("many blocks") << QByteArray(300, 'k') << 69;
        QTest::newRow("Cyrillic") << QStringLiteral("http://выставка.example/каталог").toUtf8() << 33;
        QTest::newRow("largest") << QByteArray(2331, '7') << 177;
    }
    void readBack()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, side);
        const QList<QList<bool>> modules = platform::qrModules(data);
        QCOMPARE(int(modules.size()), side);
        const QImage image = platform::qrCodeImage(data, 4);
        QCOMPARE(image.width(), (side + 8) * 4);
        QCOMPARE(image.pixelColor(1, 1), QColor(Qt::white));                 // the quiet zone
        QCOMPARE(image.pixelColor(4 * 4 + 1, 4 * 4 + 1), QColor(Qt::black)); // a finder's corner
        QCOMPARE(decoded(image, QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')), data);
    }

    void tooLong()
    {
        QVERIFY(platform::qrModules(QByteArray(2332, '7')).isEmpty());
        QVERIFY(platform::qrCodeImage(QByteArray(2332, '7'), 4).isNull());
    }
};

QTEST_GUILESS_MAIN(TestQrCode)
#include "tst_qrcode.moc"
