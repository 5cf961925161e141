#pragma once
// The catalogue's process-wide state and the few operations by which the subsystems reach
// one another: page switching in a language's menu, and the title window's music.
// Everything here is touched only on the user-interface thread.
#include "content/disc.h"
#include "content/pagefiles.h"

#include <QString>
#include <functional>

namespace shell {

enum class Lang { Rus, Eng };

// The language of a page as the tables of the files the pages open name it (pagefiles.h).
inline content::Lang contentLang(Lang lang) { return lang == Lang::Rus ? content::Lang::Rus : content::Lang::Eng; }

struct AppState {
    QString AppDir;          // set once while the title window is created
    QString ImageShowerFile; // pavilion picture the viewer shows next
    bool WaveAudioAvailable = false;
    bool AviVideoAvailable = false;
    bool VideoPlaying = false;
    bool MusicPaused = false;
    bool FontCheckFailed = false;
    QString SaveFolder; // folder of the file saved last in this run, on any page
    // An exhibition stand's kiosk mode: the visitor saves nowhere and takes addresses away as
    // codes, since neither the stand's files nor its programs are for a visitor to reach.
    bool KioskMode = false;
};

AppState &appState();

// The software maker's mail address (maker and presentations pages), without "mailto:".
inline QString makerMailAddress() { return QStringLiteral("info@morvi-soft.example"); }
void resetAppState(); // back to the zeroed start state (tests)

// The content folder AppDir names: the pages' one way to its files.
content::Disc disc();

// Page switching: makes the page of the page table ("abcPage1", "pagCatalogueEng", ...) the
// active page of the language's menu frame. Returns when the change is complete.
void setActivePage(Lang lang, const QString &pageName);

// The title window's music operations used by the menus and the venue page.
void toggleMusic();       // the menus' sound key (only when WaveAudioAvailable)
void stopMusicForVideo(); // the venue page's Video key: stop, position kept, only when open

// The menus and the title window install the real operations when they are created; a test
// that hosts a page on its own installs its own. The page switcher replaced is returned.
std::function<void(const QString &)> installPageSwitcher(Lang lang, std::function<void(const QString &)> switcher);
void installMusicOperations(std::function<void()> toggle, std::function<void()> stopForVideo);

} // namespace shell
