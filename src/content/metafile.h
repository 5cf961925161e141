#pragma once
// Windows metafiles (WMF and EMF) drawn by the catalogue's own player: Qt reads neither. Logos
// and the pictures of RTF documents (\wmetafile, \emfblip) both come here.
//
// A metafile is played record by record straight onto a picture of the size it is shown at:
// its frame (a placeable WMF's bounding box, a plain WMF's first window, an EMF's frame) is
// mapped onto the whole picture as a vector transform, so it is sharp at any size. The
// records a player meets in documents written by Windows programs are drawn (shapes, lines,
// curves, paths, text, bitmaps with raster operations, gradients, regions and clipping, the
// mapping modes, world transforms and saved states; in an EMF with EMF+ comments, the GDI
// records beside them); the others are skipped one by one, never the whole picture. A file
// whose header is not a metafile's, or whose frame has no size, is refused.
//
// Drawing takes time in proportion to the file's size and bounded memory, whatever the file
// holds: past a bound (work, objects alive, saved states, path points, clip regions, bitmap
// size) the player draws as far as the bounds allow, and the report names what stopped it.
#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QStringList>

class QPainter;

namespace content {

bool isWmf(const QByteArray &data);
bool isEmf(const QByteArray &data);

// What playing a metafile met.
struct MetafileReport {
    // The bounds it went past, in words for the organiser reading `disctool check`; empty when
    // it was drawn whole.
    QStringList shortfalls;
    bool whole() const { return shortfalls.isEmpty(); }
};

class Metafile {
public:
    explicit Metafile(const QByteArray &data);

    bool isValid() const { return m_kind != Kind::None; }
    // Its size in pixels at 96 dots per inch.
    QSize naturalSize() const { return m_natural; }

    // The picture drawn onto a transparent image of size pixels (at most kMaxPixels), its frame
    // stretched over the whole image; null when the file is no metafile or size is empty.
    QImage render(QSize size, MetafileReport *report = nullptr) const;
    // The picture drawn onto the painter's device over target (in the painter's coordinates),
    // at the device's own resolution.
    void draw(QPainter &painter, const QRectF &target) const;

    static constexpr qint64 kMaxPixels = 4096LL * 4096LL;

private:
    enum class Kind { None, Wmf, Emf };
    Kind m_kind = Kind::None;
    QByteArray m_data;
    QRectF m_frame;      // in the metafile's device units
    QSizeF m_unitsPerMm; // of its device
    QSize m_natural;
};

// The metafile at its natural size; null when the data is not a metafile of that kind or its
// frame has no size.
QImage playWmf(const QByteArray &data, MetafileReport *report = nullptr);
QImage playEmf(const QByteArray &data, MetafileReport *report = nullptr);

} // namespace content
