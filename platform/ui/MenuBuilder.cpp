#include "platform/ui/MenuBuilder.h"

#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandRoute.h"
#include "platform/ui/ResourceSource.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace platform::ui {

namespace {

const char* const kCommandProperty = "tessaroCommand";

void addItems(QWidget* menu, const std::vector<resource::MenuItem>& items, CommandRoute* route);

QMenu* makeMenu(const std::vector<resource::MenuItem>& items, const QString& title, QWidget* parent,
                CommandRoute* route)
{
    auto* menu = new QMenu(title, parent);
    addItems(menu, items, route);
    if (route)
        QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, route] { updateMenu(menu, *route); });
    return menu;
}

void addItems(QWidget* menu, const std::vector<resource::MenuItem>& items, CommandRoute* route)
{
    for (const resource::MenuItem& item : items) {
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
        action->setProperty(kCommandProperty, item.command);
        action->setCheckable(item.isChecked());
        action->setChecked(item.isChecked());
        action->setEnabled(!item.isDisabled());
        if (route) {
            const unsigned id = item.command;
            QObject::connect(action, &QAction::triggered, action, [route, id] { route->execute(id); });
        }
        menu->addAction(action);
    }
}

}  // namespace

unsigned commandOf(const QAction* action)
{
    return action ? action->property(kCommandProperty).toUInt() : 0;
}

QAction* findCommand(const QWidget* menu, unsigned id)
{
    if (!menu)
        return nullptr;
    for (QAction* action : menu->actions()) {
        if (commandOf(action) == id && id != 0)
            return action;
        if (QAction* found = findCommand(action->menu(), id))
            return found;
    }
    return nullptr;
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

void updateMenu(QMenu* menu, CommandRoute& route)
{
    unsigned index = 0;
    for (QAction* action : menu->actions()) {
        const unsigned id = commandOf(action);
        if (id != 0) {
            CCmdUI ui;
            ui.m_nID = id;
            ui.m_nIndex = index;
            ui.m_pAction = action;
            ui.DoUpdate(route, true);
        }
        ++index;
    }
}

unsigned trackPopupMenu(QMenu* menu, const QPoint& globalPos)
{
    return commandOf(menu->exec(globalPos));
}

}  // namespace platform::ui
