// What the main frame reaches through small interfaces: the application object (settings, layer
// table, folders, customizer host, the open document, its command map), the plan view side (the
// current mode's status texts, the document's selection state), the 3D window frame and the
// table window, and the palettes that later subsystems build. Each is installed by its owner;
// without one the frame works on what it has.
#pragma once

#include <QIcon>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class CCmdTarget;
class CCmdUI;
class CCorbelDoc;
class CDialog;
class ICustomEventSink;
class skPrimitive;
class IPaletteHost;
class LayerDefinitions;
class QObject;
class QWidget;
class skPaletteBase;
struct AppSettings;

// The application object as the main frame sees it (implemented by CCorbelApp).
class IMainFrameApplication
{
public:
    virtual ~IMainFrameApplication() = default;

    virtual AppSettings& GetSettings() = 0;
    virtual const LayerDefinitions& GetLayers() const = 0;
    virtual QString GetProgramFolder() const = 0;
    // The class library's application name (the frame's title) and the product name.
    virtual QString GetAppName() const = 0;
    virtual QString GetProductName() const { return GetAppName(); }
    virtual int GetEditionType() const { return 0; }
    virtual ICustomEventSink* GetCustomizer() const { return nullptr; }
    // The single open document, or null.
    virtual CCorbelDoc* GetDocument() const = 0;
    // The application's and the active view's command maps (last and first on the route), or null.
    virtual CCmdTarget* GetAppCommandTarget() { return nullptr; }
    virtual CCmdTarget* GetActiveViewTarget() { return nullptr; }
    virtual QString GetSplashBitmapPath() const { return {}; }
    virtual void SaveSettings() {}
    virtual void WriteLog(const QString& line) { (void)line; }
    // Rebuilds the parts folder tree of a palette layer (the palette family's tree).
    virtual void RebuildFolderTree(int layer) { (void)layer; }
    virtual QString GetPlugInTableTitle() const { return {}; }
    // HKLM <application key>\Updater CheckMode; 0 when missing.
    virtual int GetUpdateCheckMode() const;
    // Runs one of the updater programs and waits for it (on a worker thread): its exit code, or
    // nothing when it could not be started.
    virtual std::optional<int> RunUpdaterProgram(const QString& program, const QStringList& arguments,
                                                 const QString& folder);
    // Opens a file with the desktop's program for it; false when nothing could open it.
    virtual bool OpenExternalFile(const QString& path);

    // --- what the application's own commands use ---
    virtual bool IsContentEdition() const { return false; }
    virtual QString GetGraphicLibraryName() const { return {}; }
    virtual QIcon GetProductIcon() const { return {}; }
    // New: the class library's new document.
    virtual void OnFileNew() {}
    // Asks the document to save its changes, runs the open dialog from `startFolder` and opens the
    // chosen file; answers the chosen file's folder, empty when nothing was chosen.
    virtual QString OpenWithDialog(const QString& startFolder) { (void)startFolder; return {}; }
    // The recent-file items of the File menu from the first one's update step, and opening entry
    // `index` of the list.
    virtual void UpdateRecentFileMenu(CCmdUI* ui) { (void)ui; }
    virtual void OpenRecentFile(int index) { (void)index; }
};

// The plan view side: the current mode and the document's selection state.
class IFrameDocumentServices
{
public:
    virtual ~IFrameDocumentServices() = default;
    // The current mode's two status texts and the width of the second pane (preset 112); false
    // when there is no mode.
    virtual bool GetModeStatusTexts(QString& first, QString& second, int& width) = 0;
    virtual void UpdateSelectionState() {}
    // Toggles the display of a layer other than the current one.
    virtual void ToggleLayerDisplay(int layer) { (void)layer; }
    // Whether the current mode is the walk-through track input.
    virtual bool IsTrackModeCurrent() const { return false; }
};

// A window the frame stores the placement of (the 3D window frame, the table window).
class IFrameChildWindow
{
public:
    virtual ~IFrameChildWindow() = default;
    virtual bool IsWindow() const = 0;
    virtual bool IsMinimized() const = 0;
    virtual QRect GetWindowRect() const = 0;
};

// The 3D window frame.
class IFrame3DWindow : public IFrameChildWindow
{
public:
    // Creates and shows the 3D window (no preset rectangle).
    virtual void Create3DWindow() = 0;

    // The document's 3D pass on the open window (IDocumentHost forwards here; nothing without
    // the window): rebuild the changed objects, make the scene group current, build one
    // object (its handle set, -2 on failure), re-apply its display state, hide it (keep: its
    // state stays), then release the group and redraw.
    virtual bool RefreshAllObjects3D() { return false; }
    virtual void Begin3DPass() {}
    virtual void MakeObject3D(skPrimitive& object) { (void)object; }
    virtual void ApplyObjectState(skPrimitive& object) { (void)object; }
    virtual void HideObject3D(skPrimitive& object, bool keep) { (void)object, (void)keep; }
    virtual void End3DPass() {}
    virtual void Close3DWindow() {}
};
