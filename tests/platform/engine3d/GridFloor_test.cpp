// The grid floor's lines and the engine's grid settings, and the clipping planes the view draws
// with, which wrap the scene and the grid.
#include "platform/engine3d/GridFloor.h"
#include "platform/engine3d/RecordingEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform::engine3d;

namespace {

Bounds box(Vec3f low, Vec3f high)
{
    Bounds b;
    b.add(low);
    b.add(high);
    return b;
}

}  // namespace

TEST(GridFloor, LinesLieOnMultiplesOfTheIntervalAcrossTheBase)
{
    const Bounds scene = box({4000, 2000, 0}, {8000, 6000, 2500});
    GridFloor grid;
    EXPECT_TRUE(grid.lines(scene).empty()) << "not shown";
    grid.shown = true;
    grid.interval = 1000;
    grid.size = 5000;

    // Centred under the scene's middle (6000, 4000): 3500 to 8500 across, 1500 to 6500 along.
    std::vector<Vec3f> ends = grid.lines(scene);
    ASSERT_EQ(ends.size(), 2u * (5 + 5));
    EXPECT_EQ(ends[0], (Vec3f{4000, 1500, 0}));
    EXPECT_EQ(ends[1], (Vec3f{4000, 6500, 0}));
    EXPECT_EQ(ends[10], (Vec3f{3500, 2000, 0}));
    EXPECT_EQ(ends[11], (Vec3f{8500, 2000, 0}));

    // On the origin, whatever the scene: -2500 to 2500.
    grid.baseMode = GridFloor::AtOrigin;
    ends = grid.lines(scene);
    ASSERT_EQ(ends.size(), 2u * (5 + 5));
    EXPECT_EQ(ends[0], (Vec3f{-2000, -2500, 0}));
    EXPECT_EQ(ends[8], (Vec3f{2000, -2500, 0}));
    const Bounds area = grid.area(scene);
    EXPECT_EQ(area.min, (Vec3f{-2500, -2500, 0}));
    EXPECT_EQ(area.max, (Vec3f{2500, 2500, 0}));

    // A grid too dense for the view draws every n-th line: a kilometre at 1 mm.
    grid.size = 1e6f;
    grid.interval = 1;
    ends = grid.lines(scene);
    EXPECT_LE(ends.size(), 4u * (GridFloor::kMostLines + 1));
    EXPECT_GE(ends.size(), 4u * GridFloor::kMostLines);
}

TEST(GridFloor, TheEngineKeepsSoundValuesAndRefusesOthers)
{
    RecordingEngine e;
    EXPECT_EQ(e.EngineGetGridInterval(), 1000.0);
    EXPECT_EQ(e.EngineGetBaseSize(), 20000.0);
    EXPECT_EQ(e.EngineGetBaseMode(), GridFloor::UnderScene);
    EXPECT_EQ(e.EngineSetGridInterval(250), kOk);
    EXPECT_EQ(e.EngineSetBaseSize(12000), kOk);
    EXPECT_EQ(e.EngineSetBaseMode(GridFloor::AtOrigin), kOk);
    for (const double bad : {0.0, -5.0, std::nan(""), std::numeric_limits<double>::infinity(), 1e12}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(e.EngineSetGridInterval(bad), kBadArgument);
        EXPECT_EQ(e.EngineSetBaseSize(bad), kBadArgument);
    }
    EXPECT_EQ(e.EngineSetBaseMode(2), kBadArgument);
    EXPECT_EQ(e.EngineSetBaseMode(-1), kBadArgument);
    EXPECT_EQ(e.EngineGetGridInterval(), 250.0);
    EXPECT_EQ(e.EngineGetBaseSize(), 12000.0);
    EXPECT_EQ(e.EngineGetBaseMode(), GridFloor::AtOrigin);
}

TEST(GridFloor, TheClippingPlanesWrapTheSceneAndTheShownGrid)
{
    RecordingEngine e;
    const Handle g = e.EngineCreateChildGroup(kTop);
    e.EnginePlaceShape(g, e.EngineCreateShape(g, IEngine3D::Box), {0, 0, 500}, {0, 0, 0}, {1000, 1000, 1000});
    e.EngineSetOrbit({30, -90, {0, 0, 500}, 30, 0, 5000, ""});
    double nearPlane = 0, farPlane = 0;
    ASSERT_EQ(e.EngineGetClipPlanes(nearPlane, farPlane), kOk);
    EXPECT_GT(nearPlane, 0);
    EXPECT_LT(nearPlane, 5000 - 866) << "the box's nearest corner is in front of the near plane";
    EXPECT_GT(farPlane, 5000 + 866);
    EXPECT_LT(farPlane, 100000);

    // A grid a hundred metres wide reaches further than the box; hidden, it does not count.
    e.EngineSetBaseSize(100000);
    double hiddenFar = 0;
    e.EngineGetClipPlanes(nearPlane, hiddenFar);
    EXPECT_EQ(hiddenFar, farPlane);
    e.EngineSetDrawFlags(GridFloor::kShownFlag);
    double gridFar = 0;
    e.EngineGetClipPlanes(nearPlane, gridFar);
    EXPECT_GT(gridFar, 5000 + 50000);
}
