/*
 * Translates command ids and direct calls into input modes. Most paths fill an InputModeRequest,
 * let the maker registered for its kind build the mode, and pass that to StartBuilt, which
 * attaches the view, starts the mode and does the follow-up the caller chose. Raster modes are
 * built here without a maker. The makers, the door move callback and the measuring state are
 * static, so all instances share them, and a kind needs its maker registered before its command
 * can start anything.
 */
#include "planview/modes/InputModeCommands.h"

#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "elements/raster/skRaster.h"
#include "planview/CCorbelView.h"
#include "planview/modes/skDoorInputMode.h"
#include "planview/modes/skGestureMode.h"
#include "planview/modes/skMeasureDialog.h"
#include "planview/modes/skMeasureModes.h"
#include "planview/modes/skRasterModes.h"
#include "planview/PlanModes.h"
#include "planview/PlanViewHost.h"
#include "planview/skMode.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"

#include <cmath>
#include <map>

namespace {

// A function-local static is built on first use, so makers can be registered even while other
// statics are being initialised.
std::map<InputModeKind, InputModeCommands::Maker>& makers()
{
    static std::map<InputModeKind, InputModeCommands::Maker> table;
    return table;
}

// Empty until SetDoorMoveStart is called; ContinueDoorInput tests for that before using it.
InputModeCommands::DoorMoveStart& doorMoveStart()
{
    static InputModeCommands::DoorMoveStart start;
    return start;
}

struct CommandEntry
{
    unsigned id;
    InputModeKind kind;
    int inputKind;
};

// The menu and accelerator commands that start an input mode with a fixed kind.
constexpr CommandEntry kCommands[] = {
    {32777, InputModeKind::Line, 0},    {33186, InputModeKind::Line, 0},    {40036, InputModeKind::Line, 1},
    {40047, InputModeKind::Line, 2},    {32826, InputModeKind::Polygon, 0}, {40037, InputModeKind::Polygon, 1},
    {40048, InputModeKind::Polygon, 2}, {32778, InputModeKind::Wall, 0},    {40039, InputModeKind::Wall, 1},
    {40049, InputModeKind::Wall, 2},    {32901, InputModeKind::Floor, 0},   {40040, InputModeKind::Floor, 1},
    {40052, InputModeKind::Floor, 2},   {32926, InputModeKind::Pillar, 0},  {40041, InputModeKind::Pillar, 1},
    {40053, InputModeKind::Pillar, 2},  {40042, InputModeKind::Pillar, 4},  {40001, InputModeKind::Ellipse, 5},
    {33101, InputModeKind::Ceiling, 0}, {40044, InputModeKind::Ceiling, 1}, {40051, InputModeKind::Ceiling, 2},
    {33502, InputModeKind::Beam, 0},    {40045, InputModeKind::Beam, 1},    {40054, InputModeKind::Beam, 2},
    {33212, InputModeKind::Point, 0},   {33340, InputModeKind::PickPoint, 0},
    // The pillar menu item (Ctrl+K) is the pillar input by a diagonal rectangle.
    {33252, InputModeKind::Pillar, 1},
};

constexpr unsigned kTextCommand = 32781;
constexpr unsigned kSelectCommand = 32789;
constexpr unsigned kModeNoneCommand = 40038;
constexpr unsigned kMeasureDistance = 32790;
constexpr unsigned kMeasureArea = 32858;
constexpr unsigned kMeasureAngle = 33087;
constexpr unsigned kWiringCommand = 33278;
constexpr unsigned kMeasureLabel = 38114;
constexpr unsigned kDimensionCommands[] = {33065, 33066, 33067};
constexpr unsigned kLeaderCommand = 33196;

// The position in the table is the dimension's inputKind: 33066 gives 1. An id that is not there
// gives -1.
int dimensionKindOf(unsigned id)
{
    for (int kind = 0; kind < 3; ++kind)
        if (kDimensionCommands[kind] == id)
            return kind;
    return -1;
}

const CommandEntry* findCommand(unsigned id)
{
    for (const CommandEntry& entry : kCommands)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

} // namespace

InputModeCommands::InputModeCommands(PlanModes& modes, CCorbelDoc& document) : m_modes(modes), m_document(document) {}

// Hands back the maker it replaces, so a caller can put it back later. An empty maker just removes
// the entry, which keeps HasMaker true only for kinds that can be called.
InputModeCommands::Maker InputModeCommands::SetMaker(InputModeKind kind, Maker maker)
{
    Maker replaced;
    if (const auto found = makers().find(kind); found != makers().end()) {
        replaced = std::move(found->second);
        makers().erase(found);
    }
    if (maker)
        makers()[kind] = std::move(maker);
    return replaced;
}

void InputModeCommands::SetDoorMoveStart(DoorMoveStart start) { doorMoveStart() = std::move(start); }

bool InputModeCommands::HasMaker(InputModeKind kind) { return makers().count(kind) != 0; }

namespace {

struct RasterCommand
{
    unsigned id;
    // When true, an object of category zero is enough to start the mode without a picture.
    bool layerZeroEnough;
    std::unique_ptr<skMode> (*make)();
};

// Gives each mode type a plain function with one common signature, which lets the table below be
// constexpr.
template <class Mode>
std::unique_ptr<skMode> makeMode()
{
    return std::make_unique<Mode>();
}

constexpr RasterCommand kRasterCommands[] = {
    {40043, false, &makeMode<skRasterAdjustMode>}, {32961, true, &makeMode<skRasterAngleMode>},
    {32962, true, &makeMode<skRasterDistanceMode>}, {33022, true, &makeMode<skRasterPosMode>},
    {32963, false, &makeMode<skRasterRhombusMode>},
};

const RasterCommand* findRasterCommand(unsigned id)
{
    for (const RasterCommand& command : kRasterCommands)
        if (command.id == id)
            return &command;
    return nullptr;
}

} // namespace

// The result tells whether the id is a raster command, not whether a mode started: with nothing to
// work on it still returns true.
bool InputModeCommands::StartRasterMode(unsigned id)
{
    const RasterCommand* command = findRasterCommand(id);
    if (!command)
        return false;
    const skRaster* raster = m_document.GetRaster();
    const skPrimitiveList* list = m_document.GetPrimitiveList();
    const bool picture = raster && raster->HasPicture();
    if (!picture && !(command->layerZeroEnough && list && list->HasCategoryZeroObject()))
        return true;
    // The current layer changes to 0 only once the mode has really started; a refused start leaves
    // it alone.
    if (StartBuilt(command->make(), Follow::Short))
        m_document.SetCurrentLayer(0, false);
    return true;
}

void InputModeCommands::StartRasterAdjust2()
{
    const skRaster* raster = m_document.GetRaster();
    const skPrimitiveList* list = m_document.GetPrimitiveList();
    // Either a picture or a category zero object is enough here, as for the table entries with
    // layerZeroEnough.
    if ((raster && raster->HasPicture()) || (list && list->HasCategoryZeroObject()))
        StartBuilt(std::make_unique<skRasterAdjust2Mode>(), Follow::Short);
}

// Has to name the same ids as OnCommand handles, so an id added there belongs here too.
bool InputModeCommands::IsInputModeCommand(unsigned id)
{
    return findCommand(id) || findRasterCommand(id) || id == kTextCommand || id == kSelectCommand || id == kModeNoneCommand ||
           id == kMeasureDistance || id == kMeasureArea || id == kMeasureAngle || id == kWiringCommand ||
           dimensionKindOf(id) >= 0 || id == kLeaderCommand;
}

// True means the command was taken, even if its mode then refused to start. False means an unknown
// id or, for modes built by a maker, that none is registered.
bool InputModeCommands::OnCommand(unsigned id)
{
    if (const CommandEntry* entry = findCommand(id)) {
        InputModeRequest request;
        request.kind = entry->kind;
        request.inputKind = entry->inputKind;
        if (entry->kind == InputModeKind::Line && m_document.State().m_bShowAuxLines == 0) {
            // Auxiliary lines are shown for their input, whether or not the mode then starts.
            m_document.State().m_bShowAuxLines = 1;
            if (CCorbelView* view = m_modes.FirstView())
                view->RedrawPlan();
        }
        // Inputs 2 and 4 of the pillar are the ones whose failed start calls m_paletteRelease.
        const bool pillarSize = entry->kind == InputModeKind::Pillar && (entry->inputKind == 2 || entry->inputKind == 4);
        if (!HasMaker(entry->kind))
            return false;
        if (!Start(request, Follow::Full) && pillarSize && m_paletteRelease)
            m_paletteRelease();
        return true;
    }
    if (findRasterCommand(id))
        return StartRasterMode(id);
    // StartDimensionInput does not report its outcome, so the answer rests on the maker alone; the
    // leader, text and wiring cases below do the same.
    if (const int kind = dimensionKindOf(id); kind >= 0) {
        StartDimensionInput(kind);
        return HasMaker(InputModeKind::Dimension);
    }
    switch (id) {
    case kLeaderCommand: StartLeaderInput(); return HasMaker(InputModeKind::Leader);
    case kTextCommand: StartTextInput(QString()); return HasMaker(InputModeKind::Text);
    case kSelectCommand: OnSelectMode(); return true;
    case kModeNoneCommand:
        m_modes.SetPlainMode();
        return true;
    case kMeasureDistance: OnMeasure(InputModeKind::MeasureDistance); return true;
    case kMeasureArea: OnMeasure(InputModeKind::MeasureArea); return true;
    case kMeasureAngle: OnMeasure(InputModeKind::MeasureAngle); return true;
    case kWiringCommand: {
        // A free wire with the document's second wiring pen.
        const WiringSettings& pens = m_document.Defaults().m_WiringSettings;
        // Index 1 is the second pen; flag 0 makes StartWireInput ask for inputKind 3.
        StartWireInput(0, pens.style[1], pens.width[1], platform::gdi::COLORREF(pens.color[1]));
        return HasMaker(InputModeKind::Wire);
    }
    default: return false;
    }
}

// Maps a type number from -1 to 20 to a mode. The result is 1 or 0 by type, and most branches
// return 1 without knowing whether the mode started; a type outside the range gives 0.
int InputModeCommands::StartInputMode(int type)
{
    // Indexed by type - 1, so type 4 gives 32826, a polygon of kind 0. The 0 stands at type 8,
    // which is handled before the table is reached.
    static constexpr unsigned kByType[] = {32777, 40036, 40047, 32826, 40037, 40048, 32778, 0, 40039, 40049,
                                           32901, 40040, 40052};
    if (type == -1) {
        SetPlainMode();
    } else if (type == 0) {
        SetSelectMode();
    } else if (type == 8) {
        StartWallLineInput();
    } else if (type >= 1 && type <= 13) {
        const bool taken = OnCommand(kByType[type - 1]);
        // Types 11 to 13, the floor commands, are run but answer 0, as does type 14.
        return type <= 10 && taken ? 1 : 0;
    } else if (type == 14) {
        StartSlopeInput();
        return 0;
    } else if (type >= 15 && type <= 20) {
        // Pairs of types share a zone kind, and the remainder is the input kind: 18 gives (18 -
        // 15) / 2 = 1 and 3 % 2 = 1.
        StartZoneInput((type - 15) / 2, (type - 15) % 2);
    } else {
        return 0;
    }
    return 1;
}

void InputModeCommands::SetPlainMode()
{
    m_modes.SetPlainMode();
}

void InputModeCommands::SetSelectMode() { m_modes.SetSelectMode(); }

// Unlike SetSelectMode, this also drops the selection, but only if the new select mode was
// accepted.
void InputModeCommands::OnSelectMode()
{
    if (m_modes.StartMode(m_modes.MakeSelectMode()))
        ClearSelection();
}

// Takes the document's own display flag by reference and switches it on. If it was on already
// nothing happens here, neither a deselection nor a redraw.
void InputModeCommands::ShowHidden(std::int32_t& shown)
{
    if (shown != 0)
        return;
    shown = 1;
    if (skPrimitiveList* list = m_document.GetPrimitiveList())
        list->DeselectAll(nullptr);
    if (CCorbelView* view = m_modes.FirstView())
        view->RedrawPlan();
}

void InputModeCommands::StartTextInput(const QString& text)
{
    // Comes before the start, so the texts stay visible even when the mode is refused; dimensions
    // and leaders follow the same order.
    ShowHidden(m_document.State().m_bShowTexts);
    InputModeRequest request;
    request.kind = InputModeKind::Text;
    request.text = text;
    Start(request, Follow::Full);
}

void InputModeCommands::StartDimensionInput(int kind)
{
    ShowHidden(m_document.State().m_bShowDimensions);
    InputModeRequest request;
    request.kind = InputModeKind::Dimension;
    request.inputKind = kind;
    Start(request, Follow::Full);
}

void InputModeCommands::StartLeaderInput()
{
    ShowHidden(m_document.State().m_bShowLeaders);
    InputModeRequest request;
    request.kind = InputModeKind::Leader;
    Start(request, Follow::Full);
}

void InputModeCommands::StartWallInput(int inputKind)
{
    InputModeRequest request;
    request.kind = InputModeKind::Wall;
    request.inputKind = inputKind;
    Start(request, Follow::Full);
}

void InputModeCommands::StartRoomPolygonInput()
{
    InputModeRequest request;
    request.kind = InputModeKind::Room;
    Start(request, Follow::Full);
}

void InputModeCommands::StartRoomRectInput()
{
    InputModeRequest request;
    request.kind = InputModeKind::Room;
    request.inputKind = 1;
    Start(request, Follow::Full);
}

void InputModeCommands::StartSlopeInput()
{
    InputModeRequest request;
    request.kind = InputModeKind::Slope;
    Start(request, Follow::Full);
}

void InputModeCommands::StartZoneInput(int zoneKind, int inputKind)
{
    InputModeRequest request;
    request.kind = InputModeKind::Zone;
    request.zoneKind = zoneKind;
    request.inputKind = inputKind;
    Start(request, Follow::Full);
}

void InputModeCommands::StartWireInput(int wireFlag, std::uint8_t style, std::uint8_t width,
                                       platform::gdi::COLORREF color)
{
    InputModeRequest request;
    request.kind = InputModeKind::Wire;
    // The flag selects the input kind as well as travelling in the request: 0 asks for kind 3, any
    // other value for kind 6.
    request.inputKind = wireFlag == 0 ? 3 : 6;
    request.wireFlag = wireFlag;
    request.lineStyle = style;
    request.lineWidth = width;
    request.lineColor = color;
    Start(request, Follow::Full);
}

void InputModeCommands::StartPasteMode()
{
    InputModeRequest request;
    request.kind = InputModeKind::Paste;
    // Short leaves the selection as it is.
    Start(request, Follow::Short);
}

void InputModeCommands::StartPartInput(skPartMaster* master, int value1, int value2, int flag,
                                       const std::array<double, 3>& values)
{
    InputModeRequest request;
    request.kind = InputModeKind::Part;
    request.partMaster = master;
    request.partValue1 = value1;
    request.partValue2 = value2;
    request.partFlag = flag;
    request.partValues = values;
    // ClearOnly drops the selection but does not update the bars.
    Start(request, Follow::ClearOnly);
}

void InputModeCommands::StartDoorInput(skDoorMaster* master)
{
    // A placement still pending in the current door mode has to be completed while that mode is
    // current, before the new one takes its place.
    if (auto* pending = dynamic_cast<skDoorInputMode*>(m_modes.Current()))
        pending->CompletePendingPlacement(m_modes.FirstView());
    InputModeRequest request;
    request.kind = InputModeKind::Door;
    request.doorMaster = master;
    Start(request, Follow::Full);
}

void InputModeCommands::ContinueDoorInput(skDoorMaster* master, int resultCode, const std::array<double, 4>& values)
{
    skPrimitiveList* list = m_document.GetPrimitiveList();
    // The maker test also protects the lookup below: operator[] on a missing kind would insert an
    // empty maker, and calling that throws.
    if (!list || !list->GetFirstSelectedDoor() || !HasMaker(InputModeKind::DoorContinue))
        return;
    InputModeRequest request;
    request.kind = InputModeKind::DoorContinue;
    request.doorMaster = master;
    request.resultCode = resultCode;
    request.doorValues = values;
    std::unique_ptr<skMode> mode = makers()[InputModeKind::DoorContinue](m_document, request);
    if (!mode)
        return;
    // With result code 9 and a callback set, StartBuilt is bypassed. The current mode is ended
    // here, the callback starts the new one, and only an answer of 1 hands it to m_modes; on any
    // other answer the mode is destroyed on return.
    if (resultCode == 9 && doorMoveStart()) {
        if (skMode* current = m_modes.Current())
            current->EndMode(m_modes.FirstView());
        if (doorMoveStart()(*mode) == 1)
            m_modes.InstallStarted(std::move(mode));
        return;
    }
    StartBuilt(std::move(mode), Follow::Short);
}

void InputModeCommands::StartLayoutInput(skLayoutMaster* master, int flag)
{
    InputModeRequest request;
    request.kind = InputModeKind::Layout;
    request.layoutMaster = master;
    request.layoutFlag = flag;
    Start(request, Follow::ClearOnly);
}

namespace {

// One record for the whole program, which is how the static accessors reach it without an
// instance.
struct MeasureState
{
    int lastKind = 0;
    bool measuringText = false;
    // The measuring mode the last command installed, while it may still be current.
    const skMode* active = nullptr;
    InputModeKind activeKind = InputModeKind::MeasureDistance;
    InputModeCommands::MeasureResultDialog dialog;
};

MeasureState& measure()
{
    static MeasureState state;
    return state;
}

} // namespace

bool InputModeCommands::ShowMeasureResult(const QString& caption, const QString& value)
{
    // A dialog that has been set replaces the built-in one entirely, and its answer counts as the
    // OK.
    if (measure().dialog)
        return measure().dialog(caption, value);
    skMeasureDialog dialog;
    dialog.m_caption = caption;
    dialog.m_label = platform::ui::LoadString(kMeasureLabel);
    dialog.m_value = value;
    return dialog.DoModal() == platform::ui::IDOK;
}

bool InputModeCommands::IsMeasuringText() { return measure().measuringText; }

void InputModeCommands::SetMeasuringText(bool on) { measure().measuringText = on; }

int InputModeCommands::LastMeasureKind() { return measure().lastKind; }

void InputModeCommands::SetMeasureResultDialog(MeasureResultDialog dialog) { measure().dialog = std::move(dialog); }

// Three outcomes: the command repeated during its own mode returns to selecting, a fitting
// selection is measured at once, and anything else starts the measuring mode. An angle has no
// selection case, so it goes to its mode.
void InputModeCommands::OnMeasure(InputModeKind kind)
{
    MeasureState& state = measure();
    if (m_modes.Current() && m_modes.Current() == state.active && state.activeKind == kind) {
        SetSelectMode();
        return;
    }
    // Recorded before anything is measured, so it tells the last command given and not the last
    // result: 6 distance, 7 area, 8 angle. The return to selecting above leaves it unchanged.
    state.lastKind = kind == InputModeKind::MeasureDistance ? 6 : kind == InputModeKind::MeasureArea ? 7 : 8;
    const skPrimitiveList* list = m_document.GetPrimitiveList();
    QString caption, value;
    if (list && kind == InputModeKind::MeasureDistance && list->GetFirstSelectedPolyline()) {
        caption = platform::ui::LoadString(kDistanceCaption);
        // Lengths are in millimetres, so a sum of 3500 reads "3.500 m".
        value = QString::asprintf("%.3lf m", list->SumSelectedPolylineLengths() / 1000.0);
    } else if (list && kind == InputModeKind::MeasureArea && list->GetFirstSelectedPolygonKind()) {
        caption = platform::ui::LoadString(kAreaCaption);
        // Square millimetres become square metres: 12000000 gives 12. The absolute value drops the
        // sign of the sum. The loaded format has to take exactly one double.
        value = QString::asprintf(platform::ui::LoadString(kAreaFormat).toUtf8().constData(),
                                  std::fabs(list->SumSelectedPolygonAreas() * 0.000001));
    }
    // The caption doubles as the sign that a selection was measured.
    if (!caption.isEmpty()) {
        const bool ok = ShowMeasureResult(caption, value);
        if (CCorbelView* view = m_modes.FirstView())
            view->RedrawPlan();
        // OK passes the value on as the text of a new text input; Cancel stops after the redraw.
        if (ok)
            StartTextInput(value);
        return;
    }
    InputModeRequest request;
    request.kind = kind;
    const auto it = makers().find(kind);
    // Without a maker the mode is null, which StartBuilt refuses, so the active record below stays
    // as it was.
    std::unique_ptr<skMode> mode = it == makers().end() ? nullptr : it->second(m_document, request);
    // Kept before the move, which leaves `mode` empty; it is stored only if the start succeeds.
    const skMode* built = mode.get();
    if (StartBuilt(std::move(mode), Follow::Short)) {
        state.active = built;
        state.activeKind = kind;
    }
}

bool InputModeCommands::Start(const InputModeRequest& request, Follow follow)
{
    const auto it = makers().find(request.kind);
    if (it == makers().end())
        return false;
    return StartBuilt(it->second(m_document, request), follow);
}

// Takes ownership of the mode, and a null one gives false. The follow-up runs only after a
// successful start, so a refused mode costs the user neither the selection nor a bar update.
bool InputModeCommands::StartBuilt(std::unique_ptr<skMode> mode, Follow follow)
{
    // The mode's start check and guide texts ask through the first view.
    if (auto* gesture = dynamic_cast<skGestureMode*>(mode.get()); gesture && m_modes.FirstView())
        gesture->AttachView(m_modes.FirstView());
    if (!mode || !m_modes.StartMode(std::move(mode)))
        return false;
    // The levels build on each other: Short does nothing more, ClearOnly clears the selection,
    // Full clears it and updates the bars.
    if (follow != Follow::Short)
        ClearSelection();
    if (follow == Follow::Full)
        PlanViewHost::Get().UpdateAllBars(false);
    return true;
}

void InputModeCommands::ClearSelection()
{
    skPrimitiveList* list = m_document.GetPrimitiveList();
    if (!list)
        return;
    skRect area;
    // False ends the work here, leaving the cached state and the view untouched.
    if (!list->DeselectAll(&area))
        return;
    // The edit commands' rules read the cached selection: a stale count would keep their keys
    // (Tab turns the selection) away from the new mode.
    m_document.UpdateSelectionState();
    // Redraws only the area DeselectAll reported, and nothing if there is no view.
    if (m_modes.FirstView())
        m_modes.FirstView()->InvalidateModelRect(area, false);
}
