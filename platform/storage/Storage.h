#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QString>
#include <QStringView>

#include "platform/storage/Mode.h"
#include "platform/storage/Result.h"
#include "platform/storage/Tree.h"

// A handle on one storage of a compound file. Several handles may be open on
// the same storage at once (a writer may enter a storage that another writer
// of the same save already filled); dropping a handle releases it.
namespace platform::storage {

class CompoundFile;
class Stream;

struct ElementInfo {
    QString name;
    bool isStorage = false;
    std::uint64_t size = 0; // stream bytes; 0 for storages
};

class Storage {
public:
    Storage(std::shared_ptr<CompoundFile> file, std::shared_ptr<StorageNode> node, bool writable,
            bool isRoot = false);

    // Without StgmCreate in the mode, creating a name that exists fails with
    // StgFileAlreadyExists; with it the old element is replaced.
    HRESULT CreateStorage(QStringView name, Mode mode, std::shared_ptr<Storage>& out);
    HRESULT OpenStorage(QStringView name, Mode mode, std::shared_ptr<Storage>& out);
    HRESULT CreateStream(QStringView name, Mode mode, std::shared_ptr<Stream>& out);
    HRESULT OpenStream(QStringView name, Mode mode, std::shared_ptr<Stream>& out);
    // Opens the element, or creates it where there is none, with one lookup either way; a mode
    // that cannot write only opens. StgFileNotFound when an element of the other kind has the name.
    HRESULT OpenOrCreateStorage(QStringView name, Mode mode, std::shared_ptr<Storage>& out);
    HRESULT OpenOrCreateStream(QStringView name, Mode mode, std::shared_ptr<Stream>& out);
    HRESULT DestroyElement(QStringView name);
    // Changes reach the tree at once; committing the root writes the image
    // (a sub-storage commit has nothing to do, so that committing every
    // object's storage during a save does not rewrite the image each time).
    // For a file whose tree is read alongside, the root's commit waits for the
    // whole tree and fails when it was not read whole.
    HRESULT Commit(CommitFlags flags = StgcDefault);

    // The elements in the order of the file's directory tree.
    std::vector<ElementInfo> EnumElements() const;
    // The same without copies of the names, each valid during its call: for a reader that looks
    // through many storages' elements.
    void ForEachElement(const std::function<void(QStringView name, bool isStorage, std::uint64_t size)>& visit) const;

    const std::shared_ptr<CompoundFile>& file() const { return m_file; }
    // A handle that only reads this storage, for a reader on another thread. Every handle holds the
    // file, and the handles opened through this one count their hold apart from those of other
    // threads: readers on several threads would otherwise take turns at one count for every
    // element they open.
    std::shared_ptr<Storage> ForAnotherThread() const;
    // The same for a writer on another thread, which may only make storages of its own with
    // CreateDetachedStorage and fill them: the tree that others use is not changed by it.
    std::shared_ptr<Storage> WriterForAnotherThread() const;
    // A new, empty storage in no storage yet, written through `out` (on the thread of this
    // handle) and put into a storage by Adopt once it is complete.
    HRESULT CreateDetachedStorage(std::shared_ptr<Storage>& out);
    // Puts a storage made by CreateDetachedStorage into this one under the name: StgOk, or
    // StgFileAlreadyExists (nothing changed) when an element has the name.
    HRESULT Adopt(QStringView name, const Storage& detached);

private:
    HRESULT checkUsable(QStringView name, Mode mode) const;
    // A handle on the same storage whose hold on the file is counted apart from the others'.
    std::shared_ptr<Storage> withCountOfItsOwn(bool writable) const;
    // Storages and streams are created and opened alike; Node is the tree's node, Handle the caller's.
    template <class Handle, class Node>
    HRESULT createElement(QStringView name, Mode mode, std::shared_ptr<Handle>& out);
    template <class Handle, class Node>
    HRESULT openElement(QStringView name, Mode mode, std::shared_ptr<Handle>& out);
    template <class Handle, class Node>
    HRESULT openOrCreateElement(QStringView name, Mode mode, std::shared_ptr<Handle>& out);

    std::shared_ptr<CompoundFile> m_file;
    std::shared_ptr<StorageNode> m_node;
    bool m_writable;
    bool m_isRoot;
    // Where this handle found its last element (a handle is used on one thread at a time).
    mutable StorageNode::FindHint m_hint;
};

} // namespace platform::storage
