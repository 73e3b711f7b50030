// The part property window over a sample desk with its live preview on the OpenGL engine: the
// time of one show, the preview's turn step at 148 x 125, and 500 shows in a row, after which the
// process's memory and the engine's uploaded meshes must be where they were. Run under Xvfb with
// QT_QPA_PLATFORM=xcb and the built sample parts.
#include "propwin/CPropWin.h"
#include "propwin/CVellumApp.h"

#include "platform/engine3d/GlEngine.h"
#include "platform/resource/ResourceLibrary.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <vector>

namespace {

// Creates the application on the first call and hands back the same one afterwards. QApplication
// keeps references to argc and argv, so both are static. The resources are installed here as well,
// which is why each benchmark calls this before it constructs a window.
QApplication& benchApp()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = [] {
        auto* app = new QApplication(argc, argv);
        platform::resource::setCurrentResources(platform::resource::ResourceLibrary::load(QStringLiteral(TESSARO_BIN_DIR)));
        return app;
    }();
    return *instance;
}

const QString kDesk = QStringLiteral(TESSARO_BIN_DIR "/data/parts/デスク/平机/奥行800/Desk1400x800.m3d");

// The second field of statm is the resident set in pages; the factor 4 assumes 4 KB pages, so
// 25,000 pages read as 100,000 KB. An unreadable file gives 0.
long residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * 4 : 0;
}

// Returns -1 when the current engine is not the OpenGL one, which keeps that case apart from an
// engine holding no meshes.
int uploadedMeshes()
{
    auto* engine = dynamic_cast<platform::engine3d::GlEngine*>(CVellumApp::Get().Engine());
    return engine ? engine->uploadedMeshCount() : -1;
}

// Takes a copy because it sorts. For an even count it returns the upper of the two middle values:
// index 25 of 50.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void ShowPropWindow(benchmark::State& state)
{
    benchApp();
    CPropWin window;
    std::vector<double> times;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        window.ShowPropWindow(kDesk, CPropWin::ModelPreview, 300, 400, nullptr);
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        // Pending events are handled outside the benchmark's own timing; the clock above has
        // already been read.
        state.PauseTiming();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    // Read while the window is still shown, so a run that drew no preview is visible in the
    // results.
    state.counters["preview"] = window.PreviewImage().isNull() ? 0 : 1;
    window.ShowWindow(0);
    state.counters["median_ms"] = median(times);
}
BENCHMARK(ShowPropWindow)->Iterations(50)->Unit(benchmark::kMillisecond);

void PreviewTurnStep(benchmark::State& state)
{
    benchApp();
    CPropWin window;
    window.ShowPropWindow(kDesk, CPropWin::ModelPreview, 300, 400, nullptr);
    std::vector<double> times;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // Calls the timer handler directly, so the step is measured without waiting for the timer.
        window.OnTimer(1);
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    window.ShowWindow(0);
    state.counters["median_ms"] = median(times);
}
BENCHMARK(PreviewTurnStep)->Iterations(200)->Unit(benchmark::kMillisecond);

void FiveHundredShows(benchmark::State& state)
{
    benchApp();
    CPropWin window;
    // The first shows fill the caches; what counts is what the next 500 leave.
    for (int i = 0; i < 20; ++i) {
        window.ShowPropWindow(kDesk, CPropWin::ModelPreview, 300, 400, nullptr);
        window.ShowWindow(0);
        QApplication::processEvents();
    }
    const long before = residentKb();
    // Counted between show and hide, the same moment at which the 500th show is sampled, so the
    // two figures compare like with like.
    const int meshesShown = [&] {
        window.ShowPropWindow(kDesk, CPropWin::ModelPreview, 300, 400, nullptr);
        const int shown = uploadedMeshes();
        window.ShowWindow(0);
        return shown;
    }();
    int meshesAfter = 0;
    for (auto _ : state) {
        for (int i = 0; i < 500; ++i) {
            window.ShowPropWindow(kDesk, CPropWin::ModelPreview, 300, 400, nullptr);
            if (i == 499)
                meshesAfter = uploadedMeshes();
            window.ShowWindow(0);
            QApplication::processEvents();
        }
    }
    state.counters["rss_growth_kb"] = double(residentKb() - before);
    state.counters["meshes_first"] = meshesShown;
    state.counters["meshes_500th"] = meshesAfter;
}
// One iteration already contains the 500 shows; more would add their growth to the same counter.
BENCHMARK(FiveHundredShows)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
