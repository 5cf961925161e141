// The close notice: its wire form, what the receiver accepts and ignores, and a sender that
// neither waits nor complains.
#include "platform/services/closenotice.h"

#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace platform;

namespace {

// Drives the sender and the receiver of one local socket from a single thread and counts the
// wmUser signals that come out. The socket's name depends on the runtime folder, so initTestCase
// has to set that before a name is asked for. Tests feed the receiver through postNotice or, for
// odd input, through sendRaw; settle then turns the event loop so that the receiver can read. They
// share one class and text pair and thus one socket file, which a finished test must not leave
// behind.
const QString kClass = QStringLiteral("TfmTitle");
const QString kText = QStringLiteral("fmTitle");

// Writes raw bytes to the title window's socket, one chunk per event-loop turn.
void sendRaw(const QList<QByteArray> &chunks)
{
    // A failed QVERIFY returns from this helper only; the calling test runs on, already marked as
    // failed.
    QLocalSocket socket;
    socket.connectToServer(noticeSocketName(kClass, kText));
    QVERIFY(socket.waitForConnected(1000));
    for (const QByteArray &chunk : chunks) {
        socket.write(chunk);
        QVERIFY(socket.waitForBytesWritten(1000));
        // The receiver lives in this thread and reads only while events are processed; without
        // this turn the chunks could pile up and arrive as one.
        QCoreApplication::processEvents();
    }
    socket.disconnectFromServer();
}

// Lets the receiver take what was sent; every connection ends in a disconnect it sees.
int settle(QSignalSpy &spy)
{
    // Runs all 20 rounds even once the expected count is reached, so that a surplus signal shows
    // up too. The result is the total since the spy was made, not since the last call.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return int(spy.count());
}

// A socket file whose owner died without removing it.
void leaveStaleSocketFile(const QString &path)
{
    // bind creates the file and close leaves it in place; as listen is never called, a connection
    // to it is refused.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    // Strictly smaller, so that a zero byte of the cleared structure still ends the path; memcpy
    // copies no terminator.
    QVERIFY(size_t(native.size()) < sizeof(address.sun_path));
    memcpy(address.sun_path, native.constData(), size_t(native.size()));
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd);
    QVERIFY(QFileInfo::exists(path));
}

QByteArray withByte(QByteArray bytes, int index, char value)
{
    bytes[index] = value;
    return bytes;
}

} // namespace

class TestCloseNotice : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void wireForm();
    void decodeRefuses_data();
    void decodeRefuses();
    void socketNameIsPrivateAndStable();
    void receiverCounts_data();
    void receiverCounts();
    void twoNoticesAreDeliveredTwice();
    void senderDoesNotWaitForTheReceiver();
    void noReceiverIsNoError();
    void staleSocketFileIsRecovered();
    void liveReceiverIsNotDisplaced();

private:
    QTemporaryDir m_runtime;
};

void TestCloseNotice::initTestCase()
{
    // A runtime folder of our own, so that parallel runs never share the title window's name.
    QVERIFY(m_runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
}

void TestCloseNotice::wireForm()
{
    const QByteArray bytes = encodeNotice(1024, 0, 0);
    QCOMPARE(bytes.toHex(), QByteArray("4b54574d"            // "KTWM"
                                       "00040000"            // 1024, little-endian
                                       "0000000000000000"    // wParam
                                       "0000000000000000")); // lParam
    quint32 message = 0;
    // Start values other than the expected ones, so that a decoder that leaves its outputs alone
    // is noticed. The first parameter needs all 64 bits: cut to 32 it would come back as
    // 0x55667788.
    quint64 w = 1, l = 1;
    QVERIFY(decodeNotice(encodeNotice(0x12345678u, 0x1122334455667788ull, 7), &message, &w, &l));
    QCOMPARE(message, 0x12345678u);
    QCOMPARE(w, 0x1122334455667788ull);
    QCOMPARE(l, 7ull);
}

void TestCloseNotice::decodeRefuses_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = encodeNotice(1024, 0, 0);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("one byte short") << good.left(good.size() - 1);
    QTest::newRow("one byte long") << good + '\0';
    QTest::newRow("two notices at once") << good + good;
    QTest::newRow("wrong magic") << withByte(good, 0, 'X');
    // 16 characters and 8 line feeds make 24 bytes, the length of a real notice, so the length
    // alone can't be the reason to refuse it.
    QTest::newRow("text") << QByteArray("WM_USER 1024 0 0\n\n\n\n\n\n\n\n");
}

void TestCloseNotice::decodeRefuses()
{
    QFETCH(QByteArray, bytes);
    quint32 message = 0;
    quint64 w = 0, l = 0;
    QVERIFY(!decodeNotice(bytes, &message, &w, &l));
}

void TestCloseNotice::socketNameIsPrivateAndStable()
{
    const QString name = noticeSocketName(kClass, kText);
    QCOMPARE(name, noticeSocketName(kClass, kText));
    QVERIFY(name.startsWith(m_runtime.path() + QLatin1Char('/')));
    QVERIFY(name.contains(QString::number(getuid())));
    // Both pairs join to "TfmTitlefmTitle", so a name made by plain joining would be the same for
    // two different windows.
    QVERIFY(name != noticeSocketName(QStringLiteral("TfmTitl"), QStringLiteral("efmTitle")));
    QVERIFY(name != noticeSocketName(kText, kClass));
}

void TestCloseNotice::receiverCounts_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<int>("expected");
    const QByteArray good = encodeNotice(1024, 0, 0);
    QTest::newRow("one notice") << QList<QByteArray>{good} << 1;
    // Pieces of 5, 9 and 10 bytes: the first cut falls inside the message number, the second
    // inside the first parameter, so the receiver has to collect bytes until it has 24.
    QTest::newRow("split across writes") << QList<QByteArray>{good.left(5), good.mid(5, 9), good.mid(14)} << 1;
    // decodeNotice refuses these 48 bytes as a whole, so the receiver must cut them into notices
    // of 24 itself.
    QTest::newRow("two in one write") << QList<QByteArray>{good + good} << 2;
    QTest::newRow("another message") << QList<QByteArray>{encodeNotice(1025, 0, 0)} << 0;
    QTest::newRow("first parameter set") << QList<QByteArray>{encodeNotice(1024, 1, 0)} << 0;
    QTest::newRow("second parameter set") << QList<QByteArray>{encodeNotice(1024, 0, 1)} << 0;
    QTest::newRow("cut short") << QList<QByteArray>{good.left(20)} << 0;
    QTest::newRow("wrong magic") << QList<QByteArray>{withByte(good, 1, 'x')} << 0;
    // After a wrong magic the rest of that connection is ignored, even a good notice; a
    // well-formed notice with another message, as in the next row, doesn't have this effect.
    QTest::newRow("garbage then a notice on the same line") << QList<QByteArray>{QByteArray(24, 'z'), good} << 0;
    QTest::newRow("ignored message then a notice") << QList<QByteArray>{encodeNotice(7, 0, 0), good} << 1;
}

void TestCloseNotice::receiverCounts()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(int, expected);
    NoticeReceiver receiver(kClass, kText);
    QVERIFY(receiver.isListening());
    QSignalSpy spy(&receiver, &NoticeReceiver::wmUser);
    sendRaw(chunks);
    QCOMPARE(settle(spy), expected);
    // Whatever came before, the receiver still takes the next well-formed notice.
    postNotice(kClass, kText);
    // The spy isn't cleared in between, hence the 1 on top of the earlier count.
    QCOMPARE(settle(spy), expected + 1);
}

void TestCloseNotice::twoNoticesAreDeliveredTwice()
{
    NoticeReceiver receiver(kClass, kText);
    QSignalSpy spy(&receiver, &NoticeReceiver::wmUser);
    postNotice(kClass, kText);
    postNotice(kClass, kText);
    QCOMPARE(settle(spy), 2);
}

void TestCloseNotice::senderDoesNotWaitForTheReceiver()
{
    // The receiver's thread is busy (no event loop turns) while three notices are posted:
    // each post returns on its own and all three are there when the receiver looks.
    NoticeReceiver receiver(kClass, kText);
    QSignalSpy spy(&receiver, &NoticeReceiver::wmUser);
    for (int i = 0; i < 3; ++i)
        postNotice(kClass, kText);
    // Still zero because no events were processed since the posts; a signal here would mean that
    // posting had run the receiver.
    QCOMPARE(spy.count(), 0);
    QCOMPARE(settle(spy), 3);
}

void TestCloseNotice::noReceiverIsNoError()
{
    const QString path = noticeSocketName(kClass, kText);
    // Holds only if the receivers of earlier tests removed their socket file when destroyed.
    QVERIFY(!QFileInfo::exists(path));
    postNotice(kClass, kText);
    QVERIFY(!QFileInfo::exists(path)); // the sender leaves nothing behind either

    // A socket file nobody listens on is the same as none.
    leaveStaleSocketFile(path);
    postNotice(kClass, kText);
    // The next test binds the same path, and bind fails on a file that already exists.
    QFile::remove(path);
}

void TestCloseNotice::staleSocketFileIsRecovered()
{
    leaveStaleSocketFile(noticeSocketName(kClass, kText));
    NoticeReceiver receiver(kClass, kText);
    QVERIFY(receiver.isListening());
    QSignalSpy spy(&receiver, &NoticeReceiver::wmUser);
    postNotice(kClass, kText);
    QCOMPARE(settle(spy), 1);
}

void TestCloseNotice::liveReceiverIsNotDisplaced()
{
    NoticeReceiver first(kClass, kText);
    QSignalSpy firstSpy(&first, &NoticeReceiver::wmUser);
    {
        // Ends before the notice is posted, so the test also shows that destroying the refused
        // receiver leaves the first one's socket in place.
        NoticeReceiver second(kClass, kText);
        QVERIFY(!second.isListening());
    }
    postNotice(kClass, kText);
    QCOMPARE(settle(firstSpy), 1);
}

QTEST_GUILESS_MAIN(TestCloseNotice)
#include "tst_closenotice.moc"
