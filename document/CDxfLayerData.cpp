/*
 * Keeps the display categories reachable by id, by name and in order of creation. The id map owns
 * the records, while the name hash and the order list hold bare pointers to them, so a removal has
 * to take those out along with the owning entry. Reading enters its records through Add, so a
 * stored list also ends with one record per id and per name.
 */
#include "document/CDxfLayerData.h"

#include "core/persist/CCompoundStorage.h"
#include "platform/storage/Stream.h"

#include <algorithm>

void DisplayCategories::Clear()
{
    m_byName.clear();
    m_order.clear();
    m_byId.clear();
    ++m_revision;
}

// With 2005 as the largest id the next is 2006; with only 7 present, the larger of 2000 and 7 plus
// one gives 2001.
std::uint32_t DisplayCategories::NewCategoryId() const
{
    if (m_byId.empty())
        return kFirstId;
    return std::max(kFirstId - 1, m_byId.rbegin()->first) + 1;
}

CDxfLayerData* DisplayCategories::FindByName(const QString& name) const { return m_byName.value(name, nullptr); }

CDxfLayerData* DisplayCategories::FindById(std::uint32_t id) const
{
    const auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second.get();
}

bool DisplayCategories::IsVisible(std::uint32_t displayKey) const
{
    const CDxfLayerData* record = FindById(displayKey);
    return !record || record->visible != 0;
}

CDxfLayerData* DisplayCategories::GetByIndex(int index) const
{
    return index >= 0 && index < int(m_order.size()) ? m_order[std::size_t(index)] : nullptr;
}

// The record must not be null. One call can displace two records: with 2001 "A" and 2002 "B"
// present, adding 2001 "B" removes both. Pointers to displaced records are dead afterwards.
CDxfLayerData* DisplayCategories::Add(std::unique_ptr<CDxfLayerData> record)
{
    CDxfLayerData* raw = record.get();
    ++m_revision;
    if (const auto it = m_byId.find(raw->id); it != m_byId.end()) {
        std::erase(m_order, it->second.get());
        m_byName.remove(it->second->name);
        m_byId.erase(it);
    }
    if (CDxfLayerData* sameName = m_byName.value(raw->name, nullptr)) {
        std::erase(m_order, sameName);
        m_byId.erase(sameName->id);
    }
    // The insert overwrites the hash entry of a displaced record of the same name, so that entry
    // needs no removal above.
    m_byName.insert(raw->name, raw);
    m_order.push_back(raw);
    m_byId.emplace(raw->id, std::move(record));
    return raw;
}

void DisplayCategories::Write(const CCompoundStorage& storage, platform::storage::Stream& stream) const
{
    stream.WriteInt32(std::int32_t(m_order.size()));
    for (const CDxfLayerData* record : m_order) {
        stream.WriteInt32(std::int32_t(record->id));
        storage.WriteText(stream, record->name);
        stream.WriteInt32(record->visible);
    }
}

bool DisplayCategories::Read(const CCompoundStorage& storage, platform::storage::Stream& stream)
{
    Clear();
    std::int32_t count = 0;
    if (!stream.ReadInt32(count) || count < 0)
        return false;
    for (std::int32_t i = 0; i < count; ++i) {
        auto record = std::make_unique<CDxfLayerData>();
        std::int32_t id = -1;
        if (!stream.ReadInt32(id) || !storage.ReadText(stream, record->name) || !stream.ReadInt32(record->visible))
            return false;
        record->id = std::uint32_t(id);
        Add(std::move(record));
    }
    return true;
}
