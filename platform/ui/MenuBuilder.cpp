/*
 * Turns the entries of a menu resource into Qt menus. addItems and makeMenu call each other, one
 * round per submenu level, so nesting may go to any depth. The load functions find the resource in
 * the current source and hand it to the build functions. With a route, a chosen item executes its
 * command and a menu about to open runs updateMenu. loadContextMenu connects the update step
 * alone, which leaves running the command to the caller of trackPopupMenu.
 */
#include "platform/ui/MenuBuilder.h"

#include "platform/ui/CommandRoute.h"
#include "platform/ui/ResourceSource.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidgetAction>

namespace platform::ui {

namespace {

// Set by addColumnBreak and read by isColumnBreak. It is what tells the line of a MenuBarBreak
// from a separator that the resource itself contains.
const char* const kColumnBreakProperty = "tessaroColumnBreak";

void addItems(QWidget* menu, const std::vector<resource::MenuItem>& items, CommandRoute* route);

QMenu* makeMenu(const std::vector<resource::MenuItem>& items, const QString& title, QWidget* parent,
                CommandRoute* route)
{
    auto* menu = new QMenu(title, parent);
    addItems(menu, items, route);
    // The route is kept as a bare pointer, so it must live as long as the menu can open.
    if (route)
        QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, route] { updateMenu(menu, *route); });
    return menu;
}

// The section mark in place of a column break; nothing before the first item of a menu or in a
// menu bar.
void addColumnBreak(QWidget* menu, const resource::MenuItem& item)
{
    if (!qobject_cast<QMenu*>(menu) || menu->actions().isEmpty())
        return;
    QAction* mark = nullptr;
    // Tested first, so an item with both flags gets the line and not the gap.
    if (item.flags & resource::MenuBarBreak) {
        mark = new QAction(menu);
        mark->setSeparator(true);
    } else if (item.flags & resource::MenuBreak) {
        // The gap is an empty widget half a text line high. It is disabled so that it cannot be
        // chosen.
        auto* gap = new QWidgetAction(menu);
        auto* blank = new QWidget;
        blank->setFixedHeight(menu->fontMetrics().height() / 2);
        gap->setDefaultWidget(blank);
        gap->setEnabled(false);
        mark = gap;
    } else {
        return;
    }
    mark->setProperty(kColumnBreakProperty, true);
    menu->addAction(mark);
}

void addItems(QWidget* menu, const std::vector<resource::MenuItem>& items, CommandRoute* route)
{
    for (const resource::MenuItem& item : items) {
        // The mark goes in ahead of the item that carries the flag, whatever kind of item that is.
        addColumnBreak(menu, item);
        if (item.isSeparator()) {
            auto* separator = new QAction(menu);
            separator->setSeparator(true);
            menu->addAction(separator);
            continue;
        }
        if (item.isPopup()) {
            QMenu* sub = makeMenu(item.children, item.label(), menu, route);
            sub->setEnabled(!item.isDisabled());
            menu->addAction(sub->menuAction());
            continue;
        }
        // The tab and key text stay in the text: the menu shows them in its shortcut column.
        // The keys themselves are the accelerator table's.
        auto* action = new QAction(item.text, menu);
        setCommandOf(action, item.command);
        // Only an item checked in the resource is made checkable here; the others start as plain
        // entries.
        action->setCheckable(item.isChecked());
        action->setChecked(item.isChecked());
        action->setEnabled(!item.isDisabled());
        if (route) {
            // The number is copied because the item belongs to the caller's list, which may be
            // gone when the action triggers.
            const unsigned id = item.command;
            QObject::connect(action, &QAction::triggered, action, [route, id] { route->execute(id); });
        }
        menu->addAction(action);
    }
}

}  // namespace

bool isColumnBreak(const QAction* action)
{
    return action && action->property(kColumnBreakProperty).toBool();
}

QMenuBar* buildMenuBar(const resource::Menu& menu, QWidget* parent, CommandRoute* route)
{
    auto* bar = new QMenuBar(parent);
    addItems(bar, menu.items, route);
    return bar;
}

QMenu* buildMenu(const std::vector<resource::MenuItem>& items, const QString& title, QWidget* parent,
                 CommandRoute* route)
{
    return makeMenu(items, title, parent, route);
}

QMenu* buildPopupMenu(const resource::Menu& menu, int position, QWidget* parent, CommandRoute* route)
{
    // The negative test must precede the cast to size_t. Positions count separators too: in
    // submenu, separator, submenu, position 2 is the second submenu and position 1 gives null.
    if (position < 0 || size_t(position) >= menu.items.size() || !menu.items[size_t(position)].isPopup())
        return nullptr;
    const resource::MenuItem& popup = menu.items[size_t(position)];
    return makeMenu(popup.children, popup.label(), parent, route);
}

QMenuBar* loadMenuBar(resource::ResourceId id, QWidget* parent, CommandRoute* route)
{
    const ResourceSource* source = currentResourceSource();
    const resource::Menu* menu = source ? source->menu(id) : nullptr;
    return menu ? buildMenuBar(*menu, parent, route) : nullptr;
}

QMenu* loadPopupMenu(resource::ResourceId id, int position, QWidget* parent, CommandRoute* route)
{
    const ResourceSource* source = currentResourceSource();
    const resource::Menu* menu = source ? source->menu(id) : nullptr;
    return menu ? buildPopupMenu(*menu, position, parent, route) : nullptr;
}

QMenu* loadContextMenu(resource::ResourceId id, int position, QWidget* parent, CommandRoute& route)
{
    // Built without a route, so no item runs its command when triggered.
    QMenu* menu = loadPopupMenu(id, position, parent);
    if (!menu)
        return nullptr;
    // findChildren searches all levels but leaves out the menu itself, which is therefore added in
    // front.
    QList<QMenu*> menus = menu->findChildren<QMenu*>();
    menus.prepend(menu);
    for (QMenu* each : menus)
        QObject::connect(each, &QMenu::aboutToShow, each, [each, &route] { updateMenu(each, route); });
    return menu;
}

std::unique_ptr<QMenu> detachMenu(QMenu* menu)
{
    if (menu)
        menu->setParent(nullptr, menu->windowFlags());
    return std::unique_ptr<QMenu>(menu);
}

void updateMenu(QMenu* menu, CommandRoute& route)
{
    QList<QAction*> items = menu->actions();
    // Section marks are taken out before the update step sees the list: five actions with one mark
    // among them are passed on as four items.
    items.removeIf(isColumnBreak);
    route.prepareUpdate();
    updateActions(items, route, true);
}

unsigned trackPopupMenu(QMenu* menu, const QPoint& globalPos)
{
    // exec returns only after the menu has closed, so the menu must stay alive until then. If the
    // menu was built with a route, the command has already run by now, and passing the returned
    // number to the route would run it twice.
    return commandOf(menu->exec(globalPos));
}

}  // namespace platform::ui
