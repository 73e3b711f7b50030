// The pillar's prism and bands on the recording engine: heights by method,
// bands 2 mm proud of each face and stacked as finishing runs, absent bands
// without shapes, colours by shape, and a shape that cannot be made.
#include "elements/ceiling/Shell3DFixture.h"

#include "elements/pillar/skPillar.h"

#include <gtest/gtest.h>

namespace {

using shelltest::outline;
using shelltest::Placed;
using shelltest::rectangle;

// Has pillars build their solids on a recording engine through Set3DData and compares where each
// shape ended up. The object ids land in m_shapes: slot 0 is the body, and slot i + 1 belongs to
// band i. The same ids then lead to the recorded colours and to GetFaceColor.
class Pillar3DTest : public shelltest::Shell3DTest
{
protected:
    skPillar pillar(std::int32_t method)
    {
        skPillar p(outline(rectangle(0, 0, 600, 400)), {method, 500, 2000, 7});
        // The second band has height 0, which makes it absent: it gets no shape and takes up no
        // room in the stack.
        p.m_bands = {{{100, 11}, {0, 12}, {900, 13}, {30, 14}}};
        return p;
    }
};

TEST_F(Pillar3DTest, BodyAndBandsStandWhereTheirHeightsSay)
{
    skPillar p = pillar(skPillar::HeightManual);
    ASSERT_EQ(p.Set3DData(group, &list()), 1);
    // The body and three of the four bands make four shapes.
    EXPECT_EQ(kindsMade(), (std::vector<int>{7, 7, 7, 7})) << "no shape for the absent crown moulding";
    EXPECT_EQ(p.m_shapes[2], skPrimitive::kNo3DObject);
    const auto shapes = placed();
    const Placed& body = shapes.at(p.m_shapes[0]);
    EXPECT_DOUBLE_EQ(body.Bottom(), 500);
    EXPECT_DOUBLE_EQ(body.Top(), 2000);
    EXPECT_DOUBLE_EQ(body.width, 600);
    const Placed& skirting = shapes.at(p.m_shapes[1]);
    // The skirting fills 500 to 600 nominally but is placed from 501.5 to 600.5. The next band
    // still starts at 600.
    EXPECT_DOUBLE_EQ(skirting.Bottom(), 501.5);
    EXPECT_DOUBLE_EQ(skirting.Top(), 600.5);
    // 600 plus 2 on either side gives 604, and the depth grows from 400 to 404 in the same way.
    EXPECT_DOUBLE_EQ(skirting.width, 604) << "2 mm proud of each face";
    EXPECT_DOUBLE_EQ(skirting.depth, 404);
    const Placed& wainscot = shapes.at(p.m_shapes[3]);
    EXPECT_DOUBLE_EQ(wainscot.Bottom(), 600);
    // Bands stack on the nominal heights: 600 + 900 = 1500, then 1500 + 30 = 1530 for the cap
    // rail.
    EXPECT_DOUBLE_EQ(wainscot.Top(), 1500);
    const Placed& capRail = shapes.at(p.m_shapes[4]);
    EXPECT_DOUBLE_EQ(capRail.Bottom(), 1500);
    EXPECT_DOUBLE_EQ(capRail.Top(), 1530);
    EXPECT_EQ(materials.colors.at(p.m_shapes[0]), 7);
    EXPECT_EQ(materials.colors.at(p.m_shapes[3]), 13);
    EXPECT_EQ(materials.mappings.at(p.m_shapes[3]), 3);
    EXPECT_EQ(p.GetFaceColor(p.m_shapes[4]), 14);
}

TEST_F(Pillar3DTest, AutomaticPillarRunsFromZeroToTheCeilingHeight)
{
    skPillar p = pillar(skPillar::HeightAuto);
    p.m_bands = {};
    ASSERT_EQ(p.Set3DData(group, &list()), 1);
    const auto shapes = placed();
    const Placed& body = shapes.at(p.m_shapes[0]);
    // The helper's 500 and 2000 are still stored in the pillar, but the automatic method ignores
    // them.
    EXPECT_DOUBLE_EQ(body.Bottom(), 0);
    EXPECT_DOUBLE_EQ(body.Top(), 2600);
}

TEST_F(Pillar3DTest, FailedShapeEndsWithZero)
{
    engine.failAt = 2;
    skPillar p = pillar(skPillar::HeightManual);
    // One shape that cannot be made is enough for the whole call to report 0.
    EXPECT_EQ(p.Set3DData(group, &list()), 0);
}

} // namespace
