/*
 * Holds the one AppState and the callbacks through which pages reach the menus and the music. The
 * install functions store a callback and the operations call it; while none is installed, they do
 * nothing.
 */
#include "shell/appstate.h"

#include "platform/base/contentfile.h"
#include "platform/base/contentpath.h"

#include <utility>

namespace shell {

namespace {
AppState g_state;
std::function<void(const QString &)> g_switchers[2];
std::function<void()> g_toggleMusic;
std::function<void()> g_stopMusicForVideo;
} // namespace

AppState &appState() { return g_state; }

void resetAppState() { g_state = AppState(); }

// Built from AppDir at each call, so it follows a change of the folder.
content::Disc disc() { return content::Disc(g_state.AppDir); }

void setActivePage(Lang lang, const QString &pageName)
{
    // Must choose the slot as installPageSwitcher() does: 0 for Russian, 1 otherwise.
    auto &switcher = g_switchers[lang == Lang::Rus ? 0 : 1];
    if (switcher)
        switcher(pageName);
}

void toggleMusic()
{
    if (g_toggleMusic)
        g_toggleMusic();
}

void stopMusicForVideo()
{
    if (g_stopMusicForVideo)
        g_stopMusicForVideo();
}

std::function<void(const QString &)> installPageSwitcher(Lang lang, std::function<void(const QString &)> switcher)
{
    return std::exchange(g_switchers[lang == Lang::Rus ? 0 : 1], std::move(switcher));
}

void installMusicOperations(std::function<void()> toggle, std::function<void()> stopForVideo)
{
    g_toggleMusic = std::move(toggle);
    g_stopMusicForVideo = std::move(stopForVideo);
}

} // namespace shell
