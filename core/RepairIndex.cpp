/*
 * Files walls, doors and pillars under rectangles in three grids and answers which of them may lie
 * near a given one. Added passes a tail append straight to File; other changes only mark the index
 * stale until Update builds it anew. Update must run before the searches, since it also measures
 * the spills that widen them. Grid item numbers serve as positions in the entry vectors, for doors
 * by way of m_doorItems, so grid and vector must grow in step.
 */
#include "core/RepairIndex.h"

#include "core/ModelKinds.h"
#include "core/RepairMembers.h"
#include "core/skPrimitiveList.h"

#include <algorithm>
#include <utility>

namespace {

// A grid's cell for walls and rooms of some metres.
constexpr double kIndexCell = 1000.0;

skRect normalised(skRect r)
{
    r.Normalize();
    return r;
}

// key grown to take r in too, unless r is empty (all zero: bounds never set) or beyond any plan.
void takeIn(skRect& key, skRect r)
{
    r.Normalize();
    if ((r.x1 != 0 || r.y1 != 0 || r.x2 != 0 || r.y2 != 0) && RectGrid::IsPlanRect(r))
        skRect::Union(key, r, key);
}

// How far r reaches beyond key (0 when within it; rectangles beyond any plan are left out).
double beyond(const skRect& key, skRect r)
{
    r.Normalize();
    if (!RectGrid::IsPlanRect(r))
        return 0;
    // With key spanning x 0 to 10, and r spanning x 4 to 13 and within key in y, only r.x2 -
    // key.x2 is above zero and the answer is 3.
    return std::max({0.0, key.x1 - r.x1, r.x2 - key.x2, key.y1 - r.y1, r.y2 - key.y2});
}

double wallSpill(const RepairIndex::Wall& wall)
{
    double spill = 0;
    for (int p = 0; p < wall.as->GetPieceCount(); ++p)
        spill = std::max(spill, beyond(wall.key, repair::RingBounds(wall.as->GetPiecePoints(p))));
    for (const auto& child : wall.object->m_children)
        if (child) {
            skRect r;
            child->GetBoundsRect(r);
            spill = std::max(spill, beyond(wall.key, r));
        }
    return spill;
}

double doorSpill(const RepairIndex::Door& door)
{
    return door.as ? beyond(door.key, repair::RingBounds(door.as->GetMaskOutline())) : 0;
}

// The pointers lead into the index's own vectors, so filing another object may invalidate them.
template <class Entries>
std::vector<const typename Entries::value_type*> entriesOf(const Entries& entries, const std::vector<int>& items)
{
    std::vector<const typename Entries::value_type*> out;
    out.reserve(items.size());
    for (int i : items)
        out.push_back(&entries[std::size_t(i)]);
    return out;
}

} // namespace

void RepairIndex::Added(skPrimitive* object, bool atTail, qsizetype listCount)
{
    // listCount already includes the new object: a tail append to a list of 5 comes with 6 and
    // needs m_count at 5. Otherwise the order given to it would be wrong.
    if (m_stale || !atTail || m_count + 1 != listCount) {
        m_stale = true;
        return;
    }
    ++m_count;
    File(object);
}

void RepairIndex::Update(const skPrimitiveList& list)
{
    // Equal counts pass for an unchanged list, so a change that keeps the count, such as a
    // reorder, has to be told through Stale().
    if (m_stale || m_count != list.GetCount()) {
        *this = RepairIndex();
        std::vector<skPrimitive*> members;
        list.ForEach([&](skPrimitive* object) { members.push_back(object); });
        // Cells sized by the walls' own extent.
        std::vector<skRect> keys;
        for (skPrimitive* object : members)
            if (object->GetKindMask() == ModelKind::MaskWall) {
                skRect r;
                object->GetBoundsRect(r);
                keys.push_back(r);
            }
        const double cell = RectGrid::CellFor(keys, kIndexCell);
        m_wallGrid = m_doorGrid = m_pillarGrid = RectGrid(cell);
        for (skPrimitive* object : members)
            File(object);
        m_count = list.GetCount();
        m_stale = false;
    }
    if (!m_spillsKnown)
        MeasureSpills();
}

void RepairIndex::File(skPrimitive* object)
{
    // The place is taken before the early returns, so members that are not filed use one up too
    // and order stays the position in the list.
    const int order = m_order++;
    if (!object)
        return;
    const std::uint32_t kind = object->GetKindMask();
    skRect bounds;
    object->GetBoundsRect(bounds);
    bounds.Normalize();
    if (kind == ModelKind::MaskWall) {
        auto* as = dynamic_cast<IRepairWall*>(object);
        if (!as)
            return;
        skRect line;
        object->CalcBounds(line, nullptr);
        skRect key = normalised(line);
        takeIn(key, bounds);
        m_walls.push_back({object, as, order, key});
        m_wallGrid.Add(key);
        if (!m_reachRule) {
            m_reachRule = as;
            // Doors that came before this first wall can get their squares now. The exchange
            // empties m_unfiledDoors before the loop, because FileDoor appends to it again when
            // the rule refuses a door.
            for (int door : std::exchange(m_unfiledDoors, {}))
                FileDoor(std::size_t(door));
        }
        if (m_spillsKnown)
            Rebuilt(m_walls.back());
    } else if (kind == ModelKind::MaskDoor) {
        m_doors.push_back({object, dynamic_cast<IRepairDoor*>(object), order, bounds});
        // FileDoor may replace the key, so it has to come before the spill is measured from that
        // key.
        FileDoor(m_doors.size() - 1);
        if (m_spillsKnown)
            Rebuilt(m_doors.back());
    } else if (kind == ModelKind::MaskPillar) {
        auto* as = dynamic_cast<IRepairPillar*>(object);
        if (!as)
            return;
        skRect key = bounds;
        if (const auto& outline = as->GetOutlinePoints(); !outline.empty())
            key = repair::RingBounds(outline);
        takeIn(key, bounds);
        m_pillars.push_back({object, as, order, normalised(key)});
        m_pillarGrid.Add(m_pillars.back().key);
    }
}

void RepairIndex::FileDoor(std::size_t door)
{
    Door& entry = m_doors[door];
    skRect reach;
    if (m_reachRule && m_reachRule->GetDoorReach(*entry.object, reach)) {
        entry.key = normalised(reach);
        m_doorGrid.Add(entry.key);
        m_doorItems.push_back(int(door));
    } else {
        m_unfiledDoors.push_back(int(door));
    }
}

void RepairIndex::MeasureSpills()
{
    // Starting from zero lets the spills shrink, whereas Rebuilt alone only raises them.
    m_wallSpill = m_doorSpill = 0;
    m_spillsKnown = true;
    for (const Wall& wall : m_walls)
        Rebuilt(wall);
    for (const Door& door : m_doors)
        Rebuilt(door);
}

void RepairIndex::Rebuilt(const Wall& wall) { m_wallSpill = std::max(m_wallSpill, wallSpill(wall)); }

void RepairIndex::Rebuilt(const Door& door) { m_doorSpill = std::max(m_doorSpill, doorSpill(door)); }

const RepairIndex::Wall* RepairIndex::WallOf(skPrimitive& object) const
{
    skRect line;
    object.CalcBounds(line, nullptr);
    // The grid search is the quick way; the full walk below also finds a wall whose centre line
    // has left the rectangle it was filed under.
    for (const Wall* wall : WallsNear(normalised(line), false))
        if (wall->object == &object)
            return wall;
    // (A wall beyond any plan is in no grid cell.)
    for (const Wall& wall : m_walls)
        if (wall.object == &object)
            return &wall;
    return nullptr;
}

std::vector<const RepairIndex::Wall*> RepairIndex::WallsNear(const skRect& rect, bool withBuilt) const
{
    // Widening the search spares refiling walls as they are built on: with a spill of 150, a wall
    // filed up to x 1000 but built to 1150 is found by a search from 1100, which then starts at
    // 950.
    return entriesOf(m_walls, m_wallGrid.Query(withBuilt ? repair::Grown(rect, m_wallSpill) : rect));
}

std::vector<const RepairIndex::Door*> RepairIndex::DoorsNear(const skRect& rect, bool withMask) const
{
    std::vector<int> doors = m_unfiledDoors;
    for (int item : m_doorGrid.Query(withMask ? repair::Grown(rect, m_doorSpill) : rect))
        doors.push_back(m_doorItems[std::size_t(item)]);
    // Unfiled doors were put first, and a door filed late has a late grid item, so sorting the
    // positions restores list order.
    std::sort(doors.begin(), doors.end());
    return entriesOf(m_doors, doors);
}

std::vector<const RepairIndex::Pillar*> RepairIndex::PillarsNear(const skRect& rect) const
{
    return entriesOf(m_pillars, m_pillarGrid.Query(rect));
}
