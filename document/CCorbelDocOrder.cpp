// The drawing order of the selection: the list order is the drawing order within a layer.
#include "document/CCorbelDoc.h"

#include "document/DocumentHost.h"

#include <vector>

namespace {

// Wires are left in place by three of the four moves. Backward does move them, but does not count
// one as the neighbour to go behind.
bool IsWire(const skPrimitive* o)
{
    return skPrimitiveList::IsA(o, "skWire");
}

} // namespace

// An object is moved by putting a copy at the new place and replacing the original with it, all
// within one step.
void CCorbelDoc::MoveInDrawingOrder(OrderMove move)
{
    skPrimitiveList& list = *m_state->m_pPrimitiveList;
    auto& entries = list.GetObjects();
    // Scanning from the tail keeps the selection's own order when sending to the back: with A
    // before B, B goes to the head first and A then goes in front of it.
    const bool fromTail = move == OrderMove::ToBack || move == OrderMove::Backward;
    // The first n live selected entries in the scan direction, n being the selection count.
    const int n = list.CountSelected();
    // Positions are gathered before any change, because the moves add copies to the same list and
    // a running scan could meet them.
    std::vector<POSITION> collected;
    for (POSITION p = fromTail ? entries.GetTailPosition() : entries.GetHeadPosition();
         p && int(collected.size()) < n;) {
        const POSITION at = p;
        auto* o = dynamic_cast<skPrimitive*>(fromTail ? entries.GetPrev(p) : entries.GetNext(p));
        if (o && list.IsLive(o) && o->IsSelected())
            collected.push_back(at);
    }
    if (collected.empty())
        return;
    list.NextStep();
    for (POSITION at : collected) {
        auto* o = dynamic_cast<skPrimitive*>(entries.GetAt(at));
        if (!o || !list.IsLive(o) || (move != OrderMove::Backward && IsWire(o)))
            continue;
        // Where the moved copy goes: head, tail, or next to the first overlapping neighbour.
        POSITION neighbour = nullptr;
        if (move == OrderMove::Forward || move == OrderMove::Backward) {
            skRect bounds;
            o->GetDrawRect(bounds);
            POSITION p = at;
            // Steps past the object itself, so that it is not found as its own neighbour.
            move == OrderMove::Forward ? entries.GetNext(p) : entries.GetPrev(p);
            while (p && !neighbour) {
                const POSITION here = p;
                auto* other = dynamic_cast<skPrimitive*>(move == OrderMove::Forward ? entries.GetNext(p) : entries.GetPrev(p));
                if (other && list.IsLive(other) && (move == OrderMove::Forward || !IsWire(other)) && other->CrossesRect(bounds))
                    neighbour = here;
            }
            // With nothing overlapping on that side, a move would not show, so the object stays
            // where it is.
            if (!neighbour)
                continue;
        }
        // A shift of zero gives a plain copy. If none is made, the original is left untouched.
        skPrimitive* copy = o->CopyMovedBy(0, 0);
        if (!copy)
            continue;
        copy->SetBornAtLast(list);
        o->ReplaceBy(list, copy);
        switch (move) {
        case OrderMove::ToFront: list.AddTail(copy); break;
        case OrderMove::ToBack: list.AddHead(copy); break;
        case OrderMove::Forward: list.InsertAfter(neighbour, copy); break;
        case OrderMove::Backward: list.InsertBefore(neighbour, copy); break;
        }
    }
    FinishEdit(true);
    RefreshViews();
}

void CCorbelDoc::OnBringToFront()
{
    MoveInDrawingOrder(OrderMove::ToFront);
}

void CCorbelDoc::OnSendToBack()
{
    MoveInDrawingOrder(OrderMove::ToBack);
}

void CCorbelDoc::OnBringForward()
{
    MoveInDrawingOrder(OrderMove::Forward);
}

void CCorbelDoc::OnSendBackward()
{
    MoveInDrawingOrder(OrderMove::Backward);
}
