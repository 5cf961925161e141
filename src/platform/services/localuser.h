#pragma once
// The user's own local servers (the close notice, the single-instance guard): where their
// names live, whom they answer, and where the user's lock files go. Per system:
// localuser_posix.cpp (sockets in the user's runtime folder, the peer's user id from the
// kernel) and localuser_win.cpp (named pipes, the peer's user from its process token).
#include <QString>

class QLocalSocket;

namespace platform {

// The current user, for names that only that user's programs use: the user id on Linux, the
// user's security identifier on Windows.
QString localUserKey();

// The name a local server called name listens on: a path in the user's runtime folder on Linux,
// where nobody else can take the name first or plant a file (the shared temporary folder only
// when the session has none); a named pipe on Windows, whose namespace all users share, so the
// name must carry localUserKey() and the server must admit only the user.
QString localServerName(const QString &name);

// The folder for the user's lock files.
QString localLockFolder();

// Whether the other end of a local connection runs as the current user.
bool localPeerIsOurUser(QLocalSocket *socket);

} // namespace platform
