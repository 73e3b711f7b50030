#include "document/SelectionTransfer.h"
#include "document/SelectionTransferParts.h"

#include "core/AppColorTable.h"
#include "core/LayerNumbers.h"
#include "core/skColorArray.h"
#include "core/skGroup.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/PastedLinks.h"
#include "document/PlanReach.h"
#include "elements/door/skDoor.h"
#include "elements/wire/skWire.h"
#include "parts/island/skLayout.h"
#include "parts/part/skPart.h"
#include "platform/classlib/CachedCast.h"

#include <QRandomGenerator>

#include <algorithm>
#include <iterator>

namespace SelectionTransferParts {
namespace {

std::vector<std::int32_t*> colorIndexesOf(skPrimitive& object)
{
    std::vector<std::int32_t*> indexes;
    if (auto* holder = CachedCast<skColorIndexHolder>(&object))
        holder->GetColorIndexes(indexes);
    return indexes;
}

void markUsed(skPrimitive& object, Maps& maps)
{
    if (auto* user = CachedCast<IPartMasterUser>(&object))
        maps.parts.Use(user->GetMasterIndex());
    if (auto* user = CachedCast<IDoorMasterUser>(&object))
        maps.doors.Use(user->GetMasterIndex());
    if (const auto* layout = CachedCast<const skLayout>(&object))
        maps.layouts.Use(layout->m_masterIndex);
    for (std::int32_t* index : colorIndexesOf(object))
        maps.colors.Use(*index);
}

// Whether every master index the object holds names an entry the data carries.
bool indexesInRange(skPrimitive& object, std::size_t parts, std::size_t colors, std::size_t doors, std::size_t layouts)
{
    auto inRange = [](std::int32_t index, std::size_t size) { return index >= 0 && std::size_t(index) < size; };
    if (const auto* user = CachedCast<const IPartMasterUser>(&object); user && !inRange(user->GetMasterIndex(), parts))
        return false;
    if (const auto* user = CachedCast<const IDoorMasterUser>(&object); user && !inRange(user->GetMasterIndex(), doors))
        return false;
    if (const auto* layout = CachedCast<const skLayout>(&object); layout && !inRange(layout->m_masterIndex, layouts))
        return false;
    (void)colors; // a colour the data lacks falls back to the base default instead
    return true;
}

// Renumbers checked indexes to the receiving document's entries.
void remapRead(skPrimitive& object, const std::vector<std::int32_t>& parts, const std::vector<std::int32_t>& colors,
               const std::vector<std::int32_t>& doors, const std::vector<std::int32_t>& layouts)
{
    if (auto* user = CachedCast<IPartMasterUser>(&object))
        user->SetMasterIndex(parts[std::size_t(user->GetMasterIndex())]);
    if (auto* user = CachedCast<IDoorMasterUser>(&object))
        user->SetMasterIndex(doors[std::size_t(user->GetMasterIndex())]);
    if (auto* layout = CachedCast<skLayout>(&object))
        layout->m_masterIndex = layouts[std::size_t(layout->m_masterIndex)];
    // Colour indexes resolve only against the colours the data carries; any other is the base default.
    for (std::int32_t* index : colorIndexesOf(object))
        *index = *index >= 0 && std::size_t(*index) < colors.size() ? colors[std::size_t(*index)] : 0;
}

// Links the object to the receiving document's master its renumbered index names.
void linkMaster(skPrimitive& object, CCorbelDoc& document)
{
    if (auto* part = CachedCast<skPart>(&object))
        part->m_pMaster = document.GetPartMasterAt(part->m_masterIndex);
    if (auto* layout = CachedCast<skLayout>(&object))
        layout->m_pMaster = document.GetLayoutMaster(layout->m_masterIndex);
    if (auto* door = CachedCast<skDoor>(&object)) {
        const skDoorMasterArray& masters = document.GetDoorMasters();
        door->m_master = door->m_masterIndex >= 0 && door->m_masterIndex < masters.GetSize()
                             ? masters.GetAt(door->m_masterIndex)
                             : nullptr;
    }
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
        // Taken before the links settle: a stale ceiling copy deletes itself there.
        std::vector<skPrimitive*> groups;
        std::copy_if(pasted.begin(), pasted.end(), std::back_inserter(groups), isGroup);
        for (skPrimitive* object : pasted)
            if (m_list.IsLive(object))
                object->AfterLoad(m_list); // a ceiling that is a stale copy removes itself here
        // A group measured itself before the rooms among its members joined the list.
        for (skPrimitive* group : groups) {
            if (!m_list.IsLive(group))
                continue;
            skRect rect;
            group->CalcBounds(rect, nullptr);
            group->SetBounds(rect);
        }
    }

private:
    skPrimitiveList& m_list;
    std::vector<POSITION> m_placed;
    std::vector<std::pair<skPrimitive*, std::size_t>> m_deferred;
};

// The objects that join the list, a group's members after it; lights are never carried.
std::vector<skPrimitive*> pastedObjects(const std::vector<Incoming::Object>& objects)
{
    std::vector<skPrimitive*> pasted;
    for (const Incoming::Object& read : objects) {
        if (skPrimitiveList::IsA(read.object.get(), "sk2DLight"))
            continue;
        pasted.push_back(read.object.get());
        for (const auto& member : read.members)
            pasted.push_back(member.get());
    }
    return pasted;
}

// Objects whose places are no number or lie beyond any plan stay out, as they do when a layout
// opens: a group's members one by one, and a group that loses all of them goes with them. The
// number of objects left out, groups not counted.
int leaveOutUnplaced(std::vector<Incoming::Object>& objects)
{
    int outside = 0;
    const auto unplaced = [&outside](const std::unique_ptr<skPrimitive>& object) {
        if (PlanReach::IsPlaced(*object))
            return false;
        ++outside;
        return true;
    };
    std::erase_if(objects, [&](Incoming::Object& read) {
        const std::size_t members = read.members.size();
        std::erase_if(read.members, unplaced);
        return isGroup(read.object.get()) ? members > 0 && read.members.empty() : unplaced(read.object);
    });
    return outside;
}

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

} // namespace

bool isGroup(const skPrimitive* object) { return skPrimitiveList::IsA(object, "skGroup"); }

// A copy of the object with its catalogue indexes renumbered through the maps.
std::unique_ptr<skPrimitive> remappedCopy(const skPrimitive& object, const Maps& maps)
{
    // A wire goes as it is: a clone would take a new number, which the connection points do not name.
    const auto* wire = CachedCast<const skWire>(&object);
    std::unique_ptr<skPrimitive> copy(wire ? wire->CopyKeepingNumber() : object.Clone());
    // The copy carries its source's ID, which the links of the other copies name:
    // the reader renumbers both together.
    copy->SetID(object.m_id.GetValue());
    if (auto* user = CachedCast<IPartMasterUser>(copy.get()))
        user->SetMasterIndex(maps.parts.Map(user->GetMasterIndex()));
    if (auto* user = CachedCast<IDoorMasterUser>(copy.get()))
        user->SetMasterIndex(maps.doors.Map(user->GetMasterIndex()));
    if (auto* layout = CachedCast<skLayout>(copy.get()))
        layout->m_masterIndex = maps.layouts.Map(layout->m_masterIndex);
    for (std::int32_t* index : colorIndexesOf(*copy))
        *index = std::max(maps.colors.Map(*index), 0);
    return copy;
}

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

std::unique_ptr<skPrimitive> Incoming::Checked(skPrimitive* object)
{
    std::unique_ptr<skPrimitive> owned = Own(object);
    if (!indexesInRange(*owned, partMasters.size(), colors.size(), doorMasters.size(), layoutMasters.size()))
        throw CArchiveException(CArchiveException::badIndex);
    return owned;
}


int Incoming::Commit(CCorbelDoc& document, skPrimitiveList& list, std::int32_t kind, const skPoint& offset,
                     bool newStep)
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
    std::vector<skPrimitive*> pasted = pastedObjects(objects);
    PastedLinks::Renumber(pasted, document.GetIDCreator());
    PastedLinks::RenumberWires(pasted);
    // Every pasted object takes its entries and masters before any of them measures itself: a
    // part without its master has no extent, and a group measures its members.
    for (skPrimitive* object : pasted) {
        remapRead(*object, partMap, colorMap, doorMap, layoutMap);
        linkMaster(*object, document);
    }
    outOfPlan = leaveOutUnplaced(objects);
    if (outOfPlan > 0)
        pasted = pastedObjects(objects);
    Placement placement(list);
    int added = 0;
    for (Object& read : objects) {
        skPrimitive& object = *read.object;
        if (skPrimitiveList::IsA(&object, "sk2DLight"))
            continue;
        if (kind == SelectionTransfer::KindUnlockA || kind == SelectionTransfer::KindUnlockB)
            object.m_locked = object.m_positionLocked = 0;
        if (isGroup(&object)) {
            const std::int32_t group = ModelState::GroupCounter();
            object.m_group = group;
            static_cast<skGroup&>(object).m_list = &list;
            for (auto& member : read.members) {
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
    placement.Finish(pasted);
    return added;
}

} // namespace SelectionTransferParts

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
