#include "platform/classlib/HeapRoom.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::uintptr_t kHugePage = 2 * 1024 * 1024;
// A request below the allocator's threshold for mapping requests on their own: it comes from
// the heap, which grows for it when its top has no room.
constexpr std::size_t kProbe = 64 * 1024;
// glibc's default.
constexpr int kDefaultTopPad = 128 * 1024;
// What the process keeps of freed memory after the import: the 3D window's renderer asks the
// same (platform/engine3d/GlContext.cpp), and glibc's default would take that back from it.
constexpr int kKeptTrim = 64 << 20;

std::uintptr_t Break()
{
    return std::uintptr_t(sbrk(0));
}

} // namespace

HeapRoom::HeapRoom(std::size_t bytes)
{
    bytes = std::min(bytes, kMaxBytes);
    if (bytes < kHugePage * 4)
        return;
    // Freed memory at the top stays, or the span would go back to the system at once.
    mallopt(M_TRIM_THRESHOLD, int(kMaxBytes * 2 - 1));
    // The next growth of the heap takes the whole span at once. Only the allocator's headers
    // at its start are written; the span's pages are backed when the objects first touch them.
    mallopt(M_TOP_PAD, int(bytes));
    const std::uintptr_t before = Break();
    void* probes[64] = {};
    int count = 0;
    while (count < 64 && Break() == before && (probes[count] = std::malloc(kProbe)) != nullptr)
        ++count;
    const std::uintptr_t after = Break();
    mallopt(M_TOP_PAD, kDefaultTopPad);
    if (after > before + kHugePage * 2) {
        // Past the first huge page of the growth, whose headers are already on small pages.
        const std::uintptr_t first = (before + kProbe + kHugePage * 2 - 1) & ~(kHugePage - 1);
        const std::uintptr_t last = after & ~(kHugePage - 1);
        if (last > first)
            madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
    for (int i = count - 1; i >= 0; --i)
        std::free(probes[i]);
}

HeapRoom::~HeapRoom()
{
    mallopt(M_TRIM_THRESHOLD, kKeptTrim);
}
