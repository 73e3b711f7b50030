// The document's part masters: placed parts name theirs by index here.
#pragma once

#include "elements/symbol/OwnedArray.h"
#include "parts/master/skPartMaster.h"

class skPrimitiveList;

// What the array asks of a placed part: the index of its master.
class IPartMasterUser
{
public:
    virtual ~IPartMasterUser() = default;
    virtual std::int32_t GetMasterIndex() const = 0;
    virtual void SetMasterIndex(std::int32_t index) = 0;
};

class skPartMasterArray : public CObject
{
    TESSARO_DECLARE_SERIAL(skPartMasterArray)
public:
    skPartMasterArray() = default;
    skPartMasterArray(const skPartMasterArray&) = delete;
    skPartMasterArray& operator=(const skPartMasterArray&) = delete;

    // Slots in order after the run-time class query.
    ~skPartMasterArray() override = default;
    void Serialize(CArchive& ar) override;
    virtual void AssertValid() const;
    virtual void Dump(QDebug& dc) const;
    // Storage "PartMasterArray" with the uint32 count in "Size" and the masters' own storages.
    // Loading replaces the masters; a missing storage or stream leaves them. Always 1.
    virtual int SaveLoadStorage(CCompoundStorage& storage, bool save);

    // The index of the first master equal to the given one, or -1.
    int Find(const skPartMaster& master) const;
    // Removes the masters no part of the document's list refers to, lowering the parts' indexes.
    // Every part counts, live or kept for undo, so that an undo never revives a part whose master
    // is gone.
    void RemoveUnused();
    // The same over a given list.
    void RemoveUnused(skPrimitiveList& list);
    // Forgets every loaded engine model; the number of masters.
    qsizetype Reset3DModels();

    qsizetype GetSize() const { return m_masters.GetSize(); }
    // Outside the array: CInvalidArgException.
    skPartMaster* GetAt(qsizetype index) const { return m_masters.GetAt(index); }
    // The array owns the master from then on; its index.
    qsizetype Add(skPartMaster* master) { return m_masters.Add(master); }
    // Deletes the master and removes its entry; outside the array: CInvalidArgException.
    void RemoveAt(qsizetype index) { m_masters.DeleteAt(index); }
    void RemoveAll() { m_masters.DeleteAll(); }

private:
    OwnedArray<skPartMaster> m_masters;
};

// Asks for a file and writes the master as an XML document under "TessaroData"; a failed save is
// reported.
void ExportPartMasterXml(skPartMaster& master);
