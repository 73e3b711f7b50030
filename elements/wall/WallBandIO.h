// Values that the wall and its attribute record store alike: the eight band
// entries (pairs of a double height and an int32 colour, in band order) and
// the leading run of height method, bottom, top, both thicknesses and both
// face colours.
#pragma once

#include "elements/wall/skWallAttr.h"

#include <cstdint>

class CArchive;
namespace platform::storage {
class Stream;
}

namespace WallBandIO {

void Write(platform::storage::Stream& stream, const skWallBands& bands);
// All eight or nothing: false leaves the bands as they were.
bool Read(platform::storage::Stream& stream, skWallBands& bands);
void Archive(CArchive& ar, skWallBands& bands);

// The leading run of a stream, by reference to the owner's fields.
struct Body
{
    std::int32_t& heightMethod;
    double& bottom;
    double& top;
    double& thickLeft;
    double& thickRight;
    std::int32_t& colorLeft;
    std::int32_t& colorRight;
};
inline constexpr std::uint64_t kBodySize = 4 + 4 * 8 + 2 * 4;
void WriteBody(platform::storage::Stream& stream, const Body& body);
// Reads the run whole; the caller has checked that kBodySize bytes remain.
void ReadBody(platform::storage::Stream& stream, const Body& body);

} // namespace WallBandIO
