// Alignment, arrangement, layers, deletion and selection of the selection,
// and the flips of one selected door.
#include "planview/commands/SelectionCommands.h"

#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/DocumentHost.h"
#include "elements/door/skDoor.h"
#include "parts/part/skPart.h"
#include "parts/totals/PartTableNumbering.h"
#include "planview/PlanModes.h"
#include "planview/PlanViewHost.h"
#include "planview/commands/TransformDialogs.h"
#include "planview/modes/skSelectMode.h"

#include <QGuiApplication>

#include <algorithm>
#include <functional>
#include <numbers>
#include <vector>

// Nothing selected means no undo step. Otherwise the extent is measured before anything moves,
// because Finish needs the old rectangle to redraw the place the objects leave; measured after the
// switch, it would cover only where they ended up.
void SelectionCommands::OnAlign(Alignment alignment)
{
    skPrimitiveList& list = *m_document.GetPrimitiveList();
    if (list.CountSelected() == 0)
        return;
    list.NextStep();
    skRect before;
    list.GetSelectedExtent(before);
    switch (alignment) {
    case Alignment::Left:
        list.AlignSelectedLeft();
        break;
    case Alignment::Right:
        list.AlignSelectedRight();
        break;
    case Alignment::Top:
        list.AlignSelectedTop();
        break;
    case Alignment::Bottom:
        list.AlignSelectedBottom();
        break;
    case Alignment::CenterX:
        list.AlignSelectedCenterX();
        break;
    case Alignment::CenterY:
        list.AlignSelectedCenterY();
        break;
    case Alignment::LeftToRight:
        list.ArrangeSelectedLeftToRight();
        break;
    case Alignment::TopToBottom:
        list.ArrangeSelectedTopToBottom();
        break;
    }
    Finish(before);
}

// Needs at least two selected objects, counted before the dialog is shown. A Cancel or three zero
// choices return before NextStep, so no empty undo step is left behind.
void SelectionCommands::OnArrange()
{
    skPrimitiveList& list = *m_document.GetPrimitiveList();
    if (list.CountSelected() <= 1)
        return;
    ITransformDialogs::Arrangement choice;
    if (!TransformDialogs::Get().AskArrangement(choice) ||
        (choice.horizontal == 0 && choice.vertical == 0 && choice.sequence == 0))
        return;
    list.NextStep();
    skRect before;
    list.GetSelectedExtent(before);
    // The sequence runs before the alignments, so these work on the places it gave the objects.
    // With sequence 1, horizontal 0 and vertical 2, the objects are first arranged left to right
    // and then aligned by their CenterY, all in the one undo step opened above.
    if (choice.sequence == 1)
        list.ArrangeSelectedLeftToRight();
    else if (choice.sequence == 2)
        list.ArrangeSelectedTopToBottom();
    if (choice.horizontal == 1)
        list.AlignSelectedLeft();
    else if (choice.horizontal == 2)
        list.AlignSelectedCenterX();
    else if (choice.horizontal == 3)
        list.AlignSelectedRight();
    if (choice.vertical == 1)
        list.AlignSelectedTop();
    else if (choice.vertical == 2)
        list.AlignSelectedCenterY();
    else if (choice.vertical == 3)
        list.AlignSelectedBottom();
    Finish(before);
}

void SelectionCommands::OnMoveToLayer()
{
    // The start value -1 fails the range test, so a dialog that answers true without setting a
    // layer changes nothing. Layers 0 to 13 pass; 14 is refused.
    std::int32_t layer = -1;
    if (!TransformDialogs::Get().AskMoveToLayer(layer) || layer < 0 || layer >= 14)
        return;
    skPrimitiveList& list = *m_document.GetPrimitiveList();
    if (list.CountSelected() == 0)
        return;
    list.NextStep();
    list.MoveSelectedToLayer(layer);
    RedrawAllAndRefresh();
}

void SelectionCommands::OnCopyToLayer()
{
    std::vector<std::int32_t> flags;
    if (!TransformDialogs::Get().AskCopyToLayers(flags))
        return;
    skPrimitiveList& list = *m_document.GetPrimitiveList();
    // One nonzero flag is enough: {0, 0, 1} goes on, while an empty vector or one of zeros returns
    // before the undo step is opened. The flags are passed on whole, so one call serves all the
    // chosen layers.
    const bool any = std::any_of(flags.begin(), flags.end(), [](std::int32_t f) { return f != 0; });
    if (!any || list.CountSelected() == 0)
        return;
    list.NextStep();
    list.CopySelectedToLayers(flags);
    RedrawAllAndRefresh();
}

void SelectionCommands::OnDeleteSelection()
{
    // The select mode is set even when nothing is selected. The count is read after the switch, so
    // the decision rests on the selection as the mode change left it.
    m_modes.SetSelectMode();
    if (m_document.GetPrimitiveList()->CountSelected() != 0)
        DeleteSelectedInStep(m_document, 1);
}

// Does not test for an empty selection: the undo step is opened and the document marked modified
// regardless, so a caller has to check first, as OnDeleteSelection does. DeleteSelected fills the
// rectangle that is redrawn afterwards.
void SelectionCommands::DeleteSelectedInStep(CCorbelDoc& document, int notification)
{
    skPrimitiveList& list = *document.GetPrimitiveList();
    list.NextStep();
    skRect removed;
    list.DeleteSelected(&removed, notification);
    document.SetModifiedFlag(true);
    // Renumbering depends on the host's setting. It follows the deletion, so the numbers are
    // worked out from the list as the deletion left it, and it precedes the refresh of the views
    // and bars.
    if (DocumentHost::Get().GetPartTableNumbering())
        PartTableNumbering::UpdatePartsNewTableNum(list, 1);
    DocumentHost::Views().InvalidateModelRect(removed, false);
    PlanViewHost::Get().UpdateAllBars(false);
    document.RefreshViews();
}

void SelectionCommands::OnDeselectAll()
{
    // Deselecting is not treated as an edit: no undo step is opened and the document is not marked
    // modified. Only the rectangle that DeselectAll reports is invalidated.
    skRect formerly;
    m_document.GetPrimitiveList()->DeselectAll(&formerly);
    DocumentHost::Views().InvalidateModelRect(formerly, false);
    PlanViewHost::Get().UpdateAllBars(false);
}

void SelectionCommands::OnSelectFrontObject()
{
    // The cast gives null both when no mode is current and when the current one is not a select
    // mode, so in either case the command does nothing.
    if (auto* select = dynamic_cast<skSelectMode*>(m_modes.Current()))
        select->SelectFrontObject(m_modes.FirstView());
}

void SelectionCommands::OnSelectBackObject()
{
    if (auto* select = dynamic_cast<skSelectMode*>(m_modes.Current()))
        select->SelectBackObject(m_modes.FirstView());
}

void SelectionCommands::OnSelectAll()
{
    // The running mode is ended before the selection changes, and the select mode is set only once
    // the views and bars have been refreshed. No undo step is opened here, as only the selection
    // changes.
    if (skMode* current = m_modes.Current())
        current->EndMode(m_modes.FirstView());
    m_document.GetPrimitiveList()->SelectAllEditable();
    DocumentHost::Views().RedrawViews();
    PlanViewHost::Get().UpdateAllBars(false);
    m_modes.SetSelectMode();
}

// Works in two passes: the first finds a reference part and door among the selected live objects,
// the second selects the live, ungrouped parts and doors that share a reference's master. Nothing
// is deselected, so the existing selection only grows.
void SelectionCommands::OnSelectSame(SameKind kind)
{
    skPrimitiveList& list = *m_document.GetPrimitiveList();
    const bool parts = kind != SameKind::Doors;
    const bool doors = kind != SameKind::Parts;
    const skPart* refPart = nullptr;
    const skDoor* refDoor = nullptr;
    // A later match overwrites an earlier one, so the reference is the last selected part or door
    // visited. If parts of master A and then of master B are visited, only B's master is looked
    // for. A kind that is not wanted leaves its reference null, which keeps the second pass from
    // matching it.
    list.ForEach([&](skPrimitive* o) {
        if (!o->IsSelected() || !list.IsLive(o))
            return;
        if (const auto* part = dynamic_cast<const skPart*>(o); part && parts)
            refPart = part;
        if (const auto* door = dynamic_cast<const skDoor*>(o); door && doors)
            refDoor = door;
    });
    if (!refPart && !refDoor)
        return;
    list.ForEach([&](skPrimitive* o) {
        // Members of a group are passed over, so single objects are not picked out of a group. A
        // grouped object can still be the reference, because the first pass does not test m_group.
        if (!list.IsLive(o) || o->m_group != 0)
            return;
        const auto* part = dynamic_cast<const skPart*>(o);
        const auto* door = dynamic_cast<const skDoor*>(o);
        if ((part && refPart && part->GetMaster() == refPart->GetMaster()) ||
            (door && refDoor && door->m_master == refDoor->m_master))
            o->Select();
    });
    DocumentHost::Views().RedrawViews();
}

namespace {

// The selected door when exactly one object is selected and its symbol type is accepted.
skDoor* SingleDoorOfType(skPrimitiveList& list, std::initializer_list<std::int32_t> types)
{
    if (list.CountSelected() != 1)
        return nullptr;
    auto* door = dynamic_cast<skDoor*>(list.GetFirstSelectedDoor());
    // A door without a symbol is refused before its symbol type is read, so the type test below
    // applies only to doors that have one.
    if (!door || !door->GetSymbol())
        return nullptr;
    const std::int32_t type = door->GetSymbolType();
    return std::find(types.begin(), types.end(), type) != types.end() ? door : nullptr;
}

} // namespace

// The comparison is strict: 90 gives 270, 270 gives 90, and exactly 180 gives 360. An angle from 0
// to 360 therefore gives a result above 0 and at most 360.
double SelectionCommands::FlippedDoorAngle(double degrees) { return degrees > 180.0 ? degrees - 180.0 : degrees + 180.0; }

// The door is not edited in place: the change goes into a clone, and the old door is handed to
// ReplaceBy unchanged, which is what lets undo bring it back. The step must be opened first, so
// that the clone and the replacement belong to it.
void SelectionCommands::ReplaceDoor(skDoor& door, const std::function<void(skDoor&)>& change)
{
    skPrimitiveList& list = *m_document.GetPrimitiveList();
    list.NextStep();
    auto* copy = static_cast<skDoor*>(door.Clone());
    change(*copy);
    // The bounds are computed after the change, since the clone starts with the old door's state
    // and a new angle or direction can alter the rectangle it covers.
    skRect bounds;
    copy->CalcBounds(bounds, nullptr);
    copy->SetBounds(bounds);
    copy->SetBornAtLast(list);
    door.ReplaceBy(list, copy);
    list.AddTail(copy);
    RedrawAllAndRefresh();
}

void SelectionCommands::OnFlipDoorLeftRight()
{
    // Only symbol type 4 is accepted here, while the front-to-back flip also takes type 2. A
    // nonzero m_reverse becomes 0 and 0 becomes 1, so running the command twice restores the
    // direction.
    if (skDoor* door = SingleDoorOfType(*m_document.GetPrimitiveList(), {4}))
        ReplaceDoor(*door, [](skDoor& copy) { copy.m_reverse = copy.m_reverse ? 0 : 1; });
}

void SelectionCommands::OnFlipDoorFrontBack()
{
    if (skDoor* door = SingleDoorOfType(*m_document.GetPrimitiveList(), {2, 4}))
        ReplaceDoor(*door, [](skDoor& copy) { copy.m_angle = FlippedDoorAngle(copy.m_angle); });
}

namespace {

struct CommandRow
{
    unsigned id;
    // A plain function pointer suffices because the lambdas in the table capture nothing; this
    // also lets the table be constexpr. What a command needs beyond the object is written into its
    // lambda.
    void (*run)(SelectionCommands&);
};

using D = SelectionCommands::Direction;
using A = SelectionCommands::Alignment;

// Handles and OnCommand both read this table, so a new command needs just one row to be known to
// both. Rows are in no numeric order and are searched from the top, so ids must stay unique: a
// second row with the same id would not be reached. AlternateBoundsHeld is called inside the
// lambdas, so the keys are read when the command runs.
constexpr CommandRow kSelectionEditCommands[] = {
    {32795, [](SelectionCommands& c) { c.OnMoveTwoPoints(); }},
    {32801, [](SelectionCommands& c) { c.OnCopyTwoPoints(); }},
    {33124, [](SelectionCommands& c) { c.OnOffsetAdjustMove(); }},
    {32792, [](SelectionCommands& c) { c.OnMirrorMoveAxis(); }},
    {32799, [](SelectionCommands& c) { c.OnMirrorCopyAxis(); }},
    {32794, [](SelectionCommands& c) { c.OnParallelMove(); }},
    {32797, [](SelectionCommands& c) { c.OnParallelCopy(); }},
    {32791, [](SelectionCommands& c) { c.OnRotateByAngle(); }},
    {33353, [](SelectionCommands& c) { c.OnInputImage(); }},
    {32800, [](SelectionCommands& c) { c.OnRotateCopy(); }},
    {32918, [](SelectionCommands& c) { c.RotateAboutCentre(std::numbers::pi); }},
    {32920, [](SelectionCommands& c) { c.RotateAboutCentre(std::numbers::pi / 2.0); }},
    {32919, [](SelectionCommands& c) { c.RotateAboutCentre(-std::numbers::pi / 2.0); }},
    {32923, [](SelectionCommands& c) { c.OnFlipHorizontal(); }},
    {32925, [](SelectionCommands& c) { c.OnFlipVertical(); }},
    {32793, [](SelectionCommands& c) { c.OnMoveByValue(); }},
    {32798, [](SelectionCommands& c) { c.OnCopyByValue(); }},
    {32796, [](SelectionCommands& c) { c.OnCopyMatrix(); }},
    {40088, [](SelectionCommands& c) { c.OnCopyInterval(); }},
    {32913, [](SelectionCommands& c) { c.OnCopyAdjacent(D::Left, SelectionCommands::AlternateBoundsHeld()); }},
    {32912, [](SelectionCommands& c) { c.OnCopyAdjacent(D::Right, SelectionCommands::AlternateBoundsHeld()); }},
    {32914, [](SelectionCommands& c) { c.OnCopyAdjacent(D::Up, SelectionCommands::AlternateBoundsHeld()); }},
    {32915, [](SelectionCommands& c) { c.OnCopyAdjacent(D::Down, SelectionCommands::AlternateBoundsHeld()); }},
    {32843, [](SelectionCommands& c) { c.OnAlign(A::Left); }},
    {32844, [](SelectionCommands& c) { c.OnAlign(A::Right); }},
    {32845, [](SelectionCommands& c) { c.OnAlign(A::Top); }},
    {32846, [](SelectionCommands& c) { c.OnAlign(A::Bottom); }},
    {32921, [](SelectionCommands& c) { c.OnAlign(A::CenterX); }},
    {32922, [](SelectionCommands& c) { c.OnAlign(A::CenterY); }},
    {32856, [](SelectionCommands& c) { c.OnAlign(A::LeftToRight); }},
    {32857, [](SelectionCommands& c) { c.OnAlign(A::TopToBottom); }},
    {32852, [](SelectionCommands& c) { c.OnMoveToLayer(); }},
    {32853, [](SelectionCommands& c) { c.OnCopyToLayer(); }},
    {32782, [](SelectionCommands& c) { c.OnDeleteSelection(); }},
    {40019, [](SelectionCommands& c) { c.OnStartFloorLabelMove(); }},
    {32802, [](SelectionCommands& c) { c.OnDeselectAll(); }},
    {33003, [](SelectionCommands& c) { c.OnSelectAll(); }},
    {32902, [](SelectionCommands& c) { c.OnSelectFrontObject(); }},
    {32903, [](SelectionCommands& c) { c.OnSelectBackObject(); }},
    {33009, [](SelectionCommands& c) { c.OnArrange(); }},
    {33011, [](SelectionCommands& c) { c.OnMoveByDistance(D::Up); }},
    {33012, [](SelectionCommands& c) { c.OnMoveByDistance(D::Down); }},
    {33013, [](SelectionCommands& c) { c.OnMoveByDistance(D::Left); }},
    {33014, [](SelectionCommands& c) { c.OnMoveByDistance(D::Right); }},
    {33120, [](SelectionCommands& c) { c.OnCopyByDistance(D::Up); }},
    {33121, [](SelectionCommands& c) { c.OnCopyByDistance(D::Down); }},
    {33122, [](SelectionCommands& c) { c.OnCopyByDistance(D::Left); }},
    {33123, [](SelectionCommands& c) { c.OnCopyByDistance(D::Right); }},
    {40114, [](SelectionCommands& c) { c.OnIntervalCopy(D::Up); }},
    {40115, [](SelectionCommands& c) { c.OnIntervalCopy(D::Down); }},
    {40112, [](SelectionCommands& c) { c.OnIntervalCopy(D::Left); }},
    {40113, [](SelectionCommands& c) { c.OnIntervalCopy(D::Right); }},
    {33015, [](SelectionCommands& c) { c.OnScaleSelection(); }},
    {33175, [](SelectionCommands& c) { c.OnCursorKeyMove(D::Left); }},
    {33174, [](SelectionCommands& c) { c.OnCursorKeyMove(D::Right); }},
    {33176, [](SelectionCommands& c) { c.OnCursorKeyMove(D::Up); }},
    {33177, [](SelectionCommands& c) { c.OnCursorKeyMove(D::Down); }},
    {33154, [](SelectionCommands& c) { c.OnTurnPartsAround(); }},
    {33152, [](SelectionCommands& c) { c.OnSelectSame(SelectionCommands::SameKind::Parts); }},
    {33295, [](SelectionCommands& c) { c.OnSelectSame(SelectionCommands::SameKind::Doors); }},
    {33296, [](SelectionCommands& c) { c.OnSelectSame(SelectionCommands::SameKind::PartsAndDoors); }},
    {33091, [](SelectionCommands& c) { c.OnMoveVertexByValue(); }},
    {33092, [](SelectionCommands& c) { c.OnDeleteVertex(); }},
    {33090, [](SelectionCommands& c) { c.OnInsertVertex(); }},
    {33107, [](SelectionCommands& c) { c.OnArcDeform(); }},
    {33287, [](SelectionCommands& c) { c.OnRoundCorner(); }},
    {33185, [](SelectionCommands& c) { c.OnConvertPolyType(); }},
    {33057, [](SelectionCommands& c) { c.OnFlipDoorLeftRight(); }},
    {33058, [](SelectionCommands& c) { c.OnFlipDoorFrontBack(); }},
};

} // namespace

bool SelectionCommands::AlternateBoundsHeld()
{
    // queryKeyboardModifiers asks for the keys held at this moment, whereas keyboardModifiers
    // would give the state known from the last events received. Either key alone is enough.
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    return held & (Qt::AltModifier | Qt::ShiftModifier);
}

bool SelectionCommands::Handles(unsigned id)
{
    return std::any_of(std::begin(kSelectionEditCommands), std::end(kSelectionEditCommands), [id](const CommandRow& r) { return r.id == id; });
}

// The result tells that the id was found, not that anything changed: 32843 runs OnAlign with Left
// and gives true even when nothing is selected. The search stops at the first matching row.
bool SelectionCommands::OnCommand(unsigned id)
{
    for (const CommandRow& row : kSelectionEditCommands)
        if (row.id == id) {
            row.run(*this);
            return true;
        }
    return false;
}
