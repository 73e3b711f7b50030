#pragma once

#include <atomic>
#include <memory>

#include "platform/storage/CfbWriter.h"
#include "platform/storage/LockBytes.h"
#include "platform/storage/Mode.h"
#include "platform/storage/Result.h"
#include "platform/storage/Tree.h"

// A compound file living in a byte array. Changes are kept in the tree and
// written out as a complete image whenever the byte array's size is asked,
// the root is committed, or the last handle on the file goes away.
namespace platform::storage {

class Storage;
class TreeBuilding;

class CompoundFile {
public:
    // The tree was made from the arena, which the file keeps for as long as the tree; its
    // streams may lie in the image it was read from, which the file keeps too (see openStorageOnLockBytes).
    CompoundFile(std::shared_ptr<LockBytes> lockBytes, std::unique_ptr<TreeArena> arena,
                 std::shared_ptr<StorageNode> root, bool writable, QByteArray image = {},
                 std::unique_ptr<TreeBuilding> building = {});
    ~CompoundFile();
    CompoundFile(const CompoundFile&) = delete;
    CompoundFile& operator=(const CompoundFile&) = delete;

    bool writable() const { return m_writable; }
    TreeArena& arena() { return *m_arena; }
    // Writers on several threads may change one file's tree at once (each its own storages): the
    // flag is written only when it changes, so that they do not take turns at its cache line.
    void markDirty()
    {
        if (!m_dirty.load(std::memory_order_relaxed))
            m_dirty.store(true, std::memory_order_relaxed);
    }
    // Waits until the storage's elements are in: StgOk, or why they never will be.
    HRESULT waitFor(StorageNode& node);
    // Waits until the whole tree is in, as before the tree is changed: StgOk, or why it never
    // will be.
    HRESULT readWhole();
    // Writes the image into the byte array when something changed.
    HRESULT flush();
    // Writes the image to the sink as it is made, leaving the byte array as it
    // was; afterwards the file counts as written until the next change, even
    // when the sink failed.
    HRESULT writeTo(ImageSink& sink);

private:
    std::shared_ptr<LockBytes> m_lockBytes;
    QByteArray m_image; // what the tree was read from, shared with the byte array until it is written
    std::unique_ptr<TreeArena> m_arena; // before the root, so that it goes after the tree
    std::shared_ptr<StorageNode> m_root;
    std::unique_ptr<TreeBuilding> m_building; // while the tree is read alongside
    bool m_writable;
    std::atomic<bool> m_dirty{false};
};

// Starts a new, empty compound file in the byte array (whatever it held
// before) and hands out its root storage. The mode must allow writing.
HRESULT createDocfileOnLockBytes(const std::shared_ptr<LockBytes>& lockBytes, Mode mode,
                                 std::shared_ptr<Storage>& root);

// Reads the compound file held in the byte array and hands out its root. Streams that lie in
// one piece in the image are read in place: bytes the block holds by QByteArray::fromRawData
// must outlive the file and every handle on it.
HRESULT openStorageOnLockBytes(const std::shared_ptr<LockBytes>& lockBytes, Mode mode,
                               std::shared_ptr<Storage>& root, TreeReading reading = TreeReading::Whole);

} // namespace platform::storage
