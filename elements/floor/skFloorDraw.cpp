// The floor on the plan: outline, hatch and handles, the name label, picking,
// the redraw rectangle, the rubber band of a dragged vertex and the snap edges.
#include "elements/floor/skFloor.h"

#include "core/util/ColorConvert.h"
#include "core/LogFont.h"
#include "core/skPrimitiveList.h"
#include "elements/slope/skShape.h"
#include "platform/classlib/Exceptions.h"
#include "platform/gdi/DeviceContext.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using platform::gdi::Brush;
using platform::gdi::COLORREF;
using platform::gdi::Pen;
using platform::gdi::Point;

using platform::gdi::kRed;
using platform::gdi::kWhite;
constexpr COLORREF kDimmed = 0xC0C0C0;
// Outlines of up to this many points are converted without allocating.
constexpr int kLocalPoints = 32;
// Bounds for the label's font height in view units, so that extreme zooms still ask for a usable
// font.
constexpr double kMinFontHeight = 1.0;
constexpr double kMaxFontHeight = 16384.0;

// The scale is plan units per view unit, and fractions are cut off: with origin 500 and scale 10,
// plan x 1509 becomes 100, which toPlan turns back into 1500, not 1509.
Point toView(const ViewTransform& view, const skPoint& p)
{
    return platform::gdi::TruncToPoint((p.x - view.originX) / view.scale, (p.y - view.originY) / view.scale);
}

skPoint toPlan(const ViewTransform& view, const Point& p)
{
    return {p.x * view.scale + view.originX, p.y * view.scale + view.originY};
}

} // namespace

void skFloor::CreateLinePen(Pen& pen, int dimmed, const ViewTransform& view)
{
    pen = Pen::Create(platform::gdi::PS_SOLID, GetPenWidth(view), dimmed ? MapDisplayColor(m_lineColor) : m_lineColor);
}

// Primary is tested first and so wins over selected. On false the pen is left untouched and must
// not be selected.
bool skFloor::CreateHandlePen(Pen& pen, int style) const
{
    COLORREF color = 0;
    if (IsPrimary())
        color = COLORREF(ColorPrimary);
    else if (IsSelected())
        color = COLORREF(ColorSelected);
    else
        return false;
    pen = Pen::Create(style == 2 ? platform::gdi::PS_DOT : platform::gdi::PS_SOLID, 0, color);
    return true;
}

void skFloor::DrawHighlighted(const ViewTransform& view, DC& dc, const skMatrix2D* matrix)
{
    Draw(view, dc, 0, 2, matrix, kNoColor);
}

void skFloor::DrawFeedback(DC& dc, const ViewTransform& view) { Draw(view, dc, 0, 6, nullptr, kNoColor); }

// Style 1 draws the bare outline, without fill, hatch, handles or label, and turns a white line
// into dotted red. Style 2 draws a dotted outline in the given colour, also without fill or hatch.
// Styles 0 and 6 draw the floor in full and differ in when and in which colour the label appears.
// The line colour parameter counts for style 2 only.
void skFloor::Draw(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
                   std::int32_t color)
{
    const bool handlesDue = !matrix && style != 1 && IsSelected();
    // Remains the brush for styles 1 and 2; for the others CreateOwnFillBrush may replace it.
    const Brush hollow{platform::gdi::BS_NULL, dimmed ? kDimmed : 0u, platform::gdi::HS_HORIZONTAL};
    Pen pen;
    Brush brush = hollow;
    if (style == 2) {
        pen = Pen::Create(platform::gdi::PS_DOT, 0, COLORREF(color));
    } else {
        if (style == 1 && m_lineColor == kWhite)
            pen = Pen::Create(platform::gdi::PS_DOT, 0, kRed);
        else
            CreateLinePen(pen, dimmed, view);
        if (style != 1)
            CreateOwnFillBrush(brush, dimmed);
    }
    const bool hatched = style != 1 && style != 2;
    const Pen oldPen = dc.SelectPen(pen);
    const Brush oldBrush = dc.SelectBrush(brush);

    if (m_shape) {
        if (hatched)
            m_shape->DrawHatch(view, dc, matrix, dimmed, m_hatchStyle, m_hatchWidth, m_hatchColor, false);
        m_shape->DrawOutline(view, dc, matrix, hatched);
        Pen handlePen;
        if (handlesDue && CreateHandlePen(handlePen, style)) {
            dc.SelectPen(handlePen);
            m_shape->DrawHandles(view, dc, ModelServices::HandleHalfSize(), matrix, true);
            m_shape->DrawSlopeArrow(view, dc, matrix, true);
        }
        // oldPen dates from before the first selection, so this also takes the handle pen out of
        // the device context. The branch returns here because m_points need not hold the outline
        // of a floor with a shape.
        dc.SelectBrush(oldBrush);
        dc.SelectPen(oldPen);
        return;
    }

    QVarLengthArray<Point, kLocalPoints> device;
    // p is a copy, so the matrix moves the drawn point and leaves the stored one alone.
    for (skPoint p : m_points) {
        if (matrix)
            matrix->TransformPointInPlace(p);
        device.append(toView(view, p));
    }
    const int count = int(device.size());
    // The hatch goes first so that the outline is drawn over it.
    if (hatched && m_hatchStyle > 1)
        DrawHatchedRegion(device.data(), dc, view, count, dimmed, m_hatchStyle, m_hatchColor);
    dc.Polygon(device.data(), count);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
    if (handlesDue)
        DrawGrips(dc, device.data(), count);

    // A selected label is left out of the ordinary style 0 pass and appears in style 2 or 6
    // instead. Style 2 also shows the label of a selected floor; style 6 shows it in any case.
    const bool labelShown = ((style == 0 || style == 6) && (!m_labelSelected || style == 6)) ||
                            (style == 2 && (IsSelected() || m_labelSelected));
    if (labelShown)
        DrawNameLabel(view, dc, dimmed, style, matrix, true);
}

// --- the name label ---

void skFloor::GetNameLabelPos(skPoint& out) const
{
    // The label position is a fraction of the floor's extent from its centre, so the label keeps
    // its relative place when the floor is resized: centre 1000, width 400 and m_labelPos.x 0.25
    // give x 1100.
    const skPoint centre = m_bounds.Center();
    out = skPoint(centre.x + m_labelPos.x * std::fabs(m_bounds.Width()),
                  centre.y + m_labelPos.y * std::fabs(m_bounds.Height()));
}

// Inverse of GetNameLabelPos: with centre 1000 and width 400, x 1100 is stored as 0.25. The bounds
// must be current, since both directions measure from them.
void skFloor::SetNameLabelPos(const skPoint& point)
{
    // A floor without extent in a direction keeps its label centred that way.
    const skPoint centre = m_bounds.Center();
    const double width = std::fabs(m_bounds.Width());
    const double height = std::fabs(m_bounds.Height());
    m_labelPos.x = width > 0.0 ? (point.x - centre.x) / width : 0.0;
    m_labelPos.y = height > 0.0 ? (point.y - centre.y) / height : 0.0;
}

// The matrix works in plan units, so it is applied before the conversion to view units.
Point skFloor::LabelAnchor(const ViewTransform& view, const skMatrix2D* matrix) const
{
    skPoint anchor;
    GetNameLabelPos(anchor);
    if (matrix)
        matrix->TransformPointInPlace(anchor);
    return toView(view, anchor);
}

// Measures the label and, if draw is set, paints it. Either way m_labelCorners is overwritten with
// the box corners as view unit offsets from the anchor, which GetNameLabelCorners and GetDrawRect
// read afterwards. Without a document it returns early and the former corners stay.
void skFloor::DrawNameLabel(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
                            bool draw)
{
    if (!ModelServices::Document())
        return;
    COLORREF textColor = COLORREF(m_fontColor);
    if (IsSelected())
        textColor = kRed;
    else if (dimmed)
        textColor = kDimmed;
    // Comes last so that style 6 overrides both the selection red and the dimmed grey.
    if (style == 6)
        textColor = COLORREF(m_labelBackColor);

    const double theta = m_fontAngle * std::numbers::pi / 180.0;
    double k = 1.0;
    double rho = 0.0;
    if (matrix) {
        k = std::hypot(matrix->m0, matrix->m1);
        rho = std::atan2(matrix->m1, matrix->m0) * 180.0 / std::numbers::pi;
    }
    // Font size 3 at view scale 10 without a matrix gives 3 * 100 / 10 = 30 view units; k adds the
    // matrix's own scaling.
    const double height = std::clamp(k * (m_fontSize * 100.0) / view.scale, kMinFontHeight, kMaxFontHeight);
    platform::gdi::Font font;
    // Windows fonts take their angle in tenths of a degree, so 90 degrees without a matrix is
    // passed as -900.
    FillLogFont(height, m_fontName, std::uint8_t(m_fontAttr), font, platform::gdi::TruncToInt(-10.0 * (rho + m_fontAngle)));
    // Needed even when nothing is drawn, because GetTextExtent measures with the font selected at
    // the time.
    const platform::gdi::Font oldFont = dc.SelectFont(font);
    const COLORREF oldColor = dc.SetTextColor(textColor);
    const int oldMode = dc.SetBkMode(platform::gdi::TRANSPARENT);

    const Point anchor = LabelAnchor(view, matrix);
    const QString text = m_nameDisplay == 1 ? m_name1 : m_nameDisplay == 2 ? m_name2 : QString();
    const platform::gdi::Size extent = dc.GetTextExtent(text);
    const int w = extent.cx;
    const int h = extent.cy;
    const bool hasBox = w != 0 || h != 0;
    // Cleared first, so that a label not displayed has all four corners on the anchor instead of
    // an outdated box.
    m_labelCorners = {};
    if (m_nameDisplay != 0 && hasBox) {
        const double c = std::cos(theta);
        const double s = std::sin(theta);
        // Half extents that centre the turned box on the anchor. For w 40, h 10 and angle 0, m is
        // 20 and u is -5, giving the corners (-20,5), (20,5), (20,-5) and (-20,-5). At 90 degrees
        // m is 5 and u is 20, and the box stands upright from (-5,-20) to (5,20).
        const int m = int(std::trunc(w * c + h * s)) / 2;
        const int u = int(std::trunc(w * s - h * c)) / 2;
        m_labelCorners = {Point{-m, -u}, Point{-m + int(std::trunc(w * c)), int(std::trunc(h * c)) + u}, Point{m, u},
                          Point{-m + int(std::trunc(h * s)), u - int(std::trunc(w * s))}};
    }
    std::array<Point, 4> box;
    for (std::size_t i = 0; i < 4; ++i)
        box[i] = Point{anchor.x + m_labelCorners[i].x, anchor.y + m_labelCorners[i].y};

    // The backing must be painted before the text, which it would otherwise cover. The null pen
    // keeps it free of a border.
    if (draw && m_nameDisplay != 0 && hasBox && m_hatchStyle >= 2 && m_hatchStyle <= 7 && !m_labelSelected &&
        !IsSelected()) {
        const Pen oldPen = dc.SelectPen(Pen::Null());
        const Brush oldBrush = dc.SelectBrush(Brush::Solid(COLORREF(m_labelBackColor)));
        dc.Polygon(box.data(), 4);
        dc.SelectBrush(oldBrush);
        dc.SelectPen(oldPen);
    }
    // The text starts at corner 0 and the font turns it about that point, which is why the corner
    // offsets, not the text alignment, do the centring.
    if (draw && m_nameDisplay != 0)
        dc.TextOut(box[0].x, box[0].y, text);
    if (draw && hasBox && m_labelSelected) {
        const Pen oldPen = dc.SelectPen(Pen::Create(platform::gdi::PS_SOLID, 0, textColor));
        // The null brush leaves the text just drawn visible inside the frame.
        const Brush oldBrush = dc.SelectBrush(Brush::Null());
        dc.Polygon(box.data(), 4);
        dc.SelectBrush(oldBrush);
        dc.SelectPen(oldPen);
    }
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColor);
    dc.SelectFont(oldFont);
}

// Measures without painting, which refreshes the corners that GetDrawRect relies on.
void skFloor::UpdateNameLabelCorners(const ViewTransform& view, DC& dc) { DrawNameLabel(view, dc, 0, 0, nullptr, false); }

void skFloor::GetNameLabelCorners(const ViewTransform& view, DC& dc, std::array<Point, 4>& out,
                                  const skMatrix2D* matrix)
{
    // Has to run before the corners are read: it recomputes them for this view and matrix.
    DrawNameLabel(view, dc, 0, 0, matrix, false);
    const Point anchor = LabelAnchor(view, matrix);
    for (std::size_t i = 0; i < 4; ++i)
        out[i] = Point{anchor.x + m_labelCorners[i].x, anchor.y + m_labelCorners[i].y};
}

void skFloor::GetNameLabelRect(const ViewTransform& view, DC& dc, platform::gdi::Rect& out)
{
    std::array<Point, 4> corners;
    GetNameLabelCorners(view, dc, corners, nullptr);
    // The corners are device units from here on, unlike those HitTestNameLabel compares.
    dc.LPtoDP(corners.data(), 4);
    // Given a list, minmax returns values and not references, so the results outlive the temporary
    // list.
    const auto [minX, maxX] = std::minmax({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    const auto [minY, maxY] = std::minmax({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    out = platform::gdi::Rect{minX, maxY + 1, maxX + 1, minY};
}

// Tests the upright rectangle around the corners, edges included, so a slanted label is also hit
// in the empty areas beside its text.
bool skFloor::HitTestNameLabel(const ViewTransform& view, DC& dc, const Point& devicePoint)
{
    std::array<Point, 4> corners;
    GetNameLabelCorners(view, dc, corners, nullptr);
    const Point p = dc.DPtoLP(devicePoint);
    const auto [minX, maxX] = std::minmax({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    const auto [minY, maxY] = std::minmax({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY;
}

// --- picking and the redraw rectangle ---

int skFloor::HitTest(DC& dc, const ViewTransform& view, int x, int y, double tolerance)
{
    if (m_shape)
        return m_shape->GetHandleCursor(view, dc, Point{x, y}, ModelServices::HandleHalfSize());
    // HitTestHandle takes the logical point, while HitTestNameLabel converts by itself and
    // therefore gets x and y as they came. The order sets the precedence: a handle (1) beats the
    // label (11), and the label beats an edge (3); 4 means none of them.
    const Point q = dc.DPtoLP(Point{x, y});
    int index = -1;
    if (HitTestHandle(dc, view, q, index))
        return 1;
    if (HitTestNameLabel(view, dc, Point{x, y}))
        return 11;
    const skPoint p = toPlan(view, q);
    // The tolerance is in plan units, so the square around the point is built after the conversion
    // to the plan.
    return EdgesMeetRect(skRect(p.x - tolerance, p.y - tolerance, p.x + tolerance, p.y + tolerance)) ? 3 : 4;
}

skPrimitive* skFloor::HitTestHandle(DC& dc, const ViewTransform& view, const Point& point, int& index)
{
    if (!m_shape)
        return skPolygon::HitTestHandle(dc, view, point, index);
    // A shape offers its handles for picking only while the floor is selected, matching Draw,
    // which shows them only then.
    if (!IsSelected())
        return nullptr;
    return m_shape->HitTestHandle(view, dc, point, index, ModelServices::HandleHalfSize()) ? this : nullptr;
}

bool skFloor::CrossesRect(const skRect& rect) const
{
    if (!m_shape)
        return skPolygon::CrossesRect(rect);
    // The bounds give a cheap rejection before the shape's exact test, so they must be kept in
    // step with the shape.
    return rect.Intersects(m_bounds) && m_shape->CrossesRect(rect);
}

bool skFloor::ContainsPoint(const skPoint& point, double tolerance) const
{
    // Grown by the tolerance, so that a point just outside the bounds still reaches the exact
    // test.
    const skRect grown(m_bounds.x1 - tolerance, m_bounds.y1 - tolerance, m_bounds.x2 + tolerance,
                       m_bounds.y2 + tolerance);
    if (!grown.Contains(point))
        return false;
    return m_shape ? m_shape->ContainsPoint(point, tolerance) : skPolygon::ContainsPoint(point, tolerance);
}

void skFloor::GetDrawRect(skRect& out) const
{
    if (m_shape)
        m_shape->CalcBounds(out, nullptr);
    else
        skPolygon::GetDrawRect(out);
    // The label adds to the rectangle only if a document and a first view exist; otherwise the
    // outline's rectangle stands alone.
    const IModelDocument* document = ModelServices::Document();
    ViewTransform view;
    if (!document || !document->GetFirstViewTransform(view))
        return;
    const Point anchor = LabelAnchor(view, nullptr);
    // The offsets come from the latest DrawNameLabel call and are turned into plan units by the
    // first view: an offset of -20 at scale 10 reaches 200 plan units to the left of the anchor.
    for (const Point& corner : m_labelCorners) {
        const skPoint p = toPlan(view, Point{anchor.x + corner.x, anchor.y + corner.y});
        out.ExtendTo(p.x, p.y);
    }
}

void skFloor::DrawVertexDragFeedback(const ViewTransform& view, DC& dc, int index, const skPoint& point, int)
{
    Pen pen;
    CreateLinePen(pen, 0, view);
    const Pen oldPen = dc.SelectPen(pen);
    // With this mode a second drawing of the same lines restores the screen, so calling again with
    // the same point removes the band.
    const int oldRop = dc.SetROP2(platform::gdi::R2_NOTXORPEN);
    if (m_shape) {
        // The handle is moved on a copy, so the floor's own shape stays unchanged during the drag.
        const std::unique_ptr<skShape> moved(m_shape->Clone());
        moved->MoveHandle(index, point);
        moved->DrawOutline(view, dc, nullptr, false);
        moved->DrawHandles(view, dc, ModelServices::HandleHalfSize(), nullptr, true);
        moved->DrawSlopeArrow(view, dc, nullptr, true);
    } else {
        CheckIndex(index);
        const int n = GetPointCount();
        // Adding n keeps the remainder from going negative: with 4 points, index 0 has neighbour 3
        // before it, and index 3 has neighbour 0 after it.
        const Point previous = toView(view, m_points[std::size_t((index - 1 + n) % n)]);
        const Point next = toView(view, m_points[std::size_t((index + 1) % n)]);
        const Point dragged = toView(view, point);
        dc.MoveTo(previous.x, previous.y);
        dc.LineTo(dragged.x, dragged.y);
        dc.LineTo(next.x, next.y);
    }
    dc.SetROP2(oldRop);
    dc.SelectPen(oldPen);
}

// --- snapping ---

int skFloor::CollectSnapEdges(SnapList& snap, const skRect& rect)
{
    // For a flat floor the result is 0 when no edge meets the rectangle, 1 when at least one was
    // added, and 2 when the list refused an edge, which ends the search.
    if (m_shape)
        return m_shape->CollectSnapSegments(snap, rect, this);
    ISnapListAccess* sink = skPrimitiveList::SnapAccess();
    if (!sink)
        return 0;
    // The caller's corners may come in any order, so a copy is put in order for the intersection
    // test.
    skRect r = rect;
    r.Normalize();
    const std::size_t n = m_points.size();
    int result = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const skPoint& a = m_points[i];
        // The remainder joins the last point to the first and so closes the outline. With no
        // points the loop does not run, and there is no division by zero.
        const skPoint& b = m_points[(i + 1) % n];
        if (!SegmentIntersectsRect(a, r, b))
            continue;
        if (!sink->AddSegmentCandidate(snap, a, b, 1, this, int(i), 0))
            return 2;
        result = 1;
    }
    return result;
}

int skFloor::CollectSnapPoints(SnapList& snap, const skRect& rect)
{
    return m_shape ? m_shape->CollectSnapPoints(snap, rect, this) : skPolygon::CollectSnapPoints(snap, rect);
}
