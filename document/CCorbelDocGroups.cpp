// Locking parts, grouping and ungrouping the selection, and the group rectangles.
#include "document/CCorbelDoc.h"

#include "core/skGroup.h"
#include "document/DocumentHost.h"
#include "parts/part/skPart.h"
#include "platform/classlib/CachedCast.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>
#include <vector>

namespace {

// MakeGroup asks this with Yes and No buttons when a selected part is locked; any answer but Yes
// leaves the drawing ungrouped.
constexpr unsigned kUnlockToGroupQuestion = 1894;

// The drawing objects the list holds now, in list order: edits that append copies visit only these.
std::vector<skPrimitive*> Snapshot(const skPrimitiveList& list)
{
    // The pointers are borrowed from the list. Callers test IsLive again on each turn, because an
    // earlier turn of their loop may already have put a copy in an object's place.
    std::vector<skPrimitive*> objects;
    list.ForEach([&](skPrimitive* o) { objects.push_back(o); });
    return objects;
}

bool IsEditableSelection(const skPrimitiveList& list, const skPrimitive* o)
{
    return list.IsLive(o) && o->IsSelected() && o->IsLayerEditable();
}

// The object's place taken by a copy carrying another group number, born in the current step.
skPrimitive* ReplaceWithGroupCopy(skPrimitiveList& list, skPrimitive* object, std::int32_t group)
{
    // The number is changed on the clone alone, so the replaced object keeps its old m_group.
    // Callers set the selection state of the returned copy themselves.
    skPrimitive* copy = object->Clone();
    copy->m_group = group;
    copy->SetBornAtLast(list);
    object->ReplaceBy(list, copy);
    list.AddTail(copy);
    return copy;
}

void ClearLocks(skPrimitive* object)
{
    if (object->IsLocked())
        object->SetLocked(0);
    if (object->IsPositionLocked())
        object->SetPositionLocked(0);
}

} // namespace

// Common end of the lock, group and ungroup commands; call it once, after the last change to the
// list.
void CCorbelDoc::FinishEdit(bool refreshBars)
{
    SetModifiedFlag(true);
    IDocumentViews& views = DocumentHost::Views();
    views.RedrawViews();
    if (refreshBars)
        views.RefreshBars(false);
    UpdateSelectionState();
}

void CCorbelDoc::SetPartLocks(bool lock)
{
    skPrimitiveList& list = *m_state->m_pPrimitiveList;
    list.NextStep();
    for (skPrimitive* o : Snapshot(list)) {
        // Selected objects that are not parts are passed over without a message.
        if (!IsEditableSelection(list, o) || !dynamic_cast<skPart*>(o))
            continue;
        const std::uint8_t value = lock ? 1 : 0;
        // IsLocked gives a number, so it is turned into a bool before the comparison; a part
        // already in the wanted state is not touched.
        if ((o->IsLocked() != 0) != lock)
            o->SetLocked(value);
        if ((o->IsPositionLocked() != 0) != lock)
            o->SetPositionLocked(value);
    }
    FinishEdit(true);
}

void CCorbelDoc::OnLockParts()
{
    SetPartLocks(true);
}

void CCorbelDoc::OnUnlockParts()
{
    SetPartLocks(false);
}

void CCorbelDoc::OnGroup()
{
    // The step is opened before MakeGroup so that the copies and the new group are born in it. If
    // the user declines the question, the document is not marked as modified.
    m_state->m_pPrimitiveList->NextStep();
    if (!MakeGroup())
        return;
    FinishEdit(true);
}

bool CCorbelDoc::MakeGroup()
{
    skPrimitiveList& list = *m_state->m_pPrimitiveList;
    const std::vector<skPrimitive*> objects = Snapshot(list);
    // All selected parts are looked at before anything changes, so that a No leaves every lock and
    // group number as it was.
    const bool lockedPart = std::any_of(objects.begin(), objects.end(), [&](const skPrimitive* o) {
        return IsEditableSelection(list, o) && dynamic_cast<const skPart*>(o) && (o->IsLocked() || o->IsPositionLocked());
    });
    if (lockedPart && AfxMessageBox(kUnlockToGroupQuestion, platform::ui::MB_YESNO) != platform::ui::IDYES)
        return false;

    // The counter is only read here. The members must carry this number before the skGroup object
    // is constructed below.
    const std::int32_t number = ModelState::GroupCounter();
    for (skPrimitive* o : objects) {
        if (!IsEditableSelection(list, o))
            continue;
        ClearLocks(o);
        // A selected group is dissolved into the new one: its live members are renumbered whether
        // selected or not, and its skGroup object is deleted. With groups 3 and 5 selected and the
        // counter at 8, the members of both end up with 8 under one new group.
        if (auto* group = dynamic_cast<skGroup*>(o)) {
            const std::int32_t old = group->m_group;
            for (skPrimitive* member : objects)
                if (member->m_group == old && !dynamic_cast<skGroup*>(member) && list.IsLive(member))
                    ReplaceWithGroupCopy(list, member, number)->Deselect();
            group->MarkDeleted(list);
        } else if (skPrimitiveList::IsA(o, "skTrack")) {
            // Tracks never join a group.
            o->Deselect();
        } else {
            ReplaceWithGroupCopy(list, o, number)->Deselect();
        }
    }
    auto* group = new skGroup(&list, m_state->m_nCurrentLayer, QString());
    group->SetBornAtLast(list);
    // The loop put copies in the place of walls, so their joints are worked out again.
    if (group->HasWallMember())
        list.UpdateWallJoints(nullptr);
    // The copies were deselected above, which leaves the new group to stand for them as the
    // primary selection.
    group->SelectPrimary();
    list.AddTail(group);
    return true;
}

void CCorbelDoc::OnUngroup()
{
    skPrimitiveList& list = *m_state->m_pPrimitiveList;
    list.NextStep();
    const std::vector<skPrimitive*> objects = Snapshot(list);
    bool heldWall = false;
    for (skPrimitive* o : objects) {
        auto* group = dynamic_cast<skGroup*>(o);
        if (!group || !list.IsLive(group) || !group->IsSelected())
            continue;
        // Asked before the members are replaced and the group is deleted; the joints are then
        // updated once for all ungrouped groups.
        heldWall = heldWall || group->HasWallMember();
        for (skPrimitive* member : objects)
            if (member->m_group == group->m_group && !dynamic_cast<skGroup*>(member) && list.IsLive(member))
                ReplaceWithGroupCopy(list, member, 0)->Select();
        group->Deselect();
        group->MarkDeleted(list);
    }
    // The primary object may have been one of the deleted groups, so the first selected object
    // takes over when no live primary is left.
    if (!list.FindFirst([&](skPrimitive* o) { return list.IsLive(o) && o->IsPrimary(); }))
        list.MakeFirstSelectedPrimary();
    if (heldWall)
        list.UpdateWallJoints(nullptr);
    FinishEdit(false);
}

void CCorbelDoc::RecalcGroupRects()
{
    skPrimitiveList& list = *m_state->m_pPrimitiveList;
    for (skPrimitive* o : list.GetAliveMembers())
        if (auto* group = CachedCast<skGroup>(o)) {
            // The group gets its list before CalcBounds runs, and the result is stored in the
            // group afterwards.
            group->m_list = &list;
            skRect bounds;
            group->CalcBounds(bounds, nullptr);
            group->SetBounds(bounds);
        }
}
