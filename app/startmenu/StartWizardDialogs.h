// The start wizard's real dialogs: the start menu in its plain or news form and the pages, each
// shown modal over the main window with the values the driver hands in.
#pragma once

#include "app/startmenu/StartWizardDriver.h"

#include <functional>

class IStartMenuHost;
class QWidget;

class StartWizardDialogs : public IStartWizardUi
{
public:
    struct Actions
    {
        std::function<bool(bool sample)> openFile;
        std::function<void()> zoomAll;
        std::function<void(int layer)> showLayerTab;
        std::function<void()> redrawAssistPalette;
    };

    StartWizardDialogs(IStartMenuHost& host, QWidget* parent, Actions actions);

    int ShowMenu(bool plainMenu) override;
    int ShowShapePage(int& shape, int& orientation) override;
    int ShowSizePage(int shape, int orientation, std::array<double, 6>& sizes, int& inner) override;
    int ShowEnvironmentPage(double& ceilingHeight, double& gridWidth) override;
    int ShowConfirmPage() override;
    int ShowUnderlayNotice() override;
    bool OpenFile(bool sample) override;
    void ZoomAll() override;
    void ShowLayerTab(int layer) override;
    void RedrawAssistPalette() override;

private:
    IStartMenuHost& m_host;
    QWidget* m_parent;
    Actions m_actions;
};
