// Small steps the select mode's files share: the first object under a point,
// the polyline test and the snap list in the document's snap mode.
#pragma once

#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "elements/polyline/skPolyline.h"
#include "planview/modes/ModeView.h"
#include "planview/snap/SnapList.h"

#include <memory>

namespace selectmode {

// The first object of the hit list at the point.
inline skPrimitive* firstHit(const skPrimitiveList& list, const skPoint& p, double tolerance)
{
    std::unique_ptr<skPrimitiveList> hits(list.CreateHitList(p, 1, tolerance));
    skPrimitive* first = hits->GetCount() ? static_cast<skPrimitive*>(hits->GetObjects().GetHead()) : nullptr;
    hits->Detach();
    return first;
}

inline bool isPolyline(const skPrimitive* o) { return dynamic_cast<const skPolyline*>(o) != nullptr; }

inline SnapList prepared(const IModeView& view)
{
    SnapList snap;
    const CCorbelDoc* document = view.GetModeDocument();
    snap.Init(document ? document->State().defaults.m_nSnapMode : 0, 0);
    return snap;
}

} // namespace selectmode
