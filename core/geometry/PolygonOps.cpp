#include "core/geometry/PolygonOps.h"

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
    // Counter-clockwise whatever the ring's own orientation, so that rings of
    // opposite orientations add up rather than cancel where they overlap; a
    // region's rings keep theirs, so that its holes stay holes.
    ClipperLib::Path ToPath(const PolygonOps::Ring& ring, bool orient = true)
    {
        ClipperLib::Path path;
        path.reserve(ring.size());
        for (const skPoint& p : ring) {
            const IntPoint q(cInt(std::llround(p.x * kScale)), cInt(std::llround(p.y * kScale)));
            m_inputs.push_back({{q.X, q.Y}, p});
            path.push_back(q);
        }
        if (orient && !ClipperLib::Orientation(path))
            ClipperLib::ReversePath(path);
        return path;
    }

    // After the last ToPath: a result's corners that were given come back as given, the first
    // given of those that scale to one point.
    std::vector<PolygonOps::Ring> ToRings(const ClipperLib::Paths& paths)
    {
        // Sorted once rather than kept in a tree as they come: one allocation for all corners
        // instead of one each, on the plans' largest unions.
        std::stable_sort(m_inputs.begin(), m_inputs.end(),
                         [](const Input& a, const Input& b) { return a.first < b.first; });
        std::vector<PolygonOps::Ring> rings;
        rings.reserve(paths.size());
        for (const ClipperLib::Path& path : paths) {
            PolygonOps::Ring ring;
            ring.reserve(path.size());
            for (const IntPoint& q : path) {
                const Key key(q.X, q.Y);
                const auto input = std::lower_bound(m_inputs.begin(), m_inputs.end(), key,
                                                    [](const Input& a, const Key& k) { return a.first < k; });
                ring.push_back(input != m_inputs.end() && input->first == key
                                   ? input->second
                                   : skPoint(double(q.X) / kScale, double(q.Y) / kScale));
            }
            rings.push_back(std::move(ring));
        }
        return rings;
    }

private:
    using Key = std::pair<cInt, cInt>;
    using Input = std::pair<Key, skPoint>;
    std::vector<Input> m_inputs;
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
