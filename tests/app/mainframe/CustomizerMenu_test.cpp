// The customizer submenu: plug-in commands appended with their mnemonics, the placeholder gone
// with the first one, each command running its own handler, and event 52 deciding the enable
// state.

#include "MainFrameFixture.h"

#include "app/mainframe/CustomizerMenu.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandAction.h"

#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

using mainframetest::MainFrameTest;
using CustomizerMenuTest = MainFrameTest;

// The test adds 27 commands to the frame's customizer submenu, runs two of them by different
// routes, then asks twice for an item's enable state. A recording sink plays the plug-in, and
// MenuState catches the enable answer; it starts false, so a true result proves that OnUpdate
// called Enable.
class MenuState : public CCmdUI
{
public:
    void Enable(bool on) override { enabled = on; }
    bool enabled = false;
};

TEST_F(CustomizerMenuTest, PluginCommandsGoIntoTheCustomizerSubmenu)
{
    mainframetest::RecordingCustomizer customizer;
    app.customizer = &customizer;
    CMainFrame& f = Build();
    CustomizerMenu menu(f.GetMainMenu(), &customizer, app.appTarget, 7);
    QMenu* submenu = menu.GetCustomizerSubmenu();
    ASSERT_NE(submenu, nullptr);
    ASSERT_EQ(submenu->actions().size(), 1);
    EXPECT_EQ(submenu->actions().first()->text(), "カスタマイザメニュー追加用");

    std::vector<int> calls;
    // One more than the alphabet has letters, so the last item shows what happens once A to Z are
    // used up.
    for (int i = 0; i < 27; ++i)
        ASSERT_TRUE(menu.AddCommand(0, i, 0, QStringLiteral("Item%1").arg(i), {}, [&calls, i] { calls.push_back(i); }));
    const QList<QAction*> items = submenu->actions();
    ASSERT_EQ(items.size(), 27) << "the placeholder went with the first item";
    EXPECT_EQ(items[0]->text(), "Item0(&A)");
    EXPECT_EQ(items[25]->text(), "Item25(&Z)");
    EXPECT_EQ(items[26]->text(), "Item26") << "the 27th item has no mnemonic";
    // Ids follow the order of adding: index 1 has 50001, and 50002 below runs index 2.
    EXPECT_EQ(platform::ui::commandOf(items[1]), 50001u);

    items[1]->trigger();
    app.appTarget.OnCmdMsg(50002, nullptr);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));

    MenuState state;
    menu.OnUpdate(50001, &state);
    EXPECT_TRUE(state.enabled);
    // The sink edits the record in place, and the 0 left in Param7 becomes the item's state.
    customizer.answer = [](tagCUSTOMEVENT& record, int event) {
        if (event == 52 && record.Param8 == 50001)
            record.Param7 = 0;
    };
    menu.OnUpdate(50001, &state);
    EXPECT_FALSE(state.enabled) << "a plug-in answering event 52 with 0 disables its item";
    EXPECT_EQ(customizer.events.back(), 52);
}

} // namespace
