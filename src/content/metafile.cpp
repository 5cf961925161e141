#include "content/metafile.h"

#include "platform/base/codepage.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QStack>
#include <QtEndian>

#include <cstring>
#include <optional>
#include <variant>

namespace content {

namespace {

// A metafile may claim any size; a logo larger than this is a damaged file, not a picture.
constexpr int kMaxSide = 2048;

// Little-endian fields read from a bounded piece of the file; a field past its end reads 0,
// so a record cut short draws something wrong but never reads outside the data.
class Bytes {
public:
    Bytes(const QByteArray &data, qsizetype start = 0, qsizetype length = -1)
        : m_data(data), m_start(start),
          m_end(length < 0 ? data.size() : qMin<qsizetype>(data.size(), start + length)) {}

    qsizetype size() const { return qMax<qsizetype>(0, m_end - m_start); }
    bool has(qsizetype pos, qsizetype width) const { return pos >= 0 && m_start + pos + width <= m_end; }
    quint16 u16(qsizetype pos) const { return has(pos, 2) ? qFromLittleEndian<quint16>(at(pos)) : 0; }
    qint16 i16(qsizetype pos) const { return qint16(u16(pos)); }
    quint32 u32(qsizetype pos) const { return has(pos, 4) ? qFromLittleEndian<quint32>(at(pos)) : 0; }
    qint32 i32(qsizetype pos) const { return qint32(u32(pos)); }
    float f32(qsizetype pos) const
    {
        const quint32 bits = u32(pos);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    quint8 u8(qsizetype pos) const { return has(pos, 1) ? quint8(m_data.at(m_start + pos)) : 0; }
    QByteArray mid(qsizetype pos, qsizetype width) const
    {
        if (pos < 0 || width <= 0 || pos >= size())
            return {};
        return m_data.mid(m_start + pos, qMin(width, size() - pos));
    }

private:
    const char *at(qsizetype pos) const { return m_data.constData() + m_start + pos; }
    const QByteArray &m_data;
    qsizetype m_start;
    qsizetype m_end;
};

QColor colorRef(quint32 ref)
{
    return QColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
}

QPen makePen(quint32 style, int width, QColor color)
{
    if ((style & 0x0F) == 5)   // PS_NULL
        return QPen(Qt::NoPen);
    static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                          Qt::DashDotDotLine, Qt::NoPen, Qt::SolidLine};
    QPen pen(color);
    pen.setStyle(styles[qMin<quint32>(style & 0x0F, 6)]);
    pen.setWidth(qBound(0, width, kMaxSide));   // 0: one device pixel, whatever the scale
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

QBrush makeBrush(quint32 style, QColor color, quint32 hatch)
{
    switch (style) {
    case 0:
        return QBrush(color);
    case 2: {
        static const Qt::BrushStyle hatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                                 Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        return QBrush(color, hatches[qMin<quint32>(hatch, 5)]);
    }
    default:
        return QBrush(Qt::NoBrush);
    }
}

QFont makeFont(int height, int weight, bool italic, bool underline, bool strike, const QString &face)
{
    QFont font(face.isEmpty() ? QStringLiteral("Arial") : face);
    font.setPixelSize(int(qBound(qint64(1), qAbs(qint64(height)), qint64(kMaxSide))));
    font.setBold(weight >= 600);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strike);
    return font;
}

const char *codecForCharset(int charset)
{
    switch (charset) {
    case 204: return "windows-1251";
    case 238: return "windows-1250";
    default: return "windows-1252";
    }
}

// A packed device-independent bitmap (header, colour table, bits) as a picture.
QImage decodeDib(const QByteArray &info, const QByteArray &bits)
{
    Bytes h(info);
    const quint32 headerSize = h.u32(0);
    if (headerSize < 12 || headerSize > quint32(info.size()))
        return {};
    QByteArray file("BM");
    const quint32 offBits = 14 + quint32(info.size());
    const quint32 fileSize = offBits + quint32(bits.size());
    char head[12];
    qToLittleEndian<quint32>(fileSize, head);
    qToLittleEndian<quint32>(0, head + 4);
    qToLittleEndian<quint32>(offBits, head + 8);
    file.append(head, 12);
    file.append(info);
    file.append(bits);
    return QImage::fromData(file, "BMP");
}

// The size of a packed DIB's header and colour table, where its bits begin.
qsizetype dibInfoSize(const Bytes &dib, qsizetype pos)
{
    const quint32 headerSize = dib.u32(pos);
    if (headerSize == 12) {
        const int bitCount = dib.u16(pos + 10);
        return 12 + (bitCount <= 8 ? (qsizetype(1) << bitCount) * 3 : 0);
    }
    const int bitCount = dib.u16(pos + 14);
    const quint32 compression = dib.u32(pos + 16);
    const quint32 used = dib.u32(pos + 32);
    qsizetype colours = used ? qsizetype(qMin<quint32>(used, 256)) : (bitCount <= 8 ? qsizetype(1) << bitCount : 0);
    qsizetype size = headerSize + colours * 4;
    if (compression == 3 && headerSize == 40)
        size += 12;
    return size;
}

QImage packedDib(const Bytes &rec, qsizetype pos)
{
    const qsizetype infoSize = dibInfoSize(rec, pos);
    return decodeDib(rec.mid(pos, infoSize), rec.mid(pos + infoSize, rec.size()));
}

using Object = std::variant<std::monostate, QPen, QBrush, QFont>;

// The drawing state and the drawing operations that both kinds of metafile share.
class Player {
public:
    Player(QImage &image, const QTransform &deviceToImage)
        : m_painter(&image), m_base(deviceToImage)
    {
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.setRenderHint(QPainter::TextAntialiasing);
        m_state.font = makeFont(12, 400, false, false, false, QString());
        apply();
    }

    struct State {
        QPen pen{QColor(Qt::black)};
        QBrush brush{QColor(Qt::white)};
        QFont font;
        QColor textColor{Qt::black};
        QColor bkColor{Qt::white};
        bool opaque = true;
        Qt::FillRule fill = Qt::OddEvenFill;
        int textAlign = 0;
        QPointF current;
        QPointF winOrg{0, 0}, vpOrg{0, 0};
        QSizeF winExt{1, 1}, vpExt{1, 1};
        bool mapped = false;   // window and viewport mapping in force
    };
    State &state() { return m_state; }

    void setWindowOrg(QPointF p) { m_state.winOrg = p; apply(); }
    void setWindowExt(QSizeF s) { if (s.width() && s.height()) { m_state.winExt = s; m_state.mapped = true; apply(); } }
    void setViewportOrg(QPointF p) { m_state.vpOrg = p; apply(); }
    void setViewportExt(QSizeF s) { if (s.width() && s.height()) { m_state.vpExt = s; m_state.mapped = true; apply(); } }

    void select(const Object &object)
    {
        if (auto pen = std::get_if<QPen>(&object))
            m_state.pen = *pen;
        else if (auto brush = std::get_if<QBrush>(&object))
            m_state.brush = *brush;
        else if (auto font = std::get_if<QFont>(&object))
            m_state.font = *font;
    }

    void save() { m_saved.push(m_state); }
    void restore(int relative)
    {
        // A negative count goes back that many saved states; a positive one names a level.
        int pops = relative < 0 ? -relative : int(m_saved.size()) - relative + 1;
        while (pops-- > 0 && !m_saved.isEmpty())
            m_state = m_saved.pop();
        apply();
    }

    void moveTo(QPointF p) { m_state.current = p; }
    void lineTo(QPointF p)
    {
        stroke([&] { m_painter.drawLine(m_state.current, p); });
        m_state.current = p;
    }
    void rectangle(const QRectF &r) { fillAndStroke([&] { m_painter.drawRect(r.normalized()); }); }
    void ellipse(const QRectF &r) { fillAndStroke([&] { m_painter.drawEllipse(r.normalized()); }); }
    void roundRect(const QRectF &r, QSizeF corner)
    {
        fillAndStroke([&] {
            m_painter.drawRoundedRect(r.normalized(), qAbs(corner.width()) / 2, qAbs(corner.height()) / 2);
        });
    }
    void polygon(const QPolygonF &points)
    {
        fillAndStroke([&] { m_painter.drawPolygon(points, m_state.fill); });
    }
    void polyline(const QPolygonF &points) { stroke([&] { m_painter.drawPolyline(points); }); }
    void polyPolygon(const QList<QPolygonF> &polygons)
    {
        QPainterPath path;
        path.setFillRule(m_state.fill);
        for (const QPolygonF &p : polygons) {
            path.addPolygon(p);
            path.closeSubpath();
        }
        fillAndStroke([&] { m_painter.drawPath(path); });
    }

    // Text stays upright whatever the mapping's directions: it is drawn in image space at the
    // mapped reference point with the font scaled by the mapping.
    void text(QPointF reference, const QString &string)
    {
        const QTransform t = transform();
        const QPointF at = t.map(reference);
        const qreal pixels = m_state.font.pixelSize() * qAbs(t.m22());
        if (!qIsFinite(pixels) || !qIsFinite(at.x()) || !qIsFinite(at.y()))
            return;
        QFont font = m_state.font;
        font.setPixelSize(int(qBound<qreal>(1, pixels, kMaxSide)));
        const QFontMetricsF metrics(font);
        const qreal width = metrics.horizontalAdvance(string);
        qreal x = at.x();
        if ((m_state.textAlign & 6) == 6)
            x -= width / 2;
        else if (m_state.textAlign & 2)
            x -= width;
        qreal baseline = at.y() + metrics.ascent();
        if ((m_state.textAlign & 24) == 24)
            baseline = at.y();
        else if (m_state.textAlign & 8)
            baseline = at.y() - metrics.descent();
        m_painter.save();
        m_painter.resetTransform();
        if (m_state.opaque)
            m_painter.fillRect(QRectF(x, baseline - metrics.ascent(), width, metrics.height()), m_state.bkColor);
        m_painter.setFont(font);
        m_painter.setPen(m_state.textColor);
        m_painter.drawText(QPointF(x, baseline), string);
        m_painter.restore();
    }

    void bitmap(const QRectF &dest, const QImage &picture, const QRect &source)
    {
        if (picture.isNull())
            return;
        const QRect src = source.isValid() ? source.intersected(picture.rect()) : picture.rect();
        const QRectF target = transform().mapRect(dest.normalized());
        m_painter.save();
        m_painter.resetTransform();
        m_painter.drawImage(target, picture, src.isEmpty() ? picture.rect() : src);
        m_painter.restore();
    }

private:
    QTransform transform() const
    {
        QTransform t;
        if (m_state.mapped) {
            t = QTransform::fromTranslate(-m_state.winOrg.x(), -m_state.winOrg.y())
                * QTransform::fromScale(m_state.vpExt.width() / m_state.winExt.width(),
                                        m_state.vpExt.height() / m_state.winExt.height())
                * QTransform::fromTranslate(m_state.vpOrg.x(), m_state.vpOrg.y());
        } else {
            t = QTransform::fromTranslate(m_state.vpOrg.x() - m_state.winOrg.x(),
                                          m_state.vpOrg.y() - m_state.winOrg.y());
        }
        return t * m_base;
    }
    void apply() { m_painter.setWorldTransform(transform()); }

    template <typename Draw>
    void fillAndStroke(Draw draw)
    {
        m_painter.setPen(m_state.pen);
        m_painter.setBrush(m_state.brush);
        draw();
    }
    template <typename Draw>
    void stroke(Draw draw)
    {
        m_painter.setPen(m_state.pen);
        m_painter.setBrush(Qt::NoBrush);
        draw();
    }

    QPainter m_painter;
    QTransform m_base;
    State m_state;
    QStack<State> m_saved;
};

QImage transparentImage(QSize size)
{
    if (size.width() <= 0 || size.height() <= 0 || size.width() > kMaxSide || size.height() > kMaxSide)
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// ---- Windows metafile (WMF) ----

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;

struct WmfLayout {
    qsizetype header = 0;   // where the standard header begins
    bool placeable = false;
};

WmfLayout wmfLayout(const QByteArray &data)
{
    Bytes b(data);
    WmfLayout layout;
    if (b.u32(0) == kPlaceableKey) {
        layout.header = 22;
        layout.placeable = true;
    }
    return layout;
}

QPolygonF wmfPoints(const Bytes &rec, qsizetype pos, int count)
{
    QPolygonF points;
    count = int(qMin<qsizetype>(count, (rec.size() - pos) / 4));
    points.reserve(qMax(0, count));
    for (int i = 0; i < count; ++i)
        points << QPointF(rec.i16(pos + 4 * i), rec.i16(pos + 4 * i + 2));
    return points;
}

// The WMF object table: a new object takes the lowest free slot.
struct WmfObjects {
    QList<std::optional<Object>> table;
    QList<int> charsets;   // a font's character set, for the texts drawn with it

    void add(const Object &object, int charset = 0)
    {
        qsizetype i = 0;
        while (i < table.size() && table.at(i))
            ++i;
        if (i == table.size()) {
            table.append(std::nullopt);
            charsets.append(0);
        }
        table[i] = object;
        charsets[i] = charset;
    }
    void remove(int index)
    {
        if (index >= 0 && index < table.size())
            table[index].reset();
    }
    const Object *at(int index) const
    {
        return index >= 0 && index < table.size() && table.at(index) ? &*table.at(index) : nullptr;
    }
};

void playWmfRecord(Player &p, WmfObjects &objects, int &charset, quint16 function, const Bytes &r)
{
    auto point = [&](qsizetype pos) { return QPointF(r.i16(pos + 2), r.i16(pos)); };   // y before x
    auto box = [&](qsizetype pos) {   // bottom, right, top, left
        return QRectF(QPointF(r.i16(pos + 6), r.i16(pos + 4)), QPointF(r.i16(pos + 2), r.i16(pos)));
    };
    switch (function) {
    case 0x020B: p.setWindowOrg(point(0)); break;
    case 0x020C: p.setWindowExt(QSizeF(r.i16(2), r.i16(0))); break;
    case 0x020D: p.setViewportOrg(point(0)); break;
    case 0x020E: p.setViewportExt(QSizeF(r.i16(2), r.i16(0))); break;
    case 0x0102: p.state().opaque = r.u16(0) == 2; break;
    case 0x0201: p.state().bkColor = colorRef(r.u32(0)); break;
    case 0x0209: p.state().textColor = colorRef(r.u32(0)); break;
    case 0x0106: p.state().fill = r.u16(0) == 2 ? Qt::WindingFill : Qt::OddEvenFill; break;
    case 0x012E: p.state().textAlign = r.u16(0); break;
    case 0x001E: p.save(); break;
    case 0x0127: p.restore(r.i16(0)); break;
    case 0x02FA: objects.add(makePen(r.u16(0), r.i16(2), colorRef(r.u32(6)))); break;
    case 0x02FC: objects.add(makeBrush(r.u16(0), colorRef(r.u32(2)), r.u16(6))); break;
    case 0x02FB: {
        const int fontCharset = r.u8(13);
        QByteArray face = r.mid(18, 32);
        face.truncate(face.indexOf('\0') < 0 ? face.size() : face.indexOf('\0'));
        objects.add(makeFont(r.i16(0), r.i16(8), r.u8(10), r.u8(11), r.u8(12),
                             platform::CodePageDecoder(codecForCharset(fontCharset)).decode(face)),
                    fontCharset);
        break;
    }
    case 0x0142: {   // a brush of a bitmap pattern
        const QImage pattern = packedDib(r, 4);
        objects.add(pattern.isNull() ? QBrush(Qt::gray) : QBrush(pattern));
        break;
    }
    case 0x01F9: case 0x00F7: case 0x06FF:   // patterns, palettes and regions hold a slot
        objects.add(std::monostate());
        break;
    case 0x012D: {
        const int index = r.u16(0);
        if (const Object *object = objects.at(index)) {
            p.select(*object);
            if (std::holds_alternative<QFont>(*object))
                charset = objects.charsets.at(index);
        }
        break;
    }
    case 0x01F0: objects.remove(r.u16(0)); break;
    case 0x0214: p.moveTo(point(0)); break;
    case 0x0213: p.lineTo(point(0)); break;
    case 0x041B: p.rectangle(box(0)); break;
    case 0x0418: p.ellipse(box(0)); break;
    case 0x061C: p.roundRect(box(4), QSizeF(r.i16(2), r.i16(0))); break;
    case 0x0324: p.polygon(wmfPoints(r, 2, r.i16(0))); break;
    case 0x0325: p.polyline(wmfPoints(r, 2, r.i16(0))); break;
    case 0x0538: {
        const int count = qMax(0, int(r.u16(0)));
        QList<QPolygonF> polygons;
        qsizetype pos = 2 + 2 * qsizetype(count);
        for (int i = 0; i < count && pos < r.size(); ++i) {
            const int n = r.i16(2 + 2 * i);
            polygons << wmfPoints(r, pos, n);
            pos += 4 * qsizetype(qMax(0, n));
        }
        p.polyPolygon(polygons);
        break;
    }
    case 0x0521: {
        const int length = qMax(0, int(r.i16(0)));
        const qsizetype after = 2 + ((length + 1) & ~1);
        const QString text = platform::CodePageDecoder(codecForCharset(charset)).decode(r.mid(2, length));
        p.text(QPointF(r.i16(after + 2), r.i16(after)), text);
        break;
    }
    case 0x0A32: {
        const int length = qMax(0, int(r.i16(4)));
        const quint16 options = r.u16(6);
        const qsizetype textPos = (options & 0x0006) ? 16 : 8;
        const QString text = platform::CodePageDecoder(codecForCharset(charset)).decode(r.mid(textPos, length));
        p.text(point(0), text);
        break;
    }
    case 0x0F43: {   // STRETCHDIB: rop, usage, source h w y x, destination h w y x, DIB
        const QRect source(r.i16(12), r.i16(10), r.i16(8), r.i16(6));
        const QRectF dest(r.i16(20), r.i16(18), r.i16(16), r.i16(14));
        p.bitmap(dest, packedDib(r, 22), source);
        break;
    }
    case 0x0B41: {   // DIBSTRETCHBLT with a bitmap: rop, source h w y x, destination h w y x, DIB
        if (r.size() <= 24)
            break;   // a pattern fill without a bitmap
        const QRect source(r.i16(10), r.i16(8), r.i16(6), r.i16(4));
        const QRectF dest(r.i16(18), r.i16(16), r.i16(14), r.i16(12));
        p.bitmap(dest, packedDib(r, 20), source);
        break;
    }
    default:
        break;   // a record this player does not draw
    }
}

// ---- Enhanced metafile (EMF) ----

constexpr quint32 kEmfSignature = 0x464D4520;   // " EMF"

QPolygonF emfPoints(const Bytes &rec, qsizetype pos, qsizetype count, bool small)
{
    const qsizetype width = small ? 4 : 8;
    count = qMin(count, (rec.size() - pos) / width);
    QPolygonF points;
    points.reserve(qMax<qsizetype>(0, count));
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype at = pos + i * width;
        points << (small ? QPointF(rec.i16(at), rec.i16(at + 2)) : QPointF(rec.i32(at), rec.i32(at + 4)));
    }
    return points;
}

QRectF emfRect(const Bytes &rec, qsizetype pos)
{
    return QRectF(QPointF(rec.i32(pos), rec.i32(pos + 4)), QPointF(rec.i32(pos + 8), rec.i32(pos + 12)));
}

std::optional<Object> stockObject(quint32 index)
{
    switch (index & 0x7FFFFFFF) {
    case 0: return Object(QBrush(Qt::white));
    case 1: return Object(QBrush(QColor(192, 192, 192)));
    case 2: return Object(QBrush(QColor(128, 128, 128)));
    case 3: return Object(QBrush(QColor(64, 64, 64)));
    case 4: return Object(QBrush(Qt::black));
    case 5: return Object(QBrush(Qt::NoBrush));
    case 6: return Object(QPen(QColor(Qt::white), 0));
    case 7: return Object(QPen(QColor(Qt::black), 0));
    case 8: return Object(QPen(Qt::NoPen));
    case 10: case 11: case 12: case 13: case 14: case 16: case 17:
        return Object(makeFont(13, 400, false, false, false, QStringLiteral("Arial")));
    default: return std::nullopt;
    }
}

void playEmfRecord(Player &p, QHash<quint32, Object> &objects, quint32 type, const Bytes &r)
{
    // r starts at the record's type; parameters begin at 8.
    auto pt = [&](qsizetype pos) { return QPointF(r.i32(pos), r.i32(pos + 4)); };
    auto size = [&](qsizetype pos) { return QSizeF(r.i32(pos), r.i32(pos + 4)); };
    switch (type) {
    case 9: p.setWindowExt(size(8)); break;
    case 10: p.setWindowOrg(pt(8)); break;
    case 11: p.setViewportExt(size(8)); break;
    case 12: p.setViewportOrg(pt(8)); break;
    case 18: p.state().opaque = r.u32(8) == 2; break;
    case 19: p.state().fill = r.u32(8) == 2 ? Qt::WindingFill : Qt::OddEvenFill; break;
    case 22: p.state().textAlign = int(r.u32(8)); break;
    case 24: p.state().textColor = colorRef(r.u32(8)); break;
    case 25: p.state().bkColor = colorRef(r.u32(8)); break;
    case 33: p.save(); break;
    case 34: p.restore(r.i32(8)); break;
    case 27: p.moveTo(pt(8)); break;
    case 54: p.lineTo(pt(8)); break;
    case 38: objects.insert(r.u32(8), makePen(r.u32(12), r.i32(16), colorRef(r.u32(24)))); break;
    case 95: objects.insert(r.u32(8), makePen(r.u32(28), int(r.u32(32)), colorRef(r.u32(40)))); break;
    case 39: objects.insert(r.u32(8), makeBrush(r.u32(12), colorRef(r.u32(16)), r.u32(20))); break;
    case 82: {
        QString face = QString::fromUtf16(reinterpret_cast<const char16_t *>(r.mid(40, 64).constData()),
                                          r.mid(40, 64).size() / 2);
        face.truncate(face.indexOf(QChar(0)) < 0 ? face.size() : face.indexOf(QChar(0)));
        objects.insert(r.u32(8), makeFont(r.i32(12), r.i32(28), r.u8(32), r.u8(33), r.u8(34), face));
        break;
    }
    case 37: {
        const quint32 index = r.u32(8);
        if (index & 0x80000000) {
            if (const auto stock = stockObject(index))
                p.select(*stock);
        } else if (objects.contains(index)) {
            p.select(objects.value(index));
        }
        break;
    }
    case 40: objects.remove(r.u32(8)); break;
    case 43: p.rectangle(emfRect(r, 8)); break;
    case 42: p.ellipse(emfRect(r, 8)); break;
    case 44: p.roundRect(emfRect(r, 8), size(24)); break;
    case 3: p.polygon(emfPoints(r, 28, r.u32(24), false)); break;
    case 4: p.polyline(emfPoints(r, 28, r.u32(24), false)); break;
    case 86: p.polygon(emfPoints(r, 28, r.u32(24), true)); break;
    case 87: p.polyline(emfPoints(r, 28, r.u32(24), true)); break;
    case 8: case 91: {
        const bool small = type == 91;
        const qsizetype count = qMin<qsizetype>(r.u32(24), (r.size() - 32) / 4);
        qsizetype pos = 32 + 4 * count;
        QList<QPolygonF> polygons;
        for (qsizetype i = 0; i < count && pos < r.size(); ++i) {
            const qsizetype n = r.u32(32 + 4 * i);
            polygons << emfPoints(r, pos, n, small);
            pos += n * (small ? 4 : 8);
        }
        p.polyPolygon(polygons);
        break;
    }
    case 84: {   // EXTTEXTOUTW: bounds, mode, scales, then the text's reference point and string
        const qsizetype chars = qMin<qsizetype>(r.u32(44), 4096);
        const QByteArray raw = r.mid(r.u32(48), chars * 2);
        const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(raw.constData()), raw.size() / 2);
        p.text(pt(36), text);
        break;
    }
    case 81: {   // STRETCHDIBITS
        const QRect source(r.i32(32), r.i32(36), r.i32(40), r.i32(44));
        const QRectF dest(r.i32(24), r.i32(28), r.i32(72), r.i32(76));
        const QImage picture = decodeDib(r.mid(r.u32(48), r.u32(52)), r.mid(r.u32(56), r.u32(60)));
        p.bitmap(dest, picture, source);
        break;
    }
    default:
        break;   // a record this player does not draw
    }
}

} // namespace

bool isWmf(const QByteArray &data)
{
    const WmfLayout layout = wmfLayout(data);
    Bytes b(data);
    const quint16 type = b.u16(layout.header);
    const quint16 headerWords = b.u16(layout.header + 2);
    const quint16 version = b.u16(layout.header + 4);
    return (type == 1 || type == 2) && headerWords == 9 && (version == 0x0300 || version == 0x0100);
}

bool isEmf(const QByteArray &data)
{
    Bytes b(data);
    return b.u32(0) == 1 && b.u32(40) == kEmfSignature && b.u32(4) >= 88;
}

QImage playWmf(const QByteArray &data)
{
    if (!isWmf(data))
        return {};
    const WmfLayout layout = wmfLayout(data);
    Bytes b(data);
    const qsizetype first = layout.header + 18;

    // The picture's logical frame: the placeable header's box, or the window the records set.
    QRectF frame;
    QSize size;
    if (layout.placeable) {
        frame = QRectF(QPointF(b.i16(6), b.i16(8)), QPointF(b.i16(10), b.i16(12)));
        const int perInch = b.u16(14) ? b.u16(14) : 1440;
        size = QSize(qRound(qAbs(frame.width()) * 96.0 / perInch), qRound(qAbs(frame.height()) * 96.0 / perInch));
    } else {
        QPointF org;
        for (qsizetype pos = first; b.has(pos, 6);) {
            const qsizetype words = b.u32(pos);
            const quint16 function = b.u16(pos + 4);
            if (words < 3 || function == 0)
                break;
            if (function == 0x020B)
                org = QPointF(b.i16(pos + 8), b.i16(pos + 6));
            if (function == 0x020C) {
                frame = QRectF(org, QSizeF(b.i16(pos + 8), b.i16(pos + 6)));
                break;
            }
            pos += words * 2;
        }
        size = QSize(qRound(qAbs(frame.width())), qRound(qAbs(frame.height())));
    }
    QImage image = transparentImage(size);
    if (image.isNull() || frame.width() == 0 || frame.height() == 0)
        return {};
    {
        Player player(image, QTransform());
        // Playing into a picture maps the frame onto the whole picture, as drawing a metafile
        // into a rectangle does; the records' own window settings then take over.
        player.setWindowOrg(frame.topLeft());
        player.setWindowExt(frame.size());
        player.setViewportExt(QSizeF(size));
        WmfObjects objects;
        int charset = 0;
        for (qsizetype pos = first; b.has(pos, 6);) {
            const qsizetype words = b.u32(pos);
            const quint16 function = b.u16(pos + 4);
            if (words < 3 || function == 0)
                break;
            const qsizetype bytes = qMin<qsizetype>(words * 2, data.size() - pos);
            playWmfRecord(player, objects, charset, function, Bytes(data, pos + 6, bytes - 6));
            pos += words * 2;
        }
    }
    return image;
}

QImage playEmf(const QByteArray &data)
{
    if (!isEmf(data))
        return {};
    Bytes b(data);
    const QRectF frame(QPointF(b.i32(24), b.i32(28)), QPointF(b.i32(32), b.i32(36)));   // 0.01 mm
    const QSize size(qRound(qAbs(frame.width()) * 96.0 / 2540.0), qRound(qAbs(frame.height()) * 96.0 / 2540.0));
    QImage image = transparentImage(size);
    if (image.isNull())
        return {};
    // Device units of the reference device to hundredths of a millimetre, then onto the frame.
    const double devW = b.i32(72), devH = b.i32(76), mmW = b.i32(80), mmH = b.i32(84);
    if (devW <= 0 || devH <= 0 || mmW <= 0 || mmH <= 0 || frame.width() == 0 || frame.height() == 0)
        return {};
    const QTransform toImage = QTransform::fromScale(mmW * 100 / devW, mmH * 100 / devH)
        * QTransform::fromTranslate(-frame.left(), -frame.top())
        * QTransform::fromScale(size.width() / frame.width(), size.height() / frame.height());
    {
        Player player(image, toImage);
        QHash<quint32, Object> objects;
        for (qsizetype pos = 0; b.has(pos, 8);) {
            const quint32 type = b.u32(pos);
            const quint32 length = b.u32(pos + 4);
            if (length < 8 || type == 14)
                break;
            if (pos > 0)
                playEmfRecord(player, objects, type, Bytes(data, pos, length));
            pos += length;
        }
    }
    return image;
}

} // namespace content
