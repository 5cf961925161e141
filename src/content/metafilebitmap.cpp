/*
 * Decodes the bitmap bytes of metafile records into premultiplied ARGB images whose first row is
 * the top one. readHeader reduces the header variants to one description, from which dibInfoSize
 * finds where the pixel bits begin and decodeDib chooses a route. Pictures over the pixel bound
 * are turned down before memory is taken for them; run-length data and bitmaps that hold a whole
 * image stream go through Qt's readers, and the other layouts are unpacked here. decodePackedDib
 * splits a block into header and bits first, while decodeBitmap16 reads the older layout on its
 * own. Failures come back as null images.
 */
#include "content/metafilebitmap.h"

#include "content/metafilecontext.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <bit>

namespace content::gdi {

namespace {

// A read past the end gives 0 instead of failing, so readHeader needs no length checks of its own.
// A block shorter than four bytes thus reports a header size of 0, which readHeader leaves
// invalid.
quint32 u32(QByteArrayView b, qsizetype at)
{
    return at >= 0 && at + 4 <= b.size() ? qFromLittleEndian<quint32>(b.data() + at) : 0;
}
quint16 u16(QByteArrayView b, qsizetype at)
{
    return at >= 0 && at + 2 <= b.size() ? qFromLittleEndian<quint16>(b.data() + at) : 0;
}

// The sixteen colours of the standard palette, for colour tables of palette indices.
constexpr QRgb kVga[16] = {0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080,
                           0xFF008080, 0xFFC0C0C0, 0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
                           0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};

struct Header {
    qint64 width = 0, height = 0;
    int bitCount = 0;
    quint32 compression = 0;
    qsizetype tableAt = 0; // where the colour table starts
    int colours = 0;
    int entrySize = 4;
    quint32 masks[4] = {0, 0, 0, 0};
    bool valid = false;
};

// An unsupported header size returns with tableAt still 0, so dibInfoSize answers 0 and
// decodePackedDib refuses the block.
Header readHeader(QByteArrayView info, int usage)
{
    Header h;
    const quint32 size = u32(info, 0);
    if (size == 12) {
        h.width = u16(info, 4);
        h.height = u16(info, 6);
        h.bitCount = u16(info, 10);
        h.tableAt = 12;
        h.entrySize = 3;
        h.colours = h.bitCount <= 8 ? 1 << h.bitCount : 0;
    } else if (size >= 40 && size <= 1024) {
        h.width = qint32(u32(info, 4));
        h.height = qint32(u32(info, 8));
        h.bitCount = u16(info, 14);
        h.compression = u32(info, 16);
        const quint32 used = u32(info, 32);
        h.tableAt = size;
        if (h.compression == 3 || h.compression == 6) {
            // Headers of 52 bytes or more hold the masks inside themselves; shorter ones have them
            // behind, before the colour table. With a 40-byte header and compression 3 the masks
            // sit at 40, 44 and 48 and the table moves to 52.
            const qsizetype at = size >= 52 ? 40 : size;
            for (int i = 0; i < (h.compression == 6 || size >= 56 ? 4 : 3); ++i)
                h.masks[i] = u32(info, at + 4 * i);
            if (size < 52)
                h.tableAt += h.compression == 6 ? 16 : 12;
        }
        // A count of 0 means the full table of the bit depth, 16 entries for 4 bits; a stated
        // count is capped at 256, the size of decodeDib's table.
        h.colours = used ? int(qMin<quint32>(used, 256)) : (h.bitCount <= 8 ? 1 << h.bitCount : 0);
    } else {
        return h;
    }
    if (usage == 1)
        h.entrySize = 2;
    // A negative height is valid and means rows from the top. Bit count 0 passes because an
    // embedded image stream states its own depth.
    h.valid = h.width > 0 && h.height != 0
              && (h.bitCount == 1 || h.bitCount == 4 || h.bitCount == 8 || h.bitCount == 16 || h.bitCount == 24
                  || h.bitCount == 32 || h.bitCount == 0);
    return h;
}

// Indices outside the table and entries cut off by the end of the data become opaque black, so
// decodeDib can fill its 256 entries whatever the file holds.
QRgb tableColour(QByteArrayView info, const Header &h, int index)
{
    if (index >= h.colours)
        return 0xFF000000;
    const qsizetype at = h.tableAt + qsizetype(index) * h.entrySize;
    if (h.entrySize == 2)
        return kVga[u16(info, at) % 16];
    if (at + 3 > info.size())
        return 0xFF000000;
    return qRgb(uchar(info[at + 2]), uchar(info[at + 1]), uchar(info[at]));
}

// A mask's value scaled to eight bits.
int channel(quint32 pixel, quint32 mask)
{
    if (!mask)
        return 0;
    // The zero mask has to be gone by now, since it would give a shift of 32. Mask 0x7C00 gives
    // shift 10 and max 31, so a field of 16 becomes 16 * 255 / 31 = 131.
    const int shift = std::countr_zero(mask);
    const quint32 max = mask >> shift;
    return int(((pixel & mask) >> shift) * 255 / max);
}

QImage embedded(QByteArrayView bits)
{
    QByteArray bytes(bits.data(), bits.size());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size comes from the stream's header, so an oversized picture is refused before its
    // pixels are decoded.
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > kMaxBitmapPixels)
        return {};
    return reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Run-length encoded bitmaps through Qt's BMP reader: a file header in front of the DIB.
QImage runLength(QByteArrayView info, QByteArrayView bits, const Header &h)
{
    // The file header takes 14 bytes. A 40-byte DIB header with 256 four-byte colours gives
    // infoSize 1064, so the bits start at 1078.
    const qsizetype infoSize = h.tableAt + qsizetype(h.colours) * h.entrySize;
    if (infoSize > info.size())
        return {};
    QByteArray file("BM");
    char head[12];
    qToLittleEndian<quint32>(quint32(14 + infoSize + bits.size()), head);
    qToLittleEndian<quint32>(0, head + 4);
    qToLittleEndian<quint32>(quint32(14 + infoSize), head + 8);
    file.append(head, 12);
    file.append(info.data(), infoSize);
    file.append(bits.data(), bits.size());
    return embedded(file).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

qsizetype dibInfoSize(QByteArrayView info, int usage)
{
    const Header h = readHeader(info, usage);
    return h.tableAt + qsizetype(h.colours) * h.entrySize;
}

Dib decodeDib(QByteArrayView info, QByteArrayView bits, int usage, bool alpha)
{
    Dib dib;
    const Header h = readHeader(info, usage);
    if (!h.valid)
        return dib;
    const qint64 rows = qAbs(h.height);
    dib.bottomUp = h.height > 0;
    if (h.width * rows > kMaxBitmapPixels) {
        dib.tooLarge = true;
        return dib;
    }
    if (h.compression == 4 || h.compression == 5) {
        dib.image = embedded(bits);
        dib.bottomUp = false;
        return dib;
    }
    if (h.compression == 1 || h.compression == 2) {
        dib.image = runLength(info, bits, h);
        return dib;
    }
    if (h.compression != 0 && h.compression != 3 && h.compression != 6)
        return dib;
    // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, which round up to 16 bytes.
    const qsizetype stride = ((h.width * h.bitCount + 31) / 32) * 4;
    if (h.bitCount == 0 || stride * rows > bits.size())
        return dib; // the bits are cut short
    QImage image(int(h.width), int(rows), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return dib;
    QRgb table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = tableColour(info, h, i);
    quint32 masks[4] = {h.masks[0], h.masks[1], h.masks[2], h.masks[3]};
    if (h.compression == 0 && h.bitCount == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    }
    for (qint64 r = 0; r < rows; ++r) {
        const uchar *in = reinterpret_cast<const uchar *>(bits.data()) + stride * r;
        QRgb *out = reinterpret_cast<QRgb *>(image.scanLine(int(dib.bottomUp ? rows - 1 - r : r)));
        for (qint64 x = 0; x < h.width; ++x) {
            switch (h.bitCount) {
            case 1: out[x] = table[(in[x >> 3] >> (7 - (x & 7))) & 1]; break;
            case 4: out[x] = table[(in[x >> 1] >> (x & 1 ? 0 : 4)) & 0x0F]; break;
            case 8: out[x] = table[in[x]]; break;
            case 16:
            case 32: {
                const quint32 v =
                    h.bitCount == 16 ? qFromLittleEndian<quint16>(in + 2 * x) : qFromLittleEndian<quint32>(in + 4 * x);
                // Read as little endian, such a pixel already has QRgb's layout. Without alpha its
                // fourth byte is replaced by 255, as a 0 there would make the pixel vanish.
                if (h.bitCount == 32 && h.compression == 0) {
                    out[x] = alpha ? qPremultiply(v) : (v | 0xFF000000);
                } else {
                    const int a = masks[3] && alpha ? channel(v, masks[3]) : 255;
                    out[x] = qPremultiply(qRgba(channel(v, masks[0]), channel(v, masks[1]), channel(v, masks[2]), a));
                }
                break;
            }
            case 24: out[x] = qRgb(in[3 * x + 2], in[3 * x + 1], in[3 * x]); break;
            }
        }
    }
    dib.image = image;
    return dib;
}

Dib decodePackedDib(QByteArrayView packed, int usage, bool alpha)
{
    const qsizetype infoSize = dibInfoSize(packed, usage);
    if (infoSize <= 0 || infoSize > packed.size())
        return {};
    return decodeDib(packed.first(infoSize), packed.sliced(infoSize), usage, alpha);
}

QImage decodeBitmap16(QByteArrayView data)
{
    const qint64 width = qint16(u16(data, 2)), height = qint16(u16(data, 4)), rowBytes = qint16(u16(data, 6));
    const int planes = data.size() > 8 ? uchar(data[8]) : 0, bitsPixel = data.size() > 9 ? uchar(data[9]) : 0;
    // The row length must hold width pixels, or the loop below would read beyond a row.
    if (width <= 0 || height <= 0 || planes != 1 || width * height > kMaxBitmapPixels
        || rowBytes * 8 < width * bitsPixel)
        return {};
    const QByteArrayView bits = data.sliced(qMin<qsizetype>(10, data.size()));
    if (rowBytes * height > bits.size() || !(bitsPixel == 1 || bitsPixel == 8 || bitsPixel == 24 || bitsPixel == 32))
        return {};
    QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    for (qint64 y = 0; y < height; ++y) {
        const uchar *in = reinterpret_cast<const uchar *>(bits.data()) + rowBytes * y;
        QRgb *out = reinterpret_cast<QRgb *>(image.scanLine(int(y)));
        for (qint64 x = 0; x < width; ++x) {
            switch (bitsPixel) {
            case 1: out[x] = (in[x >> 3] >> (7 - (x & 7))) & 1 ? 0xFFFFFFFF : 0xFF000000; break;
            case 8: out[x] = qRgb(in[x], in[x], in[x]); break;
            case 24: out[x] = qRgb(in[3 * x + 2], in[3 * x + 1], in[3 * x]); break;
            case 32: out[x] = qRgb(in[4 * x + 2], in[4 * x + 1], in[4 * x]); break;
            }
        }
    }
    return image;
}

} // namespace content::gdi
