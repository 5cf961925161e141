#include "platform/services/programs.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

namespace platform {

namespace {

constexpr DWORD kCloseWaitMs = 2000;

BOOL CALLBACK closeWindowOf(HWND window, LPARAM pid)
{
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == DWORD(pid) && IsWindowVisible(window))
        PostMessageW(window, WM_CLOSE, 0, 0);
    return TRUE;
}

// The program file the process runs, as a canonical path; empty when it cannot be asked.
QString imageOf(HANDLE process)
{
    wchar_t path[MAX_PATH * 2];
    DWORD size = DWORD(std::size(path));
    if (!QueryFullProcessImageNameW(process, 0, path, &size))
        return {};
    return QFileInfo(QDir::fromNativeSeparators(QString::fromWCharArray(path, int(size)))).canonicalFilePath();
}

} // namespace

QStringList programFileNames(const QString &name)
{
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        return {name};
    return {name + QLatin1String(".exe"), name};
}

// The player's windows are closed as its user closes them, so that it ends as after its own
// Stop; a process that has not ended after that is ended outright.
void endProgram(qint64 pid, const QString &programFile)
{
    HANDLE process =
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE, FALSE, DWORD(pid));
    if (!process)
        return;
    if (imageOf(process).compare(programFile, Qt::CaseInsensitive) == 0) {
        EnumWindows(closeWindowOf, LPARAM(pid));
        if (WaitForSingleObject(process, kCloseWaitMs) == WAIT_TIMEOUT)
            TerminateProcess(process, 1);
    }
    CloseHandle(process);
}

} // namespace platform
