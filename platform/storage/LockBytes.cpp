/*
 * Pairs a memory block with the hook that brings it up to date: Stat runs the hook first and
 * measures the block only once that has succeeded.
 */
#include "platform/storage/LockBytes.h"

namespace platform::storage {

HRESULT LockBytes::CreateOnMemoryBlock(std::shared_ptr<MemoryBlock> block, std::shared_ptr<LockBytes>& out)
{
    out = std::make_shared<LockBytes>();
    out->m_block = block ? std::move(block) : MemoryBlock::allocate();
    return StgOk;
}

HRESULT LockBytes::Stat(std::uint64_t& size)
{
    if (m_flush) {
        const HRESULT hr = m_flush();
        if (Failed(hr)) {
            size = 0;
            return hr;
        }
    }
    size = static_cast<std::uint64_t>(m_block->size());
    return StgOk;
}

} // namespace platform::storage
