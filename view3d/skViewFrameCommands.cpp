// The 3D window's commands: navigation modes, preset and stored views, view angles, walk
// speeds, plays, display switches and the view-point and track lists.
#include "view3d/skViewFrame.h"

#include "view3d/View3DHost.h"
#include "core/ModelServices.h"
#include "core/skPrimitiveList.h"
#include "elements/track/skTrack.h"
#include "elements/viewpoint/IViewPointDocument.h"
#include "elements/viewpoint/sk3DViewPoint.h"
#include "core/plugin/CustomEvents.h"
#include "core/LayerNumbers.h"
#include "core/PartFileHost.h"
#include "document/CCorbelDoc.h"
#include "document/DocumentHost.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandAction.h"
#include "platform/ui/MenuBuilder.h"
#include "platform/ui/Strings.h"
#include "view3d/CDlg3DColor.h"
#include "view3d/CDlgWalkThroughBar.h"
#include "view3d/CWalkThrough.h"
#include "view3d/skToolBar3D.h"

#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Binds the 3D window's command numbers to handlers and to update rules that enable or check their
// menu items, and does the work behind them. MapCommands is the entry: it registers its own
// commands, then calls the mapping methods for pictures, printing, dialogs, engine checks and
// scene files. Handlers drive m_view and its engine, keep switches in the view-point document, and
// stop a running play with KillThread where it would fight over the camera. The view list holds a
// prompt, the document's view points and then the presets, so the methods that fill, select and
// read it must share the same offsets.
constexpr int kChooseViewPoint = 38174; // "(視点を選択)"
constexpr int kChooseTrack = 38194;     // "（動線を選択）"

// One built-in view: the string number of its list text, the command that applies it, and the
// orbit angles in degrees that SetPresetView gives the camera.
struct Preset
{
    int text;
    unsigned command;
    double elevation, azimuth;
};

// The row number identifies a preset for ApplyPresetView, the view list and SceneFilePresets.
// Inserting or moving a row therefore also changes what kInteriorPreset and kSideViews point at.
constexpr Preset kPresets[] = {
    {35800, 32876, 89.36, -90}, {35809, 32878, 0, 180}, {35810, 32879, 0, 0},   {35807, 32877, 0, -90},
    {35808, 40108, 0, 90},      {35801, 40104, 40, -90}, {35802, 40105, 40, 180}, {35803, 40106, 40, 0},
    {35804, 32880, 40, 225},    {35805, 32881, 40, -45}, {35806, 33294, 0, 0},
};
// This row's angles are not used, because ApplyPresetView asks the document for an interior camera
// instead. It has to stay the last row: edition 3 leaves it out by listing one preset fewer.
constexpr int kInteriorPreset = 10;

// Navigation commands and their modes.
constexpr std::pair<unsigned, int> kModeCommands[] = {
    {32868, skViewChild::NavPan},    {32869, skViewChild::NavVertical},  {32873, skViewChild::NavRotate},
    {32872, skViewChild::NavViewAngle}, {32870, skViewChild::NavZoom}, {32871, skViewChild::NavLookAround},
    {32866, skViewChild::NavZoomIn}, {32867, skViewChild::NavZoomOut}, {40033, skViewChild::NavParallel},
    {32789, skViewChild::NavSelect},
};
// The menu's check marks: one command per mode (a dragging mode shows its idle one).
constexpr std::pair<int, unsigned> kModeChecks[] = {
    {1, 32868}, {3, 32869}, {5, 32873}, {7, 32872}, {9, 32870}, {11, 32871}, {13, 32866}, {14, 32867},
    {18, 33205}, {19, 33259}, {20, 33260}, {21, 33261}, {22, 33262},
};
// Indexed by command number minus 33238, so the table needs one entry for each of the eleven
// commands up to 33248. The first entry, 0, stands for parallel projection.
constexpr double kViewAngles[] = {0, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};

// Finds the command whose menu item is checked for a mode. Even modes from 2 to 12 are first
// folded onto the odd mode below them: mode 6 becomes 5 and gives 32873. A mode outside the table
// gives 0, which matches no item.
unsigned checkedCommand(int mode)
{
    const int idle = (mode >= 1 && mode <= 12 && mode % 2 == 0) ? mode - 1 : mode;
    for (const auto& [m, command] : kModeChecks)
        if (m == idle)
            return command;
    return 0;
}


// Resolves the stored IDs in list order and drops those that no longer lead to a track.
// FillTrackCombo and SelectTrack both count positions in this result, so they must keep using the
// same function.
std::vector<skTrack*> listedTracks(skTrackIDArray* ids)
{
    std::vector<skTrack*> tracks;
    if (!ids)
        return tracks;
    for (const std::uint64_t id : ids->IDs)
        if (skTrack* track = FindTrackByID(id))
            tracks.push_back(track);
    return tracks;
}

// Without a host the answer is false, and the window then behaves as if there were no choice
// between tracks.
bool multipleTracks(IView3DHost* app) { return app && app->GetSettings().trackMultiple == 1; }

} // namespace

void skViewFrame::MapCommands()
{
    for (const auto& [id, mode] : kModeCommands) {
        const int m = mode;
        const unsigned command = id;
        MapCommand(command, [this, m, command] {
            // Select (32789) neither takes the keyboard focus nor stops a play, and parallel
            // movement (40033) takes the focus but lets the play run on. The other modes do both
            // before the mode changes.
            if (command != 32789)
                m_view->setFocus();
            if (command != 40033 && command != 32789)
                KillThread();
            SetNavigationMode(m);
        });
        MapUpdate(command, [this, m](CCmdUI* ui) {
            const int mode = m_view->NavigationMode();
            ui->SetCheck(mode == m || (m % 2 == 1 && m <= 15 && mode == m + 1));
        });
    }
    // 33238 gives 0, 33239 gives 30, and so on up to 33248, which gives 120.
    MapCommandRange(33238, 33248, [this](unsigned id) { SetViewAngle(kViewAngles[id - 33238]); });
    MapUpdateRange(33238, 33248, [this](unsigned id, CCmdUI* ui) {
        platform::engine3d::OrbitView orbit;
        m_view->Engine().EngineGetOrbit(orbit);
        // Parallel projection counts as angle 0, so that the first item is checked whatever view
        // angle the orbit still holds.
        const double angle = m_view->Engine().EngineIsParallel() ? 0.0 : orbit.viewAngle;
        const double value = kViewAngles[id - 33238];
        // Each item covers its value from 5 below up to, but not including, 5 above: an angle of
        // 57 checks the item for 60, and 65 checks the one for 70. An angle of 15 checks none, as
        // the table has nothing between 0 and 30.
        ui->SetCheck(angle >= value - 5 && angle < value + 5);
    });
    // The commands run against the speeds: 33265 sets speed 10 and 33274 sets speed 1. The update
    // rule below must use the same formula.
    MapCommandRange(33265, 33274, [this](unsigned id) { m_view->SetWalkSpeed(int(33274 - id) + 1); });
    MapUpdateRange(33265, 33274, [this](unsigned id, CCmdUI* ui) { ui->SetCheck(m_view->WalkSpeed() == int(33274 - id) + 1); });
    for (int i = 0; i < int(std::size(kPresets)); ++i)
        MapCommand(kPresets[i].command, [this, i] {
            ApplyPresetView(i);
            // The presets follow the prompt and the document's view points in the list. With 3
            // view points, preset 2 is entry 3 + 1 + 2 = 6.
            if (IViewPointDocument* document = skViewChild::ViewDocument(); document && m_toolBar)
                m_toolBar->SelectViewCombo(document->GetViewPoints().GetSize() + 1 + i);
        });
    MapCommand(32865, [this] {
        m_view->setFocus();
        KillThread();
        m_view->Engine().EngineFitView(1, 0.0f, 0.6f);
        // The fitted view is not an entry of the view list, so the list goes back to its prompt.
        ResetViewCombo();
        m_view->Redraw();
    });
    MapCommand(33312, [this] { m_view->ShowAllObjects(); });
    MapCommand(33332, [this] {
        m_view->ShowObject(m_view->PickedGroup());
        m_view->Redraw();
    });
    MapCommand(33311, [this] {
        if (m_view->PickedGroup() != platform::engine3d::kNoGroup)
            m_view->SetObjectTranslucent(m_view->PickedGroup(), true), m_view->Redraw();
    });
    MapCommand(33314, [this] {
        if (m_view->PickedGroup() != platform::engine3d::kNoGroup)
            m_view->SetObjectTransparent(m_view->PickedGroup(), true), m_view->Redraw();
    });
    MapCommand(33310, [this] {
        if (m_view->PickedGroup() != platform::engine3d::kNoGroup)
            m_view->HideObject(m_view->PickedGroup()), m_view->Redraw();
    });
    for (const unsigned id : {33311u, 33314u, 33310u})
        MapUpdate(id, [this](CCmdUI* ui) { ui->Enable(m_view->PickedGroup() != platform::engine3d::kNoGroup); });
    MapCommand(33204, [this] {
        if (IViewPointDocument* document = skViewChild::ViewDocument()) {
            const bool on = !document->GetShadowSwitch();
            // Shadows and outline edges exclude each other. Turning shadows on clears the outline
            // switch in the document and in the engine, so that the stored state and the picture
            // agree.
            if (on && document->GetOutlineSwitch()) {
                document->SetOutlineSwitch(false);
                m_view->Engine().EngineSetOutlineEdges(false);
            }
            document->SetShadowSwitch(on);
            m_view->SetShadowMap(on);
        }
    });
    MapUpdate(33204, [this](CCmdUI* ui) {
        ui->Enable(!m_playThread);
        const IViewPointDocument* document = skViewChild::ViewDocument();
        ui->SetCheck(!m_playThread && document && document->GetShadowSwitch());
    });
    MapCommand(33288, [this] {
        if (IViewPointDocument* document = skViewChild::ViewDocument()) {
            const bool on = !document->GetOutlineSwitch();
            document->SetOutlineSwitch(on);
            m_view->Engine().EngineSetOutlineEdges(on);
            // The same exclusion from the other side: switching outlines on takes the shadows
            // away. Turning outlines off leaves the shadow switch as it is.
            if (on && document->GetShadowSwitch()) {
                document->SetShadowSwitch(false);
                m_view->SetShadowMap(false);
            } else {
                m_view->Redraw();
            }
        }
    });
    MapCommand(33307, [this] {
        if (IViewPointDocument* document = skViewChild::ViewDocument()) {
            document->SetLineDrawingSwitch(!document->GetLineDrawingSwitch());
            m_view->ApplyDrawStyle(false);
            m_view->Redraw();
        }
    });
    MapCommand(33129, [this] { ToggleCeiling(); });
    MapUpdate(33129, [this](CCmdUI* ui) {
        const IViewPointDocument* document = skViewChild::ViewDocument();
        ui->Enable(!m_playThread);
        ui->SetCheck(!m_playThread && document && document->IsCeilingShown());
    });
    MapUpdate(33288, [this](CCmdUI* ui) {
        const IViewPointDocument* document = skViewChild::ViewDocument();
        ui->Enable(!m_playThread);
        ui->SetCheck(!m_playThread && document && document->GetOutlineSwitch());
    });
    MapUpdate(33307, [](CCmdUI* ui) {
        const IViewPointDocument* document = skViewChild::ViewDocument();
        ui->Enable(document != nullptr);
        ui->SetCheck(document && document->GetLineDrawingSwitch());
    });
    MapCommand(33205, [this] { StartViewAround(); });
    MapCommand(33259, [this] {
        // The command is a toggle while a track play runs: choosing it again stops the play.
        // Another kind of play is ended by KillThread below and replaced.
        if (m_playThread && m_playThread->Kind() == skWalkPlay::TrackPlay) {
            StopPlay();
            return;
        }
        ResetViewCombo();
        // The mode must be stored before the next line changes it, or the play's own mode would be
        // remembered as the one before it.
        m_savedNavigationMode = m_view->NavigationMode();
        SetNavigationMode(skViewChild::NavTrackPlay);
        ShowProgress(0, 0);
        KillThread();
        // Stopping a look-around frees the palette: it rests while this play runs.
        if (m_colorPalette)
            m_colorPalette->EnableControls(false);
        skPlayRequest request;
        StartThread(request);
    });
    MapCommand(33260, [this] { StopPlay(); });
    for (const unsigned id : {33261u, 33262u})
        MapCommand(id, [this, id] {
            KillThread();
            ResetViewCombo();
            // The two commands show one end of the track, 0 for the start and 100 for the end. The
            // position is set in the member and on the walk bar before the single-frame play
            // starts.
            m_playPosition = id == 33261 ? 0 : 100;
            if (m_walkBar)
                m_walkBar->SetPlayPosition(m_playPosition);
            skPlayRequest request;
            request.kind = skWalkPlay::SingleFrame;
            StartThread(request);
            m_rememberedPlayKind = 0;
        });
    // The group is enabled only when no walk-through is active and CanPlay finds a track to play.
    // 33263 shares this rule but gets no check mark, since no navigation mode belongs to it.
    for (const unsigned id : {33259u, 33260u, 33261u, 33262u, 33263u})
        MapUpdate(id, [this, id](CCmdUI* ui) {
            ui->Enable(!IsWalkThroughActive() && CanPlay());
            if (id != 33263)
                ui->SetCheck(checkedCommand(m_view->NavigationMode()) == id);
        });
    MapUpdate(33205, [this](CCmdUI* ui) {
        ui->Enable(true);
        ui->SetCheck(checkedCommand(m_view->NavigationMode()) == 33205);
    });
    MapUpdate(33289, [this](CCmdUI* ui) { ui->Enable(!m_playThread && !IsWalkThroughActive() && CanPlay()); });
    MapCommand(33347, [this] {
        if (IsWalkThroughActive())
            return;
        m_walkThrough->Begin(m_view);
        m_view->SetCursorForMode();
        // A timer left from before is stopped first, because its number would be overwritten by
        // the new one and it could then no longer be killed through this member.
        if (m_walkThroughTimer)
            killTimer(m_walkThroughTimer);
        m_walkThroughTimer = startTimer(1);
    });
    MapUpdate(33347, [this](CCmdUI* ui) { ui->Enable(!m_playThread && !IsWalkThroughActive()); });
    MapCommand(33350, [this] { EndWalkThrough(); });
    MapUpdate(33350, [this](CCmdUI* ui) { ui->Enable(IsWalkThroughActive()); });
    MapCommand(33034, [this] { OnSelectViewPoint(); });
    MapCommand(40021, [this] { OnSelectViewPoint(); });
    for (const unsigned id : {33034u, 40021u})
        MapUpdate(id, [](CCmdUI* ui) { ui->Enable(skViewChild::ViewDocument() != nullptr); });
    // The track list's own commands are the walk bar's; here they are greyed without tracks.
    for (const unsigned id : {33039u, 33040u})
        MapUpdate(id, [](CCmdUI* ui) {
            const skTrackIDArray* ids = ITrackDocument::OpenTrackIDs();
            ui->Enable(ids && !ids->IDs.empty());
        });
    // Undo and redo are the document's; here they wait for a running play. The document's rule
    // reads its selection state, which an edit made in this window has not brought up to date.
    for (const unsigned id : {57643u, 57644u})
        MapUpdate(id, [this](CCmdUI* ui) {
            if (m_playThread) {
                ui->Enable(false);
                return;
            }
            // The selection state is refreshed before the routing goes on, so that the document's
            // own rule decides on current data. If the open document is of another type, this step
            // is skipped and routing continues.
            if (auto* document = dynamic_cast<CCorbelDoc*>(ModelServices::Document()))
                document->UpdateSelectionState();
            ui->ContinueRouting();
        });
    MapCommand(40067, [this] { ToggleWalkBar(); });
    MapUpdate(40067, [this](CCmdUI* ui) {
        ui->Enable(!m_playThread);
        // In full screen the mark shows the bar's state remembered from before, as the bar's
        // present visibility does not tell what the user had chosen.
        ui->SetCheck(m_walkBar && (m_fullScreen ? m_walkBarBeforeFullScreen : !m_walkBar->isHidden()));
    });
    MapCommand(32863, [this] { close(); });
    MapCommand(40034, [this] { KillThread(); });
    MapCommand(32882, [] {});
    // The context menu's closing item: choosing it closed the menu.
    MapCommand(32911, [] {});
    MapPictureCommands();
    MapPrintCommand();
    MapDialogCommands();
    MapEngineCheckCommands();
    MapSceneFileCommands();
}

void skViewFrame::UpdateModeChecks()
{
    // In a mode without an entry in kModeChecks, such as a play that is not listed there, this is
    // 0 and the loop clears all the marks it reaches.
    const unsigned checked = checkedCommand(m_view->NavigationMode());
    if (QMenuBar* bar = menuBar())
        for (QAction* top : bar->actions())
            if (QMenu* menu = top->menu())
                for (QAction* item : menu->actions())
                    for (const auto& [mode, command] : kModeChecks)
                        if (platform::ui::commandOf(item) == command) {
                            item->setCheckable(true);
                            item->setChecked(command == checked);
                        }
}

// Flips the ceiling switch of the view-point document, then refreshes the views and bars so that
// they read the new value. Without such a document nothing changes.
void skViewFrame::ToggleCeiling()
{
    IViewPointDocument* document = skViewChild::ViewDocument();
    if (!document)
        return;
    if (document->IsCeilingShown()) {
        // The ceilings go: so does the ceiling layer as the layer being edited.
        IModelDocument* model = ModelServices::Document();
        IPartFileHost* host = ModelServices::PartFileHost();
        // Only when the ceiling layer is the current one is the floor layer chosen instead, and
        // the tab follows only if the host accepted the change.
        if (model && host && model->GetCurrentLayer() == kCeilingLayer && host->SetCurrentLayer(kFloorLayer, false))
            host->SelectLayerTab(kFloorLayer);
        document->SetCeilingShown(false);
    } else {
        document->SetCeilingShown(true);
    }
    if (IModelDocument* model = ModelServices::Document())
        model->RefreshViews();
    DocumentHost::Views().RefreshBars(false);
    m_view->setFocus();
}

// Changing the mode through this method rather than on the view directly keeps the menu's check
// marks in step with it.
void skViewFrame::SetNavigationMode(int mode)
{
    m_view->SetNavMode(mode);
    UpdateModeChecks();
}

void skViewFrame::ShowContextMenu(const QPoint& globalPoint)
{
    // A plug-in may keep the menu from showing (event 57, answer preset to show).
    if (ICustomEventSink* sink = m_app ? m_app->GetCustomizer() : nullptr) {
        tagCUSTOMEVENT record;
        record.Window = std::uint64_t(m_view->winId());
        // The answer starts as 1, so a sink that leaves the record alone lets the menu appear; one
        // that sets it to 0 suppresses the menu.
        record.Result = 1;
        sink->RaiseEvent(record, 57);
        if (!record.Result)
            return;
    }
    // The chosen command runs once, here, after the menu has gone.
    QMenu* menu = platform::ui::loadContextMenu(870, 0, this, m_route);
    if (!menu)
        return;
    const unsigned chosen = platform::ui::trackPopupMenu(menu, globalPoint);
    // The menu is deleted before the command runs, since a command may open a dialog or even close
    // this window. A result of 0 means that nothing was chosen.
    delete menu;
    if (chosen != 0 && chosen != 32911)
        ExecuteCommand(chosen);
}

// --- view points -----------------------------------------------------------------------------

void skViewFrame::FillViewPointCombo(int selection)
{
    if (!m_toolBar)
        return;
    // Entry 0 is the prompt, so each later position is one higher than the index behind it.
    QStringList entries{platform::ui::LoadString(kChooseViewPoint)};
    int count = 0;
    if (IViewPointDocument* document = skViewChild::ViewDocument()) {
        for (const auto& viewPoint : document->GetViewPoints())
            entries << viewPoint->Name;
        count = document->GetViewPoints().GetSize();
    }
    // Edition 3 does not offer the interior view, which is the last preset.
    const bool edition3 = m_app && m_app->GetEditionType() == 3;
    for (int i = 0; i < int(std::size(kPresets)) - (edition3 ? 1 : 0); ++i)
        entries << platform::ui::LoadString(kPresets[i].text);
    m_toolBar->FillViewCombo(entries);
    // The argument counts from the first view point: -1 selects the prompt, 0 the first view
    // point, and the view-point count the first preset. Any other value makes no selection here.
    if (selection >= -1 && selection < count + int(std::size(kPresets)))
        m_toolBar->SelectViewCombo(selection + 1);
}

// Pairs each remaining preset's text with its row number in kPresets. The numbers have gaps, 0 and
// then 5 onward, so callers must use the stored number and not the position in the result.
std::vector<std::pair<int, QString>> skViewFrame::SceneFilePresets() const
{
    // The views from the four sides stay out.
    static constexpr int kSideViews[] = {1, 2, 3, 4};
    const bool edition3 = m_app && m_app->GetEditionType() == 3;
    std::vector<std::pair<int, QString>> presets;
    for (int i = 0; i < int(std::size(kPresets)) - (edition3 ? 1 : 0); ++i)
        if (std::find(std::begin(kSideViews), std::end(kSideViews), i) == std::end(kSideViews))
            presets.emplace_back(i, platform::ui::LoadString(kPresets[i].text));
    return presets;
}

void skViewFrame::ResetViewCombo()
{
    if (m_toolBar)
        m_toolBar->SelectViewCombo(0);
}

// Applies the entry now selected in the tool bar's list. A running play is stopped even when the
// prompt is selected and the camera stays where it is.
void skViewFrame::OnSelectViewPoint()
{
    KillThread();
    const int entry = m_toolBar ? m_toolBar->ViewComboSelection() : 0;
    if (entry <= 0)
        return;
    IViewPointDocument* document = skViewChild::ViewDocument();
    const int count = document ? document->GetViewPoints().GetSize() : 0;
    // Undoes the list's offsets. With 3 view points, entry 2 is view point 1, and entry 6 is
    // preset 6 - 1 - 3 = 2.
    if (entry - 1 < count)
        ApplyDocumentViewPoint(entry - 1);
    else
        ApplyPresetView(entry - 1 - count);
}

void skViewFrame::ApplyDocumentViewPoint(int index)
{
    IViewPointDocument* document = skViewChild::ViewDocument();
    // The index is checked against the document as it is now, so a position that is out of range
    // is ignored.
    if (!document || index < 0 || index >= document->GetViewPoints().GetSize())
        return;
    m_view->ApplyViewPointWithLights(document->GetViewPoints().GetAt(index));
    m_view->Redraw();
}

void skViewFrame::ApplyPresetView(int preset)
{
    if (preset < 0 || preset >= int(std::size(kPresets)))
        return;
    // The interior camera depends on the plan, so the document builds it. If it cannot, the view
    // keeps its present camera, though the play has been stopped.
    if (preset == kInteriorPreset) {
        KillThread();
        sk3DViewPoint camera;
        if (IViewPointDocument* document = skViewChild::ViewDocument(); document && document->MakeInteriorViewPoint(camera)) {
            m_view->ApplyViewPointWithLights(camera);
            m_view->Redraw();
        }
        return;
    }
    SetPresetView(kPresets[preset].elevation, kPresets[preset].azimuth);
}

// Aims the camera at the middle of the plan from the given direction and picks the distance at
// which the plan fits the window. The view angle is kept apart from the clamp below. Without a
// primitive list only the play is stopped.
void skViewFrame::SetPresetView(double elevation, double azimuth)
{
    KillThread();
    skPrimitiveList* list = skViewChild::DocumentList();
    if (!list)
        return;
    platform::engine3d::OrbitView orbit;
    m_view->Engine().EngineGetOrbit(orbit);
    skRect extent;
    // These half sizes serve an empty plan; its centre stays at 0, 0 if there is no document to
    // ask.
    double cx = 0, cy = 0, rx = 5000, ry = 3500;
    const IViewPointDocument* document = skViewChild::ViewDocument();
    if (list->GetExtent(extent, true) <= 0) {
        // An empty plan: the paper's drawing area.
        if (document)
            document->GetPaperCentre(cx, cy);
    } else {
        cx = (extent.x1 + extent.x2) / 2, cy = (extent.y1 + extent.y2) / 2;
        rx = std::max((extent.x2 - extent.x1) / 2, 0.0), ry = std::max((extent.y2 - extent.y1) / 2, 0.0);
        // A plan without width or depth, such as a single point, gets a half size of 1000, so the
        // camera does not end up almost on top of it.
        if (rx == 0)
            rx = 1000;
        if (ry == 0)
            ry = 1000;
    }
    // Leaves a margin of 500 on every side of the plan.
    rx += 500, ry += 500;
    orbit.target = {float(cx), float(cy), float(document ? document->GetRoomHeight() : 0.0)};
    const double w = std::max(1, m_view->width()), h = std::max(1, m_view->height());
    const double x = 2 * rx, y = 2 * ry;
    // Takes half the width the view has to cover. For a plan of 11000 by 8000 in an 800 by 600
    // window, 0.727 is below 0.75, so the width decides and half is 5500. In a 1000 by 500 window
    // the depth decides: 8000 / 0.5 / 2 = 8000.
    const double half = y / x < h / w ? x / 2 : (y / (h / w)) / 2;
    // Keeps the tangent below usable: an angle of 0 would divide by zero, and one near 180 would
    // put the camera right at the target.
    const double angle = std::clamp(double(orbit.viewAngle), 1.0, 170.0);
    orbit.elevation = float(elevation);
    orbit.azimuth = float(azimuth);
    orbit.viewAngle = float(angle);
    orbit.twist = 0;
    // Half the width over the tangent of half the angle: 5500 at 60 degrees gives 5500 / 0.577,
    // about 9526.
    orbit.distance = float(half / std::tan(angle / 2 * std::numbers::pi / 180));
    m_view->Engine().EngineSetOrbit(orbit);
    // The head light goes with the camera, so it is placed again after the orbit has changed.
    if (m_view->HeadLight())
        m_view->UpdateHeadLight();
    m_view->Redraw();
}

void skViewFrame::SetViewAngle(double angle)
{
    KillThread();
    platform::engine3d::CameraView camera;
    m_view->Engine().EngineGetCamera(camera);
    // Angle 0 asks for parallel projection, which is given the current angle and distance. Any
    // other angle switches back to perspective first and then changes only the camera's view
    // angle.
    if (std::abs(angle) < 1e-6) {
        m_view->SetParallelProjection(camera.viewAngle, camera.distance);
    } else {
        m_view->Engine().EngineSetProjection(false);
        camera.viewAngle = float(angle);
        m_view->Engine().EngineSetCamera(camera);
    }
    if (m_view->HeadLight())
        m_view->UpdateHeadLight();
    m_view->Redraw();
}

// Starts the look-around play at the present camera. The current mode is stored before it is
// replaced, for the same reason as in the track play.
void skViewFrame::StartViewAround()
{
    m_savedNavigationMode = m_view->NavigationMode();
    SetNavigationMode(skViewChild::NavLookAroundPlay);
    KillThread();
    ShowProgress(0, 0);
    skPlayRequest request;
    request.kind = skWalkPlay::LookAround;
    StartThread(request);
}

// --- tracks ----------------------------------------------------------------------------------

void skViewFrame::FillTrackCombo()
{
    if (!m_walkBar)
        return;
    skTrackIDArray* ids = ITrackDocument::OpenTrackIDs();
    // Tracks deleted since the last fill leave the ID list first, so that the entries match what
    // can be chosen.
    if (ids)
        ids->RemoveMissing();
    QStringList entries;
    int selected = 0;
    // With a single track there is nothing to choose, and the combo gets an empty list without
    // even the prompt.
    if (multipleTracks(m_app)) {
        entries << platform::ui::LoadString(kChooseTrack);
        const std::vector<skTrack*> tracks = listedTracks(ids);
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            entries << tracks[i]->GetName();
            // Position 0 is the prompt, so the track at index 2 is entry 3, the number SelectTrack
            // expects for it.
            if (ids && tracks[i]->m_id.GetValue() == ids->CurrentID)
                selected = int(i) + 1;
        }
    }
    m_walkBar->FillTrackCombo(entries, selected);
}

void skViewFrame::SelectTrackInCombo(const QString& name)
{
    if (m_walkBar)
        m_walkBar->SelectTrack(name);
}

// Takes the combo position: 0 clears the current track, and n makes the n-th listed track current
// and moves the camera to its first view point. A play and a walk-through are ended and the slider
// goes back to 0 in each case.
void skViewFrame::SelectTrack(int n)
{
    KillThread();
    EndWalkThrough();
    if (m_walkBar)
        m_walkBar->SetPlayPosition(0);
    skTrackIDArray* ids = ITrackDocument::OpenTrackIDs();
    if (!ids)
        return;
    if (n == 0) {
        ids->CurrentID = 0;
        return;
    }
    const std::vector<skTrack*> tracks = listedTracks(ids);
    if (n < 1 || n > int(tracks.size()))
        return;
    ids->CurrentID = tracks[std::size_t(n - 1)]->m_id.GetValue();
    // A track without view points still becomes the current one; only the camera stays where it
    // is.
    if (tracks[std::size_t(n - 1)]->ViewPoints.GetSize() > 0) {
        m_view->SetViewPoint(tracks[std::size_t(n - 1)]->ViewPoints.GetAt(0));
        m_view->Redraw();
    }
}

// Tells whether a track play could start. Although const, it removes missing tracks from the
// shared ID list, and the update rules call it, so this happens while menus are being updated.
bool skViewFrame::CanPlay() const
{
    skTrackIDArray* ids = ITrackDocument::OpenTrackIDs();
    if (ids)
        ids->RemoveMissing();
    if (!ids || ids->IDs.empty())
        return false;
    // A current track is required only where several tracks can be chosen from; otherwise one
    // listed track is enough.
    return ids->CurrentID != 0 || !multipleTracks(m_app);
}
