#pragma once
// The Windows programs a disc carries beside the Linux program folder: the tree that
// `cmake --install` of a Windows build writes (cmake/KtWindows.cmake), put at the image's root:
// Start.exe (the launcher a visitor double-clicks), autorun.inf (AutoPlay's entry and icon),
// and windows/ with catalogue.exe, Reelvue.exe, their DLLs, plugins and translations. The
// licences of windows/ are accounted for as those of the Linux program folder (licences.h):
// the tree says where each file comes from, master writes windows/licences/ from that.
#include "licences.h"
#include "program.h"

#include <QString>
#include <QStringList>

namespace disctool {

inline constexpr char kWindowsFolder[] = "windows";
inline constexpr char kWindowsLauncher[] = "Start.exe";
inline constexpr char kAutorun[] = "autorun.inf";

// Beside the tree's files, not on the image: where each of them comes from, one file a line
// with tabs between the columns: its path in the image; the file of this machine it is a copy
// of (a Debian package installed it), or empty; else the Debian source package it was built
// from (the catalogue's own: kOwnPackage), that package's version and its copyright file.
// Relative paths are below the tree.
inline constexpr char kWindowsOrigins[] = "origins.txt";

struct WindowsImage {
    QList<ProgramFile> files; // target: the path in the image ("windows/Qt6Core.dll", "Start.exe")
    Licences licences;
    qint64 programBytes = 0; // of windows/ with its licences
    QStringList problems;    // any: no image is written
};

// The tree master takes the Windows programs from when told none: the build's
// KT_WINDOWS_PROGRAM; empty when the build was given none.
QString defaultWindowsProgramTree();

// The names that the Windows part takes at the image's root.
QStringList windowsRootNames();

// The tree's files and their licences. A tree without the launcher, autorun.inf or either
// program, with a file whose origin it does not give or whose licence cannot be accounted for,
// or whose names the content folder disc already holds, has problems and is not written.
// contact is who answers a request for the source.
WindowsImage prepareWindowsImage(const QString &tree, const QString &disc, const QString &contact);

} // namespace disctool
