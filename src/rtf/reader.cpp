#include "rtf/reader.h"

#include "platform/failure.h"
#include "rtf/codepages.h"
#include "rtf/tokenizer.h"
#include "rtf/units.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <string_view>
#include <unordered_map>
#include <vector>

namespace rtf {

namespace {

// Bounds that keep hostile input from costing more than its own size.
constexpr int kMaxGroupDepth = 256;     // deeper groups are counted, not stacked
constexpr int kMaxTableDepth = 8;
constexpr int kMaxColumns = 63;         // Word's own limit
constexpr int kMaxPictureSide = 4000;   // pixels
constexpr qint64 kMaxPicturePixels = 4000LL * 4000LL;
constexpr int kMaxBoxBitmap = 256;
constexpr int kMaxHalfPoints = 3276;    // 1638 pt, Word's largest size
// QTextTable rebuilds its whole cell grid after each change of its rows, so rows are added in
// batches of up to this many (the unused ones are removed when the table ends), and a list
// marks all its items changed whenever one joins, so a list takes at most this many items.
constexpr int kMaxRowBatch = 256;
constexpr int kMaxListItems = 250;

enum class Dest { Text, Skip, FontTable, ColorTable, StyleSheet, ListText, PnDef, Picture, FieldInst, Object, NestTableProps };

enum class ListKind { None, Bullet, Decimal, LowerAlpha, UpperAlpha, LowerRoman, UpperRoman };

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
};

struct Font {
    QByteArray nameBytes;
    bool nameDone = false;
    QString name;
    int codePage = 0;
};

struct Border {
    bool on = false;
    int width = 0;
    int color = -1;
};

enum Side { Top, Left, Bottom, Right, RowInnerH, RowInnerV };

struct CellDef {
    int right = 0;
    int shading = -1;
    Border sides[4];
    bool hMergeFirst = false, hMerged = false, vMergeFirst = false, vMerged = false;
};

struct RowDef {
    int gap = -1;
    int left = 0;
    QList<CellDef> cells;
    CellDef pending;
    Border rowSides[6];
};

struct OpenTable {
    QTextTable *table = nullptr;
    int row = 0;
    int col = 0;
    bool rowEnded = false;
    bool advance = false;
    bool widthsSet = false;
    QList<int> vMergeStart;
};

struct Picture {
    enum Type { Unknown, Png, Jpeg, Dib, Metafile, Bitmap } type = Unknown;
    QByteArray data;
    int highNibble = -1;
    int w = 0, h = 0, wGoal = 0, hGoal = 0, scaleX = 100, scaleY = 100;
};

struct Style {
    CharState ch;
    ParaState para;
};

enum class W {
    Unknown,
    // document and destinations
    Rtf, Ansi, Mac, Pc, Pca, Ansicpg, Deff, Fonttbl, Colortbl, Stylesheet, Pict, Field, Fldinst,
    Fldrslt, Pntext, Listtext, Pn, Shppict, Nonshppict, Object, Result, Nesttableprops, SkipDest,
    Uc, U, Bin,
    // font table, colours, styles
    F, Fcharset, Cpg, Red, Green, Blue, S, Cs,
    // characters and breaks
    Par, Sect, Line, Tab, Page, Emdash, Endash, Emspace, Enspace, Qmspace, Bullet, Lquote,
    Rquote, Ldblquote, Rdblquote, Zwj, Zwnj, Ltrmark, Rtlmark, Cell, Nestcell, Row, Nestrow,
    // character formatting
    Plain, B, I, Ul, Uld, Uldash, Uldashd, Uldashdd, Uldb, Ulth, Ulw, Ulwave, Ulnone, Strike,
    Striked, Super, Sub, Nosupersub, Up, Dn, Caps, Scaps, V, Cf, Cb, Fs,
    // paragraph formatting
    Pard, Ql, Qc, Qr, Qj, Li, Ri, Fi, Sb, Sa, Sl, Slmult, Tx, Tqr, Tqc, Tqdec, Intbl, Itap, Ls,
    Ilvl, Pagebb,
    // old-style numbering
    Pnlvlblt, Pnlvlbody, Pnlvlcont, Pndec, Pnucltr, Pnlcltr, Pnucrm, Pnlcrm,
    // tables
    Trowd, Cellx, Trgaph, Trleft, Clcbpat, Clbrdrt, Clbrdrl, Clbrdrb, Clbrdrr, Trbrdrt,
    Trbrdrl, Trbrdrb, Trbrdrr, Trbrdrh, Trbrdrv, ParaBorder, Brdrw, Brdrcf, Brdrnone,
    BorderStyle, Clmgf, Clmrg, Clvmgf, Clvmrg,
    // pictures
    Pngblip, Jpegblip, Emfblip, Wmetafile, Dibitmap, Wbitmap, OtherPicture, Picw, Pich, Picwgoal,
    Pichgoal, Picscalex, Picscaley,
};

const std::unordered_map<std::string_view, W> &words()
{
    static const std::unordered_map<std::string_view, W> table = {
        {"rtf", W::Rtf}, {"ansi", W::Ansi}, {"mac", W::Mac}, {"pc", W::Pc}, {"pca", W::Pca},
        {"ansicpg", W::Ansicpg}, {"deff", W::Deff}, {"fonttbl", W::Fonttbl},
        {"colortbl", W::Colortbl}, {"stylesheet", W::Stylesheet}, {"pict", W::Pict},
        {"field", W::Field}, {"fldinst", W::Fldinst}, {"fldrslt", W::Fldrslt},
        {"pntext", W::Pntext}, {"listtext", W::Listtext}, {"pn", W::Pn}, {"shppict", W::Shppict},
        {"nonshppict", W::Nonshppict}, {"object", W::Object}, {"result", W::Result},
        {"nesttableprops", W::Nesttableprops}, {"nonesttables", W::SkipDest},
        {"info", W::SkipDest}, {"header", W::SkipDest}, {"headerl", W::SkipDest},
        {"headerr", W::SkipDest}, {"headerf", W::SkipDest}, {"footer", W::SkipDest},
        {"footerl", W::SkipDest}, {"footerr", W::SkipDest}, {"footerf", W::SkipDest},
        {"footnote", W::SkipDest}, {"annotation", W::SkipDest}, {"xe", W::SkipDest},
        {"tc", W::SkipDest}, {"txe", W::SkipDest}, {"rxe", W::SkipDest},
        {"template", W::SkipDest}, {"ftnsep", W::SkipDest}, {"ftnsepc", W::SkipDest},
        {"ftncn", W::SkipDest}, {"aftnsep", W::SkipDest}, {"aftnsepc", W::SkipDest},
        {"aftncn", W::SkipDest}, {"pntxta", W::SkipDest}, {"pntxtb", W::SkipDest},
        {"listtable", W::SkipDest}, {"listoverridetable", W::SkipDest}, {"revtbl", W::SkipDest},
        {"filetbl", W::SkipDest}, {"themedata", W::SkipDest}, {"datastore", W::SkipDest},
        {"uc", W::Uc}, {"u", W::U}, {"bin", W::Bin},
        {"f", W::F}, {"fcharset", W::Fcharset}, {"cpg", W::Cpg}, {"red", W::Red},
        {"green", W::Green}, {"blue", W::Blue}, {"s", W::S}, {"cs", W::Cs},
        {"par", W::Par}, {"sect", W::Sect}, {"line", W::Line}, {"tab", W::Tab},
        {"page", W::Page}, {"emdash", W::Emdash}, {"endash", W::Endash},
        {"emspace", W::Emspace}, {"enspace", W::Enspace}, {"qmspace", W::Qmspace},
        {"bullet", W::Bullet}, {"lquote", W::Lquote}, {"rquote", W::Rquote},
        {"ldblquote", W::Ldblquote}, {"rdblquote", W::Rdblquote}, {"zwj", W::Zwj},
        {"zwnj", W::Zwnj}, {"ltrmark", W::Ltrmark}, {"rtlmark", W::Rtlmark}, {"cell", W::Cell},
        {"nestcell", W::Nestcell}, {"row", W::Row}, {"nestrow", W::Nestrow},
        {"plain", W::Plain}, {"b", W::B}, {"i", W::I}, {"ul", W::Ul}, {"uld", W::Uld},
        {"uldash", W::Uldash}, {"uldashd", W::Uldashd}, {"uldashdd", W::Uldashdd},
        {"uldb", W::Uldb}, {"ulth", W::Ulth}, {"ulw", W::Ulw}, {"ulwave", W::Ulwave},
        {"ulnone", W::Ulnone}, {"strike", W::Strike}, {"striked", W::Striked},
        {"super", W::Super}, {"sub", W::Sub}, {"nosupersub", W::Nosupersub}, {"up", W::Up},
        {"dn", W::Dn}, {"caps", W::Caps}, {"scaps", W::Scaps}, {"v", W::V}, {"cf", W::Cf},
        {"cb", W::Cb}, {"highlight", W::Cb}, {"chcbpat", W::Cb}, {"fs", W::Fs},
        {"pard", W::Pard}, {"ql", W::Ql}, {"qc", W::Qc}, {"qr", W::Qr}, {"qj", W::Qj},
        {"qd", W::Qj}, {"li", W::Li}, {"lin", W::Li}, {"ri", W::Ri}, {"rin", W::Ri},
        {"fi", W::Fi}, {"sb", W::Sb}, {"sa", W::Sa}, {"sl", W::Sl}, {"slmult", W::Slmult},
        {"tx", W::Tx}, {"tb", W::Tx}, {"tqr", W::Tqr}, {"tqc", W::Tqc}, {"tqdec", W::Tqdec},
        {"intbl", W::Intbl}, {"itap", W::Itap}, {"ls", W::Ls}, {"ilvl", W::Ilvl},
        {"pagebb", W::Pagebb},
        {"pnlvlblt", W::Pnlvlblt}, {"pnlvlbody", W::Pnlvlbody}, {"pnlvlcont", W::Pnlvlcont},
        {"pndec", W::Pndec}, {"pnucltr", W::Pnucltr}, {"pnlcltr", W::Pnlcltr},
        {"pnucrm", W::Pnucrm}, {"pnlcrm", W::Pnlcrm},
        {"trowd", W::Trowd}, {"cellx", W::Cellx}, {"trgaph", W::Trgaph}, {"trleft", W::Trleft},
        {"clcbpat", W::Clcbpat}, {"clbrdrt", W::Clbrdrt}, {"clbrdrl", W::Clbrdrl},
        {"clbrdrb", W::Clbrdrb}, {"clbrdrr", W::Clbrdrr}, {"trbrdrt", W::Trbrdrt},
        {"trbrdrl", W::Trbrdrl}, {"trbrdrb", W::Trbrdrb}, {"trbrdrr", W::Trbrdrr},
        {"trbrdrh", W::Trbrdrh}, {"trbrdrv", W::Trbrdrv}, {"brdrt", W::ParaBorder},
        {"brdrl", W::ParaBorder}, {"brdrb", W::ParaBorder}, {"brdrr", W::ParaBorder},
        {"box", W::ParaBorder}, {"brdrw", W::Brdrw}, {"brdrcf", W::Brdrcf},
        {"brdrnone", W::Brdrnone}, {"brdrs", W::BorderStyle}, {"brdrth", W::BorderStyle},
        {"brdrdb", W::BorderStyle}, {"brdrdot", W::BorderStyle}, {"brdrdash", W::BorderStyle},
        {"brdrsh", W::BorderStyle}, {"brdrhair", W::BorderStyle}, {"clmgf", W::Clmgf},
        {"clmrg", W::Clmrg}, {"clvmgf", W::Clvmgf}, {"clvmrg", W::Clvmrg},
        {"pngblip", W::Pngblip}, {"jpegblip", W::Jpegblip}, {"emfblip", W::Emfblip},
        {"wmetafile", W::Wmetafile}, {"dibitmap", W::Dibitmap}, {"wbitmap", W::Wbitmap},
        {"macpict", W::OtherPicture}, {"pmmetafile", W::OtherPicture}, {"picw", W::Picw},
        {"pich", W::Pich}, {"picwgoal", W::Picwgoal}, {"pichgoal", W::Pichgoal},
        {"picscalex", W::Picscalex}, {"picscaley", W::Picscaley},
    };
    return table;
}

W lookup(QByteArrayView name)
{
    const auto &table = words();
    const auto found = table.find(std::string_view(name.data(), size_t(name.size())));
    return found == table.end() ? W::Unknown : found->second;
}

ListKind guessListKind(const QString &marker)
{
    const QString text = marker.trimmed();
    if (text.isEmpty())
        return ListKind::Bullet;
    const QChar first = text.front();
    if (first.isDigit())
        return ListKind::Decimal;
    static const QString roman = QStringLiteral("ivxlcdm");
    if (text.size() > 1 && roman.contains(first.toLower()) && roman.contains(text.at(1).toLower()))
        return first.isUpper() ? ListKind::UpperRoman : ListKind::LowerRoman;
    if (first.isLetter() && first.unicode() < 0x80)
        return first.isUpper() ? ListKind::UpperAlpha : ListKind::LowerAlpha;
    return ListKind::Bullet;
}

QTextListFormat::Style listStyle(ListKind kind)
{
    switch (kind) {
    case ListKind::Decimal: return QTextListFormat::ListDecimal;
    case ListKind::LowerAlpha: return QTextListFormat::ListLowerAlpha;
    case ListKind::UpperAlpha: return QTextListFormat::ListUpperAlpha;
    case ListKind::LowerRoman: return QTextListFormat::ListLowerRoman;
    case ListKind::UpperRoman: return QTextListFormat::ListUpperRoman;
    default: return QTextListFormat::ListDisc;
    }
}

// The target of a HYPERLINK field instruction ("HYPERLINK "url" \l "place""), or empty.
QString hyperlinkTarget(const QString &instruction)
{
    QStringList args;
    const QString text = instruction.trimmed();
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && text.at(i).isSpace())
            ++i;
        if (i >= text.size())
            break;
        QString arg;
        if (text.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < text.size() && text.at(i) != QLatin1Char('"')) {
                if (text.at(i) == QLatin1Char('\\') && i + 1 < text.size())
                    ++i; // \" and \\ inside quotes stand for the character itself
                arg += text.at(i++);
            }
            ++i;
        } else {
            while (i < text.size() && !text.at(i).isSpace())
                arg += text.at(i++);
        }
        args.append(arg);
    }
    if (args.isEmpty() || args.front().compare(QLatin1String("HYPERLINK"), Qt::CaseInsensitive) != 0)
        return {};
    QString url;
    QString place;
    for (qsizetype k = 1; k < args.size(); ++k) {
        if (args.at(k) == QLatin1String("\\l") && k + 1 < args.size()) {
            place = args.at(++k);
        } else if (args.at(k).startsWith(QLatin1Char('\\'))) {
            if (args.at(k).size() == 2 && k + 1 < args.size() && args.at(k) != QLatin1String("\\m")
                && args.at(k) != QLatin1String("\\n"))
                ++k; // a switch with an argument (\o "tip", \t "frame")
        } else if (url.isEmpty()) {
            url = args.at(k);
        }
    }
    if (!place.isEmpty())
        url += QLatin1Char('#') + place;
    return url;
}

// QTextTable::appendColumns copies the column width constraints from within their own list,
// which reads freed memory when the list grows; the constraints are taken off while columns are
// added and put back with a variable width for each new column.
void appendColumns(QTextTable *table, int count)
{
    QTextTableFormat format = table->format();
    QList<QTextLength> widths = format.columnWidthConstraints();
    if (!widths.isEmpty()) {
        format.clearColumnWidthConstraints();
        table->setFormat(format);
    }
    table->appendColumns(count);
    if (!widths.isEmpty()) {
        widths.resize(table->columns());
        format = table->format();
        format.setColumnWidthConstraints(widths);
        table->setFormat(format);
    }
}

// Gives back the rows added ahead of need.
void trimRows(const OpenTable &t)
{
    const int spare = t.table->rows() - t.row - 1;
    if (spare > 0)
        t.table->removeRows(t.row + 1, spare);
}

class Reader {
public:
    Reader(QByteArrayView data, QTextDocument *doc, const ReadOptions &options)
        : m_tokens(data), m_doc(doc), m_cursor(doc), m_decoder(options.defaultCodec)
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
    void pictureWord(W w, const Token &token);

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
    void openTable();
    void closeTable();
    void advanceCell(OpenTable &t);
    void startNextRow(OpenTable &t);
    void finishParagraph();
    void endParagraph(bool pageBreak);
    void endCell(int level);
    void endRow(int level);
    void applyRowDef(OpenTable &t, const RowDef &def);
    void applyList();
    QTextBlockFormat blockFormat();
    void insertPicture();
    QImage boxImage(QSize size);
    Border *borderTarget();

    Tokenizer m_tokens;
    QTextDocument *m_doc;
    QTextCursor m_cursor;
    TextDecoder m_decoder;
    std::vector<Group> m_groups;
    int m_overflow = 0;      // groups opened beyond kMaxGroupDepth
    Group m_overflowBase;    // the deepest kept group as it was when the first one beyond opened
    bool m_star = false;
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
    std::vector<OpenTable> m_tables;
    RowDef m_defs[kMaxTableDepth + 1];
    int m_defLevel = 1;
    int m_borderTarget = -1; // Side, or -1 for none
    bool m_borderOnRow = false;
    bool m_pageBreakNext = false;
    QTextList *m_lastList = nullptr;
    QTextBlock m_lastListBlock;
    int m_lastListKey = -1;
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
    }
    ReadReport report;
    report.unclosedGroups = m_overflow + int(m_groups.size()) - 1;
    flushText();
    if (m_tables.empty())
        m_cursor.setBlockFormat(blockFormat());
    for (const OpenTable &t : m_tables)
        trimRows(t);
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
            parent.para.ls = 0;
        }
        break;
    case Dest::ListText:
        if (parent.dest != Dest::ListText) {
            parent.para.textKind = guessListKind(m_listText);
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
        for (char c : bytes) {
            const int nibble = hexDigitValue(c);
            if (nibble < 0)
                continue;
            if (m_picture.highNibble < 0) {
                m_picture.highNibble = nibble;
            } else {
                m_picture.data.append(char(m_picture.highNibble * 16 + nibble));
                m_picture.highNibble = -1;
            }
        }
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
        m_star = true;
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
    const W w = lookup(token.name);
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
        if (w != W::Fldinst && w != W::Pn && w != W::Shppict && w != W::Nesttableprops && w != W::Listtext) {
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
        pictureWord(w, token);
        return;
    case Dest::PnDef:
        switch (w) {
        case W::Pnlvlblt: m_pnKind = ListKind::Bullet; break;
        case W::Pndec: m_pnKind = ListKind::Decimal; break;
        case W::Pnucltr: m_pnKind = ListKind::UpperAlpha; break;
        case W::Pnlcltr: m_pnKind = ListKind::LowerAlpha; break;
        case W::Pnucrm: m_pnKind = ListKind::UpperRoman; break;
        case W::Pnlcrm: m_pnKind = ListKind::LowerRoman; break;
        case W::SkipDest: g.dest = Dest::Skip; break;
        default: break;
        }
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
        break;
    case W::Shppict: break;
    case W::Nonshppict:
    case W::SkipDest: g.dest = Dest::Skip; break;
    case W::Object: g.dest = Dest::Object; break;
    case W::Nesttableprops: g.dest = Dest::NestTableProps; break;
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

Border *Reader::borderTarget()
{
    if (m_borderTarget < 0)
        return nullptr;
    RowDef &def = m_defs[m_defLevel];
    return m_borderOnRow ? &def.rowSides[m_borderTarget] : &def.pending.sides[m_borderTarget];
}

bool Reader::tableWord(W w, const Token &token)
{
    RowDef &def = m_defs[m_defLevel];
    switch (w) {
    case W::Trowd: {
        const int level = cur().dest == Dest::NestTableProps ? std::clamp(paraDepth(), 2, kMaxTableDepth) : 1;
        m_defLevel = level;
        m_defs[level] = RowDef{};
        m_borderTarget = -1;
        return true;
    }
    case W::Cellx:
        if (def.cells.size() < kMaxColumns) {
            // A row may be as wide as its cells together.
            def.pending.right = std::clamp(token.param, -kMaxTwips * kMaxColumns, kMaxTwips * kMaxColumns);
            def.cells.append(def.pending);
        }
        def.pending = CellDef{};
        m_borderTarget = -1;
        return true;
    case W::Trgaph: def.gap = std::clamp(token.param, 0, 1440); return true;
    case W::Trleft: def.left = std::clamp(token.param, -kMaxTwips, kMaxTwips); return true;
    case W::Clcbpat: def.pending.shading = token.param; return true;
    case W::Clbrdrt: m_borderTarget = Top; m_borderOnRow = false; return true;
    case W::Clbrdrl: m_borderTarget = Left; m_borderOnRow = false; return true;
    case W::Clbrdrb: m_borderTarget = Bottom; m_borderOnRow = false; return true;
    case W::Clbrdrr: m_borderTarget = Right; m_borderOnRow = false; return true;
    case W::Trbrdrt: m_borderTarget = Top; m_borderOnRow = true; return true;
    case W::Trbrdrl: m_borderTarget = Left; m_borderOnRow = true; return true;
    case W::Trbrdrb: m_borderTarget = Bottom; m_borderOnRow = true; return true;
    case W::Trbrdrr: m_borderTarget = Right; m_borderOnRow = true; return true;
    case W::Trbrdrh: m_borderTarget = RowInnerH; m_borderOnRow = true; return true;
    case W::Trbrdrv: m_borderTarget = RowInnerV; m_borderOnRow = true; return true;
    case W::ParaBorder: m_borderTarget = -1; return true;
    case W::BorderStyle:
        if (Border *b = borderTarget()) {
            b->on = true;
            if (b->width == 0)
                b->width = 15;
        }
        return true;
    case W::Brdrnone:
        if (Border *b = borderTarget())
            b->on = false;
        return true;
    case W::Brdrw:
        if (Border *b = borderTarget())
            b->width = std::clamp(token.param, 0, 255);
        return true;
    case W::Brdrcf:
        if (Border *b = borderTarget())
            b->color = token.param;
        return true;
    case W::Clmgf: def.pending.hMergeFirst = true; return true;
    case W::Clmrg: def.pending.hMerged = true; return true;
    case W::Clvmgf: def.pending.vMergeFirst = true; return true;
    case W::Clvmrg: def.pending.vMerged = true; return true;
    case W::Cell:
    case W::Nestcell:
        if (cur().dest == Dest::Text)
            endCell(std::clamp(paraDepth(), w == W::Nestcell ? 2 : 1, kMaxTableDepth));
        return true;
    case W::Row:
        if (cur().dest == Dest::Text)
            endRow(1);
        return true;
    case W::Nestrow:
        if (cur().dest == Dest::Text || cur().dest == Dest::NestTableProps)
            endRow(std::clamp(paraDepth(), 2, kMaxTableDepth));
        return true;
    default:
        return false;
    }
}

void Reader::pictureWord(W w, const Token &token)
{
    Picture &p = m_picture;
    const int param = std::clamp(token.param, 0, 1 << 20);
    switch (w) {
    case W::Pngblip: p.type = Picture::Png; break;
    case W::Jpegblip: p.type = Picture::Jpeg; break;
    case W::Dibitmap: p.type = Picture::Dib; break;
    case W::Wbitmap: p.type = Picture::Bitmap; break;
    case W::Emfblip:
    case W::Wmetafile:
    case W::OtherPicture: p.type = Picture::Metafile; break;
    case W::Picw: p.w = param; break;
    case W::Pich: p.h = param; break;
    case W::Picwgoal: p.wGoal = std::min(param, kMaxTwips); break;
    case W::Pichgoal: p.hGoal = std::min(param, kMaxTwips); break;
    case W::Picscalex: p.scaleX = std::clamp(param, 1, 1000); break;
    case W::Picscaley: p.scaleY = std::clamp(param, 1, 1000); break;
    default: break;
    }
}

// ---- structure ------------------------------------------------------------------------------

int Reader::paraDepth()
{
    const ParaState &p = cur().para;
    int depth = p.itap >= 0 ? p.itap : 0;
    if (p.intbl && depth == 0)
        depth = 1;
    return std::min(depth, kMaxTableDepth);
}

void Reader::prepareInsert()
{
    const size_t want = size_t(paraDepth());
    // A level whose cell or row has ended closes the tables nested in it.
    for (size_t i = 0; i < std::min(want, m_tables.size()); ++i) {
        if (m_tables[i].rowEnded || m_tables[i].advance) {
            while (m_tables.size() > i + 1)
                closeTable();
            break;
        }
    }
    while (m_tables.size() > want)
        closeTable();
    if (!m_tables.empty()) {
        OpenTable &t = m_tables.back();
        if (t.rowEnded)
            startNextRow(t);
        else if (t.advance)
            advanceCell(t);
    }
    while (m_tables.size() < want)
        openTable();
}

void Reader::openTable()
{
    m_lastList = nullptr;
    const int level = int(m_tables.size()) + 1;
    const RowDef &def = m_defs[level];
    // Word ends the paragraph before a table with \par; the table itself follows that
    // paragraph, so the empty block the \par opened is given back.
    QTextBlock block = m_cursor.block();
    QTextBlock previous = block.previous();
    if (block.length() == 1 && previous.isValid() && block.textList() == nullptr) {
        QTextCursor before(previous);
        const bool sameFrame = before.currentFrame() == m_cursor.currentFrame();
        const bool sameCell = m_tables.empty()
            || m_tables.back().table->cellAt(previous.position()) == m_tables.back().table->cellAt(block.position());
        if (sameFrame && sameCell)
            m_cursor.deletePreviousChar();
    }
    QTextTableFormat format;
    format.setBorder(0);
    format.setCellSpacing(0);
    format.setCellPadding(def.gap >= 0 ? twipsToPixels(def.gap) : 2.0);
    format.setBorderCollapse(true);
    const int columns = std::clamp(int(def.cells.size()), 1, kMaxColumns);
    OpenTable t;
    t.table = m_cursor.insertTable(1, columns, format);
    m_tables.push_back(t);
}

void Reader::closeTable()
{
    m_lastList = nullptr;
    QTextTable *table = m_tables.back().table;
    trimRows(m_tables.back());
    m_tables.pop_back();
    // A nested table's row properties follow its cells; the next nested table brings its own.
    if (!m_tables.empty())
        m_defs[m_tables.size() + 1] = RowDef{};
    m_cursor = table->lastCursorPosition();
    m_cursor.movePosition(QTextCursor::NextBlock);
}

void Reader::advanceCell(OpenTable &t)
{
    m_lastList = nullptr;
    t.advance = false;
    if (t.col + 1 >= t.table->columns()) {
        if (t.table->columns() >= kMaxColumns) {
            // No room for another column: the text joins the last cell as a new paragraph.
            m_cursor = t.table->cellAt(t.row, t.col).lastCursorPosition();
            m_cursor.insertBlock();
            return;
        }
        appendColumns(t.table, 1);
    }
    ++t.col;
    m_cursor = t.table->cellAt(t.row, t.col).lastCursorPosition();
}

void Reader::startNextRow(OpenTable &t)
{
    m_lastList = nullptr;
    t.rowEnded = false;
    t.advance = false;
    if (t.row + 1 >= t.table->rows())
        t.table->appendRows(std::clamp(t.table->rows(), 1, kMaxRowBatch));
    ++t.row;
    t.col = 0;
    m_cursor = t.table->cellAt(t.row, 0).lastCursorPosition();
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

void Reader::applyList()
{
    const ParaState &p = cur().para;
    ListKind kind = p.pnKind;
    if (kind == ListKind::None && p.ls > 0)
        kind = p.textKind == ListKind::None ? ListKind::Bullet : p.textKind;
    if (kind == ListKind::None) {
        m_lastList = nullptr;
        return;
    }
    const int key = int(kind) * 100000 + p.level * 10000 + std::min(p.ls, 9999);
    QTextBlock block = m_cursor.block();
    if (m_lastList && m_lastListKey == key && block.previous() == m_lastListBlock && m_lastList->count() < kMaxListItems) {
        m_lastList->add(block);
    } else {
        QTextListFormat format;
        format.setStyle(listStyle(kind));
        format.setIndent(p.level + 1);
        m_lastList = m_cursor.createList(format);
        m_lastListKey = key;
    }
    m_lastListBlock = block;
}

void Reader::finishParagraph()
{
    prepareInsert();
    flushText();
    m_cursor.setBlockFormat(blockFormat());
    applyList();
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
    if (int(m_tables.size()) >= level)
        m_tables[size_t(level) - 1].advance = true;
}

void Reader::endRow(int level)
{
    flushText();
    if (int(m_tables.size()) < level)
        return;
    while (int(m_tables.size()) > level)
        closeTable();
    OpenTable &t = m_tables.back();
    if (t.rowEnded)
        return;
    applyRowDef(t, m_defs[level]);
    t.rowEnded = true;
    t.advance = false;
}

void Reader::applyRowDef(OpenTable &t, const RowDef &def)
{
    QTextTable *table = t.table;
    const int n = int(def.cells.size());
    if (n > table->columns())
        appendColumns(table, n - table->columns());
    for (int i = 0; i < n; ++i) {
        const CellDef &cellDef = def.cells.at(i);
        QTextTableCell cell = table->cellAt(t.row, i);
        if (cell.row() != t.row || cell.column() != i)
            continue;
        QTextTableCellFormat format = cell.format().toTableCellFormat();
        if (const QColor shade = color(cellDef.shading); shade.isValid())
            format.setBackground(shade);
        for (int side = Top; side <= Right; ++side) {
            Border b = cellDef.sides[side];
            if (!b.on) {
                const bool outer = (side == Left && i == 0) || (side == Right && i == n - 1) || side == Top || side == Bottom;
                const Border &row = outer ? def.rowSides[side] : def.rowSides[RowInnerV];
                if (row.on)
                    b = row;
            }
            if (!b.on)
                continue;
            const double width = std::max(1.0, twipsToPixels(b.width));
            const QColor c = color(b.color).isValid() ? color(b.color) : QColor(Qt::black);
            switch (side) {
            case Top:
                format.setTopBorder(width);
                format.setTopBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                format.setTopBorderBrush(c);
                break;
            case Left:
                format.setLeftBorder(width);
                format.setLeftBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                format.setLeftBorderBrush(c);
                break;
            case Bottom:
                format.setBottomBorder(width);
                format.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                format.setBottomBorderBrush(c);
                break;
            default:
                format.setRightBorder(width);
                format.setRightBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                format.setRightBorderBrush(c);
                break;
            }
        }
        cell.setFormat(format);
    }
    if (t.row == 0 && def.gap >= 0) {
        QTextTableFormat format = table->format();
        format.setCellPadding(twipsToPixels(def.gap));
        table->setFormat(format);
    }
    if (!t.widthsSet && n > 0) {
        QList<QTextLength> widths;
        int left = def.left;
        for (const CellDef &cellDef : def.cells) {
            const int width = cellDef.right - left;
            widths.append(width > 0 ? QTextLength(QTextLength::FixedLength, twipsToPixels(width))
                                    : QTextLength());
            left = cellDef.right;
        }
        QTextTableFormat format = table->format();
        format.setColumnWidthConstraints(widths);
        table->setFormat(format);
        t.widthsSet = true;
    }
    // Merged cells: horizontal runs within the row, vertical runs down a column.
    for (int i = 0; i < n;) {
        int j = i + 1;
        if (def.cells.at(i).hMergeFirst)
            while (j < n && def.cells.at(j).hMerged)
                ++j;
        if (j - i > 1)
            table->mergeCells(t.row, i, 1, j - i);
        i = j;
    }
    t.vMergeStart.resize(table->columns(), -1);
    for (int i = 0; i < n && i < t.vMergeStart.size(); ++i) {
        const CellDef &cellDef = def.cells.at(i);
        if (cellDef.vMergeFirst)
            t.vMergeStart[i] = t.row;
        else if (cellDef.vMerged && t.vMergeStart[i] >= 0)
            table->mergeCells(t.vMergeStart[i], i, t.row - t.vMergeStart[i] + 1, 1);
        else
            t.vMergeStart[i] = -1;
    }
}

// ---- pictures -------------------------------------------------------------------------------

QImage decodeImage(const QByteArray &bytes, const char *format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > kMaxPicturePixels)
        return {};
    return reader.read();
}

// A device-independent bitmap is a BMP file without its 14-byte file header.
QImage decodeDib(const QByteArray &dib)
{
    if (dib.size() < 40)
        return {};
    auto le32 = [&](int at) { return quint32(uchar(dib[at])) | quint32(uchar(dib[at + 1])) << 8
                                     | quint32(uchar(dib[at + 2])) << 16 | quint32(uchar(dib[at + 3])) << 24; };
    const quint32 headerSize = le32(0);
    const int bitCount = uchar(dib[14]) | uchar(dib[15]) << 8;
    const quint32 compression = le32(16);
    const quint32 used = le32(32);
    if (headerSize < 12 || headerSize > quint32(dib.size()) || bitCount > 32 || used > 256)
        return {};
    quint32 palette = used ? used : (bitCount <= 8 ? 1u << bitCount : 0u);
    quint32 offset = 14 + headerSize + palette * 4 + (compression == 3 && headerSize == 40 ? 12 : 0);
    QByteArray file("BM");
    const quint32 total = quint32(dib.size()) + 14;
    for (quint32 v : {total, 0u, offset})
        for (int k = 0; k < 4; ++k)
            file.append(char((v >> (8 * k)) & 0xFF));
    file.append(dib);
    return decodeImage(file, "BMP");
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
    const Picture &p = m_picture;
    QImage image;
    if (p.type == Picture::Png)
        image = decodeImage(p.data, "PNG");
    else if (p.type == Picture::Jpeg)
        image = decodeImage(p.data, "JPEG");
    else if (p.type == Picture::Dib)
        image = decodeDib(p.data);
    double width = 0;
    double height = 0;
    if (p.wGoal > 0 && p.hGoal > 0) {
        width = twipsToPixels(p.wGoal);
        height = twipsToPixels(p.hGoal);
    } else if (!image.isNull()) {
        width = image.width();
        height = image.height();
    } else if (p.type == Picture::Metafile) {
        width = p.w * 96.0 / 2540.0; // hundredths of a millimetre
        height = p.h * 96.0 / 2540.0;
    } else {
        width = p.w;
        height = p.h;
    }
    width = std::clamp(width * p.scaleX / 100.0, 1.0, double(kMaxPictureSide));
    height = std::clamp(height * p.scaleY / 100.0, 1.0, double(kMaxPictureSide));

    QString name;
    if (image.isNull()) {
        // Metafiles and pictures we cannot decode keep their place as an empty box. The box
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
        name = QStringLiteral("rtf-picture-%1").arg(++m_pictureCount);
        m_doc->addResource(QTextDocument::ImageResource, QUrl(name), image);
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
