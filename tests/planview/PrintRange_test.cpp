// The print range: a dragged rectangle too small for a page keeps the drag going, a large enough
// one becomes the paper's area and opens the preview, and closing the preview puts the paper,
// the scale and the view back and returns to the select mode.
#include "RealViewFixture.h"

#include "planview/commands/PrintCommands.h"
#include "planview/commands/SheetCommands.h"
#include "planview/modes/skPrintRectMode.h"
#include "planview/print/skPreviewView.h"

using namespace plantest;

namespace {

class PrintRangeTest : public RealViewTest
{
protected:
    PrintRangeTest() : context{*document, modes, &view}
    {
        PrintCommands::SetPreviewPlacer([this](skPreviewView* preview) {
            if (preview)
                shown = preview;
            else if (shown)
                shown->deleteLater();
            if (!preview)
                shown = nullptr;
        });
        // The fitter moves the paper and takes another scale, as fitting to an area does.
        SheetCommands::SetDrawingAreaFitter([this](CCorbelDoc& doc, bool, double w, double h, double left, double bottom) {
            fitted = {w, h, left, bottom};
            doc.State().m_dScale = 20;
            doc.GetPaper().m_originX = left;
            doc.GetPaper().m_originY = bottom;
        });
        view.Transform().scale = 10; // 10 mm a pixel
        view.Transform().originX = view.Transform().originY = 0;
    }
    ~PrintRangeTest() override
    {
        PrintCommands::SetPreviewPlacer({});
        SheetCommands::SetDrawingAreaFitter({});
    }
    void drag(QPoint from, QPoint to)
    {
        view.OnLButtonDown(MK_LBUTTON, from.x(), from.y());
        view.OnMouseMove(MK_LBUTTON, to.x(), to.y());
        view.OnLButtonUp(0, to.x(), to.y());
    }

    DocCommandContext context;
    skPreviewView* shown = nullptr;
    std::array<double, 4> fitted{};
};

TEST_F(PrintRangeTest, ARangeLargeEnoughIsPreviewedAndClosingPutsEverythingBack)
{
    skPaper& paper = document->GetPaper();
    paper.m_originX = -500;
    paper.m_originY = 700;
    document->State().m_dScale = 100;
    ASSERT_TRUE(modes.StartMode(std::make_unique<skPrintRectMode>()));

    drag({50, 20}, {65, 70}); // 150 x 500 mm
    EXPECT_EQ(shown, nullptr);
    EXPECT_TRUE(modes.Current() && IsModeOfClass(*modes.Current(), "skPrintRectMode"));

    view.OnMouseMove(MK_LBUTTON, 70, 70);
    view.OnLButtonUp(0, 70, 70); // 200 x 500 mm
    ASSERT_NE(shown, nullptr);
    EXPECT_NEAR(fitted[0], 200, 1e-9);
    EXPECT_NEAR(fitted[1], 500, 1e-9);
    EXPECT_EQ(document->GetDrawingScale(), 20);

    shown->OnClose();
    EXPECT_EQ(shown, nullptr);
    EXPECT_EQ(document->GetDrawingScale(), 100);
    EXPECT_EQ(paper.m_originX, -500);
    EXPECT_EQ(paper.m_originY, 700);
    EXPECT_EQ(view.Transform().scale, 10);
    ASSERT_TRUE(modes.Current());
    EXPECT_FALSE(IsModeOfClass(*modes.Current(), "skPrintRectMode")) << "the select mode follows";
}

} // namespace
