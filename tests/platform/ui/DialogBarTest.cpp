// Palettes and bars: a child template docked in the main window; its buttons run commands along
// the frame's route and the update pass enables and checks them.

#include "RecordResources.h"
#include "TemplateRecords.h"

#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandRoute.h"
#include "platform/ui/DialogBar.h"

#include <QCheckBox>
#include <QDockWidget>
#include <QMainWindow>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace test_ui;
using namespace platform::ui;

// Each button covers a different way for a command to find its handler: 33001 is mapped by the
// frame, 33003 by the bar itself, 33002 by nobody, and 33004 has an update handler besides its
// command.
TEST(DialogBar, DockedPaletteRoutesAndUpdatesItsButtons)
{
    RecordResources resources;
    resources.dialogs[1560] = dialogTemplate(
        1560, {}, 142, 60,
        {control(ControlKind::PushButton, 33001, QStringLiteral(u"壁"), 5, 5, 40, 14, st::TabStop),
         control(ControlKind::PushButton, 33002, QStringLiteral(u"床"), 50, 5, 40, 14, st::TabStop),
         control(ControlKind::PushButton, 33003, QStringLiteral(u"柱"), 95, 5, 40, 14, st::TabStop),
         control(ControlKind::AutoCheckBox, 33004, QStringLiteral(u"連続"), 5, 25, 60, 10, st::TabStop)},
        true);

    std::vector<std::string> log;
    bool continuous = true;
    CCmdTarget frame;
    frame.MapCommand(33001, [&] { log.push_back("frame wall"); });
    frame.MapCommand(33004, [&] { log.push_back("frame continuous"); });
    frame.MapUpdate(33004, [&](CCmdUI* ui) { ui->SetCheck(continuous ? 1 : 0); });
    // The list starts with a null entry, so the checks below pass only if the route steps over it
    // to the frame.
    CommandRoute route([&] { return std::vector<CCmdTarget*>{nullptr, &frame}; });

    QMainWindow window;
    // Not deleted here, because the dock takes it as its widget and goes with the window. The
    // window is declared after the route and the frame, so the bar is gone before the objects it
    // refers to.
    auto* bar = new CDialogBar;
    bar->MapCommand(33003, [&] { log.push_back("bar pillar"); });
    ASSERT_TRUE(bar->Create(&window, 1560, Qt::LeftDockWidgetArea, 59422, &route));
    QDockWidget* dock = bar->GetDockWidget();
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->widget(), bar);
    EXPECT_EQ(dock->objectName(), QStringLiteral("bar59422"));
    EXPECT_EQ(window.dockWidgetArea(dock), Qt::LeftDockWidgetArea);
    EXPECT_EQ(bar->minimumSize(), bar->MapDialogRect(QRect(0, 0, 142, 60)).size());

    bar->OnUpdateCmdUI(true);
    EXPECT_TRUE(bar->GetDlgItem(33001)->isEnabled());
    // No target maps 33002, and the update pass turns such a button off.
    EXPECT_FALSE(bar->GetDlgItem(33002)->isEnabled());
    EXPECT_TRUE(bar->GetDlgItem(33003)->isEnabled());
    EXPECT_TRUE(bar->GetDlgItemAs<QCheckBox>(33004)->isChecked());
    // The update handler holds this variable by reference, but the box changes only with the next
    // pass.
    continuous = false;
    bar->OnUpdateCmdUI(true);
    EXPECT_FALSE(bar->GetDlgItemAs<QCheckBox>(33004)->isChecked());

    bar->GetDlgItemAs<QPushButton>(33001)->click();
    bar->GetDlgItemAs<QPushButton>(33003)->click();
    // The list also shows that the update passes, which set and cleared 33004, did not run its
    // command.
    EXPECT_EQ(log, (std::vector<std::string>{"frame wall", "bar pillar"}));

    CDialogBar missing;
    EXPECT_FALSE(missing.Create(&window, 4711, Qt::LeftDockWidgetArea, 1, &route));
}
