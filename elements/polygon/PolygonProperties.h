// The properties of the selected plain polygons and of the selected ellipses:
// the dialog of one object (a rectangular polygon's with its width and depth)
// or of several, and on OK the defaults for new objects, one undo step and
// every selected object of the kind replaced by a copy with the confirmed
// (for several: the ticked) values.
#pragma once

struct PropertyEditContext;

bool EditPolygonProperties(const PropertyEditContext& context);
bool EditEllipseProperties(const PropertyEditContext& context);
