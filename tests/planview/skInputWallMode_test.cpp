/*
 * Drives skInputWallMode the way a plan view would, with presses, releases, keys and scripted
 * dialog answers, and checks the walls that reach the document. The fixture joins a fresh
 * document, a recording host and a scripted view. A mode made from the document gathers points and
 * turns them into walls when its input is complete. A return of 0 means the mode goes on waiting,
 * and ModeResult::SelectMode means it hands over to selection. The tests then read the object list
 * for geometry, selection and undo steps, and the view for beeps and captions.
 */
#include "ModeViewDouble.h"
#include "PlanViewDoubles.h"

#include "document/DocumentFixture.h"
#include "elements/wall/skWall.h"
#include "planview/modes/skInputWallMode.h"

using namespace plantest;

namespace {

class WallInputTest : public doctest::DocumentTest
{
protected:
    WallInputTest() : view(document.get()) { PlanViewHost::Set(&host); }
    // The registered host is a member of this fixture, so the global pointer is cleared here,
    // before the member is destroyed.
    ~WallInputTest() override { PlanViewHost::Set(nullptr); }

    // As the tests use them, kind 0 is a run of points, 1 a rectangle by two opposite corners, 2 a
    // rectangle of a typed size and 3 a single straight wall. The view is attached before the mode
    // gets any input.
    std::unique_ptr<skInputWallMode> Mode(int kind)
    {
        auto mode = skInputWallMode::FromDocument(*document, kind);
        mode->AttachView(&view);
        return mode;
    }
    // Sends the press alone, because the mode takes its points on the way down. Tests of dragging
    // send Release themselves. X and Y turn plan coordinates into mouse pixels, here 10 units to
    // the pixel.
    int Click(skMode& mode, double x, double y, int flags = 0)
    {
        return mode.OnLButtonDown(nullptr, flags, view.X(x), view.Y(y));
    }
    int Release(skMode& mode, double x, double y, int flags = 0)
    {
        return mode.OnLButtonUp(nullptr, flags, view.X(x), view.Y(y));
    }
    // Reads the list anew at each call, so the result follows an Undo made in between.
    std::vector<skWall*> Walls() const { return LiveOf<skWall>(*document->GetPrimitiveList()); }
    // Each wall's two centre-line points, in list order.
    std::vector<std::pair<skPoint, skPoint>> Segments() const
    {
        std::vector<std::pair<skPoint, skPoint>> out;
        for (skWall* wall : Walls())
            out.emplace_back(wall->m_points.at(0), wall->m_points.at(1));
        return out;
    }
    static void ExpectSegments(const std::vector<std::pair<skPoint, skPoint>>& actual,
                               const std::vector<std::array<double, 4>>& expected)
    {
        // A different count ends this helper before the loop could index past the shorter list.
        // The calling test still goes on, since ASSERT leaves just the function it stands in.
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_DOUBLE_EQ(actual[i].first.x, expected[i][0]) << i;
            EXPECT_DOUBLE_EQ(actual[i].first.y, expected[i][1]) << i;
            EXPECT_DOUBLE_EQ(actual[i].second.x, expected[i][2]) << i;
            EXPECT_DOUBLE_EQ(actual[i].second.y, expected[i][3]) << i;
        }
    }

    ResourceScope resources;
    RecordingViewHost host;
    ScriptedModeView view;
};

} // namespace

TEST_F(WallInputTest, RunOfThreePointsGivesTwoWallsSelectedInOneStep)
{
    WallSettings& settings = document->Defaults().m_WallSettings;
    settings.leftThickness = 60;
    settings.rightThickness = 40;
    settings.leftColor = 3;
    auto mode = Mode(0);
    // Steps are compared with this reading rather than with a fixed number, so the test does not
    // depend on what the fixture did before.
    const std::uint32_t before = list().GetLastStep();
    EXPECT_EQ(Click(*mode, 0, 0), 0);
    EXPECT_EQ(Click(*mode, 3000, 0), 0);
    EXPECT_EQ(Click(*mode, 3000, 2000), 0);
    EXPECT_TRUE(Walls().empty()) << "nothing is made before the run ends";
    // A right click ends an open run: three points leave two walls, each starting where the one
    // before it stopped.
    EXPECT_EQ(mode->OnRButtonUp(nullptr, 0, 0, 0), ModeResult::SelectMode);

    ExpectSegments(Segments(), {{0, 0, 3000, 0}, {3000, 0, 3000, 2000}});
    EXPECT_EQ(list().GetLastStep(), before + 1);
    const std::vector<skWall*> walls = Walls();
    EXPECT_EQ(list().GetPrimarySelected(), walls[0]);
    EXPECT_TRUE(walls[1]->IsSelected());
    // Each new wall is drawn in the views as it is made.
    EXPECT_EQ(view.drawnObjects, (std::vector<skPrimitive*>{walls[0], walls[1]}));
    EXPECT_DOUBLE_EQ(walls[0]->m_thickLeft, 60);
    EXPECT_DOUBLE_EQ(walls[0]->m_thickRight, 40);
    EXPECT_EQ(walls[0]->m_colorLeft, 3);
    EXPECT_EQ(walls[0]->m_layer, document->GetCurrentLayer());
    EXPECT_TRUE(document->IsModified());
}

TEST_F(WallInputTest, ClosingARunOnItsFirstPointGivesOneWallPerSide)
{
    auto mode = Mode(0);
    // Four corners leave the run open. The fifth click, on the first corner, both adds the side
    // from (0, 3000) back to (0, 0) and ends the run, so no right click follows.
    for (const auto& p : std::vector<skPoint>{{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}})
        ASSERT_EQ(Click(*mode, p.x, p.y), 0);
    EXPECT_EQ(Click(*mode, 0, 0), ModeResult::SelectMode);
    ExpectSegments(Segments(), {{0, 0, 4000, 0}, {4000, 0, 4000, 3000}, {4000, 3000, 0, 3000}, {0, 3000, 0, 0}});
}

TEST_F(WallInputTest, DiagonalRectangleByClicksOrByOneDrag)
{
    auto mode = Mode(1);
    Click(*mode, 0, 0);
    // The walls go round from the first corner, along x first: (0, 0), (2000, 0), (2000, 1000),
    // (0, 1000) and back.
    EXPECT_EQ(Click(*mode, 2000, 1000), ModeResult::SelectMode);
    ExpectSegments(Segments(), {{0, 0, 2000, 0}, {2000, 0, 2000, 1000}, {2000, 1000, 0, 1000}, {0, 1000, 0, 0}});
    EXPECT_EQ(list().GetPrimarySelected(), Walls()[0]);

    auto drag = Mode(1);
    Click(*drag, 10000, 0);
    // The first corner stays held through refused releases, so one press serves all three. 90
    // units are 9 pixels and too short for a drag, 120 are 12 pixels but give no height, and 120
    // by 100 makes the rectangle.
    EXPECT_EQ(Release(*drag, 10090, 0), 0) << "a release within 9 pixels waits for the second corner";
    EXPECT_EQ(Release(*drag, 10120, 0), 0) << "no rectangle without height";
    EXPECT_EQ(Release(*drag, 10120, 100), ModeResult::SelectMode);
    // Four walls from the clicked rectangle and four from the dragged one.
    EXPECT_EQ(Walls().size(), 8u);
}

TEST_F(WallInputTest, DiagonalCornerSharingAnAxisWithTheFirstBeeps)
{
    auto mode = Mode(1);
    Click(*mode, 0, 0);
    // Both corners have y = 0, so the rectangle would be flat. The mode refuses the corner and
    // stays active.
    EXPECT_EQ(Click(*mode, 2000, 0), 0);
    EXPECT_EQ(view.beeps, 1);
    EXPECT_TRUE(Walls().empty());
}

TEST_F(WallInputTest, StraightWallCommitsAtTheSecondPointOrAfterADrag)
{
    auto mode = Mode(3);
    Click(*mode, 0, 0);
    EXPECT_EQ(Click(*mode, 5000, 0), ModeResult::SelectMode);
    ExpectSegments(Segments(), {{0, 0, 5000, 0}});

    auto drag = Mode(3);
    Click(*drag, 0, 1000);
    EXPECT_EQ(Release(*drag, 50, 1000), 0) << "5 pixels wait for a second click";
    // 150 units are 15 pixels from the press, far enough to count as a drag, so the release itself
    // gives the second point.
    EXPECT_EQ(Release(*drag, 150, 1000), ModeResult::SelectMode);
    EXPECT_EQ(Walls().size(), 2u);
}

TEST_F(WallInputTest, ContinuousInputStaysAndMakesOneUndoStepPerRun)
{
    host.continuous = true;
    auto mode = Mode(3);
    Click(*mode, 0, 0);
    // With the host's continuous switch on, a finished wall returns 0 and the same mode takes the
    // next one.
    EXPECT_EQ(Click(*mode, 1000, 0), 0);
    Click(*mode, 0, 1000);
    EXPECT_EQ(Click(*mode, 1000, 1000), 0);
    ASSERT_EQ(Walls().size(), 2u);
    EXPECT_EQ(list().CountSelected(), 0) << "continuous input selects nothing";

    // The first Undo takes back the second wall alone, which shows that the two walls did not
    // share a step.
    ASSERT_TRUE(list().Undo());
    ExpectSegments(Segments(), {{0, 0, 1000, 0}});
    ASSERT_TRUE(list().Undo());
    EXPECT_TRUE(Walls().empty());
}

TEST_F(WallInputTest, CtrlAtTheLastClickInvertsTheContinuousSwitch)
{
    auto mode = Mode(3);
    Click(*mode, 0, 0);
    // The switch is off, so Ctrl turns it on for this wall and the mode stays. Below the switch is
    // on and Ctrl ends the mode.
    EXPECT_EQ(Click(*mode, 1000, 0, MK_CONTROL), 0);
    host.continuous = true;
    Click(*mode, 0, 1000);
    EXPECT_EQ(Click(*mode, 1000, 1000, MK_CONTROL), ModeResult::SelectMode);
}

TEST_F(WallInputTest, RepeatedOrZeroOffsetPointsAreRefusedWithABeep)
{
    auto mode = Mode(0);
    Click(*mode, 0, 0);
    EXPECT_EQ(Click(*mode, 0, 0), 0);
    EXPECT_EQ(view.beeps, 1);
    // A relative entry of (0, 0) would give a wall of no length.
    view.positions = {skPoint(0, 0), skPoint(0, 2500)};
    // Plus asks for an offset from the last point and takes the next scripted answer. (0, 0) is
    // refused, then (0, 2500) leads from (0, 0) to (0, 2500).
    EXPECT_EQ(mode->OnKeyPlus(nullptr, 1, 0), 0);
    EXPECT_EQ(view.beeps, 2);
    // The count is 2 with one point entered, so it runs one ahead of the accepted points. The
    // refused offset left it unchanged.
    EXPECT_EQ(mode->Input().GetPointCount(), 2);
    EXPECT_EQ(mode->OnKeyPlus(nullptr, 1, 0), 0);
    EXPECT_EQ(view.captions.back(), QStringLiteral("相対座標値入力"));
    EXPECT_EQ(mode->OnRButtonUp(nullptr, 0, 0, 0), ModeResult::SelectMode);
    ExpectSegments(Segments(), {{0, 0, 0, 2500}});
}

TEST_F(WallInputTest, TypedPointsBuildARunAndEndASegment)
{
    auto mode = Mode(3);
    // Return asks for absolute coordinates, and two answers give both ends of the wall without a
    // mouse click.
    view.positions = {skPoint(100, 200), skPoint(1100, 200)};
    EXPECT_EQ(mode->OnKeyReturn(nullptr, 1, 0), 0);
    EXPECT_EQ(view.captions.front(), QStringLiteral("座標値入力"));
    EXPECT_EQ(mode->OnKeyReturn(nullptr, 1, 0), ModeResult::SelectMode);
    ExpectSegments(Segments(), {{100, 200, 1100, 200}});

    auto run = Mode(0);
    // The answers are a first point, the same point again and a cancelled dialog. The last two
    // must leave the run as it was after the first.
    view.positions = {skPoint(0, 0), skPoint(0, 0), std::nullopt};
    run->OnKeyReturn(nullptr, 1, 0);
    EXPECT_EQ(run->OnKeyReturn(nullptr, 1, 0), 0);
    EXPECT_EQ(view.beeps, 1) << "the typed point repeats the last one";
    EXPECT_EQ(run->OnKeyReturn(nullptr, 1, 0), 0) << "cancel";
    EXPECT_EQ(run->Input().GetPointCount(), 2);
}

TEST_F(WallInputTest, BackspaceAndEscapeDropInputWithoutAnUndoStep)
{
    auto mode = Mode(0);
    const std::uint32_t before = list().GetLastStep();
    Click(*mode, 0, 0);
    Click(*mode, 1000, 0);
    mode->OnKeyBack(nullptr, 1, 0);
    EXPECT_EQ(mode->Input().GetPointCount(), 2);
    // Taking back the last remaining point empties the input altogether, from a count of 2 to 0.
    mode->OnKeyBack(nullptr, 1, 0);
    EXPECT_EQ(mode->Input().GetPointCount(), 0);
    Click(*mode, 0, 0);
    mode->OnKeyEscape(nullptr, 1, 0);
    EXPECT_EQ(mode->Input().GetPointCount(), 0);
    EXPECT_EQ(mode->OnRButtonUp(nullptr, 0, 0, 0), ModeResult::SelectMode) << "no input: back to selection";
    EXPECT_EQ(list().GetLastStep(), before);
}

TEST_F(WallInputTest, SizedRectangleAsksTheRememberedSizeAndPlacesItCentred)
{
    auto& sizes = document->Defaults().m_RectSizes.values;
    sizes[skInputWallMode::kRectWidth] = 1500;
    sizes[skInputWallMode::kRectHeight] = 700;
    auto refused = Mode(2);
    // No size answer is scripted yet, so the mode does not start. The dialog was still offered the
    // remembered 1500, and that value stays stored.
    EXPECT_EQ(refused->BeginMode(), 0);
    ASSERT_EQ(view.shownSizes.size(), 1u);
    EXPECT_DOUBLE_EQ(view.shownSizes[0].width, 1500);
    EXPECT_DOUBLE_EQ(sizes[skInputWallMode::kRectWidth], 1500);

    view.sizeAnswer = RectangleSize{2000, 1000, 0};
    auto mode = Mode(2);
    ASSERT_EQ(mode->BeginMode(), 1);
    // An accepted size is remembered as soon as the mode begins, before the rectangle is placed.
    EXPECT_DOUBLE_EQ(sizes[skInputWallMode::kRectWidth], 2000);
    mode->OnMouseMove(nullptr, 0, view.X(5000), view.Y(5000));
    EXPECT_EQ(Click(*mode, 5000, 5000), ModeResult::SelectMode);
    // The click is the centre: 5000 less and plus 1000 gives x from 4000 to 6000, and 5000 less
    // and plus 500 gives y from 4500 to 5500.
    ExpectSegments(Segments(), {{4000, 5500, 4000, 4500}, {4000, 4500, 6000, 4500}, {6000, 4500, 6000, 5500},
                                {6000, 5500, 4000, 5500}});
}

TEST_F(WallInputTest, AutomaticSnapActsAsTheElementSnap)
{
    // A line's vertex near the click: the element snap (mode 8) takes it.
    add(new skPolyline(document->GetCurrentLayer(), 0, 0, 0, {{1000, 1000}, {3000, 1000}}));
    auto mode = Mode(3);
    Click(*mode, 1050, 970);
    // The second click is close to the other vertex in x but 2000 units away in y, so it is taken
    // as clicked.
    Click(*mode, 2990, 3000);
    ExpectSegments(Segments(), {{1000, 1000, 2990, 3000}});
}
