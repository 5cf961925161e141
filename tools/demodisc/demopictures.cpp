// The demo disc's pictures: the title screen, both menus with their 32 key pictures, the page
// backgrounds, the maker pictures, the screen and print plans and the pavilion pictures.
// One drawing function serves both languages; a small table holds what differs.
#include "content/menukeys.h"
#include "demo.h"
#include "demostyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace demodisc {

namespace {

using namespace style;

// ---------------------------------------------------------------- menu keys

struct KeySpec {
    // Counted from 1: the three accessors read content::kMenuKeys[number - 1], so the entries of
    // that table must stand in key order. The same number picks the pictogram in drawIcon and the
    // file name in writePictures.
    int number;
    // The small line under the caption. Both are set or both are null, because drawKey looks at
    // rusNote alone before it draws the note in either language.
    const char *rusNote, *engNote;
    // The key's rectangle on the menu picture. menuBackground uses its top-left corner to place
    // the key, while drawKey and keyPicture use only its size, so a change in the table moves or
    // resizes the key everywhere at once.
    QRect area() const { return content::kMenuKeys[number - 1].place; }
    const char *rus() const { return content::kMenuKeys[number - 1].rus; }
    const char *eng() const { return content::kMenuKeys[number - 1].eng; }
};

// Rows may come in any order, since each carries its own number, but a number outside the range of
// content::kMenuKeys would read past that table. Keys 6 and 7 have no note: drawKey gives them the
// small layout, which has no room below the caption.
const KeySpec kKeys[] = {
    {1, "история, подразделения, план", "history, divisions, plan"},
    {2, "программа 2002 - 2003", "programme 2002 - 2003"},
    {3, "участники выставки", "the exhibitors"},
    {4, "фирмы о себе", "firms present themselves"},
    {5, "пресс-релиз, приветствия, тематика", "press release, welcome, themes"},
    {6, nullptr, nullptr},
    {7, nullptr, nullptr},
    {8, "ООО «МОРВИ»", "MORVI LTD"},
};

// Pictograms, drawn in a 40 x 40 box centred on the origin.
void drawIcon(QPainter &p, int key, const QColor &ink)
{
    // Some cases below fill with the ink colour; the save and restore pair keeps that brush and
    // the round pen from reaching the caller. A number without a case draws nothing and still
    // passes the restore.
    p.save();
    p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (key) {
    case 1: { // the venue: a portico
        QPainterPath roof;
        roof.moveTo(-18, -8);
        roof.lineTo(0, -18);
        roof.lineTo(18, -8);
        roof.closeSubpath();
        p.drawPath(roof);
        for (int x = -13; x <= 13; x += 8.66)
            p.drawLine(QPointF(x, -5), QPointF(x, 12));
        p.drawLine(QPointF(-19, 15), QPointF(19, 15));
        break;
    }
    case 2: // exhibitions: pennants on masts
        for (int i = -1; i <= 1; ++i) {
            // Each mast stands 4 left of x and its flag reaches 8 right of it, so a tip ends on
            // the next mast: for i = -1 the mast is at -16 and the tip at -4, where the middle
            // mast stands. The abs(i) * 4 term lowers the two outer masts, whose tops are at -13
            // against -17.
            const double x = i * 12.0;
            p.drawLine(QPointF(x - 4, -17 + std::abs(i) * 4), QPointF(x - 4, 17));
            QPainterPath flag;
            flag.moveTo(x - 4, -17 + std::abs(i) * 4);
            flag.lineTo(x + 8, -12 + std::abs(i) * 4);
            flag.lineTo(x - 4, -7 + std::abs(i) * 4);
            p.drawPath(flag);
        }
        break;
    case 3: { // the catalogue: an open book
        QPainterPath book;
        // One path makes the whole outline: from the top of the spine round the left page, along
        // the bottom edge, up the right page and back to the start. The last line then goes down
        // to (0, 15) and is the spine itself.
        book.moveTo(0, -10);
        book.cubicTo(-8, -15, -16, -14, -19, -12);
        book.lineTo(-19, 13);
        book.cubicTo(-14, 10, -6, 11, 0, 15);
        book.cubicTo(6, 11, 14, 10, 19, 13);
        book.lineTo(19, -12);
        book.cubicTo(16, -14, 8, -15, 0, -10);
        book.lineTo(0, 15);
        p.drawPath(book);
        for (int y = -5; y <= 5; y += 5) {
            // The outer end of each text line is 2 higher than the end near the spine, on both
            // sides, so the lines follow the slope of the pages.
            p.drawLine(QPointF(-15, y - 2), QPointF(-5, y));
            p.drawLine(QPointF(5, y), QPointF(15, y - 2));
        }
        break;
    }
    case 4: // presentations: a screen with a rising chart
        p.drawRect(QRectF(-18, -16, 36, 24));
        p.drawLine(QPointF(0, 8), QPointF(0, 14));
        p.drawLine(QPointF(-9, 17), QPointF(9, 17));
        p.drawPolyline(QPolygonF({QPointF(-13, 3), QPointF(-5, -4), QPointF(2, 0), QPointF(12, -11)}));
        break;
    case 5: // information
        p.drawEllipse(QPointF(0, 0), 18, 18);
        p.setBrush(ink);
        p.drawEllipse(QPointF(0, -9), 2.2, 2.2);
        p.drawLine(QPointF(0, -2), QPointF(0, 10));
        break;
    case 6: // sound: a loudspeaker with waves
        p.setBrush(ink);
        p.drawPolygon(QPolygonF(
            {QPointF(-16, -5), QPointF(-9, -5), QPointF(-1, -12), QPointF(-1, 12), QPointF(-9, 5), QPointF(-16, 5)}));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree from three o'clock, counter-clockwise.
        // Starting at -50 and spanning 100 degrees gives a wave centred on the right-hand side,
        // away from the loudspeaker.
        p.drawArc(QRectF(-6, -8, 16, 16), -50 * 16, 100 * 16);
        p.drawArc(QRectF(-8, -14, 26, 28), -50 * 16, 100 * 16);
        break;
    case 7: // exit: a door and an arrow leaving it
        p.drawRect(QRectF(-14, -17, 18, 34));
        p.drawLine(QPointF(-2, 0), QPointF(18, 0));
        p.drawPolyline(QPolygonF({QPointF(12, -6), QPointF(18, 0), QPointF(12, 6)}));
        break;
    case 8: // the producer: a compact disc
        p.drawEllipse(QPointF(0, 0), 18, 18);
        p.drawEllipse(QPointF(0, 0), 5, 5);
        // Two gleams of 60 degrees, the second starting 180 degrees after the first, so that they
        // face each other across the hole.
        p.drawArc(QRectF(-13, -13, 26, 26), 100 * 16, 60 * 16);
        p.drawArc(QRectF(-13, -13, 26, 26), 280 * 16, 60 * 16);
        break;
    }
    p.restore();
}

// One key in either look, drawn into its own area (origin at the area's top-left corner).
// The normal look is also part of the menu background, so that the menu looks whole before
// the keys are drawn over it.
void drawKey(QPainter &p, const KeySpec &key, Lang lang, bool lit)
{
    // Works at the origin, so the caller places the key by translating the painter first:
    // menuBackground does that, while keyPicture paints straight into a picture of the key's own
    // size.
    const QRectF r(0, 0, key.area().width(), key.area().height());
    const QRectF tile = r.adjusted(2, 2, -2, -2);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Covers the full area, not only the rounded tile. keyPicture hands over an image with
    // undefined pixels, and this fill gives the corners the same colour as the plate that
    // menuBackground lays under the keys.
    p.fillRect(r, kPurpleDeep);
    QLinearGradient g(tile.topLeft(), tile.bottomRight());
    g.setColorAt(0, lit ? QColor(150, 96, 204) : QColor(112, 56, 164));
    g.setColorAt(1, lit ? QColor(88, 40, 140) : QColor(58, 24, 100));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(tile, 6, 6);
    // The frame is drawn 1.5 inside the tile because the lit pen is 3 wide and half of it falls
    // outside the line: the outer edge of the gold frame then just meets the edge of the tile.
    p.setPen(QPen(lit ? kGold : QColor(150, 110, 196), lit ? 3 : 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(tile.adjusted(1.5, 1.5, -1.5, -1.5), 5, 5);

    // Keys 6 and 7 have a compact layout: a smaller icon at a fixed distance from the top, no disc
    // behind it and the caption at the bottom edge. The other keys place the icon at 32 % of their
    // height and leave the rest to caption and note.
    const bool small = key.number == 6 || key.number == 7;
    const QColor ink = lit ? kGold : QColor(236, 226, 250);
    const double iconSize = small ? 26 : 44;
    const QPointF iconCentre(r.center().x(), small ? r.top() + 26 : r.top() + r.height() * 0.32);
    if (!small) {
        p.setPen(Qt::NoPen);
        p.setBrush(lit ? QColor(255, 255, 255, 60) : QColor(255, 255, 255, 28));
        p.drawEllipse(iconCentre, iconSize * 0.62, iconSize * 0.62);
    }
    // Translate before scale, so that the pictogram grows about its own centre. drawIcon uses a 40
    // unit box: at size 44 the scale is 1 and at 26 it is about 0.59, which makes the small icon
    // some 24 pixels across.
    p.translate(iconCentre);
    p.scale(iconSize / 44.0, iconSize / 44.0);
    drawIcon(p, key.number, ink);
    p.resetTransform();
    // Brings back the transform the caller had set, including the key's place on the menu. The
    // text below depends on it, as its boxes are measured from the key's corner.
    p.restore();

    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);
    const QString caption = tr2(lang, key.rus(), key.eng());
    // On a large key the caption starts 0.7 * 44 = 30.8 below the icon's centre, and the disc
    // behind the icon has a radius of 0.62 * 44 = 27.3, so about 3.5 pixels stay free between
    // them. Change the two factors together.
    const QRectF captionBox = small ? QRectF(4, r.height() - 26, r.width() - 8, 20)
                                    : QRectF(8, iconCentre.y() + iconSize * 0.7, r.width() - 16, 26);
    // The size is measured for bold text because the caption is drawn bold; the two flags have to
    // agree, or the size is fitted to text of another width. The note below does the same with
    // plain text.
    const int px = fittingSize(QStringLiteral("Liberation Sans"), true, caption, captionBox, small ? 13 : 19);
    p.setFont(sans(px, true));
    shadowText(p, captionBox, Qt::AlignCenter, caption, lit ? kGold : Qt::white, QColor(20, 0, 40, 220), 1.5);
    if (key.rusNote) {
        const QString note = tr2(lang, key.rusNote, key.engNote);
        // The note gets whatever height is left under the caption, less 6 pixels that keep it off
        // the frame. A lower key therefore leads to a smaller box, and the fitted size has to cope
        // with that.
        const QRectF noteBox(10, captionBox.bottom(), r.width() - 20, r.bottom() - captionBox.bottom() - 6);
        p.setFont(sans(fittingSize(QStringLiteral("Liberation Sans"), false, note, noteBox, 13)));
        p.setPen(lit ? QColor(255, 244, 210) : kLilac);
        p.drawText(noteBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, note);
    }
    p.restore();
}

// A single key picture, pixel for pixel what menuBackground paints at the same place when lit is
// false. Both go through drawKey, so the picture laid over the menu shows no seam.
QImage keyPicture(const KeySpec &key, Lang lang, bool lit)
{
    QImage img(key.area().size(), QImage::Format_RGB32);
    QPainter p(&img);
    drawKey(p, key, lang, lit);
    return img;
}

// ---------------------------------------------------------------- backgrounds

void drawStars(QPainter &p, const QRectF &r, int count, quint32 seed)
{
    // Places count dots in r by a simple generator that multiplies and adds and relies on the
    // 32-bit wrap of quint32. The seed comes from the caller and nothing else is random, so each
    // run of the tool gives the same sky.
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // Drops the low eight bits, then takes four decimal digits as a fraction from 0 to 0.9999
        // of the width. The division by 10000.0 must stay in floating point; an integer division
        // would put all stars on the left edge.
        const double x = r.left() + (seed >> 8) % 10000 / 10000.0 * r.width();
        seed = seed * 1664525u + 1013904223u;
        const double y = r.top() + (seed >> 8) % 10000 / 10000.0 * r.height();
        // Brightness and size both come from the number just used for y: opacity runs from 40 to
        // 129 and the radius is 1.0, 1.4 or 1.8. Another step of the generator here would move all
        // later stars.
        p.setBrush(QColor(255, 255, 255, 40 + int(seed % 90)));
        p.drawEllipse(QPointF(x, y), 1.0 + (seed % 3) * 0.4, 1.0 + (seed % 3) * 0.4);
    }
    p.restore();
}

QImage menuBackground(Lang lang)
{
    // All measures below are in pixels of this 690 x 499 picture, the same coordinates in which
    // the key areas are given. The gradient covers the picture before anything else, since a new
    // QImage holds undefined pixels.
    QImage img(690, 499, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    verticalGradient(p, img.rect(), kPurpleDeep, QColor(70, 30, 116));
    drawStars(p, QRectF(0, 0, 690, 499), 70, lang == Lang::Rus ? 7u : 11u);
    // The banner lines are drawn by the menu in white at the top right: a darker band there.
    QLinearGradient band(250, 0, 690, 0);
    band.setColorAt(0, QColor(30, 8, 56, 0));
    // The band fades in over a fifth of its 440 pixel run, so it reaches its strength near x = 338
    // and has no visible left edge.
    band.setColorAt(0.2, QColor(30, 8, 56, 200));
    band.setColorAt(1, QColor(30, 8, 56, 220));
    p.fillRect(QRectF(250, 4, 436, 78), band);
    p.fillRect(QRectF(270, 82, 416, 2), kGold);
    // A plate under the key mosaic, then the keys in their normal look.
    QPainterPath plate;
    plate.addRect(QRectF(43, 120, 642, 274));
    plate.addRect(QRectF(249, 79, 193, 384));
    // Joins the two overlapping rectangles into one cross-shaped outline. Without it the gold line
    // would also run through the middle of the plate, and the overlap would stay unfilled, because
    // a QPainterPath fills by the odd-even rule unless told otherwise.
    plate = plate.simplified();
    p.fillPath(plate.translated(4, 5), QColor(0, 0, 0, 90));
    p.fillPath(plate, kPurpleDeep);
    p.setPen(QPen(QColor(246, 196, 72, 170), 1.5));
    p.drawPath(plate);
    for (const KeySpec &key : kKeys) {
        // The save and restore pair undoes the translation, so that the next key is again placed
        // from the corner of the menu and not from the corner of this one.
        p.save();
        p.translate(key.area().topLeft());
        drawKey(p, key, lang, false);
        p.restore();
    }
    p.setFont(sans(12, true));
    p.setPen(kLilac);
    p.drawText(QRectF(80, 466, 510, 22), Qt::AlignCenter,
               tr2(lang, "Ворсалинд  ·  Кавор Тарнивел 2002", "Vorsalind  ·  Kavor Tarnivel 2002"));
    p.setPen(QColor(246, 196, 72, 160));
    p.drawText(QRectF(60, 30, 200, 20), Qt::AlignLeft | Qt::AlignVCenter, tr2(lang, "ВОРСАЛИНД", "VORSALIND"));
    return img;
}

QImage titlePicture()
{
    // There is no language parameter: one picture serves both languages, as the choice is only
    // made on it, and its texts therefore come in both. Painting goes from back to front: sky,
    // stars, rays, sun, halls, ground, then the lettering.
    QImage img(528, 499, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    verticalGradient(p, img.rect(), QColor(40, 12, 72), QColor(104, 48, 156));
    drawStars(p, QRectF(0, 0, 528, 280), 90, 3u);
    // Light rays from the sun behind the grounds.
    const QPointF sun(360, 250);
    for (int i = 0; i < 14; ++i) {
        // The y axis points down, so angles between 180 and 360 degrees go upwards. The 14 rays
        // run from 190 to 339.5 degrees, a fan above the horizon. Each is 0.08 radians wide, about
        // 4.6 degrees, which leaves gaps in the 11.5 degree step.
        const double a = qDegreesToRadians(190.0 + i * 11.5);
        QPainterPath ray;
        ray.moveTo(sun);
        ray.lineTo(sun + QPointF(qCos(a - 0.04), qSin(a - 0.04)) * 420);
        ray.lineTo(sun + QPointF(qCos(a + 0.04), qSin(a + 0.04)) * 420);
        p.fillPath(ray, QColor(255, 220, 140, 18));
    }
    QRadialGradient glow(sun, 90);
    glow.setColorAt(0, QColor(255, 232, 150));
    glow.setColorAt(0.5, kGold);
    glow.setColorAt(1, QColor(246, 196, 72, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    // The sun's centre is 10 pixels above the ground line at y = 260, so nearly half of the disc
    // hangs below it. The halls and the ground painted afterwards hide that part.
    p.drawEllipse(sun, 90, 90);
    // The fairground's silhouette.
    const QRectF halls[] = {{150, 214, 60, 46}, {214, 194, 92, 66}, {310, 226, 40, 34},
                            {354, 180, 70, 80}, {428, 204, 52, 56}, {484, 222, 40, 38}};
    // Top and height of each hall add up to 260, where the gold ground line begins; a new hall has
    // to keep that sum or it will float or be cut off by the ground.
    for (const QRectF &h : halls) {
        verticalGradient(p, h, QColor(190, 150, 226), QColor(110, 62, 160));
        p.setPen(QPen(QColor(40, 12, 72), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(h);
        p.setPen(QColor(255, 236, 170));
        // Lit windows as single dots. The limits keep them off the outline: the first hall, 60 x
        // 46, gets four rows from y = 222 to 252 with six dots each from x = 156 to 201.
        for (double y = h.top() + 8; y < h.bottom() - 6; y += 10)
            for (double x = h.left() + 6; x < h.right() - 4; x += 9)
                p.drawPoint(QPointF(x, y));
    }
    p.fillRect(QRectF(0, 260, 528, 4), kGold);
    verticalGradient(p, QRectF(0, 264, 528, 235), QColor(52, 18, 90), QColor(30, 8, 56));

    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(serif(46, true));
    shadowText(p, QRectF(0, 20, 528, 56), Qt::AlignCenter, QStringLiteral("KAVOR TARNIVEL"), Qt::white,
               QColor(0, 0, 0, 170), 3);
    p.setFont(serif(64, true));
    shadowText(p, QRectF(0, 68, 528, 74), Qt::AlignCenter, QStringLiteral("2002"), kGold, QColor(0, 0, 0, 170), 3);
    p.setFont(sans(15, true));
    p.setPen(kLilac);
    p.drawText(QRectF(0, 138, 528, 18), Qt::AlignCenter, QString::fromUtf8("МЕЖДУНАРОДНАЯ ВЫСТАВКА"));
    p.drawText(QRectF(114, 154, 300, 18), Qt::AlignCenter, QStringLiteral("INTERNATIONAL EXHIBITION"));

    // Plates for the two language pictures, which the title window animates at (16, 312)
    // and (16, 400), 63 x 50 each.
    const struct {
        // The top edge of the animated language picture. The plate, the dark well and both texts
        // are placed relative to it, so moving a picture in the title window takes a change of
        // this value alone.
        int top;
        const char *name;
        const char *note;
    } langs[] = {{312, "Русский", "каталог на русском языке"}, {400, "English", "the catalogue in English"}};
    p.setFont(sans(12, true));
    p.setPen(kLilac);
    p.drawText(QRectF(16, 282, 300, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8("Выберите язык  ·  Choose your language"));
    for (const auto &l : langs) {
        const QRectF plate(8, l.top - 8, 250, 66);
        p.setPen(QPen(QColor(246, 196, 72, 150), 1.2));
        p.setBrush(QColor(255, 255, 255, 26));
        p.drawRoundedRect(plate, 10, 10);
        p.setBrush(QColor(20, 4, 40, 120));
        p.setPen(Qt::NoPen);
        // The well leaves a border of 2 pixels round the 63 x 50 picture at x = 16: it starts at
        // 14 and is 63 + 4 wide and 50 + 4 high.
        p.drawRoundedRect(QRectF(14, l.top - 2, 67, 54), 6, 6);
        p.setFont(sans(20, true));
        shadowText(p, QRectF(92, l.top + 2, 160, 26), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(l.name),
                   Qt::white);
        p.setFont(sans(11));
        p.setPen(kLilac);
        p.drawText(QRectF(92, l.top + 28, 166, 18), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(l.note));
    }
    p.setFont(sans(12, true));
    p.setPen(kGold);
    p.drawText(QRectF(280, 430, 236, 20), Qt::AlignRight | Qt::AlignVCenter,
               QString::fromUtf8("Ворсалинд  ·  Vorsalind"));
    p.setFont(sans(10));
    p.setPen(kLilac);
    p.drawText(QRectF(280, 452, 236, 18), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("CD-ROM \u00a9 2002 MORVI LTD"));
    return img;
}

// Section pages: a dark column for the buttons at x = 18, a light header for the dark-blue
// caption and a quiet field behind the document view.
QImage pageBackground(Lang lang, bool catalogue)
{
    // The order of painting matters here: hatching and header rule first, then the button column
    // over their left ends, and last the translucent field, which lightens what is already below
    // it.
    QImage img(690, 499, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    verticalGradient(p, img.rect(), QColor(246, 250, 253), QColor(220, 212, 238));
    // The button column ends, gold rule included, where the catalogue's document view begins
    // (x = 152), so no part of it shows under the view's left edge.
    constexpr qreal kColumn = 150;
    // Right edge of the 2 pixel gold rule that closes the column. Hatching and header rule start
    // here too, so they follow if the column's width changes.
    constexpr qreal kRuleEnd = kColumn + 2;
    // Fine diagonal hatching in the header.
    p.setPen(QPen(QColor(150, 110, 196, 28), 1));
    // Each line leans 90 pixels to the left on its way down, so the loop must go on past the
    // picture's width of 690 to fill the right end of the header; what falls outside is clipped.
    // The first lines run in under the column, which is painted over them later.
    for (int x = int(kRuleEnd); x < 900; x += 9)
        p.drawLine(QPointF(x, 0), QPointF(x - 90, 90));
    QLinearGradient rule(kRuleEnd, 0, 690, 0);
    rule.setColorAt(0, kGold);
    rule.setColorAt(1, QColor(246, 196, 72, 0));
    p.fillRect(QRectF(kRuleEnd, 88, 690 - kRuleEnd, 2), rule);
    // The button column.
    QRectF column(0, 0, kColumn, 499);
    verticalGradient(p, column, QColor(70, 30, 116), kPurpleDeep);
    p.fillRect(QRectF(kColumn, 0, 2, 499), kGold);
    // Only the lowest 29 pixels of the column get stars, from y = 470 down, and 4 pixels stay free
    // on either side. The two kinds of page have their own seeds.
    drawStars(p, column.adjusted(4, 470, -4, 0), 10, catalogue ? 5u : 9u);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(serif(21, true));
    shadowText(p, QRectF(0, 18, kColumn, 28), Qt::AlignCenter, tr2(lang, "ВОРСАЛИНД", "VORSALIND"), kGold);
    p.setFont(sans(11, true));
    p.setPen(kLilac);
    p.drawText(QRectF(0, 48, kColumn, 18), Qt::AlignCenter, QStringLiteral("KAVOR TARNIVEL 2002"));
    p.fillRect(QRectF(20, 72, 110, 1), QColor(246, 196, 72, 140));
    if (catalogue) {
        // The catalogue's search labels are yellow on this column; a slightly lighter well
        // behind them and the boxes' field on the right.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 18));
        // This well and the field on the right are placed by hand to suit the catalogue's labels
        // and boxes; they have to be moved along with those.
        p.drawRoundedRect(QRectF(4, 170, 142, 250), 8, 8);
        p.setBrush(QColor(255, 255, 255, 120));
        p.drawRoundedRect(QRectF(176, 82, 512, 412), 8, 8);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 110));
        p.drawRoundedRect(QRectF(174, 92, 506, 398), 8, 8);
    }
    return img;
}

// The producer's picture for the maker page, shown scaled into 490 x 376.
QImage makerPicture(Lang lang)
{
    QImage img(490, 376, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    verticalGradient(p, img.rect(), QColor(20, 40, 90), QColor(58, 24, 100));
    // A disc with a rainbow sheen.
    const QPointF c(120, 150);
    // A conical gradient runs round the centre and meets itself at its starting angle of 30
    // degrees. The first and last of the five colours are the same, which hides the seam there.
    QConicalGradient sheen(c, 30);
    const QColor hues[] = {QColor(200, 210, 230), QColor(150, 220, 250), QColor(220, 170, 240), QColor(250, 230, 160),
                           QColor(200, 210, 230)};
    for (int i = 0; i < 5; ++i)
        sheen.setColorAt(i / 4.0, hues[i]);
    p.setPen(QPen(QColor(255, 255, 255, 180), 2));
    p.setBrush(sheen);
    p.drawEllipse(c, 92, 92);
    // The hole takes the colour at the top of the background gradient, so the disc looks pierced.
    // The disc spans x = 28 to 212, which is why the text on the right starts at 226.
    p.setBrush(QColor(20, 40, 90));
    p.drawEllipse(c, 16, 16);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    p.drawEllipse(c, 36, 36);
    p.setFont(serif(34, true));
    shadowText(p, QRectF(226, 60, 250, 44), Qt::AlignLeft | Qt::AlignVCenter, tr2(lang, "ООО «МОРВИ»", "MORVI LTD"),
               Qt::white, QColor(0, 0, 0, 170), 2);
    p.setFont(sans(14, true));
    p.setPen(kGold);
    p.drawText(QRectF(228, 106, 250, 40), Qt::AlignLeft | Qt::TextWordWrap,
               tr2(lang, "программы и мультимедиа с 1994 года", "software and multimedia since 1994"));
    p.setFont(sans(13));
    p.setPen(QColor(230, 236, 250));
    const QString lines = tr2(lang,
                              "•  электронные каталоги выставок\n•  компакт-диски и презентации\n"
                              "•  web-сайты и базы данных\n•  видео и звук для CD-ROM",
                              "•  electronic exhibition catalogues\n•  CD-ROMs and presentations\n"
                              "•  web sites and databases\n•  video and sound for CD-ROM");
    p.drawText(QRectF(228, 150, 256, 100), Qt::AlignLeft | Qt::AlignTop, lines);
    p.fillRect(QRectF(24, 276, 442, 2), kGold);
    p.setFont(sans(14, true));
    p.setPen(Qt::white);
    p.drawText(QRectF(24, 288, 442, 22), Qt::AlignCenter,
               tr2(lang, "Этот компакт-диск сделан в ООО «МОРВИ»", "This CD-ROM was made by MORVI LTD"));
    p.setFont(sans(13));
    p.setPen(kSky);
    p.drawText(QRectF(24, 314, 442, 44), Qt::AlignCenter,
               QStringLiteral("info@morvi-soft.example\nwww.morvi-soft.example"));
    return img;
}

// ---------------------------------------------------------------- fairground

struct Pavilion {
    const char *rus, *eng;      // label on the plan
    // Most pavilions lie 8 pixels apart between the two pages, which is why each language has its
    // own rectangle. They must agree with the mouse regions of the plan page, or a click would
    // miss the drawn building.
    QRect rusRegion, engRegion; // the plan page's mouse regions, in page coordinates
};

const Pavilion kPavilions[] = {
    {"1", "1", {208, 136, 113, 97}, {200, 136, 113, 97}},       {"2", "2", {168, 296, 249, 65}, {160, 296, 249, 65}},
    {"3", "3", {424, 296, 73, 65}, {432, 296, 73, 65}},         {"4", "4", {456, 136, 25, 57}, {456, 144, 25, 57}},
    {"5", "5", {176, 80, 153, 41}, {168, 80, 153, 41}},         {"6", "6", {328, 376, 89, 40}, {328, 376, 89, 40}},
    {"Форум", "Forum", {352, 136, 89, 81}, {352, 136, 89, 81}}, {"КЦ", "CC", {416, 72, 41, 49}, {424, 72, 41, 49}},
};
// Subtracted from a page region to get its place in the plan picture: pavilion 1 on the Russian
// page, at (208, 136), is drawn at (42, 128).
const QPoint kPlanOrigin(166, 8); // the plan box on the page

// The plan in the screen picture's coordinates (355 x 481).
void drawPlan(QPainter &p, Lang lang)
{
    // Serves both screenPlan and printPlan. It works in the 355 x 481 system whatever the
    // painter's scale, and the save and restore pair hands the painter back as it came. Layers go
    // from the ground up: grass, river, trees, roads, pavilions, lettering.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    verticalGradient(p, QRectF(0, 0, 355, 481), QColor(196, 226, 170), QColor(170, 210, 150));
    // The river along the west side and the park in the south.
    QPainterPath river;
    river.moveTo(-10, 0);
    river.cubicTo(20, 120, -4, 260, 18, 481);
    river.lineTo(-10, 481);
    river.closeSubpath();
    p.fillPath(river, QColor(120, 180, 226));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 170, 100));
    for (int i = 0; i < 26; ++i) {
        // The two remainders scatter the trees without a random generator, so they stand in the
        // same places each time. For i = 4 the x is 40 + 148 = 188, too near the alley at 190, and
        // that tree is left out.
        const QPointF tree(40 + (i * 37) % 290, 430 + (i * 13) % 40);
        // The alley is 10 wide and a tree has a radius of 7, so centres closer than 12 would touch
        // it; 14 leaves a little grass between.
        if (std::abs(tree.x() - 190) > 14) // keep the alley to the entrance clear
            p.drawEllipse(tree, 7, 7);
    }
    // Roads: the ring, the main alley from the entrance and the cross alleys.
    p.setPen(QPen(QColor(236, 230, 214), 10, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(22, 52, 318, 364), 18, 18);
    // Starts on the ring's southern side, as 52 + 364 = 416. The cross alley below likewise ends
    // on the ring, at 22 and at 22 + 318 = 340. Changing the ring means changing these ends.
    p.drawLine(QPointF(190, 416), QPointF(190, 481));
    p.drawLine(QPointF(22, 270), QPointF(340, 270));
    p.drawLine(QPointF(174, 52), QPointF(174, 270));
    p.setPen(QPen(QColor(200, 190, 170), 1, Qt::DashLine));
    p.drawLine(QPointF(190, 420), QPointF(190, 478));
    // The pavilions at the places of the page's mouse regions.
    for (const Pavilion &pav : kPavilions) {
        // The building is drawn 2 pixels inside its mouse region on each side, so the sensitive
        // area is slightly larger than what one sees.
        const QRectF r = QRectF(lang == Lang::Rus ? pav.rusRegion : pav.engRegion).translated(-kPlanOrigin);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 60));
        p.drawRoundedRect(r.translated(3, 3).adjusted(2, 2, -2, -2), 3, 3);
        QLinearGradient roof(r.topLeft(), r.bottomRight());
        roof.setColorAt(0, QColor(188, 150, 226));
        roof.setColorAt(1, QColor(118, 66, 168));
        p.setBrush(roof);
        p.setPen(QPen(kPurpleDeep, 1.2));
        p.drawRoundedRect(r.adjusted(2, 2, -2, -2), 3, 3);
        const QString label = tr2(lang, pav.rus, pav.eng);
        // Labels of one or two characters grow with the shorter side of the building, up to 22:
        // pavilion 4 is 25 wide and gets int(13.75) = 13. Longer ones, such as the Forum's, get a
        // fixed 12. The label is a QString, so a Cyrillic letter counts once and not as two bytes.
        const int px = label.size() > 2 ? 12 : std::min(22, int(std::min(r.width(), r.height()) * 0.55));
        p.setFont(sans(px, true));
        shadowText(p, r, Qt::AlignCenter, label, Qt::white, QColor(40, 10, 70, 200), 1);
    }
    // Entrance, compass and the venue's name.
    p.setBrush(kGold);
    p.setPen(QPen(kPurpleDeep, 1));
    p.drawRect(QRectF(176, 452, 28, 10));
    p.setFont(sans(11, true));
    p.setPen(kPurpleDeep);
    p.drawText(QRectF(90, 462, 200, 16), Qt::AlignCenter, tr2(lang, "Главный вход", "Main entrance"));
    p.setPen(QPen(kPurpleDeep, 1.5));
    p.drawLine(QPointF(322, 36), QPointF(322, 10));
    p.drawPolyline(QPolygonF({QPointF(317, 16), QPointF(322, 8), QPointF(327, 16)}));
    p.drawText(QRectF(314, 36, 16, 14), Qt::AlignCenter, tr2(lang, "С", "N"));
    p.setFont(serif(16, true));
    shadowText(p, QRectF(30, 10, 240, 26), Qt::AlignLeft | Qt::AlignVCenter, tr2(lang, "ВОРСАЛИНД", "VORSALIND"),
               kPurpleDeep, QColor(255, 255, 255, 160), 1);
    p.restore();
}

QImage screenPlan(Lang lang)
{
    QImage img(355, 481, QImage::Format_RGB32);
    QPainter p(&img);
    drawPlan(p, lang);
    return img;
}

// The print version: the same plan enlarged on white with a legend below it, 665 x 895.
QImage printPlan(Lang lang)
{
    QImage img(665, 895, QImage::Format_RGB32);
    // The plan covers only part of the sheet, so the rest needs a colour of its own; a new QImage
    // holds undefined pixels.
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // At 1.72 the plan becomes 610.6 x 827.3. Centred, it leaves 27.2 on the left and right, and
    // it ends at y = 833.3, just above the legend at 842. A larger scale would run into the
    // legend.
    const double scale = 1.72;
    p.save();
    p.translate((665 - 355 * scale) / 2, 6);
    p.scale(scale, scale);
    drawPlan(p, lang);
    p.restore();
    p.setPen(QPen(kPurpleDeep, 1));
    // Drawn after the restore, in sheet coordinates, so the frame's line stays 1 pixel wide and is
    // not enlarged with the plan. Its rectangle repeats the translation and scale used above and
    // has to follow them.
    p.drawRect(QRectF((665 - 355 * scale) / 2, 6, 355 * scale, 481 * scale));
    p.setFont(sans(14));
    p.setPen(Qt::black);
    const QString legend = tr2(lang, "1 - 6  выставочные павильоны     Форум  павильон «Форум»     КЦ  конгресс-центр",
                               "1 - 6  exhibition pavilions     Forum  the Forum pavilion     CC  congress centre");
    p.drawText(QRectF(10, 842, 645, 22), Qt::AlignCenter, legend);
    p.setFont(sans(12));
    p.drawText(QRectF(10, 864, 645, 20), Qt::AlignCenter,
               tr2(lang, "Ворсалинд, Кавор Тарнивел 2002", "Vorsalind, Kavor Tarnivel 2002"));
    return img;
}

// A pavilion's picture for the viewer: the building under the sky, its name below.
struct PavilionView {
    // Plain ASCII name, turned into the path on the disc by content::pavilionPicture in
    // writePictures.
    const char *file;
    QSize size;
    const char *rus, *eng;
    // Chooses the case in pavilionPicture; any value other than 1, 2 or 3 gives the flat roof.
    int roof; // 0 flat, 1 gable, 2 arch, 3 dome
    QColor wall;
};

const PavilionView kViews[] = {
    {"1.bmp", {560, 400}, "Павильон 1", "Pavilion 1", 1, QColor(222, 214, 236)},
    {"2.bmp", {600, 420}, "Павильон 2", "Pavilion 2", 0, QColor(214, 228, 240)},
    {"3.bmp", {400, 300}, "Павильон 3", "Pavilion 3", 1, QColor(236, 226, 206)},
    {"4.bmp", {300, 420}, "Павильон 4", "Pavilion 4", 0, QColor(224, 236, 224)},
    {"5.bmp", {520, 300}, "Павильон 5", "Pavilion 5", 2, QColor(230, 220, 240)},
    {"6.bmp", {360, 260}, "Павильон 6", "Pavilion 6", 1, QColor(240, 230, 220)},
    {"forum.bmp", {480, 360}, "Павильон «Форум»", "The Forum", 2, QColor(216, 206, 236)},
    {"congress.bmp", {420, 320}, "Конгресс-центр", "Congress centre", 3, QColor(236, 232, 222)},
};

QImage pavilionPicture(const PavilionView &v)
{
    QImage img(v.size, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Nearly all measures below are fractions of w and h, so that one routine suits the wide
    // pictures as well as the tall one of 300 x 420. The plain numbers, such as the roof's
    // overhang and the caption band, stay the same at each size.
    const double w = v.size.width(), h = v.size.height();
    const double ground = h * 0.74;
    verticalGradient(p, QRectF(0, 0, w, ground), QColor(120, 176, 230), QColor(214, 232, 248));
    verticalGradient(p, QRectF(0, ground, w, h - ground), QColor(150, 190, 120), QColor(110, 150, 90));
    // A few clouds.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    for (int i = 0; i < 3; ++i) {
        const QPointF c(w * (0.18 + 0.32 * i), h * (0.12 + 0.05 * (i % 2)));
        p.drawEllipse(c, w * 0.07, h * 0.035);
        p.drawEllipse(c + QPointF(w * 0.05, -h * 0.02), w * 0.05, h * 0.04);
    }
    // The building: front wall with windows and an entrance, and its roof.
    const QRectF front(w * 0.12, ground - h * 0.36, w * 0.76, h * 0.36);
    p.setBrush(QColor(0, 0, 0, 50));
    p.drawRect(front.translated(8, 6));
    verticalGradient(p, front, v.wall, v.wall.darker(118));
    p.setPen(QPen(QColor(80, 70, 100), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(front);
    QPainterPath roof;
    switch (v.roof) {
    case 1:
        roof.moveTo(front.left() - 8, front.top());
        roof.lineTo(front.center().x(), front.top() - h * 0.12);
        roof.lineTo(front.right() + 8, front.top());
        roof.closeSubpath();
        break;
    case 2:
        roof.moveTo(front.left(), front.top());
        // A cubic curve rises to three quarters of the height of its control points when both are
        // equally high, so the arch's crown is 0.12 h above the wall, level with the ridge of the
        // gable.
        roof.cubicTo(front.left() + front.width() * 0.2, front.top() - h * 0.16, front.right() - front.width() * 0.2,
                     front.top() - h * 0.16, front.right(), front.top());
        roof.closeSubpath();
        break;
    case 3: { // a dome over the middle of the front
        // The ellipse is 0.26 h high and its centre lies exactly on the top edge of the wall. The
        // arc starts at its left end and goes clockwise by 180 degrees, over the top, so only the
        // upper half appears as the dome.
        const QRectF dome(front.center().x() - front.width() * 0.22, front.top() - h * 0.13, front.width() * 0.44,
                          h * 0.26);
        roof.moveTo(dome.left(), front.top());
        roof.arcTo(dome, 180, -180);
        roof.closeSubpath();
        break;
    }
    default: roof.addRect(QRectF(front.left() - 6, front.top() - 8, front.width() + 12, 8)); break;
    }
    p.setBrush(QColor(118, 66, 168));
    // The pen is still the one set for the wall's outline, so roof and wall have the same edge.
    p.drawPath(roof);
    // One window for about 38 pixels of wall: a picture 560 wide has a front of 425.6 and gets 11
    // columns of 38.7 each. The lower limit of 4 takes effect only on fronts narrower than 190
    // pixels.
    const int cols = std::max(4, int(front.width() / 38));
    const double cw = front.width() / cols;
    for (int row = 0; row < 2; ++row)
        for (int c = 0; c < cols; ++c) {
            // The rows start at 0.12 and 0.46 of the wall's height and are 0.22 high, so the lower
            // one ends at 0.68. The door begins at 0.70 and fits beneath the windows without
            // covering any.
            const QRectF win(front.left() + c * cw + cw * 0.2, front.top() + front.height() * (0.12 + row * 0.34),
                             cw * 0.6, front.height() * 0.22);
            verticalGradient(p, win, QColor(150, 200, 240), QColor(70, 110, 170));
        }
    const QRectF door(front.center().x() - front.width() * 0.08, front.bottom() - front.height() * 0.3,
                      front.width() * 0.16, front.height() * 0.3);
    verticalGradient(p, door, QColor(90, 60, 120), QColor(50, 30, 80));
    // Flag masts on the lawn either side of the building.
    for (int i = 0; i < 4; ++i) {
        // Masts 0 and 1 stand 10 and 24 pixels left of the wall, 2 and 3 the same on the right.
        // The odd, outer ones are 10 lower, so the inner mast's flag, 9 high, passes above the
        // outer mast's top.
        const double x = i < 2 ? front.left() - 10 - i * 14 : front.right() + 10 + (i - 2) * 14;
        const double top = front.top() + (i % 2) * 10;
        p.setPen(QPen(QColor(90, 90, 90), 2));
        p.drawLine(QPointF(x, ground + 14), QPointF(x, top));
        // Flags fly away from the building: left of the mast on the left side, right of it on the
        // right.
        p.fillRect(QRectF(i < 2 ? x - 15 : x + 1, top, 14, 9), i % 2 ? kGold : QColor(118, 66, 168));
    }
    // Caption band in both languages: the picture is shared by both pages.
    p.fillRect(QRectF(0, h - 34, w, 34), QColor(44, 16, 78, 220));
    // The letters shrink on narrow pictures so that both names fit on the line: 300 pixels give
    // size 13, and from 374 on the limit of 17 holds.
    p.setFont(sans(std::min(17, int(w / 22)), true));
    p.setPen(Qt::white);
    p.drawText(QRectF(10, h - 34, w - 20, 34), Qt::AlignCenter,
               QString::fromUtf8(v.rus) + QStringLiteral("  \u00b7  ") + QString::fromUtf8(v.eng));
    return img;
}

} // namespace

// Ties the drawing functions to the file names: the content functions say what a picture is
// called, the functions above, often of the same name but without the prefix, paint it. Text is
// painted into the images, so a QGuiApplication must exist before this is called.
void writePictures(const QString &disc)
{
    writeBmp(disc, content::titlePicture(), titlePicture());
    for (const Lang lang : kLangs) {
        // The drawing side and the content side have separate language types; file names take this
        // one, the drawing functions take lang.
        const content::Lang page = pageLang(lang);
        writeBmp(disc, content::menuBackground(page), menuBackground(lang));
        for (const KeySpec &key : kKeys) {
            // Both looks of each key are written, the normal one too, although it is already part
            // of the menu background.
            writeBmp(disc, content::menuKeyPicture(page, key.number, false), keyPicture(key, lang, false));
            writeBmp(disc, content::menuKeyPicture(page, key.number, true), keyPicture(key, lang, true));
        }
        writeBmp(disc, content::sectionBackground(page), pageBackground(lang, false));
        writeBmp(disc, content::catalogueBackground(page), pageBackground(lang, true));
        writeBmp(disc, content::planFiles(page).screenPlan, screenPlan(lang));
        writeBmp(disc, content::planFiles(page).printedPlan, printPlan(lang));
        writeBmp(disc, content::makerPicture(page), makerPicture(lang));
    }
    // Outside the language loop, because each of these pictures bears both names in its caption.
    for (const PavilionView &v : kViews)
        writeBmp(disc, content::pavilionPicture(QLatin1String(v.file)), pavilionPicture(v));
}

} // namespace demodisc
