// The RTF reader and writer: a table of small documents, each written to catch one fault,
// the formats they must produce, broken input, the round trip through our own writer, and
// the round trip of every document on the demo disc.
#include "content/metafile.h"
#include "platform/base/failure.h"
#include "rtf/rtf.h"
#include "../common/metafiles.h"
#include "../common/rtf_shapes.h"

#include <QBuffer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QAbstractTextDocumentLayout>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>

namespace {

// Reads the bytes into a fresh document and returns rtf::plainText's flattened form, the one most
// text comparisons here use. The codec is handed to the reader as a candidate character set; the
// fixtures show that a charset named in the RTF itself takes precedence over it. A Failure thrown
// by the reader passes straight through to the caller.
QString textOf(const QByteArray &rtfBytes, const QByteArray &codec = "windows-1252")
{
    QTextDocument doc;
    rtf::read(rtfBytes, &doc, {codec});
    return rtf::plainText(&doc);
}

// The character format at the first occurrence of needle in the document.
QTextCharFormat formatAt(const QTextDocument &doc, const QString &needle)
{
    const QTextCursor found = doc.find(needle);
    // A missing needle gives an empty format, which describeCharFormat turns into an empty string.
    // That equals the expectation "no formatting", so a caller comparing with "" must first check
    // that the needle exists, as formatsOfFixtures does.
    if (found.isNull())
        return {};
    QTextCursor at(found);
    // QTextCursor::charFormat reports the character before the cursor, so the cursor has to stand
    // one past the start of the match. For a needle at position 4 it goes to 5 and reads the
    // format of character 4; at 4 it would read the run in front.
    at.setPosition(found.selectionStart() + 1);
    return at.charFormat();
}

// Turns a character format into a comma-separated list holding only what differs from plain text,
// so an unformatted run gives an empty string. The order of the checks is fixed and the expected
// strings in the tables repeat it: bold comes before italic, fg before bg. Moving a check breaks
// those comparisons.
QString describeCharFormat(const QTextCharFormat &f)
{
    QStringList parts;
    // Only the first family counts; fallback families behind it do not show up in a comparison.
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty())
        parts << "family=" + families.front();
    // Testing for the property rather than its value separates a size that was never set from one
    // that was. Text without any \fs must show no size at all.
    if (f.hasProperty(QTextFormat::FontPointSize))
        parts << "size=" + QString::number(f.fontPointSize());
    if (f.fontWeight() >= QFont::DemiBold)
        parts << "bold";
    if (f.fontItalic())
        parts << "italic";
    // The number is Qt's enum value: 1 is a single line, 2 a dashed one, 6 a wave. The expected
    // strings rely on these, as they do on valign=1 for superscript, valign=2 for subscript and
    // caps=1 for all capitals.
    if (f.underlineStyle() != QTextCharFormat::NoUnderline)
        parts << "underline=" + QString::number(f.underlineStyle());
    if (f.fontStrikeOut())
        parts << "strike";
    if (f.verticalAlignment() != QTextCharFormat::AlignNormal)
        parts << "valign=" + QString::number(f.verticalAlignment());
    if (f.fontCapitalization() != QFont::MixedCase)
        parts << "caps=" + QString::number(f.fontCapitalization());
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        parts << "fg=" + f.foreground().color().name();
    if (f.hasProperty(QTextFormat::BackgroundBrush))
        parts << "bg=" + f.background().color().name();
    if (f.isAnchor())
        parts << "href=" + f.anchorHref();
    if (f.isImageFormat()) {
        const QTextImageFormat image = f.toImageFormat();
        // Only the size on the page is given, rounded to whole pixels. The resource name is left
        // out, so the same picture stored under another name after a round trip still compares
        // equal. The pixels are not compared here either.
        parts << QStringLiteral("image=%1x%2").arg(qRound(image.width())).arg(qRound(image.height()));
    }
    return parts.join(',');
}

// Puts a paragraph on one line: a is Qt's horizontal alignment flag (1 left, 2 right, 4 centre, 8
// justify), then left and right margin, indent, space above and below, line height with its type,
// and the number of tab stops. Lengths are rounded to whole pixels, so drift below a pixel from
// converting to twips and back does not count. Tab positions and kinds are not compared, only how
// many there are.
QString describeBlock(const QTextBlock &block)
{
    const QTextBlockFormat f = block.blockFormat();
    QString line = QStringLiteral("P[a%1 l%2 r%3 i%4 t%5 b%6 h%7/%8 tabs%9")
                       .arg(int(f.alignment() & Qt::AlignHorizontal_Mask))
                       .arg(qRound(f.leftMargin()))
                       .arg(qRound(f.rightMargin()))
                       .arg(qRound(f.textIndent()))
                       .arg(qRound(f.topMargin()))
                       .arg(qRound(f.bottomMargin()))
                       .arg(qRound(f.lineHeight()))
                       .arg(f.lineHeightType())
                       .arg(f.tabPositions().size());
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        line += " pagebreak";
    // Style and indent identify the kind of list but not which list object the paragraph belongs
    // to, so two neighbouring lists of the same style look alike here. Their numbering shows in
    // rtf::plainText instead.
    if (QTextList *list = block.textList())
        line += QStringLiteral(" list%1/%2").arg(list->format().style()).arg(list->format().indent());
    line += "]";
    // Each fragment is a run of one character format, so the output also records where the
    // formatting changes. A picture appears as a run holding the object replacement character.
    for (auto it = block.begin(); !it.atEnd(); ++it)
        line += "{" + describeCharFormat(it.fragment().charFormat()) + "|" + it.fragment().text() + "}";
    return line;
}

// Walks a frame in document order and adds lines to out. An iterator step is either a child frame
// or a block, and currentFrame is null for a block. Tables get TABLE, CELL and END TABLE lines and
// call this method again for each cell, so a nested table appears inside the lines of the cell
// that holds it.
void describeFrame(QTextFrame::iterator it, const QTextFrame::iterator &end, QStringList &out)
{
    for (; !(it == end) && !it.atEnd(); ++it) {
        if (!it.currentFrame()) {
            out << describeBlock(it.currentBlock());
            continue;
        }
        auto *table = qobject_cast<QTextTable *>(it.currentFrame());
        if (!table) {
            // A frame that is not a table leaves no line of its own; its content is listed as if
            // it stood directly in the parent.
            describeFrame(it.currentFrame()->begin(), it.currentFrame()->end(), out);
            continue;
        }
        out << QStringLiteral("TABLE %1x%2").arg(table->rows()).arg(table->columns());
        for (int r = 0; r < table->rows(); ++r) {
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // cellAt returns the same merged cell for every grid position it covers. Listing
                // it only where row and column match its origin avoids repeats: with rows 1 and 2
                // of column 0 merged, cellAt(2, 0).row() is 1, so position 2,0 is passed over.
                if (cell.row() != r || cell.column() != c)
                    continue;
                // A cell without a background has a default brush, whose colour is black, so
                // unshaded cells read "bg #000000". The expected shapes in the nested table test
                // count on that, and a cell shaded black would look the same.
                out << QStringLiteral("CELL %1,%2 span %3x%4 bg %5")
                           .arg(r)
                           .arg(c)
                           .arg(cell.rowSpan())
                           .arg(cell.columnSpan())
                           .arg(cell.format().background().color().name());
                describeFrame(cell.begin(), cell.end(), out);
            }
        }
        out << "END TABLE";
    }
}

// Everything a round trip must keep, one line per block, cell and table.
QStringList describe(const QTextDocument &doc)
{
    QStringList out;
    describeFrame(doc.rootFrame()->begin(), doc.rootFrame()->end(), out);
    return out;
}

// Encodes a one-colour image as PNG in memory. The buffer writes into the local array, so the
// bytes are there as soon as save returns.
QByteArray pngBytes(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// A bitmap of 4 x 3 pixels with a goal size of 900 x 450 twips. At 15 twips to a pixel that is 60
// x 30 on the page, so size shown and size stored differ and a mix-up of the two becomes visible.
QByteArray pictureRtf()
{
    return "{\\rtf1\\ansi{\\pict\\pngblip\\picw4\\pich3\\picwgoal900\\pichgoal450 " + pngBytes({4, 3}, Qt::red).toHex()
           + "}}";
}

// A Cyrillic document in WordPad's manner: two fonts with different charsets, colours, indents and
// spacing. The \'xx bytes mean Cyrillic letters only because \f0 carries \fcharset204. The literal
// ends in a newline and the closing brace, and everyTruncationReadsAPrefix removes exactly those
// two bytes, so a change to the ending has to be matched there.
const QByteArray kWordPadRussian =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fswiss\\fcharset204{\\*\\fname Arial;}Arial CYR;}"
    "{\\f1\\froman\\fcharset0 Times New Roman;}}\n"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}\n"
    "\\viewkind4\\uc1\\pard\\qc\\b\\f0\\fs28 \\'c2\\'fb\\'f1\\'f2\\'e0\\'e2\\'ea\\'e0\\b0\\par\n"
    "\\pard\\li720\\sa120\\cf1\\fs20 \\'cf\\'f0\\'e5\\'f1\\'f1-\\'f0\\'e5\\'eb\\'e8\\'e7 \\cf2\\i\\f1 Press\\i0\\par\n}";

} // namespace

// Qt Test runs the private slots in the order they are declared, and before a slot X it calls
// X_data, if there is one, to fill the table of rows; the two are tied by name alone. The class
// has no members and no init or cleanup, and every test builds its own documents, so no test
// depends on another having run.
class TestRtf : public QObject {
    Q_OBJECT
private slots:
    void plainTextOfFixtures_data();
    void plainTextOfFixtures();
    void formatsOfFixtures_data();
    void formatsOfFixtures();
    void paragraphsListsAndTables();
    void columnsAddedLaterHaveValidWidths();
    void numberingAsWordShowsIt_data();
    void numberingAsWordShowsIt();
    void wrappedLinesOfListItemsLineUpWithTheirText_data();
    void wrappedLinesOfListItemsLineUpWithTheirText();
    void textInNestedTablePropertiesIsTableText_data();
    void textInNestedTablePropertiesIsTableText();
    void picturesKeepTheirSize();
    void metafilePicturesAreDrawn_data();
    void metafilePicturesAreDrawn();
    void metafilesAreDrawnAtTheSizeShown();
    void metafilesStaySharpOnDevicesOfMoreDots_data();
    void metafilesStaySharpOnDevicesOfMoreDots();
    void metafilesDrawnInPartAreNamed();
    void notRtfIsPlainText();
    void unreadableHeaderFailsAndKeepsTheDocument();
    void brokenInputNeverCrashesOrHangs_data();
    void brokenInputNeverCrashesOrHangs();
    void everyTruncationReadsAPrefix();
    void hostileShapesReadInBoundedTime_data();
    void hostileShapesReadInBoundedTime();
    void groupsBeyondTheDepthBoundReadAsTheirParent();
    void writerOutputIsValidRtf();
    void roundTripKeepsEverything_data();
    void roundTripKeepsEverything();
    void damagedInputSettlesAfterOneRoundTrip_data();
    void damagedInputSettlesAfterOneRoundTrip();
    void saveToFileIsAtomicAndReportsFailures();
    void demoDiscRoundTrips();
};

// Each row gives the bytes, the character set offered by the view, and the flattened text. An
// empty codec stands for windows-1252. In several rows the codec is deliberately different from
// the one the document names, so that using the wrong source gives other letters.
void TestRtf::plainTextOfFixtures_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QString>("expected");

    // The bytes are Cyrillic in windows-1251 while the codec passed is windows-1252, so the right
    // word can come only from the font's \fcharset204.
    QTest::newRow("Cyrillic \\'xx under \\fcharset204 (not the Western default)")
        << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}")
        << QByteArray("windows-1252") << QString::fromUtf8("Привет");
    QTest::newRow("\\ansicpg1251 is the default when the font names no charset")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}}\\f0 \\'e4\\'e0}")
        << QByteArray("windows-1250") << QString::fromUtf8("да");
    QTest::newRow("the view's character set when the document names none")
        << QByteArray("{\\rtf1\\ansi \\'e4\\'e0}") << QByteArray("windows-1251") << QString::fromUtf8("да");
    // Bytes 9a and 9e are š and ž in the Central European set but љ and ћ in windows-1251, which
    // shows that the font's charset wins over \ansicpg.
    QTest::newRow("\\fcharset238 Central European beats \\ansicpg1251")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset238 Arial;}}\\f0 \\'9ala\\'9e}")
        << QByteArray("windows-1252") << QString::fromUtf8("šlaž");
    QTest::newRow("\\u with \\uc1 skips one fallback character")
        << QByteArray("{\\rtf1\\uc1 a\\u1046?b}") << QByteArray() << QString::fromUtf8("aЖb");
    QTest::newRow("\\u with \\uc0 skips nothing")
        << QByteArray("{\\rtf1\\uc0 a\\u1046 b}") << QByteArray() << QString::fromUtf8("aЖb");
    QTest::newRow("a \\'xx fallback counts as one skipped character")
        << QByteArray("{\\rtf1\\uc1\\u1046\\'c6b}") << QByteArray() << QString::fromUtf8("Жb");
    QTest::newRow("\\uc2 skips two, the count belongs to the group")
        << QByteArray("{\\rtf1{\\uc2\\u1046??}\\u1046?c}") << QByteArray() << QString::fromUtf8("ЖЖc");
    // The parameter is a signed 16-bit number: -3913 + 65536 = 61623, which is 0xF0B7.
    QTest::newRow("negative \\u wraps to 16 bits")
        << QByteArray("{\\rtf1\\u-3913?}") << QByteArray() << QString(QChar(0xF0B7));
    // -10179 and -8704 become 0xD83D and 0xDE00, the two halves of U+1F600. Each half has its own
    // fallback character to skip, and the halves must end up next to each other in the text.
    QTest::newRow("surrogate pair written as two \\u")
        << QByteArray("{\\rtf1\\u-10179?\\u-8704?}") << QByteArray() << QString::fromUtf8("😀");
    // In Shift_JIS the pairs 93 fa and 96 7b are one character each. Bytes decoded one at a time
    // would break up the pairs, and 7b alone is an opening brace.
    QTest::newRow("Shift_JIS double-byte \\'xx decoded together")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\f0 \\'93\\'fa\\'96\\'7b}") << QByteArray()
        << QString::fromUtf8("日本");
    QTest::newRow("special characters") << QByteArray(
        "{\\rtf1 a\\tab b\\line c\\~d\\emdash e\\endash f\\lquote g\\rquote\\ldblquote h\\rdblquote\\bullet\\{\\}\\\\}")
                                        << QByteArray() << QString::fromUtf8("a\tb\nc\u00A0d—e–f‘g’“h”•{}\\");
    // \pard only resets the paragraph's properties and adds no break of its own, whereas \page
    // starts a new paragraph even without \par.
    QTest::newRow("paragraphs, \\pard, \\page")
        << QByteArray("{\\rtf1 one\\par\\pard two\\page three}") << QByteArray() << QStringLiteral("one\ntwo\nthree");
    QTest::newRow("\\* destinations and unknown destinations are skipped")
        << QByteArray("{\\rtf1{\\*\\generator Writer;}{\\info{\\title T}}{\\*\\unknownthing x}A{\\header h}B}")
        << QByteArray() << QStringLiteral("AB");
    // A \* marks a destination to skip only when it comes first in its group. After \loch or \hich
    // it is ignored and the text stays; directly after the brace, as in the last group, it hides
    // the text although \cs8 is an ordinary control word.
    QTest::newRow("\\* in the middle of a group counts for nothing") << QByteArray(
        "{\\rtf1{\\loch\\f2\\i0\\*\\cs7 The quick brown fox}\\par{\\hich\\*\\unknownword jumps}{\\*\\cs8 hidden}}")
                                                                     << QByteArray()
                                                                     << QStringLiteral("The quick brown fox\njumps");
    // \* is a control symbol, so unlike a control word it does not swallow the space behind it.
    // That is where the space in "c d" comes from.
    QTest::newRow("\\* after text in a group does not skip the rest")
        << QByteArray("{\\rtf1{a\\*\\b b}{\\i c\\* d}}") << QByteArray() << QStringLiteral("abc d");
    QTest::newRow("hidden text stays hidden")
        << QByteArray("{\\rtf1 see{\\v secret} this}") << QByteArray() << QStringLiteral("see this");
    // The three raw bytes after \bin3 and its space are "}{x". Read as RTF they would close the
    // group early and show an x; counted as data, the next brace closes the group and b follows.
    QTest::newRow("\\bin data is not text")
        << QByteArray("{\\rtf1 a{\\*\\blob\\bin3 }{x}b}") << QByteArray() << QStringLiteral("ab");
    QTest::newRow("a table row is one line, cells separated by tabs")
        << QByteArray("{\\rtf1 Before\\par\\trowd\\cellx1000\\cellx2000\\intbl A\\cell B\\cell\\row\\pard After}")
        << QByteArray() << QStringLiteral("Before\nA\tB\nAfter");
    // The leading newline is the empty paragraph a QTextDocument has before a table at its start.
    // Paragraphs and nested cells inside one outer cell are joined by spaces, which keeps the row
    // on one line with tabs between the outer cells alone. The \nonesttables group is for readers
    // without nested tables and adds nothing.
    QTest::newRow("Word's nested table (\\itap2, \\nestcell, \\nestrow)")
        << QByteArray(
               "{\\rtf1\\trowd\\cellx3000\\cellx6000\\pard\\intbl\\itap1 outer\\par"
               "\\pard\\intbl\\itap2 x\\nestcell y\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}"
               "{\\nonesttables\\par}\\pard\\intbl\\itap1 tail\\cell second\\cell\\row\\pard end}")
        << QByteArray() << QStringLiteral("\nouter x y tail\tsecond\nend");
    QTest::newRow("field results show, instructions do not")
        << QByteArray("{\\rtf1 Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 7}} of 9}") << QByteArray()
        << QStringLiteral("Page 7 of 9");
    // The marker is present twice in the source, as \pntext and through \pn, and must appear once
    // in the result.
    QTest::newRow("numbered list through \\pntext and \\pn") << QByteArray(
        "{\\rtf1\\pard{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}\\li720 one\\par{\\pntext 2.\\tab}two\\par\\pard plain}")
                                                             << QByteArray() << QStringLiteral("1. one\n2. two\nplain");
    QTest::newRow("Word list through \\listtext and \\ls") << QByteArray(
        "{\\rtf1\\pard{\\listtext\\pard\\plain \\'b7\\tab}\\ls1 first\\par{\\listtext \\'b7\\tab}\\ls1 second\\par\\pard x}")
                                                           << QByteArray() << QString::fromUtf8("• first\n• second\nx");
    QTest::newRow("object results show, object data does not")
        << QByteArray("{\\rtf1{\\object\\objemb{\\*\\objclass Paint}{\\*\\objdata 0102}{\\result shown}}}")
        << QByteArray() << QStringLiteral("shown");
    // Groups still open at the end of the data count as closed there, and the text read so far is
    // kept.
    QTest::newRow("truncated: missing closing braces do not hang")
        << QByteArray("{\\rtf1{\\b bold{\\i both") << QByteArray() << QStringLiteral("boldboth");
    QTest::newRow("text after the document's closing brace is ignored")
        << QByteArray("{\\rtf1 in}out") << QByteArray() << QStringLiteral("in");
    // Without an RTF header the bytes are plain text in the given codec, and a CR LF pair is one
    // line break.
    QTest::newRow("plain text in the view's character set")
        << QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2\r\nline two") << QByteArray("windows-1251")
        << QString::fromUtf8("Привет\nline two");
}

void TestRtf::plainTextOfFixtures()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QByteArray, codec);
    QFETCH(QString, expected);
    QCOMPARE(textOf(rtf, codec.isEmpty() ? QByteArray("windows-1252") : codec), expected);
}

// Each row names a needle, a word whose first character is looked up, and the format expected
// there in describeCharFormat's notation.
void TestRtf::formatsOfFixtures_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<QString>("expected");

    // The colour table begins with an empty entry, which is index 0, the automatic colour; so \cf1
    // is red and \cf2 blue. \f0 is Arial and also the \deff0 default.
    const QByteArray fonts = "{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset204 Times New Roman;}}"
                             "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";
    auto doc = [&](const char *body) { return "{\\rtf1\\ansi\\deff0" + fonts + body + "}"; };
    // Text that never met \f or \plain carries no family at all, so the expectation is empty
    // rather than Arial. After \plain the default font is set explicitly, which is why that row
    // expects family=Arial.
    QTest::newRow("nested groups restore the outer state") << doc("{\\b bold{\\i both}again}after") << "after"
                                                           << "";
    QTest::newRow("inner group adds to the outer state") << doc("{\\b bold{\\i both}}") << "both"
                                                         << "bold,italic";
    QTest::newRow("outer state back after the inner group") << doc("{\\b bold{\\i both}again}") << "again"
                                                            << "bold";
    // \fs counts half points: \fs28 is 14 points, and \fs32 in the style sheet row is 16.
    QTest::newRow("font and size") << doc("\\f1\\fs28 big") << "big"
                                   << "family=Times New Roman,size=14";
    QTest::newRow("\\plain resets to the default font") << doc("\\f1\\b\\fs28 x\\plain plain") << "plain"
                                                        << "family=Arial";
    QTest::newRow("\\b0 switches off") << doc("\\b on\\b0 off") << "off"
                                       << "";
    QTest::newRow("colours") << doc("\\cf1\\highlight2 red") << "red"
                             << "fg=#ff0000,bg=#0000ff";
    QTest::newRow("\\cb background") << doc("\\cb1 back") << "back"
                                     << "bg=#ff0000";
    QTest::newRow("underline variants") << doc("\\ulwave wave") << "wave"
                                        << "underline=6";
    QTest::newRow("\\ulnone ends underline") << doc("\\ul u\\ulnone n") << "n"
                                             << "";
    QTest::newRow("strike, super, caps") << doc("\\strike\\super\\caps sup") << "sup"
                                         << "strike,valign=1,caps=1";
    QTest::newRow("sub") << doc("\\sub low") << "low"
                         << "valign=2";
    QTest::newRow("HYPERLINK field becomes a link")
        << doc("{\\field{\\*\\fldinst{HYPERLINK \"http://example.org/a\"}}{\\fldrslt{\\ul\\cf2 site}}}") << "site"
        << "underline=1,fg=#0000ff,href=http://example.org/a";
    // In the RTF the switch is written with an escaped backslash, \\l, and reads as \l once
    // unescaped. Its argument is a place within the target and is joined to the address with a #.
    QTest::newRow("HYPERLINK with a place")
        << doc("{\\field{\\*\\fldinst HYPERLINK \"doc.rtf\" \\\\l \"part\"}{\\fldrslt go}}") << "go"
        << "href=doc.rtf#part";
    QTest::newRow("text after a link is no link")
        << doc("{\\field{\\*\\fldinst HYPERLINK \"http://x.org\"}{\\fldrslt x}} tail") << "tail"
        << "";
    // The paragraph itself sets nothing but \s1, so family, size and weight can only come from
    // that style's entry in the style sheet.
    QTest::newRow("style sheet inheritance")
        << "{\\rtf1\\ansi" + fonts + "{\\stylesheet{\\s0 Normal;}{\\s1\\b\\f1\\fs32 heading 1;}}\\pard\\s1 Title\\par}"
        << "Title"
        << "family=Times New Roman,size=16,bold";
}

void TestRtf::formatsOfFixtures()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, needle);
    QFETCH(QString, expected);
    QTextDocument doc;
    rtf::read(rtf, &doc);
    // formatAt gives an empty format for a missing needle, and several rows expect exactly that;
    // without this check they would pass on a document whose text was lost.
    QVERIFY2(!doc.find(needle).isNull(), qPrintable(doc.toPlainText()));
    QCOMPARE(describeCharFormat(formatAt(doc, needle)), expected);
}

// Checks one document down to Qt's own values. Lengths are 15 twips to a pixel: \li1440 is 96,
// \ri720 is 48, \fi-360 is -24, \sb240 is 16, \sa120 is 8 and the tab at 4320 stands at 288.
void TestRtf::paragraphsListsAndTables()
{
    QTextDocument doc;
    rtf::read(
        "{\\rtf1{\\colortbl;\\red200\\green220\\blue240;}"
        "\\pard\\qc\\li1440\\ri720\\fi-360\\sb240\\sa120\\sl360\\slmult1\\tqr\\tx4320 Centred\\par"
        "\\pard\\qj\\sl-300\\slmult0 Exact\\par"
        "\\pard\\trowd\\trgaph108\\clcbpat1\\clbrdrt\\brdrs\\brdrw15\\cellx1500\\clmgf\\cellx3000\\clmrg\\cellx4500"
        "\\intbl a\\cell b\\cell\\cell\\row"
        "\\trowd\\cellx1500\\cellx3000\\cellx4500\\intbl c\\cell d\\cell e\\cell\\row\\pard after}",
        &doc);
    const QTextBlock first = doc.begin();
    const QTextBlockFormat f = first.blockFormat();
    QCOMPARE(first.text(), QStringLiteral("Centred"));
    QCOMPARE(f.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(f.leftMargin(), 96.0);
    QCOMPARE(f.rightMargin(), 48.0);
    QCOMPARE(f.textIndent(), -24.0);
    QCOMPARE(f.topMargin(), 16.0);
    QCOMPARE(f.bottomMargin(), 8.0);
    QCOMPARE(f.lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    // With \slmult1 the value is in 240ths of a single line, so 360 / 240 gives 150 percent.
    QCOMPARE(f.lineHeight(), 150.0);
    QCOMPARE(f.tabPositions().size(), 1);
    QCOMPARE(f.tabPositions().front().type, QTextOption::RightTab);
    QCOMPARE(f.tabPositions().front().position, 288.0);
    const QTextBlockFormat exact = first.next().blockFormat();
    QCOMPARE(exact.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    // A negative \sl asks for an exact height: 300 twips become a fixed 20 pixels. The sign must
    // not reach Qt.
    QCOMPARE(exact.lineHeightType(), int(QTextBlockFormat::FixedHeight));
    QCOMPARE(exact.lineHeight(), 20.0);

    // The table follows the second paragraph directly, so two steps from the first block lead into
    // its first cell. An extra empty paragraph in front of the table would make currentTable null
    // here.
    QTextCursor inTable(first.next().next());
    QTextTable *table = inTable.currentTable();
    QVERIFY(table);
    QCOMPARE(table->rows(), 2);
    QCOMPARE(table->columns(), 3);
    QCOMPARE(table->cellAt(0, 0).format().background().color(), QColor(200, 220, 240));
    QCOMPARE(table->cellAt(0, 0).format().toTableCellFormat().topBorder(), 1.0);
    // \clmgf starts a horizontal merge and \clmrg continues it. The row still has a \cell for the
    // continued position, which must neither become a cell of its own nor shift the others.
    QCOMPARE(table->cellAt(0, 1).columnSpan(), 2);
    QCOMPARE(table->format().columnWidthConstraints().size(), 3);
    QCOMPARE(table->format().columnWidthConstraints().at(0).rawValue(), 100.0);
    // The merged row keeps a tab for the covered column ("a", "b", nothing), so columns stay
    // aligned in the plain text.
    QCOMPARE(rtf::plainText(&doc), QStringLiteral("Centred\nExact\na\tb\t\nc\td\te\nafter"));
}

void TestRtf::columnsAddedLaterHaveValidWidths()
{
    // The first row fixes the widths; a later, wider row adds columns of variable width.
    QTextDocument doc;
    rtf::read("{\\rtf1\\trowd\\cellx1500\\intbl a\\cell\\row\\trowd\\cellx1500\\cellx3000\\cellx4500\\cellx6000"
              "\\intbl b\\cell c\\cell d\\cell e\\cell\\row}",
              &doc);
    // The document starts with the table, so its first block is the empty paragraph in front and
    // the second is inside the first cell.
    QTextCursor cursor(doc.begin().next());
    QTextTable *table = cursor.currentTable();
    QVERIFY(table);
    QCOMPARE(table->columns(), 4);
    // Qt keeps one width constraint per column. When a later row widens the table from 1 to 4
    // columns, the list has to grow along: the first stays at 1500 / 15 = 100 pixels and the other
    // three are variable.
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    QCOMPARE(widths.size(), 4);
    QCOMPARE(widths.at(0).type(), QTextLength::FixedLength);
    QCOMPARE(widths.at(0).rawValue(), 100.0);
    for (int c = 1; c < 4; ++c)
        QCOMPARE(widths.at(c).type(), QTextLength::VariableLength);
    QCOMPARE(rtf::plainText(&doc), QStringLiteral("\na\t\t\t\nb\tc\td\te\n"));
}

namespace {

// A list table of one list (id 7, used as \ls1) whose levels have the given number formats and
// starts, and a second list (id 8, \ls2) of decimal numbers.
QByteArray listTable(const QList<std::pair<int, int>> &levels)
{
    // The position of a pair in levels is its \ilvl. The format number goes into both \levelnfc
    // and \levelnfcn, so a reader gets the same answer from either. The \leveltext holds two
    // characters, the placeholder for level 0 and a full stop.
    QByteArray table = "{\\*\\listtable{\\list\\listtemplateid1";
    for (const auto &[nfc, start] : levels)
        table += "{\\listlevel\\levelnfc" + QByteArray::number(nfc) + "\\levelnfcn" + QByteArray::number(nfc)
                 + "\\levelstartat" + QByteArray::number(start)
                 + "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720}";
    // A paragraph does not name a list id but an \ls number, and the override table is what
    // connects them: \ls1 to id 7 and \ls2 to id 8. Without it the numbers in item() would point
    // nowhere.
    table +=
        "{\\listname ;}\\listid7}{\\list{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}}\\listid8}}"
        "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}{\\listoverride\\listid8\\listoverridecount0\\ls2}}";
    return table;
}

// A paragraph of Word's list \ls at level ilvl; Word writes the marker text it shows before it.
QByteArray item(int ls, int ilvl, const char *text)
{
    // The left indent grows by 720 twips a level, so level 0 stands at 720 and level 1 at 1440,
    // with the first line hanging back by 360. No \listtext is written, so the reader has to work
    // out the number from the list table.
    return "\\pard\\fi-360\\li" + QByteArray::number(720 * (ilvl + 1)) + "\\ls" + QByteArray::number(ls) + "\\ilvl"
           + QByteArray::number(ilvl) + " " + text + "\\par\n";
}

} // namespace

// Two marker forms occur in the expected text. A marker drawn by a Qt list is followed by a space
// ("1. a"); one that the reader puts into the paragraph as text is followed by a tab ("3.\ta"), as
// for lists that do not begin at the first number. The newline at the end is the empty paragraph
// after the last \par.
void TestRtf::numberingAsWordShowsIt_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");
    const QByteArray head = "{\\rtf1\\ansi";
    QTest::newRow("decimal from the list table") << head + listTable({{0, 1}}) + item(1, 0, "a") + item(1, 0, "b") + "}"
                                                 << "1. a\n2. b\n";
    QTest::newRow("\\levelstartat") << head + listTable({{0, 3}}) + item(1, 0, "a") + item(1, 0, "b") + "}"
                                    << "3.\ta\n4.\tb\n";
    QTest::newRow("upper roman") << head + listTable({{1, 1}}) + item(1, 0, "a") + item(1, 0, "b") + "}"
                                 << "I. a\nII. b\n";
    // The start value is a number whatever the format: 4 becomes iv and the next item v.
    QTest::newRow("lower roman from iv") << head + listTable({{2, 4}}) + item(1, 0, "a") + item(1, 0, "b") + "}"
                                         << "iv.\ta\nv.\tb\n";
    QTest::newRow("upper letters") << head + listTable({{3, 1}}) + item(1, 0, "a") + item(1, 0, "b") + "}"
                                   << "A. a\nB. b\n";
    QTest::newRow("lower letters") << head + listTable({{4, 1}}) + item(1, 0, "a") + item(1, 0, "b") + "}"
                                   << "a. a\nb. b\n";
    QTest::newRow("bullet") << head + listTable({{23, 1}}) + item(1, 0, "a") + item(1, 0, "b") + "}"
                            << QString::fromUtf8("• a\n• b\n");
    QTest::newRow("a level without numbers") << head + listTable({{255, 1}}) + item(1, 0, "a") + "}"
                                             << "a\n";
    // Items with the same \ls share one counter, so the plain paragraph between them does not
    // start the list again. The older \pn numbering behaves the other way, as a later row shows.
    QTest::newRow("Word's list counts on past other paragraphs")
        << head + listTable({{0, 1}}) + item(1, 0, "a") + "\\pard plain\\par\n" + item(1, 0, "b") + "}"
        << "1. a\nplain\n2. b\n";
    // The counter of level 1 reaches b, then the second item at level 0 clears it, so z is a again
    // and not c.
    QTest::newRow("an item starts the levels below it again")
        << head + listTable({{0, 1}, {4, 1}}) + item(1, 0, "a") + item(1, 1, "x") + item(1, 1, "y") + item(1, 0, "b")
               + item(1, 1, "z") + "}"
        << "1. a\na. x\nb. y\n2. b\na. z\n";
    QTest::newRow("two lists count apart")
        << head + listTable({{0, 1}}) + item(1, 0, "a") + item(2, 0, "p") + item(1, 0, "b") + item(2, 0, "q") + "}"
        << "1. a\n1. p\n2. b\n2. q\n";
    // The counter also carries over from the body into a table cell, where the item becomes number
    // 2.
    QTest::newRow("list counting on into a table")
        << head + listTable({{0, 1}}) + item(1, 0, "a")
               + "\\trowd\\cellx3000\\pard\\intbl\\ls1 b\\cell\\row\\pard after}"
        << "1. a\n2. b\nafter";
    // The second paragraph has no \pn of its own; without \pard the numbering stays in force over
    // \par, so from a start of 3 the letters are C and then D.
    QTest::newRow("\\pnstart") << QByteArray(
        "{\\rtf1{\\*\\pn\\pnlvlbody\\pnucltr\\pnstart3}\\fi-360\\li720 one\\par two\\par}")
                               << "C.\tone\nD.\ttwo\n";
    QTest::newRow("\\pn numbers start again after another paragraph")
        << QByteArray("{\\rtf1{\\*\\pn\\pnlvlbody\\pndec}one\\par\\pard plain\\par{\\*\\pn\\pnlvlbody\\pndec}two\\par}")
        << "1. one\nplain\n1. two\n";
    // The marker text the writing program stored overrides counting: the second 1 stays a 1, and
    // the jump to 7 is kept as a text marker because the list itself would not arrive at it.
    QTest::newRow("the written number decides where a list starts again") << QByteArray(
        "{\\rtf1{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec}one\\par{\\pntext 1.\\tab}two\\par{\\pntext 7.\\tab}three\\par}")
                                                                          << "1. one\n1. two\n7.\tthree\n";
    QTest::newRow("WordPad's bullets") << QByteArray(
        "{\\rtf1\\viewkind4\\uc1\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}"
        "\\fi-720\\li720 one\\par{\\pntext\\f1\\'B7\\tab}two\\par}")
                                       << QString::fromUtf8("• one\n• two\n");
}

void TestRtf::numberingAsWordShowsIt()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QTextDocument doc;
    rtf::read(rtf, &doc);
    QCOMPARE(rtf::plainText(&doc), expected);
}

// The rows cover both ways a marker gets onto the page, drawn by the list and present as text,
// since the hanging indent is reached differently in each. The text is long enough to wrap into at
// least three lines at the width the test sets.
void TestRtf::wrappedLinesOfListItemsLineUpWithTheirText_data()
{
    QTest::addColumn<QByteArray>("rtf");
    const QByteArray text = "the wrapped lines of this item stand under its first word, not under its marker, "
                            "as long as the item runs on over several lines of the page";
    QTest::newRow("Qt's own numbers") << "{\\rtf1\\ansi" + listTable({{0, 1}}) + item(1, 0, text) + "}";
    QTest::newRow("numbers as text") << "{\\rtf1\\ansi" + listTable({{0, 5}}) + item(1, 0, text) + "}";
    QTest::newRow("bullets") << "{\\rtf1\\ansi" + listTable({{23, 1}}) + item(1, 1, text) + "}";
    QTest::newRow("WordPad's \\pn") << "{\\rtf1{\\*\\pn\\pnlvlbody\\pndec}\\fi-360\\li720 " + text + "\\par}";
}

void TestRtf::wrappedLinesOfListItemsLineUpWithTheirText()
{
    QFETCH(QByteArray, rtf);
    QTextDocument doc;
    rtf::read(rtf, &doc);
    doc.setTextWidth(300);
    const QTextBlock block = doc.begin();
    // A block has lines only once the document has been laid out. Asking the document layout for
    // the block's rectangle comes first, and the block's own layout is used only if that rectangle
    // is valid.
    QTextLayout *layout = doc.documentLayout()->blockBoundingRect(block).isValid() ? block.layout() : nullptr;
    QVERIFY(layout && layout->lineCount() >= 3);
    // Where the item's own text begins on the first line: after the marker and its tab when the
    // marker is text, at the line's start when the list draws it.
    const qsizetype textStart = block.text().indexOf(QLatin1String("the wrapped"));
    const double first = layout->lineAt(0).cursorToX(int(textStart));
    // When the marker is text, the first line must begin left of the item's words. When the list
    // draws the marker, the words start at index 0 and there is nothing to measure.
    QVERIFY2(layout->lineAt(0).x() < first || textStart == 0, "the marker hangs out to the left");
    for (int i = 1; i < layout->lineCount(); ++i)
        QCOMPARE(layout->lineAt(i).x(), first);
}

// Usually a \nesttableprops group holds row properties alone. In these rows it also holds the
// cells' text, which must land in the nested table although the group is a \* destination.
void TestRtf::textInNestedTablePropertiesIsTableText_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QStringList>("shape");
    // A plain paragraph as describe() gives it, with its runs ("{bold|x}"); a cell of row 0.
    const auto p = [](const char *runs = "") {
        return QStringLiteral("P[a1 l0 r0 i0 t0 b0 h0/0 tabs0]") + QLatin1String(runs);
    };
    const auto cell = [](int column) { return QStringLiteral("CELL 0,%1 span 1x1 bg #000000").arg(column); };
    // The nested table of the cells "x" and "y".
    const QStringList xy{"TABLE 1x2", cell(0), p("{|x}"), cell(1), p("{|y}"), "END TABLE"};
    // The property group in the first of the two cells of an outer table, after its paragraph
    // "outer"; the shape of that table around what the group gives.
    const auto inOuterTable = [](const char *group) {
        // The group is placed inside the first outer cell, between the paragraphs "outer" and
        // "tail", so the result also shows whether the reader returns to the outer cell
        // afterwards.
        return "{\\rtf1\\trowd\\cellx3000\\cellx6000\\pard\\intbl\\itap1 outer\\par" + QByteArray(group)
               + "\\pard\\intbl\\itap1 tail\\cell second\\cell\\row\\pard end}";
    };
    // The leading p() is the empty paragraph before a table that opens the document. The nested
    // lines are spliced in between the two paragraphs of the first cell.
    const auto outerTable = [&](const QStringList &nested) {
        return QStringList{p(), "TABLE 1x2", cell(0), p("{|outer}")} + nested
               + QStringList{p("{|tail}"), cell(1), p("{|second}"), "END TABLE", p("{|end}")};
    };
    QTest::newRow("cells of a nested table inside the property group")
        << inOuterTable("{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000 x\\nestcell y\\nestcell\\nestrow}")
        << outerTable(xy);
    QTest::newRow("paragraphs and formatting inside the property group") << inOuterTable(
        "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\pard\\intbl\\itap2{\\b x}\\par x2\\nestcell{y}\\nestcell\\nestrow}")
                                                                         << outerTable({"TABLE 1x2", cell(0),
                                                                                        p("{bold|x}"), p("{|x2}"),
                                                                                        cell(1), p("{|y}"),
                                                                                        "END TABLE"});
    // A table at level 2 needs a cell to stand in. With no outer table open, the reader supplies
    // one of 1 x 1, and the nested table sits in it between two empty paragraphs.
    QTest::newRow("no outer table") << QByteArray(
        "{\\rtf1 before\\par{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000 x\\nestcell y\\nestcell\\nestrow}\\pard end}")
                                    << QStringList{p("{|before}"), "TABLE 1x1", cell(0), p()} + xy
                                           + QStringList{p(), "END TABLE", p("{|end}")};
}

void TestRtf::textInNestedTablePropertiesIsTableText()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QStringList, shape);
    QTextDocument doc;
    rtf::read(rtf, &doc);
    // Compares the whole structure line by line, so a stray empty paragraph, a lost cell or text
    // in the wrong cell each shows up; plain text alone would hide several of these.
    QCOMPARE(describe(doc), shape);
}

void TestRtf::picturesKeepTheirSize()
{
    QTextDocument doc;
    rtf::read(pictureRtf(), &doc);
    const QTextCharFormat f = formatAt(doc, QString(QChar::ObjectReplacementCharacter));
    QVERIFY(f.isImageFormat());
    // The goal of 900 x 450 twips gives 60 x 30 on the page, while the stored image below stays at
    // its own 4 x 3 pixels: showing a picture larger must not resample it.
    QCOMPARE(f.toImageFormat().width(), 60.0);
    QCOMPARE(f.toImageFormat().height(), 30.0);
    const QImage image = doc.resource(QTextDocument::ImageResource, QUrl(f.toImageFormat().name())).value<QImage>();
    QCOMPARE(image.size(), QSize(4, 3));
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::red));

    // A metafile we cannot draw keeps its place as an empty box of its size.
    QTextDocument meta;
    // The data here is a few bytes, too short to draw, but the goal is known: 1500 / 15 = 100 by
    // 750 / 15 = 50. The letters a and b on either side show that reading goes on behind the
    // picture.
    rtf::read("{\\rtf1 a{\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal1500\\pichgoal750 0100090000}b}", &meta);
    const QTextCharFormat box = formatAt(meta, QString(QChar::ObjectReplacementCharacter));
    QCOMPARE(describeCharFormat(box), QStringLiteral("image=100x50"));
    const QImage boxImage =
        meta.resource(QTextDocument::ImageResource, QUrl(box.toImageFormat().name())).value<QImage>();
    QCOMPARE(boxImage.size(), QSize(100, 50));
}

// The shown column is the size on the page in pixels; drawn tells whether the metafile's own
// colours are expected or only a blank box of that size.
void TestRtf::metafilePicturesAreDrawn_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<bool>("drawn");
    const QByteArray wmf = testmeta::wmf(false, 0).toHex();
    const QByteArray emf = testmeta::emf().toHex();
    const QByteArray png = pngBytes({4, 3}, Qt::green).toHex();
    QTest::newRow("WMF at its goal size")
        << "{\\rtf1 a{\\pict\\wmetafile8\\picw2646\\pich1323\\picwgoal3000\\pichgoal1500 " + wmf + "}b}"
        << QSize(200, 100) << true;
    // Scaling works on each axis separately: 1500 twips at 50 percent are 50 pixels, 750 twips at
    // 200 percent are 100.
    QTest::newRow("WMF scaled")
        << "{\\rtf1{\\pict\\wmetafile8\\picw2646\\pich1323\\picwgoal1500\\pichgoal750\\picscalex50\\picscaley200 " + wmf
               + "}}"
        << QSize(50, 100) << true;
    // Without a goal, \picw and \pich give the size: 2646 hundredths of a millimetre are 26.46 /
    // 25.4 inch, which at 96 dots an inch is 100 pixels, and 1323 is 50.
    QTest::newRow("WMF of its own size in hundredths of a millimetre")
        << "{\\rtf1{\\pict\\wmetafile8\\picw2646\\pich1323 " + wmf + "}}" << QSize(100, 50) << true;
    QTest::newRow("EMF") << "{\\rtf1{\\pict\\emfblip\\picw2646\\pich1323\\picwgoal1500\\pichgoal750 " + emf + "}}"
                         << QSize(100, 50) << true;
    // The two pictures have different goals, 100 x 50 and 200 x 200. Taking the older reader's
    // picture gives the wrong size, and taking both gives two objects, which the count in the test
    // rejects.
    QTest::newRow("Word's pair shows the shape picture only")
        << "{\\rtf1{\\*\\shppict{\\pict\\emfblip\\picwgoal1500\\pichgoal750 " + emf
               + "}}"
                 "{\\nonshppict{\\pict\\wmetafile8\\picwgoal3000\\pichgoal3000 "
               + wmf + "}}}"
        << QSize(100, 50) << true;
    // Both pictures have the same size here, so colour decides: the fallback is all green, whereas
    // the test looks for red and blue.
    QTest::newRow("pair with a bitmap for older readers")
        << "{\\rtf1{\\*\\shppict{\\pict\\wmetafile8\\picwgoal1500\\pichgoal750 " + wmf
               + "}}"
                 "{\\nonshppict{\\pict\\pngblip\\picwgoal1500\\pichgoal750 "
               + png + "}}}"
        << QSize(100, 50) << true;
    QTest::newRow("damaged metafile keeps an empty box")
        << "{\\rtf1{\\pict\\wmetafile8\\picwgoal1500\\pichgoal750 " + wmf.left(30) + "}}" << QSize(100, 50) << false;
    QTest::newRow("metafile without a frame keeps an empty box")
        << QByteArray("{\\rtf1{\\pict\\emfblip\\picwgoal1500\\pichgoal750 " + testmeta::emf(0, 0).toHex() + "}}")
        << QSize(100, 50) << false;
}

void TestRtf::metafilePicturesAreDrawn()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QSize, shown);
    QFETCH(bool, drawn);
    QTextDocument doc;
    rtf::read(rtf, &doc);
    QCOMPARE(doc.toPlainText().count(QChar::ObjectReplacementCharacter), 1);
    const QTextImageFormat f = formatAt(doc, QString(QChar::ObjectReplacementCharacter)).toImageFormat();
    QCOMPARE(QSizeF(f.width(), f.height()).toSize(), shown);
    const QImage image = doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
    // Samples by fraction of width and height, so the same check works whatever number of pixels
    // the picture is stored with. Fractions must stay below 1, or the point falls outside the
    // image.
    auto at = [](const QImage &im, double x, double y) {
        return im.pixelColor(int(im.width() * x), int(im.height() * y));
    };
    if (!drawn) {
        // A picture that could not be drawn is still an image object of the right size, and its
        // centre is white. The save check further down is left out for these rows.
        QCOMPARE(at(image, 0.5, 0.5), QColor(Qt::white));
        return;
    }
    QCOMPARE(at(image, 0.25, 0.5), QColor(Qt::red));
    QCOMPARE(at(image, 0.75, 0.5), QColor(Qt::blue));

    // Saved, the drawing stays as a PNG of the same size on the page.
    const QByteArray saved = rtf::write(&doc);
    QVERIFY(saved.contains("\\pngblip"));
    // The writer has no metafile form: what was read as WMF or EMF goes out as PNG pixels, and the
    // saved file must hold no trace of the original records.
    QVERIFY(!saved.contains("metafile") && !saved.contains("emfblip"));
    QTextDocument again;
    rtf::read(saved, &again);
    const QTextImageFormat g = formatAt(again, QString(QChar::ObjectReplacementCharacter)).toImageFormat();
    // The PNG may have any number of pixels, but its goal size has to bring back the same size on
    // the page.
    QCOMPARE(QSizeF(g.width(), g.height()).toSize(), shown);
    const QImage reread = again.resource(QTextDocument::ImageResource, QUrl(g.name())).value<QImage>();
    QCOMPARE(at(reread, 0.25, 0.5), QColor(Qt::red));
    QCOMPARE(at(reread, 0.75, 0.5), QColor(Qt::blue));
}

namespace {

// A WMF picture shown at four times its natural 100 x 50 pixels: 400 x 200.
QByteArray largeMetafile()
{
    return "{\\rtf1{\\pict\\wmetafile8\\picw2646\\pich1323\\picwgoal6000\\pichgoal3000 "
           + testmeta::wmf(false, 0).toHex() + "}}";
}

// Pixels of two pictures that differ by more than a rounding.
int differing(const QImage &a, const QImage &b)
{
    // Counts pixels whose summed red, green and blue differences exceed 12. The comparison binds
    // looser than the sums, so each pixel adds 0 or 1. Only the area common to both images is
    // examined; callers need equal sizes for a result of 0 to mean equal pictures.
    int n = 0;
    for (int y = 0; y < qMin(a.height(), b.height()); ++y)
        for (int x = 0; x < qMin(a.width(), b.width()); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            n += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q)) > 12;
        }
    return n;
}

// The metafile drawn at size over white, as a page shows it.
QImage onWhite(const QImage &picture)
{
    // A rendered metafile has transparent areas, and differing ignores alpha. Painting it over
    // white first gives colours that can be compared with a page filled with white.
    QImage page(picture.size(), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.drawImage(0, 0, picture);
    return page;
}

} // namespace

void TestRtf::metafilesAreDrawnAtTheSizeShown()
{
    // Drawn at 400 x 200 from its records, not drawn at 100 x 50 and stretched.
    QTextDocument doc;
    rtf::read(largeMetafile(), &doc);
    const QTextImageFormat f = formatAt(doc, QString(QChar::ObjectReplacementCharacter)).toImageFormat();
    const QImage image = doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
    // The size has to be checked before the pixels, since differing would accept a smaller image
    // that matches in the shared corner.
    QCOMPARE(image.size(), QSize(400, 200));
    QCOMPARE(differing(image, content::Metafile(testmeta::wmf(false, 0)).render({400, 200})), 0);
    // The circle's edge on its middle row: from none to full within two pixels.
    int partial = 0;
    // Scans the right half of row 100, the middle of 200, for pixels neither empty nor full. An
    // edge drawn at this size has at most two of them; a fourfold stretch of a small drawing would
    // smear it over more.
    for (int x = 200; x < 400; ++x)
        partial += qAlpha(image.pixel(x, 100)) > 10 && qAlpha(image.pixel(x, 100)) < 245;
    QVERIFY2(partial <= 2, qPrintable(QString::number(partial)));
}

void TestRtf::metafilesStaySharpOnDevicesOfMoreDots_data()
{
    QTest::addColumn<bool>("printed");
    QTest::newRow("a screen of three times the dots") << false;
    QTest::newRow("a printer's copy of the document at 288 dots an inch") << true;
}

// On a device of three times the dots, the picture is the metafile drawn at three times its
// shown size, not the picture of the screen stretched.
void TestRtf::metafilesStaySharpOnDevicesOfMoreDots()
{
    QFETCH(bool, printed);
    QTextDocument doc;
    // Without a margin the picture starts at the device's corner, so it can be compared pixel for
    // pixel with a direct rendering. The printed copy gets the same setting again after its layout
    // is tied to the device.
    doc.setDocumentMargin(0);
    rtf::read(largeMetafile(), &doc);
    // The picture is shown at 400 x 200, so three times the dots fill exactly 1200 x 600.
    QImage device(QSize(1200, 600), QImage::Format_RGB32);
    device.fill(Qt::white);
    if (printed) {
        // As the page prints: a copy laid out in the printer's dots.
        device.setDotsPerMeterX(qRound(288 / 0.0254));
        device.setDotsPerMeterY(qRound(288 / 0.0254));
        // The clone has no parent, so the pointer owns it. The painter is declared later and is
        // therefore destroyed first, while document and device still exist.
        std::unique_ptr<QTextDocument> copy(doc.clone());
        // The copy gets this call before it is laid out and drawn; the document filled by
        // rtf::read is drawn in the other branch without one.
        rtf::keepPicturesSharp(copy.get());
        // Tying the layout to the device makes it measure in the device's dots, which is how the
        // 400 x 200 picture comes to cover 1200 x 600. The text width below is given in the same
        // dots.
        copy->documentLayout()->setPaintDevice(&device);
        copy->setDocumentMargin(0);
        copy->setTextWidth(1200);
        QPainter painter(&device);
        copy->drawContents(&painter);
    } else {
        // With a pixel ratio of 3 the painter still works in page pixels, 400 x 200 of them, and
        // each one covers 3 x 3 dots.
        device.setDevicePixelRatio(3);
        QPainter painter(&device);
        doc.drawContents(&painter);
    }
    device.setDevicePixelRatio(1);
    const QImage expected = onWhite(content::Metafile(testmeta::wmf(false, 0)).render({1200, 600}));
    // Allows fewer than 50 of the 720000 dots to differ, room for rounding along edges. A
    // stretched picture would differ along the whole outline.
    QVERIFY2(differing(device, expected) < 50, qPrintable(QString::number(differing(device, expected))));
}

void TestRtf::metafilesDrawnInPartAreNamed()
{
    testmeta::Wmf w;
    w.window(0, 0, 10, 10);
    // One save more than the 10000 named in the expected message, so the drawing stops just past
    // the limit. The picture is therefore drawn in part, not rejected.
    for (int i = 0; i < 10001; ++i)
        w.save();
    QTextDocument doc;
    rtf::read("{\\rtf1 a{\\pict\\wmetafile8\\picwgoal150\\pichgoal150 " + w.bytes(QRect(0, 0, 10, 10), 96).toHex()
                  + "}b{\\pict\\emfblip\\picwgoal1500\\pichgoal750 " + testmeta::emf().toHex() + "}}",
              &doc);
    // The document holds two pictures, and only the first has something to report. The complete
    // EMF adds no entry to the list.
    QCOMPARE(rtf::pictureShortfalls(&doc), QStringList{"saves more than 10000 drawing states"});
    QTextDocument whole;
    rtf::read(largeMetafile(), &whole);
    QVERIFY(rtf::pictureShortfalls(&whole).isEmpty());
}

void TestRtf::notRtfIsPlainText()
{
    // White space before the opening brace is accepted, but the header must be the first thing
    // after it. An {\rtf further on, or empty input, does not count.
    QVERIFY(rtf::looksLikeRtf("  \r\n{\\rtf1}"));
    QVERIFY(!rtf::looksLikeRtf("rtf1 {\\rtf"));
    QVERIFY(!rtf::looksLikeRtf(""));
    QCOMPARE(textOf("{ not rich text", "windows-1250"), QStringLiteral("{ not rich text"));
    // The UTF-8 byte order mark outweighs the codec that was passed, and it does not appear in the
    // text. In windows-1251 the two bytes of é would come out as two other letters.
    QCOMPARE(textOf("\xEF\xBB\xBFUTF-8 \xC3\xA9", "windows-1251"), QString::fromUtf8("UTF-8 é"));
    // Control characters are no text, in plain text as in rich text.
    QCOMPARE(textOf(QByteArray("\0\0a\x01\tb\r\nc", 9), "windows-1251"), QStringLiteral("a\tb\nc"));
}

// These inputs begin like RTF, but the first control word is not \rtf with a version. They must be
// refused with an exception, not shown as plain text, and the target document must not have been
// touched by then.
void TestRtf::unreadableHeaderFailsAndKeepsTheDocument()
{
    for (const QByteArray &bad : {QByteArray("{\\rtfx1 text}"), QByteArray("{\\rtfdoc}"), QByteArray("{\\rtfe x}")}) {
        QTextDocument doc;
        doc.setPlainText("previous");
        try {
            rtf::read(bad, &doc);
            // Reached only if read returned normally. QFAIL records the failure and leaves the
            // test.
            QFAIL(bad.constData());
        } catch (const platform::Failure &failure) {
            QCOMPARE(failure.message(), QStringLiteral("Failed to Load Stream"));
        }
        QCOMPARE(doc.toPlainText(), QStringLiteral("previous"));
    }
}

// Each row gives damaged bytes and the text that must still come out. A null QString, as opposed
// to an empty one, means the text is not checked and only the structural rules of the test apply.
void TestRtf::brokenInputNeverCrashesOrHangs_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expectedText");

    QTest::newRow("unbalanced closing braces") << QByteArray("{\\rtf1 a}}}}b") << "a";
    // \1 is an unknown symbol and drops out, leaving the 2. \'zz has no hex digits, so zz remains
    // as text, while the lone digit of \'4 is lost. The final \} is a literal brace, so the
    // document also ends with its group open.
    QTest::newRow("garbage control words") << QByteArray("{\\rtf1\\zzqq\\x\\12\\'zz\\'4 ok\\}") << "2zz ok}";
    QTest::newRow("absurd numbers") << QByteArray("{\\rtf1\\fs99999999999999\\li-99999999999\\uc99999\\u99999999 x y}")
                                    << QString(QChar(0xE0FF));
    // The announced length runs past the end of the data, so everything left is binary and only
    // the a before it is text.
    QTest::newRow("\\bin longer than the file") << QByteArray("{\\rtf1 a\\bin999999999 xyz") << "a";
    // A negative length means no data at all; the b behind it is ordinary text.
    QTest::newRow("\\bin negative") << QByteArray("{\\rtf1 a\\bin-5 b}") << "ab";
    QTest::newRow("backslash at the end") << QByteArray("{\\rtf1 a\\") << "a";
    QTest::newRow("control word of 1000 letters") << QByteArray("{\\rtf1 \\" + QByteArray(1000, 'a') + " b}") << "b";
    QTest::newRow("100000 nested groups")
        << QByteArray("{\\rtf1 " + QByteArray(100000, '{') + "deep" + QByteArray(100000, '}') + "}") << "deep";
    // The text is left unchecked with a null string. This row is about the column limit tested at
    // the end, which 200 cells would exceed.
    QTest::newRow("200 cells in a row") << QByteArray("{\\rtf1\\trowd" + QByteArray("\\cellx100").repeated(200)
                                                      + "\\intbl" + QByteArray("c\\cell ").repeated(200) + "\\row}")
                                        << QString();
    QTest::newRow("tables nested 50 deep") << QByteArray("{\\rtf1\\intbl\\itap50 x\\nestcell\\nestrow}") << "\nx\n";
    QTest::newRow("huge picture goal") << QByteArray(
        "{\\rtf1{\\pict\\wmetafile8\\picwgoal2147483647\\pichgoal2147483647\\picscalex99999 00}}")
                                       << "";
    QTest::newRow("PNG header claiming a giant image")
        << QByteArray("{\\rtf1{\\pict\\pngblip 89504e470d0a1a0a0000000d4948445200ffffff00ffffff0806000000}}") << "";
    QTest::newRow("\\cell and \\row outside any table")
        << QByteArray("{\\rtf1 a\\cell b\\row c\\nestrow d}") << "a\n\tb\ncd\t\n";
    QTest::newRow("fldrslt without field") << QByteArray("{\\rtf1{\\fldrslt r}{\\*\\fldinst HYPERLINK x}}") << "r";
}

void TestRtf::brokenInputNeverCrashesOrHangs()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expectedText);
    QTextDocument doc;
    rtf::read(rtf, &doc);
    const QString text = rtf::plainText(&doc);
    // isNull separates "not checked" from an expected empty text, which is compared like any
    // other.
    if (!expectedText.isNull())
        QCOMPARE(text, expectedText);
    // Whatever was read must survive our own writer and reader.
    QTextDocument again;
    rtf::read(rtf::write(&doc), &again);
    QCOMPARE(rtf::plainText(&again), text);
    QTextCursor cursor(&doc);
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        cursor.setPosition(b.position());
        // The largest table allowed has 63 columns, however many cells a row brings. The cursor is
        // moved to every block in turn, so nested tables are examined as well.
        if (QTextTable *table = cursor.currentTable())
            QVERIFY(table->columns() <= 63);
    }
}

void TestRtf::hostileShapesReadInBoundedTime_data()
{
    QTest::addColumn<QByteArray>("rtf");
    // Each shape is built to about 2 MB, large enough for a cost that grows with the square of the
    // size to overrun the limit in the test.
    for (const rtfshapes::Shape &shape : rtfshapes::shapes(2 * 1024 * 1024))
        QTest::newRow(shape.name) << shape.rtf;
}

// Reading takes time in proportion to the input whatever its shape; these once took minutes.
// The bound is far above any sound reading (bench_rtf measures the real figures).
void TestRtf::hostileShapesReadInBoundedTime()
{
    QFETCH(QByteArray, rtf);
    QElapsedTimer timer;
    timer.start();
    QTextDocument doc;
    rtf::read(rtf, &doc);
    const QString text = rtf::plainText(&doc);
    // The time covers reading and flattening together, since plainText also has to cope with these
    // structures.
    QVERIFY2(timer.elapsed() < 30000, qPrintable(QString::number(timer.elapsed())));
    // The text may not be longer than the input in bytes, so no shape can blow up into more text
    // than it contains.
    QVERIFY(text.size() <= rtf.size());
}

// After 1000 opening braces each inner group still has to undo its own formatting: b is bold and c
// is not, f is italic through three further braces and g is not. In the same way \*\skip hides d
// but not the e behind it, which gives "abcefg".
void TestRtf::groupsBeyondTheDepthBoundReadAsTheirParent()
{
    // Past the kept depth, formatting lasts to the end of its own group, and a skipped
    // destination hides only its own text.
    const QByteArray deep(1000, '{');
    const QByteArray shut(1000, '}');
    QTextDocument doc;
    rtf::read("{\\rtf1 " + deep + "a{\\b b}c{\\*\\skip d}e{{{\\i f}}}g" + shut + "}", &doc);
    QCOMPARE(rtf::plainText(&doc), QStringLiteral("abcefg"));
    QVERIFY(formatAt(doc, "a").fontWeight() < QFont::DemiBold);
    QCOMPARE(formatAt(doc, "b").fontWeight(), int(QFont::Bold));
    QVERIFY(formatAt(doc, "c").fontWeight() < QFont::DemiBold);
    QVERIFY(formatAt(doc, "f").fontItalic());
    QVERIFY(!formatAt(doc, "g").fontItalic());
}

void TestRtf::everyTruncationReadsAPrefix()
{
    QByteArray full = kWordPadRussian;
    full.chop(2); // the closing "}\n": every cut below is a truncated file
    const QString whole = textOf(full);
    // The first cut, 5 bytes long, is just "{\rtf". Starting there means every piece already
    // begins like RTF and is never read as plain text.
    for (qsizetype cut = 5; cut <= full.size(); ++cut) {
        const QByteArray part = full.first(cut);
        QTextDocument doc;
        try {
            rtf::read(part, &doc);
        } catch (const platform::Failure &) {
            QVERIFY2(cut < 8, part.constData()); // only a cut inside "{\rtf1" is unreadable
            continue;
        }
        // Compares each shortened reading with the full one, leaving out its last character, which
        // may come from a half-read escape. What came earlier must not depend on what follows.
        const QString text = rtf::plainText(&doc);
        // A cut can end inside a multi-byte sequence or a word; all before it must be there.
        QVERIFY2(whole.startsWith(text.left(std::max<qsizetype>(0, text.size() - 1))), qPrintable(text));
    }
    QCOMPARE(whole, QString::fromUtf8("Выставка\nПресс-релиз Press\n"));
}

void TestRtf::writerOutputIsValidRtf()
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat cyrillic;
    cyrillic.setFontFamilies({QStringLiteral("Arial")});
    cursor.insertText(QString::fromUtf8("Ёлка {x} \\ Čeština\t€"), cyrillic);
    const QByteArray out = rtf::write(&doc);
    QVERIFY(out.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    QVERIFY(out.trimmed().endsWith('}'));
    // Text braces are written escaped, so subtracting those leaves the braces that open and close
    // groups, and these must balance.
    QCOMPARE(out.count('{') - out.count("\\{"), out.count('}') - out.count("\\}"));
    for (char c : out)
        QVERIFY2(uchar(c) < 0x80, "the writer emits 7-bit text only");
    // The document names only Arial; the charset comes from the letters in the text. The writer
    // has to pick it itself so that the fallback bytes have a meaning.
    QVERIFY(out.contains("\\fcharset204 Arial;"));
    QVERIFY(out.contains("\\u1025\\'a8")); // Ё with its Cyrillic fallback byte
    QVERIFY(out.contains("\\u8364"));      // € outside the font's code page
    QCOMPARE(textOf(out), QString::fromUtf8("Ёлка {x} \\ Čeština\t€"));
}

// Builds through Qt's own calls a document that uses at once what the writer supports: character
// formats, a link, page break, lists, merged and nested tables and a picture. Nothing in it comes
// from the reader, so reader and writer cannot merely agree on a shared mistake in this row.
static void buildRichDocument(QTextDocument &doc)
{
    QTextCursor c(&doc);
    QTextBlockFormat heading;
    heading.setAlignment(Qt::AlignHCenter);
    heading.setBottomMargin(8);
    c.setBlockFormat(heading);
    QTextCharFormat title;
    title.setFontFamilies({QStringLiteral("Times New Roman")});
    title.setFontPointSize(16);
    title.setFontWeight(QFont::Bold);
    title.setForeground(QColor(0, 64, 128));
    c.insertText(QString::fromUtf8("Каталог выставки"), title);

    QTextBlockFormat body;
    body.setLeftMargin(24);
    body.setTextIndent(12);
    body.setLineHeight(120, QTextBlockFormat::ProportionalHeight);
    c.insertBlock(body, QTextCharFormat());
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("Arial")});
    plain.setFontPointSize(10);
    c.insertText(QString::fromUtf8("Обычный текст, "), plain);
    QTextCharFormat styled = plain;
    styled.setFontItalic(true);
    styled.setUnderlineStyle(QTextCharFormat::DashUnderline);
    styled.setBackground(QColor(255, 255, 0));
    c.insertText(QStringLiteral("styled"), styled);
    QTextCharFormat sup = plain;
    sup.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    sup.setFontStrikeOut(true);
    c.insertText(QStringLiteral("2"), sup);
    QTextCharFormat link = plain;
    link.setAnchor(true);
    // The address contains quotation marks and an ampersand. The quotes matter because the address
    // is itself written between quotes in the field's instruction.
    link.setAnchorHref(QStringLiteral("http://www.example.org/?a=1&b=\"q\""));
    link.setForeground(Qt::blue);
    c.insertText(QStringLiteral(" link"), link);
    // U+2028 is a line break inside the paragraph, which must come back as such and not as a new
    // paragraph.
    c.insertText(QString::fromUtf8(" Łódź\u2028next line\ttab"), plain);

    QTextBlockFormat pageBreak;
    pageBreak.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c.insertBlock(pageBreak, plain);
    c.insertText(QStringLiteral("After the page break"), plain);

    // Passing an empty block format clears the page break; a plain insertBlock() would repeat the
    // properties of the paragraph before.
    c.insertBlock(QTextBlockFormat(), plain);
    QTextListFormat numbered;
    numbered.setStyle(QTextListFormat::ListDecimal);
    numbered.setIndent(1);
    c.createList(numbered);
    c.insertText(QStringLiteral("first"), plain);
    // Without a format the new block takes over that of the previous one, including its place in
    // the list, so "second" becomes item 2. The next call passes an empty format and so leaves the
    // list before the bullets begin.
    c.insertBlock();
    c.insertText(QStringLiteral("second"), plain);
    c.insertBlock(QTextBlockFormat(), plain);
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    bullets.setIndent(2);
    c.createList(bullets);
    c.insertText(QStringLiteral("bullet"), plain);

    c.insertBlock(QTextBlockFormat(), plain);
    c.insertText(QStringLiteral("Before the table"), plain);
    QTextTableFormat tf;
    tf.setBorder(0);
    tf.setCellPadding(4);
    tf.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 100),
                                  QTextLength(QTextLength::FixedLength, 150),
                                  QTextLength(QTextLength::FixedLength, 80)});
    QTextTable *table = c.insertTable(3, 3, tf);
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col)
            table->cellAt(r, col).firstCursorPosition().insertText(QString::fromUtf8("ячейка %1.%2").arg(r).arg(col),
                                                                   plain);
    QTextTableCellFormat shaded;
    shaded.setBackground(QColor(230, 230, 250));
    table->cellAt(0, 0).setFormat(shaded);
    // The arguments are row, column, number of rows, number of columns: this joins rows 1 and 2 of
    // column 0, the next line columns 1 and 2 of row 0. The cells are already filled, so a merged
    // cell holds the content of both.
    table->mergeCells(1, 0, 2, 1);
    table->mergeCells(0, 1, 1, 2);
    // Cell 1,1 lies outside both merges. A new paragraph is opened first, so the nested table
    // stands below the cell's text.
    QTextCursor inCell = table->cellAt(1, 1).lastCursorPosition();
    inCell.insertBlock();
    QTextTable *nested = inCell.insertTable(2, 2, tf);
    nested->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("nested"), plain);
    // The last position in the table is still inside its final cell; moving on by one block leads
    // to the paragraph behind the table.
    c = table->lastCursorPosition();
    c.movePosition(QTextCursor::NextBlock);
    c.insertText(QStringLiteral("After the table"), plain);
    c.insertBlock(QTextBlockFormat(), plain);
    QImage picture(5, 4, QImage::Format_RGB32);
    picture.fill(Qt::green);
    // The image format refers to its pixels by name only, so they must be registered with the
    // document under that same name. Five by four pixels are shown at 50 x 40, to keep both sizes
    // apart.
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("mem:green")), picture);
    QTextImageFormat image;
    image.setName(QStringLiteral("mem:green"));
    image.setWidth(50);
    image.setHeight(40);
    c.insertImage(image);
}

void TestRtf::roundTripKeepsEverything_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::newRow("WordPad Russian") << kWordPadRussian;
    QTest::newRow("picture") << pictureRtf();
    QTest::newRow("nested table") << QByteArray(
        "{\\rtf1\\trowd\\cellx3000\\cellx6000\\pard\\intbl\\itap1 outer\\par"
        "\\pard\\intbl\\itap2 x\\nestcell y\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}"
        "{\\nonesttables\\par}\\pard\\intbl\\itap1 tail\\cell second\\cell\\row\\pard end}");
    // Qt keeps a paragraph before and after every table. At the start and end of a document these
    // empty paragraphs must neither vanish nor multiply with each round trip.
    QTest::newRow("table first, table last") << QByteArray(
        "{\\rtf1\\trowd\\cellx1000\\intbl a\\cell\\row\\pard mid\\par\\trowd\\cellx1000\\intbl b\\cell\\row}");
    // The empty paragraph between the tables is all that separates them; if it were lost, the rows
    // could run together into one table.
    QTest::newRow("two tables in a row") << QByteArray(
        "{\\rtf1\\trowd\\cellx1000\\intbl a\\cell\\row\\pard\\par\\trowd\\cellx900\\intbl b\\cell\\row}");
    // The name is given as bytes in the font's own charset, and the writer has to express it again
    // in 7-bit text.
    QTest::newRow("font name outside ASCII")
        << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset204 \\'c0\\'f0\\'e8\\'e0\\'eb \\'87;}}\\f0 x}");
    // An empty source tells the test to call buildRichDocument instead of the reader.
    QTest::newRow("built in Qt") << QByteArray();
}

void TestRtf::roundTripKeepsEverything()
{
    QFETCH(QByteArray, source);
    QTextDocument original;
    if (source.isEmpty())
        buildRichDocument(original);
    else
        rtf::read(source, &original);
    const QByteArray written = rtf::write(&original);
    QTextDocument again;
    rtf::read(written, &again);
    const QStringList before = describe(original);
    const QStringList after = describe(again);
    // Prints every differing line and the written RTF before the comparison below ends the test.
    // value() gives an empty string past the end of the shorter list, so lists of unequal length
    // can be printed side by side.
    if (before != after) {
        for (qsizetype i = 0; i < std::max(before.size(), after.size()); ++i)
            if (before.value(i) != after.value(i))
                qWarning().noquote() << "line" << i << "\n  before:" << before.value(i)
                                     << "\n  after: " << after.value(i);
        qWarning().noquote() << written;
    }
    QCOMPARE(after, before);
    // describe leaves some things out, such as column widths, picture data and tab positions.
    // Writing the reread document again and demanding the same lines covers those too, provided
    // the writer puts them out. Splitting keeps a failure message down to one line.
    const QList<QByteArray> first = written.split('\n');
    const QList<QByteArray> second = rtf::write(&again).split('\n');
    for (qsizetype i = 0; i < std::min(first.size(), second.size()); ++i)
        QCOMPARE(second.at(i), first.at(i));
    // The loop stops at the shorter output, so this catches lines missing or added at the end.
    QCOMPARE(second.size(), first.size());
}

// Inputs the round-trip fuzzer found: whatever the first reading makes of damaged input, our
// writer must keep it, and its own output must read and write back unchanged.
void TestRtf::damagedInputSettlesAfterOneRoundTrip_data()
{
    QTest::addColumn<QString>("file");
    // list paragraphs of \pn and \ls kinds mixed with damaged list control words
    QTest::newRow("list items of two lists side by side") << "damaged-list-text.rtf";
    // a vertical merge over empty cell paragraphs of fixed line spacing, after a page break
    QTest::newRow("merged cells with line spacing") << "damaged-merged-cell-spacing.rtf";
}

void TestRtf::damagedInputSettlesAfterOneRoundTrip()
{
    QFETCH(QString, file);
    // The samples are read from the source tree, whose path the build supplies as KT_SOURCE_DIR.
    QFile in(QStringLiteral(KT_SOURCE_DIR "/tests/fuzz/corpus/rtf_roundtrip/") + file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QTextDocument first;
    // The character set is offered only for the first reading. The writer's own output has to be
    // readable without that help.
    rtf::read(in.readAll(), &first, {"windows-1251"});
    const QByteArray written = rtf::write(&first);
    QTextDocument second;
    rtf::read(written, &second);
    QCOMPARE(rtf::plainText(&second), rtf::plainText(&first));
    QCOMPARE(describe(second), describe(first));
    const QByteArray rewritten = rtf::write(&second);
    // The second output must equal the first byte for byte. Damage may change what the first
    // reading sees, but from then on the document no longer changes.
    QCOMPARE(rewritten, written);
}

void TestRtf::saveToFileIsAtomicAndReportsFailures()
{
    QTemporaryDir dir;
    QTextDocument doc;
    doc.setPlainText(QString::fromUtf8("Сохранено"));
    const QString path = dir.filePath("saved.rtf");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // The old content is longer than the new, so a file overwritten in place would keep a tail of
    // it and fail the comparison of bytes.
    old.write("old content that is longer than the new one would be if it were only overwritten in place");
    old.close();
    rtf::saveToFile(&doc, path);
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    QCOMPARE(bytes, rtf::write(&doc));
    // Nothing but the saved file may remain in the folder, so a temporary file left behind would
    // be noticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"saved.rtf"});

    const QString missing = dir.filePath("no/such/folder/x.rtf");
    try {
        rtf::saveToFile(&doc, missing);
        QFAIL("saving into a missing folder must fail");
    } catch (const platform::Failure &failure) {
        // The message names the path the user chose, with the platform's separators, not that of
        // any temporary file.
        QCOMPARE(failure.message(), "Cannot create file " + QDir::toNativeSeparators(missing));
    }
    // A folder standing where the file should be: nothing is created and the folder stays.
    QVERIFY(QDir(dir.path()).mkdir("taken.rtf"));
    QVERIFY_THROWS_EXCEPTION(platform::Failure, rtf::saveToFile(&doc, dir.filePath("taken.rtf")));
    QVERIFY(QFileInfo(dir.filePath("taken.rtf")).isDir());
    // The listing covers files only, so the folder taken.rtf is not in it; a leftover from either
    // failed save would be.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"saved.rtf"});
}

void TestRtf::demoDiscRoundTrips()
{
    const QString disctool = QStringLiteral(KT_BIN_DIR "/disctool");
    // The tool is a separate program of the build. Without it the test is reported as skipped, not
    // as failed.
    if (!QFileInfo::exists(disctool))
        QSKIP("the disc tool is not built");
    QTemporaryDir disc;
    QProcess make;
    make.start(disctool, {QStringLiteral("demo"), disc.path()});
    // Returns false if the tool could not be started or is still running after two minutes; the
    // exit code is looked at only once it has ended.
    QVERIFY(make.waitForFinished(120000));
    QVERIFY2(make.exitCode() == 0, make.readAllStandardError().constData());
    int documents = 0;
    QDirIterator it(disc.path(), {QStringLiteral("*.rtf"), QStringLiteral("*.RTF")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        QVERIFY2(rtf::looksLikeRtf(data), qPrintable(path));
        // loadProblem works from the path and gives an empty string when there is nothing to
        // report; the readings below use the bytes already loaded.
        QVERIFY2(rtf::loadProblem(path).isEmpty(), qPrintable(path + ": " + rtf::loadProblem(path)));
        QTextDocument original;
        rtf::read(data, &original, {"windows-1251"});
        QVERIFY2(!rtf::plainText(&original).trimmed().isEmpty(), qPrintable(path));
        QTextDocument again;
        rtf::read(rtf::write(&original), &again);
        // The comparison that follows does not tell which document it is about, so the path is
        // printed first.
        if (describe(again) != describe(original))
            qWarning().noquote() << "round trip differs for" << path;
        QCOMPARE(describe(again), describe(original));
        ++documents;
    }
    // Without this the test would pass if the tool had produced no documents and the loop had
    // never run.
    QVERIFY2(documents > 0, "the demo disc holds no RTF documents");
}

// Supplies main with the application object that fonts, images and text layout need. The moc file
// is included because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestRtf)
#include "tst_rtf.moc"
