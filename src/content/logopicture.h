#pragma once
// A firm's logo from "\logos\": the name's extension chooses the decoder (.bmp, .ico, .wmf,
// .emf, letter case ignored); a name without one is decoded by its content, which may be any
// picture Qt reads or a metafile. Any other extension is refused before the file is opened.
// The catalogue page and the disc tool's check both decide here, so they never disagree.
#include "content/metafile.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace content {

// "\logos\<logoName>", the relative content path of a logo.
QString logoPath(const QString &logoName);

// Throws platform::Failure ("Unknown picture file extension (.%s)") for a name whose extension
// no decoder takes; does nothing for the others.
void requireLogoExtension(const QString &logoName);

// The logo decoded from the file's bytes at its natural size. Throws platform::Failure with the
// decoder's complaint ("Bitmap image is not valid", "Metafile is not valid", ...) when a named
// format does not decode; returns a null image when a name without extension holds nothing
// that decodes (the caller names the file). A metafile drawn only in part (past the player's
// bounds) says why in report.
QImage decodeLogo(const QString &logoName, const QByteArray &data, MetafileReport *report = nullptr);

// The logo of the content folder appDir at its natural size; throws platform::Failure
// ("Cannot open file %s", "Unknown picture file extension (.%s)", or the decoder's complaint).
QImage loadLogo(const QString &appDir, const QString &logoName);

} // namespace content
