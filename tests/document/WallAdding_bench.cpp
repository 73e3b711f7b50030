// Building a layout wall by wall in an open document, and placing a room in a
// layout of walls: every wall that joins the list refreshes the document, which
// repairs the plan around the new wall. Sizes 500, 1,000 and 2,000 walls on the
// lines of a grid of 3 m rooms, a door in every eighth wall. The "Whole" runs
// repair the whole plan after every wall, as the document did before, for the
// ratio in one run. Loading a group file of such a layout's walls, and of as many
// walls stacked on one line (what a damaged or hostile file may hold), ends
// with one repair either way. Moving and turning every wall of the layout as a
// command does (a typed distance, a 180° turn, each closed by the one refresh of
// the gesture), and undoing and redoing it from the edit menu, is set against
// the whole repair of the same plan in one run: the
// "RepairWhole" figure's "per wall us" times the wall count is what repairing
// the whole plan after every moved wall would cost.
#include "support/BenchLayout.h"
#include "support/WallGrid.h"
#include "core/BenchModel.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/GroupPartFile.h"
#include "elements/door/DoorMasterBinding.h"
#include "elements/door/skDoor.h"
#include "elements/room/skRoom.h"
#include "elements/wall/skWall.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <memory>

namespace {

constexpr double kRoom = 3000.0;

// The document as it was: the whole plan repaired after every new wall (a
// file's objects still wait for the end of their batch).
class WholeRepairDocument : public CCorbelDoc
{
public:
    void RefreshViewsAfterAdding(skPrimitive&) override { RefreshViews(); }
};

void place(skPrimitiveList& list, skPrimitive* object)
{
    skRect bounds;
    object->CalcBounds(bounds, nullptr);
    object->SetBounds(bounds);
    object->SetBornAtLast(list);
    list.AddTail(object);
}

struct Layout
{
    QTemporaryDir folder;
    benchmodel::BenchApplication application;
    std::unique_ptr<CCorbelDoc> document;
    std::unique_ptr<skDoorMaster> doorMaster{DoorMasterBinding::MakePlaceholderMaster()};

    explicit Layout(bool whole) : document(whole ? std::make_unique<WholeRepairDocument>() : std::make_unique<CCorbelDoc>())
    {
        benchlayout::app();
        qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit());
        application.document = document.get();
        ModelServices::SetApplication(&application);
        document->m_bRunStartWizard = false;
        document->OnNewDocument();
    }
    ~Layout()
    {
        document.reset();
        ModelServices::Reset();
    }
    skPrimitiveList& list() { return *document->GetPrimitiveList(); }

    // Walls on the lines of a square grid of rooms, horizontal and vertical in
    // turn, each joining the list on its own; a door in every eighth.
    void AddWalls(int walls)
    {
        skWall::Attrs attrs;
        attrs.heightMethod = skWall::HeightManual;
        attrs.top = 2400;
        wallgrid::ForEachWall(walls, kRoom, [&](const skPoint& a, const skPoint& b, bool vertical, int made) {
            if (made % 8 == 0) {
                skDoor::Size size;
                size.width = 800;
                size.depth = 100;
                size.height = 2000;
                size.angle = vertical ? 90 : 0;
                place(list(), new skDoor(doorMaster.get(), 0, 4, 0, {(a.x + b.x) / 2, (a.y + b.y) / 2}, size));
            }
            auto* wall = new skWall(attrs);
            wall->m_points = {a, b};
            place(list(), wall);
        });
    }
};

void addWalls(benchmark::State& state, bool whole)
{
    const int walls = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto layout = std::make_unique<Layout>(whole);
        state.ResumeTiming();
        layout->AddWalls(walls);
        state.PauseTiming();
        layout.reset();
        state.ResumeTiming();
    }
    state.counters["per wall us"] =
        benchmark::Counter(double(walls) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A 2 m room inside a middle cell of the grid, placed as the room input mode
// does: a new step, the room joins the list and builds its walls, it becomes
// the selection, and the document refreshes.
void placeRoom(benchmark::State& state, bool whole)
{
    Layout layout(whole);
    layout.AddWalls(int(state.range(0)));
    const int side = int(std::ceil(std::sqrt(state.range(0) / 2.0)));
    const double x = (side / 2) * kRoom + 500, y = (side / 2) * kRoom + 500;
    skPrimitiveList& list = layout.list();
    for (auto _ : state) {
        skPolygon outline(0, 0x102030, 1, 0, 6, 0, 0x405060, 2);
        outline.m_points = {{x, y}, {x + 2000, y}, {x + 2000, y + 2000}, {x, y + 2000}};
        skFloor::Values values;
        values.name1 = QStringLiteral("Room");
        values.thickness = 100;
        auto* room = new skRoom(outline, values);
        room->MakeAreaPositive();
        list.NextStep();
        place(list, room);
        list.DeselectAll(nullptr);
        room->SelectPrimary();
        layout.document->RefreshViews();
        state.PauseTiming();
        list.Undo();
        layout.document->RefreshViews();
        state.ResumeTiming();
    }
}

// The layout's walls (or as many on one line) saved as a group file and read into a new layout.
void loadGroupFile(benchmark::State& state, bool whole, bool stacked)
{
    QByteArray bytes;
    {
        Layout source(false);
        if (stacked)
            for (int i = 0; i < state.range(0); ++i) {
                auto* wall = new skWall(skWall::Attrs{});
                wall->m_points = {{0, 0}, {kRoom, 0}};
                place(source.list(), wall);
            }
        else
            source.AddWalls(int(state.range(0)));
        // The walls only: the placeholder door master is not the document's to save.
        source.list().ForEach([](skPrimitive* object) {
            if (object->GetKindMask() == ModelKind::MaskWall)
                object->Select();
        });
        bytes = GroupPartFile::Build(*source.document, QByteArray());
    }
    if (bytes.isEmpty()) {
        state.SkipWithError("save failed");
        return;
    }
    Layout target(whole);
    for (auto _ : state) {
        if (GroupPartFile::Load(bytes, *target.document).outcome != GroupPartFile::Outcome::Loaded) {
            state.SkipWithError("load failed");
            break;
        }
        state.PauseTiming();
        target.document->OnNewDocument();
        state.ResumeTiming();
    }
}

// Every wall (and door) selected and moved or turned as one command, which
// refreshes the document once, then undone and redone as the edit menu does;
// only the named part of that round is timed.
enum class Timed { Gesture, Undo, Redo };

void transformAll(benchmark::State& state, const std::function<void(skPrimitiveList&)>& transform, Timed timed)
{
    const int walls = int(state.range(0));
    Layout layout(false);
    layout.AddWalls(walls);
    skPrimitiveList& list = layout.list();
    CCorbelDoc& document = *layout.document;
    auto timedIf = [&](Timed part, const std::function<void()>& run) {
        if (part != timed)
            state.PauseTiming();
        run();
        if (part != timed)
            state.ResumeTiming();
    };
    for (auto _ : state) {
        timedIf(Timed::Gesture, [&] {
            list.SelectAllEditable();
            list.NextStep();
            transform(list);
            document.RefreshViews();
        });
        timedIf(Timed::Undo, [&] { document.OnEditUndo(); });
        timedIf(Timed::Redo, [&] { document.OnEditRedo(); });
        state.PauseTiming();
        document.OnEditUndo();
        state.ResumeTiming();
    }
    state.counters["per wall us"] =
        benchmark::Counter(double(walls) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The reference: one whole repair of the plan with every wall selected.
void repairWhole(benchmark::State& state)
{
    const int walls = int(state.range(0));
    Layout layout(false);
    layout.AddWalls(walls);
    layout.list().SelectAllEditable();
    for (auto _ : state)
        layout.document->RefreshViews();
    state.counters["per wall us"] =
        benchmark::Counter(double(walls) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void moveAll(skPrimitiveList& list) { list.MoveSelected(0, 1250.0, -400.0); }
void turnAll(skPrimitiveList& list) { list.RotateSelected(0, 3.14159265358979, skPoint(0, 0)); }

void BM_MoveAllWalls(benchmark::State& state) { transformAll(state, moveAll, Timed::Gesture); }
void BM_MoveAllWallsUndo(benchmark::State& state) { transformAll(state, moveAll, Timed::Undo); }
void BM_MoveAllWallsRedo(benchmark::State& state) { transformAll(state, moveAll, Timed::Redo); }
void BM_TurnAllWalls(benchmark::State& state) { transformAll(state, turnAll, Timed::Gesture); }
void BM_TurnAllWallsUndo(benchmark::State& state) { transformAll(state, turnAll, Timed::Undo); }
void BM_TurnAllWallsRedo(benchmark::State& state) { transformAll(state, turnAll, Timed::Redo); }
void BM_RepairWhole(benchmark::State& state) { repairWhole(state); }
void BM_AddWallsOneByOne(benchmark::State& state) { addWalls(state, false); }
void BM_AddWallsOneByOneWhole(benchmark::State& state) { addWalls(state, true); }
void BM_PlaceRoom(benchmark::State& state) { placeRoom(state, false); }
void BM_PlaceRoomWhole(benchmark::State& state) { placeRoom(state, true); }
void BM_LoadGroupFile(benchmark::State& state) { loadGroupFile(state, false, false); }
void BM_LoadGroupFileWhole(benchmark::State& state) { loadGroupFile(state, true, false); }
void BM_LoadGroupFileStacked(benchmark::State& state) { loadGroupFile(state, false, true); }
void BM_LoadGroupFileStackedWhole(benchmark::State& state) { loadGroupFile(state, true, true); }

} // namespace

BENCHMARK(BM_MoveAllWalls)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_MoveAllWallsUndo)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_MoveAllWallsRedo)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_TurnAllWalls)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_TurnAllWallsUndo)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_TurnAllWallsRedo)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RepairWhole)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddWallsOneByOne)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_AddWallsOneByOneWhole)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlaceRoom)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaceRoomWhole)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGroupFile)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_LoadGroupFileWhole)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LoadGroupFileStacked)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_LoadGroupFileStackedWhole)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond)->Iterations(1);
