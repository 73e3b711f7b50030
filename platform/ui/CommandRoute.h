#pragma once
// The path a command number takes: view, document, frame, application. The first target whose
// map has the number runs it; the update step goes the same way.
//
// Before a command is routed it is sent to the route's window as a CommandEvent, so that an event
// filter on that window (a plug-in's adapter of a host window) sees every command first and may
// take it by accepting it (the event comes unaccepted).

#include <QEvent>

#include <functional>
#include <vector>

class QWidget;

class CCmdTarget;
class CCmdUI;

namespace platform::ui {

// Where a command comes from.
enum class CommandSource { MenuOrButton = 0, Accelerator = 1 };

class CommandEvent : public QEvent {
public:
    CommandEvent(unsigned id, CommandSource source) : QEvent(type()), m_id(id), m_source(source)
    {
        setAccepted(false);
    }
    static QEvent::Type type();
    unsigned id() const { return m_id; }
    CommandSource source() const { return m_source; }

private:
    unsigned m_id;
    CommandSource m_source;
};

class CommandRoute {
public:
    // `targets` is asked at every command for the current targets in routing order; null entries
    // (no active view, no document) are skipped.
    explicit CommandRoute(std::function<std::vector<CCmdTarget*>()> targets);

    // The current targets, in routing order (null entries included).
    std::vector<CCmdTarget*> targets() const { return m_targets(); }
    // The window that sees each command as a CommandEvent before it is routed (null: none).
    void setEventWindow(QWidget* window) { m_window = window; }
    // Runs the command behind the barrier (CommandBarrier.h); false when no target has a handler
    // for it and no filter took it.
    bool execute(unsigned id, CommandSource source = CommandSource::MenuOrButton) const;
    bool hasHandler(unsigned id) const;
    // Offers the update step to each target in turn; false when none took it.
    bool update(CCmdUI& ui) const;
    // Whether the item would be enabled after its update step (disabled when nothing handles it).
    bool isEnabled(unsigned id);
    // What the update rules read is brought up to date by `prepare` (the document's selection
    // state, say) before a row of items is updated.
    void setUpdatePreparation(std::function<void()> prepare) { m_prepare = std::move(prepare); }
    void prepareUpdate() const
    {
        if (m_prepare)
            m_prepare();
    }

private:
    bool dispatch(unsigned id, CommandSource source) const;

    std::function<std::vector<CCmdTarget*>()> m_targets;
    QWidget* m_window = nullptr;
    std::function<void()> m_prepare;
};

}  // namespace platform::ui
