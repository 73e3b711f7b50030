// Display categories: the DXF layers of imported drawings, which the user shows
// and hides apart from the document's own layers. An object whose display key
// names a hidden category is neither drawn nor editable.
#pragma once

#include <QHash>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CCompoundStorage;
namespace platform::storage {
class Stream;
}

struct CDxfLayerData
{
    std::uint32_t id = 0xFFFFFFFFu;
    QString name;
    std::int32_t visible = 1;
};

class DisplayCategories
{
public:
    static constexpr std::uint32_t kFirstId = 2001;

    void Clear();
    // 2001 for the first; otherwise one above the largest id (never below 2001).
    std::uint32_t NewCategoryId() const;
    CDxfLayerData* FindByName(const QString& name) const;
    // The record under an id, or null.
    CDxfLayerData* FindById(std::uint32_t id) const;
    // Shown, also for a key that is no category.
    bool IsVisible(std::uint32_t displayKey) const;
    // In order of creation; null at or past the end.
    CDxfLayerData* GetByIndex(int index) const;
    int GetCount() const { return int(m_order.size()); }
    // Changes whenever records come or go, so that a list of them can tell it is stale.
    std::uint64_t GetRevision() const { return m_revision; }
    // Takes the record over and enters it under its id and name (a second record
    // under an id or name already present replaces the first).
    CDxfLayerData* Add(std::unique_ptr<CDxfLayerData> record);

    // Stream "CorbelDoc.3": the count, then id, name and visible flag per record.
    void Write(const CCompoundStorage& storage, platform::storage::Stream& stream) const;
    // False when the stream is short or its count passes what it holds; the
    // records read up to there are kept.
    bool Read(const CCompoundStorage& storage, platform::storage::Stream& stream);

private:
    std::map<std::uint32_t, std::unique_ptr<CDxfLayerData>> m_byId;
    QHash<QString, CDxfLayerData*> m_byName;
    std::vector<CDxfLayerData*> m_order;
    std::uint64_t m_revision = 0;
};
