// What the repair around a new wall needs of a list, kept between repairs:
// the walls, doors and pillars in list order, each filed in a grid under a
// rectangle (a wall under its centre line and cached bounds, a door under the
// square in which walls take it, a pillar under its outline), so that the
// repair finds those near a change without walking the list. It follows the
// objects appended at the tail one by one; any other change of the members
// makes it again on its next use. It answers objects alive or not: the
// caller asks the list. What the repair builds on a wall (pieces, edge lines)
// or a door (its mask) may reach beyond the rectangle it is filed under, by
// at most the spill: measured over all of them after a whole repair, and
// raised as the repair around a change rebuilds some.
#pragma once

#include "core/RepairInterfaces.h"
#include "core/geometry/RectGrid.h"

#include <QtGlobal>

#include <vector>

class skPrimitiveList;

class RepairIndex
{
public:
    template <class Interface>
    struct Entry
    {
        skPrimitive* object;
        Interface* as; // null for a door without the interface
        int order;     // place among the list's members
        skRect key;
    };
    using Wall = Entry<IRepairWall>;
    using Door = Entry<IRepairDoor>;
    using Pillar = Entry<IRepairPillar>;

    // An object put into the list: at its tail (filed), or elsewhere (the index is made again).
    void Added(skPrimitive* object, bool atTail, qsizetype listCount);
    void Stale() { m_stale = true; }
    // What the repair built may have grown anywhere: the spills are measured again.
    void SpillsUnknown() { m_spillsKnown = false; }
    // Makes the index again when the list changed otherwise than at its tail.
    void Update(const skPrimitiveList& list);

    // The walls whose rectangle, or what was built on them, may meet rect; in list order.
    std::vector<const Wall*> WallsNear(const skRect& rect, bool withBuilt) const;
    // The doors whose square, or mask, may meet rect; in list order.
    std::vector<const Door*> DoorsNear(const skRect& rect, bool withMask) const;
    std::vector<const Pillar*> PillarsNear(const skRect& rect) const;
    const std::vector<Wall>& Walls() const { return m_walls; }
    const std::vector<Door>& Doors() const { return m_doors; }
    const std::vector<Pillar>& Pillars() const { return m_pillars; }
    // After the repair rebuilt a wall, or a door took a wall's thickness.
    void Rebuilt(const Wall& wall);
    void Rebuilt(const Door& door);
    // The entry of a wall of the list, else null.
    const Wall* WallOf(skPrimitive& object) const;

private:
    void File(skPrimitive* object);
    void FileDoor(std::size_t door);
    void MeasureSpills();

    std::vector<Wall> m_walls;
    std::vector<Door> m_doors;
    std::vector<Pillar> m_pillars;
    RectGrid m_wallGrid{1.0};
    RectGrid m_doorGrid{1.0};
    RectGrid m_pillarGrid{1.0};
    // Door entries by their item in the door grid; doors no square was told
    // for (before the first wall came, or not doors walls take) are offered to every search.
    std::vector<int> m_doorItems;
    std::vector<int> m_unfiledDoors;
    // The wall whose rule tells a door's square (any wall's does).
    const IRepairWall* m_reachRule = nullptr;
    double m_wallSpill = 0;
    double m_doorSpill = 0;
    bool m_spillsKnown = false;
    qsizetype m_count = 0;
    bool m_stale = true;
    int m_order = 0;
};
