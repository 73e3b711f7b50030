// The floor on the plan through the recording context: outline, hatch and
// handles; the name label's text, font height and colour, its background
// box by hatch style and its corners; picking by handle, label and edge; a
// slope drawn by its shape without a label; the redraw rectangle with the label.
#include "FloorFixture.h"

#include "elements/slope/skRectangle.h"

#include <gtest/gtest.h>

namespace {

using platform::gdi::Op;
using platform::gdi::Point;
using platform::gdi::RecordingDC;

// Draws into a recording context, which keeps every call with the points and the pen, brush and
// font in force at that moment.
class FloorDrawTest : public floortest::FloorTest
{
protected:
    RecordingDC dc;
    // Ten millimetres to a unit with the origin at 0, so the floor's 4000 by 3000 comes out as 400
    // by 300.
    ViewTransform view{0, 0, 10, 0};
};

TEST_F(FloorDrawTest, OutlineHatchAndLabelInTheFloorsColours)
{
    const auto f = floor();
    f->Draw(view, dc, 0, 0, nullptr, -1);
    const auto polygons = dc.CallsOf(Op::Polygon);
    // Order matters here: the floor's outline is drawn first and the label's background box after
    // it, so index 0 and 1 can be relied on below.
    ASSERT_GE(polygons.size(), 2u);
    EXPECT_EQ(polygons[0].points, (std::vector<Point>{{0, 0}, {400, 0}, {400, 300}, {0, 300}}));
    EXPECT_EQ(polygons[0].state.pen.color, 0x102030u);
    EXPECT_FALSE(dc.CallsOf(Op::LineTo).empty()) << "cross hatch lines";
    EXPECT_EQ(polygons[1].state.brush, platform::gdi::Brush::Solid(0xFFFFFF)) << "label background box";
    EXPECT_EQ(polygons[1].state.pen.style, platform::gdi::PS_NULL);
    const auto texts = dc.CallsOf(Op::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, QStringLiteral("Hall"));
    EXPECT_EQ(texts[0].state.font.height, 30) << "3.0 x 100 mm at 10 mm a unit";
    EXPECT_EQ(texts[0].state.textColor, 0u);
    EXPECT_EQ(texts[0].points.at(0), polygons[1].points.at(0)) << "the text starts at the first corner";
    EXPECT_EQ(dc.State().bkMode, platform::gdi::OPAQUE) << "modes restored";
    EXPECT_TRUE(dc.CallsOf(Op::Rectangle).empty()) << "no handles unselected";
}

TEST_F(FloorDrawTest, LabelBoxOnlyOverHatchPatternsAndNothingWithoutANameShown)
{
    struct Case
    {
        std::uint8_t hatch;
        std::int32_t display;
        std::size_t polygons;
        std::size_t texts;
    };
    // Styles 0 and 1 draw the outline alone, 2 and 7 add the label's box as a second polygon. With
    // the display at 0 there is neither box nor text, even over style 6.
    for (const Case& c : {Case{0, 1, 1, 1}, Case{1, 1, 1, 1}, Case{2, 1, 2, 1}, Case{7, 2, 2, 1}, Case{6, 0, 1, 0}}) {
        const auto f = floor();
        f->m_hatchStyle = c.hatch;
        f->m_nameDisplay = c.display;
        // One context serves all cases, so it is emptied or the counts would add up.
        dc.Clear();
        f->Draw(view, dc, 0, 0, nullptr, -1);
        EXPECT_EQ(dc.CallsOf(Op::Polygon).size(), c.polygons) << int(c.hatch);
        EXPECT_EQ(dc.CallsOf(Op::TextOut).size(), c.texts) << int(c.hatch);
        // Without a label the stored corners are zero, which leaves no old label area behind.
        if (c.display == 0)
            for (const Point& corner : f->m_labelCorners)
                EXPECT_EQ(corner, (Point{0, 0}));
    }
}

TEST_F(FloorDrawTest, FontHeightIsClampedAndTheColourFollowsSelectionAndDimming)
{
    struct Case
    {
        double scale;
        int height;
    };
    // The letters are 300 mm high. At scale 10 that gives 30; at 1000 it gives 0.3, raised to 1;
    // at 0.001 it gives 300000, cut to 16384.
    for (const Case& c : {Case{10, 30}, Case{1000, 1}, Case{0.001, 16384}}) {
        const auto f = floor();
        dc.Clear();
        f->Draw(ViewTransform{0, 0, c.scale, 0}, dc, 0, 0, nullptr, -1);
        ASSERT_EQ(dc.CallsOf(Op::TextOut).size(), 1u);
        EXPECT_EQ(dc.CallsOf(Op::TextOut)[0].state.font.height, c.height) << c.scale;
    }
    const auto f = floor();
    f->m_fontColor = 0x00FF00;
    dc.Clear();
    f->Draw(view, dc, 1, 0, nullptr, -1);
    // Dimming, asked for by the third argument, overrides the label's own colour, and so does
    // selection below.
    EXPECT_EQ(dc.CallsOf(Op::TextOut)[0].state.textColor, 0xC0C0C0u);
    f->SelectPrimary();
    dc.Clear();
    f->Draw(view, dc, 0, 0, nullptr, -1);
    EXPECT_EQ(dc.CallsOf(Op::TextOut)[0].state.textColor, 0x0000FFu);
    EXPECT_EQ(dc.CallsOf(Op::Rectangle).size(), 4u) << "a handle at every vertex";
    dc.Clear();
    const skMatrix2D shift(1, 0, 0, 1, 100, 0);
    f->Draw(view, dc, 0, 0, &shift, -1);
    EXPECT_TRUE(dc.CallsOf(Op::Rectangle).empty()) << "no handles through a matrix";
    // The matrix shifts by 100 mm before the view scales by 10, so the first corner lands at 10.
    EXPECT_EQ(dc.CallsOf(Op::Polygon)[0].points[0], (Point{10, 0}));
}

TEST_F(FloorDrawTest, PickingByHandleLabelAndEdge)
{
    const auto f = floor();
    // Works out the label's corners without drawing, so the pick below needs no Draw before it.
    f->UpdateNameLabelCorners(view, dc);
    EXPECT_EQ(f->HitTest(dc, view, 200, 150, 5), 11) << "the label at the centre";
    EXPECT_EQ(f->HitTest(dc, view, 100, 0, 5), 3) << "on the south edge";
    // Inside the floor, but clear of the label and of every edge.
    EXPECT_EQ(f->HitTest(dc, view, 50, 50, 5), 4);
    f->Select();
    EXPECT_EQ(f->HitTest(dc, view, 400, 300, 5), 1) << "a corner handle";
    f->m_labelSelected = 1;
    // Deselecting the floor also drops the selection of its label.
    f->Deselect();
    EXPECT_FALSE(f->IsSelected());
    EXPECT_EQ(f->m_labelSelected, 0);

    f->SetNameLabelPos({3000, 1500});
    // The label's place is kept as a fraction of the bounds, counted from their centre: (3000 -
    // 2000) / 4000 = 0.25.
    EXPECT_DOUBLE_EQ(f->m_labelPos.x, 0.25);
    skPoint anchor;
    f->GetNameLabelPos(anchor);
    EXPECT_DOUBLE_EQ(anchor.x, 3000);
    skFloor flat(outline({{0, 0}, {4000, 0}}), values());
    skRect r;
    flat.CalcBounds(r, nullptr);
    flat.SetBounds(r);
    // Both points lie on y = 0, so the depth is 0 and a plain division by it would give an
    // infinity.
    flat.SetNameLabelPos({100, 100});
    EXPECT_TRUE(std::isfinite(flat.m_labelPos.y)) << "a floor without depth keeps a finite label position";
}

TEST_F(FloorDrawTest, RedrawRectangleTakesInTheLabel)
{
    // Only 10 units wide in this view, so the centred name sticks out on both sides.
    const auto f = floor({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    f->m_name1 = QStringLiteral("A rather long floor name");
    f->UpdateNameLabelCorners(view, dc);
    skRect r;
    f->GetDrawRect(r);
    EXPECT_LT(r.x1, 0);
    EXPECT_GT(r.x2, 100);
    document.hasView = false;
    f->GetDrawRect(r);
    EXPECT_EQ(r.x1, 0) << "without a view the label is left out";
}

TEST_F(FloorDrawTest, SlopeDrawsItsShapeWithHandlesAndArrowButNoLabel)
{
    const skRectangle shape(skRect(0, 0, 3000, 2000), skMatrix2D(), 0, 600, 120);
    skFloor s(outline({}), shape, values());
    skRect r;
    s.CalcBounds(r, nullptr);
    s.SetBounds(r);
    s.Draw(view, dc, 0, 0, nullptr, -1);
    EXPECT_TRUE(dc.CallsOf(Op::TextOut).empty());
    ASSERT_EQ(dc.CallsOf(Op::Polygon).size(), 1u);
    EXPECT_TRUE(dc.CallsOf(Op::Ellipse).empty());
    s.SelectPrimary();
    dc.Clear();
    s.Draw(view, dc, 0, 0, nullptr, -1);
    // A slope marks its four corners with ellipses, where a plain floor uses rectangles.
    EXPECT_EQ(dc.CallsOf(Op::Ellipse).size(), 4u);
    ASSERT_FALSE(dc.CallsOf(Op::Ellipse).empty());
    EXPECT_EQ(dc.CallsOf(Op::Ellipse)[0].state.pen.color, 0x0000FFu);
    EXPECT_EQ(s.HitTest(dc, view, 300, 200, 5), 2) << "the shape's corner cursor";
    EXPECT_EQ(s.HitTest(dc, view, 150, 100, 5), 4);

    dc.Clear();
    // Dragging handle 6 moves one edge only: corner 2 keeps its x of 3000 and takes the new y of
    // 2500, which the view turns into (300, 250).
    s.DrawVertexDragFeedback(view, dc, 6, {1500, 2500}, 0);
    ASSERT_EQ(dc.CallsOf(Op::Polygon).size(), 1u);
    EXPECT_EQ(dc.CallsOf(Op::Polygon)[0].points[2], (Point{300, 250}));
    // With this mode, drawing the same feedback again restores what was there, so the old position
    // can be wiped before the next.
    EXPECT_EQ(dc.CallsOf(Op::Polygon)[0].state.rop2, platform::gdi::R2_NOTXORPEN);
    const auto f = floor();
    // A floor of four points has vertices 0 to 3, so 4 is the first index refused.
    EXPECT_THROW(f->DrawVertexDragFeedback(view, dc, 4, {0, 0}, 0), CInvalidArgException);
}

} // namespace
