// The plan scrolls while the select mode drags past the view's edge, by the scale per pixel beyond it.
#include "RealViewFixture.h"

#include "planview/modes/skSelectMode.h"

using namespace plantest;

namespace {

class AutoScrollTest : public RealViewTest
{
protected:
    AutoScrollTest()
    {
        modes.StartMode(std::make_unique<skSelectMode>());
        select = dynamic_cast<skSelectMode*>(modes.Current());
    }
    skSelectMode* select = nullptr;
};

TEST_F(AutoScrollTest, ARubberBandPastTheEdgesScrollsThePlanAndTheModeFollows)
{
    ASSERT_NE(select, nullptr);
    EXPECT_FALSE(view.AutoScrollWhileDragging(100, -30, false)) << "no drag, no scroll";
    view.OnLButtonDown(MK_LBUTTON, 150, 80);
    view.OnMouseMove(MK_LBUTTON, 160, 90);
    ASSERT_EQ(select->GetState(), skSelectMode::RubberBand);

    const double scale = view.Transform().scale;
    const double x0 = view.Transform().originX, y0 = view.Transform().originY;
    EXPECT_TRUE(view.AutoScrollWhileDragging(160, -30, false));
    EXPECT_DOUBLE_EQ(view.Transform().originY, y0 + 30 * scale) << "30 pixels above: up by 30 pixels of plan";
    EXPECT_DOUBLE_EQ(view.Transform().originX, x0);
    // Past the right and the bottom edge at once: both scroll.
    EXPECT_TRUE(view.AutoScrollWhileDragging(210, 102, false));
    EXPECT_DOUBLE_EQ(view.Transform().originX, x0 + 10 * scale);
    EXPECT_DOUBLE_EQ(view.Transform().originY, y0 + 28 * scale);
    EXPECT_EQ(select->GetState(), skSelectMode::RubberBand) << "the mode still drags";
    EXPECT_FALSE(view.AutoScrollWhileDragging(100, 50, false)) << "inside the view nothing scrolls";

    view.OnLButtonUp(0, 160, 90);
    EXPECT_FALSE(view.AutoScrollWhileDragging(160, -30, false));
}

} // namespace
