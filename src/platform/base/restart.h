#pragma once
// Starting the running program again, with the same arguments and the environment as it is now
// (the kiosk sets its scale through the environment, which Qt reads only at start-up). Per
// system: restart_posix.cpp replaces the process with its own program file (through the C
// library loader it was started through, if any), so the parent, the process number and the
// standard streams stay; restart_win.cpp, where a process cannot be
// replaced, starts the program anew and waits for it, passing on its exit status.
#include <optional>

namespace platform {

// The exit status the running program is to end with once the new start has run (Windows), or
// nothing when the new start failed and this one is to go on. On Linux it returns only then.
std::optional<int> runAgain(char **argv);

} // namespace platform
