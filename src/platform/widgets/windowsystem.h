#pragma once
// What the programs ask of the window system about the input focus, for the systems on which
// nobody else may hand it out. One implementation per window system, chosen by the build.
class QWindow;

namespace platform {

// True when something else gives the programs' windows the input focus as they appear and
// are clicked: a window manager on X11, the system itself elsewhere.
bool windowSystemHandsOutFocus();
// Gives a mapped window the keyboard input focus.
void giveInputFocus(QWindow *window);
// True when no window has the keyboard input focus (it went back to the screen's root when
// the window that had it closed).
bool inputFocusIsNowhere();

} // namespace platform
