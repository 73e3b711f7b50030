// The drawing's parts searches at scale: the attribute search over N placed parts, and the row
// lookup of the parts tallies. Each grows linearly with N.
#include "core/BenchModel.h"
#include "core/ModelServices.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/search/DrawingPartsSearch.h"
#include "document/search/skPartsSearchPropInfo.h"
#include "parts/part/skPart.h"
#include "support/BenchWidgetsApp.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <memory>

namespace {

using benchwidgets::app;

void BM_AttributeSearchInTheDrawing(benchmark::State& state)
{
    app();
    QTemporaryDir folder;
    // Settings go to a temporary folder, so the run neither reads nor changes the user's own. The
    // variable has to be set before the document is created.
    qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit());
    benchmodel::BenchApplication application;
    auto document = std::make_unique<CCorbelDoc>();
    application.document = document.get();
    ModelServices::SetApplication(&application);
    document->m_bRunStartWizard = false;
    document->OnNewDocument();
    skPrimitiveList& list = *document->GetPrimitiveList();
    for (int i = 0; i < state.range(0); ++i) {
        auto* part = new skPart();
        part->m_layer = document->GetCurrentLayer();
        // Makers repeat every 50 parts and prices every 100, from 0 to 99,000. Both conditions
        // hold for remainders 17, 27, 37 and 47 of i by 100, so 4 parts in 100 match: 40 of 1000.
        part->SetMaker(QStringLiteral("Maker %1").arg(i % 50));
        part->m_price = 1000.0 * (i % 100);
        list.AddTail(part);
    }
    // Maker contains "7" and a price from 10,000 to 50,000.
    skPartsSearchPropInfo page;
    const auto maker = std::size_t(skPartsSearchPropInfo::RowOfCode(2));
    const auto price = std::size_t(skPartsSearchPropInfo::RowOfCode(19));
    page.m_checked[maker] = page.m_checked[price] = 1;
    page.m_operator[maker] = page.m_operator[price] = 2;
    page.m_from[maker] = QStringLiteral("7");
    page.m_from[price] = QStringLiteral("10000");
    page.m_to[price] = QStringLiteral("50000");
    // Building the drawing stays outside the timed loop. DoNotOptimize keeps the compiler from
    // discarding a result that is otherwise unused.
    for (auto _ : state) {
        const int found = DrawingPartsSearch::SelectMatching(
            *document, 0, [&page](const skPart& part) { return DrawingPartsSearch::MatchesInformation(page, part); });
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // The document goes first, while the services and the application it was created under are
    // still in place.
    document.reset();
    ModelServices::Reset();
}
// Times that grow in step with 1000, 10,000 and 40,000 parts show the linear cost.
BENCHMARK(BM_AttributeSearchInTheDrawing)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

} // namespace
