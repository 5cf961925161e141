/*
 * Turns a logo's name and bytes into a QImage. The early check and decodeLogo both ask kindOf, so
 * they accept the same names. The bytes then go to Qt's image reader or to the metafile player,
 * which both report failure as a null image. decodeLogo turns that null into an exception for a
 * named format, loadLogo for a name without extension.
 */
#include "content/logopicture.h"

#include "content/metafile.h"
#include "platform/base/failure.h"
#include "platform/base/ownmessages.h"
#include "platform/base/contentfile.h"
#include "platform/base/contentpath.h"

#include <QBuffer>
#include <QImageReader>

namespace content {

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
    // A name that ends in a dot lands here too: "logo." and "logo" both give an empty extension.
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
    // Taken from the name again because ext is lowered: "a.PNG" is reported as PNG, not png.
    throw platform::Failure::unknownPictureExtension(extensionOf(name));
}

QImage readAs(const QByteArray &data, const char *format)
{
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer, format);
    return reader.read();
}

QImage decodeByContent(const QByteArray &data, MetafileReport *report)
{
    if (isEmf(data))
        return playEmf(data, report);
    if (isWmf(data))
        return playWmf(data, report);
    // A null format leaves Qt to recognise the picture from its bytes.
    return readAs(data, nullptr);
}

} // namespace

QString logoPath(const QString &logoName) { return QStringLiteral("\\logos\\") + logoName; }

void requireLogoExtension(const QString &logoName) { kindOf(logoName); }

QImage decodeLogo(const QString &logoName, const QByteArray &data, MetafileReport *report)
{
    const Kind kind = kindOf(logoName);
    QImage picture;
    // Names a message field; its text is fetched only if decoding fails.
    QString platform::OwnMessages::*complaint = nullptr;
    switch (kind) {
    case Kind::Bitmap:
        picture = readAs(data, "BMP");
        complaint = &platform::OwnMessages::invalidBitmap;
        break;
    case Kind::Icon:
        picture = readAs(data, "ICO");
        complaint = &platform::OwnMessages::invalidIcon;
        break;
    case Kind::Wmf:
        picture = playWmf(data, report);
        complaint = &platform::OwnMessages::invalidMetafile;
        break;
    case Kind::Emf:
        picture = playEmf(data, report);
        complaint = &platform::OwnMessages::invalidMetafile;
        break;
    // Returns past the null check below, since complaint is still nullptr here and must not be
    // dereferenced.
    case Kind::ByContent: return decodeByContent(data, report);
    }
    if (picture.isNull())
        throw platform::Failure(platform::ownMessages().*complaint);
    return picture;
}

QImage loadLogo(const QString &appDir, const QString &logoName)
{
    requireLogoExtension(logoName); // an unknown extension fails before the file is read
    const QString path = logoPath(logoName);
    const QString shown = platform::displayPath(appDir, path);
    const QImage picture = decodeLogo(logoName, platform::readFile(platform::resolveContentPath(appDir, path), shown));
    // Only a name without extension can bring a null picture here; for the others decodeLogo has
    // thrown.
    if (picture.isNull())
        throw platform::Failure::cannotOpen(shown);
    return picture;
}

} // namespace content
