// The separated text of a large table and the merging of tally lines, at the sizes the table
// window must handle at once: 10,000 parts, 470,000 cells.
#include "reports/table/TableText.h"
#include "reports/table/skTable.h"
#include "reports/tallies/PartCountRows.h"

#include <benchmark/benchmark.h>

namespace {

// The cells are filled before the loop, so only the writing is timed. Their texts contain quotes
// and a comma, such as デスク "0",0 in the first cell, which makes the writer deal with both in each
// of them.
void BM_CsvOfTenThousandRowsOf47Columns(benchmark::State& state)
{
    skTable table(47, 10000);
    for (int r = 0; r < table.Rows(); ++r)
        for (int c = 0; c < table.Columns(); ++c)
            table.SetText(c, r, QStringLiteral("デスク \"%1\",%2").arg(r).arg(c));
    for (auto _ : state)
        benchmark::DoNotOptimize(SeparatedText(table, ','));
}
BENCHMARK(BM_CsvOfTenThousandRowsOf47Columns)->Unit(benchmark::kMillisecond);

void BM_TallyOfTenThousandParts(benchmark::State& state)
{
    // Sets how much merging there is: with 500 products each line gathers 20 parts, with 10,000 no
    // two parts share a line.
    const int products = int(state.range(0));
    std::vector<PartCountRow> parts(10000);
    for (int i = 0; i < 10000; ++i) {
        parts[i].maker = QStringLiteral("メーカー");
        parts[i].productName = QStringLiteral("品名%1").arg(i % products);
        parts[i].productNumber = QStringLiteral("P-%1").arg(i % products);
        parts[i].unitPrice = 1000.0 * (i % products);
    }
    for (auto _ : state) {
        // Started anew in each pass; otherwise later passes would find the lines already there.
        PartCountLines lines(KeyProduct);
        for (const PartCountRow& part : parts)
            lines.Add(part);
        benchmark::DoNotOptimize(lines.Lines().size());
    }
}
BENCHMARK(BM_TallyOfTenThousandParts)->Arg(500)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
