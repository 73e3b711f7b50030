/*
 * Keeps a newest-first list of file paths in memory and carries it between the registry and a
 * menu. Add and Remove change only the list in memory, so a change outlasts the run only once
 * WriteList has stored it. UpdateMenu rebuilds the menu entries from that list and hands the
 * chosen index to the caller's function, so an index fits only the list the menu was built from.
 */
#include "app/shell/RecentFileList.h"

#include "platform/registry/RegistryKey.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandAction.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include <algorithm>

namespace {

constexpr qsizetype kMaxMenuPath = 30;
const char* const kRecentProperty = "tessaroRecentEntry";

QString SectionPath(const QString& keyPath)
{
    return keyPath + QLatin1Char('\\') + QLatin1String(RecentFileList::kSection);
}

QString ValueName(int index)
{
    return QStringLiteral("File%1").arg(index + 1);
}

// The menu of an item, where it has one.
QMenu* MenuOf(QAction* action)
{
    for (QObject* object : action->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(object))
            return menu;
    return nullptr;
}

} // namespace

// At most sixteen entries, because the command range from kFirstCommand to kLastCommand has
// sixteen numbers.
RecentFileList::RecentFileList(QString keyPath, int size) : m_keyPath(std::move(keyPath)), m_size(std::clamp(size, 1, 16))
{
}

void RecentFileList::ReadList()
{
    m_files.clear();
    const auto key = platform::registry::Key::open(platform::registry::Hive::CurrentUser, SectionPath(m_keyPath));
    if (!key)
        return;
    // An empty, missing or repeated value is skipped without ending the loop, so File1 and File3
    // alone give a list of two.
    for (int i = 0; i < m_size; ++i) {
        const QString file = key->readString(ValueName(i), 4096).value_or(QString());
        if (!file.isEmpty() && !m_files.contains(file))
            m_files.append(file);
    }
}

void RecentFileList::WriteList() const
{
    const auto key = platform::registry::Key::create(platform::registry::Hive::CurrentUser, SectionPath(m_keyPath));
    if (!key)
        return;
    // Values past the end of the list are deleted; otherwise removed entries would return with the
    // next ReadList.
    for (int i = 0; i < m_size; ++i) {
        if (i < m_files.size())
            key->setString(ValueName(i), m_files[i]);
        else
            key->deleteValue(ValueName(i));
    }
}

void RecentFileList::Add(const QString& path)
{
    if (path.isEmpty())
        return;
    const QString full = QFileInfo(path).absoluteFilePath();
    m_files.removeAll(full);
    m_files.prepend(full);
    while (m_files.size() > m_size)
        m_files.removeLast();
}

void RecentFileList::Remove(int index)
{
    if (index >= 0 && index < m_files.size())
        m_files.removeAt(index);
}

QString RecentFileList::MenuText(int index) const
{
    if (index < 0 || index >= m_files.size())
        return {};
    QString shown = QDir::toNativeSeparators(m_files[index]);
    // A path of 40 characters becomes three dots and its last 27, 30 in all. Cutting comes before
    // the ampersands are doubled, so no pair is split.
    if (shown.size() > kMaxMenuPath)
        shown = QStringLiteral("...") + shown.right(kMaxMenuPath - 3);
    // An ampersand in a name is shown as itself, not as a mnemonic.
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(index + 1).arg(shown);
}

void RecentFileList::UpdateMenu(CCmdUI* ui, const std::function<void(int)>& open) const
{
    QAction* first = ui ? ui->m_pAction : nullptr;
    if (!first)
        return;
    // The item's own text is saved once, before an entry's text replaces it, so that an empty list
    // can show it again.
    if (!first->property(kRecentProperty).isValid())
        first->setProperty(kRecentProperty, first->text());
    QMenu* menu = MenuOf(first);
    if (menu) {
        for (QAction* action : menu->actions())
            if (action != first && action->property(kRecentProperty).toInt() > 0) {
                // Entries of the previous call go first, or they would pile up; deleteLater spares
                // an entry whose triggered signal is still being delivered.
                menu->removeAction(action);
                action->deleteLater();
            }
    }
    if (m_files.isEmpty()) {
        first->setText(first->property(kRecentProperty).toString());
        first->setEnabled(false);
        return;
    }
    first->setText(MenuText(0));
    first->setEnabled(true);
    if (!menu)
        return;
    const QList<QAction*> actions = menu->actions();
    QAction* before = nullptr;
    const qsizetype at = actions.indexOf(first);
    if (at >= 0 && at + 1 < actions.size())
        before = actions[at + 1];
    for (int i = 1; i < m_files.size(); ++i) {
        auto* action = new QAction(MenuText(i), menu);
        action->setProperty(kRecentProperty, i);
        platform::ui::setCommandOf(action, kFirstCommand + unsigned(i));
        // The function is copied into the connection, since the reference may not outlive this
        // call.
        QObject::connect(action, &QAction::triggered, action, [open, i] { open(i); });
        menu->insertAction(before, action);
    }
}
