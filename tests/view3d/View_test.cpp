// The 3D view's start-up camera, view points, lights and the thread rule of its drawing.
#include "View3DFixture.h"

#include "platform/engine3d/RecordingEngine.h"

#include <cmath>
#include <numbers>
#include <thread>

namespace {

using namespace platform::engine3d;
using view3dtest::View3DTest;

class ViewTest : public View3DTest
{
protected:
    RecordingEngine& Build() { return Open(std::make_unique<RecordingEngine>()); }
};

// With neither primitives nor a saved camera, start-up has nothing to fit to and must fall back on
// these fixed values.
TEST_F(ViewTest, EmptySceneGetsTheDefaultOrbitCamera)
{
    RecordingEngine& engine = Build();
    OrbitView orbit;
    engine.EngineGetOrbit(orbit);
    EXPECT_FLOAT_EQ(orbit.elevation, 45);
    EXPECT_FLOAT_EQ(orbit.azimuth, -45);
    EXPECT_FLOAT_EQ(orbit.target.x, 8000);
    EXPECT_FLOAT_EQ(orbit.target.y, 8000);
    EXPECT_FLOAT_EQ(orbit.viewAngle, 30);
    EXPECT_FLOAT_EQ(orbit.distance, 40000);
}

TEST_F(ViewTest, SavedCameraWinsAndViewAngleZeroIsParallel)
{
    // Set before Build, because the camera is read at start-up.
    document.saved = std::make_unique<sk3DViewPoint>(QStringLiteral("現在の視点"), std::array<double, 3>{1000, 2000, 1500},
                                                     std::array<double, 3>{0, 1, 0}, 0.0, 0.0, 6000.0);
    RecordingEngine& engine = Build();
    EXPECT_TRUE(engine.EngineIsParallel());
    float w = 0, h = 0;
    engine.EngineGetParallelSize(w, h);
    // A parallel view has no angle, so its size is what a 60 degree cone would cover at the
    // camera's distance: 2 * 6000 * tan(30) is about 6928. Width and height are equal although the
    // view is 400 x 300.
    EXPECT_NEAR(w, 2 * 6000 * std::tan(std::numbers::pi / 6), 0.5);
    EXPECT_NEAR(h, w, 1e-3);
    sk3DViewPoint back;
    view->GetViewPoint(back);
    // The angle has to read back as exactly 0, or saving the view again would turn a parallel
    // camera into a perspective one.
    EXPECT_EQ(back.ViewAngle, 0.0);
    EXPECT_NEAR(back.Eye[1], 2000, 1e-3);
}

TEST_F(ViewTest, LightsReachTheEngineWithTheirSwitches)
{
    // Switched off before start-up, so the engine has to take over the switch along with the
    // light. All four lights still reach it, since an unlit light is passed on too.
    document.lights.GetAt(1).On = 0;
    RecordingEngine& engine = Build();
    EXPECT_EQ(engine.EngineLightCount(), 4);
    int light = engine.EngineFirstLight();
    LightRecord record;
    std::string name;
    engine.EngineGetLight(light, record, name);
    EXPECT_FLOAT_EQ(record.values[13], 49.0f) << "the main light's elevation";
    light = engine.EngineNextLight(light);
    EXPECT_EQ(engine.EngineIsLightOn(light), 0);

    // A view point switches the lights it has entries for and the document follows.
    sk3DViewPoint camera;
    // Entry i is the switch of light i: light 0 goes off and light 1 goes on, the reverse of their
    // state so far, so both changes can be seen.
    camera.IntList = {0, 1};
    view->ApplyViewPointWithLights(camera);
    EXPECT_EQ(engine.EngineIsLightOn(engine.EngineFirstLight()), 0);
    EXPECT_EQ(document.lights.GetAt(0).On, 0);
    EXPECT_EQ(document.lights.GetAt(1).On, 1);
    EXPECT_EQ(document.lights.GetAt(2).On, 1) << "no entry: left as it was";
}

// The output is 1920 wide, so each eye gets 960, the left one starting at 0 and the right one at
// 960. Sub-viewport 2 is the left eye and 1 the right, while 0, the whole window, must be off or
// it would be drawn as well.
TEST_F(ViewTest, StereoSplitsTheOutputBetweenTheEyes)
{
    RecordingEngine& engine = Build();
    ASSERT_TRUE(view->SetupStereo(1920, 1080, 5, 3));
    SubViewport left, right, whole;
    engine.EngineGetSubViewport(2, left);
    engine.EngineGetSubViewport(1, right);
    engine.EngineGetSubViewport(0, whole);
    EXPECT_EQ(left.x, 0);
    EXPECT_EQ(left.width, 960);
    EXPECT_EQ(right.x, 960);
    EXPECT_EQ(left.eye, kLeftEye);
    EXPECT_EQ(right.eye, kRightEye);
    EXPECT_TRUE(left.on && right.on);
    EXPECT_FALSE(whole.on);
    EXPECT_EQ(engine.EngineGetOption(kOptionStereoSeparation), 70);
    EXPECT_EQ(engine.EngineGetOption(kOptionStereoParallax), 5);
}

// Drawing belongs to one thread at a time, at first the one that started the engine. Any other
// gets kWrongThread, and the frame count shows that nothing was drawn for it.
TEST_F(ViewTest, OnlyTheDrawThreadDraws)
{
    RecordingEngine& engine = Build();
    EXPECT_EQ(view->Redraw(), kOk);
    const int frames = engine.framesDrawn();
    int foreign = 0;
    // Joining before the check makes the result written by the other thread visible here and keeps
    // the two Redraw calls from overlapping.
    std::thread([&] { foreign = view->Redraw(); }).join();
    EXPECT_EQ(foreign, kWrongThread);
    EXPECT_EQ(engine.framesDrawn(), frames);

    // A thread that takes the drawing over draws, and the first one is refused.
    int taken = 0, back = 0;
    std::thread([&] {
        // Claims the drawing for the calling thread. The claim outlasts that thread, so the first
        // thread is refused even after the join and has to claim the drawing back with a call of
        // its own.
        view->MmiInitDraw(0);
        taken = view->Redraw();
    }).join();
    back = view->Redraw();
    EXPECT_EQ(taken, kOk);
    EXPECT_EQ(back, kWrongThread);
    view->MmiInitDraw(0);
    EXPECT_EQ(view->Redraw(), kOk);
}

} // namespace
