/*
 * Keeps a set's records in a small hash table and moves them to and from archives, compound
 * storage and XML. SetData is the only way in, for callers and for both readers, so a name occurs
 * once however often the data repeats it. Records() flattens the buckets into one sequence, and
 * the writers, GetCount's totals and the keyword search all follow the same buckets. The table
 * owns the records; the pointers handed out are borrowed.
 */
#include "document/contents/CContentsDataSet.h"

#include "core/persist/CCompoundStorage.h"
#include "document/contents/ContentsStorage.h"
#include "document/contents/CSearchResult.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/Exceptions.h"
#include "platform/storage/Stream.h"

#include <algorithm>

// Multiplies by 33 and adds each UTF-16 unit, wrapping at 32 bits: "AB" gives 65 * 33 + 66 = 2211,
// and 2211 % 17 = bucket 1. Changing this changes the order in which records are written and
// searched.
std::size_t CContentsDataSet::bucketOf(const QString& name)
{
    std::uint32_t hash = 0;
    for (const QChar unit : name)
        hash = hash * 33 + unit.unicode();
    return hash % kBuckets;
}

// The record must not be null, as its name picks the bucket. Names are compared with case, so
// "Size" and "size" are two records.
void CContentsDataSet::SetData(std::unique_ptr<CStorageContentsData> record)
{
    auto& bucket = m_buckets[bucketOf(record->m_name)];
    const auto same = std::find_if(bucket.begin(), bucket.end(),
                                   [&](const auto& held) { return held->m_name == record->m_name; });
    if (same != bucket.end())
        *same = std::move(record);
    else
        bucket.insert(bucket.begin(), std::move(record));
}

QString CContentsDataSet::GetValue(const QString& fieldName) const
{
    for (const auto& record : m_buckets[bucketOf(fieldName)])
        if (record->m_name == fieldName)
            return record->GetValue();
    return {};
}

// The pointers stay valid until their record is replaced through SetData or the set is emptied.
std::vector<CStorageContentsData*> CContentsDataSet::Records() const
{
    std::vector<CStorageContentsData*> records;
    for (const auto& bucket : m_buckets)
        for (const auto& record : bucket)
            records.push_back(record.get());
    return records;
}

int CContentsDataSet::GetCount() const
{
    std::size_t count = 0;
    for (const auto& bucket : m_buckets)
        count += bucket.size();
    return int(count);
}

void CContentsDataSet::RemoveAll()
{
    for (auto& bucket : m_buckets)
        bucket.clear();
}

// Only the value is lowered here, so a keyword with capitals would not match as meant. The hit's
// object and kind are left to the caller, and without a match the hit is unchanged.
bool CContentsDataSet::FindKeyword(const QString& keyword, const QString* fieldName, CSearchResult& hit) const
{
    for (const CStorageContentsData* record : Records()) {
        if (fieldName && record->m_name.compare(*fieldName, Qt::CaseInsensitive) != 0)
            continue;
        if (LowerForSearch(record->m_value).contains(keyword)) {
            hit.field = record->m_name;
            hit.value = record->m_value;
            return true;
        }
    }
    return false;
}

void CContentsDataSet::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_contentsPartID << m_extendedInfoPartID << std::int32_t(GetCount());
        for (CStorageContentsData* record : Records())
            record->Serialize(ar);
        return;
    }
    std::int32_t count = 0;
    ar >> m_contentsPartID >> m_extendedInfoPartID >> count;
    // The sign is tested before the cast, and both tests come before RemoveAll, so a refused count
    // leaves the old records in place.
    if (count < 0 || std::uint32_t(count) > kMaxRecords)
        throw CArchiveException(CArchiveException::badIndex);
    RemoveAll();
    for (std::int32_t i = 0; i < count; ++i) {
        auto record = std::make_unique<CStorageContentsData>();
        record->Serialize(ar);
        SetData(std::move(record));
    }
}

int CContentsDataSet::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    return LoadSaveOleEx(storage, save, index, storage.m_version > CCompoundStorage::LastAnsiTextVersion);
}

int CContentsDataSet::LoadSaveOleEx(CCompoundStorage& storage, bool save, int index, bool unicode)
{
    // The records go into the set's storage while its stream is still open.
    return ContentsStorage::WithStream(storage, u"ContentsSet", index, save, [&](platform::storage::Stream& stream) {
        if (save) {
            const std::vector<CStorageContentsData*> records = Records();
            stream.WriteUInt64(m_contentsPartID);
            stream.WriteUInt64(m_extendedInfoPartID);
            stream.WriteUInt32(std::uint32_t(records.size()));
            for (std::size_t i = 0; i < records.size(); ++i)
                records[i]->LoadSaveOleEx(storage, true, int(i), unicode);
            return 1;
        }
        std::uint64_t contentsID = 0, extendedID = 0;
        std::uint32_t count = 0;
        // Read into locals first: a short stream leaves the IDs and records as they were.
        if (!stream.ReadUInt64(contentsID) || !stream.ReadUInt64(extendedID) || !stream.ReadUInt32(count))
            return 0;
        m_contentsPartID = contentsID;
        m_extendedInfoPartID = extendedID;
        RemoveAll();
        // Each record is a stream of its own: a count beyond the streams stored is damage.
        const std::uint32_t present = ContentsStorage::CountElements(storage, u"StorageContentsData");
        // With a count of 5 and 3 streams present, the three are still read and kept, but the
        // result is 0.
        int result = present < count ? 0 : 1;
        for (std::uint32_t i = 0; i < std::min(count, present); ++i) {
            auto record = std::make_unique<CStorageContentsData>();
            // A record whose stream is missing stays empty, as an unread record does.
            if (record->LoadSaveOleEx(storage, false, int(i), unicode) == 0)
                result = 0;
            else
                SetData(std::move(record));
        }
        return result;
    });
}

XmlElementPtr CContentsDataSet::WriteXml(IXmlWriter& writer, const XmlElementPtr& parent)
{
    XmlElementPtr element = writer.AddChild(parent, GetXmlTag());
    writer.SetNodeAttribute(element, QStringLiteral("PID"), QString::number(m_contentsPartID));
    for (CStorageContentsData* record : Records())
        record->WriteXml(writer, element);
    return element;
}
