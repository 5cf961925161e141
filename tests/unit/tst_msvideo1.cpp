// The player's MS Video 1 decoder: each kind of block code in both depths, skips that keep the
// picture of the frame before, data cut inside a block, and the demo disc's encoder's frames
// decoded to the pictures it meant.
#include "platform/qtmedia/msvideo1.h"

#include "demodisc/demoavi.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

QByteArray words(std::initializer_list<quint16> values)
{
    QByteArray out;
    for (quint16 v : values) {
        out.append(char(v & 0xFF));
        out.append(char(v >> 8));
    }
    return out;
}

using Pixels = std::vector<uint16_t>;

// A 4x4 picture from its rows, top row first.
Pixels rows(std::initializer_list<std::initializer_list<uint16_t>> r)
{
    Pixels p;
    for (const auto &row : r)
        p.insert(p.end(), row.begin(), row.end());
    return p;
}

bool decode(platform::MsVideo1Decoder &d, const QByteArray &data)
{
    return d.decode(reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size()));
}

} // namespace

class TestMsVideo1 : public QObject {
    Q_OBJECT
private slots:
    void blocks_data();
    void blocks();
    void skipKeepsTheFrameBefore();
    void cutData();
    void demoClipFrames();
};

void TestMsVideo1::blocks_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QVector<uint16_t>>("picture"); // 4x4, top row first
    auto picture = [](const Pixels &p) { return QVector<uint16_t>(p.begin(), p.end()); };
    // The one-colour code is the colour with its top bit set; the picture keeps 15 bits.
    QTest::newRow("16-bit one colour") << 16 << words({0x8000 | 0x1234}) << picture(Pixels(16, 0x1234));
    // Flag bit i is pixel i counted from the bottom-left; a set bit shows the first colour.
    QTest::newRow("16-bit two colours") << 16 << words({0x000F, 0x7C00, 0x001F})
                                        << picture(rows({{0x1F, 0x1F, 0x1F, 0x1F},
                                                         {0x1F, 0x1F, 0x1F, 0x1F},
                                                         {0x1F, 0x1F, 0x1F, 0x1F},
                                                         {0x7C00, 0x7C00, 0x7C00, 0x7C00}}));
    // Eight colours: a marked first colour; each quarter (bottom-left, bottom-right,
    // top-left, top-right) has its pair.
    QTest::newRow("16-bit eight colours") << 16 << words({0xFFFF & 0x7FFF, 0x8000 | 1, 2, 3, 4, 5, 6, 7, 8})
                                          << picture(rows({{5, 5, 7, 8}, {5, 5, 7, 7}, {1, 1, 3, 3}, {1, 1, 3, 3}}));
    QTest::newRow("8-bit one colour") << 8 << QByteArray("\x2A\x80", 2) << picture(Pixels(16, 0x2A));
    QTest::newRow("8-bit two colours") << 8 << QByteArray("\xF0\x00\x07\x09", 4)
                                       << picture(rows({{9, 9, 9, 9}, {9, 9, 9, 9}, {7, 7, 7, 7}, {9, 9, 9, 9}}));
    QTest::newRow("8-bit eight colours") << 8 << QByteArray("\x00\x90\x01\x02\x03\x04\x05\x06\x07\x08", 10)
                                         << picture(rows({{5, 6, 8, 7}, {6, 6, 8, 8}, {2, 2, 4, 4}, {2, 2, 4, 4}}));
}

void TestMsVideo1::blocks()
{
    QFETCH(int, depth);
    QFETCH(QByteArray, data);
    QFETCH(QVector<uint16_t>, picture);
    platform::MsVideo1Decoder decoder(4, 4, depth);
    QVERIFY(decode(decoder, data));
    QCOMPARE(QVector<uint16_t>(decoder.pixels().begin(), decoder.pixels().end()), picture);
}

void TestMsVideo1::skipKeepsTheFrameBefore()
{
    // 8x8: four blocks, coded bottom-left, bottom-right, top-left, top-right.
    platform::MsVideo1Decoder decoder(8, 8, 16);
    QVERIFY(decode(decoder, words({0x8000 | 1, 0x8000 | 2, 0x8000 | 3, 0x8000 | 4})));
    // Skip two blocks (0x8402), then new colours for the top row of blocks.
    QVERIFY(decode(decoder, words({0x8402, 0x8000 | 7, 0x8000 | 8})));
    const Pixels &p = decoder.pixels();
    QCOMPARE(p[7 * 8 + 0], uint16_t(1)); // bottom-left, kept
    QCOMPARE(p[7 * 8 + 7], uint16_t(2)); // bottom-right, kept
    QCOMPARE(p[0], uint16_t(7));
    QCOMPARE(p[7], uint16_t(8));
}

void TestMsVideo1::cutData()
{
    platform::MsVideo1Decoder decoder(8, 4, 16);
    // The first block decodes, the second is cut inside its colours.
    QVERIFY(!decode(decoder, words({0x8000 | 5, 0x0001, 0x0010})));
    QCOMPARE(decoder.pixels()[0], uint16_t(5));
    QVERIFY(!decode(decoder, QByteArray("\x01", 1)));
    QVERIFY(!decode(decoder, QByteArray()));
}

void TestMsVideo1::demoClipFrames()
{
    // A key frame and a delta frame of a drawn picture: the decoder shows each within the
    // codec's loss (two or eight colours a block, 5 bits a channel).
    const int w = 64, h = 48;
    demodisc::MsVideo1Encoder encoder(w, h);
    platform::MsVideo1Decoder decoder(w, h, 16);
    QImage frame(w, h, QImage::Format_RGB32);
    for (int step = 0; step < 2; ++step) {
        frame.fill(QColor(20, 40, 160));
        QPainter painter(&frame);
        painter.fillRect(8 + step * 12, 8, 24, 16, QColor(240, 200, 40));
        painter.setPen(Qt::white);
        painter.drawLine(0, h - 1 - step, w - 1, 0);
        painter.end();
        QVERIFY(decode(decoder, encoder.encode(frame, step == 0)));
        qint64 error = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const QRgb c = frame.pixel(x, y);
                const uint16_t d = decoder.pixels()[size_t(y * w + x)];
                error += qAbs(qRed(c) - ((d >> 10) & 31) * 8) + qAbs(qGreen(c) - ((d >> 5) & 31) * 8)
                         + qAbs(qBlue(c) - (d & 31) * 8);
            }
        }
        QVERIFY2(error / (w * h * 3) < 12, qPrintable(QString::number(error / (w * h * 3))));
        QCOMPARE(decoder.pixels()[size_t(16 * w + 20 + step * 12)] >> 10, uint16_t(240 >> 3)); // in the box
    }
}

QTEST_GUILESS_MAIN(TestMsVideo1)
#include "tst_msvideo1.moc"
