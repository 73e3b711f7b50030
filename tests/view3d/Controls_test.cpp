// The walk-through controller, the scene file save through a temporary file, the walk bar's
// layout and the context menu's rules, on the recording engine.
#include "View3DFixture.h"

#include "parts/customizer/CustomEvents.h"
#include "platform/engine3d/RecordingEngine.h"
#include "platform/ui/CmdUI.h"
#include "view3d/CDlgWalkThroughBar.h"
#include "view3d/CustomizerLights.h"
#include "view3d/CWalkThrough.h"
#include "view3d/EngineText.h"
#include "view3d/skViewFrame.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace platform::engine3d;
using view3dtest::View3DTest;

class ControlsTest : public View3DTest
{
protected:
    RecordingEngine& Build() { return Open(std::make_unique<RecordingEngine>()); }
    void Look(RecordingEngine& engine, Vec3f eye, Vec3f direction)
    {
        CameraView camera;
        engine.EngineGetCamera(camera);
        camera.eye = eye, camera.direction = direction;
        engine.EngineSetCamera(camera);
    }
};

TEST_F(ControlsTest, WalkThroughLandsAtEyeHeightAboveTheFloorBelow)
{
    Add(Desk(-5000, -5000)); // a desk 700 high: the floor under the eye is its top
    RecordingEngine& engine = Build();
    Look(engine, {-4400, -4700, 3700}, {0, 1, 0});
    CWalkThrough walk;
    walk.Begin(view.get());
    EXPECT_TRUE(walk.IsActive());
    EXPECT_NEAR(walk.LandingEnd().eye.z, 700 + 1500, 1.0);
    walk.End();

    // Over empty space the eye lands at the eye height.
    Look(engine, {20000, 20000, 5000}, {0, 1, 0});
    CWalkThrough registry([](int& height) {
        height = 1200;
        return true;
    });
    registry.Begin(view.get());
    EXPECT_EQ(registry.EyeHeight(), 1200.0f);
    EXPECT_NEAR(registry.LandingEnd().eye.z, 1200, 1e-3);
}

TEST_F(ControlsTest, WalkingDrawsQuicklyOnlyWhileItMoves)
{
    RecordingEngine& engine = Build();
    CWalkThrough walk;
    walk.Begin(view.get());
    ASSERT_EQ(engine.EngineGetOption(kOptionMotionQuality), 1);
    walk.OnButtonDown({100, 100});
    walk.OnMouseMove({100, 50});
    EXPECT_EQ(engine.EngineGetOption(kOptionMotionQuality), 0);
    walk.OnButtonUp();
    EXPECT_EQ(engine.EngineGetOption(kOptionMotionQuality), 1) << "the quality comes back when the walk ends";
    walk.OnButtonDown({100, 100});
    walk.OnMouseMove({100, 50});
    walk.End();
    EXPECT_EQ(engine.EngineGetOption(kOptionMotionQuality), 1);
}

// A plug-in host that records the events it is given.
struct EventLog : ICustomEventSink
{
    void RaiseEvent(tagCUSTOMEVENT& record, int number) override { events.push_back({number, record.Param1}); }
    std::vector<std::pair<int, int>> events;
};

TEST_F(ControlsTest, SceneFileOutsideTheCodePageGoesThroughATemporaryFileBesideIt)
{
    Add(Desk(0, 0));
    RecordingEngine& engine = Build();
    QTemporaryDir folder;
    EventLog log;
    const QString target = folder.filePath(QStringLiteral("レイアウト😀.m3d"));
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();
    EXPECT_EQ(SaveEngineFile(engine, QStringLiteral("scene"), target, 0, &log), kOk);
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_NE(saved.readAll(), QByteArray("old contents"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("レイアウト😀.m3d")})
        << "no temporary file is left";
    EXPECT_EQ(log.events, (std::vector<std::pair<int, int>>{{59, 0}, {59, 1}}));

    // A save that cannot be made still raises both events and leaves no file.
    log.events.clear();
    EXPECT_NE(SaveEngineFile(engine, QStringLiteral("scene"), folder.filePath(QStringLiteral("無い/😀.m3d")), 0, &log),
              kOk);
    EXPECT_EQ(log.events.size(), 2u);
    EXPECT_NE(SaveEngineFile(engine, QStringLiteral("scene"), QString(), 0, &log), kOk);
}

// A plug-in that asks for five lights and brightens the main one.
struct LightPlugIn : ICustomEventSink
{
    void RaiseEvent(tagCUSTOMEVENT& record, int number) override
    {
        if (number == 12) {
            record.Param1 = 5;
            return;
        }
        offered.push_back(record.Real1);
        if (record.Param1 == 0) {
            record.Real1 = 204;
            record.Real3 = 15;
            CustomEvent::SetText(record.Text1, QStringLiteral("太陽"));
            record.Result = 1;
        }
    }
    std::vector<double> offered;
};

TEST_F(ControlsTest, PlugInLightsTravelThroughTheEventRecordOnOneScale)
{
    LightPlugIn plugIn;
    CustomizerLights lights(plugIn);
    LightCustomizer::Set(&lights);
    sk3DLightArray array;
    array.CreateDefaultLights();
    LightCustomizer::Set(nullptr);
    ASSERT_EQ(array.GetSize(), 5);
    ASSERT_EQ(plugIn.offered.size(), 5u);
    EXPECT_DOUBLE_EQ(plugIn.offered[0], 100.0) << "the main light offered as grey 100 of 255";
    EXPECT_DOUBLE_EQ(array.GetAt(0).Color[0], 204.0 / 255.0);
    EXPECT_EQ(array.GetAt(0).Azimuth, 15.0);
    EXPECT_EQ(array.GetAt(0).Name, QStringLiteral("太陽"));
    EXPECT_DOUBLE_EQ(array.GetAt(1).Color[0], 32.0 / 255.0) << "unanswered: the built-in light";
}

TEST_F(ControlsTest, WalkBarLaysOutAllItsItemsWithOrWithoutTheTrackList)
{
    skViewFrame frame(nullptr, std::make_unique<RecordingEngine>(), skViewChild::Surface::Offscreen);
    const QRect rect(0, 0, 1000, 600);
    frame.Create3DWindow(&rect, nullptr, false);
    CDlgWalkThroughBar* bar = frame.WalkBar();
    ASSERT_NE(bar, nullptr);
    bar->resize(1000, 50);
    ASSERT_EQ(bar->GetItemCount(), 5) << "without several tracks: four buttons and the slider";
    EXPECT_EQ(bar->SliderIndex(), 4);
    const std::vector<QRect> rects = bar->ItemRects();
    ASSERT_EQ(rects.size(), 5u);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        EXPECT_FALSE(rects[i].isEmpty()) << i;
        if (i > 0)
            EXPECT_GT(rects[i].left(), rects[i - 1].right()) << "left to right, not overlapping: " << i;
        EXPECT_GE(rects[i].left(), 0);
        EXPECT_LE(rects[i].right(), 1000);
    }
    EXPECT_EQ(rects[2].width(), 48) << "the large play button";
    bar->SetPlayPosition(40);
    EXPECT_EQ(bar->GetPlayPosition(), 40);
}

TEST_F(ControlsTest, ContextMenuGreysTheStateCommandsWithoutAPick)
{
    skViewFrame frame(nullptr, std::make_unique<RecordingEngine>(), skViewChild::Surface::Offscreen);
    const QRect rect(0, 0, 800, 600);
    frame.Create3DWindow(&rect, nullptr, false);
    for (const unsigned id : {33311u, 33314u, 33310u}) {
        EXPECT_FALSE(frame.Route().isEnabled(id)) << id;
        EXPECT_TRUE(frame.ExecuteCommand(id)) << "handled, and doing nothing";
    }
    EXPECT_TRUE(frame.Route().isEnabled(33312));
}

} // namespace
