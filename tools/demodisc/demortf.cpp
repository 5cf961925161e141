#include "demortf.h"

#include "platform/base/codepage.h"

#include <QFont>
#include <QFontMetrics>
#include <QStringList>
#include <algorithm>

namespace demodisc {

namespace {

// Fonts of the table: 0 text, 1 headings, 2 Central European text. The charset of the font
// in force decides how a character is written.
struct FontSet {
    const char *codePage; // \ansicpgN
    int lang;             // \deflangN
    int textCharset;
};

const FontSet kRus{"1251", 1049, 204};
const FontSet kEng{"1252", 1033, 0};

QByteArray header(const FontSet &f)
{
    const QByteArray cs = QByteArray::number(f.textCharset);
    return "{\\rtf1\\ansi\\ansicpg" + QByteArray(f.codePage) + "\\deff0\\deflang" + QByteArray::number(f.lang)
           + "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset" + cs + " Times New Roman;}" + "{\\f1\\fswiss\\fprq2\\fcharset"
           + cs + " Arial;}" + "{\\f2\\fswiss\\fprq2\\fcharset238 Arial;}}\r\n"
           + "{\\colortbl ;\\red0\\green64\\blue128;\\red102\\green0\\blue153;\\red192\\green0\\blue0;"
             "\\red0\\green0\\blue255;\\red221\\green221\\blue238;}\r\n"
           + "{\\*\\generator Msftedit 5.41.15.1507;}\\viewkind4\\uc1";
}

// What a cell shows of its markup: the text of its tags, a link's shown text.
QString shownText(const QString &markup)
{
    QString shown;
    int depth = 0;
    for (int i = 0; i < markup.size(); ++i) {
        const QChar c = markup[i];
        if (c == QLatin1Char('{')) {
            const int colon = markup.indexOf(QLatin1Char(':'), i);
            const bool link = markup.mid(i + 1, colon - i - 1) == QLatin1String("link");
            const int bar = markup.indexOf(QLatin1Char('|'), colon);
            i = link && bar >= 0 ? bar : colon;
            ++depth;
        } else if (c == QLatin1Char('}') && depth > 0) {
            --depth;
        } else {
            shown += c;
        }
    }
    return shown;
}

// The widest word of a cell's text in the tables' font (Times New Roman, 11 points, as the
// catalogue substitutes it; bold in a table's head) with the cell's gaps, in twips.
int widestWordTwips(const QString &text, bool bold)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(11);
    font.setBold(bold);
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    // The gaps of \trgaph108 on both sides, the borders and a pixel to spare for rounding.
    return (widest + 4) * 15 + 2 * 108;
}

class Writer {
public:
    explicit Writer(const FontSet &fonts) : m_fonts(fonts) {}

    QByteArray out;

    // Text in the font's code page, with RTF's special characters escaped.
    void text(const QString &s, int charset)
    {
        const char *codec = charset == 204 ? "windows-1251" : charset == 238 ? "windows-1250" : "windows-1252";
        platform::CodePageEncoder enc(codec);
        for (const QChar ch : s) {
            const ushort u = ch.unicode();
            if (u == '\\' || u == '{' || u == '}') {
                out += '\\';
                out += char(u);
            } else if (u == 0x00A0) {
                out += "\\~";
            } else if (u < 0x80) {
                out += char(u);
            } else {
                const QByteArray b = enc.encode(QString(ch));
                if (enc.hasError() || b.size() != 1 || b == "?") {
                    enc.resetState();
                    out += "\\u" + QByteArray::number(qint16(u)) + '?';
                } else {
                    out += "\\'" + QByteArray::number(uchar(b[0]), 16).rightJustified(2, '0');
                }
            }
        }
    }

    // One line's inline markup.
    void inlineText(const QString &s, int charset)
    {
        int i = 0;
        while (i < s.size()) {
            const int open = s.indexOf(QLatin1Char('{'), i);
            const int colon = open < 0 ? -1 : s.indexOf(QLatin1Char(':'), open);
            const int close = open < 0 ? -1 : matching(s, open);
            if (open < 0 || colon < 0 || close < 0 || colon > close) {
                text(s.mid(i), charset);
                return;
            }
            text(s.mid(i, open - i), charset);
            const QString tag = s.mid(open + 1, colon - open - 1);
            const QString body = s.mid(colon + 1, close - colon - 1);
            if (tag == QLatin1String("link")) {
                const int bar = body.indexOf(QLatin1Char('|'));
                const QString url = bar < 0 ? body : body.left(bar);
                out += "{\\field{\\*\\fldinst{HYPERLINK \"";
                text(url, 0);
                out += "\"}}{\\fldrslt{\\ul\\cf4 ";
                text(bar < 0 ? body : body.mid(bar + 1), charset);
                out += "}}}";
            } else {
                const QByteArray on = tag == QLatin1String("b")    ? "\\b "
                                      : tag == QLatin1String("i")  ? "\\i "
                                      : tag == QLatin1String("u")  ? "\\ul "
                                      : tag == QLatin1String("c")  ? "\\cf3 "
                                      : tag == QLatin1String("ce") ? "\\f2 "
                                                                   : "";
                out += '{' + on;
                inlineText(body, tag == QLatin1String("ce") ? 238 : charset);
                out += '}';
            }
            i = close + 1;
        }
    }

    void paragraph(const QByteArray &format, const QString &s)
    {
        out += "\\pard" + format;
        inlineText(s, m_fonts.textCharset);
        out += "\\par\r\n";
    }

    void table(const QList<QStringList> &rows)
    {
        const int columns = int(rows.first().size());
        // 440 pixels, in twips (15 a pixel): the table fits the narrowest document view of
        // the pages with its vertical scroll bar, which have no horizontal one.
        const int width = 6600;
        // Every column is at least as wide as its widest word, so that no word pushes the
        // table past that width; the rest of the room follows the longest text of each
        // column, within limits, so that a column of years stays narrow and a column of
        // events takes the room.
        QList<int> least(columns, 0);
        QList<int> weight(columns, 8);
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < columns && c < rows[r].size(); ++c) {
                const QString shown = shownText(rows[r][c]).trimmed();
                least[c] = std::max(least[c], widestWordTwips(shown, r == 0));
                weight[c] = std::max(weight[c], std::min(40, int(shown.size())));
            }
        }
        int spare = width;
        for (int w : least)
            spare -= w;
        spare = std::max(0, spare);
        int total = 0;
        for (int w : weight)
            total += w;
        QList<int> edges;
        int edge = 0;
        for (int c = 0; c < columns; ++c) {
            edge += least[c] + spare * weight[c] / total;
            edges << (c == columns - 1 ? std::max(edge, width) : edge);
        }
        for (int r = 0; r < rows.size(); ++r) {
            out += "\\trowd\\trgaph108\\trleft-108"
                   "\\trbrdrt\\brdrs\\brdrw10 \\trbrdrl\\brdrs\\brdrw10 \\trbrdrb\\brdrs\\brdrw10 "
                   "\\trbrdrr\\brdrs\\brdrw10 ";
            for (int c = 0; c < columns; ++c) {
                out += "\\clbrdrt\\brdrw10\\brdrs\\clbrdrl\\brdrw10\\brdrs\\clbrdrb\\brdrw10\\brdrs"
                       "\\clbrdrr\\brdrw10\\brdrs";
                if (r == 0)
                    out += "\\clcbpat5";
                out += "\\cellx" + QByteArray::number(edges[c]);
            }
            out += "\r\n\\pard\\intbl\\sa60\\cf0\\i0\\f0\\fs22";
            if (r == 0)
                out += "\\b";
            out += ' ';
            for (int c = 0; c < columns; ++c) {
                inlineText(c < rows[r].size() ? rows[r][c].trimmed() : QString(), m_fonts.textCharset);
                out += "\\cell ";
            }
            if (r == 0)
                out += "\\b0";
            out += "\\row\r\n";
        }
    }

private:
    static int matching(const QString &s, int open)
    {
        int depth = 0;
        for (int i = open; i < s.size(); ++i) {
            if (s[i] == QLatin1Char('{'))
                ++depth;
            else if (s[i] == QLatin1Char('}') && --depth == 0)
                return i;
        }
        return -1;
    }

    const FontSet &m_fonts;
};

// A table row's cells: split at each "|" that stands outside an inline tag, so that the "|"
// of {link:URL|text} stays inside its cell.
QStringList cells(const QString &row)
{
    QStringList list(QString{});
    int depth = 0;
    for (const QChar c : row) {
        if (c == QLatin1Char('|') && depth == 0) {
            list.append(QString());
            continue;
        }
        if (c == QLatin1Char('{'))
            ++depth;
        else if (c == QLatin1Char('}') && depth > 0)
            --depth;
        list.last() += c;
    }
    return list;
}

} // namespace

QByteArray rtfDocument(Lang lang, const QString &markup)
{
    const FontSet &fonts = lang == Lang::Rus ? kRus : kEng;
    Writer w(fonts);
    w.out = header(fonts);
    const QByteArray langTag = "\\lang" + QByteArray::number(fonts.lang);
    w.out += "\\pard" + langTag + "\\f0\\fs24\r\n";
    QList<QStringList> rows;
    auto flushTable = [&] {
        if (!rows.isEmpty()) {
            w.table(rows);
            rows.clear();
        }
    };
    for (const QString &raw : markup.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('|'))) {
            rows.append(cells(line.mid(1)));
            continue;
        }
        flushTable();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1String("== ")))
            w.paragraph("\\sb240\\sa120\\keepn\\cf2\\b\\i0\\f1\\fs28 ", line.mid(3));
        else if (line.startsWith(QLatin1String("= ")))
            w.paragraph("\\qc\\sb120\\sa240\\keepn\\cf1\\b\\i0\\f1\\fs36 ", line.mid(2));
        else if (line.startsWith(QLatin1String("* ")))
            w.paragraph("\\fi-283\\li567\\sa60\\tx567\\cf0\\b0\\i0\\f0\\fs24 \\bullet\\tab ", line.mid(2));
        else if (line.startsWith(QLatin1String("> ")))
            w.paragraph("\\li567\\ri567\\sa120\\cf1\\b0\\i\\f0\\fs22 ", line.mid(2));
        else
            w.paragraph("\\qj\\fi425\\sa120\\cf0\\b0\\i0\\f0\\fs24 ", line);
    }
    flushTable();
    w.out += "\\pard\\par\r\n}\r\n";
    return w.out;
}

} // namespace demodisc
