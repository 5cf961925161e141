#pragma once
// Windows metafiles drawn with QPainter, for the logos: Qt reads no WMF or EMF. Both kinds
// are played record by record into a transparent picture of the metafile's natural size at
// 96 dots per inch: a placeable WMF from its bounding box and units per inch, a plain WMF from
// its window extent, an EMF from its frame (hundredths of a millimetre).
//
// Played: window and viewport origin and extent, pens, solid and hollow brushes, fonts, text
// colour and alignment, background mode, fill mode, save/restore of the drawing state, lines,
// rectangles, rounded rectangles, ellipses, polygons, polylines, poly-polygons, text, and
// device-independent bitmaps. Records outside that set are skipped, as the system does with
// records it cannot play; a file whose header is not a metafile's is refused.
#include <QByteArray>
#include <QImage>

namespace content {

bool isWmf(const QByteArray &data);
bool isEmf(const QByteArray &data);

// A null image when data is not a metafile of that kind or is cut short inside its header.
QImage playWmf(const QByteArray &data);
QImage playEmf(const QByteArray &data);

} // namespace content
