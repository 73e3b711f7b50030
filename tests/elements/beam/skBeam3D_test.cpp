// The beam's prism on the recording engine: under the lowest ceiling found
// through a vertex or the bounds (with that ceiling's colour when it follows),
// over the floor for the manual method, and the document's default without any.
#include "elements/ceiling/Shell3DFixture.h"

#include "elements/beam/skBeam.h"
#include "elements/ceiling/skCeiling.h"
#include "elements/floor/skFloor.h"

#include <gtest/gtest.h>

namespace {

using shelltest::outline;
using shelltest::Placed;
using shelltest::rectangle;

class Beam3DTest : public shelltest::Shell3DTest
{
protected:
    skBeam beam(std::int32_t method, std::vector<skPoint> points = rectangle(0, 0, 1000, 300))
    {
        return skBeam(outline(points), {QStringLiteral("b"), method, 2000, 300, 5, 5, 1});
    }
    skCeiling* addCeiling(std::vector<skPoint> points, double height, std::int32_t upper, std::int32_t lower)
    {
        auto c = std::make_unique<skCeiling>(outline(points),
                                             skCeiling::Values{QStringLiteral("c"), 1, height, 100, upper, lower});
        return add(std::move(c));
    }
    Placed body(skBeam& b)
    {
        engine.clearCalls();
        EXPECT_EQ(b.Set3DData(group, &list()), 1);
        return placed().begin()->second;
    }
    int colorOf() const { return materials.colors.rbegin()->second; }
};

TEST_F(Beam3DTest, AutomaticBeamHangsUnderTheLowestCeiling)
{
    skBeam b = beam(skBeam::HeightAuto);
    Placed p = body(b);
    EXPECT_DOUBLE_EQ(p.Bottom(), 2300) << "no ceiling: the default ceiling height";
    EXPECT_DOUBLE_EQ(p.Top(), 2600);
    EXPECT_EQ(colorOf(), 5);

    // The first vertex lies outside; the second in two overlapping ceilings: the lower one decides.
    addCeiling(rectangle(900, -100, 2000, 100), 2400, 7, 8);
    addCeiling(rectangle(900, -100, 2000, 100), 2500, 9, 10);
    p = body(b);
    EXPECT_DOUBLE_EQ(p.Bottom(), 2100);
    EXPECT_DOUBLE_EQ(p.Top(), 2400);
    EXPECT_EQ(colorOf(), 8) << "found through a vertex: the lower colour";

    b.m_followsCeiling = 0;
    body(b);
    EXPECT_EQ(colorOf(), 5) << "own colour when it does not follow";
}

TEST_F(Beam3DTest, CeilingFoundOnlyThroughTheBoundsGivesItsLowerColourToo)
{
    addCeiling(rectangle(400, -500, 600, 500), 2200, 7, 8); // crosses the beam, holds no vertex
    skBeam b = beam(skBeam::HeightAuto);
    const Placed p = body(b);
    EXPECT_DOUBLE_EQ(p.Top(), 2200);
    EXPECT_EQ(colorOf(), 8) << "the underside the beam hangs from, as when found through a vertex";
}

TEST_F(Beam3DTest, ManualBeamStandsOnTheFloorUnderIt)
{
    skBeam b = beam(skBeam::HeightManual);
    EXPECT_DOUBLE_EQ(body(b).Bottom(), 2000) << "no floor";
    auto floor = std::make_unique<skFloor>();
    floor->m_points = rectangle(-100, -100, 2000, 2000);
    skRect r;
    floor->CalcBounds(r, nullptr);
    floor->SetBounds(r);
    floor->m_height = 150;
    floor->m_layer = 2;
    add(std::move(floor));
    EXPECT_DOUBLE_EQ(body(b).Bottom(), 2150);
}

TEST_F(Beam3DTest, FailedShapeEndsWithZero)
{
    engine.failAt = 0;
    skBeam b = beam(skBeam::HeightAuto);
    EXPECT_EQ(b.Set3DData(group, &list()), 0);
}

} // namespace
