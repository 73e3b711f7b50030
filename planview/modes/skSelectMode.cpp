#include "planview/modes/skSelectMode.h"

#include "core/ModelKinds.h"
#include "core/controlpoint/WireLink.h"
#include "core/skGroup.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "elements/dimension/skDimension.h"
#include "elements/door/skDoor.h"
#include "elements/polygon/skPolygon.h"
#include "elements/string/skString.h"
#include "parts/part/skPart.h"
#include "planview/PlanModes.h"
#include "planview/PlanViewHost.h"
#include "planview/modes/VertexConstraint.h"
#include "planview/snap/Constraints.h"
#include "planview/snap/ShapeSnaps.h"
#include "planview/snap/SnapPoint.h"
#include "platform/ui/Strings.h"

#include <cmath>
#include <memory>

TESSARO_IMPLEMENT_DYNAMIC(skSelectMode, skMode)

namespace {

[[maybe_unused]] const bool registered = [] {
    PlanModes::SetSelectModeFactory([] { return std::make_unique<skSelectMode>(); });
    return true;
}();

// The first object of the hit list at the point.
skPrimitive* firstHit(const skPrimitiveList& list, const skPoint& p, double tolerance)
{
    std::unique_ptr<skPrimitiveList> hits(list.CreateHitList(p, 1, tolerance));
    skPrimitive* first = hits->GetCount() ? static_cast<skPrimitive*>(hits->GetObjects().GetHead()) : nullptr;
    hits->Detach();
    return first;
}

bool isPolyline(const skPrimitive* o) { return dynamic_cast<const skPolyline*>(o) != nullptr; }

SnapList prepared(const IModeView& view)
{
    SnapList snap;
    const CCorbelDoc* document = view.GetModeDocument();
    snap.Init(document ? document->State().defaults.m_nSnapMode : 0, 0);
    return snap;
}

} // namespace

bool skSelectMode::BeyondThreshold(int x, int y) const
{
    return std::abs(x - m_pressX) > kDragThreshold || std::abs(y - m_pressY) > kDragThreshold;
}

int skSelectMode::BeginMode()
{
    m_state = Idle;
    m_count = 0;
    m_info.clear();
    if (IModeView* view = ViewOf(nullptr))
        UpdateSelectionInfo(*view);
    return 1;
}

void skSelectMode::CancelDrag()
{
    m_state = Idle;
    m_ctrlHeld = false;
}

void skSelectMode::EndMode(CCorbelView*)
{
    CancelDrag();
    m_pressed = nullptr;
    m_handleObject = nullptr;
}

void skSelectMode::UpdateSelectionInfo(IModeView& view)
{
    m_info.clear();
    skPrimitiveList* list = view.GetModeList();
    m_count = list ? list->CountSelected() : 0;
    if (m_count == 1 && view.GetModeDocument()) {
        if (auto* part = dynamic_cast<skPart*>(list->GetPrimarySelected()); part && part->GetMaster()) {
            const QString name = part->GetName1Copy();
            const QString spec = part->GetSpecText();
            m_info = spec.isEmpty() ? name : name.isEmpty() ? spec : name + QLatin1Char(' ') + spec;
        }
    }
    PlanViewHost::Get().UpdateStatusBar();
}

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
    return m_hoverCode;
}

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
    o.AdjustDragOrigin(m_grab);
    return DragPoint;
}

int skSelectMode::OnLButtonDown(CCorbelView* cview, int flags, int x, int y)
{
    IModeView* view = ViewOf(cview);
    skPrimitiveList* list = view ? view->GetModeList() : nullptr;
    if (!list || m_state != Idle)
        return 0;
    const skPoint p = view->ClientToModel(x, y);
    const double t = Tolerance(*view);
    m_pressX = x, m_pressY = y;
    const auto dc = view->GetPreparedDC();
    if (list->CountSelected() == 1) {
        int index = -1;
        if (skPrimitive* owner = list->FindHandleAt(*dc, view->GetModeTransform(), dc->DPtoLP({x, y}), index)) {
            HoverCode(*view, x, y);
            if (isPolyline(owner))
                owner->SetActiveHandle(index);
            m_handleObject = owner;
            m_handleIndex = index;
            m_handlePoint = p;
            m_state = PressedHandle;
            return 0;
        }
    }
    skPrimitive* pressed = nullptr;
    if (list->CountSelected() == 1) {
        skPrimitive* primary = list->GetPrimarySelected();
        if (primary && primary->HitTest(*dc, view->GetModeTransform(), x, y, t) == 11)
            pressed = primary;
    }
    if (!pressed)
        pressed = firstHit(*list, p, t);
    if (!pressed) {
        if (m_pressed && list->IsLive(m_pressed))
            m_pressed->SetActiveHandle(-1);
        m_pressed = nullptr;
        m_state = PressedEmpty;
        m_pressFlags = flags;
        return 0;
    }
    pressed->SetActiveHandle(-1);
    m_pressFlags = flags;
    m_pressAlt = view->IsAltDown();
    m_pressed = pressed;
    m_grab = p;
    m_dragKind = ChooseDragKind(*pressed);
    m_state = pressed->IsSelected() ? PressedSelected : PressedUnselected;
    HoverCode(*view, x, y);
    return 0;
}

int skSelectMode::StartMove(IModeView& view, skPrimitiveList& list, int x, int y)
{
    int count = 0;
    std::uint32_t kinds = 0;
    list.GetSelectedKindMask(&count, &kinds);
    if (count == 1 && kinds == ModelKind::MaskDoor)
        return ModeResult::ReplaceDoor;
    list.GetSelectedBounds(m_moveBounds);
    m_movePoint = view.ClientToModel(x, y);
    m_state = Moving;
    return 0;
}

skPoint skSelectMode::ConstrainedMovePoint(IModeView&, const skPoint& pointer, bool shift) const
{
    skPoint p = pointer;
    if (shift)
        SnapToOctant(pointer, m_grab, p);
    return p;
}

skPoint skSelectMode::ConstrainedHandlePoint(const skPoint& pointer) const
{
    auto* polyline = dynamic_cast<skPolyline*>(m_handleObject);
    if (!polyline || m_handleIndex < 0 || m_handleIndex >= polyline->GetPointCount())
        return pointer;
    const std::vector<skPoint>& p = polyline->m_points;
    const int n = int(p.size());
    const int i = m_handleIndex;
    if (dynamic_cast<skPolygon*>(polyline)) {
        if (n < 3)
            return pointer;
        return ConstrainBetween(p[std::size_t((i + n - 1) % n)], p[std::size_t((i + 1) % n)], pointer);
    }
    if (n < 2)
        return pointer;
    if (i == 0)
        return ConstrainEnd(p[1], pointer);
    if (i == n - 1)
        return ConstrainEnd(p[std::size_t(n - 2)], pointer);
    return ConstrainBetween(p[std::size_t(i - 1)], p[std::size_t(i + 1)], pointer);
}

int skSelectMode::OnMouseMove(CCorbelView* cview, int flags, int x, int y)
{
    IModeView* view = ViewOf(cview);
    skPrimitiveList* list = view ? view->GetModeList() : nullptr;
    if (!list)
        return 0;
    const skPoint p = view->ClientToModel(x, y);
    m_pointer = p;
    const bool shift = (flags & MK_SHIFT) != 0;
    switch (m_state) {
    case Idle: HoverCode(*view, x, y); break;
    case PressedEmpty:
        if (!BeyondThreshold(x, y))
            break;
        m_bandIntersects = (flags & MK_CONTROL) != 0;
        if (!shift && !m_bandIntersects) {
            skRect old;
            if (list->DeselectAll(&old))
                view->InvalidateModel(old);
        }
        m_count = list->CountSelected();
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
        if (BeyondThreshold(x, y)) {
            m_state = DraggingHandle;
            m_handlePoint = shift ? ConstrainedHandlePoint(p) : p;
        }
        break;
    case DraggingHandle: m_handlePoint = shift ? ConstrainedHandlePoint(p) : p; break;
    default: break;
    }
    return 0;
}

void skSelectMode::CycleHitObject(IModeView& view, skPrimitiveList& list, bool clear)
{
    const double t = view.GetModeTransform().scale * kCyclePixels;
    skPrimitive* below = list.PickNextBelow(m_grab, t);
    if (!below)
        return;
    if (clear) {
        skRect old;
        if (list.DeselectAll(&old))
            view.InvalidateModel(old);
    }
    below->SelectPrimary();
}

void skSelectMode::ReleaseClick(IModeView& view, skPrimitiveList& list, int x, int y, bool wasSelected)
{
    skPrimitive* o = m_pressed;
    if (!o || !list.IsLive(o))
        return;
    const bool ctrl = (m_pressFlags & MK_CONTROL) != 0;
    const bool shift = (m_pressFlags & MK_SHIFT) != 0;
    if (ctrl) {
        if (!o->IsPrimary()) {
            list.DemotePrimary();
            o->SelectPrimary();
        }
        return;
    }
    if (shift && wasSelected) {
        const bool wasPrimary = o->IsPrimary();
        if (m_pressAlt) {
            const double t = view.GetModeTransform().scale * kCyclePixels;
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
        if (list.CountSelected() == 0)
            o->SelectPrimary();
        else
            o->Select();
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
    if (list.CountSelected() == 1) {
        const auto dc = view.GetPreparedDC();
        const int code = o->HitTest(*dc, view.GetModeTransform(), x, y, Tolerance(view));
        if (code == 11)
            view.PostModeCommand(kLabelMoveCommand);
        skPrimitive* under = nullptr;
        list.PickAt(view.ClientToModel(x, y), under, Tolerance(view));
        if (under && under->HitTest(*dc, view.GetModeTransform(), x, y, Tolerance(view)) != 3)
            under->SetActiveHandle(-1);
    }
}

skPoint skSelectMode::SnapDrop(IModeView& view, skPrimitiveList& list, const skPoint& point, bool copy)
{
    SnapList snap = prepared(view);
    const GridSettings grid = view.GetModeGrid();
    skPoint p = point;
    skPrimitive* o = m_pressed;
    const bool skip = !copy;
    switch (m_dragKind) {
    case DragPart: {
        int rotate = 0;
        double angle = 0;
        skPoint pivot;
        SnapPartWithAlignment(point, o, snap, grid, list, p, rotate, angle, pivot, m_grab, skip);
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

int skSelectMode::ReleaseMove(IModeView& view, skPrimitiveList& list, const skPoint& pointer, int flags)
{
    const bool copy = (flags & MK_CONTROL) != 0;
    const skPoint drop = SnapDrop(view, list, ConstrainedMovePoint(view, pointer, (flags & MK_SHIFT) != 0), copy);
    skRect before;
    list.GetSelectedBounds(before);
    int affects3D = 0;
    if (copy) {
        EditStep(view);
        list.DragMoveSelected(affects3D, 1, m_grab, drop);
        list.SelectMarked();
    } else {
        if (std::fabs(drop.x - m_grab.x) <= 1e-6 && std::fabs(drop.y - m_grab.y) <= 1e-6)
            return 0;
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
    band.Normalize();
    if (m_bandIntersects) {
        list.KeepSelectedInRect(band);
        if (!list.GetPrimarySelected())
            list.MakeFirstSelectedPrimary();
    } else {
        const int before = list.CountSelected();
        const int added = list.SelectInRect(band);
        if (added > 1)
            for (skPrimitive* o : list.GetAliveMembers())
                if (o->IsSelected() && o->GetKindId() == ModelKind::Id2DLight)
                    o->Deselect();
        if (before == 0)
            list.MakeFirstSelectedPrimary();
    }
    view.InvalidateModel(band);
}

void skSelectMode::ReleaseHandle(IModeView& view, skPrimitiveList& list, const skPoint& pointer, bool shift)
{
    skPrimitive* o = m_handleObject;
    if (!o || !list.IsLive(o))
        return;
    skPoint p = pointer;
    const bool constrained = shift && (isPolyline(o) || o->GetKindId() == ModelKind::IdImage);
    const bool noSnap = dynamic_cast<skPart*>(o) || dynamic_cast<skGroup*>(o) || dynamic_cast<skString*>(o);
    if (constrained) {
        p = ConstrainedHandlePoint(pointer);
    } else if (!noSnap) {
        SnapList snap = prepared(view);
        SnapPoint(view.GetModeGrid(), list, p, view.GetSnapUnit(), snap);
    }
    skRect before;
    o->GetDrawRect(before);
    EditStep(view);
    // A polyline's vertex is set by its index: the generic handle copy would not keep the object's class.
    int affects3D = 0;
    if (isPolyline(o) && m_handleIndex >= 0)
        list.ReplaceWithPointSet(o, m_handleIndex, p, affects3D);
    else
        list.ReplaceWithHandleMoved(o, p);
    view.InvalidateModel(before);
    CommitGesture(view, true);
}

int skSelectMode::OnLButtonUp(CCorbelView* cview, int flags, int x, int y)
{
    IModeView* view = ViewOf(cview);
    skPrimitiveList* list = view ? view->GetModeList() : nullptr;
    if (!list)
        return 0;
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
    default: break;
    }
    m_state = Idle;
    m_ctrlHeld = false;
    view->RedrawWholePlan();
    PlanViewHost::Get().UpdateAllBars(false);
    UpdateSelectionInfo(*view);
    return result;
}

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
    if (!list || m_state != Idle || list->CountSelected() == 0 || list->GetSelectedLockState() == 1)
        return 0;
    skPoint offset;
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
    if (key == kShift && m_state == Moving)
        m_movePoint = ConstrainedMovePoint(*view, m_pointer, true);
    else if (key == kShift && m_state == DraggingHandle && isPolyline(m_handleObject))
        m_handlePoint = ConstrainedHandlePoint(m_pointer);
    else if (key == kCtrl && m_state == Moving)
        m_ctrlHeld = true;
    else if (key == kDelete && m_state == Idle && list->CountSelected() > 0) {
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

int skSelectMode::OnRButtonUp(CCorbelView* cview, int, int x, int y)
{
    IModeView* view = ViewOf(cview);
    skPrimitiveList* list = view ? view->GetModeList() : nullptr;
    m_vertex = VertexRecord{};
    if (!list)
        return 0;
    const skPoint p = view->ClientToModel(x, y);
    m_contextPoint = p;
    if (m_state != Idle)
        return 0;
    const double t = Tolerance(*view);
    const auto dc = view->GetPreparedDC();
    skPrimitive* handleOwner = nullptr;
    int index = -1;
    if (list->CountSelected() == 1)
        handleOwner = list->FindHandleAt(*dc, view->GetModeTransform(), dc->DPtoLP({x, y}), index);
    if (handleOwner && isPolyline(handleOwner) && handleOwner->HitTest(*dc, view->GetModeTransform(), x, y, t) == 1) {
        m_vertex = VertexRecord{p, handleOwner, index, 1};
    } else {
        const skRect square(p.x - t, p.y - t, p.x + t, p.y + t);
        for (skPrimitive* o : list->GetAliveMembers()) {
            auto* polyline = dynamic_cast<skPolyline*>(o);
            if (!polyline || !o->IsSelected() || !o->IsLayerEditable() || m_vertex.object)
                continue;
            const std::vector<skPoint>& pts = polyline->m_points;
            const std::size_t n = pts.size();
            const std::size_t edges = dynamic_cast<skPolygon*>(o) ? n : (n ? n - 1 : 0);
            for (std::size_t i = 0; i < edges && n >= 2; ++i)
                if (SegmentIntersectsRect(pts[i], square, pts[(i + 1) % n])) {
                    m_vertex = VertexRecord{p, o, int(i), 0};
                    break;
                }
        }
    }
    skPrimitive* under = nullptr;
    const int selectedUnder = list->PickAt(p, under, t);
    if (!selectedUnder && !(handleOwner && handleOwner == list->GetPrimarySelected()) && under) {
        skRect old;
        if (list->DeselectAll(&old))
            view->InvalidateModel(old);
        skPrimitive* first = firstHit(*list, p, t);
        (first ? first : under)->SelectPrimary();
        PlanViewHost::Get().UpdateAllBars(false);
        UpdateSelectionInfo(*view);
    }
    unsigned menu = PlanViewHost::Get().GetEditionType() == 2 ? kContextMenuEdition2 : kContextMenu;
    const int count = list->CountSelected();
    if (!selectedUnder && !under && count == 0)
        menu = kNoSelectionMenu;
    bool floorSelected = false;
    if (count == 1) {
        skPrimitive* only = list->GetPrimarySelected();
        floorSelected = only && only->GetKindId() == ModelKind::IdFloor;
        if (only && only->GetKindId() == ModelKind::IdDoor) {
            const auto* door = dynamic_cast<const skDoor*>(only);
            const int symbol = door ? door->GetSymbolType() : 0;
            menu = symbol == 1 ? 411 : symbol == 2 ? 410 : symbol == 4 ? 409 : (!under ? kDoorMenu : menu);
        }
    }
    std::vector<unsigned> removed;
    if (!floorSelected)
        removed.push_back(kFloorGrowItem);
    int kindCount = 0;
    std::uint32_t kinds = 0;
    list->GetSelectedKindMask(&kindCount, &kinds);
    if (kinds != ModelKind::MaskPart) {
        removed.push_back(kLockItem);
        removed.push_back(kUnlockItem);
    }
    view->TrackContextMenu(menu, removed, x, y);
    return 0;
}

void skSelectMode::DrawRubberBand(const ::ViewTransform& view, DC& dc)
{
    if (m_state == RubberBand) {
        const platform::gdi::Pen old = dc.SelectPen(platform::gdi::Pen::Create(platform::gdi::PS_DOT, 0, 0));
        const int rop = dc.SetROP2(platform::gdi::R2_NOTXORPEN);
        const skPoint corners[5] = {m_bandStart, {m_bandEnd.x, m_bandStart.y}, m_bandEnd, {m_bandStart.x, m_bandEnd.y},
                                    m_bandStart};
        platform::gdi::Point device[5];
        for (int i = 0; i < 5; ++i)
            device[i] = platform::gdi::Point{int((corners[i].x - view.originX) / view.scale),
                                             int((corners[i].y - view.originY) / view.scale)};
        dc.Polyline(device, 5);
        dc.SetROP2(rop);
        dc.SelectPen(old);
    } else if (m_state == Moving) {
        const IModeView* mode = ViewOf(nullptr);
        skPrimitiveList* list = mode ? mode->GetModeList() : nullptr;
        CCorbelDoc* document = mode ? mode->GetModeDocument() : nullptr;
        if (list && document)
            list->DrawDragFeedback(nullptr, skPoint(m_movePoint.x - m_grab.x, m_movePoint.y - m_grab.y), view, dc,
                                   document->GetCurrentLayer(), document->GetDimOtherLayers(), false);
    }
}

void skSelectMode::DrawRubberBandXor(const ::ViewTransform& view, DC& dc) { DrawRubberBand(view, dc); }

void skSelectMode::DrawFeedback(const ::ViewTransform& view, DC& dc)
{
    DrawRubberBand(view, dc);
    if (m_state == DraggingHandle && m_handleObject)
        m_handleObject->DrawVertexDragFeedback(view, dc, m_handleIndex, m_handlePoint, 0);
}

void skSelectMode::GetGuideTexts(QString& first, QString& second)
{
    first.clear();
    second.clear();
    switch (m_state) {
    case RubberBand: first = platform::ui::LoadString(38170); break;
    case Moving:
        first = platform::ui::LoadString(38172);
        second = QString::asprintf("(%.0lfmm,%.0lfmm)", m_movePoint.x - m_grab.x, m_movePoint.y - m_grab.y);
        break;
    case DraggingHandle: first = platform::ui::LoadString(38173); break;
    default: first = platform::ui::LoadString(38166); break;
    }
    if (second.isEmpty())
        second = m_info;
}

int skSelectMode::GetCursorId() { return m_state == Moving && m_ctrlHeld ? 363 : -1; }
