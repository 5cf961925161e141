#pragma once
// Numbered and bulleted paragraphs: the kinds of numbering an RTF document asks for and the
// list styles that show them.
#include <QString>
#include <QTextListFormat>

namespace rtf {

enum class ListKind { None, Bullet, Decimal, LowerAlpha, UpperAlpha, LowerRoman, UpperRoman };

// The kind of numbering a marker written out as text shows ("1." decimal, "iv)" lower roman,
// "B." upper letters, a bullet or an empty marker a bullet).
ListKind guessListKind(const QString &marker);

// The number a marker written out as text shows in that kind of numbering ("3." 3, "iv)" 4,
// "c." 3, "AB." 28), or 0 when it shows none.
int listMarkerNumber(const QString &marker, ListKind kind);

QTextListFormat::Style listStyle(ListKind kind);

} // namespace rtf
