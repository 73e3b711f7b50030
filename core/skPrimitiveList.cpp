/*
 * Loads and stores the drawing objects, converts layer numbers of old files, and measures or
 * removes sets of objects. The bounds queries mostly differ in which members they take and which
 * rectangle they ask of each, while unionOf does the walk and the joining. Tests of life go
 * through IsLive, because the list also holds dead members. Loading and physical removal mark the
 * ID index stale, so that the next search rebuilds it.
 */
#include "core/skPrimitiveList.h"

#include "core/LayerNumbers.h"
#include "core/ModelKinds.h"
#include "core/persist/CCompoundStorage.h"
#include "core/PrimitiveListEntries.h"
#include "core/skGroup.h"
#include "core/skLayer.h"
#include "core/skPrimitive.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/CachedCast.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

TESSARO_IMPLEMENT_SERIAL(skPrimitiveList, skDataList, VERSIONABLE_SCHEMA | 1)

namespace {

// Layer renumbering of old archives: each table applies to files up to its
// version, in this order, each taking the result of the one before.
struct LayerTable
{
    std::int32_t lastVersion;
    // Indexed by the old layer number; the entry is the new number.
    std::vector<std::int32_t> map;
    // The result for a layer below 0 or past the end of map.
    std::int32_t other;
};

const std::array<LayerTable, 4>& layerTables()
{
    static const std::array<LayerTable, 4> tables{{
        {3, {0, 8, 1, 2, 3, 4, 5, 6, 8, 8, 10, 8}, 8},
        {5, {0, 1, 1, 1, 2, 3, 4, 3, 5, 6, 7}, 3},
        {11, {0, 1, 2, 3, 4, 6, 7, 8}, 3},
        {18, {0, 2, 4, 5, 6, 7, 8, 8, 10, 11, 12, 13}, 5},
    }};
    return tables;
}

} // namespace

skPrimitiveList::skPrimitiveList() = default;

skPrimitiveList::skPrimitiveList(const skPrimitiveList& settings)
    : skDataList(),
      m_notify(settings.m_notify),
      m_includeHidden(settings.m_includeHidden),
      m_drawOrder(settings.m_drawOrder)
{
}

bool skPrimitiveList::IsA(const skData* object, std::string_view className)
{
    if (!object)
        return false;
    // Class names are literals; a class found once stays registered.
    static std::unordered_map<std::string_view, const CRuntimeClass*> known;
    const CRuntimeClass*& runtimeClass = known[className];
    // A name that is not found leaves null in the map, so the next call asks FromName again
    // instead of remembering the failure.
    if (!runtimeClass)
        runtimeClass = CRuntimeClass::FromName(className);
    return runtimeClass && object->IsKindOf(runtimeClass);
}

void skPrimitiveList::JoinRect(skRect& out, const skRect& r, int& count)
{
    // The count decides what is first, not the content of out. Joining (5,5)-(8,8) to a zeroed out
    // with count 0 therefore gives (5,5)-(8,8) and not (0,0)-(8,8).
    if (count++ == 0) {
        out = r;
        return;
    }
    out.x1 = std::min(out.x1, r.x1);
    out.y1 = std::min(out.y1, r.y1);
    out.x2 = std::max(out.x2, r.x2);
    out.y2 = std::max(out.y2, r.y2);
}

void skPrimitiveList::JoinObjectRect(skRect& out, const skPrimitive* object, const skRect& r, int& joined)
{
    const skRect& b = object->m_bounds;
    // Zero bounds alone do not exclude an object, since something may really lie at the origin;
    // only a group without members is passed over. The test reads the stored bounds even when r is
    // another rectangle of the object.
    if (b.x1 == 0.0 && b.y1 == 0.0 && b.x2 == 0.0 && b.y2 == 0.0) {
        const skGroup* group = CachedCast<skGroup>(const_cast<skPrimitive*>(object));
        if (group && group->GetMembers().empty())
            return;
    }
    JoinRect(out, r, joined);
}

bool skPrimitiveList::IsLive(const skPrimitive* object) const { return object && object->IsAlive(*this); }

std::vector<skPrimitive*> skPrimitiveList::GetAliveMembers() const
{
    std::vector<skPrimitive*> members;
    ForEach([&](skPrimitive* object) {
        if (IsLive(object))
            members.push_back(object);
    });
    return members;
}

void skPrimitiveList::Serialize(CArchive& ar)
{
    if (!ar.IsStoring()) {
        skDataList::Serialize(ar);
        // Members read by the base class have not passed through the index.
        IndexStale();
        return;
    }
    IModelDocument* document = ModelServices::Document();
    if (!document)
        return;
    if (document->GetSaveFormatSelector() != SaveFormatVersion18) {
        skDataList::Serialize(ar);
        return;
    }
    // The oldest format: what stands for each live member there, in a list of its own.
    skPrimitiveList converted(*this);
    // The constructor copied this flag from the live list, so it is cleared before the first
    // AddTail.
    converted.m_notify = 0;
    for (skPrimitive* object : GetAliveMembers())
        for (skPrimitive* copy : object->ConvertForOldFormat(SaveFormatVersion18))
            converted.AddTail(copy);
    // The base version is named on purpose: this override would see the same save format and
    // convert the copies again, without end.
    converted.skDataList::Serialize(ar);
}

bool skPrimitiveList::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    constexpr QStringView name = u"skPrimitiveList";
    bool entered = storage.OpenStorage(name);
    if (!entered && save && !storage.CreateStorage(name))
        return true;
    if (!entered && !save) {
        // Older images may lack the storage: nothing is loaded, and the report says so.
        m_loadReport = LoadReport{};
        m_loadReport.storageMissing = true;
    }
    // When saving, entered may still be false here: the storage was then just created, and a
    // failed creation has already returned.
    if (entered || save) {
        skDataList::LoadSaveOle(storage, save, index);
        skData::CommitAndLeave(storage);
    }
    if (!save) {
        IndexStale();
        // The hooks run only after the whole list is read and the index marked stale, so one that
        // searches by ID meets the complete list. The loop walks a snapshot, so members added by a
        // hook are not visited.
        for (skPrimitive* object : GetAliveMembers())
            object->AfterLoad(*this);
    }
    return true;
}

void skPrimitiveList::ConvertLayerIndexes(std::int32_t fileVersion)
{
    ForEach([&](skPrimitive* object) {
        // A file passes through its own table and all later ones. Layer 1 of a version 3 file
        // becomes 8, then 5, 6 and finally 8; in a version 12 file only the last table applies and
        // gives 2. Files after version 18 keep their numbers. Dead members are converted too.
        for (const LayerTable& table : layerTables()) {
            if (fileVersion > table.lastVersion)
                continue;
            const std::int32_t layer = object->m_layer;
            object->m_layer = layer >= 0 && layer < std::int32_t(table.map.size()) ? table.map[std::size_t(layer)]
                                                                                   : table.other;
        }
    });
}

// --- bounds ---

namespace {

// Answers how many objects take accepts, which can exceed the number of rectangles joined: a
// selected wall and a selected empty group give 2, with the wall's rectangle alone in out. A
// result above 0 therefore does not prove that out has an extent.
template <typename Take, typename Rect>
int unionOf(const skPrimitiveList& list, skRect& out, Take take, Rect rectOf)
{
    int count = 0;
    int joined = 0;
    out = skRect();
    list.ForEach([&](skPrimitive* object) {
        if (!take(object))
            return;
        ++count;
        skPrimitiveList::JoinObjectRect(out, object, rectOf(object), joined);
    });
    if (joined == 0)
        out = skRect();
    return count;
}

skRect storedBounds(const skPrimitive* object) { return object->m_bounds; }

} // namespace

int skPrimitiveList::GetSelectedBoundsEx(skRect& out, skRect* drawOut) const
{
    // Both walks use this one test, so the two rectangles describe the same objects.
    auto selected = [&](const skPrimitive* o) { return IsLive(o) && o->IsSelected(); };
    if (drawOut)
        unionOf(*this, *drawOut, selected, drawRect);
    return unionOf(*this, out, selected, storedBounds);
}

int skPrimitiveList::GetSelectedOutlineBounds(skRect& out, skRect* drawOut) const
{
    auto selected = [&](const skPrimitive* o) { return IsLive(o) && o->IsSelected(); };
    if (drawOut)
        unionOf(*this, *drawOut, selected, drawRect);
    return unionOf(*this, out, selected, [](const skPrimitive* o) {
        skRect r;
        o->GetFullRect(r);
        return r;
    });
}

int skPrimitiveList::GetSelectedBounds(skRect& out) const
{
    return unionOf(*this, out, [&](const skPrimitive* o) { return IsLive(o) && o->IsSelected(); }, drawRect);
}

int skPrimitiveList::GetSelectedExtent(skRect& out) const
{
    int count = 0;
    int joined = 0;
    out = skRect();
    ForEach([&](skPrimitive* object) {
        if (!IsLive(object) || !object->IsSelected())
            return;
        ++count;
        // Counts the rectangles of this object alone, so that r starts afresh for each one and
        // joins the total as a single rectangle.
        int taken = 0;
        skRect r;
        if (auto* layout = CachedCast<ILayoutOutline>(object)) {
            for (const skPoint& corner : layout->GetOutlineCorners())
                JoinRect(r, skRect(corner.x, corner.y, corner.x, corner.y), taken);
        }
        JoinObjectRect(r, object, drawRect(object), taken);
        skRect linked;
        if (object->GetLinkedObjectsBounds(linked) > 0)
            JoinRect(r, linked, taken);
        // Linked objects can give even an empty group an extent. An object with no rectangle at
        // all is still counted in the answer.
        if (taken > 0)
            JoinRect(out, r, joined);
    });
    return count;
}

int skPrimitiveList::GetFrameLayerBounds(skRect& out) const
{
    return unionOf(*this, out, [&](const skPrimitive* o) { return IsLive(o) && o->m_layer == kFrameLayer; },
                   storedBounds);
}

int skPrimitiveList::GetVisibleExtent(skRect& out) const
{
    auto* settings = dynamic_cast<const IPrimitiveListDocument*>(ModelServices::Document());
    const bool allTexts = settings && settings->GetShowAllTexts();
    return unionOf(*this, out,
                   [&](const skPrimitive* o) {
                       // With the setting off, or no document to ask, texts are left out on every
                       // layer, the frame layer included.
                       return IsLive(o) && o->IsVisible() && (allTexts || !ModelKind::IsOfKind(o, ModelKind::IdString));
                   },
                   storedBounds);
}

int skPrimitiveList::GetExtent(skRect& out, bool only3D) const
{
    return unionOf(*this, out,
                   [&](const skPrimitive* o) {
                       return IsLive(o) && (o->IsVisible() || m_includeHidden) &&
                              (!only3D || o->m_3DObject != skPrimitive::kNo3DObject);
                   },
                   storedBounds);
}

int skPrimitiveList::GetAllBounds(skRect& out) const
{
    // No test of life: deleted members still held in the list widen the result as well.
    return unionOf(*this, out, [](const skPrimitive*) { return true; }, storedBounds);
}

int skPrimitiveList::GetVisibleDrawExtent(skRect& out) const
{
    return unionOf(*this, out, [&](const skPrimitive* o) { return IsLive(o) && o->IsVisible(); }, drawRect);
}

// --- removing layers ---

int skPrimitiveList::DeleteLayerObjects(std::int32_t layer, skRect* out)
{
    int count = 0;
    int joined = 0;
    skRect united;
    for (skPrimitive* object : GetAliveMembers()) {
        if (object->m_layer != layer)
            continue;
        ++count;
        // The rectangle is taken while the object is still alive. Marking leaves it in the list,
        // so the ID index keeps its entry.
        JoinObjectRect(united, object, drawRect(object), joined);
        object->MarkDeleted(*this);
    }
    if (out)
        *out = joined ? united : skRect();
    return count;
}

int skPrimitiveList::RemoveFrameLayerObjects(skRect* out)
{
    int count = 0;
    int joined = 0;
    skRect united;
    POSITION position = m_objects.GetHeadPosition();
    while (position) {
        // GetNext moves position on before the object is removed, so the walk continues from a
        // node that RemoveAt does not touch.
        const POSITION at = position;
        auto* object = dynamic_cast<skPrimitive*>(m_objects.GetNext(position));
        // IsLive also rejects null, which the cast gives for a member of another class, so it must
        // come before the layer is read. Dead members of the frame layer stay in the list.
        if (!IsLive(object) || object->m_layer != kFrameLayer)
            continue;
        ++count;
        JoinObjectRect(united, object, drawRect(object), joined);
        m_objects.RemoveAt(at);
        // Unlike DeleteLayerObjects, this frees the object, so its rectangle has to be read first
        // and no pointer to it may be used afterwards.
        delete object;
    }
    // The index may still hold pointers to the freed objects; it must be rebuilt before it answers
    // again.
    if (count)
        IndexStale();
    if (out)
        *out = joined ? united : skRect();
    return count;
}

void skPrimitiveList::ResetFrameLayerLives()
{
    for (skPrimitive* object : GetAliveMembers())
        if (object->m_layer == kFrameLayer)
            object->ResetLife(*this);
}
