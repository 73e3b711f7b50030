/*
 * Makes shared blocks over a byte array and sets their length.
 */
#include "platform/storage/MemoryBlock.h"

namespace platform::storage {

std::shared_ptr<MemoryBlock> MemoryBlock::allocate(qsizetype size)
{
    auto block = std::make_shared<MemoryBlock>();
    block->resize(size);
    return block;
}

std::shared_ptr<MemoryBlock> MemoryBlock::fromBytes(QByteArrayView bytes)
{
    auto block = std::make_shared<MemoryBlock>();
    block->m_bytes = bytes.toByteArray();
    return block;
}

bool MemoryBlock::resize(qsizetype size)
{
    if (size < 0)
        return false;
    const qsizetype old = m_bytes.size();
    m_bytes.resize(size);
    // QByteArray leaves the bytes it grows by unset: going from 4 to 10 clears bytes 4 to 9, and
    // shrinking clears nothing.
    if (size > old)
        std::fill(m_bytes.begin() + old, m_bytes.end(), '\0');
    return true;
}

} // namespace platform::storage
