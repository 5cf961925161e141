#pragma once
// Content paths: every content file is AppDir followed by a relative path that begins with a
// backslash ("\Images\Title.bmp"), matched below AppDir one name at a time without regard to
// letter case, because the pages write some names in two cases.
#include <QString>

namespace platform {

// AppDir from a current directory: a root directory ("/") gives "" so that AppDir never ends
// in a separator and every relative path can follow it directly.
QString appDirFrom(const QString &currentDir);

// The file that AppDir + relPath names on a case-sensitive file system: each component of
// relPath (backslashes or slashes) is matched in its folder, an exact name first, otherwise
// the first entry whose name equals it ignoring case (in sorted order, so the choice is
// stable). When nothing matches, the path as written is returned, so that the open that
// follows fails with that name. No other base folder is searched.
QString resolveContentPath(const QString &appDir, const QString &relPath);

// The full path as the error box shows it: AppDir + relPath with native separators.
QString displayPath(const QString &appDir, const QString &relPath);

// The mount point of the file system that holds dir (its "drive root"), without a trailing
// separator except for "/" itself; on Windows, the drive of a path that begins with one ("D:").
QString volumeRoot(const QString &dir);

} // namespace platform
