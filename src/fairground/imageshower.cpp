#include "fairground/imageshower.h"

#include "content/pagefiles.h"
#include "platform/widgets/bevelpanel.h"
#include "platform/services/guard.h"
#include "platform/widgets/picturebox.h"
#include "shell/appstate.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>

namespace fairground {

namespace {

QPointer<TfmImageShower> g_viewer;

// The empty frame the viewer has before its first picture.
const QSize kDesignClient(248, 157);

} // namespace

TfmImageShower::TfmImageShower(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) // a dialog: the X server learns whose it is
{
    setObjectName(QStringLiteral("fmImageShower"));
    setModal(true);
    LMDSimplePanel1 = new platform::BevelPanel(this, FrameWidth / 2);
    LMDSimplePanel1->setLightColour(Qt::white);
    Image1 = new platform::PictureBox(LMDSimplePanel1);
    Image1->setPlacement(platform::PictureBox::Placement::TopLeft);
    // The picture control lets clicks through by default; here a click on it closes the viewer.
    Image1->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    Image1->installEventFilter(this);
    setClientSize(kDesignClient);
    if (!g_viewer)
        g_viewer = this;
}

TfmImageShower::~TfmImageShower() = default;

TfmImageShower *TfmImageShower::instance()
{
    if (!g_viewer)
        new TfmImageShower; // lives until the program ends, like the one start-up makes
    return g_viewer;
}

void TfmImageShower::setClientSize(const QSize &size)
{
    setFixedSize(size);
    LMDSimplePanel1->setGeometry(rect());
    Image1->setGeometry(LMDSimplePanel1->contentsRect());
}

void TfmImageShower::FormShow()
{
    const QImage picture = shell::disc().picture(content::pavilionPicture(shell::appState().ImageShowerFile));
    Image1->setPicture(picture);
    setClientSize(picture.size() + QSize(2 * FrameWidth, 2 * FrameWidth));
}

void TfmImageShower::Image1Click() { accept(); }

void TfmImageShower::place(QWidget *caller)
{
    // Centred for the size of the first picture, clamped to the screen's top-left corner;
    // every later opening keeps that corner whatever the picture's size.
    if (!m_placed) {
        const QScreen *screen = caller && caller->screen() ? caller->screen() : QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
        m_corner = QPoint(qMax(area.left(), area.left() + (area.width() - width()) / 2),
                          qMax(area.top(), area.top() + (area.height() - height()) / 2));
        m_placed = true;
    }
    move(m_corner);
}

void TfmImageShower::showModal(QWidget *caller)
{
    // The viewer belongs to the window of the page that opens it: the window manager keeps it
    // above that window and gives it no task-list entry of its own. It stays a frameless
    // window of its own, moved only by place().
    QWidget *owner = caller ? caller->window() : nullptr;
    if (owner && owner != this && parentWidget() != owner)
        setParent(owner, windowFlags());
    platform::runGuarded(caller, [this] { FormShow(); });
    place(caller);
    exec();
}

bool TfmImageShower::eventFilter(QObject *watched, QEvent *event)
{
    // A press and release of the left button on the picture closes; the frame takes no clicks.
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && Image1->rect().contains(mouse->position().toPoint())) {
            Image1Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfmImageShower::keyPressEvent(QKeyEvent *event)
{
    // The picture is the viewer's only key: Escape, Enter and Space close it as a click does.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: Image1Click(); break;
    default: break;
    }
    event->accept();
}

} // namespace fairground
