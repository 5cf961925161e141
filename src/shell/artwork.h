#pragma once
// The pictures stored with the program rather than on the disc: the splash picture, the frames
// of the two language pictures of the title screen and the frames of the menus' logo. They
// are painted once, on first use.
#include <QImage>
#include <QPixmap>
#include <QVector>

#include "shell/appstate.h"

namespace shell {

QImage storedSplashPicture();                  // 380 x 75, 24-bit colour
QVector<QPixmap> languageFrames(Lang lang);    // 68 x 50: 9 Russian, 10 English
QPixmap firstLanguageFrame(Lang lang);           // frame 0 of the strip alone
QVector<QPixmap> logoFrames(Lang lang);        // 48 x 51: 17 Russian, 16 English

} // namespace shell
