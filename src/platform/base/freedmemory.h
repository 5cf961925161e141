#pragma once
// Handing memory the program has freed back to the system. After a large passing piece of
// work (the word index is built from a hundred thousand records) the allocator keeps the
// freed space for the program, scattered between what lives on, so the program's share of
// the machine stays at its peak. Which allocators can give it back is chosen when the program
// is built (freedmemory/); elsewhere this does nothing.
namespace platform {

void releaseFreedMemory();

} // namespace platform
