#include "player/reelplayer.h"

#include "platform/base/fonts.h"
#include "platform/widgets/keyboard.h"
#include "platform/services/closenotice.h"
#include "platform/base/contentpath.h"
#include "platform/services/guard.h"
#include "platform/widgets/picturebutton.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QScreen>

static void loadPlayerPictures()
{
    // The pictures live in a static library, whose resources are registered by hand.
    Q_INIT_RESOURCE(reelvue);
}

namespace {

constexpr QSize kClientSize(272, 224);
constexpr QRect kPanelPlace(6, 6, 260, 195);

QList<QPixmap> imageList(const QString &name)
{
    const QString base = QStringLiteral(":/reelvue/") + name;
    return {QPixmap(base + QStringLiteral("0.png")), QPixmap(base + QStringLiteral("1.png"))};
}

} // namespace

TfmReelplayer::TfmReelplayer(const QString &argument, platform::MediaDevice *device, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_clipPath(argument) // FormCreate
{
    loadPlayerPictures();
    setObjectName(QStringLiteral("fmReelplayer"));
    // What a task list shows: the player's name, the same in both languages.
    setWindowTitle(QStringLiteral("Reelvue"));
    setFixedSize(kClientSize);
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);
    setFont(platform::pixelFont(QStringLiteral("MS Sans Serif"), 11));

    mp = new platform::MediaPlayer(device, this);
    createControls();
    mp->setDisplay(Panel1);
    connect(mp, &platform::MediaPlayer::notify, this, platform::guarded(this, [this] { mpNotify(); }));
    connect(btStop, &platform::PictureButton::beforeClick, this,
            platform::guarded(this, [this] { btStopBeforeClick(); }));
    connect(btStop, &platform::PictureButton::clicked, this, platform::guarded(this, [this] { btStopClick(); }));
    connect(btPause, &platform::PictureButton::clicked, this, platform::guarded(this, [this] { btPauseClick(); }));
    connect(btPlay, &platform::PictureButton::clicked, this, platform::guarded(this, [this] { btPlayClick(); }));
    centreOnScreen();
}

void TfmReelplayer::createControls()
{
    Image1 = new QLabel(this);
    Image1->setGeometry(0, 0, 273, 225);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(QPixmap(QStringLiteral(":/reelvue/frame.png")));

    Panel1 = new QWidget(this);
    Panel1->setGeometry(kPanelPlace);
    QPalette white = Panel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(white);
    Panel1->setAutoFillBackground(true);

    // The keys' focus mark in the white of the picture panel.
    platform::enableKeyboard(this, Qt::white);
    auto button = [this](const QString &name, int left) {
        auto *b = new platform::PictureButton(this);
        b->setObjectName(QStringLiteral("bt") + name.at(0).toUpper() + name.mid(1));
        b->setAccessibleName(name.at(0).toUpper() + name.mid(1));
        b->setImages(imageList(name));
        b->setGeometry(left, 204, 17, 17);
        return b;
    };
    btStop = button(QStringLiteral("stop"), 6);
    btPause = button(QStringLiteral("pause"), 24);
    btPlay = button(QStringLiteral("play"), 42);
}

void TfmReelplayer::centreOnScreen()
{
    if (const QScreen *s = screen())
        move(s->geometry().center() - rect().center());
}

void TfmReelplayer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // The clip starts once the window is up: opening waits for the media system, and the
    // window may close itself, neither of which belongs inside the show itself.
    QMetaObject::invokeMethod(this, platform::guarded(this, [this] { FormShow(); }), Qt::QueuedConnection);
}

void TfmReelplayer::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
    emit closed();
}

// Every close of the window runs the close handler, also a close of a window that an earlier
// handler already closed (Qt sends no close event to a hidden window).
void TfmReelplayer::closeWindow()
{
    if (isVisible()) {
        close();
        return;
    }
    FormClose();
    emit closed();
}

void TfmReelplayer::FormShow()
{
    if (m_clipPath.isEmpty()) {
        closeWindow();
        return;
    }
    // The clip is found below the root of the volume we were started on, whatever folder of
    // it we were started in, and whatever the letter case of its name on the volume.
    const QString root = platform::volumeRoot(QDir::currentPath());
    m_clipPath = platform::resolveContentPath(root == QLatin1String("/") ? QString() : root,
                                              QStringLiteral("/video/") + m_clipPath);
    mp->setFileName(m_clipPath);
    mp->open();
    mp->setDisplayRect(QRect(QPoint(0, 0), kPanelPlace.size()));
    mp->requestNotify();
    mp->play();
}

void TfmReelplayer::btPauseClick()
{
    if (mp->mode() == platform::MediaMode::Playing)
        mp->pause();
    btPlay->setImageIndex(0);
    btPause->setImageIndex(1);
}

void TfmReelplayer::btPlayClick()
{
    // Without an open clip the mode is "not ready": nothing plays, only the pictures change.
    if (mp->mode() == platform::MediaMode::Paused)
        mp->play();
    if (mp->mode() == platform::MediaMode::Stopped) {
        mp->seekToStart();
        mp->play();
    }
    btPlay->setImageIndex(1);
    btPause->setImageIndex(0);
}

void TfmReelplayer::btStopBeforeClick()
{
    btPlay->setImageIndex(0);
    btPause->setImageIndex(0);
    closeWindow();
}

void TfmReelplayer::btStopClick()
{
    mp->stop();
    // Eject acts only on devices that can eject, never on a clip file: nothing to do.
    mp->close();
    closeWindow();
}

void TfmReelplayer::mpNotify()
{
    const platform::MediaMode mode = mp->mode();
    if (mode == platform::MediaMode::Playing || mode == platform::MediaMode::Stopped) {
        mp->close();
        closeWindow();
    }
}

void TfmReelplayer::FormClose() { platform::postNotice(titleWindowClass(), titleWindowText()); }
