// The line painter: dash stepping with its phase carried across segments, the
// closed polygon with a pattern, and the pattern and pen of both builders.
#include "elements/LineFixture.h"

#include "core/util/ColorConvert.h"
#include "elements/linepainter/LinePainter.h"

#include <gtest/gtest.h>

using platform::gdi::Op;
using platform::gdi::Point;
using platform::gdi::RecordingDC;

using elementtest::recordedLines;

// Steps dashed lines through LinePainter into a recording device context and compares the recorded
// segments, pens and patterns. The painter carries its position, pattern and phase from call to
// call, so the order of MoveTo, LineTo and pen calls within a test matters. The static pen
// builders leave the dashes either in the painter, which then steps them itself, or in the pen's
// user style. The scaled builder also depends on the document and application settings, which the
// tests change between calls.
class LinePainterTest : public ::testing::Test, protected elementtest::LineFixture
{
protected:
    RecordingDC dc;
};

TEST_F(LinePainterTest, DashPhaseCarriesIntoTheNextSegment)
{
    // Entries alternate between dash and gap, beginning with a dash, so this pattern repeats every
    // 4 units.
    const int pattern[] = {2, 2};
    LinePainter painter(dc, 2, pattern);
    painter.MoveTo(0, 0);
    painter.LineTo(8, 0);
    EXPECT_EQ(recordedLines(dc), (std::vector<std::pair<Point, Point>>{{{0, 0}, {2, 0}}, {{4, 0}, {6, 0}}}));
    EXPECT_EQ(dc.State().position, (Point{8, 0})) << "a new dash begins at the target";
    // The first segment used 8 units, two whole periods, so this one opens with a full dash of 2
    // and ends in the gap.
    painter.LineTo(8, 4);
    EXPECT_EQ(recordedLines(dc).back(), std::make_pair(Point{8, 0}, Point{8, 2}));
    EXPECT_EQ(painter.GetPosition(), (Point{8, 4}));

    // A diagonal steps on its longer axis.
    dc.Clear();
    // The y axis is the longer one with 6 steps, so a dash of 2 steps in y moves x by -3 * 2 / 6 =
    // -1 and ends at (-1, 2).
    painter.MoveTo(0, 0);
    painter.LineTo(-3, 6);
    EXPECT_EQ(recordedLines(dc).front(), std::make_pair(Point{0, 0}, Point{-1, 2}));
}

TEST_F(LinePainterTest, ZeroLengthLineDrawsADotOnlyInsideADash)
{
    const int pattern[] = {2, 2};
    LinePainter painter(dc, 2, pattern);
    painter.MoveTo(5, 5);
    painter.LineTo(5, 5);
    EXPECT_EQ(recordedLines(dc), (std::vector<std::pair<Point, Point>>{{{5, 5}, {5, 5}}}));
    // The zero-length line used up none of the dash, so these 2 units bring the phase exactly to
    // the start of the gap.
    painter.LineTo(7, 5); // ends the dash
    dc.Clear();
    // Clearing the recording leaves the painter's phase alone, so the same zero-length call now
    // falls in the gap and draws nothing.
    painter.LineTo(7, 5);
    EXPECT_TRUE(recordedLines(dc).empty());
}

TEST_F(LinePainterTest, PatternedPolygonFillsWithoutPenThenStepsTheOutline)
{
    const int pattern[] = {3, 1};
    LinePainter painter(dc, 2, pattern);
    // A position away from the square, so the last check can tell that Polygon() puts it back.
    painter.MoveTo(40, 40);
    dc.SelectPen(platform::gdi::Pen::Create(0, 1, 0xFF));
    const Point square[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    painter.Polygon(square, 4);
    const auto fills = dc.CallsOf(Op::Polygon);
    ASSERT_EQ(fills.size(), 1u);
    // With a real pen the fill would draw a solid outline and hide the gaps of the stepped one.
    EXPECT_EQ(fills[0].state.pen, platform::gdi::Pen::Null());
    // The pattern restarts at the first point and runs on around the corners back to it.
    EXPECT_EQ(recordedLines(dc), (std::vector<std::pair<Point, Point>>{
                             {{0, 0}, {3, 0}}, {{4, 0}, {4, 3}}, {{4, 4}, {1, 4}}, {{0, 4}, {0, 1}}}));
    EXPECT_EQ(dc.State().pen.color, 0xFFu) << "the pen is back";
    EXPECT_EQ(painter.GetPosition(), (Point{40, 40}));

    // Without a pattern there is nothing to step, so fill and outline go out in a single call.
    RecordingDC plain;
    LinePainter solid(plain);
    solid.Polygon(square, 4);
    EXPECT_EQ(plain.Calls().size(), 1u);
}

TEST_F(LinePainterTest, ThinPenPatternsByType)
{
    LinePainter painter(dc);
    platform::gdi::Pen pen;
    LinePainter::CreatePen(2, 0, &painter, pen, 0x123456, false);
    EXPECT_EQ(painter.GetPattern(), (std::vector<int>{1, 2}));
    EXPECT_EQ(pen, platform::gdi::Pen::Create(0x100, 0, 0x123456));
    LinePainter::CreatePen(4, 3, &painter, pen, 0, false);
    EXPECT_EQ(painter.GetPattern(), (std::vector<int>{6, 6, 1, 6, 1, 6}));
    // This relies on the six entries set by the call before: the null pen must not touch them.
    LinePainter::CreatePen(5, 3, &painter, pen, 0, false);
    EXPECT_EQ(pen.style, platform::gdi::PS_NULL);
    EXPECT_EQ(painter.GetPatternCount(), 6) << "the null pen leaves the pattern";
    // Type 0 does clear the pattern. The last argument sends the colour through MapDisplayColor;
    // with false, as in the first call, it is kept as given.
    LinePainter::CreatePen(0, 1, &painter, pen, 0x0000FF, true);
    EXPECT_EQ(painter.GetPatternCount(), 0);
    EXPECT_EQ(pen.color, MapDisplayColor(0x0000FF));
}

TEST_F(LinePainterTest, PatternTableFillsEightEntriesForTheLongTypes)
{
    // The function writes up to eight entries into the caller's array and returns how many it
    // used, so the array has to be sized for the longest pattern.
    int lengths[LinePainter::kMaxTableEntries] = {};
    EXPECT_EQ(LinePainter::SetPatternForType(lengths, 0, 2, false), 0);
    EXPECT_EQ(LinePainter::SetPatternForType(lengths, 8, 2, false), 4);
    EXPECT_EQ(std::vector<int>(lengths, lengths + 4), (std::vector<int>{6, 2, 2, 2}));
    EXPECT_EQ(LinePainter::SetPatternForType(lengths, 5, 2, true), 8);
    EXPECT_EQ(std::vector<int>(lengths, lengths + 8), (std::vector<int>{4, 4, 1, 4, 1, 4, 1, 4}));
    EXPECT_EQ(LinePainter::SetPatternForType(lengths, 10, 1, true), 8);
    LinePainter painter(dc);
    // 0x40000000 four-byte entries make 2^32 bytes, one more than a 32-bit size can hold. The
    // count is also far beyond the real array, so the call has to throw before it reads the
    // entries.
    EXPECT_THROW(painter.SetPattern(0x40000000, lengths), std::bad_alloc);
}

TEST_F(LinePainterTest, ScaledPenEntriesFollowTheFirstViewAndTheSampleMode)
{
    // The scale is not an argument of CreateScaledPen, so it has to be set here before the calls
    // that depend on it.
    document.firstView.scale = 10;
    LinePainter painter(dc);
    platform::gdi::Pen pen;
    LinePainter::CreateScaledPen(&painter, pen, 1, 1, 0xABCDEF, false, false, false);
    EXPECT_EQ(pen.width, 2);
    EXPECT_EQ(pen.userStyle, (std::vector<std::uint32_t>{22, 10}));
    EXPECT_EQ(pen.style, 0x12107);
    // The dashes are in the pen's user style here, so the painter holds none; with both set, the
    // line would be dashed twice.
    EXPECT_EQ(painter.GetPatternCount(), 0);

    LinePainter::CreateScaledPen(&painter, pen, 1, 10, 0xABCDEF, false, true, false);
    EXPECT_EQ(pen.width, 8);
    EXPECT_EQ(pen.userStyle, (std::vector<std::uint32_t>{20, 18}));
    LinePainter::CreateScaledPen(&painter, pen, 3, 1, 0, false, false, true);
    EXPECT_EQ(pen.userStyle, (std::vector<std::uint32_t>{5, 3, 3, 3})) << "fine dash-dot: 3, 1, 1, 1 scaled";

    // The fine dots of a dimmed drawing far out are stepped in software.
    document.firstView.scale = 20;
    LinePainter::CreateScaledPen(&painter, pen, 2, 1, 0, true, false, true);
    EXPECT_EQ(painter.GetPattern(), (std::vector<int>{1, 2}));
    // With the pattern held by the painter, the pen style is 0x12100 and not the 0x12107 of the
    // user-style pen above.
    EXPECT_EQ(pen.style, 0x12100);

    // This switch moves the dashes to the painter for an ordinary pen too, while the pen keeps its
    // scaled width of 2.
    application.softwareDashes = true;
    LinePainter::CreateScaledPen(&painter, pen, 3, 2, 0, false, false, false);
    EXPECT_EQ(painter.GetPattern(), (std::vector<int>{4, 4, 1, 4}));
    EXPECT_EQ(pen.width, 2);
    LinePainter::CreateScaledPen(&painter, pen, 5, 2, 0, false, false, false);
    EXPECT_EQ(pen.style, platform::gdi::PS_NULL);
}

TEST_F(LinePainterTest, FarReachingLinesAreSteppedOnlyWhereTheClipShowsThem)
{
    const int pattern[] = {3, 2};
    const platform::gdi::Region window = platform::gdi::Region::FromRect({0, 0, 100, 100});
    // The same line stepped whole and through a small window: the dashes in the window.
    auto dashesInWindow = [&](RecordingDC& out, LinePainter& painter) {
        painter.MoveTo(-5000, 10);
        painter.LineTo(5000, 10);
        std::vector<std::pair<Point, Point>> shown;
        // The line runs from left to right, so first.x is the left end of a dash, and a dash that
        // only partly overlaps the window still counts.
        for (const auto& line : recordedLines(out))
            if (line.second.x >= 0 && line.first.x <= 100)
                shown.push_back(line);
        return shown;
    };
    LinePainter whole(dc, 2, pattern);
    const auto inWindow = dashesInWindow(dc, whole);
    RecordingDC windowed;
    windowed.SelectClipRgn(&window);
    LinePainter clipped(windowed, 2, pattern);
    const auto drawn = dashesInWindow(windowed, clipped);
    EXPECT_EQ(drawn, inWindow) << "the same dashes where they show";
    // The whole line has 10000 / 5 = 2000 dashes, but only about 20 of them fall in a window 100
    // wide.
    EXPECT_LT(recordedLines(windowed).size(), 40u);
    // The skipped stretches must still advance the phase, or a segment that follows would start at
    // the wrong place in the pattern.
    EXPECT_EQ(clipped.GetPhase(), whole.GetPhase());
    EXPECT_EQ(clipped.GetPosition(), (Point{5000, 10}));

    // An outline out to the int range finishes at once.
    RecordingDC far;
    far.SelectClipRgn(&window);
    LinePainter painter(far, 2, pattern);
    painter.MoveTo(-2000000000, -2000000000);
    // The x distance is 4000000000, beyond the 2147483647 a 32-bit int can hold, so differences
    // need a wider type. The line passes through the window near the origin, and only that part
    // may be stepped.
    painter.LineTo(2000000000, 1999999999);
    EXPECT_EQ(painter.GetPosition(), (Point{2000000000, 1999999999}));
    EXPECT_LT(recordedLines(far).size(), 100u);
}
