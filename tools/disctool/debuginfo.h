#pragma once
// Debug information stays off the disc: master carries the programs without it and writes it
// beside the image, one file per program, for reading crash reports of the pressed disc.
#include "program.h"

#include <QString>
#include <QStringList>

namespace disctool {

// Whether an ELF file holds debug information (a .debug_info section).
bool hasDebugInformation(const QString &path);

// Replaces each file of the folder that holds debug information by a copy without it, written
// below workDir, and writes that information into debugDir as TARGET.debug (which the copy names
// in its .gnu_debuglink). Returns the debug files written; problems get what failed.
QStringList splitDebugInformation(QList<ProgramFile> &files, const QString &workDir, const QString &debugDir,
                                  QStringList &problems);

} // namespace disctool
