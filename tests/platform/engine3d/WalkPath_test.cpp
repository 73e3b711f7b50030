// Walk paths and the look-around turn, on the recording engine: keys laid out the way a
// walk play lays out a track, the camera found along them, and the errors callers test for.
#include "platform/engine3d/RecordingEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace platform::engine3d;

namespace {

CameraView camera(Vec3f eye, Vec3f direction, float viewAngle = 60)
{
    CameraView v;
    v.eye = eye;
    v.direction = direction;
    v.viewAngle = viewAngle;
    v.distance = 6000;
    return v;
}

void expectNear(const Vec3f& actual, const Vec3f& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

double degreesBetween(const Vec3f& a, const Vec3f& b)
{
    const double cosine = a.x * b.x + a.y * b.y + a.z * b.z;
    return std::acos(std::clamp(cosine, -1.0, 1.0)) * 180 / std::numbers::pi;
}

// Appends a key (1700) and fills it (1724).
void addKey(IEngine3D& e, Handle path, const CameraView& view, double span)
{
    const int key = e.EngineNewView(path);
    ASSERT_GE(key, 0);
    ASSERT_EQ(e.EngineSetPathKey(path, key, view, span), kOk);
}

}  // namespace

// Two view points 10 m apart: the view keeps the first heading for 7 m and turns to the
// second along the last 3 m, while the eye walks at one pace throughout.
TEST(EngineWalkPath, TheCameraWalksTheKeysAndTurnsOnlyAlongTheLastStretch)
{
    RecordingEngine e;
    ASSERT_EQ(e.EngineResetPaths(), kOk);
    const Handle path = e.EngineNewPath();
    ASSERT_GT(path, 1);  // never one of the camera lists 0 and 1
    const CameraView p = camera({0, 0, 1500}, {0, 1, 0}, 60);
    const CameraView q = camera({10000, 0, 1500}, {1, 0, 0}, 40);
    CameraView turnPoint = p;
    turnPoint.eye = {7000, 0, 1500};
    for (auto [view, span] : {std::pair{p, 0.0}, {p, 7000.0}, {turnPoint, 3000.0}, {q, 0.0}, {q, 0.0}})
        addKey(e, path, view, span);

    struct Case {
        double time;
        Vec3f eye;
        Vec3f direction;
        float viewAngle;
    };
    const float half = std::sqrt(0.5f);
    const Case cases[] = {
        {-100, {0, 0, 1500}, {0, 1, 0}, 60},
        {0, {0, 0, 1500}, {0, 1, 0}, 60},
        {3500, {3500, 0, 1500}, {0, 1, 0}, 60},
        {8500, {8500, 0, 1500}, {half, half, 0}, 50},
        {10000, {10000, 0, 1500}, {1, 0, 0}, 40},
        {99999, {10000, 0, 1500}, {1, 0, 0}, 40},
    };
    for (const Case& c : cases) {
        CameraView at;
        ASSERT_EQ(e.EngineGetPathCamera(path, c.time, at), kOk) << c.time;
        expectNear(at.eye, c.eye);
        expectNear(at.direction, c.direction);
        EXPECT_NEAR(at.viewAngle, c.viewAngle, 1e-3) << c.time;
    }

    // A quarter of the way along the turn the eye has gone a quarter of the stretch but the
    // view has turned less, easing into the turn (0.25 eased is 0.15625 of 90 degrees).
    CameraView quarter;
    ASSERT_EQ(e.EngineGetPathCamera(path, 7750, quarter), kOk);
    expectNear(quarter.eye, {7750, 0, 1500});
    EXPECT_NEAR(degreesBetween(quarter.direction, {0, 1, 0}), 14.0625, 1e-2);
}

TEST(EngineWalkPath, TurningRightRoundGoesAboutTheVertical)
{
    RecordingEngine e;
    const Handle path = e.EngineNewPath();
    addKey(e, path, camera({0, 0, 1500}, {1, 0, 0}), 100);
    addKey(e, path, camera({0, 0, 1500}, {-1, 0, 0}), 0);
    CameraView half;
    ASSERT_EQ(e.EngineGetPathCamera(path, 50, half), kOk);
    EXPECT_NEAR(half.direction.z, 0, 1e-5);
    EXPECT_NEAR(std::abs(half.direction.y), 1, 1e-5);
}

TEST(EngineWalkPath, KeysAreReadAndNamedThroughTheViewCallsAndKeepTheirIndexes)
{
    RecordingEngine e;
    const Handle path = e.EngineNewPath();
    e.EngineSetCamera(camera({1, 2, 3}, {0, 0, -2}));
    const int first = e.EngineNewView(path);
    const int second = e.EngineNewView(path);
    const int third = e.EngineNewView(path);
    ASSERT_EQ((std::vector{first, second, third}), (std::vector{0, 1, 2}));

    // A new key holds the live camera; a name written with 1706 reads back with 1704.
    CameraView key;
    ASSERT_EQ(e.EngineGetView(path, first, key), kOk);
    expectNear(key.eye, {1, 2, 3});
    expectNear(key.direction, {0, 0, -1});
    key.name = "ウォークスルー";
    ASSERT_EQ(e.EngineSetView(path, first, key), kOk);
    CameraView named;
    ASSERT_EQ(e.EngineGetView(path, first, named), kOk);
    EXPECT_EQ(named.name, key.name);

    // Deleting an inner key leaves the others where they are.
    ASSERT_EQ(e.EngineDeleteView(path, second), kOk);
    EXPECT_EQ(e.EngineGetView(path, second, key), kNotFound);
    EXPECT_EQ(e.EngineGetView(path, third, key), kOk);
    EXPECT_EQ(e.EngineNewView(path), 3);
    // Stored views (list 1) are a list of their own.
    std::string name;
    EXPECT_EQ(e.EngineFirstView(1, name), kNotFound);
}

TEST(EngineWalkPath, BadHandlesKeysAndValuesAreRefused)
{
    RecordingEngine e;
    const Handle path = e.EngineNewPath();
    const Handle empty = e.EngineNewPath();
    addKey(e, path, camera({0, 0, 0}, {1, 0, 0}), 10);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    CameraView v = camera({0, 0, 0}, {1, 0, 0});

    struct Case {
        const char* what;
        int result;
        int expected;
    };
    const Case cases[] = {
        {"key of an unknown path", e.EngineNewView(9999), kNotFound},
        {"fill a key that does not exist", e.EngineSetPathKey(path, 5, v, 1), kNotFound},
        {"fill a key of an unknown path", e.EngineSetPathKey(9999, 0, v, 1), kNotFound},
        {"negative span", e.EngineSetPathKey(path, 0, v, -1), kBadArgument},
        {"span not a number", e.EngineSetPathKey(path, 0, v, nan), kBadArgument},
        {"camera on an unknown path", e.EngineGetPathCamera(9999, 0, v), kNotFound},
        {"camera on a path without keys", e.EngineGetPathCamera(empty, 0, v), kNotFound},
        {"position not a number", e.EngineGetPathCamera(path, nan, v), kBadArgument},
        {"delete a key twice", (e.EngineDeleteView(path, 0), e.EngineDeleteView(path, 0)), kNotFound},
        {"delete an unknown path", e.EngineDeletePath(9999), kNotFound},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;

    // Deleted paths and a reset (1713) leave no path behind, and handles are not reused.
    EXPECT_EQ(e.EngineDeletePath(empty), kOk);
    EXPECT_EQ(e.EngineDeletePath(empty), kNotFound);
    const Handle later = e.EngineNewPath();
    EXPECT_GT(later, empty);
    ASSERT_EQ(e.EngineResetPaths(), kOk);
    EXPECT_EQ(e.EngineNewView(later), kNotFound);
    EXPECT_EQ(e.EngineDeletePath(path), kNotFound);
}

TEST(EngineLookAround, TheCameraTurnsOnTheSpotKeepingItsTilt)
{
    RecordingEngine e;
    const float tilt = -0.5f;
    e.EngineSetCamera(camera({100, 200, 1500}, {1, 0, tilt}));
    ASSERT_EQ(e.EngineLookAround(90), kOk);
    CameraView v;
    e.EngineGetCamera(v);
    expectNear(v.eye, {100, 200, 1500});
    const float len = std::sqrt(1 + tilt * tilt);
    expectNear(v.direction, {0, 1 / len, tilt / len});

    // A whole turn in steps comes back where it started.
    for (int i = 0; i < 3; ++i)
        e.EngineLookAround(90);
    e.EngineGetCamera(v);
    expectNear(v.direction, {1 / len, 0, tilt / len});
    EXPECT_EQ(e.EngineLookAround(std::numeric_limits<float>::infinity()), kBadArgument);
}
