/*
 * Turns the entries of an accelerator table into QShortcut objects on a window and ties each to
 * its command number. A key meets two checks: an application-wide event filter sets the enabled
 * state of its shortcuts from the route before Qt matches it, and the activated handler asks the
 * route again before executing. Both hold the route by reference, so it must outlive the window's
 * shortcuts.
 */
#include "platform/ui/Accelerators.h"

#include "platform/ui/CommandRoute.h"
#include "platform/ui/ResourceSource.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>

namespace platform::ui {

namespace {

// Before Qt matches a key typed in the window against its shortcuts, each shortcut of that key
// takes the enabled state of its command: a disabled command's key goes on to the focus widget
// (a placing mode's Tab, for one) instead of being swallowed.
class AcceleratorGate : public QObject
{
public:
    AcceleratorGate(QWidget* window, CommandRoute& route) : QObject(window), m_window(window), m_route(route)
    {
        // ShortcutOverride goes to the widget with the focus, which may be any descendant of the
        // window, so the filter sits on the application.
        QCoreApplication::instance()->installEventFilter(this);
    }
    void Add(QShortcut* shortcut, unsigned id) { m_entries.push_back({shortcut, id}); }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        auto* widget = qobject_cast<QWidget*>(receiver);
        // isAncestorOf stops at window borders, so keys typed in a dialog owned by the window
        // leave these shortcuts as they are.
        if (!widget || (widget != m_window && !m_window->isAncestorOf(widget)))
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeyCombination typed = key->keyCombination();
        // Mirrors Qt's second match without the keypad flag: Delete on the keypad also finds a
        // shortcut stored as plain Delete.
        const QKeyCombination plain(typed.keyboardModifiers() & ~Qt::KeypadModifier, typed.key());
        for (const Entry& entry : m_entries)
            for (const QKeySequence& sequence : entry.shortcut->keys())
                if (sequence.count() == 1 && (sequence[0] == typed || sequence[0] == plain))
                    entry.shortcut->setEnabled(m_route.isEnabled(entry.id));
        // The event is never consumed here; only the enabled states change, and Qt's own handling
        // follows.
        return false;
    }

private:
    struct Entry
    {
        QShortcut* shortcut;
        unsigned id;
    };
    QWidget* m_window;
    CommandRoute& m_route;
    std::vector<Entry> m_entries;
};

} // namespace

QList<QKeySequence> keySequencesOf(const resource::Accelerator& accelerator)
{
    const Qt::KeyboardModifiers modifiers = accelerator.modifiers;
    QList<QKeySequence> keys{QKeySequence(QKeyCombination(modifiers, accelerator.key))};
    // Ctrl+Shift+Tab yields two sequences, itself and Ctrl+Shift+Backtab; Tab without Shift yields
    // just one.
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
    auto* gate = new AcceleratorGate(window, route);
    for (const resource::Accelerator& entry : table.entries) {
        auto* shortcut = new QShortcut(window);
        gate->Add(shortcut, entry.command);
        shortcut->setKeys(keySequencesOf(entry));
        shortcut->setContext(Qt::WindowShortcut);
        // Copied so that the lambda does not refer to the table after this call.
        const unsigned id = entry.command;
        QObject::connect(shortcut, &QShortcut::activated, window, [&route, id] {
            if (route.isEnabled(id))
                route.execute(id, CommandSource::Accelerator);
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
