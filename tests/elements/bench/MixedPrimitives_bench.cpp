// A plan of 100,000 mixed drawing objects (polylines, polygons, texts and
// dimensions in equal parts, on a grid): drawing the whole list into the
// recording context, and picking objects at points spread over the plan.
#include "core/BenchModel.h"
#include "core/skPrimitiveList.h"
#include "elements/dimension/skDimension.h"
#include "elements/polygon/skPolygon.h"
#include "elements/polyline/skPolyline.h"
#include "elements/string/skString.h"
#include "platform/gdi/RecordingDC.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

// Cells of 1000 by 1000 plan units, 250 to a row; each holds one object.
constexpr double kCell = 1000.0;
constexpr int kRow = 250;

skPrimitive* make(int i)
{
    const double x = (i % kRow) * kCell, y = (i / kRow) * kCell;
    switch (i % 4) {
    case 0:
        return new skPolyline(4, std::uint8_t(i % 5), 1, 0x000000,
                              {skPoint(x, y), skPoint(x + 400, y + 300), skPoint(x + 800, y), skPoint(x + 800, y + 800)});
    case 1: {
        auto* polygon = new skPolygon(0, 0x0000FF, 1, 0, std::uint8_t(i % 8), 1, 0x808080, 5);
        for (const skPoint& p : {skPoint(x, y), skPoint(x + 800, y), skPoint(x + 800, y + 800), skPoint(x, y + 800)})
            polygon->AddPoint(p);
        return polygon;
    }
    case 2:
        return new skString(6, 0, skPoint(x + 500, y + 500), 0, 0x11, 0xFF0000, QStringLiteral("会議室 %1").arg(i),
                            QStringLiteral("ＭＳ ゴシック"), 250, (i % 8) * 45.0);
    default: {
        auto* dimension = new skDimension(7, 0, skDimension::Horizontal, 0, 0, 0, 0x00FF00, 0x000000,
                                          QStringLiteral("ＭＳ ゴシック"), 200);
        dimension->m_points[0] = skPoint(x, y);
        dimension->m_points[1] = skPoint(x + 800, y + 100);
        dimension->m_points[2] = skPoint(x, y + 500);
        dimension->Recalculate(true);
        return dimension;
    }
    }
}

struct Plan
{
    benchmodel::BenchModel model;
    skPrimitiveList list;

    explicit Plan(int count)
    {
        for (int i = 0; i < count; ++i)
            list.AddTail(make(i));
    }
};

QGuiApplication& guiApplication()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

void BM_DrawMixed(benchmark::State& state)
{
    guiApplication();
    Plan plan(int(state.range(0)));
    const ViewTransform view{0, 0, 20, 0};
    for (auto _ : state) {
        platform::gdi::RecordingDC dc;
        plan.list.Draw(view, dc, skRect(-1e9, -1e9, 1e9, 1e9), 4, false, nullptr, 0, 0);
        benchmark::DoNotOptimize(dc.Calls().size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PickMixed(benchmark::State& state)
{
    guiApplication();
    const int count = int(state.range(0));
    Plan plan(count);
    int i = 0;
    for (auto _ : state) {
        // A point inside the cell of object i, which every kind covers or passes near.
        const double x = (i % kRow) * kCell + 400, y = (i / kRow) * kCell + 150;
        skPrimitive* hit = nullptr;
        benchmark::DoNotOptimize(plan.list.PickAt(skPoint(x, y), hit, 50.0));
        benchmark::DoNotOptimize(hit);
        i = (i + 7919) % count;
    }
}

} // namespace

BENCHMARK(BM_DrawMixed)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickMixed)->Arg(100000)->Unit(benchmark::kMillisecond);
