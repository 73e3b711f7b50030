#include "elements/door/DoorWallConnections.h"

#include "core/geometry/RectGrid.h"
#include "core/skPrimitiveList.h"
#include "elements/door/skDoor.h"
#include "elements/wall/skWall.h"
#include "platform/classlib/CachedCast.h"

#include <cmath>
#include <vector>

namespace DoorWallConnections {

namespace {

// How far beyond half its width a door's position may lie from a wall's bounds (the wall's own
// test decides; the grid only must not miss a wall that test would take).
constexpr double kMargin = 10.0 + 1.0;
constexpr double kCell = 2000.0;

// The walls by their bounds, in list order.
class WallGrid
{
public:
    explicit WallGrid(const std::vector<skPrimitive*>& members)
        : m_grid(kCell)
    {
        for (skPrimitive* member : members)
            if (auto* wall = CachedCast<skWall>(member)) {
                m_grid.Add(wall->m_bounds);
                m_walls.push_back(wall);
            }
    }

    // The walls, in list order, whose bounds meet the square of half-size reach about the point.
    std::vector<skWall*> Near(const skPoint& p, double reach) const
    {
        std::vector<skWall*> walls;
        for (int item : m_grid.Query(skRect(p.x - reach, p.y - reach, p.x + reach, p.y + reach)))
            walls.push_back(m_walls[std::size_t(item)]);
        return walls;
    }

private:
    RectGrid m_grid;
    std::vector<skWall*> m_walls;
};

std::vector<skPrimitive*> Doors(const std::vector<skPrimitive*>& members)
{
    std::vector<skPrimitive*> doors;
    for (skPrimitive* member : members)
        if ((member->GetKindMask() & ModelKind::MaskDoor) && dynamic_cast<IWallDoor*>(member))
            doors.push_back(member);
    return doors;
}

double Reach(skPrimitive& door)
{
    return std::fabs(dynamic_cast<IWallDoor&>(door).GetDoorWidth()) / 2 + kMargin;
}

} // namespace

void RecalcWallOpenings(skPrimitiveList& list)
{
    const std::vector<skPrimitive*> members = list.GetAliveMembers();
    const WallGrid grid(members);
    std::vector<skWall*> walls;
    for (skPrimitive* member : members)
        if (auto* wall = CachedCast<skWall>(member)) {
            wall->m_holes.clear();
            walls.push_back(wall);
        }
    for (skPrimitive* door : Doors(members)) {
        // A door read from a file has no mask until it is rebuilt.
        if (auto* placed = dynamic_cast<skDoor*>(door); placed && !placed->GetMaskPolygon())
            placed->RebuildSymbol();
        for (skWall* wall : grid.Near(dynamic_cast<IWallDoor&>(*door).GetDoorPosition(), Reach(*door)))
            wall->AttachDoor(*door, true);
    }
    for (skWall* wall : walls) {
        wall->MergeHoles();
        wall->CutOpenings();
    }
}

void UpdateAllDoorWallFlags(skPrimitiveList& list)
{
    const std::vector<skPrimitive*> members = list.GetAliveMembers();
    const WallGrid grid(members);
    for (skPrimitive* door : Doors(members)) {
        bool held = false;
        for (skWall* wall : grid.Near(dynamic_cast<IWallDoor&>(*door).GetDoorPosition(), Reach(*door)))
            if ((held = wall->AttachDoor(*door, false)))
                break;
        if (auto* placed = dynamic_cast<skDoor*>(door))
            placed->m_inWall = held ? 1 : 0;
    }
}

} // namespace DoorWallConnections
