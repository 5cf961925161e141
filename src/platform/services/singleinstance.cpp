#include "platform/services/singleinstance.h"

#include "platform/services/localuser.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>
#include <QWidget>

namespace platform {

namespace {

constexpr int kConnectMs = 200;
constexpr char kComeForward = 'F';

// One copy per graphical session: the same user on another display (a second seat, a remote
// desktop) has a copy of his own there, which a copy on this display could not bring forward.
QString sessionOfDisplay()
{
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("DISPLAY");
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    return display.replace(unsafe, QStringLiteral("_"));
}

} // namespace

SingleInstance::SingleInstance(const QString &name, QObject *parent) : QObject(parent)
{
    const QString base = QStringLiteral("%1-%2-%3").arg(name, localUserKey(), sessionOfDisplay());
    m_socketName = localServerName(base + QStringLiteral(".socket"));
    m_lock = std::make_unique<QLockFile>(localLockFolder() + QLatin1Char('/') + base + QStringLiteral(".lock"));
    // A lock is stale only when the copy that took it is gone, never because it is old: a
    // clip may play for longer than any fixed age.
    m_lock->setStaleLockTime(0);
    m_first = m_lock->tryLock(0);
    if (!m_first)
        return;
    // We hold the lock, so a socket file under our name is left over from a crashed copy.
    QLocalServer::removeServer(m_socketName);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->listen(m_socketName);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (!localPeerIsOurUser(socket)) {
                socket->abort();
                continue;
            }
            // One byte is the whole request; it may arrive with the connection or just after.
            auto answer = [this, socket] {
                if (socket->read(1) != QByteArray(1, kComeForward) || !m_window)
                    return;
                bringForward(m_window);
                // A modal window over it (a menu, a box) comes forward above it.
                QWidget *modal = QApplication::activeModalWidget();
                if (modal && modal != m_window)
                    bringForward(modal);
                emit broughtForward(modal ? modal : m_window.data());
            };
            connect(socket, &QLocalSocket::readyRead, this, answer);
            if (socket->bytesAvailable() > 0)
                answer();
        }
    });
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::bringRunningCopyForward() const
{
    QLocalSocket socket;
    socket.connectToServer(m_socketName, QIODevice::WriteOnly);
    if (!socket.waitForConnected(kConnectMs))
        return false;
    socket.write(QByteArray(1, kComeForward));
    const bool written = socket.waitForBytesWritten(kConnectMs);
    socket.disconnectFromServer();
    return written;
}

void SingleInstance::bringForward(QWidget *window)
{
    if (window->isMinimized()) {
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        window->show();
        return;
    }
    if (window->isVisible() && window->isEnabled()) {
        window->raise();
        window->activateWindow();
    }
}

} // namespace platform
