// Moving a selection of n parts, each holding a wire on a connection point
// (2n objects in the list): the edit replaces every part and every wire and
// relinks the points, and should grow linearly with n.
#include "ModelTestDoubles.h"
#include "WireTestDoubles.h"

#include "core/skPrimitiveList.h"

#include <benchmark/benchmark.h>

namespace {

void fill(skPrimitiveList& list, std::int64_t parts)
{
    for (std::int64_t i = 0; i < parts; ++i) {
        const double x = double(i % 1000) * 20.0;
        const double y = double(i / 1000) * 20.0;
        auto* wire = new TestWire(4, skPoint(x + 10, y + 5), skPoint(x + 15, y + 15));
        auto* part = new SocketBox(4, skRect(x, y, x + 10, y + 10));
        part->AddSocket(skPoint(x + 10, y + 5), {wire->number}, {0});
        part->Select();
        list.AddTail(wire);
        list.AddTail(part);
    }
}

void BM_MoveSelectionWithWires(benchmark::State& state)
{
    modeltest::ModelFixture fixture;
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<skPrimitiveList>();
        fill(*list, state.range(0));
        list->NextStep();
        state.ResumeTiming();
        list->MoveSelected(0, 5.0, 5.0);
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MoveSelectionWithWires)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
