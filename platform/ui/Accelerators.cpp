#include "platform/ui/Accelerators.h"

#include "platform/ui/CommandRoute.h"
#include "platform/ui/ResourceSource.h"

#include <QShortcut>

namespace platform::ui {

QList<QKeySequence> keySequencesOf(const resource::Accelerator& accelerator)
{
    const Qt::KeyboardModifiers modifiers = accelerator.modifiers;
    QList<QKeySequence> keys{QKeySequence(QKeyCombination(modifiers, accelerator.key))};
    if (accelerator.key == Qt::Key_Tab && (modifiers & Qt::ShiftModifier))
        keys.append(QKeySequence(QKeyCombination(modifiers, Qt::Key_Backtab)));
    else if (accelerator.key == Qt::Key_Return)
        keys.append(QKeySequence(QKeyCombination(modifiers, Qt::Key_Enter)));
    return keys;
}

std::vector<QShortcut*> installAccelerators(const resource::AcceleratorTable& table, QWidget* window,
                                            CommandRoute& route)
{
    std::vector<QShortcut*> shortcuts;
    for (const resource::Accelerator& entry : table.entries) {
        auto* shortcut = new QShortcut(window);
        shortcut->setKeys(keySequencesOf(entry));
        shortcut->setContext(Qt::WindowShortcut);
        const unsigned id = entry.command;
        QObject::connect(shortcut, &QShortcut::activated, window, [&route, id] {
            if (route.isEnabled(id))
                route.execute(id);
        });
        shortcuts.push_back(shortcut);
    }
    return shortcuts;
}

std::vector<QShortcut*> loadAccelerators(resource::ResourceId id, QWidget* window, CommandRoute& route)
{
    const ResourceSource* source = currentResourceSource();
    const resource::AcceleratorTable* table = source ? source->accelerators(id) : nullptr;
    return table ? installAccelerators(*table, window, route) : std::vector<QShortcut*>{};
}

}  // namespace platform::ui
