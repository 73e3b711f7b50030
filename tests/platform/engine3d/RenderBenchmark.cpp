// Frames per second of an office floor: 2,000 placed furniture models made from 50
// distinct models on a floor, drawn offscreen at 1024 x 768. The arguments: batching (one
// call per batch of instances, what the view cannot show passed over) on or off, so that
// both ways are measured in one run; outline edges on or off; floor shadows on or off; the
// samples a pixel (0: no smoothing). A second benchmark moves a model before every frame, or
// every second or third one.
#include "platform/engine3d/GlEngine.h"
#include "platform/m3d/M3dBuilder.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <sys/resource.h>

#include <chrono>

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

// Where the i-th model stands, turned a further `turn` degrees.
Placement placement(int i, float turn)
{
    return {{float(i % 50) * 1800, float(i / 50) * 1500, 0}, {0, 0, float((i * 90) % 360) + turn}, {1, 1, 1}};
}

// The processor time (ms) that the whole process (RUSAGE_SELF: the renderer's own threads with
// the caller's) or the calling thread alone (RUSAGE_THREAD) has used.
double cpuMilliseconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The application an engine needs, made before the first.
void startApplication()
{
    int argc = 1;
    char name[] = "engine3d_render_benchmark";
    char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

// The floor's 2,000 placed models (their nodes returned) and its ground, seen from above at
// an angle; false without OpenGL.
bool buildOfficeFloor(GlEngine& engine, std::vector<Handle>& nodes, benchmark::State& state)
{
    if (engine.EngineBindOffscreen(1024, 768) != kOk) {
        state.SkipWithError(("no OpenGL: " + engine.lastError()).toStdString().c_str());
        return false;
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
        engine.EnginePlaceModel(node, placement(i, 0));
        nodes.push_back(node);
    }
    const Handle ground = engine.EngineCreateChildGroup(kTop);
    engine.EnginePlaceShape(ground, engine.EngineCreateShape(ground, IEngine3D::Box), {45000, 30000, -25}, {0, 0, 0},
                            {92000, 62000, 50});
    engine.EngineSetObjectColor(ground, engine.EngineCreateMaterial(), 0xC0C0C0);
    engine.EngineSetOrbit({35, -60, {45000, 30000, 0}, 40, 0, 90000, ""});
    return true;
}

void BM_OfficeFloor(benchmark::State& state)
{
    const bool batching = state.range(0) != 0, edges = state.range(1) != 0, shadows = state.range(2) != 0;
    const int samples = int(state.range(3));
    startApplication();
    GlEngine engine;
    std::vector<Handle> nodes;
    if (!buildOfficeFloor(engine, nodes, state))
        return;
    engine.setBatching(batching);
    engine.EngineSetOption(kOptionAntialias, samples);
    engine.EngineSetOutlineEdges(edges);
    engine.EngineSetOption(kOptionShadow, shadows ? 1 : 0);
    QImage image;
    // The first frames build what the renderer keeps between frames, compile the shaders
    // they use and draw the shadows' mask: drawn before the timing, so that the figures are
    // those of a still view.
    for (int frame = 0; frame < 3; ++frame)
        engine.EngineRenderImage(1024, 768, image);
    // The best frame as well: on a machine shared with other work it shows the renderer's own
    // cost better than the mean.
    double best = 1e9;
    const double cpuBefore = cpuMilliseconds(RUSAGE_SELF), callerBefore = cpuMilliseconds(RUSAGE_THREAD);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine.EngineRenderImage(1024, 768, image);
        benchmark::DoNotOptimize(image.constBits());
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["best_ms"] = best;
    // A frame's work on all threads: swayed less than the frame's time by a machine that is
    // busy with other work.
    const double frames = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["all_threads_cpu_ms"] = (cpuMilliseconds(RUSAGE_SELF) - cpuBefore) / frames;
    // The caller's share: what a renderer that rasterizes on other cores does on this thread
    // (vertices, clipping, sorting primitives into tiles), one after the other.
    state.counters["caller_cpu_ms"] = (cpuMilliseconds(RUSAGE_THREAD) - callerBefore) / frames;
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["gpu_meshes"] = engine.uploadedMeshCount();
    state.counters["draw_calls"] = engine.lastDrawCalls();
    state.counters["edges"] = engine.lastOutlineEdges();
}
BENCHMARK(BM_OfficeFloor)
    ->ArgNames({"batching", "edges", "shadows", "samples"})
    ->Args({1, 0, 0, 0})
    ->Args({0, 0, 0, 0})
    ->Args({1, 1, 0, 0})
    ->Args({1, 0, 1, 0})
    ->Args({1, 1, 1, 0})
    ->Args({0, 1, 1, 0})
    ->Args({1, 0, 0, 4})
    ->Args({0, 0, 0, 4})
    ->Args({1, 1, 0, 4})
    ->Args({1, 0, 1, 4})
    ->Args({1, 1, 1, 4})
    ->Args({0, 1, 1, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3);

// Editing the floor with everything on: a model is turned a little before every frame, every
// second or every third one, so that what the renderer keeps between frames of a still scene
// is made again as often as it can be.
void BM_OfficeFloorEdited(benchmark::State& state)
{
    const int framesPerEdit = int(state.range(0));
    startApplication();
    GlEngine engine;
    std::vector<Handle> nodes;
    if (!buildOfficeFloor(engine, nodes, state))
        return;
    engine.EngineSetOption(kOptionAntialias, 4);
    engine.EngineSetOutlineEdges(true);
    engine.EngineSetOption(kOptionShadow, 1);
    QImage image;
    int frame = 0;
    for (auto _ : state) {
        if (++frame % framesPerEdit == 0)
            engine.EnginePlaceModel(nodes[std::size_t(frame % 2000)], placement(frame % 2000, float(frame % 7)));
        engine.EngineRenderImage(1024, 768, image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OfficeFloorEdited)
    ->ArgName("frames_per_edit")
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3);

}  // namespace
