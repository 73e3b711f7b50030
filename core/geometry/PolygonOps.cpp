#include "core/geometry/PolygonOps.h"

#include "core/geometry/Geometry2D.h"
#include "core/geometry/KeyTable.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

using ClipperLib::cInt;
using ClipperLib::IntPoint;

// Integer units per millimetre.
constexpr double kScale = 1e4;

class Scaler
{
public:
    void Reserve(std::size_t points) { m_given = KeyTable<skPoint>(points); }

    // Counter-clockwise whatever the ring's own orientation, so that rings of
    // opposite orientations add up rather than cancel where they overlap; a
    // region's rings keep theirs, so that its holes stay holes.
    ClipperLib::Path ToPath(const PolygonOps::Ring& ring, bool orient = true)
    {
        ClipperLib::Path path;
        path.reserve(ring.size());
        for (const skPoint& p : ring) {
            const IntPoint q(cInt(RoundToInteger(p.x * kScale)), cInt(RoundToInteger(p.y * kScale)));
            if (auto [given, added] = m_given.Add({q.X, q.Y}); added)
                given = p;
            path.push_back(q);
        }
        if (orient && !ClipperLib::Orientation(path))
            ClipperLib::ReversePath(path);
        return path;
    }

    // After the last ToPath: a result's corners that were given come back as given, the first
    // given of those that scale to one point.
    std::vector<PolygonOps::Ring> ToRings(const ClipperLib::Paths& paths) const
    {
        std::vector<PolygonOps::Ring> rings;
        rings.reserve(paths.size());
        for (const ClipperLib::Path& path : paths) {
            PolygonOps::Ring ring;
            ring.reserve(path.size());
            for (const IntPoint& q : path) {
                const skPoint* given = m_given.Find({q.X, q.Y});
                ring.push_back(given ? *given : skPoint(double(q.X) / kScale, double(q.Y) / kScale));
            }
            rings.push_back(std::move(ring));
        }
        return rings;
    }

private:
    // The first point given of each scaled point (kept in a table rather than
    // a tree: no allocation for each corner, on the plans' largest unions).
    KeyTable<skPoint> m_given;
};

} // namespace

namespace {

template <class Rings, class RingOf>
std::vector<PolygonOps::Ring> unionOf(const Rings& rings, RingOf ringOf)
{
    Scaler scaler;
    std::size_t points = 0;
    for (const auto& ring : rings)
        points += ringOf(ring).size();
    scaler.Reserve(points);
    ClipperLib::Clipper clipper;
    for (const auto& r : rings)
        if (const PolygonOps::Ring& ring = ringOf(r); ring.size() >= 3)
            clipper.AddPath(scaler.ToPath(ring), ClipperLib::ptSubject, true);
    ClipperLib::Paths result;
    clipper.Execute(ClipperLib::ctUnion, result, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return scaler.ToRings(result);
}

} // namespace

std::vector<PolygonOps::Ring> PolygonOps::Union(const std::vector<Ring>& rings)
{
    return unionOf(rings, [](const Ring& ring) -> const Ring& { return ring; });
}

std::vector<PolygonOps::Ring> PolygonOps::Union(const std::vector<const Ring*>& rings)
{
    return unionOf(rings, [](const Ring* ring) -> const Ring& { return *ring; });
}

std::vector<PolygonOps::Ring> PolygonOps::Intersection(const Ring& a, const Ring& b)
{
    if (a.size() < 3 || b.size() < 3)
        return {};
    Scaler scaler;
    ClipperLib::Clipper clipper;
    clipper.AddPath(scaler.ToPath(a), ClipperLib::ptSubject, true);
    clipper.AddPath(scaler.ToPath(b), ClipperLib::ptClip, true);
    ClipperLib::Paths result;
    clipper.Execute(ClipperLib::ctIntersection, result, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return scaler.ToRings(result);
}

namespace {

std::vector<PolygonOps::Ring> ClipRegions(ClipperLib::ClipType type, const std::vector<PolygonOps::Ring>& subject,
                                          const std::vector<PolygonOps::Ring>& clips)
{
    Scaler scaler;
    ClipperLib::Clipper clipper;
    for (const PolygonOps::Ring& ring : subject)
        if (ring.size() >= 3)
            clipper.AddPath(scaler.ToPath(ring, false), ClipperLib::ptSubject, true);
    for (const PolygonOps::Ring& ring : clips)
        if (ring.size() >= 3)
            clipper.AddPath(scaler.ToPath(ring, false), ClipperLib::ptClip, true);
    ClipperLib::Paths result;
    clipper.Execute(type, result, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return scaler.ToRings(result);
}

} // namespace

std::vector<PolygonOps::Ring> PolygonOps::RegionIntersection(const std::vector<Ring>& a, const std::vector<Ring>& b)
{
    return ClipRegions(ClipperLib::ctIntersection, a, b);
}

std::vector<PolygonOps::Ring> PolygonOps::RegionDifference(const std::vector<Ring>& subject,
                                                           const std::vector<Ring>& clips)
{
    return ClipRegions(ClipperLib::ctDifference, subject, clips);
}
