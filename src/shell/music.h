#pragma once
// The title window's background music: the looping clip, the sound key's toggle, the stop for
// the video and the resumption on the video player's close notice. It reads and writes the
// flags of the application state; commands throw platform::Failure, which the title window's
// guard reports.
#include "platform/services/mediaplayer.h"

#include <QObject>

namespace shell {

class BackgroundMusic : public QObject {
    Q_OBJECT
public:
    // Takes ownership of the device; nullptr gives the real one.
    explicit BackgroundMusic(platform::MediaDevice *device = nullptr, QObject *parent = nullptr);

    platform::MediaPlayer &WPlayer() { return m_player; }

    // Show step 4: with a wave audio device, opens "\Sounds\Cat.wav" and plays it from the start.
    void start();
    void WPlayerNotify();
    void ToggleMusic();
    void WMUser();
    // The venue page's video key: stops the music (position kept) unless the visitor paused it.
    void stopForVideo();
    void FormClose();
    // The music as at start-up: closed, then started again from its beginning.
    void restart();

signals:
    // The player's notify event, for the window to run WPlayerNotify inside its guard.
    void notify();

private:
    void playAndWatch();
    platform::MediaPlayer m_player;
};

} // namespace shell
