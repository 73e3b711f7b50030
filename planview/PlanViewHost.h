// What the plan view and the modes need of the main program: the application's
// settings (continuous input, handle size), the main frame's bar and status
// refreshes, customizer events, posted commands and the document's redraw and
// scroll-bar update. The application installs its host at start-up; without
// one the view works alone (no frame, no plug-ins, no commands).
#pragma once

#include "planview/commands/DropClassifier.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace platform::ui {
class CommandRoute;
}

class sk3DViewPoint;
struct tagCUSTOMEVENT;

// What the track input takes from the application's `TrackSettings`.
struct TrackInputSettings
{
    int multiple = 0;  // several tracks a layout, each with its name
    int playNow = 0;   // the last choice of "play at once"
    QString dialogTitle;
    QString nameLabel;
};

class IPlanViewHost
{
public:
    virtual ~IPlanViewHost() = default;

    // Whether an application object exists (the continuous-input switch is its setting).
    virtual bool HasApplication() const { return false; }
    // The setting `ContinuousInput`.
    virtual bool GetContinuousInput() const { return false; }
    // The application's edition type (2 takes the select mode's second context menu).
    virtual int GetEditionType() const { return 0; }
    // The setting `HandleSize` in pixels.
    virtual int GetHandleSize() const { return 3; }
    // The main frame: whether it exists, its status bar, every bar (flag 0), and its palette's
    // tool buttons redrawn and reset when a mode ends.
    virtual bool HasMainFrame() const { return false; }
    virtual void UpdateStatusBar() {}
    virtual void UpdateAllBars(bool reload) { (void)reload; }
    virtual void ResetPaletteButtons() {}
    // The frame turns its palettes to a layer made current from the plan, its layer tab to the
    // tab at that bar position, and redraws the input palette bar's tools.
    virtual void ShowLayerInFrame(int layer, int tabIndex) { (void)layer, (void)tabIndex; }
    // Brings the 3D window up (creating it when closed), refills its view-point list and sets its
    // camera to the document's view point at `index`.
    virtual void ShowViewPointIn3D(int index) { (void)index; }
    // Brings the 3D window up the same way with no view point chosen, sets its camera to the
    // given one and starts looking around from there.
    virtual void LookAroundIn3D(const sk3DViewPoint& camera) { (void)camera; }
    // The setting `Prompt\ViewDir`: the two-point view modes explain themselves before they start.
    virtual bool GetViewDirPrompt() const { return false; }
    virtual void SetViewDirPrompt(bool on) { (void)on; }
    // The setting `FrameSizeRect`: the frame rectangle is asked by its size (else by margins).
    virtual bool GetFrameSizeRect() const { return true; }
    virtual void SetFrameSizeRect(bool bySize) { (void)bySize; }
    // The settings of `TrackSettings`, and the play-at-once choice kept there.
    virtual TrackInputSettings GetTrackSettings() const { return {}; }
    virtual void SetTrackPlayNow(bool on) { (void)on; }
    // A track was added to the layout: the 3D window's track list is refilled; with play, the 3D
    // window comes up (created when closed) with its walk bar and plays the named track.
    virtual void TrackAdded(const QString& name, bool play) { (void)name, (void)play; }
    // A customizer event; nothing without a plug-in.
    virtual void RaiseEvent(tagCUSTOMEVENT& record, int eventNumber) { (void)record, (void)eventNumber; }
    // Posts a command to the command route (zoom by the wheel, the measuring modes).
    virtual void PostCommand(unsigned id) { (void)id; }
    // The main frame's command route, whose update rules decide the context menu's items; null
    // without a frame.
    virtual platform::ui::CommandRoute* GetCommandRoute() { return nullptr; }
    // The document after a pan or scroll: scroll bars and every view redrawn.
    virtual void UpdateScrollBarsAndViews() {}
    // A text in the status bar's first pane until the next refresh (progress of long edits).
    virtual void SetStatusText(const QString& text) { (void)text; }
    // The setting `CursorKeyMoveSpan` (mm): the step of the cursor-key moves.
    virtual double GetCursorKeyMoveSpan() const { return 100.0; }
    // The setting `NotPutDoorToFixedWall`: doors are not put into locked walls.
    // The arc input's dialog that also offers a full circle and a vertex count.
    virtual bool GetArcVariantDialog() const { return false; }
    virtual bool GetNotPutDoorToFixedWall() const { return false; }
    // The edit tool bar's search-box text (empty without that bar), and a keyword put at the head
    // of the application's contents search history.
    virtual QString GetContentsSearchText() const { return {}; }
    virtual void AddContentsSearchKeyword(const QString& keyword) { (void)keyword; }
    // The main window, parent of the document's dialogs (none in headless runs).
    virtual QWidget* GetMainWindow() const { return nullptr; }

    // --- parts dropped from other programs ---
    // Downloads a part link into the application's extraction folder (archives unpacked), the
    // progress shown; true when a part file arrived there.
    virtual bool DownloadToExtractFolder(const QString& url) { (void)url; return false; }
    // Copies the dropped part model files into the extraction folder; how many were copied.
    virtual int CopyToExtractFolder(const QStringList& files) { (void)files; return 0; }
    // Files the parts of the extraction folder, which came in the given way, into the palette
    // that takes them (the layer switched where the part calls for it, with its message once per
    // run); the part file to place, empty when nothing is to be placed.
    virtual QString FileExtractedParts(DropClassifier::PartArrival arrival) { (void)arrival; return {}; }
};

namespace PlanViewHost {

// The installed host; one that does nothing when none is installed.
IPlanViewHost& Get();
void Set(IPlanViewHost* host);

} // namespace PlanViewHost
