/*
 * Carries palette picks and tool buttons into the plan view. A start request takes its details
 * from the caller or a table, checks that a document is there, and goes through a short-lived
 * InputModeCommands on m_modes. The queries work the other way: they compare the current mode's
 * class name and input kind with the same tables, so starting a button and its pressed look stay
 * in step. Underlay actions are either done at once or start a calibration mode. The size
 * correction's answer is copied to m_sizeCorrected while its mode is current, so it has to be
 * asked for before that mode goes.
 */
#include "app/program/PlanPaletteServices.h"

#include "palettes/UnderlayActions.h"
#include "planview/commands/UnderlayTurnCommands.h"

#include "document/CCorbelDoc.h"
#include "exchange/dxf/DxfCommands.h"
#include "elements/door/skDoorMaster.h"
#include "elements/raster/skRaster.h"
#include "core/plugin/tagCUSTOMEVENT.h"
#include "parts/island/skLayoutMaster.h"
#include "parts/master/skPartMaster.h"
#include "planview/CCorbelView.h"
#include "planview/PlanModes.h"
#include "planview/PlanViewHost.h"
#include "planview/ViewTransform.h"
#include "planview/modes/InputModeCommands.h"
#include "planview/modes/skInputModeBase.h"
#include "planview/modes/skInputShellModes.h"
#include "planview/modes/skPLMode.h"
#include "planview/modes/skRasterModes.h"

#include <cstring>

namespace {

// What each tool button starts: the input-mode command (0 for the buttons that start their mode
// directly), the mode kind with its input kind (and zone kind), and the mode class that runs it.
struct ElementEntry
{
    ElementInput input;
    InputModeKind kind;
    // Compared with the running mode's GetInputKind. On the start side only walls and zones pass
    // it on; rooms just test it for 0.
    int inputKind;
    // 0 for zones, 1 for areas, 2 for spaces; matched against m_zoneLevel and not looked at for
    // other kinds.
    int zoneKind;
    // Compared as text with the runtime class name, so a spelling that differs leaves the button
    // unpressed without any error.
    const char* modeClass;
    // A value other than 0 sends the start through OnCommand, past the switch in
    // StartElementInput.
    unsigned command = 0;
};

// Rows that share a mode class must differ in input kind or zone kind, or two buttons would look
// pressed together. ZonePolygon and SpacePolygon, for example, share the class and input kind 0
// and differ only in zone kind, 0 against 2.
constexpr ElementEntry kElementEntries[] = {
    {ElementInput::RoomPolygon, InputModeKind::Room, 0, 0, "skInputRoomMode"},
    {ElementInput::RoomRect, InputModeKind::Room, 1, 0, "skInputRoomMode"},
    {ElementInput::PillarSizeRect, InputModeKind::Pillar, 2, 0, "skInputPillarMode", 40053},
    {ElementInput::PillarDiagRect, InputModeKind::Pillar, 1, 0, "skInputPillarMode", 40041},
    {ElementInput::PillarCircleSizeRect, InputModeKind::Pillar, 4, 0, "skInputPillarMode", 40042},
    {ElementInput::WallPolyline, InputModeKind::Wall, 0, 0, "skInputWallMode"},
    {ElementInput::WallLine, InputModeKind::Wall, 3, 0, "skInputWallMode"},
    {ElementInput::FloorDiagRect, InputModeKind::Floor, 1, 0, "skInputFloorMode", 40040},
    {ElementInput::FloorPolygon, InputModeKind::Floor, 0, 0, "skInputFloorMode", 32901},
    {ElementInput::Slope, InputModeKind::Slope, 1, 0, "skInputSlopeMode"},
    {ElementInput::ZonePolygon, InputModeKind::Zone, 0, 0, "skInputZoneMode"},
    {ElementInput::ZoneRect, InputModeKind::Zone, 1, 0, "skInputZoneMode"},
    {ElementInput::AreaPolygon, InputModeKind::Zone, 0, 1, "skInputZoneMode"},
    {ElementInput::AreaRect, InputModeKind::Zone, 1, 1, "skInputZoneMode"},
    {ElementInput::SpacePolygon, InputModeKind::Zone, 0, 2, "skInputZoneMode"},
    {ElementInput::SpaceRect, InputModeKind::Zone, 1, 2, "skInputZoneMode"},
    {ElementInput::CeilingPolygon, InputModeKind::Ceiling, 0, 0, "skInputCeilingMode", 33101},
    {ElementInput::CeilingDiagRect, InputModeKind::Ceiling, 1, 0, "skInputCeilingMode", 40044},
    {ElementInput::BeamDiagRect, InputModeKind::Beam, 1, 0, "skInputBeamMode", 40045},
};

// The calibration mode of an underlay action: its command (0: the tilt-and-size correction) and class.
struct UnderlayEntry
{
    UnderlayAction action;
    unsigned command;
    const char* modeClass;
};

constexpr UnderlayEntry kUnderlayEntries[] = {
    {UnderlayAction::AngleMode, 32961, "skRasterAngleMode"},
    {UnderlayAction::AdjustMode, 0, "skRasterAdjust2Mode"},
    {UnderlayAction::DistanceMode, 32962, "skRasterDistanceMode"},
    {UnderlayAction::PositionMode, 33022, "skRasterPosMode"},
};

// Null for an action without a calibration mode, such as LoadFile; callers read that as nothing to
// start and nothing pressed.
const UnderlayEntry* EntryOf(UnderlayAction action)
{
    for (const UnderlayEntry& entry : kUnderlayEntries)
        if (entry.action == action)
            return &entry;
    return nullptr;
}

const ElementEntry* EntryOf(ElementInput input)
{
    for (const ElementEntry& entry : kElementEntries)
        if (entry.input == input)
            return &entry;
    return nullptr;
}

CCorbelDoc* DocumentOf(const PlanPaletteServices& services)
{
    return services.GetDocument();
}

} // namespace

void PlanPaletteServices::SetSelectMode()
{
    m_modes.SetSelectMode();
}

// Tells the bars and the event's receivers about select mode without switching to it; the switch
// itself is SetSelectMode.
void PlanPaletteServices::AnnounceSelectMode()
{
    IPlanViewHost& host = PlanViewHost::Get();
    host.UpdateAllBars(false);
    tagCUSTOMEVENT record;
    // Without a view the event is still raised, with Window left at its default.
    if (const CCorbelView* view = m_modes.FirstView())
        record.Window = std::uint64_t(view->winId());
    record.Param7 = ModeResult::SelectMode;
    host.RaiseEvent(record, CCorbelView::kModeDispatchEvent);
}

bool PlanPaletteServices::StartPartInput(std::unique_ptr<skPartMaster> master, const PartPlacement& placement)
{
    CCorbelDoc* doc = DocumentOf(*this);
    // All checks come before release(): on a refusal the unique_ptr still owns the master and
    // deletes it on return, while after release() nothing here could.
    if (!doc || !master || !InputModeCommands::HasMaker(InputModeKind::Part))
        return false;
    InputModeCommands commands(m_modes, *doc);
    commands.StartPartInput(master.release(), placement.placementKind, placement.placementType, placement.drag ? 1 : 0,
                            {placement.x, placement.y, placement.placementValue});
    return true;
}

bool PlanPaletteServices::StartDoorInput(std::unique_ptr<skDoorMaster> master, bool drag)
{
    (void)drag;  // a door is placed the same way from a click and from a drag
    CCorbelDoc* doc = DocumentOf(*this);
    if (!doc || !master || !InputModeCommands::HasMaker(InputModeKind::Door))
        return false;
    InputModeCommands(m_modes, *doc).StartDoorInput(master.release());
    return true;
}

bool PlanPaletteServices::StartLayoutInput(std::unique_ptr<skLayoutMaster> master, bool drag)
{
    CCorbelDoc* doc = DocumentOf(*this);
    if (!doc || !master || !InputModeCommands::HasMaker(InputModeKind::Layout))
        return false;
    InputModeCommands(m_modes, *doc).StartLayoutInput(master.release(), drag ? 1 : 0);
    return true;
}

// Starts a button's mode by one of two routes. A row with a command returns OnCommand's own
// answer; the others are started by kind and answer true. PillarDiagRect sends 40041 and never
// reaches the switch, while WallLine has no command and ends in StartWallInput(3).
bool PlanPaletteServices::StartElementInput(ElementInput input)
{
    CCorbelDoc* doc = DocumentOf(*this);
    const ElementEntry* entry = EntryOf(input);
    if (!doc || !entry || !InputModeCommands::HasMaker(entry->kind))
        return false;
    InputModeCommands commands(m_modes, *doc);
    if (entry->command != 0)
        return commands.OnCommand(entry->command);
    switch (entry->kind) {
    case InputModeKind::Room:
        entry->inputKind == 0 ? commands.StartRoomPolygonInput() : commands.StartRoomRectInput();
        break;
    case InputModeKind::Wall:
        commands.StartWallInput(entry->inputKind);
        break;
    case InputModeKind::Slope:
        commands.StartSlopeInput();
        break;
    case InputModeKind::Zone:
        // The zone kind goes first, then the input kind: SpaceRect calls StartZoneInput(2, 1).
        commands.StartZoneInput(entry->zoneKind, entry->inputKind);
        break;
    // Pillar, floor, ceiling and beam rows all carry a command and have returned above. A new row
    // of these kinds without a command would be refused here.
    default:
        return false;
    }
    return true;
}

// The name has to be that of the mode's own class; a class derived from the named one does not
// match. A finished mode counts as no mode, even while m_modes still returns it.
bool PlanPaletteServices::CurrentModeIs(const char* className, int inputKind) const
{
    const skMode* mode = m_modes.Current();
    if (!mode || mode->IsFinished() || std::strcmp(mode->GetRuntimeClass()->GetClassName(), className) != 0)
        return false;
    const auto* input = dynamic_cast<const skInputModeBase*>(mode);
    // A negative kind accepts the class alone. Otherwise the mode must also be a skInputModeBase,
    // or the answer is false.
    return inputKind < 0 || (input && input->GetInputKind() == inputKind);
}

bool PlanPaletteServices::IsElementInputCurrent(ElementInput input) const
{
    const ElementEntry* entry = EntryOf(input);
    if (!entry || !CurrentModeIs(entry->modeClass, entry->inputKind))
        return false;
    // Zones, areas and spaces share one mode class: the level tells them apart.
    const auto* zone = dynamic_cast<const skInputZoneMode*>(m_modes.Current());
    // With an area being drawn by rectangle, ZoneRect and AreaRect both pass the class and input
    // kind test; m_zoneLevel 1 then leaves only AreaRect pressed.
    return entry->kind != InputModeKind::Zone || (zone && zone->m_zoneLevel == entry->zoneKind);
}

// Hands over the pen as it is at the start; later pen changes reach the running mode through
// SetInputModePen.
bool PlanPaletteServices::StartWireInput(int wireKind, const WiringPen& pen)
{
    CCorbelDoc* doc = DocumentOf(*this);
    if (!doc || !InputModeCommands::HasMaker(InputModeKind::Wire))
        return false;
    InputModeCommands(m_modes, *doc).StartWireInput(wireKind, pen.style, pen.width, pen.color);
    return true;
}

bool PlanPaletteServices::IsWireInputCurrent(int inputKind) const
{
    return CurrentModeIs("skWireMode", inputKind);
}

// Modes not derived from skPLMode are ignored, so the palette can call this whatever is current.
// Without a view the pen is still set and only the redraw drops out.
void PlanPaletteServices::SetInputModePen(const WiringPen& pen)
{
    auto* input = dynamic_cast<skPLMode*>(m_modes.Current());
    if (!input)
        return;
    input->SetInputPen(pen.style, pen.width, platform::gdi::COLORREF(pen.color));
    if (CCorbelView* view = m_modes.FirstView())
        view->RedrawFeedback();
}

void PlanPaletteServices::UpdateAllViews()
{
    if (CCorbelView* view = m_modes.FirstView())
        view->RedrawPlan();
}

// Fits the primitives and the underlay picture together into the first view. With neither of them,
// or without a view, the zoom stays as it was.
void PlanPaletteServices::ZoomAll()
{
    CCorbelView* view = m_modes.FirstView();
    CCorbelDoc* doc = GetDocument();
    const skPrimitiveList* list = doc ? doc->GetPrimitiveList() : nullptr;
    skRect extent;
    bool any = list && list->GetExtent(extent, false);
    // The underlay picture counts too.
    if (const skRaster* raster = doc ? doc->GetRaster() : nullptr; raster && raster->HasPicture()) {
        const skRect picture = raster->GetBounds();
        // Without primitives extent holds no usable rectangle, so the picture's bounds are taken
        // alone instead of being joined with it.
        skRect joined = picture;
        if (any)
            skRect::Union(extent, picture, joined);
        extent = joined;
        any = true;
    }
    if (!view || !any)
        return;
    const std::unique_ptr<CCorbelView::DC> dc = view->GetClientDC();
    if (!dc)
        return;
    skRect visible;
    // The visible world rectangle has to be worked out from the present transform, before
    // ZoomToRect changes it.
    DeviceToWorldRect(platform::gdi::Rect{0, 0, view->width(), view->height()}, view->Transform(), visible, *dc);
    view->Transform().ZoomToRect(1.1, extent, visible);
    view->RedrawPlan();
}

bool PlanPaletteServices::ImportDxfUnderlay(const QString& path)
{
    CCorbelDoc* doc = GetDocument();
    return doc && DxfCommands::ImportUnderlay(*doc, path);
}

// Loading, scanning, erasing and turning return from inside the switch. Everything else is looked
// up among the calibration modes, and an action found in neither place is ignored.
void PlanPaletteServices::RunUnderlayAction(UnderlayAction action)
{
    CCorbelDoc* doc = GetDocument();
    if (!doc)
        return;
    switch (action) {
    case UnderlayAction::LoadFile:
        UnderlayActions::LoadFile(*doc, *this, m_lastUnderlayFolder);
        return;
    case UnderlayAction::Scan:
        UnderlayActions::Scan(*doc, *this);
        return;
    case UnderlayAction::Erase:
        UnderlayActions::Erase(*doc, *this);
        return;
    case UnderlayAction::RotateLeft:
    case UnderlayAction::RotateRight:
        UnderlayTurnCommands::Turn({*doc, m_modes, m_modes.FirstView()}, action == UnderlayAction::RotateLeft);
        return;
    default:
        break;
    }
    const UnderlayEntry* entry = EntryOf(action);
    if (!entry)
        return;
    InputModeCommands commands(m_modes, *doc);
    if (entry->command == 0) {
        // Cleared before the mode starts, or WasUnderlaySizeCorrected could go on reporting the 1
        // of an earlier correction.
        m_sizeCorrected = 0;
        commands.StartRasterAdjust2();
    } else {
        commands.StartRasterMode(entry->command);
    }
}

bool PlanPaletteServices::IsUnderlayActionCurrent(UnderlayAction action) const
{
    // Called for its side effect: asking for a button's look also copies the correction's answer
    // while its mode is still current.
    WasUnderlaySizeCorrected();
    const UnderlayEntry* entry = EntryOf(action);
    return entry && CurrentModeIs(entry->modeClass, -1);
}

// Either a raster that really holds a picture or a category zero object in the list is enough; an
// empty raster does not count.
bool PlanPaletteServices::HasUnderlay() const
{
    const CCorbelDoc* doc = GetDocument();
    const skPrimitiveList* list = doc ? doc->GetPrimitiveList() : nullptr;
    const skRaster* raster = doc ? doc->GetRaster() : nullptr;
    return (raster && raster->HasPicture()) || (list && list->HasCategoryZeroObject());
}

// A negative flag is passed over and leaves the stored value alone. Once a flag of 1 has been
// read, the answer stays true after the mode has gone, until the next AdjustMode clears it. The
// member is mutable so that this const query can store it.
bool PlanPaletteServices::WasUnderlaySizeCorrected() const
{
    if (const auto* tilt = dynamic_cast<const skRasterAdjust2Mode*>(m_modes.Current()); tilt && tilt->GetAssistFlag() >= 0)
        m_sizeCorrected = tilt->GetAssistFlag();
    return m_sizeCorrected == 1;
}
