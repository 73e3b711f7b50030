#include "platform/classlib/HeapRoom.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

std::uintptr_t heapEnd() { return std::uintptr_t(sbrk(0)); }

// Small pieces of `total` bytes from the heap, freed again by the caller.
std::vector<void*> allocateSmall(std::size_t total)
{
    constexpr std::size_t kPiece = 256;
    std::vector<void*> pieces;
    pieces.reserve(total / kPiece);
    for (std::size_t done = 0; done < total; done += kPiece)
        pieces.push_back(std::malloc(kPiece));
    return pieces;
}

void freeAll(std::vector<void*>& pieces)
{
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
        std::free(*it);
    pieces.clear();
}

} // namespace

// The work inside the scope finds its room made: the heap does not grow piece by piece for it,
// and the room stays after the scope for the next.
TEST(HeapRoom, WorkInsideTheScopeTakesTheRoomMadeOnce)
{
    std::uintptr_t made = 0;
    std::vector<void*> pieces;
    {
        const HeapRoom room(64u << 20);
        made = heapEnd();
        pieces = allocateSmall(48u << 20);
        EXPECT_EQ(heapEnd(), made);
        freeAll(pieces);
    }
    pieces = allocateSmall(48u << 20);
    EXPECT_EQ(heapEnd(), made);
    freeAll(pieces);
}

TEST(HeapRoom, SmallRoomLeavesTheHeapAsItIs)
{
    const std::uintptr_t before = heapEnd();
    const HeapRoom room(1u << 20);
    EXPECT_EQ(heapEnd(), before);
}
