// Moving one room in a plan of 500 rooms (4,000 walls): rooms of eight edges
// (each side of a 3 m square split in two) laid edge to edge in a 25 x 20
// grid, so every wall meets its neighbours'. One iteration is the edit the
// select mode makes — a moved copy replaces the room in a new step and the
// room rebuilds its walls — followed by the wall joints over the moved room's
// area. The counter "touched" is the number of objects the move made (the
// room, its walls); the undo that restores the plan is not timed.
#include "core/BenchModel.h"
#include "core/skPrimitiveList.h"
#include "elements/room/skRoom.h"
#include "elements/wall/skWall.h"

#include <benchmark/benchmark.h>

namespace {

constexpr double kSide = 3000.0;
constexpr int kColumns = 25;
constexpr int kRows = 20;

class RoomDocument : public benchmodel::BenchDocument
{
public:
    skPrimitiveList* GetPrimitiveList() const override { return &list; }
    mutable skPrimitiveList list;
};

skRoom* makeRoom(double x, double y)
{
    skPolygon outline(0, 0x102030, 1, 0, 6, 0, 0x405060, 2);
    const double h = kSide / 2;
    outline.m_points = {{x, y},           {x + h, y},         {x + kSide, y},         {x + kSide, y + h},
                        {x + kSide, y + kSide}, {x + h, y + kSide}, {x, y + kSide}, {x, y + h}};
    skFloor::Values values;
    values.name1 = QStringLiteral("Room");
    values.thickness = 100;
    auto* room = new skRoom(outline, values);
    room->MakeAreaPositive();
    skRect r;
    room->CalcBounds(r, nullptr);
    room->SetBounds(r);
    return room;
}

void BM_MoveOneRoom(benchmark::State& state)
{
    benchmodel::BenchModel model;
    RoomDocument document;
    model.application.document = &document;
    skPrimitiveList& list = document.list;
    skRoom* middle = nullptr;
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kColumns; ++col) {
            skRoom* room = makeRoom(col * kSide, row * kSide);
            room->SetBornAtLast(list);
            list.AddTail(room);
            if (row == kRows / 2 && col == kColumns / 2)
                middle = room;
        }
    list.UpdateWallJoints(nullptr);
    list.NextStep();
    qsizetype touched = 0;
    for (auto _ : state) {
        const qsizetype before = list.GetCount();
        auto* moved = static_cast<skRoom*>(middle->Clone());
        moved->MoveBy(500, 0);
        skRect area;
        moved->CalcBounds(area, nullptr);
        moved->SetBounds(area);
        list.NextStep();
        list.ReplaceAt(list.GetObjects().Find(middle), middle, moved);
        // The neighbours' walls that meet the moved room's.
        area.Normalize();
        area = skRect(area.x1 - kSide, area.y1 - kSide, area.x2 + kSide, area.y2 + kSide);
        list.UpdateWallJoints(&area);
        touched = list.GetCount() - before;
        state.PauseTiming();
        list.Undo();
        state.ResumeTiming();
    }
    int walls = 0;
    for (skPrimitive* object : list.GetAliveMembers())
        walls += dynamic_cast<skWall*>(object) != nullptr;
    state.counters["walls"] = walls;
    state.counters["touched"] = double(touched);
}
BENCHMARK(BM_MoveOneRoom)->Unit(benchmark::kMillisecond);

} // namespace
