/*
 * Hands the input focus to the program's own windows where the window system does not. An
 * application-wide event filter remembers the window shown last and gives it the focus once it is
 * exposed; a click or the end of a modal block hands it out directly. These paths and
 * takeFocusBack() meet in handOut(), while takeFocus() goes ahead without the modal check.
 */
#include "platform/widgets/windowactivation.h"

#include "platform/widgets/windowsystem.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace platform {

namespace {

// Windows that take the focus: the program's windows and dialogs, not its hints, splash or
// backdrop.
bool takesFocus(const QWidget *w)
{
    const Qt::WindowType type = w->windowType();
    return w->isWindow() && (type == Qt::Window || type == Qt::Dialog)
           && !(w->windowFlags() & Qt::WindowDoesNotAcceptFocus) && !w->testAttribute(Qt::WA_ShowWithoutActivating);
}

// A shown window that has the say: the modal window on top, when there is one.
bool mayTakeFocus(const QWidget *w)
{
    const QWidget *modal = QApplication::activeModalWidget();
    return takesFocus(w) && w->isVisible() && (!modal || modal == w);
}

void handOut(QWidget *w)
{
    // The local checks come first, since on X11 the last one waits for replies from the server.
    if (!w || w->isActiveWindow() || !mayTakeFocus(w) || windowSystemHandsOutFocus())
        return;
    // An X server answers a focus request for a window that is not viewable with an error.
    if (QWindow *window = w->windowHandle(); window && window->isExposed())
        giveInputFocus(window);
}

class FocusHandOut : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            // The window is not on the screen yet, nor modal: it takes the focus once mapped.
            if (auto *w = qobject_cast<QWidget *>(watched); w && takesFocus(w))
                m_shown = w;
            break;
        case QEvent::Expose:
            // Expose goes to the QWindow, hence the comparison with the handle. The exchange
            // empties m_shown, so a later expose does not take the focus again.
            if (m_shown && watched == m_shown->windowHandle() && m_shown->windowHandle()->isExposed())
                handOut(std::exchange(m_shown, nullptr));
            break;
        case QEvent::WindowUnblocked:
        case QEvent::MouseButtonPress:
            // A click usually lands on a child widget, so its top-level window is looked up.
            if (auto *w = qobject_cast<QWidget *>(watched))
                handOut(w->window());
            break;
        default: break;
        }
        return false;
    }

private:
    // Holds one window: a second Show before the expose replaces the first, and deletion of the
    // window clears it.
    QPointer<QWidget> m_shown;
};

} // namespace

void handOutFocusWhereNobodyDoes()
{
    static FocusHandOut *handOutFilter = nullptr;
    if (handOutFilter)
        return;
    handOutFilter = new FocusHandOut(qApp);
    qApp->installEventFilter(handOutFilter);
}

void takeFocus(QWidget *window)
{
    if (!window || !window->isVisible())
        return;
    if (windowSystemHandsOutFocus()) {
        window->activateWindow();
        return;
    }
    if (QWindow *handle = window->windowHandle(); handle && handle->isExposed())
        giveInputFocus(handle);
}

void takeFocusBack()
{
    // Focus held by any window, another program's included, stays there.
    if (!inputFocusIsNowhere())
        return;
    QWidget *top = QApplication::activeModalWidget();
    if (!top) {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (takesFocus(w) && w->isVisible())
                top = w;
    }
    handOut(top);
}

} // namespace platform
