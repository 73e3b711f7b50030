// Joints, overlap marks and outlines: the angle range of end-point joints
// (table from 0 to 180 degrees), mitred L corners of walls of equal and of
// different thickness, the four end cases, closed walls with their two outline
// polygons and edge point indexes.
#include "WallFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Gives the joint tests two helpers on top of the shared wall fixture. Walls made with wall() are
// not put in a document list here, so each test derives closed state, joints and outline itself
// and in the order it needs.
class WallJointTest : public walltest::WallTest
{
protected:
    // For walls without joints to other walls: the closed state is refreshed first, then the
    // outline is built. A test that joins two walls has to call the two steps itself, with the
    // join between them.
    static void build(skWall& w)
    {
        w.UpdateClosedState();
        w.BuildOutline();
    }
    // The polygon must exist, since the pointer is dereferenced unchecked, and an open wall has
    // none at index 1. A point index past the end throws through at().
    static skPoint outlinePoint(const skWall& w, int polygon, int index)
    {
        return w.m_outline[std::size_t(polygon)]->m_points.at(std::size_t(index));
    }
};

void expectNear(const skPoint& actual, const skPoint& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
}

TEST_F(WallJointTest, EndPointsJoinFromTenToOneHundredSeventyDegrees)
{
    // The second wall leaves the first one's end at the given angle between the two.
    for (const double angle : {0.0, 5.0, 9.99, 10.0, 45.0, 90.0, 135.0, 170.0, 170.01, 175.0, 180.0}) {
        auto a = wall({{-1000, 0}, {0, 0}});
        const double t = angle * kPi / 180;
        // The cosine is negated so that the angle is measured between the walls, not as a change
        // of direction: 0 folds b back over a to (-1000, 0), 90 sends it to (0, 1000), and 180
        // runs it straight on to (1000, 0).
        auto b = wall({{0, 0}, {-1000 * std::cos(t), 1000 * std::sin(t)}});
        // Both limits belong to the range: 10.0 and 170.0 join, 9.99 and 170.01 do not.
        const bool expected = angle >= 10.0 && angle <= 170.0;
        EXPECT_EQ(skWall::JoinAtEndPoints(*a, *b), expected) << angle;
        // The joint is recorded on a's end and b's start, the two ends that meet at the origin.
        // After a refused join both flags must still be 0.
        EXPECT_EQ(a->m_endJoint.flag, expected ? 1 : 0) << angle;
        EXPECT_EQ(b->m_startJoint.flag, expected ? 1 : 0) << angle;
    }
}

TEST_F(WallJointTest, LCornerIsOneMitreForEqualAndDifferentThickness)
{
    struct Case
    {
        double thickA, thickB;
    };
    for (const Case c : {Case{50, 50}, Case{100, 30}}) {
        // A runs east to the corner, B north from it: the left faces meet inside the corner.
        auto a = wall({{-1000, 0}, {0, 0}}, c.thickA, c.thickA);
        auto b = wall({{0, 0}, {0, 1000}}, c.thickB, c.thickB);
        // The outline is built only after the join, so that its corner points come from the joint;
        // build() would make the outline too early.
        a->UpdateClosedState();
        b->UpdateClosedState();
        ASSERT_TRUE(skWall::JoinAtEndPoints(*a, *b));
        a->BuildOutline();
        b->BuildOutline();
        // a's outline: L0, L1, R1, R0; b's likewise.
        expectNear(outlinePoint(*a, 0, 1), {-c.thickB, c.thickA}, "inner corner of a");
        // With thicknesses 100 and 30, a's left face is y = 100 and b's is x = -30, so they cross
        // at (-30, 100). The right faces y = -100 and x = 30 cross at (30, -100). Both outlines
        // must hold the same two points.
        expectNear(outlinePoint(*b, 0, 0), {-c.thickB, c.thickA}, "inner corner of b");
        expectNear(outlinePoint(*a, 0, 2), {c.thickB, -c.thickA}, "outer corner of a");
        expectNear(outlinePoint(*b, 0, 3), {c.thickB, -c.thickA}, "outer corner of b");
        expectNear(outlinePoint(*a, 0, 0), {-1000, c.thickA}, "free end keeps its square end");
    }
}

TEST_F(WallJointTest, FourEndCasesRecordTheOtherWallsSides)
{
    struct Case
    {
        std::vector<skPoint> a, b;
        bool aStart, bStart; // which ends are joined
        bool swapped;        // both starts or both ends: the other's sides swap
    };
    const Case cases[] = {
        {{{0, 0}, {1000, 0}}, {{0, 0}, {0, 1000}}, true, true, true},
        {{{1000, 0}, {0, 0}}, {{0, 0}, {0, 1000}}, false, true, false},
        {{{0, 0}, {1000, 0}}, {{0, 1000}, {0, 0}}, true, false, false},
        {{{1000, 0}, {0, 0}}, {{0, 1000}, {0, 0}}, false, false, true},
    };
    for (const Case& c : cases) {
        // The four thicknesses differ, so a recorded value tells which wall and which side it came
        // from.
        auto a = wall(c.a, 10, 20);
        auto b = wall(c.b, 30, 40);
        ASSERT_TRUE(skWall::JoinAtEndPoints(*a, *b));
        const skWallJoint& ja = c.aStart ? a->m_startJoint : a->m_endJoint;
        const skWallJoint& jb = c.bStart ? b->m_startJoint : b->m_endJoint;
        // In the first case both walls start at the joint and point away from it, so b's right
        // side, 40, is recorded as left. In the second, a runs into the joint and b out of it, so
        // left stays left and 30 is recorded.
        EXPECT_EQ(ja.thickLeft, c.swapped ? 40 : 30);
        EXPECT_EQ(jb.thickLeft, c.swapped ? 20 : 10);
        // The neighbour is the other wall's point next to the shared one: its second point if it
        // is joined at its start, its first if joined at its end.
        EXPECT_EQ(ja.neighbour, c.bStart ? c.b[1] : c.b[0]);
        EXPECT_EQ(jb.neighbour, c.aStart ? c.a[1] : c.a[0]);
    }
    auto a = wall({{0, 0}, {1000, 0}});
    auto b = wall({{0, 0.001}, {0, 1000}});
    EXPECT_FALSE(skWall::JoinAtEndPoints(*a, *b)) << "ends 0.001 apart";
}

TEST_F(WallJointTest, ClosedWallHasTwoOutlinesMeetingAtTheMitre)
{
    // The last point repeats the first, which makes the wall closed: five points for four
    // segments.
    auto w = wall({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}, 50, 50);
    build(*w);
    ASSERT_TRUE(w->m_closed);
    ASSERT_TRUE(w->m_outline[0] && w->m_outline[1]);
    // Left is inside the counter-clockwise square.
    const std::vector<skPoint> quad = w->m_outline[1]->m_points;
    ASSERT_EQ(quad.size(), 4u);
    // The second polygon covers only the first segment, in the order L0, L1, R1, R0. At (0, 0) the
    // mitre of 50 on each side gives (50, 50) inside and (-50, -50) outside.
    expectNear(quad[0], {50, 50}, "L0");
    expectNear(quad[1], {950, 50}, "L1");
    expectNear(quad[2], {1050, -50}, "R1");
    expectNear(quad[3], {-50, -50}, "R0");
    const auto& body = w->m_outline[0]->m_points;
    // The other three segments have four points on each side: L1 to L4, then R4 back to R1.
    ASSERT_EQ(body.size(), 8u);
    expectNear(body[3], quad[0], "L[n-1] is L0");
    expectNear(body[4], quad[3], "R[n-1] is R0");
    // Each pair holds the left and right outline index for one wall point. Point 1 is {0, 7},
    // where the body starts; points 0 and 4 coincide and share {3, 4}.
    EXPECT_EQ(w->m_edgePoints, (std::vector<skWall::EdgePointIndex>{{3, 4}, {0, 7}, {1, 6}, {2, 5}, {3, 4}}));

    auto open = wall({{0, 0}, {1000, 0}, {1000, 1000}});
    build(*open);
    // In an open wall of three points the left side takes indexes 0 to 2 and the right side
    // returns from 5 to 3, so each pair adds up to 5.
    EXPECT_EQ(open->m_edgePoints, (std::vector<skWall::EdgePointIndex>{{0, 5}, {1, 4}, {2, 3}}));
    EXPECT_FALSE(open->m_outline[1]);
    EXPECT_EQ(open->m_outline[0]->m_lineColor, 0x102030u) << "edge colour pen";
    EXPECT_EQ(open->m_outline[0]->m_hatchColor, 0x808080u) << "filled in the line colour";
}

TEST_F(WallJointTest, OverlapMarksNeedSharedHeights)
{
    struct Case
    {
        double bottom2, top2;
        bool marked;
    };
    // Only the heights vary; along the line the walls always share x from 500 to 1000. A bottom of
    // 1000 merely touches a's top, and a bottom of 500 gives no mark either, although b still
    // reaches below a's top.
    for (const Case c : {Case{0, 2000, true}, Case{1000, 2000, false}, Case{500, 2000, false}}) {
        auto a = wall({{0, 0}, {1000, 0}});
        a->m_top = 1000;
        auto b = wall({{500, 0}, {3000, 0}});
        b->m_bottom = c.bottom2;
        b->m_top = c.top2;
        a->JoinWithWall(*b);
        EXPECT_EQ(!a->m_overlaps.empty(), c.marked) << c.bottom2;
    }
    auto a = wall({{0, 0}, {1000, 0}});
    a->JoinWithWall(*wall({{0, 100}, {1000, 100}}));
    EXPECT_TRUE(a->m_overlaps.empty()) << "parallel, not on one line";
}

} // namespace
