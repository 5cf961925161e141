#pragma once
// The programs the catalogue starts, as each system names and ends them (programs_posix.cpp /
// programs_win.cpp): the file a program's name stands for, and ending one that still runs.
#include <QString>
#include <QStringList>

namespace platform {

// The file names a program named without a folder may have, most likely first: "Reelvue" and
// "Reelvue.exe" are the same program on either system, with ".exe" on Windows only.
QStringList programFileNames(const QString &name);

// Ends the process pid, but only while it still runs programFile (the canonical path it was
// started from): process numbers are reused. The program is asked to close as its user would
// close it where the system allows that.
void endProgram(qint64 pid, const QString &programFile);

} // namespace platform
