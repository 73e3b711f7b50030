/*
 * Handles here work on nodes of one tree that belongs to the compound file. An operation on an
 * element checks the handle, mode and name, waits until enough of the tree has been read, then
 * works on the node and hands out a new handle where one is asked for. Changes go to the tree in
 * memory and mark the file dirty; the root's Commit has the file flush them.
 */
#include "platform/storage/Storage.h"

#include "platform/storage/CompoundFile.h"
#include "platform/storage/Stream.h"

namespace platform::storage {

Storage::Storage(std::shared_ptr<CompoundFile> file, std::shared_ptr<StorageNode> node, bool writable, bool isRoot)
    : m_file(std::move(file)), m_node(std::move(node)), m_writable(writable), m_isRoot(isRoot)
{
}

// Removal is tested first, so a handle on a removed storage answers StgReverted whatever the name
// and mode.
HRESULT Storage::checkUsable(QStringView name, Mode mode) const
{
    if (m_node->removed)
        return StgReverted;
    // Both access bits set (3) is no valid access, and canWrite would take it for reading only.
    if ((mode & StgmAccessMask) == StgmAccessMask)
        return StgInvalidParameter;
    // A read-only handle thus cannot hand out writable ones.
    if (canWrite(mode) && !m_writable)
        return StgAccessDenied;
    return checkElementName(name);
}

template <class Handle, class Node>
HRESULT Storage::createElement(QStringView name, Mode mode, std::shared_ptr<Handle>& out)
{
    out.reset();
    if (const HRESULT hr = checkUsable(name, mode); Failed(hr))
        return hr;
    // checkUsable lets a reading mode pass, but a new element needs a writing one.
    if (!canWrite(mode))
        return StgAccessDenied;
    // A change waits for the whole tree, where openElement waits only for this storage's elements.
    if (const HRESULT hr = m_file->readWhole(); Failed(hr))
        return hr;
    auto node = newNode<Node>(&m_file->arena());
    // Looked up once when the name is new, as nearly every name of a file being written is.
    if (!m_node->add(name, node)) {
        if (!(mode & StgmCreate))
            return StgFileAlreadyExists;
        // The failed add left the old element in place, so it has to go before the name is free
        // for the new node.
        m_node->remove(name);
        m_node->add(name, node);
    }
    m_file->markDirty();
    out = std::make_shared<Handle>(m_file, std::move(node), true);
    return StgOk;
}

template <class Handle, class Node>
HRESULT Storage::openElement(QStringView name, Mode mode, std::shared_ptr<Handle>& out)
{
    out.reset();
    if (const HRESULT hr = checkUsable(name, mode); Failed(hr))
        return hr;
    if (const HRESULT hr = m_file->waitFor(*m_node); Failed(hr))
        return hr;
    const Element* element = m_node->find(name, &m_hint);
    // An element of the other kind gives null here, so opening a stream as a storage answers
    // StgFileNotFound, just like a missing name.
    const auto* node = element ? std::get_if<std::shared_ptr<Node>>(element) : nullptr;
    if (!node)
        return StgFileNotFound;
    out = std::make_shared<Handle>(m_file, *node, canWrite(mode));
    return StgOk;
}

template <class Handle, class Node>
HRESULT Storage::openOrCreateElement(QStringView name, Mode mode, std::shared_ptr<Handle>& out)
{
    // Nothing may be created without write access, so this case needs no wait for the whole tree.
    if (!canWrite(mode))
        return openElement<Handle, Node>(name, mode, out);
    out.reset();
    if (const HRESULT hr = checkUsable(name, mode); Failed(hr))
        return hr;
    if (const HRESULT hr = m_file->readWhole(); Failed(hr))
        return hr;
    bool added = false;
    const Element* element =
        m_node->findOrAdd(name, [this] { return Element(newNode<Node>(&m_file->arena())); }, added);
    const auto* node = element ? std::get_if<std::shared_ptr<Node>>(element) : nullptr;
    if (!node)
        return StgFileNotFound;
    // Opening an element that was already there changes nothing and leaves the file's dirty state
    // alone.
    if (added)
        m_file->markDirty();
    out = std::make_shared<Handle>(m_file, *node, true);
    return StgOk;
}

// The new pointer's deleter destroys nothing; its captured copy of m_file is the one hold on the
// file, released when the last handle of this count goes.
std::shared_ptr<Storage> Storage::withCountOfItsOwn(bool writable) const
{
    // A count of its own, which holds the file for as long as it counts a handle.
    std::shared_ptr<CompoundFile> file(m_file.get(), [held = m_file](CompoundFile*) {});
    // The root flag stays false, even when this handle is the root's, so Commit on the new handle
    // does not flush.
    return std::make_shared<Storage>(std::move(file), m_node, writable);
}

std::shared_ptr<Storage> Storage::ForAnotherThread() const
{
    // The handle only reads: changes, and the root's commit, are the file's own thread's.
    return withCountOfItsOwn(false);
}

std::shared_ptr<Storage> Storage::WriterForAnotherThread() const
{
    return withCountOfItsOwn(m_writable);
}

HRESULT Storage::CreateDetachedStorage(std::shared_ptr<Storage>& out)
{
    out.reset();
    if (m_node->removed)
        return StgReverted;
    if (!m_writable)
        return StgAccessDenied;
    m_file->markDirty();
    // The node comes from this file's arena but hangs under no parent until Adopt links it.
    out = std::make_shared<Storage>(m_file, m_file->arena().newStorage(), true);
    return StgOk;
}

HRESULT Storage::Adopt(QStringView name, const Storage& detached)
{
    // Asking with StgmReadWrite makes checkUsable refuse a read-only handle.
    if (const HRESULT hr = checkUsable(name, StgmReadWrite); Failed(hr))
        return hr;
    // Compared by address, as a handle with a count of its own still points at the same file. The
    // root is refused because it cannot lie inside its own tree.
    if (detached.m_file.get() != m_file.get() || detached.m_isRoot)
        return StgInvalidParameter;
    if (const HRESULT hr = m_file->readWhole(); Failed(hr))
        return hr;
    // The node itself is linked, not a copy of its contents, so the detached handle goes on
    // working on the adopted storage.
    if (!m_node->add(name, detached.m_node))
        return StgFileAlreadyExists;
    m_file->markDirty();
    return StgOk;
}

HRESULT Storage::CreateStorage(QStringView name, Mode mode, std::shared_ptr<Storage>& out)
{
    return createElement<Storage, StorageNode>(name, mode, out);
}

HRESULT Storage::OpenStorage(QStringView name, Mode mode, std::shared_ptr<Storage>& out)
{
    return openElement<Storage, StorageNode>(name, mode, out);
}

HRESULT Storage::CreateStream(QStringView name, Mode mode, std::shared_ptr<Stream>& out)
{
    return createElement<Stream, StreamNode>(name, mode, out);
}

HRESULT Storage::OpenStream(QStringView name, Mode mode, std::shared_ptr<Stream>& out)
{
    return openElement<Stream, StreamNode>(name, mode, out);
}

HRESULT Storage::OpenOrCreateStorage(QStringView name, Mode mode, std::shared_ptr<Storage>& out)
{
    return openOrCreateElement<Storage, StorageNode>(name, mode, out);
}

HRESULT Storage::OpenOrCreateStream(QStringView name, Mode mode, std::shared_ptr<Stream>& out)
{
    return openOrCreateElement<Stream, StreamNode>(name, mode, out);
}

HRESULT Storage::DestroyElement(QStringView name)
{
    if (const HRESULT hr = checkUsable(name, StgmReadWrite); Failed(hr))
        return hr;
    if (const HRESULT hr = m_file->readWhole(); Failed(hr))
        return hr;
    if (!m_node->remove(name))
        return StgFileNotFound;
    m_file->markDirty();
    return StgOk;
}

HRESULT Storage::Commit(CommitFlags)
{
    if (m_node->removed)
        return StgReverted;
    if (!m_isRoot)
        return StgOk;
    // The root's commit tells whether the file was read whole.
    if (const HRESULT hr = m_file->readWhole(); Failed(hr))
        return hr;
    // Reached only after a successful read, so a tree that came in incomplete is not written out
    // here.
    return m_file->flush();
}

std::vector<ElementInfo> Storage::EnumElements() const
{
    std::vector<ElementInfo> list;
    // The views are valid only during the call, hence the copied names.
    ForEachElement([&list](QStringView name, bool isStorage, std::uint64_t size) {
        list.push_back({name.toString(), isStorage, size});
    });
    return list;
}

void Storage::ForEachElement(const std::function<void(QStringView name, bool isStorage, std::uint64_t size)>& visit) const
{
    // A storage whose elements never came in has none; the root's commit tells why.
    if (Failed(m_file->waitFor(*m_node)))
        return;
    for (const auto& [name, element] : m_node->children) {
        // The size is that of the data in memory, so it includes writes not yet flushed.
        if (const auto* stream = std::get_if<std::shared_ptr<StreamNode>>(&element))
            visit(name.view(), false, static_cast<std::uint64_t>((*stream)->data.size()));
        else
            visit(name.view(), true, 0);
    }
}

} // namespace platform::storage
