// The properties of the selected guide lines: the dialog of one line (a
// rectangular line's with its width and depth) or of several lines, and on OK
// the pen defaults of the line's layer, one undo step and every selected line
// replaced by a copy with the confirmed (for several: the ticked) values.
#pragma once

struct PropertyEditContext;

bool EditPolylineProperties(const PropertyEditContext& context);
