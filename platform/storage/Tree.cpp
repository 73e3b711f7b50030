#include "platform/storage/Tree.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/storage/LargeBlocks.h"

namespace platform::storage {

const Element* StorageNode::find(QStringView name) const
{
    if (const auto last = m_lastFound.load(std::memory_order_relaxed); last != children.end()) {
        const auto next = std::next(last);
        if (next != children.end() && sameElementName(next->first.view(), name)) {
            m_lastFound.store(next, std::memory_order_relaxed);
            return &next->second;
        }
    }
    const std::optional<ElementName> key = ElementName::of(name);
    const auto it = key ? children.find(*key) : children.end();
    if (it == children.end())
        return nullptr;
    m_lastFound.store(it, std::memory_order_relaxed);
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

void* TreeArena::Blocks::do_allocate(std::size_t bytes, std::size_t alignment)
{
    // Larger pieces (none of the tree's nodes and links is) get a block of their own.
    if (bytes > SmallBlockSize / 4) {
        void* own = std::malloc(bytes);
        if (!own)
            throw std::bad_alloc();
        m_blocks.push_back(own);
        return own;
    }
    const std::size_t skip = (alignment - reinterpret_cast<std::uintptr_t>(m_next) % alignment) % alignment;
    if (!m_next || skip + bytes > m_left) {
        const bool large = m_blocks.size() >= SmallBlocks;
        void* block = large ? largeblocks::take() : std::malloc(SmallBlockSize);
        if (!block)
            throw std::bad_alloc();
        (large ? m_largeBlocks : m_blocks).push_back(block);
        m_next = static_cast<char*>(block);
        m_left = large ? largeblocks::BlockSize : SmallBlockSize;
        return do_allocate(bytes, alignment);
    }
    char* p = m_next + skip;
    m_next = p + bytes;
    m_left -= skip + bytes;
    return p;
}

std::shared_ptr<StorageNode> TreeArena::newStorage()
{
    ++m_nodes;
    return std::allocate_shared<StorageNode>(std::pmr::polymorphic_allocator<StorageNode>(&m_resource), &m_resource);
}

std::shared_ptr<StreamNode> TreeArena::newStream()
{
    ++m_nodes;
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
    children.erase(it);
    return true;
}

} // namespace platform::storage
