#include "platform/storage/CompoundFile.h"

#include "platform/storage/CfbReader.h"
#include "platform/storage/CfbWriter.h"
#include "platform/storage/Storage.h"
#include "platform/storage/TreeBuilding.h"
#include "platform/storage/TreeRelease.h"

namespace platform::storage {

CompoundFile::CompoundFile(std::shared_ptr<LockBytes> lockBytes, std::unique_ptr<TreeArena> arena,
                           std::shared_ptr<StorageNode> root, bool writable, QByteArray image,
                           std::unique_ptr<TreeBuilding> building)
    : m_lockBytes(std::move(lockBytes)), m_image(std::move(image)), m_arena(std::move(arena)), m_root(std::move(root)),
      m_building(std::move(building)), m_writable(writable)
{
}

CompoundFile::~CompoundFile()
{
    // A file with changes is written out whole; one without has no more of its tree read.
    if (m_building && !(m_dirty.load(std::memory_order_relaxed) && m_writable))
        m_building->stop();
    flush();
    m_building.reset();
    releaseTree(std::move(m_root), std::move(m_arena), std::move(m_image));
}

HRESULT CompoundFile::waitFor(StorageNode& node)
{
    return m_building ? m_building->waitFor(node) : StgOk;
}

HRESULT CompoundFile::readWhole()
{
    return m_building ? m_building->finish() : StgOk;
}

HRESULT CompoundFile::flush()
{
    if (!m_dirty.load(std::memory_order_relaxed) || !m_writable)
        return StgOk;
    // A tree not read whole is not written: the byte array keeps the file as it was.
    if (const HRESULT hr = readWhole(); Failed(hr))
        return hr;
    QByteArray image;
    const HRESULT hr = writeCompoundFile(*m_root, image, m_arena->nodes());
    if (Failed(hr))
        return hr;
    m_lockBytes->block()->assign(std::move(image));
    m_dirty = false;
    return StgOk;
}

HRESULT CompoundFile::writeTo(ImageSink& sink)
{
    // Clean first: when the sink fails (or throws) the caller reports it, and closing the file
    // must not build the whole image in memory after all.
    m_dirty = false;
    if (const HRESULT hr = readWhole(); Failed(hr))
        return hr;
    return writeCompoundFile(*m_root, sink, m_arena->nodes());
}

namespace {

// A new tree is not built while the last large one is still being freed: the two would take turns
// at the heap.
std::unique_ptr<TreeArena> newArena()
{
    waitForTreeReleases();
    return std::make_unique<TreeArena>();
}

std::shared_ptr<Storage> attach(const std::shared_ptr<LockBytes>& lockBytes, std::unique_ptr<TreeArena> arena,
                                std::shared_ptr<StorageNode> tree, bool writable, QByteArray image = {},
                                std::unique_ptr<TreeBuilding> building = {})
{
    auto file = std::make_shared<CompoundFile>(lockBytes, std::move(arena), tree, writable, std::move(image),
                                               std::move(building));
    std::weak_ptr<CompoundFile> weak = file;
    lockBytes->setFlushHook([weak]() {
        const auto alive = weak.lock();
        return alive ? alive->flush() : StgOk;
    });
    return std::make_shared<Storage>(std::move(file), std::move(tree), writable, true);
}

} // namespace

HRESULT createDocfileOnLockBytes(const std::shared_ptr<LockBytes>& lockBytes, Mode mode,
                                 std::shared_ptr<Storage>& root)
{
    root.reset();
    if (!lockBytes)
        return StgInvalidPointer;
    if (!canWrite(mode))
        return StgAccessDenied;
    auto arena = newArena();
    auto tree = arena->newStorage();
    root = attach(lockBytes, std::move(arena), std::move(tree), true);
    // The byte array holds a valid, empty compound file from the start.
    root->file()->markDirty();
    return root->file()->flush();
}

HRESULT openStorageOnLockBytes(const std::shared_ptr<LockBytes>& lockBytes, Mode mode,
                               std::shared_ptr<Storage>& root, TreeReading reading)
{
    root.reset();
    if (!lockBytes)
        return StgInvalidPointer;
    if ((mode & StgmAccessMask) == StgmAccessMask)
        return StgInvalidParameter;
    auto arena = newArena();
    // A large image is mostly streams: referring to them saves copying it and the memory for the copy.
    QByteArray image = lockBytes->block()->bytes();
    auto reader = std::make_unique<CfbTreeReader>(QByteArrayView(image), arena.get(), StreamBytes::InPlace);
    CfbReadResult read = reader->open();
    if (Failed(read.hr))
        return read.hr;
    std::unique_ptr<TreeBuilding> building;
    if (reading == TreeReading::Alongside && reader->directoryEntries() >= TreeReadAlongsideEntries)
        building = std::make_unique<TreeBuilding>(std::move(reader));
    else if (const HRESULT hr = reader->build(nullptr); Failed(hr))
        return hr;
    root = attach(lockBytes, std::move(arena), std::move(read.root), canWrite(mode), std::move(image),
                  std::move(building));
    return StgOk;
}

} // namespace platform::storage
