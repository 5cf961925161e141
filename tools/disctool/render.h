#pragma once
// Drawing a document as a page's document view shows it, for disctool render and for tests
// that compare what documents look like.
#include <QImage>

class QTextDocument;

namespace disctool {

// The document drawn by the pages' own document view, width pixels wide (frame included) and
// as high as the whole document. The view takes doc over.
QImage renderDocument(QTextDocument *doc, int width);

// A document file read as the view of a page in that language reads it, drawn as above;
// throws platform::Failure when the file cannot be opened or read.
QImage renderDocumentFile(const QString &path, const QString &language, int width);

// The view's default character set on the pages of a language ("ru", "en"); empty for others.
QByteArray viewCodec(const QString &language);

} // namespace disctool
