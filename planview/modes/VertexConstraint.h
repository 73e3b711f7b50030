// The Shift constraints of a dragged vertex: between its two neighbours it
// goes to a corner they span or onto an axis line through one of them (the
// free coordinate rounded to 50 mm); an end vertex goes onto the axis through
// its neighbour; an image corner keeps the image's proportions.
#pragma once

#include "core/geometry/skPoint.h"

#include <array>

// floor((v + 25) / 50) x 50.
double RoundTo50(double v);
skPoint ConstrainBetween(const skPoint& a, const skPoint& b, const skPoint& pointer);
skPoint ConstrainEnd(const skPoint& neighbour, const skPoint& pointer);
// The image's four corners after corner `dragged` follows the pointer (the opposite corner stays).
std::array<skPoint, 4> ConstrainImageCorner(const std::array<skPoint, 4>& corners, int dragged,
                                            const skPoint& pointer);
