#include "document/SelectionTransfer.h"

#include "core/AppColorTable.h"
#include "core/skColor.h"
#include "core/skColorArray.h"
#include "core/skGroup.h"
#include "core/skPrimitive.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "elements/door/skDoorMasterArray.h"
#include "parts/master/skPartMasterArray.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/Exceptions.h"

#include <QCoreApplication>

#include <map>
#include <type_traits>
#include <memory>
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

// The live, selected top-level objects and, for each group among them, its live non-group members.
struct Selection
{
    std::vector<skPrimitive*> topLevel;
    std::map<skPrimitive*, std::vector<skPrimitive*>> members;
};

Selection selectionOf(const skPrimitiveList& list)
{
    Selection selection;
    for (skPrimitive* object : list.GetAliveMembers()) {
        if (!object->IsSelected() || skPrimitiveList::IsA(object, "sk2DLight"))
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
    return selection;
}

struct Maps
{
    IndexMap parts, colors, doors;
};

// A copy of the object with its catalogue indexes renumbered through the maps.
std::unique_ptr<skPrimitive> remappedCopy(const skPrimitive& object, const Maps& maps)
{
    std::unique_ptr<skPrimitive> copy(object.Clone());
    if (auto* user = dynamic_cast<IPartMasterUser*>(copy.get()))
        user->SetMasterIndex(maps.parts.Map(user->GetMasterIndex()));
    if (auto* user = dynamic_cast<IDoorMasterUser*>(copy.get()))
        user->SetMasterIndex(maps.doors.Map(user->GetMasterIndex()));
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
    for (std::int32_t* index : colorIndexesOf(object))
        maps.colors.Use(*index);
}

// Whether every master index the object holds names an entry the data carries.
bool indexesInRange(skPrimitive& object, std::size_t parts, std::size_t colors, std::size_t doors)
{
    auto inRange = [](std::int32_t index, std::size_t size) { return index >= 0 && std::size_t(index) < size; };
    if (const auto* user = dynamic_cast<const IPartMasterUser*>(&object); user && !inRange(user->GetMasterIndex(), parts))
        return false;
    if (const auto* user = dynamic_cast<const IDoorMasterUser*>(&object); user && !inRange(user->GetMasterIndex(), doors))
        return false;
    (void)colors; // a colour the data lacks falls back to the base default instead
    return true;
}

// Renumbers checked indexes to the receiving document's entries.
void remapRead(skPrimitive& object, const std::vector<std::int32_t>& parts, const std::vector<std::int32_t>& colors,
               const std::vector<std::int32_t>& doors)
{
    if (auto* user = dynamic_cast<IPartMasterUser*>(&object))
        user->SetMasterIndex(parts[std::size_t(user->GetMasterIndex())]);
    if (auto* user = dynamic_cast<IDoorMasterUser*>(&object))
        user->SetMasterIndex(doors[std::size_t(user->GetMasterIndex())]);
    // Colour indexes resolve only against the colours the data carries; any other is the base default.
    for (std::int32_t* index : colorIndexesOf(object))
        *index = *index >= 0 && std::size_t(*index) < colors.size() ? colors[std::size_t(*index)] : 0;
}

void placeObject(skPrimitive& object, skPrimitiveList& list)
{
    skRect rect;
    object.CalcBounds(rect, nullptr);
    object.SetBounds(rect);
    object.SetBornAtLast(list);
    list.AddTail(&object);
}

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

std::int32_t SelectionTransfer::InstanceNumber() { return std::int32_t(QCoreApplication::applicationPid()); }

void SelectionTransfer::WriteSelection(CArchive& ar, CCorbelDoc& document, std::int32_t kind)
{
    skPrimitiveList& list = *document.GetPrimitiveList();
    list.ForEach([](skPrimitive* object) {
        if (skPrimitiveList::IsA(object, "sk2DLight"))
            object->Deselect();
    });
    skRect bounds;
    const int count = list.GetSelectedBoundsEx(bounds, nullptr);
    const Selection selection = selectionOf(list);

    skColorArray* colors = AppColorTable::Table();
    Maps maps{IndexMap(document.GetPartMasters().GetSize()), IndexMap(colors ? colors->GetSize() : 0),
              IndexMap(document.GetDoorMasters().GetSize())};
    for (skPrimitive* object : selection.topLevel) {
        markUsed(*object, maps);
        if (const auto it = selection.members.find(object); it != selection.members.end())
            for (skPrimitive* member : it->second)
                markUsed(*member, maps);
    }
    maps.parts.Number();
    maps.colors.Number();
    maps.doors.Number();

    ar << kVersion << InstanceNumber() << std::int32_t(0) << kind << std::int32_t(count);
    ar << bounds.x1 << bounds.y1 << bounds.x2 << bounds.y2;
    ar << maps.parts.Count();
    for (std::int32_t index : maps.parts.Used())
        ar.WriteObject(document.GetPartMasters().GetAt(index));
    ar << maps.colors.Count();
    for (std::int32_t index : maps.colors.Used())
        ar.WriteObject(colors->GetAt(index));
    ar << std::int32_t(0); // island patterns: none carried by this program's data
    ar << maps.doors.Count();
    for (std::int32_t index : maps.doors.Used())
        ar.WriteObject(document.GetDoorMasters().GetAt(index));
    ar << std::int32_t(list.CountSelected());

    // The copies live until the archive is done: it tells objects apart by address.
    std::vector<std::unique_ptr<skPrimitive>> copies;
    auto write = [&](const skPrimitive& object) {
        copies.push_back(remappedCopy(object, maps));
        ar.WriteObject(copies.back().get());
    };
    for (skPrimitive* object : selection.topLevel) {
        write(*object);
        if (const auto it = selection.members.find(object); it != selection.members.end()) {
            for (skPrimitive* member : it->second)
                write(*member);
            ar.WriteObject(nullptr);
        }
    }
}

SelectionTransfer::ReadResult SelectionTransfer::ReadSelection(CArchive& ar, CCorbelDoc& document, std::int32_t kind,
                                                               const skPoint* target, skPrimitiveList* targetList)
{
    ReadResult result;
    std::int32_t version = 0, instance = 0, reserved = 0, storedKind = 0, count = 0;
    ar >> version;
    if (version == kRefusedVersion || version < 1 || version > kVersion)
        throw CArchiveException(CArchiveException::badSchema);
    ar >> instance >> reserved >> storedKind;
    skRect bounds;
    if (version >= 2)
        ar >> count >> bounds.x1 >> bounds.y1 >> bounds.x2 >> bounds.y2;
    skPoint offset;
    if (target)
        offset = kind == KindCentred ? skPoint{target->x - bounds.Center().x, target->y - bounds.Center().y} : *target;
    if (storedKind == KindPointPair) {
        skPoint a, b;
        ar >> a.x >> a.y >> b.x >> b.y;
        result.pointPair = std::make_pair(a, b);
        if (targetList) {
            offset = {};
            result.intoTarget = true;
        }
    }
    skPrimitiveList& list = result.intoTarget ? *targetList : *document.GetPrimitiveList();

    // Everything read is held here until the whole data was read and checked:
    // damaged data leaves both documents as they were.
    std::vector<std::unique_ptr<skPartMaster>> partMasters;
    std::vector<std::unique_ptr<skColor>> colors;
    std::vector<std::unique_ptr<skDoorMaster>> doorMasters;
    auto readEntries = [&ar](auto& entries, const CRuntimeClass* runtimeClass) {
        using Entry = typename std::remove_reference_t<decltype(entries)>::value_type::element_type;
        for (std::int32_t i = 0, n = readCount(ar); i < n; ++i) {
            entries.emplace_back(static_cast<Entry*>(ar.ReadObject(runtimeClass)));
            if (!entries.back())
                throw CArchiveException(CArchiveException::badIndex);
        }
    };
    readEntries(partMasters, RUNTIME_CLASS(skPartMaster));
    readEntries(colors, RUNTIME_CLASS(skColor));
    if (version >= 4) {
        // Island patterns are not carried by this program: data holding any is refused.
        if (readCount(ar) != 0)
            throw CArchiveException(CArchiveException::badClass);
        readEntries(doorMasters, RUNTIME_CLASS(skDoorMaster));
    }

    struct ReadObject
    {
        std::unique_ptr<skPrimitive> object;
        std::vector<std::unique_ptr<skPrimitive>> members;
    };
    std::vector<ReadObject> objects;
    auto checked = [&](skPrimitive* object) {
        if (!object)
            throw CArchiveException(CArchiveException::badIndex);
        std::unique_ptr<skPrimitive> owned(object);
        if (!indexesInRange(*owned, partMasters.size(), colors.size(), doorMasters.size()))
            throw CArchiveException(CArchiveException::badIndex);
        return owned;
    };
    const std::int32_t objectCount = readCount(ar);
    for (std::int32_t i = 0; i < objectCount; ++i) {
        ReadObject read;
        // Only drawing objects are made from the data.
        read.object = checked(static_cast<skPrimitive*>(ar.ReadObject(RUNTIME_CLASS(skPrimitive))));
        if (isGroup(read.object.get())) {
            while (auto* member = static_cast<skPrimitive*>(ar.ReadObject(RUNTIME_CLASS(skPrimitive)))) {
                read.members.push_back(checked(member));
                if (isGroup(member))
                    throw CArchiveException(CArchiveException::badClass);
            }
        }
        objects.push_back(std::move(read));
    }

    // The data is whole: its entries join the receiving document's.
    std::vector<std::int32_t> partMap, colorMap, doorMap;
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

    if (!result.intoTarget)
        list.NextStep();
    bool first = true;
    for (ReadObject& read : objects) {
        skPrimitive& object = *read.object;
        if (skPrimitiveList::IsA(&object, "sk2DLight"))
            continue;
        remapRead(object, partMap, colorMap, doorMap);
        if (kind == KindUnlockA || kind == KindUnlockB)
            object.m_locked = object.m_positionLocked = 0;
        if (isGroup(&object)) {
            const std::int32_t group = ModelState::GroupCounter();
            object.m_group = group;
            static_cast<skGroup&>(object).m_list = &list;
            for (auto& member : read.members) {
                remapRead(*member, partMap, colorMap, doorMap);
                member->m_group = group;
                placeObject(*member.release(), list);
            }
            ModelState::SetGroupCounter(group + 1);
        }
        // A group moves its members with it.
        object.MoveByVector(offset);
        if (first)
            object.SelectPrimary();
        else
            object.SelectSecondary();
        object.Select();
        first = false;
        placeObject(*read.object.release(), list);
        ++result.objects;
    }
    return result;
}
