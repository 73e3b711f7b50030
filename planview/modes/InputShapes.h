// The shapes the input bases build from a reference point: the rectangle of a
// size at one of nine anchors (or, anchor 100, the diagonal rectangle from a
// first corner) and the 32-point ellipse.
#pragma once

#include "core/geometry/skPoint.h"

#include <array>

namespace InputAnchor {
inline constexpr int TopLeft = 0;
inline constexpr int Centre = 8;
inline constexpr int Diagonal = 100;
} // namespace InputAnchor

// The four corners P0..P3; the angle in degrees turns the offsets about the reference point.
std::array<skPoint, 4> BuildInputRect(const skPoint& reference, int anchor, double width, double height,
                                      double angle, const skPoint& firstCorner);
std::array<skPoint, 32> BuildInputEllipse(const skPoint& centre, double width, double height);
