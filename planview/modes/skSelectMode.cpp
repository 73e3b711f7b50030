/*
 * Handles selecting, moving and reshaping on the plan as a state machine held in m_state. A button
 * press finds what lies under the pointer and enters a pressed state, a movement beyond the
 * threshold turns that into a dragging state, and the release carries out the edit and goes back
 * to Idle. The press stores the grab point, the modifier keys and the object for the later
 * handlers. Moving a selection changes just stored points until the release, and the drawing
 * methods show feedback from them. A nonzero result from a mouse handler asks for another mode.
 */
#include "planview/modes/skSelectMode.h"

#include "core/ModelKinds.h"
#include "core/ModelServices.h"
#include "core/controlpoint/WireLink.h"
#include "core/skGroup.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "elements/dimension/skDimension.h"
#include "elements/door/skDoor.h"
#include "elements/image/skImage.h"
#include "elements/polygon/skPolygon.h"
#include "elements/string/skString.h"
#include "elements/track/skTrack.h"
#include "elements/viewpoint/PlanLight.h"
#include "parts/part/skPart.h"
#include "planview/PlanModes.h"
#include "planview/CCorbelView.h"
#include "planview/PlanViewHost.h"
#include "planview/modes/FittingStatus.h"
#include "planview/modes/InputModeCommands.h"
#include "planview/modes/SelectModeHelpers.h"
#include "planview/snap/Constraints.h"
#include "planview/snap/ShapeSnaps.h"
#include "planview/snap/SnapPoint.h"
#include "platform/ui/Strings.h"

#include <algorithm>
#include <cmath>
#include <memory>

TESSARO_IMPLEMENT_DYNAMIC(skSelectMode, skMode)

using namespace selectmode;

namespace {

// The constant exists for the side effects of its initialiser, which hands PlanModes the select
// mode factory and the door replacer while statics are being initialised.
[[maybe_unused]] const bool selectModeRegistered = [] {
    PlanModes::SetSelectModeFactory([] { return std::make_unique<skSelectMode>(); });
    skSelectMode::InstallDoorReplacer();
    return true;
}();

} // namespace

// Registers a callback that passes the primary selected door to door input. It returns false,
// having done nothing, when the current mode is not this one, when there is no list, or when the
// primary object is not a door.
void skSelectMode::InstallDoorReplacer()
{
    PlanModes::SetDoorReplacer([](PlanModes& modes, skMode& current, bool dragging) {
        CCorbelView* view = modes.FirstView();
        CCorbelDoc* document = view ? view->GetModeDocument() : nullptr;
        skPrimitiveList* list = document ? document->GetPrimitiveList() : nullptr;
        if (!dynamic_cast<skSelectMode*>(&current) || !list)
            return false;
        const auto* door = dynamic_cast<const skDoor*>(list->GetPrimarySelected());
        if (!door)
            return false;
        // The door mode takes the selected door over; the entry and the placement come from the door.
        const std::array<double, 4> placement{door->m_position.x, door->m_position.y, door->m_angle,
                                              double(door->m_reverse)};
        // The placement holds copies of the door's values in the order x, y, angle and reverse, so
        // later changes to the door do not alter them.
        InputModeCommands(modes, *document)
            .ContinueDoorInput(nullptr, dragging ? ModeResult::DragDoor : ModeResult::ReplaceDoor, placement);
        return true;
    });
}

// Either axis alone is enough, and the comparison is strict: a movement of exactly kDragThreshold
// pixels still counts as a click, and one pixel more starts a drag.
bool skSelectMode::BeyondThreshold(int x, int y) const
{
    return std::abs(x - m_pressX) > kDragThreshold || std::abs(y - m_pressY) > kDragThreshold;
}

int skSelectMode::BeginMode()
{
    m_state = Idle;
    m_count = 0;
    m_info.clear();
    // No window is at hand here, so ViewOf gets null. If it finds no view, the count and the text
    // stay cleared.
    if (IModeView* view = ViewOf(nullptr))
        UpdateSelectionInfo(*view);
    return 1;
}

// Dropping the state is enough to abandon a move, because the list is not edited before the
// release.
void skSelectMode::CancelDrag()
{
    m_state = Idle;
    m_ctrlHeld = false;
}

void skSelectMode::EndMode(CCorbelView*)
{
    CancelDrag();
    // These are plain pointers to list objects, which may be deleted while another mode runs, so
    // they must not outlast this one.
    m_pressed = nullptr;
    m_handleObject = nullptr;
    m_wireTarget = nullptr;
}

// Recounts the selection and rebuilds the status text. Text appears just for a single selected
// part that has a master, or for a single door; any other selection leaves it empty.
void skSelectMode::UpdateSelectionInfo(IModeView& view)
{
    m_info.clear();
    skPrimitiveList* list = view.GetModeList();
    m_count = list ? list->CountSelected() : 0;
    if (m_count == 1 && view.GetModeDocument()) {
        skPrimitive* selected = list->GetPrimarySelected();
        if (auto* part = dynamic_cast<skPart*>(selected); part && part->GetMaster()) {
            const QString name = part->GetName1Copy();
            const QString spec = part->GetSpecText();
            // An empty half brings no stray space: "Desk" and "W900" give "Desk W900", while an
            // empty name gives "W900" alone.
            m_info = spec.isEmpty() ? name : name.isEmpty() ? spec : name + QLatin1Char(' ') + spec;
        } else if (const auto* door = dynamic_cast<const skDoor*>(selected)) {
            m_info = FittingStatus::TextOf(*door);
        }
    }
    PlanViewHost::Get().UpdateStatusBar();
}

// Works out the hit code that GetCursorId turns into a cursor. A single selected object is tested
// in detail, with handles before bodies so that a handle on an outline wins. With several
// selected, anything under the pointer gives 4, and with none selected the code is 0.
int skSelectMode::HoverCode(IModeView& view, int x, int y)
{
    skPrimitiveList* list = view.GetModeList();
    if (!list)
        return 0;
    const int count = list->CountSelected();
    skPrimitive* under = nullptr;
    int code = 0;
    if (count == 1) {
        const auto dc = view.GetPreparedDC();
        int index = -1;
        if (skPrimitive* owner = list->FindHandleAt(*dc, view.GetModeTransform(), dc->DPtoLP({x, y}), index))
            code = owner->HitTest(*dc, view.GetModeTransform(), x, y, Tolerance(view));
        else if (list->PickAt(view.ClientToModel(x, y), under, Tolerance(view)) || under)
            code = under ? under->HitTest(*dc, view.GetModeTransform(), x, y, Tolerance(view)) : 0;
    } else if (count > 1) {
        list->PickAt(view.ClientToModel(x, y), under, Tolerance(view));
        code = under ? 4 : 0;
    }
    // Label and door hits move as a whole.
    m_hoverCode = code == 10 || code == 11 ? 4 : (code >= 1 && code <= 9 ? code : 0);
    // Codes beyond 11 end as 0, the plain arrow: 7 stays 7, 10 becomes 4 and 12 becomes 0.
    return m_hoverCode;
}

// The kind chosen at the press decides which snapping routine SnapDrop uses at the release.
// Polygons and polylines split in two: those that report a rectangle size snap as rectangles, the
// others by their vertices.
int skSelectMode::ChooseDragKind(skPrimitive& o)
{
    if (dynamic_cast<skPart*>(&o))
        return DragPart;
    if (dynamic_cast<skDimension*>(&o))
        return DragDimension;
    if (auto* polygon = dynamic_cast<skPolygon*>(&o))
        return polygon->GetRectangleSize(nullptr, nullptr) ? DragRectangle : DragVertices;
    if (auto* polyline = dynamic_cast<skPolyline*>(&o))
        return polyline->GetRectangleSize(nullptr, nullptr) ? DragRectangle : DragVertices;
    if (dynamic_cast<skString*>(&o))
        return DragText;
    if (dynamic_cast<skGroup*>(&o))
        return DragGroup;
    if (PlanLights::AsPlanLight(&o))
        return DragVertices;
    // Types not listed above end here. The call works on m_grab, so the caller must have stored
    // the press point there first.
    o.AdjustDragOrigin(m_grab);
    return DragPoint;
}

// Tries targets in a fixed order: a handle of the single selected object, that object's own hit
// code 11, any object near the pointer, and last the empty plan. For ordinary objects the
// selection stays as it is until the pointer moves far enough or the button is released, since a
// click and a drag treat it differently.
int skSelectMode::OnLButtonDown(CCorbelView* cview, int flags, int x, int y)
{
    IModeView* view = ViewOf(cview);
    skPrimitiveList* list = view ? view->GetModeList() : nullptr;
    if (!list)
        return 0;
    // A press while a gesture still waits for its release: the release went to a window that
    // opened meanwhile (a property sheet opened by its keys while the button was held). That
    // gesture ends without a change and this press starts the next.
    if (m_state != Idle)
        CancelDrag();
    const skPoint p = view->ClientToModel(x, y);
    const double t = Tolerance(*view);
    m_pressX = x, m_pressY = y;
    const auto dc = view->GetPreparedDC();
    if (list->CountSelected() == 1) {
        int index = -1;
        if (skPrimitive* owner = list->FindHandleAt(*dc, view->GetModeTransform(), dc->DPtoLP({x, y}), index)) {
            // Refreshes the cursor code for the press position, which need not match that of the
            // last mouse move.
            HoverCode(*view, x, y);
            m_handleObject = owner;
            m_handleIndex = index;
            m_handlePoint = p;
            m_wireTarget = nullptr;
            // A track's negative handle is its camera's direction: the active vertex stays.
            if (dynamic_cast<skTrack*>(owner) && index < 0) {
                m_state = PressedTrackHandle;
                return 0;
            }
            if (PlanLights::AsPlanLight(owner)) {
                ArmLightTurn(*owner, p);
                return 0;
            }
            if (isPolyline(owner) && owner->GetActiveHandle() != index) {
                // The plan shows the pressed vertex as the active one (a track: with its camera's cone).
                owner->SetActiveHandle(index);
                skRect area;
                owner->GetDrawRect(area);
                view->InvalidateModel(area);
            }
            m_state = PressedHandle;
            return 0;
        }
    }
    skPrimitive* pressed = nullptr;
    // Code 11 of the single selected object takes precedence over whatever firstHit would find at
    // the same place. ReleaseClick relies on this when it posts the label command.
    if (list->CountSelected() == 1) {
        skPrimitive* primary = list->GetPrimarySelected();
        if (primary && primary->HitTest(*dc, view->GetModeTransform(), x, y, t) == 11)
            pressed = primary;
    }
    if (!pressed)
        pressed = firstHit(*list, p, t);
    if (!pressed) {
        // Here m_pressed still holds the object of an earlier press, which may have been deleted
        // since, so IsLive has to pass before it is touched.
        if (m_pressed && list->IsLive(m_pressed))
            m_pressed->SetActiveHandle(-1);
        m_pressed = nullptr;
        m_state = PressedEmpty;
        m_pressFlags = flags;
        return 0;
    }
    // A parallel light's whole symbol is its direction handle.
    if (const IPlanLight* light = PlanLights::AsPlanLight(pressed); light && light->IsParallelLight()) {
        m_pressFlags = flags;
        pressed->SelectPrimary();
        ArmLightTurn(*pressed, p);
        return 0;
    }
    pressed->SetActiveHandle(-1);
    // ReleaseClick judges a click by the keys held at the press, so they are kept here.
    // ReleaseMove instead reads the keys held at the release.
    m_pressFlags = flags;
    m_pressAlt = view->IsAltDown();
    m_pressed = pressed;
    m_grab = p;
    m_dragKind = ChooseDragKind(*pressed);
    // Dragging an object that is already selected moves the whole selection. Dragging an
    // unselected one first makes it the sole selection, so the two cases need separate states.
    m_state = pressed->IsSelected() ? PressedSelected : PressedUnselected;
    HoverCode(*view, x, y);
    return 0;
}

int skSelectMode::StartMove(IModeView& view, skPrimitiveList& list, int x, int y)
{
    int count = 0;
    std::uint32_t kinds = 0;
    list.GetSelectedKindMask(&count, &kinds);
    // A door selected on its own never enters Moving: the result asks for the door mode, which
    // places it anew. A door selected together with other objects does not take this way out.
    if (count == 1 && kinds == ModelKind::MaskDoor)
        return ModeResult::ReplaceDoor;
    list.GetSelectedBounds(m_moveBounds);
    m_movePoint = view.ClientToModel(x, y);
    m_state = Moving;
    return 0;
}

// Shift constrains the direction as seen from the grab point, not from the previous pointer
// position, so errors do not add up along the drag. Without Shift the pointer passes through
// unchanged.
skPoint skSelectMode::ConstrainedMovePoint(IModeView&, const skPoint& pointer, bool shift) const
{
    skPoint p = pointer;
    if (shift)
        SnapToOctant(pointer, m_grab, p);
    return p;
}

int skSelectMode::OnMouseMove(CCorbelView* cview, int flags, int x, int y)
{
    IModeView* view = ViewOf(cview);
    skPrimitiveList* list = view ? view->GetModeList() : nullptr;
    if (!list)
        return 0;
    const skPoint p = view->ClientToModel(x, y);
    // Kept so that OnKeyDown and OnKeyUp can recompute the dragged point when Shift changes while
    // the mouse stands still.
    m_pointer = p;
    const bool shift = (flags & MK_SHIFT) != 0;
    // Without the button the gesture's release went elsewhere: nothing follows the pointer.
    if (m_state != Idle && !(flags & MK_LBUTTON))
        CancelDrag();
    switch (m_state) {
    case Idle: HoverCode(*view, x, y); break;
    case PressedEmpty:
        if (!BeyondThreshold(x, y))
            break;
        // Control makes a band that narrows the present selection and Shift one that adds to it.
        // Both need that selection, so it is cleared just for a band without either key. With both
        // held, ReleaseBand goes by Control.
        m_bandIntersects = (flags & MK_CONTROL) != 0;
        if (!shift && !m_bandIntersects) {
            skRect old;
            if (list->DeselectAll(&old))
                view->InvalidateModel(old);
        }
        m_count = list->CountSelected();
        // The band starts where the button went down, not where the threshold was crossed, so the
        // first few pixels are not lost.
        m_bandStart = view->ClientToModel(m_pressX, m_pressY);
        m_bandEnd = p;
        m_state = RubberBand;
        break;
    case PressedSelected:
        HoverCode(*view, x, y);
        if (BeyondThreshold(x, y))
            return StartMove(*view, *list, x, y);
        break;
    case PressedUnselected:
        if (!BeyondThreshold(x, y))
            break;
        // StartMove and the later release work on the selection, so the pressed object has to
        // become the selection first.
        if (m_pressed) {
            skRect old;
            if (list->DeselectAll(&old))
                view->InvalidateModel(old);
            m_pressed->SelectPrimary();
            PlanViewHost::Get().UpdateAllBars(false);
        }
        return StartMove(*view, *list, x, y);
    case RubberBand: m_bandEnd = p; break;
    case Moving: m_movePoint = ConstrainedMovePoint(*view, p, shift); break;
    case PressedHandle:
        if (!BeyondThreshold(x, y))
            break;
        // Falling through lets the event that crosses the threshold act as the first drag step.
        // The track handle and light cases below do the same.
        m_state = DraggingHandle;
        [[fallthrough]];
    case DraggingHandle: DragHandleTo(*view, *list, p, shift); break;
    case PressedTrackHandle:
        if (!BeyondThreshold(x, y))
            break;
        m_state = DraggingTrackHandle;
        [[fallthrough]];
    case DraggingTrackHandle: m_handlePoint = p; break;
    case LightArmed:
        if (!BeyondThreshold(x, y))
            break;
        m_state = TurningLight;
        [[fallthrough]];
    case TurningLight: m_handlePoint = p; break;
    default: break;
    }
    return 0;
}

void skSelectMode::CycleHitObject(IModeView& view, skPrimitiveList& list, bool clear)
{
    // The product is a distance in model units: with a scale of 10, a kCyclePixels of 3 would
    // reach 30 units around the grab point.
    const double t = view.GetModeTransform().scale * kCyclePixels;
    skPrimitive* below = list.PickNextBelow(m_grab, t);
    // The search runs before the deselection, so the selection survives when nothing lies below.
    if (!below)
        return;
    if (clear) {
        skRect old;
        if (list.DeselectAll(&old))
            view.InvalidateModel(old);
    }
    below->SelectPrimary();
}

void skSelectMode::SelectFrontObject(CCorbelView* view) { SelectNextHit(view, true); }

void skSelectMode::SelectBackObject(CCorbelView* view) { SelectNextHit(view, false); }

// Searches at the stored grab point rather than at the present pointer, so repeated commands step
// through the objects stacked at one place. When no further object is found, the selection stays.
void skSelectMode::SelectNextHit(CCorbelView* cview, bool front)
{
    IModeView* view = ViewOf(cview);
    skPrimitiveList* list = view ? view->GetModeList() : nullptr;
    if (!list)
        return;
    const double tolerance = Tolerance(*view);
    skPrimitive* next = front ? list->FindNextHitForward(m_grab, tolerance)
                              : list->FindNextHitBackward(m_grab, tolerance);
    if (!next)
        return;
    skRect old;
    if (list->DeselectAll(&old))
        view->InvalidateModel(old);
    next->SelectPrimary();
    view->InvalidateModel(next->m_bounds);
    UpdateSelectionInfo(*view);
    PlanViewHost::Get().UpdateAllBars(false);
}

// Applies a click that did not become a drag. Control is tested first, then Shift, then Alt, and
// each branch returns, so Control outranks the other keys.
void skSelectMode::ReleaseClick(IModeView& view, skPrimitiveList& list, int x, int y, bool wasSelected)
{
    skPrimitive* o = m_pressed;
    // The object was stored at the press and may have left the list before the release.
    if (!o || !list.IsLive(o))
        return;
    const bool ctrl = (m_pressFlags & MK_CONTROL) != 0;
    const bool shift = (m_pressFlags & MK_SHIFT) != 0;
    if (ctrl) {
        // The old primary gives up its role before the new one takes it, so that two objects never
        // hold it together.
        if (!o->IsPrimary()) {
            list.DemotePrimary();
            o->SelectPrimary();
        }
        return;
    }
    if (shift && wasSelected) {
        // Read before Deselect, which may clear the role. A primary that leaves the selection must
        // pass the role on.
        const bool wasPrimary = o->IsPrimary();
        if (m_pressAlt) {
            const double t = view.GetModeTransform().scale * kCyclePixels;
            // The object below inherits the exact role of the one removed, primary or ordinary. If
            // there is none, the first object still selected replaces a lost primary.
            skPrimitive* below = list.PickNextBelow(m_grab, t);
            o->Deselect();
            if (below)
                wasPrimary ? below->SelectPrimary() : below->Select();
            else if (wasPrimary)
                list.MakeFirstSelectedPrimary();
            return;
        }
        o->Deselect();
        if (wasPrimary)
            list.MakeFirstSelectedPrimary();
        return;
    }
    if (shift) {
        // The first object picked with Shift becomes the primary and later ones join as ordinary
        // members: after A and then B, A is still the primary.
        if (list.CountSelected() == 0) {
            o->SelectPrimary();
        } else if (!PlanLights::AsPlanLight(o)) {
            // A light symbol joins no selection of several.
            list.ClearActiveHandles();
            o->Select();
        }
        return;
    }
    if (m_pressAlt) {
        CycleHitObject(view, list, true);
        return;
    }
    if (!wasSelected) {
        skRect old;
        if (list.DeselectAll(&old))
            view.InvalidateModel(old);
        o->SelectPrimary();
        return;
    }
    // A plain click on a member of a larger selection ends here without any change.
    if (list.CountSelected() == 1) {
        const auto dc = view.GetPreparedDC();
        const int code = o->HitTest(*dc, view.GetModeTransform(), x, y, Tolerance(view));
        if (code == 11)
            view.PostModeCommand(kLabelMoveCommand);
        skPrimitive* under = nullptr;
        list.PickAt(view.ClientToModel(x, y), under, Tolerance(view));
        // Hit code 3 keeps the active handle; any other code clears it.
        if (under && under->HitTest(*dc, view.GetModeTransform(), x, y, Tolerance(view)) != 3)
            under->SetActiveHandle(-1);
    }
}

// Turns the raw drop point into a snapped one by the drag kind chosen at the press. The result
// starts as the raw point, which therefore stands if a routine leaves it alone.
skPoint skSelectMode::SnapDrop(IModeView& view, skPrimitiveList& list, const skPoint& point, bool copy, Turn& turn)
{
    SnapList snap = prepared(view);
    const GridSettings grid = view.GetModeGrid();
    skPoint p = point;
    skPrimitive* o = m_pressed;
    // A moved object leaves its old place while a copied one stays there, so the flag is the
    // reverse of copy.
    const bool skip = !copy;
    switch (m_dragKind) {
    case DragPart: {
        int rotate = 0;
        // Parts are the one kind that can also ask for a turn. The angle and the pivot go into
        // turn, and ReleaseMove applies them after the move.
        SnapPartWithAlignment(point, o, snap, grid, list, p, rotate, turn.angle, turn.pivot, m_grab, skip);
        turn.requested = rotate != 0;
        break;
    }
    case DragRectangle: SnapShapeByReferencePoints(nullptr, o, p, snap, grid, list, m_grab, point, skip); break;
    case DragText: SnapStringBox(point, o, snap, grid, list, p, m_grab, skip); break;
    case DragVertices: SnapPolylineVertices(snap, grid, list, p, o, m_grab, point, skip); break;
    case DragDimension: SnapDimensionPoints(point, o, snap, grid, list, p, m_grab, skip); break;
    case DragGroup: SnapShapeByReferencePoints2(point, o, snap, grid, list, p, m_grab, skip); break;
    default: SnapPoint(grid, list, p, view.GetSnapUnit(), snap); break;
    }
    return p;
}

// Completes a move or, with Control held at the release, a copy. The Shift constraint is applied
// before snapping, so a snap can still pull the drop off the constrained direction.
int skSelectMode::ReleaseMove(IModeView& view, skPrimitiveList& list, const skPoint& pointer, int flags)
{
    const bool copy = (flags & MK_CONTROL) != 0;
    Turn turn;
    const skPoint drop =
        SnapDrop(view, list, ConstrainedMovePoint(view, pointer, (flags & MK_SHIFT) != 0), copy, turn);
    skRect before;
    // Taken before any edit, because afterwards the area that the objects have left could no
    // longer be found for redrawing.
    list.GetSelectedBounds(before);
    int affects3D = 0;
    // A light symbol moves its light; the light dialog, not the history, keeps the light.
    if (skPrimitive* primary = list.GetPrimarySelected(); PlanLights::AsPlanLight(primary)) {
        primary->MoveFromTo(m_grab, drop);
        PlanLights::NotifyChanged(*primary);
        view.InvalidateModel(before);
        if (CCorbelDoc* document = view.GetModeDocument())
            document->SetModifiedFlag(true);
        return 0;
    }
    if (copy) {
        EditStep(view);
        list.DragMoveSelected(affects3D, 1, m_grab, drop);
        // From here on the copies are the selection, so the turn below rotates them and leaves the
        // originals as they were.
        list.SelectMarked();
        if (turn.requested)
            list.RotateSelected(0, turn.angle, turn.pivot);
    } else {
        // Snapping can bring the drop back to the grab point. Returning before EditStep then
        // avoids an edit step that changes nothing; a difference of 0.0000005 on both axes counts
        // as no move.
        if (std::fabs(drop.x - m_grab.x) <= 1e-6 && std::fabs(drop.y - m_grab.y) <= 1e-6)
            return 0;
        // A single object with a locked position, or a wire linked to something outside the
        // selection, stays put. Both tests come before EditStep, and larger selections do not pass
        // through them.
        if (list.CountSelected() == 1) {
            skPrimitive* only = list.GetPrimarySelected();
            if (only && only->IsPositionLocked())
                return 0;
            if (const IWireLink* wire = WireLinks::AsWire(only);
                wire && list.IsLinkedToUnselected(std::uint64_t(wire->GetWireNumber())))
                return 0;
        }
        EditStep(view);
        list.DragMoveSelected(affects3D, 0, m_grab, drop);
        if (turn.requested)
            list.RotateSelected(0, turn.angle, turn.pivot);
        // Runs after the move and gets the drop point, so the height is computed for the new place
        // and not the old one.
        if (auto* part = dynamic_cast<skPart*>(list.GetPrimarySelected());
            part && list.CountSelected() == 1 && part->m_autoHeight)
            if (CCorbelDoc* document = view.GetModeDocument())
                part->ComputeAutoHeight(document->GetDefaultCeilingHeight(), 0, drop, &list, part);
    }
    view.InvalidateModel(before);
    CommitGesture(view, true);
    return 0;
}

void skSelectMode::ReleaseBand(IModeView& view, skPrimitiveList& list)
{
    skRect band(m_bandStart.x, m_bandStart.y, m_bandEnd.x, m_bandEnd.y);
    // A band may be dragged in any direction: from (300, 200) to (100, 50) it has to cover x from
    // 100 to 300 and y from 50 to 200.
    band.Normalize();
    if (m_bandIntersects) {
        list.KeepSelectedInRect(band);
        // The narrowing may have removed the primary, in which case another remaining object takes
        // the role.
        if (!list.GetPrimarySelected())
            list.MakeFirstSelectedPrimary();
    } else {
        const int before = list.CountSelected();
        const int added = list.SelectInRect(band);
        // When the band adds more than one object, 2D lights are dropped from the whole selection,
        // including any selected earlier. A band that adds a single light can keep it.
        if (added > 1)
            for (skPrimitive* o : list.GetAliveMembers())
                if (o->IsSelected() && o->GetKindId() == ModelKind::Id2DLight)
                    o->Deselect();
        if (before == 0)
            list.MakeFirstSelectedPrimary();
    }
    view.InvalidateModel(band);
}

// Finishes the gesture according to its state. The handlers run while m_state still names the
// gesture; afterwards the state is reset, the plan redrawn and the selection info read again, as
// the handlers may have changed the selection.
int skSelectMode::OnLButtonUp(CCorbelView* cview, int flags, int x, int y)
{
    IModeView* view = ViewOf(cview);
    skPrimitiveList* list = view ? view->GetModeList() : nullptr;
    if (!list)
        return 0;
    // A button released beyond the view's edge drops at the edge.
    if (cview && cview->width() > 0 && cview->height() > 0) {
        // In a view 800 pixels wide, 950 becomes 799 and -20 becomes 0. The size test above
        // matters because std::clamp is undefined when the upper bound is below the lower, as it
        // would be for a width of 0.
        x = std::clamp(x, 0, cview->width() - 1);
        y = std::clamp(y, 0, cview->height() - 1);
    }
    const skPoint p = view->ClientToModel(x, y);
    int result = 0;
    switch (m_state) {
    case PressedEmpty:
        if (!(flags & MK_SHIFT)) {
            skRect old;
            if (list->DeselectAll(&old))
                view->InvalidateModel(old);
        }
        break;
    case PressedSelected:
        ReleaseClick(*view, *list, x, y, true);
        if (list->CountSelected() == 1 && m_pressFlags == 0 && !m_pressAlt && m_pressed) {
            const auto dc = view->GetPreparedDC();
            if (m_pressed->HitTest(*dc, view->GetModeTransform(), x, y, Tolerance(*view)) == 10)
                result = ModeResult::DragDoor;
        }
        break;
    case PressedUnselected: ReleaseClick(*view, *list, x, y, false); break;
    case RubberBand: ReleaseBand(*view, *list); break;
    case Moving: ReleaseMove(*view, *list, p, flags); break;
    case DraggingHandle: ReleaseHandle(*view, *list, p, (flags & MK_SHIFT) != 0); break;
    case DraggingTrackHandle: ReleaseTrackHandle(*view, *list, p); break;
    case TurningLight: ReleaseLightTurn(*view, *list, p); break;
    // A handle or light released within the drag threshold arrives here, so nothing is edited.
    default: break;
    }
    // This must come before the reset of m_state below, or the test could never succeed.
    if (m_state == Moving)
        m_hoverCode = 0;
    m_state = Idle;
    m_ctrlHeld = false;
    m_wireTarget = nullptr;
    view->RedrawWholePlan();
    PlanViewHost::Get().UpdateAllBars(false);
    UpdateSelectionInfo(*view);
    return result;
}

// The button release that follows a double click finds Idle and so takes the default branch of
// OnLButtonUp.
int skSelectMode::OnLButtonDblClk(CCorbelView* cview, int, int, int)
{
    m_state = Idle;
    if (IModeView* view = ViewOf(cview))
        view->PostModeCommand(kPropertiesCommand);
    return 0;
}

int skSelectMode::OnKeyPlus(CCorbelView* cview, int, int)
{
    IModeView* view = ViewOf(cview);
    skPrimitiveList* list = view ? view->GetModeList() : nullptr;
    // Refused during a gesture, so that the offset dialog cannot move objects that are being
    // dragged.
    if (!list || m_state != Idle || list->CountSelected() == 0 || list->GetSelectedLockState() == 1)
        return 0;
    skPoint offset;
    // A cancelled dialog or a zero offset leaves before EditStep. An offset of (0, 250) passes,
    // since both parts must be zero to be refused.
    if (!view->AskMoveOffset(offset) || (offset.x == 0.0 && offset.y == 0.0))
        return 0;
    skRect before;
    list->GetSelectedBounds(before);
    EditStep(*view);
    list->MoveSelected(0, offset.x, offset.y);
    view->InvalidateModel(before);
    CommitGesture(*view, true);
    return 0;
}

// Escape works in two stages: during a gesture it abandons the gesture and keeps the selection,
// and when idle it clears the selection.
int skSelectMode::OnKeyEscape(CCorbelView* cview, int, int)
{
    IModeView* view = ViewOf(cview);
    if (m_state == Idle && view) {
        if (skPrimitiveList* list = view->GetModeList()) {
            skRect old;
            if (list->DeselectAll(&old))
                view->InvalidateModel(old);
        }
        UpdateSelectionInfo(*view);
    }
    if (m_state == Moving)
        m_hoverCode = 0;
    CancelDrag();
    PlanViewHost::Get().UpdateAllBars(false);
    return 0;
}

int skSelectMode::OnKeyDown(CCorbelView* cview, int key, int, int)
{
    static constexpr int kShift = 16, kCtrl = 17, kDelete = 46;
    IModeView* view = ViewOf(cview);
    skPrimitiveList* list = view ? view->GetModeList() : nullptr;
    if (!list)
        return 0;
    // Shift takes effect at once, without waiting for a mouse move, by constraining the last
    // stored pointer. Among handle drags this holds for polylines and images but not for wires.
    if (key == kShift && m_state == Moving)
        m_movePoint = ConstrainedMovePoint(*view, m_pointer, true);
    else if (key == kShift && m_state == DraggingHandle && !WireLinks::AsWire(m_handleObject) &&
             (isPolyline(m_handleObject) || dynamic_cast<skImage*>(m_handleObject)))
        m_handlePoint = ConstrainedHandlePoint(m_pointer);
    else if (key == kCtrl && m_state == Moving)
        m_ctrlHeld = true;
    else if (key == kDelete && m_state == Idle && list->CountSelected() > 0) {
        // Reached in Idle only, so this key cannot remove an object in the middle of a gesture.
        // The list fills in the area to redraw, as the objects can no longer be asked for it.
        skRect area;
        EditStep(*view);
        list->DeleteSelected(&area, -1);
        view->InvalidateModel(area);
        CommitGesture(*view, true);
        m_count = 0;
        UpdateSelectionInfo(*view);
    }
    return 0;
}

// Undoes what the key press did: releasing Shift returns to the unconstrained pointer. The Control
// flag changes just the cursor, since ReleaseMove reads the key from its own mouse flags.
int skSelectMode::OnKeyUp(CCorbelView* cview, int key, int, int)
{
    static constexpr int kShift = 16, kCtrl = 17;
    if (!ViewOf(cview))
        return 0;
    if (key == kShift && m_state == Moving)
        m_movePoint = m_pointer;
    else if (key == kShift && m_state == DraggingHandle)
        m_handlePoint = m_pointer;
    else if (key == kCtrl && m_state == Moving)
        m_ctrlHeld = false;
    return 0;
}

void skSelectMode::DrawRubberBand(const ::ViewTransform& view, DC& dc)
{
    if (m_state == RubberBand) {
        const platform::gdi::Pen old = dc.SelectPen(platform::gdi::Pen::Create(platform::gdi::PS_DOT, 0, 0));
        // In this raster mode drawing the same outline a second time restores the pixels beneath
        // it.
        const int rop = dc.SetROP2(platform::gdi::R2_NOTXORPEN);
        // Polyline does not close a figure, so the first corner is repeated as the fifth point.
        const skPoint corners[5] = {m_bandStart, {m_bandEnd.x, m_bandStart.y}, m_bandEnd, {m_bandStart.x, m_bandEnd.y},
                                    m_bandStart};
        platform::gdi::Point device[5];
        for (int i = 0; i < 5; ++i)
            device[i] = ToDevice(view, corners[i]);
        dc.Polyline(device, 5);
        // The caller goes on using this DC, so its raster mode and pen are put back.
        dc.SetROP2(rop);
        dc.SelectPen(old);
    } else if (m_state == Moving) {
        const IModeView* mode = ViewOf(nullptr);
        skPrimitiveList* list = mode ? mode->GetModeList() : nullptr;
        CCorbelDoc* document = mode ? mode->GetModeDocument() : nullptr;
        // The feedback gets the offset from the grab point: grabbed at (100, 100) and now at (350,
        // 100), it is (250, 0). This point is not snapped, so the final drop may land slightly
        // elsewhere.
        if (list && document)
            list->DrawDragFeedback(nullptr, skPoint(m_movePoint.x - m_grab.x, m_movePoint.y - m_grab.y), view, dc,
                                   document->GetCurrentLayer(), document->GetDimOtherLayers(), false);
    }
}

void skSelectMode::DrawRubberBandXor(const ::ViewTransform& view, DC& dc) { DrawRubberBand(view, dc); }

// The states exclude one another, so at most one kind of feedback is drawn in a call.
void skSelectMode::DrawFeedback(const ::ViewTransform& view, DC& dc)
{
    DrawRubberBand(view, dc);
    if (m_state == DraggingHandle && m_handleObject) {
        m_handleObject->DrawVertexDragFeedback(view, dc, m_handleIndex, m_handlePoint, 0);
        if (m_wireTarget)
            HighlightTargetPart(m_wireTarget, view, dc);
    }
    if (m_state == DraggingTrackHandle && m_handleObject)
        m_handleObject->DrawHandleDragFeedback(view, dc, m_handlePoint);
    if (m_state == TurningLight && m_handleObject)
        m_handleObject->DrawRotateFeedback(view, dc, m_handlePoint);
}

void skSelectMode::GetGuideTexts(QString& first, QString& second)
{
    first.clear();
    second.clear();
    switch (m_state) {
    case RubberBand: first = platform::ui::LoadString(38170); break;
    case Moving:
        first = platform::ui::LoadString(38172);
        // The offset is rounded for display alone: 249.6 and 80.2 show as (250mm,80mm), while the
        // move keeps the full values.
        second = QString::asprintf("(%.0lfmm,%.0lfmm)", m_movePoint.x - m_grab.x, m_movePoint.y - m_grab.y);
        break;
    case DraggingHandle: first = platform::ui::LoadString(38173); break;
    case DraggingTrackHandle: first = platform::ui::LoadString(38168); break;
    case TurningLight: first = platform::ui::LoadString(38167); break;
    default: first = platform::ui::LoadString(38166); break;
    }
    // Only Moving fills the second text itself; the other states show the selection info there.
    if (second.isEmpty())
        second = m_info;
}

// A running move overrides the hover code, and its cursor shows whether Control is held for a
// copy. Otherwise the code last stored by HoverCode decides, with 0 giving the arrow.
int skSelectMode::GetCursorId()
{
    if (m_state == Moving)
        return m_ctrlHeld ? kCopyCursor : SystemCursor::SizeAll;
    switch (m_hoverCode) {
    case 1: return kVertexCursor;
    case 2:
    case 5: return kHandleCursor;
    case 3: return kEdgeCursor;
    case 4: return SystemCursor::SizeAll;
    case 6: return SystemCursor::SizeNESW;
    case 7: return SystemCursor::SizeNS;
    case 8: return SystemCursor::SizeNWSE;
    case 9: return SystemCursor::SizeWE;
    default: return SystemCursor::Arrow;
    }
}
