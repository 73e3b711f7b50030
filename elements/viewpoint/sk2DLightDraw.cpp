/*
 * Draws the symbol, finds its direction handle under the mouse and shows a turn before it is made.
 * The drawing calls all end in DrawStyled, which passes them on to the members. HitTestHandle must
 * succeed before a turn, since it records the grab point from which both the feedback and the
 * final turn are measured.
 */
#include "elements/viewpoint/sk2DLight.h"

#include "core/util/ColorConvert.h"
#include "elements/polyline/skPolyline.h"
#include "elements/viewpoint/sk3DLight.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/numeric/CheckedConvert.h"

#include <numbers>

using namespace platform::gdi;

namespace {

constexpr std::uint8_t kNullStyle = 5;
constexpr std::uint8_t kDotted = 2;
using platform::gdi::kWhite;
using platform::gdi::kRed;

} // namespace

int sk2DLight::GetPenWidth(const ViewTransform& view) const
{
    // Truncation drops fractions: line width 3 at scale 4 gives 3, and width 1 at scale 10 gives
    // 0.
    return platform::numeric::TruncatedOr(LineWidth * 5 / view.scale, 0);
}

void sk2DLight::CreateLinePen(Pen& pen, bool dimmed, const ViewTransform& view) const
{
    const std::uint32_t colour = LineColor == kWhite ? kRed : LineColor;
    pen = Pen::Create(LineStyle == kNullStyle ? kDotted : LineStyle, GetPenWidth(view),
                      dimmed ? MapDisplayColor(colour) : colour);
}

void sk2DLight::DrawHighlighted(const ViewTransform& view, DC& dc, const skMatrix2D* matrix)
{
    Draw(view, dc, 0, 1, matrix, -1);
}

void sk2DLight::Draw(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
                     std::int32_t color)
{
    DrawStyled(view, dc, dimmed, 0, style, matrix, color);
}

void sk2DLight::DrawStyled(const ViewTransform& view, DC& dc, int dimmed, int, int style, const skMatrix2D* matrix,
                           std::int32_t color)
{
    // Forced: the display switch of plain lines never hides the symbol.
    for (const auto& member : Members)
        member->DrawStyled(view, dc, dimmed, 1, style, matrix, color);
}

// A parallel light answers 2 wherever the mouse is. A point light has no handle and so answers 4;
// a spot light depends on the position, and a hit also sets GrabPoint.
int sk2DLight::HitTest(DC& dc, const ViewTransform& view, int x, int y, double)
{
    if (IsParallelLight())
        return 2;
    const Point logical = dc.DPtoLP(Point{x, y});
    int index = -1;
    return HitTestHandle(dc, view, logical, index) ? 2 : 4;
}

skPrimitive* sk2DLight::HitTestHandle(DC&, const ViewTransform& view, const Point& point, int& index)
{
    if (!Light || Members.empty())
        return nullptr;
    // Converts logical units to plan coordinates: 30 at scale 10 with origin 500 becomes 800. The
    // tolerance of 10 logical units is then 100 on the plan.
    const skPoint p(point.x * view.scale + view.originX, point.y * view.scale + view.originY);
    const double tolerance = 10.0 * view.scale;
    bool hit = false;
    if (Light->Kind == sk3DLight::Spot)
        hit = Members.front()->ContainsPoint(p, tolerance);
    else if (Light->Kind == sk3DLight::Parallel)
        hit = ContainsPoint(p, tolerance);
    if (!hit)
        return nullptr;
    index = 0;
    GrabPoint = p;
    return this;
}

void sk2DLight::DrawRotateFeedback(const ViewTransform& view, DC& dc, const skPoint& point)
{
    Pen pen;
    CreateLinePen(pen, false, view);
    const Pen oldPen = dc.SelectPen(pen);
    // With this raster mode, drawing the same figure a second time restores the background, so a
    // repeated call with the same point removes the feedback. Only rotated copies are drawn;
    // symbol and light stay unchanged.
    const int oldRop = dc.SetROP2(R2_NOTXORPEN);
    const double turn = TurnTo(point) * std::numbers::pi / 180.0;
    for (const auto& member : Members) {
        std::unique_ptr<skPrimitive> turned(member->CopyRotatedAt(turn, Pivot()));
        turned->DrawStyled(view, dc, 0, 1, 1, nullptr, std::int32_t(LineColor));
    }
    dc.SetROP2(oldRop);
    dc.SelectPen(oldPen);
}
