// Start-up's windows answered by the main frame: the splash, the frame built for the first
// document and shown arranged for its layer. The start wizard belongs to its own subsystem and is
// passed in.
#pragma once

#include "app/shell/IAppWindows.h"

#include <functional>
#include <memory>

class CMainFrame;
class IMainFrameApplication;
class SplashInput;

class MainFrameWindows : public IAppWindows
{
public:
    MainFrameWindows(IMainFrameApplication& app, std::function<int(CCorbelDoc&)> startWizard);
    ~MainFrameWindows() override;

    void ShowSplash(const QString& bitmapPath) override;
    void ReleaseSplash() override;
    bool CreateMainFrame(CCorbelDoc& document) override;
    void ShowMainFrame(bool maximized, int currentLayer) override;
    std::uint64_t MainWindowHandle() const override;
    void SetIcons(std::uint64_t large, std::uint64_t small) override;
    int RunStartWizard(CCorbelDoc& document) override;
    void PostFrameCommand(unsigned id) override;

    CMainFrame* Frame() const { return m_frame.get(); }

private:
    IMainFrameApplication& m_app;
    std::function<int(CCorbelDoc&)> m_startWizard;
    std::unique_ptr<SplashInput> m_splashInput;
    std::unique_ptr<CMainFrame> m_frame;
};
