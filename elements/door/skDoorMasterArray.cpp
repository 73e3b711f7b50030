/*
 * Holds catalogue entries that placed doors refer to by their position, so each removal has to be
 * matched by renumbering the doors. Find looks for an entry equal to a given one, RemoveUnused
 * drops entries without a door and keeps the indexes in step, and assignment clones the entries so
 * that two arrays never own the same one. Storage is passed on to the owning array.
 */
#include "elements/door/skDoorMasterArray.h"

#include "core/persist/CCompoundStorage.h"
#include "core/skData.h"
#include "core/skPrimitiveList.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/CachedCast.h"

#include <QDebug>

#include <algorithm>

TESSARO_IMPLEMENT_SERIAL(skDoorMasterArray, CObject, VERSIONABLE_SCHEMA | 1)

skDoorMasterArray& skDoorMasterArray::operator=(const skDoorMasterArray& other)
{
    // Assigning to itself would otherwise delete the entries before they could be cloned.
    if (this == &other)
        return *this;
    RemoveAll();
    for (qsizetype i = 0; i < other.GetSize(); ++i)
        Add(other.GetAt(i)->Clone());
    return *this;
}

void skDoorMasterArray::AssertValid() const {}

void skDoorMasterArray::Dump(QDebug& dc) const
{
    dc << "skDoorMasterArray" << m_entries.GetSize();
}

int skDoorMasterArray::Find(const skDoorMaster& entry, skDoorMaster** found) const
{
    for (qsizetype i = 0; i < GetSize(); ++i) {
        skDoorMaster* candidate = GetAt(i);
        // The size is compared first because it is cheap, while the model data may be long. An
        // entry without model data matches nothing.
        if (candidate->SizeDefault == entry.SizeDefault && candidate->HasSameModelData(entry)) {
            if (found)
                *found = candidate;
            return int(i);
        }
    }
    return -1;
}

void skDoorMasterArray::RemoveUnused(skPrimitiveList* list)
{
    if (!list)
        return;
    std::vector<IDoorMasterUser*> doors;
    for (skPrimitive* member : list->GetAliveMembers())
        if (auto* door = CachedCast<IDoorMasterUser>(member))
            doors.push_back(door);
    // The index advances only past an entry that is kept; after a removal the next entry has moved
    // into the same position.
    for (qsizetype i = 0; i < GetSize();) {
        const bool used = std::any_of(doors.begin(), doors.end(), [&](const IDoorMasterUser* d) {
            return d->GetMasterIndex() == i;
        });
        if (used) {
            ++i;
            continue;
        }
        // Doors behind the removed entry move down by one: with doors on 0 and 2, entry 1 goes and
        // the door on 2 then refers to 1. This must be finished before the next pass, which reads
        // the indexes again.
        for (IDoorMasterUser* door : doors)
            if (door->GetMasterIndex() >= i)
                door->SetMasterIndex(door->GetMasterIndex() - 1);
        RemoveAt(i);
    }
}

void skDoorMasterArray::ResetModelHandles()
{
    // Only the numbers are forgotten; no engine model is released here. GetCachedModel then
    // returns -1 until a model is set again.
    for (qsizetype i = 0; i < GetSize(); ++i)
        for (skDoorMaster::CachedModel& model : GetAt(i)->ModelHandle)
            model.handle = -1;
}

QString skDoorMasterArray::GetModelFileName(qsizetype index) const
{
    return GetAt(index)->M3dFile[0];
}

void skDoorMasterArray::Serialize(CArchive& ar)
{
    m_entries.SerializeObjects(ar);
}

bool skDoorMasterArray::LoadSaveOle(CCompoundStorage& storage, bool save)
{
    m_entries.LoadSaveElements(storage, save, QStringLiteral("DoorMasterArray"), true);
    return true;
}
