// Commands by number: routing along view, document, frame and application; the update step
// seen in built menus; menus and context menus from menu records; accelerators as shortcuts.

#include "RecordResources.h"

#include "platform/ui/Accelerators.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandRoute.h"
#include "platform/ui/MenuBuilder.h"
#include "support/WindowWait.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace platform::ui;
using platform::resource::MenuItem;
namespace res = platform::resource;

namespace {

// Builds a menu record in code, so that the tests need no resource file. With flags left at 0 the
// item is a plain, enabled command.
MenuItem item(const QString& text, unsigned command, unsigned flags = 0)
{
    MenuItem i;
    i.text = text;
    i.command = command;
    i.flags = flags;
    return i;
}

MenuItem separator()
{
    return item({}, 0, res::MenuSeparator);
}

// A submenu carries command number 0, since it opens and runs nothing itself.
MenuItem popup(const QString& text, std::vector<MenuItem> children)
{
    MenuItem i = item(text, 0, res::MenuPopup);
    i.children = std::move(children);
    return i;
}

// The menu most tests share. It has a shortcut text, a separator, a checked item, a greyed one and
// a nested submenu, and its second popup serves as a context menu at position 1.
res::Menu mainMenu()
{
    res::Menu m;
    m.id = 131;
    m.items = {
        popup(QStringLiteral(u"ファイル(&F)"),
              {item(QStringLiteral(u"新規作成(&N)\tCtrl+N"), 57600), separator(),
               item(QStringLiteral(u"連続入力(&C)\tF11"), 33038, res::MenuChecked),
               item(QStringLiteral(u"印刷(&P)..."), 33043, res::MenuGrayed),
               popup(QStringLiteral(u"下絵(&U)"), {item(QStringLiteral(u"ファイルから読み込む(&T)..."), 32950)})}),
        popup(QStringLiteral(u"表示(&V)"), {item(QStringLiteral(u"グリッド(&G)\tF5"), 32773)}),
    };
    return m;
}

// Four targets that log which one ran a command.
struct Targets {
    // The handlers and the route capture this object's address, so it must stay where it was
    // built: a copy would still log into the first one.
    CCmdTarget view, document, frame, app;
    bool hasView = true;
    std::vector<std::string> log;
    // The list of targets is asked for again at each command, so clearing hasView takes effect at
    // once. A missing view is passed as null, which the route has to skip.
    CommandRoute route{[this] {
        return std::vector<CCmdTarget*>{hasView ? &view : nullptr, &document, &frame, &app};
    }};

    Targets()
    {
        // Several numbers have a handler in two targets, so the log shows which one the order of
        // the route preferred.
        view.MapCommand(32773, [this] { log.push_back("view grid"); });
        document.MapCommand(32773, [this] { log.push_back("document grid"); });
        document.MapCommand(57600, [this] { log.push_back("document new"); });
        app.MapCommand(57600, [this] { log.push_back("app new"); });
        frame.MapCommand(33038, [this] { log.push_back("frame continuous"); });
        // One handler serves sixteen numbers and is told which one was meant.
        frame.MapCommandRange(32950, 32965, [this](unsigned id) { log.push_back("frame " + std::to_string(id)); });
        app.MapCommand(57643, [this] { log.push_back("app undo"); });
        app.MapCommand(32919, [this] { log.push_back("app rotate"); });
    }
};

TEST(CommandRoute, FirstTargetInRouteOrderRunsTheCommand)
{
    Targets t;
    EXPECT_TRUE(t.route.execute(32773));
    EXPECT_TRUE(t.route.execute(57600));
    EXPECT_TRUE(t.route.execute(32960));
    // No target handles this number. The result is false and the log stays as it was.
    EXPECT_FALSE(t.route.execute(33043));
    // With the view gone the same command falls through to the document's handler.
    t.hasView = false;
    EXPECT_TRUE(t.route.execute(32773));
    EXPECT_EQ(t.log, (std::vector<std::string>{"view grid", "document new", "frame 32960", "document grid"}));
}

TEST(CommandRoute, BuiltMenuCarriesTextsNumbersChecksAndSubmenus)
{
    QMainWindow window;
    // No route is given here, so the states come from the record's flags alone.
    QMenuBar* bar = buildMenuBar(mainMenu(), &window);
    ASSERT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(bar->actions()[0]->text(), QStringLiteral(u"ファイル(&F)"));
    QMenu* file = bar->actions()[0]->menu();
    ASSERT_NE(file, nullptr);
    const QList<QAction*> items = file->actions();
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(commandOf(items[0]), 57600u);
    EXPECT_EQ(items[0]->text(), QStringLiteral(u"新規作成(&N)\tCtrl+N"));
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_TRUE(items[2]->isCheckable() && items[2]->isChecked());
    EXPECT_FALSE(items[3]->isEnabled());
    // 0 stands for "no command", as a submenu has none.
    EXPECT_EQ(commandOf(items[4]), 0u);
    // The search goes down into nested menus and gives null for a number that is nowhere in the
    // bar.
    EXPECT_EQ(findCommand(bar, 32950), items[4]->menu()->actions()[0]);
    EXPECT_EQ(findCommand(bar, 4711), nullptr);
}

// The signal is emitted by hand, which runs the update step without opening a menu on screen.
TEST(CommandRoute, UpdateStepRunsBeforeTheMenuOpensAndTriggeredItemsRoute)
{
    Targets t;
    bool continuous = false;
    // The rule reads the variable when it runs, so changing it shows in the menu at the next
    // opening and not before.
    t.frame.MapUpdate(33038, [&](CCmdUI* ui) { ui->SetCheck(continuous ? 1 : 0); });
    t.document.MapUpdate(57600, [](CCmdUI* ui) { ui->SetText(QStringLiteral(u"新規(&N)\tCtrl+N")); });
    // The view is asked first; as it does not pass the item on, its answer stands.
    t.view.MapUpdate(32773, [](CCmdUI* ui) { ui->SetRadio(true); });
    // The view passes the underlay item on; the document disables it.
    t.view.MapUpdate(32950, [](CCmdUI* ui) { ui->ContinueRouting(); });
    // The frame's range handler covers 32950, so the item could run. It ends up grey because of
    // this rule, not for want of a handler.
    t.document.MapUpdate(32950, [](CCmdUI* ui) { ui->Enable(false); });
    // An update rule enables print, but nothing carries it out.
    t.frame.MapUpdate(33043, [](CCmdUI* ui) { ui->Enable(true); });

    QMainWindow window;
    QMenuBar* bar = buildMenuBar(mainMenu(), &window, &t.route);
    QMenu* file = bar->actions()[0]->menu();
    emit file->aboutToShow();
    EXPECT_EQ(findCommand(bar, 57600)->text(), QStringLiteral(u"新規(&N)\tCtrl+N"));
    // The record marks this item as checked, but the rule's answer replaces that.
    EXPECT_FALSE(findCommand(bar, 33038)->isChecked());
    EXPECT_FALSE(findCommand(bar, 33043)->isEnabled()) << "an item that would do nothing is greyed";
    // Its rule changes the text alone; the item stays enabled because the document and the
    // application can carry it out.
    EXPECT_TRUE(findCommand(bar, 57600)->isEnabled());
    continuous = true;
    emit file->aboutToShow();
    EXPECT_TRUE(findCommand(bar, 33038)->isChecked());

    QMenu* underlay = file->actions()[4]->menu();
    // A submenu takes its states at its own opening, not together with the menu that holds it.
    emit underlay->aboutToShow();
    EXPECT_FALSE(findCommand(bar, 32950)->isEnabled());

    QMenu* view = bar->actions()[1]->menu();
    emit view->aboutToShow();
    QAction* grid = findCommand(bar, 32773);
    EXPECT_TRUE(grid->isChecked());
    ASSERT_NE(grid->actionGroup(), nullptr);
    // A check mark and a radio mark are told apart by the exclusive group the action belongs to.
    EXPECT_TRUE(grid->actionGroup()->isExclusive());  // drawn as a radio mark

    // Choosing an item goes through the route as well: the bar was built with it, and the frame's
    // handler answers.
    findCommand(bar, 33038)->trigger();
    EXPECT_EQ(t.log, std::vector<std::string>{"frame continuous"});
}

// Column breaks start a new section of the one column: a blank gap for a plain break, a separator
// line for a break with a dividing line. The marks are no items: no number, no position.
TEST(CommandRoute, ColumnBreaksStartNewSectionsAndKeepItemPositions)
{
    res::Menu m;
    m.items = {popup(QStringLiteral(u"配置(&A)"),
                     {item(QStringLiteral("A"), 32843, res::MenuBreak),  // first item: nothing to break from
                      item(QStringLiteral("B"), 32921, res::MenuBreak), item(QStringLiteral("C"), 32844),
                      item(QStringLiteral("D"), 32845, res::MenuBarBreak),
                      popup(QStringLiteral("E"), {item(QStringLiteral("F"), 32846)})}),
               popup(QStringLiteral(u"表示(&V)"), {item(QStringLiteral("G"), 32773)})};
    // The marks are added to the finished records, since popup() takes no extra flags. D now has
    // both kinds of break and E, a submenu, has one.
    m.items[1].flags |= res::MenuBreak;  // in the menu bar: no mark
    m.items[0].children[3].flags |= res::MenuBreak;
    m.items[0].children[4].flags |= res::MenuBreak;

    CCmdTarget frame;
    std::map<unsigned, unsigned> positions;
    // The range covers all of the menu's numbers, so each item that is asked leaves its position
    // here. An item that is skipped would be missing from the map.
    frame.MapUpdateRange(32700, 33000, [&](unsigned id, CCmdUI* ui) {
        positions[id] = ui->m_nIndex;
        ui->Enable(true);
    });
    CommandRoute route([&] { return std::vector<CCmdTarget*>{&frame}; });
    QWidget owner;
    QMenuBar* bar = buildMenuBar(m, &owner, &route);
    ASSERT_EQ(bar->actions().size(), 2);
    QMenu* menu = bar->actions()[0]->menu();
    const QList<QAction*> actions = menu->actions();
    // Five items and three marks: A, gap, B, C, line, D, gap, E. The break on A adds nothing, as
    // no item stands before it.
    ASSERT_EQ(actions.size(), 8);
    // Marks and the submenu alike have number 0, so the tests below are needed to tell them apart.
    const std::vector<unsigned> numbers{32843, 0, 32921, 32844, 0, 32845, 0, 0};
    for (int i = 0; i < actions.size(); ++i)
        EXPECT_EQ(commandOf(actions[i]), numbers[size_t(i)]) << i;
    EXPECT_TRUE(isColumnBreak(actions[1]));
    EXPECT_FALSE(actions[1]->isSeparator());  // a gap, no line
    EXPECT_FALSE(actions[1]->isEnabled());
    EXPECT_TRUE(isColumnBreak(actions[4]));
    EXPECT_TRUE(actions[4]->isSeparator());  // the dividing line, whichever break is also set
    EXPECT_TRUE(isColumnBreak(actions[6]));  // a submenu starts a column as well
    ASSERT_NE(actions[7]->menu(), nullptr);
    EXPECT_EQ(actions[7]->menu()->title(), QStringLiteral("E"));

    // B stands at index 2 among the actions but is told position 1, because marks are not counted.
    // F is missing from the expected map: its submenu is not updated along with this one.
    updateMenu(menu, route);
    EXPECT_EQ(positions, (std::map<unsigned, unsigned>{{32843, 0}, {32921, 1}, {32844, 2}, {32845, 3}}));
}

TEST(CommandRoute, ContextMenuIsTheSubmenuAtItsPosition)
{
    Targets t;
    RecordResources resources;
    resources.menus[131] = mainMenu();
    QWidget owner;
    // Position 1 picks the second popup of the menu, and its items become the context menu's own
    // items without the title around them.
    QMenu* context = loadPopupMenu(131, 1, &owner, &t.route);
    ASSERT_NE(context, nullptr);
    ASSERT_EQ(context->actions().size(), 1);
    EXPECT_EQ(commandOf(context->actions()[0]), 32773u);
    // A position past the end, a negative one and an unknown menu number all give null, so the
    // caller must test the result before using it.
    EXPECT_EQ(loadPopupMenu(131, 2, &owner), nullptr);
    EXPECT_EQ(loadPopupMenu(131, -1, &owner), nullptr);
    EXPECT_EQ(loadPopupMenu(999, 0, &owner), nullptr);
}

// A context menu taken from its owner is the caller's alone, lives on when the owner goes, and
// still opens as a popup: it has the keys, and its access key chooses the item.
TEST(CommandRoute, DetachedContextMenuStaysAPopupThatTakesKeys)
{
    RecordResources resources;
    resources.menus[131] = mainMenu();
    // Held by pointer so that it can be destroyed while the menu is still in use.
    auto owner = std::make_unique<QWidget>();
    std::unique_ptr<QMenu> menu = detachMenu(loadPopupMenu(131, 1, owner.get()));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->parent(), nullptr);
    // A menu still owned by this widget would be deleted here, and the pointer to it would dangle.
    owner.reset();

    QWidget* popup = nullptr;
    // exec() does not return while the menu is open, so the key press is queued beforehand and
    // arrives inside its event loop. If the menu is not the active popup it is closed instead;
    // otherwise the test would wait without end.
    QTimer::singleShot(0, menu.get(), [&] {
        popup = QApplication::activePopupWidget();
        if (popup == menu.get())
            QTest::keyClick(popup, Qt::Key_G);
        else
            menu->close();
    });
    // G is the access key in the item's text, so exec() ends and returns that item.
    QAction* chosen = menu->exec(QPoint(10, 10));
    EXPECT_EQ(popup, menu.get()) << "the open menu is no popup";
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(commandOf(chosen), 32773u);
    // Null goes straight through, so the result of a failed load can be handed on unchecked.
    EXPECT_EQ(detachMenu(nullptr), nullptr);
}

// A context menu's items, its submenus' too, take their states from the route when they open; the
// caller runs the chosen command, so that it runs once and after the menu has gone.
TEST(CommandRoute, ContextMenuItemsFollowTheRulesAndRunNothingWhenChosen)
{
    RecordResources resources;
    resources.menus[518].id = 518;
    resources.menus[518].items = {
        popup(QStringLiteral("PopUp"), {item(QStringLiteral(u"グループ化(&H)"), 40131),
                                        popup(QStringLiteral(u"回転・反転(&J)"), {item(QStringLiteral(u"右90度回転(&R)"), 32919)})})};

    CCmdTarget target;
    std::vector<unsigned> ran;
    // Stands for a selection of several objects. The rule below holds a reference to it and
    // follows its later change.
    bool several = false;
    target.MapCommand(40131, [&] { ran.push_back(40131); });
    target.MapUpdate(40131, [&](CCmdUI* ui) { ui->Enable(several); });
    target.MapCommand(32919, [&] { ran.push_back(32919); });
    // The command has a handler, so only this rule can be what greys the item.
    target.MapUpdate(32919, [&](CCmdUI* ui) { ui->Enable(false); });
    CommandRoute route([&] { return std::vector<CCmdTarget*>{&target}; });

    QWidget owner;
    // Declared after its owner, so it is destroyed first. In the other order, a menu still
    // belonging to the owner would be deleted twice.
    std::unique_ptr<QMenu> menu(loadContextMenu(518, 0, &owner, route));
    ASSERT_TRUE(menu);
    QAction* groupItem = findCommand(menu.get(), 40131);
    QAction* turnItem = findCommand(menu.get(), 32919);
    ASSERT_TRUE(groupItem && turnItem);
    emit menu->aboutToShow();
    EXPECT_FALSE(groupItem->isEnabled()) << "grouping one object is refused by its rule";
    several = true;
    emit menu->aboutToShow();
    EXPECT_TRUE(groupItem->isEnabled());
    // An action's parent is the menu it was made in, which gives the submenu here without
    // searching for it.
    emit qobject_cast<QMenu*>(turnItem->parent())->aboutToShow();
    EXPECT_FALSE(turnItem->isEnabled()) << "the submenu's items follow their rules too";

    // The item is enabled and has a handler, yet triggering it runs nothing. In the menu bar the
    // same call would run the command.
    groupItem->trigger();
    EXPECT_TRUE(ran.empty()) << "the caller runs the chosen command, once";
    EXPECT_EQ(loadContextMenu(999, 0, &owner, route), nullptr);
}

// A widget that keeps the keys pressed in it (modifier keys left out).
class KeyLog : public QWidget
{
public:
    explicit KeyLog(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }
    std::vector<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // A simulated Ctrl+Z also sends a press of the Ctrl key itself, which would otherwise be
        // logged as a key of its own.
        if (event->key() != Qt::Key_Control && event->key() != Qt::Key_Shift && event->key() != Qt::Key_Alt)
            keys.push_back(event->key());
    }
};

TEST(CommandRoute, AcceleratorsRunEnabledCommandsOnly)
{
    Targets t;
    bool undoEnabled = true;
    t.app.MapUpdate(57643, [&](CCmdUI* ui) { ui->Enable(undoEnabled); });
    res::AcceleratorTable table;
    table.id = 131;
    // Undo has two keys, so both must reach the same command. F5 names a number that no target
    // handles.
    table.entries = {{Qt::Key_Z, Qt::ControlModifier, 57643},
                     {Qt::Key_Backspace, Qt::AltModifier, 57643},
                     {Qt::Key_Tab, Qt::ShiftModifier, 32919},
                     {Qt::Key_F5, Qt::NoModifier, 33043}};
    QWidget window;
    window.show();
    window.activateWindow();
    // A shortcut fires only in the active window, so keys sent earlier would be lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kWindowWaitMs));
    EXPECT_EQ(installAccelerators(table, &window, t.route).size(), 4u);

    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_Backspace, Qt::AltModifier);
    // Qt reports Shift+Tab as Backtab, while the table holds it as Tab with Shift.
    QTest::keyClick(&window, Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(&window, Qt::Key_F5);  // no handler: nothing runs
    // The third undo key must leave no entry in the log; the state is asked at the key press, not
    // when the shortcuts are installed.
    undoEnabled = false;
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(t.log, (std::vector<std::string>{"app undo", "app undo", "app rotate"}));

    // The key of a disabled command goes on to the widget with the focus.
    KeyLog focus(&window);
    focus.setFocus();
    QTest::keyClick(&focus, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(focus.keys, std::vector<int>{Qt::Key_Z});
    undoEnabled = true;
    QTest::keyClick(&focus, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(focus.keys.size(), 1u) << "an enabled command takes its key";
    // Three entries from the keys above and one from the last undo; the refused presses added
    // none.
    EXPECT_EQ(t.log.size(), 4u);
}

// Keys whose Qt delivery differs from the stored key: each delivered form runs the stored command,
// and only that one (a keypad key is still its own key).
TEST(CommandRoute, AcceleratorsFireOnEveryDeliveryOfTheirKey)
{
    // The key as Qt delivers it, which may differ from the stored one, and the command it has to
    // run.
    struct Delivery {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        unsigned command;  // 0: nothing may run
    };
    // Qt adds this modifier to keys from the number pad. A plain comparison with the stored
    // modifiers would therefore miss them.
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    const std::vector<Delivery> deliveries = {
        {Qt::Key_Backtab, Qt::ShiftModifier, 32919},              // Shift+Tab
        {Qt::Key_Tab, Qt::ShiftModifier, 32919},                  // as stored
        {Qt::Key_Tab, Qt::NoModifier, 32920},
        {Qt::Key_Return, Qt::AltModifier, 32855},                 // Alt+Enter
        {Qt::Key_Enter, Qt::AltModifier | keypad, 32855},         // the keypad's Enter
        {Qt::Key_Enter, Qt::ControlModifier | keypad, 33357},     // Ctrl+Enter
        {Qt::Key_Enter, keypad, 0},                               // plain Enter has no entry
        {Qt::Key_Delete, keypad, 32782},                          // keypad Delete (NumLock off)
        {Qt::Key_Delete, Qt::ShiftModifier | keypad, 57635},
        {Qt::Key_Insert, Qt::ControlModifier | keypad, 57634},
        {Qt::Key_Insert, Qt::ShiftModifier | keypad, 57637},
        {Qt::Key_Home, keypad, 32806},
        {Qt::Key_PageUp, keypad, 32803},
        {Qt::Key_Down, Qt::ShiftModifier | keypad, 33012},
    };
    res::AcceleratorTable table;
    // Tab and Return are each stored twice with different modifiers, so a match on the key alone
    // would run the wrong command. Return stands for both Enter keys, but there is no entry
    // without a modifier: plain Enter must run nothing.
    table.entries = {{Qt::Key_Tab, Qt::NoModifier, 32920},        {Qt::Key_Tab, Qt::ShiftModifier, 32919},
                     {Qt::Key_Return, Qt::AltModifier, 32855},    {Qt::Key_Return, Qt::ControlModifier, 33357},
                     {Qt::Key_Delete, Qt::NoModifier, 32782},     {Qt::Key_Delete, Qt::ShiftModifier, 57635},
                     {Qt::Key_Insert, Qt::ControlModifier, 57634}, {Qt::Key_Insert, Qt::ShiftModifier, 57637},
                     {Qt::Key_Home, Qt::NoModifier, 32806},       {Qt::Key_PageUp, Qt::NoModifier, 32803},
                     {Qt::Key_Down, Qt::ShiftModifier, 33012}};
    CCmdTarget frame;
    std::vector<unsigned> ran;
    // The wide range catches whatever command is run, so a wrong one shows as clearly as a missing
    // one.
    frame.MapCommandRange(32700, 59999, [&](unsigned id) { ran.push_back(id); });
    CommandRoute route([&] { return std::vector<CCmdTarget*>{&frame}; });
    QWidget window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kWindowWaitMs));
    installAccelerators(table, &window, route);
    for (const Delivery& d : deliveries) {
        SCOPED_TRACE(QKeySequence(QKeyCombination(d.modifiers, d.key)).toString().toStdString());
        ran.clear();
        QTest::keyClick(&window, d.key, d.modifiers);
        // The whole list is compared, so a key that fires twice or runs a second command fails
        // too.
        EXPECT_EQ(ran, d.command ? std::vector<unsigned>{d.command} : std::vector<unsigned>{});
    }
}

}  // namespace

// A filter on the route's window sees every command first, with where it came from, and may take it.
TEST(CommandRoute, WindowFilterSeesCommandsFirstAndMayTakeThem)
{
    // Keeps number and source of each command event it sees, whether it takes the event or not.
    struct Filter : QObject {
        std::vector<std::pair<unsigned, CommandSource>> seen;
        bool eventFilter(QObject*, QEvent* event) override
        {
            // Keys, painting and the rest pass through untouched. The check also makes the cast
            // below valid.
            if (event->type() != CommandEvent::type())
                return false;
            auto* command = static_cast<CommandEvent*>(event);
            seen.emplace_back(command->id(), command->source());
            // Takes 57600 from accelerators only.
            command->setAccepted(command->id() == 57600 && command->source() == CommandSource::Accelerator);
            // The accepted flag and the return value must agree: the flag tells the route that the
            // command was taken, and true ends the event's way here.
            return command->isAccepted();
        }
    };
    Targets t;
    QWidget window;
    Filter filter;
    window.installEventFilter(&filter);
    // Command events go to this window before any target is asked. Without it the filter would see
    // none, though it is installed.
    t.route.setEventWindow(&window);
    res::AcceleratorTable table;
    table.entries = {{Qt::Key_N, Qt::ControlModifier, 57600}};
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kWindowWaitMs));
    installAccelerators(table, &window, t.route);

    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(t.log.empty()) << "the filter took the accelerator's command";
    // Called directly, the command counts as coming from a menu or button. The filter sees it but
    // declines, so the document runs it.
    EXPECT_TRUE(t.route.execute(57600));
    EXPECT_EQ(t.log, std::vector<std::string>{"document new"});
    EXPECT_EQ(filter.seen, (std::vector<std::pair<unsigned, CommandSource>>{
                               {57600, CommandSource::Accelerator}, {57600, CommandSource::MenuOrButton}}));

    // Without a window the route runs as before.
    t.route.setEventWindow(nullptr);
    // The same key the filter took before now reaches the document: the log grows to two, while
    // the filter has seen nothing new.
    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(t.log.size(), 2u);
    EXPECT_EQ(filter.seen.size(), 2u);
}
