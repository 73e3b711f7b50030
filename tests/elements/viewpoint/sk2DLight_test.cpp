// The plan light symbol: its members for each kind of light, the spot light's
// cone, the turn of its direction handle, moves that take the light along,
// snapping without the innermost ring, and that it is never stored.
#include "elements/LineFixture.h"

#include "elements/polyline/skPolyline.h"
#include "elements/viewpoint/sk2DLight.h"
#include "elements/viewpoint/sk3DLight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using elementtest::expectPoint;

class PlanLightTest : public ::testing::Test, protected elementtest::LineFixture
{
protected:
    sk3DLight Light(std::int32_t kind, double x, double y)
    {
        sk3DLight light;
        light.Kind = kind;
        light.Position = {x, y, 2400.0};
        light.Elevation = 0.0;
        light.Azimuth = 0.0;
        light.SpotAngle = 60.0;
        return light;
    }
};

constexpr double kCos30 = 0.86602540378443865;

} // namespace

TEST_F(PlanLightTest, MembersOfEachKindAndTheSpotCone)
{
    sk3DLight point = Light(sk3DLight::Point, 0, 0);
    sk3DLight spot = Light(sk3DLight::Spot, 1000, 2000);
    sk3DLight parallel = Light(sk3DLight::Parallel, 7, 7);
    parallel.Azimuth = 90.0;
    EXPECT_EQ(sk2DLight(&point, 5).MemberCount(), 14);
    const sk2DLight cone(&spot, 5);
    ASSERT_EQ(cone.MemberCount(), 18);
    const sk2DLight sun(&parallel, 5, {3000.0, skPoint(500, 400)});
    EXPECT_EQ(sun.MemberCount(), 15);
    EXPECT_EQ(parallel.Position[0], 500) << "a parallel light stands over the middle of the plan";
    EXPECT_EQ(parallel.Position[1], 400);
    expectPoint(sun.MemberAt(0).m_points[2], 500, 3400);

    // The handle E1-E2, then E1-P, A-P (A on the chord) and E2-P: the cone opens toward -x.
    const std::vector<skPoint>& handle = cone.MemberAt(0).m_points;
    expectPoint(handle[0], 1000 - 2000 * kCos30, 2000 - 1000);
    expectPoint(handle[1], 1000 - 2000 * kCos30, 2000 + 1000);
    expectPoint(cone.MemberAt(2).m_points[0], 1000 - 2000 * kCos30, 2000);
    expectPoint(cone.MemberAt(2).m_points[1], 1000, 2000);
    // Nine spokes to the centre, then the rings from 250 mm in to 50 mm.
    expectPoint(cone.MemberAt(4).m_points[1], 1000, 2000);
    EXPECT_EQ(cone.MemberAt(13).GetPointCount(), 17);
    expectPoint(cone.MemberAt(13).m_points[0], 1250, 2000);
    expectPoint(cone.MemberAt(17).m_points[4], 1000, 2050);
    EXPECT_EQ(cone.GetKindId(), 24u);
    EXPECT_EQ(cone.GetKindMask(), 0u);
    EXPECT_THROW(cone.MemberAt(18), std::invalid_argument);
}

TEST_F(PlanLightTest, AQuarterTurnOfTheHandleTurnsTheLight)
{
    sk3DLight spot = Light(sk3DLight::Spot, 1000, 2000);
    spot.Azimuth = 170.0;
    sk2DLight symbol(&spot, 5);
    const skPoint tip = symbol.MemberAt(0).m_points[0];
    symbol.GrabPoint = tip;
    // The grab point turned by 90 degrees counter-clockwise about the light.
    const skPoint turned(1000 - (tip.y - 2000), 2000 + (tip.x - 1000));
    symbol.RotateDirectionTo(turned);
    EXPECT_NEAR(spot.Azimuth, -100.0, 1e-9);
    expectPoint(symbol.MemberAt(0).m_points[0], turned.x, turned.y);
    EXPECT_EQ(spot.Position[0], 1000) << "the turn leaves the position to the light dialog";
}

TEST_F(PlanLightTest, MovesTakeTheLightAlongOtherTransformsOnlyTheDrawing)
{
    sk3DLight point = Light(sk3DLight::Point, 1000, 2000);
    sk2DLight symbol(&point, 5);
    symbol.MoveBy(500, -300);
    EXPECT_EQ(point.Position, (std::array<double, 3>{1500, 1700, 2400}));
    expectPoint(symbol.MemberAt(0).m_points[1], 1500, 1700);
    symbol.RotateAt(std::numbers::pi / 2, skPoint(0, 0));
    symbol.MirrorAtX(100);
    symbol.ScaleAt(2.0, skPoint(0, 0));
    EXPECT_EQ(point.Position, (std::array<double, 3>{1500, 1700, 2400}));
    expectPoint(symbol.MemberAt(0).m_points[1], 2 * (200 + 1700), 2 * 1500);
    skRect bounds;
    symbol.GetBoundsRect(bounds);
    EXPECT_NEAR(bounds.x2 - bounds.x1, 1000.0, 1e-6) << "the bounds follow the drawing";
}

TEST_F(PlanLightTest, EdgeSnapsLeaveOutTheInnermostRingAndNothingIsStored)
{
    sk3DLight point = Light(sk3DLight::Point, 0, 0);
    sk2DLight symbol(&point, 5);
    SnapList& list = elementtest::scratchSnapList();
    // A point of the 50 mm ring, 19 mm from the nearest spoke.
    const double a = 22.5 * std::numbers::pi / 180.0;
    const skRect near(50 * std::cos(a) - 5, 50 * std::sin(a) - 5, 50 * std::cos(a) + 5, 50 * std::sin(a) + 5);
    EXPECT_EQ(symbol.CollectSnapEdges(list, near), 0);
    EXPECT_EQ(symbol.CollectSnapPoints(list, near), 1);
    EXPECT_EQ(symbol.CollectSnapEdges(list, skRect(245, -5, 255, 5)), 1) << "the outer ring is offered";

    EXPECT_FALSE(symbol.HasImageForm());
    EXPECT_TRUE(symbol.ConvertForOldFormat(1).empty());
    // A copy shares the light and starts without a grab point.
    symbol.GrabPoint = skPoint(1, 1);
    std::unique_ptr<skPrimitive> copy(symbol.Clone());
    auto& twin = dynamic_cast<sk2DLight&>(*copy);
    EXPECT_EQ(twin.GetLight(), &point);
    expectPoint(twin.GetGrabPoint(), 0, 0);
    EXPECT_EQ(twin.MemberCount(), 14);
    // A symbol without its light does nothing when moved or turned.
    sk2DLight orphan;
    orphan.MoveBy(10, 10);
    orphan.RotateDirectionTo(skPoint(1, 1));
    EXPECT_EQ(orphan.MemberCount(), 0);
}
