// The item tool bar: layout of its items, the mouse (press, release, checks, spin halves, the
// slider), the command update step and painting through the recording context.
#include "uikit/bars/CBar3DHW.h"

#include "platform/gdi/RecordingDC.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/CommandRoute.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using platform::gdi::Op;
using platform::gdi::Point;
using platform::gdi::Rect;

namespace {

// A plain picture of the given size.
QImage Pic(int w, int h)
{
    // The tests look at sizes and draw calls, so what the picture shows does not matter.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Records what the bar reports through its virtual handlers, so the tests can check which item was
// meant and in what order.
class RecordingBar : public CBar3DHW
{
public:
    RecordingBar()
    {
        // The expected rectangles rest on these two values: items are centred across 28 pixels,
        // and the row starts at 0.
        m_thickness = 28;
        m_firstX = 0;
    }
    void OnButtonClick(int index) override { clicks.push_back(index); }
    void OnCheckChanged(int index, bool checked) override { checks.emplace_back(index, checked); }
    void OnSpin(int index, int delta) override { spins.emplace_back(index, delta); }
    std::vector<int> clicks;
    std::vector<std::pair<int, bool>> checks;
    std::vector<std::pair<int, int>> spins;
};

Point Centre(const CBarButton& item)
{
    const Rect& r = *item.GetRect();
    return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

} // namespace

TEST(CBar3DHW, ItemsAreLaidOutInARowCentredAcrossTheBar)
{
    RecordingBar bar;
    bar.m_gap = 2;
    bar.AddButtonItem(Pic(24, 22), Pic(24, 22), Pic(24, 22), Pic(24, 22), 57600);
    bar.AddButtonItem(QImage(), QImage(), QImage(), QImage(), 57601);  // no pictures: 20 x 20
    bar.AddSpacer();
    bar.AddSeparator();  // no separator picture: 10 x 10
    bar.AddCheckButton(Pic(18, 18), Pic(18, 18), QImage(), Pic(18, 18), 33061);

    // The position across the bar is (28 - height) / 2: 3 for a height of 22, and 4 for 20. Along
    // the bar each of the first four items starts the gap of 2 after the one before: 24 + 2 = 26,
    // 46 + 2 = 48, 52 + 2 = 54.
    EXPECT_EQ(*bar.GetItem(0)->GetRect(), (Rect{0, 3, 24, 25}));
    EXPECT_EQ(*bar.GetItem(1)->GetRect(), (Rect{26, 4, 46, 24}));
    EXPECT_EQ(*bar.GetItem(2)->GetRect(), (Rect{48, 4, 52, 24}));
    EXPECT_EQ(*bar.GetItem(3)->GetRect(), (Rect{54, 9, 64, 19}));
    // Checks follow one pixel after the previous item whatever the gap.
    EXPECT_EQ(*bar.GetItem(4)->GetRect(), (Rect{65, 5, 83, 23}));

    // With a separator picture the separator takes its margins of 7 and 6.
    ASSERT_EQ(bar.SetSeparatorPicture(Pic(2, 20)), 1);
    bar.RecalcLayout();
    EXPECT_EQ(bar.GetItem(3)->GetRect()->Width(), 2 + 7 + 6);
    // An empty picture is answered with 0, where the separator picture above gave 1.
    EXPECT_EQ(bar.SetBackgroundPicture(QImage()), 0);

    // Neutral answers outside the list.
    EXPECT_EQ(bar.GetItem(5), nullptr);
    // -1 means that there is no such item, while 0 is also the answer for an item that is not a
    // check.
    EXPECT_EQ(bar.GetCheckFlags(99), -1);
    EXPECT_EQ(bar.GetCheckFlags(0), 0);
    EXPECT_FALSE(bar.SetCheckFlags(0, 1));
    EXPECT_EQ(bar.GetComboCount(0), 0);
}

TEST(CBar3DHW, ReleasingRunsTheButtonUnderTheCursorAndSkipsDisabledOnes)
{
    RecordingBar bar;
    for (unsigned id : {57600u, 57601u, 57603u})
        bar.AddButtonItem(Pic(24, 24), Pic(24, 24), Pic(24, 24), Pic(24, 24), id);
    bar.OnLButtonDown(Centre(*bar.GetItem(0)));
    EXPECT_EQ(bar.GetItem(0)->GetState(nullptr), CBarButton::StatePressed);
    // Pressed on item 0 and released on item 1: the click belongs to the item under the cursor at
    // the release.
    bar.OnLButtonUp(Centre(*bar.GetItem(1)));
    EXPECT_EQ(bar.clicks, std::vector<int>{1});
    EXPECT_EQ(bar.GetItem(1)->GetState(nullptr), CBarButton::StateHot);

    bar.UpdateItem(2, CBarButton::FlagDisabled);
    EXPECT_EQ(bar.GetItem(2)->GetState(nullptr), CBarButton::StateDisabled);
    bar.OnLButtonDown(Centre(*bar.GetItem(2)));
    EXPECT_EQ(bar.GetItem(2)->GetState(nullptr), CBarButton::StateDisabled);
    bar.OnLButtonUp(Centre(*bar.GetItem(2)));
    // The list still holds the earlier click alone, so neither the press nor the release on the
    // disabled item was reported.
    EXPECT_EQ(bar.clicks, std::vector<int>{1});

    // Hovering: hot inside, normal again outside; resting puts items back when the cursor left.
    bar.TrackMouse(Centre(*bar.GetItem(0)), false);
    EXPECT_EQ(bar.GetItem(0)->GetState(nullptr), CBarButton::StateHot);
    bar.TrackMouse(Point{500, 500}, false);
    EXPECT_EQ(bar.GetItem(0)->GetState(nullptr), CBarButton::StateNormal);
    // Set directly, without a mouse move, so resting has to find the hot item by its state. The
    // disabled item must keep its own state.
    bar.GetItem(1)->SetState(CBarButton::StateHot, nullptr);
    bar.RestItemsWhenCursorOutside(Point{-50, -50});
    EXPECT_EQ(bar.GetItem(1)->GetState(nullptr), CBarButton::StateNormal);
    EXPECT_EQ(bar.GetItem(2)->GetState(nullptr), CBarButton::StateDisabled);
}

TEST(CBar3DHW, ChecksToggleOnPressAndAgainAfterARestingHot)
{
    RecordingBar bar;
    bar.AddCheckButton(Pic(20, 20), Pic(20, 20), QImage(), Pic(20, 20), 33061);
    const Point p = Centre(*bar.GetItem(0));
    bar.OnLButtonDown(p);
    // A check changes and reports on the press; no release is sent in this test.
    EXPECT_EQ(bar.GetCheckFlags(0), 1);
    ASSERT_EQ(bar.checks.size(), 1u);
    EXPECT_EQ(bar.checks[0], std::make_pair(0, true));
    // Still pressed: the next press first goes to hot, then toggles back.
    bar.OnLButtonDown(p);
    EXPECT_EQ(bar.GetCheckFlags(0), 0);
    EXPECT_EQ(bar.checks.back(), std::make_pair(0, false));

    // A disabled unchecked check has no picture and draws nothing; it takes no press.
    bar.SetCheckFlags(0, CBarButton::FlagDisabled);
    platform::gdi::RecordingDC dc;
    bar.GetItem(0)->Draw(dc);
    EXPECT_TRUE(dc.CallsOf(Op::StretchImage).empty());
    bar.OnLButtonDown(p);
    // Two presses have been reported so far. Setting the flags from code adds no report, nor does
    // the press on the disabled check.
    EXPECT_EQ(bar.checks.size(), 2u);
}

TEST(CBar3DHW, SpinHalvesStepUpAndDown)
{
    RecordingBar bar;
    bar.AddSpinButton(Pic(16, 10), Pic(16, 10), Pic(16, 10), Pic(16, 12), Pic(16, 12), Pic(16, 12));
    const Rect r = *bar.GetItem(0)->GetRect();
    // The two halves lie one above the other, 10 + 12 = 22 pixels high.
    EXPECT_EQ(r.Height(), 22);
    bar.OnLButtonDown(Point{r.left + 2, r.top + 2});
    // No release is sent, so the state is put back by hand and the second press starts from
    // normal.
    bar.GetItem(0)->SetState(CBarButton::StateNormal, nullptr);
    bar.OnLButtonDown(Point{r.left + 2, r.bottom - 2});
    EXPECT_EQ(bar.spins, (std::vector<std::pair<int, int>>{{0, -1}, {0, 1}}));
    const Point outside{r.right + 10, r.top};
    // The point decides which half steps. Pressed with a point outside the item, neither does, and
    // the count stays at two.
    bar.GetItem(0)->SetState(CBarButton::StatePressed, &outside);
    EXPECT_EQ(bar.spins.size(), 2u);
}

TEST(CBar3DHW, SliderValueIsClampedAndTheThumbFollowsTheTrack)
{
    RecordingBar bar;
    bar.AddPlaySlider(Pic(100, 8), Pic(10, 12));
    // The cast holds because the slider is the one item in this bar.
    auto* slider = static_cast<CBarSlider*>(bar.GetItem(0));
    slider->SetTrackRect(0, 0, 110, 20);
    struct Case { int value, expected; } cases[] = {{150, 100}, {-5, 0}, {50, 50}};
    for (const Case& c : cases) {
        slider->SetValue(c.value);
        EXPECT_EQ(slider->GetValue(), c.expected) << c.value;
    }
    slider->SetValue(100);
    // At the largest value the thumb ends exactly at the right edge of the track and does not run
    // past it.
    EXPECT_EQ(slider->GetThumbRect().right, 110);

    // Dragging: only while the dragging bit is set; left of the track gives 0.
    slider->SetValue(40);
    const Point left{-30, 10};
    slider->DragTo(&left);
    EXPECT_EQ(slider->GetValue(), 40);
    // For a slider the checked flag is the dragging bit. The same call that left 40 alone now
    // takes effect.
    slider->SetFlags(CBarButton::FlagChecked);
    slider->DragTo(&left);
    EXPECT_EQ(slider->GetValue(), 0);
}

TEST(CBar3DHW, UpdateStepEnablesAndChecksItemsThroughTheRoute)
{
    RecordingBar bar;
    bar.AddButtonItem(Pic(24, 24), Pic(24, 24), Pic(24, 24), Pic(24, 24), 57600);
    bar.AddSeparator();
    bar.AddButtonItem(Pic(24, 24), Pic(24, 24), Pic(24, 24), Pic(24, 24), 57643);
    bar.AddCheckButton(Pic(20, 20), Pic(20, 20), QImage(), Pic(20, 20), 33061);
    bar.AddButtonItem(Pic(24, 24), Pic(24, 24), Pic(24, 24), Pic(24, 24), 32805);

    CCmdTarget frame;
    // The handlers capture these by reference, so changing them is enough for the next update step
    // to see new answers.
    bool canUndo = false, grid = true, zoomMode = true;
    frame.MapCommand(57600, [] {});
    frame.MapCommand(57643, [] {});
    frame.MapUpdate(57643, [&](CCmdUI* ui) { ui->Enable(canUndo); });
    frame.MapCommand(33061, [] {});
    frame.MapUpdate(33061, [&](CCmdUI* ui) { ui->SetCheck(grid ? 1 : 0); });
    frame.MapCommand(32805, [] {});
    frame.MapUpdate(32805, [&](CCmdUI* ui) { ui->SetCheck(zoomMode ? 1 : 0); });
    platform::ui::CommandRoute route([&] { return std::vector<CCmdTarget*>{&frame}; });

    // With true, an item whose command has no handler on the route is disabled. 57600 has a
    // command but no update handler, and that is enough to keep it enabled.
    bar.OnUpdateCmdUI(route, true);
    EXPECT_EQ(bar.GetItemFlags(0), 0);
    EXPECT_EQ(bar.GetItemFlags(2), CBarButton::FlagDisabled);
    EXPECT_EQ(bar.GetItem(2)->GetState(nullptr), CBarButton::StateDisabled);
    EXPECT_EQ(bar.GetCheckFlags(3), 1);
    EXPECT_EQ(bar.GetItemFlags(4), CBarButton::FlagChecked);
    // A plain button that is checked stays drawn as pressed; it has no check picture of its own.
    EXPECT_EQ(bar.GetItem(4)->GetState(nullptr), CBarButton::StatePressed);

    canUndo = true;
    grid = false;
    zoomMode = false;
    // The second step has to take back what the first one set, both the disabled state and the
    // checks.
    bar.OnUpdateCmdUI(route, true);
    EXPECT_EQ(bar.GetItemFlags(2), 0);
    EXPECT_NE(bar.GetItem(2)->GetState(nullptr), CBarButton::StateDisabled);
    EXPECT_EQ(bar.GetCheckFlags(3), 0);
    EXPECT_EQ(bar.GetItemFlags(4), 0);

    // Nothing on the route handles 57600 any more: disabled.
    CCmdTarget empty;
    platform::ui::CommandRoute none([&] { return std::vector<CCmdTarget*>{&empty}; });
    bar.OnUpdateCmdUI(none, true);
    EXPECT_EQ(bar.GetItemFlags(0), CBarButton::FlagDisabled);
}

TEST(CBar3DHW, PaintTilesTheBackgroundOrFillsWithTheButtonFace)
{
    RecordingBar bar;
    bar.AddButtonItem(Pic(24, 24), Pic(24, 24), Pic(24, 24), Pic(24, 24), 57600);
    const Rect client{0, 0, 100, 28};
    {
        platform::gdi::RecordingDC dc;
        bar.PaintBar(dc, client, client);
        ASSERT_EQ(dc.CallsOf(Op::FillRect).size(), 1u);
        EXPECT_EQ(dc.CallsOf(Op::FillRect)[0].rect, client);
        // Without a background picture the button is the one image drawn, which is why the tile
        // count below adds one.
        EXPECT_EQ(dc.CallsOf(Op::StretchImage).size(), 1u);  // the button
    }
    bar.SetBackgroundPicture(Pic(30, 20));
    platform::gdi::RecordingDC dc;
    bar.PaintBar(dc, client, client);
    const auto images = dc.CallsOf(Op::StretchImage);
    // 4 columns (the last partly covered) by 2 rows, then the button.
    ASSERT_EQ(images.size(), 8u + 1u);
    // Tiles of 30 by 20 need four columns to cover 100 and two rows to cover 28. The last one
    // starts at (90, 20) and keeps its full size, so it reaches beyond the client area.
    EXPECT_EQ(images[7].rect, (Rect{90, 20, 120, 40}));
    EXPECT_TRUE(dc.CallsOf(Op::FillRect).empty());
}
