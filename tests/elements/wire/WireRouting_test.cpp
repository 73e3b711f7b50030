/*
 * Checks wire routing on plain points, sides and rectangles, without a document or a wire. A table
 * pins exact paths for chosen situations, a sweep over side pairs and end positions checks the
 * form of the path alone, and a last test covers how a side is chosen for a point. A path consists
 * of its two ends with the corners between them, plus one bend for each corner in the same order.
 * A bend's kind tells the direction of the run into its corner, 0 for horizontal and 1 for
 * vertical, and its value is the corner's x in both cases.
 */
#include "elements/wire/WireRouting.h"

#include "core/skPrimitive.h"

#include <gtest/gtest.h>

namespace {

using namespace WireExitSide;

struct RouteCase
{
    const char* name;
    int wireType;
    // Plain integers, so that a case can also pass a number that names no side.
    int startSide;
    int endSide;
    skPoint start;
    skPoint end;
    skRect startRect;
    skRect endRect;
    // Corners exclude the two ends, so the path is expected to be two points longer than this
    // list.
    std::vector<skPoint> corners;
    std::vector<skWireSub> bends;
};

// A rectangle without size, for ends where no object pushes the path away.
const skRect kPoint;

std::vector<RouteCase> Cases()
{
    // The numbers follow from a clearance of 400 beyond half an object's size. In the left to left
    // cases a start 200 high needs 100 + 400 = 500, which the end at y 500 just meets, so two
    // corners do. A height of 300 needs 550, so the path first climbs to 550 and crosses to x 550,
    // midway between the start object's far side at 100 and the end at 1000. Ends whose heights
    // differ by next to nothing count as level and get no corner.
    return {
        {"not routed", 0, Right, Left, {0, 0}, {1000, 500}, kPoint, kPoint, {}, {}},
        {"right to left", 1, Right, Left, {0, 0}, {1000, 500}, kPoint, kPoint, {{500, 0}, {500, 500}},
         {{0, 500}, {1, 500}}},
        {"right to left at one height", 1, Right, Left, {0, 0}, {1000, 0.0000001}, kPoint, kPoint, {}, {}},
        {"right to bottom", 1, Right, Bottom, {0, 0}, {1000, 500}, kPoint, kPoint, {{1000, 0}}, {{0, 1000}}},
        {"left to left, low start", 1, Left, Left, {0, 0}, {1000, 500}, {0, 0, 100, 200}, kPoint,
         {{-400, 0}, {-400, 500}}, {{0, -400}, {1, -400}}},
        {"left to left, tall start", 1, Left, Left, {0, 0}, {1000, 500}, {0, 0, 100, 300}, kPoint,
         {{-400, 0}, {-400, 550}, {550, 550}, {550, 500}}, {{0, -400}, {1, -400}, {0, 550}, {1, 550}}},
        // The second corner repeats the first: the end's lower clearance line lies at the start's height.
        {"right to right", 1, Right, Right, {0, 0}, {1000, 500}, {0, 0, 100, 200}, {0, 0, 100, 200},
         {{450, 0}, {450, 0}, {1400, 0}, {1400, 500}}, {{0, 450}, {1, 450}, {0, 1400}, {1, 1400}}},
        // Only the rectangles' sizes count, never where they lie.
        {"right to right, rectangles elsewhere", 1, Right, Right, {0, 0}, {1000, 500}, {-7000, 3000, -6900, 3200},
         {5000, 5000, 5100, 5200}, {{450, 0}, {450, 0}, {1400, 0}, {1400, 500}},
         {{0, 450}, {1, 450}, {0, 1400}, {1, 1400}}},
        {"top to top, end to the right and higher", 1, Top, Top, {0, 0}, {2000, 1000}, kPoint, kPoint,
         {{0, 1400}, {2000, 1400}}, {{1, 0}, {0, 2000}}},
        {"an unknown side", 1, 7, Left, {0, 0}, {1000, 500}, kPoint, kPoint, {}, {}},
    };
}

} // namespace

TEST(WireRoutingTest, PathsByExitSidesPositionsAndSizes)
{
    for (const RouteCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const WirePath path = BuildWirePath(c.start, c.end, c.wireType, c.startSide, c.endSide, c.startRect, c.endRect);
        // Must stop the test on a mismatch, because the loops below index the path by the expected
        // lists.
        ASSERT_EQ(path.points.size(), c.corners.size() + 2);
        EXPECT_EQ(path.points.front().x, c.start.x);
        EXPECT_EQ(path.points.front().y, c.start.y);
        EXPECT_EQ(path.points.back().x, c.end.x);
        EXPECT_EQ(path.points.back().y, c.end.y);
        for (std::size_t i = 0; i < c.corners.size(); ++i) {
            EXPECT_DOUBLE_EQ(path.points[i + 1].x, c.corners[i].x) << "corner " << i;
            EXPECT_DOUBLE_EQ(path.points[i + 1].y, c.corners[i].y) << "corner " << i;
        }
        ASSERT_EQ(path.bends.size(), c.bends.size());
        for (std::size_t i = 0; i < c.bends.size(); ++i) {
            EXPECT_EQ(path.bends[i].kind, c.bends[i].kind) << "bend " << i;
            EXPECT_DOUBLE_EQ(path.bends[i].value, c.bends[i].value) << "bend " << i;
        }
    }
}

TEST(WireRoutingTest, EveryPairOfSidesRunsInAxisParallelSegmentsToTheEnd)
{
    const skRect box(0, 0, 600, 400);
    // Sixteen pairs of sides with six end positions each. The last two positions share the start's
    // x or its y, where runs can shrink to nothing.
    for (int s = 0; s < 4; ++s)
        for (int e = 0; e < 4; ++e)
            for (const skPoint end : {skPoint(3000, 2000), skPoint(-3000, 2000), skPoint(3000, -2000),
                                      skPoint(-3000, -2000), skPoint(0, 2000), skPoint(3000, 0)}) {
                SCOPED_TRACE(testing::Message() << s << " to " << e << " at " << end.x << ", " << end.y);
                const WirePath path = BuildWirePath({0, 0}, end, 1, s, e, box, box);
                // Every corner ends a horizontal or a vertical run, as its bend says.
                for (std::size_t i = 1; i + 1 < path.points.size(); ++i) {
                    const skPoint& before = path.points[i - 1];
                    const skPoint& corner = path.points[i];
                    // The start has no bend, so the bend of point i is found at i - 1.
                    const skWireSub& bend = path.bends[i - 1];
                    EXPECT_EQ(bend.value, corner.x);
                    // A horizontal run must keep y and a vertical one x. The comparison is exact,
                    // as a corner takes over that coordinate unchanged.
                    EXPECT_EQ(bend.kind == 0 ? before.y : before.x, bend.kind == 0 ? corner.y : corner.x);
                }
            }
}

namespace {

// Carries nothing but bounds, which is all that the side choice is given to work with here.
class Box : public skPrimitive
{
public:
    explicit Box(const skRect& r) { m_bounds = r; }
};

} // namespace

TEST(WireRoutingTest, ExitSides)
{
    const Box box(skRect(0, 0, 200, 100));
    // The box is 200 by 100 with y pointing up. Points may lie inside, on the edge or outside:
    // both (100, 10) and (100, -5) give Bottom.
    const struct
    {
        skPoint point;
        int side;
    } byObject[] = {
        {{100, 10}, Bottom}, {{100, 90}, Top}, {{0, 50}, Left}, {{300, 50}, Right}, {{100, -5}, Bottom},
        {{100, 105}, Top},
    };
    for (const auto& c : byObject)
        EXPECT_EQ(ClassifyWireExitSide(&box, &c.point), c.side) << c.point.x << ", " << c.point.y;
    const skPoint p(1, 1);
    // Without an object or a point the answer falls back to Right.
    EXPECT_EQ(ClassifyWireExitSide(nullptr, &p), Right);
    EXPECT_EQ(ClassifyWireExitSide(&box, nullptr), Right);

    // Without an object the reference decides. At the same x a lower point gives Bottom, and a
    // higher or equal one gives Top. Otherwise the side faces the reference: x 2000 gives Left and
    // x 0 gives Right, although both points also lie 1000 lower.
    const skPoint reference(1000, 1000);
    EXPECT_EQ(ClassifyWireExitSideAt(nullptr, {1000, 500}, reference), Bottom);
    EXPECT_EQ(ClassifyWireExitSideAt(nullptr, {1000, 1500}, reference), Top);
    EXPECT_EQ(ClassifyWireExitSideAt(nullptr, reference, reference), Top);
    EXPECT_EQ(ClassifyWireExitSideAt(nullptr, {2000, 0}, reference), Left);
    EXPECT_EQ(ClassifyWireExitSideAt(nullptr, {0, 0}, reference), Right);
    // By the reference alone this point would give Right, as it lies to the left of it.
    EXPECT_EQ(ClassifyWireExitSideAt(&box, {100, 10}, reference), Bottom) << "an object decides by its bounds";
}
