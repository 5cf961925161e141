#pragma once
// The media player the music and the video player use, with the command semantics the pages
// rely on (those of the old multimedia command interface), over a replaceable device:
//   open(file)  - opens the file; throws Failure with the media system's error text
//   play()      - plays from the current position; at the end of the clip it first seeks to
//                 the start; raises notify() when the play ends or is interrupted
//   pause()     - position kept;  stop() - position kept (unlike QMediaPlayer::stop)
//   seekToStart(), close(), mode()
//   requestNotify() - the next command (play, pause, stop) also raises notify() when it
//                 completes; a play completes when it ends or is interrupted, so a request
//                 made before a play is that play's own notification, raised once
//   setDisplayRect() - where in the display widget the picture is drawn, scaled to fill it
// Commands on a player that is not open throw Failure("No MCI device open"), except mode(),
// which reports NotReady. A failing command during play, pause, stop or mode reports nothing;
// the player keeps the error code (lastError()).
#include <QObject>
#include <QRect>
#include <QString>
#include <memory>

class QWidget;

namespace platform {

enum class MediaMode { NotReady, Stopped, Playing, Recording, Seeking, Paused, Open };

// What the player drives: QMediaPlayer in the programs, a scripted device in tests.
class MediaDevice : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool open(const QString &file, QString *errorText) = 0;
    virtual void close() = 0;
    virtual void play() = 0; // from the current position
    virtual void pause() = 0;
    virtual void stop() = 0; // may rewind; the player keeps the position itself
    virtual qint64 position() const = 0;
    virtual void setPosition(qint64 ms) = 0;
    virtual qint64 duration() const = 0;
    virtual bool isPlaying() const = 0;
    virtual bool isPaused() const = 0;
    virtual bool hasVideo() const { return false; }
    // The widget the pictures go to; none takes the picture off the display it had.
    virtual void setVideoOutput(QWidget *) {}
    // The destination rectangle inside the display widget (the whole widget until set).
    virtual void setDisplayRect(const QRect &) {}
signals:
    void endOfMedia(); // the clip reached its end
    void failed(const QString &errorText);
};

class MediaPlayer : public QObject {
    Q_OBJECT
public:
    // Takes ownership of the device; nullptr gives the real Qt Multimedia device, made when the
    // player first opens a clip, so that a player that never plays loads no media back end.
    explicit MediaPlayer(MediaDevice *device = nullptr, QObject *parent = nullptr);
    ~MediaPlayer() override;

    void setFileName(const QString &file) { m_fileName = file; }
    QString fileName() const { return m_fileName; }
    void open();
    void play();
    void pause();
    void stop();
    void seekToStart();
    void close();
    MediaMode mode() const;
    bool isOpen() const { return m_open; }
    void requestNotify() { m_notifyNext = true; }
    // Video: the widget the clip is drawn into, scaled to fill it.
    void setDisplay(QWidget *widget);
    void setDisplayRect(const QRect &rect);
    qint64 position() const;
    QString lastError() const { return m_lastError; }
    MediaDevice *device();

    // Whether a wave audio output exists / AVI video can be decoded (the device probe).
    static bool waveAudioAvailable();
    static bool aviVideoAvailable();

signals:
    // A play ended or was interrupted, or a requested pause/stop completed. Always delivered
    // through the event loop, after the command that caused it has returned.
    void notify();

private:
    void requireOpen() const;
    void postNotify();
    void finishPlay();
    void commandDone();
    void attach(MediaDevice *device);

    std::unique_ptr<MediaDevice> m_device;
    QWidget *m_display = nullptr;
    QRect m_displayRect;
    QString m_fileName;
    QString m_lastError;
    bool m_open = false;
    bool m_notifyNext = false;
    bool m_playNotify = false;
    bool m_stopped = true;
    bool m_paused = false;
    bool m_atEnd = false;
    qint64 m_keptPosition = 0;
};

} // namespace platform
