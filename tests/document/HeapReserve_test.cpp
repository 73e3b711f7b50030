#include "document/HeapReserve.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <malloc.h>
#include <vector>

// The reserve is there for the allocations that follow, and asking again (the next save) takes
// what is free already instead of growing the heap once more.
TEST(HeapReserve, TheHeapHoldsTheReserveAndDoesNotGrowOnTheNextAsking)
{
    constexpr std::uint64_t kBytes = std::uint64_t(24) << 20;
    heapreserve::ReserveHeap(kBytes);
    const struct mallinfo2 reserved = mallinfo2();
    EXPECT_GE(reserved.fordblks, kBytes);

    // Small pieces, as a storage tree takes them, come from the reserve.
    std::vector<void*> pieces;
    for (std::uint64_t taken = 0; taken < kBytes / 2; taken += 1000)
        pieces.push_back(std::malloc(1000));
    // (Other threads of the process may take a little meanwhile.)
    const std::size_t slack = kBytes / 8;
    EXPECT_LE(mallinfo2().arena, reserved.arena + slack);
    for (void* piece : pieces)
        std::free(piece);

    heapreserve::ReserveHeap(kBytes);
    heapreserve::ReserveHeap(kBytes);
    EXPECT_LE(mallinfo2().arena, reserved.arena + slack);
}
