/*
 * Draws the plan grid into a recording device context and checks the recorded lines and dots, then
 * checks the functions that snap points to the grid and tell whether it shows. Expected values
 * follow from the span in millimetres divided by the view's scale in millimetres a pixel, so a
 * span of 910 at scale 100 covers 9.1 pixels. The drawing tests go through one helper that sets
 * the mapping, calls DrawGrid and hands back the calls, while the snapping tests work on plain
 * coordinates without a device.
 */
#include "planview/PlanGrid.h"

#include "core/util/ColorConvert.h"
#include "platform/gdi/RecordingDC.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

using namespace platform::gdi;

namespace {

constexpr COLORREF kPlanGridColor = RGB(0, 0, 255);

// A dotted style is chosen so that the minor lines drawn in the grid's own style differ from the
// solid major ones.
GridSettings Grid910()
{
    GridSettings grid;
    grid.span = 910;
    grid.penStyle = PS_DOT;
    grid.color = kPlanGridColor;
    return grid;
}

// The grid of a 200 x 100 pixel client drawn at a scale, under the plan view's mapping.
std::vector<RecordedCall> DrawAt(double scale, const GridSettings& grid = Grid910())
{
    RecordingDC dc;
    // The mapping puts the origin in the middle of the client with y upwards, so device y is 50
    // minus logical y. These set-up calls must stay out of Calls(), because the tests of damaged
    // settings expect an empty list.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetViewportOrg(100, 50);
    dc.SetViewportExt(1, -1);
    DrawGrid(::ViewTransform{0, 0, scale, 0}, {0, 0, 200, 100}, grid, dc);
    return dc.Calls();
}

// A major line is told by its solid pen in the undimmed colour. The minor pens differ from it in
// one property: the dimmed one in colour, the dotted one in style.
bool IsMajor(const RecordedCall& call)
{
    return call.state.pen == Pen::Create(PS_SOLID, 0, kPlanGridColor);
}

} // namespace

TEST(PlanGridTest, LinesAndDotsFollowThePixelsASpanCovers)
{
    struct Case
    {
        double scale;
        bool anything;
        bool minor;
        // Compared only when a minor line was drawn, so the rows without minor lines leave it
        // empty.
        Pen minorPen;
        bool dots;
    };
    const Pen mapped = Pen::Create(PS_SOLID, 0, MapDisplayColor(kPlanGridColor));
    // Major lines stand five spans apart, which is 3.8 pixels at scale 1200 and 4.55 at 1000. The
    // limit for drawing them lies between these two rows, and the one for dotted minor lines
    // between 9.1 and 18.2 pixels a span.
    const Case cases[] = {
        {1200, false, false, {}, false},                          // 0.76 pixels a span: nothing
        {1000, true, false, {}, false},                           // 0.91: major lines only
        {100, true, true, mapped, true},                          // 9.1: minor lines dimmed solid, dots
        {50, true, true, Pen::Create(PS_DOT, 0, kPlanGridColor), true}, // 18.2: minor lines in the grid's style
    };
    for (const Case& c : cases) {
        const auto calls = DrawAt(c.scale);
        int lines = 0;
        int minors = 0;
        int dots = 0;
        for (const RecordedCall& call : calls) {
            if (call.op == Op::LineTo) {
                ++lines;
                if (!IsMajor(call)) {
                    ++minors;
                    EXPECT_EQ(call.state.pen, c.minorPen) << c.scale;
                }
            } else if (call.op == Op::FillRect) {
                ++dots;
                EXPECT_EQ(call.fillBrush, Brush::Solid(kPlanGridColor));
                // A dot is one pixel in size at both scales that show dots; it does not grow with
                // the zoom.
                EXPECT_EQ(call.rect.Width(), 1);
                EXPECT_EQ(call.rect.Height(), 1);
            }
        }
        EXPECT_EQ(lines > 0, c.anything) << c.scale;
        EXPECT_EQ(minors > 0, c.minor) << c.scale;
        EXPECT_EQ(dots > 0, c.dots) << c.scale;
    }
}

TEST(PlanGridTest, EveryFifthLineFromTheOriginIsMajor)
{
    // A set, because the order of the lines and a repeated column do not matter here.
    std::set<int> majorColumns;
    bool dotInFirstCell = false;
    for (const RecordedCall& call : DrawAt(100)) {
        // Equal x at both ends picks the vertical lines.
        if (call.op == Op::LineTo && call.points[0].x == call.points[1].x && IsMajor(call))
            majorColumns.insert(call.points[0].x);
        // The middle of the cell at the origin, (455, 455), is pixel (4, 4).
        if (call.op == Op::FillRect && call.rect == Rect{4, 3, 5, 4})
            dotInFirstCell = true;
    }
    // Five spans are 4550 mm or 45.5 pixels, cut toward zero to 45 and -45; ten spans give 91. The
    // next major line, at 136, falls outside the 100 pixels on either side of the centre.
    EXPECT_EQ(majorColumns, (std::set<int>{-91, -45, 0, 45, 91}));
    EXPECT_TRUE(dotInFirstCell);
}

TEST(PlanGridTest, OffOrDamagedSettingsDrawNothing)
{
    GridSettings off = Grid910();
    off.on = 0;
    EXPECT_TRUE(DrawAt(100, off).empty());
    // Not a number fails every ordered comparison, so a plain test for a span of zero or less
    // would let it through; infinity passes such a test too.
    for (const double span : {0.0, -910.0, std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity()}) {
        GridSettings damaged = Grid910();
        damaged.span = span;
        EXPECT_TRUE(DrawAt(100, damaged).empty()) << span;
    }
}

TEST(PlanGridTest, SnapToGridRoundsToHalfTheSpanFromTheOrigin)
{
    struct Case
    {
        double span, ox, oy, x, y, ex, ey;
    };
    // Steps are half a span, counted from the grid's origin. With span 1000 and origin 100, x =
    // 349 is 249 past the origin, less than half a step of 500, and goes back to 100; 351 is 251
    // past it and goes on to 600.
    const Case cases[] = {
        {910, 0, 0, 460, -10, 455, 0},
        {1000, 100, 0, 349, 249, 100, 0},
        {1000, 100, 0, 351, 251, 600, 500},
        {1000, 0, 0, -260, -240, -500, 0},
    };
    for (const Case& c : cases) {
        GridSettings grid;
        grid.span = c.span;
        grid.originX = c.ox;
        grid.originY = c.oy;
        skPoint p(c.x, c.y);
        EXPECT_EQ(SnapToGrid(grid, p), 1);
        EXPECT_DOUBLE_EQ(p.x, c.ex) << c.x;
        EXPECT_DOUBLE_EQ(p.y, c.ey) << c.y;
        // The single-axis functions must agree with the snap of the whole point; the y one takes
        // the point, the x one just the coordinate.
        EXPECT_DOUBLE_EQ(RoundXToGrid(c.x, grid), c.ex);
        EXPECT_DOUBLE_EQ(RoundYToGrid(skPoint(c.x, c.y), grid), c.ey);
    }
}

TEST(PlanGridTest, DiagonalSnapMeetsTheFortyFiveDegreeLineAtACrossing)
{
    struct Case
    {
        skPoint base, point, expected;
    };
    // The bases lie on the line x = y, so both expected coordinates are equal, and they are
    // multiples of the whole span rather than of half of it. The third base is not a crossing
    // itself, yet the result is one.
    const Case cases[] = {
        {{0, 0}, {2300, 900}, {1000, 1000}},
        {{0, 0}, {-2300, -900}, {-1000, -1000}},
        {{250, 250}, {300, 2600}, {1000, 1000}},
    };
    GridSettings grid;
    grid.span = 1000;
    for (const Case& c : cases) {
        skPoint p = c.point;
        SnapToGridDiagonal(p, grid, c.base);
        EXPECT_DOUBLE_EQ(p.x, c.expected.x) << c.point.x << ", " << c.point.y;
        EXPECT_DOUBLE_EQ(p.y, c.expected.y) << c.point.x << ", " << c.point.y;
    }
}

TEST(PlanGridTest, GridIsVisibleFromFivePixelsASpanWithAView)
{
    const GridSettings grid = Grid910();
    // 910 / 182 is exactly 5 pixels and still counts as visible; 910 / 183 is 4.97 and does not.
    const ::ViewTransform fine{0, 0, 182, 0};
    const ::ViewTransform coarse{0, 0, 183, 0};
    EXPECT_EQ(IsGridVisible(grid, &fine), 1);
    EXPECT_EQ(IsGridVisible(grid, &coarse), 0);
    EXPECT_EQ(IsGridVisible(grid, nullptr), 0);
}
