/*
 * One object stands between the document and plan view on one side and the frame, the settings,
 * the input modes and the 3D window on the other. Simple requests are forwarded or read straight
 * from the settings; the rest combine several of these parts, such as bringing up the 3D window
 * before moving its camera or taking back input through the view's key handling. It keeps no state
 * of its own beyond the links given at construction. Bars and the 3D window may be absent, so they
 * are tested at each use.
 */
#include "app/program/PlanLink.h"
#include "palettes/PaletteServices.h"

#include "app/mainframe/CMainFrame.h"
#include "app/mainframe/MainFrameServices.h"
#include "app/mainframe/skStatusBar.h"
#include "app/services/TextServices.h"
#include "app/settings/AppSettings.h"
#include "platform/ui/DialogBar.h"
#include "palettes/skLayerTab.h"
#include "palettes/skToolBar.h"
#include "palettes/skToolBarEdit.h"
#include "planview/CCorbelView.h"
#include "planview/PlanModes.h"
#include "planview/VirtualKeys.h"
#include "planview/modes/skDoorInputMode.h"
#include "planview/modes/skInputModeBase.h"
#include "planview/commands/SheetCommands.h"
#include "planview/commands/ZoomCommands.h"
#include "view3d/CDlgWalkThroughBar.h"
#include "view3d/View3DWindow.h"
#include "view3d/skViewChild.h"
#include "view3d/skViewFrame.h"

#include <cmath>

namespace {

// TrackAdded queues this command for the 3D frame.
constexpr unsigned kPlayCommand = 33259;

} // namespace

// Everything is borrowed: the referenced objects must outlive the link. Only window3D may be null.
PlanLink::PlanLink(IMainFrameApplication& app, CMainFrame& frame, CCorbelView& view, PlanModes& modes,
                   View3DWindow* window3D)
    : m_app(app), m_frame(frame), m_view(view), m_modes(modes), m_3DWindow(window3D)
{
}

void PlanLink::UpdateStatusBar() { m_frame.UpdateStatusBar(); }

int PlanLink::GetEditionType() const { return m_app.GetEditionType(); }

void PlanLink::RaiseEvent(tagCUSTOMEVENT& record, int eventNumber)
{
    // The application raises the events of the document and the view alike.
    DocumentHost::Get().RaiseEvent(record, eventNumber);
}

// On/off settings are stored as integers. Any value but 0 reads as on, and the setters write 1 or
// 0.
bool PlanLink::GetContinuousInput() const { return m_app.GetSettings().continuousInput != 0; }

int PlanLink::GetHandleSize() const { return m_app.GetSettings().handleSize; }

void PlanLink::UpdateAllBars(bool reload) { m_frame.UpdateAllBars(reload); }

// The text stays empty when the frame has no edit tool bar.
QString PlanLink::GetContentsSearchText() const
{
    QString text;
    if (const skToolBarEdit* edit = m_frame.GetToolBarEdit())
        edit->GetSearchText(&text);
    return text;
}

void PlanLink::AddContentsSearchKeyword(const QString& keyword)
{
    AddSearchKeywordHistory(m_app.GetSettings().contentsSearchKeywordHistory, keyword);
}

QWidget* PlanLink::GetMainWindow() const { return &m_frame; }

void PlanLink::ResetPaletteButtons() { m_frame.ResetPaletteButtons(); }

// The layer goes by its number and the tab by its position, so the caller supplies both. The input
// palette is repainted last, after the layer has changed.
void PlanLink::ShowLayerInFrame(int layer, int tabIndex)
{
    m_frame.ChangeLayer(layer, false);
    if (skLayerTab* tab = m_frame.GetLayerTab())
        tab->SelectTab(tabIndex);
    if (QWidget* bar = m_frame.GetInputPaletteBar())
        bar->update();
}

skViewFrame* PlanLink::Bring3DWindowUp()
{
    if (!m_3DWindow)
        return nullptr;
    // An existing window is restored and its list refilled; otherwise a new one is created.
    if (m_3DWindow->IsWindow()) {
        if (skViewFrame* frame3D = m_3DWindow->Frame()) {
            frame3D->showNormal();
            frame3D->raise();
            frame3D->FillViewPointCombo(-1);
        }
    } else {
        // The main window takes no input while the 3D window comes up, and takes it again
        // however the creation ends.
        struct Disabled
        {
            QWidget& window;
            explicit Disabled(QWidget& w) : window(w) { window.setEnabled(false); }
            ~Disabled() { window.setEnabled(true); }
        } disabled(m_frame);
        m_3DWindow->Create3DWindow();
    }
    // The frame is fetched again because the branch above may have just created it. It can still
    // be null, so callers test the result.
    return m_3DWindow->Frame();
}

void PlanLink::LookAroundIn3D(const sk3DViewPoint& camera)
{
    if (skViewFrame* frame3D = Bring3DWindowUp(); frame3D && frame3D->View()) {
        // The camera is set first, so that looking around starts from the given point.
        frame3D->View()->SetViewPoint(camera);
        frame3D->StartViewAround();
    }
}

bool PlanLink::GetViewDirPrompt() const { return m_app.GetSettings().promptViewDir != 0; }

void PlanLink::SetViewDirPrompt(bool on) { m_app.GetSettings().promptViewDir = on ? 1 : 0; }

bool PlanLink::GetFrameSizeRect() const { return m_app.GetSettings().frameSizeRect != 0; }

void PlanLink::SetFrameSizeRect(bool bySize) { m_app.GetSettings().frameSizeRect = bySize ? 1 : 0; }

TrackInputSettings PlanLink::GetTrackSettings() const
{
    const AppSettings& settings = m_app.GetSettings();
    // The values fill TrackInputSettings by position, so their order must follow the order of its
    // members.
    return {settings.trackMultiple, settings.trackPlayNow, settings.trackDialogTitle, settings.trackName};
}

void PlanLink::SetTrackPlayNow(bool on) { m_app.GetSettings().trackPlayNow = on ? 1 : 0; }

void PlanLink::TrackAdded(const QString& name, bool play)
{
    // An open 3D window lists the new track even when it is not to be played. A closed one is not
    // opened for that alone.
    if (m_3DWindow && m_3DWindow->IsWindow())
        if (skViewFrame* frame3D = m_3DWindow->Frame())
            frame3D->FillTrackCombo();
    if (!play)
        return;
    skViewFrame* frame3D = Bring3DWindowUp();
    if (!frame3D)
        return;
    // The call is a toggle: made while the bar is visible it would hide it.
    if (frame3D->WalkBar() && !frame3D->WalkBar()->isVisible())
        frame3D->ToggleWalkBar();
    // The track is selected before the play command is queued. That command runs later from the
    // event loop with the frame as its context object, so Qt drops it if the frame is destroyed
    // first.
    frame3D->SelectTrackInCombo(name);
    // The play starts once the window has shown itself.
    QMetaObject::invokeMethod(frame3D, [frame3D] { frame3D->ExecuteCommand(kPlayCommand); }, Qt::QueuedConnection);
}

void PlanLink::ShowViewPointIn3D(int index)
{
    if (skViewFrame* frame3D = Bring3DWindowUp()) {
        // The list is refilled with this index before the view point itself is applied.
        frame3D->FillViewPointCombo(index);
        frame3D->ApplyDocumentViewPoint(index);
    }
}

void PlanLink::PostCommand(unsigned id) { m_frame.PostCommand(id); }

platform::ui::CommandRoute* PlanLink::GetCommandRoute() { return &m_frame.GetRoute(); }

void PlanLink::UpdateScrollBarsAndViews()
{
    m_view.UpdateScrollBars();
    m_view.RedrawPlan();
}

void PlanLink::SetStatusText(const QString& text)
{
    if (skStatusBar* status = m_frame.GetStatusBar())
        status->SetPaneText(0, text);
}

double PlanLink::GetCursorKeyMoveSpan() const { return m_app.GetSettings().cursorKeyMoveSpan; }

bool PlanLink::IsOwnWindowActive() const
{
    // Only the 3D window is asked about here; without one, or with it closed, the answer is false.
    const skViewFrame* frame3D = m_3DWindow && m_3DWindow->IsWindow() ? m_3DWindow->Frame() : nullptr;
    return frame3D && frame3D->isActiveWindow();
}

bool PlanLink::GetNotPutDoorToFixedWall() const { return m_app.GetSettings().notPutDoorToFixedWall != 0; }

bool PlanLink::GetArcVariantDialog() const { return m_app.GetSettings().arcVariantDialog != 0; }

bool PlanLink::GetFirstViewTransform(ViewTransform& view) const
{
    // The view is held by reference, so there is always a transform to hand out.
    view = m_view.Transform();
    return true;
}

void PlanLink::SetFirstViewTransform(const ViewTransform& view)
{
    // A layout saved without a plan view (or damaged there) carries no view to show: the plan
    // shows the whole layout, as after an opening from the command line.
    const bool usable = std::isfinite(view.originX) && std::isfinite(view.originY) && std::isfinite(view.scale) &&
                        view.scale > 0.0;
    // A scale of 0, a negative scale, or a NaN or infinite value in any of the three fields ends
    // up here. Nothing of the passed transform is then stored.
    if (!usable) {
        if (CCorbelDoc* document = m_app.GetDocument())
            ZoomCommands::ZoomAll({*document, m_modes, &m_view});
        return;
    }
    // The cast assigns just the ViewTransform members; anything a derived transform type adds
    // keeps its value. The scroll bars and the plan are refreshed afterwards, so they work from
    // the new transform.
    static_cast<ViewTransform&>(m_view.Transform()) = view;
    m_view.UpdateScrollBars();
    m_view.RedrawPlan();
}

void PlanLink::ZoomToPaper()
{
    // Does nothing while the view has no document.
    if (CCorbelDoc* document = m_view.GetDocument())
        ZoomCommands::ZoomToPaper({*document, m_modes, &m_view});
}

void PlanLink::FitDrawingArea(double width, double height, double left, double bottom)
{
    if (CCorbelDoc* document = m_view.GetDocument())
        SheetCommands::FitDrawingArea(*document, false, width, height, left, bottom);
}

void PlanLink::InvalidateModelRect(const skRect& rect, bool feedback) { m_view.InvalidateModelRect(rect, feedback); }

void PlanLink::DrawSelectionMarks() { m_view.DrawSelectionMarks(); }

void PlanLink::RedrawViews() { m_view.RedrawPlan(); }

// The document side's name for the same frame update that UpdateAllBars makes for the view side.
void PlanLink::RefreshBars(bool full) { m_frame.UpdateAllBars(full); }

void PlanLink::SetPlainMode() { m_modes.SetPlainMode(); }

void PlanLink::SetSelectMode() { m_modes.SetSelectMode(); }

void PlanLink::InputSettingsChanged(IModelDocument& document, bool redraw)
{
    skMode* mode = m_modes.Current();
    if (!mode)
        return;
    // The mode hears of the change in either case; only the redraw of its feedback depends on the
    // flag.
    mode->OnInputSettingsChanged(&document, redraw ? 1 : 0);
    if (redraw)
        m_view.RedrawFeedback();
}

// Only a current mode of class skSelectMode is replaced. Another mode keeps running with whatever
// has been entered in it.
void PlanLink::ForgetPickedObject()
{
    // A fresh select mode holds no object of the history a save is about to purge.
    if (skMode* mode = m_modes.Current(); mode && IsModeOfClass(*mode, "skSelectMode"))
        m_modes.SetSelectMode();
}

bool PlanLink::Is3DWindowBusy() const
{
    // A walk-through play holds the scene (the lighting dialog, the other busy state, is not modeless here).
    const skViewFrame* frame3D = m_3DWindow && m_3DWindow->IsWindow() ? m_3DWindow->Frame() : nullptr;
    // A closed or missing 3D window counts as not busy.
    return frame3D && frame3D->HasPlayThread();
}

bool PlanLink::IsAssistStepRunning() const { return m_frame.GetAssistStep() != 0; }

bool PlanLink::HasInputInProgress() const
{
    // For a mode derived from skInputModeBase the entered points alone decide, and the door test
    // is not reached. With no current mode both casts give null and the result is false.
    const skMode* mode = m_modes.Current();
    if (const auto* input = dynamic_cast<const skInputModeBase*>(mode))
        return input->HasEnteredPoints();
    // A fitting sitting in its wall while its direction is chosen.
    const auto* door = dynamic_cast<const skDoorInputMode*>(mode);
    return door && door->GetState() == skDoorInputMode::ChoosingDirection;
}

bool PlanLink::TakeBackInput()
{
    if (!HasInputInProgress())
        return false;
    // Points go back as Backspace takes them; a mode that takes no single point back drops its
    // input as Esc does (the fitting waiting for its direction ends its mode).
    auto* input = dynamic_cast<skInputModeBase*>(m_modes.Current());
    // The count before the key shows whether Backspace had any effect. With 3 points, a drop to 2
    // is enough; if 3 remain, Escape follows.
    const int before = input ? input->InputFigure().GetPointCount() : 0;
    if (input)
        m_view.OnKeyDown(VK_BACK, 1, 0, false);
    // The mode is compared before its figure is read, because Backspace may have ended the mode
    // and left the input pointer stale. The order of the two tests must stay. If the mode has
    // changed, no Escape is sent to its successor.
    if (!input || (m_modes.Current() == input && input->InputFigure().GetPointCount() == before))
        m_view.OnKeyDown(VK_ESCAPE, 1, 0, false);
    m_view.RedrawFeedback();
    return true;
}

int PlanLink::GetPaletteMode() const { return m_frame.GetPaletteKind(); }

// A negative combo index marks a tool bar that does not carry the selector. If neither bar has it,
// the call has no effect.
void PlanLink::SelectSnapComboEntry(int index)
{
    // The snap selector sits on the edit tool bar, or on the main tool bar without one.
    if (skToolBarEdit* edit = m_frame.GetToolBarEdit(); edit && edit->GetSnapComboIndex() >= 0)
        edit->SetComboSelection(edit->GetSnapComboIndex(), index);
    else if (skToolBar* main = m_frame.GetToolBar(); main && main->GetSnapComboIndex() >= 0)
        main->SetComboSelection(main->GetSnapComboIndex(), index);
}

// This call and the two after it pass on to the palette services. Files must reach the extraction
// folder, by download or by copy, before FileExtractedParts is called to file them.
bool PlanLink::DownloadToExtractFolder(const QString& url)
{
    return PaletteServices::Get().DownloadToExtractFolder(url);
}

int PlanLink::CopyToExtractFolder(const QStringList& files)
{
    return PaletteServices::Get().CopyToExtractFolder(files);
}

// The arrival value tells the palette services how the parts came in; FramePartDrop, for one,
// passes FrameFileDrop.
QString PlanLink::FileExtractedParts(DropClassifier::PartArrival arrival)
{
    return PaletteServices::Get().FileExtractedParts(arrival);
}
