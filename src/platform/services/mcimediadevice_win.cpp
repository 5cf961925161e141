/*
 * Drives one clip at a time by sending text commands to MCI under an alias that belongs to the
 * object. A successful open() records the device number, whether the clip has pictures and whether
 * it draws in a child window; close() resets all three. Position, length and mode are asked of MCI
 * at each call, not cached. The end of a play comes back as a window message, which notified()
 * filters and turns into endOfMedia(). The display and its rectangle are kept in the object, so
 * they can be set before a clip is opened as well as during it.
 */
#include "platform/services/mcimediadevice_win.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <windows.h>
#include <mmsystem.h>

namespace platform {

namespace {

constexpr wchar_t kWindowClass[] = L"KtMciNotice";
constexpr int kReplySize = 256;

LRESULT CALLBACK noticeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == MM_MCINOTIFY) {
        // The slot is zero until makeNoticeWindow() stores the device in it, so a notice without a
        // device is swallowed.
        if (auto *device = reinterpret_cast<MciMediaDevice *>(GetWindowLongPtrW(window, GWLP_USERDATA)))
            device->notified(unsigned(wParam), unsigned(lParam));
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND makeNoticeWindow(MciMediaDevice *device)
{
    // The static registers the class once per process, since registering the same name again would
    // fail. A failed registration is remembered too, and each later call then returns null.
    static const ATOM windowClass = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = noticeWindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kWindowClass;
        return RegisterClassW(&wc);
    }();
    if (!windowClass)
        return nullptr;
    HWND window =
        CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window)
        SetWindowLongPtrW(window, GWLP_USERDATA, LONG_PTR(device));
    return window;
}

QString errorText(MCIERROR error)
{
    wchar_t text[kReplySize] = {};
    if (!mciGetErrorStringW(error, text, kReplySize))
        return QStringLiteral("MCI error %1").arg(error);
    return QString::fromWCharArray(text);
}

// Sends a command string; the device's reply in *reply.
MCIERROR sendString(const QString &command, QString *reply, HWND callback)
{
    wchar_t buffer[kReplySize] = {};
    // The cast holds because wchar_t is 16 bits wide on Windows and utf16() ends its text with a
    // zero. The callback window is used only by commands that carry "notify".
    const MCIERROR error =
        mciSendStringW(reinterpret_cast<const wchar_t *>(command.utf16()), buffer, kReplySize, callback);
    if (reply)
        *reply = QString::fromWCharArray(buffer);
    return error;
}

// Players and probes draw from the same counter, so their aliases differ: a first player is "kt1",
// a probe after it "ktprobe2".
int nextAliasNumber()
{
    static int number = 0;
    return ++number;
}

} // namespace

MciMediaDevice::MciMediaDevice(QObject *parent)
    : MediaDevice(parent), m_alias(QStringLiteral("kt%1").arg(nextAliasNumber()))
{
    m_window = makeNoticeWindow(this);
}

MciMediaDevice::~MciMediaDevice()
{
    // The clip is closed while the notice window still exists, because close() passes that window
    // along with its command.
    close();
    if (m_window)
        DestroyWindow(HWND(m_window));
}

bool MciMediaDevice::send(const QString &verb, const QString &rest, QString *reply, bool report) const
{
    // With alias "kt1", verb "seek" and rest "to 1500" give "seek kt1 to 1500"; an empty rest adds
    // no trailing space.
    const QString command = verb + QLatin1Char(' ') + m_alias + (rest.isEmpty() ? QString() : QLatin1Char(' ') + rest);
    const MCIERROR error = sendString(command, reply, HWND(m_window));
    // The cast is needed because the const queries also go through here, while emitting a signal
    // is not const.
    if (error && report)
        emit const_cast<MciMediaDevice *>(this)->failed(errorText(error));
    return error == 0;
}

QString MciMediaDevice::status(const QString &item) const
{
    QString reply;
    // A closed or refusing device gives an empty reply without failed(). Callers then read a
    // position or length of 0 and a mode that is neither playing nor paused.
    return m_open && send(QStringLiteral("status"), item, &reply, false) ? reply : QString();
}

bool MciMediaDevice::open(const QString &file, QString *errorText)
{
    // The alias is reused for each clip, and MCI refuses one that is still in use. The earlier
    // clip is therefore gone even if the new file fails to open.
    close();
    const QFileInfo info(file);
    if (!info.isFile()) {
        *errorText = platform::errorText(MCIERR_FILE_NOT_FOUND);
        return false;
    }
    // The device is chosen by the file's extension, as the system's MCI table says; a clip is
    // drawn in a child window of the display, made when the clip is opened.
    QString command =
        QStringLiteral("open \"%1\" alias %2").arg(QDir::toNativeSeparators(info.absoluteFilePath()), m_alias);
    // The child window can only be made if the display was set before open(). The suffix is
    // compared without case, so "INTRO.AVI" counts as well.
    if (m_display && info.suffix().compare(QLatin1String("avi"), Qt::CaseInsensitive) == 0)
        command += QStringLiteral(" type avivideo style child parent %1").arg(quintptr(m_display->winId()));
    QString reply;
    const MCIERROR error = sendString(command, &reply, HWND(m_window));
    if (error) {
        *errorText = platform::errorText(error);
        return false;
    }
    // MCI answers an open with the device number, the same one its notices carry, so notified()
    // can compare them.
    m_deviceId = reply.toUInt();
    m_open = true;
    m_childWindow = command.contains(QLatin1String(" style child"));
    // From here on, seek targets, positions and lengths are in milliseconds, as the MediaDevice
    // interface counts them.
    send(QStringLiteral("set"), QStringLiteral("time format milliseconds"));
    QString hasVideo;
    // A refusal counts as no video and is not reported, so a sound file still opens normally.
    m_video = send(QStringLiteral("capability"), QStringLiteral("has video"), &hasVideo, false)
              && hasVideo == QLatin1String("true");
    if (m_video)
        placeWindow();
    return true;
}

void MciMediaDevice::close()
{
    if (!m_open)
        return;
    send(QStringLiteral("close"), {}, nullptr, false);
    m_open = false;
    m_video = false;
    m_childWindow = false;
    m_deviceId = 0;
}

void MciMediaDevice::play()
{
    // The command returns at once; "notify" asks MCI to post MM_MCINOTIFY to the notice window
    // when the play finishes.
    if (m_open)
        send(QStringLiteral("play"), QStringLiteral("notify"));
}

void MciMediaDevice::pause()
{
    if (m_open)
        send(QStringLiteral("pause"));
}

void MciMediaDevice::stop()
{
    if (m_open)
        send(QStringLiteral("stop"));
}

qint64 MciMediaDevice::position() const { return status(QStringLiteral("position")).toLongLong(); }

void MciMediaDevice::setPosition(qint64 ms)
{
    // MCI's seek leaves the device stopped at the new place, so a play() has to follow for the
    // clip to go on.
    if (m_open)
        send(QStringLiteral("seek"), QStringLiteral("to %1").arg(ms));
}

qint64 MciMediaDevice::duration() const { return status(QStringLiteral("length")).toLongLong(); }

bool MciMediaDevice::isPlaying() const { return status(QStringLiteral("mode")) == QLatin1String("playing"); }

bool MciMediaDevice::isPaused() const { return status(QStringLiteral("mode")) == QLatin1String("paused"); }

bool MciMediaDevice::hasVideo() const { return m_video; }

void MciMediaDevice::setVideoOutput(QWidget *display)
{
    // Kept even with no clip open, because the next open() reads it to choose the child window and
    // to place the picture.
    m_display = display;
    if (!m_open || !m_video)
        return;
    if (!display) {
        send(QStringLiteral("window"), QStringLiteral("state hide"), nullptr, false);
        return;
    }
    // A clip opened without a display draws into the display window itself from now on.
    if (!m_childWindow)
        send(QStringLiteral("window"), QStringLiteral("handle %1").arg(quintptr(display->winId())));
    placeWindow();
}

void MciMediaDevice::setDisplayRect(const QRect &rect)
{
    m_displayRect = rect;
    if (m_open && m_video)
        placeWindow();
}

// The clip fills the destination rectangle (the whole display until one is set), scaled: its
// child window covers the rectangle, or, drawn into the display itself, the picture does.
void MciMediaDevice::placeWindow()
{
    if (!m_display)
        return;
    const QRect r = m_displayRect.isValid() ? m_displayRect : m_display->rect();
    const qreal scale = m_display->devicePixelRatioF();
    const auto rectText = [](int x, int y, int w, int h) {
        return QStringLiteral("at %1 %2 %3 %4").arg(x).arg(y).arg(w).arg(h);
    };
    // Qt counts in device-independent units and MCI in pixels. At a ratio of 1.5, a rectangle at
    // 10,20 of 320 by 240 becomes 15,30 and 480 by 360.
    const int x = qRound(r.x() * scale), y = qRound(r.y() * scale);
    const int w = qRound(r.width() * scale), h = qRound(r.height() * scale);
    if (m_childWindow) {
        // The child window is placed in the display's coordinates, but the picture inside it in
        // the child's own, hence the 0,0 of the second command.
        send(QStringLiteral("put"), QStringLiteral("window ") + rectText(x, y, w, h), nullptr, false);
        send(QStringLiteral("put"), QStringLiteral("destination ") + rectText(0, 0, w, h), nullptr, false);
    } else {
        send(QStringLiteral("put"), QStringLiteral("destination ") + rectText(x, y, w, h), nullptr, false);
    }
    // Also undoes the "state hide" sent when the display was taken away.
    send(QStringLiteral("window"), QStringLiteral("state show"), nullptr, false);
}

// Only a play that ran to its end is the end of the clip; a play that a pause, stop or seek
// cut short reports itself aborted or superseded.
void MciMediaDevice::notified(unsigned flags, unsigned deviceId)
{
    if (m_open && deviceId == m_deviceId && (flags & MCI_NOTIFY_SUCCESSFUL))
        emit endOfMedia();
}

bool MciMediaDevice::hasAudioOutput() { return waveOutGetNumDevs() > 0; }

// The AVI device is installed and can play: what the old device probe asked of MCI.
bool MciMediaDevice::canDecodeAvi()
{
    const QString alias = QStringLiteral("ktprobe%1").arg(nextAliasNumber());
    if (sendString(QStringLiteral("open avivideo alias ") + alias, nullptr, nullptr))
        return false;
    QString canPlay;
    // The reply is left unchecked because a refused question leaves canPlay empty, which reads as
    // no. The close below runs either way, so the probe's device does not stay open.
    sendString(QStringLiteral("capability %1 can play").arg(alias), &canPlay, nullptr);
    sendString(QStringLiteral("close ") + alias, nullptr, nullptr);
    return canPlay == QLatin1String("true");
}

} // namespace platform
