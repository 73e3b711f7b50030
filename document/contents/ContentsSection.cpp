/*
 * Moves both definition lists and the sets between memory and the current storage. Write and Read
 * walk the same table, kFieldLists, so the names used for saving and loading cannot drift apart.
 * Reading carries on after a failure and gathers the outcome in one flag, so a damaged list does
 * not keep the sets from being read.
 */
#include "document/contents/ContentsSection.h"

#include "core/persist/CCompoundStorage.h"
#include "core/skData.h"
#include "document/contents/CContentsSetManager.h"
#include "document/contents/ContentsFields.h"
#include "document/contents/ContentsStorage.h"
#include "platform/storage/Stream.h"

#include <algorithm>

namespace ContentsSection {

namespace {

struct FieldList
{
    int kind;
    QStringView streamName;
    QStringView prefix;
};

// In the order the section stores them.
constexpr FieldList kFieldLists[] = {
    {ContentsFields::ExtendedInfo, u"ExpandContentsField", u"Expand"},
    {ContentsFields::StorageContents, u"StorageContentsField", u"Contents"},
};

void writeFields(CCompoundStorage& storage, const FieldList& list)
{
    // The count has a stream of its own, and each definition is stored under its position, which
    // is how readFields asks for it again.
    const StorageContentsFieldArray& fields = ContentsFields::Array(list.kind);
    if (const auto stream = skData::OpenStream(storage, list.streamName, true))
        stream->WriteUInt32(std::uint32_t(fields.size()));
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i]->LoadSaveOle(storage, true, list.prefix, int(i));
}

// The stored count is checked against the definitions that stand beside it.
bool readFields(CCompoundStorage& storage, const FieldList& list)
{
    const auto stream = skData::OpenStream(storage, list.streamName, false);
    if (!stream)
        return true;
    StorageContentsFieldArray& fields = ContentsFields::Array(list.kind);
    // The old definitions go before the count is read, so an unreadable count leaves this list
    // empty.
    FreeStorageContentsFields(fields);
    std::uint32_t count = 0;
    if (!stream->ReadUInt32(count))
        return false;
    const std::uint32_t present =
        ContentsStorage::CountElements(storage, QString(list.prefix.toString() + QStringLiteral("FieldItem")));
    // With a count of 5 and 3 elements present, 3 are read and the result is false; with a count
    // of 2 and 3 present, 2 are read and the result can still be true.
    bool whole = present >= count;
    for (std::uint32_t i = 0; i < std::min(count, present); ++i) {
        auto field = std::make_unique<CStorageContentsField>();
        whole = field->LoadSaveOle(storage, false, list.prefix, int(i)) != 0 && whole;
        fields.push_back(std::move(field));
    }
    return whole;
}

} // namespace

void Write(CCompoundStorage& storage, CContentsSetManager& sets)
{
    for (const FieldList& list : kFieldLists)
        writeFields(storage, list);
    sets.LoadSaveOle(storage, true, -1);
}

bool Read(CCompoundStorage& storage, CContentsSetManager& sets)
{
    bool whole = true;
    // The call stands left of the &&, so the second list is read even when the first one failed.
    for (const FieldList& list : kFieldLists)
        whole = readFields(storage, list) && whole;
    if (storage.StorageExists(u"SimpleDataList")) {
        sets.LoadSaveOle(storage, false, -1);
        whole = sets.Sets().LoadWasWhole() && whole;
    }
    // Comes after the list above, whose loading replaces the manager's sets and would drop one
    // added earlier. The set is added even when it was not read whole.
    if (storage.StorageExists(u"ContentsSet")) {
        auto set = std::make_unique<CContentsDataSet>();
        whole = set->LoadSaveOle(storage, false, -1) != 0 && whole;
        sets.AddSet(std::move(set));
    }
    return whole;
}

bool HasContents(const CContentsSetManager& sets)
{
    return sets.Sets().GetSize() > 0 || !ContentsFields::Array(ContentsFields::StorageContents).empty()
           || !ContentsFields::Array(ContentsFields::ExtendedInfo).empty();
}

} // namespace ContentsSection
