#pragma once

#include <cstdint>

// Access-mode flags of open and create calls, laid out as structured storage
// lays them out (the storage cursor stores and combines them as plain bits).
namespace platform::storage {

using Mode = std::uint32_t;

constexpr Mode StgmRead = 0x00000000;
constexpr Mode StgmWrite = 0x00000001;
constexpr Mode StgmReadWrite = 0x00000002;
constexpr Mode StgmAccessMask = 0x00000003;
constexpr Mode StgmShareDenyNone = 0x00000040;
constexpr Mode StgmShareDenyRead = 0x00000030;
constexpr Mode StgmShareDenyWrite = 0x00000020;
constexpr Mode StgmShareExclusive = 0x00000010;
constexpr Mode StgmDirect = 0x00000000;
constexpr Mode StgmCreate = 0x00001000;

constexpr bool canWrite(Mode mode)
{
    const Mode access = mode & StgmAccessMask;
    return access == StgmWrite || access == StgmReadWrite;
}

// How an opened file's tree is read: whole before the open returns, or, for a large file, on a
// thread of its own alongside the caller, who then learns that the file was read whole, or why
// it was not, when it commits the root (see TreeBuilding.h).
enum class TreeReading { Whole, Alongside };
// A file with fewer directory entries is read whole at once: a thread would cost more than it saves.
constexpr std::uint64_t TreeReadAlongsideEntries = 4096;

// Commit flags.
using CommitFlags = std::uint32_t;
constexpr CommitFlags StgcDefault = 0;

} // namespace platform::storage
