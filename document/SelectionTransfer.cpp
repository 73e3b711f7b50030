#include "document/SelectionTransfer.h"

#include "core/AppColorTable.h"
#include "core/LayerNumbers.h"
#include "core/persist/CCompoundStorage.h"
#include "core/persist/ClassWords.h"
#include "core/skColor.h"
#include "core/skColorArray.h"
#include "core/skData.h"
#include "core/skGroup.h"
#include "core/skPrimitive.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/PastedLinks.h"
#include "elements/door/skDoor.h"
#include "elements/door/skDoorMasterArray.h"
#include "elements/wire/skWire.h"
#include "parts/island/skLayout.h"
#include "parts/island/skLayoutMasterArray.h"
#include "parts/master/skPartMasterArray.h"
#include "parts/part/skPart.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/Exceptions.h"
#include "platform/storage/Stream.h"

#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <memory>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <vector>

namespace {

// Dense numbers for the catalogue entries a set of objects uses: -1 for the unused.
class IndexMap
{
public:
    explicit IndexMap(qsizetype size) : m_map(std::size_t(std::max<qsizetype>(size, 0)), -1) {}
    void Use(std::int32_t index)
    {
        if (index >= 0 && std::size_t(index) < m_map.size())
            m_map[std::size_t(index)] = 0;
    }
    void Number()
    {
        std::int32_t next = 0;
        for (std::int32_t& entry : m_map)
            if (entry == 0)
                entry = next++;
        m_count = next;
    }
    std::int32_t Map(std::int32_t index) const
    {
        return index >= 0 && std::size_t(index) < m_map.size() ? m_map[std::size_t(index)] : -1;
    }
    std::int32_t Count() const { return m_count; }
    // The used entries in catalogue order.
    std::vector<std::int32_t> Used() const
    {
        std::vector<std::int32_t> used;
        for (std::size_t i = 0; i < m_map.size(); ++i)
            if (m_map[i] >= 0)
                used.push_back(std::int32_t(i));
        return used;
    }

private:
    std::vector<std::int32_t> m_map;
    std::int32_t m_count = 0;
};

std::vector<std::int32_t*> colorIndexesOf(skPrimitive& object)
{
    std::vector<std::int32_t*> indexes;
    if (auto* holder = dynamic_cast<skColorIndexHolder*>(&object))
        holder->GetColorIndexes(indexes);
    return indexes;
}

bool isGroup(const skPrimitive* object) { return skPrimitiveList::IsA(object, "skGroup"); }

// Which objects a transfer carries: the selection (clipboard and group files)
// or the drawing frame, the objects of layer 1 (frame files and plug-ins).
enum class Subset { Selection, FrameLayer };

// The live top-level objects of the subset and, for each group among them, its live non-group members.
struct Selection
{
    std::vector<skPrimitive*> topLevel;
    std::map<skPrimitive*, std::vector<skPrimitive*>> members;
};

Selection selectionOf(const skPrimitiveList& list, Subset subset)
{
    Selection selection;
    for (skPrimitive* object : list.GetAliveMembers()) {
        const bool taken = subset == Subset::Selection ? object->IsSelected() : object->m_layer == kFrameLayer;
        if (!taken || skPrimitiveList::IsA(object, "sk2DLight"))
            continue;
        if (isGroup(object)) {
            std::vector<skPrimitive*>& members = selection.members[object];
            for (skPrimitive* member : list.GetAliveMembers())
                if (member->m_group == object->m_group && !isGroup(member))
                    members.push_back(member);
            selection.topLevel.push_back(object);
        } else if (object->m_group == 0) {
            selection.topLevel.push_back(object);
        }
    }
    // Wires first: the objects written after them name them by their numbers.
    std::stable_partition(selection.topLevel.begin(), selection.topLevel.end(),
                          [](const skPrimitive* object) { return WireLinks::AsWire(object) != nullptr; });
    return selection;
}

struct Maps
{
    IndexMap parts, colors, doors, layouts;
};

// A copy of the object with its catalogue indexes renumbered through the maps.
std::unique_ptr<skPrimitive> remappedCopy(const skPrimitive& object, const Maps& maps)
{
    // A wire goes as it is: a clone would take a new number, which the connection points do not name.
    const auto* wire = dynamic_cast<const skWire*>(&object);
    std::unique_ptr<skPrimitive> copy(wire ? wire->CopyKeepingNumber() : object.Clone());
    // The copy carries its source's ID, which the links of the other copies name:
    // the reader renumbers both together.
    copy->SetID(object.m_id.GetValue());
    if (auto* user = dynamic_cast<IPartMasterUser*>(copy.get()))
        user->SetMasterIndex(maps.parts.Map(user->GetMasterIndex()));
    if (auto* user = dynamic_cast<IDoorMasterUser*>(copy.get()))
        user->SetMasterIndex(maps.doors.Map(user->GetMasterIndex()));
    if (auto* layout = dynamic_cast<skLayout*>(copy.get()))
        layout->m_masterIndex = maps.layouts.Map(layout->m_masterIndex);
    for (std::int32_t* index : colorIndexesOf(*copy))
        *index = std::max(maps.colors.Map(*index), 0);
    return copy;
}

void markUsed(skPrimitive& object, Maps& maps)
{
    if (auto* user = dynamic_cast<IPartMasterUser*>(&object))
        maps.parts.Use(user->GetMasterIndex());
    if (auto* user = dynamic_cast<IDoorMasterUser*>(&object))
        maps.doors.Use(user->GetMasterIndex());
    if (const auto* layout = dynamic_cast<const skLayout*>(&object))
        maps.layouts.Use(layout->m_masterIndex);
    for (std::int32_t* index : colorIndexesOf(object))
        maps.colors.Use(*index);
}

// Whether every master index the object holds names an entry the data carries.
bool indexesInRange(skPrimitive& object, std::size_t parts, std::size_t colors, std::size_t doors, std::size_t layouts)
{
    auto inRange = [](std::int32_t index, std::size_t size) { return index >= 0 && std::size_t(index) < size; };
    if (const auto* user = dynamic_cast<const IPartMasterUser*>(&object); user && !inRange(user->GetMasterIndex(), parts))
        return false;
    if (const auto* user = dynamic_cast<const IDoorMasterUser*>(&object); user && !inRange(user->GetMasterIndex(), doors))
        return false;
    if (const auto* layout = dynamic_cast<const skLayout*>(&object); layout && !inRange(layout->m_masterIndex, layouts))
        return false;
    (void)colors; // a colour the data lacks falls back to the base default instead
    return true;
}

// Renumbers checked indexes to the receiving document's entries.
void remapRead(skPrimitive& object, const std::vector<std::int32_t>& parts, const std::vector<std::int32_t>& colors,
               const std::vector<std::int32_t>& doors, const std::vector<std::int32_t>& layouts)
{
    if (auto* user = dynamic_cast<IPartMasterUser*>(&object))
        user->SetMasterIndex(parts[std::size_t(user->GetMasterIndex())]);
    if (auto* user = dynamic_cast<IDoorMasterUser*>(&object))
        user->SetMasterIndex(doors[std::size_t(user->GetMasterIndex())]);
    if (auto* layout = dynamic_cast<skLayout*>(&object))
        layout->m_masterIndex = layouts[std::size_t(layout->m_masterIndex)];
    // Colour indexes resolve only against the colours the data carries; any other is the base default.
    for (std::int32_t* index : colorIndexesOf(object))
        *index = *index >= 0 && std::size_t(*index) < colors.size() ? colors[std::size_t(*index)] : 0;
}

// Puts pasted objects into the list in their order, except that rooms go in
// after everything else, at their own place: a room builds its walls and
// ceiling as it joins the list, and must find the pasted ones there first.
class Placement
{
public:
    explicit Placement(skPrimitiveList& list) : m_list(list) {}

    // offset: the paste's move; moved: whether the object was moved already (group members are
    // moved later by their group, in the list, which a deferred object is not in yet).
    void Place(skPrimitive& object, const skPoint& offset, bool moved)
    {
        if (PastedLinks::BuildsDependents(object)) {
            if (!moved)
                object.MoveByVector(offset);
            PastedLinks::FollowMove(object, offset);
        }
        skRect rect;
        object.CalcBounds(rect, nullptr);
        object.SetBounds(rect);
        object.SetBornAtLast(m_list);
        if (PastedLinks::BuildsDependents(object)) {
            m_deferred.emplace_back(&object, m_placed.size());
            return;
        }
        m_placed.push_back(m_list.AddTail(&object));
    }

    // The rooms join the list; then every pasted object settles its links as after a load.
    void Finish(const std::vector<skPrimitive*>& pasted)
    {
        for (const auto& [object, before] : m_deferred) {
            if (before < m_placed.size())
                m_list.InsertBefore(m_placed[before], object);
            else
                m_list.AddTail(object);
        }
        for (skPrimitive* object : pasted)
            if (m_list.IsLive(object))
                object->AfterLoad(m_list); // a ceiling that is a stale copy removes itself here
    }

private:
    skPrimitiveList& m_list;
    std::vector<POSITION> m_placed;
    std::vector<std::pair<skPrimitive*, std::size_t>> m_deferred;
};

// Reads a count of entries that follow; each takes bytes, so a wild count ends at the data's end.
std::int32_t readCount(CArchive& ar)
{
    std::int32_t count = 0;
    ar >> count;
    if (count < 0)
        throw CArchiveException(CArchiveException::badIndex);
    return count;
}

} // namespace

// Drawn once per run: a process id can come back to a later run while a clipboard manager still
// holds an earlier run's block, which would then pass for this run's own.
std::int32_t SelectionTransfer::InstanceNumber()
{
    static const std::int32_t number = [] {
        std::int32_t value = 0;
        while (value == 0)
            value = std::int32_t(QRandomGenerator::system()->generate());
        return value;
    }();
    return number;
}

namespace {

// What a writer of either form carries: the selection, its bounds and the dense maps of its entries.
struct Outgoing
{
    Selection selection;
    skRect bounds;
    int count = 0;
    skColorArray* colors = nullptr;
    Maps maps;
};

Outgoing prepare(CCorbelDoc& document, Subset subset)
{
    skPrimitiveList& list = *document.GetPrimitiveList();
    // Lights are never carried.
    list.ForEach([](skPrimitive* object) {
        if (skPrimitiveList::IsA(object, "sk2DLight"))
            object->Deselect();
    });
    skColorArray* colors = AppColorTable::Table();
    // The frame carries no door masters.
    const qsizetype doors = subset == Subset::Selection ? document.GetDoorMasters().GetSize() : 0;
    const qsizetype layouts = subset == Subset::Selection ? document.GetLayoutMasters().GetSize() : 0;
    Outgoing out{selectionOf(list, subset), {}, 0, colors,
                 Maps{IndexMap(document.GetPartMasters().GetSize()), IndexMap(colors ? colors->GetSize() : 0),
                      IndexMap(doors), IndexMap(layouts)}};
    out.count = subset == Subset::Selection ? list.GetSelectedBoundsEx(out.bounds, nullptr)
                                            : list.GetFrameLayerBounds(out.bounds);
    for (skPrimitive* object : out.selection.topLevel) {
        markUsed(*object, out.maps);
        if (const auto it = out.selection.members.find(object); it != out.selection.members.end())
            for (skPrimitive* member : it->second)
                markUsed(*member, out.maps);
    }
    out.maps.parts.Number();
    out.maps.colors.Number();
    out.maps.doors.Number();
    out.maps.layouts.Number();
    return out;
}

// What a reader of either form holds until the whole data was read and checked:
// damaged data leaves both documents as they were.
struct Incoming
{
    struct Object
    {
        std::unique_ptr<skPrimitive> object;
        std::vector<std::unique_ptr<skPrimitive>> members;
    };
    std::vector<std::unique_ptr<skPartMaster>> partMasters;
    std::vector<std::unique_ptr<skColor>> colors;
    std::vector<std::unique_ptr<skDoorMaster>> doorMasters;
    std::vector<std::unique_ptr<skLayoutMaster>> layoutMasters;
    std::vector<Object> objects;

    std::unordered_set<const void*> taken;

    // Owns an object read from the data. Data that names an object a second time (a reference
    // back to one read before) is refused: the object would be owned, and deleted, twice.
    template <class T> std::unique_ptr<T> Own(T* object)
    {
        if (!object || !taken.insert(object).second)
            throw CArchiveException(CArchiveException::badIndex);
        return std::unique_ptr<T>(object);
    }

    // Takes an object read from the data once its master indexes name entries the data carries.
    std::unique_ptr<skPrimitive> Checked(skPrimitive* object)
    {
        std::unique_ptr<skPrimitive> owned = Own(object);
        if (!indexesInRange(*owned, partMasters.size(), colors.size(), doorMasters.size(), layoutMasters.size()))
            throw CArchiveException(CArchiveException::badIndex);
        return owned;
    }

    // The data is whole: its entries join the receiving document's and its objects the list,
    // moved by the offset, the first the primary selection. The number of objects added.
    int Commit(CCorbelDoc& document, skPrimitiveList& list, std::int32_t kind, const skPoint& offset, bool newStep)
    {
        std::vector<std::int32_t> partMap, colorMap, doorMap, layoutMap;
        for (auto& master : partMasters)
            partMap.push_back(document.AddPartMaster(master.release()));
        skColorArray* table = AppColorTable::Table();
        for (const auto& color : colors) {
            int index = table ? table->Find(*color) : 0;
            if (table && index < 0)
                index = table->AddCopyOf(*color, false);
            colorMap.push_back(std::max(index, 0));
        }
        for (auto& master : doorMasters)
            doorMap.push_back(document.AddDoorMaster(master.release()));
        for (auto& master : layoutMasters)
            layoutMap.push_back(document.AddLayoutMaster(master.release()));

        if (newStep)
            list.NextStep();
        std::vector<skPrimitive*> pasted;
        for (Object& read : objects) {
            if (skPrimitiveList::IsA(read.object.get(), "sk2DLight"))
                continue;
            pasted.push_back(read.object.get());
            for (auto& member : read.members)
                pasted.push_back(member.get());
        }
        PastedLinks::Renumber(pasted, document.GetIDCreator());
        PastedLinks::RenumberWires(pasted);
        Placement placement(list);
        int added = 0;
        for (Object& read : objects) {
            skPrimitive& object = *read.object;
            if (skPrimitiveList::IsA(&object, "sk2DLight"))
                continue;
            remapRead(object, partMap, colorMap, doorMap, layoutMap);
            if (kind == SelectionTransfer::KindUnlockA || kind == SelectionTransfer::KindUnlockB)
                object.m_locked = object.m_positionLocked = 0;
            if (isGroup(&object)) {
                const std::int32_t group = ModelState::GroupCounter();
                object.m_group = group;
                static_cast<skGroup&>(object).m_list = &list;
                for (auto& member : read.members) {
                    remapRead(*member, partMap, colorMap, doorMap, layoutMap);
                    member->m_group = group;
                    placement.Place(*member.release(), offset, false);
                }
                ModelState::SetGroupCounter(group + 1);
            }
            // A group moves its members with it.
            object.MoveByVector(offset);
            if (added == 0)
                object.SelectPrimary();
            else
                object.SelectSecondary();
            object.Select();
            placement.Place(*read.object.release(), offset, true);
            ++added;
        }
        // The masters, whose indexes were checked and renumbered above.
        const skDoorMasterArray& doorMasters = document.GetDoorMasters();
        for (skPrimitive* object : pasted) {
            if (auto* part = dynamic_cast<skPart*>(object))
                part->m_pMaster = document.GetPartMasterAt(part->m_masterIndex);
            if (auto* layout = dynamic_cast<skLayout*>(object))
                layout->m_pMaster = document.GetLayoutMaster(layout->m_masterIndex);
            if (auto* door = dynamic_cast<skDoor*>(object))
                door->m_master = door->m_masterIndex >= 0 && door->m_masterIndex < doorMasters.GetSize()
                                     ? doorMasters.GetAt(door->m_masterIndex)
                                     : nullptr;
        }
        placement.Finish(pasted);
        return added;
    }
};

} // namespace

namespace {

constexpr std::int32_t kTransferFrameVersion = 2;

// The archive form: the selection writes version 4 with island patterns and
// door masters, the frame version 2 without either section.
void writeArchive(CArchive& ar, CCorbelDoc& document, std::int32_t kind, Subset subset)
{
    skPrimitiveList& list = *document.GetPrimitiveList();
    const Outgoing out = prepare(document, subset);
    const Maps& maps = out.maps;
    const skRect& bounds = out.bounds;
    const bool selection = subset == Subset::Selection;

    ar << (selection ? SelectionTransfer::kVersion : kTransferFrameVersion) << SelectionTransfer::InstanceNumber()
       << std::int32_t(0) << kind << std::int32_t(out.count);
    ar << bounds.x1 << bounds.y1 << bounds.x2 << bounds.y2;
    ar << maps.parts.Count();
    for (std::int32_t index : maps.parts.Used())
        ar.WriteObject(document.GetPartMasters().GetAt(index));
    ar << maps.colors.Count();
    for (std::int32_t index : maps.colors.Used())
        ar.WriteObject(out.colors->GetAt(index));
    if (selection) {
        ar << maps.layouts.Count();
        for (std::int32_t index : maps.layouts.Used())
            ar.WriteObject(document.GetLayoutMasters().GetAt(index));
        ar << maps.doors.Count();
        for (std::int32_t index : maps.doors.Used())
            ar.WriteObject(document.GetDoorMasters().GetAt(index));
    }
    ar << std::int32_t(selection ? list.CountSelected() : list.CountFrameLayerObjects());

    // The copies live until the archive is done: it tells objects apart by address.
    std::vector<std::unique_ptr<skPrimitive>> copies;
    auto write = [&](const skPrimitive& object) {
        copies.push_back(remappedCopy(object, maps));
        ar.WriteObject(copies.back().get());
    };
    for (skPrimitive* object : out.selection.topLevel) {
        write(*object);
        if (const auto it = out.selection.members.find(object); it != out.selection.members.end()) {
            for (skPrimitive* member : it->second)
                write(*member);
            ar.WriteObject(nullptr);
        }
    }
}

SelectionTransfer::ReadResult readArchive(CArchive& ar, CCorbelDoc& document, std::int32_t kind,
                                          const skPoint* target, skPrimitiveList* targetList, Subset subset,
                                          const SelectionTransfer::ObjectCheck& check = {})
{
    using namespace SelectionTransfer;
    const bool selection = subset == Subset::Selection;
    ReadResult result;
    std::int32_t version = 0, instance = 0, reserved = 0, storedKind = 0, count = 0;
    ar >> version;
    if (version < 1 || version > (selection ? kVersion : kTransferFrameVersion) || (selection && version == kRefusedVersion))
        throw CArchiveException(CArchiveException::badSchema);
    ar >> instance >> reserved >> storedKind;
    skRect bounds;
    if (version >= 2)
        ar >> count >> bounds.x1 >> bounds.y1 >> bounds.x2 >> bounds.y2;
    skPoint offset;
    if (target)
        offset = kind == KindCentred ? skPoint{target->x - bounds.Center().x, target->y - bounds.Center().y} : *target;
    if (storedKind == KindSizePair) {
        skPoint size;
        ar >> size.x >> size.y;
        result.size = size;
        if (targetList) {
            offset = {};
            result.intoTarget = true;
        }
    }
    // A given target list always takes the frame; the selection only with a size pair or when
    // the user is to place it (the centred kind).
    const bool intoTarget = targetList && (result.intoTarget || !selection || kind == KindCentred);
    skPrimitiveList& list = intoTarget ? *targetList : *document.GetPrimitiveList();

    Incoming in;
    auto readEntries = [&ar, &in](auto& entries, const CRuntimeClass* runtimeClass) {
        using Entry = typename std::remove_reference_t<decltype(entries)>::value_type::element_type;
        for (std::int32_t i = 0, n = readCount(ar); i < n; ++i)
            entries.push_back(in.Own(static_cast<Entry*>(ar.ReadObject(runtimeClass))));
    };
    readEntries(in.partMasters, RUNTIME_CLASS(skPartMaster));
    readEntries(in.colors, RUNTIME_CLASS(skColor));
    if (selection && version >= 4) {
        readEntries(in.layoutMasters, RUNTIME_CLASS(skLayoutMaster));
        readEntries(in.doorMasters, RUNTIME_CLASS(skDoorMaster));
    }
    const std::int32_t objectCount = readCount(ar);
    for (std::int32_t i = 0; i < objectCount; ++i) {
        Incoming::Object read;
        // Only drawing objects are made from the data.
        read.object = in.Checked(static_cast<skPrimitive*>(ar.ReadObject(RUNTIME_CLASS(skPrimitive))));
        if (isGroup(read.object.get())) {
            while (auto* member = static_cast<skPrimitive*>(ar.ReadObject(RUNTIME_CLASS(skPrimitive)))) {
                read.members.push_back(in.Checked(member));
                if (isGroup(member))
                    throw CArchiveException(CArchiveException::badClass);
            }
        }
        in.objects.push_back(std::move(read));
    }
    if (check)
        for (Incoming::Object& read : in.objects) {
            check(*read.object);
            for (auto& member : read.members)
                check(*member);
        }
    // The objects join one by one; the plan is repaired once they all have.
    CCorbelDoc::RefreshBatch batch(document);
    result.objects = in.Commit(document, list, kind, offset, !intoTarget);
    batch.Finish();
    return result;
}

} // namespace

void SelectionTransfer::WriteSelection(CArchive& ar, CCorbelDoc& document, std::int32_t kind)
{
    writeArchive(ar, document, kind, Subset::Selection);
}

SelectionTransfer::ReadResult SelectionTransfer::ReadSelection(CArchive& ar, CCorbelDoc& document, std::int32_t kind,
                                                               const skPoint* target, skPrimitiveList* targetList,
                                                               const ObjectCheck& check)
{
    return readArchive(ar, document, kind, target, targetList, Subset::Selection, check);
}

void SelectionTransfer::WriteFrameObjects(CArchive& ar, CCorbelDoc& document, std::int32_t kind)
{
    writeArchive(ar, document, kind, Subset::FrameLayer);
}

SelectionTransfer::ReadResult SelectionTransfer::ReadFrameObjects(CArchive& ar, CCorbelDoc& document,
                                                                  std::int32_t kind, const skPoint* target,
                                                                  skPrimitiveList* targetList)
{
    return readArchive(ar, document, kind, target, targetList, Subset::FrameLayer);
}

namespace {

constexpr std::int32_t kStorageVersion = 3;
constexpr std::int32_t kStorageKind = 6;
constexpr QStringView kFrameStorage = u"PrimitiveList_LayerObjects";

// The frame's compound form carries the plain drawing classes only (and groups of them).
constexpr std::array<QStringView, 7> kFrameWords{u"Polyline", u"Polygon", u"String", u"Dimension",
                                                 u"Image",    u"Leader",  u"Ellipse"};
constexpr std::array<std::string_view, 7> kFrameClasses{"skPolyline", "skPolygon", "skString", "skDimension",
                                                        "skImage",    "skLeader",  "skEllipse"};

bool isFrameClass(const skPrimitive& object)
{
    return std::any_of(kFrameClasses.begin(), kFrameClasses.end(),
                       [&](std::string_view name) { return skPrimitiveList::IsA(&object, name); });
}

QString memberName(int index) { return QStringLiteral("GroupData.%1").arg(index); }

// The object stored in the current storage, made from the first class word found (no
// group among a group's members; the frame's classes only for the frame); null when none is known.
skPrimitive* loadObject(CCompoundStorage& storage, bool member, Subset subset)
{
    for (QStringView word : ClassWords::LoaderOrder) {
        if (member && word == u"Group")
            continue;
        if (subset == Subset::FrameLayer && word != u"Group"
            && std::find(kFrameWords.begin(), kFrameWords.end(), word) == kFrameWords.end())
            continue;
        const ClassWords::Factory factory = ClassWords::Find(word);
        if (!factory || !storage.StorageExists(word))
            continue;
        std::unique_ptr<skData> object(factory());
        auto* primitive = dynamic_cast<skPrimitive*>(object.get());
        if (!primitive || !object->LoadSaveOle(storage, false, -1))
            return nullptr;
        object.release();
        return primitive;
    }
    return nullptr;
}

void saveObject(CCompoundStorage& storage, const QString& name, skPrimitive& object)
{
    if (!skData::EnterStorage(storage, name, true))
        throw CArchiveException(CArchiveException::genericException);
    object.LoadSaveOle(storage, true, -1);
}

std::int32_t readStreamCount(platform::storage::Stream& stream)
{
    std::int32_t count = 0;
    if (!stream.ReadInt32(count) || count < 0)
        throw CArchiveException(CArchiveException::endOfFile);
    return count;
}

} // namespace

namespace {

// The compound form: the selection with the catalogue entries it uses, or the
// frame's objects of the plain drawing classes without any entries.
void saveStorage(CCompoundStorage& storage, CCorbelDoc& document, std::int32_t kind, Subset subset)
{
    const bool selection = subset == Subset::Selection;
    const QStringView name = selection ? SelectionTransfer::kSelectionStorage : kFrameStorage;
    if (!skData::EnterStorage(storage, name, true))
        return;
    const std::shared_ptr<platform::storage::Stream> stream = skData::OpenStream(storage, name, true);
    if (!stream) {
        skData::CommitAndLeave(storage);
        return;
    }
    skPrimitiveList& list = *document.GetPrimitiveList();
    const Outgoing out = prepare(document, subset);
    stream->WriteInt32(kStorageVersion);
    stream->WriteInt32(SelectionTransfer::InstanceNumber());
    stream->WriteInt32(0);
    stream->WriteInt32(kind);
    stream->WriteInt32(out.count);
    for (double v : {out.bounds.x1, out.bounds.y1, out.bounds.x2, out.bounds.y2})
        stream->WriteDouble(v);
    if (selection) {
        int entry = 0;
        stream->WriteInt32(out.maps.parts.Count());
        for (std::int32_t index : out.maps.parts.Used())
            document.GetPartMasters().GetAt(index)->SaveLoadStorage(storage, true, entry++);
        stream->WriteInt32(out.maps.colors.Count());
        entry = 0;
        for (std::int32_t index : out.maps.colors.Used())
            out.colors->GetAt(index)->LoadSaveOle(storage, true, entry++);
        stream->WriteInt32(out.maps.doors.Count());
        entry = 0;
        for (std::int32_t index : out.maps.doors.Used())
            document.GetDoorMasters().GetAt(index)->LoadSaveOle(storage, true, entry++);
    }
    stream->WriteInt32(selection ? list.CountSelected() : list.CountFrameLayerObjects());

    // The frame keeps an empty "Data.%d" for an object of another class: the reader passes it over.
    auto carried = [&](const skPrimitive& object) { return selection || isGroup(&object) || isFrameClass(object); };
    int index = 0;
    for (skPrimitive* object : out.selection.topLevel) {
        if (!carried(*object)) {
            if (!skData::EnterStorage(storage, skData::DataName(index++), true))
                throw CArchiveException(CArchiveException::genericException);
            skData::CommitAndLeave(storage);
            continue;
        }
        std::unique_ptr<skPrimitive> copy = remappedCopy(*object, out.maps);
        // This form carries no island patterns: a placed pattern goes as the plain group of its parts.
        if (const auto* layout = dynamic_cast<const skLayout*>(copy.get()))
            copy = std::make_unique<skGroup>(static_cast<const skGroup&>(*layout));
        saveObject(storage, skData::DataName(index++), *copy);
        if (const auto it = out.selection.members.find(object); it != out.selection.members.end()) {
            std::vector<skPrimitive*> members;
            std::copy_if(it->second.begin(), it->second.end(), std::back_inserter(members),
                         [&](const skPrimitive* member) { return carried(*member); });
            if (const auto size = skData::OpenStream(storage, u"Size", true))
                size->WriteInt32(std::int32_t(members.size()));
            int memberIndex = 0;
            for (skPrimitive* member : members) {
                const std::unique_ptr<skPrimitive> memberCopy = remappedCopy(*member, out.maps);
                saveObject(storage, memberName(memberIndex++), *memberCopy);
                skData::CommitAndLeave(storage);
            }
        }
        skData::CommitAndLeave(storage);
    }
    skData::CommitAndLeave(storage);
}

// Reads the catalogue entries of the selection's compound form into the incoming data.
void readEntries(CCompoundStorage& storage, platform::storage::Stream& stream, Incoming& in)
{
    // Every entry is a storage of its own: a count beyond them ends at the first one missing.
    auto requireEntry = [&storage](const QString& name) {
        if (!storage.StorageExists(name))
            throw CArchiveException(CArchiveException::badIndex);
    };
    for (std::int32_t i = 0, n = readStreamCount(stream); i < n; ++i) {
        requireEntry(QStringLiteral("PartMaster.%1").arg(i));
        auto master = std::make_unique<skPartMaster>();
        master->SaveLoadStorage(storage, false, i);
        in.partMasters.push_back(std::move(master));
    }
    // The colours' streams lie in "Color": a count beyond them is damage.
    const std::int32_t colorCount = readStreamCount(stream);
    qsizetype colorStreams = 0;
    if (storage.OpenStorage(u"Color")) {
        colorStreams = storage.m_current->EnumElements().size();
        storage.LeaveStorage();
    }
    if (colorCount > colorStreams)
        throw CArchiveException(CArchiveException::badIndex);
    for (std::int32_t i = 0; i < colorCount; ++i) {
        auto color = std::make_unique<skColor>();
        color->LoadSaveOle(storage, false, i);
        in.colors.push_back(std::move(color));
    }
    for (std::int32_t i = 0, n = readStreamCount(stream); i < n; ++i) {
        requireEntry(QStringLiteral("DoorMaster.%1").arg(i));
        auto master = std::make_unique<skDoorMaster>();
        if (!master->LoadSaveOle(storage, false, i))
            throw CArchiveException(CArchiveException::badIndex);
        in.doorMasters.push_back(std::move(master));
    }
}

// Leaves the storage entered when the scope ends.
struct Leave
{
    CCompoundStorage& storage;
    ~Leave() { storage.LeaveStorage(); }
};

// Reads one "Data.%d" storage (entered): the object and a group's members. The
// selection refuses an object it does not know; the frame passes it over (null object).
Incoming::Object readStoredObject(CCompoundStorage& storage, Incoming& in, Subset subset)
{
    Incoming::Object read;
    skPrimitive* object = loadObject(storage, false, subset);
    if (!object && subset == Subset::FrameLayer)
        return read;
    read.object = in.Checked(object);
    if (!isGroup(read.object.get()))
        return read;
    std::int32_t members = 0;
    const auto size = skData::OpenStream(storage, u"Size", false);
    if (!size || !size->ReadInt32(members) || members < 0)
        throw CArchiveException(CArchiveException::endOfFile);
    for (std::int32_t m = 0; m < members; ++m) {
        if (!storage.OpenStorage(memberName(m)))
            throw CArchiveException(CArchiveException::badIndex);
        Leave leave{storage};
        skPrimitive* member = loadObject(storage, true, subset);
        if (!member && subset == Subset::FrameLayer)
            continue;
        read.members.push_back(in.Checked(member));
    }
    return read;
}

SelectionTransfer::ReadResult loadStorage(CCompoundStorage& storage, CCorbelDoc& document,
                                          skPrimitiveList* targetList, Subset subset)
{
    using namespace SelectionTransfer;
    const bool selection = subset == Subset::Selection;
    const QStringView name = selection ? SelectionTransfer::kSelectionStorage : kFrameStorage;
    ReadResult result;
    if (!storage.OpenStorage(name))
        return result;
    Leave leave{storage};
    const std::shared_ptr<platform::storage::Stream> stream = skData::OpenStream(storage, name, false);
    if (!stream)
        return result;
    std::int32_t version = 0, instance = 0, reserved = 0, kind = 0, count = 0;
    double bounds[4] = {};
    if (!stream->ReadInt32(version) || !stream->ReadInt32(instance) || !stream->ReadInt32(reserved)
        || !stream->ReadInt32(kind))
        throw CArchiveException(CArchiveException::endOfFile);
    if (version >= 2 && !(stream->ReadInt32(count) && stream->ReadDouble(bounds[0]) && stream->ReadDouble(bounds[1])
                          && stream->ReadDouble(bounds[2]) && stream->ReadDouble(bounds[3])))
        throw CArchiveException(CArchiveException::endOfFile);
    if (kind == KindSizePair) {
        skPoint size;
        if (!(stream->ReadDouble(size.x) && stream->ReadDouble(size.y)))
            throw CArchiveException(CArchiveException::endOfFile);
        result.size = size;
        result.intoTarget = targetList != nullptr;
    }
    Incoming in;
    if (selection)
        readEntries(storage, *stream, in);
    const std::int32_t objectCount = readStreamCount(*stream);
    for (std::int32_t i = 0; i < objectCount; ++i) {
        if (!storage.OpenStorage(skData::DataName(i))) {
            if (!selection)
                continue; // the frame passes a missing object over
            throw CArchiveException(CArchiveException::badIndex);
        }
        Leave object{storage};
        Incoming::Object read = readStoredObject(storage, in, subset);
        if (read.object)
            in.objects.push_back(std::move(read));
    }
    // The selection's form goes into the document; the frame's into a given target list.
    const bool intoTarget = !selection && targetList;
    skPrimitiveList& list = intoTarget ? *targetList : *document.GetPrimitiveList();
    result.objects = in.Commit(document, list, kind, skPoint{}, !intoTarget);
    return result;
}

} // namespace

void SelectionTransfer::SaveSelectedObjects(CCompoundStorage& storage, CCorbelDoc& document)
{
    saveStorage(storage, document, kStorageKind, Subset::Selection);
}

int SelectionTransfer::LoadSelectedObjects(CCompoundStorage& storage, CCorbelDoc& document)
{
    return loadStorage(storage, document, nullptr, Subset::Selection).objects;
}

void SelectionTransfer::SaveFrameObjects(CCompoundStorage& storage, CCorbelDoc& document, std::int32_t kind)
{
    saveStorage(storage, document, kind, Subset::FrameLayer);
}

SelectionTransfer::ReadResult SelectionTransfer::LoadFrameObjects(CCompoundStorage& storage, CCorbelDoc& document,
                                                                  skPrimitiveList* targetList)
{
    return loadStorage(storage, document, targetList, Subset::FrameLayer);
}
