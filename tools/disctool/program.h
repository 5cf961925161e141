#pragma once
// The Linux program folder a disc carries beside its content, so that the catalogue runs on a
// visitor's Linux machine that has no Qt, GStreamer or fonts of its own, whatever its C
// library: the two programs, every library they and their plugins load, the C library and its
// loader among them (the start script starts the programs through that loader), the plugins
// themselves, the fonts the pages are drawn with, and the start script that sets the paths up
// relative to the disc.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace disctool {

// The program folder's name at the image's root, and the start script beside it there.
inline constexpr char kProgramFolder[] = "program";
inline constexpr char kStartScript[] = "start.sh";
// The C library's loader, beside the programs in the program folder.
inline constexpr char kLoader[] = "ld-linux-x86-64.so.2";
// The package of the catalogue's own files (the programs built here and the files master
// writes), as the licence index names it.
inline constexpr char kOwnPackage[] = "kavor-tarnivel";

struct ProgramFile {
    QString target;     // path inside the program folder: "lib/libQt6Core.so.6"
    QString source;     // file on this machine (links resolved); empty for a written file
    QByteArray content; // the written files: configuration, not taken from the machine
    bool executable = false;
    QString package;       // the Debian package it comes from when the collector knows it (the
                           // catalogue's own files: kOwnPackage); found with dpkg otherwise
    QString madeFrom = {}; // for a file the build made out of one of this machine's (the ICU data
                           // trimmed to what the programs use): that file, whose package's
                           // licence it is under
};

struct ProgramFolder {
    QList<ProgramFile> files;
    QStringList problems; // what could not be found; a folder with problems is not written
    qint64 bytes() const;
};

// Collects the folder from the programs in binDir (where this build put catalogue and Reelvue)
// and from the libraries this machine's Qt and GStreamer load, as the dynamic linker finds them
// (a library the build trimmed, in icu/ beside the media back end, in place of the machine's);
// extraGstPlugins are GStreamer plugins (by name: "libav") that the disc's own clip or music
// needs beyond the ones every disc carries.
ProgramFolder collectProgramFolder(const QString &binDir, const QStringList &extraGstPlugins = {});

// The folder of the libraries the build trimmed to what the programs use, beside the media
// back end: "icu".
inline constexpr char kTrimmedLibraryFolder[] = "icu";

// Whether a library belongs to the C library (glibc): its loader and its libraries must be of
// one version, so a program folder carries them together and starts through that loader.
bool isCLibrary(const QString &fileName);

// The start script at the image's root.
QByteArray startScript();

} // namespace disctool
