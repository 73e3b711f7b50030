// The select mode's context menu: the vertex or side under the point of a
// selected polyline (read by the vertex commands), the menu chosen by the
// selection, and customizer event 48 through the view.
#include "planview/modes/skSelectMode.h"

#include "core/ModelKinds.h"
#include "core/ModelServices.h"
#include "core/skPrimitiveList.h"
#include "elements/door/skDoor.h"
#include "elements/polygon/skPolygon.h"
#include "planview/PlanViewHost.h"
#include "planview/modes/SelectModeHelpers.h"

using namespace selectmode;

// Answers from the record of the last right click. That record holds a bare address, so the list
// must confirm the object before it is handed out; otherwise kind stays None.
skPrimitive* skSelectMode::GetPickedObject(Kind& kind) const
{
    kind = Kind::None;
    const IModeView* view = ViewOf(nullptr);
    const IModelDocument* document = ModelServices::Document();
    // The document is asked only when there is no view; a view without a list gives null.
    const skPrimitiveList* list = view ? view->GetModeList() : document ? document->GetPrimitiveList() : nullptr;
    // An edit or undo since the menu may have replaced the object.
    if (!m_vertex.object || !list || !list->IsLive(m_vertex.object))
        return nullptr;
    kind = m_vertex.isVertex ? Kind::Vertex : Kind::Side;
    return m_vertex.object;
}

// Works in a fixed order: record the vertex or side, adjust the selection to what lies under the
// pointer, then choose the menu. The menu depends on the selection count, so it cannot be chosen
// earlier.
int skSelectMode::OnRButtonUp(CCorbelView* cview, int, int x, int y)
{
    IModeView* view = ViewOf(cview);
    skPrimitiveList* list = view ? view->GetModeList() : nullptr;
    // Cleared before the early returns, so the vertex commands cannot read a record from an
    // earlier click.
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
    // The handle's index is stored as the vertex index, so only a polyline's handle qualifies.
    if (handleOwner && isPolyline(handleOwner) && handleOwner->HitTest(*dc, view->GetModeTransform(), x, y, t) == 1) {
        m_vertex = VertexRecord{p, handleOwner, index, 1};
    } else {
        // The square reaches t to each side of the point: at ten pixels of tolerance it is twenty
        // pixels wide.
        const skRect square(p.x - t, p.y - t, p.x + t, p.y + t);
        for (skPrimitive* o : list->GetAliveMembers()) {
            auto* polyline = dynamic_cast<skPolyline*>(o);
            // The break below leaves only the inner loop; the test of m_vertex.object makes the
            // first side found win over later objects.
            if (!polyline || !o->IsSelected() || !o->IsLayerEditable() || m_vertex.object)
                continue;
            const std::vector<skPoint>& pts = polyline->m_points;
            const std::size_t n = pts.size();
            // Four points make four sides in a polygon, the last running from point 3 back to 0,
            // but three in an open polyline. The count is unsigned, so n = 0 is kept apart from n
            // - 1.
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
    // A handle of the primary object counts as being on the selection even where the pick finds
    // nothing selected, so clicking it does not change the selection.
    const bool offSelection = !selectedUnder && !(handleOwner && handleOwner == list->GetPrimarySelected());
    if (offSelection && under) {
        skRect old;
        if (list->DeselectAll(&old))
            view->InvalidateModel(old);
        skPrimitive* first = firstHit(*list, p, t);
        (first ? first : under)->SelectPrimary();
        PlanViewHost::Get().UpdateAllBars(false);
        UpdateSelectionInfo(*view);
    }
    unsigned menu = PlanViewHost::Get().GetEditionType() == 2 ? kContextMenuEdition2 : kContextMenu;
    // Counted after the reselection above, so a click on an unselected object gives the menu for
    // that object.
    const int count = list->CountSelected();
    // Nothing under the pointer: the menu of no selection, or of the one selected object.
    const bool nothingUnder = offSelection && !under;
    if (nothingUnder && count == 0)
        menu = kNoSelectionMenu;
    bool floorSelected = false;
    if (count == 1) {
        skPrimitive* only = list->GetPrimarySelected();
        floorSelected = only && only->GetKindId() == ModelKind::IdFloor;
        const auto* door = only && only->GetKindId() == ModelKind::IdDoor ? dynamic_cast<const skDoor*>(only) : nullptr;
        const int symbol = door ? door->GetSymbolType() : 0;
        // These door symbols have menus of their own, which take precedence over the edition's
        // menu and the one-object menu, whether or not the pointer is on the door.
        if (symbol == 1 || symbol == 2 || symbol == 4)
            menu = symbol == 1 ? 411 : symbol == 2 ? 410 : 409;
        else if (nothingUnder && !floorSelected) // a floor keeps the full menu and its widening item
            menu = kOneSelectedMenu;
    }
    std::vector<unsigned> removed;
    if (!floorSelected)
        removed.push_back(kFloorGrowItem);
    int kindCount = 0;
    std::uint32_t kinds = 0;
    list->GetSelectedKindMask(&kindCount, &kinds);
    // Compared as a whole, not by bit: parts mixed with any other kind lose the lock items too.
    if (kinds != ModelKind::MaskPart) {
        removed.push_back(kLockItem);
        removed.push_back(kUnlockItem);
    }
    view->TrackContextMenu(menu, removed, x, y);
    return 0;
}
