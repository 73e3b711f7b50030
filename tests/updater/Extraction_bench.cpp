// A content package of 10,000 files in 500 folders: CBUPD's extraction against lhasa's lha x of
// the same archive on the same disk, the check for escaping paths on its own, and deletion lists
// of 5,000 and 10,000 entries (linear when the second takes twice as long).

#include "platform/lha/LhaReader.h"
#include "platform/lha/LhaTestWriter.h"
#include "platform/text/CodePage.h"
#include "updater/ContainedPath.h"
#include "updater/ContentExtraction.h"
#include "updater/DeletionList.h"
#include "updater/UpdateReport.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// 500 folders of 20 files make the 10,000 members of the archive. BM_DeletionList splits its entry
// numbers by the same 20, so its largest list of 10,000 entries fills exactly these 500 folders.
constexpr int kFolders = 500;
constexpr int kFilesPerFolder = 20;

QByteArray memberPath(int folder, int file)
{
    return "Partition/folder" + QByteArray::number(folder) + "/part" + QByteArray::number(file) + ".m3d";
}

// Each member is 2048 bytes of one letter, 'a' to 't' by its number in the folder, about 20 MB in
// total. The archive lies inside the temporary folder that also holds the targets, and goes away
// with it.
struct Package {
    QTemporaryDir dir;
    QString archive;
    Package()
    {
        lhatest::Writer w;
        for (int f = 0; f < kFolders; ++f)
            for (int i = 0; i < kFilesPerFolder; ++i)
                w.file(memberPath(f, i), QByteArray(2048, char('a' + i)));
        archive = dir.filePath(QStringLiteral("CBADD.LZH"));
        w.save(archive);
    }
};

// Built once, on the first call. In both extraction benchmarks that call comes from freshTarget
// while the clock is paused, so writing the archive is not measured.
Package &package()
{
    static Package p;
    return p;
}

// Empties a target left by an earlier benchmark: both extraction benchmarks count from 0 and so
// use the same names, and files already in place would change what is measured.
QString freshTarget(int n)
{
    const QString target = package().dir.filePath(QStringLiteral("target%1").arg(n));
    QDir(target).removeRecursively();
    QDir().mkpath(target);
    return target;
}

void BM_CbupdExtraction(benchmark::State &state)
{
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString target = freshTarget(n++);
        state.ResumeTiming();
        updater::UpdateReport report;
        const auto plan = updater::CheckContent(package().archive, target, report);
        if (!plan || !updater::ExtractContent(*plan, target, report))
            state.SkipWithError("extraction failed");
    }
}

void BM_LhaExtraction(benchmark::State &state)
{
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString target = freshTarget(n++);
        state.ResumeTiming();
        QProcess lha;
        lha.start(QStringLiteral("lha"), {QStringLiteral("xqw=") + target, package().archive});
        // waitForFinished also returns false when lha cannot be started, so a machine without it
        // reports an error and no time. The limit is ten minutes.
        if (!lha.waitForFinished(600000) || lha.exitCode() != 0)
            state.SkipWithError("lha failed");
    }
}

// What the extraction does before writing anything: every header read and every path checked.
void BM_EscapeCheck(benchmark::State &state)
{
    const QString base = freshTarget(-1);
    for (auto _ : state) {
        QString error;
        const auto members = platform::lha::listMembers(package().archive, &error);
        // Made anew in each round, so that no round can gain from what the object holds after an
        // earlier one.
        updater::ContainedPaths paths(base);
        for (const auto &m : *members) {
            const auto path = paths.Resolve(platform::text::fromAnsi(m.path));
            benchmark::DoNotOptimize(path && !paths.PassesThroughLink(*path));
        }
    }
}

void BM_DeletionList(benchmark::State &state)
{
    const int entries = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const QString base = freshTarget(1000);
        QByteArray list = "\"CBDISTRIB\",\"1000\"\n";
        for (int e = 0; e < entries; ++e) {
            // Entry 45 becomes folder 2, file 5. The files are created empty, since deleting them
            // needs no content.
            const int folder = e / kFilesPerFolder;
            const int file = e % kFilesPerFolder;
            const QByteArray path = memberPath(folder, file);
            const QString full = base + QLatin1Char('/') + QString::fromLatin1(path);
            QDir().mkpath(QFileInfo(full).absolutePath());
            QFile(full).open(QIODevice::WriteOnly);
            // The list names its paths with backslashes, while the files just made on disk use
            // forward slashes.
            list += '"' + QByteArray(path).replace('/', '\\') + "\"\n";
        }
        const QString listPath = package().dir.filePath(QStringLiteral("CBDELETE.LST"));
        QFile out(listPath);
        out.open(QIODevice::WriteOnly);
        out.write(list);
        out.close();
        state.ResumeTiming();
        updater::UpdateReport report;
        const auto deletions = updater::ReadDeletionList(listPath, base, updater::Edition::Pro3, report);
        if (deletions)
            updater::ApplyDeletionList(*deletions, base, report);
        if (!deletions || !report.IsClean())
            state.SkipWithError("deletion failed");
    }
    // Gives a rate per entry, which stays level between the two sizes if the time is linear.
    state.SetItemsProcessed(state.iterations() * entries);
}

} // namespace

// Wall time is compared because lha works in a child process, whose processor time the benchmark's
// default clock does not count.
BENCHMARK(BM_CbupdExtraction)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_LhaExtraction)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_EscapeCheck)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_DeletionList)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
