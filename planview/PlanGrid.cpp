#include "planview/PlanGrid.h"

#include "core/util/ColorConvert.h"
#include "planview/ViewTransform.h"

#include <cmath>
#include <vector>

using namespace platform::gdi;

namespace {

constexpr double kMinSpanPixels = 0.8;   // below: nothing is drawn
constexpr double kMinorSpanPixels = 4.0; // minor lines from here on
constexpr double kStyledSpanPixels = 11.0; // minor lines in the grid's own style from here on
// A grid finer than this many lines across the window is not drawn line by line.
constexpr double kMaxLines = 100000.0;

double RoundHalfSpan(double value, double origin, double span)
{
    const double h = span / 2.0;
    return std::floor((value - origin + h / 2.0) / h) * h + origin;
}

double RoundSpan(double value, double origin, double span)
{
    return std::floor((value - origin + span / 2.0) / span) * span + origin;
}

// The counter of a grid line: its index from the origin modulo 5, negative for negative indexes.
int MajorCounter(double first, double origin, double span)
{
    return static_cast<int>(std::fmod(std::floor((first - origin) / span), 5.0));
}

void NextCounter(int& counter)
{
    if (++counter == 5)
        counter = 0;
}

} // namespace

int IsGridVisible(const GridSettings& grid, const ::ViewTransform* firstView)
{
    return firstView && grid.span / firstView->scale >= 5.0 ? 1 : 0;
}

void DrawGrid(const ::ViewTransform& view, const Rect& client, const GridSettings& grid, DeviceContext& dc)
{
    if (!grid.on || !(grid.span > 0.0) || !(view.scale > 0.0))
        return;
    const double k = grid.span / view.scale;
    if (k < kMinSpanPixels)
        return;
    const bool minor = k >= kMinorSpanPixels;

    skRect area;
    DeviceToWorldRect(client, view, area, dc);
    area.Normalize();
    const double span = grid.span;
    const double h = span / 2.0;
    const double x0 = std::floor((area.x1 - grid.originX) / span - 1.0) * span + grid.originX;
    const double x1 = std::floor((area.x2 - grid.originX) / span + 1.0) * span + grid.originX;
    const double y0 = std::floor((area.y1 - grid.originY) / span - 1.0) * span + grid.originY;
    const double y1 = std::floor((area.y2 - grid.originY) / span + 1.0) * span + grid.originY;
    const double xd = std::floor((area.x2 - grid.originX) / h + 1.0) * h + grid.originX;
    const double yd = std::floor((area.y2 - grid.originY) / h + 1.0) * h + grid.originY;
    // Damaged settings (no numbers, or a span far below a pixel) never loop without end. The lines
    // are counted rather than stepped: far out, a span added to a place may not move it.
    if (!std::isfinite(x0 + x1 + y0 + y1) || (x1 - x0) / span > kMaxLines || (y1 - y0) / span > kMaxLines)
        return;
    const int columns = int(std::round((x1 - x0) / span));
    const int rows = int(std::round((y1 - y0) / span));
    int i = MajorCounter(x0, grid.originX, span);
    int j = MajorCounter(y0, grid.originY, span);

    const Pen minorPen = k < kStyledSpanPixels ? Pen::Create(PS_SOLID, 0, MapDisplayColor(grid.color))
                                               : Pen::Create(grid.penStyle, 0, grid.color);
    const Pen majorPen = Pen::Create(PS_SOLID, 0, grid.color);
    const bool dots = minor && IsGridVisible(grid, &view);
    const Brush dotBrush = Brush::Solid(grid.color);
    std::vector<Rect> rowDots;
    // Where the dots of every row stand across.
    std::vector<int> dotColumns;
    if (dots)
        for (int n = 0; n <= columns; ++n)
            if (const double x = x0 + n * span; x + h <= xd)
                dotColumns.push_back(WorldToDevicePoint({x + h, 0.0}, view).x);
    dc.SetBkMode(TRANSPARENT);
    const Pen oldPen = dc.SelectPen(majorPen);

    const auto drawLine = [&](int counter, Point from, Point to) {
        if (counter != 0 && !minor)
            return;
        dc.SelectPen(counter == 0 ? majorPen : minorPen);
        dc.MoveTo(from.x, from.y);
        dc.LineTo(to.x, to.y);
    };
    for (int n = 0; n <= rows; ++n) {
        const double y = y0 + n * span;
        drawLine(j, WorldToDevicePoint({x0, y}, view), WorldToDevicePoint({x1, y}, view));
        NextCounter(j);
        const double row = y + h;
        if (!dots || row >= y + span || row > yd)
            continue;
        // The row's dots, in one call.
        rowDots.clear();
        const int rowY = WorldToDevicePoint({x0, row}, view).y;
        for (const int x : dotColumns)
            rowDots.push_back({x, rowY - 1, x + 1, rowY});
        dc.FillRects(rowDots, dotBrush);
    }
    for (int n = 0; n <= columns; ++n) {
        const double x = x0 + n * span;
        drawLine(i, WorldToDevicePoint({x, y0}, view), WorldToDevicePoint({x, y1}, view));
        NextCounter(i);
    }
    dc.SelectPen(oldPen);
}

int SnapToGrid(const GridSettings& grid, skPoint& point)
{
    point.x = RoundHalfSpan(point.x, grid.originX, grid.span);
    point.y = RoundHalfSpan(point.y, grid.originY, grid.span);
    return 1;
}

double RoundXToGrid(double x, const GridSettings& grid)
{
    return RoundHalfSpan(x, grid.originX, grid.span);
}

double RoundYToGrid(const skPoint& point, const GridSettings& grid)
{
    return RoundHalfSpan(point.y, grid.originY, grid.span);
}

void SnapToGridDiagonal(skPoint& point, const GridSettings& grid, const skPoint& base)
{
    const double s = grid.span;
    if (!(s > 0.0))
        return;
    double column = RoundSpan(point.x, grid.originX, s);
    double row = RoundSpan(point.y, grid.originY, s);
    // Whole spans toward the base's far side, computed at once rather than stepped.
    const bool right = point.x >= base.x;
    const bool up = point.y >= base.y;
    if (right ? column < base.x : column > base.x)
        column += std::ceil(std::fabs(base.x - column) / s) * (right ? s : -s);
    if (up ? row < base.y : row > base.y)
        row += std::ceil(std::fabs(base.y - row) / s) * (up ? s : -s);
    const double dv = std::fabs(row - base.y);
    const double dh = std::fabs(column - base.x);
    if (dv > dh)
        point = skPoint(column, base.y + (up ? dh : -dh));
    else
        point = skPoint(base.x + (right ? dv : -dv), row);
}
