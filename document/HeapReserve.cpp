#include "document/HeapReserve.h"

#include <algorithm>
#include <cstdlib>
#include <malloc.h>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace heapreserve {
namespace {

// The heap hands out pieces below its mapping threshold (128 KB unless told otherwise) from its
// own memory, larger ones as mappings of their own that go back when freed: the reserve is grown
// in pieces below it.
constexpr std::size_t kStep = std::size_t(64) << 10;
// No reserve beyond this, and no more free memory kept; a larger layout faults in the rest as it
// goes.
constexpr std::uint64_t kMostReserved = std::uint64_t(256) << 20;

// Free memory at the top of the heap stays there (it would otherwise go back to the system
// after every save, to be faulted in again by the next one).
void KeepFreedMemory()
{
    static std::once_flag once;
    std::call_once(once, [] { mallopt(M_TRIM_THRESHOLD, int(kMostReserved)); });
}

void Populate(void* block, std::size_t size)
{
    const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t start = (std::uintptr_t(block) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (std::uintptr_t(block) + size) & ~(page - 1);
    if (end > start)
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
}

} // namespace

void ReserveHeap(std::uint64_t bytes)
{
    KeepFreedMemory();
    bytes = std::min(bytes, kMostReserved);
    // Memory freed by earlier work (a previous save) is present already and serves as well.
    const std::uint64_t free = mallinfo2().fordblks;
    if (bytes <= free)
        return;
    // Pieces taken from the top one after another lie side by side; freed, they join the top
    // again as one free stretch.
    std::vector<void*> pieces;
    for (std::uint64_t missing = bytes - free; missing > 0;) {
        const std::size_t size = std::size_t(std::min<std::uint64_t>(missing, kStep));
        void* piece = std::malloc(size);
        if (!piece)
            break;
        Populate(piece, size);
        pieces.push_back(piece);
        missing -= size;
    }
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
        std::free(*it);
}

} // namespace heapreserve
