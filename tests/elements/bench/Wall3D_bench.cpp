// The 3D construction of a plan's walls: L-shaped walls on a grid, joined at
// their corners, with skirting on both sides and a window in every fourth
// one; each wall builds into a group of its own, as the 3D window makes them.
// Sizes of 500, 2,000 and 8,000 walls show how the time grows with the plan.
#include "core/BenchModel.h"
#include "elements/engine/ElementEngine.h"
#include "elements/wall/skWall.h"
#include "platform/engine3d/RecordingEngine.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr double kCell = 6000.0;
constexpr int kRow = 50;

std::vector<std::unique_ptr<skWall>> makeWalls(int walls, int openings)
{
    std::vector<std::unique_ptr<skWall>> out;
    const int every = openings > 0 ? std::max(1, walls / openings) : walls + 1;
    for (int i = 0; i < walls; ++i) {
        const double x = (i % kRow) * kCell, y = (i / kRow) * kCell;
        skWall::Attrs attrs;
        attrs.heightMethod = skWall::HeightManual;
        attrs.top = 2600;
        auto wall = std::make_unique<skWall>(attrs);
        wall->m_points = {{x, y}, {x + 4000, y}, {x + 4000, y + 3000}};
        wall->m_bands[0] = {100, 1};
        wall->m_bands[4] = {100, 1};
        if (i % every == 0 && i / every < openings)
            wall->m_holes = {{0, 0.4, 0.6, 0.3, 0.7}};
        wall->BuildOutline();
        out.push_back(std::move(wall));
    }
    return out;
}

void BM_Wall3DConstruction(benchmark::State& state)
{
    benchmodel::BenchModel model;
    const auto walls = makeWalls(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<platform::engine3d::RecordingEngine>();
        ElementEngineScope scope(*engine);
        state.ResumeTiming();
        int built = 0;
        for (const auto& wall : walls)
            built += wall->Set3DData(engine->EngineCreateChildGroup(platform::engine3d::kTop), nullptr);
        benchmark::DoNotOptimize(built);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_Wall3DConstruction)
    ->Args({500, 125})
    ->Args({2000, 500})
    ->Args({8000, 2000})
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace
