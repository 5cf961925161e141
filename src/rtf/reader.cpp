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

#include <vector>

namespace rtf {

namespace {

// Bounds that keep hostile input from costing more than its own size.
constexpr int kMaxGroupDepth = 256;     // deeper groups are counted, not stacked

enum class Dest { Text, Skip, FontTable, ColorTable, StyleSheet, ListText, PnDef, Picture, FieldInst, Object, ListTable, ListOverrides };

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

class Reader {
public:
    Reader(QByteArrayView data, QTextDocument *doc, const ReadOptions &options)
        : m_tokens(data), m_doc(doc), m_cursor(doc), m_decoder(options.defaultCodec), m_pictures(doc),
          m_tables(m_cursor, [this](int index) { return m_colors.at(index); }, [this] { m_lists.left(); }),
          m_lists(m_cursor, [this] { return charFormat(); })
    {
    }

    ReadReport run();

private:
    Group &cur() { return m_groups.back(); }
    void openGroup();
    void closeGroup();
    void text(QByteArrayView bytes);
    void hexByte(unsigned char byte);
    void symbol(char c);
    void word(const Token &token);
    void bodyWord(W w, const Token &token);
    bool charWord(W w, const Token &token);
    bool paraWord(W w, const Token &token);
    bool tableWord(W w, const Token &token);

    // text
    int codePage();
    void appendChar(QChar c);
    void decodePending();
    void flushText();
    QTextCharFormat charFormat();

    // structure
    int paraDepth();
    void prepareInsert();
    void finishParagraph();
    void endParagraph(bool pageBreak);
    void endCell(int level);
    void endRow(int level);
    QTextBlockFormat blockFormat();
    void insertPicture();

    Tokenizer m_tokens;
    QTextDocument *m_doc;
    QTextCursor m_cursor;
    TextDecoder m_decoder;
    std::vector<Group> m_groups;
    int m_overflow = 0;      // groups opened beyond kMaxGroupDepth
    Group m_overflowBase;    // the deepest kept group as it was when the first one beyond opened
    bool m_star = false;
    bool m_groupStart = false; // no token yet since the last opening brace
    int m_ucSkip = 0;
    int m_docCodePage = 0;
    int m_deff = -1;
    QByteArray m_pendingBytes;
    QString m_pendingText;
    FontTable m_fonts;
    ColorTable m_colors;
    QHash<int, Style> m_styles;
    QList<QString> m_fields;
    Picture m_picture;
    PictureResources m_pictures;
    TableBuilder m_tables;
    ListBuilder m_lists;
    bool m_pageBreakNext = false;
};

ReadReport Reader::run()
{
    const Token first = m_tokens.next();
    const Token second = first.kind == Token::GroupOpen ? m_tokens.next() : Token();
    if (second.kind != Token::Word || second.name != "rtf")
        throw platform::Failure(QStringLiteral("Failed to Load Stream"));

    const bool undo = m_doc->isUndoRedoEnabled();
    m_doc->setUndoRedoEnabled(false);
    m_doc->clear();
    m_cursor = QTextCursor(m_doc);
    // One edit block for the whole reading: outside one, every insertion lays its paragraph out
    // again to place the cursor, which makes a long paragraph of many runs quadratic.
    QTextCursor edit(m_doc);
    edit.beginEditBlock();
    m_groups.push_back(Group{});
    for (;;) {
        const Token token = m_tokens.next();
        if (token.kind == Token::End)
            break;
        if (token.kind == Token::GroupOpen) {
            openGroup();
        } else if (token.kind == Token::GroupClose) {
            if (m_overflow == 0 && m_groups.size() == 1)
                break; // the document's own group is closed; anything after it is not ours
            closeGroup();
        } else if (token.kind == Token::Text) {
            text(token.name);
        } else if (token.kind == Token::HexByte) {
            hexByte(token.byte);
        } else if (token.kind == Token::Symbol) {
            symbol(token.symbol);
        } else {
            word(token);
        }
        m_groupStart = token.kind == Token::GroupOpen;
    }
    ReadReport report;
    report.unclosedGroups = m_overflow + int(m_groups.size()) - 1;
    flushText();
    if (m_tables.isEmpty())
        m_cursor.setBlockFormat(blockFormat());
    m_tables.finish();
    edit.endEditBlock();
    m_doc->setUndoRedoEnabled(undo);
    return report;
}

void Reader::openGroup()
{
    flushText();
    m_ucSkip = 0;
    if (m_groups.size() >= size_t(kMaxGroupDepth)) {
        // Groups beyond the bound are read as part of the deepest kept one; each closing one
        // gives that group back its state from before the first of them.
        if (m_overflow++ == 0)
            m_overflowBase = cur();
        return;
    }
    Group next = cur();
    next.styleIndex = -1;
    m_groups.push_back(std::move(next));
}

void Reader::closeGroup()
{
    flushText();
    m_ucSkip = 0;
    m_star = false;
    if (m_overflow > 0) {
        --m_overflow;
        cur() = m_overflowBase;
        return;
    }
    const Group closing = cur();
    m_groups.pop_back();
    Group &parent = cur();
    switch (closing.dest) {
    case Dest::Picture:
        if (parent.dest != Dest::Picture) {
            if (parent.dest == Dest::Text && !parent.ch.hidden)
                insertPicture();
            m_picture = Picture{};
        }
        break;
    case Dest::PnDef:
        if (parent.dest != Dest::PnDef)
            m_lists.endNumbering(parent.para.list);
        break;
    case Dest::ListText:
        if (parent.dest != Dest::ListText)
            m_lists.endMarker(parent.para.list);
        break;
    case Dest::StyleSheet:
        if (closing.styleIndex >= 0)
            m_styles.insert(closing.styleIndex, Style{closing.ch, closing.para});
        break;
    case Dest::FontTable:
        if (parent.dest != Dest::FontTable)
            m_fonts.finish(m_decoder, m_docCodePage);
        break;
    default:
        break;
    }
}

// The code page of the current font's text, the document's when the font names none.
int Reader::codePage()
{
    const int fontPage = m_fonts.codePage(cur().ch.font);
    return fontPage ? fontPage : m_docCodePage;
}

void Reader::text(QByteArrayView bytes)
{
    if (m_ucSkip > 0) {
        const qsizetype skipped = std::min<qsizetype>(m_ucSkip, bytes.size());
        m_ucSkip -= int(skipped);
        bytes = bytes.sliced(skipped);
    }
    if (bytes.isEmpty())
        return;
    Group &g = cur();
    switch (g.dest) {
    case Dest::Text:
    case Dest::ListText:
    case Dest::FieldInst:
        for (qsizetype start = 0; start < bytes.size();) {
            const qsizetype tab = bytes.indexOf('\t', start);
            const qsizetype end = tab < 0 ? bytes.size() : tab;
            m_pendingBytes.append(bytes.sliced(start, end - start));
            if (tab < 0)
                break;
            appendChar(QLatin1Char('\t'));
            start = tab + 1;
        }
        break;
    case Dest::FontTable:
        m_fonts.text(bytes);
        break;
    case Dest::ColorTable:
        m_colors.text(bytes);
        break;
    case Dest::Picture:
        m_picture.appendHex(bytes);
        break;
    default:
        break;
    }
}

void Reader::hexByte(unsigned char byte)
{
    if (m_ucSkip > 0) {
        --m_ucSkip;
        return;
    }
    const Dest dest = cur().dest;
    if (dest == Dest::Text || dest == Dest::ListText || dest == Dest::FieldInst)
        m_pendingBytes.append(char(byte));
    else if (dest == Dest::FontTable)
        m_fonts.nameByte(char(byte));
}

void Reader::symbol(char c)
{
    if (m_ucSkip > 0) {
        --m_ucSkip;
        return;
    }
    switch (c) {
    case '*':
        // \* marks an optional destination only right after the group's opening brace. Some
        // writers put it in the middle of a group, before a style word; read there, it would
        // hide the whole group's text, so it counts for nothing.
        m_star = m_groupStart;
        return;
    case '\\':
    case '{':
    case '}':
        if (cur().dest == Dest::FontTable)
            hexByte(uchar(c));
        else
            appendChar(QLatin1Char(c));
        return;
    case '~': appendChar(QChar(0x00A0)); return;
    case '-': appendChar(QChar(0x00AD)); return;
    case '_': appendChar(QChar(0x2011)); return;
    case '\n':
        if (cur().dest == Dest::Text)
            endParagraph(false);
        return;
    case '\t': appendChar(QLatin1Char('\t')); return;
    default:
        return; // \| \: and stray symbols carry nothing we show
    }
}

void Reader::appendChar(QChar c)
{
    const Dest dest = cur().dest;
    if (dest != Dest::Text && dest != Dest::ListText && dest != Dest::FieldInst)
        return;
    decodePending();
    m_pendingText.append(c);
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

QTextCharFormat Reader::charFormat()
{
    return cur().ch.format(m_fonts, m_colors);
}

void Reader::word(const Token &token)
{
    const W w = lookupWord(token.name);
    if (w == W::Bin) {
        const QByteArrayView bytes = m_tokens.takeBinary(token.hasParam ? token.param : 0);
        if (m_ucSkip > 0)
            --m_ucSkip;
        else if (cur().dest == Dest::Picture)
            m_picture.data.append(bytes);
        return;
    }
    Group &g = cur();
    if (m_star) {
        m_star = false;
        if (w != W::Fldinst && w != W::Pn && w != W::Shppict && w != W::Nesttableprops && w != W::Listtext
            && w != W::Listtable && w != W::Listoverridetable) {
            g.dest = Dest::Skip;
            return;
        }
    }
    if (g.dest == Dest::Skip)
        return;
    if (w == W::U && g.dest == Dest::FontTable) {
        m_fonts.nameChar(QChar(char16_t(token.param & 0xFFFF)), m_decoder, m_docCodePage);
        m_ucSkip = g.uc;
        return;
    }
    if (w == W::U) {
        decodePending();
        if (m_ucSkip > 0) {
            --m_ucSkip;
            return;
        }
        appendChar(QChar(char16_t(token.param & 0xFFFF)));
        m_ucSkip = g.uc;
        return;
    }
    if (m_ucSkip > 0) {
        --m_ucSkip;
        return;
    }
    flushText();
    switch (g.dest) {
    case Dest::FontTable:
        m_fonts.word(w, token.param);
        return;
    case Dest::ColorTable:
        m_colors.word(w, token.param);
        return;
    case Dest::Picture:
        m_picture.take(w, token.param);
        return;
    case Dest::PnDef:
        if (w == W::SkipDest)
            g.dest = Dest::Skip;
        else
            m_lists.numberingWord(w, token.param);
        return;
    case Dest::ListTable:
        m_lists.listTableWord(w, token.param);
        return;
    case Dest::ListOverrides:
        m_lists.overrideWord(w, token.param);
        return;
    case Dest::Object:
        if (w == W::Result)
            g.dest = Dest::Text;
        return;
    case Dest::StyleSheet:
        if (w == W::S || w == W::Cs) {
            g.styleIndex = token.param + (w == W::Cs ? 100000 : 0);
            return;
        }
        break;
    default:
        break;
    }
    bodyWord(w, token);
}

void Reader::bodyWord(W w, const Token &token)
{
    Group &g = cur();
    const int param = token.param;
    if (charWord(w, token) || paraWord(w, token) || tableWord(w, token))
        return;
    switch (w) {
    case W::Ansi: m_docCodePage = 0; break;
    case W::Mac: m_docCodePage = 10000; break;
    case W::Pc: m_docCodePage = 437; break;
    case W::Pca: m_docCodePage = 850; break;
    case W::Ansicpg:
        if (!codecNameForCodePage(param).isEmpty())
            m_docCodePage = param;
        break;
    case W::Deff: m_deff = param; break;
    case W::Uc: g.uc = std::clamp(param, 0, 16); break;
    case W::Fonttbl: g.dest = Dest::FontTable; break;
    case W::Colortbl: g.dest = Dest::ColorTable; break;
    case W::Stylesheet: g.dest = Dest::StyleSheet; break;
    case W::Pict:
        g.dest = Dest::Picture;
        m_picture = Picture{};
        break;
    case W::Field:
        g.field = int(m_fields.size());
        m_fields.append(QString());
        break;
    case W::Fldinst:
        g.dest = g.field >= 0 ? Dest::FieldInst : Dest::Skip;
        break;
    case W::Fldrslt:
        if (g.field >= 0) {
            const QString target = hyperlinkTarget(m_fields.at(g.field));
            if (!target.isEmpty())
                g.ch.href = target;
        }
        break;
    case W::Pntext:
    case W::Listtext:
        g.dest = Dest::ListText;
        m_lists.startMarker();
        break;
    case W::Pn:
        g.dest = Dest::PnDef;
        m_lists.startNumbering();
        break;
    case W::Shppict: break;
    case W::Listtable: g.dest = Dest::ListTable; break;
    case W::Listoverridetable: g.dest = Dest::ListOverrides; break;
    case W::Nonshppict:
    case W::SkipDest: g.dest = Dest::Skip; break;
    case W::Object: g.dest = Dest::Object; break;
    case W::Nesttableprops: g.nestProps = true; break;
    case W::S: {
        auto found = m_styles.constFind(param);
        if (found != m_styles.constEnd() && g.dest == Dest::Text) {
            const bool intbl = g.para.intbl;
            const int itap = g.para.itap;
            const QString href = g.ch.href;
            g.para = found->para;
            g.para.intbl = intbl;
            g.para.itap = itap;
            g.ch = found->ch;
            g.ch.href = href;
        }
        break;
    }
    case W::Par:
    case W::Sect:
        if (g.dest == Dest::Text)
            endParagraph(false);
        break;
    case W::Page:
        if (g.dest == Dest::Text)
            endParagraph(true);
        break;
    case W::Line: appendChar(QChar::LineSeparator); break;
    case W::Tab: appendChar(QLatin1Char('\t')); break;
    case W::Emdash: appendChar(QChar(0x2014)); break;
    case W::Endash: appendChar(QChar(0x2013)); break;
    case W::Emspace: appendChar(QChar(0x2003)); break;
    case W::Enspace: appendChar(QChar(0x2002)); break;
    case W::Qmspace: appendChar(QChar(0x2005)); break;
    case W::Bullet: appendChar(QChar(0x2022)); break;
    case W::Lquote: appendChar(QChar(0x2018)); break;
    case W::Rquote: appendChar(QChar(0x2019)); break;
    case W::Ldblquote: appendChar(QChar(0x201C)); break;
    case W::Rdblquote: appendChar(QChar(0x201D)); break;
    case W::Zwj: appendChar(QChar(0x200D)); break;
    case W::Zwnj: appendChar(QChar(0x200C)); break;
    case W::Ltrmark: appendChar(QChar(0x200E)); break;
    case W::Rtlmark: appendChar(QChar(0x200F)); break;
    default: break;
    }
}

bool Reader::charWord(W w, const Token &token)
{
    return cur().ch.take(w, token, m_deff);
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
    default:
        return m_tables.word(w, token, cur().nestProps, paraDepth());
    }
}

// ---- structure ------------------------------------------------------------------------------

void Reader::prepareInsert()
{
    m_tables.prepareInsert(paraDepth());
}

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
