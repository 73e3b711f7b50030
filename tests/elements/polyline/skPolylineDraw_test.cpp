// The polyline drawn through the recording context: the pen of each drawing
// style, the gap before shaped ends and the marks themselves, software dashes
// whose phase runs on across the vertices, the line display switch and the
// grips of a selected polyline.
#include "elements/LineFixture.h"

#include "core/util/ColorConvert.h"
#include "elements/polyline/skPolyline.h"

#include <gtest/gtest.h>

using platform::gdi::Op;
using platform::gdi::Point;
using platform::gdi::RecordedCall;
using platform::gdi::RecordingDC;

using elementtest::recordedLines;

// GoogleTest builds a fresh fixture for each test, so a changed scale, document switch or recorded
// call does not reach the next one. Within a test the calls pile up in dc until Clear.
class PolylineDrawTest : public ::testing::Test, protected elementtest::LineFixture
{
protected:
    RecordingDC dc;
    ViewTransform view; // scale 1
};

TEST_F(PolylineDrawTest, PlainLineUsesTheScaledPenAndNeedsTwoPoints)
{
    // The constructor takes layer, line style, line width, colour and points, in that order.
    skPolyline line(4, 1, 2, 0x00102030u, {{0, 0}, {100, 0}, {100, 50}});
    line.Draw(view, dc, 0, 0, nullptr, -1);
    const auto drawn = recordedLines(dc);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0], std::make_pair(Point{0, 0}, Point{100, 0}));
    EXPECT_EQ(drawn[1], std::make_pair(Point{100, 0}, Point{100, 50}));
    // Each recorded call carries a copy of the drawing state in force at that moment, so the pen
    // can still be read here after Draw has put the old one back.
    const platform::gdi::Pen pen = dc.CallsOf(Op::LineTo)[0].state.pen;
    // Width 2 is 10 plan units, doubled for the scaled pen; dashes scaled by 10 / scale plus the width.
    EXPECT_EQ(pen.width, 20);
    // The low digit 7 is PS_USERSTYLE, which makes the dash lengths come from userStyle instead of
    // a stock pattern.
    EXPECT_EQ(pen.style, 0x12107);
    EXPECT_EQ(pen.userStyle, (std::vector<std::uint32_t>{220, 100}));
    EXPECT_EQ(pen.color, 0x00102030u);
    EXPECT_EQ(dc.State().pen, platform::gdi::Pen::Black()) << "the old pen is back";

    RecordingDC single;
    skPolyline one(4, 0, 0, 0, {{5, 5}});
    // Selecting the object makes the check stricter: with a selection, grips would show up if Draw
    // went on past the point count.
    one.SelectPrimary();
    one.Draw(view, single, 0, 0, nullptr, -1);
    EXPECT_TRUE(single.Calls().empty()) << "one point: no line, no grip";
}

TEST_F(PolylineDrawTest, ShapedEndsLeaveAGapAndDrawTheirMarks)
{
    // Plan coordinates are divided by the scale, so the end at 1000 lands on 100.
    view.scale = 10;
    skPolyline line(4, 0, 0, 0x0000FF00u, {{0, 0}, {1000, 0}});
    line.m_lineStartStyle = 6; // open arrowhead
    line.m_lineStartSize = 1.0f;
    line.m_lineEndStyle = 3; // square
    line.m_lineEndSize = 0.5f;
    line.Draw(view, dc, 0, 0, nullptr, -1);
    const auto drawn = recordedLines(dc);
    // The barbs are LineTo calls too and follow the line itself, hence at least three entries
    // before indexes 1 and 2 are read.
    ASSERT_GE(drawn.size(), 3u);
    // Pen width 0 at scale 10: the gap is 6 x 0 + 2 units at both shaped ends.
    EXPECT_EQ(drawn[0], std::make_pair(Point{2, 0}, Point{98, 0}));
    // The open arrowhead: two barbs of 4 units (1.0 x 40 / 10) from the tip.
    EXPECT_EQ(drawn[1].first, (Point{0, 0}));
    // The barb leaves the axis at about 0.2617 radians, giving 4 x cos = 3.86 and 4 x sin = 1.03.
    // Both are cut towards zero, not rounded, so the result is 3 and 1.
    EXPECT_EQ(drawn[1].second, (Point{3, 1}));
    EXPECT_EQ(drawn[2].first, (Point{0, 0}));
    EXPECT_EQ(drawn[2].second, (Point{3, -1}));
    const auto squares = dc.CallsOf(Op::Rectangle);
    ASSERT_EQ(squares.size(), 1u);
    EXPECT_EQ(squares[0].rect, (platform::gdi::Rect{99, -1, 101, 1}));
    EXPECT_EQ(squares[0].state.brush, platform::gdi::Brush::Solid(0x0000FF00u));
    // With a null pen no outline is added around the filled square, whatever the line width.
    EXPECT_EQ(squares[0].state.pen, platform::gdi::Pen::Null());
}

TEST_F(PolylineDrawTest, MarksOfEveryStyleAndNoGapForSizeZero)
{
    view.scale = 10;
    struct Case
    {
        std::uint8_t style;
        Op op;
        int count;
    };
    for (const Case c : {Case{1, Op::LineTo, 2}, Case{2, Op::Ellipse, 1}, Case{4, Op::Polygon, 1},
                         Case{5, Op::Polygon, 1}}) {
        // A recorder of its own for each style keeps the counts from adding up over the loop.
        RecordingDC marks;
        skPolyline line(4, 0, 0, 0, {{0, 0}, {1000, 0}});
        line.m_lineEndStyle = c.style;
        line.m_lineEndSize = 1.0f;
        line.Draw(view, marks, 0, 0, nullptr, -1);
        const auto calls = marks.CallsOf(c.op);
        // The polyline's own segment is a LineTo as well, so style 1 gives three calls: one for
        // the line and two for the mark.
        const int expected = c.op == Op::LineTo ? c.count + 1 : c.count;
        EXPECT_EQ(int(calls.size()), expected) << "style " << int(c.style);
        // Styles 4 and 5 both arrive as one Polygon call; the number of corners, four against
        // three, tells them apart.
        if (c.op == Op::Polygon)
            EXPECT_EQ(calls[0].points.size(), c.style == 4 ? 4u : 3u);
    }
    skPolyline sizeless(4, 0, 0, 0, {{0, 0}, {1000, 0}});
    // The size is left at its initial 0. The style alone neither opens a gap nor suppresses the
    // mark, whose three corners all fall on the end point.
    sizeless.m_lineStartStyle = 5;
    sizeless.Draw(view, dc, 0, 0, nullptr, -1);
    EXPECT_EQ(recordedLines(dc)[0].first, (Point{0, 0})) << "size 0: no gap";
    EXPECT_EQ(dc.CallsOf(Op::Polygon)[0].points, (std::vector<Point>{{0, 0}, {0, 0}, {0, 0}})) << "a mark of size 0";
}

TEST_F(PolylineDrawTest, SoftwareDashesRunOnAcrossVertices)
{
    application.softwareDashes = true;
    skPolyline line(4, 2, 0, 0, {{0, 0}, {5, 0}, {5, 6}}); // dotted: {1, 2}
    line.Draw(view, dc, 0, 0, nullptr, -1);
    // Dots at 0, 3 and the turn: the phase carries from (5, 0) into the second segment.
    const auto drawn = recordedLines(dc);
    // The path is 5 + 6 = 11 long and the pattern repeats every 3, so dots start at distances 0,
    // 3, 6 and 9; the next would be at 12, past the end.
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[0], std::make_pair(Point{0, 0}, Point{1, 0}));
    EXPECT_EQ(drawn[1], std::make_pair(Point{3, 0}, Point{4, 0}));
    // The turn at distance 5 falls in the gap from 4 to 6. The third dot therefore starts one unit
    // up the second segment; a phase restarted at the vertex would put it at (5, 0).
    EXPECT_EQ(drawn[2], std::make_pair(Point{5, 1}, Point{5, 2}));
    EXPECT_EQ(drawn[3], std::make_pair(Point{5, 4}, Point{5, 5}));
    // The gaps come from separate LineTo calls, so the pen must not add a pattern of its own; its
    // style digit is 0 here.
    EXPECT_EQ(dc.CallsOf(Op::LineTo)[0].state.pen.style, 0x12100) << "a solid geometric pen";
}

TEST_F(PolylineDrawTest, HighlightShowsInvisibleLinesRedAndKeepsTheFinePattern)
{
    skPolyline line(4, 5, 0, 0, {{0, 0}, {10, 0}});
    line.DrawHighlighted(view, dc, nullptr);
    EXPECT_EQ(line.m_finePattern, 1);
    ASSERT_FALSE(dc.CallsOf(Op::LineTo).empty());
    // Colours are COLORREF values with red in the lowest byte. The line itself is black, so the
    // red comes from the highlighting.
    EXPECT_EQ(dc.CallsOf(Op::LineTo)[0].state.pen.color, 0x0000FFu);

    skPolyline copy(line);
    EXPECT_EQ(copy.m_finePattern, 0) << "copies start without the fine pattern";
}

TEST_F(PolylineDrawTest, LineDisplaySwitchHidesAuxiliaryLinesOffTheFrameLayer)
{
    document.showLines = false;
    skPolyline auxiliary(4, 0, 0, 0, {{0, 0}, {10, 0}});
    auxiliary.Draw(view, dc, 0, 0, nullptr, -1);
    EXPECT_TRUE(dc.Calls().empty());
    // The switch is still off and the object is the same; the arguments of DrawStyled alone make
    // it appear.
    auxiliary.DrawStyled(view, dc, 0, 1, 0, nullptr, -1);
    EXPECT_FALSE(dc.Calls().empty()) << "a fine-pattern drawing shows it";

    dc.Clear();
    // Layer 1 is drawn although showLines is still false, unlike layer 4 above.
    skPolyline frame(1, 0, 0, 0, {{0, 0}, {10, 0}});
    frame.Draw(view, dc, 0, 0, nullptr, -1);
    EXPECT_FALSE(dc.Calls().empty());

    dc.Clear();
    application.document = nullptr;
    frame.Draw(view, dc, 0, 0, nullptr, -1);
    EXPECT_TRUE(dc.Calls().empty()) << "no document, nothing drawn";
}

TEST_F(PolylineDrawTest, GripsOfTheSelectionUnlessHighlightedOrMapped)
{
    skPolyline line(4, 0, 0, 0, {{0, 0}, {10, 0}, {10, 10}});
    line.SelectPrimary();
    line.Draw(view, dc, 0, 0, nullptr, -1);
    const auto grips = dc.CallsOf(Op::Rectangle);
    ASSERT_EQ(grips.size(), 3u);
    // The grip runs from 3 before the vertex (10, 0) to 4 after it. GDI leaves out the right and
    // bottom edge, so the 7 pixels from 7 to 13 are centred on 10.
    EXPECT_EQ(grips[1].rect, (platform::gdi::Rect{7, -3, 14, 4}));
    EXPECT_EQ(grips[1].state.brush, platform::gdi::Brush::Solid(0x0000FF));
    EXPECT_EQ(grips[1].state.pen, platform::gdi::Pen::Black());

    dc.Clear();
    line.SelectSecondary();
    line.Draw(view, dc, 0, 0, nullptr, -1);
    EXPECT_EQ(dc.CallsOf(Op::Rectangle)[0].state.brush, platform::gdi::Brush::Solid(0xFF0000));

    dc.Clear();
    const skMatrix2D shift(1, 0, 0, 1, 5, 0);
    // The line is still selected here, so it is the matrix that keeps the grips away.
    line.Draw(view, dc, 0, 0, &shift, -1);
    EXPECT_TRUE(dc.CallsOf(Op::Rectangle).empty());
    EXPECT_EQ(recordedLines(dc)[0].first, (Point{5, 0})) << "mapped points";
}

TEST_F(PolylineDrawTest, DraggedVertexRubberBandJoinsItsNeighbours)
{
    skPolyline line(4, 0, 0, 0, {{0, 0}, {10, 0}, {20, 0}});
    line.DrawVertexDragFeedback(view, dc, 1, skPoint(10, 5), 0);
    const auto drawn = recordedLines(dc);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0], std::make_pair(Point{0, 0}, Point{10, 5}));
    EXPECT_EQ(drawn[1], std::make_pair(Point{10, 5}, Point{20, 0}));
    // Drawing with R2_NOTXORPEN a second time restores the pixels, which lets a rubber band be
    // wiped by repeating it. The mode has to be set back afterwards, or later drawing would invert
    // too.
    EXPECT_EQ(dc.CallsOf(Op::LineTo)[0].state.rop2, platform::gdi::R2_NOTXORPEN);
    EXPECT_EQ(dc.State().rop2, platform::gdi::R2_COPYPEN);
}

TEST_F(PolylineDrawTest, PenWidthByOutputModeAndTheLinePen)
{
    struct Case
    {
        std::uint8_t width;
        double scale;
        std::int32_t mode;
        int penWidth;
    };
    // A width step is 5 plan units. In mode 0 it is divided by the scale and cut: 3 x 5 / 4 = 3.75
    // gives 3. Mode 1 adds 2, mode 2 adds 4, and mode 3 returns the stored width. The last case
    // shows that the 4 is not divided by the scale, as 0.5 would make it 8.
    for (const Case c : {Case{2, 1, 0, 10}, Case{3, 4, 0, 3}, Case{2, 1, 1, 12}, Case{2, 1, 2, 14}, Case{2, 1, 3, 2},
                         Case{0, 0.5, 2, 4}}) {
        skPolyline line(4, 0, c.width, 0);
        ViewTransform v;
        v.scale = c.scale;
        v.outputMode = c.mode;
        // This is the width before the doubling for the scaled pen: the first case gives 10, while
        // the same line drawn in the first test has a pen of 20.
        EXPECT_EQ(line.GetPenWidth(v), c.penWidth) << int(c.width) << " at " << c.scale << " mode " << c.mode;
    }
    skPolyline invisible(4, 5, 1, 0xFFFFFF);
    ViewTransform print;
    print.outputMode = 1;
    platform::gdi::Pen pen;
    // Style 5 on a white line yields a red dotted pen, so the object's own colour is not used.
    invisible.CreateLinePen(pen, 0, print);
    EXPECT_EQ(pen, platform::gdi::Pen::Create(platform::gdi::PS_DOT, 9, 0x0000FF)) << "5 x 1 + 2, and 2 more";
    skPolyline grey(4, 1, 0, 0x000000);
    grey.CreateLinePen(pen, 1, view);
    // The expected colour goes through MapDisplayColor itself, so this checks that the mapping is
    // applied, not what it returns.
    EXPECT_EQ(pen, platform::gdi::Pen::Create(platform::gdi::PS_DASH, 0, MapDisplayColor(0)));
}
