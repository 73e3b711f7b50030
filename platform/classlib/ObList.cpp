/*
 * A doubly linked list of object pointers whose nodes come from blocks the list allocates itself.
 * Link takes a node from the free chain and joins it to its neighbours; RemoveAt unlinks it and
 * FreeNode puts it back on the chain. The blocks are released together, when the last element goes
 * or RemoveAll runs. A POSITION is the address of a node, so it is valid only while its element is
 * in the list. The objects are never deleted here.
 */
#include "platform/classlib/ObList.h"

#include "platform/classlib/Archive.h"
#include "platform/classlib/Exceptions.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

TESSARO_IMPLEMENT_DYNAMIC(CObList, CObject)

struct CObList::Node
{
    Node* pNext;
    Node* pPrev;
    CObject* data;
};

// A block's nodes follow its head in the same allocation.
struct CObList::Block
{
    Block* next;
    std::size_t size;
    Node* Nodes() { return reinterpret_cast<Node*>(this + 1); }
};

namespace {
constexpr std::size_t kFirstBlockNodes = 4;
constexpr std::size_t kLargestBlockNodes = 1024;
} // namespace

// Takes the first free node, allocating a block only when none is left. Each block doubles the one
// before up to the limit: 4, 8, 16 and so on to 1024 nodes, so small lists stay small and long
// ones allocate rarely.
CObList::Node* CObList::NewNode()
{
    if (!m_pNodeFree) {
        const std::size_t size = m_pBlocks ? std::min(m_pBlocks->size * 2, kLargestBlockNodes) : kFirstBlockNodes;
        auto* block = static_cast<Block*>(::operator new(sizeof(Block) + size * sizeof(Node)));
        block->next = m_pBlocks;
        block->size = size;
        m_pBlocks = block;
        Node* nodes = block->Nodes();
        // Chains the fresh nodes through pNext alone; Link fills in the other fields when a node
        // is used.
        for (std::size_t i = 0; i < size; ++i)
            nodes[i].pNext = i + 1 < size ? &nodes[i + 1] : nullptr;
        m_pNodeFree = nodes;
    }
    return std::exchange(m_pNodeFree, m_pNodeFree->pNext);
}

// The node must already be unlinked, as its pNext is reused for the free chain. At a count of zero
// RemoveAll gives the blocks back, so the node may be gone on return.
void CObList::FreeNode(Node* node)
{
    node->pNext = m_pNodeFree;
    m_pNodeFree = node;
    if (--m_nCount == 0)
        RemoveAll();
}

CObList::~CObList()
{
    RemoveAll();
}

// Rejects only null; that the position belongs to this list is up to the caller.
CObList::Node* CObList::NodeAt(POSITION position)
{
    if (!position)
        throw CInvalidArgException();
    return reinterpret_cast<Node*>(position);
}

POSITION CObList::Link(Node* prev, Node* next, CObject* object)
{
    // Taken before any link changes, so a failed allocation leaves the list as it was. A null prev
    // or next below means that the new node becomes the head or the tail.
    Node* node = NewNode();
    *node = Node{next, prev, object};
    (prev ? prev->pNext : m_pNodeHead) = node;
    (next ? next->pPrev : m_pNodeTail) = node;
    ++m_nCount;
    return reinterpret_cast<POSITION>(node);
}

CObject* CObList::GetHead() const
{
    return NodeAt(GetHeadPosition())->data;
}

CObject* CObList::GetTail() const
{
    return NodeAt(GetTailPosition())->data;
}

CObject* CObList::RemoveHead()
{
    // Read before the removal, which may release the node's block. On an empty list the head
    // position is null and this throws.
    CObject* object = GetHead();
    RemoveAt(GetHeadPosition());
    return object;
}

CObject* CObList::RemoveTail()
{
    CObject* object = GetTail();
    RemoveAt(GetTailPosition());
    return object;
}

POSITION CObList::AddHead(CObject* object)
{
    return Link(nullptr, m_pNodeHead, object);
}

POSITION CObList::AddTail(CObject* object)
{
    return Link(m_pNodeTail, nullptr, object);
}

void CObList::AddHead(const CObList& other)
{
    // Taken first: other may be this list.
    std::vector<CObject*> objects;
    // Collected from the tail because each AddHead goes in front of the last: for a and b, adding
    // b and then a leaves a, b before the old elements.
    for (Node* node = other.m_pNodeTail; node; node = node->pPrev)
        objects.push_back(node->data);
    for (CObject* object : objects)
        AddHead(object);
}

void CObList::AddTail(const CObList& other)
{
    // Copied first here too: if other is this list, appending during the walk would keep moving
    // its end away.
    std::vector<CObject*> objects;
    for (Node* node = other.m_pNodeHead; node; node = node->pNext)
        objects.push_back(node->data);
    for (CObject* object : objects)
        AddTail(object);
}

void CObList::RemoveAll()
{
    while (m_pBlocks)
        ::operator delete(std::exchange(m_pBlocks, m_pBlocks->next));
    m_pNodeHead = m_pNodeTail = m_pNodeFree = nullptr;
    m_nCount = 0;
}

POSITION CObList::GetHeadPosition() const
{
    return reinterpret_cast<POSITION>(m_pNodeHead);
}

POSITION CObList::GetTailPosition() const
{
    return reinterpret_cast<POSITION>(m_pNodeTail);
}

CObject*& CObList::GetNext(POSITION& position) const
{
    Node* node = NodeAt(position);
    // Moves on before returning, so a caller that has copied the pointer may remove that element
    // and continue. After the tail the position becomes null.
    position = reinterpret_cast<POSITION>(node->pNext);
    return node->data;
}

CObject*& CObList::GetPrev(POSITION& position) const
{
    Node* node = NodeAt(position);
    position = reinterpret_cast<POSITION>(node->pPrev);
    return node->data;
}

CObject*& CObList::GetAt(POSITION position) const
{
    return NodeAt(position)->data;
}

void CObList::SetAt(POSITION position, CObject* object)
{
    NodeAt(position)->data = object;
}

// A node without a neighbour on one side is the head or the tail, so the list's own pointer is
// changed instead.
void CObList::RemoveAt(POSITION position)
{
    Node* node = NodeAt(position);
    (node->pPrev ? node->pPrev->pNext : m_pNodeHead) = node->pNext;
    (node->pNext ? node->pNext->pPrev : m_pNodeTail) = node->pPrev;
    FreeNode(node);
}

POSITION CObList::InsertBefore(POSITION position, CObject* object)
{
    if (!position)
        return AddHead(object);
    Node* node = NodeAt(position);
    return Link(node->pPrev, node, object);
}

POSITION CObList::InsertAfter(POSITION position, CObject* object)
{
    if (!position)
        return AddTail(object);
    Node* node = NodeAt(position);
    return Link(node, node->pNext, object);
}

POSITION CObList::Find(const CObject* object, POSITION startAfter) const
{
    // The search starts behind startAfter, so passing the last result back in finds the next
    // duplicate.
    Node* node = startAfter ? NodeAt(startAfter)->pNext : m_pNodeHead;
    while (node && node->data != object)
        node = node->pNext;
    return reinterpret_cast<POSITION>(node);
}

// Walks from the head, so the cost grows with the index; one out of range gives null instead of
// throwing.
POSITION CObList::FindIndex(qsizetype index) const
{
    if (index < 0 || index >= m_nCount)
        return nullptr;
    Node* node = m_pNodeHead;
    while (index-- > 0)
        node = node->pNext;
    return reinterpret_cast<POSITION>(node);
}

void CObList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(std::uint64_t(m_nCount));
        for (Node* node = m_pNodeHead; node; node = node->pNext)
            ar.WriteObject(node->data);
        return;
    }
    RemoveAll();
    const std::uint32_t count = ar.ReadCount();
    for (std::uint32_t i = 0; i < count; ++i)
        AddTail(ar.ReadNewObject(nullptr));
}
