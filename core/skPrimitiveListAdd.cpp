// Putting objects into the list with fresh IDs and the customizer
// notification, the undo-history purge and truncation, search by ID and by
// 3D object, and the ID index beside the member list.
#include "core/skPrimitiveList.h"

#include "core/ModelKinds.h"
#include "core/SupportIndex.h"

#include "core/skGroup.h"
#include "core/skPrimitive.h"
#include "core/skPrimitiveIDCreator.h"
#include "platform/classlib/CachedCast.h"

#include <algorithm>

// An object that already carries an ID keeps it; a new one is drawn only when m_id is null. The
// result tells FinishAdd whether the object was numbered just now, and is false also for a null
// object or when there is no document.
bool skPrimitiveList::AssignNewID(skPrimitive* object)
{
    IModelDocument* document = ModelServices::Document();
    if (!document || !object || !object->m_id.IsNull())
        return false;
    object->SetID(document->GetIDCreator().Next());
    return true;
}

// Common end of the single-object adds. It must run after the object has gone into m_objects,
// because the indexes compare their own counts with GetCount(). The object must not be null, since
// OnAddedToList is called on it without a test.
POSITION skPrimitiveList::FinishAdd(skPrimitive* object, POSITION position, bool gotId)
{
    IndexAdded(object);
    m_repairIndex.Added(object, position == m_objects.GetTailPosition(), GetCount());
    if (m_supportIndex)
        m_supportIndex->Add(object);
    object->OnAddedToList(*this);
    // An object that arrived with an ID gets neither a table number nor the plugin event, and the
    // same holds while m_notify is off. The indexing and OnAddedToList above have been done by
    // then in either case.
    if (!gotId || !m_notify || ModelKind::IsOfKind(object, ModelKind::IdPartsTotalData))
        return position;
    auto* application = dynamic_cast<IPrimitiveListApplication*>(ModelServices::Application());
    auto* document = dynamic_cast<IPrimitiveListDocument*>(ModelServices::Document());
    if (application && application->GetAutoTableNumbering() && document)
        document->AssignPartTableNumber(*object);
    // Raised after the table numbering, so the number is already requested when the host hears of
    // the object. It is raised even if the numbering was skipped.
    if (IPluginHost* host = ModelServices::PluginHost())
        host->RaiseArrangeParts(object->m_id.GetValue());
    return position;
}

POSITION skPrimitiveList::AddTail(skPrimitive* object)
{
    // The ID has to be there before FinishAdd, which files the object in the index under the ID it
    // has at that moment.
    const bool gotId = AssignNewID(object);
    return FinishAdd(object, m_objects.AddTail(object), gotId);
}

POSITION skPrimitiveList::AddHead(skData* data)
{
    auto* object = data ? data->AsPrimitive() : nullptr;
    if (!object) {
        // Data that is not a primitive bypasses FinishAdd, so the ID index is declared stale and
        // the next search rebuilds it.
        IndexStale();
        return skDataList::AddHead(data);
    }
    const bool gotId = AssignNewID(object);
    return FinishAdd(object, m_objects.AddHead(object), gotId);
}

POSITION skPrimitiveList::InsertBefore(POSITION position, skData* data)
{
    auto* object = data ? data->AsPrimitive() : nullptr;
    if (!object) {
        IndexStale();
        return skDataList::InsertBefore(position, data);
    }
    const bool gotId = AssignNewID(object);
    return FinishAdd(object, m_objects.InsertBefore(position, object), gotId);
}

// ReplaceAt comes through here, so a successor lands directly behind the member it replaces and is
// numbered and indexed like any other single add.
POSITION skPrimitiveList::InsertAfter(POSITION position, skData* data)
{
    auto* object = data ? data->AsPrimitive() : nullptr;
    if (!object) {
        IndexStale();
        return skDataList::InsertAfter(position, data);
    }
    const bool gotId = AssignNewID(object);
    return FinishAdd(object, m_objects.InsertAfter(position, object), gotId);
}

// Does not go through AssignNewID or FinishAdd: beyond the base call, just the ID index and the
// repair index are brought up to date.
POSITION skPrimitiveList::AddTailObject(skData* object)
{
    const POSITION position = skDataList::AddTailObject(object);
    IndexAdded(object);
    m_repairIndex.Added(object ? object->AsPrimitive() : nullptr, true, GetCount());
    return position;
}

void skPrimitiveList::SetAt(POSITION position, skData* object)
{
    skDataList::SetAt(position, object);
    // Swapping a member leaves the count as it was, so the count test in EnsureIndex cannot notice
    // it. Without this call searches would go on finding the old object.
    IndexStale();
}

// Runs before the lists are joined, so new members have their IDs when they enter. Entries that
// are not primitives are passed over, and groups are tied to this list only in a tail merge.
void skPrimitiveList::PrepareMerge(const CObList& objects, bool tail)
{
    POSITION position = objects.GetHeadPosition();
    while (position) {
        auto* object = CachedCast<skPrimitive>(objects.GetNext(position));
        if (!object)
            continue;
        AssignNewID(object);
        if (tail)
            AdoptGroup(object);
    }
}

void skPrimitiveList::AdoptGroup(skPrimitive* object)
{
    if (auto* group = CachedCast<skGroup>(object))
        group->m_list = this;
}

void skPrimitiveList::AddTailList(const CObList& objects)
{
    PrepareMerge(objects, true);
    skDataList::AddTailList(objects);
    // The members came in as a block, without IndexAdded for each, so the whole index is rebuilt
    // at the next search. FinishAdd is not run for them either.
    IndexStale();
}

void skPrimitiveList::AddTailDataList(const skDataList& other)
{
    AddTailList(other.GetObjects());
}

void skPrimitiveList::AddHeadList(const CObList& objects)
{
    PrepareMerge(objects, false);
    skDataList::AddHeadList(objects);
    IndexStale();
}

void skPrimitiveList::AddHeadDataList(const skDataList& other)
{
    AddHeadList(other.GetObjects());
}

void skPrimitiveList::PurgeHistory()
{
    // Parts totals resolve their parts while the history is still in the list, hence ahead of the
    // base purge. The document drops orphan contents sets last, when it sees the purged list.
    for (skPrimitive* object : GetAliveMembers())
        if (auto* total = CachedCast<IPartsTotalQueries>(object))
            total->ResolveParts(*this);
    skDataList::PurgeHistory();
    IndexStale();
    if (auto* document = dynamic_cast<IPrimitiveListDocument*>(ModelServices::Document()))
        document->RemoveOrphanContentsSets(*this);
}

// Only the birth step decides: with step 5, an object born at 5 stays and one born at 6 is removed
// and deleted.
void skPrimitiveList::TruncateToStep(std::uint32_t step)
{
    POSITION position = m_objects.GetHeadPosition();
    while (position) {
        // GetNext moves position on before the removal, so taking out the node at this place does
        // not break the walk.
        const POSITION at = position;
        skData* object = m_objects.GetNext(position);
        // Unsigned: a creation undone and discarded (born 0xFFFFFFFF) goes too.
        if (object->GetBorn() > step) {
            m_objects.RemoveAt(at);
            delete object;
        }
    }
    // The index may still point to objects deleted above, so it must not be searched again before
    // a rebuild.
    IndexStale();
    SetSteps(step);
}

void skPrimitiveList::Detach()
{
    // Empties the list without deleting the objects, so whoever else holds them must take care of
    // them.
    m_objects.RemoveAll();
    IndexStale();
}

// --- search by ID ---

void skPrimitiveList::IndexAdded(skData* data)
{
    // Expects exactly one member to have joined since the last call. With 4 indexed and 5 in the
    // list the entry is added; with 6 in the list one was missed, and the index is left for a
    // rebuild.
    if (m_idIndexStale || m_idIndexCount + 1 != GetCount()) {
        m_idIndexStale = true;
        return;
    }
    if (skPrimitive* object = data ? data->AsPrimitive() : nullptr)
        m_idIndex.Add(object->m_id.GetValue(), object);
    // Counted even when the data is no primitive and got no entry, because the figure is compared
    // with the count of the whole list.
    ++m_idIndexCount;
}

void skPrimitiveList::ReindexObject(skPrimitive* object)
{
    // The entry under the old ID stays behind; searches check the ID they find.
    if (!m_idIndexStale && object)
        m_idIndex.Add(object->m_id.GetValue(), object);
}

void skPrimitiveList::EnsureIndex() const
{
    // A count that moved without the list seeing it means members were
    // added or removed from outside: the index is rebuilt.
    if (!m_idIndexStale && m_idIndexCount == GetCount())
        return;
    m_idIndex.Reset(std::size_t(GetCount()));
    ForEach([&](skPrimitive* object) { m_idIndex.Add(object->m_id.GetValue(), object); });
    m_idIndexCount = GetCount();
    m_idIndexStale = false;
}

skPrimitive* skPrimitiveList::FindByID(std::uint32_t low, std::uint32_t high) const
{
    // The rebuild is put off until a search needs it, so a run of changes costs one rebuild at
    // most.
    EnsureIndex();
    const std::uint64_t id = MakeObjectID(low, high);
    std::vector<skPrimitive*> alive;
    m_idIndex.ForEach(id, [&](skPrimitive* object) {
        // Entries can be outdated or doubled, since ReindexObject adds without removing. The ID
        // and life are therefore checked on the object itself, and a repeated pointer is dropped
        // so that the size below counts distinct objects.
        if (object->m_id.GetValue() == id && object->IsAlive(*this) &&
            std::find(alive.begin(), alive.end(), object) == alive.end())
            alive.push_back(object);
    });
    if (alive.size() <= 1)
        return alive.empty() ? nullptr : alive.front();
    // Several live objects with one ID break the document's rule; the first in list order answers.
    return FindFirst([&](skPrimitive* object) { return std::find(alive.begin(), alive.end(), object) != alive.end(); });
}

skPrimitive* skPrimitiveList::FindBy3DObjectID(std::int32_t handle) const
{
    // Handles are not in the ID index, so this walks the list; the first live object holding the
    // handle in either field answers, or null.
    return FindFirst([&](skPrimitive* object) {
        return object->IsAlive(*this) && (object->m_3DObject == handle || object->m_3DObject2 == handle);
    });
}

// --- counts and clearing ---

int skPrimitiveList::CountParts() const
{
    int count = 0;
    // The conditional takes the whole && expression as its test, so a member adds 1 only when it
    // is both live and a part.
    ForEach([&](skPrimitive* object) { count += IsLive(object) && ModelKind::IsOfKind(object, ModelKind::IdPart) ? 1 : 0; });
    return count;
}

int skPrimitiveList::CountZones() const
{
    int count = 0;
    ForEach([&](skPrimitive* object) { count += IsLive(object) && ModelKind::IsOfKind(object, ModelKind::IdZone) ? 1 : 0; });
    return count;
}

int skPrimitiveList::CountZonesOfLevel(std::int32_t level) const
{
    int count = 0;
    ForEach([&](skPrimitive* object) {
        auto* zone = dynamic_cast<const IZoneQueries*>(object);
        count += IsLive(object) && ModelKind::IsOfKind(object, ModelKind::IdZone) && zone && zone->GetZoneLevel() == level ? 1 : 0;
    });
    return count;
}

skPrimitive* skPrimitiveList::FindPartByManagementID(const QString& text) const
{
    return FindFirst([&](skPrimitive* object) {
        auto* part = dynamic_cast<const IPartQueries*>(object);
        return IsLive(object) && ModelKind::IsOfKind(object, ModelKind::IdPart) && part && part->GetManagementID() == text;
    });
}

// Points are appended to what out already holds. Hidden parts and the one given as skip contribute
// nothing, and without a document out is left as it was.
void skPrimitiveList::CollectPartConnectionPoints(std::vector<skPoint>& out, const skPrimitive* skip) const
{
    if (!ModelServices::Document())
        return;
    ForEach([&](skPrimitive* object) {
        if (object == skip || !object->IsVisible() || !IsLive(object) || !ModelKind::IsOfKind(object, ModelKind::IdPart))
            return;
        if (auto* part = dynamic_cast<const IPartQueries*>(object))
            part->AppendConnectionPoints(out);
    });
}

void skPrimitiveList::ClearActiveHandles()
{
    ForEach([&](skPrimitive* object) {
        if (IsLive(object))
            object->SetActiveHandle(-1);
    });
}

void skPrimitiveList::ClearProcessedMarks()
{
    ForEach([&](skPrimitive* object) {
        if (auto* marked = dynamic_cast<IProcessedMark*>(object); marked && IsLive(object))
            marked->SetProcessedMark(0);
    });
}

void skPrimitiveList::ClearPartPrices()
{
    // There is no IsLive test here, unlike in the two clears above, so a part that has been
    // replaced gets price 0 as well.
    ForEach([&](skPrimitive* object) {
        if (auto* part = dynamic_cast<IPartQueries*>(object); part && ModelKind::IsOfKind(object, ModelKind::IdPart))
            part->SetPrice(0.0);
    });
}
