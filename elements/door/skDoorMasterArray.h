// A door and window catalogue: an owning array of entries. The application keeps the one read
// from cbfit.dat; the document keeps the entries its doors use, to which they refer by index.
#pragma once

#include "elements/door/skDoorMaster.h"
#include "elements/symbol/OwnedArray.h"

class skPrimitiveList;

// What the catalogue asks of a placed door: the index of its entry in the document's catalogue.
class IDoorMasterUser
{
public:
    virtual ~IDoorMasterUser() = default;
    virtual std::int32_t GetMasterIndex() const = 0;
    virtual void SetMasterIndex(std::int32_t index) = 0;
};

class skDoorMasterArray : public CObject
{
    TESSARO_DECLARE_SERIAL(skDoorMasterArray)
public:
    // A larger Number in cbfit.dat is cut to this.
    static constexpr int kMaxEntries = 4096;

    skDoorMasterArray() = default;
    skDoorMasterArray(const skDoorMasterArray&) = delete;
    // Holds a clone of each of the other's entries, in order; itself: nothing changes.
    skDoorMasterArray& operator=(const skDoorMasterArray& other);

    // Slots in order after the run-time class query.
    ~skDoorMasterArray() override = default;
    void Serialize(CArchive& ar) override;
    virtual void AssertValid() const;
    virtual void Dump(QDebug& dc) const;
    virtual bool LoadSaveOle(CCompoundStorage& storage, bool save);

    // Reads cbfit.dat from the program folder; 0 (after message 38460) when its version is not
    // at least 2.0 and below 3.0, which ends start-up; a missing file gives an empty catalogue.
    int LoadFittingFile();
    // The index of the first entry with the same default size and model data (written out), or -1.
    int Find(const skDoorMaster& entry, skDoorMaster** found) const;
    // Removes the entries no live door of the list refers to, lowering the doors' indexes.
    void RemoveUnused(skPrimitiveList* list);
    void ResetModelHandles();
    QString GetModelFileName(qsizetype index) const;

    qsizetype GetSize() const { return m_entries.GetSize(); }
    // Outside the array: CInvalidArgException.
    skDoorMaster* GetAt(qsizetype index) const { return m_entries.GetAt(index); }
    // The array owns the entry from then on; its index.
    qsizetype Add(skDoorMaster* entry) { return m_entries.Add(entry); }
    // Deletes the entry and removes it.
    void RemoveAt(qsizetype index) { m_entries.DeleteAt(index); }
    void RemoveAll() { m_entries.DeleteAll(); }

private:
    OwnedArray<skDoorMaster> m_entries;
};
