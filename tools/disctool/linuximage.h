#pragma once
// What an image carries for visitors on Linux: the program folder (programs without their
// debug information, which goes beside the image), its licences, and at the image's root the
// start script and the removable-media autorun files that start it.
#include "fontcache.h"
#include "licences.h"
#include "mediacodecs.h"
#include "program.h"

#include <QString>
#include <QStringList>

namespace disctool {

struct LinuxImage {
    QList<ProgramFile> files; // target: the path in the image ("program/lib/libQt6Core.so.6", "start.sh")
    MediaNeeds media;         // what the disc's clip and music are coded in
    Licences licences;
    qint64 programBytes = 0;
    qint64 fontFolderTime = 0; // the time the image gives program/fonts, which its font cache was made for
    QStringList debugFiles;    // written beside the image
    QStringList problems;      // any: no image is written
};

// The files at the image's root beside the content.
inline constexpr char kAutorunScript[] = "autorun.sh";
inline constexpr char kHiddenAutorun[] = ".autorun";

// Collects, accounts for and strips everything the image carries for Linux. binDir is where
// the programs are; workDir holds the stripped copies until the image is written; debugDir
// gets the debug information; contact is who answers a request for the source.
LinuxImage prepareLinuxImage(const QString &disc, const QString &binDir, const QString &workDir,
                             const QString &debugDir, const QString &contact);

// The names that the Linux part takes at the image's root.
QStringList linuxRootNames();

// The autorun script: starts start.sh beside it when the desktop runs it from a mounted disc.
QByteArray autorunScript();

} // namespace disctool
