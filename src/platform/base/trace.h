#pragma once
// An optional record of what the visitor was shown (pages, documents, message boxes), written
// only when the environment variable KT_TRACE names a file. The whole-program tests read it
// beside the screen; a visitor's run writes nothing.
#include <QString>

namespace platform {

void trace(const QString &kind, const QString &text);

// Qt's own diagnostics (a missing runtime folder, no sound server, ...) go to the trace as
// "qt" lines instead of the console: a visitor's run prints nothing, and what the visitor must
// know is shown in the error box. A fatal message still ends the program as Qt ends it.
// Call before the application object is made.
void routeQtMessagesToTrace();

} // namespace platform
