#pragma once
// A receiver of commands by number: its map binds a number (or a range) to a handler and to an
// update step. Views, documents, frames, the application and dialogs are command targets.

#include <functional>
#include <vector>

class CCmdUI;

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;

    // With pCmdUI null: runs the handler of `id`. Otherwise runs the update step of `id` on pCmdUI.
    // True when this target took the number (an update step that calls ContinueRouting does not).
    virtual bool OnCmdMsg(unsigned id, CCmdUI* pCmdUI);
    // Whether this target (or a target it passes commands on to) has a handler for `id`.
    virtual bool HasCommandHandler(unsigned id) const;

    void MapCommand(unsigned id, std::function<void()> handler);
    void MapCommandRange(unsigned first, unsigned last, std::function<void(unsigned)> handler);
    void MapUpdate(unsigned id, std::function<void(CCmdUI*)> update);
    void MapUpdateRange(unsigned first, unsigned last, std::function<void(unsigned, CCmdUI*)> update);

private:
    struct CommandEntry {
        unsigned first, last;
        std::function<void(unsigned)> handler;
    };
    struct UpdateEntry {
        unsigned first, last;
        std::function<void(unsigned, CCmdUI*)> update;
    };
    std::vector<CommandEntry> m_commands;
    std::vector<UpdateEntry> m_updates;
};
