#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/storage/MemoryBlock.h"
#include "platform/storage/Result.h"

// The byte array under a compound file: a memory block that the file writes
// its image into. A compound file built on it registers a flush hook, so that
// whoever asks the size always gets the size of the complete current image,
// as with a file whose changes go straight to its bytes.
namespace platform::storage {

class LockBytes {
public:
    // Wraps the block (a new empty one when none is given). The block is
    // never freed by the byte array: its owner keeps it.
    static HRESULT CreateOnMemoryBlock(std::shared_ptr<MemoryBlock> block, std::shared_ptr<LockBytes>& out);

    // Size in bytes of the image, after pending changes were written.
    HRESULT Stat(std::uint64_t& size);

    const std::shared_ptr<MemoryBlock>& block() const { return m_block; }

    // Used by the compound file that lives in this byte array.
    void setFlushHook(std::function<HRESULT()> hook) { m_flush = std::move(hook); }

private:
    std::shared_ptr<MemoryBlock> m_block;
    std::function<HRESULT()> m_flush;
};

} // namespace platform::storage
