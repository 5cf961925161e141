#pragma once
// The control words the reader knows, as one enumeration, and the table from their names.
// Several names share one meaning (\lin and \li, the destinations skipped whole, the
// border styles), so the reader switches on meanings, never on spellings. Also the characters
// that control words and control symbols stand for.
#include <QByteArrayView>
#include <QChar>

namespace rtf {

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
    Pnlvlblt, Pnlvlbody, Pnlvlcont, Pndec, Pnucltr, Pnlcltr, Pnucrm, Pnlcrm, Pnstart,
    // list table
    Listtable, Listoverridetable, List, Listlevel, Levelnfc, Levelstartat, Listid, Listoverride,
    // tables
    Trowd, Cellx, Trgaph, Trleft, Clcbpat, Clbrdrt, Clbrdrl, Clbrdrb, Clbrdrr, Trbrdrt,
    Trbrdrl, Trbrdrb, Trbrdrr, Trbrdrh, Trbrdrv, ParaBorder, Brdrw, Brdrcf, Brdrnone,
    BorderStyle, Clmgf, Clmrg, Clvmgf, Clvmrg,
    // pictures
    Pngblip, Jpegblip, Emfblip, Wmetafile, Dibitmap, Wbitmap, OtherPicture, Picw, Pich, Picwgoal,
    Pichgoal, Picscalex, Picscaley,
};

// The meaning of a control word's name; W::Unknown for a name the reader ignores.
W lookupWord(QByteArrayView name);

// The character a word stands for (\emdash, \line, \tab, ...), or a null QChar.
QChar wordCharacter(W w);
// The character a control symbol stands for (\~, \-, \_, \{, ...), or a null QChar.
QChar symbolCharacter(char symbol);

} // namespace rtf
