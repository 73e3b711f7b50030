// Opening the 3D window on a layout of 2,000 parts and 500 walls with Mesa's software
// renderer (run under Xvfb): the time to the first frame, frames per second while orbiting,
// how many engine objects moving one part touches when the scene is brought up to date
// object by object, every object's display state applied again as an edit's refresh does, the
// scene file of that layout with 50 view points and 10 tracks of 100 vertices, a picture of it
// at 3000 x 2250 (with the process's peak memory) and its print on A4 at the finest resolution.
#include "parts/PartMasters.h"
#include "core/BenchModel.h"

#include "core/skPrimitiveList.h"
#include "elements/track/skTrack.h"
#include "elements/viewpoint/IViewPointDocument.h"
#include "elements/viewpoint/sk3DLight.h"
#include "elements/viewpoint/sk3DViewPoint.h"
#include "elements/wall/skWall.h"
#include "parts/part/PartServices.h"
#include "parts/part/skPart.h"
#include "platform/engine3d/Camera.h"
#include "platform/engine3d/GlEngine.h"
#include "platform/engine3d/RecordingEngine.h"
#include "document/DocumentSettings.h"
#include "platform/ui/MessageBox.h"
#include "view3d/View3DHost.h"
#include "view3d/skPrintSetupDialog3D.h"
#include "view3d/skViewChild.h"
#include "view3d/skViewFrame.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include <sys/resource.h>

namespace {

using namespace platform::engine3d;

// Times the 3D window's main operations on one generated office. Each benchmark first builds an
// Office, which fills the plan and registers its application with ModelServices, and then opens a
// view or a frame that must not outlive it. GlEngine serves where a picture, a file or a page is
// produced, RecordingEngine where the calls to the engine are the subject. Preparation stays
// outside the timed loop, except in the first-frame benchmark, where opening the view is what is
// timed. Figures other than the time are stored in the state's counters after the loop.
constexpr int kParts = 2000, kWalls = 500, kMasters = 10;
constexpr int kViewPoints = 50, kTracks = 10, kTrackVertices = 100;

// QApplication keeps references to argc and argv for its whole life, so these are static like the
// application itself. It is built at the first call, and later calls return the same object.
QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// One object answers for all the document interfaces the model asks for, backed by plain public
// members that Office and the benchmarks fill directly. The display options are all off, so they
// add nothing to the scene.
class BenchPartDocument : public benchmodel::BenchDocument,
                          public IPartDocument,
                          public IViewPointDocument,
                          public ITrackDocument
{
public:
    sk3DViewPointArray& GetViewPoints() override { return viewPoints; }
    sk3DLightArray& GetLights() override { return lights; }
    skTrackIDArray& GetTrackIDs() override { return tracks; }
    skPrimitiveList* GetPrimitiveList() const override { return list; }
    skPartMaster* GetPartMasterAt(std::int32_t i) const override
    {
        // An index outside the list gives null. The sign is tested before the cast, which would
        // turn a negative index into a huge one.
        return i >= 0 && i < std::int32_t(masters.size()) ? masters[std::size_t(i)].get() : nullptr;
    }
    bool IsTableNumberDisplayOn() const override { return false; }
    bool IsWorkAreaShown() const override { return false; }
    bool IsMovableAreaShown() const override { return false; }
    bool IsSolidAreaShown() const override { return false; }
    bool GetPartOption1() const override { return false; }
    bool GetPartOption2() const override { return false; }
    void RaiseTableNumbersChanged() override {}

    // Borrowed: it points at the list in the Office that holds this document, and is null until
    // Office sets it.
    skPrimitiveList* list = nullptr;
    std::vector<std::unique_ptr<skPartMaster>> masters;
    sk3DViewPointArray viewPoints;
    sk3DLightArray lights;
    skTrackIDArray tracks;
};

// The 3D window's settings with every listed track written into the scene file.
class BenchHost : public IView3DHost
{
public:
    BenchHost() { settings.trackMultiple = 1; }
    View3DSettings& GetSettings() override { return settings; }
    QString GetProgramFolder() const override { return {}; }
    View3DSettings settings;
};

// The office: rooms of walls on a grid and desks in rows between them.
struct Office
{
    explicit Office(int partCount = kParts)
    {
        application();
        app.document = &document;
        document.list = &list;
        // The application is registered before the first wall or part is made, and it already
        // leads to the document and its list.
        ModelServices::SetApplication(&app);
        for (int m = 0; m < kMasters; ++m) {
            auto master = parttest::MakeDesk();
            master->PlanBox = skRect(0, 0, 1200, 600);
            // The ten masters share a plan of 1200 by 600 but differ in height, from 700 to 790,
            // so their models are not identical.
            master->ModelBytes = parttest::BoxModel({0, 0, 0}, {1200.0f, 600.0f, 700.0f + 10.0f * m});
            document.masters.push_back(std::move(master));
        }
        for (int i = 0; i < kWalls; ++i) {
            skWall::Attrs attrs;
            attrs.heightMethod = skWall::HeightManual;
            attrs.top = 2700;
            auto wall = std::make_unique<skWall>(attrs);
            wall->m_layer = 4;
            // Walls stand 25 to a row, 6000 apart; even ones run along y and odd ones along x.
            // Wall 27 is in column 2 of row 1 and goes from (12000, 6000) to (18000, 6000). As 25
            // is odd, the alternation shifts by one from row to row.
            const double x = (i % 25) * 6000.0, y = (i / 25) * 6000.0;
            wall->m_points = i % 2 ? std::vector<skPoint>{{x, y}, {x + 6000, y}} : std::vector<skPoint>{{x, y}, {x, y + 6000}};
            skRect r;
            wall->CalcBounds(r, nullptr);
            // The bounds are worked out and stored by hand before the wall enters the list; the
            // parts below do the same.
            wall->SetBounds(r);
            list.AddTail(wall.release());
        }
        for (int i = 0; i < partCount; ++i) {
            const int m = i % kMasters;
            auto part = std::make_unique<skPart>(document.masters[std::size_t(m)].get(), 0, 3, nullptr, 0.0, 0.0);
            part->m_masterIndex = m;
            part->m_layer = 5;
            // Desks stand 50 to a row, 2500 apart: part 1234 uses master 4 and stands at (85500,
            // 60500). More parts only add rows, 40 for 2,000 and 160 for 8,000.
            part->m_position = skPoint((i % 50) * 2500.0 + 500, (i / 50) * 2500.0 + 500);
            skRect r;
            part->CalcBounds(r, nullptr);
            part->SetBounds(r);
            // These pointers are borrowed, in order of creation; the list receives the part itself
            // on the next line.
            parts.push_back(part.get());
            list.AddTail(part.release());
        }
    }
    // The body runs before the members are destroyed, so ModelServices never points at an
    // application that is gone.
    ~Office() { ModelServices::Reset(); }

    // Members are destroyed in reverse order, so the list goes before the document whose masters
    // its parts were built with. Keep the document first.
    BenchPartDocument document;
    benchmodel::BenchApplication app;
    skPrimitiveList list;
    std::vector<skPart*> parts;
};

void BM_TimeToFirstFrame(benchmark::State& state)
{
    Office office;
    for (auto _ : state) {
        // A new view and engine are made and destroyed in every iteration, so no iteration profits
        // from the scene of the one before.
        skViewChild view(std::make_unique<GlEngine>(), nullptr, nullptr, skViewChild::Surface::Offscreen);
        view.resize(800, 600);
        view.InitMM3D();
        benchmark::DoNotOptimize(view.GrabScene());
    }
}
// Wall-clock time also covers work done on threads other than the main one, which the default CPU
// time would leave out.
BENCHMARK(BM_TimeToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_OrbitFrames(benchmark::State& state)
{
    Office office;
    skViewChild view(std::make_unique<GlEngine>(), nullptr, nullptr, skViewChild::Surface::Offscreen);
    view.resize(800, 600);
    view.InitMM3D();
    CameraView pressed;
    view.Engine().EngineGetCamera(pressed);
    float dx = 0;
    for (auto _ : state) {
        dx += 4;
        // The camera is computed from the pressed one and the whole distance so far, as in a drag:
        // the third frame passes 12, not another 4. Rounding therefore does not add up over the
        // frames.
        view.Engine().EngineNavigate(Camera::Rotate, pressed, dx, 0);
        // The picture read back: the frame is finished when it is timed.
        benchmark::DoNotOptimize(view.GrabScene());
    }
    // kIsRate divides the number of iterations by the measured time, which gives frames per
    // second.
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OrbitFrames)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void BM_MoveOnePart(benchmark::State& state)
{
    Office office;
    auto engine = std::make_unique<RecordingEngine>();
    // The reference is taken before the engine is moved into the view, and stays valid as long as
    // the view lives.
    RecordingEngine& recording = *engine;
    skViewChild view(std::move(engine), nullptr, nullptr, skViewChild::Surface::Offscreen);
    view.resize(800, 600);
    view.InitMM3D();
    skPart* part = office.parts[kParts / 2];
    std::size_t touched = 0;
    for (auto _ : state) {
        // Clearing drops the calls of InitMM3D and of earlier moves, so the counter reports the
        // last move alone.
        recording.clearCalls();
        part->MoveBy(10, 0);
        // The part's old 3D object is removed before a new one is built at the moved position;
        // nothing else in the scene is rebuilt by this loop.
        part->Delete3DObject(&office.list);
        view.MakeObject3D(&office.list, part, false, true);
        // Only these five kinds of call are counted; other calls made for the part do not enter
        // the figure.
        touched = recording.callsOf("EngineDeleteGroup").size() + recording.callsOf("EngineCreateChildGroup").size() +
                  recording.callsOf("EngineCreateObject").size() + recording.callsOf("EngineInsertSelected").size() +
                  recording.callsOf("EnginePlaceModel").size();
    }
    state.counters["engine_objects_touched"] = double(touched);
}
BENCHMARK(BM_MoveOnePart)->Unit(benchmark::kMicrosecond);

// The end of every edit with the 3D window open: each object's display state applied again, as
// the document's refresh does, on the recording engine, with 2,000 or 8,000 parts.
void BM_ApplyEveryState(benchmark::State& state)
{
    Office office(int(state.range(0)));
    skViewChild view(std::make_unique<RecordingEngine>(), nullptr, nullptr, skViewChild::Surface::Offscreen);
    view.resize(800, 600);
    view.InitMM3D();
    // The members are collected once, outside the timing. The 500 walls are among them as well as
    // the parts.
    const std::vector<skPrimitive*> objects = office.list.GetAliveMembers();
    for (auto _ : state)
        for (skPrimitive* object : objects)
            view.ApplyObjectState(*object);
    state.counters["objects"] = double(objects.size());
}
BENCHMARK(BM_ApplyEveryState)->Arg(kParts)->Arg(kParts * 4)->Unit(benchmark::kMillisecond);

void BM_SaveSceneFile(benchmark::State& state)
{
    Office office;
    office.document.lights.CreateDefaultLights();
    for (int i = 0; i < kViewPoints; ++i) {
        auto viewPoint = std::make_unique<sk3DViewPoint>();
        // The number is padded with zeros to three digits, from 001 to 050.
        viewPoint->Name = QStringLiteral("視点%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        viewPoint->Eye = {i * 2500.0, -5000.0, 1500.0};
        office.document.viewPoints.Add(std::move(viewPoint));
    }
    for (int t = 0; t < kTracks; ++t) {
        std::vector<skPoint> points;
        // Each track is a zigzag along x, with odd vertices 500 further up: vertex 3 of track 2 is
        // at (3600, 15500).
        for (int v = 0; v < kTrackVertices; ++v)
            points.emplace_back(v * 1200.0, t * 6000.0 + 3000.0 + (v % 2) * 500.0);
        auto* track = new skTrack(skPolyline(0, 0, 1, 0x0000FF, points));
        track->Name = QStringLiteral("動線%1").arg(t + 1);
        office.list.AddTail(track);
        // A track counts as listed only through its id in the document, so it is entered here as
        // well as in the plan.
        office.document.tracks.IDs.push_back(track->m_id.GetValue());
    }
    BenchHost host;
    skViewFrame frame(&host, std::make_unique<GlEngine>(), skViewChild::Surface::Offscreen);
    const QRect rect(0, 0, 800, 600);
    // The window is opened after the lights, view points and tracks are in place, so the scene is
    // built from the finished layout.
    frame.Create3DWindow(&rect, nullptr, false);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("office.m3d"));
    for (auto _ : state)
        if (frame.SaveM3D(path, false, false) != kOk)
            state.SkipWithError("the scene file was not written");
    // The size is read while the temporary folder still exists; its destructor deletes the file.
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_SaveSceneFile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Picture3000(benchmark::State& state)
{
    Office office;
    skViewChild view(std::make_unique<GlEngine>(), nullptr, nullptr, skViewChild::Surface::Offscreen);
    view.resize(800, 600);
    view.InitMM3D();
    QImage picture;
    for (auto _ : state)
        if (view.RenderImage(3000, 2250, picture) != kOk)
            state.SkipWithError("the picture was not rendered");
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes. It is the peak of the whole process, so benchmarks run
    // earlier in the same process count too; run this one alone for its own figure.
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_Picture3000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Print3DFinest(benchmark::State& state)
{
    Office office;
    BenchHost host;
    skViewFrame frame(&host, std::make_unique<GlEngine>(), skViewChild::Surface::Offscreen);
    const QRect rect(0, 0, 800, 600);
    frame.Create3DWindow(&rect, nullptr, false);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("view.pdf"));
    // The handler answers in place of the user: it sets the output file and the resolution and
    // accepts, so printing runs unattended. It holds path by reference and must be removed before
    // path goes out of scope.
    skPrintSetupDialog3D::SetHandler([&](skPrintSetupDialog3D& dialog) {
        dialog.m_printer.outputFile = path;
        dialog.m_resolution = 2;
        return int(platform::ui::IDOK);
    });
    Print3DSettings print;
    for (auto _ : state) {
        // Without this the file of the previous iteration would satisfy the check below even if
        // nothing was printed.
        QFile::remove(path);
        frame.PrintView(print, QStringLiteral("office"));
        if (!QFileInfo::exists(path))
            state.SkipWithError("the page was not printed");
    }
    skPrintSetupDialog3D::SetHandler({});
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_Print3DFinest)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace
