/*
 * Keeps the masters in an order that matters, because placed parts refer to them by position:
 * removing one in the middle means renumbering the parts, which RemoveUnused does. There are two
 * stored forms, both keeping that order. Serialize puts a count and the objects into an archive
 * and, when loading, appends to what the array holds; SaveLoadStorage uses a count stream and
 * numbered masters, and empties the array before it loads.
 */
#include "parts/master/skPartMasterArray.h"

#include "core/persist/CCompoundStorage.h"
#include "core/skData.h"
#include "core/skPrimitiveList.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/CachedCast.h"
#include "platform/classlib/Exceptions.h"
#include "platform/classlib/ReadFailure.h"

#include <QDebug>

#include <algorithm>

TESSARO_IMPLEMENT_SERIAL(skPartMasterArray, CObject, VERSIONABLE_SCHEMA | 1)

void skPartMasterArray::AssertValid() const {}

void skPartMasterArray::Dump(QDebug& dc) const
{
    dc << "skPartMasterArray" << m_masters.GetSize();
}

int skPartMasterArray::Find(const skPartMaster& master) const
{
    for (qsizetype i = 0; i < GetSize(); ++i)
        if (GetAt(i)->Equals(master))
            return int(i);
    return -1;
}

void skPartMasterArray::RemoveUnused()
{
    const IModelDocument* document = ModelServices::Document();
    if (skPrimitiveList* list = document ? document->GetPrimitiveList() : nullptr)
        RemoveUnused(*list);
}

void skPartMasterArray::RemoveUnused(skPrimitiveList& list)
{
    std::vector<IPartMasterUser*> parts;
    list.ForEach([&](skPrimitive* object) {
        if (auto* part = CachedCast<IPartMasterUser>(object))
            parts.push_back(part);
    });
    // With masters 0, 1, 2 and parts on 0 and 2, nothing matches at i = 1: the part on 2 is
    // lowered to 1 and entry 1 is removed. i then stays, since the old entry 2 has moved into its
    // place.
    for (qsizetype i = 0; i < GetSize();) {
        if (std::any_of(parts.begin(), parts.end(), [&](const IPartMasterUser* p) { return p->GetMasterIndex() == i; })) {
            ++i;
            continue;
        }
        for (IPartMasterUser* part : parts)
            if (part->GetMasterIndex() > i)
                part->SetMasterIndex(part->GetMasterIndex() - 1);
        RemoveAt(i);
    }
}

qsizetype skPartMasterArray::Reset3DModels()
{
    // Only the handles are reset; the model bytes and extents stay.
    for (qsizetype i = 0; i < GetSize(); ++i)
        GetAt(i)->ModelHandle = -1;
    return GetSize();
}

void skPartMasterArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << std::int32_t(GetSize());
        for (qsizetype i = 0; i < GetSize(); ++i)
            ar.WriteObject(GetAt(i));
        return;
    }
    std::int32_t count = 0;
    ar >> count;
    // Each master is read before it is added: a hostile count runs out of data, not memory.
    for (std::int32_t i = 0; i < count; ++i) {
        auto* master = static_cast<skPartMaster*>(platform::classlib::ReadNewEntry(ar, RUNTIME_CLASS(skPartMaster), std::uint64_t(i), std::uint64_t(count)));
        // Masters added before the throw remain in the array.
        if (!master)
            throw CArchiveException(CArchiveException::badClass);
        Add(master);
    }
}

int skPartMasterArray::SaveLoadStorage(CCompoundStorage& storage, bool save)
{
    if (!skData::EnterStorage(storage, QStringLiteral("PartMasterArray"), save))
        return 1;
    if (const auto size = skData::OpenStream(storage, QStringLiteral("Size"), save)) {
        if (save) {
            size->WriteUInt32(std::uint32_t(GetSize()));
            for (qsizetype i = 0; i < GetSize(); ++i)
                GetAt(i)->SaveLoadStorage(storage, true, int(i));
        } else if (std::uint32_t count = 0; size->ReadUInt32(count)) {
            // No more masters than the storage holds elements of its own.
            const std::int32_t bounded = BoundedCount(storage, std::int32_t(std::min<std::uint32_t>(count, INT32_MAX)));
            // Reached only after the count was read, so a stream too short for it also leaves the
            // masters alone. The clamp above keeps a large count from turning negative: 4294967295
            // becomes 2147483647, not -1.
            RemoveAll();
            for (std::int32_t i = 0; i < bounded; ++i) {
                auto* master = new skPartMaster;
                // The result is not examined: each i adds a master, so the later ones keep the
                // index their parts refer to.
                master->SaveLoadStorage(storage, false, i);
                Add(master);
            }
        }
    }
    skData::CommitAndLeave(storage);
    return 1;
}
