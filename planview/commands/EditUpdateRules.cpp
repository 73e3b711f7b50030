/*
 * Decides when the document's edit commands are enabled and which of them show a check mark.
 * Static tables pair command numbers with condition bits, special predicates, mode classes or snap
 * values; Map turns the rows into small steps, gathers the steps by command number and registers
 * one update function per number on the document. The steps hold a copy of the command context and
 * read selection, mode and view state only when they run, so a change of that state needs no new
 * mapping. Meets evaluates the condition bits, both for the table rows and for the Group rule.
 */
#include "planview/commands/EditUpdateRules.h"

#include "core/LayerNumbers.h"
#include "document/CCorbelDoc.h"
#include "document/DocCommandIds.h"
#include "document/DocumentHost.h"
#include "elements/polyline/skPolyline.h"
#include "planview/PickedHandle.h"
#include "planview/PlanModes.h"
#include "platform/ui/CmdUI.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <vector>

namespace EditUpdateRules {

namespace {

// Kind bits of the selection.
constexpr std::uint32_t kPartBit = 0x40;
constexpr std::uint32_t kDoorBit = 0x80;
constexpr std::uint32_t kGroupBit = 0x200;
constexpr std::uint32_t kIslandBit = 0x8000;
constexpr std::uint32_t k2DLightBit = 0x40000;
constexpr std::uint32_t kImageBit = 0x2000000;
constexpr int kFramePaletteMode = 10;
constexpr int kIslandLayer = 5;

using Rule = std::function<bool(const DocCommandContext&)>;

// One enabling rule shared by several commands: the commands are enabled when every bit in
// `conditions` holds.
struct EnableRow
{
    // An initializer_list does not own its numbers. The arrays behind these lists live as long as
    // the table because the rows are initialised in place; a list assigned to a row later from a
    // temporary would dangle.
    std::initializer_list<unsigned> ids;
    unsigned conditions;
};

// With one unlocked part selected and no assist step running, the rotate row passes, while the
// align row fails on SeveralSelected because the count is 1. A command should stand in one
// enabling table only: Map would queue both rules, and the one queued later would have the last
// word.
const EnableRow kEnableRows[] = {
    {{DocCmd::TwoPointViewpoint, DocCmd::LookAroundIn3D}, NotFrameLayer | NotAssist},
    {{DocCmd::SelectAll, DocCmd::PrintArea, DocCmd::PageSetup}, NotAssist},
    {{DocCmd::EditDelete, DocCmd::MoveByValue}, NotAssist | AnySelected | No2DLight | NotAllLocked},
    {{DocCmd::AlignLeft, DocCmd::AlignRight, DocCmd::AlignTop, DocCmd::AlignBottom, DocCmd::ArrangeLeftToRight,
      DocCmd::ArrangeTopToBottom, DocCmd::AlignCentreHorizontal, DocCmd::AlignCentreVertical, DocCmd::ArrangeByRule},
     NotAssist | SeveralSelected | No2DLight},
    {{DocCmd::RotateAngle, DocCmd::Rotate180, DocCmd::RotateRight90, DocCmd::RotateLeft90},
     NotAssist | AnySelected | No2DLight | NoImage},
    {{DocCmd::MirrorAxis, DocCmd::FlipHorizontal, DocCmd::FlipVertical},
     NotAssist | AnySelected | No2DLight | NoIsland | NoImage},
    {{DocCmd::MirrorCopy, DocCmd::RotateCopy}, NoTrack | NotAssist | AnySelected | No2DLight | NoImage},
    {{DocCmd::CopyMatrix, DocCmd::ParallelCopy, DocCmd::CopyByValue, DocCmd::CopyTwoPoints, DocCmd::CopyRight,
      DocCmd::CopyLeft, DocCmd::CopyUp, DocCmd::CopyDown, DocCmd::CopySpaced},
     NoTrack | NotAssist | AnySelected | No2DLight},
    {{DocCmd::ParallelMove, DocCmd::MoveTwoPoints, DocCmd::SelectNone, DocCmd::StepMoveUp, DocCmd::StepMoveDown,
      DocCmd::StepMoveLeft, DocCmd::StepMoveRight, DocCmd::ScaleSelection, DocCmd::StepCopyUp, DocCmd::StepCopyDown,
      DocCmd::StepCopyLeft, DocCmd::StepCopyRight, DocCmd::OffsetAdjustMove, DocCmd::BringToFront,
      DocCmd::BringForward, DocCmd::SendToBack, DocCmd::SendBackward, DocCmd::StandardSymbols, DocCmd::IntervalCopy1,
      DocCmd::IntervalCopy2, DocCmd::IntervalCopy3, DocCmd::IntervalCopy4},
     NotAssist | AnySelected | No2DLight},
    {{DocCmd::Properties}, NotAssist | AnySelected | CommonKind},
    {{DocCmd::InputLine, DocCmd::InputPolygon, DocCmd::InputText, DocCmd::InputCircle, DocCmd::InputDimension,
      DocCmd::InputVerticalDimension, DocCmd::InputParallelDimension},
     NotAssist},
    {{DocCmd::InputPrism, DocCmd::InputPoint, DocCmd::InputWiring, DocCmd::InputSnapPoint, DocCmd::WalkThroughTrack},
     NotFrameLayer | NotAssist},
    {{DocCmd::PolygoniseOrExplode}, NotAssist | AnySelected | No2DLight},
    {{DocCmd::ModeSelect}, NotAssist},
};

// Check marks: the current mode's class (and variant where given).
struct ModeCheckRow
{
    unsigned id;
    // Compared through IsModeOfClass, so the text has to match the name that the mode's class
    // answers to; a misspelt name compiles and simply leaves the item unmarked.
    const char* modeClass;
    std::optional<int> variant; // the dimension kind; for the zoom modes the sign of the direction
};

// The three dimension commands share one mode class and the two page zooms another, so the variant
// is what keeps them from being marked together. Rows without a variant match on the class alone.
const ModeCheckRow kModeChecks[] = {
    {DocCmd::ModeSelect, "skSelectMode", {}},
    {DocCmd::MeasureAngle, "skAngleMode", {}},
    {DocCmd::InputLine, "skInputLineMode", {}},
    {DocCmd::InputPolygon, "skInputPolygonMode", {}},
    {DocCmd::InputText, "skStrMode", {}},
    {DocCmd::InputCircle, "skInputEllipseMode", {}},
    {DocCmd::ZoomArea, "skExpandMode", {}},
    {DocCmd::ZoomInPage, "skRatioMode", 1},
    {DocCmd::ZoomOutPage, "skRatioMode", -1},
    {DocCmd::MeasureDistance, "skDistanceMode", {}},
    {DocCmd::MeasureArea, "skAreaMode", {}},
    {DocCmd::InputDimension, "skDimInputMode", 0},
    {DocCmd::InputVerticalDimension, "skDimInputMode", 1},
    {DocCmd::InputParallelDimension, "skDimInputMode", 2},
    {DocCmd::InputLeader, "skLeaderMode", {}},
    {DocCmd::InputPrism, "skInputPillarMode", {}},
    {DocCmd::InputPoint, "skPointMode", {}},
    {DocCmd::InputWiring, "skWireMode", {}},
    {DocCmd::InputSnapPoint, "skPickPointMode", {}},
    {DocCmd::WalkThroughTrack, "skTrackMode", {}},
};

// The snap mode commands with the mode value each sets.
const std::pair<unsigned, int> kSnapModes[] = {
    {DocCmd::SnapAuto, 0},          {DocCmd::SnapGrid, 1},          {DocCmd::SnapWallFaceEnds, 2},
    {DocCmd::SnapWallCoreEnds, 3},  {DocCmd::SnapWallFaceLines, 4}, {DocCmd::SnapWallCoreLines, 5},
    {DocCmd::SnapNone, 6},
};

// Dereferences without a test, so the document must have its primitive list by the time a rule
// runs.
const skPrimitiveList& List(const DocCommandContext& c)
{
    return *c.document.GetPrimitiveList();
}

bool Assist()
{
    return DocumentHost::Views().IsAssistStepRunning();
}

// Tests the class first, then the variant if the row asks for one. No current mode means no match,
// so no mode command is marked.
bool ModeMatches(const DocCommandContext& c, const ModeCheckRow& row)
{
    const skMode* mode = c.modes.Current();
    if (!mode || !IsModeOfClass(*mode, row.modeClass))
        return false;
    if (!row.variant)
        return true;
    const auto* variant = dynamic_cast<const IModeVariant*>(mode);
    // A row with a variant cannot match a mode that does not implement IModeVariant, even if the
    // class name fits.
    if (!variant)
        return false;
    // For the zoom rows only the sign counts: a value of 0 gives true == (1 > 0) and marks
    // ZoomInPage, a value of -1 gives false == (-1 > 0) and marks ZoomOutPage. Exactly one of the
    // two is marked for any value.
    const int value = variant->GetModeVariant();
    // The zoom modes: in for a direction at or above 0, out below it.
    if (qstrcmp(row.modeClass, "skRatioMode") == 0)
        return (value >= 0) == (*row.variant > 0);
    return value == *row.variant;
}

// The select mode's picked object and handle; null unless the current mode is the select mode.
skPrimitive* PickedObject(const DocCommandContext& c, IPickedHandle::Kind& kind, bool& selectMode)
{
    // Set before anything else, because the callers pass `kind` uninitialised and read it even
    // when no object comes back.
    kind = IPickedHandle::Kind::None;
    const skMode* mode = c.modes.Current();
    // Reported separately from the result, so that a caller can tell "another mode is running"
    // from "select mode with nothing picked"; both return null.
    selectMode = mode && IsModeOfClass(*mode, "skSelectMode");
    const auto* picked = selectMode ? dynamic_cast<const IPickedHandle*>(mode) : nullptr;
    return picked ? picked->GetPickedObject(kind) : nullptr;
}

// Objects that are not live in the list do not count. With topLevelOnly, members of a group
// (m_group other than 0) are passed over as well.
bool HasLiveObjectOnLayer(const skPrimitiveList& list, int layer, bool topLevelOnly)
{
    return list.FindFirst([&](skPrimitive* o) {
        return o->m_layer == layer && (!topLevelOnly || o->m_group == 0) && list.IsLive(o);
    }) != nullptr;
}

bool HasUnderlayImage(const DocCommandContext& c)
{
    const skRaster* raster = c.document.GetRaster();
    return raster && raster->HasPicture();
}

bool FrameEditing()
{
    return DocumentHost::Get().IsFrameEditing();
}

// The rules that are not a plain set of conditions.
const std::pair<unsigned, Rule> kSpecialRules[] = {
    {DocCmd::SeatViewpoint,
     [](const DocCommandContext& c) {
         const auto& s = c.document.GetSelectionState();
         // Equality with commonKind, not a bit test: the single selected object has to be a part
         // and nothing else.
         return !Assist() && s.count == 1 && s.commonKind == kPartBit;
     }},
    {DocCmd::UnderlayErase, [](const DocCommandContext& c) { return HasUnderlayImage(c) || HasLiveObjectOnLayer(List(c), 0, true); }},
    {DocCmd::UnderlayAdjustTilt, HasUnderlayImage},
    {DocCmd::UnderlayAdjustSize, HasUnderlayImage},
    {DocCmd::UnderlayAdjustPosition, HasUnderlayImage},
    {DocCmd::DxfWrite, [](const DocCommandContext& c) { return List(c).CountAlive() > 0; }},
    {DocCmd::CbsWrite, [](const DocCommandContext& c) { return List(c).CountAlive() > 0; }},
    {DocCmd::VertexMoveByValue,
     [](const DocCommandContext& c) {
         IPickedHandle::Kind kind;
         bool selectMode = false;
         PickedObject(c, kind, selectMode);
         // Enabled in every mode other than the select mode; in the select mode only while a
         // vertex is picked. This is the one rule here that treats a missing pick differently
         // according to the mode.
         return !(selectMode && kind != IPickedHandle::Kind::Vertex);
     }},
    {DocCmd::VertexDelete,
     [](const DocCommandContext& c) {
         IPickedHandle::Kind kind;
         bool selectMode = false;
         // dynamic_cast of a null pointer gives null, so "nothing picked" and "picked object is no
         // polyline" both end in a disabled command without a separate test.
         const auto* poly = dynamic_cast<const skPolyline*>(PickedObject(c, kind, selectMode));
         // Strictly greater, so that one deletion still leaves a valid shape: with a minimum of 3
         // points, a polyline of 4 can lose a vertex and one of 3 cannot.
         return poly && kind == IPickedHandle::Kind::Vertex && poly->GetPointCount() > poly->GetMinPointCount();
     }},
    {DocCmd::RoundCorner,
     [](const DocCommandContext& c) {
         IPickedHandle::Kind kind;
         bool selectMode = false;
         const auto* poly = dynamic_cast<const skPolyline*>(PickedObject(c, kind, selectMode));
         // A polyline of two points has a single side and thus no corner to round.
         return poly && kind == IPickedHandle::Kind::Vertex && poly->GetPointCount() > 2;
     }},
    {DocCmd::VertexInsert,
     [](const DocCommandContext& c) {
         IPickedHandle::Kind kind;
         bool selectMode = false;
         const auto* poly = dynamic_cast<const skPolyline*>(PickedObject(c, kind, selectMode));
         return poly && kind == IPickedHandle::Kind::Side && poly->CanInsertVertex();
     }},
    {DocCmd::BendToArc,
     [](const DocCommandContext& c) {
         IPickedHandle::Kind kind;
         bool selectMode = false;
         const skPrimitive* picked = PickedObject(c, kind, selectMode);
         // Any picked object with a side qualifies here, not just polylines; skWire objects are
         // the exception.
         return picked && kind == IPickedHandle::Kind::Side && !IsOfClassName(*picked, "skWire");
     }},
    {DocCmd::LockParts,
     [](const DocCommandContext& c) {
         // The lock rule rejects state 1 and the unlock rule rejects state 0, so a state other
         // than these two leaves both commands available. Locking also demands that the whole
         // selection consists of parts, which unlocking does not.
         return c.document.GetSelectionState().commonKind == kPartBit && List(c).GetSelectedLockState() != 1;
     }},
    {DocCmd::UnlockParts, [](const DocCommandContext& c) { return List(c).GetSelectedLockState() != 0; }},
    {DocCmd::Group,
     [](const DocCommandContext& c) {
         const skPrimitiveList& list = List(c);
         // Only the first live selected object is asked whether its layer is editable. If none is
         // found, `first` is null and the command is disabled before Meets is reached.
         const skPrimitive* first = list.FindFirst([&](skPrimitive* o) { return list.IsLive(o) && o->IsSelected(); });
         return first && first->IsLayerEditable() && Meets(c, NotAssist | SeveralSelected | No2DLight);
     }},
    {DocCmd::Ungroup,
     [](const DocCommandContext& c) { return !Assist() && (c.document.GetSelectionState().kinds & kGroupBit) != 0; }},
    {DocCmd::GroupSave, [](const DocCommandContext& c) { return c.document.GetSelectionState().count > 0; }},
    {DocCmd::IslandPatternRegister,
     [](const DocCommandContext& c) {
         const auto& s = c.document.GetSelectionState();
         // The bit test on `kinds` lets a mixed selection through as long as a part is among it,
         // unlike the rules that compare commonKind.
         return s.count > 0 && c.document.GetCurrentLayer() == kIslandLayer && (s.kinds & kPartBit) != 0;
     }},
    {DocCmd::FrameSaveTemplate, [](const DocCommandContext& c) { return !Assist() && c.document.GetCurrentLayer() == kFrameLayer; }},
    {DocCmd::FrameRelocate,
     [](const DocCommandContext& c) {
         const skPrimitiveList& frame = c.document.GetPaper().Frame();
         // The count comes from the paper's own frame list, not from the document's primitive list
         // that the other rules use.
         return c.document.State().m_bNoDrawingFrame == 0 && frame.CountAlive() > 0;
     }},
    {DocCmd::FrameRectangle, [](const DocCommandContext&) { return !Assist() && FrameEditing(); }},
    {DocCmd::PaperCentre,
     [](const DocCommandContext& c) { return !Assist() && c.document.GetSelectionState().count > 0 && FrameEditing(); }},
    {DocCmd::SelectSameParts,
     [](const DocCommandContext& c) { return List(c).CountSelected() == 1 && (c.document.GetSelectionState().kinds & kPartBit); }},
    {DocCmd::SelectSameDoors,
     [](const DocCommandContext& c) { return List(c).CountSelected() == 1 && (c.document.GetSelectionState().kinds & kDoorBit); }},
    {DocCmd::SelectSamePartsAndDoors,
     [](const DocCommandContext& c) {
         // Either bit is enough; because exactly one object is selected, this means a part or a
         // door.
         return List(c).CountSelected() == 1 && (c.document.GetSelectionState().kinds & (kPartBit | kDoorBit));
     }},
    {DocCmd::SwapPartFront, [](const DocCommandContext& c) { return (c.document.GetSelectionState().kinds & kPartBit) != 0; }},
};

} // namespace

// Works as a filter: each bit set in `conditions` can only turn the answer to false, and bits not
// set are ignored, so 0 is always met. A new Condition needs its own test here, otherwise rows
// that name it are enabled as if it held.
bool Meets(const DocCommandContext& c, unsigned conditions)
{
    const CCorbelDoc::SelectionState& s = c.document.GetSelectionState();
    const IDocumentViews& views = DocumentHost::Views();
    // The trailing underscore is needed because `requires` is a keyword from C++20 on.
    const auto requires_ = [conditions](Condition bit) { return (conditions & bit) != 0; };
    if (requires_(NotAssist) && views.IsAssistStepRunning())
        return false;
    if (requires_(NotFrameLayer) && views.GetPaletteMode() == kFramePaletteMode)
        return false;
    if (requires_(AnySelected) && s.count <= 0)
        return false;
    if (requires_(SeveralSelected) && s.count <= 1)
        return false;
    if (requires_(No2DLight) && (s.kinds & k2DLightBit))
        return false;
    if (requires_(NoImage) && (s.kinds & kImageBit))
        return false;
    if (requires_(NoIsland) && (s.kinds & kIslandBit))
        return false;
    if (requires_(NoTrack) && List(c).GetFirstSelectedTrack())
        return false;
    // Only state 1 blocks; any other lock state lets the command through.
    if (requires_(NotAllLocked) && List(c).GetSelectedLockState() == 1)
        return false;
    // A common kind of 0 or the group bit fails, so Properties is disabled for groups even when
    // the selection holds nothing else.
    if (requires_(CommonKind) && (s.commonKind == 0 || s.commonKind == kGroupBit))
        return false;
    return true;
}

void Map(const DocCommandContext& context)
{
    CCorbelDoc& doc = context.document;
    // Each number has one update step: its enabling rule and its check mark together.
    std::map<unsigned, std::vector<std::function<void(CCmdUI*)>>> steps;
    // Each number of a row gets its own step with a copy of the condition bits, so the steps do
    // not refer back to the table.
    for (const EnableRow& row : kEnableRows)
        for (unsigned id : row.ids)
            steps[id].push_back([context, conditions = row.conditions](CCmdUI* ui) { ui->Enable(Meets(context, conditions)); });
    // The rule is copied into the step under a new name, since C++17 does not allow a structured
    // binding to be captured directly.
    for (const auto& [id, special] : kSpecialRules)
        steps[id].push_back([context, rule = special](CCmdUI* ui) { ui->Enable(rule(context)); });
    // The underlay commands that work on the image or on layer-0 objects.
    for (unsigned id : {DocCmd::UnderlayColour, DocCmd::UnderlayRotate, DocCmd::UnderlayRotateLeft90,
                        DocCmd::UnderlayRotateRight90, DocCmd::UnderlayAdjust})
        steps[id].push_back([context](CCmdUI* ui) { ui->Enable(HasUnderlayImage(context) || HasLiveObjectOnLayer(List(context), 0, true)); });
    // Queued after the enabling rules. InputLine, for instance, ends up with two steps: Enable
    // from its NotAssist row, then SetCheck from this table. MeasureAngle gets only the check
    // step.
    for (const ModeCheckRow& row : kModeChecks)
        steps[row.id].push_back([context, row](CCmdUI* ui) { ui->SetCheck(ModeMatches(context, row) ? 1 : 0); });
    // The seven values differ, so at most one snap item is marked at a time.
    for (const auto& [id, snapMode] : kSnapModes)
        steps[id].push_back([context, value = snapMode](CCmdUI* ui) { ui->SetCheck(context.document.Defaults().m_nSnapMode == value ? 1 : 0); });
    steps[DocCmd::DimOtherLayers].push_back(
        [context](CCmdUI* ui) { ui->SetCheck(context.document.State().m_bDimOtherLayers ? 1 : 0); });
    steps[DocCmd::ToggleGrid].push_back([context](CCmdUI* ui) { ui->SetCheck(context.document.State().m_bShowGrid ? 1 : 0); });
    // The grid origin items keep the state of items with a handler (enabled).
    for (unsigned id : {DocCmd::GridOriginSet, DocCmd::GridOriginReset})
        steps[id].push_back([](CCmdUI*) {});
    // Items that are only enabled.
    for (unsigned id : {DocCmd::DoorFlipSides, DocCmd::DoorFlipOpening, DocCmd::GroupLoad, DocCmd::FrameReadTest,
                        DocCmd::DrawingProperties, DocCmd::DeleteMakerAttributes, DocCmd::RefreshAll, DocCmd::CbsRead,
                        DocCmd::ReadPicture, DocCmd::StorageSearchText, DocCmd::StorageSearchRun,
                        DocCmd::StorageContentsRead, DocCmd::StorageContentsWrite, DocCmd::StorageContentsSearch,
                        DocCmd::ExtendedInfoRead, DocCmd::ExtendedInfoWrite, DocCmd::XmlWrite})
        steps[id].push_back([](CCmdUI* ui) { ui->Enable(true); });

    // Registers once per number, with all steps of that number in one function; separate
    // registrations would depend on MapUpdate keeping more than one entry per number. The vectors
    // are moved out, so `steps` must not be used after this loop.
    for (auto& [id, list] : steps)
        doc.MapUpdate(id, [list = std::move(list)](CCmdUI* ui) {
            // Steps run in the order in which they were queued.
            for (const auto& step : list)
                step(ui);
        });
}

} // namespace EditUpdateRules
