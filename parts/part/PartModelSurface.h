// The surface of a part's model under a plan point: the highest face of the model there, with the
// model placed as the 3D window places it (its bounds stretched over the master's solid area and
// the part's height, turned and scaled with the part). A part set "on top" of another stands on it.
#pragma once

class skPart;
struct skPoint;

namespace PartModelSurface {

// The part surface probe over the masters' models (see SetPartSurfaceProbe): false, with the
// height untouched, when the model cannot be read or no face of it lies under the point.
bool HeightAt(const skPart& part, const skPoint& point, double& height);

// Makes it the probe that placed parts ask.
void Install();

} // namespace PartModelSurface
