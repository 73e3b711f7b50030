/*
 * Gives pasted objects fresh IDs and wire numbers, and rewrites the references among them to
 * match. Both renumberings first build a map from old to new over the whole paste, then follow it,
 * so the order of the objects does not matter. References that the map lacks are cleared or
 * removed.
 */
#include "document/PastedLinks.h"

#include "core/controlpoint/skControlPoint.h"
#include "core/skPrimitive.h"
#include "core/skPrimitiveIDCreator.h"
#include "elements/ceiling/skCeiling.h"
#include "elements/room/skRoom.h"
#include "elements/wall/skWall.h"
#include "elements/wire/skWire.h"
#include "platform/classlib/CachedCast.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace PastedLinks {

void Renumber(const std::vector<skPrimitive*>& objects, skPrimitiveIDCreator& ids)
{
    std::unordered_map<std::uint64_t, std::uint64_t> renumbered;
    for (skPrimitive* object : objects) {
        const std::uint64_t old = object->m_id.GetValue();
        const std::uint64_t fresh = ids.Next();
        // An old ID of 0 names nothing and stays out of the map; if two objects share an old ID,
        // emplace keeps the first, and links go to that one.
        if (old)
            renumbered.emplace(old, fresh);
        object->SetID(fresh);
    }
    // If 7 became 101, a link to 7 turns into 101, while a link to an ID that was not pasted turns
    // into 0, meaning no object.
    auto follow = [&](std::uint64_t id) -> std::uint64_t {
        const auto it = renumbered.find(id);
        return it != renumbered.end() ? it->second : 0;
    };
    std::vector<skRoom*> rooms;
    std::vector<skCeiling*> freeCeilings;
    for (skPrimitive* object : objects) {
        if (auto* room = CachedCast<skRoom>(object)) {
            rooms.push_back(room);
            for (auto* links : {&room->m_wallLinks, &room->m_ceilingLinks})
                for (CLinkObjInfo& link : *links) {
                    link.id = follow(link.id);
                    // The pointer is cleared with the renumbering, so that no link keeps pointing
                    // at an object of the source layout.
                    link.object = nullptr;
                }
        } else if (auto* wall = CachedCast<skWall>(object)) {
            wall->m_ownerPID = follow(wall->m_ownerPID);
        } else if (auto* ceiling = CachedCast<skCeiling>(object)) {
            ceiling->m_ownerRoomID = follow(ceiling->m_ownerRoomID);
            // Ceilings without a pasted owner are candidates for the matching by position below.
            if (!ceiling->m_ownerRoomID)
                freeCeilings.push_back(ceiling);
        }
    }
    // Forms without links (the archive): a room takes the pasted ceiling built over it.
    for (skRoom* room : rooms) {
        // A room that came with ceiling links is passed over, even if those links were just set to
        // 0.
        if (!room->m_ceilingLinks.empty())
            continue;
        const auto built = std::find_if(freeCeilings.begin(), freeCeilings.end(),
                                        [&](const skCeiling* ceiling) { return ceiling->CoversRoom(*room); });
        if (built == freeCeilings.end())
            continue;
        (*built)->m_ownerRoomID = room->m_id.GetValue();
        room->m_ceilingLinks.push_back(CLinkObjInfo{nullptr, (*built)->m_id.GetValue(), 1});
        // A ceiling taken by one room is withdrawn, so a second room over the same place cannot
        // claim it too.
        freeCeilings.erase(built);
    }
}

bool BuildsDependents(const skPrimitive& object) { return CachedCast<const skRoom>(&object) != nullptr; }

void FollowMove(skPrimitive& object, const skPoint& offset)
{
    if (auto* room = CachedCast<skRoom>(&object))
        room->MoveLoadedOutline(offset);
}

} // namespace PastedLinks

void PastedLinks::RenumberWires(const std::vector<skPrimitive*>& objects)
{
    std::unordered_map<std::int32_t, std::int32_t> renumbered;
    for (skPrimitive* object : objects)
        if (auto* wire = CachedCast<skWire>(object)) {
            const std::int32_t number = TakeNextWireNumber();
            // Unlike the ID map, a repeated old number here leads to the last wire that had it.
            renumbered[wire->m_number] = number;
            wire->m_number = number;
        }
    for (skPrimitive* object : objects)
        for (const auto& point : object->m_controlPoints) {
            // Numbers and ends are copied before the point is emptied, then added back in pairs.
            // Rewriting in place could confuse old and new numbers, as when 3 becomes 5 while 5
            // becomes 6.
            const std::vector<std::int32_t> numbers = point->GetWireNumbers();
            const std::vector<std::int32_t> ends = point->GetWireEnds();
            point->RemoveIdsNotIn({});
            for (std::size_t i = 0; i < numbers.size(); ++i)
                if (const auto found = renumbered.find(numbers[i]); found != renumbered.end())
                    point->AddLink(found->second, ends[i]);
        }
}
