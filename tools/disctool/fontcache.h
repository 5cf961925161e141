#pragma once
// fontconfig's cache of the program folder's fonts, made when the image is mastered and read
// from the disc, so that a start does not read every font file to make it again. fontconfig
// names a cache by its folder's path and trusts it while the folder's time is the one it was
// made for: the fonts' configuration on the disc gives the folder a fixed name that fontconfig
// maps to wherever the disc is mounted, and master gives the folder in the image the time the
// cache was made for.
#include "program.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace disctool {

// The cache's folder below the program folder (beside the fonts: fontconfig would take a
// folder among them for one of fonts).
inline constexpr char kFontCacheFolder[] = "fontcache";

struct FontCache {
    QList<ProgramFile> files; // target: "fontcache/…"
    qint64 folderTime = 0;    // seconds since 1970 the image must give the fonts' folder
    QStringList problems;
};

// The fonts' name fontconfig knows them by wherever the disc is mounted.
inline constexpr char kFontFolderName[] = "/kavor-tarnivel/program/fonts";

// The configuration a start gives fontconfig: the cache in cacheDir first, then the fonts'
// own configuration fontsConf (both paths on this machine).
QByteArray fontCacheConfig(const QString &cacheDir, const QString &fontsConf);

// The cache of the fonts among files (targets "fonts/…"), made by this machine's fc-cache
// (whose fontconfig the folder carries) in workDir.
FontCache makeFontCache(const QList<ProgramFile> &files, const QString &workDir);

} // namespace disctool
