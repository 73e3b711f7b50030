// Memory for a large save or open, made ready in one step. Building a layout's storage tree (or
// reading one) takes tens of megabytes of fresh heap in small pieces; left to themselves their
// pages are faulted in one at a time, which costs far more than writing or reading the file
// (a process's first save or open took several times its later ones). ReserveHeap grows the
// heap by what is missing and has the system fill the pages at once; the heap keeps them for
// the allocations that follow, and for the next save or open.
#pragma once

#include <cstdint>

namespace heapreserve {

// Makes sure the heap has at least `bytes` free, in pages already present: what is missing is
// added at its top (up to a bound, and unfilled where the system cannot fill pages ahead).
void ReserveHeap(std::uint64_t bytes);

} // namespace heapreserve
