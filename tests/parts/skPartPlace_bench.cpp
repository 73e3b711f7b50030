// Placing 10,000 parts of 50 masters into a document's list as the part mode
// does (placement, automatic height, bounds, ID), and building their 3D bodies
// on the recording engine. Masters and their models are shared by the parts:
// the 3D side loads each master's bytes once and duplicates the model after.
// Reports the time and the resident memory per placed part.
#include "PartMasters.h"
#include "core/BenchModel.h"

#include "core/SupportIndex.h"
#include "core/skPrimitiveList.h"
#include "elements/engine/ElementEngine.h"
#include "parts/part/skPart.h"
#include "platform/engine3d/RecordingEngine.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>

#include <algorithm>
#include <malloc.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kParts = 10000;
constexpr int kMasters = 50;

// Bytes of the heap in use.
double heapBytes() { return double(mallinfo2().uordblks); }

// Resident set size in bytes.
double residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0.0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) : 0.0;
}

// The masters' symbol texts measure themselves with the fonts of a GUI application.
QGuiApplication& guiApplication()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

struct Catalogue
{
    // onSupports: half the masters put their parts on what is under them, a
    // query of the support grid for every part placed; else all at a base height.
    explicit Catalogue(bool onSupports = true)
    {
        guiApplication();
        for (int m = 0; m < kMasters; ++m) {
            auto master = parttest::MakeDesk();
            master->Number1 = QStringLiteral("D-%1").arg(m);
            master->PlanBox = skRect(0, 0, 600 + 20 * m, 400 + 10 * m);
            master->PlacementKind = onSupports ? m % 2 : 0;
            master->ModelBytes = parttest::BoxModel({0, 0, 0}, {float(600 + 20 * m), float(400 + 10 * m), 700});
            masters.push_back(std::move(master));
        }
    }
    std::vector<std::unique_ptr<skPartMaster>> masters;
};

// Bulk placement keeps a grid of what parts stand on, as an import does.
void place(skPrimitiveList& list, const Catalogue& catalogue)
{
    SupportIndex supports(list);
    for (int i = 0; i < kParts; ++i) {
        skPartMaster* master = catalogue.masters[std::size_t(i % kMasters)].get();
        auto* part = new skPart(master, 0, 3, nullptr, (i % 4) * 90.0, 0.0);
        part->m_masterIndex = i % kMasters;
        part->m_position = skPoint((i % 100) * 1500.0, (i / 100) * 1000.0);
        part->ComputeAutoHeight(2400, 0, part->m_position, &list, part);
        skRect bounds;
        part->CalcBounds(bounds, nullptr);
        part->SetBounds(bounds);
        part->SetBornAtLast(list);
        list.AddTail(part);
    }
}

void BM_PlaceParts(benchmark::State& state)
{
    benchmodel::BenchDocument document;
    benchmodel::BenchApplication application;
    application.document = &document;
    ModelServices::SetApplication(&application);
    const Catalogue catalogue(state.range(0) != 0);
    double resident = 0.0, heap = 0.0;
    for (auto _ : state) {
        skPrimitiveList list;
        const double before = residentBytes(), heapBefore = heapBytes();
        place(list, catalogue);
        state.PauseTiming();
        // The first round grows the process; later ones reuse its pages.
        resident = std::max(resident, residentBytes() - before);
        heap = heapBytes() - heapBefore;
        list.DeleteAll();
        state.ResumeTiming();
    }
    state.counters["us_per_part"] =
        benchmark::Counter(double(kParts), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["resident_bytes_per_part"] = resident / kParts;
    state.counters["heap_bytes_per_part"] = heap / kParts;
    state.counters["bytes_sizeof_part"] = double(sizeof(skPart));
    ModelServices::Reset();
}
BENCHMARK(BM_PlaceParts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BuildPartModels(benchmark::State& state)
{
    benchmodel::BenchDocument document;
    benchmodel::BenchApplication application;
    application.document = &document;
    ModelServices::SetApplication(&application);
    const Catalogue catalogue;
    skPrimitiveList list;
    place(list, catalogue);
    double loads = 0.0, resident = 0.0, heap = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        platform::engine3d::RecordingEngine engine;
        ElementEngineScope scope(engine);
        for (const auto& master : catalogue.masters)
            master->ModelHandle = -1;
        const platform::engine3d::Handle group = engine.EngineCreateChildGroup(platform::engine3d::kTop);
        const double before = residentBytes(), heapBefore = heapBytes();
        state.ResumeTiming();
        for (skPrimitive* object : list.GetAliveMembers())
            object->Set3DData(group, &list);
        state.PauseTiming();
        resident = std::max(resident, residentBytes() - before);
        heap = heapBytes() - heapBefore;
        loads = double(engine.callsOf("EngineLoadModelFromMemory").size());
        state.ResumeTiming();
    }
    state.counters["us_per_part"] =
        benchmark::Counter(double(kParts), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["model_loads"] = loads;
    state.counters["resident_bytes_per_part"] = resident / kParts;
    state.counters["heap_bytes_per_part"] = heap / kParts;
    list.DeleteAll();
    ModelServices::Reset();
}
BENCHMARK(BM_BuildPartModels)->Unit(benchmark::kMillisecond);

} // namespace
