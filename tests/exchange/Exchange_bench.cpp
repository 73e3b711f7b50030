// The CBS write and read, the XML export and the DXF export of a large layout: placed parts,
// walls and doors. The file size is reported as a counter.
#include "support/BenchLayout.h"

#include "core/dxf/DxfEntities.h"
#include "exchange/cbs/CbsWriter.h"
#include "exchange/cbs/skCbsFile.h"
#include "exchange/dxf/DxfExport.h"
#include "exchange/xml/XmlExport.h"

#include <benchmark/benchmark.h>

namespace {

using benchlayout::app;
using benchlayout::Layout;

// Times four conversions of a generated layout whose part, wall and door counts are the
// benchmark's arguments. Each function calls app() and builds its layout before the timed loop,
// then writes CBS, reads CBS, packs XML or writes a DXF, and puts the byte size into a counter.
// ReadCbs makes its input with the same calls that WriteCbs times.
void WriteCbs(benchmark::State& state)
{
    app();
    Layout layout(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    qsizetype bytes = 0;
    for (auto _ : state)
        bytes = EncodeCbsText(MakeCbsText(*layout.document).text, false).bytes.size();
    state.counters["bytes"] = double(bytes);
}

void ReadCbs(benchmark::State& state)
{
    app();
    Layout layout(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    const QByteArray bytes = EncodeCbsText(MakeCbsText(*layout.document).text, false).bytes;
    for (auto _ : state) {
        // Emptying the document is kept out of the measured time, while each read still starts on
        // a freshly initialised document.
        state.PauseTiming();
        layout.document->InitDocument();
        state.ResumeTiming();
        skCbsFile reader(layout.document.get());
        reader.ReadBytes(*layout.document->GetPrimitiveList(), bytes);
    }
    state.counters["bytes"] = double(bytes.size());
    // The library divides this total by the elapsed time, so it has to cover all iterations, not
    // one.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * bytes.size());
}

void ExportXml(benchmark::State& state)
{
    app();
    Layout layout(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    qsizetype bytes = 0;
    for (auto _ : state)
        bytes = XmlExport::Pack(XmlExport::MakeLayoutXml(*layout.document)).size();
    state.counters["bytes"] = double(bytes);
}

void ExportDxf(benchmark::State& state)
{
    app();
    Layout layout(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    qsizetype bytes = 0;
    for (auto _ : state) {
        // A new file for each pass keeps entities from piling up; its construction is part of the
        // time.
        CDxfFile file;
        FillDxfFromLayout(*layout.document, 1.0, file);
        bytes = file.WriteDxf().size();
    }
    state.counters["bytes"] = double(bytes);
}

// Parts, walls, doors.
BENCHMARK(WriteCbs)->Args({2500, 500, 125})->Args({10000, 2000, 500})->Unit(benchmark::kMillisecond);
// The second set is four times the first in every count, which shows how the time grows with size.
BENCHMARK(ReadCbs)->Args({2500, 500, 125})->Args({10000, 2000, 500})->Unit(benchmark::kMillisecond);
BENCHMARK(ExportXml)->Args({2500, 500, 125})->Args({10000, 2000, 500})->Unit(benchmark::kMillisecond);
BENCHMARK(ExportDxf)->Args({2500, 500, 0})->Args({10000, 2000, 0})->Unit(benchmark::kMillisecond);

} // namespace
