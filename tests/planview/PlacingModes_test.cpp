// Placing things by scripted input on the real plan view: a room with its
// walls, a door put into a wall with its opening, a part placed and turned
// with Tab, and a selection moved, copied, rotated, mirrored and scaled,
// each commit one undo step.
#include "PlacingFixture.h"

#include "elements/door/PlacedDoorFixture.h"
#include "elements/polyline/skPolyline.h"
#include "elements/floor/skFloor.h"
#include "elements/room/skRoom.h"
#include "elements/slope/skRectangle.h"
#include "parts/master/skPartMaster.h"
#include "parts/part/skPart.h"
#include "planview/commands/SelectionCommands.h"
#include "planview/commands/TransformDialogs.h"
#include "planview/modes/skDoorInputMode.h"
#include "planview/modes/skPartInputMode.h"
#include "planview/modes/skSelectMode.h"
#include "ScriptedTransformDialogs.h"

#include <QFileInfo>
#include <QTest>

using namespace plantest;

namespace {

// Scripts whole placements and transformations and checks the geometry they leave behind. A test
// puts objects on the plan by clicks or straight into the list, fills in the scripted dialog
// answers where a command needs them, issues the command and clicks the points it asks for. The
// results are read back from the live objects, and an undo then has to restore the earlier state.
// The dialog answers and the model repair are registered globally, so the fixture sets them up
// before each test and withdraws them afterwards.
class PlacingTest : public PlacingViewTest
{
protected:
    PlacingTest()
    {
        // Gives the document a repair step that recalculates dependent objects within the changed
        // area.
        CCorbelDoc::AddModelRepair([](skPrimitiveList& l, skRect* area) { l.RecalcDependents(area); });
        TransformDialogs::Set(&dialogs);
    }
    // Runs before the members are destroyed, so the global pointer to `dialogs` is dropped while
    // the object still exists.
    ~PlacingTest() override
    {
        CCorbelDoc::ClearModelRepairs();
        TransformDialogs::Set(nullptr);
    }

    // The first points of the live lines, sorted.
    std::vector<skPoint> LineStarts()
    {
        std::vector<skPoint> out;
        // Walls are polylines too and would be mixed in with the drawn lines, so they are filtered
        // out by their dynamic type.
        for (skPolyline* line : LiveOf<skPolyline>(list()))
            if (!dynamic_cast<skWall*>(static_cast<skPrimitive*>(line)))
                out.push_back(line->GetPoint(0));
        // Ordered by the coordinates rounded to a micrometre, so that rounding noise keeps the order.
        std::sort(out.begin(), out.end(), [](const skPoint& a, const skPoint& b) {
            // Example: x values of 1350 and 1350.0000001 both become 1350000, and y decides their
            // order. Comparing the raw values would let that tiny difference decide.
            const auto key = [](const skPoint& p) { return std::pair(std::llround(p.x * 1e3), std::llround(p.y * 1e3)); };
            return key(a) < key(b);
        });
        return out;
    }
    skPolyline* SelectedLine(const skPoint& from, const skPoint& to)
    {
        // Goes into the list directly, without an input mode, so the tests of the transform
        // commands need no drawing clicks.
        auto* line = new skPolyline(5, 0, 1, 0, std::vector<skPoint>{from, to});
        list().AddTail(line);
        line->SelectPrimary();
        return line;
    }

    // Each test fills in the fields its command will ask for before issuing that command.
    ScriptedDialogs dialogs;
};

using P = std::vector<skPoint>;

// The points agree to a micrometre.
::testing::AssertionResult Near(const P& actual, const P& expected)
{
    // Points are compared position by position, so an expected list must be in the sorted order
    // that LineStarts returns.
    bool same = actual.size() == expected.size();
    // `same` is tested first: lists of different length never enter the loop, which keeps the
    // index within `expected`.
    for (std::size_t i = 0; same && i < actual.size(); ++i)
        same = std::abs(actual[i].x - expected[i].x) < 1e-6 && std::abs(actual[i].y - expected[i].y) < 1e-6;
    if (same)
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    // On failure the actual points are printed, as the expected ones already stand in the test.
    for (const skPoint& p : actual)
        failure << "(" << p.x << ", " << p.y << ") ";
    return failure;
}

TEST_F(PlacingTest, ARoomBuildsItsWallsInOneStep)
{
    if (!resources.Loaded())
        GTEST_SKIP() << "libRes.so is not built in this tree";
    commands.StartRoomRectInput();
    Click(0, 0);
    Click(3000, 2000);
    ASSERT_EQ(LiveOf<skRoom>(list()).size(), 1u);
    EXPECT_EQ(Walls().size(), 4u);
    skRect bounds = LiveOf<skRoom>(list())[0]->m_bounds;
    // The corners may be stored in the order they were drawn; after this, x1 and y1 are the
    // smaller values.
    bounds.Normalize();
    EXPECT_DOUBLE_EQ(bounds.x1, 0);
    EXPECT_DOUBLE_EQ(bounds.y2, 2000);
    // A single undo must remove the room together with all four walls.
    ASSERT_TRUE(list().Undo());
    EXPECT_TRUE(LiveOf<skRoom>(list()).empty());
    EXPECT_TRUE(Walls().empty());
}

TEST_F(PlacingTest, ADoorGoesIntoAWallWithItsOpening)
{
    if (!resources.Loaded())
        GTEST_SKIP() << "libRes.so is not built in this tree";
    DrawWallRectangle();
    ASSERT_EQ(Walls().size(), 4u);
    // Taken once the walls stand, so the later comparison counts the door alone.
    const std::uint32_t walled = list().GetLastStep();

    std::unique_ptr<skDoorMaster> entry(doortest::PlainMaster(0, 4));
    commands.StartDoorInput(entry.release()); // the mode's maker owns it
    ASSERT_NE(dynamic_cast<skDoorInputMode*>(modes.Current()), nullptr);
    // Far from any wall: the message, nothing placed.
    Click(2000, 1500);
    // The click was in the middle of the rectangle, 1500 from the nearest walls. The refusal
    // leaves the mode running, and the next click goes to the same door.
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(LiveOf<skDoor>(list()).empty());
    // On the lower wall, then the direction below it.
    Click(2000, 0);
    // The first click on a wall only fixes the place; no door is in the list until the direction
    // is chosen.
    EXPECT_EQ(dynamic_cast<skDoorInputMode*>(modes.Current())->GetState(), skDoorInputMode::ChoosingDirection);
    Click(2200, -500);
    const auto doors = LiveOf<skDoor>(list());
    ASSERT_EQ(doors.size(), 1u);
    // The second click at y = -500 gives only the direction; the door stays on the wall's line at
    // y = 0.
    EXPECT_NEAR(doors[0]->m_position.y, 0, 1e-6);
    EXPECT_EQ(doors[0]->m_inWall, 1);
    EXPECT_EQ(document->GetDoorMasters().GetSize(), 1);
    const auto walls = Walls();
    // Counts walls in exactly two pieces. The expected count of 1 also says that the other three
    // walls were left whole.
    const auto opened = std::count_if(walls.begin(), walls.end(), [](skWall* w) { return w->GetPieceCount() == 2; });
    EXPECT_EQ(opened, 1) << "the wall holding the door is cut in two pieces by the opening";
    // The door, its master and the opening in the wall all belong to one step.
    EXPECT_EQ(list().GetLastStep(), walled + 1);
    ASSERT_TRUE(list().Undo());
    EXPECT_TRUE(LiveOf<skDoor>(list()).empty());
}

TEST_F(PlacingTest, AFittingChosenWhileAnotherWaitsForItsDirectionCompletesThatOneFirst)
{
    if (!resources.Loaded())
        GTEST_SKIP() << "libRes.so is not built in this tree";
    DrawWallRectangle();
    commands.StartDoorInput(doortest::PlainMaster(0, 4)); // the mode's maker owns it
    Click(2000, 0);
    ASSERT_EQ(dynamic_cast<skDoorInputMode*>(modes.Current())->GetState(), skDoorInputMode::ChoosingDirection);
    // Read while the door is still waiting, so the step added below can come only from its
    // completion.
    const std::uint32_t before = list().GetLastStep();

    // No direction has been given yet; starting the next fitting is what commits the waiting one.
    commands.StartDoorInput(doortest::PlainMaster(0, 4));
    const auto doors = LiveOf<skDoor>(list());
    ASSERT_EQ(doors.size(), 1u) << "the waiting door is placed as it stands";
    EXPECT_NEAR(doors[0]->m_position.y, 0, 1e-6);
    EXPECT_EQ(list().GetLastStep(), before + 1);
    // The current mode is looked up again, as it now belongs to the second fitting.
    const auto* next = dynamic_cast<skDoorInputMode*>(modes.Current());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetState(), skDoorInputMode::Hidden) << "the new fitting starts from the beginning";
}

// The shipped left-hinged door describes itself, not its right-hand partner as well.
TEST_F(PlacingTest, AShippedDoorNamesOnlyTheHandPlaced)
{
    // The entry is named by the path without a hand letter, while the check below looks for the
    // left-hand file that the description is expected to come from.
    const QString pair = QStringLiteral(TESSARO_BIN_DIR "/data/fit/ドア/開き戸/片開き/DoorSingle.M3D");
    if (!QFileInfo::exists(QStringLiteral(TESSARO_BIN_DIR "/data/fit/ドア/開き戸/片開き/DoorSingleL.M3D")))
        GTEST_SKIP() << "the sample catalogue is not built in this tree";
    const skDoorMaster entry(pair, true, true);
    // Built directly, without a view or the mode manager, so the guide text is checked even where
    // the resource library is absent and the rest is skipped.
    skDoorInputMode mode(entry, 4, 0);
    QString first, second;
    mode.GetGuideTexts(first, second);
    const QString described = QStringLiteral("Korvath 片開き戸 左吊 KF-D0820L 68000円 W800×H2000");
    EXPECT_EQ(first, described);
    EXPECT_TRUE(second.isEmpty());

    // Placed into a wall and then picked in the plan, it is named in the same words.
    if (!resources.Loaded())
        GTEST_SKIP() << "libRes.so is not built in this tree";
    DrawWallRectangle();
    // A clone, because the mode's maker takes ownership and `entry` lives on the stack.
    commands.StartDoorInput(entry.Clone()); // the mode's maker owns it
    Click(2000, 0);
    Click(2200, -500);
    ASSERT_EQ(LiveOf<skDoor>(list()).size(), 1u);
    modes.SetSelectMode();
    // In select mode a click at the door's place on the wall must pick the door, not the wall it
    // sits in.
    Click(2000, 0);
    ASSERT_TRUE(LiveOf<skDoor>(list())[0]->IsSelected());
    auto* select = dynamic_cast<skSelectMode*>(modes.Current());
    ASSERT_NE(select, nullptr);
    select->GetGuideTexts(first, second);
    EXPECT_EQ(second, described);
}

TEST_F(PlacingTest, APartPlacedAndTurnedWithTab)
{
    skPartMaster master;
    master.Name1 = QStringLiteral("デスク");
    master.Width = 1200;
    master.Depth = 600;
    // The plan box has the same 1200 x 600 as the stated width and depth.
    master.PlanBox = skRect(0, 0, 1200, 600);
    commands.StartPartInput(master.Clone(), 0, 0, 0, {0.0, 0.0, 0.0}); // the maker owns it
    auto* mode = dynamic_cast<skPartInputMode*>(modes.Current());
    ASSERT_NE(mode, nullptr);
    const QPoint at = At(3000, 2000);
    // Moved first, so that the part follows the pointer and Tab has something to turn.
    view.OnMouseMove(0, at.x(), at.y());
    EXPECT_EQ(mode->GetState(), skPartInputMode::Following);
    QTest::keyClick(&view, Qt::Key_Tab);
    // Each Tab adds a quarter turn to the preview: 0, 90, 180.
    EXPECT_DOUBLE_EQ(mode->Preview().m_angle, 90);
    QTest::keyClick(&view, Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(mode->Preview().m_angle, 180);
    QTest::mouseClick(&view, Qt::LeftButton, {}, At(3000, 2000));
    const auto parts = LiveOf<skPart>(list());
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_DOUBLE_EQ(parts[0]->m_angle, 180);
    // The centre of the turned part lies on the click.
    skPoint centre;
    // The part's position is not its centre; the offset to the centre is added to it before
    // comparing with the click.
    parts[0]->GetAnchorOffset(centre, skPartInputMode::kCentreAnchor);
    EXPECT_NEAR(parts[0]->m_position.x + centre.x, 3000, 1e-6);
    EXPECT_NEAR(parts[0]->m_position.y + centre.y, 2000, 1e-6);
    // The placed part refers to the document's own entry, not to a private copy.
    EXPECT_EQ(parts[0]->GetMaster(), document->GetPartMasterAt(0));
    EXPECT_EQ(parts[0]->GetName1Copy(), QStringLiteral("デスク"));
    ASSERT_TRUE(list().Undo());
    EXPECT_TRUE(LiveOf<skPart>(list()).empty());
}

TEST_F(PlacingTest, TwoPointMoveAndCopyEachOneStep)
{
    SelectedLine({0, 0}, {1000, 0});
    selection.OnCommand(32795);
    Click(0, 0);
    // The two clicks give the shift (2000, 1000). A single start point in the result shows that
    // the line was moved and not copied.
    Click(2000, 1000);
    EXPECT_TRUE(Near(LineStarts(), P{{2000, 1000}}));
    ASSERT_TRUE(list().Undo());
    EXPECT_TRUE(Near(LineStarts(), P{{0, 0}}));

    // The selection is made anew after the undo, so the copy command has something to work on.
    list().SelectAllEditable();
    selection.OnCommand(32801);
    Click(0, 0);
    Click(0, 2000);
    // Measured from the base point (0, 0), this gives a shift of 4000. Measured from the previous
    // click it would be 2000 and land on the first copy.
    Click(0, 4000);
    EXPECT_TRUE(Near(LineStarts(), P{{0, 0}, {0, 2000}, {0, 4000}})) << "one copy a click from the same base point";
    // Takes back the last copy only, since each click committed its own step.
    ASSERT_TRUE(list().Undo());
    EXPECT_TRUE(Near(LineStarts(), P{{0, 0}, {0, 2000}}));
}

TEST_F(PlacingTest, RotateAboutAPickedCentreAndMirrorAboutTheGrid)
{
    skPolyline* line = SelectedLine({1000, 0}, {2000, 0});
    dialogs.rotation = ITransformDialogs::Rotation{90, 1, 1};
    selection.OnCommand(32791);
    // The centre of rotation: a quarter turn about (0, 0) takes the start (1000, 0) to (0, 1000).
    Click(0, 0);
    // The rotation replaces the line with a new object. Undo makes the old one live again, which
    // is why `line` can be used further down.
    ASSERT_FALSE(list().IsLive(line));
    EXPECT_TRUE(Near(LineStarts(), P{{0, 1000}}));
    ASSERT_TRUE(list().Undo());
    EXPECT_TRUE(list().IsLive(line));

    line->SelectPrimary();
    document->Defaults().m_dGridSpan = 900; // half lines every 450
    dialogs.mirrorAxis = 1019;        // the vertical grid axis
    selection.OnCommand(32799);
    // 1300 / 450 is about 2.89, which rounds to 3, and 3 x 450 = 1350. The start at 1000 is then
    // mirrored to 2 x 1350 - 1000 = 1700.
    Click(1300, 500);                 // nearest half line: x = 1350
    EXPECT_TRUE(Near(LineStarts(), P{{1000, 0}, {1700, 0}})) << "a mirrored copy about x = 1350";
    ASSERT_TRUE(list().Undo());
    EXPECT_TRUE(Near(LineStarts(), P{{1000, 0}}));
}

TEST_F(PlacingTest, ScaledByTheDialogInOneStep)
{
    SelectedLine({0, 0}, {1000, 500});
    ITransformDialogs::Scale twice;
    twice.ratioX = 2;
    twice.ratioY = 2;
    dialogs.scale = twice;
    // Needs no clicks: the dialog's ratios are applied as soon as the command runs.
    selection.OnCommand(33015);
    const auto lines = LiveOf<skPolyline>(list());
    ASSERT_EQ(lines.size(), 1u);
    // The line grows about its middle (500, 250). Its start goes to 500 - 2 x 500 = -500 and 250 -
    // 2 x 250 = -250, its end to 1500 and 750.
    EXPECT_TRUE(Near(lines[0]->Points(), P{{-500, -250}, {1500, 750}}));
    ASSERT_TRUE(list().Undo());
    EXPECT_TRUE(Near(LiveOf<skPolyline>(list())[0]->Points(), P{{0, 0}, {1000, 500}}));
}

} // namespace

namespace {

TEST_F(PlacingTest, ParallelCopiesGoToTheSideOfTheSecondClick)
{
    // The reference line: a horizontal line at y = 0; the selection lies above it.
    auto* reference = new skPolyline(5, 0, 1, 0, std::vector<skPoint>{{0, 0}, {4000, 0}});
    // Left unselected, so that it serves as the reference and is not copied itself.
    list().AddTail(reference);
    SelectedLine({0, 1000}, {1000, 1000});
    dialogs.distance = 500;
    dialogs.count = 3;
    selection.OnCommand(32797);
    Click(2000, 0);    // picks the reference line
    // Only the side of this click matters; its distance from the line does not set the spacing,
    // which comes from the dialog.
    Click(2000, -500); // below it
    // The reference line at 0, the source at 1000, copies 500, 1000 and 1500 below the source.
    EXPECT_TRUE(Near(LineStarts(), P{{0, -500}, {0, 0}, {0, 0}, {0, 500}, {0, 1000}}));
    std::vector<skPoint> selected;
    // Collected separately because the start points alone cannot tell the copy at (0, 0) from the
    // reference line, which starts there too.
    for (skPolyline* line : LiveOf<skPolyline>(list()))
        if (line->IsSelected())
            selected.push_back(line->GetPoint(0));
    EXPECT_EQ(selected.size(), 3u) << "the copies are the selection";
    ASSERT_TRUE(list().Undo());
    // Five lines become two: one undo removes all three copies.
    EXPECT_EQ(LiveOf<skPolyline>(list()).size(), 2u);
}

TEST_F(PlacingTest, MirrorAboutAPickedLineWaitsForALine)
{
    // The axis is x = 0, long enough to be hit by the click at (0, 1000).
    auto* axis = new skPolyline(5, 0, 1, 0, std::vector<skPoint>{{0, -3000}, {0, 3000}});
    list().AddTail(axis);
    SelectedLine({1000, 0}, {2000, 1000});
    dialogs.mirrorAxis = 1018;
    selection.OnCommand(32792);
    const std::uint32_t step = list().GetLastStep();
    Click(5000, 2000); // nothing near: the mode waits
    // A click that finds no line must not commit anything, and the command stays open for the next
    // click.
    EXPECT_EQ(list().GetLastStep(), step);
    Click(0, 1000);
    // Mirroring about x = 0 turns 1000 into -1000. The start at (1000, 0) is gone, so this command
    // moves the selection, unlike 32799 in the grid test, which leaves a copy.
    EXPECT_TRUE(Near(LineStarts(), P{{-1000, 0}, {0, -3000}}));
    ASSERT_TRUE(list().Undo());
    EXPECT_TRUE(Near(LineStarts(), P{{0, -3000}, {1000, 0}}));

    // Cancel in the axis dialog leaves the select mode running.
    dialogs.mirrorAxis = 2;
    selection.OnCommand(32799);
    EXPECT_NE(dynamic_cast<skSelectMode*>(modes.Current()), nullptr);
}

TEST_F(PlacingTest, ASlopeRisesFromUnderTheFloorHeight)
{
    // The height and thickness are set before the input starts, so the result does not depend on
    // the document's own defaults.
    document->Defaults().m_FloorSettings.height = 0;
    document->Defaults().m_FloorSettings.thickness = 150;
    commands.StartSlopeInput();
    Click(0, 0);
    Click(3000, 2000);
    const auto floors = LiveOf<skFloor>(list());
    ASSERT_EQ(floors.size(), 1u);
    // A slope is stored as a floor whose shape is a rectangle with two heights.
    const auto* slope = dynamic_cast<const skRectangle*>(floors[0]->GetShape());
    ASSERT_NE(slope, nullptr);
    // With a floor height of 0 the low edge lies at -100 and the high edge at 0. The thickness of
    // 150 is kept separately and is not what the low edge is lowered by.
    EXPECT_DOUBLE_EQ(slope->m_height, -100);
    EXPECT_DOUBLE_EQ(slope->m_height2, 0);
    EXPECT_DOUBLE_EQ(slope->m_thickness, 150);
}

} // namespace
