// The demo disc written into a folder, part by part, and checked for every file the pages name;
// the files' common forms (a file below the folder, a 24-bit BMP) for the parts' writers.
#include "demodisc.h"
#include "demo.h"
#include "content/manifest.h"
#include "content/disc.h"
#include "platform/base/failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

namespace demodisc {

void writeFile(const QString &disc, const QString &relPath, const QByteArray &bytes)
{
    const QString path = content::Disc(disc).path(relPath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw platform::Failure::cannotCreate(QDir::toNativeSeparators(path));
}

// A Windows device-independent bitmap of 24 bits per pixel, rows bottom-up and padded to
// four bytes, as every paint program of the time wrote it.
QByteArray bmpBytes(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const int w = rgb.width(), h = rgb.height();
    const int stride = (w * 3 + 3) & ~3;
    const quint32 dataSize = quint32(stride) * quint32(h);
    QByteArray out(54 + int(dataSize), '\0');
    uchar *p = reinterpret_cast<uchar *>(out.data());
    p[0] = 'B';
    p[1] = 'M';
    qToLittleEndian<quint32>(54 + dataSize, p + 2);
    qToLittleEndian<quint32>(54, p + 10);
    qToLittleEndian<quint32>(40, p + 14);
    qToLittleEndian<qint32>(w, p + 18);
    qToLittleEndian<qint32>(h, p + 22);
    qToLittleEndian<quint16>(1, p + 26);
    qToLittleEndian<quint16>(24, p + 28);
    qToLittleEndian<quint32>(dataSize, p + 34);
    qToLittleEndian<qint32>(3780, p + 38); // 96 dpi
    qToLittleEndian<qint32>(3780, p + 42);
    for (int y = 0; y < h; ++y) {
        const uchar *src = rgb.constScanLine(h - 1 - y);
        uchar *dst = p + 54 + y * stride;
        for (int x = 0; x < w; ++x) {
            dst[3 * x] = src[3 * x + 2];
            dst[3 * x + 1] = src[3 * x + 1];
            dst[3 * x + 2] = src[3 * x];
        }
    }
    return out;
}

void writeBmp(const QString &disc, const QString &relPath, const QImage &image)
{
    writeFile(disc, relPath, bmpBytes(image));
}

namespace {

// Every file the pages name must be on the disc; the folder stands for the volume root too,
// so the clip's path resolves below it as well.
QStringList missingFiles(const QString &disc)
{
    QStringList missing;
    for (const content::ManifestEntry &e : content::distinctFiles()) {
        if (!QFileInfo(content::Disc(disc).path(e.relPath)).isFile())
            missing << e.relPath;
    }
    return missing;
}

} // namespace

void writeDemoDisc(const QString &folder)
{
    const QString disc = QDir(folder).absolutePath();
    writePictures(disc);
    writeDocuments(disc);
    writeFairgroundTexts(disc);
    writeSound(disc);
    writeVideo(disc);
    writeCatalogues(disc);
    const QStringList missing = missingFiles(disc);
    if (!missing.isEmpty())
        throw platform::Failure(QStringLiteral("The demo disc lacks %1").arg(missing.join(QStringLiteral(", "))));
}

} // namespace demodisc
