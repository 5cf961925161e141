/*
 * Turns the names of RTF control words into W values, and turns words and symbols that stand for a
 * single character into that character. A name goes through lookupWord() first, and its result can
 * then be passed to wordCharacter(); symbolCharacter() works directly on the character of a
 * control symbol. Both character functions answer with a null QChar when there is nothing to
 * insert. The only shared state is the word table, which does not change once it is built.
 */
#include "rtf/controlwords.h"

#include <string_view>
#include <unordered_map>

namespace rtf {

namespace {

// The table is a local static, so it is built on the first call, once even if several threads
// arrive together, and does not depend on the order in which other files initialise their globals.
// Its keys are views of string literals, which live as long as the program, so no key text is
// copied. A key made from a temporary string would be left dangling.
const std::unordered_map<std::string_view, W> &words()
{
    // Names stand here without the backslash and without a numeric parameter, in the exact letter
    // case to be matched. Several names may share one value when they are to be treated alike:
    // "cb", "highlight" and "chcbpat" all give W::Cb, and "qd" gives the same value as "qj". Names
    // given W::SkipDest cannot be told apart after the lookup. Each name may appear only once,
    // since the map keeps a single entry for equal keys and the compiler does not report the
    // duplicate.
    static const std::unordered_map<std::string_view, W> table = {
        {"rtf", W::Rtf},
        {"ansi", W::Ansi},
        {"mac", W::Mac},
        {"pc", W::Pc},
        {"pca", W::Pca},
        {"ansicpg", W::Ansicpg},
        {"deff", W::Deff},
        {"fonttbl", W::Fonttbl},
        {"colortbl", W::Colortbl},
        {"stylesheet", W::Stylesheet},
        {"pict", W::Pict},
        {"field", W::Field},
        {"fldinst", W::Fldinst},
        {"fldrslt", W::Fldrslt},
        {"pntext", W::Pntext},
        {"listtext", W::Listtext},
        {"pn", W::Pn},
        {"shppict", W::Shppict},
        {"nonshppict", W::Nonshppict},
        {"object", W::Object},
        {"result", W::Result},
        {"nesttableprops", W::Nesttableprops},
        {"nonesttables", W::SkipDest},
        {"info", W::SkipDest},
        {"header", W::SkipDest},
        {"headerl", W::SkipDest},
        {"headerr", W::SkipDest},
        {"headerf", W::SkipDest},
        {"footer", W::SkipDest},
        {"footerl", W::SkipDest},
        {"footerr", W::SkipDest},
        {"footerf", W::SkipDest},
        {"footnote", W::SkipDest},
        {"annotation", W::SkipDest},
        {"xe", W::SkipDest},
        {"tc", W::SkipDest},
        {"txe", W::SkipDest},
        {"rxe", W::SkipDest},
        {"template", W::SkipDest},
        {"ftnsep", W::SkipDest},
        {"ftnsepc", W::SkipDest},
        {"ftncn", W::SkipDest},
        {"aftnsep", W::SkipDest},
        {"aftnsepc", W::SkipDest},
        {"aftncn", W::SkipDest},
        {"pntxta", W::SkipDest},
        {"pntxtb", W::SkipDest},
        {"listtable", W::Listtable},
        {"listoverridetable", W::Listoverridetable},
        {"revtbl", W::SkipDest},
        {"filetbl", W::SkipDest},
        {"themedata", W::SkipDest},
        {"datastore", W::SkipDest},
        {"uc", W::Uc},
        {"u", W::U},
        {"bin", W::Bin},
        {"f", W::F},
        {"fcharset", W::Fcharset},
        {"cpg", W::Cpg},
        {"red", W::Red},
        {"green", W::Green},
        {"blue", W::Blue},
        {"s", W::S},
        {"cs", W::Cs},
        {"par", W::Par},
        {"sect", W::Sect},
        {"line", W::Line},
        {"tab", W::Tab},
        {"page", W::Page},
        {"emdash", W::Emdash},
        {"endash", W::Endash},
        {"emspace", W::Emspace},
        {"enspace", W::Enspace},
        {"qmspace", W::Qmspace},
        {"bullet", W::Bullet},
        {"lquote", W::Lquote},
        {"rquote", W::Rquote},
        {"ldblquote", W::Ldblquote},
        {"rdblquote", W::Rdblquote},
        {"zwj", W::Zwj},
        {"zwnj", W::Zwnj},
        {"ltrmark", W::Ltrmark},
        {"rtlmark", W::Rtlmark},
        {"cell", W::Cell},
        {"nestcell", W::Nestcell},
        {"row", W::Row},
        {"nestrow", W::Nestrow},
        {"plain", W::Plain},
        {"b", W::B},
        {"i", W::I},
        {"ul", W::Ul},
        {"uld", W::Uld},
        {"uldash", W::Uldash},
        {"uldashd", W::Uldashd},
        {"uldashdd", W::Uldashdd},
        {"uldb", W::Uldb},
        {"ulth", W::Ulth},
        {"ulw", W::Ulw},
        {"ulwave", W::Ulwave},
        {"ulnone", W::Ulnone},
        {"strike", W::Strike},
        {"striked", W::Striked},
        {"super", W::Super},
        {"sub", W::Sub},
        {"nosupersub", W::Nosupersub},
        {"up", W::Up},
        {"dn", W::Dn},
        {"caps", W::Caps},
        {"scaps", W::Scaps},
        {"v", W::V},
        {"cf", W::Cf},
        {"cb", W::Cb},
        {"highlight", W::Cb},
        {"chcbpat", W::Cb},
        {"fs", W::Fs},
        {"pard", W::Pard},
        {"ql", W::Ql},
        {"qc", W::Qc},
        {"qr", W::Qr},
        {"qj", W::Qj},
        {"qd", W::Qj},
        {"li", W::Li},
        {"lin", W::Li},
        {"ri", W::Ri},
        {"rin", W::Ri},
        {"fi", W::Fi},
        {"sb", W::Sb},
        {"sa", W::Sa},
        {"sl", W::Sl},
        {"slmult", W::Slmult},
        {"tx", W::Tx},
        {"tb", W::Tx},
        {"tqr", W::Tqr},
        {"tqc", W::Tqc},
        {"tqdec", W::Tqdec},
        {"intbl", W::Intbl},
        {"itap", W::Itap},
        {"ls", W::Ls},
        {"ilvl", W::Ilvl},
        {"pagebb", W::Pagebb},
        {"pnlvlblt", W::Pnlvlblt},
        {"pnlvlbody", W::Pnlvlbody},
        {"pnlvlcont", W::Pnlvlcont},
        {"pndec", W::Pndec},
        {"pnucltr", W::Pnucltr},
        {"pnlcltr", W::Pnlcltr},
        {"pnucrm", W::Pnucrm},
        {"pnlcrm", W::Pnlcrm},
        {"pnstart", W::Pnstart},
        {"list", W::List},
        {"listlevel", W::Listlevel},
        {"levelnfc", W::Levelnfc},
        {"levelnfcn", W::Levelnfc},
        {"levelstartat", W::Levelstartat},
        {"listid", W::Listid},
        {"listoverride", W::Listoverride},
        {"trowd", W::Trowd},
        {"cellx", W::Cellx},
        {"trgaph", W::Trgaph},
        {"trleft", W::Trleft},
        {"clcbpat", W::Clcbpat},
        {"clbrdrt", W::Clbrdrt},
        {"clbrdrl", W::Clbrdrl},
        {"clbrdrb", W::Clbrdrb},
        {"clbrdrr", W::Clbrdrr},
        {"trbrdrt", W::Trbrdrt},
        {"trbrdrl", W::Trbrdrl},
        {"trbrdrb", W::Trbrdrb},
        {"trbrdrr", W::Trbrdrr},
        {"trbrdrh", W::Trbrdrh},
        {"trbrdrv", W::Trbrdrv},
        {"brdrt", W::ParaBorder},
        {"brdrl", W::ParaBorder},
        {"brdrb", W::ParaBorder},
        {"brdrr", W::ParaBorder},
        {"box", W::ParaBorder},
        {"brdrw", W::Brdrw},
        {"brdrcf", W::Brdrcf},
        {"brdrnone", W::Brdrnone},
        {"brdrs", W::BorderStyle},
        {"brdrth", W::BorderStyle},
        {"brdrdb", W::BorderStyle},
        {"brdrdot", W::BorderStyle},
        {"brdrdash", W::BorderStyle},
        {"brdrsh", W::BorderStyle},
        {"brdrhair", W::BorderStyle},
        {"clmgf", W::Clmgf},
        {"clmrg", W::Clmrg},
        {"clvmgf", W::Clvmgf},
        {"clvmrg", W::Clvmrg},
        {"pngblip", W::Pngblip},
        {"jpegblip", W::Jpegblip},
        {"emfblip", W::Emfblip},
        {"wmetafile", W::Wmetafile},
        {"dibitmap", W::Dibitmap},
        {"wbitmap", W::Wbitmap},
        {"macpict", W::OtherPicture},
        {"pmmetafile", W::OtherPicture},
        {"picw", W::Picw},
        {"pich", W::Pich},
        {"picwgoal", W::Picwgoal},
        {"pichgoal", W::Pichgoal},
        {"picscalex", W::Picscalex},
        {"picscaley", W::Picscaley},
    };
    return table;
}

} // namespace

// The view carries its own length, so the name needs no terminating zero and can point straight
// into a larger buffer. The lookup uses find(), which adds nothing to the table on a miss. An
// empty name, or one in another letter case, gives W::Unknown.
W lookupWord(QByteArrayView name)
{
    const auto &table = words();
    const auto found = table.find(std::string_view(name.data(), size_t(name.size())));
    return found == table.end() ? W::Unknown : found->second;
}

QChar wordCharacter(W w)
{
    switch (w) {
    // A line separator breaks the line inside the paragraph. The paragraph separator, U+2029,
    // would not do: isNonText() counts it as document structure, not text.
    case W::Line: return QChar::LineSeparator;
    case W::Tab: return QLatin1Char('\t');
    case W::Emdash: return QChar(0x2014);
    case W::Endash: return QChar(0x2013);
    case W::Emspace: return QChar(0x2003);
    case W::Enspace: return QChar(0x2002);
    // A quarter of an em wide, the four-per-em space.
    case W::Qmspace: return QChar(0x2005);
    case W::Bullet: return QChar(0x2022);
    case W::Lquote: return QChar(0x2018);
    case W::Rquote: return QChar(0x2019);
    case W::Ldblquote: return QChar(0x201C);
    case W::Rdblquote: return QChar(0x201D);
    // These last four have no width of their own; they influence how neighbouring letters join or
    // in which direction text runs.
    case W::Zwj: return QChar(0x200D);
    case W::Zwnj: return QChar(0x200C);
    case W::Ltrmark: return QChar(0x200E);
    case W::Rtlmark: return QChar(0x200F);
    default: return {};
    }
}

QChar symbolCharacter(char symbol)
{
    switch (symbol) {
    // A backslash or brace has a meaning of its own in RTF, so as text it is written with a
    // backslash before it and stands for itself here.
    case '\\':
    case '{':
    case '}': return QLatin1Char(symbol);
    case '~': return QChar(0x00A0);
    // A soft hyphen, visible only where a line is broken at it; the next case is the hyphen at
    // which no line may break.
    case '-': return QChar(0x00AD);
    case '_': return QChar(0x2011);
    case '\t': return QLatin1Char('\t');
    default: return {}; // \| \: and stray symbols carry nothing we show
    }
}

} // namespace rtf
