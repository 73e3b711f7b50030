// Saving and opening a large layout: walls and plain shapes standing in for
// the parts and doors, in the current format. The file size is reported as a counter.
#include "core/ModelServices.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "elements/polygon/skPolygon.h"
#include "elements/polyline/skPolyline.h"
#include "elements/wall/skWall.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace {

class BenchApplication : public IModelApplication
{
public:
    IModelDocument* GetDocument() const override { return document; }
    int GetHandleHalfSize() const override { return 3; }
    double GetRotationStepAngle() const override { return 15.0; }
    IModelDocument* document = nullptr;
};

struct Layout
{
    QTemporaryDir folder;
    BenchApplication application;
    std::unique_ptr<CCorbelDoc> document;
    QString path;

    explicit Layout(int shapes, int walls)
    {
        qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit());
        document = std::make_unique<CCorbelDoc>();
        application.document = document.get();
        ModelServices::SetApplication(&application);
        skPrimitiveList& list = *document->GetPrimitiveList();
        for (int i = 0; i < shapes; ++i) {
            const double x = (i % 100) * 1500.0, y = (i / 100) * 1500.0;
            list.AddTail(new skPolygon(std::vector<skPoint>{{x, y}, {x + 1200, y}, {x + 1200, y + 600}, {x, y + 600}},
                                       2, 0x808080, 1, 0xC0C0C0));
        }
        skWall::Attrs attrs;
        attrs.layer = 5;
        for (int i = 0; i < walls; ++i) {
            const double y = i * 100.0;
            list.AddTail(new skWall(skPolyline(5, 0, 0, 0, std::vector<skPoint>{{0, y}, {6000, y}}), attrs));
        }
        path = QDir(folder.path()).filePath(QStringLiteral("bench.q3d"));
    }
    ~Layout()
    {
        document.reset();
        ModelServices::Reset();
    }
};

QCoreApplication& app()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication instance(argc, argv);
    return instance;
}

void SaveLayout(benchmark::State& state)
{
    app();
    Layout layout(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        if (!layout.document->DoSave(layout.path, true))
            state.SkipWithError("save failed");
    }
    state.counters["bytes"] = double(QFileInfo(layout.path).size());
    state.SetComplexityN(state.range(0) + state.range(1));
}

void OpenLayout(benchmark::State& state)
{
    app();
    Layout layout(int(state.range(0)), int(state.range(1)));
    if (!layout.document->DoSave(layout.path, false)) {
        state.SkipWithError("save failed");
        return;
    }
    for (auto _ : state) {
        if (!layout.document->OnOpenDocument(layout.path))
            state.SkipWithError("open failed");
    }
    state.SetComplexityN(state.range(0) + state.range(1));
}

BENCHMARK(SaveLayout)->Args({2500, 500})->Args({5000, 1000})->Args({10500, 2000})->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(OpenLayout)->Args({2500, 500})->Args({5000, 1000})->Args({10500, 2000})->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
