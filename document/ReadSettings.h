// The numbers of a layout's settings, checked where a reader takes them against the ranges their
// uses take: the paper record (the sheet, where it lies, the frame centre, the 3D print paper)
// with the drawing scale, which the plan's scroll bars, the printers' custom sizes in tenths of
// a millimetre and the printed page in device pixels take; and the settings that snapping and
// new objects take (the grid, the ceiling height, an ellipse's size, the arrow sizes of lines),
// which would otherwise reach every object the user draws next.
#pragma once

#include "core/ModelServices.h"
#include "core/geometry/skPoint.h"

class skPaper;
struct CCorbelDocState;
struct Print3DSettings;

namespace ReadSettings {

// The longest side a sheet may have, in millimetres: no printer takes a longer one.
inline constexpr double kLongestSide = 10000.0;
// The drawing scales a layout keeps, 1:1 to 1:100000; the default one.
inline constexpr double kSmallestScale = 1.0;
inline constexpr double kLargestScale = 100000.0;
inline constexpr double kDefaultScale = 100.0;

// Whether a sheet's side of this length (millimetres) is one a printer takes.
bool IsSheetSide(double mm);

// Each puts back to its default every group of settings that holds a number out of its range,
// and answers whether any was.
// The sheet (size and margins together: A4 landscape), the paper's place on the plan, the
// drawing scale, the 3D print paper and its margins. A frame centre out of reach is not taken
// (centreRead turns false).
bool KeepPaperUsable(skPaper& paper, Print3DSettings& print, double& scale, const skPoint& frameCentre,
                     bool& centreRead);
// The grid's span and origin, the ceiling height, an ellipse's size, the arrow sizes.
bool KeepDrawingSettingsUsable(CCorbelDocState& state);
// The view the layout was saved with, or the view of scale 0 that stands for none (the plan then
// shows the whole layout, as for a layout saved without a view) when its origin lies beyond any
// plan or its scale outside the view's zoom range.
ViewTransform UsableView(const ViewTransform& view);

} // namespace ReadSettings
