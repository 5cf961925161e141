#pragma once
// An optional record of what the visitor was shown (pages, documents, message boxes), written
// only when the environment variable KT_TRACE names a file. The whole-program tests read it
// beside the screen; a visitor's run writes nothing.
#include <QString>

namespace platform {

void trace(const QString &kind, const QString &text);

} // namespace platform
