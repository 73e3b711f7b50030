// The document's island pattern masters: placed patterns name theirs by index here.
#pragma once

#include "elements/symbol/OwnedArray.h"
#include "parts/island/skLayoutMaster.h"

class skPrimitiveList;

class skLayoutMasterArray : public CObject
{
    TESSARO_DECLARE_SERIAL(skLayoutMasterArray)
public:
    skLayoutMasterArray() = default;
    skLayoutMasterArray(const skLayoutMasterArray&) = delete;
    skLayoutMasterArray& operator=(const skLayoutMasterArray&) = delete;

    // Slots in order after the run-time class query.
    ~skLayoutMasterArray() override = default;
    // The count and each master with its class; loading appends.
    void Serialize(CArchive& ar) override;
    virtual void AssertValid() const;
    virtual void Dump(QDebug& dc) const;
    // Storage "LayoutMasterArray" with the int32 count in "Size" and "LayoutMaster.<i>" per
    // master; loading replaces the masters. Always 1.
    virtual int LoadSaveOle(CCompoundStorage& storage, bool save);

    // Drops every master that no placed pattern of the list uses, live or kept for undo (an
    // undo brings those back), and lowers the patterns' indexes past each one dropped.
    void RemoveUnused(skPrimitiveList& list);
    // The index of the first master equal to the given one, or -1.
    int Find(const skLayoutMaster& master) const;

    qsizetype GetSize() const { return m_masters.GetSize(); }
    // Outside the array: CInvalidArgException.
    skLayoutMaster* GetAt(qsizetype index) const { return m_masters.GetAt(index); }
    // The array owns the master from then on; its index.
    qsizetype Add(skLayoutMaster* master) { return m_masters.Add(master); }
    void RemoveAt(qsizetype index) { m_masters.DeleteAt(index); }
    void RemoveAll() { m_masters.DeleteAll(); }

private:
    OwnedArray<skLayoutMaster> m_masters;
};
