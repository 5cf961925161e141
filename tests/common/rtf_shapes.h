#pragma once
// Generated RTF documents of hostile or merely unusual shapes, each about as large as asked:
// deep and unclosed nesting, one endless paragraph, endless rows and cells, pictures, fields.
// The unit tests read them with a bound only a hang crosses; bench_rtf times them.
#include <QByteArray>
#include <QList>

#include <algorithm>

namespace rtfshapes {

struct Shape {
    const char *name;
    QByteArray rtf;
};

// The unit repeated after prefix until the document reaches size bytes (at least once).
inline QByteArray repeatTo(const QByteArray &prefix, const QByteArray &unit, qsizetype size,
                           const QByteArray &suffix = "}")
{
    QByteArray out = prefix;
    const qsizetype count = std::max<qsizetype>(1, (size - prefix.size() - suffix.size()) / unit.size());
    out.reserve(prefix.size() + count * unit.size() + suffix.size());
    for (qsizetype i = 0; i < count; ++i)
        out += unit;
    return out + suffix;
}

inline QByteArray nested(qsizetype depth, const QByteArray &inner, bool close)
{
    return "{\\rtf1 " + QByteArray(depth, '{') + inner + (close ? QByteArray(depth, '}') + "}" : QByteArray());
}

// The shapes named in the reader's bounds, at size bytes each (the fixed-count ones as named).
inline QList<Shape> shapes(qsizetype size)
{
    const QByteArray head = "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Times;}}"
                            "{\\colortbl;\\red200\\green0\\blue0;}";
    QByteArray pictureHex = "{\\pict\\pngblip\\picw1\\pich1 ";
    pictureHex += QByteArray(64, '0').repeated(std::max<qsizetype>(1, (size - 64) / 64));
    pictureHex += "}";
    const QByteArray listTable =
        repeatTo(head + "{\\*\\listtable", "{\\list{\\listlevel\\levelnfc2\\levelstartat5}\\listid7}", size / 2,
                 "}{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}");
    return {
        {"200,000 unclosed groups with text", repeatTo("{\\rtf1 ", "{\\b x ", 6 * 200000 + 7, "")},
        {"20,000 closing groups with text",
         "{\\rtf1 " + QByteArray("{x").repeated(20000) + QByteArray(20000, '}') + "}"},
        {"unclosed groups, one letter each", repeatTo("{\\rtf1 ", "{a", size, "")},
        {"unclosed braces only", repeatTo("{\\rtf1 ", "{", size, "")},
        {"nested and closed, text at the bottom", nested(size / 2 - 8, "deep", true)},
        {"sibling groups", repeatTo(head, "{\\i a}{\\b b}", size)},
        {"one paragraph of runs", repeatTo(head, "{\\cf1 \\'e0\\'e1}{\\f0 word }", size)},
        {"paragraphs", repeatTo(head, "\\pard\\qj\\li360 Text of a paragraph.\\par\n", size)},
        {"table rows",
         repeatTo(head, "\\trowd\\clbrdrt\\brdrs\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row\n", size)},
        {"one row of endless cells", repeatTo(head + "\\trowd\\cellx500\\pard\\intbl ", "c\\cell ", size, "\\row}")},
        {"nested tables",
         repeatTo(head, "\\pard\\intbl\\itap8 x\\nestcell{\\*\\nesttableprops\\trowd\\cellx500\\nestrow}", size)},
        {"list items", repeatTo(head, "{\\listtext 1.\\tab}\\pard\\ls1\\ilvl0\\fi-360\\li720 item\\par\n", size)},
        {"list table and items numbered as text", repeatTo(listTable, "\\pard\\ls1\\fi-360\\li720 item\\par\n", size)},
        {"Unicode characters", repeatTo(head + "\\uc1", "\\u1078?\\u1079?", size)},
        {"hyperlink fields",
         repeatTo(head, "{\\field{\\*\\fldinst HYPERLINK \"http://a.example/\"}{\\fldrslt link}}", size)},
        {"one large picture", head + pictureHex + "}"},
        {"star groups", repeatTo(head, "{\\*\\unknown skipped}{\\loch\\*\\cs7 shown}", size)},
    };
}

} // namespace rtfshapes
