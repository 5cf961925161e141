// The metafile player, tried with metafiles written here record by record (common/metafiles.h):
// each family of records drawn and looked at where its ink must fall and where it must not,
// pictures drawn sharp at the size they are shown, damaged records, and hostile files drawn in
// bounded time with the bound they go past named.
#include "content/metafile.h"
#include "content/metafileraster.h"
#include "content/metafiletext.h"
#include "common/metafiles.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QTest>

#include <functional>

using namespace testmeta;

namespace {

// A colour the picture must show at a point of its 100 x 100 logical units, or none (an
// invalid colour: the picture is transparent there).
struct Probe {
    // In logical units, not pixels. recordsDrawWhereTheyMust multiplies it by the rendering scale
    // and cuts off the fraction, so 78.3 reads pixel 78 at natural size and pixel 156 at twice
    // that size.
    QPointF at;
    QColor colour;
};
using Probes = QList<Probe>;

// A default-constructed QColor is invalid, and matches() takes that as "must be transparent".
// count() goes through matches(), so count(image, kNone) gives the number of blank pixels.
const QColor kNone;
const QColor red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255), black(0, 0, 0), white(255, 255, 255);

// Pictures of 100 x 100 units shown at 100 x 100 pixels.
QByteArray wmf100(const std::function<void(Wmf &)> &records)
{
    // The window is written ahead of the caller's records, so a case that sets another mapping
    // replaces this one. One unit is one pixel at 96 an inch, which makes probe coordinates and
    // pixels agree at scale 1.
    Wmf w;
    w.window(0, 0, 100, 100);
    records(w);
    return w.bytes(QRect(0, 0, 100, 100), 96);
}

QByteArray emf100(const std::function<void(Emf &)> &records)
{
    // Unlike wmf100 this writes no window: the records start in the default mapping, where a unit
    // is a pixel of the reference device. Cases that need extents must set the mapping mode
    // themselves.
    Emf e;
    records(e);
    return e.bytesAt96({100, 100});
}

// Uses the same alpha limit as matches(), so a failure message says "none" exactly where the
// comparison took the pixel as blank.
QString describe(QColor c) { return c.alpha() < 16 ? QStringLiteral("none") : c.name(); }

// Allows for antialiasing and rounding: the differences of the three channels are summed and must
// stay under 60. A blend of (127, 0, 128) passes for (128, 0, 128), while against pure red it is
// off by 256. A pixel with alpha from 16 to 240 matches neither a colour nor kNone, so a probe
// must stand clear of soft edges.
bool matches(QColor seen, QColor expected)
{
    if (!expected.isValid())
        return seen.alpha() < 16;
    return seen.alpha() > 240
           && qAbs(seen.red() - expected.red()) + qAbs(seen.green() - expected.green())
                      + qAbs(seen.blue() - expected.blue())
                  < 60;
}

// The bounding box of the pixels with ink.
QRect inkBox(const QImage &image)
{
    // Starts as a null rectangle, and uniting with a null rectangle gives the other one unchanged.
    // An image without ink therefore returns an invalid box, which callers test before they
    // measure it.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 64)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Counts with the tolerance of matches(), so half-covered pixels at edges count for no colour. The
// totals are lower bounds of the drawn area, and the tests compare them with generous limits.
int count(const QImage &image, QColor colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += matches(image.pixelColor(x, y), colour);
    return n;
}

// The left pixel is red and the right one blue, so a stretched copy shows both its direction and
// its seam. On a rectangle from x = 20 to 80 each pixel covers 30 units and they meet at x = 50.
const QImage &redBlue()
{
    static QImage image = [] {
        QImage i(2, 1, QImage::Format_RGB32);
        i.setPixel(0, 0, qRgb(255, 0, 0));
        i.setPixel(1, 0, qRgb(0, 0, 255));
        return i;
    }();
    return image;
}

// A five-pointed star drawn in one stroke, so its edges cross. The outline winds twice round the
// middle: an even number of crossings leaves it empty under the alternate rule, and a winding
// number of two fills it under the other.
QList<QPoint> star() { return {{50, 5}, {76, 90}, {8, 37}, {92, 37}, {24, 90}}; }

} // namespace

// Lets QTest::addColumn and QFETCH carry a Probes value. The macro specialises a Qt template and
// so must stand at global scope, after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Probes)

class TestMetafile : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs slots by name: the slot ending in _data runs first and fills the table, then
    // the slot without the ending is called once for each row. Renaming one without the other
    // leaves the test without its rows.
    void recordsDrawWhereTheyMust_data();
    void recordsDrawWhereTheyMust();
    void textStandsAtItsAlignmentPoint_data();
    void textStandsAtItsAlignmentPoint();
    void textBackgroundAndOptions();
    void brushesOfPatternsAndHatches();
    void codePagesAndTheSymbolFont();
    void drawnSharpAtTheSizeShown();
    void drawnOntoAPainter();
    void headersAndFrames_data();
    void headersAndFrames();
    void damagedRecordsDrawWhatTheyHold_data();
    void damagedRecordsDrawWhatTheyHold();
    void boundsAreNamed_data();
    void boundsAreNamed();
    void hostileFilesDrawInBoundedTime_data();
    void hostileFilesDrawInBoundedTime();
    void edgesFarOutsideThePictureFillItsRows_data();
    void edgesFarOutsideThePictureFillItsRows();
};

// Each row pairs a file with points where ink must be and points where it must not. WMF objects
// take the lowest free slot, counted from 0 in order of creation, so select(1) after a pen and a
// brush means the brush. EMF records carry their index, and the rows count it from 1. Where no pen
// is chosen the default black outline is drawn, and the probes keep away from it.
void TestMetafile::recordsDrawWhereTheyMust_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Probes>("probes");

    // ---- WMF ----
    QTest::newRow("rectangle: fill inside, pen on its edges")
        << wmf100([](Wmf &w) { w.pen(0, 4, kBlack).brush(0, kRed).select(0).select(1).rectangle(20, 20, 80, 80); })
        << Probes{{{50, 50}, red},   {{20, 50}, black}, {{80, 50}, black}, {{50, 20}, black},
                  {{50, 80}, black}, {{10, 50}, kNone}, {{90, 90}, kNone}};
    // Pen style 5 is the null pen, so the blue alone sets the extent. The shape spans 10 to 90: y
    // = 13 is inside and y = 7 outside, and (15, 15) lies about 49 from the centre, past the
    // radius of 40.
    QTest::newRow("ellipse") << wmf100([](Wmf &w) {
        w.pen(5, 0, 0).brush(0, kBlue).select(0).select(1).ellipse(10, 10, 90, 90);
    }) << Probes{{{50, 50}, blue}, {{50, 13}, blue}, {{50, 7}, kNone}, {{15, 15}, kNone}, {{87, 50}, blue}};
    // A corner ellipse of 40 by 40 has radii of 20, centred at (30, 30) for the first corner. The
    // point (12, 12) is about 25 away from that centre and must be blank, though it lies inside
    // the plain rectangle.
    QTest::newRow("rounded rectangle") << wmf100([](Wmf &w) {
        w.pen(5, 0, 0).brush(0, kGreen).select(0).select(1).roundRect(10, 10, 90, 90, 40, 40);
    }) << Probes{{{12, 12}, kNone}, {{50, 12}, green}, {{12, 50}, green}, {{88, 88}, kNone}, {{50, 50}, green}};
    QTest::newRow("polygon, alternate fill: the star's middle is empty")
        << wmf100([](Wmf &w) { w.pen(5, 0, 0).brush(0, kBlue).select(0).select(1).polygon(star()); })
        << Probes{{{50, 52}, kNone}, {{50, 20}, blue}, {{20, 40}, blue}, {{5, 90}, kNone}};
    // The same star as above, with fill mode 2 as the one difference. The probe at (50, 52)
    // changes from empty to blue, which shows that the mode reaches the polygon.
    QTest::newRow("polygon, winding fill: the star's middle is filled")
        << wmf100([](Wmf &w) { w.fillMode(2).pen(5, 0, 0).brush(0, kBlue).select(0).select(1).polygon(star()); })
        << Probes{{{50, 52}, blue}, {{50, 20}, blue}, {{5, 90}, kNone}};
    // Both rings run in the same direction, so the hole depends on the two being filled together
    // under the default alternate rule. Filled one by one, or by winding, the middle would be
    // green.
    QTest::newRow("poly-polygon with a hole") << wmf100([](Wmf &w) {
        w.pen(5, 0, 0).brush(0, kGreen).select(0).select(1);
        w.polyPolygon({{{10, 10}, {90, 10}, {90, 90}, {10, 90}}, {{30, 30}, {70, 30}, {70, 70}, {30, 70}}});
    }) << Probes{{{50, 50}, kNone}, {{20, 20}, green}, {{80, 50}, green}, {{95, 95}, kNone}};
    // The figure is open: (60, 70) lies inside the triangle its three points span, so ink there
    // would mean it was filled. A pen of 4 covers y from 48 to 52, which leaves 44 and 56 clear.
    QTest::newRow("polyline") << wmf100([](Wmf &w) {
        w.pen(0, 4, kRed).select(0).polyline({{10, 50}, {90, 50}, {90, 90}});
    }) << Probes{{{50, 50}, red}, {{90, 70}, red}, {{50, 56}, kNone}, {{50, 44}, kNone}, {{60, 70}, kNone}};
    // The second lineTo starts where the first ended, so the current position must be carried on.
    // The probe at (60, 88) shows that the line stops near y = 80.
    QTest::newRow("a line ends at its end")
        << wmf100([](Wmf &w) { w.pen(0, 4, kBlue).select(0).moveTo(10, 30).lineTo(60, 30).lineTo(60, 80); })
        << Probes{{{30, 30}, blue}, {{60, 50}, blue}, {{70, 30}, kNone}, {{5, 30}, kNone}, {{60, 88}, kNone}};
    // The circle has its centre at (50, 50) and a radius of 40. From the right-hand point to the
    // top, counter-clockwise, is the upper right quarter, with its middle at 50 + 40 × cos 45° =
    // 78.3 and 21.7. Drawn the other way round, the two blank probes on the circle would have ink.
    QTest::newRow("arc: counter-clockwise from the start to the end") << wmf100([](Wmf &w) {
        w.pen(0, 4, kRed).select(0).arc(QRect(10, 10, 80, 80), {90, 50}, {50, 10});
    }) << Probes{{{78.3, 21.7}, red}, {{21.7, 78.3}, kNone}, {{21.7, 21.7}, kNone}, {{50, 50}, kNone}};
    QTest::newRow("pie") << wmf100([](Wmf &w) {
        w.pen(5, 0, 0).brush(0, kBlue).select(0).select(1).pie(QRect(10, 10, 80, 80), {90, 50}, {50, 10});
    }) << Probes{{{65, 35}, blue}, {{35, 65}, kNone}, {{35, 35}, kNone}, {{65, 65}, kNone}};
    // The chord's straight edge joins (90, 50) and (50, 10), where x - y is 40. (75, 25) gives 50
    // and is inside; (62, 38) gives 24 and is blank, though the pie of the same arc would cover
    // it.
    QTest::newRow("chord") << wmf100([](Wmf &w) {
        w.pen(5, 0, 0).brush(0, kBlue).select(0).select(1).chord(QRect(10, 10, 80, 80), {90, 50}, {50, 10});
    }) << Probes{{{75, 25}, blue}, {{62, 38}, kNone}, {{35, 65}, kNone}};
    // The four values are edges, not a position and a size. (40, 70) tells them apart: it is below
    // the bottom edge of 60, but would be inside if 60 were taken as a height from 20.
    QTest::newRow("clip: intersected rectangle")
        << wmf100([](Wmf &w) { w.brush(0, kBlue).select(0).intersectClip(20, 20, 60, 60).rectangle(0, 0, 100, 100); })
        << Probes{{{40, 40}, blue}, {{80, 80}, kNone}, {{10, 10}, kNone}, {{40, 70}, kNone}};
    QTest::newRow("clip: excluded rectangle")
        << wmf100([](Wmf &w) { w.brush(0, kBlue).select(0).excludeClip(40, 40, 60, 60).rectangle(0, 0, 100, 100); })
        << Probes{{{50, 50}, kNone}, {{20, 20}, blue}, {{70, 50}, blue}};
    // The clip of 0 to 30 moves to 50 to 80. The rectangle is drawn afterwards and covers the
    // whole picture, so its visible part is the clip itself.
    QTest::newRow("clip: moved by an offset") << wmf100([](Wmf &w) {
        w.brush(0, kBlue).select(0).intersectClip(0, 0, 30, 30).offsetClip(50, 50).rectangle(0, 0, 100, 100);
    }) << Probes{{{65, 65}, blue}, {{15, 15}, kNone}};
    // Slot 0 is the pen, 1 the blue brush and 2 the red one. Both the narrowed clip and the red
    // brush are set after save(), so blue at (75, 50) needs both to be undone by restore(-1).
    QTest::newRow("saved state: clip and brush come back") << wmf100([](Wmf &w) {
        w.pen(5, 0, 0).brush(0, kBlue).brush(0, kRed).select(0).select(1);
        w.save().intersectClip(0, 0, 50, 100).select(2).restore(-1).rectangle(0, 0, 100, 100);
    }) << Probes{{{25, 50}, blue}, {{75, 50}, blue}};
    // A positive argument names a level counted from the first save, a negative one counts back
    // from the latest. Level 1 was saved with the blue brush and no clip; going back a single step
    // would leave red inside a clip of 10 by 10.
    QTest::newRow("saved state restored by its level") << wmf100([](Wmf &w) {
        w.brush(0, kBlue).brush(0, kRed).select(0);
        w.save().select(1).save().intersectClip(0, 0, 10, 10).save().restore(1).rectangle(0, 0, 100, 100);
    }) << Probes{{{50, 50}, blue}};
    // Escapes stand before the brush, between selection and shape, and last with an empty payload.
    // If a payload's length were misread, the records after it would be lost and the red with
    // them.
    QTest::newRow("escapes carry nothing to draw and are skipped") << wmf100([](Wmf &w) {
        w.escape(15, "a comment of the program that wrote the file").brush(0, kRed).select(0);
        w.escape(0x1000, QByteArray(300, '\x7F')).rectangle(10, 10, 90, 90).escape(4096, {});
    }) << Probes{{{50, 50}, red}};
    // One unknown record carries three parameters and the other none, so the player must step over
    // both by their stated size.
    QTest::newRow("records of unknown kinds are skipped") << wmf100([](Wmf &w) {
        w.rec(0x0999, {1, 2, 3}).brush(0, kRed).select(0).rec(0x7777, {}).rectangle(10, 10, 90, 90);
    }) << Probes{{{50, 50}, red}};
    // Built without wmf100, whose own window would come first. No viewport extent is given, so the
    // window of 2000 by 1000 has to fill the frame: the rectangle from (1000, 500) becomes the
    // lower right quarter, 50 to 100 each way.
    QTest::newRow("anisotropic mapping as RichEdit writes it") << [] {
        Wmf w;
        w.mapMode(8).windowOrg(0, 0).windowExt(2000, 1000).brush(0, kGreen).select(0).rectangle(1000, 500, 2000, 1000);
        return w.bytes(QRect(0, 0, 100, 100), 96);
    }() << Probes{{{75, 75}, green}, {{25, 75}, kNone}, {{75, 25}, kNone}};
    // An origin of (50, 0) moves the square from 0..40 to 50..90 across and leaves it in place
    // down the picture.
    QTest::newRow("the viewport's origin moves the drawing")
        << wmf100([](Wmf &w) { w.viewportOrg(50, 0).brush(0, kGreen).select(0).rectangle(0, 0, 40, 40); })
        << Probes{{{70, 20}, green}, {{20, 20}, kNone}};
    // A window of 50 units starting at 100 shows each unit as two pixels: 100 to 125 becomes 0 to
    // 50.
    QTest::newRow("window origin and extent")
        << wmf100([](Wmf &w) { w.window(100, 100, 50, 50).brush(0, kGreen).select(0).rectangle(100, 100, 125, 125); })
        << Probes{{{25, 25}, green}, {{75, 75}, kNone}};
    // The extents ask for a factor of 0.5 across and 1 down. Isotropic mapping takes the smaller
    // for both, so the square of 100 units is 50 pixels each way; with the factors kept apart (40,
    // 60) would be green.
    QTest::newRow("isotropic mapping keeps the units square") << wmf100([](Wmf &w) {
        w.mapMode(7).window(0, 0, 200, 100).viewportExt(100, 100).brush(0, kGreen).select(0).rectangle(0, 0, 100, 100);
    }) << Probes{{{40, 40}, green}, {{60, 40}, kNone}, {{40, 60}, kNone}};
    // The ordinates are negative because y grows upwards from the top of the picture. 26 and 132
    // tenths of a millimetre are 9.8 and 49.9 pixels, so the square covers about 10 to 50.
    QTest::newRow("metric mapping: tenths of a millimetre, y up") << [] {
        Wmf w; // 100 units of 96 an inch are 264.6 tenths of a millimetre
        w.mapMode(2).brush(0, kGreen).select(0).rectangle(26, -26, 132, -132);
        return w.bytes(QRect(0, 0, 100, 100), 96);
    }() << Probes{{{30, 30}, green}, {{70, 30}, kNone}, {{30, 70}, kNone}};
    // The record multiplies each window extent by 2/1, from 100 to 200 units. The picture's size
    // stays, so the rectangle of 100 units shrinks to the upper left quarter.
    QTest::newRow("scaled window extent") << wmf100([](Wmf &w) {
        w.rec(0x0410, {1, 2, 1, 2}).brush(0, kGreen).select(0).rectangle(0, 0, 100, 100);
    }) << Probes{{{25, 25}, green}, {{75, 25}, kNone}, {{25, 75}, kNone}};
    QTest::newRow("bitmap stretched onto its rectangle")
        << wmf100([](Wmf &w) { w.stretchDib(QRect(20, 20, 60, 40), redBlue()); })
        << Probes{{{30, 40}, red}, {{70, 40}, blue}, {{10, 40}, kNone}, {{50, 70}, kNone}};
    // Without HALFTONE a stretched bitmap shows its pixels whole, as a photo's or an icon's
    // pixels are meant to be; with it they blend where they meet.
    QTest::newRow("bitmap stretched: its pixels kept whole")
        << wmf100([](Wmf &w) { w.rec(0x0107, {3}).stretchDib(QRect(20, 20, 60, 40), redBlue()); })
        << Probes{{{46, 40}, red}, {{54, 40}, blue}};
    // The seam at x = 50 must show the mean of red and blue, while two units in from the outer
    // edges the colours are still pure. The row before, in mode 3, asks for pure colours just 4
    // units to each side of the seam.
    QTest::newRow("bitmap stretched with HALFTONE: its pixels blended")
        << wmf100([](Wmf &w) { w.rec(0x0107, {4}).stretchDib(QRect(20, 20, 60, 40), redBlue()); })
        << Probes{{{50, 40}, QColor(128, 0, 128)}, {{22, 40}, red}, {{78, 40}, blue}};
    // The rectangle starts at x = 80 and runs 60 units to the left, so it covers the same 20 to 80
    // with the source's first column on the right.
    QTest::newRow("bitmap mirrored by a negative width")
        << wmf100([](Wmf &w) { w.stretchDib(QRect(80, 20, -60, 40), redBlue()); })
        << Probes{{{30, 40}, blue}, {{70, 40}, red}};
    QTest::newRow("bitmap of the older records") << wmf100([](Wmf &w) {
        w.dibStretchBlt(QRect(20, 20, 60, 40), redBlue()).dibBitBlt({0, 90}, filled({2, 2}, Qt::green));
    }) << Probes{{{30, 40}, red}, {{70, 40}, blue}};
    // The order matters. ANDing the mask blacks out the 4 by 4 middle and leaves the rest as it
    // was, since AND with white changes nothing; ORing the picture then puts red into the black
    // and leaves the rest again. The middle lands on 30 to 70, and the blank probes need white and
    // black to leave transparent pixels untouched.
    QTest::newRow("raster operations: a mask and a picture make a transparent bitmap") << wmf100([](Wmf &w) {
        QImage mask = filled({10, 10}, Qt::white), picture = filled({10, 10}, Qt::black);
        for (int y = 3; y < 7; ++y)
            for (int x = 3; x < 7; ++x) {
                mask.setPixel(x, y, qRgb(0, 0, 0));
                picture.setPixel(x, y, qRgb(255, 0, 0));
            }
        w.stretchDib(QRect(0, 0, 100, 100), mask, 0x8800C6).stretchDib(QRect(0, 0, 100, 100), picture, 0xEE0086);
    }) << Probes{{{50, 50}, red}, {{10, 10}, kNone}, {{90, 50}, kNone}};
    // Every channel is flipped, so red (255, 0, 0) becomes (0, 255, 255).
    QTest::newRow("raster operations: source inverted") << wmf100([](Wmf &w) {
        w.stretchDib(QRect(0, 0, 100, 100), filled({1, 1}, Qt::red), 0x330008);
    }) << Probes{{{50, 50}, QColor(0, 255, 255)}};
    // Blue fills the left half, then the top half is inverted. Blue turns to (255, 255, 0) where
    // they overlap, and the blank part turns black: an operation that reads the destination takes
    // a blank pixel as white. The lower right is touched by neither and stays transparent.
    QTest::newRow("raster operations: pattern copy, destination inverted") << wmf100([](Wmf &w) {
        w.brush(0, kBlue).select(0).patBlt(QRect(0, 0, 50, 100), 0xF00021);
        w.patBlt(QRect(0, 0, 100, 50), 0x550009);
    }) << Probes{{{25, 75}, blue}, {{25, 25}, QColor(255, 255, 0)}, {{75, 25}, black}, {{75, 75}, kNone}};
    // The red brush is slot 0 and the blue one is selected. Filling and framing name their brush
    // in the record and must use red all the same, while painting takes the selected blue. The
    // frame lies within the region: (2, 80) is in its 5 units and (20, 80) is past them.
    QTest::newRow("regions: filled, framed, inverted and painted") << wmf100([](Wmf &w) {
        w.brush(0, kRed).brush(0, kBlue).select(1);
        w.region({QRect(0, 0, 40, 40), QRect(60, 60, 40, 40)}); // slot 2
        w.rec(0x0228, {2, 0});                                  // FILLREGION with the red brush
        w.region({QRect(60, 0, 40, 40)});                       // slot 3
        w.rec(0x012B, {3});                                     // PAINTREGION: the blue brush
        w.region({QRect(0, 60, 40, 40)});                       // slot 4
        w.rec(0x0429, {4, 0, 5, 5});                            // FRAMEREGION, 5 units wide
    }) << Probes{{{20, 20}, red},  {{80, 80}, red}, {{50, 50}, kNone},
                 {{80, 20}, blue}, {{2, 80}, red},  {{20, 80}, kNone}};
    QTest::newRow("regions: selected as the clip") << wmf100([](Wmf &w) {
        w.brush(0, kGreen).select(0).region({QRect(0, 0, 50, 50)}).selectClipRegion(1).rectangle(0, 0, 100, 100);
    }) << Probes{{{25, 25}, green}, {{75, 75}, kNone}, {{25, 75}, kNone}};
    // Removing red frees slot 0, and the blue brush must move into it. If new objects were merely
    // appended, blue would be in slot 2 and select(0) would not find it.
    QTest::newRow("a deleted object's slot is taken by the next") << wmf100([](Wmf &w) {
        w.brush(0, kRed).brush(0, kGreen).remove(0).brush(0, kBlue).select(0).rectangle(0, 0, 100, 100);
    }) << Probes{{{50, 50}, blue}};
    // The colour goes into the record as two 16-bit words, the low one first. The probe at 50.5
    // reads pixel 101 at twice the size, so the single unit has to grow into a block of 2 by 2
    // pixels.
    QTest::newRow("set pixel") << wmf100([](Wmf &w) {
        w.rec(0x041F, {kRed & 0xFFFF, kRed >> 16, 50, 50});
    }) << Probes{{{50.5, 50.5}, red}, {{55, 55}, kNone}};
    // A centred pen of 10 would cover 15 to 25 at the left edge and put ink at 18. Style 6 moves
    // the whole width inside, to 20 to 30. Brush style 1 is hollow, so the middle stays blank.
    QTest::newRow("inside-frame pen stays inside the shape")
        << wmf100([](Wmf &w) { w.pen(6, 10, kBlack).brush(1, 0).select(0).select(1).rectangle(20, 20, 80, 80); })
        << Probes{{{22, 50}, black}, {{18, 50}, kNone}, {{50, 50}, kNone}};

    // ---- EMF ----
    QTest::newRow("EMF rectangle and ellipse") << emf100([](Emf &e) {
        // The high bit of 0x80000008 marks a stock object, not an index in the file's table; this
        // one is the null pen, which keeps outlines away from the probes.
        e.brush(1, 0, kRed).select(1).select(0x80000008).rectangle(0, 0, 50, 50);
        e.brush(2, 0, kBlue).select(2).ellipse(50, 0, 100, 50);
    }) << Probes{{{25, 25}, red}, {{75, 25}, blue}, {{99, 2}, kNone}, {{50, 75}, kNone}};
    // The two record kinds hold the same sort of shape with points of different width. Each draws
    // its own square, so a misread point size shows in just one of the probes.
    QTest::newRow("EMF polygon, 32-bit and 16-bit points") << emf100([](Emf &e) {
        e.brush(1, 0, kGreen).select(1).select(0x80000008);
        e.poly(3, {{10, 10}, {40, 10}, {40, 40}, {10, 40}}).poly(86, {{60, 60}, {90, 60}, {90, 90}, {60, 90}});
    }) << Probes{{{25, 25}, green}, {{75, 75}, green}, {{50, 50}, kNone}};
    QTest::newRow("EMF polylines, 32-bit and 16-bit points") << emf100([](Emf &e) {
        e.pen(1, 0, 4, kRed).select(1);
        e.poly(4, {{10, 20}, {90, 20}}).poly(87, {{10, 80}, {90, 80}});
    }) << Probes{{{50, 20}, red}, {{50, 80}, red}, {{50, 50}, kNone}};
    QTest::newRow("EMF poly-polygon, 16-bit points, with a hole") << emf100([](Emf &e) {
        e.brush(1, 0, kGreen).select(1).select(0x80000008);
        e.polyPoly(91, {{{10, 10}, {90, 10}, {90, 90}, {10, 90}}, {{30, 30}, {70, 30}, {70, 70}, {30, 70}}});
    }) << Probes{{{50, 50}, kNone}, {{20, 20}, green}};
    QTest::newRow("EMF poly-polyline") << emf100([](Emf &e) {
        e.pen(1, 0, 4, kBlue).select(1).polyPoly(7, {{{10, 10}, {90, 10}}, {{10, 90}, {90, 90}}});
    }) << Probes{{{50, 10}, blue}, {{50, 90}, blue}, {{50, 50}, kNone}};
    // Halfway along, the curve is at y = (90 + 3·10 + 3·10 + 90) / 8 = 30 and x = 50. The blank
    // probe at (50, 12) shows that it does not run along its control points at y = 10.
    QTest::newRow("EMF Bézier curve") << emf100([](Emf &e) {
        e.pen(1, 0, 4, kBlue).select(1).poly(2, {{10, 90}, {10, 10}, {90, 10}, {90, 90}});
    }) << Probes{{{50, 30}, blue}, {{50, 50}, kNone}, {{50, 12}, kNone}, {{10, 88}, blue}};
    // The records leave out their start point. The line starts at the moveTo and the curve at the
    // line's end, (50, 50), which puts the curve's middle at x = 70 and y = (50 + 30 + 30 + 50) /
    // 8 = 20.
    QTest::newRow("EMF lines and Béziers from the current position") << emf100([](Emf &e) {
        e.pen(1, 0, 4, kBlue).select(1).moveTo(10, 50).poly(6, {{50, 50}}).poly(5, {{50, 10}, {90, 10}, {90, 50}});
    }) << Probes{{{30, 50}, blue}, {{70, 20}, blue}, {{30, 30}, kNone}};
    // Type 3 is a line with the closing flag added. It draws down to (80, 80) and then back to the
    // figure's start at (20, 20); that closing edge is the one that passes (50, 50).
    QTest::newRow("EMF poly-draw: move, line, close") << emf100([](Emf &e) {
        e.pen(1, 0, 4, kRed).select(1).polyDraw({{20, 20}, {80, 20}, {80, 80}}, {6, 2, 3});
    }) << Probes{{{50, 20}, red}, {{80, 50}, red}, {{50, 50}, red}, {{20, 70}, kNone}};
    // The arc starts at angle 0, the point (90, 50), and a line from the current position leads
    // there, which gives the ink at (70, 50). The sweep of 90 degrees runs counter-clockwise to
    // the top.
    QTest::newRow("EMF angle arc joined to the current position") << emf100([](Emf &e) {
        e.pen(1, 0, 4, kRed).select(1).moveTo(50, 50).angleArc({50, 50}, 40, 0, 90);
    }) << Probes{{{70, 50}, red}, {{78.3, 21.7}, red}, {{21.7, 78.3}, kNone}, {{50, 90}, kNone}};
    // The same end points as the WMF arc, taken the other way: three quarters of the circle have
    // ink and the upper right quarter is blank.
    QTest::newRow("EMF arc clockwise") << emf100([](Emf &e) {
        e.pen(1, 0, 4, kRed).select(1).arcDirection(2).arc(QRect(10, 10, 80, 80), {90, 50}, {50, 10});
    }) << Probes{{{21.7, 78.3}, red}, {{78.3, 21.7}, kNone}};
    // Between beginPath and endPath the lines are collected and not drawn. The fill after the
    // bracket makes the ink; at y = 80 the triangle spans just 45 to 55, so (15, 80) stays blank.
    QTest::newRow("EMF path filled") << emf100([](Emf &e) {
        e.brush(1, 0, kGreen)
            .select(1)
            .beginPath()
            .moveTo(10, 10)
            .lineTo(90, 10)
            .lineTo(50, 90)
            .closeFigure()
            .endPath()
            .fillPath();
    }) << Probes{{{50, 40}, green}, {{15, 80}, kNone}};
    // Stroking must leave the inside alone: a rectangle drawn outside a path bracket would be
    // filled with the current brush as well, and (50, 50) would not be blank.
    QTest::newRow("EMF path stroked") << emf100([](Emf &e) {
        e.pen(1, 0, 4, kRed).select(1).beginPath().rectangle(20, 20, 80, 80).endPath().strokePath();
    }) << Probes{{{20, 50}, red}, {{50, 80}, red}, {{50, 50}, kNone}};
    QTest::newRow("EMF path stroked and filled") << emf100([](Emf &e) {
        e.pen(1, 0, 4, kRed)
            .brush(2, 0, kBlue)
            .select(1)
            .select(2)
            .beginPath()
            .ellipse(10, 10, 90, 90)
            .endPath()
            .strokeAndFillPath();
    }) << Probes{{{50, 50}, blue}, {{10, 50}, red}, {{13, 13}, kNone}};
    // Mode 5 makes the path the clip, replacing the one before. The circle has a radius of 50, and
    // (3, 3) is about 66 from its centre, so the corners of the rectangle are cut off.
    QTest::newRow("EMF clip to a path") << emf100([](Emf &e) {
        e.brush(1, 0, kGreen).select(1).beginPath().ellipse(0, 0, 100, 100).endPath().selectClipPath(5);
        e.rectangle(0, 0, 100, 100);
    }) << Probes{{{50, 50}, green}, {{3, 3}, kNone}, {{97, 97}, kNone}};
    // Record 66 replaces the path with the outline of its stroke. With a pen of 10 the edge at x =
    // 20 becomes a band from 15 to 25, and filling it uses the blue brush, not the red of the pen.
    QTest::newRow("EMF widened path filled: a ring") << emf100([](Emf &e) {
        e.extPen(1, 0x10000, 10, kRed).brush(2, 0, kBlue).select(1).select(2);
        e.beginPath().rectangle(20, 20, 80, 80).endPath().rec(66, {}).fillPath();
    }) << Probes{{{20, 50}, blue}, {{50, 50}, kNone}, {{10, 50}, kNone}};
    // The matrix sends (x, y) to (100 - y, x). The rectangle of 10..40 by 10..30 therefore lands
    // on 70..90 across and 10..40 down, and the place it would have without the transform stays
    // blank.
    QTest::newRow("EMF world transform turns the drawing") << emf100([](Emf &e) {
        e.worldTransform(0, 1, -1, 0, 100, 0).brush(1, 0, kGreen).select(1).rectangle(10, 10, 40, 30);
    }) << Probes{{{80, 25}, green}, {{25, 20}, kNone}};
    // Mode 4 sets a shift of 50, and mode 2 puts the halving ahead of it: 0..100 becomes 0..50 and
    // then 50..100 across. Multiplied on the other side it would span 25 to 75. Mode 1 goes back
    // to the identity, so the last small square stays at its own coordinates.
    QTest::newRow("EMF world transform multiplied on the left and reset") << emf100([](Emf &e) {
        e.brush(1, 0, kGreen).select(1).modifyWorldTransform(4, 1, 0, 0, 1, 50, 0);
        e.modifyWorldTransform(2, 0.5f, 0, 0, 0.5f, 0, 0).rectangle(0, 0, 100, 100);
        e.modifyWorldTransform(1, 1, 0, 0, 1, 0, 0).rectangle(0, 90, 10, 100);
    }) << Probes{{{75, 25}, green}, {{25, 25}, kNone}, {{75, 75}, kNone}, {{5, 95}, green}};
    QTest::newRow("EMF anisotropic mapping") << emf100([](Emf &e) {
        e.mapMode(8)
            .windowExt(1000, 1000)
            .viewportExt(100, 100)
            .brush(1, 0, kGreen)
            .select(1)
            .rectangle(500, 0, 1000, 500);
    }) << Probes{{{75, 25}, green}, {{25, 25}, kNone}};
    // No mapping mode is set, so the extents must have no effect. If they counted, the rectangle
    // would be ten times smaller, 0 to 5, and (25, 25) would be blank.
    QTest::newRow("EMF window extent ignored outside the scalable modes") << emf100([](Emf &e) {
        e.windowExt(1000, 1000).viewportExt(100, 100).brush(1, 0, kGreen).select(1).rectangle(0, 0, 50, 50);
    }) << Probes{{{25, 25}, green}, {{75, 75}, kNone}};
    // 1323 hundredths of a millimetre are 13.23 / 25.4 × 96 = 50 pixels. The bottom is negative
    // because y grows upwards.
    QTest::newRow("EMF hundredths of a millimetre, y up")
        << emf100([](Emf &e) { e.mapMode(3).brush(1, 0, kGreen).select(1).rectangle(0, 0, 1323, -1323); })
        << Probes{{{25, 25}, green}, {{75, 25}, kNone}, {{25, 75}, kNone}};
    // The pen of 20 covers y from 40 to 60, so (50, 57) has ink. With flat caps the line ends at x
    // = 30 and 70, which leaves 24 and 76 blank.
    QTest::newRow("EMF extended pen: flat caps end at the end point")
        << emf100([](Emf &e) { e.extPen(1, 0x10000 | 0x200, 20, kRed).select(1).moveTo(30, 50).lineTo(70, 50); })
        << Probes{{{50, 50}, red}, {{50, 57}, red}, {{76, 50}, kNone}, {{24, 50}, kNone}};
    // A square cap adds half the pen's width, 10 units, at each end: the line reaches from 20 to
    // 80, so 76 has ink and 84 has none.
    QTest::newRow("EMF extended pen: square caps reach past it")
        << emf100([](Emf &e) { e.extPen(1, 0x10000 | 0x100, 20, kRed).select(1).moveTo(30, 50).lineTo(70, 50); })
        << Probes{{{76, 50}, red}, {{24, 57}, red}, {{84, 50}, kNone}};
    // Dash and gap are 10 units each, measured from the start of the line: ink over 0..10 and
    // 20..30, gaps over 10..20 and 30..40. Flat caps matter here, since others would reach into
    // the gaps.
    QTest::newRow("EMF extended pen: a style of the user's dashes") << emf100([](Emf &e) {
        e.extPen(1, 0x10000 | 0x200 | 7, 6, kRed, {10, 10}).select(1).moveTo(0, 50).lineTo(100, 50);
    }) << Probes{{{5, 50}, red}, {{15, 50}, kNone}, {{25, 50}, red}, {{35, 50}, kNone}};
    // Ink at 9 and 33 and a gap at 21 fit a dash of 18 followed by a gap of 6. The same points are
    // looked at again at twice the size, so the dashes have to grow with the picture.
    QTest::newRow("EMF cosmetic dashes") << emf100([](Emf &e) {
        e.pen(1, 1, 0, kRed).select(1).moveTo(0, 50).lineTo(100, 50);
    }) << Probes{{{9, 50}, red}, {{21, 50}, kNone}, {{33, 50}, red}};
    // The first rectangle uses the stock black brush and null pen. The second changes the brush to
    // the null one with the null pen still selected, so it leaves no mark.
    QTest::newRow("EMF stock objects") << emf100([](Emf &e) {
        e.select(0x80000004).select(0x80000008).rectangle(0, 0, 50, 50).select(0x80000005).rectangle(50, 50, 100, 100);
    }) << Probes{{{25, 25}, black}, {{75, 75}, kNone}};
    // The comments stand ahead of the GDI records, so the player has to get past them, the
    // end-of-file one included, to reach the red rectangle.
    QTest::newRow("EMF with EMF+ comments: the GDI records are drawn") << emf100([](Emf &e) {
        e.emfPlusComment(0x4001, 1, Le().d(0xDBC01002).d(0).d(96).d(96).bytes);                  // EMF+ header, dual
        e.emfPlusComment(0x400A, 0x8000, Le().d(0xFF00FF00).d(1).f(0).f(0).f(100).f(100).bytes); // a fill of its own
        e.emfPlusComment(0x4002, 0, {});                                                         // end of file
        e.brush(1, 0, kRed).select(1).rectangle(0, 0, 100, 100);
    }) << Probes{{{50, 50}, red}};
    // The colours run evenly across 100 units. At x = 2 the colour is about 2 percent away from
    // red, well within the tolerance of matches(), and the middle is the mean of the two.
    QTest::newRow("EMF gradient from left to right")
        << emf100([](Emf &e) { e.gradientRect(QRect(0, 0, 100, 100), kRed, kBlue); })
        << Probes{{{2, 50}, red}, {{98, 50}, blue}, {{50, 50}, QColor(128, 0, 128)}};
    QTest::newRow("EMF stretched bitmap") << emf100([](Emf &e) { e.stretchDibits(QRect(20, 20, 60, 40), redBlue()); })
                                          << Probes{{{30, 40}, red}, {{70, 40}, blue}, {{50, 70}, kNone}};
    // The mode stays in force until the next record changes it, so the upper bitmap blends at its
    // seam and the lower one, drawn after mode 3, keeps its pixels whole.
    QTest::newRow("EMF bitmap stretched with HALFTONE and without") << emf100([](Emf &e) {
        e.raw(21, Le().d(4).bytes).stretchDibits(QRect(20, 20, 60, 40), redBlue());
        e.raw(21, Le().d(3).bytes).stretchDibits(QRect(20, 60, 60, 40), redBlue());
    }) << Probes{{{50, 40}, QColor(128, 0, 128)}, {{46, 80}, red}, {{54, 80}, blue}};
    QTest::newRow("EMF stretch-blit and pattern blit") << emf100([](Emf &e) {
        e.stretchBlt(QRect(0, 0, 100, 50), redBlue());
        e.brush(1, 0, kGreen).select(1).patternBlt(QRect(0, 50, 100, 50), 0xF00021);
    }) << Probes{{{25, 25}, red}, {{75, 25}, blue}, {{50, 75}, green}};
    // The first region leaves x under 60, the second cuts that to a square of 60 by 60, and the
    // third takes the corner of 20 by 20 away. Each blank probe belongs to one of these three
    // steps.
    QTest::newRow("EMF clip regions: copy, then and, then difference") << emf100([](Emf &e) {
        e.brush(1, 0, kBlue).select(1);
        e.selectClipRegion(5, {QRect(0, 0, 60, 100)}).selectClipRegion(1, {QRect(0, 0, 100, 60)});
        e.selectClipRegion(4, {QRect(0, 0, 20, 20)}).rectangle(0, 0, 100, 100);
    }) << Probes{{{40, 40}, blue}, {{10, 10}, kNone}, {{80, 40}, kNone}, {{40, 80}, kNone}};
    // The brush is named in the record and never selected, so the fill must look it up by its
    // index.
    QTest::newRow("EMF fill region") << emf100([](Emf &e) {
        e.brush(1, 0, kRed).fillRegion(1, {QRect(10, 10, 30, 30), QRect(60, 60, 30, 30)});
    }) << Probes{{{20, 20}, red}, {{70, 70}, red}, {{50, 50}, kNone}};
    QTest::newRow("EMF meta region keeps the clip under a new one") << emf100([](Emf &e) {
        e.brush(1, 0, kBlue).select(1).intersectClip(0, 0, 50, 100).rec(28, {}).intersectClip(0, 0, 100, 50);
        e.rectangle(0, 0, 100, 100);
    }) << Probes{{{25, 25}, blue}, {{75, 25}, kNone}, {{25, 75}, kNone}};
}

void TestMetafile::recordsDrawWhereTheyMust()
{
    QFETCH(QByteArray, file);
    QFETCH(Probes, probes);
    // One Metafile is rendered at both sizes, so the first rendering must leave nothing behind
    // that changes the second.
    const content::Metafile metafile(file);
    QVERIFY(metafile.isValid());
    // Checked first because the probes depend on it: in a picture of another size the same units
    // would fall on other pixels.
    QCOMPARE(metafile.naturalSize(), QSize(100, 100));
    // At twice the natural size: the drawing follows the picture's size.
    for (int scale : {1, 2}) {
        // A new report for each size. It must come out whole, so a record that was cut short fails
        // the row even when the probes happen to match.
        content::MetafileReport report;
        const QImage image = metafile.render(QSize(100, 100) * scale, &report);
        QVERIFY(report.whole());
        for (const Probe &p : probes) {
            const QPoint at(int(p.at.x() * scale), int(p.at.y() * scale));
            // A coordinate of 100 lies one past the last pixel and is pulled back by one: 100
            // becomes 99, and 200 becomes 199 at twice the size.
            const QColor seen = image.pixelColor(at.x() - (at.x() == 100 * scale), at.y() - (at.y() == 100 * scale));
            QVERIFY2(matches(seen, p.colour),
                     qPrintable(QStringLiteral("at %1,%2 (x%3): %4, not %5")
                                    .arg(p.at.x())
                                    .arg(p.at.y())
                                    .arg(scale)
                                    .arg(describe(seen), p.colour.isValid() ? p.colour.name() : "none")));
        }
    }
}

void TestMetafile::textStandsAtItsAlignmentPoint_data()
{
    QTest::addColumn<bool>("enhanced");
    QTest::addColumn<int>("align");
    QTest::addColumn<int>("horizontal"); // -1: ink left of the point, 0: on both sides, 1: right
    QTest::addColumn<int>("vertical");   // -1: above, 0: on both sides, 1: below
    for (bool enhanced : {false, true}) {
        const char *kind = enhanced ? "EMF " : "WMF ";
        // The last two columns say where the ink lies as seen from the point, not which edge is
        // aligned: text aligned by its left edge has its ink to the right, hence 1.
        QTest::addRow("%sleft top", kind) << enhanced << 0 << 1 << 1;
        QTest::addRow("%sright bottom", kind) << enhanced << (2 | 8) << -1 << -1;
        // 6 centres the text and 24 puts its baseline on the point. The capitals used have nothing
        // below the baseline, so their ink lies above it, as with bottom alignment.
        QTest::addRow("%scentre baseline", kind) << enhanced << (6 | 24) << 0 << -1;
        QTest::addRow("%sright top", kind) << enhanced << 2 << -1 << 1;
    }
}

void TestMetafile::textStandsAtItsAlignmentPoint()
{
    QFETCH(bool, enhanced);
    QFETCH(int, align);
    QFETCH(int, horizontal);
    QFETCH(int, vertical);
    // Both formats draw the same letters through their own records. Background mode 1 is
    // transparent; an opaque one would paint the cells, and inkBox would measure those in place of
    // the letters.
    const QByteArray file =
        enhanced
            ? emf100([&](Emf &e) {
                  e.font(1, -20, QStringLiteral("Arial"))
                      .select(1)
                      .bkMode(1)
                      .textAlign(align)
                      .text({50, 50}, QStringLiteral("WHW"));
              })
            : wmf100([&](Wmf &w) { w.font(-20, "Arial").select(0).bkMode(1).textAlign(align).textOut(50, 50, "WHW"); });
    // At 200 pixels the alignment point (50, 50) falls on pixel (100, 100), which is the point
    // compared with below.
    const QImage image = content::Metafile(file).render({200, 200});
    const QRect ink = inkBox(image);
    QVERIFY(ink.isValid());
    // Three capitals of 20 units, at twice the size.
    QVERIFY2(ink.height() > 20 && ink.height() < 40 && ink.width() > 50 && ink.width() < 140,
             qPrintable(QStringLiteral("%1x%2").arg(ink.width()).arg(ink.height())));
    const QPoint point(100, 100);
    // Gives 1 if the ink starts at the point or after it, -1 if it ends there or before, and 0 if
    // it lies across, with 2 pixels of slack. Ink from 60 to 140 about 100 gives 0; ink from 99 to
    // 160 gives 1.
    auto side = [](int from, int to, int at) { return from >= at - 2 ? 1 : to <= at + 2 ? -1 : 0; };
    QCOMPARE(side(ink.left(), ink.right(), point.x()), horizontal);
    QCOMPARE(side(ink.top(), ink.bottom(), point.y()), vertical);
    if (horizontal == 0)
        QVERIFY(qAbs(ink.center().x() - point.x()) <= 4);
}

void TestMetafile::textBackgroundAndOptions()
{
    // Opaque background: the letters' cells in the background colour.
    auto text = [](int mode, int options, QRect rect) {
        // Each case differs in background mode, options or rectangle alone. The green background
        // colour is set even for transparent text, where it must not show.
        return wmf100([=](Wmf &w) {
            w.font(-20, "Arial").select(0).bkMode(mode).bkColour(kGreen).textColour(kBlack);
            w.extTextOut(10, 40, options, rect, "HHHH");
        });
    };
    const QImage opaque = content::Metafile(text(2, 0, {})).render({100, 100});
    const QImage transparent = content::Metafile(text(1, 0, {})).render({100, 100});
    // The lower limits leave room for the fonts of different machines. The firm demand is the one
    // of no green pixel at all in the transparent picture.
    QVERIFY(count(opaque, green) > 200);
    QVERIFY(count(opaque, black) > 40);
    QCOMPARE(count(transparent, green), 0);
    QVERIFY(count(transparent, black) > 40);
    // ETO_OPAQUE fills its rectangle; ETO_CLIPPED cuts the letters at it.
    const QImage filledRect = content::Metafile(text(1, 2, QRect(0, 0, 100, 30))).render({100, 100});
    // The background mode is transparent here, so the green can come from the rectangle's option
    // alone. (50, 10) is inside it and above the text, which starts at y = 40.
    QVERIFY(matches(filledRect.pixelColor(50, 10), green));
    QVERIFY(matches(filledRect.pixelColor(50, 80), kNone));
    const QImage clipped = content::Metafile(text(1, 4, QRect(0, 0, 30, 100))).render({100, 100});
    QVERIFY(inkBox(clipped).right() < 31);
    // The counterpart of the check before: without the clip the same text reaches past x = 40, so
    // ending before 31 is due to the clip and not to short text.
    QVERIFY(inkBox(transparent).right() > 40);
    // Advances given per character spread the letters over 80 units.
    const QImage spread =
        content::Metafile(wmf100([](Wmf &w) {
            // The letters start at 0, 25, 50 and 75, and the last adds its own width, so the ink
            // must be wider than 78 pixels. Set with the font's own advances they would stand much
            // closer.
            w.font(-20, "Arial").select(0).bkMode(1).extTextOut(0, 40, 0, {}, "HHHH", {25, 25, 25, 25});
        })).render({100, 100});
    QVERIFY2(inkBox(spread).width() > 78, qPrintable(QString::number(inkBox(spread).width())));
    // Escapement turns the line of text: upwards, it is taller than wide.
    const QImage turned = content::Metafile(wmf100([](Wmf &w) {
                              // The angle is in tenths of a degree, so 900 is a quarter turn
                              // counter-clockwise. The text starts near the bottom, at y = 90, to
                              // have room to run upwards.
                              w.font(-12, "Arial", 400, 0, 900).select(0).bkMode(1).textOut(50, 90, "HHHHHHHH");
                          })).render({100, 100});
    QVERIFY(inkBox(turned).height() > 2 * inkBox(turned).width());
}

void TestMetafile::brushesOfPatternsAndHatches()
{
    // A pattern of 2 x 2 pixels repeats across the picture; a hatch leaves gaps.
    QImage checker(2, 2, QImage::Format_RGB32);
    // Red stands where both coordinates are even or both odd, and blue elsewhere, so a
    // neighbouring pixel always differs and a tile shifted by one would swap the colours.
    checker.setPixel(0, 0, qRgb(255, 0, 0));
    checker.setPixel(1, 1, qRgb(255, 0, 0));
    checker.setPixel(1, 0, qRgb(0, 0, 255));
    checker.setPixel(0, 1, qRgb(0, 0, 255));
    const QImage pattern = content::Metafile(wmf100([&](Wmf &w) {
                               w.patternBrush(checker).select(0).rectangle(0, 0, 100, 100);
                           })).render({100, 100});
    // These points also fix where the tiles start: (10, 10) must show the tile's first pixel, so
    // the pattern is counted from the picture's corner.
    QVERIFY(matches(pattern.pixelColor(10, 10), red));
    QVERIFY(matches(pattern.pixelColor(11, 10), blue));
    QVERIFY(matches(pattern.pixelColor(11, 11), red));
    // Each colour has half of the 10000 pixels, less what the default black outline covers; 4500
    // leaves room for that.
    QVERIFY(count(pattern, red) > 4500 && count(pattern, blue) > 4500);

    const QImage hatched = content::Metafile(emf100([](Emf &e) {
                               e.brush(1, 2, kRed, 4).select(1).bkMode(1).rectangle(0, 0, 100, 100);
                           })).render({100, 100});
    // The cross hatch inks one row and one column of every 8 by 8 cell, 8 + 8 - 1 = 15 pixels.
    // Over 10000 pixels that is about 2340, and the limits leave room for the outline and the cut
    // cells at the edge.
    const int lines = count(hatched, red);
    QVERIFY2(lines > 1800 && lines < 3200, qPrintable(QString::number(lines))); // 15 of every 64 pixels
    QVERIFY(count(hatched, kNone) > 6000);
    // An opaque background fills the gaps in the background colour.
    const QImage opaque = content::Metafile(emf100([](Emf &e) {
                              e.brush(1, 2, kRed, 4).select(1).bkMode(2).bkColour(kGreen).rectangle(0, 0, 100, 100);
                          })).render({100, 100});
    QVERIFY(count(opaque, green) > 6000);
}

void TestMetafile::codePagesAndTheSymbolFont()
{
    using content::gdi::decodeAnsi;
    // The second argument is a GDI character set, which chooses the code page: 204 is Cyrillic,
    // 238 Eastern European and 0 Western.
    QCOMPARE(decodeAnsi("\xcf\xf0\xe8\xe2\xe5\xf2", 204), QString::fromUtf8("Привет"));
    QCOMPARE(decodeAnsi("\xe8\x9a", 238), QString::fromUtf8("čš"));
    QCOMPARE(decodeAnsi("caf\xe9", 0), QString::fromUtf8("café"));
    // Character set 2 is the symbol set. Its bytes stay as they are, one character each, and
    // symbolText turns them into the letters shown in a second step.
    QCOMPARE(decodeAnsi("DpS\xb1", 2), QString::fromLatin1("DpS\xb1"));
    QCOMPARE(content::gdi::symbolText(QString::fromLatin1("DpS\xb1")), QString::fromUtf8("ΔπΣ±"));
    // Symbol characters may also come as 0xF000 plus the byte, in the private use area. 0xF044
    // must give the same letter as 0x44, the "D" of the line before.
    QCOMPARE(content::gdi::symbolText(QString::fromUtf16(u"\xF044\xF070")), QString::fromUtf8("Δπ"));
    // A Symbol-font letter is drawn as the Greek letter it shows: a Δ is wider at its foot than
    // at its head, a D is not.
    for (bool enhanced : {false, true}) {
        // The two files reach the same letter by different ways: the EMF carries 0xF044 and stands
        // on its baseline at y = 90, the WMF carries the byte "D" and hangs from y = 10.
        const QByteArray file =
            enhanced ? emf100([](Emf &e) {
                e.font(1, -80, QStringLiteral("Symbol"), 400, 2)
                    .select(1)
                    .bkMode(1)
                    .textAlign(24)
                    .text({20, 90}, QString(QChar(0xF044)));
            })
                     : wmf100([](Wmf &w) { w.font(-80, "Symbol", 400, 2).select(0).bkMode(1).textOut(20, 10, "D"); });
        const QImage image = content::Metafile(file).render({100, 100});
        const QRect ink = inkBox(image);
        QVERIFY(ink.height() > 30);
        // Measures from the first inked pixel of a row to the last, gaps included, so the open
        // inside of a letter does not make a row narrower.
        auto rowWidth = [&](int y) {
            QRect row;
            for (int x = 0; x < 100; ++x)
                if (qAlpha(image.pixel(x, y)) > 128)
                    row |= QRect(x, y, 1, 1);
            return row.width();
        };
        // Rows 3 pixels in from the top and bottom avoid the soft edge rows, which may hold hardly
        // any ink.
        QVERIFY2(rowWidth(ink.top() + 3) * 2 < rowWidth(ink.bottom() - 3),
                 qPrintable(QStringLiteral("%1 %2").arg(rowWidth(ink.top() + 3)).arg(rowWidth(ink.bottom() - 3))));
    }
}

void TestMetafile::drawnSharpAtTheSizeShown()
{
    // An ellipse drawn eight times its natural size has an edge as sharp as at its own size:
    // across it, the colour goes from none to full within two pixels.
    const QByteArray file =
        wmf100([](Wmf &w) { w.pen(5, 0, 0).brush(0, kBlue).select(0).select(1).ellipse(10, 10, 90, 90); });
    // The ellipse reaches from 80 to 720 here. Drawn at 100 pixels and enlarged, its edge would be
    // smeared over about 8 pixels.
    const QImage big = content::Metafile(file).render({800, 800});
    int partial = 0;
    // Half a row is enough: it starts outside, crosses the left edge once and ends next to the
    // centre, so the partial pixels counted belong to a single edge.
    for (int x = 0; x < 400; ++x) {
        const int a = qAlpha(big.pixel(x, 400));
        partial += a > 10 && a < 245;
    }
    QVERIFY2(partial <= 2, qPrintable(QString::number(partial)));
    QCOMPARE(qAlpha(big.pixel(400, 400)), 255);
    // These two points bracket the edge at x = 80, so a sharp ellipse of the wrong size fails too.
    QCOMPARE(qAlpha(big.pixel(70, 400)), 0);
    QCOMPARE(qAlpha(big.pixel(90, 400)), 255);
    // Lines of one pixel at the natural size are as wide as that pixel drawn larger.
    const QByteArray line = wmf100([](Wmf &w) { w.pen(0, 0, kRed).select(0).moveTo(0, 50).lineTo(100, 50); });
    // A pen of width 0 is one pixel wide at natural size, so at four times that size it should be
    // 4 pixels thick. The loop below looks at the rows round y = 50 × 4 = 200.
    const QImage wide = content::Metafile(line).render({400, 400});
    int thickness = 0;
    for (int y = 180; y < 220; ++y)
        thickness += qAlpha(wide.pixel(200, y)) > 128;
    QVERIFY2(thickness >= 3 && thickness <= 5, qPrintable(QString::number(thickness)));
}

void TestMetafile::drawnOntoAPainter()
{
    // Drawn at the painter device's resolution: a picture of twice the pixels per unit.
    const content::Metafile metafile(emf());
    // 400 by 200 device pixels at a ratio of 2 give the painter a surface of 200 by 100 units, so
    // the target rectangle below fills the whole image.
    QImage device(QSize(400, 200), QImage::Format_ARGB32_Premultiplied);
    device.setDevicePixelRatio(2);
    // An opaque white ground makes each pixel of the circle's row either white, blue or a mix,
    // which the count below relies on.
    device.fill(Qt::white);
    QPainter painter(&device);
    metafile.draw(painter, QRectF(0, 0, 200, 100));
    // Ended before any pixel is read, so the drawing is complete. Reads from the image are in
    // device pixels, twice the painter's units.
    painter.end();
    QCOMPARE(device.pixelColor(100, 100), QColor(Qt::red));
    QCOMPARE(device.pixelColor(300, 100), QColor(Qt::blue));
    // The circle's edge is sharp on the device: no more than two partial pixels across it.
    int partial = 0;
    // This row crosses the circle's edge twice, on its left and its right, so two partial pixels
    // for each add up to the limit of 4.
    for (int x = 200; x < 400; ++x) {
        const QColor c = device.pixelColor(x, 100);
        partial += c != QColor(Qt::blue) && c != QColor(Qt::white);
    }
    QVERIFY2(partial <= 4, qPrintable(QString::number(partial)));
}

void TestMetafile::headersAndFrames_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("natural");
    QTest::addColumn<QPointF>("redAt"); // a point of the red rectangle, as a fraction of the picture
    QTest::newRow("placeable WMF, 96 units an inch") << wmf(true, 96) << QSize(100, 50) << QPointF(0.25, 0.5);
    // The same drawing with more units to the inch is smaller: 100 / 1440 × 96 = 6.67 rounds to 7,
    // and 50 / 1440 × 96 = 3.33 rounds to 3.
    QTest::newRow("placeable WMF, 1440 units an inch") << wmf(true, 1440) << QSize(7, 3) << QPointF(0.25, 0.5);
    QTest::newRow("plain WMF sized by its window") << wmf(false, 0) << QSize(100, 50) << QPointF(0.25, 0.5);
    QTest::newRow("plain WMF without a window: sized by what it draws") << [] {
        // With neither a placeable header nor a window, the size has to come from the rectangle's
        // bounds: 60 - 10 = 50 by 40 - 10 = 30. The red then fills the picture, so its middle is
        // looked at.
        Wmf w;
        w.brush(0, kRed).select(0).rectangle(10, 10, 60, 40);
        return w.bytes();
    }() << QSize(50, 30) << QPointF(0.5, 0.5);
    QTest::newRow("EMF framed at its size") << emf() << QSize(100, 50) << QPointF(0.25, 0.5);
    QTest::newRow("EMF of a 300 dpi reference device") << [] {
        // The frame is in hundredths of a millimetre: 2540 is one inch, or 96 pixels. The device
        // has 3000 pixels over 254 millimetres, which is 300 an inch, so the rectangle of 150 by
        // 300 is the left half of the picture.
        Emf e;
        e.brush(1, 0, kRed).select(1).rectangle(0, 0, 150, 300);
        return e.bytes(QRect(0, 0, 2540, 2540), {3000, 3000}, {254, 254});
    }() << QSize(96, 96) << QPointF(0.25, 0.5);
}

void TestMetafile::headersAndFrames()
{
    QFETCH(QByteArray, file);
    QFETCH(QSize, natural);
    QFETCH(QPointF, redAt);
    const content::Metafile metafile(file);
    QCOMPARE(metafile.naturalSize(), natural);
    // Rendered at one fixed size whatever the natural size is, with redAt as a fraction, so the
    // drawing must stretch to the size asked for in both directions.
    const QImage image = metafile.render({400, 200});
    QVERIFY(matches(image.pixelColor(int(redAt.x() * 400), int(redAt.y() * 200)), red));
}

void TestMetafile::damagedRecordsDrawWhatTheyHold_data()
{
    QTest::addColumn<QByteArray>("file");
    // Counts and offsets that promise more than the record holds.
    Wmf w;
    // A sound start: with a window and a brush in place, the damaged records that follow are
    // played as drawing and not dropped for want of a state.
    w.window(0, 0, 100, 100).brush(0, kRed).select(0);
    w.raw(0x0324, Le().w(32767).w(10).w(10).bytes);           // a polygon of 32767 points, one present
    w.raw(0x0538, Le().w(1000).w(5000).w(3).bytes);           // poly-polygon counts past the end
    w.raw(0x0A32, Le().w(10).w(10).w(30000).w(6).w(0).bytes); // text longer than the record
    w.raw(0x0F43, Le().d(0xCC0020).w(0).w(10).w(10).w(0).w(0).w(10).w(10).w(0).w(0).d(40).d(1000).d(-1000).bytes);
    w.raw(0x06FF, Le().w(0).w(6).d(0).w(0).w(30000).bytes); // a region of 30000 scans
    // Uses the slot the damaged region would take, next to the brush in slot 0, so the fill has to
    // cope whether or not a region was made.
    w.rec(0x0228, {1, 0});
    // Must stay the last record, because its stated size takes in whatever follows.
    w.rawWithSize(1000000, 0x041B, Le().w(90).w(90).w(10).w(10).bytes); // a record longer than the file
    QTest::newRow("WMF counts past the record") << w.bytes(QRect(0, 0, 100, 100), 96);
    Emf e;
    e.brush(1, 0, kRed).select(1);
    e.raw(3, Le().d(0).d(0).d(10).d(10).d(0x7FFFFFFF).d(10).d(10).bytes); // a polygon of 2^31 points
    e.raw(8, Le().d(0).d(0).d(1).d(1).d(0x40000000).d(0x7FFFFFFF).d(4).bytes);
    // A text whose length and offset are both near the top of an int. At two bytes a character
    // their sum does not fit in 32 bits, so a bounds check done in that width would wrap.
    e.raw(84, Le().d(0)
                  .d(0)
                  .d(0)
                  .d(0)
                  .d(1)
                  .f(1)
                  .f(1)
                  .d(0)
                  .d(0)
                  .d(0x7FFFFFFF)
                  .d(0x7FFFFFF0)
                  .d(0)
                  .d(0)
                  .d(0)
                  .d(0)
                  .d(0)
                  .d(0xFFFFFFF0)
                  .bytes);
    // A bitmap whose offsets do not fit the record. The pixel data at 80 with a length of
    // 0xFFFFFFFF ends at 79 if added in 32 bits, which would look like a place inside the record.
    e.raw(81, Le().d(0)
                  .d(0)
                  .d(0)
                  .d(0)
                  .d(0)
                  .d(0)
                  .d(0)
                  .d(0)
                  .d(10)
                  .d(10)
                  .d(0xFFFFFF00)
                  .d(40)
                  .d(80)
                  .d(0xFFFFFFFF)
                  .d(0)
                  .d(0xCC0020)
                  .d(10)
                  .d(10)
                  .bytes);
    e.raw(75, Le().d(0x7FFFFFFF).d(5).d(32).d(1).d(0x7FFFFFFF).bytes); // region data of 2^31 rectangles
    e.raw(95, Le().d(2).d(0).d(0).d(0).d(0).d(0x10007).d(5).d(0).d(0).d(0).d(0x7FFFFFFF).bytes);
    // Selects the pen made just before, whose count of dash entries is past its record, and then
    // asks for a gradient with 2^31 - 1 vertices and as many rectangles.
    e.select(2).raw(118, Le().d(0).d(0).d(0).d(0).d(0x7FFFFFFF).d(0x7FFFFFFF).d(2).bytes);
    // A region's rectangle from the int's lowest value (FILLRGN): its width is past an int.
    e.raw(71, Le().d(0)
                  .d(0)
                  .d(10)
                  .d(10)
                  .d(48)
                  .d(1)
                  .d(32)
                  .d(1)
                  .d(1)
                  .d(16)
                  .d(0)
                  .d(0)
                  .d(10)
                  .d(10)
                  .d(0x80000000)
                  .d(0)
                  .d(41022)
                  .d(10)
                  .bytes);
    // Last for the same reason as in the WMF. The stated size is a multiple of four, as EMF sizes
    // have to be, so it cannot be turned down for its alignment.
    e.rawWithSize(0x7FFFFFF8, 43, Le().d(10).d(10).d(90).d(90).bytes);
    QTest::newRow("EMF counts and offsets past the record") << e.bytesAt96({100, 100});
}

void TestMetafile::damagedRecordsDrawWhatTheyHold()
{
    QFETCH(QByteArray, file);
    // Every cut of the file plays too (the sanitizer build watches the reads).
    for (qsizetype cut = file.size(); cut > 0; cut -= qMax<qsizetype>(1, cut / 40)) {
        // Each step takes off a fortieth of what is left, and one byte at a time once fewer than
        // 80 bytes remain, so the header is tried at every length near the end.
        const content::Metafile metafile(file.left(cut));
        // A cut may leave too little to be a metafile, and that is accepted. Whatever still counts
        // as valid must give an image of the size asked for.
        if (metafile.isValid())
            QCOMPARE(metafile.render({100, 100}).size(), QSize(100, 100));
    }
}

void TestMetafile::boundsAreNamed_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("shortfall");
    QTest::addColumn<QPointF>("stillDrawn"); // a point drawn after the bound was met
    // Each row goes just past one bound, or far past it where time is at stake, and then draws a
    // rectangle: the player must name the bound and play on, not stop.
    Wmf saves;
    saves.window(0, 0, 100, 100).brush(0, kBlue).select(0);
    for (int i = 0; i < 10001; ++i)
        saves.save();
    saves.rectangle(0, 0, 100, 100);
    QTest::newRow("saved states") << saves.bytes(QRect(0, 0, 100, 100), 96) << "saves more than 10000 drawing states"
                                  << QPointF(50, 50);
    Emf objects;
    for (int i = 1; i <= 10001; ++i)
        objects.brush(i, 0, kBlue);
    // Object 10000 is the last within the bound, so it must still be usable after the one too many
    // was refused.
    objects.select(10000).rectangle(0, 0, 100, 100);
    QTest::newRow("objects alive at once")
        << objects.bytesAt96({100, 100}) << "creates more objects at once than Windows keeps (10000)"
        << QPointF(50, 50);
    Emf bitmap;
    // The qualified name is needed: the variable being declared has the function's name and
    // already hides it in its own initialiser.
    QByteArray dib = testmeta::dib(filled({2, 2}, Qt::red));
    // Overwrites width and height in the bitmap's header: 5000 × 5000 is 25 million pixels, over
    // the bound, while the data behind it is still that of 2 by 2.
    qToLittleEndian<qint32>(5000, dib.data() + 4);
    qToLittleEndian<qint32>(5000, dib.data() + 8);
    // The offsets count from the start of the record: the header of 40 bytes lies at 32, and the
    // pixels follow at 32 + 40 = 72.
    bitmap.brush(1, 0, kBlue).select(1).raw(94, Le().d(2).d(0).d(32).d(40).d(72).d(dib.size() - 40).raw(dib).bytes);
    bitmap.rectangle(0, 0, 100, 100);
    // Draws with the brush that went past the bound, in a corner away from the probe, so the blue
    // looked at comes from the rectangle before it.
    bitmap.select(2).rectangle(0, 0, 10, 10);
    QTest::newRow("a bitmap of too many pixels")
        << bitmap.bytesAt96({100, 100}) << "holds a bitmap of more than 16777216 pixels" << QPointF(50, 50);
    // Short records that each fill the whole picture, so the work far outgrows the file. The brush
    // is removed in every round, which keeps the count of live objects clear of its own bound.
    Wmf fills;
    fills.window(0, 0, 100, 100);
    for (int i = 0; i < 20000; ++i)
        fills.brush(0, i % 2 ? kRed : kBlue).select(0).rectangle(0, 0, 100, 100).remove(0);
    QTest::newRow("work") << fills.bytes(QRect(0, 0, 100, 100), 96)
                          << "needs more drawing than a metafile of its size is allowed" << QPointF(50, 50);
    // 300 records of 4000 points make 1.2 million, over the bound of 1048576. The rectangle drawn
    // after the path shows that play goes on.
    Emf path;
    path.beginPath();
    for (int i = 0; i < 300; ++i)
        path.poly(6, zigzag(4000, 100, 2));
    path.endPath().brush(1, 0, kBlue).select(1).fillPath().rectangle(0, 0, 100, 100);
    QTest::newRow("path points") << path.bytesAt96({100, 100}) << "draws a path of more than 1048576 points"
                                 << QPointF(50, 50);
}

void TestMetafile::boundsAreNamed()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, shortfall);
    QFETCH(QPointF, stillDrawn);
    content::MetafileReport report;
    const QImage image = content::Metafile(file).render({100, 100}, &report);
    // Compares the whole list, so the bound must be named once, however often it was met, and no
    // other bound may be named with it.
    QCOMPARE(report.shortfalls, QStringList{shortfall});
    QVERIFY(qAlpha(image.pixel(stillDrawn.toPoint())) == 255);
}

void TestMetafile::hostileFilesDrawInBoundedTime_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("whole");
    // Each row brings its own expectation: some of these files must be drawn whole and others must
    // report a shortfall.
    for (const Hostile &h : hostile())
        QTest::newRow(h.name) << h.bytes << h.whole;
}

// Drawing takes time in proportion to the file, whatever its shape; these took minutes or
// gigabytes once. The bound is far above any sound drawing (bench_metafile has the figures).
void TestMetafile::hostileFilesDrawInBoundedTime()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, whole);
    QElapsedTimer timer;
    // Started before the Metafile is built, so the time spent on reading the file counts as well
    // as the drawing.
    timer.start();
    const content::Metafile metafile(file);
    QVERIFY(metafile.isValid());
    content::MetafileReport report;
    const QImage image = metafile.render(metafile.naturalSize(), &report);
    QVERIFY2(timer.elapsed() < 60000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(image.size(), metafile.naturalSize());
    QVERIFY2(report.whole() == whole, qPrintable(report.shortfalls.join("; ")));
}

void TestMetafile::edgesFarOutsideThePictureFillItsRows_data()
{
    // These rows go straight to the rasterizer with points in floating point, which allows
    // coordinates far past what a metafile's integers can hold.
    QTest::addColumn<QPolygonF>("polygon");
    QTest::addColumn<QList<QPoint>>("inside");
    QTest::addColumn<QList<QPoint>>("outside");
    // Shapes reaching far past the 100 x 100 picture (as unclipped text boxes and regions under
    // a large transform do): only the picture's rows are filled, where the shape lies in them.
    QTest::newRow("box from far above") << QPolygonF{{10, -2e10}, {90, -2e10}, {90, 90}, {10, 90}}
                                        << QList<QPoint>{{11, 0}, {50, 50}, {89, 89}}
                                        << QList<QPoint>{{5, 0}, {95, 50}, {50, 95}};
    QTest::newRow("box from far below") << QPolygonF{{10, 10}, {90, 10}, {90, 3e15}, {10, 3e15}}
                                        << QList<QPoint>{{11, 10}, {50, 99}} << QList<QPoint>{{50, 5}, {95, 99}};
    // The edge from (0, -100) to (100, 100) has x = (y + 100) / 2, so it enters the picture at x =
    // 50 and is at 51 on row 2. That puts 40 inside and 60 outside; starting the edge at its own
    // end when the rows above are skipped would get this wrong.
    QTest::newRow("slanted edge from above the picture")
        << QPolygonF{{0, -100}, {100, 100}, {0, 100}} << QList<QPoint>{{40, 2}, {10, 99}}
        << QList<QPoint>{{60, 2}, {99, 50}};
    QTest::newRow("wide and tall beyond every side")
        << QPolygonF{{-1e300, -1e300}, {1e300, -1e300}, {1e300, 1e300}, {-1e300, 1e300}}
        << QList<QPoint>{{0, 0}, {99, 99}} << QList<QPoint>{};
    // One corner has no usable position. The row asks that the middle is not filled from the
    // corners that remain.
    QTest::newRow("a point not a number")
        << QPolygonF{{10, 10}, {90, 10}, {qQNaN(), 90}, {10, 90}} << QList<QPoint>{} << QList<QPoint>{{50, 50}};
}

void TestMetafile::edgesFarOutsideThePictureFillItsRows()
{
    QFETCH(QPolygonF, polygon);
    QFETCH(QList<QPoint>, inside);
    QFETCH(QList<QPoint>, outside);
    content::gdi::Rasterizer raster(QRect(0, 0, 100, 100));
    const QRegion region = raster.region({polygon}, content::gdi::FillRule::NonZero);
    // An empty region needs its own test: its bounding rectangle is null, and QRect::contains
    // gives false for a null rectangle.
    QVERIFY(QRect(0, 0, 100, 100).contains(region.boundingRect()) || region.isEmpty());
    for (const QPoint &p : inside)
        QVERIFY2(region.contains(p), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    for (const QPoint &p : outside)
        QVERIFY2(!region.contains(p), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
}

// Supplies main() with the application object the tests run under. The moc file has to be included
// below because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestMetafile)
#include "tst_metafile.moc"
