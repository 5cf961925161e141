#pragma once
// The pictures stored with the program rather than on the disc: the splash picture, the frames
// of the two language pictures of the title screen and the frames of the menus' logo.
//
// The splash picture and the language frames are on the screen before anything else, and
// their text would load the font database first. So the build draws them (tools/artwork) and
// compiles them into the program as the resources ":/artwork/<name>"; a program built without
// those resources, as the tests are, draws them when asked. The logo frames are drawn when
// asked.
#include <QImage>
#include <QPixmap>
#include <QVector>

#include "shell/appstate.h"

namespace shell {

QImage storedSplashPicture();               // 380 x 75, opaque
QVector<QPixmap> languageFrames(Lang lang); // 68 x 50: 9 Russian, 10 English
QPixmap firstLanguageFrame(Lang lang);      // frame 0 of the strip alone
QVector<QPixmap> logoFrames(Lang lang);     // 48 x 51: 17 Russian, 16 English

// As drawn, and the resource names the build stores them under.
inline constexpr char kStoredSplashName[] = "splash.pixels";
QImage drawnSplashPicture();
int languageFrameCount(Lang lang);
QPixmap drawnLanguageFrame(Lang lang, int index);
QString storedLanguageFrameName(Lang lang, int index);

// A stored picture is its pixels as they lie in memory behind a short header (the size, the
// pixel format and the length of a row): decoding a PNG or any other image file first makes Qt
// load every image format plugin to ask whether it reads that format, which takes longer than
// making the rest of the title window. fromStoredPicture gives a null image for data it does
// not recognise.
QByteArray toStoredPicture(const QImage &picture);
QImage fromStoredPicture(const QByteArray &stored);
QImage storedPicture(const QString &name); // the resource ":/artwork/<name>"; null when missing

} // namespace shell
