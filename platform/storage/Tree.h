#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>
#include <vector>

#include <QByteArray>
#include <QStringView>

#include "platform/storage/ElementName.h"

// The in-memory tree of a compound file: storages holding storages and
// streams. Handles (Storage, Stream) point into it; the reader builds it from
// bytes and the writer turns it back into bytes.
namespace platform::storage {

struct StreamNode;
struct StorageNode;

using Element = std::variant<std::shared_ptr<StorageNode>, std::shared_ptr<StreamNode>>;

struct StreamNode {
    QByteArray data;
    bool removed = false; // set when the stream was destroyed or replaced
};

struct StorageNode {
    using Children = std::pmr::map<ElementName, Element, ElementNameOrder>;

    StorageNode() = default;
    // The children's links come from the arena.
    explicit StorageNode(std::pmr::memory_resource* arena) : children(arena) {}
    StorageNode(const StorageNode&) = delete;
    StorageNode& operator=(const StorageNode&) = delete;

    // Keyed by name, in the order of the file's directory tree; an element's
    // name is its key.
    Children children;
    bool removed = false;
    // Whether its elements are in: always, but while a file's tree is read alongside its use
    // (CfbTreeReader), when they may still be to come (Pending, Building: a thread is reading
    // them) or never come.
    enum class Built : std::uint8_t { Yes, Pending, Building, Failed };
    std::atomic<Built> built{Built::Yes};
    // While Pending: where its elements lie in the file's directory, and how deep it lies.
    std::uint16_t depth = 0;
    std::uint32_t firstEntry = 0;

    // Where a handle found its last element: a reader asks for a list's elements one after
    // another, and the one after it is tried before the whole map. Each handle keeps its own, so
    // that readers on several threads in one storage (each in a part of a list of its own) do not
    // take each other's places.
    struct FindHint {
        Children::const_iterator at;
        std::uint32_t removals = 0;
        bool set = false;
    };
    const Element* find(QStringView name, FindHint* hint = nullptr) const;
    // Adds a child; false, adding nothing, when an element has the name
    // already or the name is too long for the format.
    bool add(QStringView name, Element element);
    // The named child, or the one make() gives added under the name, found with one lookup
    // either way (added says which); null when the name is too long for the format.
    template <class Make> Element* findOrAdd(QStringView name, Make make, bool& added);
    // Removes the named child and marks it (and everything below) removed.
    bool remove(QStringView name);

private:
    // The child found last: a reader asks for a list's elements one after another, and the one
    // after it is tried before the whole map. Readers on several threads may share a storage; each
    // then finds its own elements, whichever found last.
    mutable std::atomic<Children::const_iterator> m_lastFound{children.end()};
    // Elements removed so far: a handle's hint from before may name one that is gone.
    std::uint32_t m_removals = 0;
};

template <class Make> Element* StorageNode::findOrAdd(QStringView name, Make make, bool& added)
{
    added = false;
    std::optional<ElementName> key = ElementName::of(name);
    if (!key)
        return nullptr;
    const auto order = children.key_comp();
    // A writer names a list's elements in the format's order, each after the last.
    auto it = !children.empty() && order(children.rbegin()->first, *key) ? children.end() : children.lower_bound(*key);
    if (it == children.end() || order(*key, it->first)) {
        it = children.emplace_hint(it, std::move(*key), make());
        added = true;
    }
    return &it->second;
}

// Where a compound file's tree lives: its nodes and their links come from one
// arena that is released at once with the file, not element by element (a
// saved layout has a few hundred thousand). A node removed from the tree keeps
// its place until then. The arena must outlive every node made from it.
// Several threads may take nodes from one arena at once: each bumps through blocks of its own.
class TreeArena {
public:
    TreeArena() = default;
    TreeArena(const TreeArena&) = delete;
    TreeArena& operator=(const TreeArena&) = delete;

    std::shared_ptr<StorageNode> newStorage();
    std::shared_ptr<StreamNode> newStream();
    // Whether the tree went on into large blocks.
    bool isLarge() const { return m_resource.large(); }
    // The nodes made so far, those removed since included.
    std::size_t nodes() const { return m_resource.nodes(); }

private:
    // Bump allocation in blocks. A tree's first blocks are small pieces of the heap, which takes
    // them back and hands them to the next tree; a large tree goes on in 2 MiB blocks that the
    // kernel backs with huge pages: it touches tens of megabytes that no tree touched before, and
    // a fault per 4 KiB page costs a good part of a save or an open. Large blocks go back to a pool of
    // the process when the tree goes, so the next large tree finds them mapped.
    class Blocks final : public std::pmr::memory_resource {
    public:
        Blocks() = default;
        Blocks(const Blocks&) = delete;
        Blocks& operator=(const Blocks&) = delete;
        ~Blocks() override;
        bool large() const { return m_large.load(std::memory_order_relaxed); }
        std::size_t nodes() const;
        // Counts a node made on the calling thread.
        void counted() { lane().nodes += 1; }

    private:
        // What one thread bumps through.
        struct Lane {
            std::thread::id thread;
            char* next = nullptr;
            std::size_t left = 0;
            std::size_t nodes = 0;
        };
        Lane& lane();
        [[gnu::noinline]] Lane& laneOfThisThread();
        void* do_allocate(std::size_t bytes, std::size_t alignment) override;
        void do_deallocate(void*, std::size_t, std::size_t) override {}
        bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

        static constexpr std::size_t SmallBlockSize = 64 * 1024;
        // Small blocks a tree takes before it goes on in large ones.
        static constexpr std::size_t SmallBlocks = 16;
        // Tells a thread's lane in this arena from one in an arena since freed at the same address.
        const std::uint64_t m_serial = nextSerial();
        static std::uint64_t nextSerial();
        mutable std::mutex m_lock; // the lanes and block lists; a lane's own bumping takes no lock
        std::deque<Lane> m_lanes;
        std::vector<void*> m_blocks; // from the heap
        std::vector<void*> m_largeBlocks; // from the pool
        std::atomic<bool> m_large{false};
    };
    Blocks m_resource;
};

// A new node from the arena, or from the heap without one.
template <class Node> std::shared_ptr<Node> newNode(TreeArena* arena);
template <> inline std::shared_ptr<StorageNode> newNode<StorageNode>(TreeArena* arena)
{
    return arena ? arena->newStorage() : std::make_shared<StorageNode>();
}
template <> inline std::shared_ptr<StreamNode> newNode<StreamNode>(TreeArena* arena)
{
    return arena ? arena->newStream() : std::make_shared<StreamNode>();
}

} // namespace platform::storage
