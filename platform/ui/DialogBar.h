#pragma once
// A palette or bar: a child template hosted in a dock widget of the main window. Its buttons send
// their numbers along the frame's command route (after the bar's own map), and the bar's update
// pass enables and checks them through the same route.

#include "platform/ui/Dialog.h"

class QDockWidget;
class QMainWindow;

namespace platform::ui {
class CommandRoute;
}

class CDialogBar : public CDialog {
    Q_OBJECT
public:
    CDialogBar();

    // Builds template nIDTemplate and docks it at `area` of the frame; nID names the bar (its dock
    // widget's object name is "bar<nID>"). False when the template is missing or broken.
    bool Create(QMainWindow* pParentWnd, unsigned nIDTemplate, Qt::DockWidgetArea area, unsigned nID,
                platform::ui::CommandRoute* route);
    QDockWidget* GetDockWidget() const { return m_dock; }
    unsigned GetBarId() const { return m_nBarId; }

    // Runs the update step of every button; with disableIfNoHandler a button that nothing handles
    // is disabled.
    void OnUpdateCmdUI(bool disableIfNoHandler);

protected:
    void OnNotify(unsigned nID, platform::ui::Notify code) override;

private:
    QDockWidget* m_dock = nullptr;
    unsigned m_nBarId = 0;
    platform::ui::CommandRoute* m_route = nullptr;
};
