// The paper on the plan: its outlines and outside painted by the part mask, the frame objects
// drawn at the drawing scale, and the frame placed and copied into the plan.
#include "DocumentFixture.h"

#include "elements/polyline/skPolyline.h"
#include "platform/gdi/RecordingDC.h"

#include <algorithm>

using namespace doctest;
using namespace platform::gdi;

namespace {

class PaperDrawTest : public DocumentTest
{
protected:
    static skPolyline* frameLine(double x1, double y1, double x2, double y2)
    {
        auto* line = new skPolyline(1, 0, 2, 0, std::vector<skPoint>{{x1, y1}, {x2, y2}});
        skRect bounds;
        line->CalcBounds(bounds, nullptr);
        line->SetBounds(bounds);
        return line;
    }
    // The x range of every line the context drew.
    static std::pair<int, int> drawnXRange(const RecordingDC& dc)
    {
        int lo = INT_MAX, hi = INT_MIN;
        for (const RecordedCall& call : dc.Calls())
            if (call.op == Op::LineTo || call.op == Op::Polyline)
                for (const Point& p : call.points) {
                    lo = std::min(lo, p.x);
                    hi = std::max(hi, p.x);
                }
        return {lo, hi};
    }
};

TEST_F(PaperDrawTest, OutlinesShowOnlyOnAShownPaperAndTheOutsideIsFilled)
{
    skPaper paper;
    paper.m_originX = 0;
    paper.m_originY = 0;
    paper.m_outsideColor = RGB(185, 185, 221);
    const ViewTransform view{0.0, 0.0, 100.0, 0};
    const skRect visible(-100000, -100000, 100000, 100000);
    RecordingDC hidden;
    paper.Draw(view, hidden, nullptr, skPaper::DrawOutline | skPaper::DrawPrintable, visible, 0, false, 100.0);
    EXPECT_TRUE(hidden.CallsOf(Op::LineTo).empty());

    paper.m_shown = 1;
    RecordingDC shown;
    paper.Draw(view, shown, nullptr, skPaper::DrawOutline | skPaper::DrawPrintable, visible, 0, false, 100.0);
    const auto lines = shown.CallsOf(Op::LineTo);
    ASSERT_EQ(lines.size(), 8u);
    // The paper from its top-left corner round by the right, then the printable box inside it.
    EXPECT_EQ(lines[0].points[0], (Point{0, 210}));
    EXPECT_EQ(lines[0].points[1], (Point{297, 210}));
    EXPECT_EQ(lines[0].state.pen.color, paper.m_paperColor);
    EXPECT_EQ(lines[4].points[0], (Point{10, 200}));
    EXPECT_EQ(lines[4].state.pen.style, paper.m_marginPenStyle);

    RecordingDC filled;
    const Rect client{0, 0, 400, 300};
    paper.Draw(view, filled, &client, skPaper::DrawFill, visible, 0, false, 100.0);
    const auto fills = filled.CallsOf(Op::FillRect);
    ASSERT_EQ(fills.size(), 5u);
    EXPECT_EQ(fills[0].fillBrush.color, paper.m_outsideColor);
    EXPECT_EQ(fills[4].fillBrush.color, RGB(255, 255, 255));
}

TEST_F(PaperDrawTest, TheFrameIsDrawnAtTheDrawingScaleAboutItsCentre)
{
    skPaper paper;
    paper.Frame().AddTail(frameLine(0, 0, 1000, 0));
    paper.Frame().AddTail(frameLine(0, 0, 0, 500));
    const ViewTransform view{0.0, 0.0, 1.0, 0};
    RecordingDC dc;
    paper.Draw(view, dc, nullptr, skPaper::DrawFrameObjects, skRect(-5000, -5000, 5000, 5000), 0, false, 50.0);
    EXPECT_EQ(drawnXRange(dc), (std::pair{250, 750}));

    RecordingDC feedback;
    paper.DrawFrame(view, feedback, 0, {100.0, 0.0}, 200.0);
    EXPECT_EQ(drawnXRange(feedback), (std::pair{-400, 1600}));
}

TEST_F(PaperDrawTest, PlacingAndCopyingTheFrame)
{
    skPaper paper;
    paper.Frame().AddTail(frameLine(0, 0, 1000, 0));
    paper.Frame().AddTail(frameLine(0, 0, 0, 500));
    skPoint corner;
    ASSERT_EQ(paper.GetFrameCornerAtScale(200.0, corner), 2);
    EXPECT_DOUBLE_EQ(corner.x, -500.0);
    EXPECT_DOUBLE_EQ(corner.y, -250.0);

    // Kept: the printable area is centred on the frame.
    paper.PlaceAt(true, 0, 0, 0, 0, 100.0);
    const skPoint off = paper.PrintableCentreOffset();
    EXPECT_DOUBLE_EQ(paper.m_originX, 500.0 - off.x * 100.0);
    // Moved: the frame goes to the area's centre.
    paper.PlaceAt(false, 4000, 2000, 10000, 20000, 100.0);
    skPoint centre;
    paper.GetFrameCenter(centre);
    EXPECT_DOUBLE_EQ(centre.x, 12000.0);
    EXPECT_DOUBLE_EQ(centre.y, 21000.0);

    // Copied into the plan selected, the first as primary, at the drawing scale.
    EXPECT_EQ(paper.CopyFrameInto(list(), true, 50.0), 2);
    const auto copies = list().GetAliveMembers();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(list().GetPrimarySelected(), copies[0]);
    EXPECT_TRUE(copies[1]->IsSelected());
    skRect extent;
    list().GetExtent(extent, false);
    EXPECT_DOUBLE_EQ(extent.x2 - extent.x1, 500.0);
    EXPECT_EQ(paper.Frame().CountAlive(), 2) << "the paper keeps its own";
}

} // namespace
