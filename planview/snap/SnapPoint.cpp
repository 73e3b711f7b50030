/*
 * Turns a position into a snapped one by the rules of the list's snap mode. Candidates near the
 * position are first collected from the drawing's objects into a SnapList, whose counters then
 * decide which searches are worth running. SnapPoint moves the point itself, using either a fixed
 * order of preference or weighted distances, while SnapCandidatePoint leaves its input alone and
 * reports a weighted distance, so that several points can be compared. The mode must be set in the
 * list, normally by Init, before either is called. SnapWithDocument does this from the open
 * document, and the names of the modes are served at the end.
 */
#include "planview/snap/SnapPoint.h"

#include "core/geometry/Geometry2D.h"
#include "core/skPositionPrimitive.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "parts/part/skPart.h"
#include "planview/PlanGrid.h"
#include "platform/ui/Strings.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using namespace SnapKind;

constexpr int kAllButWallFaces = 237; // every kind but 2 and 16
constexpr int kAllButWalls = 233;     // every kind but 2, 4 and 16
// 253 clears only bit 2, so ordinary lines, wall centres and the reserved kind match it as well as
// the part kinds.
constexpr int kAllButOrdinaryAndWalls = 253;
constexpr int kPartKinds = 232;       // 8, 32, 64, 128

// Short access to the counters: C for segments, c for points. It holds a reference, so one made
// before collection still reads the counts that collection leaves.
struct Counts
{
    const SnapList& s;
    int C(int kind) const { return s.SegmentsOf(kind); }
    int c(int kind) const { return s.PointsOf(kind); }
};

// With points false only the segment half is gathered, so the caller must not rely on the point
// counters afterwards.
void collect(skPrimitiveList& list, SnapList& snap, double range, const skPoint& p, bool skipSelected, bool points)
{
    list.SnapToObjects(skipSelected, range, p, snap);
    if (points)
        list.SnapToObjectPoints(skipSelected, range, p, snap);
}

// A fixed order of preference in which the first stage that succeeds ends the search, even if a
// later one would be nearer. Without any candidate the point stays put and the result is still 1.
int snapAutomatic(const GridSettings& grid, SnapList& snap, skPoint& p)
{
    const Counts n{snap};
    if (n.c(Ordinary) + n.c(WallCentre) + n.c(PartBox) + n.c(PartSymbol) + n.c(MovableArea) + n.c(WorkArea) > 0) {
        double d = 0;
        snap.FindNearestPoint(p, kAllButWallFaces, &d);
        if (d < SnapList::kNone) {
            p = snap.pointResult;
            return 1;
        }
    }
    if (n.C(Ordinary) + n.C(WallCentre) >= 2 && snap.FindIntersection(p, Ordinary | WallCentre, nullptr)) {
        p = snap.crossing;
        return 1;
    }
    // With the grid on, nothing below is reached: wall faces and projections onto lines count only
    // while it is off.
    if (grid.on)
        return SnapToGrid(grid, p);
    if (n.c(WallFace) > 0) {
        snap.FindNearestPoint(p, WallFace, nullptr);
        p = snap.pointResult;
        return 1;
    }
    if (n.C(Ordinary) + n.C(WallFace) >= 2 && snap.FindIntersection(p, Ordinary | WallFace, nullptr)) {
        p = snap.crossing;
        return 1;
    }
    const int others = n.C(Ordinary) + n.C(WallCentre) + n.C(PartBox) + n.C(PartSymbol) + n.C(MovableArea) +
                       n.C(WorkArea) + n.C(Reserved);
    // Wall faces shut out the other lines: if one was collected the point goes onto it, even where
    // another line is nearer.
    const int mask = n.C(WallFace) > 0 ? WallFace : others > 0 ? kAllButOrdinaryAndWalls : 0;
    if (mask) {
        double d = 0;
        snap.ProjectToSegments(p, mask, &d);
        if (d < SnapList::kNone)
            p = snap.segmentPoint;
    }
    return 1;
}

// Considers ordinary and wall-centre candidates only, so parts and wall faces do not attract the
// point. Projection onto a line is the last resort and needs the grid off.
int snapElementAutomatic(const GridSettings& grid, SnapList& snap, skPoint& p)
{
    const Counts n{snap};
    const int mask = Ordinary | WallCentre;
    if (n.c(Ordinary) + n.c(WallCentre) > 0) {
        snap.FindNearestPoint(p, mask, nullptr);
        p = snap.pointResult;
        return 1;
    }
    if (n.C(Ordinary) + n.C(WallCentre) >= 2 && snap.FindIntersection(p, mask, nullptr)) {
        p = snap.crossing;
        return 1;
    }
    if (grid.on)
        return SnapToGrid(grid, p);
    if (n.C(Ordinary) + n.C(WallCentre) > 0) {
        double d = 0;
        snap.ProjectToSegments(p, mask, &d);
        if (d < SnapList::kNone)
            p = snap.segmentPoint;
    }
    return 1;
}

// Modes 2 to 5: up to four weighted candidates; the first strictly smallest wins.
int snapWallSpecific(skPrimitiveList& list, SnapList& snap, skPoint& p, double unit)
{
    const bool faces = snap.mode == SnapMode::WallFaceEnds || snap.mode == SnapMode::OnWallFaces;
    const bool ends = snap.mode == SnapMode::WallFaceEnds || snap.mode == SnapMode::WallCentreEnds;
    const int wall = faces ? WallFace : WallCentre;
    const Counts n{snap};
    std::optional<skPoint> best;
    double bestWeighted = SnapList::kNone;
    const auto offer = [&](const skPoint& q, double d, double weight) {
        // FindNearestPoint and ProjectToSegments report kNone when nothing matches, while the
        // result fields may still hold an earlier find; such a position must not be offered.
        if (d >= SnapList::kNone)
            return;
        // Weights are penalties: a wall end 100 away scores 100 and a crossing 45 away scores 90,
        // so the crossing wins, while a part point 96 away scores 100.8 and loses to both.
        if (!best || d * weight < bestWeighted) {
            best = q;
            bestWeighted = d * weight;
        }
    };
    if (ends) {
        // Wall-face ends are sought at least 500 around the point, however small the unit; centre
        // ends strictly within 5 units.
        const double range = snap.mode == SnapMode::WallFaceEnds ? std::max(5.0 * unit, 500.0) : 5.0 * unit;
        collect(list, snap, range, p, false, true);
        double d = 0;
        if (n.c(wall) > 0) {
            snap.FindNearestPoint(p, wall, &d);
            offer(snap.pointResult, d, 1.0);
        }
        if (n.C(wall) >= 2 && snap.FindIntersection(p, wall, &d))
            offer(snap.crossing, d, 2.0);
        if (n.c(Ordinary) + n.c(PartBox) + n.c(PartSymbol) + n.c(MovableArea) + n.c(WorkArea) + n.c(Reserved) > 0) {
            snap.FindNearestPoint(p, kAllButWalls, &d);
            offer(snap.pointResult, d, 1.05);
        }
        if (n.C(Ordinary) + n.C(wall) >= 2 && snap.FindIntersection(p, Ordinary | wall, &d))
            offer(snap.crossing, d, 2.0);
    } else {
        // Here selected objects are skipped and points are not gathered, as only projections onto
        // lines are used.
        collect(list, snap, 5.0 * unit, p, true, false);
        double d = 0;
        if (n.C(wall) > 0) {
            snap.ProjectToSegments(p, wall, &d);
            offer(snap.segmentPoint, d, 1.0);
        }
        if (n.C(Ordinary) + n.C(PartBox) + n.C(PartSymbol) + n.C(MovableArea) + n.C(WorkArea) > 0) {
            snap.ProjectToSegments(p, kAllButWalls, &d);
            offer(snap.segmentPoint, d, 1.05);
        }
    }
    // The point is untouched when nothing was in reach, and 0 tells the caller so.
    if (!best)
        return 0;
    p = *best;
    return 1;
}

skPoint midpoint(const skPoint& a, const skPoint& b) { return skPoint((a.x + b.x) / 2.0, (a.y + b.y) / 2.0); }

// What a wire end found through a candidate connects to: the part that offered it (its candidates are
// its master's symbols), else the candidate's own object.
skPrimitive* connectable(skPrimitive* primitive, skPrimitive* owner)
{
    return owner && dynamic_cast<skPart*>(owner) ? owner : primitive;
}

// Mode 7: the connection snap of the wiring input.
int snapConnection(const GridSettings& grid, SnapList& snap, skPoint& p)
{
    const Counts n{snap};
    const int f = snap.filter;
    // A filter of 0 admits every stage; any other value admits only the stages that carry that
    // number. The stages for part lines and for points do not ask it.
    const auto allowed = [f](int v) { return f == 0 || f == v; };
    // The stages below overwrite p, but the grid comparison needs the distance from where the
    // input really was.
    const skPoint given = p;
    snap.connected = nullptr;
    bool found = true;
    double d = 0;
    // The stages run in order of preference and the first that applies is taken. A line gives its
    // midpoint rather than the nearest foot, so a wire end lands on the middle of a symbol's edge.
    if (n.C(PartBox) + n.C(PartSymbol) + n.C(MovableArea) + n.C(WorkArea) > 0) {
        snap.ProjectToSegments(p, kPartKinds, &d);
        p = midpoint(snap.segmentA, snap.segmentB);
        snap.connected = connectable(snap.segmentPrimitive, snap.segmentOwner);
    } else if (n.C(Ordinary) + n.C(WallCentre) > 0 && allowed(5)) {
        snap.ProjectToSegments(p, Ordinary | WallCentre, &d);
        p = midpoint(snap.segmentA, snap.segmentB);
    } else if (n.c(Ordinary) + n.c(WallCentre) + n.c(PartBox) + n.c(PartSymbol) + n.c(MovableArea) + n.c(WorkArea) >
               0) {
        snap.FindNearestPoint(p, kAllButWallFaces, &d);
        p = snap.pointResult;
        snap.connected = connectable(snap.pointPrimitive, snap.pointOwner);
    } else if (n.C(Ordinary) + n.C(WallCentre) >= 2 && allowed(5) &&
               snap.FindIntersection(p, Ordinary | WallCentre, nullptr)) {
        p = snap.crossing;
        snap.connected = snap.crossingFirst;
    } else if (n.c(WallFace) > 0 && allowed(2)) {
        snap.FindNearestPoint(p, WallFace, &d);
        p = snap.pointResult;
    } else if (n.C(Ordinary) + n.C(WallFace) >= 2 && allowed(4) &&
               snap.FindIntersection(p, Ordinary | WallFace, nullptr)) {
        p = snap.crossing;
    } else if (n.C(WallFace) > 0 && allowed(2)) {
        snap.ProjectToSegments(p, WallFace, &d);
        p = midpoint(snap.segmentA, snap.segmentB);
    } else {
        found = false;
    }
    if (grid.on && allowed(1)) {
        skPoint g = given;
        SnapToGrid(grid, g);
        // The grid point must beat the found one by 0.25 * 0.36 = 0.09 of the span. With a span of
        // 1000 that is 90: a grid point 100 away wins only if the candidate is more than 190 away.
        const double r7 = 0.36 * grid.span;
        if (!found || PointDistance(given, g) + 0.25 * r7 < PointDistance(given, p)) {
            p = g;
            // The end now lies on the grid and no longer on the object, so the connection has to
            // go as well.
            snap.connected = nullptr;
        }
    } else if (!found) {
        snap.connected = nullptr;
    }
    return 1;
}

// Points moved by their handle (connection and pick points) snap as clicks do.
[[maybe_unused]] const bool snapperInstalled = [] {
    skPositionPrimitive::SetSnapper(&SnapWithDocument);
    return true;
}();

} // namespace

// Returns a copy, so later changes to the document's grid do not reach a snap already under way.
GridSettings DocumentGrid(const CCorbelDoc& document)
{
    const CCorbelDocState& s = document.State();
    GridSettings grid;
    grid.span = s.defaults.m_dGridSpan;
    grid.originX = s.m_dGridOriginX;
    grid.originY = s.m_dGridOriginY;
    grid.on = s.m_bShowGrid;
    grid.penStyle = s.m_nGridStyle;
    grid.color = static_cast<platform::gdi::COLORREF>(s.m_nGridColor);
    return grid;
}

void SnapWithDocument(skPoint& point, double unit)
{
    const auto* document = dynamic_cast<const CCorbelDoc*>(ModelServices::Document());
    // Without a suitable document or list the point is left as it is.
    skPrimitiveList* list = document ? document->GetPrimitiveList() : nullptr;
    if (!list)
        return;
    // The list lives for this one query, with filter 0 so that no connection stage is held back.
    SnapList snap;
    snap.Init(document->State().defaults.m_nSnapMode, 0);
    SnapPoint(DocumentGrid(*document), *list, point, unit, snap);
}

// Only the wall modes can return 0, when they find nothing; the others return 1 even if the point
// did not move. The search range is unit in the automatic modes, a multiple of it in the wall
// modes, and 0.36 of the grid span in connection mode, where unit is ignored.
int SnapPoint(const GridSettings& grid, skPrimitiveList& list, skPoint& point, double unit, SnapList& snap)
{
    InstallSnapListAccess();
    switch (snap.mode) {
    case SnapMode::Automatic:
        collect(list, snap, unit, point, false, true);
        return snapAutomatic(grid, snap, point);
    case SnapMode::Grid:
        if (grid.on)
            SnapToGrid(grid, point);
        return 1;
    case SnapMode::ElementAutomatic:
        collect(list, snap, unit, point, false, true);
        return snapElementAutomatic(grid, snap, point);
    case SnapMode::WallFaceEnds:
    case SnapMode::WallCentreEnds:
    case SnapMode::OnWallFaces:
    case SnapMode::OnWallCentres:
        return snapWallSpecific(list, snap, point, unit);
    case SnapMode::Connection:
        collect(list, snap, 0.36 * grid.span, point, false, true);
        return snapConnection(grid, snap, point);
    default:
        return 1;
    }
}

// Offers every kind of candidate the mode allows and keeps the smallest weighted distance. Returns
// 0 only when snapping is off; a search without a find returns 1 with out equal to p, code None
// and weighted at kNone, so the caller must check the code or the weight.
int SnapCandidatePoint(SnapList& snap, const GridSettings& grid, skPrimitiveList& list, const skPoint& p,
                       skPoint& out, int& code, double& weighted, bool a, bool b, bool skipSelected, double x)
{
    InstallSnapListAccess();
    double f = 1.0;
    // X admits crossings and points, K the part kinds and R the grid. The modes below also
    // override the caller's a (projection onto lines) and b (wall faces instead of centres);
    // Automatic and Connection keep them.
    bool X = true, K = true, R = true;
    switch (snap.mode) {
    case SnapMode::Automatic:
    case SnapMode::Connection: break;
    case SnapMode::Grid:
        out = p;
        SnapToGrid(grid, out);
        weighted = PointDistance(p, out);
        code = SnapCandidateCode::GridPoint;
        return 1;
    case SnapMode::WallFaceEnds: f = 5, R = false, a = false, b = true; break;
    case SnapMode::WallCentreEnds: f = 5, R = false, a = false, b = false; break;
    case SnapMode::OnWallFaces: f = 5, X = false, R = false, a = true, b = true; break;
    case SnapMode::OnWallCentres: f = 5, X = false, R = false, a = true, b = false; break;
    case SnapMode::ElementAutomatic: K = false, a = false, b = false; break;
    default:
        out = p;
        weighted = 0.0;
        code = SnapCandidateCode::Off;
        return 0;
    }
    collect(list, snap, f * x, p, skipSelected, true);
    const Counts n{snap};
    const int wall = b ? WallFace : WallCentre;
    const int L = b ? (Ordinary | WallFace) : (Ordinary | WallCentre);
    const int S = n.C(wall);
    const double e = grid.on ? 0.2 * grid.span : 200.0;

    out = p;
    code = SnapCandidateCode::None;
    weighted = SnapList::kNone;
    // The strict comparison makes the order of the offers matter: on equal weight the earlier one
    // stays.
    const auto offer = [&](const skPoint& q, double d, int c) {
        if (d < weighted) {
            out = q;
            weighted = d;
            code = c;
        }
    };
    double d = 0;
    if (X && S + n.C(Ordinary) >= 2 && snap.FindIntersection(p, L, &d))
        offer(snap.crossing, d, SnapCandidateCode::Crossing);
    if (X) {
        const int points = K ? n.c(wall) + n.c(Reserved) + n.c(WorkArea) + n.c(MovableArea) + n.c(PartSymbol) +
                                   n.c(PartBox) + n.c(Ordinary)
                             : n.c(wall) + n.c(Reserved) + n.c(Ordinary);
        if (points > 0) {
            // 235 leaves out wall centres and 237 wall faces, so only the wall kind chosen by b
            // takes part; both also leave out kind 16.
            snap.FindNearestPoint(p, K ? (b ? 235 : 237) : L, &d);
            if (d < SnapList::kNone)
                offer(snap.pointResult, d, SnapCandidateCode::Point);
        }
    }
    if (a && S > 0) {
        snap.ProjectToSegments(p, wall, &d);
        if (d < SnapList::kNone)
            offer(snap.segmentPoint, d * 1.5 + e, SnapCandidateCode::WallLine);
    }
    const int otherLines =
        K ? n.C(WorkArea) + n.C(MovableArea) + n.C(PartSymbol) + n.C(PartBox) + n.C(Ordinary) : n.C(Ordinary);
    if (a && otherLines > 0) {
        snap.ProjectToSegments(p, K ? kAllButWalls : Ordinary, &d);
        if (d < SnapList::kNone)
            offer(snap.segmentPoint, d * 1.8 + e, SnapCandidateCode::OtherLine);
    }
    if (R && grid.on) {
        skPoint g;
        if (S + n.C(Ordinary) > 0) {
            // This projection picks the segment that CrossGridLines then reads from the results,
            // so the order is fixed. d is replaced by the distance to the crossing before it is
            // weighted.
            snap.ProjectToSegments(p, L, &d);
            if (d < SnapList::kNone && snap.CrossGridLines(g, grid, p, &d))
                offer(g, d * 1.13, SnapCandidateCode::LineOnGrid);
        }
        if (K && n.C(PartBox) + n.C(PartSymbol) + n.C(MovableArea) + n.C(WorkArea) > 0) {
            snap.ProjectToSegments(p, kPartKinds, &d);
            if (d < SnapList::kNone && snap.CrossGridLines(g, grid, p, &d))
                offer(g, d * 1.15, SnapCandidateCode::PartLineOnGrid);
        }
        g = p;
        SnapToGrid(grid, g);
        // The bare grid point has a lower factor than points on lines: at 100 it scores 110, and a
        // line crossing needs to be nearer than about 97 to win at 1.13.
        offer(g, PointDistance(p, g) * 1.1, SnapCandidateCode::GridPoint);
    }
    return 1;
}

namespace {

// Built on first use, so the list exists whenever it is asked for, whatever the order of static
// initialisation.
QStringList& fullNames()
{
    static QStringList names;
    return names;
}

QStringList& shortNames()
{
    static QStringList names;
    return names;
}

} // namespace

void LoadSnapKindNames()
{
    // The order matters: a name's position is the snap mode it belongs to, 0 to 6.
    static constexpr unsigned kFull[] = {34401, 34408, 34412, 34410, 34411, 34409, 34400};
    fullNames().clear();
    for (unsigned id : kFull)
        fullNames().append(platform::ui::LoadString(id));
    // Picks the names of modes 0, 1 and 6, so it must follow the filling of the full list.
    shortNames() = QStringList{fullNames()[0], fullNames()[1], fullNames()[6]};
}

// Both lists stay empty until LoadSnapKindNames has run; these getters do not load them.
const QStringList& SnapKindNames() { return fullNames(); }
const QStringList& ShortSnapKindNames() { return shortNames(); }

// Loads the names on first need. With noWallPick only modes 0, 1 and 6 have a name, and modes
// outside the list, such as 7 and 8, give an empty string.
QString SnapModeName(int mode, bool noWallPick)
{
    if (fullNames().isEmpty())
        LoadSnapKindNames();
    if (noWallPick)
        return mode == 0 ? shortNames()[0] : mode == 1 ? shortNames()[1] : mode == 6 ? shortNames()[2] : QString();
    return mode >= 0 && mode < fullNames().size() ? fullNames()[mode] : QString();
}
