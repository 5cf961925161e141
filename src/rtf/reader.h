#pragma once
// The RTF reader behind rtf::read(): a tokenizer-driven group stack that builds a
// QTextDocument through one QTextCursor.
#include "rtf/readoptions.h"

#include <QByteArrayView>
#include <QChar>

class QTextDocument;

namespace rtf {

struct ReadReport {
    int unclosedGroups = 0; // groups still open when the input ended
};

// True for characters that are no text of a document: control characters other than the tab,
// and the marks QTextDocument keeps for its own structure (paragraph and frame marks, object
// places).
bool isNonText(QChar c);

// Replaces doc's content by the RTF document in data. Throws platform::Failure("Failed to
// Load Stream") before touching doc when data does not start with a readable RTF header.
ReadReport readRtf(QByteArrayView data, QTextDocument *doc, const ReadOptions &options);

} // namespace rtf
