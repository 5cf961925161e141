#pragma once
// Windows metafiles written record by record for tests and benchmarks. Wmf and Emf write the
// records of either kind with their parameters in the order the file stores them, keep the
// object table as a player fills it (WMF: the lowest free slot; EMF: the index the record
// names) and write the headers with the counts a player reads. wmf() and emf() are the small
// picture most tests start from: a red rectangle over the left half of a 100 x 50 picture and a
// blue ellipse over the right half. hostile() are the large shapes a damaged or malicious file
// may take, each as large as asked.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QtEndian>

#include <cstring>
#include <initializer_list>

namespace testmeta {

// Little-endian words and double words, the units of both metafile kinds.
struct Le {
    QByteArray bytes;
    Le &w(int v)
    {
        char b[2];
        qToLittleEndian<quint16>(quint16(v), b);
        bytes.append(b, 2);
        return *this;
    }
    Le &d(qint64 v)
    {
        char b[4];
        qToLittleEndian<quint32>(quint32(v), b);
        bytes.append(b, 4);
        return *this;
    }
    Le &f(float v)
    {
        quint32 bits;
        std::memcpy(&bits, &v, sizeof bits);
        return d(bits);
    }
    Le &b(int v)
    {
        bytes.append(char(v));
        return *this;
    }
    Le &raw(const QByteArray &data)
    {
        bytes += data;
        return *this;
    }
    Le &pad(int to) // zero bytes up to a multiple of to
    {
        while (bytes.size() % to)
            bytes.append('\0');
        return *this;
    }
};

constexpr int kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00, kBlack = 0, kWhite = 0xFFFFFF; // 0x00BBGGRR

// A packed device-independent bitmap of the picture: 24 bits a pixel, rows bottom-up, each
// padded to four bytes (what Windows writes into both kinds of metafile).
inline QByteArray dib(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const int stride = (image.width() * 3 + 3) & ~3;
    Le out;
    out.d(40)
        .d(image.width())
        .d(image.height())
        .w(1)
        .w(24)
        .d(0)
        .d(qint64(stride) * image.height())
        .d(3780)
        .d(3780)
        .d(0)
        .d(0);
    for (int y = image.height() - 1; y >= 0; --y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            out.b(qBlue(row[x])).b(qGreen(row[x])).b(qRed(row[x]));
        out.pad(4);
    }
    return out.bytes;
}

// A one-colour picture, for bitmap records.
inline QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// ---- WMF ----

class Wmf {
public:
    // A record of 16-bit parameters, in the order the file stores them.
    Wmf &rec(int function, std::initializer_list<int> words)
    {
        Le params;
        for (int v : words)
            params.w(v);
        return raw(function, params.bytes);
    }
    // A record of raw parameter bytes, padded to whole words.
    Wmf &raw(int function, QByteArray params)
    {
        if (params.size() % 2)
            params.append('\0');
        const qsizetype words = 3 + params.size() / 2;
        Le r;
        r.d(words).w(function).raw(params);
        m_body += r.bytes;
        m_maxRecord = qMax<qint64>(m_maxRecord, words);
        return *this;
    }
    // The record's size field as written; tests that damage records use it.
    Wmf &rawWithSize(qint64 words, int function, const QByteArray &params)
    {
        Le r;
        r.d(words).w(function).raw(params);
        m_body += r.bytes;
        return *this;
    }

    Wmf &mapMode(int mode) { return rec(0x0103, {mode}); }
    Wmf &windowOrg(int x, int y) { return rec(0x020B, {y, x}); }
    Wmf &windowExt(int w, int h) { return rec(0x020C, {h, w}); }
    Wmf &viewportOrg(int x, int y) { return rec(0x020D, {y, x}); }
    Wmf &viewportExt(int w, int h) { return rec(0x020E, {h, w}); }
    Wmf &window(int x, int y, int w, int h) { return windowOrg(x, y).windowExt(w, h); }

    // Objects: each takes the lowest free slot, as the player's table does.
    Wmf &pen(int style, int width, int colour)
    {
        take();
        return rec(0x02FA, {style, width, 0, colour & 0xFFFF, colour >> 16});
    }
    Wmf &brush(int style, int colour, int hatch = 0)
    {
        take();
        return rec(0x02FC, {style, colour & 0xFFFF, colour >> 16, hatch});
    }
    Wmf &font(int height, const QByteArray &face, int weight = 400, int charset = 0, int escapement = 0,
              bool italic = false, bool underline = false)
    {
        take();
        Le f;
        f.w(height)
            .w(0)
            .w(escapement)
            .w(escapement)
            .w(weight)
            .b(italic)
            .b(underline)
            .b(0)
            .b(charset)
            .b(0)
            .b(0)
            .b(0)
            .b(0);
        QByteArray name = face.left(31);
        name.append(QByteArray(32 - name.size(), '\0'));
        f.raw(name);
        return raw(0x02FB, f.bytes);
    }
    Wmf &patternBrush(const QImage &pattern)
    {
        take();
        return raw(0x0142, Le().w(5).w(0).raw(dib(pattern)).bytes);
    }
    // A region of rectangles (left, top, right, bottom), one scan per rectangle; the rectangles
    // must not share rows.
    Wmf &region(const QList<QRect> &rects)
    {
        take();
        Le scans;
        QRect bounds;
        for (const QRect &r : rects) {
            scans.w(2).w(r.top()).w(r.bottom() + 1).w(r.left()).w(r.right() + 1).w(2);
            bounds |= r;
        }
        Le reg;
        reg.w(0).w(6).d(0).w(22 + scans.bytes.size()).w(rects.size()).w(6);
        reg.w(bounds.left()).w(bounds.top()).w(bounds.right() + 1).w(bounds.bottom() + 1).raw(scans.bytes);
        return raw(0x06FF, reg.bytes);
    }
    Wmf &palette()
    {
        take();
        return raw(0x00F7, Le().w(0x300).w(1).b(0).b(0).b(0).b(0).bytes);
    }
    Wmf &select(int slot) { return rec(0x012D, {slot}); }
    Wmf &remove(int slot)
    {
        if (slot >= 0 && slot < m_slots.size()) {
            m_slots[slot] = false;
            m_firstFree = qMin<qsizetype>(m_firstFree, slot);
        }
        return rec(0x01F0, {slot});
    }

    Wmf &bkMode(int mode) { return rec(0x0102, {mode}); }
    Wmf &bkColour(int colour) { return rec(0x0201, {colour & 0xFFFF, colour >> 16}); }
    Wmf &textColour(int colour) { return rec(0x0209, {colour & 0xFFFF, colour >> 16}); }
    Wmf &textAlign(int align) { return rec(0x012E, {align}); }
    Wmf &fillMode(int mode) { return rec(0x0106, {mode}); }
    Wmf &rop2(int mode) { return rec(0x0104, {mode}); }
    Wmf &save() { return rec(0x001E, {}); }
    Wmf &restore(int level) { return rec(0x0127, {level}); }
    Wmf &intersectClip(int l, int t, int r, int b) { return rec(0x0416, {b, r, t, l}); }
    Wmf &excludeClip(int l, int t, int r, int b) { return rec(0x0415, {b, r, t, l}); }
    Wmf &offsetClip(int dx, int dy) { return rec(0x0220, {dy, dx}); }
    Wmf &selectClipRegion(int slot) { return rec(0x012C, {slot}); }
    Wmf &escape(int function, const QByteArray &data)
    {
        return raw(0x0626, Le().w(function).w(data.size()).raw(data).bytes);
    }

    Wmf &moveTo(int x, int y) { return rec(0x0214, {y, x}); }
    Wmf &lineTo(int x, int y) { return rec(0x0213, {y, x}); }
    Wmf &rectangle(int l, int t, int r, int b) { return rec(0x041B, {b, r, t, l}); }
    Wmf &ellipse(int l, int t, int r, int b) { return rec(0x0418, {b, r, t, l}); }
    Wmf &roundRect(int l, int t, int r, int b, int w, int h) { return rec(0x061C, {h, w, b, r, t, l}); }
    // Arcs, pies and chords: the ellipse's box, then the points that fix the start and the end.
    Wmf &arc(int function, QRect box, QPoint start, QPoint end)
    {
        return rec(function,
                   {end.y(), end.x(), start.y(), start.x(), box.bottom(), box.right(), box.top(), box.left()});
    }
    Wmf &arc(QRect box, QPoint start, QPoint end) { return arc(0x0817, box, start, end); }
    Wmf &pie(QRect box, QPoint start, QPoint end) { return arc(0x081A, box, start, end); }
    Wmf &chord(QRect box, QPoint start, QPoint end) { return arc(0x0830, box, start, end); }
    Wmf &poly(int function, const QList<QPoint> &points)
    {
        Le p;
        p.w(points.size());
        for (const QPoint &pt : points)
            p.w(pt.x()).w(pt.y());
        return raw(function, p.bytes);
    }
    Wmf &polygon(const QList<QPoint> &points) { return poly(0x0324, points); }
    Wmf &polyline(const QList<QPoint> &points) { return poly(0x0325, points); }
    Wmf &polyPolygon(const QList<QList<QPoint>> &polygons)
    {
        Le p;
        p.w(polygons.size());
        for (const auto &polygon : polygons)
            p.w(polygon.size());
        for (const auto &polygon : polygons)
            for (const QPoint &pt : polygon)
                p.w(pt.x()).w(pt.y());
        return raw(0x0538, p.bytes);
    }
    Wmf &textOut(int x, int y, const QByteArray &text)
    {
        return raw(0x0521, Le().w(text.size()).raw(text).pad(2).w(y).w(x).bytes);
    }
    // EXTTEXTOUT with options (2 opaque, 4 clipped: the rectangle follows), the text and, when
    // given, the advance of each character.
    Wmf &extTextOut(int x, int y, int options, QRect rect, const QByteArray &text, const QList<int> &dx = {})
    {
        Le p;
        p.w(y).w(x).w(text.size()).w(options);
        if (options & 6)
            p.w(rect.left()).w(rect.top()).w(rect.right() + 1).w(rect.bottom() + 1);
        p.raw(text).pad(2);
        for (int advance : dx)
            p.w(advance);
        return raw(0x0A32, p.bytes);
    }
    Wmf &patBlt(QRect rect, quint32 rop)
    {
        return raw(0x061D, Le().d(rop).w(rect.height()).w(rect.width()).w(rect.y()).w(rect.x()).bytes);
    }
    // STRETCHDIB: the bitmap's source part onto the destination with a raster operation.
    Wmf &stretchDib(QRect dest, const QImage &picture, quint32 rop = 0xCC0020, QRect source = {})
    {
        if (source.isNull())
            source = picture.rect();
        return raw(0x0F43, Le().d(rop)
                               .w(0)
                               .w(source.height())
                               .w(source.width())
                               .w(source.y())
                               .w(source.x())
                               .w(dest.height())
                               .w(dest.width())
                               .w(dest.y())
                               .w(dest.x())
                               .raw(dib(picture))
                               .bytes);
    }
    Wmf &dibStretchBlt(QRect dest, const QImage &picture, quint32 rop = 0xCC0020)
    {
        return raw(0x0B41, Le().d(rop)
                               .w(picture.height())
                               .w(picture.width())
                               .w(0)
                               .w(0)
                               .w(dest.height())
                               .w(dest.width())
                               .w(dest.y())
                               .w(dest.x())
                               .raw(dib(picture))
                               .bytes);
    }
    Wmf &dibBitBlt(QPoint at, const QImage &picture, quint32 rop = 0xCC0020)
    {
        return raw(
            0x0940,
            Le().d(rop).w(0).w(0).w(picture.height()).w(picture.width()).w(at.y()).w(at.x()).raw(dib(picture)).bytes);
    }

    // The whole file: the placeable header when bbox is given (units per inch beside it),
    // the standard header, the records and the closing record.
    QByteArray bytes(QRect bbox = {}, int unitsPerInch = 1440) const
    {
        const QByteArray body = m_body + Le().d(3).w(0).bytes;
        Le file;
        if (!bbox.isNull()) {
            Le head;
            head.d(0x9AC6CDD7)
                .w(0)
                .w(bbox.left())
                .w(bbox.top())
                .w(bbox.right() + 1)
                .w(bbox.bottom() + 1)
                .w(unitsPerInch)
                .d(0);
            quint16 sum = 0;
            for (int i = 0; i < 10; ++i)
                sum ^= qFromLittleEndian<quint16>(head.bytes.constData() + 2 * i);
            file.raw(head.bytes).w(sum);
        }
        file.w(1).w(9).w(0x0300).d(9 + body.size() / 2).w(m_slots.size()).d(qMax<qint64>(m_maxRecord, 3)).w(0);
        return file.bytes + body;
    }
    qsizetype size() const { return m_body.size(); }

private:
    void take()
    {
        while (m_firstFree < m_slots.size() && m_slots.at(m_firstFree))
            ++m_firstFree;
        if (m_firstFree == m_slots.size())
            m_slots.append(false);
        m_slots[m_firstFree] = true;
    }

    QByteArray m_body;
    QList<bool> m_slots;
    qsizetype m_firstFree = 0;
    qint64 m_maxRecord = 3;
};

// ---- EMF ----

class Emf {
public:
    // A record of 32-bit parameters.
    Emf &rec(int type, std::initializer_list<qint64> dwords)
    {
        Le params;
        for (qint64 v : dwords)
            params.d(v);
        return raw(type, params.bytes);
    }
    // A record of raw parameter bytes, padded to whole double words.
    Emf &raw(int type, QByteArray params)
    {
        while (params.size() % 4)
            params.append('\0');
        m_body += Le().d(type).d(8 + params.size()).raw(params).bytes;
        ++m_records;
        return *this;
    }
    Emf &rawWithSize(qint64 size, int type, const QByteArray &params)
    {
        m_body += Le().d(type).d(size).raw(params).bytes;
        ++m_records;
        return *this;
    }

    Emf &mapMode(int mode) { return rec(17, {mode}); }
    Emf &windowExt(int w, int h) { return rec(9, {w, h}); }
    Emf &windowOrg(int x, int y) { return rec(10, {x, y}); }
    Emf &viewportExt(int w, int h) { return rec(11, {w, h}); }
    Emf &viewportOrg(int x, int y) { return rec(12, {x, y}); }
    // SETWORLDTRANSFORM and MODIFYWORLDTRANSFORM (mode 1 identity, 2 left, 3 right multiply).
    Emf &worldTransform(float m11, float m12, float m21, float m22, float dx, float dy)
    {
        return raw(35, Le().f(m11).f(m12).f(m21).f(m22).f(dx).f(dy).bytes);
    }
    Emf &modifyWorldTransform(int mode, float m11, float m12, float m21, float m22, float dx, float dy)
    {
        return raw(36, Le().f(m11).f(m12).f(m21).f(m22).f(dx).f(dy).d(mode).bytes);
    }

    Emf &pen(int handle, int style, int width, int colour)
    {
        note(handle);
        return rec(38, {handle, style, width, 0, colour});
    }
    // EXTCREATEPEN: a geometric pen (style | 0x10000) with its brush colour, caps and joins in
    // the style, and the dash lengths of a user style.
    Emf &extPen(int handle, int style, int width, int colour, const QList<int> &dashes = {})
    {
        note(handle);
        Le p;
        p.d(handle).d(0).d(0).d(0).d(0).d(style).d(width).d(0).d(colour).d(0).d(dashes.size());
        for (int dash : dashes)
            p.d(dash);
        return raw(95, p.bytes);
    }
    Emf &brush(int handle, int style, int colour, int hatch = 0)
    {
        note(handle);
        return rec(39, {handle, style, colour, hatch});
    }
    Emf &patternBrush(int handle, const QImage &pattern)
    {
        note(handle);
        const QByteArray bitmap = dib(pattern);
        const int header = 40;
        return raw(94, Le().d(handle).d(0).d(32).d(header).d(32 + header).d(bitmap.size() - header).raw(bitmap).bytes);
    }
    Emf &font(int handle, int height, const QString &face, int weight = 400, int charset = 0, int escapement = 0,
              bool italic = false)
    {
        note(handle);
        Le f;
        f.d(handle)
            .d(height)
            .d(0)
            .d(escapement)
            .d(escapement)
            .d(weight)
            .b(italic)
            .b(0)
            .b(0)
            .b(charset)
            .b(0)
            .b(0)
            .b(0)
            .b(0);
        QByteArray name(64, '\0');
        for (int i = 0; i < qMin<qsizetype>(31, face.size()); ++i)
            qToLittleEndian<quint16>(face.at(i).unicode(), name.data() + 2 * i);
        return raw(82, f.raw(name).bytes);
    }
    Emf &select(qint64 handle) { return rec(37, {handle}); }
    Emf &remove(int handle) { return rec(40, {handle}); }

    Emf &bkMode(int mode) { return rec(18, {mode}); }
    Emf &fillMode(int mode) { return rec(19, {mode}); }
    Emf &rop2(int mode) { return rec(20, {mode}); }
    Emf &textAlign(int align) { return rec(22, {align}); }
    Emf &textColour(int colour) { return rec(24, {colour}); }
    Emf &bkColour(int colour) { return rec(25, {colour}); }
    Emf &arcDirection(int direction) { return rec(57, {direction}); }
    Emf &save() { return rec(33, {}); }
    Emf &restore(int level) { return rec(34, {level}); }
    Emf &intersectClip(int l, int t, int r, int b) { return rec(30, {l, t, r, b}); }
    Emf &excludeClip(int l, int t, int r, int b) { return rec(29, {l, t, r, b}); }
    // EXTSELECTCLIPRGN with the rectangles as region data (mode 5 copy, 1 and, 2 or, 4 diff).
    Emf &selectClipRegion(int mode, const QList<QRect> &rects)
    {
        const QByteArray data = regionData(rects);
        return raw(75, Le().d(data.size()).d(mode).raw(data).bytes);
    }
    Emf &fillRegion(int brushHandle, const QList<QRect> &rects)
    {
        const QByteArray data = regionData(rects);
        return raw(71, Le().d(0).d(0).d(0).d(0).d(data.size()).d(brushHandle).raw(data).bytes);
    }
    Emf &comment(const QByteArray &data) { return raw(70, Le().d(data.size()).raw(data).bytes); }
    // An EMF+ record as EMF+ files carry it in a comment: "EMF+", then the record.
    Emf &emfPlusComment(int type, int flags, const QByteArray &data)
    {
        Le record;
        record.w(type).w(flags).d(12 + data.size()).d(data.size()).raw(data);
        return comment(Le().d(0x2B464D45).raw(record.bytes).bytes);
    }

    Emf &moveTo(int x, int y) { return rec(27, {x, y}); }
    Emf &lineTo(int x, int y) { return rec(54, {x, y}); }
    Emf &rectangle(int l, int t, int r, int b) { return rec(43, {l, t, r, b}); }
    Emf &ellipse(int l, int t, int r, int b) { return rec(42, {l, t, r, b}); }
    Emf &roundRect(int l, int t, int r, int b, int w, int h) { return rec(44, {l, t, r, b, w, h}); }
    Emf &arc(int type, QRect box, QPoint start, QPoint end)
    {
        return rec(type, {box.left(), box.top(), box.right(), box.bottom(), start.x(), start.y(), end.x(), end.y()});
    }
    Emf &arc(QRect box, QPoint start, QPoint end) { return arc(45, box, start, end); }
    Emf &chord(QRect box, QPoint start, QPoint end) { return arc(46, box, start, end); }
    Emf &pie(QRect box, QPoint start, QPoint end) { return arc(47, box, start, end); }
    Emf &angleArc(QPoint centre, int radius, float start, float sweep)
    {
        return raw(41, Le().d(centre.x()).d(centre.y()).d(radius).f(start).f(sweep).bytes);
    }
    // Polygons, polylines and Béziers, with 32-bit points (type 2..6) or 16-bit ones (85..89).
    Emf &poly(int type, const QList<QPoint> &points)
    {
        const bool small = type >= 85;
        Le p;
        p.raw(bounds(points)).d(points.size());
        for (const QPoint &pt : points)
            small ? p.w(pt.x()).w(pt.y()) : p.d(pt.x()).d(pt.y());
        return raw(type, p.bytes);
    }
    Emf &polygon(const QList<QPoint> &points) { return poly(3, points); }
    Emf &polyline(const QList<QPoint> &points) { return poly(4, points); }
    // POLYPOLYGON / POLYPOLYLINE (8, 7) or their 16-bit forms (91, 90).
    Emf &polyPoly(int type, const QList<QList<QPoint>> &polys)
    {
        const bool small = type >= 90;
        Le p;
        QList<QPoint> all;
        for (const auto &poly : polys)
            all += poly;
        p.raw(bounds(all)).d(polys.size()).d(all.size());
        for (const auto &poly : polys)
            p.d(poly.size());
        for (const QPoint &pt : all)
            small ? p.w(pt.x()).w(pt.y()) : p.d(pt.x()).d(pt.y());
        return raw(type, p.bytes);
    }
    // POLYDRAW: points with their kinds (6 move, 2 line, 4 Bézier, | 1 close the figure).
    Emf &polyDraw(const QList<QPoint> &points, const QList<int> &kinds)
    {
        Le p;
        p.raw(bounds(points)).d(points.size());
        for (const QPoint &pt : points)
            p.d(pt.x()).d(pt.y());
        for (int kind : kinds)
            p.b(kind);
        return raw(56, p.bytes);
    }
    Emf &beginPath() { return rec(59, {}); }
    Emf &endPath() { return rec(60, {}); }
    Emf &closeFigure() { return rec(61, {}); }
    Emf &fillPath() { return rec(62, {0, 0, 0, 0}); }
    Emf &strokeAndFillPath() { return rec(63, {0, 0, 0, 0}); }
    Emf &strokePath() { return rec(64, {0, 0, 0, 0}); }
    Emf &selectClipPath(int mode) { return rec(67, {mode}); }

    // EXTTEXTOUTW at the reference point, options (2 opaque, 4 clipped) with their rectangle,
    // and the advance of each character when given.
    Emf &text(QPoint at, const QString &string, int options = 0, QRect rect = {}, const QList<int> &dx = {})
    {
        const int textAt = 76;
        const int stringBytes = int((string.size() * 2 + 3) & ~3);
        Le p;
        p.d(0).d(0).d(-1).d(-1).d(1).f(1).f(1); // bounds, graphics mode, scales
        p.d(at.x()).d(at.y()).d(string.size()).d(textAt).d(options);
        p.d(rect.left()).d(rect.top()).d(rect.right() + 1).d(rect.bottom() + 1);
        p.d(dx.isEmpty() ? 0 : textAt + stringBytes);
        for (QChar c : string)
            p.w(c.unicode());
        p.pad(4);
        for (int advance : dx)
            p.d(advance);
        return raw(84, p.bytes);
    }
    // STRETCHDIBITS of the picture onto the destination with a raster operation.
    Emf &stretchDibits(QRect dest, const QImage &picture, quint32 rop = 0xCC0020)
    {
        const QByteArray bitmap = dib(picture);
        const int header = 40;
        Le p;
        p.d(dest.left()).d(dest.top()).d(dest.right()).d(dest.bottom());
        p.d(dest.x()).d(dest.y()).d(0).d(0).d(picture.width()).d(picture.height());
        p.d(80).d(header).d(80 + header).d(bitmap.size() - header).d(0).d(rop).d(dest.width()).d(dest.height());
        return raw(81, p.raw(bitmap).bytes);
    }
    // STRETCHBLT with a bitmap, or BITBLT of a pattern alone (no bitmap: PATCOPY and kin).
    Emf &stretchBlt(QRect dest, const QImage &picture, quint32 rop = 0xCC0020)
    {
        const QByteArray bitmap = dib(picture);
        const int header = 40, at = 108;
        Le p;
        p.d(dest.left()).d(dest.top()).d(dest.right()).d(dest.bottom());
        p.d(dest.x()).d(dest.y()).d(dest.width()).d(dest.height()).d(rop).d(0).d(0);
        p.f(1).f(0).f(0).f(1).f(0).f(0).d(0).d(0);
        p.d(at).d(header).d(at + header).d(bitmap.size() - header).d(picture.width()).d(picture.height());
        return raw(77, p.raw(bitmap).bytes);
    }
    Emf &patternBlt(QRect dest, quint32 rop)
    {
        Le p;
        p.d(dest.left()).d(dest.top()).d(dest.right()).d(dest.bottom());
        p.d(dest.x()).d(dest.y()).d(dest.width()).d(dest.height()).d(rop).d(0).d(0);
        p.f(1).f(0).f(0).f(1).f(0).f(0).d(0).d(0).d(0).d(0).d(0).d(0);
        return raw(76, p.bytes);
    }
    // GRADIENTFILL of one rectangle from the left colour to the right one (mode 0).
    Emf &gradientRect(QRect rect, int left, int right)
    {
        Le p;
        p.d(rect.left()).d(rect.top()).d(rect.right()).d(rect.bottom()).d(2).d(1).d(0);
        for (auto [pt, c] : {std::pair{rect.topLeft(), left}, std::pair{rect.bottomRight() + QPoint(1, 1), right}})
            p.d(pt.x()).d(pt.y()).w((c & 0xFF) << 8).w(c & 0xFF00).w((c >> 8) & 0xFF00).w(0);
        return raw(118, p.d(0).d(1).bytes);
    }

    // The whole file: the header (bounds in reference pixels, frame in hundredths of a
    // millimetre, a reference device of device pixels and millimetres), the records, EOF.
    QByteArray bytes(QRect frame01mm, QSize devicePixels = {960, 960}, QSize deviceMm = {254, 254},
                     QRect boundsPx = {}) const
    {
        const QByteArray body = m_body + Le().d(14).d(20).d(0).d(16).d(20).bytes;
        Le head;
        const QRect b = boundsPx.isNull() ? QRect(0, 0, 100, 50) : boundsPx;
        head.d(1).d(88).d(b.left()).d(b.top()).d(b.right()).d(b.bottom());
        head.d(frame01mm.left())
            .d(frame01mm.top())
            .d(frame01mm.left() + frame01mm.width())
            .d(frame01mm.top() + frame01mm.height());
        head.d(0x464D4520).d(0x10000).d(88 + body.size()).d(m_records + 2).w(m_handles + 1).w(0).d(0).d(0).d(0);
        head.d(devicePixels.width()).d(devicePixels.height()).d(deviceMm.width()).d(deviceMm.height());
        return head.bytes + body;
    }
    // The header with a frame of the picture's size in pixels on a 96 dpi reference device.
    QByteArray bytesAt96(QSize pixels) const
    {
        return bytes(QRect(0, 0, qRound(pixels.width() * 2540.0 / 96), qRound(pixels.height() * 2540.0 / 96)));
    }
    qsizetype size() const { return m_body.size(); }

    static QByteArray regionData(const QList<QRect> &rects)
    {
        QRect all;
        for (const QRect &r : rects)
            all |= r;
        Le d;
        d.d(32)
            .d(1)
            .d(rects.size())
            .d(16 * rects.size())
            .d(all.left())
            .d(all.top())
            .d(all.right() + 1)
            .d(all.bottom() + 1);
        for (const QRect &r : rects)
            d.d(r.left()).d(r.top()).d(r.right() + 1).d(r.bottom() + 1);
        return d.bytes;
    }

private:
    static QByteArray bounds(const QList<QPoint> &points)
    {
        QRect r;
        for (const QPoint &p : points)
            r |= QRect(p, QSize(1, 1));
        return Le().d(r.left()).d(r.top()).d(r.right()).d(r.bottom()).bytes;
    }
    void note(int handle) { m_handles = qMax(m_handles, handle); }

    QByteArray m_body;
    int m_records = 0;
    int m_handles = 0;
};

// ---- the small picture most tests start from ----

// A WMF: a red rectangle over the left half of a 100 x 50 window and a blue ellipse over the
// right half, drawn without an outline. The blue brush takes the slot the red one left.
inline QByteArray wmf(bool placeable, int unitsPerInch)
{
    Wmf w;
    w.window(0, 0, 100, 50);
    w.pen(5, 0, 0).brush(0, kRed).select(0).select(1);
    w.rectangle(0, 0, 50, 50);
    w.remove(1).brush(0, kBlue).select(1);
    w.ellipse(50, 0, 100, 50);
    return placeable ? w.bytes(QRect(0, 0, 100, 50), unitsPerInch) : w.bytes();
}

// An EMF of the same picture on a 96 dpi reference device, framed at 100 x 50 pixels unless
// the frame (hundredths of a millimetre) says otherwise.
inline QByteArray emf(int frameRight = 2646, int frameBottom = 1323)
{
    Emf e;
    e.brush(1, 0, kRed).select(1).select(0x80000008);
    e.rectangle(0, 0, 50, 50);
    e.brush(2, 0, kBlue).select(2);
    e.ellipse(50, 0, 100, 50);
    return e.bytes(QRect(0, 0, frameRight, frameBottom));
}

// ---- hostile shapes ----

struct Hostile {
    const char *name;
    QByteArray bytes;
    bool whole; // false: the file goes past a bound of the player and is drawn only in part
};

// A polygon of n points zigzagging across the whole picture, every edge crossing every row.
inline QList<QPoint> zigzag(int n, int width, int height, int x0 = 0, int y0 = 0)
{
    QList<QPoint> points;
    points.reserve(n);
    for (int i = 0; i < n; ++i)
        points << QPoint(x0 + int(qint64(i) * width / qMax(1, n - 1)), y0 + (i % 2 ? height : 0));
    return points;
}

// The shapes a damaged or malicious metafile takes, at their full counts when scale is 1 (a
// zigzag of 16,000 points in 64 KB, 100,000 objects, 60 MB of saved states, ...); a smaller
// scale gives the same shapes with fewer records.
inline QList<Hostile> hostile(double scale = 1.0)
{
    auto count = [scale](qint64 n) { return qMax<qint64>(1, qint64(n * scale)); };
    QList<Hostile> shapes;
    const int side = 1000; // the picture: 1000 x 1000 units on a placeable header of 96 a inch
    const QRect bbox(0, 0, side, side);
    const int points = int(count(16000));
    {
        Wmf w;
        w.window(0, 0, side, side).brush(0, kBlue).select(0).pen(0, 0, kBlack).select(1);
        w.polygon(zigzag(points, side, side));
        shapes.append({"zigzag polygon", w.bytes(bbox, 96), true});
    }
    {
        Wmf w;
        w.window(0, 0, side, side).fillMode(2).brush(0, kBlue).select(0).pen(0, 40, kRed).select(1);
        w.polygon(zigzag(points, side, side));
        shapes.append({"zigzag polygon, wide pen, winding", w.bytes(bbox, 96), true});
    }
    {
        Wmf w;
        w.window(0, 0, side, side).pen(2, 1, kRed).select(0);
        w.polyline(zigzag(points, side, side));
        shapes.append({"zigzag polyline, dotted", w.bytes(bbox, 96), true});
    }
    {
        Emf e;
        e.extPen(1, 0x10000 | 0x200 | 0x2000, 30, kRed).select(1); // geometric, flat caps, mitre joins
        e.polyline(zigzag(points / 2, side * 10, side * 10, -side * 5, -side * 5));
        shapes.append({"zigzag polyline beyond the picture, mitred", e.bytes(QRect(0, 0, 26458, 26458)), true});
    }
    {
        // Coordinates at the ends of the 32-bit range, a dashed pen, and a transform that
        // scales them past any float.
        Emf e;
        e.extPen(1, 0x10000 | 1, 3, kRed).select(1).brush(2, 0, kBlue).select(2);
        const int far = 2147483000;
        for (qint64 i = 0; i < count(200); ++i) {
            e.moveTo(-far, -far + int(i)).lineTo(far, far - int(i));
            e.ellipse(-far, -far, far, far);
            e.polygon({{-far, 0}, {far, 10}, {0, far}});
            e.roundRect(-far, -far, far, far, far, far);
            e.worldTransform(1e30f, 0, 0, 1e30f, 0, 0).rectangle(0, 0, 10, 10).worldTransform(1, 0, 0, 1, 0, 0);
        }
        shapes.append({"huge coordinates", e.bytes(QRect(0, 0, 26458, 26458)), false});
    }
    {
        // Objects never deleted: every one takes a new slot, far more than the header names.
        Wmf w;
        w.window(0, 0, side, side);
        for (qint64 i = 0; i < count(50000); ++i)
            w.pen(0, 1, int(i))
                .brush(0, int(i))
                .select(int(2 * i))
                .select(int(2 * i + 1))
                .rectangle(i % side, i % side, i % side + 5, i % side + 5);
        shapes.append({"100,000 objects never deleted", w.bytes(bbox, 96), false});
    }
    {
        Emf e;
        for (qint64 i = 1; i <= count(100000); ++i)
            e.brush(int(i), 0, int(i)).select(i).rectangle(int(i % 100), 0, int(i % 100) + 2, 2);
        shapes.append({"EMF of 100,000 objects never deleted", e.bytesAt96({100, 100}), false});
    }
    {
        Wmf w;
        w.window(0, 0, side, side).brush(0, kBlue).select(0);
        for (qint64 i = 0; i < count(10000000); ++i)
            w.save();
        w.rectangle(0, 0, side, side);
        shapes.append({"60 MB of saved states", w.bytes(bbox, 96), false});
    }
    {
        Emf e;
        for (qint64 i = 0; i < count(125000); ++i)
            e.save();
        e.rectangle(0, 0, 100, 100);
        shapes.append({"EMF of 1 MB of saved states", e.bytesAt96({100, 100}), false});
    }
    {
        // States saved with a clip and a transform each, nested as deep as the file goes.
        Emf e;
        for (qint64 i = 0; i < count(100000); ++i) {
            e.save().intersectClip(int(-i), int(-i), int(10000 - i), int(10000 + i));
            e.modifyWorldTransform(2, 1.0001f, 0, 0, 1.0001f, 0.5f, 0.5f);
        }
        e.brush(1, 0, kBlue).select(1).rectangle(0, 0, 100, 100);
        shapes.append({"states nested 100,000 deep with clips and transforms", e.bytesAt96({100, 100}), false});
    }
    {
        // Fills of the whole picture, each covering every pixel again.
        Wmf w;
        w.window(0, 0, side, side);
        for (qint64 i = 0; i < count(100000); ++i)
            w.brush(0, int(i * 7919)).select(0).rectangle(0, 0, side, side).remove(0);
        shapes.append({"100,000 fills of the whole picture", w.bytes(bbox, 96), false});
    }
    {
        // A clip cut into a checkerboard, one excluded square per record, then fills through it.
        Wmf w;
        w.window(0, 0, side, side).brush(0, kBlue).select(0);
        for (qint64 i = 0; i < count(100000); ++i) {
            const int x = int(i * 2 % side), y = int(i * 2 / side * 2 % side);
            w.excludeClip(x + y / 2 % 2, y, x + y / 2 % 2 + 1, y + 1);
        }
        for (qint64 i = 0; i < count(1000); ++i)
            w.rectangle(0, 0, side, side);
        shapes.append({"checkerboard clip of 100,000 squares", w.bytes(bbox, 96), false});
    }
    {
        // Text in a font far larger than the picture, over and over.
        Wmf w;
        w.window(0, 0, side, side).font(-30000, "Arial").select(0);
        for (qint64 i = 0; i < count(10000); ++i)
            w.textOut(0, int(i % side), "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
        shapes.append({"10,000 texts of a huge font", w.bytes(bbox, 96), true});
    }
    {
        // Bitmaps whose headers claim far more pixels than the record holds.
        Emf e;
        QByteArray bitmap = dib(filled({4, 4}, Qt::red));
        qToLittleEndian<qint32>(60000, bitmap.data() + 4);
        qToLittleEndian<qint32>(60000, bitmap.data() + 8);
        Le p;
        p.d(0).d(0).d(100).d(100).d(0).d(0).d(0).d(0).d(60000).d(60000).d(80).d(40).d(120).d(bitmap.size() - 40);
        p.d(0).d(0xCC0020).d(100).d(100).raw(bitmap);
        for (qint64 i = 0; i < count(10000); ++i)
            e.raw(81, p.bytes);
        shapes.append({"10,000 bitmaps claiming a giant size", e.bytesAt96({100, 100}), false});
    }
    {
        // Paths of zigzags, closed and filled again and again.
        Emf e;
        e.brush(1, 0, kBlue).select(1);
        QList<int> kinds(64, 2);
        kinds[0] = 6;
        for (qint64 i = 0; i < count(10000); ++i)
            e.beginPath().polyDraw(zigzag(64, 100, 100), kinds).closeFigure().endPath().strokeAndFillPath();
        shapes.append({"10,000 filled paths", e.bytesAt96({100, 100}), false});
    }
    return shapes;
}

} // namespace testmeta
