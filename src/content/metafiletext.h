#pragma once
// Text of metafile records in Unicode. decodeAnsi is the one place that picks a Windows code
// page for the bytes of a record (from the character set its font names); the Symbol set's
// bytes become the Greek letters and mathematical signs that font shows.
#include <QByteArrayView>
#include <QString>

namespace content::gdi {

constexpr int kSymbolCharset = 2;

QString decodeAnsi(QByteArrayView bytes, int charset);

// Wide-character text of a Symbol-set font: its private-use form (U+F020..U+F0FF) and the bare
// codes U+0020..U+00FF are the Symbol encoding, as decodeAnsi reads it.
QString symbolText(const QString &text);

} // namespace content::gdi
