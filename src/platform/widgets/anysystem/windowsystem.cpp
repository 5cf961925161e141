// The window systems that hand out the input focus themselves.
#include "platform/widgets/windowsystem.h"

#include <QWindow>

namespace platform {

bool windowSystemHandsOutFocus() { return true; }

void giveInputFocus(QWindow *window) { window->requestActivate(); }

bool inputFocusIsNowhere() { return false; }

} // namespace platform
