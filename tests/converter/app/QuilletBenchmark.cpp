// The QR encoder on its largest symbol, with the mask chosen among all eight; a list page of
// many items built from the shipped templates and shown.
#include "converter/app/HtmlCtrl.h"
#include "converter/app/ListPages.h"
#include "converter/app/QRCodeEncoder.h"
#include "converter/service/ServiceTexts.h"

#include <QApplication>
#include <QByteArray>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_EncodeVersion40(benchmark::State& state)
{
    // 2953 bytes are the most that version 40 holds at level 0. With one more, Encode would fail
    // and the loop would time the refusal.
    const QByteArray text(2953, 'x');
    auto encoder = std::make_unique<CQRCodeEncoder>();
    for (auto _ : state) {
        encoder->Encode(0, 0, true, -1, text.constData(), int(text.size()));
        // Reading a module of the result keeps the compiler from treating the encoding as unused
        // work.
        benchmark::DoNotOptimize(encoder->grid[8][8]);
    }
    // The report shows the version, so a run that did not reach 40 can be told from a real one.
    state.counters["version"] = encoder->version;
}
BENCHMARK(BM_EncodeVersion40)->Unit(benchmark::kMillisecond);

void BM_EncodeByLength(benchmark::State& state)
{
    // Longer texts need higher versions, so the time fitted against the length includes the
    // growing grid as well as the data.
    const QByteArray text(int(state.range(0)), 'x');
    auto encoder = std::make_unique<CQRCodeEncoder>();
    for (auto _ : state)
        encoder->Encode(0, 0, true, -1, text.constData(), int(text.size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EncodeByLength)->RangeMultiplier(4)->Range(32, 2048)->Unit(benchmark::kMillisecond)->Complexity();

void BM_ListPage(benchmark::State& state)
{
    const QString base = QStringLiteral(TESSARO_SOURCE_DIR "/converter/app/shipped/html/");
    const QString page = ReadTextFile(base + "index.dat");
    const QString row = ReadTextFile(base + "table.dat");
    ServiceList list;
    // Templates and items are prepared outside the timed loop; only filling, parsing and painting
    // count.
    for (int i = 0; i < state.range(0); ++i) {
        list.ids << QByteArray::number(1000 + i);
        list.names << "会議室レイアウト " + QByteArray::number(i);
        list.users << "taro";
        list.thumbs << "https://aerie.example/t/x.png";
        list.sizes << "123456";
        list.regTimes << "2026/12/01 10:00:00";
    }
    // The application keeps its arguments for its whole life.
    static int argc = 1;
    static char name[] = "quillet_benchmark";
    static char* argv[] = {name, nullptr};
    // The function runs once for each item count, but a process can have only one application
    // object, hence the static.
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
    CHtmlCtrl view;
    view.resize(800, 600);
    view.show();
    for (auto _ : state) {
        // ReplaceFirst changes its text in place, so each round needs a fresh copy that still has
        // the placeholder.
        QString filled = page;
        ReplaceFirst(filled, QStringLiteral("<%_TABLE_%>"), FillListRows(row, list, false, true, nullptr));
        view.WriteHtml(filled);
        // A repaint draws at once and so falls within the measured time; an update would wait for
        // an event loop that does not run here.
        view.repaint();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ListPage)->Arg(125)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

