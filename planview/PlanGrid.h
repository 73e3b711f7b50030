// The plan grid: lines at the grid span from the grid origin, every fifth one
// major, minor lines in between and a dot in the middle of each cell; and the
// rounding of points to the grid that snapping uses.
#pragma once

#include "core/ModelServices.h"
#include "core/geometry/skPoint.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/DeviceContext.h"

#include <cstdint>

struct GridSettings
{
    double span = 1000.0;
    double originX = 0.0;
    double originY = 0.0;
    std::int32_t on = 1;
    std::int32_t penStyle = 2; // the minor lines' pen style once they are far enough apart
    platform::gdi::COLORREF color = 0;
};

// Paints the grid over the client rectangle (device pixels) of a prepared context.
void DrawGrid(const ::ViewTransform& view, const platform::gdi::Rect& client, const GridSettings& grid,
              platform::gdi::DeviceContext& dc);
// 1 when there is a first view and a span covers 5 of its pixels or more.
int IsGridVisible(const GridSettings& grid, const ::ViewTransform* firstView);
// Rounds to the nearest multiple of half the span from the grid origin. Always 1.
int SnapToGrid(const GridSettings& grid, skPoint& point);
double RoundXToGrid(double x, const GridSettings& grid);
double RoundYToGrid(const skPoint& point, const GridSettings& grid);
// The grid crossing on the 45-degree line through the base point that runs into the point's quadrant.
void SnapToGridDiagonal(skPoint& point, const GridSettings& grid, const skPoint& base);
