// Unpacking a downloaded archive of 1,000 part files into the extraction folder.
#include "app/services/DownloadedParts.h"
#include "platform/lha/LhaTestWriter.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

static void UnpackThousandMembers(benchmark::State& state)
{
    QTemporaryDir dir;
    lhatest::Writer writer;
    // Each member is 8192 copies of one letter, running from a to z and starting over, so
    // neighbouring members differ.
    for (int i = 0; i < 1000; ++i)
        writer.file("Parts/part" + QByteArray::number(i) + ".m3d", QByteArray(8192, char('a' + i % 26)));
    const QString archive = dir.filePath("parts.lzh");
    writer.save(archive);
    const QString extract = dir.filePath("~extr");
    for (auto _ : state) {
        // Clearing the folder is inside the timed loop, so from the second round on the figure
        // includes deleting the previous thousand files.
        QDir(extract).removeRecursively();
        QDir().mkpath(extract);
        DownloadedParts::Unpacked unpacked;
        if (!DownloadedParts::UnpackArchive(archive, extract, unpacked) || unpacked.partFiles != 1000)
            state.SkipWithError("the archive was not unpacked whole");
    }
    // Counting members makes the reported rate files per second.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(UnpackThousandMembers)->Unit(benchmark::kMillisecond);
