#pragma once
// The metafile player's own fill of polygons: a scanline rasterizer whose cost is the number of
// rows each edge crosses plus the pixels it covers. QPainter's fill is not used for metafile
// geometry because its cost grows with the square of the crossings on a row: a zigzag polygon
// of 1,000 points across a 1000-pixel picture took it 12 s (60 s antialiased), and metafiles
// hold such shapes. Geometry is clipped to the picture (with a margin) before it is filled, so
// coordinates far outside it cost nothing but their points.
#include <QList>
#include <QPolygonF>
#include <QRect>
#include <QRegion>

#include <functional>
#include <vector>

namespace content::gdi {

// The parts of a row a primitive covers: coverage (0..255) of the pixels x0..x1-1.
struct CoverageRow {
    int y = 0;
    int x0 = 0;
    int x1 = 0;
    const quint8 *coverage = nullptr; // coverage[i] is pixel x0 + i
};
using RowSink = std::function<void(const CoverageRow &)>;

enum class FillRule { EvenOdd, NonZero };

// The part of the segment a-b inside the rectangle, as the interval t0..t1 of a + (b - a) t
// (Liang-Barsky); false when none of it is inside.
bool clipSegment(QPointF a, QPointF b, const QRectF &rect, double &t0, double &t1);

// Clips polygons (closed) to the rectangle, keeping their winding inside it; drops polygons
// with coordinates that are not finite.
QList<QPolygonF> clipPolygons(const QList<QPolygonF> &polygons, const QRectF &rect);
// Clips open polylines to the rectangle: each visible run becomes a polyline of its own.
QList<QPolygonF> clipPolylines(const QList<QPolygonF> &polylines, const QRectF &rect);

class Rasterizer {
public:
    // Fills within the rows and columns of bounds (the picture).
    explicit Rasterizer(QRect bounds) : m_bounds(bounds) {}

    // The work a fill of these (already clipped) polygons costs: rows crossed by each edge at
    // the number of samples a row it will take, and the pixels of the rows it spans.
    qint64 cost(const QList<QPolygonF> &polygons, bool antialias) const;
    // Fills the polygons, handing each covered row to sink in order from the top.
    void fill(const QList<QPolygonF> &polygons, FillRule rule, bool antialias, const RowSink &sink);
    // The pixels whose centres the polygons cover, as a region (the clip regions Windows makes
    // of paths and polygons).
    QRegion region(const QList<QPolygonF> &polygons, FillRule rule);

    // Antialiased fills sample a row this many times; a fill whose edges cross more than
    // kDenseCrossings samples is filled with one sample a row instead, as Windows fills all.
    static constexpr int kSamples = 4;
    static constexpr qint64 kDenseCrossings = 8'000'000;

private:
    struct Edge {
        double top, bottom; // top < bottom
        double x0, slope;   // x at top, dx/dy
        int dir;            // +1 downwards, -1 upwards
    };
    std::vector<Edge> edges(const QList<QPolygonF> &polygons) const;

    QRect m_bounds;
    std::vector<int> m_cover;  // one row: coverage carried from pixel to pixel
    std::vector<int> m_direct; // one row: coverage of single pixels
    std::vector<quint8> m_row;
};

} // namespace content::gdi
