/*
 * Checks plane geometry helpers for angles, mirrorings, projections, distances and crossings
 * against figures worked out by hand. The helpers hand results back through reference arguments
 * and report success, or a code for the case met, as the return value, so the tests look at both.
 * Some take the output between the input points, so the order of the arguments needs care at every
 * call. Null vectors, segments of no length and touching ends are tried beside the plain cases,
 * since callers depend on what is returned and what is left in the output then.
 */
#include "core/geometry/Geometry2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {
constexpr double kPi = std::numbers::pi;
}

// Directions close to an axis come back as exactly that axis, while diagonals keep their own
// angle.
TEST(Geometry2D, MeasuredDirectionsSnapToTheAxes)
{
    struct Case {
        skPoint vector;
        double expected;
    };
    // (1, 0.017) lies about 0.97 degrees off the x axis and still gives 0. (-1, -0.01) lies at
    // about -179.43 and gives 180, not -180, so a half turn has one form.
    const Case cases[] = {
        {{1, 0.017}, 0.0}, {{1, -1}, -45.0}, {{-1, -0.01}, 180.0}, {{0.01, -1}, -90.0},
        {{-1, 1}, 135.0},  {{0, 3}, 90.0},   {{-2, 0}, 180.0},
    };
    for (const Case& c : cases) {
        double angle = 99.0;
        EXPECT_TRUE(VectorAngleDegrees(c.vector, angle));
        EXPECT_NEAR(angle, c.expected, 1e-9) << c.vector.x << "," << c.vector.y;
    }
    // Starting from 99 shows that a null vector, though refused, still has its angle written as 0.
    double angle = 99.0;
    EXPECT_FALSE(VectorAngleDegrees({0, 0}, angle));
    EXPECT_EQ(angle, 0.0);
}

// The sign is that of the turn from the first vector to the second: counter-clockwise from x to y
// is 90, the way back -90.
TEST(Geometry2D, SignedAnglesBetweenVectors)
{
    double angle = 0.0;
    EXPECT_TRUE(SignedAngleBetween({1, 0}, {0, 1}, angle));
    EXPECT_EQ(angle, 90.0);
    EXPECT_TRUE(SignedAngleBetween({0, 1}, {1, 0}, angle));
    EXPECT_EQ(angle, -90.0);
    // The second vector points to -179.5 degrees, near enough to the half turn to be snapped.
    const double r = 179.5 * kPi / 180.0;
    EXPECT_TRUE(SignedAngleBetween({1, 0}, {std::cos(r), -std::sin(r)}, angle));
    EXPECT_EQ(angle, 180.0); // never -180
    // A length of 1e-7 already counts as null: the call is refused and the angle set to 0, not to
    // the 90 its direction would give.
    EXPECT_FALSE(SignedAngleBetween({1, 0}, {0, 1e-7}, angle));
    EXPECT_EQ(angle, 0.0);

    // The vertex form does not snap and folds into 0..180 unless asked for a sign.
    EXPECT_TRUE(AngleAtVertex({0, 0}, {1, 0}, {std::cos(-0.01), std::sin(-0.01)}, angle, false));
    // 0.01 radians is about 0.57 degrees, which VectorAngleDegrees would have pulled to the axis.
    // Without the sign the clockwise turn reads as its size alone.
    EXPECT_NEAR(angle, 0.01 * 180 / kPi, 1e-9);
    EXPECT_TRUE(AngleAtVertex({0, 0}, {1, 0}, {std::cos(-0.01), std::sin(-0.01)}, angle, true));
    EXPECT_NEAR(angle, -0.01 * 180 / kPi, 1e-9);
    // The vertex comes first, then a point on each arm: seen from (5, 5) they lie along x and
    // along y.
    EXPECT_TRUE(SignedAngleAtVertex({5, 5}, {6, 5}, {5, 6}, angle));
    EXPECT_EQ(angle, 90.0);
}

// Swapping the end points must not change the angle. The results lie above -45 and up to 135: (1,
// -1) to the origin runs at 135 and the reverse at -45, and both give 135, while (2, -1) to the
// origin runs at about 153.43 and folds to -26.57. Equal points give 0.
TEST(Geometry2D, UndirectedLineAngleFoldsBothOrientations)
{
    EXPECT_DOUBLE_EQ(UndirectedLineAngle({0, 0}, {1, 1}), 45.0);
    EXPECT_DOUBLE_EQ(UndirectedLineAngle({1, 1}, {0, 0}), 45.0);
    EXPECT_DOUBLE_EQ(UndirectedLineAngle({1, -1}, {0, 0}), 135.0);
    EXPECT_DOUBLE_EQ(UndirectedLineAngle({-1, 1}, {0, 0}), 135.0);
    EXPECT_DOUBLE_EQ(UndirectedLineAngle({0, 5}, {0, 0}), 90.0);
    EXPECT_DOUBLE_EQ(UndirectedLineAngle({0, -5}, {0, 0}), 90.0);
    EXPECT_NEAR(UndirectedLineAngle({2, -1}, {0, 0}), -26.565051177, 1e-8);
    EXPECT_EQ(UndirectedLineAngle({3, 3}, {3, 3}), 0.0);
}

TEST(Geometry2D, MirroredAngles)
{
    EXPECT_DOUBLE_EQ(MirrorAngleAboutLine(30, 0, 0, 0, 10), 150.0);
    EXPECT_DOUBLE_EQ(MirrorAngleAboutLine(-170, 0, 0, 0, 10), -10.0);
    EXPECT_DOUBLE_EQ(MirrorAngleAboutLine(30, 0, 0, 10, 0), -30.0);
    EXPECT_NEAR(MirrorAngleAboutLine(0, 0, 0, 1, 1), 90.0, 1e-9);
    EXPECT_NEAR(MirrorAngleAboutLineABC(0, 1, -1, 0), 90.0, 1e-9); // the line y = x
    EXPECT_DOUBLE_EQ(MirrorAngleAboutLineABC(30, 0, 1, -2), -30.0);
    EXPECT_DOUBLE_EQ(MirrorAngleAboutLineABC(30, 1, 0, -2), 150.0);
    // The oblique line y = x + 1, off the origin, in both forms.
    EXPECT_NEAR(MirrorAngleAboutLine(0, 0, 1, 1, 2), 90.0, 1e-9);
    EXPECT_NEAR(MirrorAngleAboutLine(30, 0, 1, 1, 2), 60.0, 1e-9);
    EXPECT_NEAR(MirrorAngleAboutLineABC(0, 1, -1, 1), 90.0, 1e-9);
    EXPECT_NEAR(MirrorAngleAboutLineABC(30, 1, -1, 1), 60.0, 1e-9);
    // A huge stored angle is reduced, not looped over for ever.
    const double reduced = MirrorAngleAboutLine(1e300, 0, 0, 10, 0);
    EXPECT_GE(reduced, -180.0);
    EXPECT_LE(reduced, 180.0);
    EXPECT_TRUE(std::isnan(MirrorAngleAboutLine(NAN, 0, 0, 10, 0)));
}

// Angles are in radians here, unlike the degrees of the angle helpers. The quarter turn about (1,
// 1) takes the offset (1, 0) to (0, 1), hence (1, 2).
TEST(Geometry2D, RotationAndReflectionOfPoints)
{
    skPoint p(2, 1);
    RotatePointAbout(kPi / 2, 1, 1, p);
    EXPECT_NEAR(p.x, 1, 1e-12);
    EXPECT_NEAR(p.y, 2, 1e-12);

    skPoint out;
    const skPoint source(3, 0);
    // The output stands before the source, which must keep its value.
    RotatePointAboutTo(kPi, 0, 0, out, source);
    EXPECT_NEAR(out.x, -3, 1e-12);
    EXPECT_EQ(source.x, 3.0);

    skPoint m(3, 1);
    MirrorPointAboutLine(m, 0, 0, 1, 1);
    EXPECT_NEAR(m.x, 1, 1e-12);
    EXPECT_NEAR(m.y, 3, 1e-12);
    MirrorPointAboutLine(m, 2, 2, 2, 2); // equal line points: nothing
    EXPECT_NEAR(m.x, 1, 1e-12);
    // m is carried on from the mirroring above: at (1, 3) it goes over y = 2 to (1, 1). The next
    // call has a and b both zero, which describes no line, so m must stay.
    MirrorPointAboutLineABC(m, 0, 1, -2); // the line y = 2
    EXPECT_NEAR(m.y, 1, 1e-12);
    MirrorPointAboutLineABC(m, 0, 0, 5);
    EXPECT_NEAR(m.y, 1, 1e-12);
    skPoint oblique(3, 1);
    // Mirroring over y = x + 1 swaps the coordinates with a shift of one: (3, 1) goes to (1 - 1, 3
    // + 1) = (0, 4).
    MirrorPointAboutLineABC(oblique, 1, -1, 1); // the line y = x + 1
    EXPECT_NEAR(oblique.x, 0, 1e-12);
    EXPECT_NEAR(oblique.y, 4, 1e-12);

    skPoint v(0, 0);
    EXPECT_FALSE(NormalizeVector(v));
    v = skPoint(3, -4);
    EXPECT_TRUE(NormalizeVector(v));
    EXPECT_DOUBLE_EQ(v.y, -0.8);
    // A zero divisor hands the vector on undivided instead of giving infinities.
    DivideVector(out, skPoint(4, 2), 0.0);
    EXPECT_EQ(out.x, 4.0);
}

// The end point follows the output in PointAtParameter. 0.5 gives the middle and 100 the end
// exactly, while 101 and negative parameters are refused.
TEST(Geometry2D, PointsAlongSegments)
{
    skPoint out;
    EXPECT_TRUE(PointAtParameter(0.5, {0, 0}, out, {10, 4}));
    EXPECT_DOUBLE_EQ(out.x, 5);
    EXPECT_DOUBLE_EQ(out.y, 2);
    EXPECT_TRUE(PointAtParameter(100, {0, 0}, out, {10, 4}));
    EXPECT_EQ(out.x, 10.0);
    EXPECT_FALSE(PointAtParameter(101, {0, 0}, out, {10, 4}));
    EXPECT_FALSE(PointAtParameter(-0.1, {0, 0}, out, {10, 4}));

    // The arguments are end, point, start. The parameter is read on the axis along which the
    // segment is longer, whatever the offset from it: 5 / 10 on x, then 2.5 / 10 on y. A segment
    // of no length gives 0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(ParameterAlongSegment({10, 1}, {5, 7}, {0, 0}), 0.5);
    EXPECT_DOUBLE_EQ(ParameterAlongSegment({1, 10}, {7, 2.5}, {0, 0}), 0.25);
    EXPECT_EQ(ParameterAlongSegment({0, 0}, {7, 2.5}, {0, 0}), 0.0);

    // The distance runs from the second point towards the first, so 2 from the origin towards
    // (-10, 0) is x = -2.
    EXPECT_TRUE(PointAtDistanceAlong(2, {0, 10}, {0, 0}, out));
    EXPECT_EQ(out.y, 2.0);
    EXPECT_TRUE(PointAtDistanceAlong(2, {-10, 0}, {0, 0}, out));
    EXPECT_EQ(out.x, -2.0);
    EXPECT_TRUE(PointAtDistanceAlong(5, {3, 4}, {0, 0}, out));
    EXPECT_DOUBLE_EQ(out.x, 3.0);

    double d = 0.0;
    // The result counts backwards: 2 stands for the first candidate and 1 for the second.
    EXPECT_EQ(NearerPointOf({0, 0}, out, {1, 0}, {0, 1}, d), 2); // ties go to the first
    EXPECT_EQ(out.x, 1.0);
    EXPECT_EQ(NearerPointOf({0, 0}, out, {2, 0}, {0, 1}, d), 1);
    EXPECT_EQ(d, 1.0);
}

// The distance is measured from the second point back towards the first, and the result is cut to
// whole device units. Where both points are equal there is no direction to go back along, and the
// end point itself is the answer.
TEST(Geometry2D, PointBackFromEndTruncatesAndGuardsANullSegment)
{
    platform::gdi::Point out;
    PointBackFromEnd({0, 0}, {10, 0}, 3, out);
    EXPECT_EQ(out, (platform::gdi::Point{7, 0}));
    PointBackFromEnd({0, 0}, {-10, -10}, 2, out); // -8.59 truncated toward zero
    EXPECT_EQ(out, (platform::gdi::Point{-8, -8}));
    PointBackFromEnd({0, 0}, {10, 0}, 10, out);
    EXPECT_EQ(out, (platform::gdi::Point{0, 0}));
    // A polyline whose last two vertices share a device pixel.
    PointBackFromEnd({4, 5}, {4, 5}, 8, out);
    EXPECT_EQ(out, (platform::gdi::Point{4, 5}));
}

// The code tells where the foot falls: 3 before the start, 4 beyond the end, 2 between them with
// the end included, 1 for a line given by equal points.
TEST(Geometry2D, ProjectionOntoALine)
{
    struct Case {
        skPoint p;
        int result;
        skPoint foot;
        double distance;
    };
    // The foot is not held to the segment: (-3, 4) gets the foot (-3, 0) at distance 4, though the
    // nearest end is 5 away.
    const Case cases[] = {
        {{-3, 4}, 3, {-3, 0}, 4}, {{12, 1}, 4, {12, 0}, 1}, {{5, 2}, 2, {5, 0}, 2}, {{10, -1}, 2, {10, 0}, 1},
    };
    for (const Case& c : cases) {
        skPoint foot;
        double distance = -1;
        EXPECT_EQ(ProjectPointOnLine(c.p, {0, 0}, {10, 0}, foot, &distance), c.result);
        EXPECT_DOUBLE_EQ(foot.x, c.foot.x);
        EXPECT_DOUBLE_EQ(foot.y, c.foot.y);
        EXPECT_DOUBLE_EQ(distance, c.distance);
    }
    skPoint foot(7, 7);
    EXPECT_EQ(ProjectPointOnLine({5, 0}, {0, 0}, {4, 4}, foot), 2);
    EXPECT_NEAR(foot.x, 2.5, 1e-12);
    EXPECT_EQ(ProjectPointOnLine({0, 8}, {0, 0}, {0, 4}, foot), 4); // vertical: classified on y
    foot = skPoint(7, 7);
    // With equal line points the foot is left as the caller had it.
    EXPECT_EQ(ProjectPointOnLine({1, 1}, {2, 2}, {2, 2}, foot), 1);
    EXPECT_EQ(foot.x, 7.0);
}

// Unlike the projection, this measures to the nearest end once the foot falls outside: (-3, 4) is
// 5 from the start. The codes differ too: 2 before the start, 1 past the end, 0 between them or
// for a segment of no length, where the distance to its single point is given.
TEST(Geometry2D, DistanceToSegmentGuardsANullSegment)
{
    double d = 0.0;
    EXPECT_EQ(DistancePointToSegment({-3, 4}, {0, 0}, {10, 0}, d), 2);
    EXPECT_DOUBLE_EQ(d, 5.0);
    EXPECT_EQ(DistancePointToSegment({13, 4}, {0, 0}, {10, 0}, d), 1);
    EXPECT_DOUBLE_EQ(d, 5.0);
    EXPECT_EQ(DistancePointToSegment({4, -2}, {0, 0}, {10, 0}, d), 0);
    EXPECT_DOUBLE_EQ(d, 2.0);
    EXPECT_EQ(DistancePointToSegment({3, 4}, {0, 0}, {0, 0}, d), 0);
    EXPECT_DOUBLE_EQ(d, 5.0);
}

// The first two points are A1 and A2, the next two B1 and B2. In these cases 0x8000 is set just
// where the segments themselves meet, at an end or inside, and is absent where only their lines
// cross.
TEST(Geometry2D, LineIntersectionFlags)
{
    skPoint out(99, 99);
    EXPECT_EQ(IntersectLines({0, 0}, {10, 0}, {5, -5}, {5, 5}, out), 0x020A | 0x1040 | 0x8000);
    EXPECT_EQ(out.x, 5.0);
    EXPECT_EQ(out.y, 0.0);

    // Parallel lines give 1 and leave the output alone, which the preset 99 makes visible.
    out = skPoint(99, 99);
    EXPECT_EQ(IntersectLines({0, 0}, {10, 0}, {0, 1}, {10, 1}, out), 1);
    EXPECT_EQ(out.x, 99.0);

    // Meeting at B1 and at the far end of A.
    EXPECT_EQ(IntersectLines({0, 0}, {10, 0}, {10, 0}, {10, 5}, out), 0x040A | 0x0840 | 0x8000);
    // Beyond B2 and before A1.
    EXPECT_EQ(IntersectLines({2, 0}, {10, 0}, {0, 5}, {0, 3}, out), 0x0006 | 0x0080);
    // Before B1 and beyond A2: only the lines meet.
    EXPECT_EQ(IntersectLines({0, 0}, {1, 0}, {5, 1}, {5, 2}, out), 0x0012 | 0x0020);
}

TEST(Geometry2D, SegmentCrossing)
{
    EXPECT_TRUE(SegmentsIntersect({0, 0}, {10, 0}, {10, 0}, {10, 10})); // touching at an end
    EXPECT_TRUE(SegmentsIntersect({0, 0}, {10, 10}, {0, 10}, {10, 0}));
    EXPECT_TRUE(SegmentsIntersect({0, 0}, {10, 0}, {5, 0}, {15, 0})); // collinear overlap
    // The same segment twice does not count as crossing, in either direction, although a partial
    // overlap on one line does.
    EXPECT_FALSE(SegmentsIntersect({0, 0}, {10, 0}, {0, 0}, {10, 0}));
    EXPECT_FALSE(SegmentsIntersect({0, 0}, {10, 0}, {10, 0}, {0, 0}));
    EXPECT_FALSE(SegmentsIntersect({0, 0}, {10, 0}, {0, 1}, {10, 2}));
    // The second segment starts on the first one's line, but at (5, 5), past its end at (4, 4).
    EXPECT_FALSE(SegmentsIntersect({0, 0}, {4, 4}, {5, 5}, {9, 0}));
}

TEST(Geometry2D, OffsetAndPointOnSegment)
{
    skPoint s;
    skPoint e;
    EXPECT_TRUE(OffsetSegmentLeft(5, {0, 0}, {10, 0}, s, e));
    EXPECT_DOUBLE_EQ(s.y, 5);
    EXPECT_DOUBLE_EQ(e.x, 10);
    EXPECT_DOUBLE_EQ(e.y, 5);
    // The offset is 5 * 0.05 / 0.1 = 2.5. False warns of the short length, yet the points are
    // still written; for equal points they are the input points.
    EXPECT_FALSE(OffsetSegmentLeft(5, {0, 0}, {0.05, 0}, s, e)); // length taken as 0.1
    EXPECT_DOUBLE_EQ(s.y, 2.5);
    EXPECT_FALSE(OffsetSegmentLeft(5, {1, 1}, {1, 1}, s, e));
    EXPECT_DOUBLE_EQ(s.x, 1.0);

    EXPECT_TRUE(PointOnSegment({5, 0.0000005}, {0, 0}, {10, 0}));
    EXPECT_FALSE(PointOnSegment({10.5, 0}, {0, 0}, {10, 0}));
    EXPECT_TRUE(PointOnSegment({0, 3}, {0, 10}, {0, 0}));
    EXPECT_TRUE(PointOnSegment({2, 2}, {0, 0}, {4, 4}));
    EXPECT_FALSE(PointOnSegment({2, 2.1}, {0, 0}, {4, 4}));
    // A segment of no length holds no point, not even its own.
    EXPECT_FALSE(PointOnSegment({1, 1}, {1, 1}, {1, 1}));
}

TEST(Geometry2D, CollinearOverlapAndJoinedSegments)
{
    const skPoint r(0, 0);
    const skPoint p(5, 0);
    const skPoint q(5, 0);
    const skPoint s(9, 0);
    // The segments are r to p and q to s, passed as end of the first, flag, start of the second,
    // start of the first, end of the second. They only touch at x = 5: enough with flag 0, too
    // little with 1.
    EXPECT_TRUE(SegmentsOverlapOnLine(&p, 0, &q, &r, &s));
    EXPECT_FALSE(SegmentsOverlapOnLine(&p, 1, &q, &r, &s));
    EXPECT_FALSE(SegmentsOverlapOnLine(nullptr, 0, &q, &r, &s));
    const skPoint off(9, 0.5);
    EXPECT_FALSE(SegmentsOverlapOnLine(&p, 0, &q, &r, &off));
    const skPoint up1(0, 0);
    const skPoint up2(0, 5);
    const skPoint up3(0, 3);
    const skPoint up4(0, 8);
    EXPECT_TRUE(SegmentsOverlapOnLine(&up2, 1, &up3, &up1, &up4)); // vertical, overlap 2

    // Coefficients in one proportion describe one line. With a and b both zero there is no line to
    // compare.
    EXPECT_TRUE(LinesCoincide(1, 1, -2, 2, 2, -4, 0.001));
    EXPECT_FALSE(LinesCoincide(0, 0, 1, 0, 1, 1, 0.001));

    // The ends are 0.005 apart and the directions differ by about 0.57 degrees, both still
    // accepted. A gap of 0.5, a right angle or a segment of no length is not.
    EXPECT_TRUE(SegmentsParallelAndJoined({0, 0}, {10, 0}, {10.005, 0}, {20, 0.1}));
    EXPECT_FALSE(SegmentsParallelAndJoined({0, 0}, {10, 0}, {10.5, 0}, {20, 0}));
    EXPECT_FALSE(SegmentsParallelAndJoined({0, 0}, {10, 0}, {10, 0}, {10, 10}));
    EXPECT_FALSE(SegmentsParallelAndJoined({0, 0}, {0, 0}, {0, 0}, {10, 0}));
}
