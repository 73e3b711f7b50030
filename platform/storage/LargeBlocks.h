#pragma once

#include <cstddef>
#include <vector>

// Large blocks of memory for the trees of large compound files: 2 MiB each, aligned so that the
// kernel may back each with one huge page, and kept by the process when a tree gives them back,
// so that the next large tree takes memory already mapped instead of faulting in fresh pages.
namespace platform::storage::largeblocks {

constexpr std::size_t BlockSize = 2 * 1024 * 1024;

// A block of BlockSize bytes, or null when the system has no memory for one.
void* take();
// Gives the blocks back and clears the list.
void giveBack(std::vector<void*>& blocks);
// Makes the pool now, so that it outlives whatever is made after this and gives blocks back when
// the process ends.
void prepare();

} // namespace platform::storage::largeblocks
