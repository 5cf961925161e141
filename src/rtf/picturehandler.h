#pragma once
// Draws the pictures of a document read from RTF in place of Qt's own image handler: a
// metafile from its records at the resolution of the device it is drawn on, when that is not
// the resolution it was read at (a screen scaled up, a printer); every other picture as Qt
// draws images. Sizes are Qt's: the format's width and height, scaled to a printer's dots.
#include <QImage>
#include <QList>
#include <QObject>
#include <QTextObjectInterface>

namespace rtf {

class PictureHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    explicit PictureHandler(QObject *parent) : QObject(parent) {}

    QSizeF intrinsicSize(QTextDocument *doc, int posInDocument, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int posInDocument,
                    const QTextFormat &format) override;

private:
    QImage atResolution(QTextDocument *doc, const QString &name, QSize pixels);

    // Metafiles last drawn at a resolution of their own, newest last: a view repaints often.
    struct Drawn {
        QString name;
        QImage image;
    };
    QList<Drawn> m_drawn;
    static constexpr qint64 kKeptPixels = 32LL << 20;
};

} // namespace rtf
