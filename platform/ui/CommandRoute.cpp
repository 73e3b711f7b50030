/*
 * Carries a command number along a list of targets that is fetched anew for each walk. Running,
 * updating and looking for a handler follow the same order and stop at the first target that
 * answers, but only running a command offers it to the event window beforehand.
 */
#include "platform/ui/CommandRoute.h"

#include <QCoreApplication>
#include <QWidget>

#include "platform/ui/CmdTarget.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandBarrier.h"

namespace platform::ui {

namespace {

// Update object that only records the enabled state.
class EnableProbe : public CCmdUI {
public:
    void Enable(bool on) override
    {
        enabled = on;
        m_bEnableChanged = true;
    }
    // The remaining setters do nothing, as the probe has no item to change.
    void SetCheck(int) override {}
    void SetRadio(bool) override {}
    void SetText(const QString&) override {}
    bool enabled = true;
};

}  // namespace

CommandRoute::CommandRoute(std::function<std::vector<CCmdTarget*>()> targets) : m_targets(std::move(targets)) {}

QEvent::Type CommandEvent::type()
{
    // Registered once, at the first use, so that all command events share one type.
    static const auto registered = QEvent::Type(QEvent::registerEventType());
    return registered;
}

bool CommandRoute::execute(unsigned id, CommandSource source) const
{
    // A handler that fails was a handler: the command counts as run.
    bool handled = true;
    // If dispatch throws, the assignment is skipped and handled stays true.
    runBehindBarrier([&] { handled = dispatch(id, source); });
    return handled;
}

bool CommandRoute::dispatch(unsigned id, CommandSource source) const
{
    if (m_window) {
        CommandEvent event(id, source);
        QCoreApplication::sendEvent(m_window, &event);
        if (event.isAccepted())
            return true; // a filter on the window took it
    }
    for (CCmdTarget* target : m_targets())
        if (target && target->OnCmdMsg(id, nullptr))
            return true;
    return false;
}

bool CommandRoute::hasHandler(unsigned id) const
{
    for (CCmdTarget* target : m_targets())
        if (target && target->HasCommandHandler(id))
            return true;
    return false;
}

bool CommandRoute::update(CCmdUI& ui) const
{
    for (CCmdTarget* target : m_targets())
        if (target && target->OnCmdMsg(ui.m_nID, &ui))
            return true;
    return false;
}

bool CommandRoute::isEnabled(unsigned id)
{
    EnableProbe probe;
    probe.m_nID = id;
    // The probe starts enabled, so an update step that only sets a check or text leaves the
    // command enabled; with no update step, the presence of a handler decides.
    probe.DoUpdate(*this, true);
    return probe.enabled;
}

}  // namespace platform::ui
