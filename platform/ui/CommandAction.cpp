/*
 * Keeps a command number on each QAction as a dynamic property, finds actions by it through nested
 * menus and runs the update step over a row of them.
 */
#include "platform/ui/CommandAction.h"

#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandRoute.h"

#include <QAction>
#include <QMenu>

namespace platform::ui {

namespace {
const char* const kCommandProperty = "tessaroCommand";
}

unsigned commandOf(const QAction* action)
{
    // An action without the property gives an invalid QVariant, which reads as 0.
    return action ? action->property(kCommandProperty).toUInt() : 0;
}

void setCommandOf(QAction* action, unsigned id)
{
    action->setProperty(kCommandProperty, id);
}

QAction* findCommand(const QWidget* widget, unsigned id)
{
    // Number 0 would match the first separator or other action without a command.
    if (!widget || id == 0)
        return nullptr;
    for (QAction* action : widget->actions()) {
        if (commandOf(action) == id)
            return action;
        // Depth first: a submenu is searched before the action after it, and a null menu ends the
        // recursion.
        if (QAction* found = findCommand(action->menu(), id))
            return found;
    }
    return nullptr;
}

void updateActions(const QList<QAction*>& actions, CommandRoute& route, bool disableIfNoHandler)
{
    unsigned index = 0;
    for (QAction* action : actions) {
        if (const unsigned id = commandOf(action)) {
            CCmdUI ui;
            ui.m_nID = id;
            ui.m_nIndex = index;
            ui.m_pAction = action;
            ui.DoUpdate(route, disableIfNoHandler);
            // An item that an update rule enabled but that no target carries out would do nothing.
            if (disableIfNoHandler && action->isEnabled() && !route.hasHandler(id))
                ui.Enable(false);
        }
        ++index;
    }
}

}  // namespace platform::ui
