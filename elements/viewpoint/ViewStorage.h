// What the view-point and light arrays share: owning copies, the numbered unique names, the
// archive form (int32 count, then each record as an archive object) and the storage form
// (storage "<word>Array" with a "Size" stream and, in the storage "<word>", one record
// stream "<word>.%d" per element).
#pragma once

#include "core/persist/CCompoundStorage.h"
#include "core/skData.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/Exceptions.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ViewStorage {

// base + "001".."999": the first that `taken` refuses; false (out = base) when all are taken.
template <class Taken>
bool NumberedName(const QString& base, QString& out, Taken taken)
{
    for (int n = 1; n <= 999; ++n) {
        const QString candidate = base + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        if (!taken(candidate)) {
            out = candidate;
            return true;
        }
    }
    out = base;
    return false;
}

template <class T>
void CopyItems(std::vector<std::unique_ptr<T>>& to, const std::vector<std::unique_ptr<T>>& from)
{
    if (&to == &from)
        return;
    to.clear();
    for (const auto& item : from)
        to.push_back(std::make_unique<T>(*item));
}

// An int32 count read from an archive; a negative one is a damaged archive.
inline std::int32_t ReadCount(CArchive& ar)
{
    std::int32_t count = 0;
    ar >> count;
    if (count < 0)
        throw CArchiveException(CArchiveException::badIndex);
    return count;
}

// Reading appends; each record is read before it is kept, so a hostile count runs out of
// data, not memory.
template <class T>
void SerializeItems(CArchive& ar, std::vector<std::unique_ptr<T>>& items)
{
    if (ar.IsStoring()) {
        ar << std::int32_t(items.size());
        for (const auto& item : items)
            ar.WriteObject(item.get());
        return;
    }
    for (std::int32_t i = 0, count = ReadCount(ar); i < count; ++i) {
        std::unique_ptr<CObject> object(ar.ReadNewObject(RUNTIME_CLASS(T)));
        if (auto* item = dynamic_cast<T*>(object.get())) {
            object.release();
            items.emplace_back(item);
        }
    }
}

// The stream name of a record: the bare word for index -1, else "<word>.%d".
QString RecordName(const QString& word, int index);

// Writes or reads `items`. Reading replaces the items only when the array storage and its
// "Size" stream exist; the count is limited by the record storage's elements, so a damaged
// count cannot make up records. Records without a stream keep their constructor values.
template <class T>
int LoadSaveArray(CCompoundStorage& storage, bool save, const QString& word, std::vector<std::unique_ptr<T>>& items)
{
    if (!skData::EnterStorage(storage, word + QStringLiteral("Array"), save))
        return 1;
    std::int32_t count = 0;
    bool sized = false;
    if (const auto stream = skData::OpenStream(storage, QStringLiteral("Size"), save)) {
        if (save)
            sized = stream->WriteInt32(std::int32_t(items.size()));
        else
            sized = stream->ReadInt32(count) && count >= 0;
    }
    if (save) {
        for (std::size_t i = 0; i < items.size(); ++i)
            items[i]->LoadSaveOle(storage, true, int(i));
    } else if (sized) {
        std::int32_t present = 0;
        if (storage.OpenStorage(word)) {
            present = std::int32_t(storage.m_current->EnumElements().size());
            skData::CommitAndLeave(storage);
        }
        items.clear();
        for (std::int32_t i = 0; i < std::min(count, present); ++i) {
            auto item = std::make_unique<T>();
            item->LoadSaveOle(storage, false, i);
            items.push_back(std::move(item));
        }
    }
    skData::CommitAndLeave(storage);
    return 1;
}

} // namespace ViewStorage
