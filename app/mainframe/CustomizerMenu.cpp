/*
 * Appends plug-in commands to a submenu of the Tools menu and runs their handlers. AddCommand
 * finds the submenu, numbers the item from the count of records and stores its handler; a
 * triggered item or the mapped command range then leads to OnCommand, which looks the record up by
 * that number. OnUpdate asks the plug-ins about the same number. Records are only appended, so a
 * number stays with its item.
 */
#include "app/mainframe/CustomizerMenu.h"

#include "core/plugin/CustomEvents.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandAction.h"
#include "platform/ui/Strings.h"

#include <QMenu>
#include <QMenuBar>

namespace {

constexpr unsigned kIdsCustomizerMenu = 38088;
constexpr int kEventMenuUpdate = 52;
// The Tools menu's place when no top-level title carries its mnemonic.
constexpr int kToolsPosition = 6;
constexpr int kSeparatorFlag = 0x800;
constexpr int kCheckedFlag = 0x8;

QMenu* ToolsMenu(QMenuBar& bar)
{
    const QList<QAction*> top = bar.actions();
    for (QAction* action : top)
        if (action->menu() && action->text().contains(QStringLiteral("(&T)")))
            return action->menu();
    // Needs at least seven titles, and yields null when the seventh has no menu.
    return top.size() > kToolsPosition ? top[kToolsPosition]->menu() : nullptr;
}

} // namespace

CustomizerMenu::CustomizerMenu(QMenuBar* menuBar, ICustomEventSink* customizer, CCmdTarget& target,
                               std::uint64_t window)
    : m_menuBar(menuBar), m_customizer(customizer), m_window(window)
{
    // The mapped lambdas hold this, so the object must outlive their use by the target.
    target.MapCommandRange(kFirstCommand, kLastCommand, [this](unsigned id) { OnCommand(id); });
    target.MapUpdateRange(kFirstCommand, kLastCommand, [this](unsigned id, CCmdUI* ui) { OnUpdate(id, ui); });
}

QMenu* CustomizerMenu::GetCustomizerSubmenu()
{
    if (m_submenu || !m_menuBar)
        return m_submenu;
    QMenu* tools = ToolsMenu(*m_menuBar);
    if (!tools)
        return nullptr;
    const QString word = platform::ui::LoadString(kIdsCustomizerMenu);
    for (QAction* action : tools->actions())
        if (action->menu() && action->text().contains(word)) {
            m_submenu = action->menu();
            break;
        }
    // A miss is not cached: the next call searches again, so the submenu may appear in the menu
    // later.
    return m_submenu;
}

bool CustomizerMenu::AddCommand(int kind, std::intptr_t userValue, int menuFlags, const QString& text,
                                const QString& secondText, std::function<void()> handler)
{
    QMenu* submenu = GetCustomizerSubmenu();
    // The first item gets 50000 and 53000 is still allowed, which leaves room for 3001 items.
    const unsigned id = kFirstCommand + unsigned(m_records.size());
    if (!submenu || id > kLastCommand)
        return false;
    // Items 1 to 26 take the mnemonics A to Z; later ones none.
    const std::size_t index = m_records.size();
    const QString shown = index < 26 ? QStringLiteral("%1(&%2)").arg(text, QChar(char16_t(u'A' + index))) : text;
    // Stored before the action is added, so that the count test below works: with one placeholder,
    // the first item gives 2 actions against 1 record and the placeholder goes; the second gives 2
    // against 2 and nothing is removed.
    m_records.push_back({kind, userValue, text, secondText, std::move(handler), id});
    auto* action = new QAction(shown, submenu);
    action->setSeparator((menuFlags & kSeparatorFlag) != 0);
    action->setCheckable((menuFlags & kCheckedFlag) != 0);
    action->setChecked((menuFlags & kCheckedFlag) != 0);
    platform::ui::setCommandOf(action, id);
    QObject::connect(action, &QAction::triggered, action, [this, id] { OnCommand(id); });
    submenu->addAction(action);
    // The resource's placeholder goes once a plug-in's item stands in the submenu.
    if (submenu->actions().size() > qsizetype(m_records.size()))
        submenu->removeAction(submenu->actions().first());
    return true;
}

void CustomizerMenu::OnCommand(unsigned id) const
{
    for (const Record& record : m_records)
        if (record.id == id) {
            if (record.handler)
                record.handler();
            return;
        }
}

void CustomizerMenu::OnUpdate(unsigned id, CCmdUI* ui) const
{
    if (!m_customizer) {
        ui->Enable(true);
        return;
    }
    tagCUSTOMEVENT record;
    record.Window = m_window;
    record.Param8 = std::int32_t(id);
    // Starts as 1, so an item that no plug-in answers for stays enabled.
    record.Param7 = 1;
    m_customizer->RaiseEvent(record, kEventMenuUpdate);
    ui->Enable(record.Param7 != 0);
}
