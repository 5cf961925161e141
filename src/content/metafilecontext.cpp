/*
 * Keeps the drawing state of a metafile player and carries out its drawing calls on one QImage.
 * Shapes are mapped from logical to target coordinates and reach shape(), which adds them to the
 * path being recorded or fills and strokes them. Fills are cut to the picture, rasterised into
 * rows of coverage and composited with a Paint inside the clip; thin lines, text and plain bitmap
 * copies go through a QPainter on the same pixels. A generation number on the clip tells the
 * cached spans and the painter when to refresh. Work is charged to one budget, and once that is
 * spent further charges are refused.
 */
#include "content/metafilecontext.h"

#include "content/metafilebitmap.h"
#include "content/metafiletext.h"

#include <QFontMetricsF>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace content::gdi {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Logical units a millimetre of the metric mapping modes (MM_LOMETRIC .. MM_TWIPS).
double unitsPerMm(int mode)
{
    // Zero means the mode is not metric, and pageTransform then looks at the other modes. Mode 3
    // has 100 units a millimetre, so on a device of 10 units a millimetre one logical unit becomes
    // 0.1 device units.
    switch (mode) {
    case 2: return 10;
    case 3: return 100;
    case 4: return 100 / 25.4;
    case 5: return 1000 / 25.4;
    case 6: return 1440 / 25.4;
    default: return 0;
    }
}

bool finite(const QTransform &t)
{
    for (double v : {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()})
        if (!std::isfinite(v))
            return false;
    return true;
}

// The bitwise ternary raster operation whose index (the operation's middle byte) is code, on
// pattern, source and destination colours.
quint32 rop3(quint8 code, quint32 p, quint32 s, quint32 d)
{
    // Bit i of code is the result for one combination of inputs: 4 stands for the pattern bit, 2
    // for the source and 1 for the destination. Code 0xF0 has bits 4 to 7 set and so returns the
    // pattern; 0xCC has bits 2, 3, 6 and 7 and returns the source. The last mask removes the top
    // byte, which the complements fill with ones.
    quint32 out = 0;
    for (int i = 0; i < 8; ++i)
        if (code & (1 << i))
            out |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    return out & 0xFFFFFF;
}

// A binary raster operation of pens and brushes (R2_BLACK 1 .. R2_WHITE 16) as a ternary one
// with the pen or brush as the pattern.
quint8 rop2AsRop3(int rop2)
{
    // The two-operand table has bit p * 2 + d, and the source bit of i is ignored, so each entry
    // is written twice. Operation 13 gives table 12, bits 2 and 3, which becomes 0xF0, the pattern
    // itself; operation 6 gives table 5 and becomes 0x55, the inverted destination.
    const int table = rop2 - 1;
    quint8 code = 0;
    for (int i = 0; i < 8; ++i) {
        const int p = (i & 4) ? 1 : 0, d = i & 1;
        if ((table >> (p * 2 + d)) & 1)
            code |= quint8(1 << i);
    }
    return code;
}

// x * a / 255 on each channel of a premultiplied pixel.
inline quint32 byteMul(quint32 x, quint32 a)
{
    // Two channels are multiplied in one go, red with blue and then alpha with green, 16 bits
    // apart so that they do not run into each other. Adding the high byte and 0x80 before the
    // shift divides by 255 with rounding: 255 * 255 is 0xFE01, plus 0xFE plus 0x80 is 0xFF7F,
    // which gives 255 again.
    quint32 t = (x & 0xFF00FF) * a;
    t = (t + ((t >> 8) & 0xFF00FF) + 0x800080) >> 8;
    t &= 0xFF00FF;
    x = ((x >> 8) & 0xFF00FF) * a;
    x = x + ((x >> 8) & 0xFF00FF) + 0x800080;
    x &= 0xFF00FF00;
    return x | t;
}

// The destination as a raster operation sees it: the page under the picture is white paper.
inline quint32 paperRgb(QRgb d) { return qAlpha(d) < 128 ? 0xFFFFFF : qUnpremultiply(d) & 0xFFFFFF; }

inline void putRop(QRgb &d, quint32 result)
{
    // Apart from this case the pixel becomes fully opaque, because a raster operation yields a
    // colour without coverage.
    if (qAlpha(d) < 128 && result == 0xFFFFFF)
        return; // white on the white paper: the picture stays transparent there
    d = 0xFF000000 | result;
}

// The six hatches of Windows, 8 x 8 pixels, a row a byte from the top, high bit on the left.
constexpr quint8 kHatches[6][8] = {
    {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00}, // horizontal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08}, // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // forward diagonal
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, // backward diagonal
    {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08}, // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, // diagonal cross
};

// Dashes of the cosmetic pen styles, in pixels: dash, dot, dash-dot, dash-dot-dot, alternate.
QList<double> cosmeticDashes(int style)
{
    // Even entries are drawn and odd ones are gaps. An empty list means an unbroken line, which is
    // what the solid styles get.
    switch (style) {
    case 1: return {18, 6};
    case 2: return {3, 3};
    case 3: return {9, 6, 3, 6};
    case 4: return {9, 3, 3, 3, 3, 3};
    case 8: return {1, 1};
    default: return {};
    }
}

// The same styles for geometric pens, in pen widths.
QList<double> geometricDashes(int style)
{
    switch (style) {
    case 1: return {3, 1};
    case 2: return {1, 1};
    case 3: return {3, 1, 1, 1};
    case 4: return {3, 1, 1, 1, 1, 1};
    case 8: return {1, 1};
    default: return {};
    }
}

QPolygonF boxPolygon(const QRectF &r) { return QPolygonF{r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()}; }

// Splits polylines into dashes along their length, continuing the pattern from one segment to
// the next; only the parts inside rect are made, the rest only moves the pattern on.
class Dasher {
public:
    Dasher(const QList<double> &pattern, const QRectF &rect) : m_pattern(pattern), m_rect(rect)
    {
        for (double d : pattern)
            m_period += d;
    }
    // To be checked before run(), which takes the first entry of the pattern without looking and
    // divides by the period in advance(). A period of zero would also keep the loop in run() from
    // moving.
    bool usable() const { return m_period > 0 && m_pattern.size() >= 2; }

    template <typename Emit> void run(const QPolygonF &line, Emit out)
    {
        // The pattern starts afresh for each polyline. m_index is the current entry, on() while it
        // is even, and m_left is how much of that entry is still to be used.
        m_index = 0;
        m_left = m_pattern.first();
        QPolygonF dash;
        for (qsizetype i = 1; i < line.size(); ++i) {
            const QPointF a = line.at(i - 1), b = line.at(i);
            const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
            if (!(length > 0) || !std::isfinite(length))
                continue;
            double t0 = 0, t1 = 1;
            // A segment out of view ends the dash in progress but still uses up its length of the
            // pattern, so the dashes fall in the right place where the line comes back.
            if (!clipSegment(a, b, m_rect, t0, t1) || t0 >= t1) {
                flush(dash, out);
                advance(length);
                continue;
            }
            if (t0 > 0) {
                flush(dash, out);
                advance(length * t0);
            }
            double at = length * t0;
            const double end = length * t1;
            while (at < end) {
                // With the pattern {3, 3} a straight segment of 10 gives dashes from 0 to 3 and
                // from 6 to 9, and the next segment begins with 2 of the gap left. A dash that
                // reaches a corner is not flushed there, so it goes round the corner as one
                // polyline.
                const double step = std::min(m_left, end - at);
                if (on()) {
                    if (dash.isEmpty())
                        dash << a + (b - a) * (at / length);
                    dash << a + (b - a) * ((at + step) / length);
                }
                at += step;
                m_left -= step;
                // The small tolerance treats a remainder left by rounding as nothing, so no dash
                // or gap of that length follows.
                if (m_left <= 1e-9) {
                    if (on())
                        flush(dash, out);
                    m_index = (m_index + 1) % m_pattern.size();
                    m_left = m_pattern.at(m_index);
                }
            }
            if (t1 < 1) {
                flush(dash, out);
                advance(length * (1 - t1));
            }
        }
        flush(dash, out);
    }

private:
    bool on() const { return m_index % 2 == 0; }
    template <typename Emit> void flush(QPolygonF &dash, Emit out)
    {
        if (dash.size() >= 2)
            out(dash);
        dash.clear();
    }
    void advance(double distance)
    {
        // Moves the pattern on without making dashes. Once the current entry is used up, whole
        // periods are dropped with fmod, so a very long segment costs no more than a short one.
        // Pattern {3, 3} from its start with distance 100: 97 remain at the gap, fmod by 6 leaves
        // 1, and the gap has 2 left.
        if (distance >= m_left) {
            distance -= m_left;
            m_index = (m_index + 1) % m_pattern.size();
            m_left = m_pattern.at(m_index);
            distance = std::fmod(distance, m_period);
            while (distance >= m_left) {
                distance -= m_left;
                m_index = (m_index + 1) % m_pattern.size();
                m_left = m_pattern.at(m_index);
            }
        }
        m_left -= distance;
    }
    QList<double> m_pattern;
    QRectF m_rect;
    double m_period = 0;
    qsizetype m_index = 0;
    double m_left = 0;
};

// Thin lines: a quadrilateral along each segment, a half width beyond its ends, all turning the
// same way so that their union fills with the non-zero rule.
void thinSegments(const QPolygonF &line, double width, QList<QPolygonF> &out)
{
    // d is half a width along the segment and n half a width across it. A line of width 1 from (0,
    // 0) to (10, 0) becomes the box from (-0.5, -0.5) to (10.5, 0.5). The overlap at the ends
    // closes the corners between segments; segments without length are skipped, as they have no
    // direction.
    const double h = width / 2;
    for (qsizetype i = 1; i < line.size(); ++i) {
        const QPointF a = line.at(i - 1), b = line.at(i);
        const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
        if (!(length > 0))
            continue;
        const QPointF d = (b - a) * (h / length);
        const QPointF n(-d.y(), d.x());
        out << QPolygonF{a - d + n, b + d + n, b + d - n, a - d - n};
    }
}

} // namespace

QString boundText(Bound bound)
{
    switch (bound) {
    case Bound::Work: return QStringLiteral("needs more drawing than a metafile of its size is allowed");
    case Bound::Objects: return QStringLiteral("creates more objects at once than Windows keeps (%1)").arg(kMaxObjects);
    case Bound::SavedStates: return QStringLiteral("saves more than %1 drawing states").arg(kMaxSavedStates);
    case Bound::PathPoints: return QStringLiteral("draws a path of more than %1 points").arg(kMaxPathPoints);
    case Bound::RegionMemory:
        return QStringLiteral("cuts its clipping into regions of more than %1 MB").arg(kMaxRegionBytes >> 20);
    case Bound::BitmapSize: return QStringLiteral("holds a bitmap of more than %1 pixels").arg(kMaxBitmapPixels);
    }
    return QString();
}

// ---- objects ----

int ObjectTable::add(Object object)
{
    // Two limits apply: the count of live objects over the whole table and the table's own
    // capacity. Both answer -1, and nothing is stored. A freed slot is used before the table
    // grows.
    if (m_live >= kMaxObjects)
        return -1;
    int slot;
    if (!m_free.empty()) {
        slot = *m_free.begin();
        m_free.erase(m_free.begin());
    } else if (int(m_table.size()) < m_capacity) {
        slot = int(m_table.size());
        m_table.emplace_back();
    } else {
        return -1;
    }
    m_table[size_t(slot)] = std::move(object);
    ++m_live;
    return slot;
}

bool ObjectTable::put(quint32 index, Object object)
{
    if (index >= quint32(m_capacity))
        return false;
    // Storing beyond the end leaves empty slots in between, which become free for add(). Putting
    // an object at 5 into an empty table makes six entries and frees 0 to 4.
    if (index >= m_table.size()) {
        for (size_t i = m_table.size(); i < index; ++i)
            m_free.insert(int(i));
        m_table.resize(size_t(index) + 1);
    }
    std::optional<Object> &slot = m_table[index];
    // The live count rises just when an empty slot is filled; replacing an object leaves it as it
    // is, and works even when the table is at its limit.
    if (!slot) {
        if (m_live >= kMaxObjects)
            return false;
        ++m_live;
        m_free.erase(int(index));
    }
    slot = std::move(object);
    return true;
}

// The pointer leads into the table, so it is good only until the table next changes.
const Object *ObjectTable::at(quint32 index) const
{
    return index < m_table.size() && m_table[index] ? &*m_table[index] : nullptr;
}

void ObjectTable::remove(quint32 index)
{
    // Removing an empty or unknown slot does nothing, which keeps the live count right when an
    // object is deleted twice.
    if (index < m_table.size() && m_table[index]) {
        m_table[index].reset();
        m_free.insert(int(index));
        --m_live;
    }
}

// ---- paints ----

// What a fill puts on each pixel: a colour, a tiled pattern or a gradient, through a binary
// raster operation.
struct DeviceContext::Paint {
    enum class Kind { None, Solid, Pattern, Linear, Triangle } kind = Kind::None;
    QRgb colour = 0; // premultiplied
    QImage pattern;  // premultiplied, tiled from origin
    QPoint origin;
    // Operation 13 puts the paint as it is, and compositeRow then blends edges by coverage; the
    // others are worked out on whole pixels.
    int rop2 = 13;
    // Linear: colour from `from` to `to` along the logical axis of the box, through the inverse
    // of the logical transform; Triangle: barycentric over the three target points.
    QTransform inverse;
    double start = 0, length = 1;
    bool vertical = false;
    QPointF corner[3];
    QColor colours[3];
    double det = 1;

    QRgb at(int x, int y) const
    {
        switch (kind) {
        case Kind::Solid: return colour;
        case Kind::Pattern: {
            const int w = pattern.width(), h = pattern.height();
            // The remainder of a negative number is negative in C++, so the width is added and the
            // remainder taken again: 3 columns left of the origin of an 8-wide tile gives -3, then
            // 5.
            const int px = ((x - origin.x()) % w + w) % w, py = ((y - origin.y()) % h + h) % h;
            return reinterpret_cast<const QRgb *>(pattern.constScanLine(py))[px];
        }
        case Kind::Linear: {
            // The centre of the pixel is taken back to logical units, so the gradient turns and
            // scales with the box. Beyond either end t is held at 0 or 1 and the end colour goes
            // on.
            const QPointF p = inverse.map(QPointF(x + 0.5, y + 0.5));
            const double t = std::clamp(((vertical ? p.y() : p.x()) - start) / length, 0.0, 1.0);
            return mix(colours[0], colours[1], t);
        }
        case Kind::Triangle: {
            const QPointF p(x + 0.5, y + 0.5);
            // l0 is the weight of corner 0: 1 at that corner and 0 along the edge opposite. l1 is
            // the same for corner 1, and corner 2 gets what remains of 1. The division by det
            // relies on gradientTriangle having refused a det of 0.
            const double l0 = ((corner[1].y() - corner[2].y()) * (p.x() - corner[2].x())
                               + (corner[2].x() - corner[1].x()) * (p.y() - corner[2].y()))
                              / det;
            const double l1 = ((corner[2].y() - corner[0].y()) * (p.x() - corner[2].x())
                               + (corner[0].x() - corner[2].x()) * (p.y() - corner[2].y()))
                              / det;
            // A pixel on the edge can have its centre just outside the triangle, where a weight is
            // negative. The weights are held between 0 and 1 and then divided by their sum, so the
            // channels stay in range.
            const double a = std::clamp(l0, 0.0, 1.0), b = std::clamp(l1, 0.0, 1.0),
                         c = std::clamp(1 - l0 - l1, 0.0, 1.0);
            const double sum = std::max(a + b + c, 1e-9);
            auto ch = [&](int (QColor::*f)() const) {
                return int(std::lround(((colours[0].*f)() * a + (colours[1].*f)() * b + (colours[2].*f)() * c) / sum));
            };
            return qRgb(ch(&QColor::red), ch(&QColor::green), ch(&QColor::blue));
        }
        case Kind::None: break;
        }
        return 0;
    }
    static QRgb mix(QColor a, QColor b, double t)
    {
        return qRgb(int(std::lround(a.red() + (b.red() - a.red()) * t)),
                    int(std::lround(a.green() + (b.green() - a.green()) * t)),
                    int(std::lround(a.blue() + (b.blue() - a.blue()) * t)));
    }
};

// ---- construction and bounds ----

DeviceContext::DeviceContext(QImage &target, const Setup &setup)
    : m_target(target), m_setup(setup), m_raster(target.rect()), m_budget(setup.budget)
{
    // Rows are composited straight through this pointer while m_painter draws into the same image.
    // It stays right only as long as the image keeps this buffer, so the target must not be
    // detached or replaced during the life of the context.
    m_bits = m_target.bits();
    m_stride = m_target.bytesPerLine();
    m_state.mapMode = setup.mapMode;
    if (setup.viewportIsWindow) {
        // Equal window and viewport give the scalable modes a scale of 1 and an offset of 0, so
        // logical units start out as device units until the file sets its own mapping.
        m_state.winOrg = m_state.vpOrg = setup.window.topLeft();
        m_state.winExt = m_state.vpExt = setup.window.size();
    }
    m_state.font.face = QStringLiteral("Arial");
    m_painter.begin(&m_target);
    m_painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
}

DeviceContext::~DeviceContext() { m_painter.end(); }

bool DeviceContext::charge(qint64 units)
{
    // The call that crosses the limit is refused too, and from then on even charge(0) fails. With
    // a budget of 100, a charge of 60 passes, one of 50 is refused, and one of 5 after it is
    // refused as well. Callers charge before they do the work and return when told no.
    if (m_exhausted)
        return false;
    m_budget -= std::max<qint64>(0, units);
    if (m_budget < 0) {
        m_exhausted = true;
        exceed(Bound::Work);
        return false;
    }
    return true;
}

void DeviceContext::exceed(Bound bound) { m_bounds.insert(bound); }

QStringList DeviceContext::shortfalls() const
{
    QStringList out;
    for (Bound b : m_bounds)
        out << boundText(b);
    return out;
}

// ---- mapping ----

QTransform DeviceContext::pageTransform() const
{
    // The metric modes have y pointing up, hence the minus. The scalable modes divide viewport by
    // window extents, and what is left maps one unit to one device unit.
    const State &s = m_state;
    double sx = 1, sy = 1;
    if (const double u = unitsPerMm(s.mapMode); u > 0) {
        sx = m_setup.deviceUnitsPerMm.width() / u;
        sy = -m_setup.deviceUnitsPerMm.height() / u;
    } else if (s.mapMode == 7 || s.mapMode == 8) {
        sx = s.vpExt.width() / s.winExt.width();
        sy = s.vpExt.height() / s.winExt.height();
        // Mode 7 keeps proportions by using the smaller scale on both axes, with the sign of each
        // axis kept. A window of 1000 x 500 on a viewport of 200 x 200 gives 0.2 and 0.4 in mode
        // 8, but 0.2 on both axes in mode 7.
        if (s.mapMode == 7) {
            const double m = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
    }
    // The offsets are chosen so that the window origin lands on the viewport origin.
    return QTransform(sx, 0, 0, sy, s.vpOrg.x() - s.winOrg.x() * sx, s.vpOrg.y() - s.winOrg.y() * sy);
}

// QTransform applies the left factor first: a point goes through the world transform, then the
// page mapping, then from the device to the target. Changing the order would scale the
// translations wrongly.
QTransform DeviceContext::logicalToTarget() const { return m_state.world * pageTransform() * m_setup.deviceToTarget; }

void DeviceContext::setMapMode(int mode)
{
    if (mode < 1 || mode > 8 || mode == m_state.mapMode)
        return;
    const bool scalable = mode == 7 || mode == 8;
    const bool wasScalable = m_state.mapMode == 7 || m_state.mapMode == 8;
    if (scalable && !wasScalable) {
        // The extents start as the mode before left them.
        const QTransform page = pageTransform();
        // A window of 1 and a viewport equal to the old scale repeat the old mapping. From mode 2
        // on a device of 4 units a millimetre the viewport becomes (0.4, -0.4). The page has to be
        // read before the mode changes, since pageTransform depends on it.
        m_state.winExt = QSizeF(1, 1);
        m_state.vpExt = QSizeF(page.m11(), page.m22());
    }
    m_state.mapMode = mode;
}

void DeviceContext::setWindowOrg(QPointF p) { m_state.winOrg = p; }

// A zero extent is ignored, because pageTransform divides by the window's. In the fixed modes the
// call has no effect, as their scale does not come from extents.
void DeviceContext::setWindowExt(QSizeF s)
{
    if (s.width() != 0 && s.height() != 0 && (m_state.mapMode == 7 || m_state.mapMode == 8))
        m_state.winExt = s;
}

void DeviceContext::setViewportOrg(QPointF p) { m_state.vpOrg = p; }

void DeviceContext::setViewportExt(QSizeF s)
{
    if (s.width() != 0 && s.height() != 0 && (m_state.mapMode == 7 || m_state.mapMode == 8))
        m_state.vpExt = s;
}

void DeviceContext::offsetWindowOrg(QPointF d) { m_state.winOrg += d; }

void DeviceContext::offsetViewportOrg(QPointF d) { m_state.vpOrg += d; }

void DeviceContext::scaleWindowExt(int xNum, int xDenom, int yNum, int yDenom)
{
    // The extents are floating point, so nothing is lost to whole-number division: a width of 300
    // scaled by 2 / 3 becomes 200. A zero in one of the four factors leaves both axes alone.
    if (xDenom && yDenom && xNum && yNum && (m_state.mapMode == 7 || m_state.mapMode == 8))
        m_state.winExt = QSizeF(m_state.winExt.width() * xNum / xDenom, m_state.winExt.height() * yNum / yDenom);
}

void DeviceContext::scaleViewportExt(int xNum, int xDenom, int yNum, int yDenom)
{
    if (xDenom && yDenom && xNum && yNum && (m_state.mapMode == 7 || m_state.mapMode == 8))
        m_state.vpExt = QSizeF(m_state.vpExt.width() * xNum / xDenom, m_state.vpExt.height() * yNum / yDenom);
}

// A transform that cannot be inverted, or has values that are not finite, is ignored and the one
// before stays in force.
void DeviceContext::setWorldTransform(const QTransform &t)
{
    if (finite(t) && t.determinant() != 0 && std::isfinite(t.determinant()))
        m_state.world = t;
}

void DeviceContext::modifyWorldTransform(const QTransform &t, int mode)
{
    // Mode 2 applies t before the current transform and mode 3 after it. With t doubling and a
    // world that moves by 10, x = 5 goes to 20 in mode 2 and to 30 in mode 3.
    switch (mode) {
    case 1: m_state.world = QTransform(); break;
    case 2: setWorldTransform(t * m_state.world); break;
    case 3: setWorldTransform(m_state.world * t); break;
    case 4: setWorldTransform(t); break;
    default: break;
    }
}

// ---- state ----

bool DeviceContext::select(const Object &object)
{
    // The object is copied into the state, so the selection outlives its slot in the object table
    // and is saved and restored with the rest. An object of another kind changes nothing and gives
    // false.
    if (auto pen = std::get_if<Pen>(&object))
        m_state.pen = *pen;
    else if (auto brush = std::get_if<Brush>(&object))
        m_state.brush = *brush;
    else if (auto font = std::get_if<Font>(&object))
        m_state.font = *font;
    else
        return false;
    return true;
}

void DeviceContext::save()
{
    // Past the limit the state is not stored, and the report names the bound; drawing goes on with
    // the current state.
    if (m_saved.size() >= size_t(kMaxSavedStates)) {
        exceed(Bound::SavedStates);
        return;
    }
    m_saved.push_back(m_state);
}

void DeviceContext::restore(int level)
{
    // Negative: that many states back; positive: the state the level-th save kept.
    const qint64 count = qint64(m_saved.size());
    // With three saved states, restore(-1) takes index 2 and restore(1) takes index 0. The state
    // taken and those saved after it are dropped. A level outside the stack is ignored.
    const qint64 index = level < 0 ? count + level : qint64(level) - 1;
    if (level == 0 || index < 0 || index >= count)
        return;
    // The clip's generation number comes back with the state. Numbers are not handed out twice, so
    // the cached spans and the painter's clip see a difference exactly when they were built for
    // another clip.
    m_state = m_saved[size_t(index)];
    m_saved.resize(size_t(index));
}

// ---- clipping ----

std::optional<QRegion> DeviceContext::effectiveClip() const
{
    // No value means drawing is not clipped, whereas an empty region means nothing is visible;
    // callers must keep the two apart.
    if (m_state.clip && m_state.metaClip)
        return *m_state.clip & *m_state.metaClip;
    return m_state.clip ? m_state.clip : m_state.metaClip;
}

bool DeviceContext::clipAllowed(qint64 rects)
{
    // Past the bound on region memory no clip changes any more: each would cost as much again.
    return !m_bounds.contains(Bound::RegionMemory) && charge(rects);
}

bool DeviceContext::chargeRegion(const QRegion &region)
{
    const qint64 rects = region.rectCount();
    // This sum grows with each clip that is set and does not shrink when a clip is replaced, so it
    // bounds the total memory written to regions over the whole picture. At 16 bytes a rectangle,
    // a clip of 1000 rectangles adds 16000.
    m_regionBytes += rects * qint64(sizeof(QRect));
    if (m_regionBytes > kMaxRegionBytes) {
        exceed(Bound::RegionMemory);
        return false;
    }
    return charge(rects);
}

void DeviceContext::applyClip(const std::optional<QRegion> &clip)
{
    // When the region is refused the old clip stays. Otherwise the new generation number is what
    // makes clipSpans and setPainterClip rebuild, so a clip must not be changed without one.
    if (clip && !chargeRegion(*clip))
        return;
    m_state.clip = clip;
    m_state.clipGeneration = ++m_generations;
}

// A rectangle of the int's whole range as floating point, from its edges: QRectF(QRect) goes
// through its width, which overflows an int for a rectangle that spans more than half of it.
static QRectF wholeRect(const QRect &r)
{
    // QRect's right and bottom name the last pixel inside, so 1 is added: a rectangle at 0 with
    // width 10 has right 9 and ends at 10.
    return QRectF(QPointF(r.left(), r.top()), QPointF(r.right() + 1.0, r.bottom() + 1.0));
}

QRegion DeviceContext::logicalRegion(const QList<QRect> &rects) const
{
    const QTransform t = logicalToTarget();
    QRegion out;
    // Without rotation or shear a rectangle stays a rectangle, and its edges can be rounded
    // directly instead of being rasterised.
    if (t.isAffine() && t.m12() == 0 && t.m21() == 0) {
        std::vector<QRect> mapped;
        for (const QRect &r : rects) {
            const QRectF m = t.mapRect(wholeRect(r));
            if (!std::isfinite(m.left()) || !std::isfinite(m.right()) || !std::isfinite(m.top())
                || !std::isfinite(m.bottom()))
                continue;
            // Cut down to just around the picture before rounding, so that far coordinates do not
            // overflow an int. Left and right edges are rounded separately and the width comes
            // from their difference: 10.4 to 19.6 becomes 10 to 20, and rectangles that share an
            // edge still meet without gap or overlap.
            const QRectF c = m.intersected(QRectF(m_target.rect()).adjusted(-1, -1, 1, 1));
            const int l = int(std::lround(c.left())), tp = int(std::lround(c.top()));
            const QRect q(l, tp, int(std::lround(c.right())) - l, int(std::lround(c.bottom())) - tp);
            if (!q.isEmpty())
                out += q;
        }
        return out;
    }
    // Turned rectangles become polygons and are rasterised together; the non-zero rule makes
    // rectangles that overlap count as one area.
    QList<QPolygonF> polygons;
    for (const QRect &r : rects)
        polygons << t.map(boxPolygon(wholeRect(r)));
    Rasterizer raster(m_target.rect());
    return raster.region(clipPolygons(polygons, QRectF(m_target.rect()).adjusted(-2, -2, 2, 2)), FillRule::NonZero);
}

QRegion DeviceContext::deviceRegion(const QList<QRect> &rects) const
{
    // These rectangles are already in device units, so the world and page transforms are left out.
    QList<QPolygonF> polygons;
    for (const QRect &r : rects)
        polygons << m_setup.deviceToTarget.map(boxPolygon(wholeRect(r)));
    Rasterizer raster(m_target.rect());
    return raster.region(clipPolygons(polygons, QRectF(m_target.rect()).adjusted(-2, -2, 2, 2)), FillRule::NonZero);
}

void DeviceContext::intersectClipRect(const QRectF &logical)
{
    if (!clipAllowed(4 + (m_state.clip ? m_state.clip->rectCount() : 0)))
        return;
    // With no clip set the rectangle itself becomes the clip; otherwise the clip can only shrink.
    // The charge above counts the rectangles that the region operation has to walk through.
    const QRegion r = logicalRegion({logical.normalized().toAlignedRect()});
    applyClip(m_state.clip ? *m_state.clip & r : r);
}

void DeviceContext::excludeClipRect(const QRectF &logical)
{
    if (!clipAllowed(4 + (m_state.clip ? m_state.clip->rectCount() : 0)))
        return;
    const QRegion r = logicalRegion({logical.normalized().toAlignedRect()});
    // Taking something away needs a region to start from, so an unset clip counts as the whole
    // picture.
    applyClip((m_state.clip ? *m_state.clip : QRegion(m_target.rect())) - r);
}

void DeviceContext::offsetClip(QPointF logical)
{
    if (!m_state.clip || !clipAllowed(m_state.clip->rectCount()))
        return;
    const QTransform t = logicalToTarget();
    // The offset is a distance, not a position: subtracting the mapped origin removes the
    // translation and leaves scale and rotation. Offsets that are not finite or exceed a million
    // pixels are ignored, as the sum could leave the range of an int.
    const QPointF d = t.map(logical) - t.map(QPointF(0, 0));
    if (!std::isfinite(d.x()) || !std::isfinite(d.y()) || std::abs(d.x()) > 1e6 || std::abs(d.y()) > 1e6)
        return;
    applyClip(m_state.clip->translated(int(std::lround(d.x())), int(std::lround(d.y()))));
}

void DeviceContext::selectClipRegion(const std::optional<QRegion> &target, int mode)
{
    // No region means no limit, which makes sense just for mode 5, where it removes the clip; the
    // other modes ignore it.
    if (!target) {
        if (mode == 5)
            applyClip(std::nullopt);
        return;
    }
    if (!clipAllowed((m_state.clip ? m_state.clip->rectCount() : 1) + target->rectCount()))
        return;
    const QRegion whole(m_target.rect());
    const QRegion current = m_state.clip ? *m_state.clip : whole;
    switch (mode) {
    case 1: applyClip(current & *target); break;
    // Joined with an unset clip the result is the whole picture, since nothing was cut away
    // before.
    case 2: applyClip(m_state.clip ? current | *target : whole); break;
    case 3: applyClip(current ^ *target); break;
    case 4: applyClip(current - *target); break;
    case 5: applyClip(*target); break;
    default: break;
    }
}

void DeviceContext::setMetaRegion()
{
    if (!m_state.clip)
        return;
    // The clip moves into the meta region, cut by the one already there, so what is visible now
    // stays the same. Later clips start afresh but cannot reach beyond it. It must be read before
    // the clip is reset.
    m_state.metaClip = effectiveClip();
    m_state.clip.reset();
    m_state.clipGeneration = ++m_generations;
}

// Spans of the clip region on row y, as (from, to) columns.
std::vector<std::pair<int, int>> DeviceContext::clipSpans(int y)
{
    // The region is unpacked into bands once per clip generation, not for each row. A band is a
    // run of rows with the same spans, and first and last point into m_spans.
    if (m_spansGeneration != m_state.clipGeneration) {
        m_spansGeneration = m_state.clipGeneration;
        m_bands.clear();
        m_spans.clear();
        m_bandHint = 0;
        if (const std::optional<QRegion> clip = effectiveClip()) {
            charge(clip->rectCount());
            // QRegion gives its rectangles from top to bottom and, within a band, from left to
            // right, so a new top starts a new band. Two boxes of 10 x 5 at (0, 0) and (20, 0)
            // become one band of rows 0 to 4 with the spans (0, 10) and (20, 30).
            for (const QRect &r : *clip) {
                if (m_bands.empty() || m_bands.back().top != r.top())
                    m_bands.push_back({r.top(), r.bottom() + 1, m_spans.size(), m_spans.size()});
                m_spans.push_back({r.left(), r.right() + 1});
                m_bands.back().last = m_spans.size();
            }
        }
    }
    // Rows mostly come in rising order, so the search goes on from the last band found and starts
    // again from the top when an earlier row is asked for.
    if (m_bandHint >= m_bands.size() || m_bands[m_bandHint].top > y)
        m_bandHint = 0;
    while (m_bandHint < m_bands.size() && m_bands[m_bandHint].bottom <= y)
        ++m_bandHint;
    if (m_bandHint >= m_bands.size() || m_bands[m_bandHint].top > y)
        return {};
    const Band &band = m_bands[m_bandHint];
    return {m_spans.begin() + qsizetype(band.first), m_spans.begin() + qsizetype(band.last)};
}

bool DeviceContext::setPainterClip()
{
    // setClipRegion reads its region through the painter's transform, and regions here are in
    // target pixels, so the transform is reset first. Callers set their own transform after this
    // call. The result is false when the clip is empty and nothing could show.
    if (m_painterClip != m_state.clipGeneration) {
        m_painterClip = m_state.clipGeneration;
        m_painter.resetTransform();
        if (const std::optional<QRegion> clip = effectiveClip()) {
            charge(clip->rectCount());
            m_painter.setClipRegion(*clip);
        } else {
            m_painter.setClipping(false);
        }
    }
    const std::optional<QRegion> clip = effectiveClip();
    return !clip || !clip->isEmpty();
}

// ---- compositing ----

void DeviceContext::compositeRow(const CoverageRow &row, const Paint &paint)
{
    // Operation 11 leaves the destination as it is: its table is 10, bits 1 and 3, which
    // rop2AsRop3 turns into 0xAA. Rows above or below the picture are dropped here, columns in the
    // span below.
    if (row.y < 0 || row.y >= m_target.height() || paint.kind == Paint::Kind::None || paint.rop2 == 11)
        return;
    QRgb *line = reinterpret_cast<QRgb *>(m_bits + qsizetype(row.y) * m_stride);
    const bool plain = paint.rop2 == 13;
    const quint8 code = plain ? 0 : rop2AsRop3(paint.rop2);
    auto span = [&](int from, int to) {
        from = std::max(from, row.x0);
        to = std::min({to, row.x1, m_target.width()});
        for (int x = std::max(from, 0); x < to; ++x) {
            const int c = row.coverage[x - row.x0];
            if (!c)
                continue;
            const QRgb src = paint.at(x, row.y);
            if (plain) {
                if (!qAlpha(src))
                    continue;
                // Source over destination with the source thinned by its coverage. Opaque white at
                // coverage 128 becomes 0x80808080; on a transparent pixel that is the result, and
                // on an opaque one 127 / 255 of the old colour is added to it.
                const QRgb s = c == 255 ? src : byteMul(src, quint32(c));
                line[x] = s + byteMul(line[x], 255 - qAlpha(s));
            } else if (c >= 128) {
                // A bitwise operation has no half-way result to blend, so a pixel takes part whole
                // when at least half of it is covered.
                putRop(line[x], rop3(code, src & 0xFFFFFF, 0, paperRgb(line[x])));
            }
        }
    };
    if (!effectiveClip()) {
        span(row.x0, row.x1);
        return;
    }
    for (const auto &[from, to] : clipSpans(row.y))
        span(from, to);
}

void DeviceContext::compositeRegion(const QRegion &region, const Paint &paint)
{
    const QRegion visible = region & m_target.rect();
    qint64 area = 0;
    for (const QRect &r : visible)
        area += qint64(r.width()) * r.height();
    // The area is paid for in one charge before a pixel is touched, so a region is painted whole
    // or not at all.
    if (!charge(area + visible.rectCount()))
        return;
    // Coverage rows count from x0, so one row of full coverage, entered at the rectangle's left
    // edge, serves for rectangles of different widths.
    std::vector<quint8> full(size_t(m_target.width()) + 1, 255);
    for (const QRect &r : visible)
        for (int y = r.top(); y <= r.bottom(); ++y)
            compositeRow({y, r.left(), r.right() + 1, full.data() + r.left()}, paint);
}

QImage DeviceContext::patternImage(const Brush &brush)
{
    if (m_patternKey != brush.bitmap.constData() || m_pattern.isNull()) {
        m_patternKey = brush.bitmap.constData();
        QImage image;
        if (brush.bitmap16) {
            image = decodeBitmap16(brush.bitmap);
        } else {
            const Dib dib = decodePackedDib(brush.bitmap, brush.usage);
            if (dib.tooLarge)
                exceed(Bound::BitmapSize);
            image = dib.image;
        }
        // A larger bitmap is cut, not scaled, to 1024 a side, which bounds the tile that
        // brushPaint may enlarge again. 2000 x 600 is over the limit and becomes 1024 x 600.
        if (!image.isNull() && qint64(image.width()) * image.height() > 1024 * 1024)
            image = image.copy(0, 0, std::min(image.width(), 1024), std::min(image.height(), 1024));
        charge(image.isNull() ? 0 : qint64(image.width()) * image.height());
        m_pattern = image;
    }
    return m_pattern;
}

DeviceContext::Paint DeviceContext::brushPaint(const Brush &brush)
{
    Paint paint;
    paint.rop2 = m_state.rop2;
    // Tiles are enlarged by whole steps so that a hatch keeps its size relative to the picture. At
    // scale 3 the tile is 24 x 24, and column 7 falls into the hatch's third pixel, 7 / 3 = 2.
    const int scale = std::max(1, int(std::lround(m_setup.pixelScale)));
    paint.origin = m_state.brushOrigin.toPoint();
    switch (brush.style) {
    case Brush::Style::Null: break;
    case Brush::Style::Solid:
        paint.kind = Paint::Kind::Solid;
        paint.colour = brush.colour.rgb();
        break;
    case Brush::Style::Hatched: {
        paint.kind = Paint::Kind::Pattern;
        paint.pattern = QImage(8 * scale, 8 * scale, QImage::Format_ARGB32_Premultiplied);
        // In transparent background mode the gaps have alpha 0, and plain painting skips such
        // pixels, so what lies below shows between the lines.
        const QRgb back = m_state.opaque ? m_state.bkColour.rgb() : 0;
        const quint8 *rows = kHatches[std::clamp(brush.hatch, 0, 5)];
        for (int y = 0; y < paint.pattern.height(); ++y) {
            QRgb *out = reinterpret_cast<QRgb *>(paint.pattern.scanLine(y));
            for (int x = 0; x < paint.pattern.width(); ++x)
                out[x] = (rows[y / scale] >> (7 - x / scale)) & 1 ? brush.colour.rgb() : back;
        }
        break;
    }
    case Brush::Style::Pattern: {
        QImage image = patternImage(brush);
        if (image.isNull()) {
            paint.kind = Paint::Kind::Solid; // a pattern that does not decode paints grey
            paint.colour = qRgb(128, 128, 128);
            break;
        }
        // A monochrome pattern takes its two colours from the state at the time of use. They are
        // put in here and not in the cached image, since the same pattern can be used again after
        // the colours change.
        if (brush.monochrome) {
            image = image.copy();
            for (int y = 0; y < image.height(); ++y) {
                QRgb *px = reinterpret_cast<QRgb *>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x)
                    px[x] = qGray(px[x]) < 128 ? m_state.textColour.rgb() : m_state.bkColour.rgb();
            }
        }
        paint.kind = Paint::Kind::Pattern;
        paint.pattern = scale == 1 ? image : image.scaled(image.size() * scale);
        break;
    }
    }
    return paint;
}

// ---- geometry ----

QPolygonF DeviceContext::map(const QPolygonF &logical) const { return logicalToTarget().map(logical); }

double DeviceContext::penWidth() const
{
    const Pen &pen = m_state.pen;
    const QTransform t = logicalToTarget();
    // The square root of the determinant is the mean scale of the two axes: scales of 2 and 8 give
    // 4, so a pen of width 3 is drawn 12 wide whichever way the line runs.
    const double scale = std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
    const double pixel = m_setup.pixelScale;
    // Pens of no width, and styled cosmetic pens up to width 1, are one device pixel wide at
    // whatever mapping; others scale but do not get thinner than that.
    double width = pen.width <= 0 || (!pen.geometric && pen.width <= 1 && pen.style != 0 && pen.style != 6)
                       ? pixel
                       : std::max(pen.width * scale, pixel);
    if (!std::isfinite(width))
        width = pixel;
    // A pen wider than this would cover the whole picture anyway, and the limit keeps the outlines
    // within a sane range.
    return std::min(width, 2.0 * (m_target.width() + m_target.height()));
}

void DeviceContext::shape(QList<Figure> figures, bool fill, bool stroke)
{
    // While a path is recorded nothing is painted, and the fill and stroke flags have no meaning;
    // the method that ends the path decides that. The figures are already mapped, so a later
    // change of mapping does not move them.
    if (m_recording) {
        addToPath(figures);
        return;
    }
    if (fill && !m_state.brush.isNull()) {
        // Closed figures alone are filled. They go in as one set, so that rings inside rings
        // become holes under the fill rule, and the outline is drawn afterwards on top.
        QList<QPolygonF> polygons;
        for (const Figure &f : figures)
            if (f.closed)
                polygons << f.points;
        fillPolygons(polygons, m_state.fill, brushPaint(m_state.brush));
    }
    if (stroke && !m_state.pen.isNull())
        strokeFigures(figures);
}

void DeviceContext::fillPolygons(const QList<QPolygonF> &polygons, FillRule rule, const Paint &paint)
{
    qint64 points = 0;
    for (const QPolygonF &p : polygons)
        points += p.size();
    // Points are paid for before clipping and the rasteriser's work after it, because a small
    // input can cover a large area and a large input can lie entirely out of view.
    if (!charge(points) || paint.kind == Paint::Kind::None || polygons.isEmpty())
        return;
    if (const std::optional<QRegion> clip = effectiveClip(); clip && clip->isEmpty())
        return;
    // Clipping comes first so that coordinates far outside do not reach the rasteriser. The margin
    // of 2 keeps the cut edges out of the visible pixels.
    const QList<QPolygonF> clipped = clipPolygons(polygons, QRectF(m_target.rect()).adjusted(-2, -2, 2, 2));
    if (clipped.isEmpty() || !charge(m_raster.cost(clipped, true)))
        return;
    m_raster.fill(clipped, rule, true, [&](const CoverageRow &row) { compositeRow(row, paint); });
}

QList<QPolygonF> DeviceContext::strokeOutline(const QList<QPolygonF> &lines, double width, bool closed) const
{
    QList<QPolygonF> out;
    const Pen &pen = m_state.pen;
    // At this width caps and joins hardly show, so a box along each segment does, without the cost
    // of Qt's stroker. A closed line of two points is not doubled back, as that would lay the same
    // box twice.
    if (width < 2 && !pen.geometric) {
        for (const QPolygonF &line : lines) {
            QPolygonF l = line;
            if (closed && l.size() > 2)
                l << l.first();
            thinSegments(l, width, out);
        }
        return out;
    }
    QPainterPath path;
    for (const QPolygonF &line : lines) {
        if (line.size() < 2)
            continue;
        path.moveTo(line.first());
        for (qsizetype i = 1; i < line.size(); ++i)
            path.lineTo(line.at(i));
        if (closed)
            path.closeSubpath();
    }
    // Outlines of a wide line can overlap themselves at corners, so callers have to fill them with
    // the non-zero rule.
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(pen.cap == 1 ? Qt::SquareCap : pen.cap == 2 ? Qt::FlatCap : Qt::RoundCap);
    stroker.setJoinStyle(pen.join == 1 ? Qt::BevelJoin : pen.join == 2 ? Qt::MiterJoin : Qt::RoundJoin);
    stroker.setMiterLimit(m_state.miterLimit);
    return stroker.createStroke(path).toSubpathPolygons();
}

void DeviceContext::strokeFigures(const QList<Figure> &figures)
{
    const Pen &pen = m_state.pen;
    const double width = penWidth();
    // A mitred corner can stick out by half the width times the limit, so lines are kept up to
    // that distance outside the picture. Width 10 with limit 10 gives 10 * 10 / 2 + 2 = 52.
    const double reach = width * std::max(1.0, m_state.miterLimit) / 2 + 2;
    const QRectF rect = QRectF(m_target.rect()).adjusted(-reach, -reach, reach, reach);
    QList<double> pattern;
    // The pattern ends up in target pixels whatever its origin: a pen's own dashes are scaled like
    // its width, geometric styles count in pen widths and cosmetic ones in device pixels. The
    // lower limit of 0.5 keeps a file's dashes from vanishing, which would leave the pattern
    // without a period.
    if (pen.style == 7 && !pen.dashes.isEmpty()) {
        const QTransform t = logicalToTarget();
        const double scale = std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
        for (double d : pen.dashes)
            pattern << std::max(d * scale, 0.5);
    } else if (pen.geometric) {
        for (double d : geometricDashes(pen.style))
            pattern << d * width;
    } else if (width <= m_setup.pixelScale * 1.5) {
        for (double d : cosmeticDashes(pen.style))
            pattern << d * m_setup.pixelScale;
    }
    // A line of odd width is moved by half a pixel so that it covers whole pixels instead of two
    // half ones: width 3 at scale 1 moves by 0.5, width 2 stays.
    const double natural = width / m_setup.pixelScale;
    const double half = qRound(natural) % 2 ? m_setup.pixelScale / 2 : 0;
    // Qt strokes a cosmetic pen of one pixel or less in time of its pixels; wider ones it fills.
    if (width <= 1 && !pen.geometric
        && (m_state.rop2 == 13 || m_state.rop2 == 1 || m_state.rop2 == 16 || m_state.rop2 == 4)) {
        strokeThin(figures, width, half, pattern);
        return;
    }
    Paint paint;
    paint.kind = Paint::Kind::Solid;
    paint.colour = pen.colour.rgb();
    paint.rop2 = m_state.rop2;
    // Outlines go to the rasterizer in batches, so that a figure of many dashes needs no more
    // memory than a batch.
    QList<QPolygonF> batch;
    qsizetype batchPoints = 0;
    // A batch is filled as one shape, so where its outlines overlap a pixel is painted once; with
    // an inverting operation a second pass would undo the first.
    auto flush = [&] {
        if (!batch.isEmpty())
            fillPolygons(batch, FillRule::NonZero, paint);
        batch.clear();
        batchPoints = 0;
    };
    auto take = [&](const QList<QPolygonF> &lines, bool closed) {
        qsizetype n = 0;
        for (const QPolygonF &l : lines)
            n += l.size();
        if (!charge(n))
            return;
        for (const QPolygonF &outline : strokeOutline(lines, width, closed)) {
            batch << outline;
            batchPoints += outline.size();
        }
        if (batchPoints > 65536)
            flush();
    };
    const bool thin = width < 2 && !pen.geometric;
    for (const Figure &figure : figures) {
        if (m_exhausted)
            return;
        // A copy, since it is moved and perhaps closed or rotated below while the caller's figure
        // has to stay as it is.
        QPolygonF line = figure.points;
        if (half)
            line.translate(half, half);
        if (line.size() < 2)
            continue;
        if (!pattern.isEmpty()) {
            // Dasher knows nothing of closed figures, so the closing side is added as a segment of
            // its own.
            if (figure.closed)
                line << line.first();
            Dasher dasher(pattern, rect);
            if (dasher.usable()) {
                dasher.run(line, [&](const QPolygonF &dash) {
                    if (!thin) {
                        take({dash}, false);
                        return;
                    }
                    // Thin dashes go straight into the batch: a dotted line has millions.
                    if (!charge(dash.size()))
                        return;
                    thinSegments(dash, width, batch);
                    batchPoints += 4 * (dash.size() - 1);
                    if (batchPoints > 65536)
                        flush();
                });
                continue;
            }
        }
        // A line that fits inside goes to the stroker whole, which gives a closed figure a proper
        // join at its start. The rest is cut to the area first.
        const QRectF box = line.boundingRect();
        if (rect.contains(box)) {
            take({line}, figure.closed);
            continue;
        }
        if (figure.closed) {
            // Start at a corner outside, so that the joins inside are not cut.
            const auto outside = std::find_if(line.begin(), line.end(), [&](QPointF p) { return !rect.contains(p); });
            // A square A B C D with C outside becomes C D A B C, so the seam where the line begins
            // and ends is out of view.
            std::rotate(line.begin(), outside, line.end());
            line << line.first();
        }
        take(clipPolylines({line}, rect), false);
    }
    flush();
}

// Lines of one pixel, dashed or not, through Qt's cosmetic pen, whose cost is the pixels it
// lights. Each run inside the picture is drawn with the dash pattern moved on by the length
// of the line before it, so that the dashes go on where the line comes back into view.
void DeviceContext::strokeThin(const QList<Figure> &figures, double width, double half, const QList<double> &pattern)
{
    if (!setPainterClip())
        return;
    // These operations give a colour that does not depend on the destination: 1 is black, 16
    // white, 4 the inverted pen and 13 the pen itself. That is why QPainter can draw them;
    // strokeFigures sends the others to the rasteriser.
    QColor colour = m_state.pen.colour;
    if (m_state.rop2 == 1 || m_state.rop2 == 16)
        colour = m_state.rop2 == 1 ? Qt::black : Qt::white;
    else if (m_state.rop2 == 4)
        colour = QColor(255 - colour.red(), 255 - colour.green(), 255 - colour.blue());
    QPen qpen(colour, width);
    qpen.setCosmetic(true);
    qpen.setCapStyle(Qt::FlatCap);
    double period = 0;
    if (!pattern.isEmpty()) {
        QList<qreal> dashes;
        for (double d : pattern) {
            // Qt measures dashes in pen widths, so pixels are divided by the width here and again
            // for the offset.
            dashes << d / width;
            period += d;
        }
        qpen.setDashPattern(dashes);
    }
    m_painter.resetTransform();
    m_painter.setBrush(Qt::NoBrush);
    const QRectF rect = QRectF(m_target.rect()).adjusted(-2, -2, 2, 2);
    for (const Figure &figure : figures) {
        QPolygonF line = figure.points;
        if (figure.closed && line.size() > 2)
            line << line.first();
        line.translate(half, half);
        double along = 0; // the length of the line before the current segment
        QPolygonF run;
        double runStart = 0;
        auto draw = [&] {
            if (run.size() >= 2) {
                // With the pattern {3, 3} and width 1, a run that starts 100 pixels along the line
                // gets offset 4, one pixel into the gap, just as if the line before it had been
                // drawn.
                if (period > 0)
                    qpen.setDashOffset(std::fmod(runStart, period) / width);
                m_painter.setPen(qpen);
                m_painter.drawPolyline(run);
            }
            run.clear();
        };
        for (qsizetype i = 1; i < line.size(); ++i) {
            const QPointF a = line.at(i - 1), b = line.at(i);
            const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
            // A coordinate that is not finite ends this line; what was gathered up to there is
            // still drawn.
            if (!std::isfinite(length))
                break;
            double t0 = 0, t1 = 1;
            if (clipSegment(a, b, rect, t0, t1) && length > 0) {
                // The charge is the visible length in pixels, capped before the cast because a
                // huge length would not fit the integer.
                if (!charge(qint64(std::min(length * (t1 - t0), 1e15)) + 2))
                    return;
                // A run is continued as long as segments join inside the area. Entering from
                // outside, t0 > 0, starts a new one, and leaving, t1 < 1, ends it.
                if (run.isEmpty() || t0 > 0) {
                    draw();
                    run << a + (b - a) * t0;
                    runStart = along + length * t0;
                }
                run << a + (b - a) * t1;
                if (t1 < 1)
                    draw();
            } else {
                draw();
            }
            // Counted for hidden segments as well, since the dash offset of the next run depends
            // on it.
            along += length;
        }
        draw();
    }
}

double DeviceContext::sweepOf(const QRectF &box, QPointF start, QPointF end, double *from) const
{
    const QPointF c = box.center();
    const double rx = box.width() / 2, ry = box.height() / 2;
    // Dividing by the radii turns the ellipse into a circle, so these are the angles ellipsePoints
    // expects and not the ones seen on screen. In a box of 20 x 10 around the origin the point
    // (10, 5) is at 45 degrees. Both radii must be above zero, which arc() checks.
    const double a0 = std::atan2((start.y() - c.y()) / ry, (start.x() - c.x()) / rx);
    const double a1 = std::atan2((end.y() - c.y()) / ry, (end.x() - c.x()) / rx);
    *from = a0;
    // Counter-clockwise as the target shows it: in a y-down space that is a falling angle.
    const QTransform t = logicalToTarget();
    const bool keepsOrientation = t.m11() * t.m22() - t.m12() * t.m21() > 0;
    const bool falling = keepsOrientation != m_state.clockwise;
    double sweep = falling ? a0 - a1 : a1 - a0;
    // The sweep is brought between 0 and a full turn. Falling from 0 to 90 degrees gives -90 and
    // so 270, returned as -270. Equal start and end give 0, which becomes the whole ellipse.
    sweep = std::fmod(sweep, 2 * kPi);
    if (sweep <= 1e-12)
        sweep += 2 * kPi;
    return falling ? -sweep : sweep;
}

QPolygonF DeviceContext::ellipsePoints(const QRectF &box, double from, double sweep, bool) const
{
    const QTransform t = logicalToTarget();
    const double scale = std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
    const double radius = std::max(box.width(), box.height()) / 2 * scale;
    int n = 8;
    // With pi * sqrt(5 * radius) segments in a full turn a chord strays about a tenth of a pixel
    // from the curve. Radius 20 gives pi * 10, rounded up to 32. A shorter sweep takes its share,
    // but at least 4.
    if (std::isfinite(radius))
        n = int(std::clamp(std::ceil(std::abs(sweep) / (2 * kPi) * kPi * std::sqrt(5 * std::max(radius, 1.0))), 4.0,
                           4096.0));
    const QPointF c = box.center();
    const double rx = box.width() / 2, ry = box.height() / 2;
    QPolygonF points;
    points.reserve(n + 1);
    // Both ends are included, so n segments give n + 1 points and a full turn repeats its first
    // point.
    for (int i = 0; i <= n; ++i) {
        const double a = from + sweep * i / n;
        points << QPointF(c.x() + rx * std::cos(a), c.y() + ry * std::sin(a));
    }
    return points;
}

// ---- drawing ----

void DeviceContext::moveTo(QPointF p)
{
    if (m_recording) {
        flushPathFigure();
        // Path points are stored in target coordinates, mapped at the time they are drawn. A move
        // leaves a figure of one point, which flushPathFigure drops if no line follows.
        m_openFigure.points = QPolygonF{map(QPolygonF{p}).first()};
    }
    m_state.current = p;
}

void DeviceContext::lineTo(QPointF p) { polylineTo(QPolygonF{p}); }

void DeviceContext::polylineTo(const QPolygonF &points)
{
    if (points.isEmpty())
        return;
    if (m_recording) {
        // After a figure was closed or a whole shape was added no figure is open, so the line
        // starts from the current position.
        if (m_openFigure.points.isEmpty())
            m_openFigure.points << map(QPolygonF{m_state.current});
        // A polyline that would pass the bound is left out as a whole, but the current position
        // still moves, so what follows starts where the file expects it.
        if (m_pathPoints + points.size() > kMaxPathPoints) {
            exceed(Bound::PathPoints);
        } else {
            m_openFigure.points << map(points);
            m_pathPoints += points.size();
        }
    } else {
        QPolygonF line{m_state.current};
        line << points;
        shape({Figure{map(line), false}}, false, true);
    }
    m_state.current = points.last();
}

void DeviceContext::polyline(const QPolygonF &points)
{
    if (points.size() >= 2)
        shape({Figure{map(points), false}}, false, true);
}

void DeviceContext::polygon(const QPolygonF &points)
{
    if (points.size() >= 2)
        shape({Figure{map(points), true}}, true, true);
}

void DeviceContext::polyPolygon(const QList<QPolygonF> &polygons)
{
    QList<Figure> figures;
    for (const QPolygonF &p : polygons)
        if (p.size() >= 2)
            figures << Figure{map(p), true};
    // Handed over in one call, so that one polygon can cut a hole into another; filled one after
    // the other they would cover each other.
    shape(figures, true, true);
}

void DeviceContext::polyPolyline(const QList<QPolygonF> &polylines)
{
    QList<Figure> figures;
    for (const QPolygonF &p : polylines)
        if (p.size() >= 2)
            figures << Figure{map(p), false};
    shape(figures, false, true);
}

namespace {

// Cubic Béziers (start, then three points each) as line segments, finer for longer curves on
// the target.
QPolygonF flattenBeziers(const QPolygonF &points, const QTransform &t)
{
    QPolygonF out;
    if (points.isEmpty())
        return out;
    out << points.first();
    // Each curve starts where the last one ended and takes three more points. One or two points
    // left over at the end are ignored.
    for (qsizetype i = 1; i + 2 < points.size(); i += 3) {
        const QPointF p0 = points.at(i - 1), p1 = points.at(i), p2 = points.at(i + 1), p3 = points.at(i + 2);
        const QPointF d0 = t.map(p1) - t.map(p0), d1 = t.map(p2) - t.map(p1), d2 = t.map(p3) - t.map(p2);
        // The path through the control points is at least as long as the curve, so it serves as an
        // estimate of its size on the target. A length of 100 gives 20 segments. The transform is
        // used for this count alone; the points that come out are still logical.
        const double length = std::hypot(d0.x(), d0.y()) + std::hypot(d1.x(), d1.y()) + std::hypot(d2.x(), d2.y());
        const int n = std::isfinite(length) ? int(std::clamp(std::sqrt(length) * 2, 1.0, 512.0)) : 1;
        for (int k = 1; k <= n; ++k) {
            const double s = double(k) / n, r = 1 - s;
            out << p0 * (r * r * r) + p1 * (3 * r * r * s) + p2 * (3 * r * s * s) + p3 * (s * s * s);
        }
    }
    return out;
}

} // namespace

void DeviceContext::polyBezier(const QPolygonF &points)
{
    if (points.size() >= 4)
        shape({Figure{map(flattenBeziers(points, logicalToTarget())), false}}, false, true);
}

void DeviceContext::polyBezierTo(const QPolygonF &points)
{
    if (points.size() < 3)
        return;
    QPolygonF all{m_state.current};
    all << points;
    const QPolygonF flat = flattenBeziers(all, logicalToTarget());
    // polylineTo starts from the current position by itself, so the first point, which is that
    // position, is left out.
    polylineTo(flat.mid(1));
}

void DeviceContext::polyDraw(const QPolygonF &points, const QByteArray &kinds)
{
    QList<Figure> figures;
    QPolygonF figure{m_state.current};
    auto finish = [&](bool closed) {
        if (figure.size() >= 2)
            figures << Figure{figure, closed};
    };
    for (qsizetype i = 0; i < points.size() && i < kinds.size(); ++i) {
        // The low bit closes the figure and the rest is the kind: 6 moves, 2 draws a line, 4
        // starts a curve. Points without a kind, and kinds without a point, are ignored.
        const int kind = uchar(kinds.at(i));
        switch (kind & ~1) {
        case 6:
            finish(false);
            figure = QPolygonF{points.at(i)};
            break;
        case 2: figure << points.at(i); break;
        case 4:
            if (i + 2 < points.size()) {
                const QPolygonF curve = flattenBeziers(
                    QPolygonF{figure.last(), points.at(i), points.at(i + 1), points.at(i + 2)}, logicalToTarget());
                figure << curve.mid(1);
                i += 2;
            }
            break;
        default: break;
        }
        if ((kind & 1) && (kind & ~1) != 6) {
            finish(true);
            // After closing, the position is back at the start of the figure, so the next line
            // goes on from there.
            figure = QPolygonF{figure.first()};
        }
    }
    finish(false);
    if (!points.isEmpty())
        m_state.current = figure.last();
    // Mapped only now, because curves and the current position above work in logical units.
    for (Figure &f : figures)
        f.points = map(f.points);
    shape(figures, false, true);
}

namespace {

QRectF insideFrame(const QRectF &box, const Pen &pen)
{
    if (pen.style != 6 || pen.width <= 1)
        return box;
    // Style 6 keeps the pen within the box: a box of width 100 and a pen of 10 give a path of
    // width 90, whose outer edge runs along the box. A box no larger than the pen is left as it
    // is.
    const double h = pen.width / 2;
    return box.width() > 2 * h && box.height() > 2 * h ? box.adjusted(h, h, -h, -h) : box;
}

} // namespace

void DeviceContext::rectangle(const QRectF &box)
{
    shape({Figure{map(boxPolygon(insideFrame(box.normalized(), m_state.pen))), true}}, true, true);
}

void DeviceContext::roundRect(const QRectF &box, QSizeF corner)
{
    const QRectF r = insideFrame(box.normalized(), m_state.pen);
    // The corner gives the full size of an ellipse, of which each corner shows a quarter. A corner
    // of 20 x 20 in a box of 100 x 12 is held to radii of 10 and 6.
    const double rx = std::min(std::abs(corner.width()) / 2, r.width() / 2);
    const double ry = std::min(std::abs(corner.height()) / 2, r.height() / 2);
    if (rx <= 0 || ry <= 0) {
        rectangle(r);
        return;
    }
    QPolygonF points;
    const QPointF centres[] = {{r.right() - rx, r.top() + ry},
                               {r.right() - rx, r.bottom() - ry},
                               {r.left() + rx, r.bottom() - ry},
                               {r.left() + rx, r.top() + ry}};
    // The quarters follow one another from the top right through bottom right and bottom left to
    // the top left, each starting a quarter turn further on. The straight sides come from joining
    // the last point of one with the first of the next.
    for (int k = 0; k < 4; ++k) {
        const QRectF quarter(centres[k] - QPointF(rx, ry), QSizeF(2 * rx, 2 * ry));
        points << ellipsePoints(quarter, -kPi / 2 + k * kPi / 2, kPi / 2, false);
    }
    shape({Figure{map(points), true}}, true, true);
}

void DeviceContext::ellipse(const QRectF &box)
{
    const QRectF r = insideFrame(box.normalized(), m_state.pen);
    if (r.width() <= 0 || r.height() <= 0)
        return;
    QPolygonF points = ellipsePoints(r, 0, 2 * kPi, false);
    // The full turn ends on its first point, and the figure is closed anyway; a repeated point
    // would add a side without length.
    points.removeLast();
    shape({Figure{map(points), true}}, true, true);
}

void DeviceContext::arc(ArcKind kind, const QRectF &box, QPointF start, QPointF end)
{
    const QRectF r =
        kind == ArcKind::Arc || kind == ArcKind::ArcTo ? box.normalized() : insideFrame(box.normalized(), m_state.pen);
    // sweepOf divides by both radii, so a flat box has to stop here.
    if (r.width() <= 0 || r.height() <= 0)
        return;
    double from = 0;
    const double sweep = sweepOf(r, start, end, &from);
    QPolygonF points = ellipsePoints(r, from, sweep, false);
    switch (kind) {
    case ArcKind::Arc: shape({Figure{map(points), false}}, false, true); break;
    // Going through polylineTo draws the line from the current position to the start of the arc
    // and leaves the position at its end.
    case ArcKind::ArcTo: polylineTo(points); break;
    case ArcKind::Chord: shape({Figure{map(points), true}}, true, true); break;
    case ArcKind::Pie:
        points << r.center();
        shape({Figure{map(points), true}}, true, true);
        break;
    }
}

void DeviceContext::angleArc(QPointF centre, double radius, double startDegrees, double sweepDegrees)
{
    // Written as a negation so that a radius that is not a number is refused too.
    if (!(radius >= 0) || !std::isfinite(startDegrees) || !std::isfinite(sweepDegrees))
        return;
    // Ten turns either way; more would retrace the same circle.
    sweepDegrees = std::clamp(sweepDegrees, -3600.0, 3600.0);
    const QRectF box(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
    // The angles turn counter-clockwise from the x axis with y pointing up.
    polylineTo(ellipsePoints(box, -startDegrees * kPi / 180, -sweepDegrees * kPi / 180, false));
}

void DeviceContext::setPixel(QPointF p, QColor colour)
{
    // The paint keeps its default operation, so the raster operation set for pens and brushes does
    // not apply to single pixels.
    Paint paint;
    paint.kind = Paint::Kind::Solid;
    paint.colour = colour.rgb();
    const QPointF at = logicalToTarget().map(p);
    const double s = m_setup.pixelScale;
    fillPolygons({boxPolygon(QRectF(at.x(), at.y(), s, s))}, FillRule::NonZero,
                 paint); // the pixel right of and below it
}

// ---- text ----

void DeviceContext::text(QPointF reference, const QString &string, const TextOptions &options)
{
    const State &s = m_state;
    if (!charge(16 + string.size()))
        return;
    // The low alignment bit makes text start at the current position and move it on by the text's
    // width, further below.
    const QPointF at = (s.textAlign & 1) ? s.current : reference;
    const QTransform full = logicalToTarget();
    // How a logical unit of text reaches the target: the page's directions do not turn text
    // over; the world transform turns it in the advanced graphics mode.
    const QTransform page = pageTransform() * m_setup.deviceToTarget;
    // The lengths of the mapped axes lose their sign, so a mapping with y pointing up does not
    // turn the letters upside down, while the reference point still goes through the full
    // transform.
    QTransform linear = QTransform::fromScale(std::hypot(page.m11(), page.m12()), std::hypot(page.m21(), page.m22()));
    if (options.advanced) {
        const QTransform w = s.world;
        linear = QTransform(w.m11(), w.m12(), w.m21(), w.m22(), 0, 0) * linear;
    }
    // Given in tenths of a degree, counter-clockwise. Qt turns clockwise on a y-down picture,
    // hence the minus: 900 becomes -90 and the text runs upwards.
    const double escapement = s.font.escapement / 10.0;
    const QTransform turn = QTransform().rotate(-escapement);
    QTransform textToTarget = turn * linear;
    // k is the scale across the line of text. It is taken out of the transform and put into the
    // font size, so that glyphs are made at their real height. At scale 0.5 a font of height 40 is
    // made 20 pixels high.
    const double k = std::hypot(textToTarget.m21(), textToTarget.m22()); // logical to text units
    if (!std::isfinite(k) || k <= 0)
        return;
    textToTarget = QTransform(textToTarget.m11() / k, textToTarget.m12() / k, textToTarget.m21() / k,
                              textToTarget.m22() / k, 0, 0);
    // Letters squeezed flat or stretched far along their line are no text a reader sees, and
    // the font engine fails on their glyphs.
    const double along = std::hypot(textToTarget.m11(), textToTarget.m12());
    if (!std::isfinite(along) || along > 64 || std::abs(textToTarget.determinant()) < 1.0 / 64)
        return;
    const QPointF origin = full.map(at);
    if (!std::isfinite(origin.x()) || !std::isfinite(origin.y()))
        return;

    // The font at its height on the target.
    const double logicalHeight = s.font.height ? std::abs(double(s.font.height)) : 12;
    double pixels = logicalHeight * k;
    if (!std::isfinite(pixels) || pixels * std::max(1.0, along) > 16384)
        return; // letters far taller than any picture
    pixels = std::max(pixels, 0.5);
    // The Symbol font's codes become ordinary characters, drawn in a font that has them.
    const bool symbol = isSymbolFace(s.font.face);
    QFont font(s.font.face.isEmpty() ? QStringLiteral("Arial") : symbol ? QStringLiteral("serif") : s.font.face);
    // From pixels to points by the image's own resolution: 20 pixels at 96 dots per inch are 15
    // points.
    font.setPointSizeF(pixels * 72.0 / m_target.logicalDpiY());
    font.setWeight(QFont::Weight(std::clamp(s.font.weight ? s.font.weight : 400, 1, 1000)));
    font.setItalic(s.font.italic);
    font.setUnderline(s.font.underline);
    font.setStrikeOut(s.font.strikeOut);
    font.setKerning(false);
    if (s.font.height > 0) { // the height of the cell, not of the letters
        // The font is made once to learn its cell height and then corrected. If 20 pixels were
        // asked for and the cell comes out at 25, the size is multiplied by 0.8.
        const QFontMetricsF cell(font, &m_target);
        if (cell.height() > 0)
            font.setPointSizeF(font.pointSizeF() * pixels / cell.height());
    }
    const QFontMetricsF metrics(font, &m_target);
    double stretch = 1;
    // A given character width stretches the whole font along the line: an average of 6 pixels
    // asked for where the font has 8 gives 0.75.
    if (s.font.width > 0 && metrics.averageCharWidth() > 0)
        stretch = s.font.width * k / metrics.averageCharWidth();
    // The order matters: the stretch acts along the baseline, then the text is turned, and last it
    // is moved to its place.
    textToTarget = QTransform::fromScale(stretch, 1) * textToTarget * QTransform::fromTranslate(origin.x(), origin.y());

    const QString shown = symbol ? symbolText(string) : string;
    // Where each character starts along the baseline, in text units.
    QList<double> starts;
    double width = 0;
    const bool own = !options.dx.isEmpty() || s.charExtra || (s.breakExtra && s.breakCount > 0);
    if (own) {
        starts.reserve(shown.size());
        for (qsizetype i = 0; i < shown.size(); ++i) {
            starts << width;
            // Distances in the file are logical, while starts are text units that the transform
            // will stretch again, hence k / stretch. A distance of 10 at k 0.5 and stretch 2 is
            // 2.5 here and 5 pixels on the target. Characters beyond the list use the font's own
            // width.
            double advance =
                i < options.dx.size() ? options.dx.at(i) * k / stretch : metrics.horizontalAdvance(shown.at(i));
            advance += s.charExtra * k / stretch;
            if (shown.at(i) == QLatin1Char(' ') && s.breakCount > 0)
                advance += double(s.breakExtra) / s.breakCount * k / stretch;
            width += advance;
        }
    } else {
        width = metrics.horizontalAdvance(shown);
    }
    const int horizontal = s.textAlign & 6, vertical = s.textAlign & 24;
    // Horizontally 6 centres on the reference, 2 ends there and 0 starts there. Vertically 24 puts
    // the baseline on it, 8 the bottom of the cell and 0 its top, so the baseline moves by the
    // descent or the ascent.
    const double x0 = horizontal == 6 ? -width / 2 : horizontal == 2 ? -width : 0;
    const double baseline = vertical == 24 ? 0 : vertical == 8 ? -metrics.descent() : metrics.ascent();
    if (s.textAlign & 1) {
        // Done before the checks for visibility, since text out of view has to move the position
        // too. Right-aligned text moves it backwards, and centred text leaves it. The factor turns
        // text units back into logical ones.
        const double advance = horizontal == 6 ? 0 : horizontal == 2 ? -width : width;
        m_state.current = at + QPointF(advance * stretch / k, 0);
    }

    const QRectF cell(x0, baseline - metrics.ascent(), width, metrics.ascent() + metrics.descent());
    const QRectF onTarget = textToTarget.mapRect(cell);
    // Option 2 fills a rectangle that may be visible even where the letters are not, so such text
    // goes on.
    if (!onTarget.intersects(QRectF(m_target.rect())) && !(options.options & 2))
        return;
    const QRectF visible = onTarget.intersected(QRectF(m_target.rect()));
    if (!charge(qint64(visible.width() * visible.height()) + 64 * shown.size()))
        return;

    Paint back;
    back.kind = Paint::Kind::Solid;
    back.colour = s.bkColour.rgb();
    if ((options.options & 2) && options.rect.isValid())
        fillPolygons({full.map(boxPolygon(options.rect.normalized()))}, FillRule::NonZero, back);
    // With option 2 the rectangle stands in for the background of the cell, so the two are not
    // both painted.
    if (s.opaque && !(options.options & 2))
        fillPolygons({textToTarget.map(boxPolygon(cell))}, FillRule::NonZero, back);
    if (options.options & 0x10)
        return; // glyph numbers of a font that is not here

    std::optional<QRegion> clip = effectiveClip();
    if ((options.options & 4) && options.rect.isValid()) {
        const QRegion box =
            Rasterizer(m_target.rect()).region({full.map(boxPolygon(options.rect.normalized()))}, FillRule::NonZero);
        clip = clip ? *clip & box : box;
        m_painter.resetTransform();
        m_painter.setClipRegion(*clip);
        // No generation has this number, so the next setPainterClip puts the state's own clip back
        // in place of this temporary one.
        m_painterClip = ~0ULL;
    } else if (!setPainterClip()) {
        return;
    }
    m_painter.setTransform(textToTarget);
    m_painter.setFont(font);
    m_painter.setPen(s.textColour);
    if (own) {
        for (qsizetype i = 0; i < shown.size(); ++i) {
            // A character stored as two surrogates is drawn in one piece at the position of the
            // first; drawn singly, the halves would not give the glyph.
            qsizetype n = 1;
            if (shown.at(i).isHighSurrogate() && i + 1 < shown.size())
                n = 2;
            m_painter.drawText(QPointF(x0 + starts.at(i), baseline), shown.mid(i, n));
            i += n - 1;
        }
    } else {
        m_painter.drawText(QPointF(x0, baseline), shown);
    }
}

// ---- bitmaps ----

void DeviceContext::blit(const Blit &b)
{
    const QTransform t = logicalToTarget();
    const quint32 rop = b.rop & 0xFFFFFF;
    const quint8 code = quint8((b.rop >> 16) & 0xFF);
    // Without a source the operation works on the brush and the destination alone, and the
    // destination box is filled like a shape.
    if (b.bitmap.isNull()) {
        const QPolygonF box = t.map(boxPolygon(b.dest.normalized()));
        Paint paint;
        switch (rop) {
        case 0xF00021:
            paint = brushPaint(m_state.brush);
            // The brush's colours are copied as they are, whatever operation is set for drawing
            // shapes.
            paint.rop2 = 13;
            break; // PATCOPY
        case 0x000042:
            paint.kind = Paint::Kind::Solid;
            paint.colour = 0xFF000000;
            break; // BLACKNESS
        case 0xFF0062:
            paint.kind = Paint::Kind::Solid;
            paint.colour = 0xFFFFFFFF;
            break;             // WHITENESS
        case 0xAA0029: return; // the destination as it is
        default: {
            // Operations on the pattern and the destination, pixel by pixel.
            const QRegion region =
                Rasterizer(m_target.rect())
                    .region(clipPolygons({box}, QRectF(m_target.rect()).adjusted(-2, -2, 2, 2)), FillRule::NonZero);
            const Paint pattern = brushPaint(m_state.brush);
            const std::optional<QRegion> clip = effectiveClip();
            const QRegion area = clip ? region & *clip : region;
            qint64 pixels = 0;
            for (const QRect &r : area)
                pixels += qint64(r.width()) * r.height();
            if (!charge(pixels + area.rectCount()))
                return;
            for (const QRect &r : area)
                for (int y = r.top(); y <= r.bottom(); ++y) {
                    QRgb *line = reinterpret_cast<QRgb *>(m_bits + qsizetype(y) * m_stride);
                    for (int x = r.left(); x <= r.right(); ++x)
                        putRop(line[x], rop3(code, pattern.kind == Paint::Kind::None ? 0 : pattern.at(x, y) & 0xFFFFFF,
                                             0, paperRgb(line[x])));
                }
            return;
        }
        }
        fillPolygons({box}, FillRule::NonZero, paint);
        return;
    }
    // The source is cut to the bitmap, but the transform below still uses the rectangle as given,
    // so the part that exists lands where it belongs. A size of zero would divide by zero there.
    const QRectF source = b.source.normalized().intersected(QRectF(b.bitmap.rect()));
    if (source.isEmpty() || b.source.width() == 0 || b.source.height() == 0
        || (!b.placement && (b.dest.width() == 0 || b.dest.height() == 0)))
        return;
    // The source rectangle onto the destination (a negative size mirrors), then onto the target.
    const QTransform toDest = b.placement ? *b.placement
                                          : QTransform::fromTranslate(-b.source.x(), -b.source.y())
                                                * QTransform::fromScale(b.dest.width() / b.source.width(),
                                                                        b.dest.height() / b.source.height())
                                                * QTransform::fromTranslate(b.dest.x(), b.dest.y());
    // For a source 10 wide and a destination at 50 with width -20 the scale is -2: column 0 goes
    // to 50 and column 10 to 30, mirrored.
    const QTransform toTarget = toDest * t;
    const QRectF bounds = toTarget.mapRect(source);
    if (!finite(toTarget) || !std::isfinite(bounds.width()) || !std::isfinite(bounds.height()))
        return;
    const QRectF visible = bounds.intersected(QRectF(m_target.rect()));
    if (visible.isEmpty())
        return;
    // Both the pixels drawn and those read are paid for, as a large bitmap shown small still has
    // to be gone through.
    if (!charge(qint64(visible.width() * visible.height()) + qint64(source.width() * source.height())))
        return;
    // Plain, inverted, keyed and blended copies need no look at the destination's bits, so the
    // painter does them. Other operations, and a copy with a mask, are worked out pixel by pixel
    // in ropBlit.
    const bool copy = rop == 0xCC0020 || rop == 0x330008 || b.constantAlpha != 255 || b.transparent || b.perPixelAlpha;
    if (!copy || !b.mask.isNull()) {
        ropBlit(b, toTarget);
        return;
    }
    QImage image = b.bitmap;
    if (rop == 0x330008)
        image.invertPixels(QImage::InvertRgb);
    if (b.transparent) {
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // The comparison is on colour alone, with alpha set on both sides. QImage copies itself on
        // the first write, so the caller's bitmap keeps its pixels.
        const QRgb key = *b.transparent | 0xFF000000;
        for (int y = 0; y < image.height(); ++y) {
            QRgb *px = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if ((px[x] | 0xFF000000) == key)
                    px[x] = 0;
        }
    }
    if (!setPainterClip())
        return;
    m_painter.setTransform(toTarget);
    m_painter.setOpacity(b.constantAlpha / 255.0);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, m_state.stretchMode == 4);
    m_painter.drawImage(source, image, source);
    // The painter is shared with text and thin lines, which would otherwise come out faded.
    m_painter.setOpacity(1);
}

void DeviceContext::ropBlit(const Blit &b, const QTransform &toTarget)
{
    const QRect area = toTarget.mapRect(b.source.normalized()).toAlignedRect() & m_target.rect();
    if (area.isEmpty())
        return;
    // The source as it falls on the target, drawn alone; transparent where it does not fall.
    auto place = [&](const QImage &picture) {
        QImage placed(area.size(), QImage::Format_ARGB32_Premultiplied);
        placed.fill(Qt::transparent);
        QPainter p(&placed);
        // Moved so that the first pixel of the small image is the area's top left corner; rows and
        // columns below subtract the same offset.
        p.setTransform(toTarget * QTransform::fromTranslate(-area.left(), -area.top()));
        p.drawImage(b.source, picture, b.source);
        return placed;
    };
    const QImage source = place(b.bitmap);
    const QImage mask = b.mask.isNull() ? QImage() : place(b.mask);
    const Paint pattern = brushPaint(m_state.brush);
    const quint8 fore = quint8((b.rop >> 16) & 0xFF);
    const quint8 backCode = quint8((b.backgroundRop >> 16) & 0xFF);
    const std::optional<QRegion> clip = effectiveClip();
    const QRegion region = clip ? *clip & area : QRegion(area);
    for (const QRect &r : region)
        for (int y = r.top(); y <= r.bottom(); ++y) {
            QRgb *line = reinterpret_cast<QRgb *>(m_bits + qsizetype(y) * m_stride);
            const QRgb *src = reinterpret_cast<const QRgb *>(source.constScanLine(y - area.top()));
            const QRgb *msk =
                mask.isNull() ? nullptr : reinterpret_cast<const QRgb *>(mask.constScanLine(y - area.top()));
            for (int x = r.left(); x <= r.right(); ++x) {
                const QRgb s = src[x - area.left()];
                if (qAlpha(s) < 128)
                    continue;
                // Where the mask is light the foreground operation applies, where it is dark the
                // background one.
                const quint8 code = msk && qGray(msk[x - area.left()]) < 128 ? backCode : fore;
                const quint32 p = pattern.kind == Paint::Kind::None ? 0 : pattern.at(x, y) & 0xFFFFFF;
                putRop(line[x], rop3(code, p, qUnpremultiply(s) & 0xFFFFFF, paperRgb(line[x])));
            }
        }
}

void DeviceContext::gradientRect(const QRectF &box, QColor from, QColor to, bool vertical)
{
    const QRectF r = box.normalized();
    const QTransform t = logicalToTarget();
    if (r.isEmpty() || !t.isInvertible())
        return;
    Paint paint;
    paint.kind = Paint::Kind::Linear;
    paint.inverse = t.inverted();
    paint.vertical = vertical;
    // In logical units, to match Paint::at, which maps pixels back before it compares: with start
    // 100 and length 50, a pixel that maps to 125 lies half way.
    paint.start = vertical ? r.top() : r.left();
    paint.length = vertical ? r.height() : r.width();
    paint.colours[0] = box.width() < 0 && !vertical ? to : from;
    paint.colours[1] = box.width() < 0 && !vertical ? from : to;
    fillPolygons({t.map(boxPolygon(r))}, FillRule::NonZero, paint);
}

void DeviceContext::gradientTriangle(const QPointF (&points)[3], const QColor (&colours)[3])
{
    const QTransform t = logicalToTarget();
    Paint paint;
    paint.kind = Paint::Kind::Triangle;
    QPolygonF triangle;
    for (int i = 0; i < 3; ++i) {
        paint.corner[i] = t.map(points[i]);
        paint.colours[i] = colours[i];
        triangle << paint.corner[i];
    }
    // Twice the signed area of the triangle on the target. Zero means that the corners lie on one
    // line, and the weights in Paint::at would divide by it.
    paint.det = (paint.corner[1].y() - paint.corner[2].y()) * (paint.corner[0].x() - paint.corner[2].x())
                + (paint.corner[2].x() - paint.corner[1].x()) * (paint.corner[0].y() - paint.corner[2].y());
    if (paint.det == 0 || !std::isfinite(paint.det))
        return;
    fillPolygons({triangle}, FillRule::NonZero, paint);
}

// ---- regions ----

void DeviceContext::fillRegion(const QRegion &target, const Brush &brush)
{
    compositeRegion(target, brushPaint(brush));
}

void DeviceContext::frameRegion(const QRegion &target, const Brush &brush, QSizeF logicalStroke)
{
    const QTransform t = logicalToTarget();
    // The stroke is mapped as a distance, without the translation, and is at least one pixel on
    // each axis so that a frame does not disappear.
    const QPointF d = t.map(QPointF(logicalStroke.width(), logicalStroke.height())) - t.map(QPointF(0, 0));
    const int w = std::clamp(int(std::lround(std::abs(d.x()))), 1, m_target.width());
    const int h = std::clamp(int(std::lround(std::abs(d.y()))), 1, m_target.height());
    if (!charge(8 * qint64(target.rectCount())))
        return;
    // A pixel is inside if the region still holds it after a shift by the stroke to all four
    // sides; the rest is the frame. A box 100 wide with a stroke of 5 keeps 90 inside.
    const QRegion inner = target & target.translated(w, 0) & target.translated(-w, 0) & target.translated(0, h)
                          & target.translated(0, -h);
    compositeRegion(target - inner, brushPaint(brush));
}

void DeviceContext::invertRegion(const QRegion &target)
{
    Paint paint;
    // The colour is not used by this operation, but the kind has to be set, as compositeRow skips
    // a paint of kind None.
    paint.kind = Paint::Kind::Solid;
    paint.rop2 = 6; // R2_NOT
    compositeRegion(target, paint);
}

// ---- paths ----

void DeviceContext::beginPath()
{
    // A path left unfinished is thrown away. From here on shape(), moveTo() and polylineTo()
    // collect figures instead of drawing them.
    m_path.clear();
    m_openFigure = Figure{};
    m_pathPoints = 0;
    m_pathWidened = false;
    m_recording = true;
}

void DeviceContext::abortPath()
{
    // Also the last step of the methods that use up a path, so that drawing goes to the picture
    // again after them.
    m_path.clear();
    m_openFigure = Figure{};
    m_pathPoints = 0;
    m_recording = false;
}

void DeviceContext::flushPathFigure()
{
    // A figure of fewer than two points has nothing to draw and is dropped; one that is still open
    // is kept as an open line.
    if (m_openFigure.points.size() >= 2)
        m_path << m_openFigure;
    m_openFigure = Figure{};
}

void DeviceContext::closeFigure()
{
    if (!m_recording)
        return;
    if (m_openFigure.points.size() >= 2) {
        m_openFigure.closed = true;
        m_path << m_openFigure;
    }
    m_openFigure = Figure{};
}

void DeviceContext::addToPath(const QList<Figure> &figures)
{
    // The open figure goes in first, which keeps the path in the order in which it was drawn.
    flushPathFigure();
    for (const Figure &f : figures) {
        // The figures before the one that passes the bound stay in the path, and the rest of this
        // call is left out.
        if (m_pathPoints + f.points.size() > kMaxPathPoints) {
            exceed(Bound::PathPoints);
            return;
        }
        m_pathPoints += f.points.size();
        m_path << f;
    }
}

void DeviceContext::fillPath()
{
    flushPathFigure();
    QList<QPolygonF> polygons;
    for (const Figure &f : std::as_const(m_path))
        polygons << f.points;
    // Open figures are filled as well as closed ones. The outlines of a widened path overlap, so
    // the non-zero rule is forced; the alternate rule could leave holes where they cross.
    if (!m_state.brush.isNull())
        fillPolygons(polygons, m_pathWidened ? FillRule::NonZero : m_state.fill, brushPaint(m_state.brush));
    abortPath();
}

void DeviceContext::strokePath()
{
    flushPathFigure();
    if (!m_state.pen.isNull())
        strokeFigures(m_path);
    abortPath();
}

void DeviceContext::strokeAndFillPath()
{
    flushPathFigure();
    // A copy, because the figures are marked as closed for the outline. The fill comes first, as
    // the outline would otherwise lose its inner half.
    QList<Figure> figures = m_path;
    QList<QPolygonF> polygons;
    for (const Figure &f : std::as_const(figures))
        polygons << f.points;
    if (!m_state.brush.isNull())
        fillPolygons(polygons, m_pathWidened ? FillRule::NonZero : m_state.fill, brushPaint(m_state.brush));
    if (!m_state.pen.isNull()) {
        for (Figure &f : figures)
            f.closed = true; // a filled figure's outline is closed
        strokeFigures(figures);
    }
    abortPath();
}

void DeviceContext::widenPath()
{
    flushPathFigure();
    QList<Figure> widened;
    for (const Figure &f : std::as_const(m_path)) {
        // If the budget runs out here, the path stays as it was and is not marked as widened.
        if (!charge(f.points.size()))
            return;
        // Path points and penWidth are both in target pixels, so no mapping is needed. The outline
        // replaces the line and is closed in itself.
        for (const QPolygonF &outline : strokeOutline({f.points}, penWidth(), f.closed))
            widened << Figure{outline, true};
    }
    m_path = widened;
    m_pathWidened = true;
}

void DeviceContext::selectClipPath(int mode)
{
    flushPathFigure();
    QList<QPolygonF> polygons;
    qint64 points = 0;
    for (const Figure &f : std::as_const(m_path)) {
        polygons << f.points;
        points += f.points.size();
    }
    // The figures were copied out above, so the path is used up even when the budget refuses the
    // clip, and later drawing does not go on recording.
    abortPath();
    const QList<QPolygonF> clipped = clipPolygons(polygons, QRectF(m_target.rect()).adjusted(-2, -2, 2, 2));
    if (!charge(points) || !charge(m_raster.cost(clipped, false)))
        return;
    selectClipRegion(m_raster.region(clipped, m_state.fill), mode);
}

} // namespace content::gdi
