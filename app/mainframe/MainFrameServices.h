// What the main frame reaches through small interfaces: the application object (settings, layer
// table, folders, customizer host, the open document, its command map), the plan view side (the
// current mode's status texts, the document's selection state), the 3D window frame and the
// table window, and the palettes that later subsystems build. Each is installed by its owner;
// without one the frame works on what it has.
#pragma once

#include "app/settings/AppSettings.h"
#include "planview/FrameDocumentServices.h"
#include "view3d/View3DHost.h"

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

// The application object as the main frame sees it (implemented by CCorbelApp); the 3D window
// sees it as its host.
class IMainFrameApplication : public IView3DHost
{
public:
    virtual ~IMainFrameApplication() = default;

    AppSettings& GetSettings() override = 0;
    virtual const LayerDefinitions& GetLayers() const = 0;
    // The class library's application name (the frame's title) and the product name.
    virtual QString GetAppName() const = 0;
    virtual QString GetProductName() const { return GetAppName(); }
    // The single open document, or null.
    virtual CCorbelDoc* GetDocument() const = 0;
    // The application's and the active view's command maps (last and first on the route), or null.
    virtual CCmdTarget* GetAppCommandTarget() { return nullptr; }
    virtual CCmdTarget* GetActiveViewTarget() { return nullptr; }
    virtual QString GetSplashBitmapPath() const { return {}; }
    // Started to work without a user: commands that would ask write what they would offer.
    virtual bool IsUnattended() const { return false; }
    virtual void SaveSettings() {}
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
    // Asks the document to save its changes, runs the open dialog titled `title` (the frame's
    // "開く" when empty) from `startFolder` and opens the chosen file; answers the chosen file's
    // folder, empty when nothing was chosen.
    virtual QString OpenWithDialog(const QString& startFolder, const QString& title = {})
    {
        (void)startFolder, (void)title;
        return {};
    }
    // The recent-file items of the File menu from the first one's update step, and opening entry
    // `index` of the list.
    virtual void UpdateRecentFileMenu(CCmdUI* ui) { (void)ui; }
    virtual void OpenRecentFile(int index) { (void)index; }
};

