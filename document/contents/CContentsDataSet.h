// One row of storage contents, or the extended information of a part: a map from field name to
// value record, tied to its part by the part's object ID (the contents part ID for a storage-
// contents row, the extended-information part ID for extended information; the other is 0).
#pragma once

#include "core/ModelServices.h"
#include "document/contents/CSimpleDataList.h"
#include "document/contents/CStorageContentsData.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CArchive;
struct CSearchResult;

class CContentsDataSet : public CSimpleDataSet
{
public:
    // The map keeps its names in 17 buckets: the order of the buckets, and within a bucket the
    // name entered last first, is the order in which records are stored, written and searched.
    static constexpr std::size_t kBuckets = 17;
    // Records of one set that a stored or dragged count may claim at most (a larger count is damage).
    static constexpr std::uint32_t kMaxRecords = 1u << 20;

    CContentsDataSet() = default;
    CContentsDataSet(std::uint64_t contentsPartID, std::uint64_t extendedInfoPartID)
        : m_contentsPartID(contentsPartID), m_extendedInfoPartID(extendedInfoPartID)
    {
    }
    ~CContentsDataSet() override { RemoveAll(); }

    // u64 contents part ID, u64 extended-information part ID, i32 record count, then each record's
    // Serialize. Loading replaces the records; a count beyond what the archive can hold throws.
    void Serialize(CArchive& ar);
    int LoadSaveOle(CCompoundStorage& storage, bool save, int index) override;
    // Deletes every record.
    void RemoveAll();
    // Looks for the keyword (already lower-cased) in the values, of every field or of the one
    // named (ignoring case); the first match, in the map's order, fills the hit's field and value.
    bool FindKeyword(const QString& keyword, const QString* fieldName, CSearchResult& hit) const;
    // The set in the storage "ContentsSet", stream "ContentsSet.<index>" (index -1: the storage's
    // name): the two IDs and the record count, then the records in the storage
    // "StorageContentsData". Returns 1, or 0 when something stored could not be read whole.
    int LoadSaveOleEx(CCompoundStorage& storage, bool save, int index, bool unicode);
    // Adds the element "item" (PID: the contents part ID) with one "data" per record.
    XmlElementPtr WriteXml(IXmlWriter& writer, const XmlElementPtr& parent);
    void ReadXml(const XmlElementPtr& element) { (void)element; }
    QString GetXmlTag() const { return QStringLiteral("item"); }

    // Stores the record under its name; a record already stored under it is deleted, and the
    // new one takes its place in the map's order.
    void SetData(std::unique_ptr<CStorageContentsData> record);
    // The value stored under exactly the name, else empty text.
    QString GetValue(const QString& fieldName) const;
    // The records in the map's order.
    std::vector<CStorageContentsData*> Records() const;
    int GetCount() const;

    std::uint64_t m_contentsPartID = 0;
    std::uint64_t m_extendedInfoPartID = 0;

private:
    static std::size_t bucketOf(const QString& name);

    std::array<std::vector<std::unique_ptr<CStorageContentsData>>, kBuckets> m_buckets;
};
