#pragma once
// Bitmaps of metafile records: device-independent bitmaps (a header with its colour table, and
// the bits) and a WMF's old device-dependent ones, decoded into premultiplied ARGB pictures
// whose rows run from the top whichever way the file stores them. A damaged header, bits cut
// short or a picture of more than kMaxBitmapPixels give a null picture.
#include <QByteArrayView>
#include <QImage>

namespace content::gdi {

struct Dib {
    QImage image;
    bool bottomUp = true;  // the file's rows ran from the bottom (source rectangles count from there)
    bool tooLarge = false; // refused for its size
};

// The header's size with its colour table (and bit-field masks): where a packed DIB's bits begin.
qsizetype dibInfoSize(QByteArrayView info, int usage = 0);

// usage: DIB_RGB_COLORS 0 (a table of colours) or DIB_PAL_COLORS 1 (indices into a palette);
// alpha: the fourth byte of 32-bit pixels is their premultiplied alpha (AlphaBlend).
Dib decodeDib(QByteArrayView info, QByteArrayView bits, int usage = 0, bool alpha = false);
Dib decodePackedDib(QByteArrayView packed, int usage = 0, bool alpha = false);

// A BITMAP16 of a WMF: 1-bit (0 black, 1 white), 8-bit (grey) or 24/32-bit pixels.
QImage decodeBitmap16(QByteArrayView data);

} // namespace content::gdi
