// Zoom all, zoom to the paper, the zoom modes and the scroll bars over the real document and view.
#include "PlanViewDoubles.h"

#include "document/DocCommandIds.h"
#include "document/DocumentFixture.h"
#include "document/DrawingScales.h"
#include "elements/polyline/skPolyline.h"
#include "planview/CCorbelView.h"
#include "planview/PlanScrollBars.h"
#include "planview/commands/ViewCommands.h"
#include "planview/commands/ZoomCommands.h"
#include "planview/modes/skZoomModes.h"

#include <QScrollBar>

using namespace plantest;

namespace {

// Stands in for the application's zoom setting; a test changes factor midway to see the default
// rectangle follow it.
class ZoomHost : public doctest::RecordingHost
{
public:
    double GetDefaultZoomEditParam() const override { return factor; }
    double factor = 1.0;
};

// Joins a real document, view, scroll bars and command table. Members are built in declaration
// order, and the order matters: scope needs viewHost and log, view needs modes, and bars and
// context need view.
class ZoomCommandsTest : public doctest::DocumentTest
{
protected:
    ZoomCommandsTest() : scope(viewHost, log), view(new CCorbelView(document.get(), modes)), bars(view), context{*document, modes, view}
    {
        doctest::UseHost(zoomHost);
        // A fixed size keeps the visible area, and pixel places such as (300, 80), the same in
        // each run.
        bars.resize(420, 320);
        DocumentCommands::Reset();
        ViewCommands::Map(context);
        ZoomCommands::Map(context);
    }
    ~ZoomCommandsTest() override
    {
        // The commands were mapped with this fixture's document, modes and view, so they are
        // dropped before those go.
        DocumentCommands::Reset();
        // zoomHost is destroyed before the base fixture, so the base's own host has to be back in
        // use by then.
        doctest::UseHost(host);
    }
    // Adds a two-point line along the rectangle's diagonal, so that its extent is the rectangle.
    // The bounds are computed and stored before the object enters the document; the returned
    // pointer lets a test select it.
    skPolyline* Line(const skRect& r)
    {
        auto* line = new skPolyline(document->GetCurrentLayer(), 0, 0, 0, {{r.x1, r.y1}, {r.x2, r.y2}});
        skRect bounds;
        line->CalcBounds(bounds, nullptr);
        line->SetBounds(bounds);
        add(line);
        return line;
    }
    skRect Visible() const
    {
        skRect r;
        view->GetVisibleModelRect(r);
        // The view's y axis points up, so the raw rectangle can have y1 above y2; the tests
        // subtract and need positive sizes.
        r.Normalize();
        return r;
    }

    ZoomHost zoomHost;
    RecordingViewHost viewHost;
    CallLog log;
    HostScope scope;
    PlanModes modes;
    CCorbelView* view;
    PlanScrollBars bars;
    DocCommandContext context;
};

// Up to the table's end the result is strictly greater than the need, so 5 gives 7.5. From 35000
// on it is the need rounded up to a whole thousand: 35000 stays, 35000.5 gives 36000.
TEST(DrawingScales, TheFirstStandardScaleAboveOrWholeThousands)
{
    struct Case { double needed, scale; };
    for (const Case& c : {Case{2, 5}, Case{5, 7.5}, Case{43.3, 45}, Case{600, 800}, Case{34999, 35000},
                          Case{35000, 35000}, Case{35000.5, 36000}, Case{41000.5, 42000}})
        EXPECT_EQ(DrawingScales::ScaleAbove(c.needed), c.scale) << c.needed;
}

TEST_F(ZoomCommandsTest, AnEmptyLayoutShowsTheDefaultRectangleScaledByTheSetting)
{
    double margin = 0;
    // Starts as true so that the check below proves the call wrote false.
    bool paper = true;
    const skRect r = ZoomCommands::ZoomAllTarget(*document, margin, paper);
    EXPECT_FALSE(paper);
    EXPECT_EQ(margin, 1.05);
    EXPECT_EQ(r.x1, -10000);
    EXPECT_EQ(r.y2, 7500);
    // The setting multiplies each corner about the origin: -10000 x 2 = -20000 and 7500 x 2 =
    // 15000.
    zoomHost.factor = 2.0;
    const skRect doubled = ZoomCommands::ZoomAllTarget(*document, margin, paper);
    EXPECT_EQ(doubled.x1, -20000);
    EXPECT_EQ(doubled.y1, -15000);
    EXPECT_EQ(doubled.x2, 20000);
    EXPECT_EQ(doubled.y2, 15000);

    ASSERT_TRUE(document->OnCmdMsg(DocCmd::ZoomAll, nullptr));
    const skRect v = Visible();
    EXPECT_NEAR((v.x1 + v.x2) / 2, 0, 1e-6);
    // Only a lower limit is checked: one axis decides the scale, so the other shows more than
    // asked for, and the margin adds to both.
    EXPECT_GE(v.x2 - v.x1, 40000 * 0.999);
    EXPECT_GE(v.y2 - v.y1, 30000 * 0.999);
}

TEST_F(ZoomCommandsTest, ASelectedObjectIsFittedInsteadOfTheDrawing)
{
    Line({0, 0, 1000, 1000});
    skPolyline* far = Line({50000, 50000, 51000, 50500});
    far->Select();
    ZoomCommands::ZoomAll(context);
    const skRect v = Visible();
    // Fitting both lines would centre on 25500 and show over 51000 units; the selected one alone
    // gives centre 50500 and a width under 5000.
    EXPECT_NEAR((v.x1 + v.x2) / 2, 50500, 1);
    EXPECT_NEAR((v.y1 + v.y2) / 2, 50250, 1);
    EXPECT_LT(v.x2 - v.x1, 5000);
    EXPECT_FALSE(document->IsModified()) << "zoom all marks nothing modified";
}

TEST_F(ZoomCommandsTest, WithoutADrawingFrameZoomAllChoosesTheScale)
{
    // In this state zoom all also sets the document's drawing scale, taken from the paper area
    // inside the margins: 297 - 20 = 277 by 210 - 20 = 190.
    document->State().m_bNoDrawingFrame = 1;
    skPaper& paper = document->GetPaper();
    paper.m_width = 297;
    paper.m_height = 210;
    paper.m_marginLeft = paper.m_marginRight = paper.m_marginTop = paper.m_marginBottom = 10;
    Line({0, 0, 12000, 5000});
    ZoomCommands::ZoomAll(context);
    // 12000 / 277 = 43.3 outweighs 5000 / 190 = 26.3, and the next standard scale is 45.
    EXPECT_EQ(document->State().m_dScale, 45);
    // The first line stays in the drawing, but this one is far wider and decides: the need is
    // 41000.5, past the table, so 42000.
    Line({0, 0, 277 * 41000.5, 10});
    ZoomCommands::ZoomAll(context);
    EXPECT_EQ(document->State().m_dScale, 42000);
}

TEST_F(ZoomCommandsTest, ScrollBarsFollowTheViewAndPageDownMovesNineTenths)
{
    ZoomCommands::ZoomToPaper(context);
    skPoint centre;
    document->GetPaper().GetPaperCenter(document->GetDrawingScale(), centre);
    // The origin is put exactly on the paper's centre, the place where both bars read 0.
    view->Transform().originX = centre.x;
    view->Transform().originY = centre.y;
    view->UpdateScrollBars();
    EXPECT_EQ(bars.HorizontalBar()->value(), 0);
    EXPECT_EQ(bars.VerticalBar()->value(), 0);
    EXPECT_EQ(bars.VerticalBar()->minimum(), -51);

    // Measured before scrolling, because the page step is nine tenths of the height visible at
    // that moment. Down lowers originY since y points up.
    const double height = Visible().y2 - Visible().y1;
    ASSERT_TRUE(PlanScroll::ScrollView(*document, *view, true, PlanScroll::PageDown, 0));
    EXPECT_NEAR(view->Transform().originY, centre.y - 0.9 * height, 1e-6);
    // The top of the range puts the centre one and a half paper heights above the paper's centre.
    ASSERT_TRUE(PlanScroll::ScrollView(*document, *view, true, PlanScroll::Top, 0));
    skRect paperRect;
    document->GetPaper().GetPaperRect(document->GetDrawingScale(), paperRect);
    EXPECT_NEAR(view->Transform().originY, centre.y + 1.5 * std::fabs(paperRect.y2 - paperRect.y1), 1e-6);
    // A scroll that would not move the view returns false, which lets a caller tell it from a real
    // move.
    EXPECT_FALSE(PlanScroll::ScrollView(*document, *view, true, PlanScroll::Top, 0)) << "already there";
}

TEST_F(ZoomCommandsTest, TheZoomWindowIgnoresSlipsAndTheCommandTogglesIt)
{
    ASSERT_TRUE(document->OnCmdMsg(DocCmd::ZoomArea, nullptr));
    auto* mode = dynamic_cast<skExpandMode*>(modes.Current());
    ASSERT_NE(mode, nullptr);
    const double scale = view->Transform().scale;
    // A rectangle narrower than 200 mm is a slip: nothing happens and the band stays.
    const double s = view->Transform().scale;
    // Dividing by the scale turns millimetres into pixels, so this drag spans at most 100 mm each
    // way. The mode is called directly, without going through the view.
    mode->OnLButtonDown(view, 0, 100, 100);
    mode->OnMouseMove(view, 0, 100 + int(100 / s), 100 + int(100 / s));
    EXPECT_EQ(mode->OnLButtonUp(view, 0, 100 + int(100 / s), 100 + int(100 / s)), ModeResult::None);
    EXPECT_EQ(mode->m_state, skExpandMode::Dragging);
    EXPECT_EQ(view->Transform().scale, scale);
    // No new button press is needed: the refused release left the drag open from its first corner
    // at (100, 100), and 5000 by 3000 is large enough to zoom.
    mode->OnMouseMove(view, 0, 100 + int(5000 / s), 100 + int(3000 / s));
    EXPECT_EQ(mode->OnLButtonUp(view, 0, 100 + int(5000 / s), 100 + int(3000 / s)), ModeResult::SelectMode);
    EXPECT_NE(view->Transform().scale, scale);

    // The SelectMode result above came back to the test and switched nothing, so the zoom mode is
    // still current and the command leaves it.
    ASSERT_TRUE(document->OnCmdMsg(DocCmd::ZoomArea, nullptr)) << "already zooming: the select mode instead";
    EXPECT_EQ(dynamic_cast<skExpandMode*>(modes.Current()), nullptr);
}

TEST_F(ZoomCommandsTest, TheRatioModeZoomsAboutEachClick)
{
    ASSERT_TRUE(document->OnCmdMsg(DocCmd::ZoomInPage, nullptr));
    auto* mode = dynamic_cast<skRatioMode*>(modes.Current());
    ASSERT_NE(mode, nullptr);
    // The model point under the click is noted first; zooming has to keep it under the same pixel.
    const skPoint before = view->ClientToModel(300, 80);
    const double scale = view->Transform().scale;
    mode->OnLButtonDown(view, 0, 300, 80);
    EXPECT_EQ(mode->OnLButtonUp(view, 0, 300, 80), ModeResult::None) << "the mode stays for further clicks";
    EXPECT_LT(view->Transform().scale, scale);
    const skPoint after = view->ClientToModel(300, 80);
    // The tolerance is one pixel, since the scale is the number of model units a pixel covers.
    EXPECT_NEAR(after.x, before.x, view->Transform().scale);
    EXPECT_NEAR(after.y, before.y, view->Transform().scale);
    // Zoom out while zooming in switches to the zoom-out mode; zoom out again leaves it.
    ASSERT_TRUE(document->OnCmdMsg(DocCmd::ZoomOutPage, nullptr));
    // The current mode is looked up afresh, as the command may have replaced the object that mode
    // points to.
    ASSERT_NE(dynamic_cast<skRatioMode*>(modes.Current()), nullptr);
    EXPECT_EQ(dynamic_cast<skRatioMode*>(modes.Current())->m_direction, -1);
    ASSERT_TRUE(document->OnCmdMsg(DocCmd::ZoomOutPage, nullptr));
    EXPECT_EQ(dynamic_cast<skRatioMode*>(modes.Current()), nullptr);
}

} // namespace
