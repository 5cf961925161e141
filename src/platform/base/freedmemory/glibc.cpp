// The GNU C library's allocator: malloc_trim gives back every whole free page of the heap,
// also those between pages still in use.
#include "platform/base/freedmemory.h"

#include <malloc.h>

namespace platform {

void releaseFreedMemory() { malloc_trim(0); }

} // namespace platform
