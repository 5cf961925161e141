#pragma once
// The Windows programs a disc carries beside the Linux program folder: the tree that
// `cmake --install` of a Windows build writes (cmake/KtWindows.cmake), put at the image's root
// as it is: Start.exe (the launcher a visitor double-clicks), autorun.inf (AutoPlay's entry and
// icon), and windows/ with catalogue.exe, Reelvue.exe, their DLLs, plugins and licences.
#include "program.h"

namespace disctool {

inline constexpr char kWindowsFolder[] = "windows";
inline constexpr char kWindowsLauncher[] = "Start.exe";
inline constexpr char kAutorun[] = "autorun.inf";
// The index that names every file of the Windows folder with its origin and licence.
inline constexpr char kWindowsLicenceIndex[] = "windows/licences/index.txt";

// The tree master takes the Windows programs from when told none: the build's
// KT_WINDOWS_PROGRAM; empty when the build was given none.
QString defaultWindowsProgramTree();

// The files of the tree, targets relative to the image's root. A tree without the launcher,
// autorun.inf or either program, with a file of windows/ that the licence index does not name,
// or whose names the content folder disc already holds, has problems and is not written.
ProgramFolder collectWindowsProgram(const QString &tree, const QString &disc);

} // namespace disctool
