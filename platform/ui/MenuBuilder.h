#pragma once
// Menu bars and context menus built from menu resources. Every item carries its command number;
// the key text after the tab shows in the shortcut column; check marks and grayed items come from
// the resource, and the update step of the route runs before each menu opens.
//
// Column breaks: a menu item that starts a new column (MenuBreak) or a new column behind a
// dividing line (MenuBarBreak) has no column layout to go to in Qt. The menu keeps its one column
// and its order (column by column), and the item starts a new section instead: behind a separator
// line for MenuBarBreak, behind a blank gap for MenuBreak. Such section marks are no items: they
// carry no number and do not count in the items' positions. In a menu bar the entries simply wrap
// when the bar is too narrow, so a break there changes nothing.

#include "platform/resource/ResourceTypes.h"
#include "platform/ui/CommandAction.h"

#include <QPoint>

#include <memory>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace platform::ui {

class CommandRoute;

// The menu bar of a menu resource. With a route, items run their commands through it and each
// submenu runs the update step of its items before it opens.
QMenuBar* buildMenuBar(const resource::Menu& menu, QWidget* parent, CommandRoute* route = nullptr);
// A menu of the given entries (a submenu, or a context menu's entries).
QMenu* buildMenu(const std::vector<resource::MenuItem>& items, const QString& title, QWidget* parent,
                 CommandRoute* route = nullptr);
// The context menu at `position` of a menu resource; null when that entry is no submenu.
QMenu* buildPopupMenu(const resource::Menu& menu, int position, QWidget* parent, CommandRoute* route = nullptr);
// By number from the current resource module; null when the module has no such menu.
QMenuBar* loadMenuBar(resource::ResourceId id, QWidget* parent, CommandRoute* route = nullptr);
QMenu* loadPopupMenu(resource::ResourceId id, int position, QWidget* parent, CommandRoute* route = nullptr);

// A context menu by number whose items, and each submenu's, run the update step of the route
// when they open; choosing an item runs nothing (trackPopupMenu answers the chosen command, which
// the caller runs, usually after the menu has gone). Null when the module has no such menu.
QMenu* loadContextMenu(resource::ResourceId id, int position, QWidget* parent, CommandRoute& route);

// Takes a context menu from its parent widget, so that the caller alone owns it and the menu
// outlives a parent that goes while it is open. The menu stays a popup: QWidget::setParent alone
// would make it a plain window, which on X11 gets neither the pointer grab nor the keyboard and
// so takes no clicks or keys. Null for null.
std::unique_ptr<QMenu> detachMenu(QMenu* menu);

// Whether `action` is the mark of a column break rather than an item of the resource.
bool isColumnBreak(const QAction* action);

// Runs the update step on the items of `menu` (not of its submenus).
void updateMenu(QMenu* menu, CommandRoute& route);

// Shows a context menu at a screen position and returns the chosen command number (0 when the
// menu was dismissed). The command is not run; callers pass it to the route when they want it run.
unsigned trackPopupMenu(QMenu* menu, const QPoint& globalPos);

}  // namespace platform::ui
