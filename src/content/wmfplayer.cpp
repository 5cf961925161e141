// The records of a Windows metafile (WMF), parameters in the order the file stores them (the
// reverse of the calls that wrote them: y before x, bottom-right before top-left).
#include "content/metafilebitmap.h"
#include "content/metafilerecords.h"
#include "content/metafiletext.h"

namespace content::gdi {

namespace {

// Turns each metafile record into calls on a DeviceContext. playWmfRecords walks the record chain
// and hands each record's parameter bytes to play, which switches on the function number; bitmap
// transfers go on to blit, and records that make pens, brushes, fonts, regions or palettes fill
// slots of m_objects. Later records name those objects by slot number only, so the table must
// change exactly in record order. The device context and the object table are the state that
// carries over from one record to the next.
class WmfPlayer {
public:
    // A slot count below 16, zero and negative ones included, is raised to 16, so a header that
    // understates its objects still gets a usable table.
    WmfPlayer(DeviceContext &dc, int objectSlots) : m_dc(dc), m_objects(std::max(objectSlots, 16)) {}

    // r holds the parameters only, so offset 0 is the first byte after the six-byte record head.
    // words is the size the record declares, head included, which blit needs even where the record
    // was cut short.
    void play(quint16 function, const Bytes &r, qsizetype words);

private:
    // y lies at pos and x two bytes on.
    QPointF point(const Bytes &r, qsizetype pos) const { return QPointF(r.i16(pos + 2), r.i16(pos)); }
    // bottom, right, top, left
    QRectF box(const Bytes &r, qsizetype pos) const
    {
        // QRectF takes top-left, then bottom-right, so the four values are read from the back. The
        // corners are not put in order: a record with right before left gives a negative width.
        return QRectF(QPointF(r.i16(pos + 6), r.i16(pos + 4)), QPointF(r.i16(pos + 2), r.i16(pos)));
    }
    // Unlike point(), the pairs of a point list are stored x first.
    QPolygonF points(const Bytes &r, qsizetype pos, qsizetype count) const
    {
        // A declared count is cut to the whole four-byte pairs that remain: 10 points claimed with
        // 14 bytes left give 3. This also bounds the reserve below, and a negative count becomes
        // an empty list.
        count = std::clamp<qsizetype>(count, 0, (r.size() - pos) / 4);
        QPolygonF out;
        out.reserve(count);
        for (qsizetype i = 0; i < count; ++i)
            out << QPointF(r.i16(pos + 4 * i), r.i16(pos + 4 * i + 2));
        return out;
    }
    // A negative result from the table means that the object got no slot, which is reported as the
    // object limit being exceeded.
    void add(Object object)
    {
        if (m_objects.add(std::move(object)) < 0)
            m_dc.exceed(Bound::Objects);
    }
    void select(int index);
    std::optional<QRegion> region(int index) const;
    // Null when the slot yields no object or one of another kind. The pointer leads into
    // m_objects, so use it before the table changes.
    const Brush *brush(int index) const
    {
        const Object *o = m_objects.at(quint32(index));
        return o ? std::get_if<Brush>(o) : nullptr;
    }
    // The bytes are decoded by the charset of the font selected at this moment, so the record that
    // selects the font has to be played first.
    void text(QPointF at, const QByteArray &bytes, const TextOptions &options)
    {
        m_dc.text(at, decodeAnsi(bytes, m_dc.font().charset), options);
    }
    void blit(const Bytes &r, qsizetype words, quint16 function);

    DeviceContext &m_dc;
    ObjectTable m_objects;
};

// Reads the 16-bit LOGFONT layout. Bytes 6-7 and 14-17 are passed over, which is why the weight is
// at 8 and the face name at 18.
Font fontOf(const Bytes &r)
{
    Font f;
    f.height = r.i16(0);
    f.width = r.i16(2);
    f.escapement = r.i16(4);
    f.weight = r.i16(8);
    f.italic = r.u8(10);
    f.underline = r.u8(11);
    f.strikeOut = r.u8(12);
    f.charset = r.u8(13);
    QByteArray face = r.view(18, 32);
    // The face field is 32 bytes, padded after a NUL; a name that fills the field has no NUL and
    // is kept whole.
    face.truncate(face.indexOf('\0') < 0 ? face.size() : face.indexOf('\0'));
    // The symbol charset describes the font's glyphs, not the letters of its name, so the name is
    // decoded with charset 0 while f.charset keeps the symbol value for later text.
    f.face = decodeAnsi(face, f.charset == kSymbolCharset ? 0 : f.charset);
    return f;
}

// Any style other than 1 and 2 gives a solid brush. Pattern brushes do not pass through here; play
// builds them from their own records.
Brush brushOf(quint16 style, QColor colour, int hatch)
{
    Brush b;
    b.colour = colour;
    b.hatch = hatch;
    b.style = style == 1 ? Brush::Style::Null : style == 2 ? Brush::Style::Hatched : Brush::Style::Solid;
    return b;
}

// A WMF region object: counts, its bounding box, then scans of rows, each a list of column pairs.
QList<QRect> regionRects(const QByteArray &data)
{
    const Bytes r(data, 0, data.size());
    QList<QRect> rects;
    const int scans = r.i16(10);
    qsizetype pos = 22;
    // Scans start at byte 22, after the counts and the bounding box. A scan whose six-byte head is
    // cut off ends the loop, and the rectangles found so far are kept.
    for (int s = 0; s < scans && r.has(pos, 6); ++s) {
        const int count = r.u16(pos);
        const int top = r.i16(pos + 2), bottom = r.i16(pos + 4);
        // count is the number of column values, not of pairs, so i advances by two and an odd last
        // value is ignored.
        for (int i = 0; i + 1 < count && r.has(pos + 6 + 2 * i, 4); i += 2) {
            const int left = r.i16(pos + 6 + 2 * i), right = r.i16(pos + 8 + 2 * i);
            if (right > left && bottom > top)
                rects << QRect(left, top, right - left, bottom - top);
        }
        // A scan is six bytes of head, two per column value, and a closing two-byte repeat of the
        // count. With count 4 that is 16 bytes and up to two rectangles.
        pos += 8 + 2 * qsizetype(count);
    }
    // The bounding box stands in only where the region declares zero scans. Scans that yield no
    // usable rectangle leave the region empty.
    if (rects.isEmpty() && scans == 0) {
        // QRect counts its bottom-right point as inside, hence the minus one: a box from 0 to 10
        // becomes columns 0 to 9, width 10. An empty box turns out invalid and is dropped.
        const QRect bounds(QPoint(r.i16(14), r.i16(16)), QPoint(r.i16(18) - 1, r.i16(20) - 1));
        if (bounds.isValid())
            rects << bounds;
    }
    return rects;
}

// The device context is offered the object first; only a region it does not accept is turned into
// a clip, with the same mode 5 that record 0x012C passes.
void WmfPlayer::select(int index)
{
    const Object *o = m_objects.at(quint32(index));
    if (o && !m_dc.select(*o) && std::holds_alternative<RegionObject>(*o))
        m_dc.selectClipRegion(region(index), 5); // a region selected is the clip
}

// Gives nullopt for a slot without a region and when the context refuses the charge. Fill, frame,
// invert and paint then draw nothing, while the two clip callers pass the nullopt on. The scans
// are parsed anew at each call.
std::optional<QRegion> WmfPlayer::region(int index) const
{
    const Object *o = m_objects.at(quint32(index));
    const RegionObject *r = o ? std::get_if<RegionObject>(o) : nullptr;
    if (!r)
        return std::nullopt;
    const QList<QRect> rects = regionRects(r->data);
    if (!m_dc.charge(rects.size())) // charged before the rectangles are mapped
        return std::nullopt;
    return m_dc.logicalRegion(rects);
}

void WmfPlayer::blit(const Bytes &r, qsizetype words, quint16 function)
{
    Blit b;
    b.rop = r.u32(0);
    // The high byte of the function number is the parameter word count of the form without a
    // bitmap, and the record head adds three words. For 0x0940 that is 9 + 3 = 12: a record of
    // exactly 12 words has no bitmap.
    const bool withBitmap = words != (function >> 8) + 3;
    if (!withBitmap) {
        // A pattern or destination operation: rop, reserved, then the destination.
        const qsizetype at = function == 0x0B41 || function == 0x0B23 ? 14 : 6;
        b.dest = QRectF(r.i16(at + 6), r.i16(at + 4), r.i16(at + 2), r.i16(at));
        m_dc.blit(b);
        return;
    }
    qsizetype bitmapAt = 0;
    bool bottomUp = false;
    switch (function) {
    case 0x0940: // DIBBITBLT
    case 0x0922: // BITBLT
        // One width and height serve both rectangles, as this transfer does not scale.
        b.source = QRectF(r.i16(6), r.i16(4), r.i16(10), r.i16(8));
        b.dest = QRectF(r.i16(14), r.i16(12), r.i16(10), r.i16(8));
        bitmapAt = 16;
        break;
    case 0x0B41: // DIBSTRETCHBLT
    case 0x0B23: // STRETCHBLT
        b.source = QRectF(r.i16(10), r.i16(8), r.i16(6), r.i16(4));
        b.dest = QRectF(r.i16(18), r.i16(16), r.i16(14), r.i16(12));
        bitmapAt = 20;
        break;
    case 0x0F43: // STRETCHDIB
        b.source = QRectF(r.i16(12), r.i16(10), r.i16(8), r.i16(6));
        b.dest = QRectF(r.i16(20), r.i16(18), r.i16(16), r.i16(14));
        bitmapAt = 22;
        bottomUp = true;
        break;
    case 0x0D33: // SETDIBTODEV: the bitmap's part at its own size
        b.source = QRectF(r.i16(8), r.i16(6), r.i16(12), r.i16(10));
        b.dest = QRectF(r.i16(16), r.i16(14), r.i16(12), r.i16(10));
        bitmapAt = 18;
        bottomUp = true;
        // This record has no raster operation; its first bytes are the colour usage, so the value
        // read into rop at the top is replaced by a plain source copy.
        b.rop = 0xCC0020;
        break;
    default: return;
    }
    // These two older records carry a device-dependent bitmap, which has its own header layout and
    // no colour table.
    if (function == 0x0922 || function == 0x0B23) {
        b.bitmap = decodeBitmap16(r.rest(bitmapAt));
    } else {
        // Only 0x0F43 and 0x0D33 store a colour usage, each at its own offset; the other DIB
        // records are decoded with 0.
        const int usage = function == 0x0F43 ? r.u16(4) : function == 0x0D33 ? r.u16(0) : 0;
        const Dib dib = decodePackedDib(r.rest(bitmapAt), usage);
        if (dib.tooLarge)
            m_dc.exceed(Bound::BitmapSize);
        b.bitmap = dib.image;
        // Converts to rows counted from the top, which needs the decoded height. In a bitmap of
        // 100 rows, a source at y 10 with height 30 moves to 100 - 10 - 30 = 60. A top-down DIB
        // keeps its y.
        if (bottomUp && dib.bottomUp) // the source counts its rows from the bottom
            b.source.moveTop(b.bitmap.height() - b.source.y() - b.source.height());
    }
    if (!b.bitmap.isNull())
        m_dc.blit(b);
}

void WmfPlayer::play(quint16 function, const Bytes &r, qsizetype words)
{
    switch (function) {
    // mapping
    case 0x0103: m_dc.setMapMode(r.u16(0)); break;
    case 0x020B: m_dc.setWindowOrg(point(r, 0)); break;
    case 0x020C: m_dc.setWindowExt(QSizeF(r.i16(2), r.i16(0))); break;
    case 0x020D: m_dc.setViewportOrg(point(r, 0)); break;
    case 0x020E: m_dc.setViewportExt(QSizeF(r.i16(2), r.i16(0))); break;
    case 0x020F: m_dc.offsetWindowOrg(point(r, 0)); break;
    case 0x0211: m_dc.offsetViewportOrg(point(r, 0)); break;
    // Stored as y denominator, y numerator, x denominator, x numerator; reading from the back
    // passes the x pair first.
    case 0x0410: m_dc.scaleWindowExt(r.i16(6), r.i16(4), r.i16(2), r.i16(0)); break;
    case 0x0412: m_dc.scaleViewportExt(r.i16(6), r.i16(4), r.i16(2), r.i16(0)); break;
    // modes and colours
    case 0x0102: m_dc.setBkMode(r.u16(0)); break;
    case 0x0201: m_dc.setBkColour(colorRef(r.u32(0))); break;
    case 0x0209: m_dc.setTextColour(colorRef(r.u32(0))); break;
    case 0x0106: m_dc.setFillMode(r.u16(0)); break;
    case 0x0104: m_dc.setRop2(r.u16(0)); break;
    case 0x012E: m_dc.setTextAlign(r.u16(0)); break;
    case 0x0107: m_dc.setStretchMode(r.u16(0)); break;
    case 0x0108: m_dc.setTextCharExtra(r.i16(0)); break;
    case 0x020A: m_dc.setTextJustification(r.i16(2), r.i16(0)); break;
    case 0x001E: m_dc.save(); break;
    case 0x0127: m_dc.restore(r.i16(0)); break;
    // objects
    case 0x02FA: {
        Pen pen;
        // Only the low four bits, the line style, are kept. The width is stored as a point whose y
        // is unused, so the colour follows at 6.
        pen.style = r.u16(0) & 0x0F;
        pen.width = r.i16(2);
        pen.colour = colorRef(r.u32(6));
        add(pen);
        break;
    }
    case 0x02FC: add(brushOf(r.u16(0), colorRef(r.u32(2)), r.u16(6))); break;
    case 0x02FB: add(fontOf(r)); break;
    case 0x0142: { // DIBCREATEPATTERNBRUSH
        Brush b;
        b.style = Brush::Style::Pattern;
        b.usage = r.u16(2);
        b.bitmap = r.rest(4);
        // 4 + 14 is the bit count field in the info header of the DIB that starts at byte 4.
        b.monochrome = r.u16(0) == 3 && r.u16(4 + 14) == 1; // BS_PATTERN of one bit a pixel
        add(b);
        break;
    }
    case 0x01F9: { // CREATEPATTERNBRUSH: a device-dependent bitmap's header, 18 reserved bytes, its bits
        Brush b;
        b.style = Brush::Style::Pattern;
        b.bitmap16 = true;
        b.bitmap = r.view(0, 10) + r.rest(28); // copied: small, and the two parts are apart
        b.monochrome = r.u8(9) == 1;
        add(b);
        break;
    }
    case 0x06FF: add(RegionObject{r.rest(0)}); break;
    // Without this placeholder, objects created after a palette would land in other slots than the
    // ones later records name.
    case 0x00F7: add(std::monostate()); break; // a palette holds a slot
    case 0x012D: select(r.u16(0)); break;
    case 0x01F0: m_objects.remove(r.u16(0)); break;
    // clipping and regions
    case 0x012C: m_dc.selectClipRegion(region(r.u16(0)), 5); break;
    case 0x0220: m_dc.offsetClip(point(r, 0)); break;
    case 0x0415: m_dc.excludeClipRect(box(r, 0)); break;
    case 0x0416: m_dc.intersectClipRect(box(r, 0)); break;
    // The region is resolved first, so its rectangles are charged even if the brush slot turns out
    // to hold no brush.
    case 0x0228:
        if (const auto reg = region(r.u16(0)); reg && brush(r.u16(2)))
            m_dc.fillRegion(*reg, *brush(r.u16(2)));
        break;
    case 0x0429:
        if (const auto reg = region(r.u16(0)); reg && brush(r.u16(2)))
            m_dc.frameRegion(*reg, *brush(r.u16(2)), QSizeF(r.i16(6), r.i16(4)));
        break;
    case 0x012A:
        if (const auto reg = region(r.u16(0)))
            m_dc.invertRegion(*reg);
        break;
    case 0x012B:
        if (const auto reg = region(r.u16(0)))
            m_dc.paintRegion(*reg);
        break;
    // lines and shapes
    case 0x0214: m_dc.moveTo(point(r, 0)); break;
    case 0x0213: m_dc.lineTo(point(r, 0)); break;
    case 0x041B: m_dc.rectangle(box(r, 0)); break;
    case 0x0418: m_dc.ellipse(box(r, 0)); break;
    // The corner size comes first, height before width, and pushes the box to byte 4.
    case 0x061C: m_dc.roundRect(box(r, 4), QSizeF(r.i16(2), r.i16(0))); break;
    // In these three records the end point is stored first, then the start point, then the box;
    // the call takes them in the opposite order.
    case 0x0817: m_dc.arc(DeviceContext::ArcKind::Arc, box(r, 8), point(r, 4), point(r, 0)); break;
    case 0x081A: m_dc.arc(DeviceContext::ArcKind::Pie, box(r, 8), point(r, 4), point(r, 0)); break;
    case 0x0830: m_dc.arc(DeviceContext::ArcKind::Chord, box(r, 8), point(r, 4), point(r, 0)); break;
    case 0x0324: m_dc.polygon(points(r, 2, r.i16(0))); break;
    case 0x0325: m_dc.polyline(points(r, 2, r.i16(0))); break;
    case 0x0538: {
        const qsizetype count = std::clamp<qsizetype>(r.u16(0), 0, (r.size() - 2) / 2);
        QList<QPolygonF> polygons;
        // The point lists begin after the whole table of counts. Two polygons of 4 and 3 points
        // have their counts at 2 and 4 and their points at 6 and 6 + 16 = 22.
        qsizetype pos = 2 + 2 * count;
        for (qsizetype i = 0; i < count && pos < r.size(); ++i) {
            const qsizetype n = r.u16(2 + 2 * i);
            polygons << points(r, pos, n);
            pos += 4 * n;
        }
        m_dc.polyPolygon(polygons);
        break;
    }
    case 0x041F: m_dc.setPixel(point(r, 4), colorRef(r.u32(0))); break;
    // text
    case 0x0521: {
        const qsizetype length = std::max(0, int(r.i16(0)));
        // The string is padded to an even length before the position: 5 characters take 6 bytes,
        // so y is at 8 and x at 10.
        const qsizetype after = 2 + ((length + 1) & ~qsizetype(1));
        text(point(r, after), r.view(2, length), {});
        break;
    }
    case 0x0A32: {
        const qsizetype length = std::max(0, int(r.i16(4)));
        TextOptions options;
        options.options = r.u16(6);
        qsizetype at = 8;
        // The rectangle is in the record only when the opaque (2) or clipped (4) bit is set, and
        // it moves the string from 8 to 16. Its values are stored left, top, right, bottom, unlike
        // those box() reads.
        if (options.options & 6) {
            options.rect = QRectF(QPointF(r.i16(8), r.i16(10)), QPointF(r.i16(12), r.i16(14)));
            at = 16;
        }
        const qsizetype dxAt = at + ((length + 1) & ~qsizetype(1));
        // The character advances are optional and taken only if the record holds one for each byte
        // of the string. With 5 bytes of text and no rectangle they start at 14 and need 10 bytes.
        if (r.has(dxAt, 2 * length))
            for (qsizetype i = 0; i < length; ++i)
                options.dx << r.i16(dxAt + 2 * i);
        text(point(r, 0), r.view(at, length), options);
        break;
    }
    // bitmaps
    case 0x061D: { // PATBLT
        Blit b;
        b.rop = r.u32(0);
        b.dest = QRectF(r.i16(10), r.i16(8), r.i16(6), r.i16(4));
        m_dc.blit(b);
        break;
    }
    case 0x0940:
    case 0x0922:
    case 0x0B41:
    case 0x0B23:
    case 0x0F43:
    case 0x0D33: blit(r, words, function); break;
    default:
        // Escapes (comments, printer settings), palettes, flood fills, layout and mapper flags:
        // nothing to draw, or nothing drawn the same way on another device.
        break;
    }
}

} // namespace

// first is the offset of the first record, past any file headers. Playing ends at function 0, when
// fewer than six bytes remain, or when the context is exhausted or refuses the charge of one per
// record.
void playWmfRecords(DeviceContext &dc, const QByteArray &data, qsizetype first, int objectSlots)
{
    WmfPlayer player(dc, objectSlots);
    for (qsizetype pos = first; pos + 6 <= data.size() && !dc.exhausted();) {
        // The size counts 16-bit words and may fill 32 bits; held in 64 bits, doubling it cannot
        // overflow.
        const qint64 words = qFromLittleEndian<quint32>(data.constData() + pos);
        const quint16 function = qFromLittleEndian<quint16>(data.constData() + pos + 4);
        // A size below the three words of the head would make the parameter length negative, and a
        // size of 0 would keep pos where it is.
        if (words < 3 || function == 0 || !dc.charge(1))
            break;
        // A last record that runs past the data is played with what is there, then the loop stops:
        // 20 words declared with 30 bytes left give 24 parameter bytes.
        const qsizetype bytes = qsizetype(std::min<qint64>(words * 2, data.size() - pos));
        player.play(function, Bytes(data, pos + 6, bytes - 6), words);
        if (words * 2 > data.size() - pos)
            break;
        pos += qsizetype(words * 2);
    }
}

} // namespace content::gdi
