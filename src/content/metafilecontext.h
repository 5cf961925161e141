#pragma once
// The drawing state a metafile's records act on, as Windows keeps it for a device context:
// mapping mode, window and viewport, world transform, selected pen, brush and font, colours and
// modes, the clip region, the current position and the path being recorded, and the saved
// states. Both players (WMF and EMF) decode their records into calls of DeviceContext, which
// turns shapes into polygons on the target picture (a vector transform of the picture's frame
// onto it, so it is drawn at the size it is shown) and fills them with the rasterizer of
// metafileraster.h; text and bitmaps go through QPainter.
//
// Every call stays within bounds that keep a hostile file's cost in proportion to its size:
// a budget of work (records, points, rows and pixels), at most kMaxObjects objects alive and
// kMaxSavedStates saved states (Windows' quota of GDI objects a process), a path of at most
// kMaxPathPoints points and clip regions of at most kMaxRegionBytes made in all. What goes past
// a bound is left undrawn, and the bound is named in the report.
#include "content/metafileraster.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QStringList>
#include <QTransform>

#include <optional>
#include <set>
#include <variant>
#include <vector>

namespace content::gdi {

constexpr int kMaxObjects = 10000;
constexpr int kMaxSavedStates = 10000;
constexpr qsizetype kMaxPathPoints = 1 << 20;
constexpr qint64 kMaxRegionBytes = 64LL << 20;
constexpr qint64 kMaxBitmapPixels = 16LL << 20;

// The bounds a file may go past, in words for the organiser who reads `disctool check`.
enum class Bound { Work, Objects, SavedStates, PathPoints, RegionMemory, BitmapSize };
QString boundText(Bound bound);

struct Pen {
    int style = 0;    // PS_SOLID 0 .. PS_INSIDEFRAME 6, PS_USERSTYLE 7, PS_ALTERNATE 8; PS_NULL 5
    double width = 0; // logical units; 0 (or a cosmetic pen): one pixel
    QColor colour = Qt::black;
    bool geometric = false; // an extended geometric pen: its dashes, caps and joins apply at any width
    int cap = 0;            // round 0, square 1, flat 2
    int join = 0;           // round 0, bevel 1, mitre 2
    QList<double> dashes;   // a user style's lengths
    bool isNull() const { return style == 5; }
};

struct Brush {
    enum class Style { Solid, Null, Hatched, Pattern };
    Style style = Style::Solid;
    QColor colour = Qt::white;
    int hatch = 0;
    QByteArray bitmap;       // a pattern's bitmap (a view of the file's bytes), decoded when used
    bool bitmap16 = false;   // a WMF's device-dependent bitmap rather than a packed DIB
    int usage = 0;           // DIB_RGB_COLORS 0, DIB_PAL_COLORS 1
    bool monochrome = false; // a 1-bit pattern drawn in the text and background colours
    bool isNull() const { return style == Style::Null; }
};

struct Font {
    int height = -16; // < 0: the characters' height; > 0: the cell's
    int width = 0;
    int escapement = 0; // tenths of a degree, counter-clockwise
    int weight = 400;
    bool italic = false, underline = false, strikeOut = false;
    int charset = 0;
    QString face;
};

// A region object of a WMF: its bytes, read when it is used.
struct RegionObject {
    QByteArray data;
};

using Object = std::variant<std::monostate, Pen, Brush, Font, RegionObject>;

// Objects by number: a WMF's new object takes the lowest free slot, an EMF's names its own.
// No more than capacity slots (what the file's header asks for) and kMaxObjects objects alive.
class ObjectTable {
public:
    explicit ObjectTable(int capacity) : m_capacity(capacity) {}
    // The slot the object took, or -1 when none is left.
    int add(Object object);
    bool put(quint32 index, Object object);
    const Object *at(quint32 index) const;
    void remove(quint32 index);

private:
    std::vector<std::optional<Object>> m_table;
    std::set<int> m_free; // empty slots below m_table.size()
    int m_capacity;
    int m_live = 0;
};

// How the metafile's device units reach the target picture, set by the player from the header.
struct Setup {
    QTransform deviceToTarget; // the metafile's device space onto the target's pixels
    QSizeF deviceUnitsPerMm;   // for the metric mapping modes
    int mapMode = 1;
    QRectF window;         // the initial window and viewport (a WMF's frame)
    double pixelScale = 1; // target pixels to one pixel of the picture at its natural size
    qint64 budget = 0;     // units of work allowed
    bool viewportIsWindow = false;
};

struct TextOptions {
    int options = 0;       // ETO_OPAQUE 2, ETO_CLIPPED 4, ETO_GLYPH_INDEX 0x10, ETO_PDY 0x2000
    QRectF rect;           // logical, for ETO_OPAQUE and ETO_CLIPPED
    QList<double> dx;      // advance of each character (logical); empty: the font's own
    bool advanced = false; // the world transform turns the text as well
};

struct Blit {
    QRectF dest;                         // logical: position and size, a negative size mirrors
    std::optional<QTransform> placement; // instead of dest: the source's pixels to logical units
    QRectF source;                       // the bitmap's pixels, from its top left
    quint32 rop = 0xCC0020;              // SRCCOPY
    QImage bitmap;                       // null for operations on the pattern and the destination only
    int constantAlpha = 255;             // AlphaBlend
    bool perPixelAlpha = false;
    std::optional<QRgb> transparent; // TransparentBlt: the colour left out
    QImage mask;                     // MaskBlt: 1 where the foreground operation applies
    quint32 backgroundRop = 0;
};

class DeviceContext {
public:
    DeviceContext(QImage &target, const Setup &setup);
    ~DeviceContext();
    DeviceContext(const DeviceContext &) = delete;
    DeviceContext &operator=(const DeviceContext &) = delete;

    // ---- bounds ----
    // Takes units of work from the budget; false once it is spent, and playing stops there.
    bool charge(qint64 units);
    bool exhausted() const { return m_exhausted; }
    void exceed(Bound bound);
    QStringList shortfalls() const;

    // ---- mapping ----
    void setMapMode(int mode);
    void setWindowOrg(QPointF p);
    void setWindowExt(QSizeF s);
    void setViewportOrg(QPointF p);
    void setViewportExt(QSizeF s);
    void offsetWindowOrg(QPointF d);
    void offsetViewportOrg(QPointF d);
    void scaleWindowExt(int xNum, int xDenom, int yNum, int yDenom);
    void scaleViewportExt(int xNum, int xDenom, int yNum, int yDenom);
    void setWorldTransform(const QTransform &t);
    void modifyWorldTransform(const QTransform &t, int mode);
    QTransform logicalToTarget() const;
    QTransform deviceToTarget() const { return m_setup.deviceToTarget; }

    // ---- state ----
    void save();
    void restore(int level);
    // Selects a pen, brush or font; false for other objects.
    bool select(const Object &object);
    const Font &font() const { return m_state.font; }
    const Brush &brush() const { return m_state.brush; }
    void setTextColour(QColor c) { m_state.textColour = c; }
    void setBkColour(QColor c) { m_state.bkColour = c; }
    void setBkMode(int mode) { m_state.opaque = mode == 2; }
    void setFillMode(int mode) { m_state.fill = mode == 2 ? FillRule::NonZero : FillRule::EvenOdd; }
    void setRop2(int rop)
    {
        if (rop >= 1 && rop <= 16)
            m_state.rop2 = rop;
    }
    void setTextAlign(int align) { m_state.textAlign = align; }
    void setArcDirection(int direction) { m_state.clockwise = direction == 2; }
    void setMiterLimit(double limit)
    {
        if (limit >= 1 && limit < 1e6)
            m_state.miterLimit = limit;
    }
    void setTextCharExtra(int extra) { m_state.charExtra = extra; }
    void setTextJustification(int extra, int count)
    {
        m_state.breakExtra = extra;
        m_state.breakCount = count;
    }
    void setBrushOrigin(QPointF p) { m_state.brushOrigin = p; }
    void setStretchMode(int mode) { m_state.stretchMode = mode; }
    QPointF currentPosition() const { return m_state.current; }

    // ---- clipping ----
    void intersectClipRect(const QRectF &logical);
    void excludeClipRect(const QRectF &logical);
    void offsetClip(QPointF logical);
    // mode: RGN_AND 1, RGN_OR 2, RGN_XOR 3, RGN_DIFF 4, RGN_COPY 5; no region with RGN_COPY
    // drops the clip.
    void selectClipRegion(const std::optional<QRegion> &target, int mode);
    void setMetaRegion();
    // Rectangles of the metafile's device space, or logical ones, as target pixels.
    QRegion deviceRegion(const QList<QRect> &rects) const;
    QRegion logicalRegion(const QList<QRect> &rects) const;

    // ---- drawing: logical coordinates ----
    void moveTo(QPointF p);
    void lineTo(QPointF p);
    void polyline(const QPolygonF &points);
    void polylineTo(const QPolygonF &points);
    void polygon(const QPolygonF &points);
    void polyPolygon(const QList<QPolygonF> &polygons);
    void polyPolyline(const QList<QPolygonF> &polylines);
    void polyBezier(const QPolygonF &points);
    void polyBezierTo(const QPolygonF &points);
    void polyDraw(const QPolygonF &points, const QByteArray &kinds);
    void rectangle(const QRectF &box);
    void roundRect(const QRectF &box, QSizeF corner);
    void ellipse(const QRectF &box);
    enum class ArcKind { Arc, Chord, Pie, ArcTo };
    void arc(ArcKind kind, const QRectF &box, QPointF start, QPointF end);
    void angleArc(QPointF centre, double radius, double startDegrees, double sweepDegrees);
    void setPixel(QPointF p, QColor colour);
    void text(QPointF reference, const QString &text, const TextOptions &options);
    void blit(const Blit &blit);
    void gradientRect(const QRectF &box, QColor from, QColor to, bool vertical);
    void gradientTriangle(const QPointF (&points)[3], const QColor (&colours)[3]);
    void fillRegion(const QRegion &target, const Brush &brush);
    void frameRegion(const QRegion &target, const Brush &brush, QSizeF logicalStroke);
    void invertRegion(const QRegion &target);
    void paintRegion(const QRegion &target) { fillRegion(target, m_state.brush); }

    // ---- paths ----
    void beginPath();
    void endPath() { m_recording = false; }
    void abortPath();
    void closeFigure();
    void fillPath();
    void strokePath();
    void strokeAndFillPath();
    void widenPath();
    void selectClipPath(int mode);

private:
    struct State {
        Pen pen;
        Brush brush;
        Font font;
        int mapMode = 1;
        QPointF winOrg, vpOrg;
        QSizeF winExt{1, 1}, vpExt{1, 1};
        QTransform world;
        QColor textColour{Qt::black};
        QColor bkColour{Qt::white};
        bool opaque = true;
        FillRule fill = FillRule::EvenOdd;
        int rop2 = 13;
        int textAlign = 0;
        bool clockwise = false;
        double miterLimit = 10;
        int charExtra = 0, breakExtra = 0, breakCount = 0;
        int stretchMode = 1; // bitmaps stretched without smoothing, unless HALFTONE (4)
        QPointF current;
        QPointF brushOrigin;
        std::optional<QRegion> clip; // target pixels; none: the whole picture
        std::optional<QRegion> metaClip;
        quint64 clipGeneration = 0;
    };
    struct Figure {
        QPolygonF points; // target pixels
        bool closed = false;
    };
    struct Paint;

    QTransform pageTransform() const;
    double penWidth() const; // in target pixels
    QPolygonF map(const QPolygonF &logical) const;
    QPolygonF ellipsePoints(const QRectF &box, double from, double sweep, bool reverse) const;
    double sweepOf(const QRectF &box, QPointF start, QPointF end, double *from) const;
    void shape(QList<Figure> figures, bool fill, bool stroke);
    void fillPolygons(const QList<QPolygonF> &polygons, FillRule rule, const Paint &paint);
    void strokeFigures(const QList<Figure> &figures);
    void strokeThin(const QList<Figure> &figures, double width, double half, const QList<double> &pattern);
    QList<QPolygonF> strokeOutline(const QList<QPolygonF> &lines, double width, bool closed) const;
    void compositeRow(const CoverageRow &row, const Paint &paint);
    void compositeRegion(const QRegion &region, const Paint &paint);
    Paint brushPaint(const Brush &brush);
    QImage patternImage(const Brush &brush);
    std::optional<QRegion> effectiveClip() const;
    void applyClip(const std::optional<QRegion> &clip);
    bool setPainterClip();
    bool clipAllowed(qint64 rects);
    bool chargeRegion(const QRegion &region);
    void ropBlit(const Blit &blit, const QTransform &sourceToTarget);
    void addToPath(const QList<Figure> &figures);
    void flushPathFigure();
    std::vector<std::pair<int, int>> clipSpans(int y);

    QImage &m_target;
    uchar *m_bits = nullptr; // the target's pixels, written by the fills beside the painter
    qsizetype m_stride = 0;
    Setup m_setup;
    QPainter m_painter;
    quint64 m_painterClip = ~0ULL;
    Rasterizer m_raster;
    State m_state;
    std::vector<State> m_saved;
    qint64 m_budget;
    bool m_exhausted = false;
    qint64 m_regionBytes = 0;
    quint64 m_generations = 0;
    std::set<Bound> m_bounds;

    // The path: closed and open figures in target pixels, and the one being drawn.
    bool m_recording = false;
    QList<Figure> m_path;
    Figure m_openFigure;
    qsizetype m_pathPoints = 0;
    bool m_pathWidened = false;

    // Clip spans of the rows, made when a fill first needs them after the clip changed.
    quint64 m_spansGeneration = ~0ULL;
    struct Band {
        int top, bottom;
        size_t first, last;
    };
    std::vector<Band> m_bands;
    std::vector<std::pair<int, int>> m_spans;
    size_t m_bandHint = 0;

    // The last pattern decoded, by its bytes.
    const char *m_patternKey = nullptr;
    QImage m_pattern;
};

} // namespace content::gdi
