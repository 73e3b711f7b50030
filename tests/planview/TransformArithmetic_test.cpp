// The arithmetic of the selection transforms as tables: the side of a
// parallel offset, the pitch of interval copies, the nearest grid axis, the
// scale dialog's partners, and degenerate input answered with nothing.
#include "planview/modes/TransformArithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace TransformArithmetic;

namespace {

// NaN makes every ordered comparison false, so a check that merely rejects values below a limit
// would let it through.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(TransformArithmetic, ParallelOffsetPointsToTheClickSide)
{
    struct Case
    {
        skPoint start, end, click;
        skPoint normal;
    };
    // The normal has length 1 and starts as the left one of start to end; a click on the other
    // side turns it round. In the last case the direction (300, 400) has length 500, so the left
    // normal is (-0.8, 0.6), and the click lies on that side.
    const Case cases[] = {
        {{0, 0}, {1000, 0}, {500, 300}, {0, 1}},   // left of the line
        {{0, 0}, {1000, 0}, {500, -300}, {0, -1}}, // right: turned round
        {{0, 0}, {0, 200}, {-50, 10}, {-1, 0}},
        {{0, 0}, {0, 200}, {50, 10}, {1, 0}},
        {{0, 0}, {1000, 0}, {2000, 0}, {0, 1}}, // on the line: the left normal
        {{0, 0}, {300, 400}, {0, 100}, {-0.8, 0.6}},
    };
    for (const Case& c : cases) {
        const auto normal = ParallelOffsetNormal(c.start, c.end, c.click);
        // Stops here when there is no value, since the lines below dereference it.
        ASSERT_TRUE(normal.has_value());
        EXPECT_NEAR(normal->x, c.normal.x, 1e-12);
        EXPECT_NEAR(normal->y, c.normal.y, 1e-12);
    }
}

TEST(TransformArithmetic, DegenerateInputGivesNothing)
{
    EXPECT_FALSE(ParallelOffsetNormal({5, 5}, {5, 5}, {10, 0}));
    // The points differ, but by so little that no reliable direction follows; an exact test for
    // equality would miss this.
    EXPECT_FALSE(ParallelOffsetNormal({0, 0}, {1e-12, 0}, {10, 10}));
    EXPECT_FALSE(ParallelOffsetNormal({0, 0}, {kNaN, 0}, {10, 10}));
    EXPECT_FALSE(ParallelOffsetNormal({0, 0}, {kInf, 0}, {10, 10}));
    EXPECT_FALSE(IsMirrorAxis({3, 4}, {3, 4}));
    EXPECT_FALSE(IsMirrorAxis({0, 0}, {kNaN, 1}));
    // The counterpart of the refusals above: a short but real axis is accepted.
    EXPECT_TRUE(IsMirrorAxis({0, 0}, {0, 1}));
    // A grid without a positive, finite pitch has no nearest axis.
    EXPECT_FALSE(NearestGridAxis(1000, 0, 0));
    EXPECT_FALSE(NearestGridAxis(1000, 0, -900));
    EXPECT_FALSE(NearestGridAxis(1000, kNaN, 900));
    EXPECT_FALSE(IsRotationAngle(kInf));
    // A selection without width has no ratio that would bring it to 3000.
    EXPECT_FALSE(RatioForSize(0, 3000));
    EXPECT_FALSE(RatioForSize(1500, kNaN));
}

TEST(TransformArithmetic, ScaleRatiosInsideTheDialogRange)
{
    struct Case
    {
        double sx, sy;
        bool usable;
    };
    // Both limits, 0.001 and 10000, are usable, and the values just outside them are not. One bad
    // ratio is enough to refuse the pair.
    const Case cases[] = {{1, 1, true},      {0.001, 10000, true}, {0, 1, false},   {1, 0, false},
                          {-2, 1, false},    {10000.5, 1, false},  {kNaN, 1, false}, {1, kInf, false},
                          {0.0009, 1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(AreScaleRatios(c.sx, c.sy), c.usable) << c.sx << " " << c.sy;
}

// The sizes of the gap and the extent add up, and the gap alone gives the sign: 200 and 600 make
// 800, -200 makes it -800. A gap of 0 counts as positive.
TEST(TransformArithmetic, IntervalPitchKeepsTheGapBesideTheSelection)
{
    EXPECT_DOUBLE_EQ(IntervalPitch(200, 600), 800);
    EXPECT_DOUBLE_EQ(IntervalPitch(-200, 600), -800);
    EXPECT_DOUBLE_EQ(IntervalPitch(0, 600), 600);
    EXPECT_DOUBLE_EQ(IntervalPitch(100, -600), 700) << "an extent of either orientation";
}

TEST(TransformArithmetic, NearestGridAxisIncludesHalfLines)
{
    struct Case
    {
        double click, origin, pitch, axis;
    };
    // The axes lie half a pitch apart, counted from the origin. 1300 / 450 is 2.89 and goes to the
    // third axis, 1350; -250 / 450 is -0.56 and goes to -450. With the origin at 50, 1000 is 950
    // away from it, nearest to 900, which gives 950.
    const Case cases[] = {{1000, 0, 900, 900},   {1300, 0, 900, 1350}, {-100, 0, 900, 0},
                          {-250, 0, 900, -450}, {-200, 0, 900, 0}, {1000, 50, 900, 950}, {112.5, 0, 900, 0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(*NearestGridAxis(c.click, c.origin, c.pitch), c.axis) << c.click;
}

TEST(TransformArithmetic, ScalePartners)
{
    EXPECT_DOUBLE_EQ(SizeForRatio(1500, 2), 3000);
    // A negative extent counts by its size, so the dialog shows a positive width.
    EXPECT_DOUBLE_EQ(SizeForRatio(-1500, 2), 3000);
    EXPECT_DOUBLE_EQ(*RatioForSize(1500, 3000), 2);
    EXPECT_DOUBLE_EQ(DegreesToRadians(37.5), 37.5 * M_PI / 180.0);
    // The rectangle is given with its left edge beyond its right one; the centre is the mean of
    // the edges and does not depend on their order.
    const skPoint centre = CentreOf(skRect(100, 300, -100, 100));
    EXPECT_DOUBLE_EQ(centre.x, 0);
    EXPECT_DOUBLE_EQ(centre.y, 200);
}

} // namespace
