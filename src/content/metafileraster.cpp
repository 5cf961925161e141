/*
 * Fills polygons by sweeping down the picture row by row and handing each touched row's coverage,
 * 0 to 255 a pixel, to a callback. The closed edges of the polygons are trimmed to the picture's
 * rows and sorted by their top; the sweep keeps a list of the edges that cross the current sample
 * line, sorts them by x and turns the winding between them into spans. The spans gather in row
 * buffers that belong to the rasterizer, so a callback must use its row before it returns and must
 * not start another fill on the same object. A region is made by the same sweep without
 * antialiasing, and a cost estimate lets a caller weigh a fill beforehand. The free functions cut
 * polygons and polylines to a rectangle first, working on the geometry alone.
 */
#include "content/metafileraster.h"

#include <algorithm>
#include <cmath>

namespace content::gdi {

namespace {

bool finite(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

// Crossings further left or right than this are all outside the picture alike; holding them
// there keeps every crossing a finite number that sorts and converts.
constexpr double kFarAway = 1e12;

// One side of the clip rectangle: inside(p) and where the segment a-b crosses it.
struct Side {
    int axis; // 0: x, 1: y
    double value;
    bool keepBelow; // inside when the coordinate is <= value
    bool inside(QPointF p) const
    {
        const double c = axis ? p.y() : p.x();
        return keepBelow ? c <= value : c >= value;
    }
    // Needs a and b on different sides of the line, which also keeps cb - ca from being zero. With
    // value 10, a at x 4 and b at x 16, t is 6 / 12 = 0.5.
    QPointF cross(QPointF a, QPointF b) const
    {
        const double ca = axis ? a.y() : a.x(), cb = axis ? b.y() : b.x();
        const double t = (value - ca) / (cb - ca);
        const QPointF p = a + (b - a) * t;
        // The clipped coordinate is set to value itself rather than to the rounded product, so
        // that the new point passes inside() for this side.
        return axis ? QPointF(p.x(), value) : QPointF(value, p.y());
    }
};

// Sutherland-Hodgman against one side; the edges it adds run along the side, which keeps the
// winding of every point inside the rectangle.
QPolygonF clipSide(const QPolygonF &in, const Side &side)
{
    QPolygonF out;
    if (in.isEmpty())
        return out;
    out.reserve(in.size() + 4);
    // Starting from the last point takes in the closing edge, so the polygon need not repeat its
    // first point.
    QPointF prev = in.last();
    bool prevIn = side.inside(prev);
    for (const QPointF &p : in) {
        const bool pIn = side.inside(p);
        if (pIn != prevIn)
            out << side.cross(prev, p);
        if (pIn)
            out << p;
        prev = p;
        prevIn = pIn;
    }
    return out;
}

} // namespace

// Liang-Barsky: each side of the rectangle narrows the range t0..t1 of the segment that lies
// inside. The caller sets the range first, 0 and 1 for the whole segment, and must ignore it when
// the result is false, as it may be half narrowed. For a = (-5, 5), b = (15, 5) and a rectangle
// from 0 to 10, the left side gives t0 = 5 / 20 = 0.25 and the right side t1 = 15 / 20 = 0.75.
bool clipSegment(QPointF a, QPointF b, const QRectF &rect, double &t0, double &t1)
{
    const QPointF d = b - a;
    const double p[] = {-d.x(), d.x(), -d.y(), d.y()};
    const double q[] = {a.x() - rect.left(), rect.right() - a.x(), a.y() - rect.top(), rect.bottom() - a.y()};
    for (int k = 0; k < 4; ++k) {
        // The segment runs parallel to this side, or has no length: there is no crossing to divide
        // for, and it is either wholly beyond the side or not limited by it.
        if (p[k] == 0) {
            if (q[k] < 0)
                return false;
        } else {
            const double t = q[k] / p[k];
            if (p[k] < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
        }
    }
    return t0 <= t1;
}

QList<QPolygonF> clipPolygons(const QList<QPolygonF> &polygons, const QRectF &rect)
{
    const Side sides[] = {
        {0, rect.left(), false}, {0, rect.right(), true}, {1, rect.top(), false}, {1, rect.bottom(), true}};
    QList<QPolygonF> out;
    for (const QPolygonF &polygon : polygons) {
        // One infinite or NaN coordinate drops the whole polygon, since a crossing worked out from
        // it would be meaningless.
        if (polygon.size() < 3 || !std::all_of(polygon.begin(), polygon.end(), finite))
            continue;
        const QRectF box = polygon.boundingRect();
        if (box.right() < rect.left() || box.left() > rect.right() || box.bottom() < rect.top()
            || box.top() > rect.bottom())
            continue; // winds nothing inside the rectangle
        if (rect.contains(box)) {
            out << polygon;
            continue;
        }
        QPolygonF clipped = polygon;
        for (const Side &side : sides)
            clipped = clipSide(clipped, side);
        // Clipping can leave nothing of a polygon whose bounding box overlaps the rectangle but
        // whose area passes by a corner.
        if (clipped.size() >= 3)
            out << clipped;
    }
    return out;
}

// Cuts each line into the runs that lie inside, so one line may give several. In a rectangle from
// 0 to 10, the line (-5, 5), (5, 5), (5, 15) gives the single run (0, 5), (5, 5), (5, 10). No run
// follows the rectangle's side, unlike in clipPolygons, because a stroke there would be visible.
QList<QPolygonF> clipPolylines(const QList<QPolygonF> &polylines, const QRectF &rect)
{
    QList<QPolygonF> out;
    for (const QPolygonF &line : polylines) {
        if (!std::all_of(line.begin(), line.end(), finite))
            continue;
        // A lone point has no segment for the loop below, so it is tested by itself and kept as a
        // line of one point.
        if (line.size() == 1) {
            if (rect.contains(line.first()))
                out << line;
            continue;
        }
        QPolygonF run;
        for (qsizetype i = 1; i < line.size(); ++i) {
            const QPointF a = line.at(i - 1), d = line.at(i) - a;
            double t0 = 0, t1 = 1;
            if (!clipSegment(a, line.at(i), rect, t0, t1)) {
                if (!run.isEmpty())
                    out << run;
                run.clear();
                continue;
            }
            const QPointF from = a + d * t0, to = a + d * t1;
            // A start cut by the rectangle does not join the run before it, so that run is
            // finished and a new one begins at the entry point.
            if (run.isEmpty() || t0 > 0) {
                if (!run.isEmpty())
                    out << run;
                run = QPolygonF{from};
            }
            run << to;
            // The segment leaves the rectangle before its end; what comes back in later must start
            // a run of its own.
            if (t1 < 1) {
                out << run;
                run.clear();
            }
        }
        if (!run.isEmpty())
            out << run;
    }
    return out;
}

// Turns the polygons' sides, the closing one included, into downward edges with the direction they
// were drawn in kept as +1 or -1 for the winding. The sort by top lets fill take them up with one
// index that only moves forward.
std::vector<Rasterizer::Edge> Rasterizer::edges(const QList<QPolygonF> &polygons) const
{
    std::vector<Edge> out;
    qsizetype n = 0;
    for (const QPolygonF &p : polygons)
        n += p.size();
    out.reserve(n);
    const double top = m_bounds.top(), bottom = m_bounds.top() + m_bounds.height();
    for (const QPolygonF &polygon : polygons) {
        const qsizetype count = polygon.size();
        for (qsizetype i = 0; i < count && count >= 2; ++i) {
            const QPointF a = polygon.at(i), b = polygon.at((i + 1) % count);
            // A horizontal side never crosses a sample line, and its slope would divide by zero.
            if (a.y() == b.y())
                continue;
            const bool down = b.y() > a.y();
            const QPointF t = down ? a : b, u = down ? b : a;
            // A NaN makes both comparisons false, so the finite tests are needed as well.
            if (u.y() <= top || t.y() >= bottom || !finite(t) || !finite(u))
                continue;
            const double slope = (u.x() - t.x()) / (u.y() - t.y());
            if (!std::isfinite(slope))
                continue; // a run sideways along one row: it crosses no sample
            // Only the rows of the picture are filled: an edge is trimmed to them, so that
            // whatever its ends, its rows and crossings stay within the picture's.
            const double from = std::max(t.y(), top), to = std::min(u.y(), bottom);
            // The x where the trimmed edge begins: a side from (0, -10) with slope 2 enters a
            // picture whose top is 0 at x = 20.
            const double x0 = std::clamp(t.x() + (from - t.y()) * slope, -kFarAway, kFarAway);
            out.push_back({from, to, x0, slope, down ? 1 : -1});
        }
    }
    std::sort(out.begin(), out.end(), [](const Edge &a, const Edge &b) { return a.top < b.top; });
    return out;
}

// Estimates a fill's work as its edge crossings times the samples a row, plus the area of the
// bounding box within the picture. It allocates nothing and does not sort, so it is cheap beside
// the fill itself.
qint64 Rasterizer::cost(const QList<QPolygonF> &polygons, bool antialias) const
{
    const double top = m_bounds.top(), bottom = m_bounds.top() + m_bounds.height();
    qint64 crossings = 0;
    double minY = bottom, maxY = top, minX = m_bounds.right(), maxX = m_bounds.left();
    for (const QPolygonF &polygon : polygons) {
        const qsizetype count = polygon.size();
        for (qsizetype i = 0; i < count; ++i) {
            const QPointF a = polygon.at(i), b = polygon.at((i + 1) % count);
            if (!finite(a) || !finite(b))
                continue;
            const double t = std::clamp(std::min(a.y(), b.y()), top, bottom);
            const double u = std::clamp(std::max(a.y(), b.y()), top, bottom);
            // About one crossing for each row the side spans, and at least one: from y 2.5 to 6 it
            // counts 3 + 1 = 4.
            crossings += qint64(u - t) + 1;
            minY = std::min(minY, t);
            maxY = std::max(maxY, u);
            minX = std::min(minX, a.x());
            maxX = std::max(maxX, a.x());
        }
    }
    const qint64 samples = antialias && crossings * kSamples <= kDenseCrossings ? kSamples : 1;
    // QRect::right() is the last column inside, so the end of the picture is one further.
    const double width = std::clamp(maxX, double(m_bounds.left()), double(m_bounds.right() + 1))
                         - std::clamp(minX, double(m_bounds.left()), double(m_bounds.right() + 1));
    return crossings * samples + qint64(std::max(0.0, maxY - minY) + 1) * qint64(width + 2);
}

void Rasterizer::fill(const QList<QPolygonF> &polygons, FillRule rule, bool antialias, const RowSink &sink)
{
    std::vector<Edge> all = edges(polygons);
    if (all.empty())
        return;
    qint64 crossings = 0;
    double lowest = all.front().bottom;
    for (const Edge &e : all) {
        crossings += qint64(e.bottom - e.top) + 1;
        lowest = std::max(lowest, e.bottom);
    }
    // A shape with very many crossings gets one sample a row instead of kSamples, which gives up
    // smooth edges to limit the work. cost applies the same threshold, so the two need to change
    // together.
    const int samples = antialias && crossings * kSamples <= kDenseCrossings ? kSamples : 1;
    const int width = m_bounds.width();
    const int left = m_bounds.left();
    // The cells past the picture's width take the closing step of a span that reaches the right
    // edge, at index width.
    m_cover.assign(size_t(width) + 2, 0);
    m_direct.assign(size_t(width) + 2, 0);
    m_row.assign(size_t(width) + 1, 0);
    const int firstRow = std::max(m_bounds.top(), int(std::floor(all.front().top)));
    const int endRow = std::min(m_bounds.top() + m_bounds.height(), int(std::ceil(lowest)) + 1);
    // The samples of a fully covered pixel add up to about 256, which is clamped to 255 when the
    // row is made.
    const int weight = 256 / samples;

    struct Crossing {
        double x;
        int dir;
        size_t edge;
    };
    std::vector<Crossing> active;
    size_t next = 0;
    int minX = width, maxX = -1;

    // Records a span without visiting its inner pixels: m_cover holds steps that are summed from
    // left to right later, m_direct the partly covered end pixels. With four samples the weight is
    // 64, and a span from 2.25 to 5.5 adds 48 to m_direct[2], steps of +64 at 3 and -64 at 5 to
    // m_cover, and 32 to m_direct[5].
    auto addSpan = [&](double xa, double xb) {
        xa = std::clamp(xa - left, 0.0, double(width));
        xb = std::clamp(xb - left, 0.0, double(width));
        if (samples == 1) {
            // With one sample a pixel counts when its centre is at or after xa and before xb, so
            // spans that meet do not both take it. From 1.2 to 3.5 gives ia = 1 and ib = 3, pixels
            // 1 and 2.
            const int ia = int(std::ceil(xa - 0.5)), ib = int(std::ceil(xb - 0.5));
            if (ib <= ia)
                return;
            m_cover[size_t(ia)] += 256;
            m_cover[size_t(ib)] -= 256;
            minX = std::min(minX, ia);
            maxX = std::max(maxX, ib - 1);
            return;
        }
        if (xb <= xa)
            return;
        const int ia = int(xa), ib = int(xb);
        if (ia == ib) {
            m_direct[size_t(ia)] += int(std::lround(weight * (xb - xa)));
        } else {
            m_direct[size_t(ia)] += int(std::lround(weight * (ia + 1 - xa)));
            m_cover[size_t(ia) + 1] += weight;
            m_cover[size_t(ib)] -= weight;
            if (ib < width)
                m_direct[size_t(ib)] += int(std::lround(weight * (xb - ib)));
        }
        minX = std::min(minX, ia);
        maxX = std::max(maxX, std::min(ib, width - 1));
    };

    for (int y = firstRow; y < endRow; ++y) {
        for (int s = 0; s < samples; ++s) {
            const double sy = y + (s + 0.5) / samples;
            // An edge counts from its top up to but not including its bottom, so a vertex lying on
            // a sample line where one edge passes into the next is crossed once. Edges that begin
            // and end between two samples are skipped for good.
            while (next < all.size() && all[next].top <= sy) {
                if (all[next].bottom > sy)
                    active.push_back({0, all[next].dir, next});
                ++next;
            }
            std::erase_if(active, [&](const Crossing &c) { return all[c.edge].bottom <= sy; });
            // Each x is worked out afresh from the edge's start, so rounding errors do not build
            // up down a long edge.
            for (Crossing &c : active)
                c.x = std::clamp(all[c.edge].x0 + (sy - all[c.edge].top) * all[c.edge].slope, -kFarAway, kFarAway);
            // The order changes little from one sample to the next: insertion sort, unless the
            // edges cross each other so often that a full sort is cheaper.
            qint64 moves = 0;
            const qint64 allowed = 4 * qint64(active.size()) + 64;
            for (size_t i = 1; i < active.size() && moves <= allowed; ++i) {
                Crossing c = active[i];
                size_t j = i;
                while (j > 0 && active[j - 1].x > c.x && ++moves <= allowed) {
                    active[j] = active[j - 1];
                    --j;
                }
                // The crossing in hand is put back even when the allowance ran out, so the full
                // sort below still finds them all.
                active[j] = c;
            }
            if (moves > allowed)
                std::sort(active.begin(), active.end(), [](const Crossing &a, const Crossing &b) { return a.x < b.x; });
            int winding = 0;
            double start = 0;
            for (const Crossing &c : active) {
                // Inside two nested squares drawn the same way, the winding goes 1, 2, 1, 0 under
                // NonZero and gives one span; under EvenOdd the count goes 1, 2, 3, 4 and its
                // parity leaves the inner square empty.
                const bool was = rule == FillRule::EvenOdd ? (winding & 1) : winding != 0;
                winding += rule == FillRule::EvenOdd ? 1 : c.dir;
                const bool is = rule == FillRule::EvenOdd ? (winding & 1) : winding != 0;
                if (!was && is)
                    start = c.x;
                else if (was && !is)
                    addSpan(start, c.x);
            }
        }
        // Rows without a span are not sent to the sink. The loop clears the cells as it reads
        // them, over the touched range alone, so that the next row starts from zero.
        if (maxX >= minX) {
            int running = 0;
            for (int x = minX; x <= maxX; ++x) {
                running += m_cover[size_t(x)];
                m_row[size_t(x - minX)] = quint8(std::clamp(running + m_direct[size_t(x)], 0, 255));
                m_cover[size_t(x)] = 0;
                m_direct[size_t(x)] = 0;
            }
            // A span's closing step may lie one cell past the last touched pixel, where the loop
            // does not reach; left there, it would darken a later row.
            m_cover[size_t(maxX) + 1] = 0;
            sink({y, left + minX, left + maxX + 1, m_row.data()});
        }
        minX = width;
        maxX = -1;
        if (active.empty() && next >= all.size())
            break;
    }
}

// Makes a region of the pixels whose centres are inside. With antialiasing off the coverage is
// either 0 or 255, so the threshold of 128 simply tells the two apart.
QRegion Rasterizer::region(const QList<QPolygonF> &polygons, FillRule rule)
{
    std::vector<QRect> rects;
    fill(polygons, rule, false, [&](const CoverageRow &row) {
        for (int i = 0, n = row.x1 - row.x0; i < n;) {
            while (i < n && row.coverage[i] < 128)
                ++i;
            const int from = i;
            while (i < n && row.coverage[i] >= 128)
                ++i;
            // The runs come out by row and then from left to right, one row high and without
            // overlap, which is the order QRegion::setRects requires.
            if (i > from)
                rects.push_back(QRect(row.x0 + from, row.y, i - from, 1));
        }
    });
    QRegion out;
    if (!rects.empty())
        out.setRects(rects.data(), int(rects.size()));
    return out;
}

} // namespace content::gdi
