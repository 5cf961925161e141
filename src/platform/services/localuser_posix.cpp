#include "platform/services/localuser.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

QString runtimeFolder() { return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation); }

} // namespace

QString localUserKey() { return QString::number(getuid()); }

QString localServerName(const QString &name)
{
    const QString runtime = runtimeFolder();
    return runtime.isEmpty() ? name : runtime + QLatin1Char('/') + name;
}

QString localLockFolder()
{
    const QString runtime = runtimeFolder();
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

// Only a peer of our own user may talk to us, whatever the socket file's mode is.
bool localPeerIsOurUser(QLocalSocket *socket)
{
    struct ucred cred {};
    socklen_t len = sizeof(cred);
    if (getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == getuid();
}

} // namespace platform
