#pragma once
// The documents of the RTF corpus that hold metafile pictures, written as RichEdit, Msftedit
// (WordPad) and Word store them, their metafiles made with the tests' own writers
// (common/metafiles.h). tests/gui/rtf_corpus keeps what documents() writes; after a change
// here, write_rtf_corpus writes them again, and tst_rtf_corpus checks that the two agree.
#include "common/metafiles.h"

#include <QImage>
#include <QStringEncoder>

namespace corpuspictures {

using namespace testmeta;

inline QByteArray hexLines(const QByteArray &bytes, int per = 128)
{
    const QByteArray hex = bytes.toHex();
    QByteArray out;
    for (qsizetype i = 0; i < hex.size(); i += per)
        out += hex.mid(i, per) + "\r\n";
    return out;
}

// Text in a code page as \'xx escapes.
inline QByteArray escaped(const QString &text, const char *codec)
{
    QStringEncoder enc(codec);
    const QByteArray bytes = enc.encode(text);
    QByteArray out;
    for (char c : bytes) {
        const uchar u = uchar(c);
        if (u < 0x80 && u != '\\' && u != '{' && u != '}')
            out += c;
        else
            out += "\\'" + QByteArray::number(u, 16).rightJustified(2, '0');
    }
    return out;
}

// A figure as a RichEdit document holds it: a plain WMF in an anisotropic window, saved and
// restored state, a clip, escapes, pens, brushes, a font, a triangle, a box, a line and a label.
inline QByteArray richEditFigure()
{
    Wmf w;
    w.windowOrg(0, 0).windowExt(2000, 1000);
    w.save().intersectClip(0, 0, 2000, 1000);
    w.escape(15, QByteArray("\x00\x00\x00\x00figure", 10));
    w.pen(0, 10, kBlack).select(0).brush(0, 0x00A000).select(1); // green
    w.polygon({{100, 900}, {500, 100}, {900, 900}});
    w.brush(0, kBlue).select(2).remove(1);
    w.rectangle(1100, 200, 1900, 800);
    w.pen(0, 20, kRed).select(1); // the slot the green brush left
    w.moveTo(0, 960).lineTo(2000, 960);
    w.escape(0x1000, QByteArray(8, '\0'));
    w.font(-120, "Arial", 700, 204).select(3).textColour(kBlack).bkMode(1).textAlign(6 | 24);
    QStringEncoder cp1251("windows-1251");
    w.textOut(1500, 560, cp1251.encode(QString::fromUtf8("Рис.1")));
    w.restore(-1);
    return w.bytes();
}

// A small formula picture: a Δ of the Symbol font.
inline QByteArray richEditSymbol()
{
    Wmf w;
    w.windowOrg(0, 0).windowExt(240, 240);
    w.font(-220, "Symbol", 400, 2).select(0).textColour(0x800080).bkMode(1).textAlign(24 | 6); // purple
    w.textOut(120, 200, "D");
    return w.bytes();
}

inline QByteArray richEdit()
{
    QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fswiss\\fcharset204{\\*\\fname Arial;}Arial CYR;}}\r\n"
        "{\\*\\generator Riched20 5.50.99.2050;}\\viewkind4\\uc1\\pard\\f0\\fs20 ";
    rtf += escaped(QString::fromUtf8("Схема стенда:"), "windows-1251") + "\\par\r\n";
    rtf += "{\\pict\\wmetafile8\\picw7056\\pich3528\\picwgoal4000\\pichgoal2000 \r\n" + hexLines(richEditFigure())
           + "}\\par\r\n";
    rtf += escaped(QString::fromUtf8("Формула: "), "windows-1251");
    rtf += "{\\pict\\wmetafile8\\picw847\\pich847\\picwgoal480\\pichgoal480 \r\n" + hexLines(richEditSymbol()) + "}";
    rtf += escaped(QString::fromUtf8(" = 3"), "windows-1251") + "\\par\r\n";
    rtf += escaped(QString::fromUtf8("Сделано в RichEdit."), "windows-1251") + "\\par\r\n}\r\n";
    return rtf;
}

// WordPad's pasted picture: a WMF holding a bitmap stretched over its window.
inline QByteArray msfteditPicture()
{
    QImage photo(4, 2, QImage::Format_RGB32);
    for (int x = 0; x < 4; ++x) {
        photo.setPixel(x, 0, x < 2 ? qRgb(255, 128, 0) : qRgb(128, 0, 128)); // orange, purple
        photo.setPixel(x, 1, x < 2 ? qRgb(255, 128, 0) : qRgb(128, 0, 128));
    }
    Wmf w;
    w.windowOrg(0, 0).windowExt(400, 200);
    w.rec(0x0107, {3}); // SETSTRETCHBLTMODE
    w.stretchDib(QRect(0, 0, 400, 200), photo);
    return w.bytes();
}

inline QByteArray msftedit()
{
    QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}}\r\n"
        "{\\*\\generator Riched20 6.1.7601}\\viewkind4\\uc1 \r\n\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang9 Stand photo:\\par\r\n";
    rtf += "{\\pict{\\*\\picprop}\\wmetafile8\\picw7056\\pich3528\\picwgoal4000\\pichgoal2000 \r\n"
           + hexLines(msfteditPicture(), 160) + "}\\par\r\n";
    rtf += "Made with WordPad.\\par\r\n}\r\n";
    return rtf;
}

// Word's process diagram as an EMF with EMF+ records beside the GDI ones: boxes as filled and
// stroked paths, arrows of 16-bit lines and heads, captions with their advances.
inline QByteArray wordDiagram()
{
    Emf e;
    e.emfPlusComment(0x4001, 1, Le().d(0xDBC01002).d(1).d(96).d(96).bytes);
    e.save();
    e.mapMode(8).windowExt(1000, 300).viewportExt(500, 150); // logical units of half a pixel
    e.intersectClip(0, 0, 1000, 300);
    e.extPen(1, 0x10000 | 0x2000, 4, kBlack).select(1);
    const int fills[3] = {0x00C0FF, 0x00C0FF, 0x00C0FF}; // gold (255,192,0)
    for (int i = 0; i < 3; ++i) {
        const int x = 40 + i * 340;
        e.emfPlusComment(0x400A, 0x8000, Le().d(0xFFFFC000).d(1).f(x).f(60).f(240).f(180).bytes);
        e.brush(2, 0, fills[i]).select(2);
        e.beginPath();
        e.moveTo(x + 20, 60);
        e.poly(89, {{x + 220, 60}});
        e.poly(88, {{x + 231, 60}, {x + 240, 69}, {x + 240, 80}});
        e.poly(89, {{x + 240, 220}});
        e.poly(88, {{x + 240, 231}, {x + 231, 240}, {x + 220, 240}});
        e.poly(89, {{x + 20, 240}});
        e.poly(88, {{x + 9, 240}, {x, 231}, {x, 220}});
        e.poly(89, {{x, 80}});
        e.poly(88, {{x, 69}, {x + 9, 60}, {x + 20, 60}});
        e.closeFigure().endPath().strokeAndFillPath();
        e.select(0x80000000).remove(2);
    }
    // Arrows between the boxes.
    e.extPen(3, 0x10000 | 0x200, 6, 0xC07000).select(3).brush(4, 0, 0xC07000).select(4); // (0,112,192)
    for (int i = 0; i < 2; ++i) {
        const int x = 280 + i * 340;
        e.poly(87, {{x + 4, 150}, {x + 80, 150}});
        e.poly(86, {{x + 100, 150}, {x + 76, 138}, {x + 76, 162}});
    }
    // Captions in the boxes, centred, with the advances Word writes.
    e.font(5, -40, QStringLiteral("Calibri"), 700).select(5).textColour(kBlack).bkMode(1).textAlign(6 | 24);
    const char *captions[3] = {"Plan", "Build", "Ship"};
    const QList<int> advances[3] = {{21, 10, 19, 21}, {23, 21, 10, 10, 21}, {19, 21, 10, 21}};
    for (int i = 0; i < 3; ++i)
        e.text({160 + i * 340, 165}, QString::fromLatin1(captions[i]), 0, {}, advances[i]);
    e.restore(-1);
    e.emfPlusComment(0x4002, 0, {});
    return e.bytes(QRect(0, 0, 13229, 3969)); // 500 x 150 pixels
}

// The twin for readers without shapes: another drawing that the page must not show.
inline QByteArray wordTwin()
{
    Wmf w;
    w.windowOrg(0, 0).windowExt(500, 150).brush(0, kRed).select(0).rectangle(0, 0, 250, 150);
    w.brush(0, kBlue).select(1).rectangle(250, 0, 500, 150);
    return w.bytes();
}

inline QByteArray word()
{
    QByteArray rtf =
        "{\\rtf1\\adeflang1025\\ansi\\ansicpg1252\\uc1\\adeff0\\deff0\\stshfdbch0\\stshfloch37\\stshfhich37\\stshfbi0\\deflang1033\\deflangfe1033"
        "{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}Times New Roman;}"
        "{\\f37\\fswiss\\fcharset0\\fprq2{\\*\\panose 020f0502020204030204}Calibri;}}\r\n"
        "{\\colortbl;\\red0\\green0\\blue0;}\r\n"
        "{\\*\\generator Microsoft Word 11.0.8026;}{\\info{\\title Process}{\\author Organiser}}"
        "\\paperw11906\\paperh16838\\margl1701\\margr850\\margt1134\\margb1134\\viewkind1\\viewscale100\r\n"
        "\\pard\\plain \\ql \\li0\\ri0\\sa200\\sl276\\slmult1\\widctlpar\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin0\\itap0 "
        "\\fs22\\lang1033\\langfe1033\\loch\\f37\\hich\\af37\\dbch\\af0\\cgrid\\langnp1033\\langfenp1033 {\\rtlch \\ltrch\\loch Process:}{\\par }\r\n";
    rtf +=
        "{\\rtlch \\ltrch\\loch {\\*\\shppict{\\pict{\\*\\picprop\\shplid1025{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn fFlipH}{\\sv 0}}"
        "{\\sp{\\sn fFlipV}{\\sv 0}}{\\sp{\\sn fLine}{\\sv 0}}{\\sp{\\sn fLayoutInCell}{\\sv 1}}}"
        "\\picscalex100\\picscaley100\\piccropl0\\piccropr0\\piccropt0\\piccropb0\\picw13229\\pich3969\\picwgoal7500\\pichgoal2250"
        "\\emfblip\\bliptag1845621893{\\*\\blipuid 6e01b6853ad9e2a8c4b0c3f1d2e4a5b6}\r\n";
    rtf += hexLines(wordDiagram()) + "}}";
    rtf +=
        "{\\nonshppict{\\pict\\picscalex100\\picscaley100\\piccropl0\\piccropr0\\piccropt0\\piccropb0\\picw13229\\pich3969\\picwgoal7500\\pichgoal2250"
        "\\wmetafile8\\bliptag1845621893\\blipupi96{\\*\\blipuid 6e01b6853ad9e2a8c4b0c3f1d2e4a5b6}\r\n";
    rtf += hexLines(wordTwin()) + "}}}{\\rtlch \\ltrch\\loch \\par }\r\n";
    rtf += "{\\rtlch \\ltrch\\loch End of the diagram.}{\\par }\r\n}\r\n";
    return rtf;
}

struct Document {
    const char *name;
    QByteArray bytes;
};

inline QList<Document> documents()
{
    return {{"richedit-figures.rtf", richEdit()}, {"msftedit-picture.rtf", msftedit()}, {"word-diagram.rtf", word()}};
}

} // namespace corpuspictures
