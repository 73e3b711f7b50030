// A placed island pattern of six parts dragged by its corner grip out to 30 x 30 cells (5,400
// parts generated), then the drag undone and redone; and the same drag to fewer cells, to show
// how the time grows with the parts.
#include "PartMasters.h"
#include "core/BenchModel.h"

#include "core/skPrimitiveList.h"
#include "parts/island/skLayout.h"
#include "parts/island/skLayoutMaster.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <memory>

namespace {

constexpr double kSpanX = 1200, kSpanY = 1600;

QGuiApplication& app()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication instance(argc, argv);
    return instance;
}

std::unique_ptr<skLayoutMaster> SixParts()
{
    auto pattern = std::make_unique<skLayoutMaster>();
    pattern->m_spanX = kSpanX;
    pattern->m_spanY = kSpanY;
    pattern->SetPartCount(6);
    for (std::size_t i = 0; i < 6; ++i) {
        pattern->m_partMasters[i] = parttest::MakeDesk();
        pattern->m_partPositions[i] = skPoint(-400.0 + 400.0 * double(i % 3), i < 3 ? 300.0 : -300.0);
        pattern->m_partScaleX[i] = pattern->m_partScaleY[i] = pattern->m_partScaleZ[i] = 1;
    }
    return pattern;
}

// One pattern of 1 x 1 cells in the list, then its corner grip dragged out to cells x cells.
struct DraggedPattern
{
    benchmodel::BenchModel model;
    skPrimitiveList list;
    std::unique_ptr<skLayoutMaster> pattern = SixParts();
    skLayout* layout = nullptr;

    DraggedPattern()
    {
        list.NextStep();
        layout = new skLayout(&list, 5, QString());
        layout->m_pMaster = pattern.get();
        pattern->GenerateParts(list, 1, 1, 5, layout->m_group, nullptr, layout->m_anchor, 0.0);
        list.AddTail(layout);
    }
    // The replacement the select mode makes of a grip drag, in a step of its own.
    void Drag(int cells)
    {
        const auto grips = layout->GetGripPoints();
        const skPoint to(grips[1].x + (cells - 1) * kSpanX, grips[1].y - (cells - 1) * kSpanY);
        list.NextStep();
        auto* rebuilt = static_cast<skLayout*>(layout->CopySetPointAt(1, to));
        layout->MarkDeleted(list);
        rebuilt->SetBornAtLast(list);
        list.AddTail(rebuilt);
    }
};

void DragGripOut(benchmark::State& state)
{
    app();
    const int cells = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto dragged = std::make_unique<DraggedPattern>();
        state.ResumeTiming();
        dragged->Drag(cells);
        state.PauseTiming();
        dragged.reset();
        state.ResumeTiming();
    }
    state.counters["parts"] = 6.0 * cells * cells;
    state.SetComplexityN(6 * cells * cells);
}

void UndoAndRedoDrag(benchmark::State& state)
{
    app();
    const int cells = int(state.range(0));
    DraggedPattern dragged;
    dragged.Drag(cells);
    for (auto _ : state) {
        dragged.list.Undo();
        dragged.list.Redo();
    }
    state.SetComplexityN(6 * cells * cells);
}

BENCHMARK(DragGripOut)->Arg(10)->Arg(20)->Arg(30)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(UndoAndRedoDrag)->Arg(10)->Arg(20)->Arg(30)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
