// The running program's link between the document, the plan view and the main frame: what the
// view and its modes ask of the program (settings, bars, status, posted commands) and the
// document's requests that concern the view, the current mode and the frame's state.
#pragma once

#include "document/DocumentHost.h"
#include "planview/PlanViewHost.h"

class CCorbelView;
class CMainFrame;
class IMainFrameApplication;
class PlanModes;
class View3DWindow;
class skViewFrame;

class PlanLink : public IPlanViewHost, public IDocumentViews
{
public:
    PlanLink(IMainFrameApplication& app, CMainFrame& frame, CCorbelView& view, PlanModes& modes,
             View3DWindow* window3D);

    // --- shared by both sides ---
    void UpdateStatusBar() override;
    int GetEditionType() const override;
    void RaiseEvent(tagCUSTOMEVENT& record, int eventNumber) override;
    void SetStatusText(const QString& text) override;
    bool IsOwnWindowActive() const override;

    // --- IPlanViewHost ---
    bool HasApplication() const override { return true; }
    bool GetContinuousInput() const override;
    int GetHandleSize() const override;
    bool HasMainFrame() const override { return true; }
    void UpdateAllBars(bool reload) override;
    void ResetPaletteButtons() override;
    void ShowLayerInFrame(int layer, int tabIndex) override;
    void ShowViewPointIn3D(int index) override;
    void LookAroundIn3D(const sk3DViewPoint& camera) override;
    bool GetViewDirPrompt() const override;
    void SetViewDirPrompt(bool on) override;
    bool GetFrameSizeRect() const override;
    void SetFrameSizeRect(bool bySize) override;
    TrackInputSettings GetTrackSettings() const override;
    void SetTrackPlayNow(bool on) override;
    void TrackAdded(const QString& name, bool play) override;
    void PostCommand(unsigned id) override;
    platform::ui::CommandRoute* GetCommandRoute() override;
    QString GetContentsSearchText() const override;
    void AddContentsSearchKeyword(const QString& keyword) override;
    QWidget* GetMainWindow() const override;
    void UpdateScrollBarsAndViews() override;
    double GetCursorKeyMoveSpan() const override;
    bool GetNotPutDoorToFixedWall() const override;
    bool GetArcVariantDialog() const override;
    bool DownloadToExtractFolder(const QString& url) override;
    int CopyToExtractFolder(const QStringList& files) override;
    QString FileExtractedParts(DropClassifier::PartArrival arrival) override;

    // --- IDocumentViews: the view, the modes and the frame ---
    bool GetFirstViewTransform(ViewTransform& view) const override;
    void SetFirstViewTransform(const ViewTransform& view) override;
    void InvalidateModelRect(const skRect& rect, bool feedback) override;
    void DrawSelectionMarks() override;
    void RedrawViews() override;
    void ZoomToPaper() override;
    void FitDrawingArea(double width, double height, double left, double bottom) override;
    void RefreshBars(bool full) override;
    void SetPlainMode() override;
    void SetSelectMode() override;
    void InputSettingsChanged(IModelDocument& document, bool redraw) override;
    void ForgetPickedObject() override;
    bool Is3DWindowBusy() const override;
    bool IsAssistStepRunning() const override;
    bool HasInputInProgress() const override;
    bool TakeBackInput() override;
    int GetPaletteMode() const override;
    void SelectSnapComboEntry(int index) override;

private:
    // The 3D window restored and raised with its view-point list refilled, or created; null without one.
    skViewFrame* Bring3DWindowUp();

    IMainFrameApplication& m_app;
    CMainFrame& m_frame;
    CCorbelView& m_view;
    PlanModes& m_modes;
    View3DWindow* m_3DWindow;
};
