// The part attribute CSV over 5,000 part files (copies of one sample part in 250 folders three
// levels down): the export, and the import of the unchanged export, which reads every part file
// and writes none. Rows and megabytes of part files read are reported as counters.
#include "exchange/partsdata/PartAttrCsv.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

struct Catalogue
{
    Catalogue(int files)
    {
        const QString sample = QStringLiteral(TESSARO_SAMPLE_DATA "/parts/Desk/Flat/Standard/Desk1200x700.m3d");
        bytes = QFileInfo(sample).size() * files;
        const QString root = folder.filePath(QStringLiteral("parts"));
        for (int i = 0; i < files; ++i) {
            const QString dir = QStringLiteral("%1/C%2/D%3/E%4").arg(root).arg(i / 500).arg(i / 50 % 10).arg(i / 20 % 5);
            QDir().mkpath(dir);
            QFile::copy(sample, QStringLiteral("%1/P%2.m3d").arg(dir).arg(i));
        }
        trees = {{5, QStringLiteral("備品"), root}};
    }
    QTemporaryDir folder;
    std::vector<PartsLayerTree> trees;
    qint64 bytes = 0;
};

Catalogue& catalogue()
{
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
    state.counters["MB/s"] = benchmark::Counter(double(c.bytes) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void ImportUnchangedCsv(benchmark::State& state)
{
    Catalogue& c = catalogue();
    const QString text = PartAttrCsv::ExportPartAttributes(c.trees).text;
    int changed = 0;
    for (auto _ : state)
        changed = PartAttrCsv::ImportPartAttributes(text, c.trees, QString()).changed;
    state.counters["changed"] = changed;
    state.counters["MB/s"] = benchmark::Counter(double(c.bytes) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(ExportCsv)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ImportUnchangedCsv)->Unit(benchmark::kMillisecond)->Iterations(3);
