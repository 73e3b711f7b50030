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

// Commit flags.
using CommitFlags = std::uint32_t;
constexpr CommitFlags StgcDefault = 0;

} // namespace platform::storage
