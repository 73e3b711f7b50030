// The main and edit tool bars filled from their picture folder: items left out with their
// pictures, the bar going on without its separator and background, the commands sent by clicks
// and checks, and the snap and search combos.
#include "uikit/bars/CBarComboBox.h"
#include "palettes/skToolBar.h"
#include "palettes/skToolBarEdit.h"

#include "PaletteTestHost.h"

#include "platform/ui/Strings.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <algorithm>

using palettetest::TestHost;
using platform::gdi::Point;

namespace {

const char* const kMainButtons[] = {"new",  "open",     "save",   "print",  "print_preview", "msx",
                                    "cut",  "copy",     "paste",  "undo",   "redo",          "whole",
                                    "expand", "zoomup", "zoomdown", "view_dir", "viewframe", "grid_sw",
                                    "show_string", "show_move", "show_work", "show_walk", "dropdown_button"};

std::vector<int> BarCommandsOf(const CBar3DHW& bar)
{
    std::vector<int> ids;
    for (int i = 0; i < bar.GetItemCount(); ++i)
        ids.push_back(bar.GetItem(i)->GetCommandId());
    return ids;
}

bool Has(const std::vector<int>& ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

Point Centre(const CBarButton& item)
{
    const auto& r = *item.GetRect();
    return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

} // namespace

TEST(skToolBar, GoesOnWithoutItsSeparatorAndBackgroundAndLeavesOutButtonsWithoutPictures)
{
    TestHost host;
    for (const char* base : kMainButtons)
        host.ToolBarButton(base);
    QFile::remove(host.folder.filePath(QStringLiteral("BITMAP/TOOLBAR/paste3.bmp")));

    skToolBar bar(host);
    ASSERT_TRUE(bar.CreateButtons(nullptr));
    // The missing decor is logged, not fatal.
    ASSERT_EQ(host.log.size(), 2);
    EXPECT_TRUE(host.log[0].contains(QStringLiteral("separator_data0.bmp")));
    EXPECT_TRUE(host.log[1].contains(QStringLiteral("backimage0.bmp")));
    EXPECT_TRUE(bar.GetSeparatorPicture().isNull());

    const std::vector<int> ids = BarCommandsOf(bar);
    EXPECT_TRUE(Has(ids, 57600));
    EXPECT_TRUE(Has(ids, 57634));
    EXPECT_FALSE(Has(ids, 57637));  // paste lost a picture
    EXPECT_FALSE(Has(ids, 33284));  // view round is off
    EXPECT_FALSE(Has(ids, 33338));  // no real-time table
    EXPECT_FALSE(Has(ids, 32904));  // the snap combo lives on the edit bar
    EXPECT_EQ(bar.GetItem(0)->GetToolTip(), QStringLiteral("新規作成"));
    EXPECT_EQ(bar.GetCommandIds(), ids);

    // A click sends the button's command; a check sends its display command.
    bar.OnButtonClick(1);
    bar.OnLButtonDown(Centre(*bar.GetItem(bar.GetCheckIndex(skToolBar::CheckWork))));
    EXPECT_EQ(host.sent, (std::vector<unsigned>{57601, 33235}));
    bar.OnButtonClick(999);
    EXPECT_EQ(host.sent.size(), 2u);
}

TEST(skToolBar, EditionAndSettingsChooseTheItems)
{
    TestHost host;
    for (const char* base : kMainButtons)
        host.ToolBarButton(base);
    host.ToolBarButton("walk_show");
    host.ToolBarButton("partsreal");
    host.Picture(QStringLiteral("BITMAP/TOOLBAR/separator_data0.bmp"), 2, 24);
    host.rows = {{5, QStringLiteral("備品")}};

    host.settings.trackMultiple = 1;
    host.settings.partsRealTimeTable = true;
    host.settings.noEditToolbar = 1;
    host.settings.noWallPick = 1;
    skToolBar full(host);
    full.CreateButtons(nullptr);
    std::vector<int> ids = BarCommandsOf(full);
    EXPECT_TRUE(Has(ids, 33192));
    EXPECT_TRUE(Has(ids, 33338));
    EXPECT_EQ(full.GetItem(full.GetCheckIndex(skToolBar::CheckTrack))->GetToolTip(), QStringLiteral("動線の表示/非表示"));
    EXPECT_EQ(full.GetItem(full.GetCheckIndex(skToolBar::CheckMotion))->GetToolTip(),
              QStringLiteral("備品の可動域の表示/非表示"));
    ASSERT_GE(full.GetSnapComboIndex(), 0);
    EXPECT_EQ(full.GetComboCount(full.GetSnapComboIndex()), 3);
    EXPECT_EQ(full.GetComboItemData(full.GetSnapComboIndex(), 2), 6u);
    EXPECT_EQ(host.log.size(), 1);  // only the background is missing

    host.edition = 2;
    skToolBar light(host);
    light.CreateButtons(nullptr);
    ids = BarCommandsOf(light);
    EXPECT_FALSE(Has(ids, 33192));
    EXPECT_FALSE(Has(ids, 33258));
    EXPECT_FALSE(Has(ids, 33338));
}

TEST(skToolBarEdit, SnapAndSearchCombosReportTheirChoice)
{
    TestHost host;
    for (const char* base : {"select", "line", "arrange", "continue", "contents_search", "contents_search_clear"})
        host.ToolBarButton(base);
    host.settings.noWallPick = 0;
    host.settings.enableContentsSearch = 1;

    skToolBarEdit bar(host);
    ASSERT_TRUE(bar.CreateButtons(nullptr));
    const std::vector<int> ids = BarCommandsOf(bar);
    EXPECT_EQ(bar.GetCommandIds(), ids);
    // The continuous-input button comes with its spacer; walk registration has no pictures.
    const auto cont = std::find(ids.begin(), ids.end(), 33038);
    ASSERT_NE(cont, ids.end());
    EXPECT_EQ(*(cont - 1), -1);
    EXPECT_FALSE(Has(ids, 33275));
    ASSERT_NE(bar.GetPopupButtonItem(), nullptr);
    EXPECT_EQ(bar.GetPopupButtonItem()->GetCommandId(), 33009);

    // Snap combo: all seven kinds, even without arrow pictures.
    const int snap = bar.GetSnapComboIndex();
    ASSERT_GE(snap, 0);
    ASSERT_EQ(bar.GetComboCount(snap), 7);
    bar.OnComboClosed(snap, 3);
    EXPECT_EQ(host.snapMode, 3);
    EXPECT_EQ(host.statusUpdates, 1);

    // Search combo: editable, posts the search command; the history keeps what is typed.
    ASSERT_NE(bar.GetSearchCombo(), nullptr);
    EXPECT_TRUE(bar.GetSearchCombo()->isEditable());
    EXPECT_EQ(bar.GetItem(bar.GetSearchButtonIndex())->GetMark(), 1);
    bar.GetSearchCombo()->setEditText(QStringLiteral("書庫"));
    bar.FillSearchHistory();
    QString text;
    bar.GetSearchText(&text);
    EXPECT_EQ(text, QStringLiteral("書庫"));
    bar.OnComboClosed(bar.GetSearchComboIndex(), 0);
    EXPECT_EQ(host.posted, std::vector<unsigned>{33359});

    // Clicks send the command of the button; spacers and indexes past the list send nothing.
    bar.OnButtonClick(0);
    bar.OnButtonClick(int(cont - ids.begin()) - 1);
    bar.OnButtonClick(500);
    EXPECT_EQ(host.sent, std::vector<unsigned>{32789});
}

TEST(skToolBarEdit, WithoutContentsSearchThereIsNoSearchBox)
{
    TestHost host;
    host.settings.enableContentsSearch = 0;
    skToolBarEdit bar(host);
    ASSERT_TRUE(bar.CreateButtons(nullptr));
    EXPECT_EQ(bar.GetSearchCombo(), nullptr);
    QString text = QStringLiteral("unchanged");
    bar.GetSearchText(&text);
    EXPECT_EQ(text, QStringLiteral("unchanged"));
    EXPECT_FALSE(Has(BarCommandsOf(bar), 33357));
}
