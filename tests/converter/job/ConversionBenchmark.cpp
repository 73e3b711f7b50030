// The conversion of layouts of 500 and 2,000 sample parts with their walls and floors, saved as
// the program saves them for the converter (time and peak memory), and the packing of the
// staged folder by libzip against Debian's zip -r.
#include "JobScenes.h"
#include "converter/job/UploadArchive.h"
#include "platform/engine3d/GlEngine.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <fstream>
#include <string>

using namespace converter_test;
using namespace platform::engine3d;

namespace {

// Collects the sample parts named in the manifest as full paths under the data folder. A line
// counts only if its last characters are ".m3d", so blank lines and other entries drop out. A
// manifest that cannot be opened gives an empty list, which saveLayout has to cope with.
QStringList sampleParts()
{
    const QString data = QStringLiteral(TESSARO_BIN_DIR "/data");
    QFile manifest(data + QStringLiteral("/sampleparts.txt"));
    QStringList parts;
    if (manifest.open(QIODevice::ReadOnly))
        for (const QByteArray& line : manifest.readAll().split('\n'))
            if (line.endsWith(".m3d"))
                parts << data + QLatin1Char('/') + QString::fromUtf8(line);
    return parts;
}

// A layout as the program saves it: "Ceiling", "Floor" and "Door" groups, a wall every ten
// parts, and the parts on a grid 1.5 m apart.
QString saveLayout(const QString& folder, int parts)
{
    // Static, so the manifest is read once and its reading is not repeated for each layout.
    static const QStringList models = sampleParts();
    RecordingEngine engine;
    const Handle root = addObject(engine, kTop, "layout");
    const Handle floor = addObject(engine, root, "Floor");
    // The smallest square grid that holds all the parts, in millimetres: 500 parts give
    // ceil(22.36) = 23 places, a side of 34500; 2,000 give 45 places and 67500.
    const int side = int(std::ceil(std::sqrt(double(parts)))) * 1500;
    addMesh(engine, floor, {{0, 0, 0}, {float(side), 0, 0}, {float(side), float(side), 0}, {0, float(side), 0}},
            {{0, 1, 2, 3}});
    addQuad(engine, addObject(engine, root, "Ceiling"), 2700);
    addObject(engine, root, "Door");
    // Walls fill rows of forty: 500 parts make 50 walls, and wall 40 starts the second row at y =
    // 1500. The z of 1350 is half the height of 2700.
    for (int i = 0; i < parts / 10; ++i) {
        const Handle wall = addObject(engine, root, "wall");
        const int box = engine.EngineCreateShape(wall, IEngine3D::Box);
        engine.EnginePlaceShape(wall, box, {float(i % 40) * 1500, float(i / 40) * 1500, 1350}, {0, 0, 0}, {1500, 120, 2700});
    }
    const int perRow = side / 1500;
    // The test for an empty list also guards the remainder below, which would otherwise divide by
    // zero.
    for (int i = 0; i < parts && !models.isEmpty(); ++i) {
        std::string name;
        const Handle part = engine.EngineLoadModelFile(root, models[i % models.size()], &name);
        // Every fourth part repeats the same turn: 0, 90, 180 and 270 degrees about z.
        engine.EnginePlaceModel(part, {{float(i % perRow) * 1500, float(i / perRow) * 1500, 0}, {0, 0, float(i % 4) * 90}, {1, 1, 1}});
    }
    const QString path = QDir(folder).filePath(QStringLiteral("layout%1.m3d").arg(parts));
    engine.EngineSaveScene(path, "layout", 0);
    return path;
}

// Keeps the run free of any user interface: reports are dropped, and every question is answered
// with yes so that a run never waits.
class QuietWindow : public JobWindow {
public:
    void SetStatusText(const QString&) override {}
    void SetProgress(int) override {}
    void DisableCancel() override {}
    bool Message(const QString& text, const QString&, Icon, Buttons, bool) override
    {
        last = text;
        return true;
    }
    void End(int) override {}
    QString last;
};

// A local output of the layout: its folder beside the layout file.
void convertLocally(const QTemporaryDir& dir, const QString& m3d, const CQuilletApp& app)
{
    UploadJob job;
    job.SetWorkFolder(dir.filePath(QStringLiteral("work")));
    // The staging folder has to exist before Run, as the conversion does not get it from anywhere
    // else here.
    QDir().mkpath(dir.filePath(QStringLiteral("work/300_iphonetemp")));
    job.m3dPath = m3d;
    job.localOutput = 1;
    QuietWindow window;
    GlEngine engine;  // the thread routine's engine, without a drawing binding
    // The upload and pack callables stay empty, because a local output neither packs nor sends.
    Converter(app, engine).Run(job, window, {}, {});
}

// Reads the high-water mark of resident memory from the kernel's status text, which is in kB:
// "VmHWM: 204800 kB" gives 200. The mark belongs to the whole process and does not fall between
// benchmarks, so it also covers the building of the layout.
double peakMegabytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024;
    return 0;
}

void BM_ConvertLayout(benchmark::State& state)
{
    QTemporaryDir dir;
    const int parts = int(state.range(0));
    // Built before the timed loop, so that only the conversion is measured.
    const QString m3d = saveLayout(dir.path(), parts);
    CQuilletApp app;
    app.productIndex = 2;
    qint64 written = 0;
    for (auto _ : state) {
        convertLocally(dir, m3d, app);
        state.PauseTiming();
        written = QFileInfo(dir.filePath(QStringLiteral("layout%1/house.aer").arg(parts))).size();
        state.ResumeTiming();
    }
    state.counters["house_aer_mb"] = double(written) / (1024 * 1024);
    state.counters["peak_rss_mb"] = peakMegabytes();
}
BENCHMARK(BM_ConvertLayout)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(4);

// The staged folder of a converted 2,000-part layout, for both packers.
const QString& stagedFolder()
{
    // Both statics live until the process ends, so whichever packing benchmark comes first pays
    // for the conversion and the other reuses its folder.
    static QTemporaryDir dir;
    static QString folder;
    if (folder.isEmpty()) {
        convertLocally(dir, saveLayout(dir.path(), 2000), CQuilletApp());
        folder = dir.filePath(QStringLiteral("300_iphonetemp"));
        // The output is named after the layout file; it takes the staging name here, since the zip
        // command below asks for that folder by name.
        QDir().rename(dir.filePath(QStringLiteral("layout2000")), folder);
    }
    return folder;
}

void BM_PackWithLibzip(benchmark::State& state)
{
    const QString folder = stagedFolder();
    // The archive lies beside the folder and not in it, so it cannot become part of its own input.
    const QString archive = QFileInfo(folder).absolutePath() + QStringLiteral("/libzip.zip");
    for (auto _ : state)
        benchmark::DoNotOptimize(PackFolder(folder, archive));
    state.counters["archive_mb"] = double(QFileInfo(archive).size()) / (1024 * 1024);
}
BENCHMARK(BM_PackWithLibzip)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PackWithZipCommand(benchmark::State& state)
{
    const QString folder = stagedFolder();
    const QString parent = QFileInfo(folder).absolutePath();
    for (auto _ : state) {
        // With an existing archive zip -r would update it instead of packing from nothing, so each
        // iteration starts without one.
        QFile::remove(parent + QStringLiteral("/zip.zip"));
        QProcess zip;
        // Run from the parent, so that the entries begin with the folder's name and not with a
        // longer path.
        zip.setWorkingDirectory(parent);
        zip.start(QStringLiteral("zip"), {QStringLiteral("-r"), QStringLiteral("-q"), QStringLiteral("zip.zip"),
                                          QStringLiteral("300_iphonetemp")});
        // No time limit. The start of the process is part of the measured time.
        zip.waitForFinished(-1);
    }
    state.counters["archive_mb"] = double(QFileInfo(parent + QStringLiteral("/zip.zip")).size()) / (1024 * 1024);
}
BENCHMARK(BM_PackWithZipCommand)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
