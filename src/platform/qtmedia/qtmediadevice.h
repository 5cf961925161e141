#pragma once
// The real media device: QMediaPlayer with an audio output and, for clips, a video widget that
// fills the display widget or the destination rectangle in it (the picture scaled to fill it).
// With KT_FRAME_TRACE=N in the environment it writes "frames shown: <count>" to stderr every N
// frames that reach the video widget, so that a test of the real program can see the clip
// arrive (a native video window cannot be grabbed like other widgets).
#include "platform/services/mediaplayer.h"

#include <QPointer>
#include <QVideoWidget>

class QMediaPlayer;
class QAudioOutput;

namespace platform {

class QtMediaDevice final : public MediaDevice {
    Q_OBJECT
public:
    explicit QtMediaDevice(QObject *parent = nullptr);
    ~QtMediaDevice() override;

    bool open(const QString &file, QString *errorText) override;
    void close() override;
    void play() override;
    void pause() override;
    void stop() override;
    qint64 position() const override;
    void setPosition(qint64 ms) override;
    qint64 duration() const override;
    bool isPlaying() const override;
    bool isPaused() const override;
    bool hasVideo() const override;
    void setVideoOutput(QWidget *display) override;
    void setDisplayRect(const QRect &rect) override;

    QMediaPlayer *player() const { return m_player; }
    QVideoWidget *videoWidget() const { return m_video; }

    static bool hasAudioOutput();
    static bool canDecodeAvi();

private:
    void leaveEnd();

    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_audio = nullptr;
    QPointer<QVideoWidget> m_video;
    qint64 m_pendingPosition = -1;
    bool m_ended = false;
    qint64 m_framesShown = 0;
    int m_frameTraceEvery = 0; // KT_FRAME_TRACE=N: a line on stderr every N frames shown
};

} // namespace platform
