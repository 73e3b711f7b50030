// The select mode's handle drags: vertices and sides (Shift constrains a
// polygon, polyline or image corner), wire ends that snap to the objects they
// would connect to, a track camera's cone, and the turn of a light symbol.
#include "planview/modes/skSelectMode.h"

#include "core/ModelKinds.h"
#include "core/controlpoint/WireLink.h"
#include "core/skGroup.h"
#include "core/skPrimitiveList.h"
#include "elements/image/skImage.h"
#include "elements/polygon/skPolygon.h"
#include "elements/string/skString.h"
#include "elements/viewpoint/PlanLight.h"
#include "parts/part/skPart.h"
#include "planview/modes/SelectModeHelpers.h"
#include "planview/modes/VertexConstraint.h"
#include "planview/snap/Constraints.h"
#include "planview/snap/SnapPoint.h"

#include <algorithm>

using namespace selectmode;

// The light goes into the same fields as any dragged handle, so ReleaseLightTurn finds it in
// m_handleObject. Only its address is kept, which is why the release asks the list whether it is
// still live.
void skSelectMode::ArmLightTurn(skPrimitive& light, const skPoint& point)
{
    m_handleObject = &light;
    m_handleIndex = 0;
    m_handlePoint = point;
    m_state = LightArmed;
}

// Gives the point a Shift drag would set, without changing the object. The neighbours come from
// the stored points, so each call constrains against the undragged shape. An object of another
// class, or an index outside its points, gets the pointer back unchanged.
skPoint skSelectMode::ConstrainedHandlePoint(const skPoint& pointer) const
{
    if (auto* image = dynamic_cast<skImage*>(m_handleObject)) {
        if (image->m_corners.size() != 4 || m_handleIndex < 0 || m_handleIndex > 3)
            return pointer;
        const std::array<skPoint, 4> corners{image->m_corners[0], image->m_corners[1], image->m_corners[2],
                                             image->m_corners[3]};
        // The constraint works out all four corners; only the dragged one is wanted here.
        return ConstrainImageCorner(corners, m_handleIndex, pointer)[std::size_t(m_handleIndex)];
    }
    auto* polyline = dynamic_cast<skPolyline*>(m_handleObject);
    if (!polyline || m_handleIndex < 0 || m_handleIndex >= polyline->GetPointCount())
        return pointer;
    const std::vector<skPoint>& p = polyline->m_points;
    const int n = int(p.size());
    const int i = m_handleIndex;
    if (dynamic_cast<skPolygon*>(polyline)) {
        if (n < 3)
            return pointer;
        // A polygon is closed, so neighbours wrap: with n = 4 and i = 0 they are 3 and 1. Adding n
        // before the remainder keeps the index from going negative. With two points both
        // neighbours would be the same one, hence the test above.
        return ConstrainBetween(p[std::size_t((i + n - 1) % n)], p[std::size_t((i + 1) % n)], pointer);
    }
    if (n < 2)
        return pointer;
    // An open end has a single neighbour to hold to; the general case below would read index -1 or
    // n.
    if (i == 0)
        return ConstrainEnd(p[1], pointer);
    if (i == n - 1)
        return ConstrainEnd(p[std::size_t(n - 2)], pointer);
    return ConstrainBetween(p[std::size_t(i - 1)], p[std::size_t(i + 1)], pointer);
}

// Works on a copy of the point and overwrites target with each call, so a target from an earlier
// pointer position does not linger.
skPoint skSelectMode::SnapWireEnd(IModeView& view, skPrimitiveList& list, const skPoint& point, skPrimitive*& target)
{
    SnapList snap;
    snap.Init(SnapMode::Connection, DocumentSnapFilter(view));
    skPoint p = point;
    SnapPoint(view.GetModeGrid(), list, p, Tolerance(view), snap);
    target = snap.connected;
    return p;
}

void skSelectMode::DragHandleTo(IModeView& view, skPrimitiveList& list, const skPoint& pointer, bool shift)
{
    // This snap serves the display during the drag. ReleaseHandle does not read m_wireTarget but
    // snaps again from the pointer it is given.
    if (WireLinks::AsWire(m_handleObject)) {
        m_handlePoint = SnapWireEnd(view, list, pointer, m_wireTarget);
        return;
    }
    m_handlePoint = shift ? ConstrainedHandlePoint(pointer) : pointer;
}

void skSelectMode::ReleaseHandle(IModeView& view, skPrimitiveList& list, const skPoint& pointer, bool shift)
{
    skPrimitive* o = m_handleObject;
    if (!o || !list.IsLive(o))
        return;
    skPoint p = pointer;
    skRect before;
    // Taken before the edit, because afterwards the list holds a replacement and the old outline
    // must still be repainted.
    o->GetDrawRect(before);
    if (const IWireLink* wire = WireLinks::AsWire(o)) {
        skPrimitive* target = nullptr;
        if (shift) {
            // Along one of eight directions from the end's neighbour, connected to nothing.
            const auto* line = dynamic_cast<const skPolyline*>(o);
            const int count = line ? line->GetPointCount() : 2;
            // With five points, end 4 gets neighbour 3 and end 0 gets neighbour 1; with two points
            // each end gets the other. The min and max keep the index at 0 for a single point.
            const int neighbour = m_handleIndex == 0 ? std::min(1, count - 1) : std::max(count - 2, 0);
            SnapList snap;
            snap.Init(SnapMode::None, 0);
            ConstrainAndSnap(snap, view.GetModeGrid(), list, p, wire->GetWirePoint(neighbour), view.GetSnapUnit());
        } else {
            p = SnapWireEnd(view, list, pointer, target);
        }
        // The undo step is opened before the list changes and committed once at the end, so the
        // whole drag undoes together. With Shift, target is still null here.
        EditStep(view);
        list.ReplaceWithPointMoved(o, m_handleIndex, p, target);
    } else {
        // Constraint and snap exclude each other: a snap afterwards could pull the point off the
        // constrained direction. Parts, groups and strings take the pointer as it is.
        const bool constrained = shift && (isPolyline(o) || dynamic_cast<skImage*>(o));
        const bool noSnap = dynamic_cast<skPart*>(o) || dynamic_cast<skGroup*>(o) || dynamic_cast<skString*>(o);
        if (constrained) {
            p = ConstrainedHandlePoint(pointer);
        } else if (!noSnap) {
            SnapList snap = prepared(view);
            SnapPoint(view.GetModeGrid(), list, p, Tolerance(view), snap);
        }
        EditStep(view);
        // The handle is set by its index on a clone: the object keeps its class.
        int affects3D = 0;
        list.ReplaceWithPointSet(o, m_handleIndex, p, affects3D);
    }
    view.InvalidateModel(before);
    CommitGesture(view, true);
}

// Turns the light in place instead of replacing it in the list, so the address stays good and
// listeners have to be told through NotifyChanged.
void skSelectMode::ReleaseLightTurn(IModeView& view, skPrimitiveList& list, const skPoint& pointer)
{
    IPlanLight* light = PlanLights::AsPlanLight(m_handleObject);
    if (!light || !list.IsLive(m_handleObject))
        return;
    skRect before;
    m_handleObject->GetDrawRect(before);
    skPoint p = pointer;
    SnapList snap = prepared(view);
    SnapPoint(view.GetModeGrid(), list, p, Tolerance(view), snap);
    light->RotateDirectionTo(p);
    PlanLights::NotifyChanged(*m_handleObject);
    view.InvalidateModel(before);
}

void skSelectMode::ReleaseTrackHandle(IModeView& view, skPrimitiveList& list, const skPoint& pointer)
{
    skPrimitive* o = m_handleObject;
    if (!o || !list.IsLive(o))
        return;
    skRect before;
    o->GetDrawRect(before);
    EditStep(view);
    // The pointer goes in unsnapped, and no handle index is passed.
    list.ReplaceWithHandleMoved(o, pointer);
    view.InvalidateModel(before);
    CommitGesture(view, true);
}
