// A count that moves on whenever a drawing object is made or the bounds of
// one change in place, so that what is kept of the plan's geometry between
// uses (the drawing index) can tell that it may be out of date.
#pragma once

#include <cstdint>

namespace GeometryRevision {

std::uint64_t Current();
void Advance();

} // namespace GeometryRevision
