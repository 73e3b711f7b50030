// A change made in the several-object property dialogs of zones and walls,
// applied to every selected object and undone: the records those dialogs hand
// over (a zone record with the hatch style and name ticked, a wall record with
// the thickness ticked) over 1,000 and 10,000 selected objects in one undo step.
#include "core/BenchModel.h"
#include "core/skPrimitiveList.h"
#include "elements/selection/SelectionChanges.h"
#include "elements/wall/skWall.h"
#include "elements/zone/skZone.h"
#include "elements/zone/skZoneAttr.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr double kCell = 3000.0;

skPoint CellCorner(int i, int side)
{
    return {double(i % side) * kCell, double(i / side) * kCell};
}

struct Selection
{
    benchmodel::BenchModel model;
    skPrimitiveList list;

    void Finish(skPrimitive* object)
    {
        skRect r;
        object->CalcBounds(r, nullptr);
        object->SetBounds(r);
        object->m_layer = 4;
        list.AddTail(object);
        object->Select();
    }
};

void AddZones(Selection& selection, int count)
{
    const int side = int(std::ceil(std::sqrt(double(count))));
    for (int i = 0; i < count; ++i) {
        const skPoint a = CellCorner(i, side);
        skPolygon outline;
        outline.m_points = {a, {a.x + 2000, a.y}, {a.x + 2000, a.y + 2000}, {a.x, a.y + 2000}};
        selection.Finish(new skZone(outline, 0, QStringLiteral("zone")));
    }
}

void AddWalls(Selection& selection, int count)
{
    const int side = int(std::ceil(std::sqrt(double(count))));
    for (int i = 0; i < count; ++i) {
        const skPoint a = CellCorner(i, side);
        skWall::Attrs attrs;
        attrs.heightMethod = skWall::HeightManual;
        attrs.top = 2400;
        auto* wall = new skWall(attrs);
        wall->m_points = {a, {a.x + 2000, a.y}};
        wall->UpdateClosedState();
        wall->BuildOutline();
        selection.Finish(wall);
    }
}

// The live zones that carry the changed name.
int CountChanged(const skPrimitiveList& list)
{
    int changed = 0;
    for (skPrimitive* member : list.GetAliveMembers())
        if (auto* zone = dynamic_cast<skZone*>(member); zone && zone->m_name == QStringLiteral("会議"))
            ++changed;
    return changed;
}

void BM_SeveralZonesChangeAndUndo(benchmark::State& state)
{
    Selection selection;
    AddZones(selection, int(state.range(0)));
    // The record the several-zone dialog fills from the first zone, then the two ticked values.
    std::unique_ptr<skPrimitiveAttr> record(selection.list.GetAliveMembers().front()->CreateAttr());
    auto& change = dynamic_cast<skZoneAttr&>(*record);
    change.m_hatchStyle.Set(3);
    change.m_name.Set(QStringLiteral("会議"));
    for (auto _ : state) {
        selection.list.NextStep();
        selection.list.ApplyAttrToSelected(&change);
        state.PauseTiming();
        state.counters["changed"] = double(CountChanged(selection.list));
        state.ResumeTiming();
        selection.list.Undo();
        state.PauseTiming();
        selection.list.SelectAllEditable();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void BM_SeveralWallsChangeAndUndo(benchmark::State& state)
{
    Selection selection;
    AddWalls(selection, int(state.range(0)));
    skWallAttrEx change;
    change.SetFlag(skWallAttr::GroupThickness, 1);
    change.m_thickLeft = change.m_thickRight = 75.0;
    for (auto _ : state) {
        selection.list.NextStep();
        ApplyWallChangeToSelected(selection.list, change);
        selection.list.Undo();
        state.PauseTiming();
        selection.list.SelectAllEditable();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_SeveralZonesChangeAndUndo)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_SeveralWallsChangeAndUndo)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
