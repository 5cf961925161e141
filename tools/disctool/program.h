#pragma once
// The program folder a disc carries beside its content, so that the catalogue runs on a
// visitor's Linux machine that has no Qt, GStreamer or fonts of its own: the two programs, every
// library they and their plugins load (except the C library, which every Linux machine has),
// the plugins themselves, the fonts the pages are drawn with, and the start script that sets
// the paths up relative to the disc.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace disctool {

// The program folder's name at the image's root, and the files beside it there.
inline constexpr char kProgramFolder[] = "program";
inline constexpr char kStartScript[] = "start.sh";
inline constexpr char kDesktopEntry[] = "catalogue.desktop";

struct ProgramFile {
    QString target;      // path inside the program folder: "lib/libQt6Core.so.6"
    QString source;      // file on this machine (links resolved); empty for a written file
    QByteArray content;  // the written files: configuration, not taken from the machine
    bool executable = false;
};

struct ProgramFolder {
    QList<ProgramFile> files;
    QStringList problems;   // what could not be found; a folder with problems is not written
    qint64 bytes() const;
};

// Collects the folder from the programs in binDir (where this build put catalogue and Reelvue)
// and from the libraries this machine's Qt and GStreamer load, as the dynamic linker finds them.
ProgramFolder collectProgramFolder(const QString &binDir);

// Whether a library belongs to the C library (glibc), which stays the visitor's own: its
// loader is named in every program and must match the running kernel's C library.
bool isCLibrary(const QString &fileName);

// The start script at the image's root and the desktop entry beside it.
QByteArray startScript();
QByteArray desktopEntry();

} // namespace disctool
