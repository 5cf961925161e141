// The records of an enhanced metafile (EMF): offsets count from the record's start (its type
// and size come first). EMF+ records travel in comments; a reader without EMF+ draws the GDI
// records that such files carry beside them, as this one does.
#include "content/metafilebitmap.h"
#include "content/metafilerecords.h"
#include "content/metafiletext.h"

namespace content::gdi {

namespace {

// Builds a new object for a stock handle. The top bit is masked off first, so 0x80000007 gives
// entry 7, the black pen. Numbers without an entry, such as 9 and 15, give nullopt, and the
// callers decide what that means.
std::optional<Object> stockObject(quint32 index)
{
    auto pen = [](QColor colour, int style = 0) {
        Pen p;
        p.colour = colour;
        p.style = style;
        return Object(p);
    };
    auto brush = [](QColor colour, bool null = false) {
        Brush b;
        b.colour = colour;
        b.style = null ? Brush::Style::Null : Brush::Style::Solid;
        return Object(b);
    };
    // A negative height asks for a character height rather than a cell height, as in LOGFONT.
    auto font = [](const char *face, int height, int weight = 400) {
        Font f;
        f.face = QString::fromLatin1(face);
        f.height = height;
        f.weight = weight;
        return Object(f);
    };
    switch (index & 0x7FFFFFFF) {
    case 0: return brush(Qt::white);
    case 1: return brush(QColor(192, 192, 192));
    case 2: return brush(QColor(128, 128, 128));
    case 3: return brush(QColor(64, 64, 64));
    case 4: return brush(Qt::black);
    case 5: return brush(Qt::black, true);
    case 6: return pen(Qt::white);
    case 7: return pen(Qt::black);
    case 8: return pen(Qt::black, 5);
    case 10:
    case 11:
    case 16: return font("Courier New", -13);
    case 12:
    case 17: return font("Arial", -11);
    case 13:
    case 14: return font("Arial", -16, 700);
    case 18: return brush(Qt::white); // DC_BRUSH at its default colour
    case 19: return pen(Qt::black);   // DC_PEN
    default: return std::nullopt;
    }
}

// Plays records one at a time onto a device context. The file's own pens, brushes and fonts live
// in the player's handle table, while the current selection, mapping and clipping belong to the
// context, which is held by reference and has to outlive the player.
class EmfPlayer {
public:
    // The handle count comes from the caller and is held between 16 and 65536: 0 gives 16, a
    // million gives 65536.
    EmfPlayer(DeviceContext &dc, int handles) : m_dc(dc), m_objects(std::clamp(handles, 16, 65536)) {}
    void play(quint32 type, const Bytes &r);

private:
    QPointF pt(const Bytes &r, qsizetype pos) const { return QPointF(r.i32(pos), r.i32(pos + 4)); }
    QRectF rect(const Bytes &r, qsizetype pos) const { return QRectF(pt(r, pos), pt(r, pos + 8)); }
    QPolygonF points(const Bytes &r, qsizetype pos, qsizetype count, bool small) const
    {
        const qsizetype width = small ? 4 : 8;
        // The claimed count is cut to what the record has room for: with 60 bytes and points from
        // 28, the 32 bytes left hold 4 full points or 8 small ones.
        count = std::clamp<qsizetype>(count, 0, (r.size() - pos) / width);
        QPolygonF out;
        out.reserve(count);
        for (qsizetype i = 0; i < count; ++i) {
            const qsizetype at = pos + i * width;
            out << (small ? QPointF(r.i16(at), r.i16(at + 2)) : pt(r, at));
        }
        return out;
    }
    // Reads the layout shared by the poly-polygon records: the number of figures at 24, one point
    // count per figure from 32, then the points of the figures end to end.
    QList<QPolygonF> polys(const Bytes &r, bool small) const
    {
        const qsizetype count = std::clamp<qsizetype>(r.u32(24), 0, (r.size() - 32) / 4);
        QList<QPolygonF> out;
        // The points start right behind the counts: three figures put them at 32 + 12 = 44.
        qsizetype pos = 32 + 4 * count;
        for (qsizetype i = 0; i < count && pos < r.size(); ++i) {
            // A figure's count is capped at the record's size, which keeps the step below small; a
            // figure claiming too much pushes pos past the end and ends the loop.
            const qsizetype n = std::min<qsizetype>(r.u32(32 + 4 * i), r.size());
            out << points(r, pos, n, small);
            pos += n * (small ? 4 : 8);
        }
        return out;
    }
    void put(quint32 index, Object object)
    {
        // A handle the table refuses is passed on to the context as a crossed bound, not dropped
        // in silence.
        if (!m_objects.put(index, std::move(object)))
            m_dc.exceed(Bound::Objects);
    }
    void select(quint32 index);
    Brush brushAt(quint32 index) const;
    QList<QRect> regionRects(const Bytes &r, qsizetype pos, qsizetype size) const;
    void text(const Bytes &r, qsizetype at, bool wide, bool advanced);
    void blit(quint32 type, const Bytes &r);
    QImage bitmap(const Bytes &r, qsizetype offBmi, qsizetype offBits, int usage, bool alpha, bool *bottomUp = nullptr);

    DeviceContext &m_dc;
    ObjectTable m_objects;
};

// The top bit tells stock handles from the file's own: 0x80000007 is the stock black pen, 7 is
// slot 7 of the table. When nothing is found the current selection stays as it was.
void EmfPlayer::select(quint32 index)
{
    // Holds the stock object while o points into it, so it has to live until after the selection
    // below.
    std::optional<Object> stock;
    const Object *o = nullptr;
    if (index & 0x80000000) {
        stock = stockObject(index);
        o = stock ? &*stock : nullptr;
    } else {
        o = m_objects.at(index);
    }
    if (o)
        m_dc.select(*o);
}

// Unlike select, this answers in every case: an unknown handle, or one that holds a pen or a font,
// yields a null brush. The comma expression fills stock before its address is taken.
Brush EmfPlayer::brushAt(quint32 index) const
{
    std::optional<Object> stock;
    const Object *o =
        (index & 0x80000000) ? (stock = stockObject(index), stock ? &*stock : nullptr) : m_objects.at(index);
    const Brush *b = o ? std::get_if<Brush>(o) : nullptr;
    if (b)
        return *b;
    Brush none;
    none.style = Brush::Style::Null;
    return none;
}

// RGNDATA: a 32-byte header (its size, type, count of rectangles, ...), then the rectangles.
QList<QRect> EmfPlayer::regionRects(const Bytes &r, qsizetype pos, qsizetype size) const
{
    QList<QRect> rects;
    const qsizetype header = r.u32(pos);
    // The count is limited by the bytes present as well as by the header: a size of 64 with a
    // 32-byte header leaves room for two rectangles of 16 bytes.
    const qsizetype count = std::clamp<qsizetype>(r.u32(pos + 8), 0, (std::min(size, r.size() - pos) - header) / 16);
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype at = pos + header + 16 * i;
        // GDI keeps coordinates within 27 bits; a file's wilder ones are held there, so a
        // rectangle's width and height stay within an int.
        const auto coord = [&](qsizetype field) {
            return int(std::clamp<qint64>(r.i32(field), -(qint64(1) << 27), qint64(1) << 27));
        };
        // RGNDATA's right and bottom edges lie outside the rectangle, while QRect's corner points
        // are inside it, hence the - 1: left 10 and right 20 become 10 to 19, width 10. A
        // rectangle with equal edges comes out invalid and is left out.
        const QRect rc(QPoint(coord(at), coord(at + 4)), QPoint(coord(at + 8) - 1, coord(at + 12) - 1));
        if (rc.isValid())
            rects << rc;
    }
    return rects;
}

// One EMRTEXT at `at`: reference point, count, offset of the string, options, rectangle,
// offset of the advances.
void EmfPlayer::text(const Bytes &r, qsizetype at, bool wide, bool advanced)
{
    // There cannot be more characters than bytes in the record; the cap also keeps the products
    // below small.
    const qsizetype chars = std::clamp<qsizetype>(r.u32(at + 8), 0, r.size());
    TextOptions options;
    options.options = int(r.u32(at + 16));
    options.rect = QRectF(pt(r, at + 20), pt(r, at + 28));
    options.advanced = advanced;
    // Both offsets count from the start of the record, not from `at`, so they are used on r
    // unshifted even for the later strings of a poly-text record.
    const qsizetype offString = r.u32(at + 12), offDx = r.u32(at + 36);
    QString string;
    if (wide) {
        const QByteArray raw = r.view(offString, chars * 2);
        string = QString(reinterpret_cast<const QChar *>(raw.constData()), raw.size() / 2);
    } else {
        string = decodeAnsi(r.view(offString, chars), m_dc.font().charset);
    }
    // With ETO_PDY (0x2000) each advance is a pair of dx and dy, 8 bytes long; the loop reads the
    // dx and steps over the dy.
    const qsizetype step = (options.options & 0x2000) ? 8 : 4;
    if (offDx && r.has(offDx, chars * step))
        for (qsizetype i = 0; i < chars; ++i)
            options.dx << r.i32(offDx + i * step);
    if (options.dx.size() != string.size())
        options.dx.clear(); // the text decoded to another count of characters
    m_dc.text(pt(r, at), string, options);
}

// offBmi and offBits are not the data's offsets but the places where an offset and, 4 bytes on, a
// size are stored. Without a usable header the result is a null image and *bottomUp stays
// untouched, so a caller that passes it sets a value first.
QImage EmfPlayer::bitmap(const Bytes &r, qsizetype offBmi, qsizetype offBits, int usage, bool alpha, bool *bottomUp)
{
    const qsizetype cbBmi = r.u32(offBmi + 4), cbBits = r.u32(offBits + 4);
    const qsizetype bmi = r.u32(offBmi), bits = r.u32(offBits);
    if (!cbBmi || !r.has(bmi, cbBmi))
        return {};
    const Dib dib = decodeDib(r.view(bmi, cbBmi), r.view(bits, cbBits), usage, alpha);
    if (dib.tooLarge)
        m_dc.exceed(Bound::BitmapSize);
    if (bottomUp)
        *bottomUp = dib.bottomUp;
    return dib.image;
}

// Each case fills a Blit from its own record layout, and the shared call at the end draws it. A
// case that returns early draws nothing.
void EmfPlayer::blit(quint32 type, const Bytes &r)
{
    Blit b;
    switch (type) {
    case 76:
    case 77:
    case 78:
    case 114:
    case 116: { // BITBLT, STRETCHBLT, MASKBLT, ALPHABLEND, TRANSPARENTBLT
        b.dest = QRectF(r.i32(24), r.i32(28), r.i32(32), r.i32(36));
        b.rop = r.u32(40);
        const QTransform xform(r.f32(52), r.f32(56), r.f32(60), r.f32(64), r.f32(68), r.f32(72));
        const bool stretch = type == 77 || type == 114 || type == 116;
        // BITBLT and MASKBLT store no source size, so the destination's is used; the three
        // stretching types have theirs at 100 and 104.
        const QRectF logicalSource(r.i32(44), r.i32(48), stretch ? r.i32(100) : r.i32(32),
                                   stretch ? r.i32(104) : r.i32(36));
        // The source rectangle is given in the source's own coordinates and goes through its
        // transform. A matrix that cannot be inverted, such as one of zeros, is ignored and the
        // rectangle is used as it stands.
        b.source = xform.isInvertible() && xform.isAffine() ? xform.mapRect(logicalSource) : logicalSource;
        if (type == 114) {
            // For ALPHABLEND the field at 40 is a blend function, not a raster operation: byte 42
            // is the constant alpha, and bit 0 of byte 43 tells that pixels have their own. The
            // operation read above is therefore replaced by a plain copy.
            b.constantAlpha = r.u8(42);
            b.perPixelAlpha = r.u8(43) & 1;
            b.rop = 0xCC0020;
        } else if (type == 116) {
            // Here the same field is the colour to leave out, so again a plain copy replaces it.
            b.transparent = colorRef(r.u32(40)).rgb();
            b.rop = 0xCC0020;
        } else if (type == 78) {
            // MASKBLT packs two operations in one field. 0xAACC0020 splits into 0xAA0000 where the
            // mask is clear and 0xCC0020 where it is set.
            b.backgroundRop = (r.u32(40) >> 8) & 0xFF0000;
            b.rop = r.u32(40) & 0xFFFFFF;
            b.mask = bitmap(r, 112, 120, int(r.u32(108)), false);
        }
        // Decoded only after the type's own fields, because perPixelAlpha decides whether the
        // decoder is asked for alpha.
        b.bitmap = bitmap(r, 84, 92, int(r.u32(80)), b.perPixelAlpha);
        // A header size of zero at 88 means the record brings no bitmap, as in a plain pattern
        // fill, and it is still played.
        if (b.bitmap.isNull() && r.u32(88) != 0)
            return; // a bitmap that does not decode
        break;
    }
    case 79: { // PLGBLT: the source onto a parallelogram
        b.source = QRectF(r.i32(48), r.i32(52), r.i32(56), r.i32(60));
        // The corners to which the source's top left, top right and bottom left go; the fourth
        // follows from them.
        const QPointF a = pt(r, 24), c = pt(r, 32), d = pt(r, 40);
        if (b.source.width() == 0 || b.source.height() == 0)
            return;
        // Maps the source to the unit square, which is why a zero width or height was turned away
        // before the divisions.
        const QTransform unit = QTransform::fromTranslate(-b.source.x(), -b.source.y())
                                * QTransform::fromScale(1 / b.source.width(), 1 / b.source.height());
        // The second matrix sends (0,0) to a, (1,0) to c and (0,1) to d. For a source 10 wide at
        // the origin, the point (10,0) becomes (1,0) and ends on c.
        b.placement = unit * QTransform(c.x() - a.x(), c.y() - a.y(), d.x() - a.x(), d.y() - a.y(), a.x(), a.y());
        b.bitmap = bitmap(r, 96, 104, int(r.u32(92)), false);
        b.mask = bitmap(r, 124, 132, int(r.u32(120)), false);
        if (!b.mask.isNull())
            b.backgroundRop = 0xAA0029; // the destination where the mask is clear
        if (b.bitmap.isNull())
            return;
        break;
    }
    case 80: { // SETDIBITSTODEVICE: some rows of the bitmap, at their own size
        const qsizetype bmi = r.u32(48), cbBmi = r.u32(52);
        const qint64 startScan = r.u32(68), scans = r.u32(72);
        QByteArray header = r.view(bmi, cbBmi);
        // The header tells the whole picture's height, but the bits hold only `scans` rows, so the
        // height is rewritten before decoding. A header too short for its height field, or cut off
        // by the record's end, is left alone.
        if (header.size() >= 12 && header.size() == cbBmi && scans > 0 && scans < (1 << 24)) {
            // The header gets its own storage before it is edited, so the record's bytes do not
            // change.
            header.detach();
            // A 12-byte core header keeps a 16-bit height at 6; the longer ones keep a signed
            // 32-bit height at 8.
            const bool core = qFromLittleEndian<quint32>(header.constData()) == 12;
            const qint64 height = core ? qint64(qFromLittleEndian<quint16>(header.constData() + 6))
                                       : qint64(qFromLittleEndian<qint32>(header.constData() + 8));
            if (core)
                qToLittleEndian<quint16>(quint16(scans), header.data() + 6);
            else if (header.size() >= 12)
                qToLittleEndian<qint32>(qint32(height < 0 ? -scans : scans), header.data() + 8);
        }
        const Dib dib = decodeDib(header, r.view(r.u32(56), r.u32(60)), int(r.u32(64)));
        if (dib.tooLarge)
            m_dc.exceed(Bound::BitmapSize);
        b.bitmap = dib.image;
        // The source position refers to the whole picture; taking off startScan makes it relative
        // to the rows that were decoded.
        b.source = QRectF(r.i32(32), r.i32(36) - startScan, r.i32(40), r.i32(44));
        // Rows of a bottom-up bitmap are counted from below, while the decoded image starts at the
        // top. With 20 rows, a source at 0 and 5 high moves to 20 - 0 - 5 = 15.
        if (dib.bottomUp)
            b.source.moveTop(b.bitmap.height() - b.source.y() - b.source.height());
        b.dest = QRectF(r.i32(24), r.i32(28), r.i32(40), r.i32(44));
        if (b.bitmap.isNull())
            return;
        break;
    }
    case 81: { // STRETCHDIBITS
        // Passed by address to learn the row order, which decides whether the source rectangle is
        // turned over below, as for type 80.
        bool bottomUp = true;
        b.bitmap = bitmap(r, 48, 56, int(r.u32(64)), false, &bottomUp);
        if (b.bitmap.isNull())
            return;
        b.rop = r.u32(68);
        b.source = QRectF(r.i32(32), r.i32(36), r.i32(40), r.i32(44));
        if (bottomUp)
            b.source.moveTop(b.bitmap.height() - b.source.y() - b.source.height());
        b.dest = QRectF(r.i32(24), r.i32(28), r.i32(72), r.i32(76));
        break;
    }
    default: return;
    }
    m_dc.blit(b);
}

// Reads an EXTCREATEPEN record. The style word is split by bits: 0x12201 is a geometric pen with
// style 1, cap 2 and join 2.
Pen extendedPen(const Bytes &r)
{
    Pen pen;
    const quint32 style = r.u32(28);
    pen.geometric = (style & 0xF0000) == 0x10000;
    pen.style = int(style & 0x0F);
    pen.cap = int((style >> 8) & 0x0F);
    pen.join = int((style >> 12) & 0x0F);
    // Only a geometric pen uses the record's width; a cosmetic one gets 0 whatever the file says.
    pen.width = pen.geometric ? double(r.u32(32)) : 0;
    pen.colour = colorRef(r.u32(40));
    // Has to follow the style read above, since it overrides it with the null pen's.
    if (r.u32(36) == 1) // a null brush draws nothing
        pen.style = 5;
    const qsizetype entries = std::min<qsizetype>(r.u32(48), 16); // Windows takes at most 16
    for (qsizetype i = 0; i < entries && r.has(52 + 4 * i, 4); ++i)
        pen.dashes << r.u32(52 + 4 * i);
    return pen;
}

// Reads a LOGFONTW at `at`. The orientation at +12 is passed over; only the escapement turns the
// text.
Font logFont(const Bytes &r, qsizetype at)
{
    Font f;
    f.height = r.i32(at);
    f.width = r.i32(at + 4);
    f.escapement = r.i32(at + 8);
    f.weight = r.i32(at + 16);
    f.italic = r.u8(at + 20);
    f.underline = r.u8(at + 21);
    f.strikeOut = r.u8(at + 22);
    f.charset = r.u8(at + 23);
    const QByteArray raw = r.view(at + 28, 64);
    f.face = QString(reinterpret_cast<const QChar *>(raw.constData()), raw.size() / 2);
    // The face name fills 32 UTF-16 units at most and is cut at the first null; without a null,
    // the whole field is the name.
    f.face.truncate(f.face.indexOf(QChar(0)) < 0 ? f.face.size() : f.face.indexOf(QChar(0)));
    return f;
}

// Carries out one record. Most types change the context or the handle table for the records that
// follow, and drawing uses whatever state is then in force, so records have to be played in file
// order.
void EmfPlayer::play(quint32 type, const Bytes &r)
{
    switch (type) {
    // mapping
    case 9: m_dc.setWindowExt(QSizeF(r.i32(8), r.i32(12))); break;
    case 10: m_dc.setWindowOrg(pt(r, 8)); break;
    case 11: m_dc.setViewportExt(QSizeF(r.i32(8), r.i32(12))); break;
    case 12: m_dc.setViewportOrg(pt(r, 8)); break;
    case 13: m_dc.setBrushOrigin(pt(r, 8)); break;
    case 17: m_dc.setMapMode(r.i32(8)); break;
    case 31: m_dc.scaleViewportExt(r.i32(8), r.i32(12), r.i32(16), r.i32(20)); break;
    case 32: m_dc.scaleWindowExt(r.i32(8), r.i32(12), r.i32(16), r.i32(20)); break;
    // XFORM stores its six floats in the order of QTransform's arguments, so they pass straight
    // through.
    case 35: m_dc.setWorldTransform(QTransform(r.f32(8), r.f32(12), r.f32(16), r.f32(20), r.f32(24), r.f32(28))); break;
    case 36:
        m_dc.modifyWorldTransform(QTransform(r.f32(8), r.f32(12), r.f32(16), r.f32(20), r.f32(24), r.f32(28)),
                                  r.i32(32));
        break;
    // modes, colours and states
    case 18: m_dc.setBkMode(r.i32(8)); break;
    case 19: m_dc.setFillMode(r.i32(8)); break;
    case 20: m_dc.setRop2(r.i32(8)); break;
    case 22: m_dc.setTextAlign(r.i32(8)); break;
    case 21: m_dc.setStretchMode(r.i32(8)); break;
    case 24: m_dc.setTextColour(colorRef(r.u32(8))); break;
    case 25: m_dc.setBkColour(colorRef(r.u32(8))); break;
    case 57: m_dc.setArcDirection(r.i32(8)); break;
    case 58: {
        // The limit is written as an integer by some programs and as a float by others.
        const quint32 raw = r.u32(8);
        // The size of the raw value tells the two apart: an integer limit of 10 is just 10, while
        // the float 10.0 has the bits 0x41200000, far above 0x10000.
        m_dc.setMiterLimit(raw < 0x10000 ? double(raw) : double(r.f32(8)));
        break;
    }
    case 120: m_dc.setTextJustification(r.i32(8), r.i32(12)); break;
    case 33: m_dc.save(); break;
    case 34: m_dc.restore(r.i32(8)); break;
    // objects
    case 37: select(r.u32(8)); break;
    case 40: m_objects.remove(r.u32(8)); break;
    case 38: {
        Pen pen;
        pen.style = int(r.u32(12) & 0x0F);
        // The width is stored as a point of which only x is used, so the colour follows at 24 and
        // not at 20.
        pen.width = r.i32(16);
        pen.colour = colorRef(r.u32(24));
        put(r.u32(8), pen);
        break;
    }
    case 95: put(r.u32(8), extendedPen(r)); break;
    case 39: {
        Brush b;
        const quint32 style = r.u32(12);
        // Styles other than 1 and 2 are taken as solid here; pattern brushes come from records 93
        // and 94.
        b.style = style == 1 ? Brush::Style::Null : style == 2 ? Brush::Style::Hatched : Brush::Style::Solid;
        b.colour = colorRef(r.u32(16));
        b.hatch = int(r.u32(20));
        put(r.u32(8), b);
        break;
    }
    case 93:
    case 94: { // CREATEMONOBRUSH, CREATEDIBPATTERNBRUSHPT: header and bits, packed
        Brush b;
        b.style = Brush::Style::Pattern;
        b.usage = int(r.u32(12));
        const qsizetype bmi = r.u32(16), cbBmi = r.u32(20), bits = r.u32(24), cbBits = r.u32(28);
        // The brush keeps header and bits as one block. A header at 32 that is 40 long with bits
        // at 72 is already in one piece; otherwise the two parts are joined.
        if (bits == bmi + cbBmi)
            b.bitmap = r.view(bmi, cbBmi + cbBits);
        else
            b.bitmap = r.view(bmi, cbBmi) + r.view(bits, cbBits);
        b.monochrome = type == 93;
        put(r.u32(8), b);
        break;
    }
    case 82: put(r.u32(8), logFont(r, 12)); break;
    case 49: put(r.u32(8), std::monostate()); break; // a palette holds its handle
    case 99:
    case 122:
        put(r.u32(8), std::monostate());
        break; // colour spaces too
    // clipping
    case 26: m_dc.offsetClip(pt(r, 8)); break;
    case 28: m_dc.setMetaRegion(); break;
    case 29: m_dc.excludeClipRect(rect(r, 8)); break;
    case 30: m_dc.intersectClipRect(rect(r, 8)); break;
    case 75: {
        const qsizetype size = r.u32(8);
        const int mode = r.i32(12);
        // No region data at all is passed as nullopt, which the context can tell from a region
        // that has no rectangles.
        if (size == 0) {
            m_dc.selectClipRegion(std::nullopt, mode);
        } else {
            const QList<QRect> rects = regionRects(r, 16, size);
            // The rectangles are charged before the region is built, so a refused charge skips
            // that work and leaves the clip alone.
            if (m_dc.charge(rects.size()))
                m_dc.selectClipRegion(m_dc.deviceRegion(rects), mode);
        }
        break;
    }
    case 71:
    case 72:
    case 73:
    case 74: { // FILLRGN, FRAMERGN, INVERTRGN, PAINTRGN
        // The region data starts after each type's own fields: 28 with none, 32 after FILLRGN's
        // brush, 40 after FRAMERGN's brush and stroke size.
        const qsizetype at = type == 72 ? 40 : type == 71 ? 32 : 28;
        const QList<QRect> rects = regionRects(r, at, r.u32(24));
        if (!m_dc.charge(rects.size()))
            break;
        const QRegion region = m_dc.logicalRegion(rects);
        if (type == 71)
            m_dc.fillRegion(region, brushAt(r.u32(28)));
        else if (type == 72)
            m_dc.frameRegion(region, brushAt(r.u32(28)), QSizeF(r.i32(32), r.i32(36)));
        else if (type == 73)
            m_dc.invertRegion(region);
        else
            m_dc.paintRegion(region);
        break;
    }
    // lines, curves and shapes
    case 27: m_dc.moveTo(pt(r, 8)); break;
    case 54: m_dc.lineTo(pt(r, 8)); break;
    // Types 2 to 8 carry 32-bit points, and the type 83 higher carries the same figure with 16-bit
    // ones, as 85 does for 2. The bounds at 8 are not used.
    case 2:
    case 85: m_dc.polyBezier(points(r, 28, r.u32(24), type == 85)); break;
    case 3:
    case 86: m_dc.polygon(points(r, 28, r.u32(24), type == 86)); break;
    case 4:
    case 87: m_dc.polyline(points(r, 28, r.u32(24), type == 87)); break;
    case 5:
    case 88: m_dc.polyBezierTo(points(r, 28, r.u32(24), type == 88)); break;
    case 6:
    case 89: m_dc.polylineTo(points(r, 28, r.u32(24), type == 89)); break;
    case 7:
    case 90: m_dc.polyPolyline(polys(r, type == 90)); break;
    case 8:
    case 91: m_dc.polyPolygon(polys(r, type == 91)); break;
    case 56:
    case 92: {
        const bool small = type == 92;
        const qsizetype count = std::clamp<qsizetype>(r.u32(24), 0, r.size());
        const QPolygonF pts = points(r, 28, count, small);
        // One type byte per point follows the points: three small ones put the bytes at 28 + 12 =
        // 40. Only as many are asked for as points were read.
        m_dc.polyDraw(pts, r.view(28 + count * (small ? 4 : 8), pts.size()));
        break;
    }
    case 42: m_dc.ellipse(rect(r, 8)); break;
    case 43: m_dc.rectangle(rect(r, 8)); break;
    case 44: m_dc.roundRect(rect(r, 8), QSizeF(r.i32(24), r.i32(28))); break;
    case 45: m_dc.arc(DeviceContext::ArcKind::Arc, rect(r, 8), pt(r, 24), pt(r, 32)); break;
    case 46: m_dc.arc(DeviceContext::ArcKind::Chord, rect(r, 8), pt(r, 24), pt(r, 32)); break;
    case 47: m_dc.arc(DeviceContext::ArcKind::Pie, rect(r, 8), pt(r, 24), pt(r, 32)); break;
    case 55: m_dc.arc(DeviceContext::ArcKind::ArcTo, rect(r, 8), pt(r, 24), pt(r, 32)); break;
    case 41: m_dc.angleArc(pt(r, 8), r.u32(16), r.f32(20), r.f32(24)); break;
    case 15: m_dc.setPixel(pt(r, 8), colorRef(r.u32(16))); break;
    // paths
    case 59: m_dc.beginPath(); break;
    case 60: m_dc.endPath(); break;
    case 61: m_dc.closeFigure(); break;
    case 62: m_dc.fillPath(); break;
    case 63: m_dc.strokeAndFillPath(); break;
    case 64: m_dc.strokePath(); break;
    case 65: break; // FLATTENPATH: the path's curves are already lines
    case 66: m_dc.widenPath(); break;
    case 67: m_dc.selectClipPath(r.i32(8)); break;
    case 68: m_dc.abortPath(); break;
    // text
    case 83:
    // The word at 24 is the graphics mode, where 2 is GM_ADVANCED. Type 83 holds 8-bit text and 84
    // UTF-16; the EMRTEXT starts at 36 in both.
    case 84: text(r, 36, type == 84, r.u32(24) == 2); break;
    case 96:
    case 97: {
        // Each EMRTEXT is 40 bytes, which limits the count; the loop also stops once the context
        // is exhausted.
        const qsizetype count = std::clamp<qsizetype>(r.u32(36), 0, r.size() / 40);
        for (qsizetype i = 0; i < count && !m_dc.exhausted(); ++i)
            text(r, 40 + 40 * i, type == 97, r.u32(24) == 2);
        break;
    }
    case 108: { // SMALLTEXTOUT
        const quint32 options = r.u32(20);
        const qsizetype chars = std::clamp<qsizetype>(r.u32(16), 0, r.size());
        TextOptions o;
        // 0x100 and 0x200 describe how the record is stored, not how the text is drawn, so they
        // are removed from the options passed on.
        o.options = int(options & ~0x300u);
        o.advanced = r.u32(24) == 2;
        qsizetype at = 36;
        // The rectangle is there only when 0x100 is clear; its 16 bytes then move the text from 36
        // to 52.
        if (!(options & 0x100)) {
            o.rect = rect(r, 36);
            at = 52;
        }
        QString string;
        // 0x200 means one byte per character, decoded by the selected font's charset; otherwise
        // the text is UTF-16.
        if (options & 0x200) {
            string = decodeAnsi(r.view(at, chars), m_dc.font().charset);
        } else {
            const QByteArray raw = r.view(at, chars * 2);
            string = QString(reinterpret_cast<const QChar *>(raw.constData()), raw.size() / 2);
        }
        m_dc.text(QPointF(r.i32(8), r.i32(12)), string, o);
        break;
    }
    // bitmaps and gradients
    case 76:
    case 77:
    case 78:
    case 79:
    case 80:
    case 81:
    case 114:
    case 116: blit(type, r); break;
    case 118: {
        const qsizetype vertices = std::clamp<qsizetype>(r.u32(24), 0, r.size() / 16);
        const qsizetype shapes = std::clamp<qsizetype>(r.u32(28), 0, r.size() / 8);
        const quint32 mode = r.u32(32);
        auto vertex = [&](quint32 i, QPointF &p, QColor &c) {
            // A shape naming a vertex that the record does not hold is skipped, and the shapes
            // after it are still drawn.
            if (i >= vertices)
                return false;
            const qsizetype at = 36 + 16 * qsizetype(i);
            p = pt(r, at);
            // Channels are 16 bits wide with the value in the upper byte: 0xFF00 becomes 255.
            c = QColor(r.u16(at + 8) >> 8, r.u16(at + 10) >> 8, r.u16(at + 12) >> 8);
            return true;
        };
        // The shapes' indices follow the vertices: four of them put the first index at 36 + 64 =
        // 100. A triangle takes 12 bytes, a rectangle 8.
        const qsizetype at = 36 + 16 * vertices;
        for (qsizetype i = 0; i < shapes && !m_dc.exhausted(); ++i) {
            if (mode == 2) {
                QPointF p[3];
                QColor c[3];
                bool ok = true;
                for (int k = 0; k < 3; ++k)
                    ok = vertex(r.u32(at + 12 * i + 4 * k), p[k], c[k]) && ok;
                if (ok)
                    m_dc.gradientTriangle(p, c);
            } else {
                QPointF p[2];
                QColor c[2];
                // The two vertices are opposite corners; mode 1 runs the colours from top to
                // bottom, other modes from left to right.
                if (vertex(r.u32(at + 8 * i), p[0], c[0]) && vertex(r.u32(at + 8 * i + 4), p[1], c[1]))
                    m_dc.gradientRect(QRectF(p[0], p[1]), c[0], c[1], mode == 1);
            }
        }
        break;
    }
    default:
        // Comments (EMF+ among them), palettes, colour management, flood fills, escapes,
        // OpenGL records, layout and pixel formats: nothing drawn from them here.
        break;
    }
}

} // namespace

// Walks the records from the start of data and plays them in order until the end record, a broken
// size, the end of the data or an exhausted context. The object table lives only for this call.
void playEmfRecords(DeviceContext &dc, const QByteArray &data, int handles)
{
    EmfPlayer player(dc, handles);
    bool first = true;
    for (qsizetype pos = 0; pos + 8 <= data.size() && !dc.exhausted();) {
        const quint32 type = qFromLittleEndian<quint32>(data.constData() + pos);
        const qint64 size = qFromLittleEndian<quint32>(data.constData() + pos + 4);
        // A size below 8 cannot cover the record's own type and size, and 0 would keep the loop in
        // place. The charge stands last, so a record that ends the walk is not charged.
        if (size < 8 || type == 14 || !dc.charge(1))
            break;
        // The first record is the file's header and is passed over. A last record that claims 100
        // bytes with 60 left is played on those 60, and the walk then ends.
        if (!first)
            player.play(type, Bytes(data, pos, qsizetype(std::min<qint64>(size, data.size() - pos))));
        first = false;
        if (size > data.size() - pos)
            break;
        pos += qsizetype(size);
    }
}

} // namespace content::gdi
