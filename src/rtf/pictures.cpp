/*
 * Turns the picture data of an RTF document into image resources of a QTextDocument. A Picture
 * gathers type, measures and bytes through take() and appendHex(); PictureResources::add() then
 * has showPicture() make the image and its size, and stores it through addPicture(), or through
 * box() when there is no image. Metafiles also store their records under a second name, from which
 * they can be rendered again. What their rendering fell short of gathers in a property of the
 * document.
 */
#include "rtf/pictures.h"

#include "rtf/rtf.h"

#include "content/metafile.h"

#include "rtf/tokenizer.h"
#include "rtf/units.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>

namespace rtf {

namespace {

constexpr int kMaxPictureSide = 4000; // pixels
// Bounds the area where kMaxPictureSide bounds each side shown, so a long, narrow image may still
// be decoded.
constexpr qint64 kMaxPicturePixels = 4000LL * 4000LL;
constexpr int kMaxBoxBitmap = 256;

QImage decodeImage(const QByteArray &bytes, const char *format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The size is asked for before any pixel is decoded, so an oversized image is turned down
    // without allocating it. An image whose size the reader cannot tell is turned down too.
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > kMaxPicturePixels)
        return {};
    return reader.read();
}

// The caller makes sure that four bytes lie at the offset. The casts to uchar keep bytes from 0x80
// up from being sign-extended into the higher ones.
quint32 le32(QByteArrayView bytes, qsizetype at)
{
    return quint32(uchar(bytes[at])) | quint32(uchar(bytes[at + 1])) << 8 | quint32(uchar(bytes[at + 2])) << 16
           | quint32(uchar(bytes[at + 3])) << 24;
}

// A device-independent bitmap is a BMP file without its 14-byte file header.
QImage decodeDib(const QByteArray &dib)
{
    const quint32 offset = dibPixelOffset(dib);
    if (offset == 0)
        return {};
    QByteArray file("BM");
    // The header is "BM" and three little-endian 32-bit values: file size, a reserved zero and the
    // offset of the pixels, 2 + 3 * 4 = 14 bytes.
    const quint32 total = quint32(dib.size()) + 14;
    for (quint32 v : {total, 0u, offset})
        for (int k = 0; k < 4; ++k)
            file.append(char((v >> (8 * k)) & 0xFF));
    file.append(dib);
    return decodeImage(file, "BMP");
}

QImage boxImage(QSize size)
{
    QImage box(size, QImage::Format_RGB32);
    box.fill(Qt::white);
    QPainter painter(&box);
    painter.setPen(QColor(160, 160, 160));
    // A one-pixel outline reaches one pixel beyond the given width and height, so 1 is taken off
    // to keep the right and lower edges inside.
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return box;
}

} // namespace

void Picture::take(W control, int param)
{
    // Negative values become 0, which pictureSize() treats as not given for goals and metafile
    // measures.
    param = std::clamp(param, 0, 1 << 20);
    switch (control) {
    case W::Pngblip: type = Png; break;
    case W::Jpegblip: type = Jpeg; break;
    case W::Dibitmap: type = Dib; break;
    case W::Wbitmap: type = Bitmap; break;
    case W::Emfblip: type = Emf; break;
    case W::Wmetafile: type = Wmf; break;
    case W::OtherPicture: type = OtherMetafile; break;
    case W::Picw: w = param; break;
    case W::Pich: h = param; break;
    case W::Picwgoal: wGoal = std::min(param, kMaxTwips); break;
    case W::Pichgoal: hGoal = std::min(param, kMaxTwips); break;
    // Percent, never below 1, so a scale of 0 cannot wipe out the side.
    case W::Picscalex: scaleX = std::clamp(param, 1, 1000); break;
    case W::Picscaley: scaleY = std::clamp(param, 1, 1000); break;
    default: break;
    }
}

void Picture::appendHex(QByteArrayView text)
{
    for (char c : text) {
        const int nibble = hexDigitValue(c);
        if (nibble < 0)
            continue;
        // The pending digit lives in the picture, not in this call, so a byte may be split between
        // two pieces of text: "4" and then "A" still give 0x4A. Characters that are no hex digit
        // are skipped without disturbing it.
        if (highNibble < 0) {
            highNibble = nibble;
        } else {
            data.append(char(highNibble * 16 + nibble));
            highNibble = -1;
        }
    }
}

quint32 dibPixelOffset(QByteArrayView dib)
{
    // The fields read below reach up to byte 35, so a full 40-byte header is required. 0 stands
    // for a header that cannot be used.
    if (dib.size() < 40)
        return 0;
    const quint32 headerSize = le32(dib, 0);
    const int bitCount = uchar(dib[14]) | uchar(dib[15]) << 8;
    const quint32 compression = le32(dib, 16);
    const quint32 used = le32(dib, 32);
    if (headerSize < 12 || headerSize > quint32(dib.size()) || bitCount > 32 || used > 256)
        return 0;
    // Without a stated count a palette is full for its depth: 8 bits give 256 entries, so the
    // pixels start at 14 + 40 + 256 * 4 = 1078. At 24 bits with none stated there is no palette
    // and they start at 54.
    const quint32 palette = used ? used : (bitCount <= 8 ? 1u << bitCount : 0u);
    // Bit-field masks follow a plain 40-byte header; later headers hold them inside.
    return 14 + headerSize + palette * 4 + (compression == 3 && headerSize == 40 ? 12 : 0);
}

QImage decodePicture(const Picture &picture)
{
    switch (picture.type) {
    case Picture::Png: return decodeImage(picture.data, "PNG");
    case Picture::Jpeg: return decodeImage(picture.data, "JPEG");
    case Picture::Dib: return decodeDib(picture.data);
    case Picture::Wmf: return content::playWmf(picture.data);
    case Picture::Emf: return content::playEmf(picture.data);
    default: return {};
    }
}

ShownPicture showPicture(const Picture &picture)
{
    ShownPicture shown;
    // The declared type is not enough; the bytes must also look like that kind of metafile before
    // they are played.
    const bool wmf = picture.type == Picture::Wmf && content::isWmf(picture.data);
    const bool emf = picture.type == Picture::Emf && content::isEmf(picture.data);
    if (!wmf && !emf) {
        // A picture that calls itself a metafile gets here without having passed either check. Its
        // image stays null, and add() puts a box in its place.
        if (!picture.isMetafile())
            shown.image = decodePicture(picture);
        shown.size = pictureSize(picture, shown.image.size());
        return shown;
    }
    // A metafile is drawn at the size it is shown at, not scaled from its natural size.
    const content::Metafile metafile(picture.data);
    shown.size = pictureSize(picture, metafile.naturalSize());
    if (metafile.isValid())
        shown.image = metafile.render(
            QSize(qRound(shown.size.width()), qRound(shown.size.height())).expandedTo(QSize(1, 1)), &shown.report);
    return shown;
}

namespace {

const char kShortfalls[] = "rtfPictureShortfalls";

} // namespace

QString addPicture(QTextDocument *doc, int number, const Picture &picture, const ShownPicture &shown)
{
    const bool metafile = picture.isMetafile() && !shown.image.isNull();
    // The prefix is what isMetafileName() tests, so the two must change together. A metafile
    // without an image does not get it.
    const QString name = (metafile ? QStringLiteral("rtf-metafile-%1") : QStringLiteral("rtf-picture-%1")).arg(number);
    doc->addResource(QTextDocument::ImageResource, QUrl(name), shown.image);
    if (metafile)
        doc->addResource(QTextDocument::UserResource, QUrl(metafileRecordsName(name)), picture.data);
    if (!shown.report.whole()) {
        QStringList all = doc->property(kShortfalls).toStringList();
        // Several pictures can fall short for the same reason; each is kept once per document, in
        // the order first met.
        for (const QString &reason : shown.report.shortfalls)
            if (!all.contains(reason))
                all << reason;
        doc->setProperty(kShortfalls, all);
    }
    return name;
}

bool isMetafileName(const QString &name) { return name.startsWith(QLatin1String("rtf-metafile-")); }

QString metafileRecordsName(const QString &name) { return name + QStringLiteral("-records"); }

QStringList pictureShortfalls(const QTextDocument *doc) { return doc->property(kShortfalls).toStringList(); }

QSizeF pictureSize(const Picture &p, QSize decoded)
{
    double width = 0;
    double height = 0;
    // The goal size wins when both sides are given, then a metafile's own measures, then the
    // decoded pixels. Failing all these, w and h are taken as pixels.
    if (p.wGoal > 0 && p.hGoal > 0) {
        width = twipsToPixels(p.wGoal);
        height = twipsToPixels(p.hGoal);
    } else if (p.isMetafile() && p.w > 0 && p.h > 0) {
        // 2540 of them make an inch, shown as 96 pixels.
        width = p.w * 96.0 / 2540.0; // hundredths of a millimetre
        height = p.h * 96.0 / 2540.0;
    } else if (!decoded.isEmpty()) {
        width = decoded.width();
        height = decoded.height();
    } else {
        width = p.w;
        height = p.h;
    }
    // The scales are percentages: 200 pixels at 50 become 100. The lower bound of 1 keeps a
    // picture without any measures from having an empty size.
    width = std::clamp(width * p.scaleX / 100.0, 1.0, double(kMaxPictureSide));
    height = std::clamp(height * p.scaleY / 100.0, 1.0, double(kMaxPictureSide));
    return {width, height};
}

QString PictureResources::add(const Picture &picture, QSizeF *shown)
{
    const ShownPicture picked = showPicture(picture);
    *shown = picked.size;
    // The size is handed back in either case. Only pictures with an image use up a number; boxes
    // are named by their size.
    if (picked.image.isNull())
        return box(*shown);
    return addPicture(m_doc, ++m_count, picture, picked);
}

// Pictures we can neither decode nor play keep their place as an empty box. The box is drawn
// at the picture's size from a bitmap of at most kMaxBoxBitmap pixels a side.
QString PictureResources::box(QSizeF shown)
{
    // Only the bitmap is limited: a picture of 500 x 100 gets one of 256 x 100, while the size the
    // caller received stays 500 x 100.
    const QSize size = shown.toSize().boundedTo(QSize(kMaxBoxBitmap, kMaxBoxBitmap)).expandedTo(QSize(1, 1));
    // Width in the upper half and height in the lower make one key per bitmap size, so pictures
    // needing the same box share one resource.
    const quint64 key = quint64(size.width()) << 32 | quint64(size.height());
    QString name = m_boxes.value(key);
    if (!name.isEmpty())
        return name;
    name = QStringLiteral("rtf-box-%1x%2").arg(size.width()).arg(size.height());
    m_doc->addResource(QTextDocument::ImageResource, QUrl(name), boxImage(size));
    m_boxes.insert(key, name);
    return name;
}

} // namespace rtf
