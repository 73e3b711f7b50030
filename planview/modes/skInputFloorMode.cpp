/*
 * Builds floors, rooms and sloped floors from a finished outline. Each mode copies its values from
 * the document's settings when constructed and takes them up again when the settings change; at
 * the end of the input ExecuteInput packs them through FloorValues and hands a new element to
 * CommitElement. Room and slope reuse the floor mode's fields, and replace the source of the
 * values and the element that is built.
 */
#include "planview/modes/skInputFloorMode.h"

#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "elements/floor/skFloor.h"
#include "elements/polygon/skPolygon.h"
#include "elements/room/skRoom.h"
#include "elements/slope/skRectangle.h"
#include "planview/modes/InputModeCommands.h"


TESSARO_IMPLEMENT_DYNAMIC(skInputFloorMode, skElementInputMode)
TESSARO_IMPLEMENT_DYNAMIC(skInputRoomMode, skInputFloorMode)
TESSARO_IMPLEMENT_DYNAMIC(skInputSlopeMode, skInputFloorMode)

namespace {

// The slope's low end lies this far under the floor height.
constexpr double kSlopeDrop = 100.0;
// The floor rectangle's place in the remembered sizes.
constexpr int kFloorRectKind = 0;

// Reads the fields at commit time, so a settings change made during the outline still reaches the
// element. For a slope, height carries the low end, because m_height holds it there.
skFloor::Values FloorValues(const skInputFloorMode& mode)
{
    skFloor::Values values;
    values.name1 = mode.m_name1;
    values.name2 = mode.m_name2;
    values.nameDisplay = mode.m_nameDisplay;
    values.colorUpper = mode.m_colorUpper;
    values.colorLower = mode.m_colorLower;
    values.height = mode.m_height;
    values.thickness = mode.m_thickness;
    return values;
}

// The constant exists for its initialiser: running the lambda during static initialisation
// registers the three makers with no call from elsewhere. The slope maker ignores the request
// because its mode has one fixed input kind.
[[maybe_unused]] const bool inputFloorModeRegistered = [] {
    InputModeCommands::SetMaker(InputModeKind::Floor, [](CCorbelDoc& document, const InputModeRequest& request) {
        return std::unique_ptr<skMode>(std::make_unique<skInputFloorMode>(request.inputKind, document));
    });
    InputModeCommands::SetMaker(InputModeKind::Room, [](CCorbelDoc& document, const InputModeRequest& request) {
        return std::unique_ptr<skMode>(std::make_unique<skInputRoomMode>(request.inputKind, document));
    });
    InputModeCommands::SetMaker(InputModeKind::Slope, [](CCorbelDoc& document, const InputModeRequest&) {
        return std::unique_ptr<skMode>(std::make_unique<skInputSlopeMode>(document));
    });
    return true;
}();

} // namespace

skInputFloorMode::skInputFloorMode(int inputKind, std::int32_t group, const PenHatchSettings& pen, std::int32_t layer)
    : skElementInputMode(inputKind, group, platform::gdi::COLORREF(pen.lineColor), 1, 0, pen.hatchStyle,
                         pen.hatchWidth, platform::gdi::COLORREF(pen.hatchColor), layer)
{
    // Room and slope get the element snap too, since their constructors run this one as their
    // base.
    m_elementSnap = true;
}

skInputFloorMode::skInputFloorMode(int inputKind, CCorbelDoc& document)
    : skInputFloorMode(inputKind, 0, document.Defaults().m_FloorSettings, document.GetCurrentLayer())
{
    const FloorSettings& f = document.Defaults().m_FloorSettings;
    m_name1 = f.name;
    m_name2 = f.name2;
    m_height = f.height;
    m_thickness = f.thickness;
    m_colorUpper = f.upperColor;
    m_colorLower = f.lowerColor;
    m_nameDisplay = f.showFloorName;
}

// Changes the live outline as well as the mode's values, so a started outline takes the new pen
// and layer. m_nameDisplay is left to the callers, because floors and slopes read it from
// different settings.
void skInputFloorMode::TakeFloorSettings(const FloorSettings& floor, const PenHatchSettings& pen, std::int32_t layer)
{
    skPolygon& input = InputPolygon();
    input.m_lineStyle = pen.lineStyle;
    input.m_lineColor = platform::gdi::COLORREF(pen.lineColor);
    input.m_hatchStyle = pen.hatchStyle;
    input.m_hatchColor = platform::gdi::COLORREF(pen.hatchColor);
    input.m_layer = layer;
    m_name1 = floor.name;
    m_name2 = floor.name2;
    m_height = floor.height;
    m_thickness = floor.thickness;
    m_colorUpper = floor.upperColor;
    m_colorLower = floor.lowerColor;
}

void skInputFloorMode::OnInputSettingsChanged(IModelDocument* model, int)
{
    // A null or foreign model gives a null cast and changes nothing.
    auto* document = dynamic_cast<CCorbelDoc*>(model);
    if (!document)
        return;
    const FloorSettings& f = document->Defaults().m_FloorSettings;
    TakeFloorSettings(f, f, document->GetCurrentLayer());
    m_nameDisplay = f.showFloorName;
}

int skInputFloorMode::GetCursorId()
{
    switch (m_kind) {
    case FreePolygon:
        return 351;
    case DiagonalRect:
        return 347;
    default:
        return -1;
    }
}

// Rooms inherit this, so they share the floor's remembered width, depth and angle in slots 0 to 2.
bool skInputFloorMode::AskSize(IModeView& view) { return AskRememberedSize(view, kFloorRectKind); }

int skInputFloorMode::ExecuteInput(IModeView& view)
{
    return CommitElement(view, new skFloor(InputPolygon(), FloorValues(*this)), true);
}

// --- room ---

skInputRoomMode::skInputRoomMode(int inputKind, CCorbelDoc& document)
    : skInputFloorMode(inputKind, 0, document.Defaults().m_RoomSettings, document.GetCurrentLayer())
{
    // The base constructor used here sets pen, layer and snap only, so the value fields are filled
    // in the body.
    const RoomSettings& r = document.Defaults().m_RoomSettings;
    m_name1 = r.name;
    m_name2 = r.name2;
    m_height = r.height;
    m_thickness = r.thickness;
    m_colorUpper = r.upperColor;
    m_colorLower = r.lowerColor;
    // The room shows its name as floors do.
    m_nameDisplay = document.Defaults().m_FloorSettings.showFloorName;
}

void skInputRoomMode::OnInputSettingsChanged(IModelDocument* model, int)
{
    auto* document = dynamic_cast<CCorbelDoc*>(model);
    if (!document)
        return;
    const RoomSettings& r = document->Defaults().m_RoomSettings;
    // TakeFloorSettings expects floor settings, so the room's values travel in a temporary. Its
    // pen fields are not read, because r itself is passed as the pen.
    FloorSettings values;
    values.name = r.name;
    values.name2 = r.name2;
    values.height = r.height;
    values.thickness = r.thickness;
    values.upperColor = r.upperColor;
    values.lowerColor = r.lowerColor;
    TakeFloorSettings(values, r, document->GetCurrentLayer());
}

int skInputRoomMode::ExecuteInput(IModeView& view)
{
    return CommitElement(view, new skRoom(InputPolygon(), FloorValues(*this)), true);
}

// --- slope ---

skInputSlopeMode::skInputSlopeMode(CCorbelDoc& document)
    : skInputFloorMode(DiagonalRect, 0, document.Defaults().m_FloorSettings, document.GetCurrentLayer())
{
    const FloorSettings& f = document.Defaults().m_FloorSettings;
    m_name1 = f.name;
    m_name2 = f.name2;
    m_heightHigh = f.height;
    // A floor height of 300 gives a slope from 200 up to 300; a height of 0 gives -100 up to 0.
    m_height = f.height - kSlopeDrop;
    m_thickness = f.thickness;
    m_colorUpper = f.upperColor;
    m_colorLower = f.lowerColor;
    m_nameDisplay = f.showSlopeName;
}

void skInputSlopeMode::OnInputSettingsChanged(IModelDocument* model, int)
{
    auto* document = dynamic_cast<CCorbelDoc*>(model);
    if (!document)
        return;
    const FloorSettings& f = document->Defaults().m_FloorSettings;
    TakeFloorSettings(f, f, document->GetCurrentLayer());
    m_height = f.height - kSlopeDrop;
    m_nameDisplay = f.showSlopeName;
}

int skInputSlopeMode::ExecuteInput(IModeView& view)
{
    skRect bounds;
    InputPolygon().CalcBounds(bounds, nullptr);
    // Normalising orders the edges before the sloping rectangle takes them. The outline is used
    // twice: its bounds carry the slope, and the polygon itself goes into the floor.
    bounds.Normalize();
    const skRectangle shape(bounds, skMatrix2D(), m_height, m_heightHigh, m_thickness);
    return CommitElement(view, new skFloor(InputPolygon(), shape, FloorValues(*this)), true);
}
