/*
 * Measures and paints the images of a text document, rendering metafiles afresh from their stored
 * records when the device calls for another pixel size than the stored image has.
 * keepPicturesSharp() registers the handler with the document's layout, which then calls
 * intrinsicSize() and drawObject(). Both find the image through the resource name in the text
 * format, and drawObject() turns to atResolution() for metafiles.
 */
#include "rtf/picturehandler.h"

#include "content/metafile.h"
#include "rtf/pictures.h"
#include "rtf/rtf.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPaintDevice>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>

#include <cmath>

namespace rtf {

namespace {

// An image resource may be held as a QImage or as a QPixmap; anything else, a missing resource
// included, gives a null image.
QImage resourceImage(QTextDocument *doc, const QString &name)
{
    const QVariant v = doc->resource(QTextDocument::ImageResource, QUrl(name));
    if (v.canConvert<QImage>() && v.typeId() == QMetaType::QImage)
        return v.value<QImage>();
    if (v.typeId() == QMetaType::QPixmap)
        return v.value<QPixmap>().toImage();
    return {};
}

// Whether doc shows a metafile picture: a walk over its text, far cheaper than the layout that
// registering the handler makes at once.
bool hasMetafilePicture(const QTextDocument *doc)
{
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat() && isMetafileName(format.toImageFormat().name()))
                return true;
        }
    return false;
}

} // namespace

QSizeF PictureHandler::intrinsicSize(QTextDocument *doc, int, const QTextFormat &format)
{
    const QTextImageFormat image = format.toImageFormat();
    QSizeF size(image.width(), image.height());
    // A side the format leaves out follows the image's proportions: width 200 on an image of 400 x
    // 300 gives height 300 * 200 / 400 = 150. With neither side given the image's own size counts.
    // The image is fetched only when a side is missing.
    if (!image.hasProperty(QTextFormat::ImageWidth) || !image.hasProperty(QTextFormat::ImageHeight)) {
        const QSizeF own = resourceImage(doc, image.name()).size();
        if (!image.hasProperty(QTextFormat::ImageWidth))
            size.setWidth(image.hasProperty(QTextFormat::ImageHeight) && own.height() > 0
                              ? own.width() * size.height() / own.height()
                              : own.width());
        if (!image.hasProperty(QTextFormat::ImageHeight))
            size.setHeight(image.hasProperty(QTextFormat::ImageWidth) && own.width() > 0
                               ? own.height() * size.width() / own.width()
                               : own.height());
    }
    // On a printer the layout counts in the printer's dots, as Qt's image handler does.
    if (const QPaintDevice *device = doc->documentLayout()->paintDevice())
        size *= device->logicalDpiY() / 96.0;
    return size;
}

void PictureHandler::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int,
                                const QTextFormat &format)
{
    const QString name = format.toImageFormat().name();
    const QImage read = resourceImage(doc, name);
    if (isMetafileName(name)) {
        // The device transform carries the view's zoom and the screen's scaling: a rect of 100 x
        // 50 at a scale of 2 covers 200 x 100 device pixels.
        const QRectF onDevice = painter->deviceTransform().mapRect(rect);
        const QSize pixels(qRound(onDevice.width()), qRound(onDevice.height()));
        if (!pixels.isEmpty() && pixels != read.size()) {
            const QImage image = atResolution(doc, name, pixels);
            if (!image.isNull()) {
                painter->drawImage(rect, image);
                return;
            }
        }
    }
    // Reached by ordinary pictures, by metafiles whose stored image already fits, and by those
    // that could not be rendered again.
    if (!read.isNull())
        painter->drawImage(rect, read);
}

QImage PictureHandler::atResolution(QTextDocument *doc, const QString &name, QSize pixels)
{
    for (qsizetype i = 0; i < m_drawn.size(); ++i) {
        if (m_drawn.at(i).name == name && m_drawn.at(i).image.size() == pixels) {
            // A hit moves to the end, so the front holds the picture unused for longest, the first
            // to be dropped below.
            m_drawn.move(i, m_drawn.size() - 1);
            return m_drawn.last().image;
        }
    }
    const content::Metafile metafile(
        doc->resource(QTextDocument::UserResource, QUrl(metafileRecordsName(name))).toByteArray());
    // The product is taken in 64 bits, as two int sides can overflow. Both sides shrink by the
    // square root of the excess, which keeps the proportions: four times too many pixels halves
    // each side.
    if (qint64(pixels.width()) * pixels.height() > content::Metafile::kMaxPixels) {
        const double shrink =
            std::sqrt(double(content::Metafile::kMaxPixels) / (double(pixels.width()) * pixels.height()));
        pixels = QSize(int(pixels.width() * shrink), int(pixels.height() * shrink));
    }
    const QImage image = metafile.render(pixels);
    if (image.isNull())
        return {};
    m_drawn.append({name, image});
    qint64 kept = 0;
    for (const Drawn &d : std::as_const(m_drawn))
        kept += qint64(d.image.width()) * d.image.height();
    // Drops from the front until the pixels kept fit kKeptPixels. The image just rendered stays
    // even when it exceeds that alone.
    while (m_drawn.size() > 1 && kept > kKeptPixels) {
        kept -= qint64(m_drawn.first().image.width()) * m_drawn.first().image.height();
        m_drawn.removeFirst();
    }
    return image;
}

void keepPicturesSharp(QTextDocument *doc)
{
    // The handler being a child of the document marks it as done, so a repeated call registers
    // nothing.
    if (doc->findChild<PictureHandler *>(QString(), Qt::FindDirectChildrenOnly) || !hasMetafilePicture(doc))
        return;
    // The document is the handler's parent and deletes it.
    doc->documentLayout()->registerHandler(QTextFormat::ImageObject, new PictureHandler(doc));
}

} // namespace rtf
