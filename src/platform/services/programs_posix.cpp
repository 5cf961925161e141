/*
 * Maps program names to local file names and ends a process by signal after checking which file it
 * runs.
 */
#include "platform/services/programs.h"

#include <QFileInfo>

#include <csignal>
#include <sys/types.h>

namespace platform {

QStringList programFileNames(const QString &name)
{
    // "Viewer.EXE" gives "Viewer" first, then the name as written.
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        return {name.chopped(4), name};
    return {name};
}

void endProgram(qint64 pid, const QString &programFile)
{
    if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath() == programFile)
        ::kill(pid_t(pid), SIGTERM);
}

} // namespace platform
