#include "rtf/reader.h"

#include "platform/base/failure.h"
#include "rtf/codepages.h"
#include "rtf/colortable.h"
#include "rtf/controlwords.h"
#include "rtf/fields.h"
#include "rtf/fonttable.h"
#include "rtf/listbuilder.h"
#include "rtf/pictures.h"
#include "rtf/properties.h"
#include "rtf/tablebuilder.h"
#include "rtf/tokenizer.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <optional>
#include <vector>

namespace rtf {

namespace {

// Groups nested deeper than this are counted, not stacked, so hostile input costs no more
// than its own size.
constexpr int kMaxGroupDepth = 256;

// What a group's text and words are read into.
enum class Dest {
    Text,
    Skip,
    FontTable,
    ColorTable,
    StyleSheet,
    ListText,
    PnDef,
    Picture,
    FieldInst,
    Object,
    ListTable,
    ListOverrides
};

// Destinations whose text is decoded as the document's text is.
bool takesText(Dest dest) { return dest == Dest::Text || dest == Dest::ListText || dest == Dest::FieldInst; }

// The destination a word opens for the rest of its group; Dest::Text for a word that opens
// none. A shape's picture (\shppict) opens none: its \pict is read as any other, and the
// picture given for readers without shapes (\nonshppict) is skipped.
Dest destinationOf(W w)
{
    switch (w) {
    case W::Fonttbl: return Dest::FontTable;
    case W::Colortbl: return Dest::ColorTable;
    case W::Stylesheet: return Dest::StyleSheet;
    case W::Listtable: return Dest::ListTable;
    case W::Listoverridetable: return Dest::ListOverrides;
    case W::Pict: return Dest::Picture;
    case W::Pntext:
    case W::Listtext: return Dest::ListText;
    case W::Pn: return Dest::PnDef;
    case W::Object: return Dest::Object;
    case W::Nonshppict:
    case W::SkipDest: return Dest::Skip;
    default: return Dest::Text;
    }
}

// The optional destinations (\*\name) the reader knows; the others are skipped whole.
bool knownOptional(W w)
{
    return w == W::Fldinst || w == W::Pn || w == W::Shppict || w == W::Nesttableprops || w == W::Listtext
           || w == W::Listtable || w == W::Listoverridetable;
}

struct Group {
    Dest dest = Dest::Text;
    CharState ch;
    ParaState para;
    int uc = 1;
    int field = -1;
    int styleIndex = -1; // inside the style sheet: the style this entry defines
    // Inside \*\nesttableprops: its row definitions are those of a nested table, and the cell
    // text some writers put there belongs to that table.
    bool nestProps = false;
};

struct Style {
    CharState ch;
    ParaState para;
};

// The open groups, innermost last, each starting with the state of the one around it. Groups
// beyond kMaxGroupDepth are read as part of the deepest kept one; each closing one gives that
// group back its state from before the first of them.
class GroupStack {
public:
    GroupStack() { m_groups.push_back(Group{}); }
    Group &top() { return m_groups.back(); }
    // Only the document's own group is open.
    bool atDocument() const { return m_overflow == 0 && m_groups.size() == 1; }
    int unclosed() const { return m_overflow + int(m_groups.size()) - 1; }

    void open()
    {
        if (m_groups.size() >= size_t(kMaxGroupDepth)) {
            if (m_overflow++ == 0)
                m_overflowBase = top();
            return;
        }
        Group next = top();
        next.styleIndex = -1;
        m_groups.push_back(std::move(next));
    }

    // The group closed, or nothing for a group beyond the bound.
    std::optional<Group> close()
    {
        if (m_overflow > 0) {
            --m_overflow;
            top() = m_overflowBase;
            return std::nullopt;
        }
        std::optional<Group> closed(std::move(m_groups.back()));
        m_groups.pop_back();
        return closed;
    }

private:
    std::vector<Group> m_groups;
    int m_overflow = 0;
    Group m_overflowBase;
};

class Reader {
public:
    Reader(QByteArrayView data, QTextDocument *doc, const ReadOptions &options)
        : m_tokens(data), m_doc(doc), m_cursor(doc), m_decoder(options.defaultCodec), m_pictures(doc),
          m_tables(
              m_cursor, [this](int index) { return m_colors.at(index); }, [this] { m_lists.left(); }),
          m_lists(m_cursor, [this] { return charFormat(); })
    {
    }

    ReadReport run();

private:
    Group &cur() { return m_groups.top(); }
    void readHeader();
    void take(const Token &token);
    ReadReport finish();

    // groups
    void openGroup();
    void closeGroup();
    void endDestination(const Group &closing, Group &parent);
    void endPicture(const Group &parent);

    // text
    void text(QByteArrayView bytes);
    void textRun(QByteArrayView bytes);
    void hexByte(unsigned char byte);
    void symbol(char c);
    bool skipFallback();
    void appendChar(QChar c);
    int codePage();
    void decodePending();
    void flushText();
    QTextCharFormat charFormat();

    // control words, by the kind of group they belong to
    void word(const Token &token);
    bool optionalSkipped(W w);
    void binary(const Token &token);
    void unicode(int param);
    bool destinationWord(W w, int param);
    void numberingWord(W w, int param);
    bool styleSheetWord(W w, int param);
    void bodyWord(W w, const Token &token);
    bool documentWord(W w, int param);
    bool openDestination(W w);
    bool fieldWord(W w);
    bool paraWord(W w, const Token &token);
    bool tableWord(W w, const Token &token);
    bool breakWord(W w);
    void applyStyle(int index);

    // structure
    int paraDepth();
    void prepareInsert();
    QTextBlockFormat blockFormat();
    void finishParagraph();
    void endParagraph(bool pageBreak);
    void endCell(int level);
    void endRow(int level);
    void insertPicture();

    Tokenizer m_tokens;
    QTextDocument *m_doc;
    QTextCursor m_cursor;
    TextDecoder m_decoder;
    GroupStack m_groups;
    bool m_star = false;
    bool m_groupStart = false; // no token yet since the last opening brace
    int m_ucSkip = 0;          // fallback bytes of the last \uN still to skip
    int m_docCodePage = 0;
    int m_deff = -1;
    QByteArray m_pendingBytes;
    QString m_pendingText;
    FontTable m_fonts;
    ColorTable m_colors;
    QHash<int, Style> m_styles;
    QList<QString> m_fields; // the instructions of the fields met so far
    Picture m_picture;
    PictureResources m_pictures;
    TableBuilder m_tables;
    ListBuilder m_lists;
    bool m_pageBreakNext = false;
};

ReadReport Reader::run()
{
    readHeader();
    const bool undo = m_doc->isUndoRedoEnabled();
    m_doc->setUndoRedoEnabled(false);
    m_doc->clear();
    m_cursor = QTextCursor(m_doc);
    // One edit block for the whole reading: outside one, every insertion lays its paragraph out
    // again to place the cursor, which makes a long paragraph of many runs quadratic.
    QTextCursor edit(m_doc);
    edit.beginEditBlock();
    for (;;) {
        // Each token is made in its place: copying one into a variable of the loop would read
        // it back right after the tokenizer wrote it, at a cost for every token.
        const Token token = m_tokens.next();
        if (token.kind == Token::End)
            break;
        if (token.kind == Token::GroupClose && m_groups.atDocument())
            break; // the document's own group is closed; anything after it is not ours
        take(token);
        m_groupStart = token.kind == Token::GroupOpen;
    }
    const ReadReport report = finish();
    edit.endEditBlock();
    m_doc->setUndoRedoEnabled(undo);
    return report;
}

void Reader::readHeader()
{
    const Token first = m_tokens.next();
    const Token second = first.kind == Token::GroupOpen ? m_tokens.next() : Token();
    if (second.kind != Token::Word || second.name != "rtf")
        throw platform::Failure(QStringLiteral("Failed to Load Stream"));
}

void Reader::take(const Token &token)
{
    switch (token.kind) {
    case Token::GroupOpen: openGroup(); break;
    case Token::GroupClose: closeGroup(); break;
    case Token::Text: text(token.name); break;
    case Token::HexByte: hexByte(token.byte); break;
    case Token::Symbol: symbol(token.symbol); break;
    default: word(token); break;
    }
}

ReadReport Reader::finish()
{
    ReadReport report;
    report.unclosedGroups = m_groups.unclosed();
    flushText();
    if (m_tables.isEmpty())
        m_cursor.setBlockFormat(blockFormat());
    m_tables.finish();
    return report;
}

// ---- groups ---------------------------------------------------------------------------------

void Reader::openGroup()
{
    flushText();
    m_ucSkip = 0;
    m_groups.open();
}

void Reader::closeGroup()
{
    flushText();
    m_ucSkip = 0;
    m_star = false;
    if (const std::optional<Group> closing = m_groups.close())
        endDestination(*closing, cur());
}

// A destination ends with its outermost group: what it gathered goes to the group around it.
void Reader::endDestination(const Group &closing, Group &parent)
{
    if (closing.dest == Dest::StyleSheet) {
        if (closing.styleIndex >= 0)
            m_styles.insert(closing.styleIndex, Style{closing.ch, closing.para});
        return;
    }
    if (parent.dest == closing.dest)
        return;
    switch (closing.dest) {
    case Dest::Picture: endPicture(parent); break;
    case Dest::PnDef: m_lists.endNumbering(parent.para.list); break;
    case Dest::ListText: m_lists.endMarker(parent.para.list); break;
    case Dest::FontTable: m_fonts.finish(m_decoder, m_docCodePage); break;
    default: break;
    }
}

void Reader::endPicture(const Group &parent)
{
    if (parent.dest == Dest::Text && !parent.ch.hidden)
        insertPicture();
    m_picture = Picture{};
}

// ---- text -----------------------------------------------------------------------------------

void Reader::text(QByteArrayView bytes)
{
    if (m_ucSkip > 0) {
        const qsizetype skipped = std::min<qsizetype>(m_ucSkip, bytes.size());
        m_ucSkip -= int(skipped);
        bytes = bytes.sliced(skipped);
    }
    if (bytes.isEmpty())
        return;
    const Dest dest = cur().dest;
    if (takesText(dest))
        textRun(bytes);
    else if (dest == Dest::FontTable)
        m_fonts.text(bytes);
    else if (dest == Dest::ColorTable)
        m_colors.text(bytes);
    else if (dest == Dest::Picture)
        m_picture.appendHex(bytes);
}

// Text bytes wait to be decoded together; a tab among them is a character of its own.
void Reader::textRun(QByteArrayView bytes)
{
    for (qsizetype start = 0; start < bytes.size();) {
        const qsizetype tab = bytes.indexOf('\t', start);
        const qsizetype end = tab < 0 ? bytes.size() : tab;
        m_pendingBytes.append(bytes.sliced(start, end - start));
        if (tab < 0)
            break;
        appendChar(QLatin1Char('\t'));
        start = tab + 1;
    }
}

void Reader::hexByte(unsigned char byte)
{
    if (skipFallback())
        return;
    const Dest dest = cur().dest;
    if (takesText(dest))
        m_pendingBytes.append(char(byte));
    else if (dest == Dest::FontTable)
        m_fonts.nameByte(char(byte));
}

void Reader::symbol(char c)
{
    if (skipFallback())
        return;
    if (c == '*') {
        // \* marks an optional destination only right after the group's opening brace. Some
        // writers put it in the middle of a group, before a style word; read there, it would
        // hide the whole group's text, so it counts for nothing.
        m_star = m_groupStart;
    } else if ((c == '\\' || c == '{' || c == '}') && cur().dest == Dest::FontTable) {
        m_fonts.nameByte(c);
    } else if (c == '\n') {
        if (cur().dest == Dest::Text)
            endParagraph(false);
    } else if (const QChar shown = symbolCharacter(c); !shown.isNull()) {
        appendChar(shown);
    }
}

// A \uN is followed by bytes that stand for it in readers without Unicode (\ucN of them);
// true while one of those is skipped.
bool Reader::skipFallback()
{
    if (m_ucSkip <= 0)
        return false;
    --m_ucSkip;
    return true;
}

void Reader::appendChar(QChar c)
{
    if (!takesText(cur().dest))
        return;
    decodePending();
    m_pendingText.append(c);
}

// The code page of the current font's text, the document's when the font names none.
int Reader::codePage()
{
    const int fontPage = m_fonts.codePage(cur().ch.font);
    return fontPage ? fontPage : m_docCodePage;
}

void Reader::decodePending()
{
    if (m_pendingBytes.isEmpty())
        return;
    m_pendingText += m_decoder.decode(codePage(), m_pendingBytes);
    m_pendingBytes.clear();
}

void Reader::flushText()
{
    decodePending();
    if (m_pendingText.isEmpty())
        return;
    Group &g = cur();
    if (g.dest == Dest::ListText) {
        m_lists.markerText(m_pendingText);
    } else if (g.dest == Dest::FieldInst) {
        if (g.field >= 0)
            m_fields[g.field] += m_pendingText;
    } else if (g.dest == Dest::Text && !g.ch.hidden) {
        m_pendingText.removeIf(isNonText);
        if (!m_pendingText.isEmpty()) {
            prepareInsert();
            m_cursor.insertText(m_pendingText, charFormat());
        }
    }
    m_pendingText.clear();
}

QTextCharFormat Reader::charFormat() { return cur().ch.format(m_fonts, m_colors); }

// ---- control words --------------------------------------------------------------------------

void Reader::word(const Token &token)
{
    const W w = lookupWord(token.name);
    if (w == W::Bin) {
        binary(token);
        return;
    }
    if (optionalSkipped(w) || cur().dest == Dest::Skip)
        return;
    if (w == W::U) {
        unicode(token.param);
        return;
    }
    if (skipFallback())
        return;
    flushText();
    if (!destinationWord(w, token.param))
        bodyWord(w, token);
}

// After \*, a destination the reader does not know is skipped whole.
bool Reader::optionalSkipped(W w)
{
    if (!m_star)
        return false;
    m_star = false;
    if (knownOptional(w))
        return false;
    cur().dest = Dest::Skip;
    return true;
}

void Reader::binary(const Token &token)
{
    const QByteArrayView bytes = m_tokens.takeBinary(token.hasParam ? token.param : 0);
    if (!skipFallback() && cur().dest == Dest::Picture)
        m_picture.data.append(bytes);
}

void Reader::unicode(int param)
{
    const QChar c(char16_t(param & 0xFFFF));
    Group &g = cur();
    if (g.dest == Dest::FontTable) {
        m_fonts.nameChar(c, m_decoder, m_docCodePage);
        m_ucSkip = g.uc;
        return;
    }
    decodePending();
    if (skipFallback())
        return;
    appendChar(c);
    m_ucSkip = g.uc;
}

// A word inside a destination that reads its own words; false for words read as the body's.
bool Reader::destinationWord(W w, int param)
{
    switch (cur().dest) {
    case Dest::FontTable: m_fonts.word(w, param); return true;
    case Dest::ColorTable: m_colors.word(w, param); return true;
    case Dest::Picture: m_picture.take(w, param); return true;
    case Dest::PnDef: numberingWord(w, param); return true;
    case Dest::ListTable: m_lists.listTableWord(w, param); return true;
    case Dest::ListOverrides: m_lists.overrideWord(w, param); return true;
    case Dest::StyleSheet: return styleSheetWord(w, param);
    case Dest::Object:
        // An embedded object shows as the result its writer stored for readers without it.
        if (w == W::Result)
            cur().dest = Dest::Text;
        return true;
    default: return false;
    }
}

void Reader::numberingWord(W w, int param)
{
    if (w == W::SkipDest)
        cur().dest = Dest::Skip;
    else
        m_lists.numberingWord(w, param);
}

// A style sheet entry names its style; its other words are read as the body's and make up
// the style.
bool Reader::styleSheetWord(W w, int param)
{
    if (w != W::S && w != W::Cs)
        return false;
    cur().styleIndex = param + (w == W::Cs ? 100000 : 0);
    return true;
}

void Reader::bodyWord(W w, const Token &token)
{
    if (cur().ch.take(w, token, m_deff) || paraWord(w, token) || tableWord(w, token) || documentWord(w, token.param)
        || openDestination(w) || fieldWord(w) || breakWord(w))
        return;
    if (w == W::S)
        applyStyle(token.param);
    else if (const QChar c = wordCharacter(w); !c.isNull())
        appendChar(c);
}

bool Reader::documentWord(W w, int param)
{
    switch (w) {
    case W::Ansi: m_docCodePage = 0; return true;
    case W::Mac: m_docCodePage = 10000; return true;
    case W::Pc: m_docCodePage = 437; return true;
    case W::Pca: m_docCodePage = 850; return true;
    case W::Ansicpg:
        if (!codecNameForCodePage(param).isEmpty())
            m_docCodePage = param;
        return true;
    case W::Deff: m_deff = param; return true;
    case W::Uc: cur().uc = std::clamp(param, 0, 16); return true;
    default: return false;
    }
}

bool Reader::openDestination(W w)
{
    const Dest dest = destinationOf(w);
    if (dest == Dest::Text)
        return false;
    cur().dest = dest;
    if (dest == Dest::Picture)
        m_picture = Picture{};
    else if (dest == Dest::ListText)
        m_lists.startMarker();
    else if (dest == Dest::PnDef)
        m_lists.startNumbering();
    return true;
}

// A field's instruction is gathered as text; a hyperlink's makes its result a link.
bool Reader::fieldWord(W w)
{
    Group &g = cur();
    if (w == W::Field) {
        g.field = int(m_fields.size());
        m_fields.append(QString());
    } else if (w == W::Fldinst) {
        g.dest = g.field >= 0 ? Dest::FieldInst : Dest::Skip;
    } else if (w == W::Fldrslt) {
        if (g.field >= 0) {
            if (const QString target = hyperlinkTarget(m_fields.at(g.field)); !target.isEmpty())
                g.ch.href = target;
        }
    } else {
        return false;
    }
    return true;
}

bool Reader::paraWord(W w, const Token &token)
{
    if (w != W::Pagebb)
        return cur().para.take(w, token);
    m_pageBreakNext = true;
    return true;
}

bool Reader::tableWord(W w, const Token &token)
{
    switch (w) {
    case W::Cell:
    case W::Nestcell:
        if (cur().dest == Dest::Text)
            endCell(std::clamp(paraDepth(), w == W::Nestcell ? 2 : 1, kMaxTableDepth));
        return true;
    case W::Row:
        if (cur().dest == Dest::Text && !cur().nestProps)
            endRow(1);
        return true;
    case W::Nestrow:
        if (cur().dest == Dest::Text)
            endRow(std::clamp(paraDepth(), 2, kMaxTableDepth));
        return true;
    case W::Nesttableprops: cur().nestProps = true; return true;
    default: return m_tables.word(w, token, cur().nestProps, paraDepth());
    }
}

bool Reader::breakWord(W w)
{
    if (w != W::Par && w != W::Sect && w != W::Page)
        return false;
    if (cur().dest == Dest::Text)
        endParagraph(w == W::Page);
    return true;
}

// \sN takes the style's properties; the table the paragraph stands in and the link the text
// stands in stay.
void Reader::applyStyle(int index)
{
    Group &g = cur();
    const auto found = m_styles.constFind(index);
    if (found == m_styles.constEnd() || g.dest != Dest::Text)
        return;
    const bool intbl = g.para.intbl;
    const int itap = g.para.itap;
    const QString href = g.ch.href;
    g.para = found->para;
    g.para.intbl = intbl;
    g.para.itap = itap;
    g.ch = found->ch;
    g.ch.href = href;
}

// ---- structure ------------------------------------------------------------------------------

void Reader::prepareInsert() { m_tables.prepareInsert(paraDepth()); }

int Reader::paraDepth()
{
    const ParaState &p = cur().para;
    int depth = p.itap >= 0 ? p.itap : 0;
    if (p.intbl && depth == 0)
        depth = 1;
    if (cur().nestProps)
        depth = std::max(depth, 2);
    return std::min(depth, kMaxTableDepth);
}

QTextBlockFormat Reader::blockFormat()
{
    QTextBlockFormat f = cur().para.format(m_doc->indentWidth());
    if (m_pageBreakNext) {
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        m_pageBreakNext = false;
    }
    return f;
}

void Reader::finishParagraph()
{
    prepareInsert();
    flushText();
    m_cursor.setBlockFormat(blockFormat());
    const ParaState &p = cur().para;
    m_lists.apply(p.list, p.li, p.fi);
    cur().para.list.marker.clear();
}

void Reader::endParagraph(bool pageBreak)
{
    finishParagraph();
    // The new paragraph starts plain: its own properties arrive before its end.
    m_cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    if (pageBreak)
        m_pageBreakNext = true;
}

void Reader::endCell(int level)
{
    // A cell may end without any paragraph of its own; the table opens all the same.
    ParaState &p = cur().para;
    if (paraDepth() < level) {
        p.intbl = true;
        p.itap = level;
    }
    finishParagraph();
    m_tables.cellEnded(level);
}

void Reader::endRow(int level)
{
    flushText();
    m_tables.endRow(level);
}

void Reader::insertPicture()
{
    QSizeF shown;
    const QString name = m_pictures.add(m_picture, &shown);
    QTextImageFormat format;
    format.merge(charFormat());
    format.setName(name);
    format.setWidth(shown.width());
    format.setHeight(shown.height());
    prepareInsert();
    m_cursor.insertImage(format);
}

} // namespace

ReadReport readRtf(QByteArrayView data, QTextDocument *doc, const ReadOptions &options)
{
    Reader reader(data, doc, options);
    return reader.run();
}

} // namespace rtf
