#include "content/metafile.h"

#include "content/metafilerecords.h"

#include <QPainter>

#include <cmath>

namespace content {

namespace {

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr quint32 kEmfSignature = 0x464D4520; // " EMF"
// A logo is shown at its natural size; one larger than this is a damaged file, not a picture.
constexpr int kMaxLogoSide = 2048;

qsizetype wmfHeader(const QByteArray &data)
{
    return gdi::Bytes(data, 0, data.size()).u32(0) == kPlaceableKey ? 22 : 0;
}

// The work a picture may take, in units of about one pixel filled or one row crossed by an
// edge (5 to 10 ns each): a share for its pixels and one for its bytes, so that time grows with
// the file's size, and never more than about a second plus eight passes over the picture.
qint64 workBudget(QSize size, qsizetype bytes)
{
    const qint64 area = qint64(size.width()) * size.height();
    return std::min((qint64(1) << 24) + 16 * area + 1024 * qint64(bytes), (qint64(1) << 27) + 8 * area);
}

// The window a plain WMF sets first, or the box of what it draws when it sets none.
QRectF plainWmfFrame(const QByteArray &data, qsizetype first)
{
    const gdi::Bytes b(data, 0, data.size());
    QPointF org;
    bool orgSeen = false;
    QRectF drawn;
    auto see = [&](qsizetype at) { drawn |= QRectF(QPointF(b.i16(at + 2), b.i16(at)), QSizeF(0.001, 0.001)); };
    int records = 0;
    for (qsizetype pos = first; b.has(pos, 6) && records < 100000; ++records) {
        const qint64 words = b.u32(pos);
        const quint16 function = b.u16(pos + 4);
        if (words < 3 || function == 0)
            break;
        const qsizetype p = pos + 6;
        switch (function) {
        case 0x020B:
            org = QPointF(b.i16(p + 2), b.i16(p));
            orgSeen = true;
            break;
        case 0x020C:
            if (b.i16(p) && b.i16(p + 2))
                return QRectF(orgSeen ? org : QPointF(), QSizeF(b.i16(p + 2), b.i16(p)));
            break;
        case 0x0213:
        case 0x0214: see(p); break;
        case 0x041B:
        case 0x0418:
            see(p);
            see(p + 4);
            break;
        case 0x061C:
            see(p + 4);
            see(p + 8);
            break;
        case 0x0324:
        case 0x0325:
            for (int i = 0; i < std::min<int>(b.i16(p), 4096); ++i)
                drawn |= QRectF(QPointF(b.i16(p + 2 + 4 * i), b.i16(p + 4 + 4 * i)), QSizeF(0.001, 0.001));
            break;
        default: break;
        }
        pos += qsizetype(words * 2);
    }
    return drawn.width() >= 1 && drawn.height() >= 1 ? drawn : QRectF();
}

} // namespace

bool isWmf(const QByteArray &data)
{
    const gdi::Bytes b(data, 0, data.size());
    const qsizetype header = wmfHeader(data);
    const quint16 type = b.u16(header);
    const quint16 headerWords = b.u16(header + 2);
    const quint16 version = b.u16(header + 4);
    return (type == 1 || type == 2) && headerWords == 9 && (version == 0x0300 || version == 0x0100);
}

bool isEmf(const QByteArray &data)
{
    const gdi::Bytes b(data, 0, data.size());
    return b.u32(0) == 1 && b.u32(40) == kEmfSignature && b.u32(4) >= 88;
}

Metafile::Metafile(const QByteArray &data) : m_data(data)
{
    const gdi::Bytes b(data, 0, data.size());
    if (isWmf(data)) {
        const qsizetype header = wmfHeader(data);
        double perInch = 96;
        if (header) {
            m_frame = QRectF(QPointF(b.i16(6), b.i16(8)), QPointF(b.i16(10), b.i16(12))).normalized();
            perInch = b.u16(14) ? b.u16(14) : 1440;
        } else {
            m_frame = plainWmfFrame(data, 18);
        }
        m_unitsPerMm = QSizeF(perInch / 25.4, perInch / 25.4);
        m_natural =
            QSize(qRound(std::abs(m_frame.width()) * 96 / perInch), qRound(std::abs(m_frame.height()) * 96 / perInch));
        m_kind = Kind::Wmf;
    } else if (isEmf(data)) {
        // Device units of the reference device; the frame is in hundredths of a millimetre.
        double mmW = b.i32(80), mmH = b.i32(84);
        if (b.u32(4) >= 108 && b.i32(100) > 0 && b.i32(104) > 0) {
            mmW = b.i32(100) / 1000.0; // micrometres, where the header has them
            mmH = b.i32(104) / 1000.0;
        }
        const double devW = b.i32(72), devH = b.i32(76);
        if (devW > 0 && devH > 0 && mmW > 0 && mmH > 0) {
            m_unitsPerMm = QSizeF(devW / mmW, devH / mmH);
            // A frame of no size maps the picture onto nothing, as Windows plays it.
            const QRectF frame = QRectF(QPointF(b.i32(24), b.i32(28)), QPointF(b.i32(32), b.i32(36))).normalized();
            m_frame = QRectF(frame.left() * m_unitsPerMm.width() / 100, frame.top() * m_unitsPerMm.height() / 100,
                             frame.width() * m_unitsPerMm.width() / 100, frame.height() * m_unitsPerMm.height() / 100);
            m_natural = QSize(qRound(frame.width() * 96 / 2540), qRound(frame.height() * 96 / 2540));
            m_kind = Kind::Emf;
        }
    }
    if (m_kind != Kind::None
        && !(m_frame.width() > 0 && m_frame.height() > 0 && m_natural.width() > 0 && m_natural.height() > 0)) {
        m_kind = Kind::None;
        m_natural = QSize();
    }
}

QImage Metafile::render(QSize size, MetafileReport *report) const
{
    if (m_kind == Kind::None || size.isEmpty() || qint64(size.width()) * size.height() > kMaxPixels)
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    image.setDotsPerMeterX(3780); // 96 dots per inch: the picture's fonts are sized in pixels
    image.setDotsPerMeterY(3780);
    gdi::Setup setup;
    setup.deviceToTarget = QTransform::fromTranslate(-m_frame.left(), -m_frame.top())
                           * QTransform::fromScale(size.width() / m_frame.width(), size.height() / m_frame.height());
    setup.deviceUnitsPerMm = m_unitsPerMm;
    setup.pixelScale = std::max(
        1.0, std::sqrt(double(size.width()) * size.height() / (double(m_natural.width()) * m_natural.height())));
    setup.budget = workBudget(size, m_data.size());
    QStringList shortfalls;
    {
        const gdi::Bytes b(m_data, 0, m_data.size());
        if (m_kind == Kind::Wmf) {
            // Played as Windows programs play a WMF into a rectangle: an anisotropic mapping
            // whose viewport is the frame; the records' own window then takes over.
            setup.mapMode = 8;
            setup.window = m_frame;
            setup.viewportIsWindow = true;
            gdi::DeviceContext dc(image, setup);
            const qsizetype header = wmfHeader(m_data);
            gdi::playWmfRecords(dc, m_data, header + 2 * qsizetype(b.u16(header + 2)), b.u16(header + 10));
            shortfalls = dc.shortfalls();
        } else {
            setup.mapMode = 1;
            gdi::DeviceContext dc(image, setup);
            gdi::playEmfRecords(dc, m_data, b.u16(48));
            shortfalls = dc.shortfalls();
        }
    }
    if (report)
        report->shortfalls = shortfalls;
    return image;
}

void Metafile::draw(QPainter &painter, const QRectF &target) const
{
    if (m_kind == Kind::None || target.isEmpty())
        return;
    // Drawn at the device's resolution: the size target has on the device.
    const QRectF onDevice = painter.deviceTransform().mapRect(target);
    if (!std::isfinite(onDevice.width()) || !std::isfinite(onDevice.height()))
        return;
    // A side past the pixel budget is shrunk below; held there first, it converts to an int.
    const auto side = [](double length) { return int(std::ceil(std::min(length, double(kMaxPixels)))); };
    QSize size(side(onDevice.width()), side(onDevice.height()));
    if (qint64(size.width()) * size.height() > kMaxPixels) {
        const double shrink = std::sqrt(double(kMaxPixels) / (double(size.width()) * size.height()));
        size = QSize(int(size.width() * shrink), int(size.height() * shrink));
    }
    const QImage image = render(size.expandedTo(QSize(1, 1)));
    if (!image.isNull())
        painter.drawImage(target, image);
}

namespace {

QImage playAtNaturalSize(const QByteArray &data, MetafileReport *report)
{
    const Metafile metafile(data);
    const QSize size = metafile.naturalSize();
    if (!metafile.isValid() || size.width() > kMaxLogoSide || size.height() > kMaxLogoSide)
        return {};
    return metafile.render(size, report);
}

} // namespace

QImage playWmf(const QByteArray &data, MetafileReport *report)
{
    return isWmf(data) ? playAtNaturalSize(data, report) : QImage();
}

QImage playEmf(const QByteArray &data, MetafileReport *report)
{
    return isEmf(data) ? playAtNaturalSize(data, report) : QImage();
}

} // namespace content
