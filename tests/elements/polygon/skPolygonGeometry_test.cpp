// The polygon's geometry: signed area and its turning, perimeter, the
// point-in-polygon tests with their boundary rules, nesting, self-intersection,
// the crossing test, rectangles of four corners and snaps over the closing edge.
#include "elements/LineFixture.h"

#include "elements/polygon/skPolygon.h"

#include <gtest/gtest.h>

namespace {

// Checks the polygon's geometry against numbers worked out by hand. Most tests start from this
// square, whose corner order gives the positive area 100, or from a short point list that isolates
// one boundary case. Points are given without repeating the first, because the polygon closes
// itself; two tests repeat it on purpose. The snap test reads its results from the fixture's text
// record rather than from the list it passes in.
std::vector<skPoint> square() { return {{0, 0}, {10, 0}, {10, 10}, {0, 10}}; }

// The remaining constructor arguments are all zero, since these tests depend on the points alone.
skPolygon polygon(const std::vector<skPoint>& points) { return skPolygon(points, 0, 0, 0, 0); }

} // namespace

class PolygonGeometryTest : public ::testing::Test, protected elementtest::LineFixture
{
};

TEST_F(PolygonGeometryTest, SignedAreaPerimeterAndTurning)
{
    skPolygon p = polygon(square());
    EXPECT_EQ(p.GetArea(), 100);
    EXPECT_EQ(p.GetLength(), 40);
    p.Reverse();
    EXPECT_EQ(p.GetArea(), -100);
    // The area is -100 here and 100 before MakeAreaNegative, so each of these calls has to turn
    // the points to reach its sign.
    p.MakeAreaPositive();
    EXPECT_EQ(p.GetArea(), 100);
    p.MakeAreaNegative();
    EXPECT_EQ(p.GetArea(), -100);
    p.MakeAreaPositive();
    EXPECT_EQ(p.GetPoint(1).x, 10) << "turned back to the original order";

    const skPolygon two = polygon({{0, 0}, {3, 4}});
    EXPECT_EQ(two.GetArea(), 0);
    // The closing edge counts too: 5 out along the 3-4-5 slope and 5 back.
    EXPECT_EQ(two.GetLength(), 10);
    EXPECT_EQ(polygon({}).GetLength(), 0);
}

TEST_F(PolygonGeometryTest, ContainsInsideEdgesAndVerticesButNotOutside)
{
    const skPolygon p = polygon(square());
    struct Case
    {
        skPoint point;
        double tolerance;
        bool inside;
    };
    // Points on an edge or corner are inside even at tolerance 0. The tolerance does not widen the
    // outline sideways: (-0.5, 5) stays outside with tolerance 1.
    for (const Case c : {Case{{5, 5}, 0, true}, Case{{10, 5}, 0, true}, Case{{0, 0}, 0, true},
                         Case{{5, 10}, 0, true}, Case{{11, 5}, 0, false}, Case{{15, 5}, 10, false},
                         Case{{-0.5, 5}, 1, false}})
        EXPECT_EQ(p.ContainsPoint(c.point, c.tolerance), c.inside) << c.point.x << "," << c.point.y;

    // A ray through the left vertex of a diamond counts that vertex once.
    const skPolygon diamond = polygon({{0, 0}, {1, -1}, {2, 0}, {1, 1}});
    // That vertex belongs to two edges; counting both would make the number of crossings even and
    // put the centre outside.
    EXPECT_TRUE(diamond.ContainsPoint(skPoint(1, 0), 0));
    EXPECT_FALSE(diamond.ContainsPoint(skPoint(2.5, 0), 1));
    // Through a vertex where the outline only touches the ray: no crossing.
    const skPolygon notch = polygon({{0, 0}, {4, 0}, {4, 4}, {2, 2}, {0, 4}});
    // At y = 2 the ray to the left only touches (2, 2), where both edges go up, and then crosses x
    // = 0: one crossing, so inside.
    EXPECT_TRUE(notch.ContainsPoint(skPoint(3, 2), 0)) << "inside, right of the notch vertex";
    // At y = 3 the ray crosses the notch's slope at x = 1 and the left edge at x = 0: two
    // crossings, so outside.
    EXPECT_FALSE(notch.ContainsPoint(skPoint(2, 3), 0));
}

TEST_F(PolygonGeometryTest, WithinToleranceTakesNearVerticesAndFlatEdges)
{
    const skPolygon p = polygon(square());
    // The point is 0.4 above the edge y = 10, within the tolerance of 0.5; ContainsPoint does not
    // stretch like this.
    EXPECT_TRUE(p.ContainsPointWithin(skPoint(5, 10.4), 0.5)) << "near the top edge";
    EXPECT_TRUE(p.ContainsPointWithin(skPoint(10.3, 0), 0.5)) << "near a vertex on the ray";
    EXPECT_FALSE(p.ContainsPointWithin(skPoint(12, 5), 0.5));
    EXPECT_TRUE(p.ContainsPointWithin(skPoint(5, 5), 0.5));
}

TEST_F(PolygonGeometryTest, NestingSelfIntersectionAndSegmentCrossing)
{
    const skPolygon big = polygon({{-10, -10}, {20, -10}, {20, 20}, {-10, 20}});
    const skPolygon small = polygon(square());
    EXPECT_TRUE(small.IsNested(big));
    // Nesting holds in both directions, whichever of the two is the outer one; an overlap at a
    // corner, as below, is not nesting.
    EXPECT_TRUE(big.IsNested(small));
    EXPECT_FALSE(small.IsNested(polygon({{5, 5}, {15, 5}, {15, 15}, {5, 15}})));

    // The edges (0, 0)-(10, 10) and (10, 0)-(0, 10) cross at (5, 5).
    EXPECT_TRUE(polygon({{0, 0}, {10, 10}, {10, 0}, {0, 10}}).IsSelfIntersecting());
    EXPECT_FALSE(small.IsSelfIntersecting());
    EXPECT_FALSE(polygon({{0, 0}, {10, 0}, {5, 5}}).IsSelfIntersecting());
    // The repeated first corner gives a closing edge of length zero, which must not count as an
    // intersection.
    EXPECT_FALSE(polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}).IsSelfIntersecting());

    // Segments that share just an end point do cross by this test, though neighbouring edges doing
    // the same do not make a polygon self-intersecting.
    EXPECT_TRUE(SegmentsCrossEps({0, 0}, {10, 0}, {10, 0}, {10, 10}));
    EXPECT_FALSE(SegmentsCrossEps({0, 0}, {10, 0}, {11, 0}, {20, 0}));
    EXPECT_TRUE(SegmentsCrossEps({0, 0}, {10, 0}, {5, 0}, {20, 0})) << "collinear overlap";
}

TEST_F(PolygonGeometryTest, CrossingTestSeesVerticesAndEdgesButNotAnEnclosedRectangle)
{
    const skPolygon p = polygon(square());
    // The corner (10, 10) lies inside this rectangle. The next one holds no corner and is crossed
    // by the edges x = 0 and x = 10.
    EXPECT_TRUE(p.CrossesRect(skRect(8, 8, 12, 12)));
    EXPECT_TRUE(p.CrossesRect(skRect(-1, 4, 11, 6)));
    EXPECT_FALSE(p.CrossesRect(skRect(4, 4, 6, 6)));
    EXPECT_FALSE(p.CrossesRect(skRect(20, 20, 30, 30)));
}

TEST_F(PolygonGeometryTest, RectanglesNeedExactlyFourCorners)
{
    skPolygon p = polygon({{0, 0}, {100, 0}, {100, 50}, {0, 50}});
    double width = 0, depth = 0;
    ASSERT_TRUE(p.GetRectangleSize(&width, &depth));
    EXPECT_EQ(width, 100);
    EXPECT_EQ(depth, 50);
    // The size changes about the centre (50, 25): x runs from 50 - 100 to 50 + 100 and y from 25 -
    // 40 to 25 + 40. The bounds must follow in the same call.
    ASSERT_TRUE(p.SetRectangleSize(200, 80));
    EXPECT_EQ(p.GetPoint(0).x, -50);
    EXPECT_EQ(p.GetPoint(2).y, 65);
    EXPECT_EQ(p.Points().size(), 4u);
    EXPECT_EQ(p.m_bounds.x2, 150);

    // The shape is the same, but the repeated corner makes five points, and both calls refuse it.
    skPolygon closed = polygon({{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}});
    EXPECT_FALSE(closed.GetRectangleSize(&width, &depth));
    EXPECT_FALSE(closed.SetRectangleSize(1, 1));
}

TEST_F(PolygonGeometryTest, SnapsAndPicksIncludeTheClosingEdge)
{
    SnapList& list = elementtest::scratchSnapList();
    skPolygon p = polygon({{0, 0}, {400, 0}, {400, 400}, {0, 400}});
    // Only the closing edge from (0, 400) to (0, 0) meets this rectangle; its index 3 is that of
    // the vertex it starts from.
    EXPECT_EQ(p.CollectSnapEdges(list, skRect(-5, 100, 5, 200)), 1);
    EXPECT_EQ(snap.lines, QStringList({"segment 0,400 0,0 kind 1 index 3 flag 0"}));

    snap.lines.clear();
    skPolygon small = polygon({{0, 0}, {400, 0}, {400, 100}});
    const skMatrix2D shift(1, 0, 0, 1, 10, 0);
    // The edges measure 400, 100 and about 412, so the middle one drops out and the closing edge
    // keeps index 2. The result is 1 although two segments are added: it tells that something was
    // found, not how many.
    EXPECT_EQ(small.CollectSnapSegments(list, skRect(-100, -100, 500, 500), &shift, 4, 1), 1);
    // The vertex (410, 0), where the short edge starts, is left out along with that edge.
    EXPECT_EQ(small.CollectSnapVertices(list, skRect(-100, -100, 500, 500), &shift, 4, 1), 1);
    EXPECT_EQ(snap.lines, QStringList({"segment 10,0 410,0 kind 4 index 0 flag 1",
                                       "segment 410,100 10,0 kind 4 index 2 flag 1", "point 10,0 kind 4 flag 1",
                                       "point 410,100 kind 4 flag 1"}))
        << "mapped edges under 300 give nothing";

    platform::gdi::RecordingDC dc;
    EXPECT_EQ(p.HitTest(dc, ViewTransform(), 0, 200, 1), 3) << "on the closing edge";
    // The result is 0 even though the point lies 600 beyond the nearest corner in both x and y, so
    // for a polygon this value is no measure of nearness.
    EXPECT_EQ(p.DistanceTo(skPoint(1000, 1000)), 0);
}
