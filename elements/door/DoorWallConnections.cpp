#include "elements/door/DoorWallConnections.h"

#include "core/skPrimitiveList.h"
#include "elements/door/skDoor.h"
#include "elements/wall/skWall.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace DoorWallConnections {

namespace {

// How far beyond half its width a door's position may lie from a wall's bounds (the wall's own
// test decides; the grid only must not miss a wall that test would take).
constexpr double kMargin = 10.0 + 1.0;
constexpr double kCell = 2000.0;
// Walls spanning more cells than this are tried with every door.
constexpr std::int64_t kMaxCellsPerWall = 256;

struct Entry
{
    skWall* wall;
    std::size_t order;
};

class WallGrid
{
public:
    explicit WallGrid(const std::vector<skPrimitive*>& members)
    {
        for (skPrimitive* member : members) {
            auto* wall = dynamic_cast<skWall*>(member);
            if (!wall)
                continue;
            const Entry entry{wall, m_count++};
            skRect r = wall->m_bounds;
            r.Normalize();
            const std::int64_t x1 = Cell(r.x1), x2 = Cell(r.x2), y1 = Cell(r.y1), y2 = Cell(r.y2);
            if (!std::isfinite(r.x1) || !std::isfinite(r.y1) || !std::isfinite(r.x2) || !std::isfinite(r.y2)
                || (x2 - x1 + 1) * (y2 - y1 + 1) > kMaxCellsPerWall) {
                m_large.push_back(entry);
                continue;
            }
            for (std::int64_t x = x1; x <= x2; ++x)
                for (std::int64_t y = y1; y <= y2; ++y)
                    m_cells[Key(x, y)].push_back(entry);
        }
    }

    // The walls, in list order, whose cells meet the square of half-size reach about the point.
    std::vector<skWall*> Near(const skPoint& p, double reach) const
    {
        std::vector<Entry> found = m_large;
        if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(reach)) {
            const std::int64_t x1 = Cell(p.x - reach), x2 = Cell(p.x + reach);
            const std::int64_t y1 = Cell(p.y - reach), y2 = Cell(p.y + reach);
            if ((x2 - x1 + 1) * (y2 - y1 + 1) > std::int64_t(m_cells.size())) {
                for (const auto& [key, entries] : m_cells)
                    found.insert(found.end(), entries.begin(), entries.end());
            } else {
                for (std::int64_t x = x1; x <= x2; ++x)
                    for (std::int64_t y = y1; y <= y2; ++y)
                        if (const auto it = m_cells.find(Key(x, y)); it != m_cells.end())
                            found.insert(found.end(), it->second.begin(), it->second.end());
            }
        }
        std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
        std::vector<skWall*> walls;
        for (std::size_t i = 0; i < found.size(); ++i)
            if (i == 0 || found[i].order != found[i - 1].order)
                walls.push_back(found[i].wall);
        return walls;
    }

private:
    static std::int64_t Cell(double v)
    {
        return std::int64_t(std::floor(std::clamp(v / kCell, -1e12, 1e12)));
    }
    static std::uint64_t Key(std::int64_t x, std::int64_t y)
    {
        return (std::uint64_t(x) << 32) ^ std::uint64_t(std::uint32_t(y));
    }

    std::unordered_map<std::uint64_t, std::vector<Entry>> m_cells;
    std::vector<Entry> m_large;
    std::size_t m_count = 0;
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
        if (auto* wall = dynamic_cast<skWall*>(member)) {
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
