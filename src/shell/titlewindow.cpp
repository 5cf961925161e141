#include "shell/titlewindow.h"

#include "platform/widgets/animatedpicture.h"
#include "platform/widgets/bevelframe.h"
#include "platform/widgets/keyboard.h"
#include "platform/services/closenotice.h"
#include "content/pagefiles.h"
#include "platform/base/contentfile.h"
#include "platform/base/contentpath.h"
#include "platform/services/dialogs.h"
#include "platform/services/guard.h"
#include "platform/services/visitorlanguage.h"
#include "platform/widgets/shapedhint.h"
#include "platform/widgets/windowactivation.h"
#include "shell/appstate.h"
#include "shell/artwork.h"

#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QtMath>
#include <utility>

namespace shell {

namespace {
const QString kTitlePicture = content::titlePicture();
}

const QString TfmTitle::fontWarning = QStringLiteral(
    "The program will work properly only with the small system font. Please change system font to small. "
    "Программа будет нормально работать только с маленьким экранным шрифтом. Пожалуйста измените экранный "
    "шрифт на маленький в настройках экрана.");

TfmTitle::TfmTitle(TitleEnvironment env, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_env(std::move(env))
{
    setObjectName(QStringLiteral("fmTitle"));
    setWindowTitle(platform::applicationTitle());
    setFixedSize(528, 499);
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());

    // The content folder first: the title picture, the slowest step before the window can be
    // shown, is read from it on a thread of its own while the controls are made.
    platform::runGuarded(this, [this] { FormCreate(); });
    m_titlePicture =
        platform::inBackground([file = disc().path(kTitlePicture), display = disc().displayPath(kTitlePicture)] {
            return platform::loadPicture(file, display);
        });

    Image1 = new QLabel(this);
    Image1->setGeometry(rect());
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    abcFrame1 = new platform::BevelFrame(this);
    abcFrame1->setGeometry(rect());
    abcFrame1->setColor(QColor(128, 0, 128));
    abcFrame1->setBevelWidth(2);
    abcFrame1->setBorderWidth(1);

    abcPicSpeedBtn1 = new platform::PicSpeedButton(QColor(220, 0, 0), this);
    abcPicSpeedBtn1->setGeometry(8, 8, 8, 8);
    abcPicSpeedBtn1->setToolTip(QStringLiteral("Выход / Exit"));
    platform::makeKey(abcPicSpeedBtn1, {});
    m_controlsAfterMap = {{Image1, {}}, {abcFrame1, {}}, {abcPicSpeedBtn1, abcPicSpeedBtn1->toolTip()}};
    connect(abcPicSpeedBtn1, &QAbstractButton::clicked, this, platform::guarded(this, [this] { btCloseClick(); }));

    const struct {
        platform::AnimatedPicture **picture;
        const char *name;
        const char *accessibleName;
        Lang lang;
        int top;
        void (TfmTitle::*click)();
    } languages[] = {{&aniRus, "aniRus", "Русский", Lang::Rus, 312, &TfmTitle::aniRusClick},
                     {&aniEng, "aniEng", "English", Lang::Eng, 400, &TfmTitle::aniEngClick}};
    for (const auto &l : languages) {
        auto *ani = new platform::AnimatedPicture(this);
        ani->setObjectName(QString::fromLatin1(l.name));
        ani->setGeometry(16, l.top, 63, 50);
        // The first frame is all a still picture shows; the strip follows with the rest of
        // start-up, before the animation starts.
        ani->setFrames({firstLanguageFrame(l.lang)});
        ani->setTransparent(true);
        ani->setCursor(Qt::PointingHandCursor);
        platform::makeKey(ani, {});
        m_controlsAfterMap.append({ani, QString::fromUtf8(l.accessibleName)});
        connect(ani, &platform::AnimatedPicture::clicked, this,
                platform::guarded(this, [this, click = l.click] { (this->*click)(); }));
        *l.picture = ani;
    }

    // The focus mark in the purple of the window's frame, lightened to stand out on the picture.
    platform::enableKeyboard(this, QColor(255, 128, 255));

    // The keyboard starts at the Russian picture; the exit dot comes last.
    setTabOrder(aniEng, abcPicSpeedBtn1);

    // Shown and named once the window is on the screen (setVisible).
    for (const auto &controlAndName : std::as_const(m_controlsAfterMap))
        controlAndName.first->hide();

    // Every hint of the program is drawn by the shaped hint from now on.
    platform::ShapedHint::install();

    m_music = new BackgroundMusic(m_env.musicDevice, this);
    m_env.musicDevice = nullptr;
    connect(m_music, &BackgroundMusic::notify, this, platform::guarded(this, [this] { WPlayerNotify(); }));

    installMusicOperations([this] { ToggleMusic(); }, [this] { m_music->stopForVideo(); });
}

TfmTitle::~TfmTitle() { installMusicOperations({}, {}); }

void TfmTitle::setMenus(QDialog *rus, QDialog *eng)
{
    m_menus[0] = rus;
    m_menus[1] = eng;
}

void TfmTitle::setLaterWindows(std::function<void()> create) { m_laterWindows = std::move(create); }

void TfmTitle::setExitAction(std::function<void()> action) { m_exitAction = std::move(action); }

void TfmTitle::startAfresh()
{
    AppState &state = appState();
    state.MusicPaused = false;
    state.VideoPlaying = false;
    // Before the media steps ran, the music has not started yet and starts with them.
    if (m_stripsComplete && !m_mediaStepsPending)
        platform::runGuarded(this, [this] { m_music->restart(); });
    show();
    raise();
    platform::takeFocus(this);
    aniRus->setFocus(Qt::OtherFocusReason);
}

void TfmTitle::FormCreate() { appState().AppDir = platform::appDirFrom(QDir::currentPath()); }

int TfmTitle::screenDpi() const
{
    if (m_env.screenDpi)
        return m_env.screenDpi();
    // The resolution text is drawn at, in device-independent pixels. Qt scales the fixed pixel
    // layout and its text together by the device pixel ratio, so a desktop scaled to 125 or
    // 200 % still draws 96 of them an inch; text at another scale than the layout (a font
    // resolution of its own, a large-font desktop whose scaling Qt was told not to follow)
    // shows here.
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? qRound(s->logicalDotsPerInch()) : 96;
}

void TfmTitle::FormShow()
{
    AppState &state = appState();
    if (screenDpi() != 96) {
        platform::dialogs().information(this, QStringLiteral("Information"), fontWarning);
        state.FontCheckFailed = true;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    // The title picture, still being read, goes in once the window has been mapped
    // (setVisible), before the first paint.
    m_titlePicturePending = true;
}

void TfmTitle::showTitlePicture()
{
    m_titlePicturePending = false;
    try {
        Image1->setPixmap(QPixmap::fromImage(m_titlePicture.get()));
    } catch (...) {
        // Reported once the window has been painted: a box opened now would stand in front of
        // a window the screen has not drawn yet. The later show steps do not run.
        m_showFailure = std::current_exception();
        return;
    }
    // The media probe loads Qt Multimedia's back end, which takes longer than everything
    // before the first picture together: the probe, the music and the animations follow once
    // the window has been painted, or at once when a language is chosen before that.
    m_mediaStepsPending = true;
}

// What start-up leaves for after the first paint, in its order: the other windows, then the
// media steps.
void TfmTitle::finishStartUp()
{
    // The player's notices come only once a menu has started it.
    if (!m_notices) {
        m_notices = new platform::NoticeReceiver(QStringLiteral("TfmTitle"), QStringLiteral("fmTitle"), this);
        connect(m_notices, &platform::NoticeReceiver::wmUser, this, platform::guarded(this, [this] { WMUser(); }));
    }
    if (!m_stripsComplete) {
        m_stripsComplete = true;
        aniRus->setFrames(languageFrames(Lang::Rus));
        aniEng->setFrames(languageFrames(Lang::Eng));
    }
    if (m_laterWindows)
        std::exchange(m_laterWindows, nullptr)();
    if (m_showFailure)
        platform::runGuarded(this,
                             [failure = std::exchange(m_showFailure, nullptr)] { std::rethrow_exception(failure); });
    runMediaSteps();
}

// Show steps 3 to 5, once; a failure stops them where it happens, as in the show step.
void TfmTitle::runMediaSteps()
{
    if (!m_mediaStepsPending)
        return;
    m_mediaStepsPending = false;
    platform::runGuarded(this, [this] {
        ProbeMediaDevices();
        if (appState().WaveAudioAvailable)
            m_music->start();
        aniRus->start();
        aniEng->start();
    });
}

void TfmTitle::ProbeMediaDevices()
{
    AppState &state = appState();
    state.WaveAudioAvailable =
        m_env.waveAudioAvailable ? m_env.waveAudioAvailable() : platform::MediaPlayer::waveAudioAvailable();
    state.AviVideoAvailable =
        m_env.aviVideoAvailable ? m_env.aviVideoAvailable() : platform::MediaPlayer::aviVideoAvailable();
}

void TfmTitle::showMenu(QDialog *menu)
{
    finishStartUp(); // the menu, and the probe's answer it relies on
    if (menu)
        menu->exec();
}

void TfmTitle::aniRusClick()
{
    platform::setVisitorLanguage(platform::VisitorLanguage::Russian);
    showMenu(m_menus[0]);
}

void TfmTitle::aniEngClick()
{
    platform::setVisitorLanguage(platform::VisitorLanguage::English);
    showMenu(m_menus[1]);
}

void TfmTitle::btCloseClick()
{
    if (m_exitAction) {
        m_exitAction();
        return;
    }
    close();
}

void TfmTitle::FormClose() { m_music->FormClose(); }

void TfmTitle::WPlayerNotify() { m_music->WPlayerNotify(); }

void TfmTitle::WMUser()
{
    m_music->WMUser();
    // The player's window had the focus; where nobody hands it out, it comes back here.
    platform::takeFocusBack();
}

void TfmTitle::ToggleMusic() { m_music->ToggleMusic(); }

bool TfmTitle::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        emit firstPainted();
        // Queued: the picture reaches the screen when this paint has been flushed.
        QMetaObject::invokeMethod(this, &TfmTitle::finishStartUp, Qt::QueuedConnection);
    }
    return handled;
}

// Qt's accessibility bridge connects to the session bus (without one, it first tries to start
// one) when the first control is shown or named, some 10 ms on a desktop. The window is
// therefore mapped with its controls hidden and unnamed, and Qt connects when it announces the
// window itself; the controls are then shown, named and given the focus, and the title picture,
// read on its thread meanwhile, is put in, all before the window is first painted. The desktop
// has the window as early as a window without controls, and the first picture holds them all.
void TfmTitle::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    if (!visible || !isVisible())
        return;
    if (!m_controlsAfterMap.isEmpty()) {
        for (const auto &[control, name] : std::exchange(m_controlsAfterMap, {})) {
            control->show();
            if (!name.isEmpty())
                control->setAccessibleName(name);
        }
        aniRus->setFocus(Qt::OtherFocusReason);
    }
    if (m_titlePicturePending)
        platform::runGuarded(this, [this] { showTitlePicture(); });
}

void TfmTitle::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown || event->spontaneous())
        return;
    m_shown = true;
    platform::runGuarded(this, [this] { FormShow(); });
}

void TfmTitle::closeEvent(QCloseEvent *event)
{
    // A window closing makes no more windows and starts no music.
    m_laterWindows = nullptr;
    m_mediaStepsPending = false;
    platform::runGuarded(this, [this] { FormClose(); });
    event->accept();
    emit closed();
}

} // namespace shell
