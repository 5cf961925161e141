#pragma once
// Reading rich text (RTF) into a QTextDocument and writing a QTextDocument back as RTF.
// No widgets: the document view, the disc tool and the tests all use this.
#include "rtf/readoptions.h"

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace rtf {

// True when the bytes start like an RTF document ("{\rtf", blanks allowed before).
bool looksLikeRtf(const QByteArray &data);

// Replaces doc's whole content by the document in data: RTF when it looks like RTF, plain text
// in the default code page otherwise. Broken RTF shows what can be read. Throws
// platform::Failure("Failed to Load Stream") when nothing can be read at all.
void read(const QByteArray &data, QTextDocument *doc, const ReadOptions &options = {});

// The document as RTF 1.9: ASCII as it stands, all other text as \uN with a fallback byte in
// the code page of its font's character set (ANSI code page 1252 in the header).
QByteArray write(const QTextDocument *doc);

// Writes write(doc) to path atomically (temporary file in the target folder, then rename), so
// a failed save never destroys an existing file. Throws "Cannot create file %s" when the
// target cannot be created, "Failed to Save Stream" when writing fails.
void saveToFile(const QTextDocument *doc, const QString &path);

// The plain text the view shows for doc, one line per paragraph (a table row is one line, its
// cells separated by tabs; list items carry their marker).
QString plainText(const QTextDocument *doc);

// Why the document file at path would not load as rich text ("Cannot open file ...", "not
// rich text ...", "Failed to Load Stream", unclosed groups), or an empty string when it loads.
QString loadProblem(const QString &path, const ReadOptions &options = {});

} // namespace rtf
