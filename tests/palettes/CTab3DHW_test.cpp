// The tab strip and the layer tab: layout and scroll arrows, hit tests of tabs and pictures,
// clicks refused on disabled layers, and the drawing through the recording context.
#include "palettes/skLayerTab.h"

#include "PaletteTestHost.h"

#include "platform/gdi/RecordingDC.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using palettetest::Pic;
using palettetest::TestHost;
using platform::gdi::Op;
using platform::gdi::Point;
using platform::gdi::Rect;

namespace {

Point Centre(const Rect& r)
{
    return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A layer tab of `count` layers, `width` pixels wide, shown and drawn once.
struct LayerTabFixture
{
    LayerTabFixture(int count, int width)
    {
        for (int i = 0; i < count; ++i)
            host.rows.push_back({i, QStringLiteral("L%1").arg(i), 0x7F7F7F, 0x7F7F7F, 0, 1, true});
        tab = std::make_unique<skLayerTab>(host);
        tab->m_tabHeight = 18;
        tab->m_selectedTabHeight = 20;
        tab->m_bottomMargin = 5;
        tab->m_picturesOn = true;
        tab->SetTabPictures(Pic(62, 11), Pic(62, 11), Pic(62, 11));
        tab->resize(width, skLayerTab::kHeight);
        tab->show();
        for (int i = 0; i < count; ++i) {
            tab->AddTab(host.rows[size_t(i)].name, 0xC0C0C0);
            tab->SetTabColor(i, 0x00FF00 + i);
        }
        Draw();
    }
    platform::gdi::RecordingDC& Draw()
    {
        dc.Clear();
        const Rect client{0, 0, tab->width(), tab->height()};
        tab->DrawTabs(dc, client, client);
        return dc;
    }
    TestHost host;
    std::unique_ptr<skLayerTab> tab;
    platform::gdi::RecordingDC dc;
};

} // namespace

TEST(CTab3DHW, LaysOutTabsWithTheSelectedOneStandingOut)
{
    LayerTabFixture f(3, 400);
    const Rect t0 = f.tab->GetTab(0)->tabRect, t1 = f.tab->GetTab(1)->tabRect, t2 = f.tab->GetTab(2)->tabRect;
    // Tab 0 is selected by the first layout: 2 pixels left, 3 right and 2 up.
    EXPECT_EQ(f.tab->GetSelectedTab(), 0);
    EXPECT_EQ(f.tab->GetTab(1)->state, CTabItem::FollowsSelected);
    EXPECT_EQ(t0, (Rect{0, 42 - 5 - 20, 2 + 48 + 17 + 3, 37}));
    EXPECT_EQ(t1.left, t0.right - 2);
    EXPECT_EQ(t1.Height(), 18);
    EXPECT_EQ(t2.left, t1.right + 1);
    EXPECT_EQ(f.tab->GetTab(1)->pictureRect, (Rect{t1.left, 3, t1.left + 62, 14}));
    EXPECT_FALSE(f.tab->GetScrollButton().visible);

    EXPECT_EQ(f.tab->SetTabColor(7, 1), 0u);
    EXPECT_EQ(f.tab->SetTabTextColor(-1, 1), 0u);
}

TEST(CTab3DHW, ArrowsShowWhenTheTabsDoNotFitAndScrollingStopsAtTheEnd)
{
    LayerTabFixture f(4, 200);
    const CScrollButton& arrows = f.tab->GetScrollButton();
    ASSERT_TRUE(arrows.visible);
    EXPECT_FALSE(arrows.leftEnabled);
    EXPECT_TRUE(arrows.rightEnabled);
    for (int i = 0; i < 10; ++i)
        f.tab->ScrollTabs(1);
    const int first = f.tab->GetFirstVisible();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 4);
    EXPECT_TRUE(f.tab->GetScrollButton().leftEnabled);
    // The tab before the first visible one ends at the left margin (12 when next to the selection).
    const CTabItem* before = f.tab->GetTab(first - 1);
    EXPECT_EQ(before->tabRect.right, (first - 1 == 0 || first == 1) ? 12 : 10);

    // Selecting a tab scrolled out on the left brings it back into view.
    f.tab->SelectTab(0);
    EXPECT_EQ(f.tab->GetFirstVisible(), 0);
}

TEST(CTab3DHW, ClickSelectsReleaseElsewhereRestoresAndDisabledLayersRefuse)
{
    LayerTabFixture f(4, 400);
    QSignalSpy selected(f.tab.get(), &skLayerTab::tabSelected);
    const Point onTab2 = Centre(f.tab->GetTab(2)->tabRect);
    f.tab->OnLButtonDown(onTab2);
    f.tab->OnLButtonUp(onTab2);
    EXPECT_EQ(f.tab->GetSelectedTab(), 2);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected[0][0].toInt(), skLayerTab::kControlId);
    EXPECT_EQ(selected[0][1].toInt(), 2);

    // Pressed on tab 1, released on tab 3: the selection stays on 2 and nothing is reported.
    f.tab->OnLButtonDown(Centre(f.tab->GetTab(1)->tabRect));
    f.tab->OnLButtonUp(Centre(f.tab->GetTab(3)->tabRect));
    EXPECT_EQ(f.tab->GetSelectedTab(), 2);
    EXPECT_EQ(selected.count(), 1);

    // A layer whose definition is disabled ignores clicks on its tab and its picture.
    f.host.rows[3].enabled = false;
    const Point onTab3 = Centre(f.tab->GetTab(3)->tabRect);
    f.tab->OnLButtonDown(onTab3);
    f.tab->OnLButtonUp(onTab3);
    EXPECT_EQ(f.tab->GetSelectedTab(), 2);
    f.tab->OnLButtonUp(Centre(f.tab->GetTab(3)->pictureRect));
    EXPECT_TRUE(f.host.toggled.empty());
}

TEST(skLayerTab, PictureClickTogglesTheLayerAndTheDrawingFollows)
{
    LayerTabFixture f(3, 400);
    f.tab->OnLButtonUp(Centre(f.tab->GetTab(1)->pictureRect));
    EXPECT_EQ(f.host.toggled, std::vector<int>{1});
    f.Draw();
    EXPECT_EQ(f.tab->GetTab(1)->pictureFlag, 0);
    EXPECT_EQ(f.tab->GetTab(2)->pictureFlag, 1);

    // Without a document the layer tab draws nothing and toggles nothing.
    f.host.document = false;
    f.tab->OnLButtonUp(Centre(f.tab->GetTab(2)->pictureRect));
    EXPECT_EQ(f.host.toggled.size(), 1u);
    EXPECT_TRUE(f.Draw().Calls().empty());
}

TEST(CTab3DHW, DrawsEachTabAsAFilledSlantWithItsCaptionAndTheSelectedOneLast)
{
    LayerTabFixture f(3, 400);
    f.tab->SelectTab(1);
    const auto& dc = f.Draw();
    const auto polygons = dc.CallsOf(Op::Polygon);
    ASSERT_EQ(polygons.size(), 3u);
    // Tabs 0 and 2 first, the selected tab 1 last in its selected fill colour.
    EXPECT_EQ(polygons[0].state.brush.color, 0x00FF00u);
    EXPECT_EQ(polygons[1].state.brush.color, 0x00FF02u);
    EXPECT_EQ(polygons[2].state.brush.color, f.tab->GetTab(1)->selectedFillColor);
    const Rect r = f.tab->GetTab(1)->tabRect;
    const int h2 = r.Height() / 2;
    ASSERT_EQ(polygons[2].points.size(), 4u);
    EXPECT_EQ(polygons[2].points[2], (Point{r.right + h2 / 2 - 1, r.bottom}));
    // Captions: the selected one bold.
    const auto texts = dc.CallsOf(Op::TextOut);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[2].text, QStringLiteral("L1"));
    EXPECT_EQ(texts[2].state.font.weight, platform::gdi::FW_BOLD);
    EXPECT_EQ(texts[0].state.font.weight, platform::gdi::FW_NORMAL);
    // Pictures above every tab; the band joins the selected tab to the area below.
    EXPECT_EQ(dc.CallsOf(Op::StretchImage).size(), 3u);
    const auto fills = dc.CallsOf(Op::FillRect);
    ASSERT_GE(fills.size(), 2u);
    EXPECT_EQ(fills[1].rect.top, r.bottom);
}
