// The polygon drawn through the recording context: fill brush and outline,
// hatch lines clipped to the outline with the clip put back, the preview
// and highlight styles, grips, and outlines past the local arrays.
#include "elements/LineFixture.h"

#include "elements/polygon/skPolygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using platform::gdi::Op;
using platform::gdi::Point;
using platform::gdi::RecordingDC;

// Draws polygons into a RecordingDC, which keeps each call together with the pen, brush and clip
// in force at that moment. The tests filter the record by kind of call and compare points and
// state, then look at dc.State() to see what a draw leaves behind. The view is left as
// constructed, so object coordinates come out unchanged as device points. Tests that draw more
// than once clear the record or use a new context, so that the first recorded call belongs to the
// draw being checked.
class PolygonDrawTest : public ::testing::Test, protected elementtest::LineFixture
{
protected:
    RecordingDC dc;
    ViewTransform view;
};

TEST_F(PolygonDrawTest, SolidFillAndOutlineInOnePolygonCall)
{
    // Hatch style 1 is the solid fill: the brush takes the hatch colour 0x00FF00 and the pen keeps
    // the line colour 0x000080, so the two cannot be mixed up unnoticed.
    skPolygon p(0, 0x000080u, 0, 0, 1, 0, 0x00FF00u, 4);
    for (const skPoint& q : std::vector<skPoint>{{0, 0}, {10, 0}, {10, 10}})
        p.AddPoint(q);
    p.Draw(view, dc, 0, 0, nullptr, -1);
    const auto polygons = dc.CallsOf(Op::Polygon);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0].points, (std::vector<Point>{{0, 0}, {10, 0}, {10, 10}}));
    EXPECT_EQ(polygons[0].state.brush, platform::gdi::Brush::Solid(0x00FF00u));
    EXPECT_EQ(polygons[0].state.pen.color, 0x000080u);
    EXPECT_TRUE(dc.CallsOf(Op::LineTo).empty()) << "no end marks for polygons";
    EXPECT_EQ(dc.State().brush, platform::gdi::Brush::Solid(0xFFFFFF)) << "brush restored";

    // Without this the checks by front() and [0] below would look at the calls of the previous
    // draw.
    dc.Clear();
    p.Draw(view, dc, 0, 2, nullptr, 0x00ABCDEF);
    const auto preview = dc.CallsOf(Op::Polygon);
    ASSERT_FALSE(preview.empty());
    // The preview leaves out the fill although the polygon's hatch style is solid.
    EXPECT_EQ(preview[0].state.brush.style, platform::gdi::BS_NULL);
    EXPECT_EQ(preview[0].state.bkMode, platform::gdi::TRANSPARENT);
    EXPECT_EQ(dc.State().bkMode, platform::gdi::OPAQUE);
    // Unlike the normal style, the preview also records LineTo calls, and these carry the colour
    // passed as the last argument.
    EXPECT_EQ(dc.CallsOf(Op::LineTo).front().state.pen.color, 0x00ABCDEFu) << "dotted outline in the preview colour";

    dc.Clear();
    p.Draw(view, dc, 0, 4, nullptr, -1);
    // Draw style 4 uses a pen colour of its own in place of the line's 0x000080.
    EXPECT_EQ(dc.CallsOf(Op::Polygon)[0].state.pen.color, 0xC0C0FFu);
}

TEST_F(PolygonDrawTest, CrossHatchLinesAreSpacedAndClippedToTheOutline)
{
    skPolygon p(0, 0, 0, 0, 6, 0, 0x0000FFu, 4);
    for (const skPoint& q : std::vector<skPoint>{{0, 0}, {300, 0}, {300, 260}, {0, 260}})
        p.AddPoint(q);
    // Far larger than the outline, so it cuts no hatch line itself but can be recognised when it
    // is put back.
    platform::gdi::Region clip = platform::gdi::Region::FromRect({-1000, -1000, 1000, 1000});
    dc.SelectClipRgn(&clip);
    p.Draw(view, dc, 0, 0, nullptr, -1);
    const auto lines = elementtest::recordedLines(dc);
    // Lines lie 125 apart: 0, 125 and 250 fit both the width of 300 and the depth of 260, and 375
    // fits neither. The vectors compare in order, so the horizontals must come before the
    // verticals.
    const std::vector<std::pair<Point, Point>> expected{
        {{0, 0}, {300, 0}}, {{0, 125}, {300, 125}}, {{0, 250}, {300, 250}},
        {{0, 0}, {0, 260}}, {{125, 0}, {125, 260}}, {{250, 0}, {250, 260}}};
    EXPECT_EQ(lines, expected);
    const auto hatch = dc.CallsOf(Op::LineTo);
    EXPECT_TRUE(hatch[0].state.clipped);
    // The point is one unit right of the outline but well inside the clip set above, so only a
    // narrower clip excludes it.
    EXPECT_FALSE(hatch[0].state.clip.Contains({301, 5})) << "clipped to the polygon";
    EXPECT_EQ(hatch[0].state.pen.color, 0x0000FFu);
    EXPECT_EQ(dc.State().clip, clip) << "the clip is as before";
    EXPECT_EQ(dc.CallsOf(Op::Polygon)[0].state.brush.style, platform::gdi::BS_NULL) << "hatches are not filled";

    // With no clip to begin with, the draw must end with none rather than leave the outline's
    // region selected.
    RecordingDC unclipped;
    p.Draw(view, unclipped, 0, 0, nullptr, -1);
    EXPECT_FALSE(unclipped.State().clipped);
}

TEST_F(PolygonDrawTest, ManyPointsDrawLikeFewAndSelectedOnesGetGrips)
{
    // Coordinates are rounded to whole numbers so that the device points can be compared exactly;
    // with n = 32, point 1 is (981, 195).
    auto circle = [](int n) {
        skPolygon p(0, 0, 0, 0, 0, 0, 0, 4);
        for (int i = 0; i < n; ++i)
            p.AddPoint(skPoint(std::round(1000 * std::cos(2 * std::numbers::pi * i / n)),
                               std::round(1000 * std::sin(2 * std::numbers::pi * i / n))));
        p.SelectPrimary();
        return p;
    };
    // Both counts must give one Polygon call with n points, so a change of storage between 32 and
    // 33 points may not show in the output.
    for (const int n : {32, 33}) {
        RecordingDC out;
        skPolygon p = circle(n);
        p.Draw(view, out, 0, 0, nullptr, -1);
        const auto polygons = out.CallsOf(Op::Polygon);
        ASSERT_EQ(polygons.size(), 1u);
        EXPECT_EQ(int(polygons[0].points.size()), n);
        EXPECT_EQ(polygons[0].points[1], (Point{int(p.GetPoint(1).x), int(p.GetPoint(1).y)}));
        EXPECT_EQ(int(out.CallsOf(Op::Rectangle).size()), n) << "a grip per vertex";
    }
}

TEST_F(PolygonDrawTest, DraggedVertexJoinsBothCyclicNeighbours)
{
    skPolygon p(0, 0, 0, 0, 0, 0, 0, 4);
    for (const skPoint& q : std::vector<skPoint>{{0, 0}, {10, 0}, {10, 10}})
        p.AddPoint(q);
    // Vertex 0 has the last point (10, 10) as its previous neighbour and (10, 0) as its next, so
    // the feedback runs from the last point through the dragged position.
    p.DrawVertexDragFeedback(view, dc, 0, skPoint(-5, -5), 0);
    EXPECT_EQ(elementtest::recordedLines(dc),
              (std::vector<std::pair<Point, Point>>{{{10, 10}, {-5, -5}}, {{-5, -5}, {10, 0}}}));
}

TEST_F(PolygonDrawTest, HatchOfAFarReachingOutlineDrawsOnlyWhatTheClipCanShow)
{
    // Hatch style 7 draws both diagonals. Across this outline x + y runs from -2e9 to 2e9, which
    // at a spacing of 125 would be 32 million lines in one direction alone.
    skPolygon p(0, 0, 0, 0, 7, 0, 0, 4);
    for (const skPoint& q : std::vector<skPoint>{{-1e9, -1e9}, {1e9, -1e9}, {1e9, 1e9}, {-1e9, 1e9}})
        p.AddPoint(q);
    platform::gdi::Region window = platform::gdi::Region::FromRect({0, 0, 500, 500});
    dc.SelectClipRgn(&window);
    p.Draw(view, dc, 0, 0, nullptr, -1);
    const auto lines = elementtest::recordedLines(dc);
    // The window spans 1000 in x + y and in x - y, about nine lines each way, so some 18 to 22 in
    // all.
    EXPECT_GT(lines.size(), 8u);
    EXPECT_LT(lines.size(), 40u) << "only the diagonals through the window";
    for (const auto& [from, to] : lines) {
        // Every diagonal drawn passes through the window, or within one hatch spacing (125) of it
        // (x + y or x - y constant along it).
        const bool falling = ((long long)to.x - from.x) * ((long long)to.y - from.y) < 0;
        // In the window x + y runs from 0 to 1000 and x - y from -500 to 500; the limits below add
        // one spacing on each side.
        const long long c = falling ? (long long)from.x + from.y : (long long)from.x - from.y;
        EXPECT_TRUE(falling ? (c >= -125 && c <= 1125) : (c >= -625 && c <= 625)) << from.x << "," << from.y;
    }
}
