// Moving the camera and picking on the real renderer: drags are computed from the press, the
// wheel zooms toward the middle, and a click in select mode selects the part in the plan.
#include "View3DFixture.h"

#include "platform/engine3d/GlEngine.h"
#include "view3d/View3DWindow.h"
#include "view3d/skViewFrame.h"
#include "support/WindowWait.h"

#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

namespace {

using namespace platform::engine3d;
using view3dtest::View3DTest;

// Drives the 3D view with made-up mouse and wheel events and checks what becomes of the camera,
// the plan's selection and the picture. SetUp puts a desk and a wall in the plan, opens the view
// on a GlEngine and sets a known orbit, so that the tests start from the same camera. Input then
// goes through Mouse or Drag, or a wheel event sent directly, and Camera reads the result back
// from the engine. The last test drops the fixture's view and opens a real window instead.
class NavigationTest : public View3DTest
{
protected:
    void SetUp() override
    {
        part = Add(Desk(0, 0));
        Add(Wall({{-3000, 2000}, {3000, 2000}}));
        // The engine is handed over to Open, so this pointer is only borrowed and lasts no longer
        // than the engine's new owner.
        engine = &Open(std::make_unique<GlEngine>());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test draws on an
        // engine that did not start.
        ASSERT_TRUE(view->IsEngineReady()) << engine->lastError().toStdString();
        // Looking down at the desk's middle.
        OrbitView orbit;
        // Reading the orbit first keeps the engine's own values in the fields that are not set
        // below.
        engine->EngineGetOrbit(orbit);
        orbit.elevation = 60, orbit.azimuth = -90, orbit.distance = 6000, orbit.viewAngle = 40;
        orbit.target = {600, 400, 350};
        engine->EngineSetOrbit(orbit);
    }
    // sendEvent delivers the event before it returns, so the event can live on the stack and the
    // caller can check the result at once.
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(at), view->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &event);
    }
    void Drag(QPoint from, QPoint to, int steps)
    {
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // Multiplying before dividing keeps the points on the line: from (100, 100) to (200, 150)
        // in 10 steps, the third move is at (130, 115) and the last exactly at the end point. With
        // 0 steps only the press and the release are sent.
        for (int i = 1; i <= steps; ++i)
            Mouse(QEvent::MouseMove, from + (to - from) * i / steps, Qt::NoButton, Qt::LeftButton);
        // By Qt's convention the released button is named as the cause but is no longer among the
        // buttons held.
        Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    CameraView Camera()
    {
        CameraView camera;
        engine->EngineGetCamera(camera);
        return camera;
    }

    GlEngine* engine = nullptr;
    skPart* part = nullptr;
};

TEST_F(NavigationTest, ADragGivesTheSameCameraInOneStepOrMany)
{
    const CameraView start = Camera();
    for (const int mode : {skViewChild::NavRotate, skViewChild::NavPan, skViewChild::NavVertical}) {
        view->SetNavMode(mode);
        // Both drags must begin at the same camera, and the previous mode has moved it.
        engine->EngineSetCamera(start);
        Drag({100, 100}, {200, 150}, 1);
        const CameraView once = Camera();
        engine->EngineSetCamera(start);
        Drag({100, 100}, {200, 150}, 10);
        const CameraView many = Camera();
        EXPECT_NEAR(once.eye.x, many.eye.x, 1e-2) << mode;
        EXPECT_NEAR(once.eye.y, many.eye.y, 1e-2) << mode;
        EXPECT_NEAR(once.eye.z, many.eye.z, 1e-2) << mode;
        // Without this a drag that does nothing would pass the three comparisons above.
        EXPECT_FALSE(once.eye == start.eye) << mode;
        EXPECT_EQ(view->NavigationMode(), mode) << "back to the idle mode";
    }
}

TEST_F(NavigationTest, ViewAngleStaysWithinItsLimits)
{
    view->SetNavMode(skViewChild::NavViewAngle);
    const float before = Camera().viewAngle;
    // The drag ends far below the picture, to push the angle hard against a limit from the 40
    // degrees of SetUp.
    Drag({200, 150}, {200, 150 + 2000}, 1);
    const float after = Camera().viewAngle;
    EXPECT_GE(after, 20.0f);
    EXPECT_LE(after, 140.0f);
    EXPECT_TRUE(after == before || (after >= 20 && after <= 140));
}

TEST_F(NavigationTest, WheelZoomsTowardTheMiddle)
{
    const float distance = Camera().distance;
    QWheelEvent forward(QPointF(200, 150), view->mapToGlobal(QPointF(200, 150)), QPoint(), QPoint(0, 120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.get(), &forward);
    // One notch of 120 divides the distance by the square root of 2: 6000 becomes about 4243. The
    // notch back must restore it, with a wider tolerance for the two roundings.
    EXPECT_NEAR(Camera().distance, distance / std::sqrt(2.0f), distance * 1e-4);
    QWheelEvent back(QPointF(200, 150), view->mapToGlobal(QPointF(200, 150)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.get(), &back);
    EXPECT_NEAR(Camera().distance, distance, distance * 1e-3);
}

TEST_F(NavigationTest, APickedPartIsSelectedInThePlan)
{
    view->SetNavMode(skViewChild::NavSelect);
    Mouse(QEvent::MouseButtonPress, {200, 150}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(part->IsSelected());
    EXPECT_EQ(list.FindBy3DObjectID(view->PickedGroup()), part) << "the group of the part, not of its face";

    // The part is deselected here and not by the next click, so the check after that click shows
    // that a miss selects nothing.
    list.DeselectAll(nullptr);
    QTest::qWait(650);
    Mouse(QEvent::MouseButtonPress, {2, 298}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(part->IsSelected());
    // A miss must also clear the group remembered from the earlier hit.
    EXPECT_EQ(view->PickedGroup(), kNoGroup);
}

TEST_F(NavigationTest, TheSceneShowsTheDeskAgainstTheBackground)
{
    const QImage image = view->GrabScene();
    ASSERT_FALSE(image.isNull());
    EXPECT_NE(image.pixel(200, 150), image.pixel(2, 2)) << "the desk's top in the middle, background in the corner";
}

// The 3D window as the main frame opens it: on screen, drawing into its own window.
TEST_F(NavigationTest, TheWindowOpensOnScreenShowsTheLayoutAndCloses)
{
    // The engine pointer set in SetUp must not be used after this, since the view it belongs to is
    // gone.
    view.reset();
    View3DWindow window(nullptr, nullptr);
    window.Toggle();
    ASSERT_TRUE(window.IsWindow());
    skViewFrame* frame = window.Frame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame, kWindowWaitMs));
    ASSERT_TRUE(frame->View()->IsEngineReady());
    EXPECT_EQ(frame->View()->Redraw(), kOk);
    const QImage image = frame->View()->GrabScene();
    ASSERT_FALSE(image.isNull());
    // The fitted view shows the wall and the desk: much of it is unlike the background in its corner.
    int drawn = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            drawn += image.pixel(x, y) != image.pixel(1, 1);
    // Every fourth pixel is sampled both ways, and more than a twentieth of the samples must
    // differ: for 800 x 600 that is over 1,500 of 30,000.
    EXPECT_GT(drawn, image.width() / 4 * (image.height() / 4) / 20);

    // The engine's window covers the view: a click on it is the view's.
    QWindow* surface = frame->View()->OnScreenWindow();
    ASSERT_NE(surface, nullptr);
    frame->View()->SetNavMode(skViewChild::NavZoomIn);
    CameraView before, after;
    frame->View()->Engine().EngineGetCamera(before);
    QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, frame->View()->rect().center());
    frame->View()->Engine().EngineGetCamera(after);
    EXPECT_LT(after.distance, before.distance) << "the click in the window did not zoom in";
    window.Toggle();
    EXPECT_FALSE(window.IsWindow());
}

} // namespace
