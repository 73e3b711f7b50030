// The main frame built offscreen: its menus, bars, palettes, layer tabs and status bar; the
// palette of each layer and assist step; the status panes; commands routed and updated through
// the bars; and the work of other threads arriving on the UI thread.
#include "MainFrameFixture.h"

#include "app/mainframe/AppCommands.h"
#include "app/mainframe/FramePlacement.h"
#include "app/mainframe/MainFrameWindows.h"
#include "app/mainframe/skStatusBar.h"
#include "core/skLayer.h"
#include "document/DocumentHost.h"
#include "document/CDxfLayerData.h"
#include "elements/polyline/skPolyline.h"
#include "palettes/CDlgDXFLayerPalette.h"
#include "palettes/PaletteServices.h"
#include "palettes/StepPalettes.h"
#include "palettes/skLayerTab.h"
#include "palettes/skModeButton.h"
#include "palettes/skPaletteBase.h"
#include "palettes/skToolBar.h"
#include "palettes/skToolBarEdit.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandAction.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/DialogBar.h"
#include "platform/ui/MessageBox.h"
#include "support/WindowWait.h"
#include "support/Waits.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <thread>

using namespace mainframetest;

namespace {

bool Shown(const CMainFrame& frame, PaletteId id)
{
    const skPaletteBase* palette = frame.GetPalette(id);
    return palette && !palette->GetDockWidget()->isHidden();
}

// The result follows the order of PaletteSpecs(). Comparing it with a one-element vector proves
// both that the wanted palette is shown and that the others are hidden.
std::vector<PaletteId> ShownPalettes(const CMainFrame& frame)
{
    std::vector<PaletteId> shown;
    for (const PaletteSpec& spec : PaletteSpecs())
        if (Shown(frame, spec.id))
            shown.push_back(spec.id);
    return shown;
}

} // namespace

TEST_F(MainFrameTest, BuildsItsMenusBarsPalettesLayerTabsAndStatusBar)
{
    // The customizer has to be in place before Build(), because the palettes get their titles
    // during construction.
    app.customizer = &customizer;
    // A plug-in retitles the palettes of text number 10 (the underlay and the five assistants).
    customizer.answer = [](tagCUSTOMEVENT& record, int event) {
        // The two tens are different things: event is the kind of question asked, Param7 the
        // number of the text being asked for.
        if (event == 10 && record.Param7 == 10)
            CustomEvent::SetText(record.Text1, QStringLiteral("下絵アシスト"));
    };
    CMainFrame& f = Build();

    ASSERT_NE(f.GetMainMenu(), nullptr);
    EXPECT_FALSE(f.GetMainMenu()->actions().isEmpty());
    EXPECT_NE(f.GetToolBar(), nullptr);
    EXPECT_NE(f.GetToolBarEdit(), nullptr);
    EXPECT_NE(f.GetDropDownToolBar(), nullptr);
    EXPECT_FALSE(f.GetDropDownToolBar()->isVisible());
    EXPECT_EQ(f.GetDropDownToolBar()->windowTitle(), QStringLiteral("図形整列"));
    EXPECT_NE(f.GetDxfLayerPalette(), nullptr);
    ASSERT_NE(f.GetStatusBar(), nullptr);
    EXPECT_EQ(f.GetStatusBar()->GetPaneText(1), QStringLiteral("距離"));

    // The tool bar pictures are not installed: the bar is built all the same, the missing
    // decor logged.
    EXPECT_TRUE(app.log.join(QLatin1Char('\n')).contains(QStringLiteral("separator_data0.bmp")));

    // Layer tabs: one per layer, layer 5 selected.
    ASSERT_NE(f.GetLayerTab(), nullptr);
    EXPECT_EQ(f.GetLayerTab()->GetTabCount(), 14);
    EXPECT_EQ(f.GetLayerTab()->GetTab(5)->text, QStringLiteral("備品"));
    EXPECT_EQ(f.GetLayerTab()->GetSelectedTab(), 5);
    EXPECT_EQ(f.GetInputPaletteBar()->windowTitle(), QStringLiteral("レイヤタブ"));

    // Eighteen palettes, only the part palette shown; titles from the strings or the plug-in.
    for (const PaletteSpec& spec : PaletteSpecs())
        ASSERT_NE(f.GetPalette(spec.id), nullptr) << int(spec.id);
    // The frame starts on layer 5, which pairs with palette kind 3 and the part palette, as in the
    // table of EachLayerShowsItsPalette.
    EXPECT_EQ(ShownPalettes(f), std::vector<PaletteId>{PaletteId::Part});
    EXPECT_EQ(f.GetPaletteKind(), 3);
    EXPECT_EQ(f.GetPalette(PaletteId::Part)->windowTitle(), QStringLiteral("備品の配置"));
    EXPECT_EQ(f.GetPalette(PaletteId::Zone)->GetLayerNumber(), 3);
    // The layout palette belongs to no layer tab and reports -1, although ChangeLayer(1001) brings
    // it up.
    EXPECT_EQ(f.GetPalette(PaletteId::Layout)->GetLayerNumber(), -1);
    for (PaletteId id : {PaletteId::Bitmap, PaletteId::Assist1, PaletteId::Assist5})
        EXPECT_EQ(f.GetPalette(id)->windowTitle(), QStringLiteral("下絵アシスト"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("テッサロ"));

    // Trimmed: removed items are gone.
    EXPECT_EQ(platform::ui::findCommand(f.GetMainMenu(), 33302), nullptr);
    EXPECT_EQ(platform::ui::findCommand(f.GetMainMenu(), 33338), nullptr);
    EXPECT_EQ(platform::ui::findCommand(f.GetMainMenu(), 57612), nullptr) << "no mail program: no Send item";
}

TEST_F(MainFrameTest, TheSendItemStaysWhereThereIsAMailProgram)
{
    struct MailHost : IDocumentHost
    {
        bool CanSendMail() const override { return true; }
    } mail;
    // The host is set before Build() because the Send item is removed while the menu is being
    // built.
    DocumentHost::Set(&mail);
    CMainFrame& f = Build();
    EXPECT_NE(platform::ui::findCommand(f.GetMainMenu(), 57612), nullptr);
    // The host is global while the mail object is local to this test, so the pointer must be taken
    // back before the object goes away.
    DocumentHost::Set(nullptr);
}

TEST_F(MainFrameTest, WithoutTheEditToolBarTheSnapSelectorMovesToTheMainBar)
{
    app.settings.noEditToolbar = 1;
    // Lays down the selector's button pictures, dropdown_button0 to dropdown_button2, before
    // Build() creates the bar that uses them.
    for (int digit = 0; digit < 3; ++digit)
        app.Picture(QStringLiteral("BITMAP/TOOLBAR/dropdown_button%1.bmp").arg(digit), 16, 20);
    CMainFrame& f = Build();
    EXPECT_EQ(f.GetToolBarEdit(), nullptr);
    // An index of 0 or more means that the main bar holds the snap selector.
    EXPECT_GE(f.GetToolBar()->GetSnapComboIndex(), 0);
    f.ChangeLayer(2, false);
    // With no edit bar in between, the palettes begin directly under the main bar, so their top
    // equals that bar's height.
    EXPECT_EQ(f.GetPalettePlacement().top(), f.GetToolBar()->height());
}

TEST_F(MainFrameTest, EachLayerShowsItsPalette)
{
    app.customizer = &customizer;
    CMainFrame& f = Build();
    // Each row pairs a layer with the palette kind and the palette it must bring up. The kind is
    // not the layer number: layer 1 has kind 10 and layer 5 has kind 3.
    struct Case
    {
        int layer, kind;
        PaletteId shown;
    } cases[] = {
        {0, 0, PaletteId::Bitmap},     {1, 10, PaletteId::Frame},  {2, 1, PaletteId::Floor},
        {3, 11, PaletteId::Zone},      {4, 2, PaletteId::WindowPro2}, {5, 3, PaletteId::Part},
        {6, 4, PaletteId::Accessory},  {7, 5, PaletteId::Ceiling}, {8, 6, PaletteId::Tel},
        {9, 7, PaletteId::Lan},        {10, 8, PaletteId::Ac},     {12, 15, PaletteId::Partition},
        {1001, 12, PaletteId::Layout},
    };
    for (const Case& c : cases) {
        // The second argument false asks for an ordinary, unforced change, which is enough while
        // no assist step is active.
        f.ChangeLayer(c.layer, false);
        EXPECT_EQ(f.GetCurrentLayer(), c.layer);
        EXPECT_EQ(f.GetPaletteKind(), c.kind) << c.layer;
        // The comparison covers the whole list, so a palette left over from the previous row would
        // fail it too.
        EXPECT_EQ(ShownPalettes(f), std::vector<PaletteId>{c.shown}) << c.layer;
        EXPECT_EQ(f.GetActiveStepPalette(), f.GetPalette(c.shown)) << c.layer;
        EXPECT_EQ(customizer.layerChanges.back(), c.layer);
    }
    // Layer 11 keeps the palette kind, hides what it does not own and still tells the plug-ins.
    f.ChangeLayer(7, false);
    // Coming from layer 7 makes the kept kind visible: the kind stays 5, the value layer 7 set,
    // while the plug-in is told 11.
    f.ChangeLayer(11, false);
    EXPECT_EQ(f.GetPaletteKind(), 5);
    EXPECT_EQ(customizer.layerChanges.back(), 11);
    EXPECT_GT(services.selectionUpdates, 0);
}

TEST_F(MainFrameTest, AssistStepsHoldThePaletteUntilForced)
{
    CMainFrame& f = Build();
    f.ChangeLayer(0, false);
    // Set to 1 beforehand so that the 0 expected below proves that SetAssistStep() ended the
    // adjusting.
    f.m_underlayAdjusting = 1;
    f.SetAssistStep(3);
    EXPECT_EQ(f.GetAssistStep(), 3);
    EXPECT_EQ(f.m_underlayAdjusting, 0);
    EXPECT_EQ(ShownPalettes(f), std::vector<PaletteId>{PaletteId::Assist3});
    // The bar with the layer tabs is disabled during an assist step, so the user cannot leave the
    // step through a tab.
    EXPECT_FALSE(f.GetInputPaletteBar()->isEnabled());

    // An unforced change is dropped as a whole while a step is active: the step stays 3 and the
    // layer stays 0.
    f.ChangeLayer(5, false);
    EXPECT_EQ(f.GetAssistStep(), 3);
    EXPECT_EQ(f.GetCurrentLayer(), 0);

    // Forcing the change ends the step, enables the tabs again and shows the palette of layer 5.
    f.ChangeLayer(5, true);
    EXPECT_EQ(f.GetAssistStep(), 0);
    EXPECT_TRUE(f.GetInputPaletteBar()->isEnabled());
    EXPECT_EQ(ShownPalettes(f), std::vector<PaletteId>{PaletteId::Part});
}

TEST_F(MainFrameTest, StatusPanesShowTheModeTheSnapKindAndTheGrid)
{
    CMainFrame& f = Build();
    skStatusBar& bar = *f.GetStatusBar();
    services.first = QStringLiteral("始点を指定");
    services.second = QStringLiteral("距離 10");
    // The services' first text goes to pane 0 and the second to pane 1; the snap kind and the grid
    // fill panes 2 and 3.
    f.UpdateStatusBar();
    EXPECT_EQ(bar.GetPaneText(0), QStringLiteral("始点を指定"));
    EXPECT_EQ(bar.GetPaneText(1), QStringLiteral("距離 10"));
    EXPECT_EQ(bar.GetPaneWidth(1), 112);
    EXPECT_EQ(bar.GetPaneId(1), 1u);
    EXPECT_EQ(bar.GetPaneWidth(2), 88);
    EXPECT_EQ(bar.GetPaneWidth(3), 92);
    EXPECT_EQ(bar.GetPaneText(2), QStringLiteral("自動吸着"));

    // The pitch is written without padding zeros and without losing decimals: 1000 gives 1000mm,
    // 2.5 gives 2.5mm and 0.125 keeps all three places.
    struct Case
    {
        double pitch;
        const char* text;
    } grids[] = {{2.5, "ｸﾞﾘｯﾄﾞ:2.5mm"}, {1000, "ｸﾞﾘｯﾄﾞ:1000mm"}, {0.125, "ｸﾞﾘｯﾄﾞ:0.125mm"}};
    for (const Case& c : grids) {
        document->Defaults().m_dGridSpan = c.pitch;
        f.UpdateStatusBar();
        EXPECT_EQ(bar.GetPaneText(3), QString::fromUtf8(c.text));
    }
    // The grid, the wall pick setting, the snap mode and the width are all changed before one
    // update, which must bring every affected pane up to date together.
    document->State().m_bShowGrid = 0;
    app.settings.noWallPick = 1;
    document->Defaults().m_nSnapMode = 6;
    services.width = 150;
    f.UpdateStatusBar();
    EXPECT_EQ(bar.GetPaneText(3), QStringLiteral("ｸﾞﾘｯﾄﾞ:Off"));
    EXPECT_EQ(bar.GetPaneText(2), QStringLiteral("吸着なし"));
    EXPECT_EQ(bar.GetPaneWidth(1), 150);

    // Coordinates wider than the width the mode gives are shown whole.
    services.second = QStringLiteral("(-15036mm,-14250mm)");
    // A width of 40 is too narrow for the coordinates. The label must still be wide enough for the
    // text, while GetPaneWidth() goes on reporting the 40 the mode asked for.
    services.width = 40;
    f.UpdateStatusBar();
    const QLabel* coordinates = nullptr;
    // The label is looked up by its text, so it is found only if the update has put the full
    // coordinates into it.
    for (const QLabel* label : bar.findChildren<QLabel*>())
        if (label->text() == services.second)
            coordinates = label;
    ASSERT_NE(coordinates, nullptr);
    EXPECT_GE(coordinates->contentsRect().width(), coordinates->fontMetrics().horizontalAdvance(services.second));
    EXPECT_EQ(bar.GetPaneWidth(1), 40);

    // While locked, menu prompts leave pane 0 alone; a menu selection unlocks it.
    EXPECT_FALSE(bar.ShowPrompt(QStringLiteral("新しい図面を作成")));
    EXPECT_EQ(bar.GetPaneText(0), QStringLiteral("始点を指定"));
    QMenu* file = f.GetMainMenu()->actions().first()->menu();
    ASSERT_NE(file, nullptr);
    // Emitting hovered runs what highlighting a menu entry would run, without opening the menu.
    emit file->hovered(file->actions().first());
    EXPECT_FALSE(bar.IsTextLocked());
    EXPECT_TRUE(bar.ShowPrompt(QStringLiteral("新しい図面を作成")));
    EXPECT_EQ(bar.GetPaneText(0), QStringLiteral("新しい図面を作成"));
    // The next update takes pane 0 back from the menu prompt and shows the mode's text again.
    f.UpdateStatusBar();
    EXPECT_EQ(bar.GetPaneText(0), QStringLiteral("始点を指定"));

    // Without a document nothing changes.
    app.document = nullptr;
    services.first = QStringLiteral("別");
    f.UpdateStatusBar();
    EXPECT_EQ(bar.GetPaneText(0), QStringLiteral("始点を指定"));
}

TEST_F(MainFrameTest, BarItemsFollowTheCommandUpdateStepAndClicksRunCommands)
{
    // Each of the three items gets its five pictures, numbered 0 to 4, before the bar is built.
    for (const char* base : {"new", "open", "undo"})
        for (int digit = 0; digit <= 4; ++digit)
            app.Picture(QStringLiteral("BITMAP/TOOLBAR/%1%2.bmp").arg(QLatin1String(base)).arg(digit));
    // The update rule below captures this by reference, so changing it takes effect at the next
    // UpdateBarCommands() without mapping anything again.
    bool canUndo = false;
    // The frame does not exist yet at this point, so the mapping receives a function that fetches
    // it when a command needs it.
    MapApplicationCommands(app.appTarget, app, [this] { return frame.get(); });
    CMainFrame& f = Build();
    // The empty handler makes the frame a target for 57643; whether the item is enabled is left to
    // the update rule.
    f.MapCommand(57643, [] {});
    f.MapUpdate(57643, [&](CCmdUI* ui) { ui->Enable(canUndo); });

    skToolBar& bar = *f.GetToolBar();
    // Finds an item's position by its command id, so the test does not depend on the bar's layout;
    // -1 means the bar has no such item.
    auto indexOf = [&bar](int id) {
        for (int i = 0; i < bar.GetItemCount(); ++i)
            if (bar.GetItem(i)->GetCommandId() == id)
                return i;
        return -1;
    };
    const int newIndex = indexOf(57600), undoIndex = indexOf(57643);
    ASSERT_GE(newIndex, 0);
    ASSERT_GE(undoIndex, 0);
    f.UpdateBarCommands();
    // Flags of 0 stand for an enabled button in its normal state.
    EXPECT_EQ(bar.GetItemFlags(newIndex), 0);
    EXPECT_EQ(bar.GetItemFlags(undoIndex), CBarButton::FlagDisabled);

    // The print preview turns the file commands off; undo follows its handler.
    f.OnSetPreviewMode(true);
    // Undo is switched on while the preview turns New off, so the two buttons must change in
    // opposite directions in the same update.
    canUndo = true;
    f.UpdateBarCommands();
    EXPECT_EQ(bar.GetItemFlags(newIndex), CBarButton::FlagDisabled);
    EXPECT_EQ(bar.GetItemFlags(undoIndex), 0);
    f.OnSetPreviewMode(false);
    f.UpdateBarCommands();
    EXPECT_EQ(bar.GetItemFlags(newIndex), 0);

    // A click runs the command along the route (the application's Open).
    app.settings.dirData = QStringLiteral("/data/layouts");
    app.chosenFolder = QStringLiteral("/elsewhere");
    // Open starts in the saved data folder, and the folder chosen there is written back to the
    // settings, which is why dirData ends as /elsewhere.
    bar.OnButtonClick(indexOf(57601));
    EXPECT_EQ(app.openStartFolders, QStringList{QStringLiteral("/data/layouts")});
    EXPECT_EQ(app.settings.dirData, QStringLiteral("/elsewhere"));
}

TEST_F(MainFrameTest, BarsAndMenusRecomputeTheSelectionStateTheirRulesRead)
{
    // The rule reads a state that only the selection update brings up to date, as the document's
    // undo rule does; an import changes the history without touching that state.
    bool historyHasSteps = false, recordedCanUndo = false;
    // Stands in for the selection update: the copy that the rule reads changes only when the frame
    // calls this hook.
    services.onSelectionUpdate = [&] { recordedCanUndo = historyHasSteps; };
    for (int digit = 0; digit <= 4; ++digit)
        app.Picture(QStringLiteral("BITMAP/TOOLBAR/undo%1.bmp").arg(digit));
    CMainFrame& f = Build();
    f.MapCommand(57643, [] {});
    f.MapUpdate(57643, [&](CCmdUI* ui) { ui->Enable(recordedCanUndo); });
    skToolBar& bar = *f.GetToolBar();
    int undoIndex = -1;
    for (int i = 0; i < bar.GetItemCount(); ++i)
        if (bar.GetItem(i)->GetCommandId() == 57643)
            undoIndex = i;
    ASSERT_GE(undoIndex, 0);
    QAction* item = platform::ui::findCommand(f.GetMainMenu(), 57643);
    ASSERT_NE(item, nullptr);
    // The action's parent is the menu that holds it, and that menu's aboutToShow is the signal a
    // real opening would send.
    auto* menu = qobject_cast<QMenu*>(item->parent());
    ASSERT_NE(menu, nullptr);

    // Only the source flag changes here. The button can become enabled only if UpdateBarCommands()
    // runs the selection update before it asks the rule.
    historyHasSteps = true;
    f.UpdateBarCommands();
    EXPECT_EQ(bar.GetItemFlags(undoIndex), 0);
    // The menu must do the same on its own: no bar update happens between this change and the
    // signal, so a stale copy would leave the item enabled.
    historyHasSteps = false;
    emit menu->aboutToShow();
    EXPECT_FALSE(item->isEnabled());
    historyHasSteps = true;
    emit menu->aboutToShow();
    EXPECT_TRUE(item->isEnabled());
}

TEST_F(MainFrameTest, TheUnderlayPaletteButtonsFollowTheDocumentAtTheBarsUpdate)
{
    // A picture read from the menu, not from the palette: the palette learns of it at the bars'
    // next update, without a tab switch.
    struct Underlay : IPaletteServices
    {
        // Set() returns the services that were installed before. The destructor puts them back, so
        // the global pointer is restored even when an ASSERT leaves the test early.
        Underlay() : previous(PaletteServices::Set(this)) {}
        ~Underlay() override { PaletteServices::Set(previous); }
        bool HasUnderlay() const override { return has; }
        IPaletteServices* previous;
        bool has = false;
    } underlay;
    CMainFrame& f = Build();
    f.ChangeLayer(0, true);
    auto* palette = dynamic_cast<skStepPalette*>(f.GetPalette(PaletteId::Bitmap));
    ASSERT_NE(palette, nullptr);
    ASSERT_FALSE(palette->GetDockWidget()->isHidden());
    // The first group needs an underlay to work on and follows HasUnderlay(); the second stays
    // enabled with or without one.
    const std::vector<unsigned> needUnderlay{1239, 32970, 32971}, always{1237, 1238};
    // A missing button counts as disabled, so the later checks for true also prove that the
    // palette has the button.
    const auto enabled = [palette](unsigned id) {
        skModeButton* button = palette->GetButton(id);
        return button && button->isEnabled();
    };
    f.UpdateBarCommands();
    for (unsigned id : needUnderlay)
        EXPECT_FALSE(enabled(id)) << id;
    // No ChangeLayer() follows, so the bars' update is the one step that can tell the palette.
    underlay.has = true;
    f.UpdateBarCommands();
    for (unsigned id : needUnderlay)
        EXPECT_TRUE(enabled(id)) << id;
    for (unsigned id : always)
        EXPECT_TRUE(enabled(id)) << id;
}

TEST_F(MainFrameTest, ManualCommandsOpenTheInstalledManualOrStayOff)
{
    CMainFrame& f = Build();
    for (unsigned id : {32810u, 33291u})
        EXPECT_FALSE(f.GetRoute().isEnabled(id)) << id;
    // Running the command while it is off must open nothing, even though execute() bypasses the
    // disabled menu item.
    f.GetRoute().execute(32810);
    EXPECT_TRUE(app.opened.isEmpty());

    QDir().mkpath(app.folder.filePath(QStringLiteral("Manual")));
    QFile manual(app.folder.filePath(QStringLiteral("Manual/UsersManual.pdf")));
    ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
    manual.write("%PDF-1.4\n");
    manual.close();
    // The manual was created after Build(), so the rule has to look for the file when asked
    // instead of remembering the result from construction.
    EXPECT_TRUE(f.GetRoute().isEnabled(32810));
    // The second manual command depends on a file of its own and stays off.
    EXPECT_FALSE(f.GetRoute().isEnabled(33291));
    f.GetRoute().execute(32810);
    EXPECT_EQ(app.opened, QStringList{manual.fileName()});
}

TEST_F(MainFrameTest, WorkFinishedOnAnotherThreadArrivesOnTheUiThread)
{
    CMainFrame& f = Build();
    // Disabled by hand so that the return to enabled shows that wizardFinished has been handled.
    f.setEnabled(false);
    std::thread worker([&f] {
        // The signals are emitted on the worker thread, but the frame lives on the UI thread, so
        // their handling waits in its event queue.
        emit f.GetWorkerLink().updateCheckFinished(2);
        emit f.GetWorkerLink().wizardFinished();
    });
    // Joining first means that both signals have been sent while nothing has been delivered, which
    // is the state the next two checks look at; -1 is the value before any result.
    worker.join();
    // Nothing was touched from the worker.
    EXPECT_EQ(f.GetUpdateCheckResult(), -1);
    EXPECT_FALSE(f.isEnabled());
    QCoreApplication::processEvents();
    EXPECT_EQ(f.GetUpdateCheckResult(), 2);
    EXPECT_TRUE(f.isEnabled());
}

TEST_F(MainFrameTest, UpdateCheckResultOfOneRunsTheUpdaterAtTheTimerTick)
{
    CMainFrame& f = Build();
    // Opening for writing creates an empty file in the application's folder, so the updater is
    // found there.
    QFile updater(app.folder.filePath(QStringLiteral("KvAutoUD")));
    ASSERT_TRUE(updater.open(QIODevice::WriteOnly));
    f.OnUpdateTimer(); // no result yet: nothing
    // The result 3 comes first: had it started the updater, the list of runs at the end would hold
    // more than the one entry.
    for (int result : {3, 1}) {
        emit f.GetWorkerLink().updateCheckFinished(result);
        QCoreApplication::processEvents();
        f.OnUpdateTimer();
    }
    // 3 (updates and an updater update at once) starts nothing, 1 the update.
    ASSERT_TRUE(testwait::WaitUntil([&] { return !app.UpdaterRuns().isEmpty() && !f.IsUpdaterBusy(); }));
    EXPECT_EQ(app.UpdaterRuns(), QStringList{QStringLiteral("KvAutoUD -M UPDATE")});
}

TEST_F(MainFrameTest, UpdateCommandsFollowTheSettingAndSayWhenTheUpdaterIsMissing)
{
    CMainFrame& f = Build();
    // The setting is changed after Build(), so the rule must read it each time. The loop ends with
    // 1, which leaves the command enabled for the execute() below.
    for (int enabled : {0, 1}) {
        app.settings.enableOnlineUpdate = enabled;
        EXPECT_EQ(f.GetRoute().isEnabled(33168), enabled != 0);
        EXPECT_EQ(f.GetRoute().isEnabled(33169), enabled != 0);
    }
    QStringList boxes;
    // The handler collects the text and answers OK, so no real box opens and waits for a click.
    const auto previous = platform::ui::setMessageBoxHandler([&boxes](const platform::ui::MessageBoxRequest& r) {
        boxes << r.text;
        return int(platform::ui::IDOK);
    });
    f.GetRoute().execute(33169);
    ASSERT_TRUE(testwait::WaitUntil([&] { return !boxes.isEmpty(); }));
    platform::ui::setMessageBoxHandler(previous);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("インストールされていない"))) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].endsWith(QStringLiteral("/KvAutoUD")));
    EXPECT_TRUE(app.UpdaterRuns().isEmpty());
}

TEST_F(MainFrameTest, WithoutAnApplicationCommandMapTheFrameAnswersTheApplicationsCommands)
{
    // Must be cleared before Build(), which then maps the application's commands on the frame
    // itself.
    app.ownCommandTarget = false;
    CMainFrame& f = Build();
    for (unsigned id : {57664u, 33002u, 57600u, 57601u, 33038u})
        EXPECT_TRUE(f.GetRoute().isEnabled(id)) << id;
    f.GetRoute().execute(57600);
    EXPECT_EQ(app.newDocuments, 1);
    f.GetRoute().execute(33038);
    EXPECT_EQ(app.settings.continuousInput, 1);
}

TEST_F(MainFrameTest, SavesItsPlacementIntoTheSettings)
{
    CMainFrame& f = Build();
    f.setGeometry(40, 50, 800, 600);
    // Set to 1 first, so the 0 expected below has to come from SaveWindowPlacement() finding no 3D
    // window.
    app.settings.show3D = 1;
    f.SaveWindowPlacement();
    // The frame's corner and the inside's size: put back so, the window stands where it stood.
    EXPECT_EQ(QRect(app.settings.mainX, app.settings.mainY, app.settings.mainCx, app.settings.mainCy),
              QRect(f.frameGeometry().topLeft(), f.geometry().size()));
    EXPECT_EQ(app.settings.maximized, 0);
    EXPECT_EQ(app.settings.show3D, 0);  // no 3D window open
}

TEST_F(MainFrameTest, StartUpBuildsAndShowsTheFrameForTheDocumentsLayer)
{
    int wizards = 0;
    // The second argument is the function that runs the start wizard. It returns the raised
    // counter, so the 1 expected from RunStartWizard() shows that it was called once and that its
    // result was passed on.
    MainFrameWindows windows(app, [&wizards](CCorbelDoc&) { return ++wizards; });
    ASSERT_TRUE(windows.CreateMainFrame(*document));
    ASSERT_NE(windows.Frame(), nullptr);
    windows.ShowMainFrame(false, 2);
    EXPECT_EQ(windows.Frame()->GetCurrentLayer(), 2);
    EXPECT_TRUE(Shown(*windows.Frame(), PaletteId::Floor));
    EXPECT_NE(windows.MainWindowHandle(), 0u);
    EXPECT_EQ(windows.RunStartWizard(*document), 1);
}

// The area spans x 0 to 1280 and y 24 to 1024. A height of 1896 is cut to 1000, which forces y
// from 60 to 24. At x = 1000 a width of 800 would end at 1800, so x moves back to 1280 - 800 =
// 480, and y = -300 is raised to 24. An unset placement or a zero width yields the whole area.
TEST(FramePlacementTest, TheSavedPlacementFittedIntoTheAvailableArea)
{
    const QRect available(0, 24, 1280, 1000);
    struct Case
    {
        const char* what;
        int x, y, cx, cy;
        QRect expected;
    };
    constexpr int unset = AppSettings::kUnset;
    for (const Case& c : {Case{"none saved", unset, unset, unset, unset, available},
                          Case{"inside", 40, 60, 800, 600, QRect(40, 60, 800, 600)},
                          Case{"taller than the area", 40, 60, 800, 1896, QRect(40, 24, 800, 1000)},
                          Case{"off to the right and above", 1000, -300, 800, 600, QRect(480, 24, 800, 600)},
                          Case{"no size", 40, 60, 0, 600, available}}) {
        AppSettings settings;
        settings.mainX = c.x;
        settings.mainY = c.y;
        settings.mainCx = c.cx;
        settings.mainCy = c.cy;
        EXPECT_EQ(FramePlacement::FirstGeometry(settings, available), c.expected) << c.what;
    }
}

// The frame comes up inside the screen's available area, maximised (first start) or not, with
// the palette of every layer shown in turn.
TEST_F(MainFrameTest, TheShownFrameFitsTheScreensAvailableArea)
{
    for (const bool maximized : {true, false}) {
        // Each pass builds a new frame, so the normal case does not inherit anything from the
        // maximised one. The wizard function is left empty because this test does not run the
        // wizard.
        MainFrameWindows windows(app, {});
        ASSERT_TRUE(windows.CreateMainFrame(*document));
        CMainFrame& shown = *windows.Frame();
        windows.ShowMainFrame(maximized, 5);
        // Frame geometry includes the window manager's border and is meaningful only once the
        // window is on the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown, kWindowWaitMs));
        const QRect available = shown.screen()->availableGeometry();
        // The pass with -1 checks the frame as it first came up, before any layer change.
        for (int layer = -1; layer < skLayer::kLayerCount; ++layer) {
            if (layer >= 0)
                shown.ChangeLayer(layer, false);
            // Layout changes caused by the new palette are applied through events, so they must be
            // processed before the geometry is read.
            QCoreApplication::processEvents();
            const QRect frame = shown.frameGeometry();
            // The message prints the minimum size too, since a palette that demands more room than
            // the area has would push the frame beyond it.
            EXPECT_TRUE(available.contains(frame))
                << (maximized ? "maximised" : "normal") << ", layer " << layer << ": " << frame.width() << " x "
                << frame.height() << " at " << frame.x() << ", " << frame.y() << " on " << available.width() << " x "
                << available.height() << "; minimum " << shown.minimumSizeHint().width() << " x "
                << shown.minimumSizeHint().height();
        }
    }
}

TEST_F(MainFrameTest, ContinuousInputTogglesTheSettingAndIsOffInTrackInput)
{
    struct TrackServices : TestDocumentServices
    {
        bool IsTrackModeCurrent() const override { return track; }
        bool track = false;
    } trackServices;
    MapApplicationCommands(app.appTarget, app, [this] { return frame.get(); });
    CMainFrame& f = Build();
    f.SetDocumentServices(&trackServices);
    // A command item without a widget: it records what the update rule sets.
    struct Probe : CCmdUI
    {
        void Enable(bool on) override { enabled = on, m_bEnableChanged = true; }
        void SetCheck(int c) override { check = c; }
        // The start values differ from the expected ones: enabled can become false only through
        // Enable(false), and check leaves -1 only through SetCheck().
        bool enabled = true;
        int check = -1;
    };
    auto probe = [&f] {
        Probe ui;
        ui.m_nID = 33038;
        f.GetRoute().update(ui);
        return ui;
    };
    EXPECT_EQ(probe().check, 0);
    f.GetRoute().execute(33038);
    EXPECT_EQ(app.settings.continuousInput, 1);
    EXPECT_EQ(probe().check, 1);
    EXPECT_TRUE(probe().enabled);
    // The probe runs the rule afresh, so the change of input mode counts at once, without
    // rebuilding or remapping.
    trackServices.track = true;
    EXPECT_FALSE(probe().enabled);
}

TEST_F(MainFrameTest, TheDxfLayerPaletteTogglesAndFollowsTheLayoutsCategories)
{
    CMainFrame& f = Build();
    DisplayCategories& categories = document->GetCategories();
    struct Probe : CCmdUI
    {
        void Enable(bool on) override { enabled = on; }
        void SetCheck(int c) override { check = c; }
        // Starts as false, so a true result needs a rule that really called Enable(true).
        bool enabled = false;
        int check = -1;
    };
    const auto probe = [&f] {
        Probe ui;
        ui.m_nID = 40133;
        f.GetRoute().update(ui);
        return ui;
    };
    const auto checked = [&probe] { return probe().check; };
    // The item is on while the underlay layer, where DXF drawings come in, holds objects, and while
    // the layout has DXF layers (a drawing read onto another layer).
    EXPECT_FALSE(probe().enabled);
    categories.Add(std::make_unique<CDxfLayerData>(CDxfLayerData{2001, QStringLiteral("壁"), 1}));
    EXPECT_TRUE(probe().enabled);
    categories.Clear();
    // The item must be off again here, so that the next check can credit the polyline alone and
    // not the category added before.
    ASSERT_FALSE(probe().enabled);
    document->GetPrimitiveList()->AddTail(new skPolyline(0, 0, 0, 0, {skPoint(0, 0), skPoint(1000, 0)}));
    EXPECT_TRUE(probe().enabled);
    // One category has its last field at 1 and the other at 0, which the list must show as checked
    // (+) and unchecked (-).
    categories.Add(std::make_unique<CDxfLayerData>(CDxfLayerData{2001, QStringLiteral("壁"), 1}));
    categories.Add(std::make_unique<CDxfLayerData>(CDxfLayerData{2002, QStringLiteral("文字"), 0}));
    // Turns the list into strings of name and check mark, so one comparison covers order, text and
    // state. Without a tree widget the result is empty.
    const auto items = [&f] {
        QStringList out;
        const auto* list = f.GetDxfLayerPalette()->findChild<QTreeWidget*>();
        for (int i = 0; list && i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(0) + (list->topLevelItem(i)->checkState(0) == Qt::Checked ? "+" : "-");
        return out;
    };
    EXPECT_EQ(checked(), 0);
    f.GetRoute().execute(40133);
    EXPECT_TRUE(f.GetDxfLayerPalette()->isVisible());
    EXPECT_EQ(checked(), 1);
    EXPECT_EQ(items(), (QStringList{QStringLiteral("壁+"), QStringLiteral("文字-")}));

    // An import adds a category: after the next input the shown list has it.
    categories.Add(std::make_unique<CDxfLayerData>(CDxfLayerData{2003, QStringLiteral("家具"), 1}));
    // Shift stands for any input: the key does nothing to the plan, but its arrival at the frame
    // sets off the refresh.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    QCoreApplication::sendEvent(&f, &key);
    QEventLoop loop;
    // The refresh comes after the input and not within it, so the event loop runs for 50 ms before
    // the list is read.
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(items(), (QStringList{QStringLiteral("壁+"), QStringLiteral("文字-"), QStringLiteral("家具+")}));

    // The same command closes the palette again, and the check mark follows its visibility.
    f.GetRoute().execute(40133);
    EXPECT_FALSE(f.GetDxfLayerPalette()->isVisible());
    EXPECT_EQ(checked(), 0);
}

TEST_F(MainFrameTest, ThePrintPreviewPutsBarsPalettesAndTabsAsideAndBringsThemBackAsTheyWere)
{
    CMainFrame& f = Build();
    f.ChangeLayer(2, true);
    // Lets the layout settle, so the palette width noted below is the final one.
    QCoreApplication::processEvents();
    const std::vector<PaletteId> palettes = ShownPalettes(f);
    ASSERT_FALSE(palettes.empty());
    // The dock is kept by pointer, so the width is compared later on the same widget and not on a
    // rebuilt one.
    QDockWidget* palette = f.GetPalette(palettes.front())->GetDockWidget();
    const int paletteWidth = palette->width();
    QDockWidget* tabs = f.GetInputPaletteBar()->GetDockWidget();
    ASSERT_TRUE(tabs->isVisible());
    ASSERT_TRUE(f.GetToolBar()->isVisible());

    f.OnSetPreviewMode(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.IsInPrintPreview());
    EXPECT_TRUE(ShownPalettes(f).empty());
    EXPECT_FALSE(tabs->isVisible());
    EXPECT_FALSE(f.GetToolBar()->isVisible());
    EXPECT_FALSE(f.GetMainMenu()->isVisible());
    // The status bar is the one bar that stays visible during the preview.
    EXPECT_TRUE(f.GetStatusBar()->isVisible());
    // The close box does nothing while the preview shows.
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.isVisible());

    f.OnSetPreviewMode(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.IsInPrintPreview());
    // Compared with the list noted before the preview: leaving it must bring back exactly those
    // palettes, and the next check covers their width.
    EXPECT_EQ(ShownPalettes(f), palettes);
    EXPECT_EQ(palette->width(), paletteWidth);
    EXPECT_TRUE(tabs->isVisible());
    EXPECT_TRUE(f.GetToolBar()->isVisible());
    EXPECT_TRUE(f.GetMainMenu()->isVisible());
}
