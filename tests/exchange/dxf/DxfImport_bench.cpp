// The DXF import against two independent readers of the same drawing, the benchmark's R2000
// drawing (tools/dxfbench). DxfImport reads 25,000 to 200,000 entities into a layout in this
// process, three times each: the time per entity, the peak memory after every import so far,
// base_MiB, what this process held before its first import (libraries, application, layout), and
// kept_MiB, the heap that the plan objects of one import hold when it ends.
// WholeProcesses sets whole processes side by side at 100,000 entities: one import in a fresh
// process of its own (start-up, application, layout, import, exit), GDAL's ogrinfo listing the
// drawing and LibreCAD drawing it to PDF, taken in turns round after round, each round led by
// another of the three, so that a change of the machine's load falls on all three alike. Its
// counters are each program's median time and peak memory (GNU time) and the outside programs'
// medians over the import's.
#include "support/BenchLayout.h"
#include "support/BenchProcess.h"

#include "exchange/dxf/DxfImport.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QProcess>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Names the drawing that a child started by WholeProcesses imports once.
constexpr char kOnceDrawing[] = "TESSARO_DXF_BENCH_DRAWING";

using benchlayout::app;
using benchlayout::Layout;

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

// What the allocator has handed out and not taken back.
double HeapMiB()
{
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

void DxfImport(benchmark::State& state)
{
    app();
    const int entities = int(state.range(0));
    const QString path = Drawing(entities);
    Layout layout(0, 0, 0);
    // What the process holds before any import: the libraries, the application and an empty layout.
    static const double base = PeakMiB();
    double kept = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        layout.document->InitDocument();
        const double before = HeapMiB();
        state.ResumeTiming();
        const DxfImportReport report = ImportDxfFile(*layout.document, path, {1.0, false, 0});
        state.PauseTiming();
        kept = std::max(kept, HeapMiB() - before);
        state.ResumeTiming();
        if (!report.imported)
            state.SkipWithError(report.message.toStdString().c_str());
    }
    state.counters["us_per_entity"] =
        benchmark::Counter(double(entities) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["peak_MiB"] = PeakMiB();
    state.counters["base_MiB"] = base;
    state.counters["kept_MiB"] = kept;
    state.counters["file_MiB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void WholeProcesses(benchmark::State& state)
{
    constexpr int kRounds = 5;
    const QString path = Drawing(int(state.range(0)));
    const benchprocess::ChildCommand once = benchprocess::MakeChild(kOnceDrawing, path, "DxfImportOnce");
    struct Program
    {
        const char* name;
        benchprocess::ChildCommand command;
        std::vector<double> seconds, peaks;
    };
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    std::array<Program, 3> programs{{
        {"import", once, {}, {}},
        {"ogrinfo", {QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), QStringLiteral("-so"), path}, environment}, {}, {}},
        {"dxf2pdf", {QStringLiteral("librecad"), {QStringLiteral("dxf2pdf"), path}, environment}, {}, {}},
    }};
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            for (std::size_t k = 0; k < programs.size(); ++k) {
                Program& program = programs[(round + k) % programs.size()];
                const benchprocess::Run run =
                    benchprocess::RunProgram(program.command.program, program.command.arguments, program.command.environment);
                if (!run.ok) {
                    state.SkipWithError((QString::fromLatin1(program.name) + QStringLiteral(" failed")).toStdString().c_str());
                    return;
                }
                program.seconds.push_back(run.seconds);
                program.peaks.push_back(run.peakMiB);
            }
        }
        state.SetIterationTime(Median(programs[0].seconds));
    }
    const double import = Median(programs[0].seconds);
    for (const Program& program : programs) {
        const std::string name = program.name;
        state.counters[name + "_ms"] = Median(program.seconds) * 1e3;
        state.counters[name + "_min_ms"] = *std::min_element(program.seconds.begin(), program.seconds.end()) * 1e3;
        state.counters[name + "_peak_MiB"] = *std::max_element(program.peaks.begin(), program.peaks.end());
        if (&program != &programs[0])
            state.counters[name + "_over_import"] = Median(program.seconds) / import;
    }
}

// The child's part: the import of the drawing it is given, once. A failed import ends the child
// with a status that fails WholeProcesses.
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
BENCHMARK(WholeProcesses)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
