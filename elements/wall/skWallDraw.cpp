// The wall on the plan: drawing, its rectangles, hit tests, moves and the
// snap candidates it offers.
#include "elements/wall/skWall.h"

#include "core/util/ColorConvert.h"
#include "platform/gdi/DeviceContext.h"

#include <algorithm>
#include <cfloat>
#include <memory>

namespace {

// Device widths up to this draw the wall as a thick centre line.
constexpr int kThinWall = 3;

void unite(skRect& out, bool& first, skRect r)
{
    r.Normalize();
    if (first)
        out = r;
    else
        skRect::Union(out, r, out);
    first = false;
}

} // namespace

void skWall::DrawHighlighted(const ViewTransform& view, DC& dc, const skMatrix2D* matrix)
{
    Draw(view, dc, 0, 1, matrix, kNoColor);
}

void skWall::DrawStyled(const ViewTransform& view, DC& dc, int dimmed, int, int style, const skMatrix2D* matrix,
                        std::int32_t color)
{
    skPrimitive::DrawStyled(view, dc, dimmed, 0, style, matrix, color);
}

void skWall::Draw(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
                  std::int32_t color)
{
    const std::size_t n = m_points.size();
    if (n < 2)
        return;
    if (!m_outline[0]) {
        UpdateClosedState();
        BuildOutline();
    }
    const int width = view.scale > 0 ? platform::gdi::TruncToInt((m_thickLeft + m_thickRight) / view.scale) : 0;
    std::int32_t chosen = style == 2 ? color : style == 1 ? std::int32_t(m_edgeColor) : std::int32_t(m_lineColor);
    if (style == 2)
        style = 0;
    if (chosen == kNoColor)
        chosen = std::int32_t(m_children.empty() ? m_edgeColor : m_lineColor);
    const COLORREF drawn = dimmed ? MapDisplayColor(COLORREF(chosen)) : COLORREF(chosen);

    const std::vector<skPoint> points = MappedPoints(matrix);
    std::vector<platform::gdi::Point> device;
    device.reserve(n + 1);
    for (const skPoint& p : points)
        device.push_back(ToDevice(view, p));

    if (width > kThinWall && m_outline[0]) {
        for (const auto& outline : m_outline) {
            if (!outline)
                continue;
            const COLORREF own = outline->m_lineColor;
            outline->m_lineColor = drawn;
            outline->Draw(view, dc, dimmed, style, matrix, kNoColor);
            outline->m_lineColor = own;
        }
    } else {
        // The closing corner of a closed wall is drawn joined.
        std::vector<platform::gdi::Point> line = device;
        if (points.front().x == points.back().x && points.front().y == points.back().y)
            line.push_back(device[1]);
        const Pen pen = Pen::CreateExt(platform::gdi::PS_GEOMETRIC | platform::gdi::PS_SOLID
                                           | platform::gdi::PS_ENDCAP_SQUARE | platform::gdi::PS_JOIN_ROUND,
                                       std::max(width, 1), drawn);
        const COLORREF fill = dimmed ? MapDisplayColor(m_lineColor) : m_lineColor;
        const Pen oldPen = dc.SelectPen(pen);
        const platform::gdi::Brush oldBrush = dc.SelectBrush(platform::gdi::Brush::Solid(fill));
        dc.Polyline(line.data(), int(line.size()));
        dc.SelectBrush(oldBrush);
        dc.SelectPen(oldPen);
    }
    if (!matrix && style != 1)
        DrawGrips(dc, device.data(), int(n));
}

void skWall::DrawChildren(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
                          std::int32_t color)
{
    if (style == 1 || style == 2)
        return;
    // The edge lines are not selected: they draw no handles. Their fine
    // pattern is on, so the auxiliary-line switch does not hide them.
    for (const auto& child : m_children)
        child->DrawStyled(view, dc, dimmed, 1, 1, matrix, color);
}

void skWall::GetFullRect(skRect& out) const
{
    // The pieces are derived data: a wall without them cuts them now.
    if (m_pieces.empty())
        const_cast<skWall*>(this)->CutOpenings();
    bool first = true;
    unite(out, first, m_bounds);
    for (const Piece& piece : m_pieces) {
        skRect r = piece.polygon->m_bounds;
        if (r.Width() == 0) {
            piece.polygon->CalcBounds(r, nullptr);
            piece.polygon->SetBounds(r);
        }
        unite(out, first, r);
    }
}

void skWall::GetDrawRect(skRect& out) const
{
    // The outline of the wall with its closed state rebuilt (square ends
    // where the wall is joined), and the wall's own outline (mitred at its
    // joints): the bounds of the polygons that a copy of the wall would build
    // after UpdateClosedState, point by point in their order, without the copy.
    bool first = true;
    skPolyline::GetDrawRect(out);
    unite(out, first, out);
    const std::size_t n = m_points.size();
    if (n >= 2) {
        const bool closed = n > 2 && m_points.front().x == m_points.back().x && m_points.front().y == m_points.back().y;
        skWallJoint start, end;
        if (closed) {
            start = {1, m_points[n - 2], m_thickLeft, m_thickRight};
            end = {1, m_points[1], m_thickLeft, m_thickRight};
        }
        std::vector<skPoint> faces;
        OutlineFaces(start, end, faces);
        auto boundsOf = [&](std::size_t from, std::size_t to) {
            skRect r(DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX);
            for (std::size_t k = from; k < to; ++k)
                r.ExtendTo(faces[k].x, faces[k].y);
            return r;
        };
        if (!closed) {
            unite(out, first, boundsOf(0, 2 * n));
        } else {
            unite(out, first, boundsOf(1, 2 * n - 1));
            skRect quad(DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX);
            for (const skPoint& p : {faces[0], faces[1], faces[2 * n - 2], faces[2 * n - 1]})
                quad.ExtendTo(p.x, p.y);
            unite(out, first, quad);
        }
    }
    for (const auto& outline : m_outline)
        if (outline)
            unite(out, first, outline->m_bounds);
    for (const auto& child : m_children)
        unite(out, first, child->m_bounds);
}

bool skWall::ContainsPoint(const skPoint& point, double tolerance) const
{
    if (m_outline[0] || m_outline[1]) {
        if (skPolyline::ContainsPoint(point, tolerance))
            return true;
        // Both outline polygons: a closed wall's first segment is the second one.
        for (const auto& outline : m_outline)
            if (outline && outline->ContainsPoint(point, tolerance))
                return true;
        return false;
    }
    skRect grown = m_bounds;
    grown.Normalize();
    if (point.x < grown.x1 - tolerance || point.x > grown.x2 + tolerance || point.y < grown.y1 - tolerance
        || point.y > grown.y2 + tolerance)
        return false;
    return CrossesRect(skRect(point.x - tolerance, point.y - tolerance, point.x + tolerance, point.y + tolerance));
}

void skWall::MoveByVector(const skPoint& offset)
{
    skPolyline::MoveByVector(offset);
    for (const auto& outline : m_outline)
        if (outline)
            outline->MoveByVector(offset);
    RecomputeBounds();
}

// --- snapping ---

namespace {

constexpr int kSnapOutline = 2;
constexpr int kSnapCentreLine = 4;
constexpr int kSnapWallLine = 1;

} // namespace

int skWall::CollectSnapEdges(SnapList& snap, const skRect& rect)
{
    return CollectInTurn(&skPrimitive::CollectSnapSegments, snap, rect);
}

int skWall::CollectSnapPoints(SnapList& snap, const skRect& rect)
{
    return CollectInTurn(&skPrimitive::CollectSnapVertices, snap, rect);
}

int skWall::CollectInTurn(SnapCollector collect, SnapList& snap, const skRect& rect)
{
    // 2 at once (the snap list is full, or an exact hit), else 1 when anything was offered.
    int result = 0;
    for (const auto& outline : m_outline) {
        if (!outline)
            continue;
        result = std::max(result, (outline.get()->*collect)(snap, rect, nullptr, kSnapOutline, 0));
        if (result == 2)
            return result;
    }
    return std::max(result, (this->*collect)(snap, rect, nullptr, kSnapCentreLine, 0));
}

int skWall::CollectSnapWallLines(SnapList& snap, const skRect& rect)
{
    return skPolyline::CollectSnapSegments(snap, rect, nullptr, kSnapWallLine, 0);
}
