#pragma once
// The RTF reader behind rtf::read(): a tokenizer-driven group stack that builds a
// QTextDocument through one QTextCursor.
#include "rtf/readoptions.h"

#include <QByteArrayView>

class QTextDocument;

namespace rtf {

struct ReadReport {
    int unclosedGroups = 0; // groups still open when the input ended
};

// Replaces doc's content by the RTF document in data. Throws platform::Failure("Failed to
// Load Stream") before touching doc when data does not start with a readable RTF header.
ReadReport readRtf(QByteArrayView data, QTextDocument *doc, const ReadOptions &options);

} // namespace rtf
