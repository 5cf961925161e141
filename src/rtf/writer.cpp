/*
 * Turns a QTextDocument into RTF bytes. Writer::run() walks the root frame with flow(), which
 * hands blocks to paragraph() and tables to table(); table() calls flow() again for the contents
 * of its cells. All of them append to m_body, while the fonts and colours met on the way get their
 * numbers in m_fonts and m_colors. The header has to list those tables in full, so it is put
 * together after the walk and m_body is copied in behind it. A Writer is good for one run(), since
 * nothing empties its buffers.
 */
#include "rtf/writer.h"

#include "platform/base/codepage.h"
#include "rtf/codepages.h"
#include "rtf/units.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <array>

namespace rtf {

namespace {

constexpr int kTextWidthTwips = 9000; // the text width a table of relative widths is laid out in

// Unicode -> byte tables of the code pages the fallback bytes are written in.
class FallbackTable {
public:
    // Decodes each byte from 0x80 up on its own and stores the pair the other way round. A byte
    // that does not decode to exactly one UTF-16 unit, or gives U+FFFD, gets no entry; with an
    // invalid decoder the table stays empty.
    explicit FallbackTable(int codePage)
    {
        platform::CodePageDecoder decoder(codecNameForCodePage(codePage).constData());
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const char c = char(byte);
            const QString text = decoder.isValid() ? decoder.decode(QByteArrayView(&c, 1)) : QString();
            if (text.size() == 1 && text.at(0) != QChar::ReplacementCharacter)
                m_bytes.insert(text.at(0).unicode(), uchar(byte));
        }
    }
    // -1 tells escaped() that the code page lacks the character.
    int byteFor(char16_t c) const { return m_bytes.value(c, -1); }

private:
    // The values are int, not uchar, so that -1 stays distinct from byte 0xFF.
    QHash<char16_t, int> m_bytes;
};

// The tables are built once, on the first call. Any charset without a case, 0 included, gets the
// Windows-1252 table, which matches the \ansicpg1252 of the header.
const FallbackTable &fallbackTable(int charset)
{
    static const FallbackTable western(1252), cyrillic(1251), central(1250), greek(1253);
    switch (charset) {
    case 204: return cyrillic;
    case 238: return central;
    case 161: return greek;
    default: return western;
    }
}

// The font character set a run of text needs: the script of its first letter outside ASCII.
int charsetFor(QStringView text)
{
    // The ranges are tried before the 1252 table, so U+0161, which 1252 has too, gives 238. A
    // character that fits no test, such as U+4E2D, is passed over and the next one is tried.
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            continue;
        if (u >= 0x400 && u <= 0x4FF)
            return 204;
        if (u >= 0x370 && u <= 0x3FF)
            return 161;
        if (u >= 0x100 && u <= 0x17F)
            return 238;
        if (fallbackTable(0).byteFor(u) >= 0)
            return 0;
    }
    // Undecided: the font entry stays at -1 and a later run in the same font can still set it.
    return -1;
}

const char kHex[] = "0123456789abcdef";

// charset is -1 until a run in this font holds a character that decides it. The first decision
// then holds for the font throughout the document.
struct FontEntry {
    QString name;
    int charset = -1;
};

// The state of one conversion. The lists give the order of the header tables, the hashes find a
// number already given out. Entries are only ever appended, because m_body already contains their
// numbers.
class Writer {
public:
    // The default font is registered first and so becomes entry 0, which \deff0 names and run()
    // uses for text without a family.
    explicit Writer(const QTextDocument *doc) : m_doc(doc)
    {
        const QString family = doc->defaultFont().family();
        fontIndex(family.isEmpty() ? QStringLiteral("Arial") : family);
        m_body.reserve(doc->characterCount() * 2 + 1024);
    }
    QByteArray run();

private:
    // Writes no delimiter: what follows must start with a backslash, a brace or a space, or it
    // would be read as part of the word.
    void word(const char *name)
    {
        m_body += '\\';
        m_body += name;
    }
    // The number joins the name directly, sign included: "sl" and -300 give \sl-300.
    void word(const char *name, long long value)
    {
        m_body += '\\';
        m_body += name;
        m_body += QByteArray::number(value);
    }
    int fontIndex(const QString &family);
    int colorIndex(const QColor &color);
    // depth counts the tables around the blocks: 0 in the body, 1 in a cell, 2 in a cell of a
    // nested table. lastEnd takes the place of the last block's \par, so a cell's last paragraph
    // ends in \cell or \nestcell.
    void flow(QTextFrame::iterator it, const QTextFrame::iterator &end, int depth, const char *lastEnd);
    // Writes no end mark; flow() adds it, since it depends on what comes next.
    void paragraph(const QTextBlock &block, int depth, bool ownPageBreak);
    void listMarker(const QTextBlock &block, QTextList *list);
    void fragments(const QTextBlock &block);
    void run(const QTextCharFormat &format, QStringView text);
    void charProps(const QTextCharFormat &format, int font);
    // Text as RTF; a font name (inName) has no control symbols, only \uN.
    void escaped(QStringView text, int charset, QByteArray &out, bool inName = false);
    void picture(const QTextImageFormat &format);
    void table(QTextTable *table, int depth);
    QByteArray rowDef(QTextTable *table, int row, const QList<int> &rights);
    QByteArray borders(const QTextTableCellFormat &cell, double tableBorder);
    QList<int> columnRights(QTextTable *table);

    // Not owned; it must outlive the Writer.
    const QTextDocument *m_doc;
    QByteArray m_body;
    QList<FontEntry> m_fonts;
    QHash<QString, int> m_fontIndex;
    QList<QColor> m_colors;
    QHash<QRgb, int> m_colorIndex;
};

int Writer::fontIndex(const QString &family)
{
    auto found = m_fontIndex.constFind(family);
    if (found != m_fontIndex.constEnd())
        return *found;
    m_fonts.append(FontEntry{family});
    m_fontIndex.insert(family, int(m_fonts.size()) - 1);
    return int(m_fonts.size()) - 1;
}

int Writer::colorIndex(const QColor &color)
{
    // rgb() leaves out the alpha, so colours that differ only in transparency share one entry.
    const QRgb rgb = color.rgb();
    auto found = m_colorIndex.constFind(rgb);
    if (found != m_colorIndex.constEnd())
        return *found;
    m_colors.append(color);
    // Taken after the append, so the first colour gets 1. The lone ';' behind \colortbl in run()
    // fills place 0.
    const int index = int(m_colors.size()); // entry 0 is the automatic colour
    m_colorIndex.insert(rgb, index);
    return index;
}

QByteArray Writer::run()
{
    // This has to come first: it fills the tables and settles the charsets printed below. The
    // empty lastEnd keeps a final \par from opening one more paragraph.
    QTextFrame *root = m_doc->rootFrame();
    flow(root->begin(), root->end(), 0, "");

    QByteArray out;
    out.reserve(m_body.size() + 4096);
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        const FontEntry &font = m_fonts.at(i);
        // The same value goes into \fcharset and to escaped(), so the fallback bytes of the name
        // suit the charset its entry declares.
        const int charset = font.charset < 0 ? 0 : font.charset;
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset" + QByteArray::number(charset) + ' ';
        escaped(font.name, charset, out, true);
        out += ";}";
    }
    out += "}\n{\\colortbl;";
    for (const QColor &c : std::as_const(m_colors))
        out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue"
               + QByteArray::number(c.blue()) + ';';
    out += "}\n\\viewkind4\n";
    out += m_body;
    out += "}\n";
    return out;
}

// Writes the blocks and tables of a frame or cell. Paragraphs end with \par (\page before a
// page break), the last one with lastEnd.
void Writer::flow(QTextFrame::iterator it, const QTextFrame::iterator &end, int depth, const char *lastEnd)
{
    // True when the paragraph before ended in \page; paragraph() then leaves out \pagebb, which
    // would break the page a second time.
    bool pageWritten = false;
    while (!(it == end) && !it.atEnd()) {
        QTextFrame *child = it.currentFrame();
        const QTextBlock block = it.currentBlock();
        // Stepping on before the block is written lets its end mark depend on what follows it.
        ++it;
        const bool last = it == end || it.atEnd();
        if (child) {
            // Only a table adds a level; the blocks of any other child frame are written at the
            // depth of their surroundings.
            if (auto *t = qobject_cast<QTextTable *>(child))
                table(t, depth + 1);
            else
                flow(child->begin(), child->end(), depth, "\\par\n");
            continue;
        }
        // A page break that no \page before it gave (the first paragraph of a cell or after a
        // table) is the paragraph's own.
        paragraph(block, depth, !pageWritten);
        pageWritten = false;
        if (last) {
            m_body += lastEnd;
        } else if (it.currentFrame()) {
            // Ended like every other paragraph; readers give back the empty paragraph this
            // \par opens, since the table stands in its place.
            m_body += "\\par\n";
        } else {
            const bool pageBreak =
                it.currentBlock().blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
            m_body += pageBreak ? "\\page\n" : "\\par\n";
            pageWritten = pageBreak;
        }
    }
}

void Writer::paragraph(const QTextBlock &block, int depth, bool ownPageBreak)
{
    const QTextBlockFormat f = block.blockFormat();
    // \pard resets the paragraph properties, so nothing carries over from the paragraph before and
    // only values other than the defaults need a word.
    word("pard");
    if (ownPageBreak && (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore))
        word("pagebb");
    if (depth > 0)
        word("intbl");
    // \intbl alone means level 1, so \itap is needed from level 2 on.
    if (depth > 1)
        word("itap", depth);
    // Left alignment has no branch, as \pard has already restored it.
    const Qt::Alignment align = f.alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter)
        word("qc");
    else if (align & (Qt::AlignRight | Qt::AlignTrailing))
        word("qr");
    else if (align & Qt::AlignJustify)
        word("qj");
    QTextList *list = block.textList();
    const int listIndent = list ? list->format().indent() : 0;
    // Block and list indents add up in steps of indentWidth(). With no margin, both indents at 1
    // and a step of 40 pixels, left is 80 pixels and the result \li1200.
    const double left = f.leftMargin() + (f.indent() + listIndent) * m_doc->indentWidth();
    if (left != 0)
        word("li", pixelsToTwips(left));
    if (f.rightMargin() != 0)
        word("ri", pixelsToTwips(f.rightMargin()));
    // A negative value passes through and makes a hanging indent: -20 pixels give \fi-300.
    if (f.textIndent() != 0)
        word("fi", pixelsToTwips(f.textIndent()));
    if (f.topMargin() != 0)
        word("sb", pixelsToTwips(f.topMargin()));
    if (f.bottomMargin() != 0)
        word("sa", pixelsToTwips(f.bottomMargin()));
    switch (f.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        if (f.lineHeight() != 100) {
            // With \slmult1 the value counts in 240ths of a single line: 150 percent gives \sl360.
            word("sl", qRound(f.lineHeight() * 240 / 100));
            word("slmult", 1);
        }
        break;
    case QTextBlockFormat::FixedHeight:
        // The sign carries the rule: a negative \sl is an exact height, a positive one, as for
        // MinimumHeight below, the least height. 20 pixels give \sl-300 here.
        word("sl", -pixelsToTwips(f.lineHeight()));
        word("slmult", 0);
        break;
    case QTextBlockFormat::MinimumHeight:
        word("sl", pixelsToTwips(f.lineHeight()));
        word("slmult", 0);
        break;
    default: break;
    }
    // The kind of a tab has to stand before its \tx; a left tab has no kind word.
    for (const QTextOption::Tab &tab : f.tabPositions()) {
        if (tab.type == QTextOption::RightTab)
            word("tqr");
        else if (tab.type == QTextOption::CenterTab)
            word("tqc");
        else if (tab.type == QTextOption::DelimiterTab)
            word("tqdec");
        word("tx", pixelsToTwips(tab.position));
    }
    // \ilvl counts from 0 and the list indent from 1, so an indent of 3 gives \ilvl2.
    if (list && listIndent > 1)
        word("ilvl", listIndent - 1);
    // This space ends the last control word and does not become text.
    m_body += ' ';
    if (list)
        listMarker(block, list);
    fragments(block);
}

// Gives the marker twice: as finished text in \pntext, for readers that do not number items
// themselves, and as a numbering rule in \pn.
void Writer::listMarker(const QTextBlock &block, QTextList *list)
{
    // Stays null for each style without a case below, and those all get the same bullet.
    const char *kind = nullptr;
    switch (list->format().style()) {
    case QTextListFormat::ListDecimal: kind = "pndec"; break;
    case QTextListFormat::ListLowerAlpha: kind = "pnlcltr"; break;
    case QTextListFormat::ListUpperAlpha: kind = "pnucltr"; break;
    case QTextListFormat::ListLowerRoman: kind = "pnlcrm"; break;
    case QTextListFormat::ListUpperRoman: kind = "pnucrm"; break;
    default: break;
    }
    m_body += "{\\pntext ";
    if (kind) {
        escaped(list->itemText(block), 0, m_body);
        m_body += "\\tab}{\\*\\pn\\pnlvlbody\\";
        m_body += kind;
        m_body += "\\pnstart1{\\pntxta .}}";
    } else {
        m_body += "\\u8226?\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\u8226?}}";
    }
}

void Writer::fragments(const QTextBlock &block)
{
    QTextBlock::iterator it = block.begin();
    while (!it.atEnd()) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        if (format.isImageFormat()) {
            // Qt joins neighbouring images of equal format into one fragment with one object
            // character for each, so its length is the number of pictures.
            for (qsizetype i = 0; i < fragment.length(); ++i)
                picture(format.toImageFormat());
            ++it;
            continue;
        }
        // An anchor without an address is written as ordinary text.
        const QString href = format.isAnchor() ? format.anchorHref() : QString();
        if (href.isEmpty()) {
            run(format, fragment.text());
            ++it;
            continue;
        }
        // One HYPERLINK field for the whole run of fragments that share the link.
        // Field instructions quote with '"' and escape with a backslash.
        QString quoted = href;
        // Backslashes go first, or the ones put before quotes would be doubled as well. escaped()
        // then escapes once more for RTF, so one backslash in the address comes out as four.
        quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
        m_body += "{\\field{\\*\\fldinst{HYPERLINK \"";
        escaped(quoted, 0, m_body);
        m_body += "\"}}{\\fldrslt";
        // The first fragment always passes the test, as href was taken from it, so the iterator
        // moves on at least once. An image ends the field even when it carries the same link.
        while (!it.atEnd()) {
            const QTextCharFormat next = it.fragment().charFormat();
            if (next.isImageFormat() || !next.isAnchor() || next.anchorHref() != href)
                break;
            run(next, it.fragment().text());
            ++it;
        }
        m_body += "}}";
    }
}

void Writer::run(const QTextCharFormat &format, QStringView text)
{
    // The single-name property counts only when the list is empty, and of several families only
    // the first is written.
    QStringList families = format.fontFamilies().toStringList();
    if (families.isEmpty() && format.hasProperty(QTextFormat::FontFamily))
        families.append(format.stringProperty(QTextFormat::FontFamily));
    // A family name of blanks names no font: such text is in the document's default font.
    if (!families.isEmpty())
        families.front() = families.front().simplified();
    const int font = families.isEmpty() || families.front().isEmpty() ? 0 : fontIndex(families.front());
    // The reference stays valid to the end, because nothing called below adds to m_fonts.
    FontEntry &entry = m_fonts[font];
    if (entry.charset < 0)
        entry.charset = charsetFor(text);
    m_body += '{';
    // Shows whether charProps() wrote anything. Without a control word before it, the space would
    // become part of the text.
    const qsizetype start = m_body.size();
    charProps(format, families.isEmpty() || families.front().isEmpty() ? -1 : font);
    if (m_body.size() > start)
        m_body += ' '; // ends the last control word
    escaped(text, entry.charset, m_body);
    m_body += '}';
}

// Switches nothing off again: run() puts each call in a group, and the closing brace ends the
// properties. A font of -1 leaves the choice to \deff0.
void Writer::charProps(const QTextCharFormat &f, int font)
{
    if (font >= 0)
        word("f", font);
    // \fs counts half-points: 10.5 points give \fs21.
    if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0)
        word("fs", qRound(f.fontPointSize() * 2));
    // RTF has just bold or not, so weights from DemiBold up become \b and lighter ones are
    // dropped.
    if (f.hasProperty(QTextFormat::FontWeight) && f.fontWeight() >= QFont::DemiBold)
        word("b");
    if (f.fontItalic())
        word("i");
    switch (f.underlineStyle()) {
    case QTextCharFormat::SingleUnderline: word("ul"); break;
    case QTextCharFormat::DashUnderline: word("uldash"); break;
    case QTextCharFormat::DotLine: word("uld"); break;
    case QTextCharFormat::DashDotLine: word("uldashd"); break;
    case QTextCharFormat::DashDotDotLine: word("uldashdd"); break;
    case QTextCharFormat::WaveUnderline:
    case QTextCharFormat::SpellCheckUnderline: word("ulwave"); break;
    default: break;
    }
    if (f.fontStrikeOut())
        word("strike");
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        word("super");
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        word("sub");
    if (f.fontCapitalization() == QFont::AllUppercase)
        word("caps");
    else if (f.fontCapitalization() == QFont::SmallCaps)
        word("scaps");
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        word("cf", colorIndex(f.foreground().color()));
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        word("highlight", colorIndex(f.background().color()));
}

void Writer::escaped(QStringView text, int charset, QByteArray &out, bool inName)
{
    const FallbackTable &fallback = fallbackTable(charset);
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c >= 0x20 && c < 0x7F) {
            if (c == '\\' || c == '{' || c == '}')
                out += '\\';
            out += char(c);
            continue;
        }
        switch (inName ? 0 : c) {
        case '\t': out += "\\tab "; continue;
        case 0x2028: out += "\\line "; continue;
        case 0x00A0: out += "\\~"; continue;
        case 0x00AD: out += "\\-"; continue;
        case 0x2011: out += "\\_"; continue;
        // Qt's own marks for objects, frame edges and paragraph ends; the structure around the
        // text already expresses them.
        case 0xFFFC:
        case 0xFDD0:
        case 0xFDD1:
        case 0x2029: continue;
        default: break;
        }
        if (c < 0x20)
            continue;
        out += "\\u";
        out += QByteArray::number(int(qint16(c)));
        const int byte = fallback.byteFor(c);
        if (byte < 0) {
            out += '?';
        } else {
            out += "\\'";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
}

// The resource may be an image, a pixmap or encoded bytes. A picture that cannot be found, decoded
// or saved is left out and the text goes on.
void Writer::picture(const QTextImageFormat &format)
{
    const QVariant resource = m_doc->resource(QTextDocument::ImageResource, QUrl(format.name()));
    QImage image;
    if (resource.typeId() == QMetaType::QImage)
        image = resource.value<QImage>();
    else if (resource.typeId() == QMetaType::QPixmap)
        image = resource.value<QPixmap>().toImage();
    else if (resource.typeId() == QMetaType::QByteArray)
        image = QImage::fromData(resource.toByteArray());
    if (image.isNull())
        return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return;
    // Each side falls back on the image's own size separately. \picw and \pich carry the real
    // pixels, the goals the shown size: 200 pixels shown at 100 give \picw200 and \picwgoal1500.
    const double width = format.width() > 0 ? format.width() : image.width();
    const double height = format.height() > 0 ? format.height() : image.height();
    m_body += "{\\pict\\pngblip";
    word("picw", image.width());
    word("pich", image.height());
    word("picwgoal", pixelsToTwips(width));
    word("pichgoal", pixelsToTwips(height));
    // Ends \pichgoal; otherwise the first hex digits would join its number.
    m_body += '\n';
    for (qsizetype i = 0; i < png.size(); ++i) {
        const uchar byte = uchar(png.at(i));
        m_body += kHex[byte >> 4];
        m_body += kHex[byte & 15];
        if (i % 64 == 63)
            m_body += '\n';
    }
    m_body += "}";
}

// Returns the right edge of each column in twips from the table's left edge, as \cellx expects it.
QList<int> Writer::columnRights(QTextTable *table)
{
    const int columns = table->columns();
    const QList<QTextLength> constraints = table->format().columnWidthConstraints();
    // -1 marks a column without a width of its own.
    QList<double> widths(columns, -1);
    double fixed = 0;
    int variable = 0;
    for (int c = 0; c < columns; ++c) {
        const QTextLength length = c < constraints.size() ? constraints.at(c) : QTextLength();
        if (length.type() == QTextLength::FixedLength)
            widths[c] = pixelsToTwips(length.rawValue());
        else if (length.type() == QTextLength::PercentageLength)
            widths[c] = length.rawValue() * kTextWidthTwips / 100.0;
        if (widths[c] >= 0)
            fixed += widths[c];
        else
            ++variable;
    }
    // Open columns share what the others leave: with 6000 twips taken, two of them get 1500 each.
    // The floor of 360 keeps them from vanishing when nothing is left.
    const double share = variable ? std::max(360.0, (kTextWidthTwips - fixed) / variable) : 0;
    QList<int> rights;
    double right = 0;
    for (double w : std::as_const(widths)) {
        // A step of at least 1 keeps the edges rising even for a width of 0. Rounding the sum and
        // not the widths keeps errors from adding up.
        right += std::max(1.0, w >= 0 ? w : share);
        rights.append(qRound(right));
    }
    return rights;
}

QByteArray Writer::borders(const QTextTableCellFormat &cell, double tableBorder)
{
    const std::array<double, 4> own = {cell.topBorder(), cell.leftBorder(), cell.bottomBorder(), cell.rightBorder()};
    const std::array<QBrush, 4> brushes = {cell.topBorderBrush(), cell.leftBorderBrush(), cell.bottomBorderBrush(),
                                           cell.rightBorderBrush()};
    // One border of its own is enough for a cell to be described by its own four alone; the
    // table's border then fills no side it lacks.
    const bool anyOwn = own[0] > 0 || own[1] > 0 || own[2] > 0 || own[3] > 0;
    // The same order as own and brushes, since one index serves all three.
    static const char *const sides[] = {"\\clbrdrt", "\\clbrdrl", "\\clbrdrb", "\\clbrdrr"};
    QByteArray out;
    for (int side = 0; side < 4; ++side) {
        const double width = anyOwn ? own[side] : tableBorder;
        if (width <= 0)
            continue;
        out += sides[side];
        // Keeps a thin border at 1 twip or more and cuts thick ones: 1 pixel gives 15, 20 pixels
        // give 255 instead of 300.
        out += "\\brdrs\\brdrw" + QByteArray::number(std::clamp(pixelsToTwips(width), 1, 255));
        const QBrush &brush = brushes[side];
        const QColor color = anyOwn && brush.style() != Qt::NoBrush ? brush.color() : QColor(Qt::black);
        out += "\\brdrcf" + QByteArray::number(colorIndex(color));
    }
    return out;
}

// cellAt() returns the same cell for each grid place a span covers, so comparing its row and
// column with the current place tells the start of a merge from its continuation. A cell spanning
// rows 0 and 1 gets \clvmgf in row 0 and \clvmrg in row 1.
QByteArray Writer::rowDef(QTextTable *table, int row, const QList<int> &rights)
{
    const QTextTableFormat tf = table->format();
    QByteArray out = "\\trowd\\trgaph" + QByteArray::number(pixelsToTwips(tf.cellPadding())) + "\\trleft0";
    for (int c = 0; c < table->columns(); ++c) {
        const QTextTableCell cell = table->cellAt(row, c);
        if (cell.row() < row)
            out += "\\clvmrg";
        else if (cell.rowSpan() > 1)
            out += "\\clvmgf";
        if (cell.column() < c)
            out += "\\clmrg";
        else if (cell.columnSpan() > 1)
            out += "\\clmgf";
        const QTextTableCellFormat format = cell.format().toTableCellFormat();
        if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush)
            out += "\\clcbpat" + QByteArray::number(colorIndex(format.background().color()));
        out += borders(format, tf.border());
        // \cellx closes the definition of a cell, so its merge, shading and border words must
        // stand before it.
        out += "\\cellx" + QByteArray::number(rights.at(c));
    }
    return out;
}

void Writer::table(QTextTable *t, int depth)
{
    const QList<int> rights = columnRights(t);
    const char *cellEnd = depth > 1 ? "\\nestcell\n" : "\\cell\n";
    for (int r = 0; r < t->rows(); ++r) {
        const QByteArray def = rowDef(t, r, rights);
        // An outer row is defined before its cells, a nested one after them, which is why rowDef()
        // returns the text instead of appending it.
        if (depth == 1)
            m_body += def + '\n';
        for (int c = 0; c < t->columns(); ++c) {
            const QTextTableCell cell = t->cellAt(r, c);
            // A place covered by a span still needs its end mark, as rowDef() wrote a \cellx for
            // it. The contents are written once, at the span's first place.
            if (cell.row() != r || cell.column() != c) {
                word("pard");
                word("intbl");
                if (depth > 1)
                    word("itap", depth);
                m_body += ' ';
                m_body += cellEnd;
                continue;
            }
            flow(cell.begin(), cell.end(), depth, cellEnd);
        }
        // In a nested row, readers without nested tables skip the starred group and take the \par
        // of \nonesttables as a break between rows.
        if (depth == 1)
            m_body += "\\row\n";
        else
            m_body += "{\\*\\nesttableprops" + def + "\\nestrow}{\\nonesttables\\par}\n";
    }
}

} // namespace

// doc must not be null; the constructor reads from it at once.
QByteArray writeRtf(const QTextDocument *doc)
{
    Writer writer(doc);
    return writer.run();
}

} // namespace rtf
