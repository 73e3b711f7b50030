#include "platform/storage/LargeBlocks.h"

#include <cstdint>
#include <mutex>

#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#define TESSARO_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSARO_LEAK_CHECKER 1
#endif
#endif
#ifdef TESSARO_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

namespace platform::storage::largeblocks {

namespace {

// The leak checker looks for pointers in the heap, not in memory mapped by hand; a tree in these
// blocks holds the only pointers to its streams' copied bytes (and the end of the process may
// leave a tree unfreed), so the checker is told to look through each block too.
void watch(void* block)
{
#ifdef TESSARO_LEAK_CHECKER
    __lsan_register_root_region(block, BlockSize);
#else
    (void)block;
#endif
}

void unmap(void* block)
{
#ifdef TESSARO_LEAK_CHECKER
    __lsan_unregister_root_region(block, BlockSize);
#endif
    ::munmap(block, BlockSize);
}

// Blocks kept beyond this go back to the system: the pool holds the largest tree a layout
// needs, not every tree of a long session at once.
constexpr std::size_t KeptBlocks = 64;

struct Pool {
    std::mutex mutex;
    std::vector<void*> blocks;
};

Pool& pool()
{
    static Pool instance;
    return instance;
}

void* mapAligned()
{
    // Twice the size, so that an aligned block lies inside; the rest goes back at once.
    const std::size_t span = 2 * BlockSize;
    void* mapped = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + BlockSize - 1) & ~(std::uintptr_t(BlockSize) - 1);
    if (aligned > start)
        ::munmap(mapped, aligned - start);
    if (const std::uintptr_t tail = start + span - (aligned + BlockSize))
        ::munmap(reinterpret_cast<void*>(aligned + BlockSize), tail);
    void* block = reinterpret_cast<void*>(aligned);
    // Advice only: without huge pages the block is as good, its faults are smaller.
    (void)::madvise(block, BlockSize, MADV_HUGEPAGE);
    watch(block);
    return block;
}

} // namespace

void* take()
{
    {
        Pool& p = pool();
        const std::lock_guard lock(p.mutex);
        if (!p.blocks.empty()) {
            void* block = p.blocks.back();
            p.blocks.pop_back();
            return block;
        }
    }
    return mapAligned();
}

void giveBack(std::vector<void*>& blocks)
{
    {
        Pool& p = pool();
        const std::lock_guard lock(p.mutex);
        while (!blocks.empty() && p.blocks.size() < KeptBlocks) {
            // The kernel may take the pages back under pressure; until it does, reusing them
            // costs nothing.
            (void)::madvise(blocks.back(), BlockSize, MADV_FREE);
            p.blocks.push_back(blocks.back());
            blocks.pop_back();
        }
    }
    for (void* block : blocks)
        unmap(block);
    blocks.clear();
}

void prepare()
{
    (void)pool();
}

} // namespace platform::storage::largeblocks
