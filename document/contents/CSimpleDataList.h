// The owning list of stored rows behind the document's contents sets: it deletes what it holds
// and keeps its rows in the storage "SimpleDataList" of the document image ("Size", then one
// storage "Data.<k>" per row).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CCompoundStorage;

// A row the list can store: it writes and reads itself in the storage the list has entered.
class CSimpleDataSet
{
public:
    virtual ~CSimpleDataSet() = default;
    // Returns 1, or 0 when the stored row could not be read whole.
    virtual int LoadSaveOle(CCompoundStorage& storage, bool save, int index) = 0;
};

class CSimpleDataList
{
public:
    CSimpleDataList() = default;
    CSimpleDataList(const CSimpleDataList&) = delete;
    CSimpleDataList& operator=(const CSimpleDataList&) = delete;
    virtual ~CSimpleDataList() { RemoveAll(); }

    // Stores or loads the rows; loading replaces them. A missing "Data.<k>" is skipped, so the
    // list may come out shorter than its stored count. Returns 1; LoadWasWhole tells whether the
    // last load met a damaged or missing row.
    virtual int LoadSaveOle(CCompoundStorage& storage, bool save, int index);
    // A new empty row of the derived list's own type.
    virtual std::unique_ptr<CSimpleDataSet> CreateItem() const = 0;

    bool LoadWasWhole() const { return m_loadWhole; }

    int GetSize() const { return int(m_items.size()); }
    CSimpleDataSet* GetAt(int index) const { return m_items[std::size_t(index)].get(); }
    void Add(std::unique_ptr<CSimpleDataSet> item) { m_items.push_back(std::move(item)); }
    // Deletes the row at the position.
    void RemoveAt(int index);
    // Deletes every row.
    void RemoveAll();
    // Removes from the list, deleting them, the rows that also stand in `objects`, and takes each
    // of them out of `objects` (its first occurrence); entries of `objects` not in the list stay.
    void RemoveObjects(std::vector<CSimpleDataSet*>& objects);

private:
    std::vector<std::unique_ptr<CSimpleDataSet>> m_items;
    bool m_loadWhole = true;
};
