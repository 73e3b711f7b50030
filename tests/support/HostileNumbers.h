// The numbers a damaged or hostile file puts where a reader expects a length, a place, a size or
// an angle: not a number, the infinities, one far beyond any plan, and the ends of the int range.
#pragma once

#include <array>
#include <cstdint>
#include <limits>

namespace testsupport {

inline constexpr std::array<double, 6> kHostileNumbers{
    std::numeric_limits<double>::quiet_NaN(),          std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),          1e300,
    double(std::numeric_limits<std::int32_t>::max()), double(std::numeric_limits<std::int32_t>::min())};

} // namespace testsupport
