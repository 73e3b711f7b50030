// The rectangle tests of the polyline family: four corners P0..P3 whose
// sides (P3 back to P0 included) are at least 0.001 long and meet at right
// angles (|cos| at most 0.001), and their resize about the centre.
#pragma once

#include "core/geometry/skPoint.h"

#include <vector>

namespace RectangleShape {

// The lengths of side P0-P1 (a) and side P1-P2 (b) of a rectangle; false when
// the four corners are no rectangle.
bool SideLengths(const skPoint* corners, double& a, double& b);

// Width and depth: the side nearer the x axis is the width.
void WidthAndDepth(const skPoint* corners, double a, double b, double* width, double* depth);

// Gives the rectangle of the first four points the width and depth about its
// centre, keeping its angle; points after the fourth follow P0 (the closing
// point of a polyline) or, for a slanted rectangle, are mapped alike.
void Resize(std::vector<skPoint>& points, double a, double b, double width, double depth);

} // namespace RectangleShape
