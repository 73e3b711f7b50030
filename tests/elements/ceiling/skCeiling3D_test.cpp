// The ceiling's two slabs on the recording engine: heights by method, the
// colour of each slab, the face colour read back by the picked slab, a line
// outline, and a slab that cannot be made.
#include "elements/ceiling/Shell3DFixture.h"

#include "elements/ceiling/skCeiling.h"

#include <gtest/gtest.h>

namespace {

using shelltest::outline;
using shelltest::Placed;
using shelltest::rectangle;

class Ceiling3DTest : public shelltest::Shell3DTest
{
protected:
    // Every ceiling here is 100 thick with colour 5 above and 6 below; the height of 2400 counts
    // only with the manual method.
    skCeiling ceiling(std::int32_t method, std::vector<skPoint> points = rectangle(0, 0, 4000, 2000))
    {
        return skCeiling(outline(points), {QStringLiteral("c"), method, 2400, 100, 5, 6});
    }
};

// The thickness is shared equally by two slabs: with an underside of 2400 and a thickness of 100,
// the lower runs from 2400 to 2450 and the upper from 2450 to 2500.
TEST_F(Ceiling3DTest, TwoHalfSlabsAboveTheUnderside)
{
    skCeiling manual = ceiling(skCeiling::HeightManual);
    ASSERT_EQ(manual.Set3DData(group, &list()), 1);
    EXPECT_EQ(kindsMade(), (std::vector<int>{7, 7}));
    const auto slabs = placed();
    // `Set3DData` stores the shape numbers in the ceiling, so they can be looked up only after it
    // has run.
    const Placed& upper = slabs.at(manual.m_upperSlab);
    const Placed& lower = slabs.at(manual.m_lowerSlab);
    EXPECT_DOUBLE_EQ(lower.Bottom(), 2400);
    EXPECT_DOUBLE_EQ(lower.Top(), 2450);
    EXPECT_DOUBLE_EQ(upper.Bottom(), 2450);
    EXPECT_DOUBLE_EQ(upper.Top(), 2500);
    EXPECT_DOUBLE_EQ(upper.cx, 2000);
    EXPECT_DOUBLE_EQ(upper.width, 4000);
    EXPECT_DOUBLE_EQ(upper.depth, 2000);
    EXPECT_EQ(materials.colors.at(manual.m_upperSlab), 5);
    EXPECT_EQ(materials.colors.at(manual.m_lowerSlab), 6);
    EXPECT_EQ(materials.extents.at(manual.m_lowerSlab), (std::pair<double, double>{4000, 2000}));
    EXPECT_EQ(manual.GetFaceColor(manual.m_lowerSlab), 6);
    EXPECT_TRUE(materials.log.contains(QStringLiteral("skCeiling::Set3DData")));

    // `placed()` reads the whole call record, so the first ceiling's calls are dropped before the
    // next one is built.
    engine.clearCalls();
    document.ceilingHeight = 2700;
    skCeiling automatic = ceiling(skCeiling::HeightAuto);
    ASSERT_EQ(automatic.Set3DData(group, &list()), 1);
    EXPECT_DOUBLE_EQ(placed().at(automatic.m_lowerSlab).Bottom(), 2700) << "follows the document's ceiling height";
}

TEST_F(Ceiling3DTest, LineOutlineStillGivesSlabs)
{
    // All three points lie on y = 0, so the box is 3000 wide and 0 deep. The slab keeps the depth
    // of 0; only the extent handed to the material is raised to 0.1.
    skCeiling line = ceiling(skCeiling::HeightManual, {{0, 0}, {3000, 0}, {1000, 0}});
    ASSERT_EQ(line.Set3DData(group, &list()), 1);
    const auto shapes = placed();
    EXPECT_EQ(shapes.at(line.m_lowerSlab).depth, 0);
    EXPECT_EQ(materials.extents.at(line.m_lowerSlab).second, 0.1) << "a side without extent textures as 0.1";
}

TEST_F(Ceiling3DTest, FailedSlabEndsWithZeroAndNoEngineBuildsNothing)
{
    // Fails the upper and the lower slab in turn. `made` counts on from ceiling to ceiling, so it
    // is set back for `failAt` to mean a slab of this one.
    for (int failAt : {0, 1}) {
        engine.made = 0;
        engine.failAt = failAt;
        skCeiling c = ceiling(skCeiling::HeightManual);
        EXPECT_EQ(c.Set3DData(group, &list()), 0) << failAt;
    }
    // `failAt` is still 1, but `made` has passed it, so the 0 below comes from the absent engine
    // and not from a failed shape.
    ElementEngine::SetCurrent(nullptr);
    skCeiling c = ceiling(skCeiling::HeightManual);
    EXPECT_EQ(c.Set3DData(group, &list()), 0);
}

} // namespace
