#pragma once
// The path a command number takes: view, document, frame, application. The first target whose
// map has the number runs it; the update step goes the same way.

#include <functional>
#include <vector>

class CCmdTarget;
class CCmdUI;

namespace platform::ui {

class CommandRoute {
public:
    // `targets` is asked at every command for the current targets in routing order; null entries
    // (no active view, no document) are skipped.
    explicit CommandRoute(std::function<std::vector<CCmdTarget*>()> targets);

    // The current targets, in routing order (null entries included).
    std::vector<CCmdTarget*> targets() const { return m_targets(); }
    // Runs the command; false when no target has a handler for it.
    bool execute(unsigned id) const;
    bool hasHandler(unsigned id) const;
    // Offers the update step to each target in turn; false when none took it.
    bool update(CCmdUI& ui) const;
    // Whether the item would be enabled after its update step (disabled when nothing handles it).
    bool isEnabled(unsigned id);

private:
    std::function<std::vector<CCmdTarget*>()> m_targets;
};

}  // namespace platform::ui
