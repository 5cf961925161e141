#pragma once
// The main menus fmContainerRus and fmContainerEng: one page frame whose first page shows the
// eight picture keys and whose other pages host the section forms of the language. Both are
// one implementation driven by the table of their differences (MenuDifferences).
#include "content/menukeys.h"
#include "platform/base/clock.h"
#include "shell/appstate.h"

#include <QDialog>
#include <QImage>
#include <QRect>
#include <QTimer>

namespace platform {
class AnimatedPicture;
class GradientLabel;
class PageFrame;
} // namespace platform

namespace shell {

class KeyLabel;
class MenuPanel;

constexpr int kKeyCount = content::kMenuKeyCount;
constexpr char kMenuPage[] = "abcPage1";

struct MenuBanner {
    QString text;
    QRect place;
};

// Everything in which the two menus differ.
struct MenuDifferences {
    Lang lang;
    MenuBanner banners[2];
    bool logoTransparent; // the frame count comes with the logo's strip
    QString makerPage, makerForm;
    bool backgroundFirst; // FormShow loads the background before starting the logo
    // The window's title for each page, in the menu's language: what a task list or window
    // switcher shows (followed there by the application title). The object names stay internal.
    QList<std::pair<QString, QString>> pageTitles;
};

const MenuDifferences &menuDifferences(Lang lang);

class TfmContainer : public QDialog {
    Q_OBJECT
public:
    TfmContainer(const MenuDifferences &differences, QWidget *parent = nullptr);
    ~TfmContainer() override;

    static constexpr QSize kSize{690, 499};

    Lang lang() const { return m_diff.lang; }
    platform::PageFrame *aniFrm = nullptr;
    MenuPanel *Panel1 = nullptr;
    platform::AnimatedPicture *aniLogo = nullptr;
    platform::GradientLabel *LMDLabelFill1 = nullptr;
    platform::GradientLabel *LMDLabelFill2 = nullptr;
    KeyLabel *keys[kKeyCount] = {};
    platform::ClockTimer Timer1; // draws the keys a second after the menu page shows
    QTimer Timer2;

    // The key table: place of key 1..8 (index 0..7) and the page a section key opens.
    static QRect keyPlace(int key);
    // The classes of the forms the menu of a language hosts ("T" + form name), known before
    // the menu is made.
    static QStringList formClasses(Lang lang);
    QString keyPage(int key) const;
    // What screen readers call the key, in the menu's language.
    QString keyName(int key) const;
    const QImage &keyPicture(int key, bool mouseOver) const;
    bool keysDrawn() const { return m_keysDrawn; }
    int keyDrawings() const { return m_keyDrawings; } // how often Timer1 drew the keys

    void FormCreate();
    // The window title of the page now shown.
    void showPageTitle(const QString &page);
    void FormShow();
    void Timer1Timer();
    void Timer2Timer();
    void sectionKeyClick(int key);
    void lbSoundClick();
    void lbExitClick();
    void keyMouseEnter(int key);
    void keyMouseLeave(int key);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildMenuPage();
    void buildSectionPages();
    void startLogo();
    void loadBackground();

    const MenuDifferences &m_diff;
    QImage m_pictures[kKeyCount][2]; // normal, mouse-over; read once, kept for the run
    bool m_keysDrawn = false;
    int m_keyDrawings = 0;
    int m_lastSectionKey = -1;
};

class TfmContainerRus : public TfmContainer {
    Q_OBJECT
public:
    explicit TfmContainerRus(QWidget *parent = nullptr) : TfmContainer(menuDifferences(Lang::Rus), parent) {}
};

class TfmContainerEng : public TfmContainer {
    Q_OBJECT
public:
    explicit TfmContainerEng(QWidget *parent = nullptr) : TfmContainer(menuDifferences(Lang::Eng), parent) {}
};

// The process-wide references of the two menus (set while they exist).
extern TfmContainer *fmContainerRus;
extern TfmContainer *fmContainerEng;

} // namespace shell
