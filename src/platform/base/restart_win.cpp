/*
 * Runs the program again as a child on the same standard streams and blocks until it ends.
 */
#include "platform/base/restart.h"

#include <QCoreApplication>
#include <QProcess>

namespace platform {

std::optional<int> runAgain(char **)
{
    QProcess again;
    again.setProcessChannelMode(QProcess::ForwardedChannels);
    again.setInputChannelMode(QProcess::ForwardedInputChannel);
    again.start(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
    if (!again.waitForStarted(-1))
        return std::nullopt;
    again.waitForFinished(-1);
    // A crashed child has no usable exit code, so 1 stands in.
    return again.exitStatus() == QProcess::NormalExit ? again.exitCode() : 1;
}

} // namespace platform
