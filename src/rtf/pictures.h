#pragma once
// Pictures of an RTF document: the properties a \pict group gathers, its decoding into an
// image and the size it is shown at, and the document resources pictures become.
#include "rtf/controlwords.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QSizeF>
#include <QString>

class QTextDocument;

namespace rtf {

struct Picture {
    enum Type { Unknown, Png, Jpeg, Dib, Wmf, Emf, OtherMetafile, Bitmap } type = Unknown;
    QByteArray data;
    int highNibble = -1;
    int w = 0, h = 0, wGoal = 0, hGoal = 0, scaleX = 100, scaleY = 100;

    // A control word inside the \pict group.
    void take(W control, int param);
    // Hexadecimal text of the picture's data (blanks and line ends between the digits).
    void appendHex(QByteArrayView text);
    bool isMetafile() const { return type == Wmf || type == Emf || type == OtherMetafile; }
};

// Where the pixels of a device-independent bitmap start in the BMP file made of it by putting
// the 14-byte file header in front; 0 when the bytes are no DIB the BMP reader accepts.
quint32 dibPixelOffset(QByteArrayView dib);

// The picture's image, null when it cannot be decoded: PNG, JPEG and DIB through Qt's readers,
// Windows metafiles (WMF and EMF) played by the catalogue's metafile player.
QImage decodePicture(const Picture &picture);

// The size in pixels the picture is shown at: its goal size when it gives one, else the
// decoded image's size, else its own size (hundredths of a millimetre for metafiles), each
// scaled by \picscalex/\picscaley and kept between 1 and 4000 pixels a side.
QSizeF pictureSize(const Picture &picture, QSize decoded);

// Pictures become image resources of the document they are read into: each decoded picture
// under a name of its own, and one empty box for each size of those that do not decode.
class PictureResources {
public:
    explicit PictureResources(QTextDocument *doc) : m_doc(doc) {}
    // Adds the picture's image (or its box) to the document and gives the resource's name;
    // *shown is the size the picture is shown at.
    QString add(const Picture &picture, QSizeF *shown);

private:
    QString box(QSizeF shown);

    QTextDocument *m_doc;
    int m_count = 0;
    QHash<quint64, QString> m_boxes; // by the box bitmap's size
};

} // namespace rtf
