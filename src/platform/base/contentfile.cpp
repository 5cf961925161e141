#include "platform/base/contentfile.h"

#include "platform/base/failure.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace platform {

namespace {
// Larger than any screen or print picture a disc can sensibly hold; stops a damaged header
// from asking for gigabytes.
constexpr qint64 kMaxPicturePixels = 8000LL * 8000LL;
}

QByteArray readFile(const QString &path, const QString &displayPath, qint64 maxBytes)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly) || file.size() > maxBytes)
        throw Failure::cannotOpen(displayPath);
    return file.readAll();
}

QImage loadPicture(const QString &path, const QString &displayPath)
{
    if (!QFileInfo(path).isFile())
        throw Failure::cannotOpen(displayPath);
    // The pages' pictures are bitmaps, which Qt reads itself. Asked for the format by content
    // first, Qt loads every picture plugin (and the JPEG library) to ask each of them, which a
    // start from an optical drive pays for before the title window shows; so a bitmap goes
    // straight to Qt's own reader, and anything else is told by its content.
    QImageReader bitmap(path, "bmp");
    bitmap.setAutoDetectImageFormat(false);
    const bool isBitmap = bitmap.canRead();
    QImageReader byContent(path);
    byContent.setDecideFormatFromContent(true);
    QImageReader &reader = isBitmap ? bitmap : byContent;
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPicturePixels)
        throw Failure::cannotOpen(displayPath);
    QImage image = reader.read();
    if (image.isNull())
        throw Failure::cannotOpen(displayPath);
    return image;
}

} // namespace platform
