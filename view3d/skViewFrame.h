// The 3D window: a top-level window owned by the main window with the 3D tool bar, the 3D
// view and the walk-through bar, menu 176 and its commands. It starts and stops the walk-play
// worker (StartThread/KillThread) and shows its progress, and hooks the walk-through mode
// into its timer.
#pragma once

#include "platform/engine3d/IEngine3D.h"
#include "platform/print/Printer.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/CommandRoute.h"
#include "view3d/skViewChild.h"
#include "view3d/skViewThread.h"

#include <QMainWindow>

#include <memory>
#include <mutex>

class CDlgWalkThroughBar;
class CWalkThrough;
class IView3DHost;
class skToolBar3D;
class skViewLightDialog;
class CDlgObjectTree;
class CDlg3DColor;
class QMenu;
struct Print3DSettings;

// What StartThread is asked for.
struct skPlayRequest
{
    int kind = 19;
    int framesPerSecond = 60;
    int recording = 0;
    QString aviPath;
    int frameWidth = 0, frameHeight = 0;
    int outputWidth = 0, outputHeight = 0;
    std::uint8_t paletteWasVisible = 0;
    std::uint8_t lightWindowWasOpen = 0;
    double startTime = 0.0, endTime = -1.0;
};

// What full-screen display is asked for: the monitor (an index into the screens; -1 the
// frame's own), side-by-side stereo with its parallax (-1..1) and depth (-2..2), and whether the
// current track plays at once.
struct skFullScreenSettings
{
    int monitor = -1;
    bool stereo = false;
    int parallax = 0;
    int convergence = 0;
    bool play = false;

    // The last settings the user chose (registry, section Others).
    static skFullScreenSettings Stored();
};

class skViewFrame : public QMainWindow, public CCmdTarget
{
    Q_OBJECT
public:
    // The engine is the view's (null: the OpenGL engine); tests pass the recording engine and
    // an offscreen surface.
    explicit skViewFrame(IView3DHost* app, std::unique_ptr<platform::engine3d::IEngine3D> engine = nullptr,
                         skViewChild::Surface surface = skViewChild::Surface::Window);
    ~skViewFrame() override;

    // Creates the window at the rectangle (null: the saved one), shown when asked, owned by
    // the parent; builds bars and view and starts the engine.
    bool Create3DWindow(const QRect* rect, QWidget* parent, bool visible);

    skViewChild* View() const { return m_view; }
    IView3DHost* App() const { return m_app; }
    skToolBar3D* ToolBar() const { return m_toolBar; }
    CDlgWalkThroughBar* WalkBar() const { return m_walkBar; }
    platform::ui::CommandRoute& Route() { return m_route; }
    // Runs a command of the frame's menus and bars as the menu would.
    bool ExecuteCommand(unsigned id);
    // ファイル > 3Dハースワイズ形式で保存.
    static constexpr unsigned kSaveSceneCommand = 32859;

    // --- plays (see skViewFramePlay.cpp) ---
    void StartThread(const skPlayRequest& request);
    void KillThread();
    void StopPlay();
    bool HasPlayThread() const { return m_playThread != nullptr; }
    skViewThread* PlayThread() const { return m_playThread.get(); }
    bool IsRecording() const { return m_recording; }
    QString StatusText() const { return m_statusText; }
    int PlayPosition() const { return m_playPosition; }
    // The AVI compression choice, asked on this thread before a recording starts.
    using CodecChoice = std::function<bool(int& codec, int& quality)>;
    void SetCodecChoice(CodecChoice choice) { m_codecChoice = std::move(choice); }

    // --- the view's questions ---
    bool IsWalkThroughActive() const;
    void WalkButtonDown(const QPoint& point);
    void WalkMouseMove(const QPoint& point);
    void WalkButtonUp();
    // --- full screen (see skViewFrameFullScreen.cpp) ---
    void EnterFullScreen(const skFullScreenSettings& settings);
    void LeaveFullScreen();
    bool IsFullScreen() const { return m_fullScreen; }
    bool IsStereoFullScreen() const { return m_stereoFullScreen; }
    bool IsColorPaletteVisible() const;
    // Shows a hidden walk bar, hides a shown one unless a play runs (the setting follows).
    void ToggleWalkBar();

    // --- view points and tracks (see skViewFrameCommands.cpp) ---
    void FillViewPointCombo(int selection);
    void ResetViewCombo();
    void ApplyDocumentViewPoint(int index);
    void ApplyPresetView(int preset);
    void SetPresetView(double elevation, double azimuth);
    void SetNavigationMode(int mode);
    void SetViewAngle(double angle);
    void StartViewAround();
    void FillTrackCombo();
    void SelectTrackInCombo(const QString& name);
    void SelectTrack(int n);
    bool CanPlay() const;
    void OnSelectViewPoint();

    // Records the current track (or a look-around) into the file at the rate and picture size
    // (the movie command after its dialog).
    void StartMovieOutput(const QString& path, int framesPerSecond, int width, int height, double startTime = 0.0,
                          double endTime = -1.0);

    // --- pictures (see skViewFrameImage.cpp) ---
    // The view rendered at the target size and written to the path: "<clipboard>" puts it on the
    // clipboard, a JPEG extension writes a JPEG, any other a 24-bit bitmap. The view keeps its
    // own drawing binding. False when the picture cannot be rendered or written.
    bool SaveImage(const QString& path, int targetWidth, int targetHeight);
    // The picture whose long side is `size` pixels for a view of width x height, as a bitmap or
    // a JPEG; the frame and its owner are disabled meanwhile. On failure message 38243 and false.
    bool SaveBitmapImage(const QString& path, int size, int width, int height);
    bool SaveJpegImage(const QString& path, int width, int height, int size);
    // The size of such a picture.
    static QSize PictureSize(int size, int width, int height);
    // A bitmap "<folder>/現在の視点.bmp" of the current camera for the presentation board (750
    // pixels high for a wide view, else 1000 wide); the number written.
    int SaveViewPointImages(const QString& folder);
    static QSize ViewPointPictureSize(int width, int height);
    // The picture save command (33079): the file and size asked, the picture written, the
    // outcome told.
    void OnSaveImage();

    // --- the print (see skViewFramePrint.cpp) ---
    // The print of the view on one page (32860): the setup asked, the picture rendered to fit the
    // margins at the chosen resolution and printed with the title, a progress window whose
    // Cancel ends the job.
    void OnPrint();
    // The same with the document's 3D print settings (the dialog's choices are stored back) and
    // the job's name.
    void PrintView(Print3DSettings& print, const QString& title);
    // The frame's own printer: the paper code, its size in millimetres and whether it stands.
    int GetPaperSize(double& width, double& height, int& portrait) const;
    // The document's 3D paper on the frame's printer (a custom size kept in tenths of a mm).
    void SetPrinterPaper(int portrait, int code, double width, double height);
    const platform::print::PrinterSettings& PrinterSettings() const { return m_printer; }

    // --- the scene file (see skViewFrameSceneFile.cpp) ---
    // What SaveM3D answers when nothing was written by choice: the dialog was cancelled, or the
    // plug-in's render settings did not go on. Any other answer is the engine's (kOk: written).
    static constexpr int kSaveDeclined = -1;
    // Writes the engine's scene as an .m3d file at the path (empty: one asked in a file dialog),
    // with the document's view points (and the preset views when asked) as cameras and its
    // tracks as walk paths; rendering raises the plug-in's render events around the write.
    int SaveM3D(const QString& path, bool rendering, bool withPresets);
    // Camera entry `index` of a camera list (1, or a walk path's handle) with its name.
    void SetCameraEntry(platform::engine3d::Handle list, int index, const platform::engine3d::CameraView& camera,
                        const QString& name);
    // 33434 and 40147: the scene handed to a plug-in's renderer, or to Quillet.
    void OnRenderingService();
    void OnViewOnline();
    // The path "handoff-XXXXXX/<name>.m3d" in a new folder of the program's private temporary
    // folder; empty when there is none.
    static QString HandOffScenePath(const QString& name);
    // Whether the last rendering hand-off's worker still runs.
    static bool IsRenderWorkerRunning();
    // The preset views a scene file carries, by their preset index and combo name.
    std::vector<std::pair<int, QString>> SceneFilePresets() const;
    // The document's title without the layout extension (empty without a document).
    static QString DocumentTitleStem();

    // --- dialogs (see skViewFrameDialogs.cpp) ---
    // The open light settings window (null when closed).
    skViewLightDialog* LightWindow() const { return m_lightWindow.get(); }
    // Hands the light window's settings to the view and closes it.
    void CloseLightDialog();
    // The view's diagnostic menu (865) at a global point, and its object tree window (33309).
    void ShowDiagnosticMenu(const QPoint& globalPoint);
    CDlgObjectTree* ObjectTree() const { return m_objectTree.get(); }
    // The colour palette (40066): shown when hidden, hidden when shown; null until first shown.
    void ToggleColorPalette();
    // null until first shown.
    CDlg3DColor* ColorPalette() const { return m_colorPalette.get(); }

    // The engine check dialog (40023): the engine's grid, unit, clipping planes, base and shading
    // method shown and, after OK, taken back but for the planes.
    void RunEngineCheck();
    // The model file loaded alone into a new scene (40145); a file that is no model is reported
    // and leaves the scene as it was. False when nothing was loaded.
    bool LoadModelFileAlone(const QString& path);

    // The progress text of message 0x8100.
    void ShowProgress(std::uint32_t elapsed, std::uint32_t total);

signals:
    // The walker mark on the plan view at a model point; erased.
    void walkerMoved(double x, double y);
    void walkerErased();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The client area below the menu bar changed size: the bars and the view are laid out.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Keeps the window above the others or lets it go, without remaking it.
    void KeepOnTop(bool onTop);
    void MapCommands();
    void MapPictureCommands();
    void MapPrintCommand();
    void MapSceneFileCommands();
    class SceneFileState;
    void WriteSceneCameras(bool withPresets);
    void WriteWalkPaths(SceneFileState& state);
    void MapDialogCommands();
    void MapEngineCheckCommands();
    void OpenLightWindow();
    void UpdateModeChecks();
    // 天井レイヤ表示: shows or hides the ceilings (leaving the ceiling layer when they go).
    void ToggleCeiling();
    void Layout();
    void OnPlayEnded();
    // While a play or the walk-through runs, the menu opens with a line that says why its
    // commands are greyed.
    void ExplainPlayInMenu(QMenu& menu);
    void EndWalkThrough();
    void ReportRecordingEnd(const skViewThread::Outcome& outcome);
    void ShowContextMenu(const QPoint& globalPoint);
    bool SaveSizedImage(const QString& path, int size, int width, int height, bool jpeg);
    bool RenderAndWrite(const QString& path, int targetWidth, int targetHeight, bool jpeg, QString* error = nullptr);
    friend class skViewFrameTestAccess;

    IView3DHost* m_app = nullptr;
    platform::ui::CommandRoute m_route;
    skViewChild* m_view = nullptr;
    skToolBar3D* m_toolBar = nullptr;
    CDlgWalkThroughBar* m_walkBar = nullptr;
    std::unique_ptr<CWalkThrough> m_walkThrough;
    std::unique_ptr<skViewThread> m_playThread;
    std::mutex m_lock;
    CodecChoice m_codecChoice;
    int m_playPosition = 0;
    int m_rememberedPlayKind = 0;
    bool m_recording = false;
    QString m_aviPath;
    QSize m_sizeBeforeRecording;
    int m_walkThroughTimer = 0;
    int m_barTimer = 0;
    int m_savedNavigationMode = -1;
    bool m_fullScreen = false;
    bool m_stereoFullScreen = false;
    QRect m_rectBeforeFullScreen;
    bool m_walkBarBeforeFullScreen = false;
    bool m_walkBarShown = true;
    QString m_statusText;
    std::unique_ptr<skViewLightDialog> m_lightWindow;
    std::unique_ptr<CDlgObjectTree> m_objectTree;
    std::unique_ptr<CDlg3DColor> m_colorPalette;
    // A4 landscape until the window takes the document's 3D paper.
    platform::print::PrinterSettings m_printer;
};
