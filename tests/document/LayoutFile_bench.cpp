// Saving and opening a large layout of placed parts (desks of twenty masters
// with their models), walls and doors in the walls, in the current format.
// The file size is reported as a counter. CopySyncLayoutFile is the reference: the
// saved file copied with `cp` and made durable with `sync`, in the same run.
// FirstSaveLayout is the first save of its layout, the first of the process
// when the filter picks one size. FirstOpenLayout is the open of the saved file
// by a process of its own that does nothing before it but start. One layout of
// each size serves them all, as building and tearing down a large layout takes
// far longer than its saves.
// LayoutFile_bench_compare.py runs this against another build's benchmark.
#include "core/BenchModel.h"
#include "core/ModelServices.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "elements/door/skDoor.h"
#include "elements/door/skDoorMaster.h"
#include "elements/polyline/skPolyline.h"
#include "elements/wall/skWall.h"
#include "parts/PartMasters.h"
#include "parts/part/skPart.h"
#include "support/BenchLayers.h"
#include "support/BenchProcess.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

namespace {

using benchmodel::BenchApplication;

// An empty document, installed as the open one, with a settings folder of its own.
struct Document
{
    QTemporaryDir folder;
    BenchApplication application;
    std::unique_ptr<CCorbelDoc> document;

    Document()
    {
        qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit());
        document = std::make_unique<CCorbelDoc>();
        application.document = document.get();
        ModelServices::SetApplication(&application);
    }
    // Documents live until the process ends, when the statics the model's teardown uses may be
    // gone already: the document is left to the ending process, only its folder is removed.
    ~Document()
    {
        (void)document.release();
        ModelServices::Reset();
    }
};

struct Layout : Document
{
    QString path;

    static constexpr int kMasters = 20;

    Layout(int parts, int walls, int doors)
    {
        skPrimitiveList& list = *document->GetPrimitiveList();
        for (int m = 0; m < kMasters; ++m) {
            std::unique_ptr<skPartMaster> master = parttest::MakeDesk();
            master->Number1 = QStringLiteral("D-%1").arg(m);
            master->ModelBytes = parttest::BoxModel({0, 0, 0}, {1200, 600, float(700 + m)});
            document->AddPartMaster(master.release());
        }
        for (int i = 0; i < parts; ++i) {
            auto* part = new skPart(document->GetPartMasterAt(i % kMasters), 0, benchlayers::kParts, nullptr, (i % 4) * 90.0, 0.0);
            part->m_masterIndex = i % kMasters;
            part->m_position = skPoint((i % 100) * 1500.0, 10000.0 + (i / 100) * 1500.0);
            place(list, part);
        }
        skWall::Attrs attrs;
        attrs.layer = benchlayers::kWalls;
        for (int i = 0; i < walls; ++i) {
            const double y = -i * 1000.0;
            place(list, new skWall(skPolyline(benchlayers::kWalls, 0, 0, 0, std::vector<skPoint>{{0, y}, {6000, y}}), attrs));
        }
        document->AddDoorMaster(new skDoorMaster);
        for (int i = 0; i < doors; ++i) {
            auto* door = new skDoor;
            door->m_layer = benchlayers::kFittings;
            door->m_masterIndex = 0;
            door->m_master = document->GetDoorMasters().GetAt(0);
            door->m_position = skPoint(3000.0, -(i % std::max(walls, 1)) * 1000.0);
            door->m_width = 800.0;
            place(list, door);
        }
        path = QDir(folder.path()).filePath(QStringLiteral("bench.q3d"));
    }
    static void place(skPrimitiveList& list, skPrimitive* object)
    {
        skRect bounds;
        object->CalcBounds(bounds, nullptr);
        object->SetBounds(bounds);
        list.AddTail(object);
    }
};

QGuiApplication& app()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication instance(argc, argv);
    return instance;
}

Layout& layoutFor(const benchmark::State& state)
{
    app();
    static std::map<std::tuple<int, int, int>, std::unique_ptr<Layout>> layouts;
    const auto key = std::make_tuple(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    std::unique_ptr<Layout>& layout = layouts[key];
    if (!layout)
        layout = std::make_unique<Layout>(std::get<0>(key), std::get<1>(key), std::get<2>(key));
    // The model reaches its document through the application: this size's.
    ModelServices::SetApplication(&layout->application);
    return *layout;
}

void saveEachIteration(benchmark::State& state)
{
    Layout& layout = layoutFor(state);
    for (auto _ : state) {
        if (!layout.document->DoSave(layout.path, true))
            state.SkipWithError("save failed");
    }
    state.counters["bytes"] = double(QFileInfo(layout.path).size());
    state.SetComplexityN(state.range(0) + state.range(1) + state.range(2));
}

void FirstSaveLayout(benchmark::State& state) { saveEachIteration(state); }
void SaveLayout(benchmark::State& state) { saveEachIteration(state); }

bool ensureSaved(benchmark::State& state, Layout& layout)
{
    if (QFileInfo::exists(layout.path) || layout.document->DoSave(layout.path, false))
        return true;
    state.SkipWithError("save failed");
    return false;
}

void OpenLayout(benchmark::State& state)
{
    Layout& layout = layoutFor(state);
    if (!ensureSaved(state, layout))
        return;
    for (auto _ : state) {
        if (!layout.document->OnOpenDocument(layout.path))
            state.SkipWithError("open failed");
    }
    state.SetComplexityN(state.range(0) + state.range(1) + state.range(2));
}

// Names the saved layout that a child started by FirstOpenLayout opens.
constexpr char kFirstOpenPath[] = "TESSARO_LAYOUT_BENCH_OPEN";

// The child's wall time under GNU time (start, open, end), its peak memory, and open_ms, the
// open's own time as the child measured it.
void FirstOpenLayout(benchmark::State& state)
{
    Layout& layout = layoutFor(state);
    if (!ensureSaved(state, layout))
        return;
    QByteArray output;
    benchprocess::TimeChild(state, kFirstOpenPath, layout.path, "FirstOpenLayoutChild",
                            {QStringLiteral("--benchmark_format=json")}, &output);
    const QJsonArray runs = QJsonDocument::fromJson(output).object().value(QStringLiteral("benchmarks")).toArray();
    if (!runs.isEmpty())
        state.counters["open_ms"] = runs.first().toObject().value(QStringLiteral("real_time")).toDouble();
    state.SetComplexityN(state.range(0) + state.range(1) + state.range(2));
}

// The child's part: an empty document, then the open of the layout it is given. A failed open
// ends the child with a status that fails FirstOpenLayout.
void FirstOpenLayoutChild(benchmark::State& state)
{
    app();
    Document empty;
    const QString path = qEnvironmentVariable(kFirstOpenPath);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (!empty.document->OnOpenDocument(path))
            std::exit(EXIT_FAILURE);
        state.SetIterationTime(double(timer.nsecsElapsed()) * 1e-9);
    }
}

benchmark::internal::Benchmark* registerChild()
{
    benchmark::internal::Benchmark* child =
        benchprocess::RegisterChild(kFirstOpenPath, "FirstOpenLayoutChild", FirstOpenLayoutChild);
    return child ? child->UseManualTime()->Unit(benchmark::kMillisecond) : nullptr;
}

[[maybe_unused]] const auto* const childRegistered = registerChild();

// The reference: `cp` and `sync` of the saved file, each run as a process of its own, as a user
// would copy the file and make sure it reached the disk.
void CopySyncLayoutFile(benchmark::State& state)
{
    Layout& layout = layoutFor(state);
    if (!ensureSaved(state, layout))
        return;
    const QString copy = layout.path + QStringLiteral(".copy");
    for (auto _ : state) {
        if (QProcess::execute(QStringLiteral("cp"), {layout.path, copy}) != 0 ||
            QProcess::execute(QStringLiteral("sync"), {copy}) != 0)
            state.SkipWithError("cp or sync failed");
    }
    state.SetComplexityN(state.range(0) + state.range(1) + state.range(2));
}

// Parts, walls, doors.
void layoutSizes(benchmark::internal::Benchmark* b)
{
    b->Args({2500, 500, 125})->Args({5000, 1000, 250})->Args({10000, 2000, 500})->Unit(benchmark::kMillisecond);
}

BENCHMARK(FirstSaveLayout)->Apply(layoutSizes)->Iterations(1);
BENCHMARK(SaveLayout)->Apply(layoutSizes)->Complexity();
BENCHMARK(OpenLayout)->Apply(layoutSizes)->Complexity();
BENCHMARK(FirstOpenLayout)->Apply(layoutSizes)->Iterations(1)->UseManualTime();
BENCHMARK(CopySyncLayoutFile)->Apply(layoutSizes)->Complexity();

} // namespace
