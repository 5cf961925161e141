#pragma once
// Reading one content file in one step, with the platform's failure when it cannot be read.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace platform {

// The whole file; throws "Cannot open file <displayPath>" when it is missing, a folder or
// unreadable. maxBytes guards against a file far larger than any content file can be.
QByteArray readFile(const QString &path, const QString &displayPath, qint64 maxBytes = 256 * 1024 * 1024);

// A picture (BMP and whatever Qt decodes, chosen by content); throws "Cannot open file" when
// the file cannot be read or does not decode. Pictures of absurd size are refused too.
QImage loadPicture(const QString &path, const QString &displayPath);

} // namespace platform
