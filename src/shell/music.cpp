#include "shell/music.h"

#include "content/pagefiles.h"
#include "shell/appstate.h"
#include "platform/base/trace.h"

namespace shell {

using platform::MediaMode;

BackgroundMusic::BackgroundMusic(platform::MediaDevice *device, QObject *parent) : QObject(parent), m_player(device)
{
    connect(&m_player, &platform::MediaPlayer::notify, this, &BackgroundMusic::notify);
}

// Every play of the music also asks to hear of the next command, so that the stop or pause
// that interrupts it raises the notify event as well.
void BackgroundMusic::playAndWatch()
{
    m_player.play();
    m_player.requestNotify();
    platform::trace(QStringLiteral("music"), QStringLiteral("play"));
}

void BackgroundMusic::start()
{
    if (!appState().WaveAudioAvailable)
        return;
    m_player.setFileName(disc().path(content::titleMusic()));
    m_player.open(); // a freshly opened clip stands at its start
    playAndWatch();
}

void BackgroundMusic::WPlayerNotify()
{
    if (appState().VideoPlaying)
        return;
    // A finished clip stands at its end; playing it again starts from the beginning.
    if (m_player.mode() == MediaMode::Stopped)
        playAndWatch();
}

void BackgroundMusic::ToggleMusic()
{
    AppState &s = appState();
    if (!s.WaveAudioAvailable)
        return;
    if (m_player.mode() == MediaMode::Playing) {
        m_player.pause();
        platform::trace(QStringLiteral("music"), QStringLiteral("pause"));
        s.MusicPaused = true;
        return;
    }
    playAndWatch(); // "No MCI device open" when the music file never opened
    s.MusicPaused = false;
}

void BackgroundMusic::WMUser()
{
    AppState &s = appState();
    s.VideoPlaying = false;
    if (s.MusicPaused)
        return;
    if (m_player.isOpen())
        playAndWatch();
}

void BackgroundMusic::stopForVideo()
{
    if (!appState().MusicPaused && m_player.isOpen()) {
        m_player.stop();
        platform::trace(QStringLiteral("music"), QStringLiteral("stop"));
    }
}

void BackgroundMusic::FormClose()
{
    if (appState().FontCheckFailed)
        return;
    if (m_player.isOpen()) {
        m_player.stop();
        m_player.close();
    }
}

void BackgroundMusic::restart()
{
    if (m_player.isOpen()) {
        m_player.stop();
        m_player.close();
    }
    start();
}

} // namespace shell
