// Feeds arbitrary bytes to the metafile player as the documents and logos use it: drawn onto an
// image of a size the input picks (as a document shows a picture at its own size) and onto a
// painter that scales and turns it (as a printer or a scaled screen draws it). The first three
// bytes choose the size and the way; the rest is the metafile. Damaged records may cut the
// drawing short: no crash, out-of-bounds read or unbounded allocation, and a drawn picture
// has the size asked for.
#include "content/metafile.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv); // metafiles are drawn with fonts
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const QSize shown(1 + data[0] % 200, 1 + data[1] % 200);
    const bool onPainter = data[2] & 1;
    const content::Metafile metafile(QByteArray(reinterpret_cast<const char *>(data + 3), qsizetype(size - 3)));
    if (!metafile.isValid())
        return 0;
    if (!onPainter) {
        content::MetafileReport report;
        const QImage image = metafile.render(shown, &report);
        if (!image.isNull() && image.size() != shown)
            std::abort();
        return 0;
    }
    QImage target(shown, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    QPainter painter(&target);
    painter.translate(shown.width() / 2.0, shown.height() / 2.0);
    painter.rotate(data[2] >> 1);
    painter.scale(1.5, 0.75);
    metafile.draw(painter, QRectF(-shown.width() / 2.0, -shown.height() / 2.0, shown.width(), shown.height()));
    return 0;
}
