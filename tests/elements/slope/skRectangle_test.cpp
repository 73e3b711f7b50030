// The rectangle shape: normalising four corners, corner drags turning it by
// whole steps, edge drags moving one side, sizes and measures, transforms of
// the placement, containment, handle cursors, CBS keys, attribute records,
// and its drawing on the plan.
#include "elements/floor/FloorFixture.h"

#include "core/geometry/Geometry2D.h"
#include "elements/slope/skRectangle.h"
#include "elements/slope/skShapeAttr.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using elementtest::edges;
using elementtest::expectPoint;
using platform::gdi::Op;

// Exercises the rectangle as a pair of parts: an axis-parallel rect in its own frame and a matrix
// that places it on the plan. Edge drags and Inflate change the rect, while moving, turning,
// mirroring and scaling change the matrix. Corners, bounds and hit tests combine both, so their
// expected values are in plan coordinates. Many tests start from the rectangle turned by 90
// degrees, where a mix-up of the two frames shows at once.
class RectangleTest : public floortest::FloorTest
{
protected:
    // 3000 x 2000 about (1000, 500), turned by 90 degrees.
    static skRectangle turned()
    {
        skRectangle r;
        r.SetFromCorners(0, 600, 150, {{2000, -1000}, {2000, 2000}, {0, 2000}, {0, -1000}});
        return r;
    }
};

TEST_F(RectangleTest, CornersNormaliseIntoTrueSidesAndARotation)
{
    const skRectangle r = turned();
    // The first side runs from (2000,-1000) to (2000,2000), so it is 3000 long and points along y.
    // Laid flat about the centre (1000,500), that gives x from 1000-1500 to 1000+1500 and y from
    // 500-1000 to 500+1000.
    EXPECT_EQ(edges(r.m_rect), (elementtest::Edges{-500, -500, 2500, 1500}));
    expectPoint(r.GetCorner(0), 2000, -1000);
    expectPoint(r.GetCorner(2), 0, 2000);
    expectPoint(r.GetSize(), 3000, 2000);
    // The length is the sum of the two sides, 3000 + 2000, not the whole perimeter.
    EXPECT_DOUBLE_EQ(r.GetLength(), 5000);
    EXPECT_DOUBLE_EQ(r.GetArea(), 6e6);
    EXPECT_EQ(r.m_height2, 600);

    skRectangle few;
    few.SetFromCorners(1, 2, 3, {{0, 0}, {10, 0}, {10, 10}});
    EXPECT_EQ(edges(few.m_rect), (elementtest::Edges{0, 0, 0, 0})) << "fewer than four corners";
    skRectangle degenerate;
    // Four equal corners give a side without direction. The matrix must then stay unturned instead
    // of taking values from a division by a zero length.
    degenerate.SetFromCorners(0, 0, 0, {{5, 5}, {5, 5}, {5, 5}, {5, 5}});
    expectPoint(degenerate.GetSize(), 0, 0);
    EXPECT_EQ(degenerate.m_matrix.m0, 1.0);
}

TEST_F(RectangleTest, CornerDragsTurnByWholeStepsAndEdgeDragsMoveOneSide)
{
    application.rotationStep = 15;
    struct Case
    {
        double dragged;
        double turned;
    };
    // The turn is rounded to the nearest multiple of 15: 20/15 is 1.33 and gives one step, 23/15
    // is 1.53 and gives two, and 5/15 gives none.
    for (const Case& c : {Case{20, 15}, Case{23, 30}, Case{-20, -15}, Case{5, 0}}) {
        skRectangle r(skRect(-100, -50, 100, 50), skMatrix2D(), 0, 0, 0);
        // Corner 2 stands at (100,50), about 26.6 degrees from the x axis as seen from the centre.
        // The dragged angle is added to that, so zero would mean no turn.
        const double a = std::atan2(50.0, 100.0) + c.dragged * std::numbers::pi / 180;
        r.MoveHandle(2, skPoint(std::cos(a) * 500, std::sin(a) * 500));
        double angle = 0;
        // The first two matrix entries are the plan direction of the rectangle's own x axis, so
        // their angle is the rotation.
        VectorAngleDegrees(skPoint(r.m_matrix.m0, r.m_matrix.m1), angle);
        EXPECT_NEAR(angle, c.turned, 1e-9) << c.dragged;
    }
    skRectangle r = turned();
    const skMatrix2D before = r.m_matrix;
    // With the quarter turn, the local y of a plan point is 500 + (1000 - x), so x = -400 gives
    // 1900. The plan y of 500 plays no part, as this edge moves in one direction only.
    r.MoveHandle(6, skPoint(-400, 500));
    EXPECT_NEAR(r.m_rect.y2, 1900, 1e-9) << "only y2 in the local frame";
    EXPECT_EQ(r.m_rect.y1, -500);
    EXPECT_EQ(r.m_matrix.m0, before.m0);
    // Here the local x counts, 1000 + (y - 500), which makes 3500 for y = 3000.
    r.MoveHandle(5, skPoint(1000, 3000));
    EXPECT_NEAR(r.m_rect.x2, 3500, 1e-9);
}

TEST_F(RectangleTest, TransformsChangeThePlacementOnly)
{
    skRectangle r(skRect(0, 0, 100, 50), skMatrix2D(), 0, 0, 0);
    r.MoveBy(10, 20);
    expectPoint(r.GetCorner(1), 110, 20);
    // Corner 1 is 100 to the right of the pivot, and a quarter turn puts it 100 above, at
    // (10,120).
    r.RotateAt(std::numbers::pi / 2, skPoint(10, 20));
    expectPoint(r.GetCorner(1), 10, 120);
    r.MirrorAtX(0);
    expectPoint(r.GetCorner(1), -10, 120);
    r.Scale(2);
    expectPoint(r.GetCorner(1), -20, 240);
    r.DivideBy(2);
    expectPoint(r.GetCorner(1), -10, 120);
    EXPECT_EQ(edges(r.m_rect), (elementtest::Edges{0, 0, 100, 50}));
    // Unlike the calls above, this one changes the rect: 5 on each side in x and 10 in y.
    r.Inflate(5, 10);
    EXPECT_EQ(edges(r.m_rect), (elementtest::Edges{-5, -10, 105, 60}));
}

TEST_F(RectangleTest, ContainmentCrossingAndBounds)
{
    const skRectangle r = turned();
    EXPECT_TRUE(r.ContainsPoint(skPoint(1000, 500), 0));
    // The right side lies at x = 2000, so the point is 50 outside: within a tolerance of 60 but
    // not of 10.
    EXPECT_TRUE(r.ContainsPoint(skPoint(2050, 500), 60));
    EXPECT_FALSE(r.ContainsPoint(skPoint(2050, 500), 10));
    EXPECT_TRUE(r.CrossesRect(skRect(1900, 1900, 2100, 2100)));
    EXPECT_FALSE(r.CrossesRect(skRect(100, 100, 200, 200))) << "wholly inside: no corner and no edge in it";
    EXPECT_FALSE(r.CrossesRect(skRect(3000, 3000, 3100, 3100)));
    skRect b;
    r.CalcBounds(b, nullptr);
    // The plan extent has the sides swapped against the local rect, 2000 in x and 3000 in y. It is
    // compared with a tolerance because the corners pass through the rotation.
    const elementtest::Edges expected{0, -1000, 2000, 2000};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(edges(b)[i], expected[i], 1e-9) << i;
}

TEST_F(RectangleTest, HandleCursorsFollowTheEdgeDirection)
{
    platform::gdi::RecordingDC dc;
    // Ten plan units make one pixel, so the corner (1000,500) is hit at pixel (100,50).
    const ViewTransform view{0, 0, 10, 0};
    skRectangle r(skRect(-1000, -500, 1000, 500), skMatrix2D(), 0, 0, 0);
    EXPECT_EQ(r.GetHandleCursor(view, dc, {100, 50}, 3), 2) << "corner 2";
    EXPECT_EQ(r.GetHandleCursor(view, dc, {0, -50}, 3), 7) << "bottom edge runs along x";
    EXPECT_EQ(r.GetHandleCursor(view, dc, {100, 0}, 3), 9) << "right edge runs along y";
    EXPECT_EQ(r.GetHandleCursor(view, dc, {40, 20}, 3), 4);
    r.RotateAt(std::numbers::pi / 4, skPoint(0, 0));
    const skPoint mid = skPoint((r.GetCorner(0).x + r.GetCorner(1).x) / 2, (r.GetCorner(0).y + r.GetCorner(1).y) / 2);
    // The middle of the bottom edge has turned to about (353.6,-353.6), pixel (35,-35). The same
    // edge that gave cursor 7 now runs diagonally and gives 8.
    EXPECT_EQ(r.GetHandleCursor(view, dc, platform::gdi::TruncToPoint(mid.x / 10, mid.y / 10), 3), 8);
}

TEST_F(RectangleTest, KeysRecordsAndDrawing)
{
    skRectangle r = turned();
    CMemFile file;
    r.WriteCbsKeys(file);
    const QByteArray bytes = file.Detach();
    // The keys are written as UTF-16, two bytes to a character, so the byte count is halved.
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2),
              QStringLiteral("Height=0.000\r\nHeight2=600.000\r\nThickness=150.000\r\n"));

    // The caller owns the record that CreateAttr returns. It carries the shape's values with the
    // flags still off.
    std::unique_ptr<skShapeAttr> attr(r.CreateAttr());
    auto* rect = dynamic_cast<skRectangleAttr*>(attr.get());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->m_height2, 600);
    EXPECT_EQ(rect->m_height2Valid, 0);
    rect->m_height = 200;
    rect->m_heightValid = 1;
    // Set without its flag on purpose, to show that ApplyAttr leaves that value of the shape
    // alone.
    rect->m_height2 = 9;
    EXPECT_TRUE(r.ApplyAttr(rect));
    EXPECT_EQ(r.m_height, 200);
    EXPECT_EQ(r.m_height2, 600) << "a value without its flag stays";
    // A record of the base type is not a rectangle's record and must be refused.
    skShapeAttr foreign;
    EXPECT_FALSE(r.ApplyAttr(&foreign));

    platform::gdi::RecordingDC dc;
    const ViewTransform view{0, 0, 10, 0};
    skRectangle flat(skRect(0, -1000, 2000, 2000), skMatrix2D(), 0, 600, 150);
    flat.DrawOutline(view, dc, nullptr, false);
    flat.DrawSlopeArrow(view, dc, nullptr, true);
    flat.DrawHandles(view, dc, 3, nullptr, true);
    ASSERT_EQ(dc.CallsOf(Op::Polygon).size(), 1u);
    EXPECT_EQ(dc.CallsOf(Op::Polygon)[0].points,
              (std::vector<platform::gdi::Point>{{0, -100}, {200, -100}, {200, 200}, {0, 200}}));
    // The first of the three lines is the arrow's shaft, at half the width (x = 100) from pixel y
    // -100 to 200.
    const auto lines = dc.CallsOf(Op::LineTo);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].points, (std::vector<platform::gdi::Point>{{100, -100}, {100, 200}}))
        << "from the Height edge to the Height2 edge";
    EXPECT_EQ(dc.CallsOf(Op::Ellipse).size(), 4u);
    EXPECT_EQ(dc.CallsOf(Op::Rectangle).size(), 4u);
}

} // namespace
