#include "core/geometry/PolygonOps.h"

#include <polyclipping/clipper.hpp>

#include <cmath>
#include <map>
#include <utility>

namespace {

using ClipperLib::cInt;
using ClipperLib::IntPoint;

// Integer units per millimetre.
constexpr double kScale = 1e4;

class Scaler
{
public:
    // Counter-clockwise whatever the ring's own orientation, so that rings of
    // opposite orientations add up rather than cancel where they overlap; a
    // region's rings keep theirs, so that its holes stay holes.
    ClipperLib::Path ToPath(const PolygonOps::Ring& ring, bool orient = true)
    {
        ClipperLib::Path path;
        path.reserve(ring.size());
        for (const skPoint& p : ring) {
            const IntPoint q(cInt(std::llround(p.x * kScale)), cInt(std::llround(p.y * kScale)));
            m_inputs.emplace(std::make_pair(q.X, q.Y), p);
            path.push_back(q);
        }
        if (orient && !ClipperLib::Orientation(path))
            ClipperLib::ReversePath(path);
        return path;
    }

    std::vector<PolygonOps::Ring> ToRings(const ClipperLib::Paths& paths) const
    {
        std::vector<PolygonOps::Ring> rings;
        rings.reserve(paths.size());
        for (const ClipperLib::Path& path : paths) {
            PolygonOps::Ring ring;
            ring.reserve(path.size());
            for (const IntPoint& q : path) {
                const auto input = m_inputs.find(std::make_pair(q.X, q.Y));
                ring.push_back(input != m_inputs.end() ? input->second
                                                       : skPoint(double(q.X) / kScale, double(q.Y) / kScale));
            }
            rings.push_back(std::move(ring));
        }
        return rings;
    }

private:
    std::map<std::pair<cInt, cInt>, skPoint> m_inputs;
};

} // namespace

std::vector<PolygonOps::Ring> PolygonOps::Union(const std::vector<Ring>& rings)
{
    Scaler scaler;
    ClipperLib::Clipper clipper;
    for (const Ring& ring : rings)
        if (ring.size() >= 3)
            clipper.AddPath(scaler.ToPath(ring), ClipperLib::ptSubject, true);
    ClipperLib::Paths result;
    clipper.Execute(ClipperLib::ctUnion, result, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return scaler.ToRings(result);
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
