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

QImage storedSplashPicture();                  // 380 x 75, opaque
QVector<QPixmap> languageFrames(Lang lang);    // 68 x 50: 9 Russian, 10 English
QPixmap firstLanguageFrame(Lang lang);         // frame 0 of the strip alone
QVector<QPixmap> logoFrames(Lang lang);        // 48 x 51: 17 Russian, 16 English

// As drawn, and the resource names the build stores them under.
inline constexpr char kStoredSplashName[] = "splash.png";
QImage drawnSplashPicture();
int languageFrameCount(Lang lang);
QPixmap drawnLanguageFrame(Lang lang, int index);
QString storedLanguageFrameName(Lang lang, int index);

} // namespace shell
