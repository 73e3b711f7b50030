// The command route over the real document and its view: view, document, frame, application;
// the groups of the document's table; undo and redo with their enabling; the view commands.
#include "PlanViewDoubles.h"

#include "document/DocCommandIds.h"
#include "document/DocumentFixture.h"
#include "elements/polyline/skPolyline.h"
#include "planview/CCorbelView.h"
#include "planview/DocumentCommands.h"
#include "planview/commands/PlanCommandGroups.h"
#include "planview/commands/ViewCommands.h"
#include "planview/modes/InputModeCommands.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandRoute.h"

using namespace plantest;

namespace {

// Records what an update step did to its item.
class RoutingProbeUI : public CCmdUI
{
public:
    explicit RoutingProbeUI(unsigned id) { m_nID = id; }
    void Enable(bool on) override
    {
        enabled = on;
        // This override replaces the base Enable, so it must raise the flag itself to mark the
        // enabling as decided by an update step.
        m_bEnableChanged = true;
    }
    void SetCheck(int check) override { checked = check; }
    bool enabled = true;
    // Starts at -1, which neither check state uses, so a test can tell an unset mark from one set
    // to 0.
    int checked = -1;
};

class CommandRoutingTest : public doctest::DocumentTest
{
protected:
    // The route's list names view, frame and application; the document's turn between view and
    // frame comes through the view, which is built on it.
    CommandRoutingTest()
        : scope(viewHost, log), view(document.get(), modes),
          route([this] { return std::vector<CCmdTarget*>{&view, &frame, &app}; })
    {
        view.resize(400, 300);
        // The command table is reached through static calls and outlasts a fixture, so it is
        // emptied before the groups are added and installed for this document.
        DocumentCommands::Reset();
        AddPlanCommandGroups();
        DocumentCommands::Install({*document, modes, &view});
    }
    // The installed context was made from this fixture's document, modes and view; the reset keeps
    // the table from holding on to them after they are gone.
    ~CommandRoutingTest() override { DocumentCommands::Reset(); }

    // The enabled state and check mark the route gives an item.
    RoutingProbeUI Update(unsigned id)
    {
        RoutingProbeUI ui(id);
        // With true, an item that no target maps comes back disabled; 60005 below depends on it.
        ui.DoUpdate(route, true);
        return ui;
    }
    skPolyline* AddLine(double x)
    {
        // Opens a step of its own for the line, so one undo takes back this line and leaves
        // earlier ones. SetBornAtLast then ties the line to that step, and without it undo could
        // not tell when the line appeared.
        list().NextStep();
        auto* line = new skPolyline(document->GetCurrentLayer(), 0, 0, RGB(0, 0, 0), {{x, 0}, {x + 100, 100}});
        line->SetBornAtLast(list());
        add(line);
        document->UpdateSelectionState();
        return line;
    }

    // The declaration order matters: the scope takes the host and the log, and the view takes the
    // modes. Members are built in this order and destroyed in reverse, so the view goes before the
    // things it was given.
    RecordingViewHost viewHost;
    CallLog log;
    HostScope scope;
    PlanModes modes;
    CCorbelView view;
    CCmdTarget frame;
    CCmdTarget app;
    platform::ui::CommandRoute route;
};

TEST_F(CommandRoutingTest, ACommandGoesToTheFirstOfViewDocumentFrameApplicationThatMapsIt)
{
    std::vector<QString> ran;
    const auto record = [&ran](const char* who) { return [&ran, who] { ran.push_back(QString::fromLatin1(who)); }; };
    // 60001: view and document; 60002: document and frame; 60003: frame and application; 60004: application.
    view.MapCommand(60001, record("view"));
    document->MapCommand(60001, record("document"));
    document->MapCommand(60002, record("document"));
    frame.MapCommand(60002, record("frame"));
    frame.MapCommand(60003, record("frame"));
    app.MapCommand(60003, record("app"));
    app.MapCommand(60004, record("app"));

    for (unsigned id : {60001u, 60002u, 60003u, 60004u})
        EXPECT_TRUE(route.execute(id));
    // Exactly four entries: 60001 ran in the view and not again in the document, 60002 stopped at
    // the document and 60003 at the frame.
    EXPECT_EQ(ran, (std::vector<QString>{"view", "document", "frame", "app"}));
    EXPECT_FALSE(route.execute(60005));
    // Nothing maps it: its item is disabled; a handler without an update step leaves it enabled.
    EXPECT_FALSE(Update(60005).enabled);
    EXPECT_TRUE(Update(60002).enabled);
}

TEST_F(CommandRoutingTest, AnUpdateStepThatContinuesRoutingLeavesTheItemToTheNextTarget)
{
    document->MapCommand(60010, [] {});
    document->MapUpdate(60010, [](CCmdUI* ui) { ui->ContinueRouting(); });
    // The frame has an update step but no handler for the command. A check of 1 can only come from
    // here, because the document's step sets nothing and the probe starts at -1.
    frame.MapUpdate(60010, [](CCmdUI* ui) { ui->SetCheck(1); });
    const RoutingProbeUI ui = Update(60010);
    EXPECT_EQ(ui.checked, 1);
    EXPECT_TRUE(ui.enabled);
}

TEST_F(CommandRoutingTest, GroupsAreInstalledOnceAndALateGroupAtOnce)
{
    int installs = 0;
    // The fixture has already installed the table, so a group added now runs during AddGroup
    // itself and the count is 1 straight away.
    DocumentCommands::AddGroup("late", [&installs](const DocCommandContext& c) {
        ++installs;
        c.document.MapCommand(60020, [] {});
    });
    // The same name again is ignored. Adding 100 instead of 1 makes a wrong run show up as 101,
    // not as a plain second install.
    DocumentCommands::AddGroup("late", [&installs](const DocCommandContext&) { installs += 100; });
    EXPECT_EQ(installs, 1);
    EXPECT_TRUE(route.hasHandler(60020));
    // A second install (another document) is refused: nothing is mapped twice.
    DocumentCommands::Install({*document, modes, &view});
    EXPECT_EQ(installs, 1);
}

TEST_F(CommandRoutingTest, CommandsWithoutActionStayEnabledAndDoNothing)
{
    for (unsigned id : {DocCmd::PalettePartList, DocCmd::NoAction33159, DocCmd::OtherMasterAppend}) {
        EXPECT_TRUE(Update(id).enabled) << id;
        EXPECT_TRUE(route.execute(id)) << id;
    }
    EXPECT_FALSE(document->IsModified());
}

TEST_F(CommandRoutingTest, AnnotationAndMeasuringCommandsReachTheirModes)
{
    // A number the route does not reach stays disabled in every menu.
    for (unsigned id : {DocCmd::InputText, DocCmd::InputDimension, DocCmd::InputVerticalDimension,
                        DocCmd::InputParallelDimension, DocCmd::InputLeader, DocCmd::MeasureDistance,
                        DocCmd::MeasureArea, DocCmd::MeasureAngle, DocCmd::InputWiring, DocCmd::UnderlayAdjust,
                        DocCmd::UnderlayAdjustTilt, DocCmd::UnderlayAdjustSize, DocCmd::UnderlayAdjustPosition,
                        DocCmd::UnderlayAdjustVertical}) {
        // Two separate conditions: the input mode table knows the number, and some target on the
        // route handles it. hasHandler only asks, so no mode is started here.
        EXPECT_TRUE(InputModeCommands::IsInputModeCommand(id)) << id;
        EXPECT_TRUE(route.hasHandler(id)) << id;
    }
}

TEST_F(CommandRoutingTest, UndoAndRedoMoveTheStepAndFollowTheirEnablingRules)
{
    EXPECT_FALSE(Update(DocCmd::EditUndo).enabled);
    EXPECT_FALSE(Update(DocCmd::EditRedo).enabled);
    skPolyline* line = AddLine(0);
    // Kept for the comparison after redo, which must bring back the same object under its old id
    // and not a renumbered copy.
    const std::uint64_t id = line->m_id.GetValue();
    line->Select();
    EXPECT_TRUE(Update(DocCmd::EditUndo).enabled);
    EXPECT_FALSE(Update(DocCmd::EditRedo).enabled);

    ASSERT_TRUE(route.execute(DocCmd::EditUndo));
    // Undo takes the line out of the live objects but does not free it, which is why the pointer
    // can still be used here. It also drops the selection made above.
    EXPECT_FALSE(list().IsLive(line));
    EXPECT_FALSE(line->IsSelected());
    EXPECT_FALSE(Update(DocCmd::EditUndo).enabled);
    EXPECT_TRUE(Update(DocCmd::EditRedo).enabled);

    ASSERT_TRUE(route.execute(DocCmd::EditRedo));
    EXPECT_TRUE(list().IsLive(line));
    EXPECT_EQ(line->m_id.GetValue(), id);
    // Redo at the last step and undo at step 0 do nothing.
    route.execute(DocCmd::EditRedo);
    EXPECT_TRUE(list().IsLive(line));
}

TEST_F(CommandRoutingTest, UndoIsOffWhileThe3DWindowIsBusyOrAnAssistStepRuns)
{
    struct BusyHost : doctest::RecordingHost
    {
        bool Is3DWindowBusy() const override { return busy; }
        bool IsAssistStepRunning() const override { return assist; }
        bool busy = false;
        bool assist = false;
    } busyHost;
    // Replaces the fixture's host by a local one. The checks that follow are EXPECTs, which do not
    // leave the test early, so the last line is reached and puts the old host back before busyHost
    // dies.
    doctest::UseHost(busyHost);
    AddLine(0);
    AddLine(200);
    // Two lines and one undo leave a step on either side, so undo and redo are both possible and
    // anything disabled later is due to the host.
    route.execute(DocCmd::EditUndo);
    EXPECT_TRUE(Update(DocCmd::EditUndo).enabled);
    EXPECT_TRUE(Update(DocCmd::EditRedo).enabled);
    busyHost.busy = true;
    EXPECT_FALSE(Update(DocCmd::EditUndo).enabled);
    EXPECT_FALSE(Update(DocCmd::EditRedo).enabled);
    busyHost.busy = false;
    busyHost.assist = true;
    EXPECT_FALSE(Update(DocCmd::EditUndo).enabled);
    doctest::UseHost(host);
}

TEST_F(CommandRoutingTest, ZoomStepsScrollsAndTheViewHistoryThroughTheRoute)
{
    planview::ViewTransform& t = view.Transform();
    const double startScale = t.scale;
    route.execute(DocCmd::ZoomIn);
    // The scale is plan length per pixel, so zooming in makes it smaller.
    EXPECT_LT(t.scale, startScale);
    route.execute(DocCmd::ZoomOut);
    EXPECT_DOUBLE_EQ(t.scale, startScale);

    skPoint size;
    view.GetVisibleModelSize(size);
    const double x = t.originX, y = t.originY;
    // dx and dy are fractions of the visible plan size: with 1000 visible across, ScrollLeft moves
    // the origin by -200. Plan y points up, so ScrollUp adds to it.
    struct Case { unsigned id; double dx, dy; };
    for (const Case& c : {Case{DocCmd::ScrollLeft, -0.2, 0}, Case{DocCmd::ScrollRight, 0.2, 0},
                          Case{DocCmd::ScrollUp, 0, 0.2}, Case{DocCmd::ScrollDown, 0, -0.2}}) {
        route.execute(c.id);
        EXPECT_NEAR(t.originX, x + c.dx * size.x, 1e-6) << c.id;
        EXPECT_NEAR(t.originY, y + c.dy * size.y, 1e-6) << c.id;
        // Every direction starts from the same origin. Writing the origin directly bypasses the
        // commands, so the restored view is pushed by hand; ViewPrevious after the zoom below then
        // returns to it.
        t.originX = x;
        t.originY = y;
        t.PushHistory();
    }

    route.execute(DocCmd::ZoomIn);
    const double zoomed = t.scale;
    route.execute(DocCmd::ViewPrevious);
    EXPECT_DOUBLE_EQ(t.scale, startScale);
    route.execute(DocCmd::ViewNext);
    EXPECT_DOUBLE_EQ(t.scale, zoomed);
    EXPECT_FALSE(document->IsModified());
}

TEST_F(CommandRoutingTest, ZoomAboutAPointKeepsThePlanPointUnderIt)
{
    // Well off the centre (200, 150) of the 400 by 300 view, so a zoom that only held the centre
    // would fail.
    const QPoint at(300, 60);
    const auto planAt = [&] {
        skPoint p;
        const auto dc = view.GetClientDC();
        DeviceToWorldPoint({at.x(), at.y()}, view.Transform(), p, *dc);
        return p;
    };
    const skPoint before = planAt();
    DocCommandContext context{*document, modes, &view};
    // The steps build on one another while the reference point stays the one taken before the
    // first, so any drift adds up and shows.
    for (bool in : {true, true, false}) {
        const double scale = view.Transform().scale;
        ViewCommands::ZoomStepAt(context, in, at);
        // Without a change of scale the two position checks would pass trivially.
        EXPECT_NE(view.Transform().scale, scale);
        EXPECT_NEAR(planAt().x, before.x, 1e-6);
        EXPECT_NEAR(planAt().y, before.y, 1e-6);
    }
}

} // namespace
