/*
 * Steps the layout back and forth through the history that its primitive list keeps. Undo first
 * offers the step to a running input; when that declines, it shares one path with redo: deselect,
 * step, tell the observer, relink the rooms, then redraw. The menu tests answer from the cached
 * selection state, which is why a step renews it before the final refresh.
 */
#include "document/CCorbelDoc.h"

#include "document/DocumentHost.h"
#include "elements/room/skRoom.h"
#include "parts/totals/PartTableNumbering.h"

namespace {

CCorbelDoc::HistoryObserver& historyObserver()
{
    static CCorbelDoc::HistoryObserver observer;
    return observer;
}

} // namespace

void CCorbelDoc::SetHistoryObserver(HistoryObserver observer)
{
    historyObserver() = std::move(observer);
}

// A running input enables undo even with an empty history, because OnEditUndo can take back one of
// its points.
bool CCorbelDoc::CanUndo() const
{
    const IDocumentViews& views = DocumentHost::Views();
    return !views.Is3DWindowBusy() && !views.IsAssistStepRunning()
           && (m_selection.canUndo || views.HasInputInProgress());
}

bool CCorbelDoc::CanRedo() const
{
    const IDocumentViews& views = DocumentHost::Views();
    return !views.Is3DWindowBusy() && !views.IsAssistStepRunning() && m_selection.canRedo;
}

void CCorbelDoc::OnEditUndo()
{
    // A point entered in a running input comes back before the edits made earlier.
    if (DocumentHost::Views().TakeBackInput())
        return;
    StepHistory(false);
}

void CCorbelDoc::OnEditRedo()
{
    StepHistory(true);
}

void CCorbelDoc::StepHistory(bool redo)
{
    skPrimitiveList& list = *m_state->m_pPrimitiveList;
    if (redo ? !list.CanRedo() : !list.CanUndo())
        return;
    list.DeselectAll(nullptr);
    // Read before the step, because the observer is given the step that was undone: undoing from
    // step 7 reports 7, and a redo that ends at 7 reports 7 too.
    const std::uint32_t undone = list.GetCurrentStep();
    if (redo)
        list.Redo();
    else
        list.Undo();
    if (historyObserver())
        historyObserver()(*this, redo, redo ? list.GetCurrentStep() : undone);
    RelinkRooms();
    IDocumentHost& host = DocumentHost::Get();
    IDocumentViews& views = DocumentHost::Views();
    if (host.GetPartTableNumbering())
        PartTableNumbering::RenumberPartTableNumbers(list);
    views.RedrawViews();
    UpdateSelectionState();
    RefreshViews();
}

void CCorbelDoc::RelinkRooms()
{
    skPrimitiveList& list = *m_state->m_pPrimitiveList;
    for (skPrimitive* object : list.GetAliveMembers())
        if (auto* room = dynamic_cast<skRoom*>(object))
            room->ResolveLinkedObjects(list);
}
