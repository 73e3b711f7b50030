// Openings that doors and windows cut into the wall, and the plan pieces of
// the wall between them.
#include "elements/wall/skWall.h"

#include "core/geometry/Geometry2D.h"
#include "elements/wall/IWallDoor.h"

#include <algorithm>
#include <cmath>

namespace {

// A door is parallel to a segment within this many degrees, and lies on it
// when its position is this near to the segment's line (mm).
constexpr double kParallelDegrees = 16.0;
constexpr double kNearLine = 100.0;
// Margin of the wall's bounds beyond half the door's width (mm).
constexpr double kBoundsMargin = 10.0;

double normalizedDegrees(double angle, double period)
{
    // fmod keeps the sign of the angle, so a negative remainder is moved up by one period: -30
    // with period 180 gives 150.
    angle = std::fmod(angle, period);
    return angle < 0 ? angle + period : angle;
}

// Whether a door at angle (0..360) runs along a segment of direction
// segmentAngle (degrees).
bool parallel(double angle, double segmentAngle)
{
    // Taken modulo 180, so a door facing either way along the segment counts. A door at 350 on a
    // segment at 0 gives 170, which passes because it is at least 164.
    const double relative = normalizedDegrees(angle - segmentAngle, 180.0);
    return relative <= kParallelDegrees || relative >= 180.0 - kParallelDegrees;
}

} // namespace

// Gives one hole for each segment the door lies on, so a door near a corner can cut two. A hole's
// start and end are fractions of the segment's length, its bottom and top fractions of the wall's
// height. The attachable flag is true exactly when the result is not empty.
std::vector<skHole> skWall::FindDoorHoles(const IWallDoor& door, bool& attachable) const
{
    std::vector<skHole> holes;
    attachable = false;
    double wallBottom = 0, wallTop = 0;
    double doorBottom = door.GetDoorBottom();
    if (m_heightMethod == HeightAuto) {
        if (!ModelServices::Document())
            return holes;
        GetAutoHeights(wallBottom, wallTop);
        // With automatic heights the door's bottom counts from the wall's bottom; with manual
        // heights it is compared with them directly.
        doorBottom += wallBottom;
    } else {
        wallBottom = std::min(m_bottom, m_top);
        wallTop = std::max(m_bottom, m_top);
    }
    const double height = wallTop - wallBottom;
    const double doorTop = doorBottom + door.GetDoorHeight();
    const double width = door.GetDoorWidth();
    const skPoint position = door.GetDoorPosition();
    const double margin = width / 2 + kBoundsMargin;
    skRect bounds = m_bounds;
    bounds.Normalize();
    // Rejecting a height of zero or less also protects the divisions by height below. A door that
    // merely touches the wall's top or bottom cuts nothing.
    if (height <= 0 || doorTop <= wallBottom || doorBottom >= wallTop || position.x < bounds.x1 - margin
        || position.x > bounds.x2 + margin || position.y < bounds.y1 - margin || position.y > bounds.y2 + margin)
        return holes;
    const double angle = normalizedDegrees(door.GetDoorAngle(), 360.0);
    for (std::size_t i = 0; i + 1 < m_points.size(); ++i) {
        const skPoint a = m_points[i], b = m_points[i + 1];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length = std::hypot(dx, dy);
        // Repeated points give a segment without direction, and the divisions by length below
        // would fail.
        if (length == 0)
            continue;
        // The door on the segment's own axis: along (u) and across (v) from a.
        const double segmentAngle = std::atan2(dy, dx) * 180.0 / M_PI;
        const double ux = dx / length, uy = dy / length;
        const double along = (position.x - a.x) * ux + (position.y - a.y) * uy;
        const double across = -(position.x - a.x) * uy + (position.y - a.y) * ux;
        if (!parallel(angle, segmentAngle) || std::fabs(across) > kNearLine)
            continue;
        // On a segment of 4000 with a door of width 800 centred 1000 from a, start is 0.15 and end
        // is 0.35.
        double start = (along - width / 2) / length;
        double end = (along + width / 2) / length;
        if (start > end)
            std::swap(start, end);
        if (end <= 0 || start >= 1 || end - start <= 0)
            continue;
        // A door reaching past a vertex is trimmed to the segment: -0.05 to 0.15 becomes 0 to
        // 0.15. Vertically, a door from 0 to 1800 in a wall from 0 to 2400 gives 0 to 0.75.
        skHole hole{std::int32_t(i), std::clamp(start, 0.0, 1.0), std::clamp(end, 0.0, 1.0),
                    std::max((doorBottom - wallBottom) / height, 0.0), std::min((doorTop - wallBottom) / height, 1.0)};
        holes.push_back(hole);
    }
    attachable = !holes.empty();
    return holes;
}

bool skWall::AttachDoor(skPrimitive& object, bool record)
{
    auto* door = dynamic_cast<IWallDoor*>(&object);
    if (!door)
        return false;
    bool hit = false;
    const std::vector<skHole> holes = FindDoorHoles(*door, hit);
    if (!hit)
        return false;
    // Recording appends the holes in door order; CutOpenings needs them in segment order, which
    // MergeHoles establishes.
    if (record)
        m_holes.insert(m_holes.end(), holes.begin(), holes.end());
    else
        door->SetWallThickness(m_thickLeft, m_thickRight);
    // The link is added in both modes. It is how the wall later finds the doors to delete or move
    // with it.
    object.AddLinkedID(m_id.GetValue());
    return true;
}

void skWall::MergeHoles()
{
    // Sorting by segment and start lets a single pass merge neighbours; for equal starts the
    // longer hole comes first.
    std::stable_sort(m_holes.begin(), m_holes.end(), [](const skHole& a, const skHole& b) {
        if (a.segment != b.segment)
            return a.segment < b.segment;
        if (a.start != b.start)
            return a.start < b.start;
        return a.end > b.end;
    });
    std::vector<skHole> merged;
    for (const skHole& hole : m_holes) {
        if (!merged.empty()) {
            skHole& current = merged.back();
            // Only holes of exactly equal bottom and top merge, and touching is enough: 0.1 to 0.3
            // and 0.3 to 0.5 become 0.1 to 0.5.
            if (hole.segment == current.segment && hole.bottom == current.bottom && hole.top == current.top
                && hole.start <= current.end && hole.end >= current.start) {
                current.start = std::min(current.start, hole.start);
                current.end = std::max(current.end, hole.end);
                continue;
            }
        }
        merged.push_back(hole);
    }
    m_holes = std::move(merged);
}

// Flag i belongs to the edge from point i to the next, the last one to the closing edge. Faces and
// free ends carry 1; cuts and inner segment boundaries carry 0.
void skWall::AddPiece(const std::vector<skPoint>& points, std::vector<std::int32_t> flags)
{
    m_pieces.push_back({MakePolygon(points), std::move(flags)});
}

void skWall::CutOpenings()
{
    m_pieces.clear();
    // The outline must be built first; without it the wall is left with no pieces.
    if (!m_outline[0])
        return;
    const std::size_t n = m_points.size();
    if (m_holes.empty()) {
        // Closed walls are cut where the two outline polygons meet.
        const bool closed = m_outline[1] != nullptr;
        std::vector<std::int32_t> flags(m_outline[0]->m_points.size(), 1);
        if (closed) {
            // For n = 5 the body has eight points, L[1] to L[4] and R[4] to R[1], so the two seams
            // are edges 3 and 7.
            flags[n - 2] = 0; // L[n-1] to R[n-1]
            flags.back() = 0; // R[1] back to L[1]
        }
        AddPiece(m_outline[0]->m_points, std::move(flags));
        if (closed)
            AddPiece(m_outline[1]->m_points, {1, 0, 1, 0});
        return;
    }
    std::vector<skPoint> L, R;
    FacePoints(L, R);
    // An end of the wall at vertex k is a free end (flag 1) at either end of an open wall.
    const bool open = !m_closed;
    auto endFlag = [&](std::size_t k) { return std::int32_t(open && (k == 0 || k == n - 1) ? 1 : 0); };
    std::vector<skPoint> piece;
    std::vector<std::int32_t> pieceFlags;
    bool pieceOpen = false;
    std::size_t next = 0;
    // Completes the segments from next up to, but not including, upTo. A piece left open by an
    // opening is closed at its segment's far end; a segment without openings becomes one whole
    // quad.
    auto finishSegments = [&](std::size_t upTo) {
        for (std::size_t s = next; s < upTo; ++s) {
            if (pieceOpen) {
                piece.insert(piece.end(), {L[s + 1], R[s + 1]});
                pieceFlags.insert(pieceFlags.end(), {1, endFlag(s + 1), 1});
                AddPiece(piece, pieceFlags);
                pieceOpen = false;
            } else {
                AddPiece({L[s], L[s + 1], R[s + 1], R[s]}, {1, endFlag(s + 1), 1, endFlag(s)});
            }
        }
    };
    for (const skHole& hole : m_holes) {
        if (hole.segment < 0 || std::size_t(hole.segment) + 1 >= n)
            continue;
        const std::size_t k = std::size_t(hole.segment);
        // For a second opening in the same segment this does nothing, so the open piece survives
        // and is ended by that opening below.
        finishSegments(k);
        next = k;
        // The face lines of the segment (not mitred) and their points at the span's ends.
        skPoint ls, le, rs, re;
        // Cuts run square to the segment, so the fractions are applied to the plain offset lines;
        // the mitred corners L and R serve only at the vertices.
        OffsetSegmentLeft(m_thickLeft, m_points[k], m_points[k + 1], ls, le);
        OffsetSegmentLeft(-m_thickRight, m_points[k], m_points[k + 1], rs, re);
        auto at = [](const skPoint& a, const skPoint& b, double t) {
            return skPoint(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y));
        };
        const skPoint leftStart = at(ls, le, hole.start), rightStart = at(rs, re, hole.start);
        const skPoint leftEnd = at(ls, le, hole.end), rightEnd = at(rs, re, hole.end);
        // An opening that begins at the vertex leaves no wall before it.
        if (hole.start > 0) {
            if (pieceOpen) {
                piece.insert(piece.end(), {leftStart, rightStart});
                pieceFlags.insert(pieceFlags.end(), {1, 0, 1});
                AddPiece(piece, pieceFlags);
            } else {
                AddPiece({R[k], L[k], leftStart, rightStart}, {endFlag(k), 1, 0, 1});
            }
        }
        // The piece after the opening runs on until the next segment end or opening.
        piece = {rightEnd, leftEnd};
        // The first edge, from rightEnd to leftEnd, borders the opening; the remaining flags are
        // added when the piece is closed.
        pieceFlags = {0};
        pieceOpen = true;
    }
    // Closes the last open piece and adds the segments after the last opening, or every segment if
    // all holes were skipped.
    finishSegments(n - 1);
}

bool skWall::ContainsPolyline(const skPolyline& polyline) const { return HoldsPoints(polyline.m_points); }

bool skWall::HoldsPoints(const std::vector<skPoint>& points) const
{
    if (m_pieces.empty())
        return false;
    for (const skPoint& point : points) {
        // Tests the pieces' bounding rectangles, not their polygons, so a slanting piece also
        // accepts points beside it. Different points may lie in different pieces, and an empty
        // list of points is held by any wall that has pieces.
        const bool inside = std::any_of(m_pieces.begin(), m_pieces.end(), [&](const Piece& piece) {
            skRect r;
            piece.polygon->GetFullRect(r);
            r.Normalize();
            return point.x >= r.x1 && point.x <= r.x2 && point.y >= r.y1 && point.y <= r.y2;
        });
        if (!inside)
            return false;
    }
    return true;
}
