// The code pages of discs and documents through the platform's converter, which is ICU on Linux
// and the system's own tables on Windows: the same characters for the same bytes on both, the
// bytes that stand for no character and the characters a page cannot hold reported as errors.
#include "platform/base/codepage.h"

#include <QTest>

using platform::CodePageDecoder;
using platform::CodePageEncoder;

// Converts short samples between bytes and text, one code page at a time, and checks both the
// result and the error flag. The _data slots supply the rows, and the slot of the same name runs
// once for each. A converter is built from a page name, asked whether that name was known, used,
// and then asked for errors. Since an error stays set until resetState, the tests build a new
// converter for each case instead of sharing one.
class TestCodePage : public QObject {
    Q_OBJECT
private slots:
    void decodes_data();
    void decodes();
    void byteWithoutCharacter();
    void encodes_data();
    void encodes();
    void everyByteRoundTrips_data();
    void everyByteRoundTrips();
    void unknownName();
    void resetClearsTheError();
};

void TestCodePage::decodes_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("Cyrillic") << QByteArray("windows-1251") << QByteArray("\xC2\xEE\xF0\xF1\xE0\xEB\xE8\xED\xE4 \xB9 1")
                              << QStringLiteral("Ворсалинд № 1");
    QTest::newRow("Central European") << QByteArray("windows-1250") << QByteArray("\xA5\xB9 \x8A\x9A \xD8\xF8")
                                      << QStringLiteral("Ąą Šš Řř");
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // the C, a and f of "Café" would become part of \x93.
    QTest::newRow("Western") << QByteArray("windows-1252")
                             << QByteArray("\x80 \x93"
                                           "Caf\xE9\x94 \x85")
                             << QStringLiteral("€ “Café” …");
    QTest::newRow("name in other case") << QByteArray("Windows-1251") << QByteArray("\xC0\xFF") << QStringLiteral("Ая");
    QTest::newRow("Greek") << QByteArray("windows-1253") << QByteArray("\xC1\xE1") << QStringLiteral("Αα");
    QTest::newRow("DOS Cyrillic") << QByteArray("IBM866") << QByteArray("\x80\xAF") << QStringLiteral("Ап");
    // The byte C1 is a small а here but the capital Б in windows-1251, so a mixed-up table can't
    // pass unnoticed.
    QTest::newRow("KOI8-R") << QByteArray("KOI8-R") << QByteArray("\xE1\xC1") << QStringLiteral("Аа");
    QTest::newRow("Macintosh Roman") << QByteArray("macintosh") << QByteArray("\x8E") << QStringLiteral("é");
    // Four bytes give two characters; the second byte of the last pair, 7B, would be a brace if
    // read alone.
    QTest::newRow("Japanese, two bytes") << QByteArray("Shift_JIS") << QByteArray("\x93\xFA\x96\x7B")
                                         << QStringLiteral("日本");
    QTest::newRow("UTF-8") << QByteArray("UTF-8") << QByteArray("\xD0\x96") << QStringLiteral("Ж");
    QTest::newRow("empty") << QByteArray("windows-1251") << QByteArray() << QString();
}

void TestCodePage::decodes()
{
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    CodePageDecoder decoder(codec.constData());
    QVERIFY(decoder.isValid());
    QCOMPARE(decoder.decode(bytes), text);
    QVERIFY(!decoder.hasError());
}

// 0x98 is the one byte of Windows-1251 that stands for no character.
void TestCodePage::byteWithoutCharacter()
{
    CodePageDecoder decoder("windows-1251");
    const QString text = decoder.decode(QByteArray("\xC0\x98\xC1"));
    // Checked first, as the at() calls below need three characters: the odd byte may be replaced
    // but must not be dropped or swallow its neighbour.
    QCOMPARE(text.size(), 3);
    QCOMPARE(text.at(0), QChar(0x0410));
    QCOMPARE(text.at(2), QChar(0x0411));
    // Converters differ on such a byte, so three outcomes pass: the replacement character, a
    // reported error, or the control character of the same number.
    QVERIFY(text.at(1) == QChar::ReplacementCharacter || decoder.hasError() || text.at(1) == QChar(0x0098));
}

void TestCodePage::encodes_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes"); // empty: the page cannot hold the text
    QTest::newRow("Cyrillic") << QByteArray("windows-1251") << QStringLiteral("Ворсалинд")
                              << QByteArray("\xC2\xEE\xF0\xF1\xE0\xEB\xE8\xED\xE4");
    // The e is written as \x65 since a plain e would be read as a further digit of \xD8; k is no
    // hex digit and ends the escape.
    QTest::newRow("Czech") << QByteArray("windows-1250") << QStringLiteral("Řeka") << QByteArray("\xD8\x65ka");
    QTest::newRow("Cyrillic in Central European")
        << QByteArray("windows-1250") << QStringLiteral("Жук") << QByteArray();
    QTest::newRow("Czech in Cyrillic") << QByteArray("windows-1251") << QStringLiteral("Ř") << QByteArray();
    // A best-fit table would quietly write a plain a; the row demands an error instead.
    QTest::newRow("no best fit: a with ring into Cyrillic")
        << QByteArray("windows-1251") << QStringLiteral("å") << QByteArray();
    QTest::newRow("euro") << QByteArray("windows-1252") << QStringLiteral("€5")
                          << QByteArray("\x80"
                                        "5");
    QTest::newRow("Japanese") << QByteArray("Shift_JIS") << QStringLiteral("日本") << QByteArray("\x93\xFA\x96\x7B");
    // Shift_JIS does hold the modern Russian letters, but not this old one, so the error must come
    // from the single character, not from the script.
    QTest::newRow("Cyrillic in Japanese") << QByteArray("Shift_JIS") << QStringLiteral("Ѣ") << QByteArray();
}

void TestCodePage::encodes()
{
    QFETCH(QByteArray, codec);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    CodePageEncoder encoder(codec.constData());
    QVERIFY(encoder.isValid());
    const QByteArray written = encoder.encode(text);
    // For text the page can't hold only the error counts. What the encoder wrote in its place is
    // left open and merely shown in hex if the check fails.
    if (bytes.isEmpty()) {
        QVERIFY2(encoder.hasError(), written.toHex().constData());
        return;
    }
    QVERIFY(!encoder.hasError());
    QCOMPARE(written, bytes);
}

void TestCodePage::everyByteRoundTrips_data()
{
    QTest::addColumn<QByteArray>("codec");
    // Single-byte pages only: in Shift_JIS a lone byte can be half a character and the loop over
    // bytes would make no sense.
    for (const char *codec : {"windows-1250", "windows-1251", "windows-1252"})
        QTest::newRow(codec) << QByteArray(codec);
}

// What the record writer relies on: every character a page decodes to is written back as its
// own byte.
void TestCodePage::everyByteRoundTrips()
{
    QFETCH(QByteArray, codec);
    // An int, because an 8-bit counter could never reach 0x100 and the loop wouldn't end. Control
    // characters below 0x20 are left out.
    for (int byte = 0x20; byte < 0x100; ++byte) {
        const QByteArray one(1, char(byte));
        CodePageDecoder decoder(codec.constData());
        const QString text = decoder.decode(one);
        // Bytes without a character have nothing to write back. If a decoder turns 0x98 into
        // U+0098 without an error, the byte isn't skipped and must come back as 0x98.
        if (decoder.hasError() || text == QString(QChar::ReplacementCharacter))
            continue;
        CodePageEncoder encoder(codec.constData());
        QCOMPARE(encoder.encode(text), one);
        QVERIFY(!encoder.hasError());
    }
}

void TestCodePage::unknownName()
{
    QVERIFY(!CodePageDecoder("windows-9999").isValid());
    QVERIFY(!CodePageEncoder("no such page").isValid());
    CodePageDecoder decoder("windows-9999");
    // Using an invalid decoder must be harmless, but it has to show: no text or an error. The
    // decoding stands on the left of || so that it runs before hasError is asked.
    QCOMPARE(decoder.decode(QByteArray("abc")).isEmpty() || decoder.hasError(), true);
}

void TestCodePage::resetClearsTheError()
{
    CodePageEncoder encoder("windows-1250");
    encoder.encode(QStringLiteral("Ж"));
    QVERIFY(encoder.hasError());
    // Without the reset the error left by Ж would still be set after the a below, which the page
    // can hold.
    encoder.resetState();
    QVERIFY(!encoder.hasError());
    QCOMPARE(encoder.encode(QStringLiteral("a")), QByteArray("a"));
    QVERIFY(!encoder.hasError());
}

QTEST_GUILESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
