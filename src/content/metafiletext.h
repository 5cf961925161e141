#pragma once
// Text of metafile records in Unicode. decodeAnsi is the one place that picks a Windows code
// page for the bytes of a record (from the character set its font names); a symbol set's bytes
// stay the codes they are. The Symbol font's codes become the Greek letters and mathematical
// signs it shows, so that any font can draw them.
#include <QByteArrayView>
#include <QString>

namespace content::gdi {

constexpr int kSymbolCharset = 2;

QString decodeAnsi(QByteArrayView bytes, int charset);

// The Symbol font (by its name), whose codes symbolText maps.
bool isSymbolFace(const QString &face);
// Text in the Symbol font: its codes U+0020..U+00FF and their private-use form U+F020..U+F0FF
// as the characters they show.
QString symbolText(const QString &text);

} // namespace content::gdi
