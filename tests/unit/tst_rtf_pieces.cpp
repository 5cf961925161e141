// deps: kt_rtf kt_platform
// The RTF reader's pure pieces, each a table of inputs: hyperlink field instructions, the
// headers of device-independent bitmaps, the numbering kind of a marker written as text, and
// the size a picture is shown at.
#include "rtf/fields.h"
#include "rtf/lists.h"
#include "rtf/pictures.h"

#include <QTest>

namespace {

// A DIB header of headerSize bytes (at least 40) with the fields the offset depends on.
QByteArray dibHeader(quint32 headerSize, int bitCount, quint32 compression, quint32 used, int extra = 0)
{
    // The buffer holds at least 40 bytes even when headerSize is 8, so the writes below, the last
    // ending at byte 35, stay inside it. No palette or masks are appended: the expected offsets
    // follow from the header fields alone.
    QByteArray dib(int(std::max<quint32>(headerSize, 40)) + extra, '\0');
    auto put32 = [&](int at, quint32 v) {
        // Low byte first, as the format stores its numbers: 108 becomes 6C 00 00 00.
        for (int k = 0; k < 4; ++k)
            dib[at + k] = char((v >> (8 * k)) & 0xFF);
    };
    put32(0, headerSize);
    put32(4, 2);
    put32(8, 2);
    dib[12] = 1;
    // The bit count is a 16-bit field, split by hand because put32 would also write over bytes 16
    // and 17, where the compression starts.
    dib[14] = char(bitCount & 0xFF);
    dib[15] = char(bitCount >> 8);
    put32(16, compression);
    put32(32, used);
    return dib;
}

} // namespace

// Qt Test runs a slot named with _data first, then calls its partner once for each row. QFETCH
// finds a value by its column's name and type, so both must match the addColumn call. A new table
// needs both slots declared here.
class TestRtfPieces : public QObject {
    Q_OBJECT
private slots:
    void hyperlinkTargets_data();
    void hyperlinkTargets();
    void dibPixelOffsets_data();
    void dibPixelOffsets();
    void listKinds_data();
    void listKinds();
    void listMarkerNumbers_data();
    void listMarkerNumbers();
    void listMarkerTexts_data();
    void listMarkerTexts();
    void pictureSizes_data();
    void pictureSizes();
};

void TestRtfPieces::hyperlinkTargets_data()
{
    QTest::addColumn<QString>("instruction");
    QTest::addColumn<QString>("target");
    // The blanks around the instruction are dropped, but the one inside the quotes belongs to the
    // address.
    QTest::newRow("quoted address") << R"( HYPERLINK "http://www.example.org/a b" )"
                                    << "http://www.example.org/a b";
    QTest::newRow("bare address") << "HYPERLINK mailto:info@example.org"
                                  << "mailto:info@example.org";
    QTest::newRow("lower case name") << R"(hyperlink "x.htm")"
                                     << "x.htm";
    // The argument of \l is joined to the address with '#'; the next row shows that it makes a
    // target without any address too.
    QTest::newRow("place in the document") << R"(HYPERLINK "page.htm" \l "part2")"
                                           << "page.htm#part2";
    QTest::newRow("place alone") << R"(HYPERLINK \l "top")"
                                 << "#top";
    // Both switches take the quoted text after them. If \o did not, "tip text" would be the first
    // address and win.
    QTest::newRow("switches with arguments skipped") << R"(HYPERLINK \o "tip text" \t "_blank" "http://a.example/")"
                                                     << "http://a.example/";
    // The opposite case: if \n took an argument, it would swallow the address.
    QTest::newRow("switches without arguments") << R"(HYPERLINK \m \n "http://b.example/")"
                                                << "http://b.example/";
    // These are raw strings, so the reader really gets doubled backslashes and \" pairs. Each pair
    // gives one character, and the escaped quote does not end the address.
    QTest::newRow("escaped quote and backslash") << R"(HYPERLINK "C:\\dir\\say \"hi\".rtf")"
                                                 << R"(C:\dir\say "hi".rtf)";
    // Without a closing quote the address runs to the end of the instruction.
    QTest::newRow("unterminated quote") << R"(HYPERLINK "http://c.example/)"
                                        << "http://c.example/";
    QTest::newRow("other field") << R"(PAGEREF _Toc1 \h)"
                                 << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("first address wins") << R"(HYPERLINK "one" "two")"
                                        << "one";
}

void TestRtfPieces::hyperlinkTargets()
{
    QFETCH(QString, instruction);
    QFETCH(QString, target);
    QCOMPARE(rtf::hyperlinkTarget(instruction), target);
}

void TestRtfPieces::dibPixelOffsets_data()
{
    QTest::addColumn<QByteArray>("dib");
    QTest::addColumn<quint32>("offset");
    // Offsets count from the start of a BMP file, whose 14-byte file header comes before the DIB:
    // 14 + 40 = 54 here.
    QTest::newRow("24 bits, no palette") << dibHeader(40, 24, 0, 0) << quint32(14 + 40);
    // A used count of 0 means the full palette for the depth: 256 entries of 4 bytes, so 54 + 1024
    // = 1078.
    QTest::newRow("8 bits, full palette") << dibHeader(40, 8, 0, 0) << quint32(14 + 40 + 256 * 4);
    // A count that is given replaces the full 16 entries: 54 + 20 = 74.
    QTest::newRow("4 bits, palette in use") << dibHeader(40, 4, 0, 5) << quint32(14 + 40 + 5 * 4);
    QTest::newRow("1 bit") << dibHeader(40, 1, 0, 0) << quint32(14 + 40 + 2 * 4);
    // Compression 3 puts three 4-byte colour masks after a 40-byte header. The 108-byte header of
    // the next row already contains them, so nothing is added there.
    QTest::newRow("bit fields after a 40-byte header") << dibHeader(40, 16, 3, 0) << quint32(14 + 40 + 12);
    QTest::newRow("bit fields inside a v4 header") << dibHeader(108, 32, 3, 0) << quint32(14 + 108);
    // An offset of 0 stands for a refused header. This one is a single byte short of the smallest.
    QTest::newRow("shorter than a header") << QByteArray(39, '\0') << quint32(0);
    // The data is still 40 bytes long, so it is the stored size of 8 that is refused, not the
    // length.
    QTest::newRow("header size too small") << dibHeader(8, 24, 0, 0) << quint32(0);
    // The 100 bytes kept would do for a 40-byte header but not for the 4000 the header claims.
    QTest::newRow("header larger than the data") << dibHeader(4000, 24, 0, 0).left(100) << quint32(0);
    QTest::newRow("more than 32 bits") << dibHeader(40, 48, 0, 0) << quint32(0);
    QTest::newRow("palette over 256 entries") << dibHeader(40, 8, 0, 257) << quint32(0);
}

void TestRtfPieces::dibPixelOffsets()
{
    QFETCH(QByteArray, dib);
    QFETCH(quint32, offset);
    QCOMPARE(rtf::dibPixelOffset(dib), offset);
}

void TestRtfPieces::listKinds_data()
{
    QTest::addColumn<QString>("marker");
    QTest::addColumn<int>("kind");
    using K = rtf::ListKind;
    QTest::newRow("decimal") << "1." << int(K::Decimal);
    QTest::newRow("decimal with blanks and tab") << " 12)\t" << int(K::Decimal);
    QTest::newRow("lower roman") << "iv." << int(K::LowerRoman);
    QTest::newRow("upper roman") << "XII)" << int(K::UpperRoman);
    QTest::newRow("lower letter") << "b)" << int(K::LowerAlpha);
    // C is also the Roman hundred, yet alone it is expected to count as a letter.
    QTest::newRow("upper letter") << "C." << int(K::UpperAlpha);
    QTest::newRow("bullet character") << QString(QChar(0x2022)) << int(K::Bullet);
    QTest::newRow("symbol font bullet") << QString(QChar(0xB7)) << int(K::Bullet);
    // Bullet is also the answer when nothing can be recognised, as in an empty marker or a letter
    // outside the Latin alphabet.
    QTest::newRow("empty marker") << "" << int(K::Bullet);
    QTest::newRow("Cyrillic letter") << QString::fromUtf8("б)") << int(K::Bullet);
}

void TestRtfPieces::listKinds()
{
    QFETCH(QString, marker);
    QFETCH(int, kind);
    QCOMPARE(int(rtf::guessListKind(marker)), kind);
}

void TestRtfPieces::listMarkerNumbers_data()
{
    QTest::addColumn<QString>("marker");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("number");
    using K = rtf::ListKind;
    QTest::newRow("decimal") << "12.\t" << int(K::Decimal) << 12;
    // The marker must start with its number; 0 means that none was read.
    QTest::newRow("decimal in brackets is no number") << "(3)" << int(K::Decimal) << 0;
    QTest::newRow("lower letter") << "c)" << int(K::LowerAlpha) << 3;
    // Letters count in base 26 without a zero: A is 1 and B is 2, so AB is 1 * 26 + 2 = 28.
    QTest::newRow("upper letters past z") << "AB." << int(K::UpperAlpha) << 28;
    QTest::newRow("roman with subtraction") << "xiv." << int(K::LowerRoman) << 14;
    // M + CM + XC + IX is 1000 + 900 + 90 + 9. The closing dot or bracket may be absent.
    QTest::newRow("upper roman") << "MCMXCIX" << int(K::UpperRoman) << 1999;
    QTest::newRow("roman marker not roman") << "ab." << int(K::LowerRoman) << 0;
    // The kind passed in decides how the marker is read; the letter is not tried as a letter here.
    QTest::newRow("letters read as decimal") << "b." << int(K::Decimal) << 0;
    QTest::newRow("bullet") << QString(QChar(0x2022)) << int(K::Bullet) << 0;
    QTest::newRow("empty") << "" << int(K::Decimal) << 0;
    // Only the first nine digits count, which fit an int; all fourteen would overflow it.
    QTest::newRow("overlong marker") << "12345678901234" << int(K::Decimal) << 123456789;
    // Nine z's would be about 5.6 million million, far beyond an int, so the expected result is 0
    // and not a wrapped number.
    QTest::newRow("letters beyond any list") << "zzzzzzzzz." << int(K::LowerAlpha) << 0;
    QTest::newRow("upper letters beyond any list") << "QWERTYUIOP" << int(K::UpperAlpha) << 0;
}

void TestRtfPieces::listMarkerNumbers()
{
    QFETCH(QString, marker);
    QFETCH(int, kind);
    QFETCH(int, number);
    QCOMPARE(rtf::listMarkerNumber(marker, rtf::ListKind(kind)), number);
}

void TestRtfPieces::listMarkerTexts_data()
{
    QTest::addColumn<int>("nfc");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("marker");
    QTest::newRow("decimal") << 0 << 12 << "12.";
    QTest::newRow("upper roman") << 1 << 1999 << "MCMXCIX.";
    QTest::newRow("lower roman") << 2 << 4 << "iv.";
    // A number too large for Roman numerals is written in digits, though the kind stays
    // LowerRoman.
    QTest::newRow("roman past its range") << 2 << 4000 << "4000.";
    QTest::newRow("upper letter") << 3 << 26 << "Z.";
    QTest::newRow("lower letters past z") << 4 << 28 << "ab.";
    // The number plays no part in a bullet's text.
    QTest::newRow("bullet") << 23 << 3 << QString(QChar(0x2022));
    QTest::newRow("ordinal shows as decimal") << 5 << 2 << "2.";
}

void TestRtfPieces::listMarkerTexts()
{
    QFETCH(int, nfc);
    QFETCH(int, number);
    QFETCH(QString, marker);
    // The same kind serves both directions. Bullets are left out of the way back because they
    // carry no number, and 4000 in format 2 because its digits cannot be read as Roman.
    const rtf::ListKind kind = rtf::listKindForFormat(nfc);
    QCOMPARE(rtf::listMarkerText(kind, number), marker);
    // The reader takes its own markers back at their number.
    if (kind != rtf::ListKind::Bullet && !(number >= 4000 && nfc == 2))
        QCOMPARE(rtf::listMarkerNumber(marker, kind), number);
}

void TestRtfPieces::pictureSizes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<int>>("properties"); // picw, pich, picwgoal, pichgoal, scalex, scaley
    QTest::addColumn<QSize>("decoded");
    QTest::addColumn<QSize>("shown");
    // Goal sizes are in twips, 1440 to the inch; at 96 pixels an inch, 15 twips make a pixel, so
    // 1500 by 750 gives 100 by 50.
    QTest::newRow("goal size wins") << int(rtf::Picture::Png) << QList<int>{4, 3, 1500, 750, 100, 100} << QSize(4, 3)
                                    << QSize(100, 50);
    // With goals of 0 the decoded size is preferred to the 4 by 3 the file states.
    QTest::newRow("decoded size without goal")
        << int(rtf::Picture::Png) << QList<int>{4, 3, 0, 0, 100, 100} << QSize(40, 30) << QSize(40, 30);
    // The goal gives 100 by 100, then each side takes its own percentage.
    QTest::newRow("scaled") << int(rtf::Picture::Jpeg) << QList<int>{0, 0, 1500, 1500, 50, 200} << QSize()
                            << QSize(50, 200);
    // 2540 hundredths of a millimetre are one inch, so 96 pixels. The stated size beats the
    // decoded one here, unlike for the PNG above.
    QTest::newRow("metafile in hundredths of a millimetre")
        << int(rtf::Picture::Wmf) << QList<int>{2540, 1270, 0, 0, 100, 100} << QSize(10, 10) << QSize(96, 48);
    QTest::newRow("undecodable bitmap, own size")
        << int(rtf::Picture::Bitmap) << QList<int>{30, 20, 0, 0, 100, 100} << QSize() << QSize(30, 20);
    // The size never falls to zero: one pixel a side is the least expected here.
    QTest::newRow("nothing known") << int(rtf::Picture::Unknown) << QList<int>{0, 0, 0, 0, 100, 100} << QSize()
                                   << QSize(1, 1);
    // 31680 / 15 = 2112, and ten times that is 21120, cut to 4000 on each side.
    QTest::newRow("bounded to 4000") << int(rtf::Picture::Png) << QList<int>{0, 0, 31680, 31680, 1000, 1000} << QSize()
                                     << QSize(4000, 4000);
}

void TestRtfPieces::pictureSizes()
{
    QFETCH(int, type);
    QFETCH(QList<int>, properties);
    QFETCH(QSize, decoded);
    QFETCH(QSize, shown);
    rtf::Picture picture;
    picture.type = rtf::Picture::Type(type);
    // The order must match the properties column, since the loop pairs word and value by position.
    const rtf::W words[] = {rtf::W::Picw,     rtf::W::Pich,      rtf::W::Picwgoal,
                            rtf::W::Pichgoal, rtf::W::Picscalex, rtf::W::Picscaley};
    for (int i = 0; i < 6; ++i)
        picture.take(words[i], properties.at(i));
    QCOMPARE(rtf::pictureSize(picture, decoded).toSize(), shown);
}

// No application object is created, so the functions tested here must work without one.
QTEST_APPLESS_MAIN(TestRtfPieces)
#include "tst_rtf_pieces.moc"
