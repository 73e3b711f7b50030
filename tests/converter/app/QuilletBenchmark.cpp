// The QR encoder on its largest symbol, with the mask chosen among all eight.
#include "converter/app/QRCodeEncoder.h"

#include <QByteArray>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_EncodeVersion40(benchmark::State& state)
{
    const QByteArray text(2953, 'x');
    auto encoder = std::make_unique<CQRCodeEncoder>();
    for (auto _ : state) {
        encoder->Encode(0, 0, true, -1, text.constData(), int(text.size()));
        benchmark::DoNotOptimize(encoder->grid[8][8]);
    }
    state.counters["version"] = encoder->version;
}
BENCHMARK(BM_EncodeVersion40)->Unit(benchmark::kMillisecond);

void BM_EncodeByLength(benchmark::State& state)
{
    const QByteArray text(int(state.range(0)), 'x');
    auto encoder = std::make_unique<CQRCodeEncoder>();
    for (auto _ : state)
        encoder->Encode(0, 0, true, -1, text.constData(), int(text.size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EncodeByLength)->RangeMultiplier(4)->Range(32, 2048)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
