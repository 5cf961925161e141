/*
 * Turns RTF formatting words into state, and that state into Qt formats. Each take() records one
 * word's effect and returns false for a word it doesn't handle, so the reader can offer it to the
 * next handler: characters first, then paragraphs. The state is copied with the group, so a change
 * ends at the closing brace. Nothing reaches the document until format() is called, when text is
 * inserted or a paragraph ends; fonts and colors stay plain indexes until then.
 */
#include "rtf/properties.h"

#include "rtf/colortable.h"
#include "rtf/fonttable.h"
#include "rtf/tablebuilder.h"
#include "rtf/units.h"

#include <algorithm>

namespace rtf {

namespace {

constexpr int kMaxHalfPoints = 3276; // 1638 pt, Word's largest size
// Further \tx words are dropped, so input can't grow the list without limit.
constexpr int kMaxTabs = 64;

} // namespace

bool CharState::take(W w, const Token &token, int defaultFont)
{
    // A toggle word turns its property on when bare or nonzero: \b and \b1 set bold, \b0 clears
    // it.
    const bool on = !token.hasParam || token.param != 0;
    switch (w) {
    case W::Plain: {
        // Moved out first, because the assignment below overwrites every member, href included.
        QString link = std::move(href);
        *this = CharState{};
        font = defaultFont;
        href = std::move(link);
        return true;
    }
    case W::F: font = token.param; return true;
    // A bare \fs means 24 half-points, 12 pt; \fs0 stores 0, for which format() sets no size.
    case W::Fs: halfPoints = token.hasParam ? std::clamp(token.param, 0, kMaxHalfPoints) : 24; return true;
    case W::B: bold = on; return true;
    case W::I: italic = on; return true;
    case W::Strike:
    case W::Striked: strike = on; return true;
    // Not part of format(): the reader checks this flag itself and leaves hidden text and pictures
    // out.
    case W::V: hidden = on; return true;
    case W::Caps: caps = on ? QFont::AllUppercase : QFont::MixedCase; return true;
    case W::Scaps: caps = on ? QFont::SmallCaps : QFont::MixedCase; return true;
    // Qt has no double, thick or words-only underline, so these all show as a single line.
    case W::Ul:
    case W::Uldb:
    case W::Ulth:
    case W::Ulw: underline = on ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline; return true;
    case W::Uld: underline = QTextCharFormat::DotLine; return true;
    case W::Uldash: underline = QTextCharFormat::DashUnderline; return true;
    case W::Uldashd: underline = QTextCharFormat::DashDotLine; return true;
    case W::Uldashdd: underline = QTextCharFormat::DashDotDotLine; return true;
    case W::Ulwave: underline = QTextCharFormat::WaveUnderline; return true;
    case W::Ulnone: underline = QTextCharFormat::NoUnderline; return true;
    case W::Super: valign = QTextCharFormat::AlignSuperScript; return true;
    case W::Sub: valign = QTextCharFormat::AlignSubScript; return true;
    case W::Nosupersub: valign = QTextCharFormat::AlignNormal; return true;
    case W::Up:
        valign = token.param > 0 ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal;
        return true;
    case W::Dn: valign = token.param > 0 ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal; return true;
    case W::Cf: fg = token.param; return true;
    case W::Cb: bg = token.param; return true;
    default: return false;
    }
}

// Sets only what differs from the defaults, so the rest is left to the document's own font and
// colors.
QTextCharFormat CharState::format(const FontTable &fonts, const ColorTable &colors) const
{
    QTextCharFormat f;
    if (const QString &family = fonts.family(font); !family.isEmpty())
        f.setFontFamilies(QStringList{family});
    if (halfPoints > 0)
        f.setFontPointSize(halfPoints / 2.0);
    if (bold)
        f.setFontWeight(QFont::Bold);
    if (italic)
        f.setFontItalic(true);
    if (underline != QTextCharFormat::NoUnderline)
        f.setUnderlineStyle(underline);
    if (strike)
        f.setFontStrikeOut(true);
    if (valign != QTextCharFormat::AlignNormal)
        f.setVerticalAlignment(valign);
    if (caps != QFont::MixedCase)
        f.setFontCapitalization(caps);
    if (const QColor color = colors.at(fg); color.isValid())
        f.setForeground(color);
    if (const QColor color = colors.at(bg); color.isValid())
        f.setBackground(color);
    if (!href.isEmpty()) {
        f.setAnchor(true);
        f.setAnchorHref(href);
    }
    return f;
}

bool ParaState::take(W w, const Token &token)
{
    // The symmetric bound also lets format() negate sl without overflow.
    const int param = std::clamp(token.param, -kMaxTwips, kMaxTwips);
    switch (w) {
    case W::Pard:
        // \pard resets the paragraph but not the table it stands in: Word repeats \intbl,
        // other writers rely on the row still being open.
        *this = ParaState{};
        return true;
    case W::Ql: align = Qt::AlignLeft; return true;
    case W::Qc: align = Qt::AlignHCenter; return true;
    case W::Qr: align = Qt::AlignRight; return true;
    case W::Qj: align = Qt::AlignJustify; return true;
    case W::Li: li = param; return true;
    case W::Ri: ri = param; return true;
    case W::Fi: fi = param; return true;
    case W::Sb: sb = param; return true;
    case W::Sa: sa = param; return true;
    case W::Sl: sl = param; return true;
    case W::Slmult: slmult = token.hasParam ? token.param != 0 : true; return true;
    // An alignment word comes before the \tx it applies to, so it waits in nextTab.
    case W::Tqr: nextTab = QTextOption::RightTab; return true;
    case W::Tqc: nextTab = QTextOption::CenterTab; return true;
    case W::Tqdec: nextTab = QTextOption::DelimiterTab; return true;
    case W::Tx:
        if (tabs.size() < kMaxTabs)
            tabs.append(QTextOption::Tab(twipsToPixels(std::max(0, param)), nextTab,
                                         nextTab == QTextOption::DelimiterTab ? QLatin1Char('.') : QChar()));
        // Reset even when the stop was dropped, so one alignment never carries over to a later
        // \tx.
        nextTab = QTextOption::LeftTab;
        return true;
    case W::Intbl: intbl = !token.hasParam || token.param != 0; return true;
    // From 0 up once given; the initial -1 means no \itap was seen.
    case W::Itap: itap = std::clamp(token.param, 0, kMaxTableDepth); return true;
    case W::Ls: list.ls = std::max(0, token.param); return true;
    case W::Ilvl: list.level = std::clamp(token.param, 0, 8); return true;
    default: return false;
    }
}

QTextBlockFormat ParaState::format(double indentWidth) const
{
    QTextBlockFormat f;
    if (align != Qt::AlignLeft)
        f.setAlignment(align);
    const bool listed = list.listed();
    // Qt indents a list by level itself, so that share comes off. With li at 96 pixels and
    // indentWidth 40, level 1 leaves 16; level 2 gives -24 and no margin is set.
    double left = twipsToPixels(li);
    if (listed)
        left -= indentWidth * (list.level + 1);
    if (left > 0)
        f.setLeftMargin(left);
    if (ri > 0)
        f.setRightMargin(twipsToPixels(ri));
    // A list's hanging indent is left out: Qt draws the marker beside the text, and the first line
    // would be pulled over it.
    if (fi != 0 && !(listed && fi < 0))
        f.setTextIndent(twipsToPixels(fi));
    if (sb > 0)
        f.setTopMargin(twipsToPixels(sb));
    if (sa > 0)
        f.setBottomMargin(twipsToPixels(sa));
    // Zero keeps Qt's spacing. With slmult, 360 gives 150 percent; a negative value is an exact
    // height even then; a positive one without slmult is a minimum.
    if (sl != 0) {
        if (slmult && sl > 0)
            f.setLineHeight(sl * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (sl < 0)
            f.setLineHeight(twipsToPixels(-sl), QTextBlockFormat::FixedHeight);
        else
            f.setLineHeight(twipsToPixels(sl), QTextBlockFormat::MinimumHeight);
    }
    if (!tabs.isEmpty())
        f.setTabPositions(tabs);
    return f;
}

} // namespace rtf
