#pragma once
// A firm's logo from "\logos\": the name's extension chooses the decoder (.bmp, .ico, .wmf,
// .emf, letter case ignored); a name without one is decoded by its content, which may be any
// picture Qt reads or a metafile. Any other extension is refused before the file is opened.
#include <QImage>
#include <QString>

namespace catalogue {

// The logo at its natural size; throws platform::Failure ("Cannot open file %s",
// "Unknown picture file extension (.%s)", or the decoder's complaint).
QImage loadLogo(const QString &logoName);

} // namespace catalogue
