#include "platform/base/restart.h"

#include <unistd.h>

namespace platform {

std::optional<int> runAgain(char **argv)
{
    ::execv("/proc/self/exe", argv);
    return std::nullopt;
}

} // namespace platform
