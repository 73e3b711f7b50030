/*
 * Snaps whole shapes while they are dragged or placed: each routine gathers the points that
 * represent its kind of object, shifts them by the drag (cursor minus reference), and lets the
 * best snapped point decide where the reference goes. SnapShapePoints is the common path for
 * polylines, texts, dimensions and boxes. Parts add pick points and, in automatic mode, a rotation
 * that lays one edge against another part's edge. Doors and segment picking instead project a
 * point onto collected segments. The SnapList is shared working storage: a search fills it and its
 * segment fields must be read before the next search.
 */
#include "planview/snap/ShapeSnaps.h"

#include "core/geometry/Geometry2D.h"
#include "core/skGroup.h"
#include "core/skPositionPrimitive.h"
#include "core/skPrimitiveList.h"
#include "elements/dimension/skDimension.h"
#include "elements/polyline/skPolyline.h"
#include "elements/string/skString.h"
#include "parts/master/skPartMaster.h"
#include "parts/part/PartServices.h"
#include "parts/part/PrimitiveArrays.h"
#include "parts/part/skPart.h"
#include "planview/PlanGrid.h"
#include "planview/snap/SnapPoint.h"

#include <cmath>
#include <numbers>

namespace {

double dist(const skPoint& a, const skPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The order is corners, edge middles, centre; on equal distances the earlier point wins in
// findBestMove.
std::vector<skPoint> boxPoints(const skRect& r)
{
    const skPoint p0(r.x1, r.y1), p1(r.x2, r.y1), p2(r.x2, r.y2), p3(r.x1, r.y2);
    return {p0, p1, p2, p3, Midpoint(p0, p1), Midpoint(p1, p2), Midpoint(p2, p3), Midpoint(p3, p0), Midpoint(p0, p2)};
}

// The dragged list counts only when there is no object. An object that is neither polyline nor
// group gives no points, which leaves the shape at the cursor.
std::vector<skPoint> shapePoints(skPrimitiveList* dragged, skPrimitive* object)
{
    if (auto* polyline = dynamic_cast<skPolyline*>(object)) {
        const std::vector<skPoint>& p = polyline->m_points;
        // Fewer than four vertices are used as they are; from four on, the first four are treated
        // as a rectangle and later vertices are ignored.
        if (p.size() < 4)
            return p;
        return {p[0], p[1], p[2], p[3], Midpoint(p[0], p[1]), Midpoint(p[1], p[2]), Midpoint(p[2], p[3]), Midpoint(p[3], p[0]),
                Midpoint(p[0], p[2])};
    }
    skRect box;
    if (dynamic_cast<skGroup*>(object))
        object->GetDrawRect(box);
    else if (!object && dragged)
        dragged->GetExtent(box, false);
    else
        return {};
    box.Normalize();
    return boxPoints(box);
}

// The best candidate among the points moved by d: its weighted distance and the displacement from the
// unmoved point to the snapped one. False when the snap mode snaps nothing.
struct BestMove
{
    // Starts at the "no candidate" distance, so a point that snapped to nothing cannot pass the
    // strict comparison.
    double weighted = SnapList::kNone;
    skPoint move;
    bool found = false;
};

bool findBestMove(const std::vector<skPoint>& points, const skPoint& d, SnapList& snap, const GridSettings& grid,
                  skPrimitiveList& list, bool projections, bool faces, bool skipSelected, BestMove& best)
{
    for (const skPoint& p : points) {
        const skPoint moved(p.x + d.x, p.y + d.y);
        skPoint snapped;
        int code = 0;
        double weighted = SnapList::kNone;
        if (!SnapCandidatePoint(snap, grid, list, moved, snapped, code, weighted, projections, faces, skipSelected,
                                kShapeSnapRange))
            return false;
        if (weighted < best.weighted) {
            best.weighted = weighted;
            // Measured from the unmoved point, so the drag is already included. With p (10, 0), d
            // (5, 0) and a snap at (16, 2), the move is (6, 2), not (1, 2).
            best.move = skPoint(snapped.x - p.x, snapped.y - p.y);
            best.found = true;
        }
    }
    return true;
}

} // namespace

// With snapping off, out keeps what the caller put there; otherwise it is at least the cursor.
// Because out is written before the reference is read, the two must not be the same object. A
// reference (100, 100) with a best move of (6, 2) gives (106, 102).
void SnapShapePoints(const std::vector<skPoint>& points, const skPoint& reference, const skPoint& cursor,
                     SnapList& snap, const GridSettings& grid, skPrimitiveList& list, bool projections,
                     bool skipSelected, skPoint& out)
{
    if (snap.mode == SnapMode::None)
        return;
    out = cursor;
    const skPoint move(cursor.x - reference.x, cursor.y - reference.y);
    BestMove best;
    if (findBestMove(points, move, snap, grid, list, projections, false, skipSelected, best) && best.found)
        out = skPoint(reference.x + best.move.x, reference.y + best.move.y);
}

void SnapShapeByReferencePoints(skPrimitiveList* dragged, skPrimitive* object, skPoint& out, SnapList& snap,
                                const GridSettings& grid, skPrimitiveList& list, const skPoint& reference,
                                const skPoint& cursor, bool skipSelected)
{
    SnapShapePoints(shapePoints(dragged, object), reference, cursor, snap, grid, list, true, skipSelected, out);
}

// Here a missing object means no snap and an untouched out, whereas the routine above would turn
// to the dragged list.
void SnapShapeByReferencePoints2(const skPoint& cursor, skPrimitive* object, SnapList& snap,
                                 const GridSettings& grid, skPrimitiveList& list, skPoint& out,
                                 const skPoint& reference, bool skipSelected)
{
    if (!object)
        return;
    SnapShapeByReferencePoints(nullptr, object, out, snap, grid, list, reference, cursor, skipSelected);
}

// Offers every vertex, unlike the reference point version, which stops at four and adds middles.
void SnapPolylineVertices(SnapList& snap, const GridSettings& grid, skPrimitiveList& list, skPoint& out,
                          skPrimitive* object, const skPoint& reference, const skPoint& cursor, bool skipSelected)
{
    if (auto* polyline = dynamic_cast<skPolyline*>(object))
        SnapShapePoints(polyline->m_points, reference, cursor, snap, grid, list, true, skipSelected, out);
}

void SnapStringBox(const skPoint& cursor, skPrimitive* object, SnapList& snap, const GridSettings& grid,
                   skPrimitiveList& list, skPoint& out, const skPoint& reference, bool skipSelected)
{
    auto* text = dynamic_cast<skString*>(object);
    if (!text)
        return;
    skString::Corners corners;
    text->GetTextRect(corners);
    // Just the corners of the text's rectangle are tried, and with projections switched off,
    // unlike the other shapes here.
    SnapShapePoints({corners.begin(), corners.end()}, reference, cursor, snap, grid, list, false, skipSelected, out);
}

void SnapDimensionPoints(const skPoint& cursor, skPrimitive* object, SnapList& snap, const GridSettings& grid,
                         skPrimitiveList& list, skPoint& out, const skPoint& reference, bool skipSelected)
{
    auto* dimension = dynamic_cast<skDimension*>(object);
    if (!dimension)
        return;
    const auto& p = dimension->m_points;
    SnapShapePoints({p[0], p[1], p[2], p[3]}, reference, cursor, snap, grid, list, true, skipSelected, out);
}

void SnapToBoxCorners(const std::array<skPoint, 4>& corners, SnapList& snap, const GridSettings& grid,
                      skPrimitiveList& list, skPoint& firstCorner)
{
    // Set beforehand because the call leaves its output alone when snapping is off. Passing the
    // corner as both reference and cursor makes the drag zero, so the box is snapped where it
    // stands.
    firstCorner = corners[0];
    SnapShapePoints({corners.begin(), corners.end()}, corners[0], corners[0], snap, grid, list, true, false,
                    firstCorner);
}

namespace {

// The plan positions of a part's master pick points.
std::vector<skPoint> pickPointsOf(const skPart& part)
{
    std::vector<skPoint> out;
    const skPartMaster* master = part.GetMaster();
    if (!master)
        return out;
    ForEachPrimitive(master->PickPoints, [&](skPrimitive* primitive) {
        if (const auto* point = dynamic_cast<const skPositionPrimitive*>(primitive)) {
            skPoint p = point->GetPosition();
            // Pick points are stored in the master's coordinates; the part's transform brings them
            // into the plan, where points of different parts can be compared.
            part.m_transform.TransformPointInPlace(p);
            out.push_back(p);
        }
    });
    return out;
}

} // namespace

// Works in two rounds: box and work area points look for ordinary snap candidates, then the part's
// pick points compete with that result against pick points of other parts. Without a master, or
// with snapping off, out is untouched.
void SnapToPart(const skPoint& cursor, SnapList& snap, const GridSettings& grid, skPrimitiveList& list,
                skPoint& out, skPrimitive* object, const skPoint& reference, bool skipSelected)
{
    auto* part = dynamic_cast<skPart*>(object);
    if (snap.mode == SnapMode::None || !part || !part->GetMaster())
        return;
    out = cursor;
    const skPoint d(cursor.x - reference.x, cursor.y - reference.y);
    std::vector<skPoint> refs;
    std::array<skPoint, 9> box;
    part->GetReferencePoints(box);
    // The ninth point, which AlignPartEdge uses as the part's middle, is left out. The copy must
    // be made before the work area call below reuses the array.
    refs.assign(box.begin(), box.begin() + 8);
    const IPartDocument* document = PartServices::Document();
    if (document && document->IsWorkAreaShown() && part->GetWorkAreaReferencePoints(box))
        refs.insert(refs.end(), box.begin(), box.begin() + 4);
    BestMove best;
    if (!findBestMove(refs, d, snap, grid, list, true, true, skipSelected, best))
        return;
    double w = best.weighted;
    // Pick points join those of the other live, visible parts, however far.
    std::vector<skPoint> foreign;
    // The part itself is excluded, or its pick points at the old position would hold it back.
    for (skPrimitive* other : list.GetAliveMembers())
        if (auto* p = dynamic_cast<skPart*>(other); p && p != part && p->IsVisible())
            for (const skPoint& f : pickPointsOf(*p))
                foreign.push_back(f);
    bool pairTaken = false;
    skPoint pairMove;
    for (const skPoint& own : pickPointsOf(*part)) {
        const skPoint t(own.x + d.x, own.y + d.y);
        for (const skPoint& f : foreign) {
            // The factor favours pick points over the box result: against a weighted distance of
            // 80, a pair 99 apart still wins, since 0.8 * 99 = 79.2.
            if (0.8 * dist(f, t) < w) {
                w = dist(f, t);
                pairTaken = true;
                pairMove = skPoint(f.x - own.x, f.y - own.y);
            }
        }
    }
    if (pairTaken)
        out = skPoint(reference.x + pairMove.x, reference.y + pairMove.y);
    else if (best.found)
        out = skPoint(reference.x + best.move.x, reference.y + best.move.y);
}

// Looks for an edge of another part that the dragged part's own edge can lie against, and gives
// the shift, the turn and the pivot. The outputs are written only on success, so the caller's
// defaults survive every refusal.
bool AlignPartEdge(skPart& part, const skPoint& d, const skPoint& snapped, const skPoint& passed, SnapList& snap,
                   skPrimitiveList& list, bool skipSelected, skPoint& move, double& degrees, skPoint& pivot)
{
    std::array<skPoint, 9> box;
    if (!part.GetReferencePoints(box))
        return false;
    // The part has not been moved yet, so its middle is shifted by the drag; the search radius is
    // half the box diagonal.
    const skPoint m(box[8].x + d.x, box[8].y + d.y);
    InstallSnapListAccess();
    list.SnapToObjects(skipSelected, dist(box[0], box[2]) / 2.0, m, snap);
    const skPartMaster* master = part.GetMaster();
    if (PartServices::Document() && master && master->Kind != 0 && master->Kind != 3)
        return false;
    BeginSameLengthSearch();
    // A pure translation by the drag, so the part's guides are collected as if it already stood at
    // the cursor.
    const skMatrix2D shift(1.0, 0.0, 0.0, 1.0, d.x, d.y);
    if (!part.CollectSnapGuides(snap, SnapKind::PartSymbol, m, &shift))
        return false;
    auto* owner = dynamic_cast<skPart*>(snap.segmentOwner);
    const skPoint mc = snap.segmentPoint;
    // Brings the middle of the part's own edge onto the found point of the other edge. The shift
    // may exceed the distance the ordinary snap moved the point by at most 5.
    const skPoint t(mc.x - snap.drawnMid.x, mc.y - snap.drawnMid.y);
    if (!owner || std::hypot(t.x, t.y) > dist(snapped, passed) + 5.0)
        return false;
    std::array<skPoint, 9> ownerBox;
    if (!owner->GetReferencePoints(ownerBox))
        return false;
    const skPoint& o = ownerBox[8];
    const skPoint q1(snap.drawnA.x + t.x, snap.drawnA.y + t.y);
    const skPoint q2(snap.drawnB.x + t.x, snap.drawnB.y + t.y);
    const skPoint r(m.x + t.x, m.y + t.y);
    // The signs tell on which side of the edge each part's middle lies. The end at a positive
    // angle from the moving part's middle is paired with the end at a negative angle from the
    // owner's, so the parts come to lie on opposite sides. If both middles were on the same side,
    // the turn would be near 180 degrees and is refused by the 90 degree limit.
    double s1 = 0.0, s2 = 0.0, turn = 0.0;
    if (!SignedAngleAtVertex(mc, r, q2, s1) || !SignedAngleAtVertex(mc, o, snap.segmentA, s2))
        return false;
    const skPoint& target = s2 > 0.0 ? snap.segmentB : snap.segmentA;
    const skPoint& moving = s1 > 0.0 ? q2 : q1;
    if (!SignedAngleAtVertex(mc, moving, target, turn) || std::fabs(turn) > 90.0)
        return false;
    move = t;
    degrees = turn;
    pivot = mc;
    return true;
}

void SnapPartWithAlignment(const skPoint& cursor, skPrimitive* part, SnapList& snap, const GridSettings& grid,
                           skPrimitiveList& list, skPoint& point, int& rotate, double& angle, skPoint& pivot,
                           const skPoint& reference, bool skipSelected)
{
    if (snap.mode == SnapMode::None || !dynamic_cast<skPart*>(part))
        return;
    // Taken before SnapToPart overwrites point, because AlignPartEdge measures its permitted shift
    // from this earlier position.
    const skPoint passed = point;
    rotate = 0;
    angle = 0.0;
    pivot = cursor;
    SnapToPart(cursor, snap, grid, list, point, part, reference, skipSelected);
    if (snap.mode != SnapMode::Automatic)
        return;
    const skPoint d(cursor.x - reference.x, cursor.y - reference.y);
    skPoint move;
    double degrees = 0.0;
    if (!AlignPartEdge(*static_cast<skPart*>(part), d, point, passed, snap, list, skipSelected, move, degrees, pivot))
        return;
    // This move starts from the dragged position, so it is added to the cursor; the moves in
    // SnapToPart include the drag and are added to the reference.
    point = skPoint(cursor.x + move.x, cursor.y + move.y);
    rotate = 1;
    // AlignPartEdge answers degrees, the caller receives radians: 30 becomes about 0.524.
    angle = degrees * std::numbers::pi / 180.0;
}

// Answers 0 and leaves a and b unchanged when no segment is within reach.
int PickNearestSegment(const skPoint& point, double halfWidth, skPrimitiveList& list, SnapList& snap, skPoint& a,
                       skPoint& b)
{
    InstallSnapListAccess();
    list.SnapToObjects(false, halfWidth, point, snap);
    if (snap.SegmentCount() == 0)
        return 0;
    // The projection leaves the segment it chose in the snap list, from where both ends are read.
    snap.ProjectToSegments(point, SnapKind::Transformed, nullptr);
    a = snap.segmentA;
    b = snap.segmentB;
    return 1;
}

int SnapDoorToWall(SnapList& snap, const GridSettings& grid, bool gridAlign, const skPoint& point,
                   const skRect& search, skPrimitive*& wall, double& angle, double span, double margin,
                   skPrimitiveList& list, skPoint& out, int& segmentIndex)
{
    InstallSnapListAccess();
    // Results are reset before the search, so an answer of 0 comes with no wall, index 0, angle 0
    // and the point itself.
    wall = nullptr;
    segmentIndex = 0;
    angle = 0.0;
    out = point;
    list.SnapToWallLines(margin, search, snap);
    if (snap.SegmentCount() == 0)
        return 0;
    double d = 0;
    snap.ProjectToSegments(point, SnapKind::Transformed, &d);
    if (d >= SnapList::kNone)
        return 0;
    wall = snap.segmentPrimitive;
    segmentIndex = snap.segmentIndex;
    angle = UndirectedLineAngle(snap.segmentA, snap.segmentB);
    out = snap.segmentPoint;
    // Slides the door along the wall line only, so it stays on the wall. The same object serves as
    // centre and result, which works because AlignSpanToGrid writes its result last.
    if (gridAlign && grid.on)
        AlignSpanToGrid(span, snap.segmentB.x - snap.segmentA.x, snap.segmentB.y - snap.segmentA.y, out, out, grid);
    return 1;
}

// Shifts a span of length s along its line so that one end or the centre meets the grid, whichever
// needs the smallest move. With columns every 50 on a horizontal line, a span of 90 centred at 107
// has ends 62 and 152; the moves are -12, -2 and, for the centre, -7, so the centre goes to 105.
void AlignSpanToGrid(double s, double vx, double vy, skPoint& out, const skPoint& centre, const GridSettings& grid)
{
    const double len = std::hypot(vx, vy);
    // Written as a negation so that a NaN length is caught along with zero, before the division.
    if (!(len > 0.0)) {
        out = centre;
        return;
    }
    const skPoint u(vx / len, vy / len);
    // Picking the larger component keeps the divisor in moveOf at about 0.707 or more, so it
    // cannot approach zero.
    const bool steep = std::fabs(vy) >= std::fabs(vx);
    // Moves a point along the line to the nearest lattice row (steep) or column; the move as a vector.
    const auto moveOf = [&](const skPoint& p) {
        if (steep) {
            const double target = RoundYToGrid(p, grid);
            // Distance along the unit direction: with u (0.6, 0.8), a point at y 46 and a row at
            // 50, t is 5 and the move (3, 4).
            const double t = (target - p.y) / u.y;
            return skPoint(u.x * t, u.y * t);
        }
        const double target = RoundXToGrid(p.x, grid);
        const double t = (target - p.x) / u.x;
        return skPoint(u.x * t, u.y * t);
    };
    const skPoint plus(centre.x + u.x * s / 2, centre.y + u.y * s / 2);
    const skPoint minus(centre.x - u.x * s / 2, centre.y - u.y * s / 2);
    // On equal moves the minus end is preferred to the plus end and the plus end to the centre.
    skPoint best = moveOf(minus);
    for (const skPoint& candidate : {moveOf(plus), moveOf(centre)}) {
        if (std::hypot(candidate.x, candidate.y) < std::hypot(best.x, best.y))
            best = candidate;
    }
    out = skPoint(centre.x + best.x, centre.y + best.y);
}
