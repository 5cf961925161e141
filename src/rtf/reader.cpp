#include "rtf/reader.h"

#include "platform/base/failure.h"
#include "rtf/codepages.h"
#include "rtf/controlwords.h"
#include "rtf/fields.h"
#include "rtf/lists.h"
#include "rtf/pictures.h"
#include "rtf/tablebuilder.h"
#include "rtf/tokenizer.h"
#include "rtf/units.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

#include <vector>

namespace rtf {

namespace {

// Bounds that keep hostile input from costing more than its own size.
constexpr int kMaxGroupDepth = 256;     // deeper groups are counted, not stacked
constexpr int kMaxBoxBitmap = 256;
constexpr int kMaxHalfPoints = 3276;    // 1638 pt, Word's largest size
// A list marks all its items changed whenever one joins, so a list takes at most this many
// items; the next ones carry their number as text.
constexpr int kMaxListItems = 250;
constexpr int kMaxListDefinitions = 1000;
constexpr int kMaxListLevels = 9;

enum class Dest { Text, Skip, FontTable, ColorTable, StyleSheet, ListText, PnDef, Picture, FieldInst, Object, ListTable, ListOverrides };

struct CharState {
    int font = -1;
    int halfPoints = 0;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool hidden = false;
    QFont::Capitalization caps = QFont::MixedCase;
    QTextCharFormat::UnderlineStyle underline = QTextCharFormat::NoUnderline;
    QTextCharFormat::VerticalAlignment valign = QTextCharFormat::AlignNormal;
    int fg = -1;
    int bg = -1;
    QString href;
};

struct ParaState {
    Qt::Alignment align = Qt::AlignLeft;
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0, sl = 0;
    bool slmult = false;
    QList<QTextOption::Tab> tabs;
    QTextOption::TabType nextTab = QTextOption::LeftTab;
    bool intbl = false;
    int itap = -1;
    ListKind pnKind = ListKind::None;   // from \pn
    ListKind textKind = ListKind::None; // guessed from \listtext / \pntext
    QString marker;                     // this paragraph's \listtext / \pntext
    int pnStart = 1;
    int ls = 0;
    int level = 0;
};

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

struct Font {
    QByteArray nameBytes;
    bool nameDone = false;
    QString name;
    int codePage = 0;
};

// A level of a list in the list table: its number format and first number.
struct ListLevel {
    int nfc = 0;
    int start = 1;
};

struct ListDefinition {
    int id = 0;
    std::vector<ListLevel> levels;
};

// A run of numbered paragraphs that count on from each other: the Qt list showing them, when
// its numbers are Qt's own, and the number of the next item.
struct ListRun {
    ListKind kind = ListKind::None;
    QTextList *list = nullptr;
    int next = 1;
};

struct Style {
    CharState ch;
    ParaState para;
};

class Reader {
public:
    Reader(QByteArrayView data, QTextDocument *doc, const ReadOptions &options)
        : m_tokens(data), m_doc(doc), m_cursor(doc), m_decoder(options.defaultCodec),
          m_tables(m_cursor, [this](int index) { return color(index); }, [this] { listsLeft(); })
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
    void decodeFontName(Font &font);
    void flushText();
    QTextCharFormat charFormat();
    QColor color(int index) const;

    // structure
    int paraDepth();
    void prepareInsert();
    void finishParagraph();
    void endParagraph(bool pageBreak);
    void endCell(int level);
    void endRow(int level);
    void applyList();
    void listsLeft();
    void listTableWord(W w, int param);
    const ListLevel *listLevel(int ls, int level) const;
    void numberAsText(ListKind kind, int number);
    QTextBlockFormat blockFormat();
    void insertPicture();
    QImage boxImage(QSize size);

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
    QHash<int, Font> m_fonts;
    int m_fontEntry = -1;
    QList<QColor> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorGiven = false;
    QHash<int, Style> m_styles;
    QList<QString> m_fields;
    QString m_listText;
    ListKind m_pnKind = ListKind::None;
    Picture m_picture;
    int m_pictureCount = 0;
    QHash<quint64, QString> m_boxes;
    TableBuilder m_tables;
    bool m_pageBreakNext = false;
    int m_pnStart = 1;
    std::vector<ListDefinition> m_listDefinitions;
    QHash<int, size_t> m_listsById;  // \listid -> index in m_listDefinitions
    QHash<int, int> m_listOverrides; // \ls number -> \listid
    int m_overrideListId = 0;
    QHash<int, ListRun> m_wordRuns;  // by \ls and level: Word's lists count on across other paragraphs
    ListRun m_pnRun;                 // \pn paragraphs count on while they follow each other
    int m_pnRunKey = -1;
    QTextBlock m_lastListBlock;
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
        if (parent.dest != Dest::PnDef) {
            parent.para.pnKind = m_pnKind == ListKind::None ? ListKind::Decimal : m_pnKind;
            parent.para.pnStart = m_pnStart;
            parent.para.ls = 0;
        }
        break;
    case Dest::ListText:
        if (parent.dest != Dest::ListText) {
            parent.para.textKind = guessListKind(m_listText);
            parent.para.marker = m_listText;
            m_listText.clear();
        }
        break;
    case Dest::StyleSheet:
        if (closing.styleIndex >= 0)
            m_styles.insert(closing.styleIndex, Style{closing.ch, closing.para});
        break;
    case Dest::FontTable:
        if (parent.dest != Dest::FontTable) {
            for (Font &font : m_fonts) {
                decodeFontName(font);
                font.name.removeIf(isNonText);
                font.name = font.name.simplified();
            }
        }
        break;
    default:
        break;
    }
}

int Reader::codePage()
{
    const int font = cur().ch.font;
    if (font >= 0) {
        auto found = m_fonts.constFind(font);
        if (found != m_fonts.constEnd() && found->codePage)
            return found->codePage;
    }
    return m_docCodePage;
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
        if (m_fontEntry >= 0) {
            Font &font = m_fonts[m_fontEntry];
            if (font.nameDone)
                break;
            const qsizetype semicolon = bytes.indexOf(';');
            font.nameBytes.append(semicolon < 0 ? bytes : bytes.first(semicolon));
            font.nameDone = semicolon >= 0;
        }
        break;
    case Dest::ColorTable:
        for (char c : bytes) {
            if (c != ';')
                continue;
            m_colors.append(m_colorGiven ? QColor(m_red, m_green, m_blue) : QColor());
            m_red = m_green = m_blue = 0;
            m_colorGiven = false;
        }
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
    else if (dest == Dest::FontTable && m_fontEntry >= 0 && !m_fonts[m_fontEntry].nameDone)
        m_fonts[m_fontEntry].nameBytes.append(char(byte));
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

// A font name's bytes so far, in the font's own code page (the document's when it names none).
void Reader::decodeFontName(Font &font)
{
    font.name += m_decoder.decode(font.codePage ? font.codePage : m_docCodePage, font.nameBytes);
    font.nameBytes.clear();
}

void Reader::flushText()
{
    decodePending();
    if (m_pendingText.isEmpty())
        return;
    Group &g = cur();
    if (g.dest == Dest::ListText) {
        m_listText += m_pendingText;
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

QColor Reader::color(int index) const
{
    return index >= 0 && index < m_colors.size() ? m_colors.at(index) : QColor();
}

QTextCharFormat Reader::charFormat()
{
    const CharState &c = cur().ch;
    QTextCharFormat f;
    if (c.font >= 0) {
        auto found = m_fonts.constFind(c.font);
        if (found != m_fonts.constEnd() && !found->name.isEmpty())
            f.setFontFamilies(QStringList{found->name});
    }
    if (c.halfPoints > 0)
        f.setFontPointSize(c.halfPoints / 2.0);
    if (c.bold)
        f.setFontWeight(QFont::Bold);
    if (c.italic)
        f.setFontItalic(true);
    if (c.underline != QTextCharFormat::NoUnderline)
        f.setUnderlineStyle(c.underline);
    if (c.strike)
        f.setFontStrikeOut(true);
    if (c.valign != QTextCharFormat::AlignNormal)
        f.setVerticalAlignment(c.valign);
    if (c.caps != QFont::MixedCase)
        f.setFontCapitalization(c.caps);
    if (const QColor fg = color(c.fg); fg.isValid())
        f.setForeground(fg);
    if (const QColor bg = color(c.bg); bg.isValid())
        f.setBackground(bg);
    if (!c.href.isEmpty()) {
        f.setAnchor(true);
        f.setAnchorHref(c.href);
    }
    return f;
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
        // A font name in Unicode: the bytes before it are decoded first, in the font's code page.
        if (m_fontEntry >= 0 && !m_fonts[m_fontEntry].nameDone) {
            Font &font = m_fonts[m_fontEntry];
            decodeFontName(font);
            font.name += QChar(char16_t(token.param & 0xFFFF));
        }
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
        if (w == W::F) {
            m_fontEntry = token.param;
            m_fonts[m_fontEntry] = Font{};
        } else if (w == W::Fcharset && m_fontEntry >= 0) {
            m_fonts[m_fontEntry].codePage = codePageForCharset(token.param);
        } else if (w == W::Cpg && m_fontEntry >= 0 && !codecNameForCodePage(token.param).isEmpty()) {
            m_fonts[m_fontEntry].codePage = token.param;
        }
        return;
    case Dest::ColorTable:
        if (w == W::Red || w == W::Green || w == W::Blue) {
            const int value = std::clamp(token.param, 0, 255);
            (w == W::Red ? m_red : w == W::Green ? m_green : m_blue) = value;
            m_colorGiven = true;
        }
        return;
    case Dest::Picture:
        m_picture.take(w, token.param);
        return;
    case Dest::PnDef:
        switch (w) {
        case W::Pnlvlblt: m_pnKind = ListKind::Bullet; break;
        case W::Pndec: m_pnKind = ListKind::Decimal; break;
        case W::Pnucltr: m_pnKind = ListKind::UpperAlpha; break;
        case W::Pnlcltr: m_pnKind = ListKind::LowerAlpha; break;
        case W::Pnucrm: m_pnKind = ListKind::UpperRoman; break;
        case W::Pnlcrm: m_pnKind = ListKind::LowerRoman; break;
        case W::Pnstart: m_pnStart = std::clamp(token.param, 0, 32767); break;
        case W::SkipDest: g.dest = Dest::Skip; break;
        default: break;
        }
        return;
    case Dest::ListTable:
    case Dest::ListOverrides:
        listTableWord(w, token.param);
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
        m_listText.clear();
        break;
    case W::Pn:
        g.dest = Dest::PnDef;
        m_pnKind = ListKind::None;
        m_pnStart = 1;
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
    CharState &c = cur().ch;
    const bool on = !token.hasParam || token.param != 0;
    switch (w) {
    case W::Plain: {
        const QString href = c.href;
        c = CharState{};
        c.font = m_deff;
        c.href = href;
        return true;
    }
    case W::F: c.font = token.param; return true;
    case W::Fs: c.halfPoints = token.hasParam ? std::clamp(token.param, 0, kMaxHalfPoints) : 24; return true;
    case W::B: c.bold = on; return true;
    case W::I: c.italic = on; return true;
    case W::Strike:
    case W::Striked: c.strike = on; return true;
    case W::V: c.hidden = on; return true;
    case W::Caps: c.caps = on ? QFont::AllUppercase : QFont::MixedCase; return true;
    case W::Scaps: c.caps = on ? QFont::SmallCaps : QFont::MixedCase; return true;
    case W::Ul:
    case W::Uldb:
    case W::Ulth:
    case W::Ulw: c.underline = on ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline; return true;
    case W::Uld: c.underline = QTextCharFormat::DotLine; return true;
    case W::Uldash: c.underline = QTextCharFormat::DashUnderline; return true;
    case W::Uldashd: c.underline = QTextCharFormat::DashDotLine; return true;
    case W::Uldashdd: c.underline = QTextCharFormat::DashDotDotLine; return true;
    case W::Ulwave: c.underline = QTextCharFormat::WaveUnderline; return true;
    case W::Ulnone: c.underline = QTextCharFormat::NoUnderline; return true;
    case W::Super: c.valign = QTextCharFormat::AlignSuperScript; return true;
    case W::Sub: c.valign = QTextCharFormat::AlignSubScript; return true;
    case W::Nosupersub: c.valign = QTextCharFormat::AlignNormal; return true;
    case W::Up: c.valign = token.param > 0 ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal; return true;
    case W::Dn: c.valign = token.param > 0 ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal; return true;
    case W::Cf: c.fg = token.param; return true;
    case W::Cb: c.bg = token.param; return true;
    default: return false;
    }
}

bool Reader::paraWord(W w, const Token &token)
{
    ParaState &p = cur().para;
    const int param = std::clamp(token.param, -kMaxTwips, kMaxTwips);
    switch (w) {
    case W::Pard: {
        // \pard resets the paragraph but not the table it stands in: Word repeats \intbl,
        // other writers rely on the row still being open.
        p = ParaState{};
        return true;
    }
    case W::Ql: p.align = Qt::AlignLeft; return true;
    case W::Qc: p.align = Qt::AlignHCenter; return true;
    case W::Qr: p.align = Qt::AlignRight; return true;
    case W::Qj: p.align = Qt::AlignJustify; return true;
    case W::Li: p.li = param; return true;
    case W::Ri: p.ri = param; return true;
    case W::Fi: p.fi = param; return true;
    case W::Sb: p.sb = param; return true;
    case W::Sa: p.sa = param; return true;
    case W::Sl: p.sl = param; return true;
    case W::Slmult: p.slmult = token.hasParam ? token.param != 0 : true; return true;
    case W::Tqr: p.nextTab = QTextOption::RightTab; return true;
    case W::Tqc: p.nextTab = QTextOption::CenterTab; return true;
    case W::Tqdec: p.nextTab = QTextOption::DelimiterTab; return true;
    case W::Tx:
        if (p.tabs.size() < 64) {
            QTextOption::Tab tab(twipsToPixels(std::max(0, param)), p.nextTab,
                                 p.nextTab == QTextOption::DelimiterTab ? QLatin1Char('.') : QChar());
            p.tabs.append(tab);
        }
        p.nextTab = QTextOption::LeftTab;
        return true;
    case W::Intbl: p.intbl = !token.hasParam || token.param != 0; return true;
    case W::Itap: p.itap = std::clamp(token.param, 0, kMaxTableDepth); return true;
    case W::Ls: p.ls = std::max(0, token.param); return true;
    case W::Ilvl: p.level = std::clamp(token.param, 0, 8); return true;
    case W::Pagebb: m_pageBreakNext = true; return true;
    default: return false;
    }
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
    const ParaState &p = cur().para;
    QTextBlockFormat f;
    if (p.align != Qt::AlignLeft)
        f.setAlignment(p.align);
    const bool listed = p.pnKind != ListKind::None || p.ls > 0;
    double left = twipsToPixels(p.li);
    if (listed)
        left -= m_doc->indentWidth() * (p.level + 1);
    if (left > 0)
        f.setLeftMargin(left);
    if (p.ri > 0)
        f.setRightMargin(twipsToPixels(p.ri));
    if (p.fi != 0 && !(listed && p.fi < 0))
        f.setTextIndent(twipsToPixels(p.fi));
    if (p.sb > 0)
        f.setTopMargin(twipsToPixels(p.sb));
    if (p.sa > 0)
        f.setBottomMargin(twipsToPixels(p.sa));
    if (p.sl != 0) {
        if (p.slmult && p.sl > 0)
            f.setLineHeight(p.sl * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (p.sl < 0)
            f.setLineHeight(twipsToPixels(-p.sl), QTextBlockFormat::FixedHeight);
        else
            f.setLineHeight(twipsToPixels(p.sl), QTextBlockFormat::MinimumHeight);
    }
    if (!p.tabs.isEmpty())
        f.setTabPositions(p.tabs);
    if (m_pageBreakNext) {
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        m_pageBreakNext = false;
    }
    return f;
}

void Reader::listTableWord(W w, int param)
{
    if (cur().dest == Dest::ListOverrides) {
        if (w == W::Listoverride)
            m_overrideListId = 0;
        else if (w == W::Listid)
            m_overrideListId = param;
        else if (w == W::Ls && m_listOverrides.size() < kMaxListDefinitions)
            m_listOverrides.insert(param, m_overrideListId);
        return;
    }
    if (w == W::List) {
        if (m_listDefinitions.size() < size_t(kMaxListDefinitions))
            m_listDefinitions.emplace_back();
        return;
    }
    if (m_listDefinitions.empty())
        return;
    ListDefinition &list = m_listDefinitions.back();
    switch (w) {
    case W::Listid:
        list.id = param;
        m_listsById.insert(param, m_listDefinitions.size() - 1);
        break;
    case W::Listlevel:
        if (list.levels.size() < size_t(kMaxListLevels))
            list.levels.emplace_back();
        break;
    case W::Levelnfc:
        if (!list.levels.empty())
            list.levels.back().nfc = param;
        break;
    case W::Levelstartat:
        if (!list.levels.empty())
            list.levels.back().start = std::clamp(param, 0, 32767);
        break;
    default:
        break;
    }
}

const ListLevel *Reader::listLevel(int ls, int level) const
{
    const auto id = m_listOverrides.constFind(ls);
    if (id == m_listOverrides.constEnd())
        return nullptr;
    const auto index = m_listsById.constFind(*id);
    if (index == m_listsById.constEnd())
        return nullptr;
    const ListDefinition &list = m_listDefinitions[*index];
    return level < int(list.levels.size()) ? &list.levels[size_t(level)] : nullptr;
}

// The cursor left the paragraphs' flow for a table cell or back: numbering goes on there, but
// not in the same Qt list.
void Reader::listsLeft()
{
    m_pnRun.list = nullptr;
    m_pnRunKey = -1;
    for (ListRun &run : m_wordRuns)
        run.list = nullptr;
}

// An item whose number no Qt list can show (a list starting elsewhere than at 1, or counting on
// where its Qt list cannot) carries its marker as text, hung out into the first line's indent
// as Word shows it: the marker, a tab to the text's edge, wrapped lines at that edge.
void Reader::numberAsText(ListKind kind, int number)
{
    const ParaState &p = cur().para;
    QTextBlockFormat f = m_cursor.blockFormat();
    const double left = twipsToPixels(std::max(0, p.li));
    const double hang = p.fi < 0 ? std::min(left, twipsToPixels(-p.fi)) : 0.0;
    f.setLeftMargin(left);
    f.setTextIndent(-hang);
    if (hang > 0) {
        QList<QTextOption::Tab> tabs = f.tabPositions();
        tabs.prepend(QTextOption::Tab(hang, QTextOption::LeftTab)); // from the first line's start
        f.setTabPositions(tabs);
    }
    QTextCursor start(m_cursor.block());
    start.setBlockFormat(f);
    start.insertText(listMarkerText(kind, number) + QLatin1Char('\t'), charFormat());
}

void Reader::applyList()
{
    const ParaState &p = cur().para;
    const QTextBlock block = m_cursor.block();
    ListKind kind = ListKind::None;
    ListRun *run = nullptr;
    int start = 1;
    if (p.pnKind != ListKind::None) {
        kind = p.pnKind;
        start = p.pnStart;
        const int key = int(kind) * 16 + p.level;
        if (m_pnRunKey != key || block.previous() != m_lastListBlock)
            m_pnRun = ListRun{kind, nullptr, start};
        m_pnRunKey = key;
        run = &m_pnRun;
    } else if (p.ls > 0) {
        const ListLevel *level = listLevel(p.ls, p.level);
        kind = level ? listKindForFormat(level->nfc) : p.textKind == ListKind::None ? ListKind::Bullet : p.textKind;
        start = level ? level->start : 1;
        if (kind == ListKind::None)
            return;
        // An item of a list's level starts the levels below it again.
        const int key = std::min(p.ls, 1 << 20) * 16 + p.level;
        for (int below = p.level + 1; below < kMaxListLevels; ++below)
            m_wordRuns.remove(key - p.level + below);
        if (m_wordRuns.size() > kMaxListDefinitions)
            m_wordRuns.clear();
        run = &m_wordRuns[key];
        if (run->kind != kind)
            *run = ListRun{kind, nullptr, start};
    } else {
        m_pnRunKey = -1;
        return;
    }
    // The number the writer put in front of the item wins: the list starts again there.
    const int shown = listMarkerNumber(p.marker, kind);
    if (shown > 0 && shown != run->next)
        *run = ListRun{kind, nullptr, shown};
    const int number = run->next++;
    m_lastListBlock = block;
    if (run->list && run->list->count() < kMaxListItems) {
        run->list->add(block);
        return;
    }
    run->list = nullptr;
    if (kind != ListKind::Bullet && number != 1) {
        numberAsText(kind, number);
        return;
    }
    QTextListFormat format;
    format.setStyle(listStyle(kind));
    format.setIndent(p.level + 1);
    run->list = m_cursor.createList(format);
}

void Reader::finishParagraph()
{
    prepareInsert();
    flushText();
    m_cursor.setBlockFormat(blockFormat());
    applyList();
    cur().para.marker.clear();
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

QImage Reader::boxImage(QSize size)
{
    QImage box(size, QImage::Format_RGB32);
    box.fill(Qt::white);
    QPainter painter(&box);
    painter.setPen(QColor(160, 160, 160));
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return box;
}

void Reader::insertPicture()
{
    const ShownPicture shown = showPicture(m_picture);
    const double width = shown.size.width();
    const double height = shown.size.height();

    QString name;
    if (shown.image.isNull()) {
        // Pictures we can neither decode nor play keep their place as an empty box. The box
        // is drawn at the picture's size from a bitmap of at most kMaxBoxBitmap pixels a side.
        const QSize size = QSizeF(width, height).toSize().boundedTo(QSize(kMaxBoxBitmap, kMaxBoxBitmap)).expandedTo(QSize(1, 1));
        const quint64 key = quint64(size.width()) << 32 | quint64(size.height());
        name = m_boxes.value(key);
        if (name.isEmpty()) {
            name = QStringLiteral("rtf-box-%1x%2").arg(size.width()).arg(size.height());
            m_doc->addResource(QTextDocument::ImageResource, QUrl(name), boxImage(size));
            m_boxes.insert(key, name);
        }
    } else {
        name = addPicture(m_doc, ++m_pictureCount, m_picture, shown);
    }
    QTextImageFormat format;
    format.merge(charFormat());
    format.setName(name);
    format.setWidth(width);
    format.setHeight(height);
    prepareInsert();
    m_cursor.insertImage(format);
}

} // namespace

bool isNonText(QChar c)
{
    const char16_t u = c.unicode();
    return (u < 0x20 && u != '\t') || u == 0x7F || u == 0x2029 || u == 0xFFFC || u == 0xFDD0 || u == 0xFDD1;
}

ReadReport readRtf(QByteArrayView data, QTextDocument *doc, const ReadOptions &options)
{
    Reader reader(data, doc, options);
    return reader.run();
}

} // namespace rtf
