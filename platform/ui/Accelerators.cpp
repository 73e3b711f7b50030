#include "platform/ui/Accelerators.h"

#include "platform/ui/CommandRoute.h"
#include "platform/ui/ResourceSource.h"

#include <QShortcut>

namespace platform::ui {

QKeySequence keySequenceOf(const resource::Accelerator& accelerator)
{
    // Shift+Tab arrives as Backtab.
    Qt::Key key = accelerator.key;
    if (key == Qt::Key_Tab && (accelerator.modifiers & Qt::ShiftModifier))
        key = Qt::Key_Backtab;
    return QKeySequence(QKeyCombination(accelerator.modifiers, key));
}

std::vector<QShortcut*> installAccelerators(const resource::AcceleratorTable& table, QWidget* window,
                                            CommandRoute& route)
{
    std::vector<QShortcut*> shortcuts;
    for (const resource::Accelerator& entry : table.entries) {
        auto* shortcut = new QShortcut(keySequenceOf(entry), window);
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
