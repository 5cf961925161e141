#pragma once
// The character and paragraph properties an RTF group carries, the control words that set
// them and the Qt formats they become.
#include "rtf/controlwords.h"
#include "rtf/listbuilder.h"
#include "rtf/tokenizer.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextOption>

namespace rtf {

class ColorTable;
class FontTable;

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

    // A character formatting word; false for any other. \plain goes back to defaultFont and
    // keeps the link the text stands in.
    bool take(W w, const Token &token, int defaultFont);
    QTextCharFormat format(const FontTable &fonts, const ColorTable &colors) const;
};

struct ParaState {
    Qt::Alignment align = Qt::AlignLeft;
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0, sl = 0;
    bool slmult = false;
    QList<QTextOption::Tab> tabs;
    QTextOption::TabType nextTab = QTextOption::LeftTab;
    bool intbl = false;
    int itap = -1;
    ListProps list;

    // A paragraph formatting word; false for any other.
    bool take(W w, const Token &token);
    // indentWidth is the document's indent of one list level, which a numbered paragraph's
    // list adds to its left margin.
    QTextBlockFormat format(double indentWidth) const;
};

} // namespace rtf
