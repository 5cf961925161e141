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

// The kind a list level's number format (\\levelnfc) asks for: 0 decimal, 1 and 2 upper and
// lower roman, 3 and 4 upper and lower letters, 23 a bullet, 255 no number; the many other
// formats (ordinals, numbers in words, East Asian digits) show as decimal.
ListKind listKindForFormat(int nfc);

// The marker Qt's list styles show for item number n of that kind ("3.", "iv.", "C.", a bullet).
QString listMarkerText(ListKind kind, int n);

QTextListFormat::Style listStyle(ListKind kind);

} // namespace rtf
