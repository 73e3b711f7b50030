// The 3D window's scene file on the real renderer: the cameras and walk paths written and read
// back, the dialog save with its folder, the failed write, the rendering hand-off with its worker
// and the hand-off to Quillet.
#include "View3DFixture.h"

#include "core/FakeColorTableHost.h"
#include "core/util/ShellLauncher.h"
#include "core/plugin/CustomEvents.h"
#include "platform/engine3d/GlEngine.h"
#include "platform/m3d/M3dContainer.h"
#include "platform/m3d/M3dModel.h"
#include "platform/ui/MessageBox.h"
#include "uikit/CTSFileDialog.h"
#include "view3d/EngineText.h"
#include "view3d/View3DHost.h"
#include "view3d/View3DWindow.h"
#include "view3d/skViewFrame.h"
#include "support/Waits.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace platform::engine3d;
using view3dtest::View3DTest;

// The rendering plug-in: event 80 answered as set, event 81 recorded with its thread and held
// until the test lets it go.
struct RenderPlugIn : ICustomEventSink
{
    // Runs on whichever thread raises the event. Event 80 returns at once with its answer in
    // Param7; event 81 does not return until the test sets `released`, which keeps the render
    // going for as long as the test needs. Other numbers leave the record alone.
    void RaiseEvent(tagCUSTOMEVENT& record, int number) override
    {
        std::unique_lock lock(mutex);
        if (number == 80) {
            settingsAsked = true;
            record.Param7 = goOn;
            return;
        }
        if (number != 81)
            return;
        renderThread = std::this_thread::get_id();
        renderedPath = CustomEvent::GetText(record.Text1);
        // Asked during the event, because the scene file is deleted once the render has returned.
        fileWhileRendering = QFile::exists(renderedPath);
        size = {record.Param7, record.Param8};
        // Set after the other results and under the same lock, so a test that sees it finds them
        // filled in.
        rendering = true;
        changed.notify_all();
        // Waiting gives the mutex up, which lets the test take it and set `released`. The
        // predicate covers spurious wakeups and a release that came before the wait.
        changed.wait(lock, [this] { return released; });
    }
    std::mutex mutex;
    std::condition_variable changed;
    // The answer to event 80: 1 lets the rendering go on, 0 stops it before a scene is written.
    int goOn = 1;
    bool settingsAsked = false;
    bool rendering = false;
    bool released = false;
    bool fileWhileRendering = false;
    std::thread::id renderThread;
    QString renderedPath;
    QSize size;
};

// Plain public fields stand behind the getters, so a test changes the host's answers by
// assignment. GetSettings hands out a reference, which is how folders and window places stored by
// the frame become visible to the tests.
class SceneHost : public IView3DHost
{
public:
    View3DSettings& GetSettings() override { return settings; }
    QString GetProgramFolder() const override { return programFolder; }
    int GetEditionType() const override { return edition; }
    ICustomEventSink* GetCustomizer() const override { return customizer; }
    View3DSettings settings;
    QString programFolder;
    int edition = 0;
    // Borrowed from the test that sets it; null means that no plug-in is present.
    ICustomEventSink* customizer = nullptr;
};

// Runs the real frame on an offscreen GlEngine while the outside world is replaced: message boxes,
// file dialogs and program starts go to handlers that record or answer them. Tests save a scene
// through a command or SaveM3D and then parse the written file with ReadBack, so the checks rest
// on the file and not on the engine's memory.
class SceneFileTest : public View3DTest
{
protected:
    void SetUp() override
    {
        Add(Desk(0, 0));
        Add(Wall({{-3000, 2000}, {3000, 2000}}));
        // These two view points are the base of every camera count below.
        for (const char* name : {"入口", "窓際"}) {
            auto viewPoint = std::make_unique<sk3DViewPoint>();
            viewPoint->Name = QString::fromUtf8(name);
            viewPoint->Eye = {1000.0, -4000.0, 1500.0};
            document.viewPoints.Add(std::move(viewPoint));
        }
        host.programFolder = folder.filePath(QStringLiteral("program"));
        QDir().mkpath(host.programFolder);
        // Each box is answered with OK and its text kept, so an empty `messages` means that no box
        // was shown. The former handler is kept for TearDown.
        previousBoxes = platform::ui::setMessageBoxHandler([this](const platform::ui::MessageBoxRequest& request) {
            messages << request.text;
            return int(platform::ui::IDOK);
        });
        // Answers true as if the program had started, though nothing is launched; `started` holds
        // what would have run.
        ShellLauncher::SetProgramStarter([this](const QString& program, const QStringList& arguments) {
            started.push_back({program, arguments});
            return true;
        });
        frame = std::make_unique<skViewFrame>(&host, std::make_unique<GlEngine>(), skViewChild::Surface::Offscreen);
        const QRect rect(0, 0, 640, 480);
        frame->Create3DWindow(&rect, nullptr, false);
        ASSERT_TRUE(frame->View()->IsEngineReady());
    }
    void TearDown() override
    {
        // The frame goes first, while the handlers are still in place, so nothing it does on
        // closing can reach a real box or program. Tests that already closed it lose nothing:
        // resetting an empty pointer has no effect.
        frame.reset();
        ShellLauncher::Reset();
        FileDialogs::SetHandler({});
        platform::ui::setMessageBoxHandler(previousBoxes);
    }
    // Adds the track to the document and lists its id, since a save looks tracks up through
    // document.tracks.IDs. The returned pointer is borrowed from the document.
    skTrack* AddTrack(const QString& name, std::vector<skPoint> points)
    {
        skPolyline input(0, 0, 1, 0x0000FF, std::move(points));
        skTrack* track = Add(std::make_unique<skTrack>(input));
        track->Name = name;
        document.tracks.IDs.push_back(track->m_id.GetValue());
        return track;
    }
    static platform::m3d::M3dModel ReadBack(const QString& path)
    {
        platform::m3d::M3dModel model;
        QFile file(path);
        // EXPECT and not ASSERT, because an ASSERT returns without a value and cannot stand in
        // this function. After a failure the caller goes on with whatever was read.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_EQ(platform::m3d::readModelFile(file.readAll(), model), platform::m3d::M3dError::None);
        return model;
    }
    static std::vector<QByteArray> CameraNames(const platform::m3d::M3dModel& model)
    {
        std::vector<QByteArray> names;
        for (const platform::m3d::SceneCamera& camera : model.views)
            names.push_back(camera.name);
        return names;
    }
    // Names are stored in the file as narrow bytes, so expected texts take the same conversion
    // before they are compared.
    static QByteArray Narrow(const QString& text) { return QByteArray::fromStdString(NarrowText(text)); }
    // Quillet in the program folder's Quillet/, as an executable file.
    void InstallQuillet()
    {
        QDir(host.programFolder).mkpath(QStringLiteral("Quillet"));
        QFile program(QDir(host.programFolder).filePath(QStringLiteral("Quillet/Quillet")));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write("#!/bin/sh\n");
        program.close();
        // setPermissions replaces the whole set, so the execute bit is added to those the file
        // already has.
        program.setPermissions(program.permissions() | QFile::ExeOwner);
    }
    QStringList TemporaryFiles() const { return QDir(colours.folder("temp")).entryList(QDir::Files); }

    QTemporaryDir folder;
    FakeColorTableHost colours;
    SceneHost host;
    // Declared after `host`, whose address it was given, so it is destroyed before it.
    std::unique_ptr<skViewFrame> frame;
    QStringList messages;
    platform::ui::MessageBoxHandler previousBoxes;
    std::vector<std::pair<QString, QStringList>> started;
};

TEST_F(SceneFileTest, DialogSaveWritesViewPointsAndListedTracksAsCamerasAndPaths)
{
    // Entries of an earlier save go; the listed tracks that still live are written by name.
    IEngine3D& engine = frame->View()->Engine();
    // An old entry in the engine; it would appear as a third camera if the save did not clear it.
    ASSERT_GE(engine.EngineNewView(1), 0);
    // With 1 the listed tracks are written; at its default the current track alone is.
    host.settings.trackMultiple = 1;
    skTrack* walk = AddTrack(QStringLiteral("廊下"), {{0, 0}, {3000, 4000}, {3000, 10000}});
    AddTrack(QString(), {{-1000, 0}, {-1000, 2000}});
    document.tracks.IDs.push_back(999999); // a track that no longer exists
    host.settings.dirM3D = folder.filePath(QStringLiteral("scenes"));
    const QString path = folder.filePath(QStringLiteral("layout.m3d"));
    FileDialogRequest asked;
    FileDialogs::SetHandler([&](const FileDialogRequest& request) {
        asked = request;
        return FileDialogAnswer{true, path};
    });

    ASSERT_TRUE(frame->ExecuteCommand(32859));
    EXPECT_EQ(asked.startFolder, folder.filePath(QStringLiteral("scenes")));
    EXPECT_EQ(asked.defaultExtension, QStringLiteral("m3d"));
    EXPECT_TRUE(asked.overwritePrompt);
    // The folder of the chosen file replaces the one the dialog started in.
    EXPECT_EQ(host.settings.dirM3D, folder.path());
    const platform::m3d::M3dModel model = ReadBack(path);
    EXPECT_EQ(CameraNames(model), (std::vector<QByteArray>{Narrow(QStringLiteral("入口")), Narrow(QStringLiteral("窓際"))}));
    // Three ids are listed but two paths come out: the id without a track is skipped.
    ASSERT_EQ(model.walkPaths.size(), 2u);
    const std::vector<platform::m3d::WalkPathKey>& keys = model.walkPaths[0];
    // Must match before the loop, which uses one index for both lists.
    ASSERT_EQ(int(keys.size()), walk->ViewPoints.GetSize());
    for (int j = 0; j + 1 < int(keys.size()); ++j) {
        const auto& a = walk->ViewPoints.GetAt(j).Eye;
        const auto& b = walk->ViewPoints.GetAt(j + 1).Eye;
        // A key's span is the distance in plan to the next key, divided by 1000; height does not
        // count. Eyes 3000 apart in x and 4000 in y are 5000 apart, so the span is 5.0.
        EXPECT_NEAR(keys[std::size_t(j)].span, std::hypot(b[0] - a[0], b[1] - a[1]) / 1000.0, 1e-9) << j;
    }
    // The last key has no next one to measure to.
    EXPECT_EQ(keys.back().span, 0.0);
    EXPECT_EQ(keys.front().camera.name, Narrow(QStringLiteral("廊下")));
    // A track without a name is still written, with an empty name.
    EXPECT_EQ(model.walkPaths[1].front().camera.name, QByteArray());
    EXPECT_TRUE(messages.isEmpty());

    // The paths were the save's own: a second save writes the same two.
    ASSERT_EQ(frame->SaveM3D(path, false, false), kOk);
    // Four would mean that the paths of the first save had stayed in the engine.
    EXPECT_EQ(ReadBack(path).walkPaths.size(), 2u);
}

// The main frame's scene save (a command plug-ins post): the 3D window opens for the save at the
// preset place, closes again and leaves no place of its own behind.
TEST_F(SceneFileTest, TheMainFramesSaveOpensTheWindowForTheSaveAndLeavesNoPlace)
{
    // The fixture's frame is closed, so the one that appears during the save is the window's own.
    frame.reset();
    View3DWindow window(&host, nullptr);
    host.settings.x3D = 300;
    host.settings.cx3D = 800;
    const QString path = folder.filePath(QStringLiteral("closed.m3d"));
    QRect shownAt;
    FileDialogs::SetHandler([&](const FileDialogRequest&) {
        // Measured inside the dialog, the one moment at which the test can see the window open.
        // Without a frame the rectangle is empty and the size check below fails.
        shownAt = window.Frame() ? window.Frame()->geometry() : QRect();
        return FileDialogAnswer{true, path};
    });
    window.SaveSceneFile();
    // The stored width of 800 plays no part: the window opens at 400 x 300 for this save.
    EXPECT_EQ(shownAt.size(), QSize(400, 300));
    EXPECT_FALSE(window.IsWindow());
    EXPECT_EQ(CameraNames(ReadBack(path)).size(), 2u);
    // The place set above is cleared too, and the closing window does not store its own in its
    // stead.
    EXPECT_EQ(QRect(host.settings.x3D, host.settings.y3D, host.settings.cx3D, host.settings.cy3D), QRect(0, 0, 0, 0));
}

TEST_F(SceneFileTest, OneTrackSettingWritesTheCurrentTrackAndAFailedWriteIsTold)
{
    skTrack* current = AddTrack(QStringLiteral("通路"), {{0, 0}, {2000, 0}});
    AddTrack(QStringLiteral("別"), {{0, 1000}, {2000, 1000}});
    // Both tracks are listed, but CurrentID decides which one is written.
    document.tracks.CurrentID = current->m_id.GetValue();
    const QString path = folder.filePath(QStringLiteral("one.m3d"));
    ASSERT_EQ(frame->SaveM3D(path, false, false), kOk);
    const platform::m3d::M3dModel model = ReadBack(path);
    ASSERT_EQ(model.walkPaths.size(), 1u);
    // In this mode the path carries a fixed name, not the track's own.
    EXPECT_EQ(model.walkPaths[0].front().camera.name, Narrow(QStringLiteral("ウォークスルー")));

    // A cancelled dialog writes nothing; a write that fails answers the engine's error and says so.
    FileDialogs::SetHandler([](const FileDialogRequest&) { return FileDialogAnswer{}; });
    // An empty path makes SaveM3D ask the dialog, and the default answer is a refusal. It has its
    // own return code and shows no message, unlike a failed write.
    EXPECT_EQ(frame->SaveM3D(QString(), false, false), skViewFrame::kSaveDeclined);
    EXPECT_TRUE(messages.isEmpty());
    // The folder does not exist, so the file cannot be created.
    EXPECT_NE(frame->SaveM3D(folder.filePath(QStringLiteral("missing/one.m3d")), false, false), kOk);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("M3D File Save Error["))) << messages[0].toStdString();
    EXPECT_EQ(frame->View()->Redraw(), kOk) << "the view draws on";
}

TEST_F(SceneFileTest, ViewOnlineWritesThePresetsAndStartsQuilletOnlyWithASavedScene)
{
    host.edition = 3;
    InstallQuillet();
    ASSERT_TRUE(frame->ExecuteCommand(40147));
    ASSERT_EQ(started.size(), 1u);
    const auto& [program, arguments] = started[0];
    EXPECT_EQ(program, QDir(host.programFolder).filePath(QStringLiteral("Quillet/Quillet")));
    ASSERT_EQ(arguments.size(), 5);
    // A copy on purpose: `program` and `arguments` refer into started[0], and the next command
    // adds an entry, which may move the vector's contents. The path is needed after that.
    const QString scene = arguments[0];
    // In a folder of its own in the temporary folder, under the layout's name.
    EXPECT_EQ(QFileInfo(QFileInfo(scene).absolutePath()).absolutePath(),
              QFileInfo(colours.folder("temp")).absoluteFilePath());
    EXPECT_EQ(QFileInfo(scene).fileName(), QStringLiteral("無題.m3d")) << scene.toStdString();
    EXPECT_EQ(arguments.mid(2, 2), (QStringList{QStringLiteral("/DELETE"), QStringLiteral("/REG")}));
    // The view points, then the presets but the four side views and, for edition 3, the interior view.
    const std::vector<QByteArray> names = CameraNames(ReadBack(scene));
    // The two view points come first, followed by six presets.
    ASSERT_EQ(names.size(), 2u + 6u);
    EXPECT_EQ(std::count(names.begin(), names.end(), Narrow(QStringLiteral("内観"))), 0);
    EXPECT_TRUE(messages.isEmpty());

    // A second hand-off of the same layout gets a file of its own.
    ASSERT_TRUE(frame->ExecuteCommand(40147));
    ASSERT_EQ(started.size(), 2u);
    // The file name may repeat, since it comes from the layout; the whole path must differ, or the
    // second scene would overwrite one already handed over.
    EXPECT_NE(started[1].second[0], scene);

    // Without Quillet: it is said, nothing is started and no scene is left behind.
    QFile::remove(QDir(host.programFolder).filePath(QStringLiteral("Quillet/Quillet")));
    const QStringList before = TemporaryFiles();
    ASSERT_TRUE(frame->ExecuteCommand(40147));
    // Still the two starts from before: the missing program is noticed before anything is started.
    EXPECT_EQ(started.size(), 2u);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("Quillet"))) << messages[0].toStdString();
    EXPECT_EQ(TemporaryFiles(), before);
}

TEST_F(SceneFileTest, RenderingHandOffRunsOnAWorkerWithItsOwnArguments)
{
    RenderPlugIn plugIn;
    host.customizer = &plugIn;
    // Settings not answered with 1: nothing is written, no worker starts.
    plugIn.goOn = 0;
    frame->OnRenderingService();
    EXPECT_TRUE(plugIn.settingsAsked);
    EXPECT_FALSE(plugIn.rendering);
    EXPECT_TRUE(TemporaryFiles().isEmpty());

    plugIn.goOn = 1;
    // Taken now, because the view is gone by the time it is compared.
    const QSize viewSize = frame->View()->size();
    // Has to return while the render is still going on. Event 81 raised on this thread would wait
    // for a release that only this thread gives, and the test would hang.
    frame->OnRenderingService();
    {
        std::unique_lock lock(plugIn.mutex);
        // The predicate also covers an event that came before the wait began, and the time limit
        // turns a worker that never arrives into a failure. The block ends here to free the mutex.
        ASSERT_TRUE(plugIn.changed.wait_for(lock, std::chrono::seconds(30), [&] { return plugIn.rendering; }));
    }
    // Certain at this point, since the plug-in is still holding event 81.
    EXPECT_TRUE(skViewFrame::IsRenderWorkerRunning());
    // The 3D window closes while the plug-in renders: the worker keeps its own arguments.
    frame.reset();
    {
        // `released` changes under the lock, so the worker cannot miss it between testing the
        // predicate and going to sleep.
        std::unique_lock lock(plugIn.mutex);
        plugIn.released = true;
        plugIn.changed.notify_all();
    }
    // The worker uses `plugIn`, a local of this test, so the test must not end before the worker
    // does. Once it has ended, the fields below can be read without the lock.
    ASSERT_TRUE(testwait::WaitUntil([] { return !skViewFrame::IsRenderWorkerRunning(); }));
    EXPECT_NE(plugIn.renderThread, std::this_thread::get_id());
    // Together with the last check this frames the file's life: present during the event, gone
    // when the worker has ended.
    EXPECT_TRUE(plugIn.fileWhileRendering);
    EXPECT_EQ(QFileInfo(plugIn.renderedPath).fileName(), QStringLiteral("無題.m3d"));
    EXPECT_EQ(plugIn.size, viewSize);
    EXPECT_FALSE(QFile::exists(plugIn.renderedPath)) << "the worker deletes the scene after the render";
}

} // namespace
