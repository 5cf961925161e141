#pragma once
// fmTitle: the catalogue's main window. The visitor picks the language here; it owns the
// background music, listens for the video player's close notice for the whole run, and its
// closing ends the program.
#include "platform/base/background.h"
#include "shell/music.h"

#include <QImage>
#include <QList>
#include <QWidget>
#include <exception>
#include <functional>
#include <utility>

class QDialog;
class QLabel;

namespace platform {
class AnimatedPicture;
class BevelFrame;
class NoticeReceiver;
class PicSpeedButton;
} // namespace platform

namespace shell {

// What the title window learns from the machine; replaceable so that a test can choose.
struct TitleEnvironment {
    platform::MediaDevice *musicDevice = nullptr; // nullptr: the real one
    std::function<bool()> waveAudioAvailable;     // empty: MediaPlayer's probe
    std::function<bool()> aviVideoAvailable;
    std::function<int()> screenDpi; // empty: the screen's logical resolution
};

class TfmTitle : public QWidget {
    Q_OBJECT
public:
    explicit TfmTitle(TitleEnvironment env = {}, QWidget *parent = nullptr);
    ~TfmTitle() override;

    // The menus the language pictures open.
    void setMenus(QDialog *rus, QDialog *eng);
    // The long-lived windows made after this one: created once the window has been painted,
    // before the media steps, or at once when a language is chosen before that.
    void setLaterWindows(std::function<void()> create);
    // The exit dot runs action instead of closing the window (the kiosk's stand).
    void setExitAction(std::function<void()> action);
    // Back to the title screen as after a fresh start: the music from its beginning, unpaused,
    // the keyboard at the first language picture.
    void startAfresh();
    // The first show maps the window before its controls are shown (see the definition).
    void setVisible(bool visible) override;

    QLabel *Image1 = nullptr;
    platform::BevelFrame *abcFrame1 = nullptr;
    platform::PicSpeedButton *abcPicSpeedBtn1 = nullptr;
    platform::AnimatedPicture *aniRus = nullptr;
    platform::AnimatedPicture *aniEng = nullptr;
    BackgroundMusic &music() { return *m_music; }

    void FormCreate();
    // Step 1, the font check; step 2, the title picture, follows the window's map, and the
    // media steps its first paint.
    void FormShow();
    void ProbeMediaDevices();
    void aniRusClick();
    void aniEngClick();
    void btCloseClick();
    void FormClose();
    void WPlayerNotify();
    void WMUser();
    void ToggleMusic();

    static const QString fontWarning;

signals:
    void firstPainted();
    void closed();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    int screenDpi() const;
    void showMenu(QDialog *menu);
    void finishStartUp();
    void showTitlePicture();
    void runMediaSteps();

    TitleEnvironment m_env;
    BackgroundMusic *m_music = nullptr;
    platform::NoticeReceiver *m_notices = nullptr;
    QDialog *m_menus[2] = {nullptr, nullptr};
    bool m_shown = false;
    bool m_painted = false;
    bool m_mediaStepsPending = false;
    bool m_titlePicturePending = false; // the font check passed; the picture goes in after the map
    bool m_stripsComplete = false;      // the language pictures hold their first frame alone until then
    std::function<void()> m_laterWindows;
    std::function<void()> m_exitAction;
    std::exception_ptr m_showFailure;                // a failed show step, reported after the first paint
    platform::BackgroundWork<QImage> m_titlePicture; // read while the controls are made
    // Hidden and unnamed until the window has been mapped: each control and its name, if a key.
    QList<std::pair<QWidget *, QString>> m_controlsAfterMap;
};

} // namespace shell
