/*
 * Keeps two lists of number ranges, one of handlers and one of update steps, and answers a command
 * by searching the list that fits the call. A single number is stored as a range of one.
 */
#include "platform/ui/CmdTarget.h"

#include "platform/ui/CmdUI.h"

namespace {

// Both bounds are inclusive and the earliest entry wins: once 100 to 199 is mapped, a later entry
// for 150 is not reached.
template <typename Entry>
const Entry* findEntry(const std::vector<Entry>& entries, unsigned id)
{
    for (const Entry& e : entries)
        if (id >= e.first && id <= e.last)
            return &e;
    return nullptr;
}

}  // namespace

bool CCmdTarget::OnCmdMsg(unsigned id, CCmdUI* pCmdUI)
{
    if (!pCmdUI) {
        const CommandEntry* entry = findEntry(m_commands, id);
        if (!entry)
            return false;
        // Copied: the handler may change this target's map.
        const auto handler = entry->handler;
        handler(id);
        return true;
    }
    const UpdateEntry* entry = findEntry(m_updates, id);
    if (!entry)
        return false;
    // Cleared first, since an earlier target of the route may have set it on this same object.
    pCmdUI->m_bContinueRouting = false;
    const auto update = entry->update;
    update(id, pCmdUI);
    return !pCmdUI->m_bContinueRouting;
}

bool CCmdTarget::HasCommandHandler(unsigned id) const
{
    return findEntry(m_commands, id) != nullptr;
}

void CCmdTarget::MapCommand(unsigned id, std::function<void()> handler)
{
    MapCommandRange(id, id, [h = std::move(handler)](unsigned) { h(); });
}

void CCmdTarget::MapCommandRange(unsigned first, unsigned last, std::function<void(unsigned)> handler)
{
    m_commands.push_back({first, last, std::move(handler)});
}

void CCmdTarget::MapUpdate(unsigned id, std::function<void(CCmdUI*)> update)
{
    MapUpdateRange(id, id, [u = std::move(update)](unsigned, CCmdUI* ui) { u(ui); });
}

void CCmdTarget::MapUpdateRange(unsigned first, unsigned last, std::function<void(unsigned, CCmdUI*)> update)
{
    m_updates.push_back({first, last, std::move(update)});
}
