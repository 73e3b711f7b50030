// The main window: the tool bars, the status bar, the eighteen palettes, the layer tab bar and
// the menus around the plan view. It decides which palette is on screen for the current layer
// and assist step, routes commands (view, document, frame, application) and brings its bars in
// line with the document after every change.
#pragma once

#include "app/mainframe/FramePalettes.h"
#include "app/mainframe/MainFrameServices.h"
#include "app/mainframe/OnlineUpdate.h"
#include "app/mainframe/WorkerLink.h"

#include "palettes/PaletteHost.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/CommandRoute.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <memory>
#include <vector>

class CDialog;
class CDlgDXFLayerPalette;
class CDialogBar;
class CToolBar;
class IdleBarUpdate;
class WizardLink;
class QMenuBar;
class skLayerTab;
class skPaletteBase;
class skStatusBar;
class skToolBar;
class skToolBarEdit;
class skThumbnailPalette;

class CMainFrame : public QMainWindow, public CCmdTarget, public IPaletteHost
{
    Q_OBJECT
public:
    // The string of the program\'s title.
    static constexpr unsigned kAppTitleString = 57344;

    static constexpr unsigned kMainMenu = 131;
    static constexpr unsigned kInputPaletteBarTemplate = 1645;
    static constexpr unsigned kInputPaletteBarId = 193;
    static constexpr unsigned kDropDownToolBar = 284;
    // The edit tool bar's button that drops the alignment bar down (its string's tip titles the bar).
    static constexpr unsigned kDropDownToolBarCommand = 40005;
    static constexpr int kPaletteWidth = 249;
    static constexpr int kUpdateCheckTimerMs = 15000;

    explicit CMainFrame(IMainFrameApplication& app);
    ~CMainFrame() override;

    // The window creation: DoCreate, with its failure shown in a message box. -1 fails the start.
    int OnCreate();
    // 0, -1 (a bar or palette could not be made) or -2 (a tool bar could not be built).
    int DoCreate();

    void ChangeLayer(int layer, bool force);
    // Starts a wizard program (kinds 0, 1, 2: the partition, desk and chair, and cabinet
    // wizards of the program folder's Wizard/; any other kind: `program`); the frame stays
    // disabled until it ends.
    void LaunchWizard(int kind, const QString& program, const QString& argument);
    // The kind of the wizard whose program has that name ("Partwell", "Optara", "Carvelle"); -1
    // for any other name.
    static int WizardKind(const QString& name);
    // A wizard's answer: (2053, 1) and (2053, 0) show the favourites of the parts and the
    // partition layers.
    // Any other answer raises customizer event 102 with its data; lParam 10 shows the current
    // step palette's favourites.
    void OnWizardMessage(int wParam, int lParam, const QByteArray& data = {});
    WizardLink& GetWizardLink();
    void SetAssistStep(int step);
    void ArrangePalettes();
    skPaletteBase* GetActiveStepPalette() const;
    void FillLayerTabs();
    void SaveWindowPlacement();
    void TrimMenus();
    void AdjustToolsMenu();

    // Bars and status.
    void UpdateStatusBar() override;
    void UpdateAllBars(bool reload);
    void RedrawPaletteButtons();
    void ResetPaletteButtons();
    // The command update step of every bar; it runs by itself when the program waits after input
    // or a command (IdleBarUpdate).
    void UpdateBarCommands();
    // The title bar: the open layout's file name (or "無題") and the application's name.
    void UpdateFrameTitle();

    // Seams filled by their owners.
    void SetDocumentServices(IFrameDocumentServices* services) { m_documentServices = services; }
    IFrameDocumentServices* GetDocumentServices() const { return m_documentServices; }
    // The print preview's state (the file commands are off while it shows). Entering hides the
    // bars, palettes, layer tabs and menus and refuses closing the window; leaving brings them
    // back as they were.
    bool IsInPrintPreview() const { return m_printPreview; }
    void OnSetPreviewMode(bool entering);
    void Set3DWindow(IFrame3DWindow* window) { m_viewFrame = window; }
    IFrame3DWindow* Get3DWindow() const { return m_viewFrame; }
    void SetTableWindow(IFrameChildWindow* window) { m_tableWindow = window; }
    // The DXF layer palette's view command: a shown palette hides, a hidden one is filled from
    // the layout and shown.
    void ToggleDxfLayerPalette();

    // State.
    int GetPaletteKind() const { return m_paletteKind; }
    int GetCurrentLayer() const { return m_currentLayer; }
    int GetAssistStep() const { return m_assistStep; }
    skPaletteBase* GetPalette(PaletteId id) const;
    skStatusBar* GetStatusBar() const { return m_statusBar; }
    skToolBar* GetToolBar() const { return m_toolBar.get(); }
    skToolBarEdit* GetToolBarEdit() const { return m_toolBarEdit.get(); }
    CToolBar* GetDropDownToolBar() const { return m_dropDownToolBar; }
    CDialogBar* GetInputPaletteBar() const { return m_inputPaletteBar; }
    skLayerTab* GetLayerTab() const { return m_layerTab; }
    CDlgDXFLayerPalette* GetDxfLayerPalette() const { return m_dxfLayerPalette.get(); }
    QMenuBar* GetMainMenu() const { return m_menuBar; }
    platform::ui::CommandRoute& GetRoute() { return m_route; }
    // Where ArrangePalettes last put a palette (x, top offset, width, height).
    QRect GetPalettePlacement() const { return m_palettePlacement; }
    int m_underlayAdjusting = 0;
    // The worker threads' link to the frame: their signals arrive here on the UI thread.
    FrameWorkerLink& GetWorkerLink() { return m_workerLink; }
    int GetUpdateCheckResult() const { return m_updateCheckResult; }
    bool IsUpdaterBusy() const { return m_onlineUpdate.IsBusy(); }
    // Timer 1: once the automatic check has its result, the timer stops; a result of exactly 1
    // (updates available) runs the updater.
    void OnUpdateTimer();

    // --- IPaletteHost ---
    QString GetProgramFolder() const override;
    int GetEditionType() const override;
    PaletteSettings GetPaletteSettings() const override;
    ICustomEventSink* GetCustomizer() const override;
    QStringList GetContentsSearchKeywordHistory() const override;
    void WriteLog(const QString& line) override;
    int GetLayerCount() const override;
    LayerTabRow GetLayerRow(int index) const override;
    QString GetLayerName(int layer) const override;
    bool HasDocument() const override;
    bool IsLayerDisplayed(int layer) const override;
    void ToggleLayerDisplay(int layer) override;
    void SetSnapMode(int mode) override;
    void SendCommand(unsigned id) override;
    void PostCommand(unsigned id) override;
    void FocusMainWindow() override;

protected:
    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The close box does nothing while the print preview shows.
    bool RefuseCloseInPreview(QCloseEvent* event);
    // The frame takes no input while a wizard runs, but a window manager's close button still
    // reaches it: quitting then would kill the wizard and lose the part being built.
    bool RefuseCloseDuringWizard(QCloseEvent* event);

public:
    // After the parts folders changed on the disk: the ten thumbnail palettes of the parts
    // categories read their folder trees again and show the first folder's thumbnails.
    // Every thumbnail palette but `except` reads its folders again.
    void RefreshThumbnailPalettes(skThumbnailPalette* except = nullptr);

private:
    bool CreatePalettes();
    // Builds the folder trees and sets every palette up from them (once, at the creation).
    void SetUpPalettes();
    void CreateLayerTab();
    void RenameExitItem();
    void RaiseEvent(struct tagCUSTOMEVENT& record, int eventNumber) const;
    QString PaletteTitle(const PaletteSpec& spec) const;
    void ShowPalette(PaletteId id, bool show);
    bool IsPaletteVisible(PaletteId id) const;
    void MapManualCommands();
    void MapViewCommands();
    // The drop-down tool bar floated below the edit tool bar's pop-up button (40005).
    void ShowDropDownToolBar();
    void OnWizardFinished();
    void MapWizardCommands();
    void OnUpdateCheckFinished(int result);
    void MapUpdateCommands();
    void MapPaletteCommands();

    IMainFrameApplication& m_app;
    platform::ui::CommandRoute m_route;
    skStatusBar* m_statusBar = nullptr;
    std::unique_ptr<skToolBar> m_toolBar;
    std::unique_ptr<skToolBarEdit> m_toolBarEdit;
    CToolBar* m_dropDownToolBar = nullptr;
    int m_paletteKind = 3;
    int m_currentLayer = 5;
    int m_assistStep = 0;
    std::array<skPaletteBase*, size_t(PaletteId::Count)> m_palettes{};
    skLayerTab* m_layerTab = nullptr;
    CDialogBar* m_inputPaletteBar = nullptr;
    std::unique_ptr<CDlgDXFLayerPalette> m_dxfLayerPalette;
    QMenuBar* m_menuBar = nullptr;
    WizardLink* m_wizardLink = nullptr;
    int m_updateCheckResult = -1;
    int m_updateTimer = 0;
    QRect m_palettePlacement;
    IFrameDocumentServices* m_documentServices = nullptr;
    IFrame3DWindow* m_viewFrame = nullptr;
    IFrameChildWindow* m_tableWindow = nullptr;
    // The application's own commands (About, options, New, Open, continuous input) when the
    // application gives no command map of its own.
    CCmdTarget m_appCommands;
    IdleBarUpdate* m_idleBarUpdate = nullptr;
    FrameWorkerLink m_workerLink;
    OnlineUpdate m_onlineUpdate; // after the link: its workers end before the link goes
    bool m_printPreview = false;
    QByteArray m_layoutBeforePreview;
    std::vector<QPointer<QWidget>> m_hiddenForPreview;
    // The application's name in the title bar, after the open layout's name.
    QString m_appTitle;
};
