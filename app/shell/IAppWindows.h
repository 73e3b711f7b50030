// The windows that start-up brings up around the document: the splash window, the main frame
// with its plan view, and the start wizard. The program's window layer answers it; tests answer
// it with a recording double.
#pragma once

#include <QString>

#include <cstdint>

class CCmdTarget;
class CCorbelDoc;

class IAppWindows
{
public:
    virtual ~IAppWindows() = default;

    virtual void ShowSplash(const QString& bitmapPath) { (void)bitmapPath; }
    // The splash window may close now (it stays until its own time is up).
    virtual void ReleaseSplash() {}
    // Builds the main frame and the plan view of the document; false ends start-up.
    virtual bool CreateMainFrame(CCorbelDoc& document) = 0;
    // Shows the frame (maximised or in its stored placement), arranged for the current layer.
    virtual void ShowMainFrame(bool maximized, int currentLayer) = 0;
    // The layout of the command line was opened before the windows were made: the plan takes it
    // in the select mode, as it takes a layout opened into the running windows.
    virtual void BeginOpenedLayout() {}
    // The icons a plug-in handed over for the main window (null: keep the program's own): each the
    // address of a QIcon the plug-in keeps for as long as it is loaded.
    virtual void SetIcons(std::uint64_t large, std::uint64_t small) { (void)large, (void)small; }
    // The main window's handle as plug-ins receive it.
    virtual std::uint64_t MainWindowHandle() const { return 0; }
    // Asks whether to go on on a display of so few colours; false ends start-up.
    virtual bool ConfirmFewColours(int colours) { (void)colours; return true; }
    // Runs the start wizard of the new document: 0 when its start menu cannot be shown.
    virtual int RunStartWizard(CCorbelDoc& document) = 0;
    // The active view's command target (first on the command route), or null without a view.
    virtual CCmdTarget* ActiveViewTarget() const { return nullptr; }
    // Runs a command of the main frame after the current event (nothing without a frame).
    virtual void PostFrameCommand(unsigned id) { (void)id; }
};
