#pragma once

#include "platform/classlib/Object.h"

#include <QtGlobal>

// A position in a CObList; null before the first and after the last element.
using POSITION = struct CObListPosition*;

// A doubly linked list of object pointers; it does not own them. A null
// position where an element is needed throws CInvalidArgException, as does
// taking the head or tail of an empty list.
//
// Archive form: as CObArray's (count, then each element as a new object or
// null; a back reference is refused).
class CObList : public CObject
{
    TESSARO_DECLARE_DYNAMIC(CObList)
public:
    CObList() = default;
    ~CObList() override;
    CObList(const CObList&) = delete;
    CObList& operator=(const CObList&) = delete;

    qsizetype GetCount() const { return m_nCount; }
    qsizetype GetSize() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }

    CObject* GetHead() const;
    CObject* GetTail() const;
    CObject* RemoveHead();
    CObject* RemoveTail();
    POSITION AddHead(CObject* object);
    POSITION AddTail(CObject* object);
    // Copies the other's pointers, keeping their order.
    void AddHead(const CObList& other);
    void AddTail(const CObList& other);
    void RemoveAll();

    POSITION GetHeadPosition() const;
    POSITION GetTailPosition() const;
    // The element at position, which then moves on (or back).
    CObject*& GetNext(POSITION& position) const;
    CObject*& GetPrev(POSITION& position) const;
    CObject*& GetAt(POSITION position) const;
    void SetAt(POSITION position, CObject* object);
    void RemoveAt(POSITION position);
    // A null position inserts at the head (before) or the tail (after).
    POSITION InsertBefore(POSITION position, CObject* object);
    POSITION InsertAfter(POSITION position, CObject* object);

    // The first position holding object after startAfter (null: from the head).
    POSITION Find(const CObject* object, POSITION startAfter = nullptr) const;
    // The position of the element at index, or null.
    POSITION FindIndex(qsizetype index) const;

    void Serialize(CArchive& ar) override;

private:
    struct Node;
    struct Block;
    static Node* NodeAt(POSITION position);
    POSITION Link(Node* prev, Node* next, CObject* object);
    // Nodes come from blocks of the list's own, each twice the last up to a
    // limit, and an unlinked node waits on the free chain for the next link;
    // the blocks go when the list empties. A plan of many objects so spends 24
    // bytes on each link instead of a heap block.
    Node* NewNode();
    void FreeNode(Node* node);

    Node* m_pNodeHead = nullptr;
    Node* m_pNodeTail = nullptr;
    Node* m_pNodeFree = nullptr;
    Block* m_pBlocks = nullptr;
    qsizetype m_nCount = 0;
};
