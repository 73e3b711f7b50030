// Saving and loading a group part file of a thousand selected objects: placed parts of twenty
// masters with their models, walls and texts. The file size is reported as a counter. The same
// kind of selection copied to the clipboard's block and pasted from it, at three sizes up to ten
// thousand objects, so that the times show how they grow; the block size is a counter.
#include "core/BenchModel.h"
#include "core/ModelServices.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/GroupPartFile.h"
#include "document/SelectionTransfer.h"
#include "elements/polyline/skPolyline.h"
#include "elements/string/skString.h"
#include "elements/wall/skWall.h"
#include "parts/PartMasters.h"
#include "parts/part/skPart.h"
#include "platform/classlib/MemArchive.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include <memory>

namespace {

using benchmodel::BenchApplication;

// Times group part files and clipboard blocks on generated layouts. Each benchmark first calls
// app() and then builds a Selection, which fills a source document with selected parts, walls and
// texts and keeps an empty target document beside it. Saving and copying read the source in the
// timed loop; loading and pasting prepare their bytes once, make the target the application's
// document, and empty it again off the clock after each round. The application object is a
// function-local static, made at the first call and shared by all benchmarks, and its arguments
// are static because Qt keeps referring to them.
QGuiApplication& app()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication instance(argc, argv);
    return instance;
}

// The source and target documents with the services they need. One Selection at a time: the
// constructor registers its own application with ModelServices and the destructor resets that
// registration.
struct Selection
{
    static constexpr int kMasters = 20;
    QTemporaryDir folder;
    BenchApplication application;
    std::unique_ptr<CCorbelDoc> source = std::make_unique<CCorbelDoc>();
    std::unique_ptr<CCorbelDoc> target = std::make_unique<CCorbelDoc>();

    Selection(int parts, int walls, int texts)
    {
        qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit());
        application.document = source.get();
        ModelServices::SetApplication(&application);
        for (CCorbelDoc* document : {source.get(), target.get()}) {
            // Has to be set before OnNewDocument runs, on both documents.
            document->m_bRunStartWizard = false;
            document->OnNewDocument();
        }
        skPrimitiveList& list = *source->GetPrimitiveList();
        // Lives until the constructor ends, so it spans the masters, the placed objects and the
        // final selection.
        CCorbelDoc::RefreshBatch batch(*source);
        for (int m = 0; m < kMasters; ++m) {
            std::unique_ptr<skPartMaster> master = parttest::MakeDesk();
            master->Number1 = QStringLiteral("D-%1").arg(m);
            // Each master gets its own model, with heights from 700 to 719, so no two of the
            // twenty carry the same box.
            master->ModelBytes = parttest::BoxModel({0, 0, 0}, {1200, 600, float(700 + m)});
            source->AddPartMaster(master.release());
        }
        for (int i = 0; i < parts; ++i) {
            auto* part = new skPart(source->GetPartMasterAt(i % kMasters), 0, 3, nullptr, (i % 4) * 90.0, 0.0);
            part->m_masterIndex = i % kMasters;
            // Rows of 50 parts, 1500 apart. Part 125 uses master 5 at 90 degrees and stands in
            // column 25 of row 2, at (37500, 13000).
            part->m_position = skPoint((i % 50) * 1500.0, 10000.0 + (i / 50) * 1500.0);
            place(list, part);
        }
        skWall::Attrs attrs;
        attrs.layer = 5;
        for (int i = 0; i < walls; ++i) {
            const double y = -i * 1000.0;
            place(list, new skWall(skPolyline(5, 0, 0, 0, std::vector<skPoint>{{0, y}, {6000, y}}), attrs));
        }
        for (int i = 0; i < texts; ++i)
            place(list, new skString(5, 0, {i * 300.0, -5000.0}, 0, 0, 0, QStringLiteral("会議室%1").arg(i),
                                     QStringLiteral("ＭＳ ゴシック"), 200.0, 0.0));
        list.ForEach([](skPrimitive* object) { object->Select(); });
    }
    static void place(skPrimitiveList& list, skPrimitive* object)
    {
        skRect bounds;
        object->CalcBounds(bounds, nullptr);
        // Bounds are calculated and stored before the object enters the list, as the fixtures of
        // the tests do for the objects they build.
        object->SetBounds(bounds);
        list.AddTail(object);
    }
    ~Selection()
    {
        // Both documents go while the application is still registered; the member itself is
        // destroyed after this body, when nothing refers to it through ModelServices any more.
        source.reset();
        target.reset();
        ModelServices::Reset();
    }
};

void SaveGroupFile(benchmark::State& state)
{
    app();
    Selection selection(600, 200, 200);
    // Declared outside the loop because the size of the last result is reported after it.
    QByteArray bytes;
    for (auto _ : state) {
        bytes = GroupPartFile::Build(*selection.source, QByteArray());
        if (bytes.isEmpty())
            state.SkipWithError("save failed");
    }
    state.counters["bytes"] = double(bytes.size());
}

void LoadGroupFile(benchmark::State& state)
{
    app();
    Selection selection(600, 200, 200);
    const QByteArray bytes = GroupPartFile::Build(*selection.source, QByteArray());
    // Build needed the source as the current document; from here on the target is the one being
    // filled.
    selection.application.document = selection.target.get();
    for (auto _ : state) {
        if (GroupPartFile::Load(bytes, *selection.target).outcome != GroupPartFile::Outcome::Loaded)
            state.SkipWithError("load failed");
        // Emptying the target is not part of the measurement, but without it every round would
        // load into a fuller layout than the one before.
        state.PauseTiming();
        selection.target->OnNewDocument();
        state.ResumeTiming();
    }
}

QByteArray copyBlock(CCorbelDoc& document)
{
    return StoreToBytes([&](CArchive& ar) { SelectionTransfer::WriteSelection(ar, document, 1); });
}

void CopySelection(benchmark::State& state)
{
    app();
    // Three fifths parts, a fifth walls, a fifth texts.
    const int n = int(state.range(0));
    // The sizes registered below divide by five, so the shares add up exactly: 2500 gives 1500,
    // 500 and 500. A size of 2501 would give the same 2500 objects.
    Selection selection(n * 3 / 5, n / 5, n / 5);
    QByteArray block;
    for (auto _ : state)
        block = copyBlock(*selection.source);
    state.counters["bytes"] = double(block.size());
}

void PasteSelection(benchmark::State& state)
{
    app();
    const int n = int(state.range(0));
    Selection selection(n * 3 / 5, n / 5, n / 5);
    const QByteArray block = copyBlock(*selection.source);
    // The block is already complete here, so the switch affects the pasting alone.
    selection.application.document = selection.target.get();
    const skPoint offset{1000.0, 1000.0};
    for (auto _ : state) {
        if (!LoadFromBytes(block, [&](CArchive& ar) {
                SelectionTransfer::ReadSelection(ar, *selection.target, SelectionTransfer::KindUnlockA, &offset, nullptr);
            }))
            state.SkipWithError("paste failed");
        state.PauseTiming();
        selection.target->OnNewDocument();
        state.ResumeTiming();
    }
}

BENCHMARK(SaveGroupFile)->Unit(benchmark::kMillisecond);
BENCHMARK(CopySelection)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
// Two rounds are fixed here instead of letting the library repeat until its time is reached; the
// untimed reset of the target would be repeated with every extra round.
BENCHMARK(PasteSelection)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(LoadGroupFile)->Unit(benchmark::kMillisecond);

} // namespace
