// The polyline's geometry: bounds with end marks (and none below two points),
// rectangles, straightness, picking, point access, transforms and the snap
// candidate providers.
#include "elements/LineFixture.h"

#include "elements/polyline/skPolyline.h"
#include "platform/classlib/Exceptions.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <numbers>

namespace {

// A closed rectangle of 100 x 50 around the centre (50, 25). The fifth point repeats the first
// exactly, which the rectangle functions require.
std::vector<skPoint> rectangle() { return {{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}}; }

void expectPoints(const skPolyline& line, const std::vector<skPoint>& expected)
{
    // The sizes must agree before the loop indexes both lists. A fatal failure leaves just this
    // helper, and the calling test carries on.
    ASSERT_EQ(line.Points().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(line.Points()[i].x, expected[i].x, 1e-9) << "point " << i;
        EXPECT_NEAR(line.Points()[i].y, expected[i].y, 1e-9) << "point " << i;
    }
}

} // namespace

class PolylineGeometryTest : public ::testing::Test, protected elementtest::LineFixture
{
};

TEST_F(PolylineGeometryTest, BoundsTakeInTheEndMarks)
{
    skPolyline line(4, 0, 0, 0, {{0, 0}, {100, 0}});
    line.m_lineStartStyle = 2; // dot: 20 x size around the point
    line.m_lineStartSize = 1.0f;
    line.m_lineEndStyle = 5; // arrowhead: barbs 40 x size back along the line
    line.m_lineEndSize = 1.0f;
    skRect bounds;
    line.CalcBounds(bounds, nullptr);
    // The dot at the start reaches 20 to the left of x = 0. The arrowhead points at (100, 0) and
    // lies behind it, so the right side stays at 100.
    EXPECT_DOUBLE_EQ(bounds.x1, -20);
    EXPECT_DOUBLE_EQ(bounds.x2, 100);
    EXPECT_NEAR(bounds.y1, -20, 1e-9);
    // The dot decides the height here, because the barbs spread by just 40 x sin(0.2617), about
    // 10.35.
    EXPECT_NEAR(bounds.y2, 20, 1e-9);
    line.m_lineStartStyle = 0;
    line.CalcBounds(bounds, nullptr);
    // Without the dot the barbs set the height. They end near x = 61.4, so the left side falls
    // back to the first point.
    EXPECT_NEAR(bounds.y2, 40 * std::sin(0.26166666666666666), 1e-9);
    EXPECT_NEAR(bounds.x1, 0, 1e-9);
}

TEST_F(PolylineGeometryTest, FewerThanTwoPointsHaveNoEndMarksToMeasure)
{
    skPolyline line(4, 0, 0, 0);
    line.m_lineStartStyle = 6;
    line.m_lineStartSize = 1.0f;
    line.m_lineEndStyle = 4;
    line.m_lineEndSize = 1.0f;
    skRect bounds;
    EXPECT_NO_THROW(line.CalcBounds(bounds, nullptr));
    // The inverted rectangle starts with its minimum at DBL_MAX, so the first point taken in
    // replaces it.
    EXPECT_EQ(bounds.x1, DBL_MAX) << "an empty polyline leaves the inverted rectangle";
    // AddPoint recomputes m_bounds itself. With one point there is no direction for an end mark,
    // so the bounds are the bare point although both ends have a style and a size.
    EXPECT_NO_THROW(line.AddPoint(skPoint(3, 4)));
    EXPECT_EQ(line.m_bounds.x1, 3);
    EXPECT_EQ(line.m_bounds.y2, 4);
}

TEST_F(PolylineGeometryTest, RectangleSizeReadAndSetAboutTheCentre)
{
    skPolyline line(4, 0, 0, 0, rectangle());
    double width = 0, depth = 0;
    ASSERT_TRUE(line.GetRectangleSize(&width, &depth));
    EXPECT_EQ(width, 100);
    EXPECT_EQ(depth, 50);
    ASSERT_TRUE(line.SetRectangleSize(200, 80));
    // The centre (50, 25) stays put: 200 wide gives x from -50 to 150, and 80 deep gives y from
    // -15 to 65.
    expectPoints(line, {{-50, -15}, {150, -15}, {150, 65}, {-50, 65}, {-50, -15}});

    // Turned by 30 degrees it keeps centre and angle; the side nearer x gets the width.
    skPolyline turned(4, 0, 0, 0, rectangle());
    turned.RotateAt(std::numbers::pi / 6, skPoint(50, 25));
    ASSERT_TRUE(turned.SetRectangleSize(60, 20));
    ASSERT_TRUE(turned.GetRectangleSize(&width, &depth));
    EXPECT_NEAR(width, 60, 1e-9);
    EXPECT_NEAR(depth, 20, 1e-9);
    // Points 0 and 2 are opposite corners, so their mean is the centre; the check after it
    // compares the direction of the first side.
    EXPECT_NEAR((turned.GetPoint(0).x + turned.GetPoint(2).x) / 2, 50, 1e-9);
    EXPECT_NEAR(std::atan2(turned.GetPoint(1).y - turned.GetPoint(0).y, turned.GetPoint(1).x - turned.GetPoint(0).x),
                std::numbers::pi / 6, 1e-9);

    std::vector<skPoint> open = rectangle();
    // The last point misses the first by 0.0001, and that is already enough to count as not
    // closed.
    open[4] = skPoint(0, 0.0001);
    skPolyline notClosed(4, 0, 0, 0, open);
    EXPECT_FALSE(notClosed.GetRectangleSize(&width, &depth));
    EXPECT_FALSE(notClosed.SetRectangleSize(1, 1));
    std::vector<skPoint> skew = rectangle();
    // One corner moved by 1 closes the outline still but breaks the right angles. Null outputs are
    // passed because just the verdict matters.
    skew[2] = skPoint(101, 50);
    EXPECT_FALSE(skPolyline(4, 0, 0, 0, skew).GetRectangleSize(nullptr, nullptr));
}

TEST_F(PolylineGeometryTest, StraightnessIgnoresZeroLengthRays)
{
    // The repeated point produces a ray of length zero, which has no direction and must not count
    // as a bend.
    EXPECT_TRUE(skPolyline(4, 0, 0, 0, {{0, 0}, {5, 0}, {5, 0}, {10, 0}}).IsStraight());
    // A deviation of 0.001 over a length of 5, about 0.0002 radians, is already a bend.
    EXPECT_FALSE(skPolyline(4, 0, 0, 0, {{0, 0}, {5, 0.001}, {10, 0}}).IsStraight());
    EXPECT_TRUE(skPolyline(4, 0, 0, 0, {{0, 0}, {5, 7}}).IsStraight());
}

TEST_F(PolylineGeometryTest, PointAccessIsCheckedAndCopyRangeTakesASpan)
{
    skPolyline line(4, 2, 3, 0xAB, {{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    line.m_finePattern = 1;
    EXPECT_THROW(line.GetPoint(4), CInvalidArgException);
    EXPECT_THROW(line.SetPointAt(-1, skPoint()), CInvalidArgException);
    // The delete frees the copy in case no exception comes. Both indexes are inclusive, so 4 is
    // one past the last valid index of 3.
    EXPECT_THROW(delete line.CopyRange(1, 4), CInvalidArgException);
    EXPECT_EQ(line.Points().size(), 4u) << "nothing changed";

    std::unique_ptr<skPolyline> part(line.CopyRange(1, 2));
    expectPoints(*part, {{1, 0}, {2, 0}});
    EXPECT_EQ(part->GetLineStyle(), 2);
    EXPECT_EQ(part->m_layer, 4);
    // Copying a range also affects the source: its fine pattern, set to 1 above, reads 0
    // afterwards.
    EXPECT_EQ(line.m_finePattern, 0);

    line.InsertPoints(1, skPoint(9, 9), 2);
    // The second argument is a count, not an end index: just the point at 0 goes, and both
    // inserted points remain.
    line.RemovePoints(0, 1);
    expectPoints(line, {{9, 9}, {9, 9}, {1, 0}, {2, 0}, {3, 0}});
    line.Reverse();
    EXPECT_EQ(line.GetPoint(0).x, 3);
    // Five points are left, so three from index 3 would run past the end.
    EXPECT_THROW(line.RemovePoints(3, 3), CInvalidArgException);
}

TEST_F(PolylineGeometryTest, TransformsMapEveryPointAndRecomputeTheBounds)
{
    skPolyline line(4, 0, 0, 0, {{10, 0}, {20, 10}});
    line.MoveFromTo(skPoint(0, 0), skPoint(1, 2));
    expectPoints(line, {{11, 2}, {21, 12}});
    // Each step works on the result of the one before. The offset (10, 10) from the pivot turns to
    // (-10, 10), which gives (1, 12).
    line.RotateAtXY(std::numbers::pi / 2, 11, 2);
    expectPoints(line, {{11, 2}, {1, 12}});
    line.MirrorAtX(10);
    expectPoints(line, {{9, 2}, {19, 12}});
    // About the fixed point (9, 2) the offset (10, 10) grows to (20, 30), which gives (29, 32).
    line.ScaleXYAtXYXY(2, 3, 9, 2);
    expectPoints(line, {{9, 2}, {29, 32}});
    // This matrix maps (x, y) to (-y, x), a quarter turn about the origin.
    line.Transform(skMatrix2D(0, 1, -1, 0, 0, 0));
    expectPoints(line, {{-2, 9}, {-32, 29}});
    // Dividing by zero is ignored and leaves the points as they were.
    line.DivideBy(0);
    expectPoints(line, {{-2, 9}, {-32, 29}});
    // Mirroring in the diagonal through (0, 0) and (1, 1) swaps x and y.
    line.MirrorLineXY(0, 0, 1, 1);
    expectPoints(line, {{9, -2}, {29, -32}});
    EXPECT_NEAR(line.m_bounds.x1, 9, 1e-9);
    EXPECT_NEAR(line.m_bounds.y1, -32, 1e-9);
    EXPECT_NEAR(line.m_bounds.x2, 29, 1e-9);
    EXPECT_DOUBLE_EQ(line.GetLength(), std::hypot(20, 30));
}

TEST_F(PolylineGeometryTest, PickCodesForGripSegmentAndMiss)
{
    platform::gdi::RecordingDC dc;
    ViewTransform view;
    skPolyline line(4, 0, 0, 0, {{0, 0}, {100, 0}, {100, 100}});
    line.SelectPrimary();
    // The code is 1 for a grip, 3 for a segment and 4 for a miss. The position (101, 2) is off the
    // vertex but inside its grip, and the grip wins over the segments meeting there.
    EXPECT_EQ(line.HitTest(dc, view, 101, 2, 1), 1);
    EXPECT_EQ(line.HitTest(dc, view, 50, 1, 1), 3);
    EXPECT_EQ(line.HitTest(dc, view, 50, 50, 1), 4);
    line.Deselect();
    EXPECT_EQ(line.HitTest(dc, view, 100, 0, 1), 3) << "an unselected vertex is on a segment";

    EXPECT_TRUE(line.ContainsPoint(skPoint(50, 3), 5));
    EXPECT_FALSE(line.ContainsPoint(skPoint(50, 30), 5));
    EXPECT_TRUE(line.CrossesRect(skRect(90, 40, 110, 60)));
    // The rectangle sits in the inner corner, 10 away from both segments. The polyline's bounds
    // enclose it, so a test on bounds alone would wrongly report a crossing.
    EXPECT_FALSE(line.CrossesRect(skRect(10, 10, 90, 90)));
    EXPECT_DOUBLE_EQ(line.DistanceTo(skPoint(50, 10)), 10);
}

TEST_F(PolylineGeometryTest, SnapProvidersAddSegmentsAndVerticesInTheRectangle)
{
    SnapList& list = elementtest::scratchSnapList();
    skPolyline line(4, 0, 0, 0, {{0, 0}, {400, 0}, {400, 100}});
    // The return value is a status, not a count: it is 1 although two segments are added.
    EXPECT_EQ(line.CollectSnapEdges(list, skRect(350, -10, 450, 10)), 1);
    // The rectangle holds just the vertex at (400, 0), so one of the three vertices is offered.
    EXPECT_EQ(line.CollectSnapPoints(list, skRect(350, -10, 450, 10)), 1);
    EXPECT_EQ(snap.lines, QStringList({"segment 0,0 400,0 kind 1 index 0 flag 0",
                                       "segment 400,0 400,100 kind 1 index 1 flag 0", "point 400,0 kind 1 flag 0"}));

    snap.lines.clear();
    const skMatrix2D shift(1, 0, 0, 1, 0, 1000);
    EXPECT_EQ(line.CollectSnapSegments(list, skRect(-10, 990, 10, 1010), &shift, 3, 0), 0) << "kind 255 only";
    // The matrix is applied before the test against the rectangle: (0, 0) moves to (0, 1000) and
    // falls inside.
    EXPECT_EQ(line.CollectSnapVertices(list, skRect(-10, 990, 10, 1010), &shift, 255, 2), 1);
    EXPECT_EQ(line.CollectSnapGuides(list, 7, skPoint(), nullptr), 1);
    EXPECT_EQ(snap.lines, QStringList({"point 0,1000 kind 255 flag 2", "guide 0,0 400,0 kind 7"}))
        << "segments under 300 give no guide";

    snap.lines.clear();
    snap.capacity = 1;
    // With room for one entry the two segments no longer fit, and the status changes from 1 to 2.
    EXPECT_EQ(line.CollectSnapEdges(list, skRect(350, -10, 450, 10)), 2) << "a full list stops the provider";
}
