// DXF's standard colours by colour number and the translation between DXF
// line-type names and the plan's dash styles (0 solid, 1 dashed, 2 dotted,
// 3 dash-dot, 4 dash-dot-dot).
#pragma once

#include "platform/gdi/Color.h"

#include <QString>

// The colour of a DXF colour number 1 to 255 on the plan's sheet: 7 draws black, 255 white;
// other numbers give black.
platform::gdi::COLORREF DxfColorToRgb(int number);
// The dash style of a line-type name (exact, upper-case names; unknown names are solid).
int DxfLineTypeToStyle(const QString& name);
// The line-type name of a line style: 1 "DASHED", 2 "DOT", 3 "DASHDOT",
// 4 "DIVIDE", any other "CONTINUOUS".
QString DxfStyleToLineType(int style);
// A name DXF accepts for a layer: "0" for an empty name, characters DXF refuses
// in names (< > / \ " : ; ? * | = ` and controls) replaced by "_".
QString DxfSafeName(const QString& name);
