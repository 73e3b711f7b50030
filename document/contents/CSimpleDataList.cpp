/*
 * Holds a list of owned rows and moves it to and from a storage. Saving writes the row count first
 * and then one storage per row; loading empties the list and rebuilds it through CreateItem and
 * each row's own LoadSaveOle. Damage met on the way does not stop a load: it clears m_loadWhole,
 * while the return value stays 1.
 */
#include "document/contents/CSimpleDataList.h"

#include "core/persist/CCompoundStorage.h"
#include "core/skData.h"
#include "platform/storage/Stream.h"

#include <algorithm>

int CSimpleDataList::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    // On this early return a load has not yet touched the list, so the old rows and the old
    // m_loadWhole stay.
    if (!skData::EnterStorage(storage, u"SimpleDataList", save))
        return 1;
    if (!save) {
        RemoveAll();
        m_loadWhole = true;
    }
    if (const auto size = skData::OpenStream(storage, u"Size", save)) {
        if (save) {
            size->WriteInt32(std::int32_t(m_items.size()));
            for (std::size_t k = 0; k < m_items.size(); ++k) {
                if (!skData::EnterStorage(storage, skData::DataName(int(k)), true))
                    continue;
                m_items[k]->LoadSaveOle(storage, true, index);
                skData::CommitAndLeave(storage);
            }
        } else if (std::uint32_t count = 0; size->ReadUInt32(count)) {
            // A stored count is only a promise: no more rows can be read than storages stand beside it.
            const std::uint32_t present = std::uint32_t(storage.m_current->EnumElements().size());
            // With a count of 5 beside 3 elements only 3 rows are tried, and the comparison after
            // the loop clears m_loadWhole.
            const std::uint32_t reachable = std::min(count, present);
            for (std::uint32_t k = 0; k < reachable; ++k) {
                if (!storage.OpenStorage(skData::DataName(int(k)))) {
                    m_loadWhole = false;
                    continue;
                }
                std::unique_ptr<CSimpleDataSet> item = CreateItem();
                // A row that returns 0 is still added, in whatever state its own load left it;
                // only a storage that cannot be opened adds no row.
                if (item->LoadSaveOle(storage, false, index) == 0)
                    m_loadWhole = false;
                m_items.push_back(std::move(item));
                storage.LeaveStorage();
            }
            m_loadWhole = m_loadWhole && reachable == count;
        } else {
            m_loadWhole = false;
        }
    }
    skData::CommitAndLeave(storage);
    return 1;
}

void CSimpleDataList::RemoveAt(int index)
{
    m_items.erase(m_items.begin() + index);
}

void CSimpleDataList::RemoveAll()
{
    m_items.clear();
}

void CSimpleDataList::RemoveObjects(std::vector<CSimpleDataSet*>& objects)
{
    for (std::size_t k = 0; k < m_items.size();) {
        const auto found = std::find(objects.begin(), objects.end(), m_items[k].get());
        if (found == objects.end()) {
            ++k;
            continue;
        }
        objects.erase(found);
        // The erase destroys the row and moves the next one into position k, so k advances only
        // past rows that stay.
        m_items.erase(m_items.begin() + std::ptrdiff_t(k));
    }
}
