// The command states of the frame's bars brought up to date when the program has nothing more to
// do, as menus are when they open: after input (a click, a key) or a command the states are stale,
// and the next time the event loop would wait the update runs once. A command that runs a box of
// its own (a file dialog) changes the document after the box's loop has ended, so an update made
// inside a nested loop leaves the states stale for the loop it returns to.
#pragma once

#include <QObject>

#include <functional>

class IdleBarUpdate : public QObject
{
public:
    // Watches the application's input while owner lives; update runs the bars' update step.
    IdleBarUpdate(QObject& owner, std::function<void()> update);

    void MarkStale() { m_stale = true; }
    bool IsStale() const { return m_stale; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    void OnIdle();

    std::function<void()> m_update;
    bool m_stale = true;
    bool m_staleOutside = false; // an update ran inside a nested loop
    bool m_updating = false;
};
