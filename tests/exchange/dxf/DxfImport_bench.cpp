// The DXF import against two independent readers of the same drawing: the benchmark's R2000
// drawing (tools/dxfbench) at 25,000 to 200,000 entities read into a layout, listed by GDAL's
// ogrinfo and drawn to PDF by LibreCAD, each run three times. Counters: the time per entity of
// the import, and the peak memory (this process's after every import so far, and from GNU time
// that of one import in a process of its own, as of each outside program); base_MiB is what this
// process held before its first import (libraries, application, layout).
#include "support/BenchLayout.h"
#include "support/BenchProcess.h"

#include "exchange/dxf/DxfImport.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QProcess>

#include <sys/resource.h>

namespace {

// Names the drawing that a child started by DxfImportPeak imports once.
constexpr char kOnceDrawing[] = "TESSARO_DXF_BENCH_DRAWING";

using benchlayout::app;
using benchlayout::Layout;
using benchprocess::TimeProgram;

// The drawing of a size, written once per run into the layout's scratch folder.
QString Drawing(int entities)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench-%1.dxf").arg(entities));
    if (!QFileInfo::exists(path))
        QProcess::execute(QStringLiteral(TESSARO_SOURCE_DIR "/tools/dxfbench"), {path, QString::number(entities)});
    return path;
}

double PeakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void DxfImport(benchmark::State& state)
{
    app();
    const int entities = int(state.range(0));
    const QString path = Drawing(entities);
    Layout layout(0, 0, 0);
    // What the process holds before any import: the libraries, the application and an empty layout.
    static const double base = PeakMiB();
    for (auto _ : state) {
        state.PauseTiming();
        layout.document->InitDocument();
        state.ResumeTiming();
        const DxfImportReport report = ImportDxfFile(*layout.document, path, {1.0, false, 0});
        if (!report.imported)
            state.SkipWithError(report.message.toStdString().c_str());
    }
    state.counters["us_per_entity"] =
        benchmark::Counter(double(entities) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["peak_MiB"] = PeakMiB();
    state.counters["base_MiB"] = base;
    state.counters["file_MiB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
}

void Ogrinfo(benchmark::State& state)
{
    TimeProgram(state, QStringLiteral("ogrinfo"),
                {QStringLiteral("-ro"), QStringLiteral("-al"), QStringLiteral("-so"), Drawing(int(state.range(0)))});
}

void Dxf2Pdf(benchmark::State& state)
{
    TimeProgram(state, QStringLiteral("librecad"), {QStringLiteral("dxf2pdf"), Drawing(int(state.range(0)))});
}

// One import in a child of this benchmark, measured as the outside programs are.
void DxfImportPeak(benchmark::State& state)
{
    benchprocess::TimeChild(state, kOnceDrawing, Drawing(int(state.range(0))), "DxfImportOnce");
}

// The child's part: the import of the drawing it is given, once. A failed import ends the child
// with a status that fails DxfImportPeak.
void DxfImportOnce(benchmark::State& state)
{
    app();
    Layout layout(0, 0, 0);
    for (auto _ : state) {
        if (!ImportDxfFile(*layout.document, qEnvironmentVariable(kOnceDrawing), {1.0, false, 0}).imported)
            std::exit(EXIT_FAILURE);
    }
}

[[maybe_unused]] const auto* const onceRegistered = benchprocess::RegisterChild(kOnceDrawing, "DxfImportOnce", DxfImportOnce);

BENCHMARK(DxfImport)->Arg(25000)->Arg(50000)->Arg(100000)->Arg(200000)->Iterations(1)->Repetitions(3)
    ->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(DxfImportPeak)->Arg(100000)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Ogrinfo)->Arg(100000)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Dxf2Pdf)->Arg(100000)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
