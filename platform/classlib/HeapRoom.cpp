#include "platform/classlib/HeapRoom.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <vector>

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

// Whether a HeapRoom lives: the span a thread's heap grows by stays in it only then.
std::atomic<int> g_rooms{0};

// The heap of a thread other than the first lies in a span of this size, aligned to it, that the
// allocator reserves at once and grows into (glibc's HEAP_MAX_SIZE on 64-bit systems).
constexpr std::uintptr_t kThreadHeapSpan = std::uintptr_t(64) << 20;
// Requests below the allocator's smallest threshold for mapping requests on their own.
constexpr std::size_t kThreadPiece = 120 * 1024;

} // namespace

void HeapRoom::ForThisThread(std::size_t bytes)
{
    bytes = std::min(bytes, kMaxThreadBytes);
    if (bytes < kHugePage || g_rooms.load(std::memory_order_relaxed) == 0)
        return;
    void* first = std::malloc(kThreadPiece);
    if (!first)
        return;
    // The first thread's heap is the break's, which its HeapRoom grew; the others' are mapped
    // apart from it, far above.
    const auto at = std::uintptr_t(first);
    const std::uintptr_t heap = at & ~(kThreadHeapSpan - 1);
    if (at < Break()) {
        std::free(first);
        return;
    }
    // Huge pages for the span before the pieces' headers are written into it: a page already
    // backed in a 2 MiB stretch keeps that stretch on small pages. Advice only.
    madvise(reinterpret_cast<void*>(heap), kThreadHeapSpan, MADV_HUGEPAGE);
    std::vector<void*> pieces;
    pieces.reserve(bytes / kThreadPiece + 1);
    pieces.push_back(first);
    for (std::size_t got = kThreadPiece; got < bytes; got += kThreadPiece) {
        void* piece = std::malloc(kThreadPiece);
        if (!piece)
            break;
        pieces.push_back(piece);
    }
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
        std::free(*it);
}

HeapRoom::HeapRoom(std::size_t bytes)
{
    bytes = std::min(bytes, kMaxBytes);
    if (bytes < kHugePage * 4)
        return;
    m_active = true;
    g_rooms.fetch_add(1, std::memory_order_relaxed);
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
    if (m_active)
        g_rooms.fetch_sub(1, std::memory_order_relaxed);
    mallopt(M_TRIM_THRESHOLD, kKeptTrim);
}
