/*
 * Plays one clip at a time through a QMediaPlayer and makes its asynchronous behaviour usable by
 * plain calls. Opening blocks until the file is read or refused, and a seek made while stopped is
 * held until playback starts. Two values carry this: the pending position, where -1 means none,
 * and the ended mark, set when the clip runs out. Play and seek both check that mark first and
 * reload the clip if it is set; closing resets both values.
 */
#include "platform/qtmedia/qtmediadevice.h"

#include "platform/qtmedia/msvideo1element.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

#include <cstdio>

namespace platform {

namespace {
constexpr int kOpenTimeoutMs = 10000;
}

QtMediaDevice::QtMediaDevice(QObject *parent)
    : MediaDevice(parent), m_player(new QMediaPlayer(this)), m_audio(new QAudioOutput(this))
{
    m_player->setAudioOutput(m_audio);
    // Unset or not a number gives 0, which leaves the frame count off.
    m_frameTraceEvery = qEnvironmentVariableIntValue("KT_FRAME_TRACE");
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia) {
            m_ended = true;
            emit endOfMedia();
        }
    });
    connect(m_player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString &text) { emit failed(text); });
    // A seek asked for while stopped is applied once the back end can seek.
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
        if (state == QMediaPlayer::PlayingState && m_pendingPosition >= 0) {
            m_player->setPosition(m_pendingPosition);
            // Cleared once used, or resuming after a pause would jump back to it.
            m_pendingPosition = -1;
        }
    });
}

QtMediaDevice::~QtMediaDevice() = default;

bool QtMediaDevice::open(const QString &file, QString *errorText)
{
    if (!QFileInfo(file).isFile()) {
        *errorText = QStringLiteral("Cannot find the specified file. Make sure the path and filename are correct.");
        return false;
    }
    m_player->setSource(QUrl::fromLocalFile(file));
    // Opening waits for completion: the back end has read the header or refused the file.
    QEventLoop wait;
    QTimer timeout;
    timeout.setSingleShot(true);
    connect(&timeout, &QTimer::timeout, &wait, &QEventLoop::quit);
    // The loop is the context object of this connection, so the connection ends with it on return.
    connect(m_player, &QMediaPlayer::mediaStatusChanged, &wait, [&wait](QMediaPlayer::MediaStatus status) {
        if (status != QMediaPlayer::LoadingMedia)
            wait.quit();
    });
    connect(m_player, &QMediaPlayer::errorOccurred, &wait, &QEventLoop::quit);
    // The player may have settled inside setSource; no further signal would then come, and the
    // loop would sit until the timeout.
    if (m_player->mediaStatus() == QMediaPlayer::LoadingMedia) {
        timeout.start(kOpenTimeoutMs);
        // Clicks and keys stay queued until the file is open, but timers and other events run, so
        // other code can be entered during this call.
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // A status still at loading means the time ran out, which counts as a refusal.
    const auto status = m_player->mediaStatus();
    if (m_player->error() != QMediaPlayer::NoError || status == QMediaPlayer::InvalidMedia
        || status == QMediaPlayer::NoMedia || status == QMediaPlayer::LoadingMedia) {
        *errorText = m_player->errorString().isEmpty()
                         ? QStringLiteral("The specified file cannot be played on the specified MCI device. "
                                          "The file may be corrupt, not in the correct format, or no file "
                                          "handler available for this format.")
                         : m_player->errorString();
        // A refused file must not stay behind as the source of a later play.
        m_player->setSource(QUrl());
        return false;
    }
    return true;
}

void QtMediaDevice::close()
{
    m_player->stop();
    m_player->setSource(QUrl());
    m_pendingPosition = -1;
    m_ended = false;
}

void QtMediaDevice::play()
{
    // A clip that had ended is loaded afresh and so starts from its beginning.
    leaveEnd();
    m_player->play();
}

// After the end of a clip the GStreamer back end reports playing but stays silent, from any
// position; giving it the clip again resets its pipeline, and the replay is heard.
void QtMediaDevice::leaveEnd()
{
    if (!m_ended)
        return;
    m_ended = false;
    const QUrl source = m_player->source();
    m_player->stop();
    // The empty source in between makes the next call a real change of source, though the address
    // is the same.
    m_player->setSource(QUrl());
    m_player->setSource(source);
}

void QtMediaDevice::pause() { m_player->pause(); }

void QtMediaDevice::stop() { m_player->stop(); }

// A held seek is reported as if done: after setPosition(5000) while stopped, this gives 5000
// before playback starts.
qint64 QtMediaDevice::position() const { return m_pendingPosition >= 0 ? m_pendingPosition : m_player->position(); }

void QtMediaDevice::setPosition(qint64 ms)
{
    leaveEnd();
    // The reload of an ended clip leaves the player stopped, so a seek after the end is held too.
    // Position 0 needs no holding and goes straight through, which also drops an earlier held
    // seek.
    if (m_player->playbackState() == QMediaPlayer::StoppedState && ms > 0)
        m_pendingPosition = ms;
    else {
        m_pendingPosition = -1;
        m_player->setPosition(ms);
    }
}

qint64 QtMediaDevice::duration() const { return m_player->duration(); }

bool QtMediaDevice::isPlaying() const { return m_player->playbackState() == QMediaPlayer::PlayingState; }

bool QtMediaDevice::isPaused() const { return m_player->playbackState() == QMediaPlayer::PausedState; }

bool QtMediaDevice::hasVideo() const { return m_player->hasVideo(); }

// Null takes the picture away but keeps the video widget, hidden, for the next call. The widget is
// made on first need as a child of the display and is destroyed with it.
void QtMediaDevice::setVideoOutput(QWidget *display)
{
    if (!display) {
        if (m_video)
            m_video->hide();
        m_player->setVideoOutput(nullptr);
        return;
    }
    if (!m_video) {
        m_video = new QVideoWidget(display);
        // The picture fills the rectangle it is given, even when that changes its proportions.
        m_video->setAspectRatioMode(Qt::IgnoreAspectRatio);
        m_video->setGeometry(display->rect());
        if (m_frameTraceEvery > 0)
            connect(m_video->videoSink(), &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
                // With KT_FRAME_TRACE at 25, a line appears at frames 25, 50, 75 and so on;
                // closing a clip does not restart the count.
                if (frame.isValid() && ++m_framesShown % m_frameTraceEvery == 0)
                    fprintf(stderr, "frames shown: %lld\n", static_cast<long long>(m_framesShown));
            });
    }
    m_video->show();
    m_player->setVideoOutput(m_video.data());
}

void QtMediaDevice::setDisplayRect(const QRect &rect)
{
    // Without a video widget the rectangle is dropped, not remembered, so setVideoOutput has to
    // come first.
    if (m_video)
        m_video->setGeometry(rect);
}

bool QtMediaDevice::hasAudioOutput() { return !QMediaDevices::audioOutputs().isEmpty(); }

bool QtMediaDevice::canDecodeAvi() { return gstreamerPlaysDiscClips(); }

} // namespace platform
