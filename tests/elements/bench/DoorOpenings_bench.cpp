// Rebuilding the openings that doors cut into walls: a plan of rooms on a grid whose walls are
// separate straight walls, one door in every fourth wall, at sizes from 500 walls and 125 doors to
// 8,000 walls and 2,000 doors. The rebuild (openings recorded, merged and cut, then the doors'
// in-wall flags) goes through the grid of wall bounds; trying every door against every wall is
// measured beside it.
#include "core/BenchModel.h"
#include "core/skPrimitiveList.h"
#include "elements/door/DoorMasterBinding.h"
#include "elements/door/DoorWallConnections.h"
#include "elements/door/skDoor.h"
#include "elements/wall/skWall.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr double kRoom = 4000.0;

struct Plan
{
    benchmodel::BenchModel model;
    std::unique_ptr<skDoorMaster> master{DoorMasterBinding::MakePlaceholderMaster()};
    skPrimitiveList list;
    std::vector<skWall*> walls;
    std::vector<skDoor*> doors;

    // Walls alternate horizontal and vertical over a square grid of rooms.
    explicit Plan(int wallCount)
    {
        const int side = int(std::ceil(std::sqrt(wallCount / 2.0)));
        for (int i = 0; i < wallCount; ++i) {
            const int cell = i / 2, x = cell % side, y = cell / side;
            const skPoint a(x * kRoom, y * kRoom);
            const skPoint b = i % 2 == 0 ? skPoint(a.x + kRoom, a.y) : skPoint(a.x, a.y + kRoom);
            skWall::Attrs attrs;
            attrs.heightMethod = skWall::HeightManual;
            attrs.top = 2400;
            auto* wall = new skWall(attrs);
            wall->m_points = {a, b};
            skRect r;
            wall->CalcBounds(r, nullptr);
            wall->SetBounds(r);
            wall->UpdateClosedState();
            wall->BuildOutline();
            list.AddTail(wall);
            walls.push_back(wall);
            // One door in every fourth wall, horizontal and vertical ones alike.
            if (i % 8 == 0 || i % 8 == 5) {
                skDoor::Size size;
                size.width = 800;
                size.depth = 100;
                size.height = 2000;
                size.angle = i % 2 == 0 ? 0 : 90;
                const skPoint middle((a.x + b.x) / 2, (a.y + b.y) / 2);
                auto* door = new skDoor(master.get(), 0, 4, 0, middle, size);
                list.AddTail(door);
                doors.push_back(door);
            }
        }
    }
};

void BM_RebuildDoorOpenings(benchmark::State& state)
{
    Plan plan(int(state.range(0)));
    for (auto _ : state) {
        DoorWallConnections::RecalcWallOpenings(plan.list);
        DoorWallConnections::UpdateAllDoorWallFlags(plan.list);
    }
    state.counters["walls"] = double(plan.walls.size());
    state.counters["doors"] = double(plan.doors.size());
    std::size_t holes = 0;
    for (const skWall* wall : plan.walls)
        holes += wall->m_holes.size();
    state.counters["openings"] = double(holes);
}

// Every door against every wall, as the list order gives them.
void BM_DoorOpeningsEveryPair(benchmark::State& state)
{
    Plan plan(int(state.range(0)));
    for (auto _ : state) {
        for (skWall* wall : plan.walls)
            wall->m_holes.clear();
        for (skDoor* door : plan.doors)
            for (skWall* wall : plan.walls)
                wall->AttachDoor(*door, true);
        for (skWall* wall : plan.walls) {
            wall->MergeHoles();
            wall->CutOpenings();
        }
    }
    state.counters["doors"] = double(plan.doors.size());
}

} // namespace

BENCHMARK(BM_RebuildDoorOpenings)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DoorOpeningsEveryPair)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);
