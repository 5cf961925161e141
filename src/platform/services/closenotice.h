#pragma once
// The close notice the video player posts to the catalogue's title window when its window
// closes: message 1024 with two zero parameters, over a per-user local socket whose name is
// built from the title window's class name "TfmTitle" and window text "fmTitle".
#include <QByteArray>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace platform {

constexpr quint32 WM_USER_MESSAGE = 1024;

// The socket name for a window class and text, private to the current user (localuser.h).
QString noticeSocketName(const QString &windowClass, const QString &windowText);

// The wire form of a message (message, wParam, lParam).
QByteArray encodeNotice(quint32 message, quint64 wParam, quint64 lParam);
// True, with the fields, when bytes hold exactly one well-formed message.
bool decodeNotice(const QByteArray &bytes, quint32 *message, quint64 *wParam, quint64 *lParam);

// Posts the message to the window if it is listening; returns at once, never waits for the
// receiver, and reports nothing when nobody listens.
void postNotice(const QString &windowClass, const QString &windowText, quint32 message = WM_USER_MESSAGE,
                quint64 wParam = 0, quint64 lParam = 0);

// Listens for the window's messages for the whole run; emits wmUser() for every message 1024
// with both parameters 0 and ignores anything else.
class NoticeReceiver : public QObject {
    Q_OBJECT
public:
    NoticeReceiver(const QString &windowClass, const QString &windowText, QObject *parent = nullptr);
    ~NoticeReceiver() override;
    bool isListening() const;
signals:
    void wmUser();
private:
    struct Connection {
        QByteArray buffer;    // the start of a message still on its way
        bool dropped = false; // spoke something else; the rest is ignored
    };
    void acceptConnections();
    void readNotices(QLocalSocket *socket, Connection &connection);

    QLocalServer *m_server = nullptr;
};

} // namespace platform
