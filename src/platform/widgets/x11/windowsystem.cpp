// The input focus on X11. A window manager gives a window the focus when it appears and when it
// is clicked; an X server that runs without one (an exhibition stand's, typically) leaves the
// focus where it is, and a program's windows never become active unless it sets the focus
// itself. Other Qt platforms on the same build (Wayland, offscreen) hand out the focus
// themselves.
#include "platform/widgets/windowsystem.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform {

namespace {

xcb_connection_t *connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    const ReplyPtr<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, true, uint16_t(strlen(name)), name), nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t rootOf(xcb_connection_t *c)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return screen ? screen->root : xcb_window_t(XCB_WINDOW_NONE);
}

// The window a window's _NET_SUPPORTING_WM_CHECK names, XCB_WINDOW_NONE when it names none.
xcb_window_t supportingWindow(xcb_connection_t *c, xcb_window_t on, xcb_atom_t check)
{
    const ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, false, on, check, XCB_ATOM_WINDOW, 0, 1), nullptr), &std::free);
    if (!reply || reply->type != XCB_ATOM_WINDOW || xcb_get_property_value_length(reply.get()) < 4)
        return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t *>(xcb_get_property_value(reply.get()));
}

} // namespace

bool windowSystemHandsOutFocus()
{
    xcb_connection_t *c = connection();
    if (!c)
        return true;
    // A window manager owns the manager selection of the screen (ICCCM), or names a window of
    // its own on the root that names itself again (EWMH); a manager that has ended leaves
    // neither behind.
    const xcb_atom_t selection = atom(c, "WM_S0");
    if (selection != XCB_ATOM_NONE) {
        const ReplyPtr<xcb_get_selection_owner_reply_t> owner(
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr), &std::free);
        if (owner && owner->owner != XCB_WINDOW_NONE)
            return true;
    }
    const xcb_atom_t check = atom(c, "_NET_SUPPORTING_WM_CHECK");
    if (check == XCB_ATOM_NONE)
        return false;
    const xcb_window_t manager = supportingWindow(c, rootOf(c), check);
    return manager != XCB_WINDOW_NONE && supportingWindow(c, manager, check) == manager;
}

void giveInputFocus(QWindow *window)
{
    xcb_connection_t *c = connection();
    if (!c) {
        window->requestActivate();
        return;
    }
    // The current time: the focus may have moved since the last event this program saw (to
    // the video player, say), and an older time would leave the request ignored. When the
    // window closes the focus goes back to the root, as without a program that set it.
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, xcb_window_t(window->winId()), XCB_CURRENT_TIME);
    xcb_flush(c);
}

bool inputFocusIsNowhere()
{
    xcb_connection_t *c = connection();
    if (!c)
        return false;
    const ReplyPtr<xcb_get_input_focus_reply_t> reply(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr),
                                                      &std::free);
    return reply
           && (reply->focus == XCB_WINDOW_NONE || reply->focus == XCB_INPUT_FOCUS_POINTER_ROOT
               || reply->focus == rootOf(c));
}

} // namespace platform
