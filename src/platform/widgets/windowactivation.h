#pragma once
// The input focus where nothing else hands it out (an X server without a window manager, as
// an exhibition stand runs): the program hands it to its own windows as a window manager
// would, so that the keyboard reaches them and the focus mark shows. A window that appears
// takes it, so does the window a closing modal window uncovers, and a window that is clicked.
// Where a window manager or the system does this, nothing changes.
class QWidget;

namespace platform {

// Installs the hand-out for the whole program; call once the application object exists.
void handOutFocusWhereNobodyDoes();
// window takes the input focus now, wherever it is.
void takeFocus(QWidget *window);
// Once another program's window that had the focus has closed (the video player): the window
// on top of this program takes it back where nobody else hands it out.
void takeFocusBack();

} // namespace platform
