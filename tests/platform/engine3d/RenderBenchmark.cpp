// Frames per second of an office floor: 2,000 placed furniture models made from 50
// distinct models, drawn offscreen at 1024 x 768.
#include "platform/engine3d/GlEngine.h"
#include "platform/m3d/M3dBuilder.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

using namespace platform::engine3d;
namespace m3d = platform::m3d;

namespace {

// Furniture of a few boxes whose proportions vary with the number.
m3d::M3dModel furniture(int n)
{
    m3d::M3dModel model;
    model.name = QByteArray("Part") + QByteArray::number(n);
    const int top = m3d::addMaterial(model, "top", 0x203040u * std::uint32_t(n % 5 + 1));
    const int frame = m3d::addMaterial(model, "frame", 0x808080);
    const float w = 600 + 20.0f * float(n), d = 450 + 10.0f * float(n % 7), h = 400 + 15.0f * float(n % 11);
    m3d::addBox(model, "top", -1, {0, 0, h - 30}, {w, d, h}, top);
    for (int leg = 0; leg < 4; ++leg) {
        const float x = leg % 2 ? w - 40 : 0, y = leg / 2 ? d - 40 : 0;
        m3d::addBox(model, "leg", -1, {x, y, 0}, {x + 40, y + 40, h - 30}, frame);
    }
    if (n % 3 == 0)
        m3d::addBox(model, "drawer", -1, {w * 0.6f, 20, h * 0.4f}, {w - 20, d - 20, h - 40}, top);
    return model;
}

void BM_OfficeFloor(benchmark::State& state)
{
    int argc = 1;
    char name[] = "engine3d_render_benchmark";
    char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;

    GlEngine engine;
    if (engine.EngineBindOffscreen(1024, 768) != kOk) {
        state.SkipWithError(("no OpenGL: " + engine.lastError()).toStdString().c_str());
        return;
    }
    std::vector<Handle> masters;
    for (int n = 0; n < 50; ++n)
        masters.push_back(engine.EngineKeepModel(engine.EngineLoadModel(kTop, furniture(n))));
    engine.EngineDeleteGroup(kTop);
    const Handle floor = engine.EngineCreateChildGroup(kTop);
    for (int i = 0; i < 2000; ++i) {
        const Handle node = engine.EngineCreateChildGroup(floor);
        engine.EngineSelectModel(engine.EngineCopyModel(masters[std::size_t(i % 50)]), 1);
        engine.EngineInsertSelected(node);
        engine.EnginePlaceModel(node, {{float(i % 50) * 1800, float(i / 50) * 1500, 0},
                                       {0, 0, float((i * 90) % 360)},
                                       {1, 1, 1}});
    }
    engine.EngineSetOrbit({35, -60, {45000, 30000, 0}, 40, 0, 90000, ""});
    QImage image;
    for (auto _ : state) {
        engine.EngineRenderImage(1024, 768, image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["gpu_meshes"] = engine.uploadedMeshCount();
}
BENCHMARK(BM_OfficeFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace
