// The merged plan outline of walls and pillars: the wall pieces and pillars
// are united, and every edge of the union that is a real wall or pillar edge
// becomes a two-point child line of the wall that holds it (else of the
// object it came from). Cut edges of wall pieces (at openings and between
// pieces) and edges that the union holds twice make no line.
#include "core/skPrimitiveList.h"

#include "core/RepairMembers.h"
#include "core/geometry/Geometry2D.h"
#include "core/geometry/PolygonOps.h"
#include "core/geometry/RectGrid.h"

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

skRect boundsOf(const std::vector<skPoint>& ring)
{
    skRect r;
    if (ring.empty())
        return r;
    r = skRect(ring[0].x, ring[0].y, ring[0].x, ring[0].y);
    for (const skPoint& p : ring)
        r.ExtendTo(p.x, p.y);
    return r;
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
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const skPoint& a = ring[j];
        const skPoint& b = ring[i];
        double distance = 0;
        DistancePointToSegment(p, a, b, distance);
        if (distance <= t)
            return true;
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

class OutlineBuilder
{
public:
    OutlineBuilder(const std::vector<Member<IRepairWall>>& walls, std::vector<Merged> merged,
                   std::vector<std::vector<skPoint>> doors, skRect* rect)
        : m_walls(walls), m_merged(std::move(merged)), m_doors(std::move(doors)), m_rect(rect),
          m_polygons(RectGrid::CellFor(bounds(), 100.0)), m_wallPieces(RectGrid::CellFor(bounds(), 100.0)),
          m_doorEdges(100.0)
    {
        for (const Merged& m : m_merged)
            m_polygons.Add(boundsOf(*m.points));
        // Each wall's pieces together, in list order: where a wall may hold a segment.
        for (const auto& wall : m_walls) {
            skRect all;
            for (int p = 0; p < wall.as->GetPieceCount(); ++p) {
                const skRect r = boundsOf(wall.as->GetPiecePoints(p));
                if (p == 0)
                    all = r;
                else
                    skRect::Union(all, r, all);
            }
            m_wallPieces.Add(all);
        }
        for (std::size_t d = 0; d < m_doors.size(); ++d)
            forEachEdge(m_doors[d], [&](std::size_t, const skPoint& a, const skPoint& b) {
                m_doorEdgeList.emplace_back(a, b);
                m_doorEdges.Add(skRect(a.x, a.y, b.x, b.y));
                return false;
            });
    }

    int Run()
    {
        std::vector<std::vector<skPoint>> contours;
        if (m_merged.size() == 1) {
            contours.push_back(*m_merged[0].points);
        } else {
            std::vector<PolygonOps::Ring> rings;
            for (const Merged& m : m_merged)
                rings.push_back(*m.points);
            contours = PolygonOps::Union(rings);
        }
        std::map<EdgeKey, int> edgeCount;
        for (const auto& contour : contours)
            forEachEdge(contour, [&](std::size_t, const skPoint& v, const skPoint& w) {
                ++edgeCount[edgeKey(v, w)];
                return false;
            });
        for (const auto& contour : contours)
            forEachEdge(contour, [&](std::size_t, const skPoint& v, const skPoint& w) {
                if (edgeCount[edgeKey(v, w)] == 1)
                    PlaceEdge(v, w);
                return false;
            });
        return m_count;
    }

private:
    std::vector<skRect> bounds() const
    {
        std::vector<skRect> out;
        for (const Merged& m : m_merged)
            out.push_back(boundsOf(*m.points));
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
        for (int e : m_doorEdges.Query(sv))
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
        for (int i : m_polygons.Query(Grown(span, kNear))) {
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
        for (int i : m_polygons.Query(Grown(span, kFar))) {
            const Merged& m = m_merged[std::size_t(i)];
            if (ringHolds(*m.points, v, kFar) || ringHolds(*m.points, w, kFar)) {
                AddSegment(v, w, m);
                return;
            }
        }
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
        for (int i : m_wallPieces.Query(span))
            if (m_walls[std::size_t(i)].as->HoldsPoints({v, w})) {
                holder = m_walls[std::size_t(i)].as;
                break;
            }
        const skRect bounds = holder->AddOutlineSegment(v, w, from.object->m_layer, from.object->m_group);
        ++m_count;
        repair::Unite(m_rect, bounds);
    }

    const std::vector<Member<IRepairWall>>& m_walls;
    std::vector<Merged> m_merged;
    std::vector<std::vector<skPoint>> m_doors;
    skRect* m_rect;
    RectGrid m_polygons;
    RectGrid m_wallPieces;
    RectGrid m_doorEdges;
    std::vector<std::pair<skPoint, skPoint>> m_doorEdgeList;
    int m_count = 0;
};

} // namespace

int skPrimitiveList::RecalcWallConnections(skRect* rect, int flag)
{
    RebuildOpenings();
    const auto walls = LiveMembers<IRepairWall>(*this, ModelKind::MaskWall);
    const auto pillars = LiveMembers<IRepairPillar>(*this, ModelKind::MaskPillar);
    int polygons = int(pillars.size());
    for (const auto& wall : walls)
        polygons += wall.as->GetPieceCount();
    if (polygons == 0)
        return 0;

    std::vector<Merged> merged;
    for (const auto& wall : walls) {
        wall.object->DeleteChildren();
        for (int p = 0; p < wall.as->GetPieceCount(); ++p)
            if (repair::IsUsableRing(wall.as->GetPiecePoints(p)))
                merged.push_back({&wall.as->GetPiecePoints(p), &wall.as->GetPieceEdgeFlags(p), wall.object, wall.as});
    }
    for (const auto& pillar : pillars) {
        pillar.object->DeleteChildren();
        const bool joins = pillar.object->m_layer == 2 && !pillar.as->IsSelfIntersecting()
                           && (flag != 0 || !pillar.as->IsSolidInOwnColor());
        if (joins && repair::IsUsableRing(pillar.as->GetOutlinePoints()))
            merged.push_back({&pillar.as->GetOutlinePoints(), nullptr, pillar.object, pillar.as});
        else
            pillar.as->AddOwnOutline();
    }
    std::vector<std::vector<skPoint>> doors;
    for (const auto& door : LiveMembers<IRepairDoor>(*this, ModelKind::MaskDoor))
        if (auto outline = door.as->GetMaskOutline(); outline.size() >= 2)
            doors.push_back(std::move(outline));
    if (merged.empty())
        return 0;
    return OutlineBuilder(walls, std::move(merged), std::move(doors), rect).Run();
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
