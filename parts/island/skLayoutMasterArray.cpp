/*
 * Holds the island pattern masters that placed patterns name by index, not by pointer. Removing
 * one shifts the index of those behind it, so RemoveUnused collects the placed patterns, marks the
 * masters they use, drops the rest and rewrites the indexes. Find compares by value, and both ways
 * of storing hand the work to the owned array.
 */
#include "parts/island/skLayoutMasterArray.h"

#include "core/skPrimitiveList.h"
#include "parts/island/skLayout.h"
#include "platform/classlib/CachedCast.h"

#include <QDebug>

#include <vector>

TESSARO_IMPLEMENT_SERIAL(skLayoutMasterArray, CObject, VERSIONABLE_SCHEMA | 1)

void skLayoutMasterArray::AssertValid() const {}

void skLayoutMasterArray::Dump(QDebug& dc) const
{
    dc << "skLayoutMasterArray" << m_masters.GetSize();
}

int skLayoutMasterArray::Find(const skLayoutMaster& master) const
{
    for (qsizetype i = 0; i < GetSize(); ++i)
        if (GetAt(i)->IsEqual(master))
            return int(i);
    return -1;
}

void skLayoutMasterArray::Serialize(CArchive& ar)
{
    m_masters.SerializeObjects(ar);
}

int skLayoutMasterArray::LoadSaveOle(CCompoundStorage& storage, bool save)
{
    m_masters.LoadSaveElements(storage, save, QStringLiteral("LayoutMasterArray"), true);
    return 1;
}

void skLayoutMasterArray::RemoveUnused(skPrimitiveList& list)
{
    std::vector<skLayout*> layouts;
    list.ForEach([&](skPrimitive* object) {
        if (auto* layout = CachedCast<skLayout>(object))
            layouts.push_back(layout);
    });
    std::vector<bool> used(std::size_t(GetSize()), false);
    for (const skLayout* layout : layouts)
        if (layout->m_masterIndex >= 0 && layout->m_masterIndex < GetSize())
            used[std::size_t(layout->m_masterIndex)] = true;
    // The new index of each master kept; the array shrinks from the back.
    std::vector<std::int32_t> renumbered(used.size(), -1);
    std::int32_t next = 0;
    // With used = {1, 0, 1} the new indexes are {0, -1, 1}.
    for (std::size_t i = 0; i < used.size(); ++i)
        if (used[i])
            renumbered[i] = next++;
    // Going from the back keeps the indexes still to be tested in step with used.
    for (qsizetype i = GetSize() - 1; i >= 0; --i)
        if (!used[std::size_t(i)])
            RemoveAt(i);
    // The -1 entries are not reached, as a master named here was marked used.
    for (skLayout* layout : layouts)
        if (layout->m_masterIndex >= 0 && layout->m_masterIndex < std::int32_t(renumbered.size()))
            layout->m_masterIndex = renumbered[std::size_t(layout->m_masterIndex)];
}
