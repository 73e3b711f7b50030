// Placement changes of a part: the transform, turns with their angle range,
// mirrors, scales along the part's own axes, the corner-handle turn with its
// angle snap, anchors, and the automatic bottom height by placement kind.
#include "PartFixture.h"

#include "core/SupportIndex.h"
#include "parts/part/PartModelSurface.h"
#include "parts/part/PartServices.h"
#include "platform/m3d/M3dBuilder.h"
#include "elements/floor/skFloor.h"
#include "platform/gdi/RecordingDC.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace {

using parttest::PartTest;

constexpr double kPi = std::numbers::pi;

class PartGeometryTest : public PartTest
{
protected:
    // A floor over a square with a level and two names, in the list.
    skFloor* AddFloor(const skRect& r, double level, const QString& name1 = {}, const QString& name2 = {})
    {
        const skPolygon outline({skPoint(r.x1, r.y1), skPoint(r.x2, r.y1), skPoint(r.x2, r.y2), skPoint(r.x1, r.y2)},
                                1, 0, 0, 0);
        skFloor::Values values;
        values.name1 = name1;
        values.name2 = name2;
        values.height = level;
        auto* floor = new skFloor(outline, values);
        floor->m_layer = 2;
        skRect bounds;
        floor->CalcBounds(bounds, nullptr);
        floor->SetBounds(bounds);
        list.AddTail(floor);
        return floor;
    }
};

TEST_F(PartGeometryTest, TransformIsExactAtQuarterTurns)
{
    auto part = Place(100, 200, 90.0);
    part->m_widthScale = 2;
    part->m_depthScale = 3;
    part->UpdateTransform();
    const skMatrix2D& t = part->m_transform;
    EXPECT_EQ(t.m0, 0.0);
    EXPECT_EQ(t.m1, 2.0);
    EXPECT_EQ(t.m2, -3.0);
    EXPECT_EQ(t.m3, 0.0);
    EXPECT_EQ(t.tx, 100.0);
    EXPECT_EQ(t.ty, 200.0);
    for (const double angle : {-90.0, 180.0}) {
        part->m_angle = angle;
        part->UpdateTransform();
        EXPECT_EQ(part->m_transform.m2 * part->m_transform.m1 == 0.0 || part->m_transform.m0 == 0.0, true);
        EXPECT_EQ(std::fabs(part->m_transform.m0) + std::fabs(part->m_transform.m1), 2.0);
    }
    part->m_angle = 30;
    part->UpdateTransform();
    EXPECT_DOUBLE_EQ(part->m_transform.m0, 2 * std::cos(kPi / 6));
}

TEST_F(PartGeometryTest, TurnsKeepTheAngleWithinAHalfTurn)
{
    auto part = Place(1000, 0, 170.0);
    part->Rotate(20 * kPi / 180);
    EXPECT_NEAR(part->m_angle, -170.0, 1e-9);
    EXPECT_NEAR(part->m_position.x, 1000 * std::cos(20 * kPi / 180), 1e-9);

    auto reflected = Place(10, 20, 180.0);
    reflected->ReflectOrigin();
    EXPECT_EQ(reflected->m_angle, 0.0);
    EXPECT_EQ(reflected->m_position.x, -10.0);

    auto byCosine = Place(0, 0);
    byCosine->RotateCosSin(0.0, -2.0); // clamped: a quarter turn clockwise
    EXPECT_DOUBLE_EQ(byCosine->m_angle, -90.0);
}

TEST_F(PartGeometryTest, MirroringTwiceGivesThePartBack)
{
    auto part = Place(300, 400, 30.0);
    part->m_reverse = 0;
    part->MirrorLineXY(0, 0, 1000, 500);
    EXPECT_EQ(part->m_reverse, 1);
    part->MirrorLineXY(0, 0, 1000, 500);
    EXPECT_EQ(part->m_reverse, 0);
    EXPECT_NEAR(part->m_position.x, 300, 1e-9);
    EXPECT_NEAR(part->m_position.y, 400, 1e-9);
    EXPECT_NEAR(part->m_angle, 30, 1e-9);

    // After a mirror the old bottom-right corner is the origin: the box covers the same ground.
    auto flipped = Place(0, 0);
    const skRect before = flipped->m_bounds;
    flipped->MirrorAtX(600);
    EXPECT_NEAR(flipped->m_bounds.x1, before.x1, 1e-9);
    EXPECT_NEAR(flipped->m_bounds.x2, before.x2, 1e-9);
    EXPECT_NEAR(flipped->m_bounds.y2, before.y2, 1e-9);

    auto untouched = Place(5, 5);
    untouched->MirrorLineABC(0, 0, 7);
    EXPECT_EQ(untouched->m_reverse, 0);
    EXPECT_EQ(untouched->m_angle, 0.0);
}

TEST_F(PartGeometryTest, ScalingMultipliesWidthAndDepthScalesWhateverTheTurn)
{
    struct Case
    {
        double angle, sx, sy, width, depth;
    };
    // A part turned by 90 degrees scaled by (2, 1) doubles its width scale, not its depth.
    for (const Case c : {Case{0, 2, 1, 2, 1}, Case{90, 2, 1, 2, 1}, Case{-90, 1, 3, 1, 3}, Case{45, 2, 2, 2, 2}}) {
        SCOPED_TRACE(c.angle);
        auto part = Place(1000, 500, c.angle);
        part->ScaleXYAtXYXY(c.sx, c.sy, 0, 0);
        EXPECT_EQ(part->m_widthScale, c.width);
        EXPECT_EQ(part->m_depthScale, c.depth);
        EXPECT_EQ(part->m_position.x, 1000 * c.sx);
        EXPECT_EQ(part->m_position.y, 500 * c.sy);
    }
    // The turned part's box follows its scales: its width now runs along the plan's y axis.
    auto turned = Place(0, 0, 90.0);
    turned->ScaleXY(2, 1);
    EXPECT_NEAR(turned->m_bounds.x2 - turned->m_bounds.x1, 600.0, 1e-9);
    EXPECT_NEAR(turned->m_bounds.y2 - turned->m_bounds.y1, 2400.0, 1e-9);

    auto shear = Place(100, 0, 30.0);
    shear->Transform(skMatrix2D(1, 0, 0.5, 1, 10, 0));
    EXPECT_EQ(shear->m_position.x, 110.0);
    EXPECT_EQ(shear->m_angle, 30.0);
    EXPECT_EQ(shear->m_widthScale, 1.0);
    shear->DivideBy(0);
    EXPECT_EQ(shear->m_position.x, 110.0);
}

TEST_F(PartGeometryTest, CornerHandleTurnsInStepsOfTheClickAngle)
{
    // The box centre is (600, 300); corner 3 sits at (1200, 600).
    const auto dragTo = [&](double degrees, double step) {
        application.rotationStep = step;
        auto part = Place(0, 0);
        const double a = std::atan2(300.0, 600.0) + degrees * kPi / 180;
        const double r = std::hypot(600.0, 300.0);
        part->SetPointAt(3, skPoint(600 + r * std::cos(a), 300 + r * std::sin(a)));
        return part;
    };
    EXPECT_NEAR(dragTo(7.4, 15)->m_angle, 0.0, 1e-9);
    auto turned = dragTo(7.5, 15);
    EXPECT_NEAR(turned->m_angle, 15.0, 1e-9);
    EXPECT_NEAR(turned->m_bounds.Center().x, 600.0, 1e-6) << "turned about the centre of the box";
    EXPECT_NEAR(dragTo(-40, 15)->m_angle, -45.0, 1e-9);
    EXPECT_EQ(dragTo(50, 0)->m_angle, 0.0);

    // The feedback shows the outline turned by the same step, in NOTXOR.
    application.rotationStep = 0;
    auto part = Place(0, 0);
    platform::gdi::RecordingDC dc;
    part->DrawVertexDragFeedback(ViewTransform{}, dc, 3, skPoint(0, 900), 0);
    const auto lines = dc.CallsOf(platform::gdi::Op::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points.front(), (platform::gdi::Point{1200, 600}));
    EXPECT_EQ(lines[0].state.rop2, platform::gdi::R2_NOTXORPEN);
}

TEST_F(PartGeometryTest, AnchorOffsetsTurnWithThePart)
{
    auto part = Place(0, 0, 90.0);
    part->m_widthScale = 3; // not applied to the offsets
    skPoint offset(-1, -1);
    part->GetAnchorOffset(offset, 2);
    EXPECT_NEAR(offset.x, 0.0, 1e-9);
    EXPECT_NEAR(offset.y, 1200.0, 1e-9);
    part->GetAnchorOffset(offset, 8);
    EXPECT_NEAR(offset.x, -300.0, 1e-9);
    EXPECT_NEAR(offset.y, 600.0, 1e-9);
    skPoint untouched(7, 7);
    part->GetAnchorOffset(untouched, 9);
    EXPECT_EQ(untouched.x, 7.0);
}

TEST_F(PartGeometryTest, BottomHeightFollowsThePlacementKind)
{
    desk->PlacementHeight = 50;
    AddFloor(skRect(3000, 3000, 5000, 5000), 120);
    auto* table = Place(0, 0).release();
    table->m_bottomHeight = 300; // top at 1000
    list.AddTail(table);
    struct Case
    {
        std::int32_t kind;
        skPoint at;
        int ask;
        double expected;
    };
    application.answer = 640;
    const Case cases[] = {
        {0, skPoint(9000, 9000), 1, 50},   // always the base height
        {1, skPoint(100, 100), 1, 1000},   // on top of the table under the point
        {1, skPoint(9000, 9000), 1, 0},    // nothing under the point
        {2, skPoint(0, 0), 1, 2400 - 700}, // hung: the ceiling less the height
        {3, skPoint(4000, 4000), 1, 170},  // the floor's level plus the base height
        {3, skPoint(9000, 9000), 1, 50},   // no floor: the base height
        {4, skPoint(0, 0), 1, 640},        // asked
        {4, skPoint(0, 0), 0, -1},         // placed by a plug-in: unchanged
        {7, skPoint(0, 0), 1, -1},         // unknown kind: unchanged
    };
    // The same answers with the grid that bulk placement keeps.
    for (const bool indexed : {false, true}) {
        std::optional<SupportIndex> index;
        if (indexed)
            index.emplace(list);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << c.kind << (indexed ? " indexed" : ""));
            desk->PlacementKind = c.kind;
            auto part = Place(c.at.x, c.at.y);
            part->m_bottomHeight = -1;
            part->ComputeAutoHeight(2400, c.ask, c.at, &list, nullptr);
            EXPECT_EQ(part->m_bottomHeight, c.expected);
        }
    }
    application.answer.reset();
    desk->PlacementKind = 4;
    auto cancelled = Place(0, 0);
    cancelled->ComputeAutoHeight(2400, 1, skPoint(), &list, nullptr);
    EXPECT_EQ(cancelled->m_bottomHeight, 50.0) << "Cancel gives the base height";
}

// A part set on another stands on the lower part's model where it is put, not on its overall top.
TEST_F(PartGeometryTest, APartSetOnTopStandsOnTheModelSurfaceUnderIt)
{
    // The desk's model: a low shelf over its left half, the 700 high top over the right half.
    platform::m3d::M3dModel model;
    const int node = platform::m3d::addNode(model, "desk", -1, {});
    platform::m3d::addBox(model, "shelf", node, {0, 0, 0}, {600, 600, 300}, -1);
    platform::m3d::addBox(model, "top", node, {600, 0, 0}, {1200, 600, 700}, -1);
    desk->ModelBytes = platform::m3d::writeModelFile(model);
    const PartSurfaceProbe previous = SetPartSurfaceProbe(nullptr);
    PartModelSurface::Install();

    auto* lower = Place(1000, 0, 90.0).release(); // turned: its left half now lies towards +y
    lower->m_bottomHeight = 100;
    lower->m_heightScale = 2.0;                   // 1400 high: the model's heights double
    list.AddTail(lower);
    const auto planPoint = [&](double x, double y) {
        skPoint p;
        lower->PlacementTransform().TransformPoint(p, skPoint(x, y));
        return p;
    };
    double height = -1;
    ASSERT_TRUE(PartModelSurface::HeightAt(*lower, planPoint(300, 300), height));
    EXPECT_NEAR(height, 100 + 600, 1e-6) << "on the shelf";
    ASSERT_TRUE(PartModelSurface::HeightAt(*lower, planPoint(900, 300), height));
    EXPECT_NEAR(height, 100 + 1400, 1e-6) << "on the top";
    height = -1;
    EXPECT_FALSE(PartModelSurface::HeightAt(*lower, skPoint(9000, 9000), height));
    EXPECT_EQ(height, -1) << "off the model the height is not touched";

    desk->PlacementKind = 1;
    auto placed = Place(0, 0);
    placed->ComputeAutoHeight(2400, 1, planPoint(300, 300), &list, placed.get());
    EXPECT_NEAR(placed->m_bottomHeight, 700, 1e-6) << "set on the shelf, below the desk's top";

    desk->ModelBytes = "not a model";
    placed->ComputeAutoHeight(2400, 1, planPoint(300, 300), &list, placed.get());
    EXPECT_EQ(placed->m_bottomHeight, lower->GetTopHeight()) << "an unreadable model: the part's top";
    SetPartSurfaceProbe(previous);
}

// Bulk placement: what enters the list while the grid lives supports what
// comes after it, the topmost first.
TEST_F(PartGeometryTest, PartsAddedWhileTheGridLivesSupportTheNext)
{
    desk->PlacementKind = 1;
    SupportIndex index(list);
    AddFloor(skRect(-5000, -5000, 5000, 5000), 120);
    for (const double expected : {120.0, 820.0, 1520.0}) {
        auto* part = Place(0, 0).release();
        part->ComputeAutoHeight(2400, 1, skPoint(100, 100), &list, part);
        EXPECT_EQ(part->m_bottomHeight, expected);
        list.AddTail(part);
    }
    auto* aside = Place(8000, 8000).release();
    aside->ComputeAutoHeight(2400, 1, skPoint(8000, 8000), &list, aside);
    EXPECT_EQ(aside->m_bottomHeight, 0.0);
    delete aside;
}

TEST_F(PartGeometryTest, FloorNamesComeFromTheFloorUnderTheCentre)
{
    AddFloor(skRect(0, 0, 600, 300), 0, QStringLiteral("1F"), QStringLiteral("執務室"));
    // The desk's centre (600, 300) lies on the floor's corner: found within 0.1.
    auto part = Place(0, 0);
    QString name1 = QStringLiteral("x"), name2 = QStringLiteral("y");
    part->FindFloorNames(&list, name1, name2);
    EXPECT_EQ(name1, QStringLiteral("1F"));
    EXPECT_EQ(name2, QStringLiteral("執務室"));
    auto away = Place(8000, 8000);
    away->FindFloorNames(&list, name1, name2);
    EXPECT_TRUE(name1.isEmpty());
    EXPECT_TRUE(name2.isEmpty());
}

} // namespace
