#include "platform/storage/TreeBuilding.h"

#include <optional>
#include <system_error>

namespace platform::storage {

namespace {

// Storages the building is let get ahead of a reader that waited.
constexpr std::uint32_t Lead = 64;

} // namespace

TreeBuilding::TreeBuilding(std::unique_ptr<CfbTreeReader> reader) : m_reader(std::move(reader))
{
    try {
        m_thread = std::thread([this] { m_result = m_reader->build(&m_control); });
    } catch (const std::system_error&) {
        // No thread to be had: the tree is read whole here and now.
        m_result = m_reader->build(&m_control);
    }
}

TreeBuilding::~TreeBuilding()
{
    stop();
    finish();
}

HRESULT TreeBuilding::waitFor(const StorageNode& node)
{
    using Built = StorageNode::Built;
    if (node.built.load(std::memory_order_acquire) == Built::Pending) {
        m_control.wanted = &node;
        // Once it is in, the building is let get ahead: a reader that caught up with it would
        // otherwise wait again at nearly every storage, and each wait costs a switch of threads.
        std::optional<std::uint32_t> ahead;
        for (;;) {
            const std::uint32_t seen = m_control.progress.load(std::memory_order_acquire);
            if (seen == TreeBuildControl::Finished)
                break;
            if (node.built.load(std::memory_order_acquire) != Built::Pending) {
                if (!ahead)
                    ahead = seen + Lead;
                if (seen >= *ahead)
                    break;
            }
            m_control.progress.wait(seen, std::memory_order_acquire);
        }
    }
    return node.built.load(std::memory_order_acquire) == Built::Yes ? StgOk : finish();
}

HRESULT TreeBuilding::finish()
{
    const std::lock_guard lock(m_finishing);
    if (m_thread.joinable())
        m_thread.join();
    return m_result;
}

} // namespace platform::storage
