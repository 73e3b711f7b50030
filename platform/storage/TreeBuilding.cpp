#include "platform/storage/TreeBuilding.h"

#include <system_error>

namespace platform::storage {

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

HRESULT TreeBuilding::waitFor(StorageNode& node)
{
    using Built = StorageNode::Built;
    for (;;) {
        switch (node.built.load(std::memory_order_acquire)) {
        case Built::Yes:
            return StgOk;
        case Built::Failed:
            return finish();
        case Built::Pending:
            // Once the reading has failed, no storage comes in any more.
            if (m_control.stop.load(std::memory_order_relaxed))
                return finish();
            m_reader->readClaimed(node, m_control);
            break;
        case Built::Building:
            node.built.wait(Built::Building, std::memory_order_acquire);
            break;
        }
    }
}

HRESULT TreeBuilding::finish()
{
    const std::lock_guard lock(m_finishing);
    if (m_thread.joinable())
        m_thread.join();
    return m_result;
}

} // namespace platform::storage
