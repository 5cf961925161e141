#pragma once
// The media device of the Windows programs: the system's Media Control Interface (winmm), which
// every Windows has, with the wave audio device for the music and the AVI device, which draws
// the clip into a child window of the display widget, for the video. Play notices arrive as
// MM_MCINOTIFY messages to a message-only window of the device's own, which Qt's event loop
// dispatches.
#include "platform/services/mediaplayer.h"

#include <QPointer>

namespace platform {

class MciMediaDevice final : public MediaDevice {
    Q_OBJECT
public:
    explicit MciMediaDevice(QObject *parent = nullptr);
    ~MciMediaDevice() override;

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

    static bool hasAudioOutput();
    static bool canDecodeAvi();

    // A play notice for the device (from the message window).
    void notified(unsigned flags, unsigned deviceId);

private:
    // Sends "VERB <alias> REST"; the reply in *reply. False, with the error text emitted as
    // failed() unless told otherwise, when MCI refuses.
    bool send(const QString &verb, const QString &rest = {}, QString *reply = nullptr, bool report = true) const;
    QString status(const QString &item) const;
    void placeWindow();

    void *m_window = nullptr; // the message-only window (HWND)
    QString m_alias;
    unsigned m_deviceId = 0;
    bool m_open = false;
    bool m_video = false;
    bool m_childWindow = false; // drawn in a child window of its own, made at open
    QPointer<QWidget> m_display;
    QRect m_displayRect;
};

} // namespace platform
