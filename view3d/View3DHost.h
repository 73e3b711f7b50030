// What the 3D window needs of the application: the settings it reads and writes, the program
// folder, the edition, the plug-ins' events and the daily log (IView3DHost, which the main
// frame's application interface extends); and what the main frame asks of the 3D window
// (IFrame3DWindow, answered by View3DWindow, which also answers the document's 3D pass).
#pragma once

#include "document/DocumentHost.h"
#include "uikit/FrameChildWindow.h"

#include <QSize>
#include <QString>

#include <cstdint>

class ICustomEventSink;
class QWidget;
class sk3DViewPointArray;

// The settings of the 3D window; the application's settings (AppSettings) hold them with the rest.
struct View3DSettings
{
    // 3DWin
    int show3D = 0;
    int x3D = 100, y3D = 100, cx3D = 950, cy3D = 713;
    int showWalkThroughBar = 1;
    int showColorPalette3D = 0; // the colour palette opens with the window
    int saveImageMinimum3D = 0; // the picture save offers no size and writes the smallest

    // Dir: the folder of the picture files last saved (the plan's and the 3D window's), and
    // of the last scene file.
    QString dirImage;
    QString dirM3D;

    // Color (0x00BBGGRR)
    int backType3D = 1;
    std::uint32_t colorBack3D = 0xFF8080;
    QString backPicture3D;

    // Parameter
    int rotateWireFrame3D = 1;
    float ambientBoost = 0.0f;
    float diffuseBoost = 0.0f;

    // TrackSettings
    int trackMultiple = 0;

    // Prompt: the hint before the wall and part pick shows while WallDisplay is non-zero.
    int promptWallDisplay = 1;

    // Others: the long side of the last 3D picture saved.
    int image3DSize = 2000;

    // Environment: the 3D graphics options.
    int graphicLibrary = 0, shadowMapResolutionLv = 0;
};

// Moves a window rectangle into the work area (an x or y of kUnsetPlace leaves its axis alone).
constexpr int kUnsetPlace = -2147483648;
void Fit3DWindowToWorkArea(int& x, int& y, int& cx, int& cy, const QSize& workArea);

class IView3DHost
{
public:
    virtual ~IView3DHost() = default;

    virtual View3DSettings& GetSettings() = 0;
    virtual QString GetProgramFolder() const = 0;
    virtual int GetEditionType() const { return 0; }
    virtual ICustomEventSink* GetCustomizer() const { return nullptr; }
    virtual void WriteLog(const QString& line) { (void)line; }
    // The wait dialog "３Ｄウィンドウを起動しています" while a visible 3D window starts (unless
    // another wait dialog is up), and its end.
    virtual void ShowStartUpWait(QWidget* frame, bool visible) { (void)frame, (void)visible; }
    virtual void EndStartUpWait() {}
    // A page of the help folder in the help page dialog (nothing when the host has none).
    virtual void ShowHelpPage(const QString& page, QWidget* parent) { (void)page, (void)parent; }
    // The view-point name dialog of the plan's command, starting at `name`, checked against the
    // existing view points; false when cancelled or when the host has none.
    virtual bool AskViewPointName(const sk3DViewPointArray& existing, QString& name, QWidget* parent)
    {
        (void)existing, (void)name, (void)parent;
        return false;
    }
    // A command for the main window, run after the current one has returned (the main window's
    // command may close the 3D window that passed it on).
    virtual void PostMainWindowCommand(unsigned id) { (void)id; }
};

// The 3D window frame; it also answers the document's 3D pass.
class IFrame3DWindow : public IFrameChildWindow, public IDocument3DWindow
{
public:
    // Creates and shows the 3D window (no preset rectangle).
    virtual void Create3DWindow() = 0;

    // The scene saved in the 3D window's own format (the 3D window's save command); without an
    // open window one is opened for the save and closed again.
    virtual void SaveSceneFile() {}
};

