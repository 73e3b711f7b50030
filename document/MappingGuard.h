// Reading a mapped file that another program cuts short meanwhile would end the process with
// SIGBUS. A guarded mapping instead reads as zeros from the page that is gone to its end, and
// says so: its reader then reports the file unreadable.
#pragma once

#include <cstddef>

namespace mappingguard {

// Guards [start, start + length), a private read-only mapping of a file; false when no more
// mappings can be guarded at once (the caller then reads the file another way).
bool Guard(const void* start, std::size_t length);
// Whether part of the mapping went with its file since it was guarded.
bool LostPages(const void* start);
// Ends the guard; the caller unmaps afterwards.
void Release(const void* start);

} // namespace mappingguard
