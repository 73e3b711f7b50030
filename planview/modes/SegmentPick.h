// The lines the placement and transform modes pick from the plan through the
// mode's view: the segment of any object nearest to a click (the reference
// line of the parallel moves and the mirror axis), and the wall line under
// the pointer that a door or window goes into.
#pragma once

#include "core/geometry/skPoint.h"
#include "core/geometry/skRect.h"

class IModeView;
class skPrimitive;

// The nearest segment of any object within 10 pixels of the point: its two
// ends; false when there is none.
bool PickSegmentNear(IModeView& view, const skPoint& point, skPoint& start, skPoint& end);

// A wall line found for a door.
struct WallFoot
{
    skPrimitive* wall = nullptr;
    double angle = 0.0; // degrees, over -45 up to 135
    skPoint foot;       // the pointer itself when no wall was found
};

// The wall line nearest to the point among those meeting the search rectangle
// grown by 10 pixels; with gridAlign the span (the door's width) is aligned to
// the grid. Wall null (the point itself, angle 0) when none.
WallFoot FindWallLine(IModeView& view, const skPoint& point, const skRect& search, double span, bool gridAlign);
