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
        auto* item = dynamic_cast<T*>(object.get());
        if (!item) // an empty entry in a counted list
            throw CArchiveException(CArchiveException::badClass);
        object.release();
        items.emplace_back(item);
    }
}

// The stream name of a record: the bare word for index -1, else "<word>.%d".
QString RecordName(const QString& word, int index);

// The indexes below count, ascending, of the records "<word>.%d" that the storage "<word>"
// holds: a damaged count cannot make up records, and a missing record does not hide the
// ones after it.
std::vector<std::int32_t> PresentRecords(CCompoundStorage& storage, const QString& word, std::int32_t count);

// Writes or reads `items`. Reading replaces the items only when the array storage and its
// "Size" stream exist; only the records present are read. Answers 1, or 0 when reading found the array damaged: the
// count cut short, records missing, or a record stream cut short (such records are left out).
// An array storage that is absent is no damage: the items stay as they were.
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
    bool intact = save || sized;
    if (save) {
        for (std::size_t i = 0; i < items.size(); ++i)
            items[i]->LoadSaveOle(storage, true, int(i));
    } else if (sized) {
        const std::vector<std::int32_t> present = PresentRecords(storage, word, count);
        intact = std::int32_t(present.size()) == count;
        items.clear();
        for (const std::int32_t i : present) {
            auto item = std::make_unique<T>();
            if (item->LoadSaveOle(storage, false, i))
                items.push_back(std::move(item));
            else
                intact = false;
        }
    }
    skData::CommitAndLeave(storage);
    return intact ? 1 : 0;
}

} // namespace ViewStorage
