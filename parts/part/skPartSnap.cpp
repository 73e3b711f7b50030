// Snap candidates of a placed part: the sides and anchors of its box, its
// master's symbol, and the work and movable area outlines when the document
// asks for them; and the guides of the master's outline segments.
#include "parts/part/PartServices.h"
#include "parts/part/PrimitiveArrays.h"
#include "parts/part/skPart.h"

#include "core/controlpoint/skControlPoint.h"
#include "parts/master/skPartMaster.h"

namespace {

// Offers each object of an array under the transform; 2 as soon as the list is full.
template <typename Offer>
int offerAll(const CObArray& array, Offer offer, int& result)
{
    // The shared result is raised to 1 and not lowered, so hits from earlier arrays survive an
    // array without any.
    bool full = false;
    FindPrimitive(array, [&](skPrimitive* primitive) {
        const int r = offer(primitive);
        if (r == 1)
            result = 1;
        // The assignment also serves as the return value: true ends the walk at once when the list
        // is full.
        return full = r == 2;
    });
    return full ? 2 : result;
}

} // namespace

// Returns 0 when nothing was offered, 1 when something was added and 2 when the list is full. The
// part's own sides are offered before the shapes of its master.
int skPart::CollectSnapEdges(SnapList& snap, const skRect& rect)
{
    skPartMaster* master = GetMaster();
    ISnapListAccess* sink = skPrimitiveList::SnapAccess();
    if (!master || !sink)
        return 0;
    // The box test works on a normalized copy, while the master's shapes get the rectangle as it
    // was passed.
    skRect r = rect;
    r.Normalize();
    const std::array<skPoint, 9> anchors = MapAnchors(master->PlanBox);
    int result = 0;
    // Side i runs from corner i to the corner before it (0-3, 1-0, 2-1, 3-2).
    for (int i = 0; i < 4; ++i) {
        const skPoint& a = anchors[std::size_t(i)];
        const skPoint& b = anchors[std::size_t((i + 3) % 4)];
        if (!SegmentIntersectsRect(a, r, b))
            continue;
        // A refused candidate means the list is full, so the rest is not tried.
        if (!sink->AddSegmentCandidate(snap, a, b, SnapBox, this, i, 0))
            return 2;
        result = 1;
    }
    const auto segments = [&](int kind) {
        // kind is captured by value because the inner lambda is used after the outer call has
        // ended, when a reference to its parameter would dangle.
        return [&, kind](skPrimitive* p) { return p->CollectSnapSegments(snap, rect, &m_transform, kind, 0); };
    };
    if (offerAll(master->Symbols, segments(SnapSymbol), result) == 2)
        return 2;
    const IPartDocument* document = PartServices::Document();
    // The tests run from left to right, so the work areas are not offered unless the document's
    // option is on.
    if (document && document->GetPartOption1() && offerAll(master->WorkAreaShapes, segments(SnapWorkArea), result) == 2)
        return 2;
    if (document && document->GetPartOption2() &&
        offerAll(master->MovableAreaShapes, segments(SnapMovableArea), result) == 2)
        return 2;
    return result;
}

// Works like CollectSnapEdges, with the same return values, but offers points: the anchors of the
// box and the vertices of the master's shapes.
int skPart::CollectSnapPoints(SnapList& snap, const skRect& rect)
{
    skPartMaster* master = GetMaster();
    ISnapListAccess* sink = skPrimitiveList::SnapAccess();
    if (!master || !sink)
        return 0;
    const std::array<skPoint, 9> anchors = MapAnchors(master->PlanBox);
    int result = 0;
    // Stops before anchor 8, the centre of the box, so the corners and side midpoints are offered.
    for (int i = 0; i < 8; ++i) {
        if (!rect.Contains(anchors[std::size_t(i)]))
            continue;
        if (!sink->AddPointCandidate(snap, anchors[std::size_t(i)], SnapBox, this, i))
            return 2;
        result = 1;
    }
    const auto vertices = [&](int kind) {
        return [&, kind](skPrimitive* p) { return p->CollectSnapVertices(snap, rect, &m_transform, kind, 0); };
    };
    if (offerAll(master->Symbols, vertices(SnapSymbol), result) == 2)
        return 2;
    const IPartDocument* document = PartServices::Document();
    if (document && document->GetPartOption1() && offerAll(master->WorkAreaShapes, vertices(SnapWorkArea), result) == 2)
        return 2;
    if (document && document->GetPartOption2() &&
        offerAll(master->MovableAreaShapes, vertices(SnapMovableArea), result) == 2)
        return 2;
    return result;
}

// Asks each outline segment for its guides without stopping early, and returns 1 if at least one
// gave some, otherwise 0.
int skPart::CollectSnapGuides(SnapList& snap, int kind, const skPoint& reference, const skMatrix2D* matrix)
{
    skPartMaster* master = GetMaster();
    if (!master)
        return 0;
    // A copy is extended, so the caller's matrix follows the part's transform without changing
    // m_transform.
    skMatrix2D t = m_transform;
    if (matrix)
        t.Concat(*matrix);
    // Must come before OutlineSegments is read, so that the segments are there to walk.
    master->BuildOutlineSegments();
    bool found = false;
    ForEachPrimitive(master->OutlineSegments, [&](skPrimitive* segment) {
        if (segment->CollectSnapGuides(snap, kind, reference, &t))
            found = true;
    });
    return found ? 1 : 0;
}

// Adds the plan positions of the symbol's control points to the end of out, which is not cleared,
// so one vector can gather those of several parts.
void skPart::AppendConnectionPoints(std::vector<skPoint>& out) const
{
    const skPartMaster* master = GetMaster();
    if (!master)
        return;
    ForEachPrimitive(master->Symbols, [&](skPrimitive* symbol) {
        if (const auto* point = dynamic_cast<const skControlPoint*>(symbol)) {
            // The position comes from the part and not straight from the shared control point; it
            // is still in the master's coordinates and needs the transform below.
            skPoint p = GetControlPointPosition(*point);
            m_transform.TransformPointInPlace(p);
            out.push_back(p);
        }
    });
}
