#pragma once
// Fields of an RTF document: what a field's instruction makes of its result.
#include <QString>

namespace rtf {

// The target of a HYPERLINK field instruction ("HYPERLINK "url" \l "place"" gives
// "url#place"), or an empty string for any other instruction.
QString hyperlinkTarget(const QString &instruction);

} // namespace rtf
