// The parts data tools over 5,000 part files (copies of one sample part in 250 folders three
// levels down): the attribute CSV's export and the import of the unchanged export (which reads
// every part file and writes none), the parts folder index (a scan and 1,000 lookups) and the
// revision-difference package of every file. Megabytes of part files a second are reported.
#include "exchange/partsdata/PartAttrCsv.h"
#include "exchange/partsdata/PartsRegistration.h"
#include "exchange/partsdata/skPartDB.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Shared fixture of the benchmarks: a temporary parts folder filled with copies of one sample, the
// tree list naming it, and the byte total behind the MB/s figures. The folder is deleted with the
// object.
struct Catalogue
{
    Catalogue(int files)
    {
        const QString sample = QStringLiteral(TESSARO_SAMPLE_DATA "/parts/デスク/平机/奥行700/Desk1200x700.m3d");
        bytes = QFileInfo(sample).size() * files;
        const QString root = folder.filePath(QStringLiteral("parts"));
        for (int i = 0; i < files; ++i) {
            // File 4999 goes to C9 (4999 / 500), D9 (99 % 10) and E4 (249 % 5).
            // IndexScanAndLookups opens that path by name, so a change to these divisors must be
            // carried over there.
            const QString dir = QStringLiteral("%1/C%2/D%3/E%4").arg(root).arg(i / 500).arg(i / 50 % 10).arg(i / 20 % 5);
            QDir().mkpath(dir);
            QFile::copy(sample, QStringLiteral("%1/P%2.m3d").arg(dir).arg(i));
        }
        trees = {{5, QStringLiteral("備品"), root}};
        dataFolder = folder.path();
    }
    QTemporaryDir folder;
    std::vector<PartsLayerTree> trees;
    QString dataFolder;
    qint64 bytes = 0;
};

Catalogue& catalogue()
{
    // Built on the first call and kept until the program ends. Each benchmark calls this before
    // its timing loop, so the copying isn't timed.
    static Catalogue shared(5000);
    return shared;
}

void ExportCsv(benchmark::State& state)
{
    Catalogue& c = catalogue();
    int rows = 0;
    for (auto _ : state)
        rows = PartAttrCsv::ExportPartAttributes(c.trees).rows;
    state.counters["rows"] = rows;
    // The value is the megabytes of one pass (1 MB = 1e6 bytes); the flag multiplies it by the
    // iterations and divides by the measured time.
    state.counters["MB/s"] = benchmark::Counter(double(c.bytes) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void ImportUnchangedCsv(benchmark::State& state)
{
    Catalogue& c = catalogue();
    // Exported ahead of the loop, so the loop times the import alone.
    const QString text = PartAttrCsv::ExportPartAttributes(c.trees).text;
    int changed = 0;
    for (auto _ : state)
        changed = PartAttrCsv::ImportPartAttributes(text, c.trees, QString()).changed;
    state.counters["changed"] = changed;
    state.counters["MB/s"] = benchmark::Counter(double(c.bytes) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void IndexScanAndLookups(benchmark::State& state)
{
    Catalogue& c = catalogue();
    QByteArray model;
    // As the files are copies of one sample, this model data matches whichever copy the index
    // returns.
    ReadPartModelData(c.trees[0].root + QStringLiteral("/C9/D9/E4/P4999.m3d"), model);
    int found = 0;
    for (auto _ : state) {
        // A fresh index makes each pass pay for the full scan. found restarts too, so its counter
        // shows the last pass only, at most 1000.
        skPartDB index;
        int level1 = 0, level2 = 0, level3 = 0;
        index.ScanFolderTree(c.trees[0].root, c.dataFolder, level1, level2, level3);
        found = 0;
        for (int i = 0; i < 1000; ++i)
            found += !index.FindPathByModelData(model).isEmpty();
    }
    state.counters["found"] = found;
    state.counters["MB/s"] = benchmark::Counter(double(c.bytes) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void RevisionPackage(benchmark::State& state)
{
    Catalogue& c = catalogue();
    // Passes write to this same folder. The recorded list given is empty, so every part counts as
    // added.
    QTemporaryDir out;
    int added = 0;
    for (auto _ : state)
        added = MakeRevisionDiffPackage({}, c.trees, c.dataFolder, out.path(), QDateTime::currentDateTime()).added;
    state.counters["added"] = added;
    state.counters["MB/s"] = benchmark::Counter(double(c.bytes) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(IndexScanAndLookups)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RevisionPackage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ExportCsv)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ImportUnchangedCsv)->Unit(benchmark::kMillisecond)->Iterations(3);
