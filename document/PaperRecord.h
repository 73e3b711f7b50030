// The numbers of a layout's paper record (the sheet, where it lies, the frame centre, the 3D
// print paper) and of its drawing scale, checked where a reader takes them against the ranges
// their uses take: the plan's scroll bars, the printer's custom size in tenths of a millimetre
// and the printed page in device pixels never meet a NaN, an infinity or a sheet no printer has.
#pragma once

#include "core/geometry/skPoint.h"

class skPaper;
struct Print3DSettings;

namespace PaperRecord {

// The longest side a sheet may have, in millimetres: no printer takes a longer one.
inline constexpr double kLongestSide = 10000.0;
// The drawing scales a layout keeps, 1:1 to 1:100000; the default one.
inline constexpr double kSmallestScale = 1.0;
inline constexpr double kLargestScale = 100000.0;
inline constexpr double kDefaultScale = 100.0;

// Whether a sheet's side of this length (millimetres) is one a printer takes.
bool IsSheetSide(double mm);

// Puts back to its default each group of settings that holds a number out of its range: the
// sheet (size and margins together: A4 landscape), the paper's place on the plan, the drawing
// scale, the 3D print paper and its margins; true when any was. A frame centre out of reach is
// not taken (centreRead turns false).
bool KeepUsable(skPaper& paper, Print3DSettings& print, double& scale, const skPoint& frameCentre, bool& centreRead);

} // namespace PaperRecord
