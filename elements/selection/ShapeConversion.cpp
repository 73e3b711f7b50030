/*
 * Rebuilds selected plain shapes as other shapes, either one line per edge or one shape from
 * several that touch. Both operations walk the list, filter with plainShape, build the new objects
 * from the old one's points and pen, put them into the list with the old selection state, and only
 * then mark the used shapes deleted. Joining works on a separate copy of the points, so a failed
 * attempt leaves the list as it was.
 */
#include "elements/selection/ShapeConversion.h"

#include "core/geometry/Geometry2D.h"
#include "core/skPrimitiveList.h"
#include "elements/polygon/skPolygon.h"

#include <memory>
#include <vector>

namespace {

// A selected, live plain polyline or polygon.
skPolyline* plainShape(const skPrimitiveList& list, skPrimitive* object)
{
    auto* shape = dynamic_cast<skPolyline*>(object);
    // The live test also matters during a join: a shape already taken in by an earlier one is
    // marked deleted and must not be used again.
    return shape && shape->IsPlainPolyline() && shape->IsSelected() && list.IsLive(shape) ? shape : nullptr;
}

bool isPolygon(const skPolyline& shape) { return dynamic_cast<const skPolygon*>(&shape) != nullptr; }

// The shape of the target kind that starts from s: its copy when s is of
// that kind, else a new shape with s's layer, group, pen and points.
std::unique_ptr<skPolyline> startShape(const skPolyline& s, int targetKind)
{
    if (targetKind == JoinToPolygon) {
        if (isPolygon(s))
            return std::unique_ptr<skPolyline>(static_cast<skPolyline*>(s.Clone()));
        auto polygon = std::make_unique<skPolygon>(s.m_group, s.m_lineColor, s.m_lineWidth, s.m_lineStyle, 0, 0, 0,
                                                   s.m_layer);
        polygon->m_points = s.Points();
        return polygon;
    }
    if (!isPolygon(s))
        return std::unique_ptr<skPolyline>(static_cast<skPolyline*>(s.Clone()));
    return std::make_unique<skPolyline>(s.m_layer, s.m_lineStyle, s.m_lineWidth, s.m_lineColor, s.Points(),
                                        s.m_group);
}

// Joins o to the ends of n when one of o's ends meets one of n's; false when none does.
bool joinEnds(std::vector<skPoint>& n, const std::vector<skPoint>& o)
{
    // An o of fewer than 2 points would add nothing, so a true result always means that n has
    // grown.
    if (n.empty() || o.size() < 2)
        return false;
    const skPoint first = n.front();
    const skPoint last = n.back();
    const std::size_t count = o.size();
    // The shared point is kept once, and o is reversed where needed. With n = A B, o = A C D gives
    // D C A B, and o = C D A gives C D A B. At the other end, o = B C D gives A B C D, and o = C D
    // B gives A B D C.
    if (PointsNearlyEqual(o.front(), first)) {
        for (std::size_t i = 1; i < count; ++i)
            n.insert(n.begin(), o[i]);
    } else if (PointsNearlyEqual(o.back(), first)) {
        for (std::size_t i = count - 1; i-- > 0;)
            n.insert(n.begin(), o[i]);
    } else if (PointsNearlyEqual(o.front(), last)) {
        n.insert(n.end(), o.begin() + 1, o.end());
    } else if (PointsNearlyEqual(o.back(), last)) {
        for (std::size_t i = count - 1; i-- > 0;)
            n.push_back(o[i]);
    } else {
        return false;
    }
    return true;
}

} // namespace

int SplitSelectedIntoSegments(skPrimitiveList& list)
{
    int split = 0;
    list.ForEachAt([&](POSITION at, skPrimitive* object) {
        skPolyline* shape = plainShape(list, object);
        // A shape of two points is already a single segment, which also means that the new
        // segments never need splitting.
        if (!shape || shape->GetPointCount() <= 2)
            return;
        const std::vector<skPoint>& p = shape->Points();
        std::vector<std::pair<skPoint, skPoint>> segments;
        for (std::size_t i = 0; i + 1 < p.size(); ++i)
            segments.emplace_back(p[i], p[i + 1]);
        // A polygon stores its first point only once, so the edge from last to first is added
        // here: A B C gives AB, BC and CA.
        if (isPolygon(*shape))
            segments.emplace_back(p.back(), p.front());
        // Starts out true for a shape that is not primary, so that only the first segment of a
        // primary shape becomes primary.
        bool primaryGiven = !shape->IsPrimary();
        for (const auto& [a, b] : segments) {
            auto* segment = new skPolyline(shape->m_layer, shape->m_lineStyle, shape->m_lineWidth, shape->m_lineColor,
                                           {a, b}, shape->m_group);
            segment->RecomputeBounds();
            segment->SetBornAtLast(list);
            if (!primaryGiven) {
                segment->SelectPrimary();
                primaryGiven = true;
            } else {
                segment->Select();
            }
            list.InsertAfter(at, segment);
        }
        shape->MarkDeleted(list);
        ++split;
    });
    return split;
}

int JoinSelectedShapes(skPrimitiveList& list, int targetKind)
{
    int result = JoinNothing;
    list.ForEachAt([&](POSITION at, skPrimitive* object) {
        skPolyline* s = plainShape(list, object);
        if (!s)
            return;
        std::unique_ptr<skPolyline> n = startShape(*s, targetKind);
        // These points grow with each join, so a later shape may also meet an end that an earlier
        // one brought in.
        std::vector<skPoint> points = n->Points();
        std::vector<skPolyline*> joined;
        // Only shapes after s in the list are candidates; s itself just switches this on.
        bool passed = false;
        list.ForEach([&](skPrimitive* other) {
            if (other == s) {
                passed = true;
                return;
            }
            skPolyline* o = passed ? plainShape(list, other) : nullptr;
            if (o && joinEnds(points, o->Points()))
                joined.push_back(o);
        });
        // Each join adds at least one point, so an equal size proves that none took place, and an
        // equal kind mask that startShape only cloned.
        if (points.size() == s->Points().size() && n->GetKindMask() == s->GetKindMask())
            return; // nothing joined, nothing converted
        if (targetKind == JoinToPolygon) {
            // Returning here discards n and leaves s and the joined shapes untouched. An earlier
            // success is not overwritten by JoinNotClosed.
            if (points.size() < 2 || !PointsNearlyEqual(points.front(), points.back())) {
                if (result != JoinDone)
                    result = JoinNotClosed;
                return;
            }
            // The closing point repeats the first one, and polygons close implicitly: A B C A is
            // stored as A B C.
            points.pop_back();
        }
        n->m_points = std::move(points);
        n->RecomputeBounds();
        // Read before the replacement, while s still holds its place in the list.
        const bool primary = s->IsPrimary();
        skPolyline* successor = n.release();
        list.ReplaceAt(at, s, successor);
        if (primary)
            successor->SelectPrimary();
        else
            successor->Select();
        for (skPolyline* o : joined)
            o->MarkDeleted(list);
        result = JoinDone;
    });
    return result;
}
