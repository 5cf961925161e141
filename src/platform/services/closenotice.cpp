#include "platform/services/closenotice.h"

#include "platform/services/localuser.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QtEndian>

#include <memory>

namespace platform {

namespace {

constexpr char kMagic[4] = {'K', 'T', 'W', 'M'};
constexpr int kNoticeSize = 4 + 4 + 8 + 8;
constexpr int kConnectMs = 200;

} // namespace

QString noticeSocketName(const QString &windowClass, const QString &windowText)
{
    const QByteArray key = (windowClass + QLatin1Char('\n') + windowText).toUtf8();
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16);
    return localServerName(QStringLiteral("kavor-tarnivel-%1-%2").arg(localUserKey(), QString::fromLatin1(hash)));
}

QByteArray encodeNotice(quint32 message, quint64 wParam, quint64 lParam)
{
    QByteArray bytes(kNoticeSize, '\0');
    char *p = bytes.data();
    memcpy(p, kMagic, 4);
    qToLittleEndian(message, p + 4);
    qToLittleEndian(wParam, p + 8);
    qToLittleEndian(lParam, p + 16);
    return bytes;
}

bool decodeNotice(const QByteArray &bytes, quint32 *message, quint64 *wParam, quint64 *lParam)
{
    if (bytes.size() != kNoticeSize || memcmp(bytes.constData(), kMagic, 4) != 0)
        return false;
    const char *p = bytes.constData();
    *message = qFromLittleEndian<quint32>(p + 4);
    *wParam = qFromLittleEndian<quint64>(p + 8);
    *lParam = qFromLittleEndian<quint64>(p + 16);
    return true;
}

void postNotice(const QString &windowClass, const QString &windowText, quint32 message, quint64 wParam, quint64 lParam)
{
    // Connecting to a listening local socket completes in the kernel; the receiver's event
    // loop is never waited for. Nobody listening: nothing is sent and nothing is reported.
    QLocalSocket socket;
    socket.connectToServer(noticeSocketName(windowClass, windowText), QIODevice::WriteOnly);
    if (!socket.waitForConnected(kConnectMs))
        return;
    socket.write(encodeNotice(message, wParam, lParam));
    socket.waitForBytesWritten(kConnectMs);
    socket.disconnectFromServer();
}

NoticeReceiver::NoticeReceiver(const QString &windowClass, const QString &windowText, QObject *parent)
    : QObject(parent), m_server(new QLocalServer(this))
{
    const QString name = noticeSocketName(windowClass, windowText);
    // Ask before listening: listening with access options replaces whatever file holds the
    // name, which would take the notices away from a window that is still running. A file
    // nobody answers on was left by a crashed run and is removed.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(kConnectMs)) {
        probe.abort();
        return;
    }
    QLocalServer::removeServer(name);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->listen(name);
    connect(m_server, &QLocalServer::newConnection, this, &NoticeReceiver::acceptConnections);
}

void NoticeReceiver::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (!localPeerIsOurUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto state = std::make_shared<Connection>();
        auto consume = [this, socket, state] { readNotices(socket, *state); };
        connect(socket, &QLocalSocket::readyRead, this, consume);
        connect(socket, &QLocalSocket::disconnected, this, [socket, consume] {
            consume();
            socket->deleteLater();
        });
        if (socket->bytesAvailable() > 0)
            consume();
    }
}

// Takes every whole message that has arrived on the connection; a connection that speaks
// anything else is dropped with the rest of what it sends.
void NoticeReceiver::readNotices(QLocalSocket *socket, Connection &connection)
{
    if (connection.dropped)
        return;
    QByteArray &buffer = connection.buffer;
    buffer.append(socket->readAll());
    while (buffer.size() >= kNoticeSize) {
        quint32 message = 0;
        quint64 w = 0, l = 0;
        const bool wellFormed = decodeNotice(buffer.left(kNoticeSize), &message, &w, &l);
        buffer.remove(0, kNoticeSize);
        if (!wellFormed) {
            buffer.clear();
            connection.dropped = true;
            socket->abort();
            return;
        }
        if (message == WM_USER_MESSAGE && w == 0 && l == 0)
            emit wmUser();
    }
}

NoticeReceiver::~NoticeReceiver() = default;

bool NoticeReceiver::isListening() const { return m_server->isListening(); }

} // namespace platform
