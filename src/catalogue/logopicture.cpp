/*
 * Turns a logo's name into a decoded picture or an exception. The extension is checked first and
 * picks the decoder; the file is then read whole into memory and the decoder works on those bytes.
 * A null picture is the decoders' sign of failure, which loadLogo turns into a platform::Failure,
 * so its caller gets no null image.
 */
#include "catalogue/logopicture.h"

#include "catalogue/metafile.h"
#include "platform/failure.h"
#include "shell/appstate.h"

#include <QBuffer>
#include <QImageReader>

namespace catalogue {

namespace {

enum class Kind { Bitmap, Icon, Wmf, Emf, ByContent };

// The text after the name's last dot, without it; empty when the name has none.
QString extensionOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

Kind kindOf(const QString &name)
{
    const QString ext = extensionOf(name).toLower();
    if (ext.isEmpty())
        return Kind::ByContent;
    if (ext == QLatin1String("bmp"))
        return Kind::Bitmap;
    if (ext == QLatin1String("ico"))
        return Kind::Icon;
    if (ext == QLatin1String("wmf"))
        return Kind::Wmf;
    if (ext == QLatin1String("emf"))
        return Kind::Emf;
    // The comparisons use a lower-cased copy, but the failure gets the extension as written:
    // "Logo.TIF" is reported with "TIF".
    throw platform::Failure::unknownPictureExtension(extensionOf(name));
}

QImage readAs(const QByteArray &data, const char *format)
{
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer, format);
    return reader.read();
}

// The two metafile tests come first; what they turn down goes to Qt's reader, which with a null
// format picks its decoder from the data. A name ending in a dot also lands here, as its extension
// is empty.
QImage decodeByContent(const QByteArray &data)
{
    if (isEmf(data))
        return playEmf(data);
    if (isWmf(data))
        return playWmf(data);
    return readAs(data, nullptr);
}

} // namespace

QImage loadLogo(const QString &logoName)
{
    const Kind kind = kindOf(logoName);   // an unknown extension fails before the file is read
    const QString path = QStringLiteral("\\logos\\") + logoName;
    const QByteArray data = shell::readContentFile(path);
    QImage picture;
    const char *complaint = "";
    switch (kind) {
    case Kind::Bitmap:
        picture = readAs(data, "BMP");
        complaint = "Bitmap image is not valid";
        break;
    case Kind::Icon:
        picture = readAs(data, "ICO");
        complaint = "Icon image is not valid";
        break;
    case Kind::Wmf:
        picture = playWmf(data);
        complaint = "Metafile is not valid";
        break;
    case Kind::Emf:
        picture = playEmf(data);
        complaint = "Metafile is not valid";
        break;
    case Kind::ByContent:
        picture = decodeByContent(data);
        break;
    }
    if (picture.isNull()) {
        // No format was promised by the name, so complaint is still empty and the file's path is
        // reported instead.
        if (kind == Kind::ByContent)
            throw platform::Failure::cannotOpen(shell::contentDisplayPath(path));
        throw platform::Failure(QString::fromLatin1(complaint));
    }
    return picture;
}

} // namespace catalogue
