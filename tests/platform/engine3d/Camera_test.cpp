// The camera in its two forms, projections, fitting and window points.
#include "platform/engine3d/RecordingEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace platform::engine3d;

namespace {

void expectNear(const Vec3f& a, const Vec3f& b, float tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

TEST(EngineCamera, OrbitAndEyeFormsDescribeTheSameCamera)
{
    struct Case {
        OrbitView orbit;
    };
    const Case cases[] = {
        {{45, -45, {8000, 8000, 0}, 30, 0, 40000, "default"}},
        {{0, 90, {0, 0, 1200}, 60, 0, 1000, ""}},
        {{-30, 170, {-500, 200, 0}, 45, 10, 2500, ""}},
        {{89, 0, {0, 0, 0}, 30, 0, 100, ""}},
    };
    for (const Case& c : cases) {
        RecordingEngine e;
        ASSERT_EQ(e.EngineSetOrbit(c.orbit), kOk);
        CameraView view;
        ASSERT_EQ(e.EngineGetCamera(view), kOk);
        // Eye and target lie `distance` apart along the view direction.
        const Vec3f t = c.orbit.target;
        expectNear({view.eye.x + view.direction.x * view.distance, view.eye.y + view.direction.y * view.distance,
                    view.eye.z + view.direction.z * view.distance},
                   t, 0.05f);
        EXPECT_NEAR(view.viewAngle, c.orbit.viewAngle, 1e-4);
        EXPECT_EQ(view.name, c.orbit.name);

        // Written back in the eye form and read in the orbit form, nothing has moved.
        RecordingEngine other;
        ASSERT_EQ(other.EngineSetCamera(view), kOk);
        OrbitView back;
        ASSERT_EQ(other.EngineGetOrbit(back), kOk);
        EXPECT_NEAR(back.elevation, c.orbit.elevation, 1e-2);
        EXPECT_NEAR(back.azimuth, c.orbit.azimuth, 1e-2);
        expectNear(back.target, t, 0.05f);
        EXPECT_NEAR(back.distance, c.orbit.distance, 1e-2);
        EXPECT_NEAR(back.twist, c.orbit.twist, 1e-4);
    }
}

TEST(EngineCamera, ElevationLooksDownAtTheTargetFromAbove)
{
    RecordingEngine e;
    ASSERT_EQ(e.EngineSetOrbit({45, -45, {8000, 8000, 0}, 30, 0, 40000, ""}), kOk);
    CameraView view;
    e.EngineGetCamera(view);
    EXPECT_NEAR(view.eye.z, 40000 * std::sin(M_PI / 4), 0.5);
    EXPECT_LT(view.direction.z, 0);
    EXPECT_GT(view.eye.x, 8000);  // azimuth -45: the eye stands toward +x, -y
    EXPECT_LT(view.eye.y, 8000);
}

TEST(EngineCamera, StraightDownKeepsItsAzimuth)
{
    RecordingEngine e;
    ASSERT_EQ(e.EngineSetOrbit({90, -90, {0, 0, 0}, 30, 0, 500, ""}), kOk);
    OrbitView back;
    e.EngineGetOrbit(back);
    EXPECT_NEAR(back.elevation, 90, 1e-3);
    EXPECT_NEAR(back.azimuth, -90, 1e-3);
}

TEST(EngineCamera, ParallelProjectionAndFit)
{
    RecordingEngine e;
    EXPECT_FALSE(e.EngineIsParallel());
    ASSERT_EQ(e.EngineSetProjection(true), kOk);
    EXPECT_TRUE(e.EngineIsParallel());
    ASSERT_EQ(e.EngineSetParallelSize(400, 300), kOk);
    float w = 0, h = 0;
    e.EngineGetParallelSize(w, h);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 300);
    EXPECT_EQ(e.EngineSetParallelSize(-1, 300), kBadArgument);

    EXPECT_EQ(e.EngineFitView(0, 0, 1), kNoGroup);  // nothing to frame
    const Handle g = e.EngineCreateChildGroup(kTop);
    const int s = e.EngineCreateShape(g, IEngine3D::Box);
    e.EnginePlaceShape(g, s, {0, 0, 0}, {0, 0, 0}, {300, 400, 0});
    e.EngineSetOrbit({90, -90, {0, 0, 0}, 30, 0, 5000, ""});  // from above, y up the view
    ASSERT_EQ(e.EngineFitView(0, 0, 0.5f), kOk);
    e.EngineGetParallelSize(w, h);
    EXPECT_NEAR(h, 400 / 0.5f, 1e-2);  // the box, 400 deep, fills half the square view
    OrbitView o;
    e.EngineGetOrbit(o);
    expectNear(o.target, {0, 0, 0}, 1e-2f);
}

TEST(EngineCamera, FitFramesTheSceneAsItsModeAndFactorSay)
{
    // A scene whose enclosing sphere has radius 250 about (1000, 0, 500).
    constexpr float kRadius = 250;
    const Vec3f centre{1000, 0, 500};
    struct Case {
        bool parallel;
        int width, height;
        int mode;
        float angle, factor;
        float share;  // of the view that the cube as the view sees it fills, across or up
        float viewAngle;
    };
    const Case cases[] = {
        {false, 200, 100, 1, 0, 0.55f, std::sqrt(0.55f), 30},  // the 3D window after building the scene: by area
        {false, 200, 100, 0, 0, 0.8f, 0.8f, 30},    // the wizard's fit
        {true, 200, 100, 0, 0, 0.8f, 0.8f, 30},     // the same in a parallel view
        {true, 200, 100, 1, 0, 2.6f, 1 / 2.6f, 30}, // the arrange page's front view: room around
        {false, 100, 63, 1, 40, 1.0f, 1.0f, 40},    // the part picture, at its own view angle
        {true, 100, 63, 1, 40, 1.0f, 1.0f, 40},
        {false, 100, 200, 0, 0, 1.0f, 1.0f, 30},    // a tall view: the width is the narrower
        {true, 100, 200, 0, 0, 1.0f, 1.0f, 30},
    };
    for (const Case& c : cases) {
        RecordingEngine e;
        ASSERT_EQ(e.EngineBindOffscreen(c.width, c.height), kOk);
        ASSERT_EQ(e.EngineSetViewport(c.width, c.height), kOk);
        const Handle g = e.EngineCreateChildGroup(kTop);
        const int s = e.EngineCreateShape(g, IEngine3D::Box);
        e.EnginePlaceShape(g, s, centre, {0, 0, 0}, {2 * kRadius / std::sqrt(3.0f), 2 * kRadius / std::sqrt(3.0f),
                                                      2 * kRadius / std::sqrt(3.0f)});
        e.EngineSetProjection(c.parallel);
        // A parallel view looks along an axis, where the cube shows as a square of its side.
        e.EngineSetOrbit({c.parallel ? 0.0f : 30.0f, c.parallel ? 0.0f : 60.0f, {0, 0, 0}, 30, 0, 5000, ""});
        CameraView before;
        e.EngineGetCamera(before);
        ASSERT_EQ(e.EngineFitView(c.mode, c.angle, c.factor), kOk);

        CameraView after;
        e.EngineGetCamera(after);
        expectNear(after.direction, before.direction, 1e-5f);
        OrbitView o;
        e.EngineGetOrbit(o);
        expectNear(o.target, centre, 0.5f);
        EXPECT_NEAR(after.viewAngle, c.viewAngle, 1e-4f);
        const float aspect = float(c.width) / float(c.height);
        const float narrower = std::min(aspect, 1.0f);
        if (c.parallel) {
            float w = 0, h = 0;
            e.EngineGetParallelSize(w, h);
            EXPECT_NEAR(2 * kRadius / std::sqrt(3.0f) / (h * narrower), c.share, 1e-3f) << c.mode << " " << c.factor;
        } else {
            // The corner seen farthest out, across or up, is seen under the share of the view's
            // half-angle (as tangents).
            const float tanUp = std::tan(after.viewAngle * float(M_PI) / 360), tanAcross = tanUp * aspect;
            const Vec3f d = after.direction;
            const float side = 2 * kRadius / std::sqrt(3.0f) / 2;
            // World z on the view plane is up; across is the view direction crossed with it.
            const float dz = d.z, upLength = std::sqrt(1 - dz * dz);
            const float ux = -d.x * dz / upLength, uy = -d.y * dz / upLength, uz = (1 - dz * dz) / upLength;
            const float ax = d.y * uz - d.z * uy, ay = d.z * ux - d.x * uz, az = d.x * uy - d.y * ux;
            float reach = 0;
            for (int corner = 0; corner < 8; ++corner) {
                const float qx = corner & 1 ? side : -side, qy = corner & 2 ? side : -side, qz = corner & 4 ? side : -side;
                const float depth = after.distance + qx * d.x + qy * d.y + qz * d.z;
                reach = std::max({reach, std::abs(qx * ax + qy * ay + qz * az) / depth / tanAcross,
                                  std::abs(qx * ux + qy * uy + qz * uz) / depth / tanUp});
            }
            EXPECT_NEAR(reach, c.share, 1e-3f) << c.mode << " " << c.factor;
            EXPECT_GT(after.distance, side * std::sqrt(3.0f)) << "the eye stands outside the box";
        }
    }
}

TEST(EngineCamera, FitRefusesWhatItCannotFrame)
{
    RecordingEngine e;
    EXPECT_EQ(e.EngineFitView(0, 0, 0.8f), kNoGroup);  // an empty scene
    const Handle g = e.EngineCreateChildGroup(kTop);
    e.EnginePlaceShape(g, e.EngineCreateShape(g, IEngine3D::Box), {0, 0, 0}, {0, 0, 0}, {100, 100, 100});
    CameraView before;
    e.EngineGetCamera(before);
    const struct {
        int mode;
        float angle, factor;
    } bad[] = {{2, 0, 1}, {-1, 0, 1}, {0, -5, 1}, {0, 180, 1}, {0, NAN, 1}, {1, 0, 0}, {1, 0, -1}, {0, 0, NAN},
               {0, 0, INFINITY}};
    for (const auto& b : bad)
        EXPECT_EQ(e.EngineFitView(b.mode, b.angle, b.factor), kBadArgument) << b.mode << " " << b.angle << " " << b.factor;
    CameraView after;
    e.EngineGetCamera(after);
    expectNear(after.eye, before.eye, 0);
    EXPECT_EQ(after.viewAngle, before.viewAngle);
}

TEST(EngineCamera, TheWindowCentreMapsToTheOrbitCentre)
{
    RecordingEngine e;
    ASSERT_EQ(e.EngineBindOffscreen(200, 100), kOk);
    ASSERT_EQ(e.EngineSetOrbit({30, 10, {100, 200, 300}, 40, 0, 5000, ""}), kOk);
    Vec3f p;
    ASSERT_EQ(e.EngineWindowToWorld(100, 50, p), kOk);
    expectNear(p, {100, 200, 300}, 0.5f);
    // A point right of centre lies right of the target as the camera sees it.
    Vec3f right;
    e.EngineWindowToWorld(150, 50, right);
    CameraView v;
    e.EngineGetCamera(v);
    const float side = (right.x - p.x) * v.direction.y - (right.y - p.y) * v.direction.x;
    EXPECT_GT(side, 0);
}

TEST(EngineCamera, NavigationStartsFromThePressCameraEveryStep)
{
    RecordingEngine e;
    e.EngineBindOffscreen(200, 200);
    CameraView pressed;
    e.EngineGetCamera(pressed);
    for (int kind = 0; kind <= 6; ++kind) {
        ASSERT_EQ(e.EngineNavigate(kind, pressed, 30, 20), kOk);
        CameraView once;
        e.EngineGetCamera(once);
        for (int step = 1; step <= 10; ++step)
            e.EngineNavigate(kind, pressed, 3.0f * step, 2.0f * step);
        CameraView many;
        e.EngineGetCamera(many);
        expectNear(many.eye, once.eye, 1e-2f);
        expectNear(many.direction, once.direction, 1e-5f);
        EXPECT_NEAR(many.viewAngle, once.viewAngle, 1e-4);
    }
    EXPECT_EQ(e.EngineNavigate(7, pressed, 1, 1), kBadArgument);
}
