// Fitting the paper and the drawing scale to an area of the plan: the start wizard places the
// paper over the rough floor it built, page set-up and printer set-up fit the paper to the plan.
#pragma once

#include <array>

class CCorbelDoc;

namespace DrawingArea {

// The drawing scales offered, ascending (denominators: 50 means 1:50).
extern const std::array<double, 46> kScaleTable;

// The first table scale above the needed one, or the needed one rounded up to whole thousands
// past the table's end.
double ScaleAbove(double needed);

// Fits the document's paper to the area (model millimetres, left and bottom its lower-left
// corner); resetMargins makes the margins 10 mm first and centres the area on the paper after.
// Places the paper over the area at the scale: with frame objects the frame moves onto the area's
// centre and the paper is centred on it, else the paper is centred on the area.
void PlacePaperOn(CCorbelDoc& document, double scale, double width, double height, double left, double bottom);

void SetDrawingArea(CCorbelDoc& document, bool resetMargins, double width, double height, double left,
                    double bottom);

} // namespace DrawingArea
