// The end of every edit: the changed part of the plan is repaired and redrawn
// and each object's 3D counterpart is brought up to date.
#include "document/CCorbelDoc.h"

#include "core/LayerNumbers.h"
#include "core/skPrimitive.h"
#include "document/DocumentHost.h"

#include <utility>
#include <vector>

namespace {

// A function-local static is built on first use, so a repair may be registered even during static
// initialisation of another file. The one list serves every document of the process.
std::vector<CCorbelDoc::ModelRepair>& repairs()
{
    static std::vector<CCorbelDoc::ModelRepair> registered;
    return registered;
}

// RefreshViewsAndReport and RedrawRectAndSelection take an all-zero extent for no selection. A
// single coordinate other than zero, as in 0, 0, 0, 50, already counts as one.
bool allZero(const skRect& r) { return r.x1 == 0.0 && r.y1 == 0.0 && r.x2 == 0.0 && r.y2 == 0.0; }

} // namespace

void CCorbelDoc::AddModelRepair(ModelRepair repair) { repairs().push_back(std::move(repair)); }

void CCorbelDoc::ClearModelRepairs() { repairs().clear(); }

// A null area comes from a refresh with nothing selected. Otherwise the repairs get the caller's
// own rectangle, and whatever they write into it is what RefreshViewsAndReport repaints
// afterwards.
void CCorbelDoc::RepairModel(skRect* area)
{
    // The list's own repair first (wall joints, openings and edge lines, part
    // overlaps), then what the element kinds registered.
    m_state->m_pPrimitiveList->RecalcDependents(area);
    for (const ModelRepair& repair : repairs())
        repair(*m_state->m_pPrimitiveList, area);
}

void CCorbelDoc::RepairAround(skPrimitive& added, skRect* area)
{
    m_state->m_pPrimitiveList->RepairAfterAdding(added, area);
    for (const ModelRepair& repair : repairs())
        repair(*m_state->m_pPrimitiveList, area);
}

// While a batch is open only the need for a refresh is noted, not the object, so the RefreshViews
// call that Finish makes is not told what was added.
void CCorbelDoc::RefreshViewsAfterAdding(skPrimitive& added)
{
    if (m_refreshBatches > 0)
        m_refreshWaiting = true;
    else
        RefreshViewsAndReport(&added);
}

CCorbelDoc::RefreshBatch::RefreshBatch(CCorbelDoc& document) : m_document(&document) { ++document.m_refreshBatches; }

// A batch left without Finish, for example through an exception, still gives its count back; the
// outermost one then drops the waiting refresh instead of drawing.
CCorbelDoc::RefreshBatch::~RefreshBatch()
{
    if (m_document && --m_document->m_refreshBatches == 0)
        m_document->m_refreshWaiting = false;
}

void CCorbelDoc::RefreshBatch::Finish()
{
    // Taking the pointer out makes a second Finish and the destructor do nothing, so a batch
    // counts down once. With two nested batches the inner Finish brings the count from 2 to 1 and
    // returns, leaving the waiting flag to the outer one, which reaches 0 and refreshes.
    CCorbelDoc* document = std::exchange(m_document, nullptr);
    if (!document || --document->m_refreshBatches > 0 || !document->m_refreshWaiting)
        return;
    document->m_refreshWaiting = false;
    document->RefreshViews();
}

// The plan is repaired before the 3D pass, so the pass works on repaired objects. The result tells
// whether a 3D pass ran; without a 3D window it is false although the plan was redrawn.
bool CCorbelDoc::RefreshViewsAndReport(skPrimitive* added)
{
    IDocumentViews& views = DocumentHost::Views();
    IDocument3DWindow& window3D = DocumentHost::Window3D();
    skPrimitiveList& list = *m_state->m_pPrimitiveList;
    skRect extent;
    list.GetSelectedExtent(extent);
    // A new object changes the plan only around it; the rest of the repair
    // has nothing to do for it.
    auto repair = [&](skRect* area) {
        if (!added)
            RepairModel(area);
        else
            RepairAround(*added, area);
    };
    if (!allZero(extent)) {
        // Only the selection's area is repaired and repainted.
        repair(&extent);
        views.InvalidateModelRect(extent, true);
        views.DrawSelectionMarks();
    } else {
        repair(nullptr);
        views.RedrawViews();
    }
    if (!window3D.Has3DWindow())
        return false;
    window3D.Begin3DPass();
    list.ForEachAt([&](POSITION, skPrimitive* object) {
        if (object->IsAlive(list)) {
            if (object->m_3DObject == skPrimitive::kNo3DObject) {
                window3D.MakeObject3D(*object);
                if (object->m_3DObject == skPrimitive::kNo3DObject)
                    return; // tried again on the next refresh
            }
            if (object->IsVisible())
                window3D.ApplyObjectState(*object);
            else
                window3D.HideObject3D(*object, false);
        } else if (object->m_3DObject != skPrimitive::kNo3DObject) {
            // An object that is no longer alive can still be a member of the list, so its 3D
            // counterpart is removed here.
            object->Delete3DObject(&list);
        }
    });
    window3D.End3DPass();
    return true;
}

void CCorbelDoc::InvalidateRectInViews(const skRect& rect) { DocumentHost::Views().InvalidateModelRect(rect, false); }

void CCorbelDoc::InvalidatePrimitive(const skPrimitive& object)
{
    skRect rect;
    object.GetDrawRect(rect);
    InvalidateRectInViews(rect);
}

// The selection is invalidated separately because it may lie outside the given rectangle.
void CCorbelDoc::RedrawRectAndSelection(const skRect& rect)
{
    IDocumentViews& views = DocumentHost::Views();
    views.InvalidateModelRect(rect, false);
    skRect selected;
    m_state->m_pPrimitiveList->GetSelectedExtent(selected);
    if (!allZero(selected))
        views.InvalidateModelRect(selected, false);
    views.DrawSelectionMarks();
}

bool CCorbelDoc::RefreshAll3D()
{
    IDocument3DWindow& window3D = DocumentHost::Window3D();
    return window3D.Has3DWindow() && window3D.RefreshAllObjects3D();
}

bool CCorbelDoc::Update3DObject(skPrimitive& object)
{
    IDocument3DWindow& window3D = DocumentHost::Window3D();
    if (!window3D.Has3DWindow())
        return false;
    window3D.MakeObject3D(object);
    return true;
}

bool CCorbelDoc::Delete3DObject(skPrimitive& object)
{
    if (!DocumentHost::Window3D().Has3DWindow())
        return false;
    object.Delete3DObject(m_state->m_pPrimitiveList.get());
    return true;
}

// Only objects on kCeilingLayer are handled. One without a 3D counterpart has it made first, and
// is passed over if none came of it.
bool CCorbelDoc::Update3DObjectsOfLayer()
{
    IDocument3DWindow& window3D = DocumentHost::Window3D();
    if (!window3D.Has3DWindow())
        return false;
    skPrimitiveList& list = *m_state->m_pPrimitiveList;
    window3D.Begin3DPass();
    for (skPrimitive* object : list.GetAliveMembers()) {
        if (object->m_layer != kCeilingLayer)
            continue;
        if (object->m_3DObject == skPrimitive::kNo3DObject) {
            window3D.MakeObject3D(*object);
            if (object->m_3DObject == skPrimitive::kNo3DObject)
                continue;
        }
        window3D.HideObject3D(*object, true);
    }
    window3D.End3DPass();
    return true;
}

// The replacement has its bounds and its birth step before the list takes it in, and the old
// object is linked to it before it is appended. It must not be null.
bool CCorbelDoc::ReplacePrimitive(skPrimitive& old, skPrimitive* replacement)
{
    skPrimitiveList& list = *m_state->m_pPrimitiveList;
    skRect bounds;
    replacement->CalcBounds(bounds, nullptr);
    replacement->SetBounds(bounds);
    replacement->SetBornAtLast(list);
    old.ReplaceBy(list, replacement);
    list.AddTail(replacement);
    return true;
}

// A dead object may still carry a handle, so IsLive is asked as well. Passing kNo3DObject would
// find the first live object without a counterpart.
skPrimitive* CCorbelDoc::FindPrimitiveBy3DObject(std::int32_t handle) const
{
    const skPrimitiveList& list = *m_state->m_pPrimitiveList;
    return list.FindFirst([&](skPrimitive* object) { return object->m_3DObject == handle && list.IsLive(object); });
}


void CCorbelDoc::SetStatusText(const QString& text) { DocumentHost::Views().SetStatusText(text); }

bool CCorbelDoc::IsOwnWindowActive() const { return DocumentHost::Views().IsOwnWindowActive(); }

int CCorbelDoc::CountParts() const
{
    const skPrimitiveList* list = m_state->m_pPrimitiveList.get();
    return list ? list->CountParts() : 0;
}

// A negative layer gives the empty name even if the table has a row with that number.
QString CCorbelDoc::GetLayerName(int layer) const
{
    for (const LayerDefinition& row : DocumentHost::Get().GetLayerTable())
        if (layer >= 0 && row.number == layer)
            return row.name;
    return {};
}

// CanUndo and CanRedo read this snapshot, not the list, so it has to be taken again after a change
// to the selection or the history.
const CCorbelDoc::SelectionState& CCorbelDoc::UpdateSelectionState()
{
    const skPrimitiveList& list = *m_state->m_pPrimitiveList;
    int count = 0;
    std::uint32_t kinds = 0;
    m_selection.commonKind = list.GetSelectedKindMask(&count, &kinds);
    m_selection.count = count;
    m_selection.kinds = kinds;
    m_selection.canUndo = list.CanUndo();
    m_selection.canRedo = list.CanRedo();
    return m_selection;
}
