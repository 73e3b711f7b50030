// The office edition: the program started in-process with Fennel.so in its Customizer folder takes
// the edition's strings, registry key, data folder, clipboard format, layer table, icon and
// default settings; Fennel's adapters clean the host's menus, take the manual commands and the 3D
// window's walk-through keys, and give the 3D view its context menu.

#include "FennelDesks.h"
#include "StartupFixture.h"

#include "app/folders/CLayerData.h"
#include "app/customizer/LoadCustomizers.h"
#include "app/hostapi/CKVTSApi.h"
#include "app/mainframe/CMainFrame.h"
#include "app/program/TessaroProgram.h"
#include "core/util/ShellLauncher.h"
#include "platform/registry/RegistryKey.h"
#include "platform/ui/Accelerators.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/CommandAction.h"
#include "platform/ui/CommandRoute.h"
#include "platform/ui/Dialog.h"
#include "support/WindowWait.h"

#include <QContextMenuEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <dlfcn.h>

namespace {

// The number table's apply command, which the plug-in adds to the table window.
constexpr unsigned kApplyNumbersCommand = 50001;

// Keeps the two icon handles the program hands to its windows, so a test can look at them after
// the start.
class IconWindows : public RecordingWindows
{
public:
    void SetIcons(std::uint64_t large, std::uint64_t small) override
    {
        largeIcon = large;
        smallIcon = small;
    }
    // Both start at the opposite of what the identity test expects (a large icon, no small one),
    // so its checks can pass only once SetIcons has really been called.
    std::uint64_t largeIcon = 0, smallIcon = 1;
};

// Installs the program with the plug-in linked into its Customizer folder, but leaves the start to
// each test. A test can therefore plant registry values first, start the program another way, or
// not start it at all.
class Edition : public StartupTest
{
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        InstallProgram();
        ASSERT_TRUE(QFile::link(QStringLiteral(FENNEL_PLUGIN), Program("Customizer/Fennel.so")));
    }
    void TearDown() override
    {
        // The program goes before the base fixture clears up. The launcher is reset because the
        // manual test's opener captures that test's locals by reference, and they are gone by now.
        app.reset();
        ShellLauncher::Reset();
        StartupTest::TearDown();
    }
    void Start()
    {
        iconWindows.wizardResult = 1;
        app = std::make_unique<CCorbelApp>(Options(), &iconWindows);
        ASSERT_EQ(app->InitInstance(), CCorbelApp::StartResult::Running);
    }
    // Used on both sides of Start: before it to plant what a user had chosen, after it to read
    // what the edition left there.
    static std::optional<platform::registry::Key> EditionKey(const QString& section)
    {
        return platform::registry::Key::create(platform::registry::Hive::CurrentUser,
                                               QStringLiteral("Software\\Korvath\\Corbel PRO 3\\") + section);
    }
    // Finds a function of the plug-in the program has already loaded. F must match the exported
    // signature exactly, since the cast checks nothing; an unknown name gives null, which callers
    // assert against before calling.
    template <class F>
    static F Export(const char* name)
    {
        void* self = dlopen(nullptr, RTLD_NOW);
        // RTLD_NOLOAD never loads the library itself: it gives a handle only if the library is
        // already in the process. A null handle therefore means that starting the program did not
        // load the plug-in.
        void* plugin = dlopen(FENNEL_PLUGIN, RTLD_NOW | RTLD_NOLOAD);
        EXPECT_NE(plugin, nullptr) << "the program did not load Fennel.so";
        (void)self;
        return plugin ? reinterpret_cast<F>(dlsym(plugin, name)) : nullptr;
    }

    IconWindows iconWindows;
    std::unique_ptr<CCorbelApp> app;
};

} // namespace

TEST_F(Edition, ProgramTakesTheEditionsIdentity)
{
    Start();
    EXPECT_EQ(app->CompanyWord(), "KORVATH");
    EXPECT_EQ(app->GetAppName(), u"コーベル PRO3"_qs);
    EXPECT_EQ(app->ApplicationKeyPath(), "Software\\Korvath\\Corbel PRO 3");
    EXPECT_EQ(app->ProductName(), "Corbel PRO 3");
    EXPECT_EQ(app->NativeClipboardFormat(), "CBPRO3_Native");
    // Only the end of the path is compared, because the folders above it depend on where the test
    // runs.
    EXPECT_TRUE(app->UserDataFolder().endsWith("KORVATH/Corbel PRO 3")) << app->UserDataFolder().toStdString();
    // The edition's layer table replaces LayerDef.dat.
    const CLayerData* partition = app->GetLayers().FindLayer(12);
    ASSERT_NE(partition, nullptr);
    EXPECT_EQ(partition->m_strName, u"間仕切り"_qs);
    EXPECT_EQ(app->GetLayers().FindLayer(9), nullptr);
    EXPECT_EQ(app->GetLayers().FindLayer(2)->m_nPaletteKind, 4);
    // The icon: the big slot only.
    ASSERT_NE(iconWindows.largeIcon, 0u);
    // The handle is a QIcon pointer carried as an integer, so it has to be known as non-zero
    // before it is turned back and read.
    EXPECT_FALSE(reinterpret_cast<const QIcon*>(std::uintptr_t(iconWindows.largeIcon))->isNull());
    EXPECT_EQ(iconWindows.smallIcon, 0u);

    // Thumbnail sizes: every palette kind but 3, 8 and 10.
    auto size = Export<void (*)(std::uint64_t, std::int32_t, std::int32_t*, std::int32_t*, std::int32_t*,
                                std::int32_t*)>("OnGetPartsThumbNailSize");
    ASSERT_NE(size, nullptr);
    // Kinds 0 and 5 must come back as 97x60 with the title flag set to 1. Kinds 3, 8 and 10 must
    // keep the 64x40 and 0 they were given. The caption value 7 stays as it is in both cases.
    for (int kind : {0, 3, 5, 8, 10}) {
        // Set afresh for each kind, so that values left untouched can be told from values written
        // in an earlier round.
        std::int32_t w = 64, h = 40, caption = 7, title = 0;
        size(0, kind, &w, &h, &caption, &title);
        const bool own = kind == 3 || kind == 8 || kind == 10;
        EXPECT_EQ(std::tuple(w, h, caption, title), own ? std::tuple(64, 40, 7, 0) : std::tuple(97, 60, 7, 1)) << kind;
    }
}

// The values are written before Start, because the edition applies its defaults while the program
// starts. Afterwards each one shows whether it was kept, replaced or newly written.
TEST_F(Edition, DefaultSettingsKeepTheUsersChoices)
{
    EditionKey("Table")->setDword(u"FontHeight", 40);
    EditionKey("Table")->setDword(u"LineSpace", 0);
    EditionKey("Others")->setString(u"TotalTableFont", u"");
    EditionKey("TableWin")->setDword(u"cx", 0);
    EditionKey("TableWin")->setDword(u"cy", 700);
    EditionKey("Parameter")->setDword(u"DispPartsStringNoTurn", 0);
    EditionKey("Parameter")->setDword(u"EnableUserProperty", 0);
    Start();
    struct Case
    {
        const char* section;
        const char16_t* name;
        quint32 value;
    };
    const Case dwords[] = {
        {"TrackSettings", u"Multiple", 1},  {"Others", u"PartsRealTimeTable", 1},
        {"Parameter", u"EnableUserProperty", 1},     // always written
        {"Table", u"FontHeight", 40},                // the user's own
        {"Table", u"LineSpace", 0},                  // only 5 is rewritten
        {"TableWin", u"cx", 850},                    // 0 is replaced
        {"TableWin", u"cy", 700},
        {"Parameter", u"DefaultDispPartsStringNoTurn", 1},
        {"Parameter", u"DispPartsStringNoTurn", 0},  // written only when absent
        {"Others", u"EnableOutputPrimitiveDataEx", 0},
    };
    // readDword gives an optional, so a value that is missing altogether fails the comparison just
    // as a wrong one does.
    for (const Case& c : dwords)
        EXPECT_EQ(EditionKey(c.section)->readDword(c.name), c.value) << c.section << " " << QString::fromUtf16(c.name).toStdString();
    EXPECT_EQ(EditionKey("Others")->readString(u"TotalTableFont"), "MS Gothic");
    EXPECT_EQ(EditionKey("TrackSettings")->readString(u"DialogTitle"), u"動線のプロパティ"_qs);
    EXPECT_EQ(EditionKey("TrackSettings")->readString(u"TrackRepresentation"), u"動線"_qs);
    EXPECT_EQ(EditionKey("TrackSettings")->readString(u"TrackName"), u"動線名"_qs);
    EXPECT_EQ(QString::fromUtf16(GetKVTSAPI()->GetTableTitle()), u"備品番号"_qs);
}

// The counterpart of the test above: nothing is planted, so what is read back is what the edition
// writes by itself. Font height, for example, becomes 30 here, where the planted 40 stayed 40
// there.
TEST_F(Edition, FirstStartWritesTheUntouchedDefaults)
{
    Start();
    EXPECT_EQ(EditionKey("Table")->readDword(u"FontHeight"), 30u);
    EXPECT_EQ(EditionKey("Table")->readDword(u"LineSpace"), 5u);
    EXPECT_EQ(EditionKey("TableWin")->readDword(u"cy"), 600u);
    EXPECT_EQ(EditionKey("Parameter")->readDword(u"DispPartsStringNoTurn"), 1u);
    // An absent font is read as its default, which is not empty: nothing is written.
    EXPECT_EQ(EditionKey("Others")->readString(u"TotalTableFont"), std::nullopt);
}

// Works on a small frame built here, whose menus hold the cases to clean: separators at the start,
// at the end and doubled, and a menu with nothing to choose. The same frame then serves to send
// the manual command.
TEST_F(Edition, MainFrameMenuCleanedAndManualsOpened)
{
    Start();
    QMainWindow frame;
    QMenuBar* bar = frame.menuBar();
    QMenu* file = bar->addMenu("File");
    file->addSeparator();
    platform::ui::setCommandOf(file->addAction("New"), 57600);
    file->addSeparator();
    file->addSeparator();
    platform::ui::setCommandOf(file->addAction("Open"), 57601);
    file->addSeparator();
    QMenu* empty = bar->addMenu("Empty");
    empty->addSeparator();
    empty->addMenu("Nothing");
    QMenu* help = bar->addMenu("Help");
    platform::ui::setCommandOf(help->addAction("Manual"), 32810);

    auto onAppInit = Export<std::int32_t (*)(std::uint64_t)>("OnAppInit");
    ASSERT_NE(onAppInit, nullptr);
    // Asking for winId() gives the frame a native window if it has none yet; the plug-in receives
    // the frame only as this number.
    EXPECT_EQ(onAppInit(std::uint64_t(frame.winId())), 1);
    QStringList shape;
    for (QAction* top : bar->actions())
        for (QAction* item : top->menu()->actions())
            shape << top->text() + ":" + (item->isSeparator() ? QString("-") : item->text());
    // File loses its first and last separators and keeps one of the two in the middle. Nothing of
    // Empty is left, as a separator and a submenu without items offer no command.
    EXPECT_EQ(shape, (QStringList{"File:New", "File:-", "File:Open", "Help:Manual"}));

    QDir(Program()).mkpath("Manual");
    QFile manual(Program("Manual/cbp3uman.pdf"));
    ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
    manual.close();
    QStringList opened;
    // Stands in for the desktop's opener: it notes the file and reports success, so no viewer
    // starts during the test.
    ShellLauncher::SetUrlOpener([&](const QUrl& url) {
        opened << url.toLocalFile();
        return true;
    });
    CCmdTarget target;
    bool ran = false;
    // Both commands set the same flag. It must still be false after 32810, which the plug-in
    // takes, and turn true after 57600, which shows that the route does reach this target.
    target.MapCommand(32810, [&] { ran = true; });
    target.MapCommand(57600, [&] { ran = true; });
    platform::ui::CommandRoute route([&] { return std::vector<CCmdTarget*>{&target}; });
    route.setEventWindow(&frame);
    EXPECT_TRUE(route.execute(32810));
    EXPECT_FALSE(ran) << "the plug-in takes the manual command";
    ASSERT_EQ(opened.size(), 1);
    // Compared as files rather than as strings, so another spelling of the same path, for instance
    // through a symbolic link, still counts as equal.
    EXPECT_TRUE(QFileInfo(opened[0]) == QFileInfo(Program("Manual/cbp3uman.pdf"))) << opened[0].toStdString();
    route.execute(57600);
    EXPECT_TRUE(ran) << "other commands reach the host";
}

// Follows one command, 33347, through three stages with a counter: its key is swallowed while the
// 3D window is attached (0), the command sent directly still runs (1), and the key works again
// after the window is let go (2).
TEST_F(Edition, ThreeDWindowLosesItsWalkThroughKeysAndGetsAContextMenu)
{
    Start();
    QMainWindow frame;
    QMenu* walk = frame.menuBar()->addMenu("Walk");
    platform::ui::setCommandOf(walk->addAction("Start"), 33347);
    platform::ui::setCommandOf(walk->addAction("End"), 33350);
    walk->addSeparator();
    platform::ui::setCommandOf(walk->addAction("Speed"), 33400);
    auto* view = new QWidget;
    frame.setCentralWidget(view);
    frame.show();
    frame.activateWindow();
    // Shortcuts fire only in the active window. Without this wait the key press below could do
    // nothing for that reason alone, and the check for 0 would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame, kWindowWaitMs));

    auto show3D = Export<void (*)(std::uint64_t, std::int32_t)>("OnShow3DView");
    ASSERT_NE(show3D, nullptr);
    // The view's handle travels as a 32-bit number, which is enough for an X window ID; the
    // frame's is passed in 64 bits.
    show3D(std::uint64_t(frame.winId()), std::int32_t(view->winId()));
    // Start and End are gone, and so is the separator that would now stand first, which leaves
    // Speed alone.
    ASSERT_EQ(walk->actions().size(), 1);
    EXPECT_EQ(platform::ui::commandOf(walk->actions()[0]), 33400u);

    CCmdTarget target;
    int walks = 0;
    target.MapCommand(33347, [&] { ++walks; });
    platform::ui::CommandRoute route([&] { return std::vector<CCmdTarget*>{&target}; });
    route.setEventWindow(&frame);
    platform::resource::AcceleratorTable keys;
    // Alt+S is bound to the host's command independently of the menu, so removing the menu item
    // would not be enough to silence the key.
    keys.entries = {{Qt::Key_S, Qt::AltModifier, 33347}};
    platform::ui::installAccelerators(keys, &frame, route);
    QTest::keyClick(&frame, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(walks, 0) << "Alt+S does nothing in the 3D window";
    route.execute(33347);
    EXPECT_EQ(walks, 1) << "the command itself still reaches the host";

    // The context menu: without a 3D window the object commands are grey, the palette unchecked.
    QStringList seen;
    // Queued before the menu is asked for, because sendEvent below does not return while the menu
    // is open. The timer fires inside the menu's own event loop, notes its items and closes it,
    // which lets the test go on.
    QTimer::singleShot(100, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            // Each item is noted as command, enabled, checked: "32775 0 0" is a grey, unchecked
            // item and "32776 1 0" one that can be chosen. If no menu opens, the list stays empty
            // and the comparison fails.
            for (QAction* action : menu->actions())
                if (!action->isSeparator())
                    seen << QString("%1 %2 %3").arg(platform::ui::commandOf(action)).arg(action->isEnabled()).arg(action->isChecked());
            menu->close();
        }
    });
    QContextMenuEvent context(QContextMenuEvent::Mouse, QPoint(5, 5), view->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(view, &context);
    EXPECT_EQ(seen, (QStringList{"32775 0 0", "32776 1 0", "32778 1 0", "32777 1 0"}));

    // A null view handle lets go of both windows. The keys reach the frame's shortcuts only while
    // it is the active window again, which the closed menu hands back through the X server.
    show3D(std::uint64_t(frame.winId()), 0);
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame, kWindowWaitMs));
    QTest::keyClick(&frame, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(walks, 2);
}

// 備品番号表 on the main frame raises the plug-in's event: after its layer question the table
// window shows the plug-in's table, whose apply command writes the numbers onto the parts in one
// undo step. Without a plug-in that takes the event the command is grey.
TEST_F(Edition, TheFixtureNumberCommandShowsThePlugInsTableWhichAppliesItsNumbers)
{
    CCorbelApp::Options options = Options();
    options.unattended = true;
    // This test needs the real main frame, so it starts the whole program itself and leaves the
    // fixture's app empty.
    auto program = std::make_unique<TessaroProgram>(options);
    ASSERT_TRUE(program->Start());
    CMainFrame& frame = *program->Windows().Frame();
    EXPECT_TRUE(frame.GetRoute().isEnabled(40123));
    CCorbelDoc& document = *program->App().GetDocumentObject();
    IKVTSApi* api = GetKVTSAPI();
    // Opened before the desk is added, so that the desk does not belong to the step that applying
    // the numbers makes. The undo further down can then take back the number and leave the desk in
    // place.
    api->BeginUndoStep();
    AddDesk(document, 600, 5, 71, {}, true);
    // The fixtures' layer ticked in the layer question's store.
    char16_t layer[64] = {};
    api->GetLayerName(layer, 64, 5);
    api->WriteProfileInt(u"TotalSetting", layer, 1);

    QTimer answerer;
    // The layer question is modal and holds up SendCommand until it is answered. The timer looks
    // every 20 ms for an active dialog and closes it with OK; it is stopped right after the
    // command so that it answers nothing later.
    QObject::connect(&answerer, &QTimer::timeout, [] {
        if (auto* dialog = dynamic_cast<CDialog*>(QApplication::activeModalWidget()))
            dialog->EndDialog(platform::ui::IDOK);
    });
    answerer.start(20);
    frame.SendCommand(40123);
    answerer.stop();
    QWidget* table = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowTitle() == u"備品番号表"_qs)
            table = widget;
    ASSERT_NE(table, nullptr) << "the plug-in's table window did not open";
    QAction* apply = nullptr;
    // Other actions in the window may carry the same command, so only one whose parent is a
    // toolbar counts as the button.
    for (QAction* action : table->findChildren<QAction*>())
        if (platform::ui::commandOf(action) == kApplyNumbersCommand && qobject_cast<QToolBar*>(action->parent()))
            apply = action;
    ASSERT_NE(apply, nullptr) << "the table window's bar has no apply button";
    EXPECT_TRUE(apply->isEnabled()) << "the plug-in's button is greyed";
    skPrimitiveList& list = *document.GetPrimitiveList();
    const int step = api->GetCurrentStep();
    apply->trigger();
    // The part is looked up by its ID after applying and again after undo, as the pointer AddDesk
    // returned need not be the live object any more.
    ASSERT_NE(LivePart(list, 71), nullptr);
    EXPECT_EQ(LivePart(list, 71)->m_tableNumber, "1");
    EXPECT_EQ(api->GetCurrentStep(), step + 1) << "one undo step";
    frame.SendCommand(57643);
    ASSERT_NE(LivePart(list, 71), nullptr);
    EXPECT_EQ(LivePart(list, 71)->m_tableNumber, "") << "undo takes the numbers back";
    // Closing the window hands the plug-in its table back to free.
    table->close();
    // No event loop runs here to carry out a deferred deletion, so it is forced now, while the
    // program and the plug-in that owns the table still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    program.reset();

    // This removes only the link in the Customizer folder, not the plug-in it points to. The first
    // program is already gone, so the second start finds no plug-in and nothing takes the event.
    QFile::remove(Program("Customizer/Fennel.so"));
    program = std::make_unique<TessaroProgram>(options);
    ASSERT_TRUE(program->Start());
    EXPECT_FALSE(program->Windows().Frame()->GetRoute().isEnabled(40123));
}

TEST_F(Edition, WithoutAHostApiThePlugInRefusesToStartAndIsListedAsSkipped)
{
    // The API exists only while a program runs. This test never calls Start, and it relies on
    // earlier tests having destroyed their programs.
    ASSERT_EQ(GetKVTSAPI(), nullptr);
    CustomizerHost host;
    const CustomizerLoadResult result = LoadCustomizers(host, Program(), {});
    EXPECT_TRUE(result.loaded.isEmpty());
    ASSERT_EQ(result.skipped.size(), 1);
    EXPECT_TRUE(result.skipped[0].contains("Fennel.so")) << result.skipped[0].toStdString();
    // A refused plug-in must leave no callback behind in the host, or later events would be sent
    // to it.
    EXPECT_FALSE(host.HasCallback(2)) << "nothing of the plug-in is bound";
}
