#pragma once
// Menu items and bar buttons as actions that carry their command number, and the update step run
// over a row of them.

#include <QList>

class QAction;
class QWidget;

namespace platform::ui {

class CommandRoute;

// The command number of an item or button; 0 for submenus, separators and other actions.
unsigned commandOf(const QAction* action);
void setCommandOf(QAction* action, unsigned id);
// The first action with `id` in a menu, menu bar or tool bar, searching submenus; null when
// there is none.
QAction* findCommand(const QWidget* widget, unsigned id);

// Runs the update step of every action with a command number; each one's index is its position
// in `actions`. With disableIfNoHandler an action that nothing on the route handles is disabled.
void updateActions(const QList<QAction*>& actions, CommandRoute& route, bool disableIfNoHandler);

}  // namespace platform::ui
