#pragma once
// The update step of one command: before a menu opens and when bars refresh, the handler of the
// command's number enables, checks, radio-checks or renames the item through this object.

#include <QString>

class QAction;
class QWidget;

namespace platform::ui {
class CommandRoute;
}

class CCmdUI {
public:
    virtual ~CCmdUI() = default;

    virtual void Enable(bool on = true);
    virtual void SetCheck(int check = 1);  // 0 clear, 1 checked, 2 indeterminate
    virtual void SetRadio(bool on = true);
    virtual void SetText(const QString& text);
    // The handler leaves the item to the next target of the route.
    void ContinueRouting() { m_bContinueRouting = true; }

    // Runs the update step along `route`. With `disableIfNoHandler`, an item that no target of the
    // route can run is disabled; an item with a handler but no update step is enabled.
    void DoUpdate(platform::ui::CommandRoute& route, bool disableIfNoHandler);

    unsigned m_nID = 0;
    unsigned m_nIndex = 0;           // position of the item in its menu or bar
    QAction* m_pAction = nullptr;    // the menu item or bar button being updated, or null
    QWidget* m_pOther = nullptr;     // the control being updated (dialog bars), or null
    bool m_bEnableChanged = false;   // Enable was called
    bool m_bContinueRouting = false;
};
