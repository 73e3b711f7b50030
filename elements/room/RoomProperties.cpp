/*
 * Edits the floor, ceiling and wall values of the selected rooms together in one dialog. The
 * values of the rooms are first merged into one record per part, with marks for what they have in
 * common, and these fill the dialog. After OK the records are read back, and the parts whose boxes
 * are ticked are written to a changed copy of each selected room. Cancelling leaves before any
 * room is touched.
 */
#include "elements/room/RoomProperties.h"

#include "core/skPrimitiveList.h"
#include "elements/floor/skFloorAttr.h"
#include "elements/room/skRoom.h"
#include "elements/room/skRoomChangeDialogs.h"
#include "elements/selection/PropertyEdit.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

bool IsRoom(const skPrimitive& object) { return dynamic_cast<const skRoom*>(&object) != nullptr; }

// The caller owns the record. It is released from the first pointer only after its type is
// confirmed, so a record of another kind is freed here and the result is null.
std::unique_ptr<skFloorAttr> FloorRecordOf(const skRoom& room)
{
    std::unique_ptr<skPrimitiveAttr> record(room.CreateAttr());
    if (!dynamic_cast<skFloorAttr*>(record.get()))
        return nullptr;
    return std::unique_ptr<skFloorAttr>(static_cast<skFloorAttr*>(record.release()));
}

// The common values of a room's walls, with the thickness and height method meant only when all walls share them.
skWallAttr WallRecordOf(skRoom& room)
{
    skWallAttr attr = room.CollectWallAttrs();
    attr.SetFlag(skWallAttr::GroupThickness, room.WallsShareThickness() ? 1 : 0);
    attr.SetFlag(skWallAttr::GroupHeight, room.WallsShareHeightMethod() ? 1 : 0);
    return attr;
}

} // namespace

// Returns false when no room is selected, the first room has no floor record or the dialog is
// cancelled. After OK the result is true even if no box was ticked.
bool EditRoomProperties(const PropertyEditContext& context)
{
    skPrimitiveList& list = context.list;
    std::vector<skPrimitive*> selected;
    list.CollectSelected(selected);
    std::vector<skRoom*> rooms;
    // IsLive comes first, so that IsRoom does not look into an object the list no longer holds.
    for (skPrimitive* object : selected)
        if (list.IsLive(object) && IsRoom(*object))
            rooms.push_back(static_cast<skRoom*>(object));
    if (rooms.empty())
        return false;
    // The primary room first.
    if (auto primary = std::find(rooms.begin(), rooms.end(), dynamic_cast<skRoom*>(list.GetPrimarySelected()));
        primary != rooms.end())
        std::rotate(rooms.begin(), primary, primary + 1);

    // This room supplies the starting values that the others are compared with. With rooms A, B, C
    // and C primary, the order is now C, A, B.
    skRoom& first = *rooms.front();
    std::unique_ptr<skFloorAttr> floor = FloorRecordOf(first);
    if (!floor)
        return false;
    skWallAttr walls = WallRecordOf(first);
    skCeilingAttr ceiling = first.m_ceilingAttr;
    bool sameCeiling = true;
    for (std::size_t i = 1; i < rooms.size(); ++i) {
        if (std::unique_ptr<skFloorAttr> other = FloorRecordOf(*rooms[i]))
            floor->MarkEqual(*other);
        // Worked out before MarkEqualGroups, which may alter the flags of walls. Once one room has
        // walls of differing thickness, the flag stays off for the rest of the loop.
        const bool sharedThickness = walls.IsSet(skWallAttr::GroupThickness) && rooms[i]->WallsShareThickness();
        walls.MarkEqualGroups(WallRecordOf(*rooms[i]));
        walls.SetFlag(skWallAttr::GroupThickness, sharedThickness && walls.IsSet(skWallAttr::GroupThickness));
        sameCeiling = sameCeiling && rooms[i]->m_ceilingAttr == ceiling;
    }

    // The dialog shows only the inner side's bands: the outer side's stay as each wall has them.
    for (int band = 4; band < kWallBandCount; ++band)
        walls.SetFlag(skWallAttr::BandGroup(band), 0);

    std::unique_ptr<skSingleRoomChangeDialog> dialog;
    if (rooms.size() > 1)
        dialog = std::make_unique<skMultiRoomChangeDialog>(context.parent);
    else
        dialog = std::make_unique<skSingleRoomChangeDialog>(context.parent);
    dialog->SetFloorAttr(*floor);
    // The ceiling box starts ticked only if the ceiling is valid and equal in all the rooms. The
    // fields below show the first room's values in either case.
    dialog->m_ceilingBox = ceiling.m_valid != 0 && sameCeiling;
    dialog->m_ceilingMethod = ceiling.m_heightMethod;
    dialog->m_ceilingBottom = ceiling.m_height;
    dialog->m_ceilingThickness = ceiling.m_thickness;
    dialog->m_ceilingColor = ceiling.m_colorUpper;
    dialog->SetWallAttr(walls);
    dialog->m_wallStanding = first.WallStandingHeights();
    if (dialog->DoModal() != platform::ui::IDOK)
        return false;

    dialog->GetFloorAttr(*floor);
    dialog->GetCeilingAttr(ceiling);
    dialog->GetWallAttr(walls);
    const bool floorChanged = dialog->m_planBox || dialog->m_namesBox || dialog->m_floorBox;
    const bool ceilingChanged = dialog->m_ceilingBox != 0;
    const bool wallsChanged = dialog->m_wallsBox != 0;
    // The lambdas hold the records and change marks by reference, so they must run before this
    // function returns. The IsRoom filter is what makes the cast to skRoom correct when other
    // objects are selected too.
    ApplyConfirmedProperties(context, {}, [&] { list.ReplaceSelectedWithChanged(IsRoom, [&](skPrimitive& copy) {
        auto& room = static_cast<skRoom&>(copy);
        if (floorChanged)
            room.ApplyAttr(floor.get());
        if (ceilingChanged) {
            // The ceiling record began as the first room's, so its m_valid is that room's too.
            // Each room gets its own value back before the ceiling is applied.
            const std::int32_t valid = room.m_ceilingAttr.m_valid;
            room.m_ceilingAttr = ceiling;
            room.m_ceilingAttr.m_valid = valid;
            room.ApplyCeilingAttr();
        }
        if (wallsChanged) {
            skWallAttr::CopyFlagged(room.m_wallAttr, walls);
            room.ApplyWallAttr();
        }
    }); });
    return true;
}
