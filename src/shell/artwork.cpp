/*
 * Paints the splash picture, the waving language flags and the turning logo with QPainter, and
 * packs pictures as raw pixels behind a small header. The splash and the flags are first looked up
 * by name in the program's resources and painted only when that gives no usable picture; the logo
 * is always painted. toStoredPicture() and fromStoredPicture() are a pair and have to agree on
 * StoredHeader.
 */
#include "shell/artwork.h"

#include "platform/base/fonts.h"

#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cstring>
#include <type_traits>

namespace shell {

namespace {

const QColor kNavy(16, 40, 96);
const QColor kSky(135, 206, 235);
const QColor kGold(240, 196, 64);

// One frame of a language picture: a flag waving in three stripes with the language's name
// below it. The wave travels along the flag; phase runs once round over the strip.
QPixmap languageFrame(const QColor (&stripes)[3], bool crossed, const QString &name, qreal phase)
{
    QPixmap pm(68, 50);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal left = 10, top = 4, w = 48, h = 28;
    // The factor x / w holds the cloth still at the pole and lets the swing grow to 2.5 pixels at
    // the free edge.
    auto wave = [&](qreal x) { return 2.5 * qSin(phase + x / w * 2 * M_PI) * (x / w); };
    p.setPen(QPen(QColor(70, 70, 70), 1.5));
    p.drawLine(QPointF(left, top - 1), QPointF(left, 47)); // the pole
    // Each stripe runs right along its upper edge and back along its lower one. Both edges follow
    // the same wave, so the lower edge of one stripe is the upper edge of the next.
    for (int s = 0; s < 3; ++s) {
        QPainterPath band;
        const qreal y0 = top + s * h / 3, y1 = y0 + h / 3;
        band.moveTo(left, y0 + wave(0));
        for (qreal x = 0; x <= w; x += 2)
            band.lineTo(left + x, y0 + wave(x));
        for (qreal x = w; x >= 0; x -= 2)
            band.lineTo(left + x, y1 + wave(x));
        band.closeSubpath();
        p.fillPath(band, stripes[s]);
    }
    // A light sheen that moves with the wave gives the cloth its folds.
    QLinearGradient sheen(left, 0, left + w, 0);
    // The opacity swings between 0 and 80 and uses the same phase and wavelength as wave(), so the
    // light keeps step with the cloth.
    for (int i = 0; i <= 8; ++i) {
        const qreal t = i / 8.0;
        sheen.setColorAt(t, QColor(255, 255, 255, int(40 + 40 * qSin(phase + t * 2 * M_PI))));
    }
    QPainterPath cloth;
    cloth.moveTo(left, top + wave(0));
    for (qreal x = 0; x <= w; x += 2)
        cloth.lineTo(left + x, top + wave(x));
    for (qreal x = w; x >= 0; x -= 2)
        cloth.lineTo(left + x, top + h + wave(x));
    cloth.closeSubpath();
    if (crossed) { // the crosses of the English flag over its blue field
        p.save();
        // The crosses are drawn with straight lines; the clip gives them the waving outline.
        // save() and restore() lift it again before the sheen and the name are drawn.
        p.setClipPath(cloth);
        const QLineF diagonals[2] = {QLineF(left, top, left + w, top + h), QLineF(left, top + h, left + w, top)};
        for (const QLineF &d : diagonals) {
            p.setPen(QPen(Qt::white, 5));
            p.drawLine(d);
            p.setPen(QPen(QColor(200, 30, 50), 1.6));
            p.drawLine(d);
        }
        const QLineF straight[2] = {QLineF(left, top + h / 2, left + w, top + h / 2),
                                    QLineF(left + w / 2, top - 3, left + w / 2, top + h + 3)};
        // Both white bars come before either red one, or the second white bar would cut through
        // the first red one at the centre.
        for (const QLineF &c : straight) {
            p.setPen(QPen(Qt::white, 8));
            p.drawLine(c);
        }
        for (const QLineF &c : straight) {
            p.setPen(QPen(QColor(200, 30, 50), 4.5));
            p.drawLine(c);
        }
        p.restore();
    }
    p.fillPath(cloth, sheen);
    p.setPen(QPen(QColor(60, 60, 60, 160), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(cloth);
    p.setFont(platform::pixelFont(QStringLiteral("Arial"), 11, QFont::Bold));
    // A dark copy one pixel to the right and below sets the white name off from a light
    // background.
    p.setPen(QColor(0, 0, 0, 150));
    p.drawText(QRectF(1, 34, 68, 15), Qt::AlignCenter, name);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 33, 68, 15), Qt::AlignCenter, name);
    return pm;
}

// One frame of the menu logo: a globe of meridians turning inside a gold ring, with the
// exhibition's initials.
QPixmap logoFrame(qreal turn, bool opaque)
{
    QPixmap pm(48, 51);
    pm.fill(opaque ? kNavy : QColor(Qt::transparent));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(24, 23);
    const qreal r = 19;
    QRadialGradient sea(c - QPointF(6, 6), r * 1.4);
    sea.setColorAt(0, kSky.lighter(130));
    sea.setColorAt(1, QColor(20, 70, 150));
    p.setBrush(sea);
    p.setPen(QPen(kGold, 2.2));
    p.drawEllipse(c, r, r);
    // The parallels are drawn across the full width of the globe and rely on this clip to end at
    // its edge.
    p.setClipRegion(QRegion(QRect(int(c.x() - r), int(c.y() - r), int(2 * r), int(2 * r)), QRegion::Ellipse));
    p.setPen(QPen(QColor(255, 255, 255, 150), 1));
    p.setBrush(Qt::NoBrush);
    // A meridian seen from the side is an ellipse with half-width |cos a| * r: a full circle at 0,
    // a line at a quarter turn. The six stand pi / 6 apart.
    for (int m = 0; m < 6; ++m) {
        const qreal a = turn + m * M_PI / 6;
        const qreal rx = qAbs(qCos(a)) * r;
        p.drawEllipse(c, rx, r);
    }
    for (int k = -2; k <= 2; ++k)
        p.drawLine(QPointF(c.x() - r, c.y() + k * r / 3), QPointF(c.x() + r, c.y() + k * r / 3));
    p.setClipping(false);
    p.setFont(platform::pixelFont(QStringLiteral("Arial Black"), 13, QFont::Bold));
    p.setPen(QColor(0, 0, 0, 140));
    p.drawText(QRectF(1, 9, 48, 28), Qt::AlignCenter, QStringLiteral("KT"));
    p.setPen(kGold.lighter(120));
    p.drawText(QRectF(0, 8, 48, 28), Qt::AlignCenter, QStringLiteral("KT"));
    p.setFont(platform::pixelFont(QStringLiteral("Arial"), 8, QFont::Bold));
    // The year under the globe: white on the Russian logo's own navy ground, gold where the
    // logo is transparent, over the dark backgrounds of the English menu and the splash.
    p.setPen(QColor(0, 0, 0, 140));
    p.drawText(QRectF(1, 42, 48, 10), Qt::AlignCenter, QStringLiteral("2002"));
    p.setPen(opaque ? QColor(Qt::white) : kGold.lighter(120));
    p.drawText(QRectF(0, 41, 48, 10), Qt::AlignCenter, QStringLiteral("2002"));
    return pm;
}

} // namespace

QImage drawnSplashPicture()
{
    QImage img(380, 75, QImage::Format_RGB888);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 380, 75);
    sky.setColorAt(0, kNavy);
    sky.setColorAt(1, QColor(60, 20, 110));
    // A new QImage has undefined pixels, so the background must cover all of it before anything is
    // blended on top.
    p.fillRect(img.rect(), sky);
    // The rays fan out to the right from -1.6 to 1.7 radians. At 400 pixels from x = 40 the level
    // ones reach past the right edge at 380.
    for (int i = 0; i < 12; ++i) { // light rays from the globe
        p.setPen(QPen(QColor(255, 255, 255, 18), 6));
        p.drawLine(QPointF(40, 37), QPointF(40 + 400 * qCos(i * 0.3 - 1.6), 37 + 400 * qSin(i * 0.3 - 1.6)));
    }
    p.drawPixmap(14, 12, logoFrame(0.4, false));
    p.setFont(platform::pixelFont(QStringLiteral("Times New Roman"), 30, QFont::Bold));
    // The title is a path and not drawn text, so that one outline serves for the shadow and for
    // the gradient fill.
    QPainterPath title;
    title.addText(74, 38, p.font(), QStringLiteral("Kavor Tarnivel 2002"));
    p.fillPath(title.translated(2, 2), QColor(0, 0, 0, 150));
    QLinearGradient letters(0, 12, 0, 40);
    letters.setColorAt(0, Qt::white);
    letters.setColorAt(1, kSky);
    p.fillPath(title, letters);
    p.setFont(platform::pixelFont(QStringLiteral("Arial"), 12, QFont::Normal));
    p.setPen(kGold);
    p.drawText(QRect(74, 46, 300, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Международная выставка · International exhibition"));
    return img;
}

// Sets the step of the wave in drawnLanguageFrame() as well as the number of frames, so the two
// cannot drift apart.
int languageFrameCount(Lang lang) { return lang == Lang::Rus ? 9 : 10; }

QPixmap drawnLanguageFrame(Lang lang, int index)
{
    static const QColor rus[3] = {QColor(250, 250, 250), QColor(30, 70, 180), QColor(210, 30, 40)};
    // Three equal stripes make the plain blue field on which the crosses are drawn.
    static const QColor eng[3] = {QColor(20, 40, 130), QColor(20, 40, 130), QColor(20, 40, 130)};
    const bool russian = lang == Lang::Rus;
    // The frames divide one full wave evenly: frame 3 of 9 has the phase 2 * pi / 3. The frame
    // after the last would equal frame 0, so the strip repeats without a jump.
    return languageFrame(russian ? rus : eng, !russian, russian ? QStringLiteral("Русский") : QStringLiteral("English"),
                         2 * M_PI * index / languageFrameCount(lang));
}

// For example language-rus-0.pixels. storedPicture() looks the picture up under exactly this name.
QString storedLanguageFrameName(Lang lang, int index)
{
    return QStringLiteral("language-%1-%2.pixels")
        .arg(lang == Lang::Rus ? QStringLiteral("rus") : QStringLiteral("eng"))
        .arg(index);
}

namespace {

constexpr char kStoredMagic[4] = {'K', 'T', 'P', 'X'};

// Copied to and from the bytes just as it lies in memory: five fields of 4 bytes, 20 in all, in
// the machine's own byte order. Changing a field makes pictures stored earlier unreadable.
struct StoredHeader {
    char magic[4];
    qint32 width;
    qint32 height;
    qint32 format;
    qint32 bytesPerLine;
};

// What the build drew into the program's resources; drawn here when a program was built
// without them, as the tests are.
template <typename Picture, typename Draw> Picture storedOrDrawn(const QString &name, Draw draw)
{
    // A null image stands for a missing resource as well as for an unusable one, so both lead to
    // draw(), which is not called otherwise.
    const QImage stored = storedPicture(name);
    if (stored.isNull())
        return draw();
    // Decided at compile time, since a QImage cannot simply be returned as a QPixmap.
    if constexpr (std::is_same_v<Picture, QPixmap>)
        return QPixmap::fromImage(stored);
    else
        return stored;
}

} // namespace

QByteArray toStoredPicture(const QImage &picture)
{
    StoredHeader header{};
    std::memcpy(header.magic, kStoredMagic, sizeof kStoredMagic);
    header.width = picture.width();
    header.height = picture.height();
    header.format = picture.format();
    header.bytesPerLine = int(picture.bytesPerLine());
    QByteArray stored(reinterpret_cast<const char *>(&header), sizeof header);
    // sizeInBytes() is bytesPerLine times height, row padding included, which is the length
    // fromStoredPicture() checks for.
    stored.append(reinterpret_cast<const char *>(picture.constBits()), picture.sizeInBytes());
    return stored;
}

// Returns a null image for input that is too short, has a wrong mark or has values out of range.
QImage fromStoredPicture(const QByteArray &stored)
{
    StoredHeader header;
    if (stored.size() < qsizetype(sizeof header))
        return {};
    // Copied out, because the bytes of an array need not be aligned for a StoredHeader.
    std::memcpy(&header, stored.constData(), sizeof header);
    const bool known = std::memcmp(header.magic, kStoredMagic, sizeof kStoredMagic) == 0 && header.width > 0
                       && header.height > 0 && header.format > QImage::Format_Invalid
                       && header.format < QImage::NImageFormats && header.bytesPerLine > 0;
    // The length must match exactly, so that the view below never reads past the end. A 380 by 75
    // picture in RGB888 has 1140 bytes a row, 85500 of pixels and 85520 with the header.
    if (!known || stored.size() - qsizetype(sizeof header) != qsizetype(header.bytesPerLine) * header.height)
        return {};
    // The view only borrows the bytes of stored, which in storedPicture() is a temporary. copy()
    // gives the result pixels of its own.
    const QImage view(reinterpret_cast<const uchar *>(stored.constData()) + sizeof header, header.width, header.height,
                      header.bytesPerLine, QImage::Format(header.format));
    // A row shorter than the format needs leaves view null.
    return view.copy();
}

QImage storedPicture(const QString &name)
{
    QFile file(QStringLiteral(":/artwork/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return fromStoredPicture(file.readAll());
}

QImage storedSplashPicture() { return storedOrDrawn<QImage>(QLatin1String(kStoredSplashName), drawnSplashPicture); }

static QPixmap storedOrDrawnLanguageFrame(Lang lang, int index)
{
    return storedOrDrawn<QPixmap>(storedLanguageFrameName(lang, index),
                                  [lang, index] { return drawnLanguageFrame(lang, index); });
}

QVector<QPixmap> languageFrames(Lang lang)
{
    QVector<QPixmap> frames;
    for (int i = 0; i < languageFrameCount(lang); ++i)
        frames << storedOrDrawnLanguageFrame(lang, i);
    return frames;
}

QPixmap firstLanguageFrame(Lang lang) { return storedOrDrawnLanguageFrame(lang, 0); }

QVector<QPixmap> logoFrames(Lang lang)
{
    const bool russian = lang == Lang::Rus;
    const int count = russian ? 17 : 16;
    QVector<QPixmap> frames;
    // Half a turn is enough: the meridians then lie where they began, so the frame after the last
    // would equal the first. Only the Russian frames get the navy ground.
    for (int i = 0; i < count; ++i)
        frames << logoFrame(M_PI * i / count, russian);
    return frames;
}

} // namespace shell
