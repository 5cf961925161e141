#include "platform/services/localuser.h"

#include <QDir>
#include <QLocalSocket>

#include <memory>

#include <windows.h>
#include <sddl.h>

namespace platform {

namespace {

struct HandleCloser {
    void operator()(HANDLE h) const { CloseHandle(h); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// The user a process runs as, as its token names it; empty when the process cannot be asked.
QByteArray tokenUser(HANDLE process)
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token))
        return {};
    const Handle owned(token);
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    QByteArray buffer(int(size), '\0');
    if (size == 0 || !GetTokenInformation(token, TokenUser, buffer.data(), size, &size))
        return {};
    return buffer;
}

PSID sidOf(const QByteArray &tokenUserBuffer)
{
    return reinterpret_cast<const TOKEN_USER *>(tokenUserBuffer.constData())->User.Sid;
}

const QByteArray &ourUser()
{
    static const QByteArray user = tokenUser(GetCurrentProcess());
    return user;
}

} // namespace

QString localUserKey()
{
    wchar_t *text = nullptr;
    if (ourUser().isEmpty() || !ConvertSidToStringSidW(sidOf(ourUser()), &text))
        return QStringLiteral("unknown");
    const QString key = QString::fromWCharArray(text);
    LocalFree(text);
    return key;
}

QString localServerName(const QString &name) { return name; }

QString localLockFolder() { return QDir::tempPath(); }

// The server admits only the user (QLocalServer::UserAccessOption); the client's process token
// is asked all the same, as the kernel is asked on Linux.
bool localPeerIsOurUser(QLocalSocket *socket)
{
    ULONG pid = 0;
    if (ourUser().isEmpty() || !GetNamedPipeClientProcessId(HANDLE(socket->socketDescriptor()), &pid))
        return false;
    const Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (!process)
        return false;
    const QByteArray peer = tokenUser(process.get());
    return !peer.isEmpty() && EqualSid(sidOf(peer), sidOf(ourUser()));
}

} // namespace platform
