// A 100 MB download from the local test server next to a plain copy of the same bytes on the
// local disk: the rate of each, and the download's peak memory growth (the body streams to disk).
#include "WebTestServer.h"

#include "app/services/UrlDownload.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

constexpr qint64 kSize = qint64(100) << 20;

QCoreApplication& app()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication instance(argc, argv);
    return instance;
}

class Silent : public UrlDownload::Progress
{
public:
    void Status(const QString&) override {}
    void Bar(int) override {}
    bool Cancelled() override { return false; }
};

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_Download100MB(benchmark::State& state)
{
    app();
    WebTestServer server;
    QTemporaryDir folder;
    Silent progress;
    const QString address = QStringLiteral("http://127.0.0.1:%1/big/%2/big.m3d").arg(server.Port()).arg(kSize);
    const long before = peakKilobytes();
    for (auto _ : state) {
        const UrlDownload::Result result = UrlDownload::Fetch(address, folder.path(), progress);
        if (result.outcome != UrlDownload::Outcome::Done)
            state.SkipWithError("the download failed");
    }
    state.SetBytesProcessed(state.iterations() * kSize);
    state.counters["peak_growth_MB"] = double(peakKilobytes() - before) / 1024.0;
}
BENCHMARK(BM_Download100MB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LocalCopy100MB(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString source = QDir(folder.path()).filePath(QStringLiteral("source.m3d"));
    {
        QFile file(source);
        file.open(QIODevice::WriteOnly);
        const QByteArray block(1 << 20, 'x');
        for (qint64 written = 0; written < kSize; written += block.size())
            file.write(block);
    }
    const QString target = QDir(folder.path()).filePath(QStringLiteral("copy.m3d"));
    for (auto _ : state) {
        QFile::remove(target);
        QFile::copy(source, target);
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}
BENCHMARK(BM_LocalCopy100MB)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
