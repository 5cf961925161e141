#include "platform/services/mediaplayer.h"

#include "platform/base/failure.h"
#include "platform/services/qtmediadevice.h"

#include <QDir>
#include <QLibraryInfo>
#include <QMetaObject>

namespace platform {

namespace {
const QString kNoDevice = QStringLiteral("No MCI device open");
}

// The player keeps its own mode and position: the back end rewinds on stop and reports
// "stopped" before the end of the clip, neither of which the music loop may see.
MediaPlayer::MediaPlayer(MediaDevice *device, QObject *parent)
    : QObject(parent), m_device(device ? device : new QtMediaDevice)
{
    m_device->setParent(nullptr);
    connect(m_device.get(), &MediaDevice::endOfMedia, this, [this] {
        // An end reported after a stop or pause was overtaken by that command: the position
        // the command kept stands.
        if (!m_open || m_stopped || m_paused)
            return;
        m_keptPosition = m_device->duration();
        m_stopped = true;
        m_paused = false;
        m_atEnd = true;
        finishPlay();
    });
    connect(m_device.get(), &MediaDevice::failed, this, [this](const QString &text) { m_lastError = text; });
}

MediaPlayer::~MediaPlayer()
{
    if (m_open)
        m_device->close();
}

void MediaPlayer::requireOpen() const
{
    if (!m_open)
        throw Failure(kNoDevice);
}

// Notifications arrive like window messages: after the command that caused them returned.
void MediaPlayer::postNotify()
{
    QMetaObject::invokeMethod(this, &MediaPlayer::notify, Qt::QueuedConnection);
}

void MediaPlayer::finishPlay()
{
    if (m_playNotify) {
        m_playNotify = false;
        postNotify();
    }
}

void MediaPlayer::commandDone()
{
    if (m_notifyNext) {
        m_notifyNext = false;
        postNotify();
    }
}

void MediaPlayer::open()
{
    if (m_open)
        close();
    // The video output is in place before the clip is opened: given to a pipeline that has
    // already set itself up, it sometimes fails to agree a picture format, and the clip then
    // never reaches its end.
    if (m_display) {
        m_device->setVideoOutput(m_display);
        if (m_displayRect.isValid())
            m_device->setDisplayRect(m_displayRect);
    }
    QString errorText;
    if (!m_device->open(m_fileName, &errorText)) {
        if (m_display)
            m_device->setVideoOutput(nullptr);   // a clip that did not open leaves the display empty
        throw Failure(errorText);
    }
    m_open = true;
    m_stopped = true;
    m_paused = false;
    m_atEnd = false;
    m_keptPosition = 0;
}

void MediaPlayer::play()
{
    requireOpen();
    finishPlay();   // a play already under way is superseded
    if (m_atEnd)
        m_keptPosition = 0;
    if (m_stopped || m_atEnd)
        m_device->setPosition(m_keptPosition);
    m_atEnd = false;
    m_stopped = false;
    m_paused = false;
    m_device->play();
    // A requested notification is this play's own: it comes when the play ends or is
    // interrupted, not at once.
    m_playNotify = true;
    m_notifyNext = false;
}

void MediaPlayer::pause()
{
    requireOpen();
    if (!m_stopped && !m_paused) {
        m_device->pause();
        m_keptPosition = m_device->position();
        m_paused = true;
        finishPlay();
    }
    commandDone();
}

void MediaPlayer::stop()
{
    requireOpen();
    if (!m_stopped) {
        m_keptPosition = m_device->position();
        m_device->stop();
        m_stopped = true;
        m_paused = false;
        finishPlay();
    }
    commandDone();
}

void MediaPlayer::seekToStart()
{
    requireOpen();
    if (!m_stopped) {
        m_device->stop();
        finishPlay();
    }
    m_stopped = true;
    m_paused = false;
    m_atEnd = false;
    m_keptPosition = 0;
    m_device->setPosition(0);
}

void MediaPlayer::close()
{
    if (!m_open)
        throw Failure(kNoDevice);
    m_playNotify = false;
    m_notifyNext = false;
    m_device->close();
    m_open = false;
    m_stopped = true;
    m_paused = false;
}

MediaMode MediaPlayer::mode() const
{
    if (!m_open)
        return MediaMode::NotReady;
    if (m_paused)
        return MediaMode::Paused;
    return m_stopped ? MediaMode::Stopped : MediaMode::Playing;
}

void MediaPlayer::setDisplay(QWidget *widget)
{
    m_display = widget;
    if (m_open && widget)
        m_device->setVideoOutput(widget);
}

void MediaPlayer::setDisplayRect(const QRect &rect)
{
    m_displayRect = rect;
    if (m_open && m_display)
        m_device->setDisplayRect(rect);
}

qint64 MediaPlayer::position() const
{
    if (!m_open)
        return 0;
    return (m_stopped || m_paused) ? m_keptPosition : m_device->position();
}

static bool mediaBackendPresent()
{
    // Qt aborts the program when no media back end can be loaded: look before touching it.
    const QDir plugins(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/multimedia"));
    return !plugins.entryList({QStringLiteral("*.so")}, QDir::Files).isEmpty();
}

bool MediaPlayer::waveAudioAvailable()
{
    return mediaBackendPresent() && QtMediaDevice::hasAudioOutput();
}

bool MediaPlayer::aviVideoAvailable()
{
    return mediaBackendPresent() && QtMediaDevice::canDecodeAvi();
}

} // namespace platform
