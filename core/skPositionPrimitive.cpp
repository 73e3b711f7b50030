/*
 * Reduces an object's geometry to one point. ApplyMap sends the position through the mapping,
 * stores it and then recomputes the bounds, which SetPosition leaves alone. One snap routine,
 * installed through SetSnapper, is shared by all objects of the class.
 */
#include "core/skPositionPrimitive.h"

#include "core/skPrimitiveList.h"

namespace {

skPositionPrimitive::Snapper& snapper()
{
    static skPositionPrimitive::Snapper installed;
    return installed;
}

} // namespace

void skPositionPrimitive::SetSnapper(Snapper s) { snapper() = std::move(s); }

void skPositionPrimitive::ApplyMap(const PlanMap& map)
{
    skPoint p = map.Apply(GetPosition());
    // A move by handle lands on the snapped position, with the pixel size of
    // the document's first view (its scale times 10).
    if (map.slot == 75 && snapper()) {
        // Other moves, slot 76 included, skip snapping. At scale 0.1 the pixel size is 1.0; with
        // no document or view the point stays unsnapped.
        ViewTransform view;
        if (const IModelDocument* document = ModelServices::Document();
            document && document->GetFirstViewTransform(view))
            snapper()(p, view.scale * 10.0);
    }
    SetPosition(p);
    RecomputeBounds();
}

void skPositionPrimitive::DrawHighlighted(const ViewTransform&, DC&, const skMatrix2D*) {}

void skPositionPrimitive::GetAlignRect(skRect& out) const { out = skRect(m_x, m_y, m_x, m_y); }

std::int32_t skPositionPrimitive::GetShapeCode(int) const { return ModelKind::ShapeCodeBase; }

int skPositionPrimitive::CollectSnapPoints(SnapList& snap, const skRect& rect)
{
    if (!rect.Contains(GetPosition()))
        return 0;
    ISnapListAccess* access = skPrimitiveList::SnapAccess();
    // 1 means a candidate was added, 2 that the position is inside but was not added.
    return access && access->AddPointCandidate(snap, GetPosition(), 1, this, 0) ? 1 : 2;
}

void skPositionPrimitive::DrawHandleDragFeedback(const ViewTransform&, DC&, const skPoint&) {}

void skPositionPrimitive::DrawRotateFeedback(const ViewTransform&, DC&, const skPoint&) {}
