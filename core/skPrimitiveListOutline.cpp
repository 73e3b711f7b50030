// The merged plan outline of walls and pillars: the wall pieces and pillars
// are united, and every edge of the union that is a real wall or pillar edge
// becomes a two-point child line of the wall that holds it (else of the
// object it came from). Cut edges of wall pieces (at openings and between
// pieces) and edges that the union holds twice make no line.
#include "core/skPrimitiveList.h"

#include "core/RepairMembers.h"
#include "core/geometry/ContourEdges.h"
#include "core/geometry/Geometry2D.h"
#include "core/geometry/PolygonOps.h"
#include "core/geometry/RectGrid.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

using repair::Grown;
using repair::LiveMembers;
using repair::Member;

namespace {

// Tolerances of the edge search: a polygon holds an edge within kNear, and
// an edge that no polygon holds goes to the polygon within kFar of it.
constexpr double kNear = 0.2;
constexpr double kFar = 1.0;
constexpr double kSame = 1e-6;
// The repair around a change takes the union this far beyond the polygons
// there (mm), enough for their edges to lie well inside; in at most so many
// widenings when an edge reaches beyond.
constexpr double kWindowMargin = 4 * kFar;
constexpr int kMaxWindowRounds = 16;

// One polygon of the union with the object it came from.
struct Merged
{
    const std::vector<skPoint>* points;
    const std::vector<std::int32_t>* edgeFlags; // null for a pillar
    skPrimitive* object;
    IOutlineSegmentOwner* owner;
};

bool sameEdge(const skPoint& a, const skPoint& b, const skPoint& v, const skPoint& w)
{
    auto near = [](const skPoint& p, const skPoint& q) {
        return std::fabs(p.x - q.x) <= kSame && std::fabs(p.y - q.y) <= kSame;
    };
    return (near(a, v) && near(b, w)) || (near(a, w) && near(b, v));
}

skRect spanOf(const skPoint& v, const skPoint& w)
{
    return skRect(std::min(v.x, w.x), std::min(v.y, w.y), std::max(v.x, w.x), std::max(v.y, w.y));
}

skRect square(const skPoint& p, double t) { return skRect(p.x - t, p.y - t, p.x + t, p.y + t); }

// Inside the ring (even-odd) or within t of one of its edges.
bool ringHolds(const std::vector<skPoint>& ring, const skPoint& p, double t)
{
    const std::size_t n = ring.size();
    bool inside = false;
    // An edge whose bounds lie farther than this from p is farther than t
    // from it, whatever the rounding of the distance: it is not measured.
    const double reach = 2 * t + kSame;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const skPoint& a = ring[j];
        const skPoint& b = ring[i];
        const bool far = p.x < std::min(a.x, b.x) - reach || p.x > std::max(a.x, b.x) + reach
                         || p.y < std::min(a.y, b.y) - reach || p.y > std::max(a.y, b.y) + reach;
        if (!far) {
            double distance = 0;
            DistancePointToSegment(p, a, b, distance);
            if (distance <= t)
                return true;
        }
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y))
            inside = !inside;
    }
    return inside;
}

template <class Visit>
void forEachEdge(const std::vector<skPoint>& ring, Visit visit)
{
    for (std::size_t i = 0; i < ring.size(); ++i)
        if (visit(i, ring[i], ring[(i + 1) % ring.size()]))
            return;
}

// Edge keys for finding edges that the contours hold twice (either direction).
using EdgeKey = std::tuple<long long, long long, long long, long long>;
EdgeKey edgeKey(const skPoint& a, const skPoint& b)
{
    auto q = [](double v) { return std::llround(v / kSame); };
    std::pair<long long, long long> p(q(a.x), q(a.y)), r(q(b.x), q(b.y));
    if (r < p)
        std::swap(p, r);
    return {p.first, p.second, r.first, r.second};
}

using Edge = ContourEdges::Edge;

// The edges of the outline: those of a lone polygon of the whole figure as it
// runs, but for the edges it holds twice; else the union's, in the one form
// that does not depend on what else the union was given.
std::vector<Edge> outlineEdges(const std::vector<Merged>& merged, bool alone)
{
    if (alone && merged.size() == 1) {
        const std::vector<skPoint>& ring = *merged[0].points;
        std::map<EdgeKey, int> edgeCount;
        forEachEdge(ring, [&](std::size_t, const skPoint& v, const skPoint& w) {
            ++edgeCount[edgeKey(v, w)];
            return false;
        });
        std::vector<Edge> out;
        forEachEdge(ring, [&](std::size_t, const skPoint& v, const skPoint& w) {
            if (edgeCount[edgeKey(v, w)] == 1)
                out.emplace_back(v, w);
            return false;
        });
        return out;
    }
    std::vector<const PolygonOps::Ring*> rings;
    rings.reserve(merged.size());
    for (const Merged& m : merged)
        rings.push_back(m.points);
    return ContourEdges::Canonical(PolygonOps::Union(rings), rings);
}

// Places contour edges as outline segments: finds for each the polygon it
// belongs to and the wall that takes it, then hands them out in edge order.
class OutlineBuilder
{
public:
    OutlineBuilder(const std::vector<Member<IRepairWall>>& walls, std::vector<Merged> merged,
                   std::vector<std::vector<skPoint>> doors)
        : m_walls(walls), m_merged(std::move(merged)), m_doors(std::move(doors)), m_bounds(bounds()),
          m_polygons(RectGrid::CellFor(m_bounds, 100.0)), m_wallPieces(RectGrid::CellFor(m_bounds, 100.0)),
          m_doorEdges(100.0)
    {
        m_polygons.Reserve(m_bounds.size());
        for (const skRect& r : m_bounds)
            m_polygons.Add(r);
        // Each wall's pieces together, in list order: where a wall may hold a segment.
        m_wallPieces.Reserve(m_walls.size());
        for (const auto& wall : m_walls) {
            skRect all;
            repair::PiecesBounds(*wall.as, all);
            m_wallPieces.Add(all);
        }
        for (std::size_t d = 0; d < m_doors.size(); ++d)
            forEachEdge(m_doors[d], [&](std::size_t, const skPoint& a, const skPoint& b) {
                m_doorEdgeList.emplace_back(a, b);
                m_doorEdges.Add(skRect(a.x, a.y, b.x, b.y));
                return false;
            });
    }

    void PlaceEdges(const std::vector<Edge>& edges)
    {
        m_placements.reserve(m_placements.size() + edges.size());
        for (const Edge& edge : edges)
            PlaceEdge(edge.first, edge.second);
    }

    // Whether an edge went to the polygon nearest to its first point, a
    // search over every polygon given.
    bool UsedNearest() const { return m_usedNearest; }

    // Gives the placed segments to their owners; answers their number.
    int Commit(skRect* rect)
    {
        for (const Placement& p : m_placements) {
            const skRect bounds = p.holder->AddOutlineSegment(p.v, p.w, p.from->object->m_layer, p.from->object->m_group);
            repair::Unite(rect, bounds);
        }
        return int(m_placements.size());
    }

private:
    struct Placement
    {
        skPoint v, w;
        const Merged* from;
        IOutlineSegmentOwner* holder;
    };

    std::vector<skRect> bounds() const
    {
        std::vector<skRect> out;
        out.reserve(m_merged.size());
        for (const Merged& m : m_merged)
            out.push_back(repair::RingBounds(*m.points));
        return out;
    }

    // Whether an edge of the polygon, or of a door symbol, meets both squares.
    bool EdgeMeetsBoth(const Merged& m, const skRect& sv, const skRect& sw) const
    {
        bool meets = false;
        auto test = [&](const skPoint& a, const skPoint& b) {
            return SegmentIntersectsRect(a, sv, b) && SegmentIntersectsRect(a, sw, b);
        };
        forEachEdge(*m.points, [&](std::size_t, const skPoint& a, const skPoint& b) { return meets = test(a, b); });
        if (meets)
            return true;
        m_doorEdges.Query(sv, m_doorFound);
        for (int e : m_doorFound)
            if (test(m_doorEdgeList[std::size_t(e)].first, m_doorEdgeList[std::size_t(e)].second))
                return true;
        return false;
    }

    // A wall piece's cut edge (flag 0) equal to the contour edge.
    static bool IsCutEdge(const Merged& m, const skPoint& v, const skPoint& w)
    {
        if (!m.edgeFlags)
            return false;
        bool cut = false;
        forEachEdge(*m.points, [&](std::size_t i, const skPoint& a, const skPoint& b) {
            return cut = i < m.edgeFlags->size() && (*m.edgeFlags)[i] == 0 && sameEdge(a, b, v, w);
        });
        return cut;
    }

    void PlaceEdge(const skPoint& v, const skPoint& w)
    {
        const skRect sv = square(v, kNear), sw = square(w, kNear);
        const skRect span = spanOf(v, w);
        m_polygons.Query(Grown(span, kNear), m_found);
        for (int i : m_found) {
            const Merged& m = m_merged[std::size_t(i)];
            if (!ringHolds(*m.points, v, kNear) || !ringHolds(*m.points, w, kNear))
                continue;
            if (IsCutEdge(m, v, w))
                return;
            if (EdgeMeetsBoth(m, sv, sw)) {
                AddSegment(v, w, m);
                return;
            }
        }
        m_polygons.Query(Grown(span, kFar), m_found);
        for (int i : m_found) {
            const Merged& m = m_merged[std::size_t(i)];
            if (ringHolds(*m.points, v, kFar) || ringHolds(*m.points, w, kFar)) {
                AddSegment(v, w, m);
                return;
            }
        }
        m_usedNearest = true;
        AddSegment(v, w, NearestTo(v));
    }

    // The polygon with the vertex nearest to v (the first one when none is nearer than 999999.9).
    const Merged& NearestTo(const skPoint& v) const
    {
        double best = 999999.9;
        std::size_t found = 0;
        for (std::size_t i = 0; i < m_merged.size(); ++i)
            forEachEdge(*m_merged[i].points, [&](std::size_t, const skPoint& a, const skPoint& b) {
                skPoint nearer;
                double distance = 0;
                NearerPointOf(v, nearer, a, b, distance);
                if (distance < best) {
                    best = distance;
                    found = i;
                }
                return false;
            });
        return m_merged[found];
    }

    void AddSegment(const skPoint& v, const skPoint& w, const Merged& from)
    {
        // The first wall of the list that holds the segment takes it.
        IOutlineSegmentOwner* holder = from.owner;
        const skRect span = spanOf(v, w);
        m_wallPieces.Query(span, m_holders);
        m_ends[0] = v;
        m_ends[1] = w;
        for (int i : m_holders)
            if (m_walls[std::size_t(i)].as->HoldsPoints(m_ends)) {
                holder = m_walls[std::size_t(i)].as;
                break;
            }
        m_placements.push_back({v, w, &from, holder});
    }

    const std::vector<Member<IRepairWall>>& m_walls;
    std::vector<Merged> m_merged;
    std::vector<std::vector<skPoint>> m_doors;
    std::vector<skRect> m_bounds; // of m_merged, taken once for the cells and the grid
    RectGrid m_polygons;
    RectGrid m_wallPieces;
    RectGrid m_doorEdges;
    std::vector<std::pair<skPoint, skPoint>> m_doorEdgeList;
    std::vector<Placement> m_placements;
    bool m_usedNearest = false;
    // What the searches of one edge found (kept for the next edge's).
    mutable std::vector<int> m_doorFound;
    std::vector<int> m_found;
    std::vector<int> m_holders;
    std::vector<skPoint> m_ends = std::vector<skPoint>(2);
};

int polygonCount(const std::vector<Member<IRepairWall>>& walls, const std::vector<Member<IRepairPillar>>& pillars)
{
    int polygons = int(pillars.size());
    for (const auto& wall : walls)
        polygons += wall.as->GetPieceCount();
    return polygons;
}

// The polygons of the outline in list order: the walls' usable pieces, then the pillars that join.
std::vector<Merged> mergedPolygons(const std::vector<Member<IRepairWall>>& walls,
                                   const std::vector<Member<IRepairPillar>>& pillars, int flag)
{
    std::vector<Merged> merged;
    merged.reserve(std::size_t(polygonCount(walls, pillars)));
    for (const auto& wall : walls)
        for (int p = 0; p < wall.as->GetPieceCount(); ++p)
            if (repair::IsUsableRing(wall.as->GetPiecePoints(p)))
                merged.push_back({&wall.as->GetPiecePoints(p), &wall.as->GetPieceEdgeFlags(p), wall.object, wall.as});
    for (const auto& pillar : pillars)
        if (repair::JoinsOutline(pillar, flag))
            merged.push_back({&pillar.as->GetOutlinePoints(), nullptr, pillar.object, pillar.as});
    return merged;
}

// The live ones among the entries found, in list order.
template <class Interface>
std::vector<Member<Interface>> liveMembers(const skPrimitiveList& list,
                                          std::vector<const RepairIndex::Entry<Interface>*> found)
{
    std::sort(found.begin(), found.end(), [](const auto* a, const auto* b) { return a->order < b->order; });
    std::vector<Member<Interface>> out;
    for (const auto* entry : found)
        if (list.IsLive(entry->object))
            out.push_back({entry->object, entry->as});
    return out;
}

// The polygons the merged outline has in all, counted up to two.
int polygonsUpTo2(const skPrimitiveList& list, const RepairIndex& index)
{
    int count = 0;
    for (const RepairIndex::Wall& wall : index.Walls())
        if (list.IsLive(wall.object))
            for (int p = 0; p < wall.as->GetPieceCount() && count < 2; ++p)
                count += repair::IsUsableRing(wall.as->GetPiecePoints(p)) ? 1 : 0;
    for (const RepairIndex::Pillar& pillar : index.Pillars())
        if (count < 2 && list.IsLive(pillar.object) && repair::JoinsOutline(Member<IRepairPillar>{pillar.object, pillar.as}, 0))
            ++count;
    return count;
}

// The mask outlines of the doors that answer IRepairDoor.
std::vector<std::vector<skPoint>> doorOutlines(const std::vector<skPrimitive*>& found)
{
    std::vector<std::vector<skPoint>> doors;
    for (skPrimitive* door : found)
        if (IRepairDoor* as = CachedCast<IRepairDoor>(door))
            if (auto outline = as->GetMaskOutline(); outline.size() >= 2)
                doors.push_back(std::move(outline));
    return doors;
}

} // namespace

int skPrimitiveList::RecalcWallConnections(skRect* rect, int flag)
{
    m_repairIndex.SpillsUnknown();
    return repair::RecalcWallConnections(repair::FindLivePlan(*this), rect, flag, m_outlineOfUnion);
}

int repair::RecalcWallConnections(const LivePlan& plan, skRect* rect, int flag, bool& outlineOfUnion)
{
    const auto& walls = plan.walls;
    const auto& pillars = plan.pillars;
    RebuildOpenings(walls, plan.doors);
    if (polygonCount(walls, pillars) == 0)
        return 0;
    for (const auto& wall : walls)
        wall.object->DeleteChildren();
    for (const auto& pillar : pillars) {
        pillar.object->DeleteChildren();
        if (!repair::JoinsOutline(pillar, flag))
            pillar.as->AddOwnOutline();
    }
    std::vector<Merged> merged = mergedPolygons(walls, pillars, flag);
    std::vector<std::vector<skPoint>> doors = doorOutlines(plan.doors);
    outlineOfUnion = merged.size() != 1 && flag == 0;
    if (merged.empty())
        return 0;
    const std::vector<Edge> edges = outlineEdges(merged, true);
    OutlineBuilder builder(walls, std::move(merged), std::move(doors));
    builder.PlaceEdges(edges);
    return builder.Commit(rect);
}

int skPrimitiveList::RecalcWallConnectionsAround(const skRect& changed, skRect* rect)
{
    m_repairIndex.Update(*this);
    const RepairIndex& index = m_repairIndex;
    // Outside `area` every contour edge stays as it is: its polygons, the
    // walls that may hold it and the door symbols near it are the same. The
    // edges meeting it come from the union of the polygons meeting a window
    // around it, taken when they lie well inside the window (where the two
    // unions agree); an edge reaching the window's border widens the window.
    const skRect area = Grown(changed, 2 * kFar);
    // An edge lies on an edge of one of the polygons: the window starts
    // around all those meeting the area.
    skRect window = area;
    for (const Merged& m : mergedPolygons(liveMembers(*this, index.WallsNear(area, true)),
                                          liveMembers(*this, index.PillarsNear(area)), 0))
        if (const skRect r = repair::RingBounds(*m.points); RectGrid::Answers(r, area))
            skRect::Union(window, r, window);
    window = Grown(window, kWindowMargin);
    for (int round = 0; round < kMaxWindowRounds; ++round) {
        const auto walls = liveMembers(*this, index.WallsNear(window, true));
        const auto pillars = liveMembers(*this, index.PillarsNear(window));
        std::vector<Merged> near;
        for (const Merged& m : mergedPolygons(walls, pillars, 0))
            if (RectGrid::Answers(repair::RingBounds(*m.points), window))
                near.push_back(m);
        // A lone polygon is its own outline, not a union's: the whole repair tells that.
        if (near.size() < 2) {
            if (const int polygons = polygonsUpTo2(*this, index); polygons < 2)
                return polygons == 0 ? 0 : -1;
        }
        const skRect inner = Grown(window, -2 * kFar);
        skRect wider = window;
        bool widened = false;
        std::vector<Edge> edges;
        for (const Edge& edge : outlineEdges(near, false)) {
            const skRect span = spanOf(edge.first, edge.second);
            if (!RectGrid::Answers(span, area))
                continue;
            if (span.x1 > inner.x1 && span.y1 > inner.y1 && span.x2 < inner.x2 && span.y2 < inner.y2)
                edges.push_back(edge);
            else {
                // Twice as far each round: a long straight run is found in few.
                skRect::Union(wider, Grown(span, std::ldexp(kWindowMargin, round)), wider);
                widened = true;
            }
        }
        if (widened) {
            window = wider;
            continue;
        }
        std::vector<Member<IRepairWall>> holders;
        for (const auto& wall : walls)
            if (skRect pieces; repair::PiecesBounds(*wall.as, pieces) && RectGrid::Answers(pieces, window))
                holders.push_back(wall);
        std::vector<std::vector<skPoint>> doors;
        for (const RepairIndex::Door* door : index.DoorsNear(window, true))
            if (door->as && IsLive(door->object))
                if (auto outline = door->as->GetMaskOutline(); outline.size() >= 2)
                    doors.push_back(std::move(outline));
        OutlineBuilder builder(holders, std::move(near), std::move(doors));
        builder.PlaceEdges(edges);
        if (builder.UsedNearest())
            return -1;
        // The old segments meeting the area give way to the new ones.
        auto dropSegments = [&](skPrimitive& owner) {
            auto& children = owner.m_children;
            children.erase(std::remove_if(children.begin(), children.end(),
                                          [&](const std::unique_ptr<skPrimitive>& child) {
                                              skRect r;
                                              child->GetBoundsRect(r);
                                              return RectGrid::Answers(r, area);
                                          }),
                           children.end());
        };
        for (const auto& wall : liveMembers(*this, index.WallsNear(area, true)))
            dropSegments(*wall.object);
        for (const auto& pillar : liveMembers(*this, index.PillarsNear(area)))
            if (repair::JoinsOutline(pillar, 0))
                dropSegments(*pillar.object);
        const int count = builder.Commit(rect);
        for (const RepairIndex::Wall* wall : index.WallsNear(area, true))
            m_repairIndex.Rebuilt(*wall);
        return count;
    }
    return -1;
}

skPrimitive* skPrimitiveList::FindWallHolding(const std::vector<skPoint>& points) const
{
    return FindFirst([&](skPrimitive* object) {
        if (object->GetKindMask() != ModelKind::MaskWall || !IsLive(object))
            return false;
        auto* wall = dynamic_cast<IRepairWall*>(object);
        return wall && wall->HoldsPoints(points);
    });
}
