#pragma once
// The RTF writer behind rtf::write(): one pass over the document into a buffer, the font and
// colour tables gathered on the way and put in front.
#include <QByteArray>

class QTextDocument;

namespace rtf {

QByteArray writeRtf(const QTextDocument *doc);

} // namespace rtf
