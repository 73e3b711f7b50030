// The layers of a user's layout that the benchmarks' layouts put their objects on.
#pragma once

#include <cstdint>

namespace benchlayers {

constexpr std::int32_t kWalls = 2;    // floors and walls
constexpr std::int32_t kFittings = 4; // doors and windows
constexpr std::int32_t kParts = 5;    // placed parts

} // namespace benchlayers
