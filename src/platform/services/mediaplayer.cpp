#include "platform/services/mediaplayer.h"

#include "platform/base/failure.h"
#include "platform/services/mediabackend.h"

#include <QMetaObject>
#include <QWidget>

namespace platform {

namespace {
const QString kNoDevice = QStringLiteral("No MCI device open");

// The device of a program whose media back end cannot be loaded: every clip fails to open,
// with the reason, as a clip the back end cannot play does.
class UnavailableDevice final : public MediaDevice {
public:
    explicit UnavailableDevice(QString reason) : m_reason(std::move(reason)) {}
    bool open(const QString &, QString *errorText) override
    {
        *errorText = m_reason;
        return false;
    }
    void close() override {}
    void play() override {}
    void pause() override {}
    void stop() override {}
    qint64 position() const override { return 0; }
    void setPosition(qint64) override {}
    qint64 duration() const override { return 0; }
    bool isPlaying() const override { return false; }
    bool isPaused() const override { return false; }

private:
    QString m_reason;
};
} // namespace

// The player keeps its own mode and position: the back end rewinds on stop and reports
// "stopped" before the end of the clip, neither of which the music loop may see.
MediaPlayer::MediaPlayer(MediaDevice *device, QObject *parent) : QObject(parent)
{
    if (device)
        attach(device);
}

// The real device is made on first use: creating it loads the media back end, and with it
// Qt Multimedia's, the slowest step of the program's start.
MediaDevice *MediaPlayer::device()
{
    if (!m_device) {
        QString error;
        const MediaBackend *backend = mediaBackend(&error);
        attach(backend ? backend->createDevice() : new UnavailableDevice(error));
    }
    return m_device.get();
}

void MediaPlayer::attach(MediaDevice *device)
{
    device->setParent(nullptr);
    m_device.reset(device);
    connect(device, &MediaDevice::endOfMedia, this, [this] {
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
    connect(device, &MediaDevice::failed, this, [this](const QString &text) { m_lastError = text; });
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
void MediaPlayer::postNotify() { QMetaObject::invokeMethod(this, &MediaPlayer::notify, Qt::QueuedConnection); }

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
    MediaDevice *d = device();
    if (m_display) {
        d->setVideoOutput(m_display);
        if (m_displayRect.isValid())
            d->setDisplayRect(m_displayRect);
    }
    QString errorText;
    if (!d->open(m_fileName, &errorText)) {
        if (m_display)
            d->setVideoOutput(nullptr); // a clip that did not open leaves the display empty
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
    finishPlay(); // a play already under way is superseded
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

bool MediaPlayer::waveAudioAvailable()
{
    const MediaBackend *backend = probedMediaBackend();
    return backend && backend->hasAudioOutput();
}

bool MediaPlayer::aviVideoAvailable()
{
    const MediaBackend *backend = probedMediaBackend();
    return backend && backend->canDecodeAvi();
}

} // namespace platform
