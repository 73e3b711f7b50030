/*
 * Decides whether an object's coordinates are usable by testing its stored, calculated and drawn
 * bounds first, then the points or position that its type keeps. One failing place rejects the
 * object, and callers can count the rejected ones for ReportLeftOut.
 */
#include "document/PlanReach.h"

#include "core/geometry/ReadLimits.h"
#include "core/geometry/skRect.h"
#include "core/skGroup.h"
#include "core/skPositionPrimitive.h"
#include "core/skPrimitive.h"
#include "document/DocumentMessages.h"
#include "elements/polyline/skPolyline.h"
#include "platform/classlib/CachedCast.h"

#include <algorithm>
#include <cfloat>
#include <vector>

namespace {

using ::WithinReach;

// A rectangle of places within reach, or the empty one that a union passes over.
bool WithinReach(const skRect& r)
{
    // The empty rectangle has its corners at plus and minus DBL_MAX, which the reach test would
    // refuse, so it is recognised by exact comparison first.
    const bool empty = r.x1 == DBL_MAX && r.y1 == DBL_MAX && r.x2 == -DBL_MAX && r.y2 == -DBL_MAX;
    return empty || (WithinReach(r.x1, r.y1) && WithinReach(r.x2, r.y2));
}

} // namespace

bool PlanReach::IsPlaced(skPrimitive& object)
{
    if (CachedCast<skGroup>(&object))
        return true;
    skRect stored, geometry, drawn;
    object.GetBoundsRect(stored);
    object.CalcBounds(geometry, nullptr);
    object.GetDrawRect(drawn);
    if (!WithinReach(stored) || !WithinReach(geometry) || !WithinReach(drawn))
        return false;
    // Points are tested one by one because bounds built by comparisons can pass over a NaN, which
    // compares false with everything.
    if (const auto* polyline = CachedCast<skPolyline>(&object)) {
        const std::vector<skPoint>& points = polyline->Points();
        return std::all_of(points.begin(), points.end(), [](const skPoint& p) { return WithinReach(p.x, p.y); });
    }
    if (const auto* positioned = CachedCast<skPositionPrimitive>(&object))
        return WithinReach(positioned->m_x, positioned->m_y);
    return true;
}

void PlanReach::ReportLeftOut(int objects)
{
    if (objects > 0)
        DocumentMessages::ReportText(DocumentMessages::Text(DocumentMessages::ObjectsOutOfPlan).arg(objects));
}
