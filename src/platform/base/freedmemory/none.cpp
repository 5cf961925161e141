// Allocators that give freed memory back by themselves, or not at all.
#include "platform/base/freedmemory.h"

namespace platform {

void releaseFreedMemory() {}

} // namespace platform
