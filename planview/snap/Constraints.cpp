/*
 * Bends an input point to a direction from a base point, then lets the grid or nearby segments fix
 * the coordinate that is still free. SnapToOctant picks the direction code that ConstrainAndSnap
 * and ConstrainOnSegment interpret. The rectangle snap works apart from this: it tries nine points
 * and shifts the centre by the best one's correction.
 */
#include "planview/snap/Constraints.h"

#include "core/geometry/Geometry2D.h"
#include "core/skPrimitiveList.h"
#include "planview/PlanGrid.h"
#include "planview/snap/SnapPoint.h"

#include <cmath>
#include <vector>

namespace {

// Pi/8, or 22.5 degrees: half the width of one direction's sector.
constexpr double kEighth = 0.39269908169872414;
constexpr double kShapeRange = 750.0;

} // namespace

int SnapToOctant(const skPoint& x, const skPoint& b, skPoint& out)
{
    const double theta = std::atan2(x.y - b.y, x.x - b.x);
    const double dx = x.x - b.x, dy = x.y - b.y;
    // Perpendicular projections onto the two diagonals through the base. An offset of (10, 6) lies
    // at about 31 degrees, gets code 1 and lands at offset (8, 8).
    const skPoint rising(b.x + (dx + dy) / 2.0, b.y + (dx + dy) / 2.0);
    const skPoint falling(b.x + (dx - dy) / 2.0, b.y + (dy - dx) / 2.0);
    int code = 0;
    // The angle runs from -pi to pi, so west is the one sector split over both ends of the range.
    // A point equal to the base gives angle 0 and code 0.
    if (theta >= -kEighth && theta < kEighth)
        code = 0;
    else if (theta >= kEighth && theta < 3 * kEighth)
        code = 1;
    else if (theta >= 3 * kEighth && theta < 5 * kEighth)
        code = 2;
    else if (theta >= 5 * kEighth && theta < 7 * kEighth)
        code = 3;
    else if (theta >= 7 * kEighth || theta < -7 * kEighth)
        code = 4;
    else if (theta < -5 * kEighth)
        code = 5;
    else if (theta < -3 * kEighth)
        code = 6;
    else
        code = 7;
    switch (code) {
    case 0:
    case 4: out = skPoint(x.x, b.y); break;
    case 2:
    case 6: out = skPoint(b.x, x.y); break;
    case 1:
    case 5: out = rising; break;
    default: out = falling; break;
    }
    return code;
}

void ConstrainDiagonal(const skPoint& base, skPoint& point, const GridSettings& grid, bool useGrid)
{
    if (useGrid) {
        SnapToGridDiagonal(point, grid, base);
        return;
    }
    const double dx = point.x - base.x, dy = point.y - base.y;
    // The shorter offset sets both lengths and the signs keep the quadrant: (30, -12) becomes (12,
    // -12).
    const double e = std::min(std::fabs(dx), std::fabs(dy));
    point = skPoint(base.x + (dx < 0 ? -e : e), base.y + (dy < 0 ? -e : e));
}

// Meets the line through the segment, not just the stretch between its ends. With a (0, 0), b (10,
// 20) and c (3, 10), a horizontal code gives (5, 10). Diagonal codes and segments parallel to the
// direction leave c as it is.
void ConstrainOnSegment(skPoint& out, const skPoint& c, const skPoint& a, const skPoint& b, int code)
{
    out = c;
    const bool horizontal = code == 0 || code == 4;
    const bool vertical = code == 2 || code == 6;
    if (horizontal && std::fabs(b.y - a.y) > 1e-10)
        out = skPoint(a.x + (b.x - a.x) * (c.y - a.y) / (b.y - a.y), c.y);
    else if (vertical && std::fabs(b.x - a.x) > 1e-10)
        out = skPoint(c.x, a.y + (b.y - a.y) * (c.x - a.x) / (b.x - a.x));
}

void ConstrainAndSnap(SnapList& snap, const GridSettings& grid, skPrimitiveList& list, skPoint& point,
                      const skPoint& base, double unit)
{
    InstallSnapListAccess();
    skPoint xc;
    const int code = SnapToOctant(point, base, xc);
    // Odd codes are the diagonals; they take neither grid nor objects.
    if (snap.mode == SnapMode::None || code % 2 == 1) {
        point = xc;
        return;
    }
    const bool horizontal = code == 0 || code == 4;
    const skPoint xg = horizontal ? skPoint(RoundXToGrid(xc.x, grid), xc.y) : skPoint(xc.x, RoundYToGrid(xc, grid));
    if (snap.mode == SnapMode::Grid) {
        point = xg;
        return;
    }
    list.SnapToObjects(false, unit, point, snap);
    using namespace SnapKind;
    // Kinds are tried in this order and the first with a hit wins, even if a later kind lies
    // nearer. Wall modes fall back to the constrained point, the others to the grid.
    std::vector<int> order;
    bool gridFallback = true;
    switch (snap.mode) {
    case SnapMode::WallFaceEnds:
    case SnapMode::OnWallFaces: order = {WallFace, Ordinary, 232}, gridFallback = false; break;
    case SnapMode::WallCentreEnds:
    case SnapMode::OnWallCentres: order = {WallCentre, Ordinary, 232}, gridFallback = false; break;
    case SnapMode::ElementAutomatic: order = {WallCentre, Ordinary, Reserved}; break;
    default: order = {WallFace, Ordinary, 232, WallCentre, Reserved}; break;
    }
    for (int mask : order) {
        const int count = mask == 232 ? snap.SegmentsOf(PartBox) + snap.SegmentsOf(PartSymbol) +
                                            snap.SegmentsOf(MovableArea) + snap.SegmentsOf(WorkArea)
                                      : snap.SegmentsOf(mask);
        if (count == 0)
            continue;
        double d = 0;
        snap.ProjectToSegments(xc, mask, &d);
        if (d >= SnapList::kNone)
            continue;
        ConstrainOnSegment(point, xc, snap.segmentA, snap.segmentB, code);
        return;
    }
    point = gridFallback ? xg : xc;
}

void SnapToRectPoints(const std::array<skPoint, 4>& p, SnapList& snap, const GridSettings& grid, skPrimitiveList& list,
                      skPoint& centre)
{
    const skPoint c = Midpoint(p[0], p[2]);
    centre = c;
    if (snap.mode == SnapMode::None)
        return;
    const std::array<skPoint, 9> refs{p[0], p[1], p[2], p[3], Midpoint(p[0], p[1]), Midpoint(p[1], p[2]), Midpoint(p[2], p[3]),
                                      Midpoint(p[3], p[0]), c};
    double best = SnapList::kNone;
    for (const skPoint& r : refs) {
        skPoint out;
        int code = 0;
        double d = SnapList::kNone;
        if (!SnapCandidatePoint(snap, grid, list, r, out, code, d, true, false, false, kShapeRange))
            return;
        // Strictly less, so on a tie the earlier point stays: corners, then edge middles, then the
        // centre. If r (80, 40) snaps to (83, 40), a centre at (100, 50) moves to (103, 50).
        if (d < best) {
            best = d;
            centre = skPoint(c.x + out.x - r.x, c.y + out.y - r.y);
        }
    }
}
