#include "platform/storage/Tree.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/storage/LargeBlocks.h"

namespace platform::storage {

const Element* StorageNode::find(QStringView name, FindHint* hint) const
{
    if (hint && hint->set && hint->removals == m_removals) {
        const auto next = std::next(hint->at);
        if (next != children.end() && sameElementName(next->first.view(), name)) {
            hint->at = next;
            return &next->second;
        }
    }
    auto it = children.end();
    if (const auto last = m_lastFound.load(std::memory_order_relaxed); last != children.end()) {
        const auto next = std::next(last);
        if (next != children.end() && sameElementName(next->first.view(), name))
            it = next;
    }
    if (it == children.end()) {
        const std::optional<ElementName> key = ElementName::of(name);
        it = key ? children.find(*key) : children.end();
        if (it == children.end())
            return nullptr;
    }
    // The node's own hint is for handles that live for a lookup or two; it is written only when it
    // changes, so that readers on several threads do not take turns at its cache line.
    if (m_lastFound.load(std::memory_order_relaxed) != it)
        m_lastFound.store(it, std::memory_order_relaxed);
    if (hint)
        *hint = FindHint{it, m_removals, true};
    return &it->second;
}

bool StorageNode::add(QStringView name, Element element)
{
    bool added = false;
    findOrAdd(name, [&element] { return std::move(element); }, added);
    return added;
}

namespace {

// Marks a detached subtree so that handles still open on it report it gone.
void markRemoved(const Element& top)
{
    std::vector<Element> pending{top};
    while (!pending.empty()) {
        const Element element = std::move(pending.back());
        pending.pop_back();
        if (const auto* stream = std::get_if<std::shared_ptr<StreamNode>>(&element)) {
            (*stream)->removed = true;
            continue;
        }
        const auto& storage = std::get<std::shared_ptr<StorageNode>>(element);
        storage->removed = true;
        for (const auto& [key, child] : storage->children)
            pending.push_back(child);
    }
}

} // namespace

TreeArena::Blocks::~Blocks()
{
    for (void* block : m_blocks)
        std::free(block);
    largeblocks::giveBack(m_largeBlocks);
}

std::uint64_t TreeArena::Blocks::nextSerial()
{
    static std::atomic<std::uint64_t> serial{0};
    return serial.fetch_add(1, std::memory_order_relaxed) + 1;
}

std::size_t TreeArena::Blocks::nodes() const
{
    const std::lock_guard lock(m_lock);
    std::size_t all = 0;
    for (const Lane& lane : m_lanes)
        all += lane.nodes;
    return all;
}

namespace {

// The lane a thread used last: a tree is mostly made by one thread, or read by a few at once.
// This library is loaded with the program, so its threads' storage is reached directly.
struct LastLane {
    std::uint64_t serial = 0;
    void* lane = nullptr;
};
[[gnu::tls_model("initial-exec")]] thread_local LastLane t_lastLane;

} // namespace

TreeArena::Blocks::Lane& TreeArena::Blocks::lane()
{
    if (t_lastLane.serial == m_serial)
        return *static_cast<Lane*>(t_lastLane.lane);
    return laneOfThisThread();
}

TreeArena::Blocks::Lane& TreeArena::Blocks::laneOfThisThread()
{
    const std::lock_guard lock(m_lock);
    const std::thread::id self = std::this_thread::get_id();
    auto it = std::find_if(m_lanes.begin(), m_lanes.end(), [self](const Lane& l) { return l.thread == self; });
    Lane& mine = it != m_lanes.end() ? *it : m_lanes.emplace_back(Lane{self});
    t_lastLane = {m_serial, &mine};
    return mine;
}

void* TreeArena::Blocks::do_allocate(std::size_t bytes, std::size_t alignment)
{
    // Larger pieces (none of the tree's nodes and links is) get a block of their own.
    if (bytes > SmallBlockSize / 4) {
        void* own = std::malloc(bytes);
        if (!own)
            throw std::bad_alloc();
        const std::lock_guard lock(m_lock);
        m_blocks.push_back(own);
        return own;
    }
    Lane& lane = this->lane();
    std::size_t skip = (alignment - reinterpret_cast<std::uintptr_t>(lane.next) % alignment) % alignment;
    if (!lane.next || skip + bytes > lane.left) {
        const std::lock_guard lock(m_lock);
        const bool large = m_blocks.size() >= SmallBlocks;
        void* block = large ? largeblocks::take() : std::malloc(SmallBlockSize);
        if (!block)
            throw std::bad_alloc();
        (large ? m_largeBlocks : m_blocks).push_back(block);
        if (large)
            m_large.store(true, std::memory_order_relaxed);
        lane.next = static_cast<char*>(block);
        lane.left = large ? largeblocks::BlockSize : SmallBlockSize;
        skip = (alignment - reinterpret_cast<std::uintptr_t>(lane.next) % alignment) % alignment;
    }
    char* p = lane.next + skip;
    lane.next = p + bytes;
    lane.left -= skip + bytes;
    return p;
}

std::shared_ptr<StorageNode> TreeArena::newStorage()
{
    m_resource.counted();
    return std::allocate_shared<StorageNode>(std::pmr::polymorphic_allocator<StorageNode>(&m_resource), &m_resource);
}

std::shared_ptr<StreamNode> TreeArena::newStream()
{
    m_resource.counted();
    return std::allocate_shared<StreamNode>(std::pmr::polymorphic_allocator<StreamNode>(&m_resource));
}

bool StorageNode::remove(QStringView name)
{
    const std::optional<ElementName> key = ElementName::of(name);
    const auto it = key ? children.find(*key) : children.end();
    if (it == children.end())
        return false;
    markRemoved(it->second);
    m_lastFound.store(children.end(), std::memory_order_relaxed);
    ++m_removals;
    children.erase(it);
    return true;
}

} // namespace platform::storage
