// The storage contents at scale: importing a file of N rows x 20 columns into a layout of N parts,
// searching N sets by keyword, and removing the orphaned sets when the undo history is purged.
// Each grows linearly with N (the management IDs are gathered once per import).
#include "core/BenchModel.h"
#include "core/ModelServices.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/contents/CContentsSetManager.h"
#include "document/contents/ContentsFields.h"
#include "parts/part/skPart.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <memory>

namespace {

// Times import, search and orphan removal on layouts of N parts, with a CSV file whose rows carry
// the same management IDs as the parts. Layout builds the document and writes the file outside the
// timed loops; the search and orphan runs also import it once beforehand. app() creates the single
// QGuiApplication on first use, and its argument count and array are static because Qt keeps
// referring to them for as long as the application lives.
QGuiApplication& app()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication instance(argc, argv);
    return instance;
}

// The management ID column counts too, so each row has 19 values.
constexpr int kColumns = 20;

struct Layout
{
    // Declared first and so destroyed last, after the document.
    QTemporaryDir folder;
    benchmodel::BenchApplication application;
    std::unique_ptr<CCorbelDoc> document = std::make_unique<CCorbelDoc>();
    QString csv;

    explicit Layout(int parts)
    {
        app();
        // Set before the new document is made, so that settings looked up through this variable
        // land in the temporary folder.
        qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit());
        application.document = document.get();
        ModelServices::SetApplication(&application);
        document->m_bRunStartWizard = false;
        document->OnNewDocument();
        skPrimitiveList& list = *document->GetPrimitiveList();
        QString text = QStringLiteral("管理ID");
        for (int c = 1; c < kColumns; ++c)
            text += QStringLiteral(",列%1").arg(c);
        text += u'\n';
        for (int i = 0; i < parts; ++i) {
            auto* part = new skPart();
            part->m_layer = 5;
            part->m_managementID = QStringLiteral("M-%1").arg(i);
            list.AddTail(part);
            text += part->m_managementID;
            for (int c = 1; c < kColumns; ++c)
                text += QStringLiteral(",値%1-%2").arg(i).arg(c);
            text += u'\n';
        }
        csv = folder.filePath(QStringLiteral("contents.csv"));
        QFile file(csv);
        file.open(QIODevice::WriteOnly);
        file.write(text.toUtf8());
    }
    ~Layout()
    {
        // The document goes first, while ModelServices still points to a live application; Reset()
        // then drops that pointer before the member itself is destroyed.
        document.reset();
        ContentsFields::FreeAll();
        ModelServices::Reset();
    }
    CContentsSetManager& sets() { return document->GetContentsSets(); }
};

void BM_ImportCsv(benchmark::State& state)
{
    Layout layout(int(state.range(0)));
    QStringList lines;
    // All passes import into the same layout, so later ones start from what earlier ones left.
    for (auto _ : state)
        benchmark::DoNotOptimize(layout.sets().ImportText(layout.csv, lines));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ImportCsv)->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_SearchSets(benchmark::State& state)
{
    Layout layout(int(state.range(0)));
    QStringList lines;
    layout.sets().ImportText(layout.csv, lines);
    for (auto _ : state) {
        std::vector<CSearchResult> results;
        // The first keyword occurs only in row 7, in its last column, and the second nowhere.
        // Every other set is thus tried with both keywords over all its values, which is the
        // costly case.
        layout.sets().Search(*layout.document->GetPrimitiveList(), QStringLiteral("値7-19 無い"), results);
        benchmark::DoNotOptimize(results.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SearchSets)->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_RemoveOrphanSets(benchmark::State& state)
{
    Layout layout(int(state.range(0)));
    QStringList lines;
    skPrimitiveList& list = *layout.document->GetPrimitiveList();
    layout.sets().ImportText(layout.csv, lines);
    // Every set's part is alive: the whole list is checked each time and nothing goes.
    for (auto _ : state)
        layout.sets().RemoveOrphanSets(list);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RemoveOrphanSets)->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
