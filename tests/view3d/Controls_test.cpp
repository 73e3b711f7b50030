// The walk-through controller, the scene file save through a temporary file, the bars, full
// screen, drops and cursors and the context menu's rules, on the recording engine.
#include "View3DFixture.h"

#include "core/FakeColorTableHost.h"

#include "view3d/View3DHost.h"
#include "uikit/bars/CBarButton.h"
#include "core/plugin/CustomEvents.h"
#include "platform/engine3d/RecordingEngine.h"
#include "platform/registry/ApplicationKey.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandAction.h"
#include "platform/ui/MenuBuilder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Dialog.h"
#include "view3d/CDlgWalkThroughBar.h"
#include "view3d/CustomizerLights.h"
#include "view3d/CWalkThrough.h"
#include "view3d/EngineText.h"
#include "view3d/skToolBar3D.h"
#include "view3d/skViewFrame.h"
#include "support/Waits.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>

namespace {

using namespace platform::engine3d;
using view3dtest::View3DTest;

// Points XDG_CONFIG_HOME at a temporary folder while a case runs. GoogleTest makes a new fixture
// object for each case, so a setting written by one is not read by the next.
class ControlsTest : public View3DTest
{
protected:
    // The settings the cases write go to a registry of their own.
    void SetUp() override
    {
        // The environment belongs to the whole process, so TearDown has to put the old value back
        // for the tests that follow. A variable that was not set reads as empty and comes back as
        // empty, which the XDG rules treat as not set.
        m_savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_savedConfig); }
    // ASSERT_TRUE needs a function returning void and leaves only this helper when it fails: the
    // calling case is marked as failed but runs on.
    static void SetDword(const char16_t* section, const char16_t* name, quint32 value)
    {
        const auto key = platform::registry::createUserSection(QStringView(section));
        ASSERT_TRUE(key && key->setDword(QStringView(name), value));
    }

    skPart* part = nullptr;
    // Opens the fixture's view on a recording engine. The cases that need parts add them first, so
    // that they are in the plan when the scene is built.
    RecordingEngine& Build() { return Open(std::make_unique<RecordingEngine>()); }
    // Reads the camera before writing it, so that its fields other than eye and direction keep the
    // values the engine had.
    void Look(RecordingEngine& engine, Vec3f eye, Vec3f direction)
    {
        CameraView camera;
        engine.EngineGetCamera(camera);
        camera.eye = eye, camera.direction = direction;
        engine.EngineSetCamera(camera);
    }

private:
    QTemporaryDir m_config;
    QByteArray m_savedConfig;
};

// The landing height is the floor plus an eye height of 1500: 700 + 1500 = 2200 over the desk, and
// 0 + 1500 where nothing lies below. LandingEnd gives the goal as soon as Begin returns, so the
// case does not wait for the movement. The same controller is begun a second time after End.
TEST_F(ControlsTest, WalkThroughLandsAtEyeHeightAboveTheFloorBelow)
{
    Add(Desk(-5000, -5000)); // a desk 700 high: the floor under the eye is its top
    RecordingEngine& engine = Build();
    Look(engine, {-4400, -4700, 3700}, {0, 1, 0});
    CWalkThrough walk;
    walk.Begin(view.get());
    EXPECT_TRUE(walk.IsActive());
    EXPECT_NEAR(walk.LandingEnd().eye.z, 700 + 1500, 1.0);
    walk.End();

    // Over empty space the eye lands at the eye height.
    Look(engine, {20000, 20000, 5000}, {0, 1, 0});
    walk.Begin(view.get());
    EXPECT_NEAR(walk.LandingEnd().eye.z, 1500, 1e-3);
    walk.End();
}

// Looks at the wall from both sides in turn, picks the middle of the view and colours the face
// that was hit. The pick yields two handles: the group leads back to the wall in the part list,
// the face tells SetFaceColor which side is meant.
TEST_F(ControlsTest, APickNamesTheWallFaceTheColourGoesTo)
{
    // A wall along x: its left face looks to +y, its right face to -y.
    skWall* wall = Add(Wall({skPoint(0, 0), skPoint(4000, 0)}));
    RecordingEngine& engine = Build();
    const QPoint centre(view->width() / 2, view->height() / 2);
    struct Side
    {
        Vec3f eye, direction;
        // A pointer to the member that must change, so one loop body can check the left and the
        // right colour.
        std::int32_t skWall::*colour;
    };
    // Goes up after each side, 7 and then 8, so the second check cannot pass on a colour left by
    // the first.
    int sample = 7;
    for (const Side& side : {Side{{2000, 3000, 1200}, {0, -1, 0}, &skWall::m_colorLeft},
                             Side{{2000, -3000, 1200}, {0, 1, 0}, &skWall::m_colorRight}}) {
        Look(engine, side.eye, side.direction);
        Handle group = kNoGroup, face = kNoGroup;
        ASSERT_TRUE(view->GetPartsIDFromPoint(group, face, centre.x(), centre.y()));
        EXPECT_EQ(list.FindBy3DObjectID(group), wall);
        wall->SetFaceColor(skFacePick{sample, face});
        EXPECT_EQ(wall->*side.colour, sample) << "the face the eye at y " << side.eye.y << " sees";
        EXPECT_EQ(wall->GetFaceColor(face), sample);
        ++sample;
    }
}

TEST_F(ControlsTest, WalkThroughFromTheMenuWalksAtTheEyeHeightOfTheSettings)
{
    // Must be written before the walk starts. 1200 differs from the 1500 at which the landing case
    // above ends, so a walk that ignored the setting would stop at another height and fail.
    SetDword(u"Parameter", u"WalkthroughTall", 1200);
    skViewFrame frame(nullptr, std::make_unique<RecordingEngine>(), skViewChild::Surface::Offscreen);
    const QRect rect(0, 0, 800, 600);
    frame.Create3DWindow(&rect, nullptr, false);
    IEngine3D& engine = frame.View()->Engine();
    CameraView camera;
    engine.EngineGetCamera(camera);
    camera.eye = {20000, 20000, 5000}, camera.direction = {0, 1, 0};
    engine.EngineSetCamera(camera);
    ASSERT_TRUE(frame.ExecuteCommand(33347)); // 開始
    ASSERT_TRUE(frame.IsWalkThroughActive());
    // The command only starts the landing, which then runs on the event loop. qWaitFor keeps that
    // loop going and reads the camera again at each poll, for at most 20 seconds.
    const bool landed = QTest::qWaitFor([&] {
        engine.EngineGetCamera(camera);
        return std::abs(camera.eye.z - 1200) < 1;
    }, 20000);
    EXPECT_TRUE(landed) << "the eye stopped at " << camera.eye.z;
}

// The motion quality is 1 at rest and drops to 0 once a drag moves. Two ways back are checked:
// releasing the button, and ending the walk.
TEST_F(ControlsTest, WalkingDrawsQuicklyOnlyWhileItMoves)
{
    RecordingEngine& engine = Build();
    CWalkThrough walk;
    walk.Begin(view.get());
    ASSERT_EQ(engine.EngineGetOption(kOptionMotionQuality), 1);
    walk.OnButtonDown({100, 100});
    walk.OnMouseMove({100, 50});
    EXPECT_EQ(engine.EngineGetOption(kOptionMotionQuality), 0);
    walk.OnButtonUp();
    EXPECT_EQ(engine.EngineGetOption(kOptionMotionQuality), 1) << "the quality comes back when the walk ends";
    walk.OnButtonDown({100, 100});
    walk.OnMouseMove({100, 50});
    // End comes while the button is still down, with no OnButtonUp before it, so it has to restore
    // the quality itself.
    walk.End();
    EXPECT_EQ(engine.EngineGetOption(kOptionMotionQuality), 1);
}

// A plug-in host that records the events it is given.
struct EventLog : ICustomEventSink
{
    // Keeps the number and Param1 of each event, the pair by which the save case tells its two
    // events apart.
    void RaiseEvent(tagCUSTOMEVENT& record, int number) override { events.push_back({number, record.Param1}); }
    std::vector<std::pair<int, int>> events;
};

// A save raises event 59 twice, with Param1 0 and then 1. The target exists beforehand, so the
// case also shows that its old contents are replaced.
TEST_F(ControlsTest, SceneFileOutsideTheCodePageGoesThroughATemporaryFileBesideIt)
{
    Add(Desk(0, 0));
    RecordingEngine& engine = Build();
    QTemporaryDir folder;
    EventLog log;
    // The Japanese code page has the katakana but not the emoji, so this name cannot be written in
    // it.
    const QString target = folder.filePath(QStringLiteral("レイアウト😀.m3d"));
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();
    EXPECT_EQ(SaveEngineFile(engine, QStringLiteral("scene"), target, 0, &log), kOk);
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_NE(saved.readAll(), QByteArray("old contents"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("レイアウト😀.m3d")})
        << "no temporary file is left";
    EXPECT_EQ(log.events, (std::vector<std::pair<int, int>>{{59, 0}, {59, 1}}));

    // A save that cannot be made still raises both events and leaves no file.
    log.events.clear();
    // The folder in this path does not exist, so nothing can be written there. The last call, with
    // an empty path, must fail as well.
    EXPECT_NE(SaveEngineFile(engine, QStringLiteral("scene"), folder.filePath(QStringLiteral("無い/😀.m3d")), 0, &log),
              kOk);
    EXPECT_EQ(log.events.size(), 2u);
    EXPECT_NE(SaveEngineFile(engine, QStringLiteral("scene"), QString(), 0, &log), kOk);
}

// A plug-in that asks for five lights and brightens the main one.
struct LightPlugIn : ICustomEventSink
{
    // Event 12 asks how many lights there are. The other events offer one light each, with its
    // index in Param1 and its brightness in Real1. Setting Result to 1 marks the record as
    // answered; only light 0 gets that, the rest go back as they came.
    void RaiseEvent(tagCUSTOMEVENT& record, int number) override
    {
        if (number == 12) {
            record.Param1 = 5;
            return;
        }
        // Noted before the index is looked at, so lights left unanswered are counted too and the
        // list reaches five entries.
        offered.push_back(record.Real1);
        if (record.Param1 == 0) {
            record.Real1 = 204;
            record.Real3 = 15;
            CustomEvent::SetText(record.Text1, QStringLiteral("太陽"));
            record.Result = 1;
        }
    }
    std::vector<double> offered;
};

TEST_F(ControlsTest, PlugInLightsTravelThroughTheEventRecordOnOneScale)
{
    LightPlugIn plugIn;
    CustomizerLights lights(plugIn);
    // Installs the customizer for CreateDefaultLights to consult. It is taken out again before the
    // first ASSERT, which could leave the function early and keep a pointer to a local object
    // installed.
    LightCustomizer::Set(&lights);
    sk3DLightArray array;
    array.CreateDefaultLights();
    LightCustomizer::Set(nullptr);
    ASSERT_EQ(array.GetSize(), 5);
    ASSERT_EQ(plugIn.offered.size(), 5u);
    EXPECT_DOUBLE_EQ(plugIn.offered[0], 100.0) << "the main light offered as grey 100 of 255";
    // The event record counts brightness from 0 to 255 and the light array from 0 to 1, so the
    // answer of 204 arrives as 204 / 255 = 0.8. The azimuth of 15 is passed on without scaling.
    EXPECT_DOUBLE_EQ(array.GetAt(0).Color[0], 204.0 / 255.0);
    EXPECT_EQ(array.GetAt(0).Azimuth, 15.0);
    EXPECT_EQ(array.GetAt(0).Name, QStringLiteral("太陽"));
    EXPECT_DOUBLE_EQ(array.GetAt(1).Color[0], 32.0 / 255.0) << "unanswered: the built-in light";
}

// Without several tracks the bar holds four buttons at 0 to 3 and the slider at 4. The layout is
// checked at three widths, since the items have to share whatever room there is.
TEST_F(ControlsTest, WalkBarLaysOutAllItsItemsWithOrWithoutTheTrackList)
{
    skViewFrame frame(nullptr, std::make_unique<RecordingEngine>(), skViewChild::Surface::Offscreen);
    const QRect rect(0, 0, 1000, 600);
    frame.Create3DWindow(&rect, nullptr, false);
    CDlgWalkThroughBar* bar = frame.WalkBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetItemCount(), 5) << "without several tracks: four buttons and the slider";
    EXPECT_EQ(bar->SliderIndex(), 4);
    // The 3D window's first width, and a narrow one, each with a small background tile.
    bar->SetBackgroundPicture(QImage(8, 28, QImage::Format_RGB32));
    for (const int width : {1000, 950, 700}) {
        SCOPED_TRACE(width);
        bar->resize(width, 50);
        const std::vector<QRect> rects = bar->ItemRects();
        ASSERT_EQ(rects.size(), 5u);
        for (std::size_t i = 0; i < rects.size(); ++i) {
            EXPECT_FALSE(rects[i].isEmpty()) << i;
            // QRect::right() is left + width - 1, so items that touch still pass: one from 0 to 47
            // may be followed by one starting at 48.
            if (i > 0)
                EXPECT_GT(rects[i].left(), rects[i - 1].right()) << "left to right, not overlapping: " << i;
            EXPECT_GE(rects[i].left(), 0);
            EXPECT_LE(rects[i].right(), width);
        }
        EXPECT_EQ(rects[2].width(), 48) << "the large play button";
    }
    bar->SetPlayPosition(40);
    EXPECT_EQ(bar->GetPlayPosition(), 40);
}

// Greying and running are separate matters: the three commands are disabled, yet ExecuteCommand
// reports them as handled when nothing is picked. 33312 needs no pick and stays enabled.
TEST_F(ControlsTest, ContextMenuGreysTheStateCommandsWithoutAPick)
{
    skViewFrame frame(nullptr, std::make_unique<RecordingEngine>(), skViewChild::Surface::Offscreen);
    const QRect rect(0, 0, 800, 600);
    frame.Create3DWindow(&rect, nullptr, false);
    for (const unsigned id : {33311u, 33314u, 33310u}) {
        EXPECT_FALSE(frame.Route().isEnabled(id)) << id;
        EXPECT_TRUE(frame.ExecuteCommand(id)) << "handled, and doing nothing";
    }
    EXPECT_TRUE(frame.Route().isEnabled(33312));
}

// The program folder of the build (with the shipped tool bar pictures), an edition type and
// the plug-ins' events.
class ProgramFolderApp : public IView3DHost
{
public:
    // The defaults stand for edition 0 without plug-ins. The customizer is kept as a plain pointer
    // and not owned, so the caller must keep it alive as long as the host uses it.
    explicit ProgramFolderApp(int edition = 0, ICustomEventSink* customizer = nullptr)
        : m_edition(edition), m_customizer(customizer)
    {
    }
    // Returns the host's own object, so a case can set a value before the frame is made and read
    // back afterwards what a command changed.
    View3DSettings& GetSettings() override { return m_settings; }
    QString GetProgramFolder() const override { return QStringLiteral(TESSARO_BIN_DIR); }
    int GetEditionType() const override { return m_edition; }
    ICustomEventSink* GetCustomizer() const override { return m_customizer; }

private:
    int m_edition;
    ICustomEventSink* m_customizer;
    View3DSettings m_settings;
};

// A plug-in that connects the rendering service (event 83).
class RenderingConnector : public ICustomEventSink
{
public:
    // Any other event is left with its Result untouched, which means no answer.
    void RaiseEvent(tagCUSTOMEVENT& record, int eventNumber) override
    {
        if (eventNumber == 83)
            record.Result = 1;
    }
};

// The state of a menu item as the menu shows it when it opens.
struct Shown
{
    // A command missing from the menu bar yields the default value, with all three flags false.
    // The defaulted comparison lets a case check the three in one go.
    bool present = false, enabled = false, checked = false;
    bool operator==(const Shown&) const = default;
};

// Brings the menus up to date as opening them would, then reads the item. Without that step it
// would show the state of the last update. An item that is not found returns at once.
Shown OnOpening(skViewFrame& frame, unsigned id)
{
    QAction* item = platform::ui::findCommand(frame.menuBar(), id);
    if (!item)
        return {};
    for (QAction* top : frame.menuBar()->actions()) {
        if (QMenu* menu = top->menu()) {
            for (QAction* entry : menu->actions()) {
                // An entry with a menu of its own has that submenu updated; a plain entry has the
                // menu it stands in updated. The walk goes one submenu deep.
                if (QMenu* sub = entry->menu())
                    platform::ui::updateMenu(sub, frame.Route());
                else
                    platform::ui::updateMenu(menu, frame.Route());
            }
        }
    }
    return {true, item->isEnabled(), item->isChecked()};
}

// Menu states are read only through OnOpening, so the case covers both the command and the update
// that shows its result. The switches flip the document's own flags; the play items follow the
// view's navigation mode.
TEST_F(ControlsTest, MenusShowTheStateOfTheDisplaySwitchesAndThePlays)
{
    skViewFrame frame(nullptr, std::make_unique<RecordingEngine>(), skViewChild::Surface::Offscreen);
    const QRect rect(0, 0, 800, 600);
    frame.Create3DWindow(&rect, nullptr, false);
    if (!frame.menuBar() || frame.menuBar()->actions().isEmpty())
        GTEST_SKIP() << "the tree has no resource library";
    EXPECT_FALSE(OnOpening(frame, 33300).present) << "ホワイトモデル表示 is taken out";
    EXPECT_FALSE(OnOpening(frame, 33434).present) << "no rendering service without a connector";

    // Each switch shows its state before and after the command flips it.
    const struct
    {
        unsigned id;
        // Points into the document, so the flag is read afresh after each command.
        bool* state;
    } switches[] = {{33129, &document.ceiling}, {33204, &document.shadows}, {33288, &document.outlines},
                    {33307, &document.lineDrawing}};
    for (const auto& s : switches) {
        SCOPED_TRACE(s.id);
        // A copy, because the flag behind the pointer flips when the command runs.
        const bool before = *s.state;
        EXPECT_EQ(OnOpening(frame, s.id), (Shown{true, true, before}));
        ASSERT_TRUE(frame.ExecuteCommand(s.id));
        EXPECT_EQ(OnOpening(frame, s.id), (Shown{true, true, !before}));
        // The second run puts the flag back, so each switch is tested with the others as they were
        // at the start.
        ASSERT_TRUE(frame.ExecuteCommand(s.id));
    }

    // The play commands check the one of the mode the view is in.
    document.tracks.IDs.push_back(1);
    // Modes 19 to 22 belong to items 33259 to 33262 in order. In mode 20, 33260 must be ticked and
    // the other three not, so a tick left from the previous mode is caught as well.
    for (const auto& [mode, checked] : {std::pair{19, 33259u}, {20, 33260u}, {21, 33261u}, {22, 33262u}}) {
        frame.SetNavigationMode(mode);
        for (const unsigned id : {33259u, 33260u, 33261u, 33262u})
            EXPECT_EQ(OnOpening(frame, id).checked, id == checked) << "mode " << mode << ", item " << id;
    }
    frame.SetNavigationMode(skViewChild::NavRotate);
    EXPECT_TRUE(OnOpening(frame, 32873).checked) << "回転";
    EXPECT_FALSE(OnOpening(frame, 33259).checked);

    // A plug-in's connector keeps the rendering service with its separator.
    RenderingConnector connector;
    // The connector goes in with a new host and a new frame, since the first frame was built
    // without one and has already dropped the item.
    ProgramFolderApp app(0, &connector);
    skViewFrame connected(&app, std::make_unique<RecordingEngine>(), skViewChild::Surface::Offscreen);
    connected.Create3DWindow(&rect, nullptr, false);
    EXPECT_TRUE(OnOpening(connected, 33434).present);
}

// The host is asked for the wait in both rounds and told through a flag whether the window is
// visible. The wait must end after the scene is built, which the number of objects in the engine
// at that moment shows.
TEST_F(ControlsTest, TheStartUpWaitIsAskedOnlyForAVisibleWindowAndEndsOnceTheSceneIsBuilt)
{
    struct WaitingApp : ProgramFolderApp
    {
        void ShowStartUpWait(QWidget*, bool visible) override { calls << (visible ? "shown" : "hidden"); }
        void EndStartUpWait() override { calls << QStringLiteral("ended at %1 objects").arg(built()); }
        std::function<int()> built;
        QStringList calls;
    };
    Add(Wall({{0, 0}, {4000, 0}}));
    const QRect rect(0, 0, 800, 600);
    for (const bool visible : {false, true}) {
        WaitingApp app;
        skViewFrame frame(&app, std::make_unique<RecordingEngine>(), skViewChild::Surface::Offscreen);
        // Can be set only now, because it needs the frame, and must be set before Create3DWindow,
        // which calls EndStartUpWait. Calling an empty std::function would throw.
        app.built = [&frame] { return frame.View()->Engine().EngineGetChildCount(kTop); };
        frame.Create3DWindow(&rect, nullptr, visible);
        // Exactly two calls, the request and then the end. The count is asserted first because the
        // lines below index the list.
        ASSERT_EQ(app.calls.size(), 2);
        EXPECT_EQ(app.calls[0], visible ? "shown" : "hidden");
        EXPECT_NE(app.calls[1], QStringLiteral("ended at 0 objects"));
    }
}

TEST_F(ControlsTest, PresetViewsOfAnEmptyPlanLookAtThePapersDrawingArea)
{
    // No part is added, so the view has no parts to aim at. The target must then be this point, in
    // x and y.
    document.paperCentre = skPoint(14850, 10500);
    skViewFrame frame(nullptr, std::make_unique<RecordingEngine>(), skViewChild::Surface::Offscreen);
    const QRect rect(0, 0, 800, 600);
    frame.Create3DWindow(&rect, nullptr, false);
    ASSERT_TRUE(frame.ExecuteCommand(32876)); // 真上
    OrbitView orbit;
    frame.View()->Engine().EngineGetOrbit(orbit);
    EXPECT_NEAR(orbit.target.x, 14850, 1e-3);
    EXPECT_NEAR(orbit.target.y, 10500, 1e-3);
}

TEST_F(ControlsTest, ToolBarShowsItsChecksAndSpinFromTheShippedPicturesForEachEdition)
{
    if (!QFileInfo::exists(QStringLiteral(TESSARO_BIN_DIR "/BITMAP/3DTOOLBAR/3dtool_shadow1.bmp")))
        GTEST_SKIP() << "the tree has no tool bar pictures";
    document.shadows = true;
    // Three view points give the combo box at least three entries, so the spin has a middle entry
    // to leave and an end to stop at.
    for (int i = 0; i < 3; ++i) {
        auto viewPoint = std::make_unique<sk3DViewPoint>();
        viewPoint->Name = QStringLiteral("視点%1").arg(i);
        document.viewPoints.Add(std::move(viewPoint));
    }
    // Edition 2 lacks two of the buttons, which moves the items behind them. The positions are
    // therefore asked of the bar in each round and not written down as numbers.
    for (const int edition : {0, 2}) {
        SCOPED_TRACE(edition);
        ProgramFolderApp app(edition);
        skViewFrame frame(&app, std::make_unique<RecordingEngine>(), skViewChild::Surface::Offscreen);
        const QRect rect(0, 0, 1000, 600);
        frame.Create3DWindow(&rect, nullptr, false);
        skToolBar3D& bar = *frame.ToolBar();

        // Every item has its command entry at its own index (checks carry their number too).
        const std::vector<int>& ids = bar.CommandIds();
        // The list of command ids runs parallel to the items. An entry too many or too few would
        // shift every command behind it, so the sizes are compared before the entries. Separators,
        // the spin and the combo box are left out of the comparison.
        ASSERT_EQ(int(ids.size()), bar.GetItemCount());
        for (int index = 0; index < bar.GetItemCount(); ++index)
            if (!bar.IsSeparator(index) && index != bar.SpinIndex() && index != bar.ViewComboIndex())
                EXPECT_EQ(ids[std::size_t(index)], bar.GetItem(index)->GetCommandId()) << index;
        const auto has = [&](int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
        EXPECT_EQ(has(32789), edition != 2) << "the select button";
        EXPECT_EQ(has(40066), edition != 2) << "the colour palette button";

        // Both checks, each with a picture of its own for checked and unchecked.
        for (const int check : {bar.CeilingCheckIndex(), bar.ShadowCheckIndex()}) {
            ASSERT_GE(check, 0) << "a check was left out";
            ASSERT_TRUE(bar.IsCheck(check));
            const CBarButton& item = *bar.GetItem(check);
            // Flags 0 to 3 are the combinations of two bits. Bit 0 means checked, so pictures 0
            // and 1 have to differ.
            for (int flags = 0; flags < 4; ++flags)
                EXPECT_FALSE(item.GetItemPicture(flags).isNull()) << "check flags " << flags;
            EXPECT_NE(item.GetItemPicture(0), item.GetItemPicture(1));
        }
        EXPECT_EQ(bar.GetCheckFlags(bar.ShadowCheckIndex()) & 1, 1) << "the document shows shadows";

        // The spin steps through the view-point list and stops at its ends.
        ASSERT_GE(bar.SpinIndex(), 0) << "the spin button was left out";
        const int last = bar.GetComboCount(bar.ViewComboIndex()) - 1;
        ASSERT_GE(last, 2);
        // From entry 1 a step of -1 leads to 0, and a second one stays there instead of wrapping
        // round. From the last entry a step of +1 stays as well.
        bar.SelectViewCombo(1);
        bar.OnSpin(bar.SpinIndex(), -1);
        EXPECT_EQ(bar.ViewComboSelection(), 0);
        bar.OnSpin(bar.SpinIndex(), -1);
        EXPECT_EQ(bar.ViewComboSelection(), 0);
        bar.SelectViewCombo(last);
        bar.OnSpin(bar.SpinIndex(), +1);
        EXPECT_EQ(bar.ViewComboSelection(), last);
    }
}

// A plug-in that answers the drag events with a drop effect and keeps what it was handed.
class DropPlugIn : public ICustomEventSink
{
public:
    // Copies of the record's values, so the case can look at them after the event is over: the
    // mime data's address, the key state and the pointer position.
    struct Seen
    {
        int event;
        std::uint64_t data, keys, x, y;
    };
    void RaiseEvent(tagCUSTOMEVENT& record, int eventNumber) override
    {
        seen.push_back({eventNumber, record.Value1, record.Value6, record.Value10, record.Value11});
        // Only event 105, raised while a drag is over the view, gets an effect. The drop itself,
        // event 106, is recorded and not answered.
        if (eventNumber == 105)
            record.Value7 = effect;
    }
    std::uint64_t effect = 0;
    std::vector<Seen> seen;
};

TEST_F(ControlsTest, DragsOverTheViewAreOfferedToThePlugIns)
{
    Build();
    QMimeData data;
    data.setText(QStringLiteral("part"));
    // Straight to the view, as the window's drag handling delivers them once a drag is on.
    const auto deliver = [&](QEvent& event) { static_cast<QObject*>(view.get())->event(&event); };
    const auto drag = [&](QEvent::Type type) {
        QDragMoveEvent event(QPoint(120, 80), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                             Qt::ControlModifier, type);
        deliver(event);
        return std::make_pair(event.isAccepted(), event.dropAction());
    };
    EXPECT_FALSE(drag(QEvent::DragEnter).first) << "without plug-ins nothing is offered";

    DropPlugIn plugIn;
    ProgramFolderApp app(0, &plugIn);
    // Replaces the fixture's view, which was opened without plug-ins, by one whose host hands out
    // the recorder. It gets a size of its own so that the points used below lie inside it.
    view = std::make_unique<skViewChild>(std::make_unique<RecordingEngine>(), nullptr, &app,
                                         skViewChild::Surface::Offscreen);
    view->resize(400, 300);
    EXPECT_TRUE(drag(QEvent::DragEnter).first) << "the moves that follow are asked";
    EXPECT_EQ(drag(QEvent::DragMove), std::make_pair(false, Qt::IgnoreAction)) << "the plug-in answered no effect";
    // Effect 2 is the move effect of Windows drag and drop and has to come back as Qt::MoveAction.
    // With 0, as before, the move is refused.
    plugIn.effect = 2;
    EXPECT_EQ(drag(QEvent::DragMove), std::make_pair(true, Qt::MoveAction));
    QDropEvent drop(QPointF(130, 90), Qt::MoveAction, &data, Qt::LeftButton, Qt::ControlModifier);
    deliver(drop);
    ASSERT_FALSE(plugIn.seen.empty());
    const DropPlugIn::Seen& last = plugIn.seen.back();
    EXPECT_EQ(last.event, 106);
    EXPECT_EQ(last.data, std::uint64_t(reinterpret_cast<std::uintptr_t>(&data)));
    // The keys use the Windows bits: 0x01 for the left button and 0x08 for Ctrl, together 9.
    EXPECT_EQ(last.keys, 0x01u | 0x08u) << "left button and Ctrl";
    EXPECT_EQ(last.x, 130u);
    EXPECT_EQ(last.y, 90u);
    // The enter and the two moves that followed it make three. The first enter went to the view
    // without plug-ins and is not in the list.
    EXPECT_EQ(std::count_if(plugIn.seen.begin(), plugIn.seen.end(), [](const auto& s) { return s.event == 105; }), 3);
}

// The hand needs three things at once: Shift held, a part under the pointer and a motion on that
// part. After the case in which all hold, Shift and the part are taken away one at a time.
TEST_F(ControlsTest, ShiftShowsTheHandOverAPartThatMoves)
{
    part = Add(Desk(0, 0));
    RecordingEngine& engine = Build();
    OrbitView orbit;
    engine.EngineGetOrbit(orbit);
    orbit.elevation = 60, orbit.azimuth = -90, orbit.distance = 6000, orbit.viewAngle = 40;
    // Aims at a point above the desk's corner at half its height of 700, so that the desk is in
    // the middle of the picture.
    orbit.target = {600, 400, 350};
    engine.EngineSetOrbit(orbit);
    // sendEvent delivers the move before it returns, so the cursor read next is already the one
    // chosen for this position.
    const auto move = [&](QPoint at, Qt::KeyboardModifiers modifiers) {
        QMouseEvent event(QEvent::MouseMove, QPointF(at), view->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                          modifiers);
        QApplication::sendEvent(view.get(), &event);
        return view->cursor().shape();
    };
    const QPoint desk(200, 150), floor(2, 298);
    EXPECT_NE(move(desk, Qt::ShiftModifier), Qt::PointingHandCursor) << "the desk has no motion";

    Placement closed, open;
    // The motion lifts the part by 300 between key 0 and key 1. It is set in the engine directly,
    // on the object the build made for the desk.
    open.position = {0, 0, 300};
    const MotionKey keys[] = {{0.0, closed}, {1.0, open}};
    ASSERT_EQ(engine.EngineSetMotion(part->m_3DObject, keys), kOk);
    EXPECT_EQ(move(desk, Qt::ShiftModifier), Qt::PointingHandCursor);
    EXPECT_NE(move(desk, Qt::NoModifier), Qt::PointingHandCursor) << "Shift released";
    EXPECT_NE(move(floor, Qt::ShiftModifier), Qt::PointingHandCursor) << "nothing moves under the pointer";
}

TEST_F(ControlsTest, FullScreenCoversTheMonitorUntilEscape)
{
    ProgramFolderApp app;
    app.GetSettings().showWalkThroughBar = 1;
    skViewFrame frame(&app, std::make_unique<RecordingEngine>(), skViewChild::Surface::Offscreen);
    const QRect rect(50, 60, 800, 600);
    frame.Create3DWindow(&rect, nullptr, true);
    ASSERT_FALSE(frame.WalkBar()->isHidden());
    // Taken while the bars are showing; after Escape the view has to be back at exactly this
    // height.
    const int viewHeight = frame.View()->height();
    const QRect before = frame.geometry();
    // The full-screen settings come first; their OK enters full screen.
    {
        // The answer must be in place before the command runs, because the command does not return
        // until its modal dialog is closed. The block ends the helper's life before the
        // full-screen checks.
        testwait::ModalDialogAnswer settings([](QWidget* dialog) {
            auto* settings = dynamic_cast<CDialog*>(dialog);
            ASSERT_NE(settings, nullptr);
            settings->OnOK();
        });
        ASSERT_TRUE(frame.ExecuteCommand(33180));
        ASSERT_TRUE(settings.Answered());
    }
    // The frame's own flag and Qt's window state are separate, so both are checked on the way in
    // and on the way out.
    ASSERT_TRUE(frame.IsFullScreen());
    EXPECT_TRUE(frame.isFullScreen());
    EXPECT_TRUE(frame.ToolBar()->isHidden());
    EXPECT_TRUE(frame.WalkBar()->isHidden());
    EXPECT_EQ(frame.View()->geometry().top(), 0) << "the view takes the tool bar's place";

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The key goes to the view and not to the frame, and the frame must leave full screen all the
    // same.
    QApplication::sendEvent(frame.View(), &escape);
    EXPECT_FALSE(frame.IsFullScreen());
    EXPECT_FALSE(frame.isFullScreen());
    EXPECT_FALSE(frame.ToolBar()->isHidden());
    EXPECT_EQ(frame.geometry(), before);
    // The walk bar comes back, and its menu item stayed ticked throughout.
    EXPECT_FALSE(frame.WalkBar()->isHidden());
    EXPECT_EQ(app.GetSettings().showWalkThroughBar, 1);
    EXPECT_EQ(frame.View()->height(), viewHeight);
}

// Command 40067 switches the walk bar and writes the new state to the host's settings. The bar is
// 50 high, so the view grows by 50 when it goes and shrinks by 50 when it returns.
TEST_F(ControlsTest, WalkBarToggleGivesItsPlaceToTheView)
{
    ProgramFolderApp app;
    skViewFrame frame(&app, std::make_unique<RecordingEngine>(), skViewChild::Surface::Offscreen);
    const QRect rect(0, 0, 800, 600);
    frame.Create3DWindow(&rect, nullptr, false);
    const int withBar = frame.View()->height();
    ASSERT_TRUE(frame.ExecuteCommand(40067));
    EXPECT_TRUE(frame.WalkBar()->isHidden());
    EXPECT_EQ(app.GetSettings().showWalkThroughBar, 0);
    EXPECT_EQ(frame.View()->height(), withBar + 50);
    frame.ExecuteCommand(40067);
    EXPECT_FALSE(frame.WalkBar()->isHidden());
    EXPECT_EQ(app.GetSettings().showWalkThroughBar, 1);
    EXPECT_EQ(frame.View()->height(), withBar);
}

// The engine's start is traced to "skViewChild::InitMM3D 13": the step after the viewport gives every
// plain colour of the colour table its material in the engine just started.
class TracingApp : public IView3DHost
{
public:
    View3DSettings& GetSettings() override { return settings; }
    QString GetProgramFolder() const override { return {}; }
    // Keeps the log lines in the order they arrive, so the case can compare the sequence of steps
    // as well as their presence.
    void WriteLog(const QString& line) override { lines << line; }
    View3DSettings settings;
    QStringList lines;
};

TEST_F(ControlsTest, TheStartTraceRunsTo13WithTheStepThatGivesThePlainColoursTheirEngineMaterials)
{
    QStringList boxes;
    const platform::ui::MessageBoxHandler previous =
        platform::ui::setMessageBoxHandler([&boxes](const platform::ui::MessageBoxRequest& request) {
            boxes << request.text;
            return int(platform::ui::IDOK);
        });
    FakeColorTableHost colours;
    colours.table.SetDefaultColors(); // tells of the sample files this test does not have
    // Drops what filling the colour table reported, so that the later check speaks for the
    // engine's start alone.
    boxes.clear();
    TracingApp app;
    view = std::make_unique<skViewChild>(std::make_unique<RecordingEngine>(), nullptr, &app,
                                         skViewChild::Surface::Offscreen);
    view->resize(400, 300);
    // The colour table has to be filled by now, because the start makes the materials from what
    // the table holds.
    view->InitMM3D();
    platform::ui::setMessageBoxHandler(previous);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    QStringList expected;
    // Steps 0 to 13 make 14 lines. Comparing the whole list catches a step that is missing,
    // repeated or out of order; other log lines are filtered out below.
    for (int step = 0; step <= 13; ++step)
        expected << QStringLiteral("skViewChild::InitMM3D %1").arg(step);
    QStringList traced;
    for (const QString& line : app.lines)
        if (line.startsWith(QStringLiteral("skViewChild::InitMM3D ")))
            traced << line;
    EXPECT_EQ(traced, expected);
    ASSERT_GT(colours.table.GetSize(), 0);
    std::size_t plain = 0;
    for (qsizetype i = 0; i < colours.table.GetSize(); ++i) {
        if (colours.table.GetAt(i)->m_kind != skColor::KindColor)
            continue;
        ++plain;
        // Handle 0 is valid, so the check is for not negative.
        EXPECT_GE(colours.table.GetAt(i)->m_materialHandle, 0) << i;
    }
    // Without a plain colour the loop above would check nothing and still pass. The last line then
    // asks for exactly one engine material per plain colour, so the other kinds must have made
    // none.
    EXPECT_GT(plain, 0u);
    EXPECT_EQ(colours.engineMaterials.size(), plain);
}

} // namespace
