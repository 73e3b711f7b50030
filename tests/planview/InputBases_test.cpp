// The polygon input base through a mode that keeps each finished outline, and
// the point modes.
#include "ModeViewDouble.h"
#include "PlanViewDoubles.h"

#include "core/controlpoint/skControlPoint.h"
#include "core/pickpoint/skPickPoint.h"
#include "document/DocumentFixture.h"
#include "elements/polygon/skPolygon.h"
#include "planview/modes/skPGMode.h"
#include "planview/modes/skPLMode.h"
#include "planview/modes/skPointMode.h"

using namespace plantest;

namespace {

// Stores each outline the polygon base finishes. The answer of ExecuteInput decides what follows:
// 0 keeps the mode for another outline, while the 2 given without continuous input reaches the
// tests as ModeResult::SelectMode.
class OutlineMode : public skPGMode
{
public:
    explicit OutlineMode(int kind) : skPGMode(kind, 0, 0, 1, 0, 0, 0, 0, 5) {}
    int ExecuteInput(IModeView&) override
    {
        outlines.push_back(Input().m_points);
        return IsContinuous() ? 0 : 2;
    }
    std::vector<std::vector<skPoint>> outlines;
};

class RunMode : public skPLMode
{
public:
    explicit RunMode(int kind) : skPLMode(kind, 0, 0, 0, 1, 0) {}
    int ExecuteInput(IModeView&) override
    {
        runs.push_back(Input().m_points);
        return 0;
    }
    std::vector<std::vector<skPoint>> runs;
};

class InputBaseTest : public doctest::DocumentTest
{
protected:
    // The host is registered through a static call. The destructor clears it before the members
    // go, so no later test can reach the dead host.
    InputBaseTest() : view(document.get()) { PlanViewHost::Set(&host); }
    ~InputBaseTest() override { PlanViewHost::Set(nullptr); }

    // BeginMode is not called here; a test of a shape that asks its size calls it itself. The mode
    // is given a pointer to the fixture's view, so it must not outlive the fixture.
    std::unique_ptr<OutlineMode> Mode(int kind)
    {
        auto mode = std::make_unique<OutlineMode>(kind);
        mode->AttachView(&view);
        return mode;
    }
    // Takes plan coordinates and turns them into the view's pixels. Only the press is sent; a
    // release, where it matters, is a separate call.
    int Click(skMode& mode, double x, double y, int flags = 0)
    {
        return mode.OnLButtonDown(nullptr, flags, view.X(x), view.Y(y));
    }

    ResourceScope resources;
    RecordingViewHost host;
    ScriptedModeView view;
};

} // namespace

TEST_F(InputBaseTest, PolygonClosesOnItsFirstPointOnlyAfterThreeVertices)
{
    auto mode = Mode(skPGMode::FreePolygon);
    Click(*mode, 0, 0);
    Click(*mode, 1000, 0);
    EXPECT_EQ(Click(*mode, 0, 0), 0) << "after two vertices the first point is one more vertex";
    EXPECT_TRUE(mode->outlines.empty());
    // Escape drops the three vertices, so the outline below starts empty and its count of 3 is its
    // own.
    mode->OnKeyEscape(nullptr, 1, 0);

    Click(*mode, 0, 0);
    Click(*mode, 1000, 0);
    Click(*mode, 1000, 1000);
    EXPECT_EQ(Click(*mode, 0, 0), ModeResult::SelectMode);
    ASSERT_EQ(mode->outlines.size(), 1u);
    EXPECT_EQ(mode->outlines[0].size(), 3u);
}

TEST_F(InputBaseTest, TwoClicksAndADoubleClickGiveATriangle)
{
    auto mode = Mode(skPGMode::FreePolygon);
    Click(*mode, 0, 0);
    Click(*mode, 1000, 0);
    Click(*mode, 500, 800);
    // A double click follows an ordinary press at the same place. That press has already set the
    // third vertex, and the double click must not add another.
    EXPECT_EQ(mode->OnLButtonDblClk(nullptr, 0, view.X(500), view.Y(800)), ModeResult::SelectMode);
    ASSERT_EQ(mode->outlines.size(), 1u);
    EXPECT_EQ(mode->outlines[0].size(), 3u);
}

TEST_F(InputBaseTest, AnOutlineWithoutAreaIsDroppedWithABeep)
{
    auto mode = Mode(skPGMode::FreePolygon);
    Click(*mode, 0, 0);
    Click(*mode, 1000, 0);
    Click(*mode, 2000, 0);
    // The three points lie on one line, so the area is 0. The right button ends the outline, but
    // ExecuteInput is not reached, the input is emptied and the mode stays.
    EXPECT_EQ(mode->OnRButtonUp(nullptr, 0, 0, 0), 0);
    EXPECT_TRUE(mode->outlines.empty());
    EXPECT_EQ(view.beeps, 1);
    EXPECT_EQ(mode->Input().GetPointCount(), 0);
}

TEST_F(InputBaseTest, ZeroRelativeOffsetIsRefused)
{
    auto mode = Mode(skPGMode::FreePolygon);
    Click(*mode, 0, 0);
    // Queued answers for the typed offset, one for each plus key. (0, 0) is refused and the count
    // stays at 2, one more than the single clicked vertex; (300, 400) is accepted and makes it 3.
    view.positions = {skPoint(0, 0), skPoint(300, 400)};
    mode->OnKeyPlus(nullptr, 1, 0);
    EXPECT_EQ(view.beeps, 1);
    EXPECT_EQ(mode->Input().GetPointCount(), 2);
    mode->OnKeyPlus(nullptr, 1, 0);
    EXPECT_EQ(mode->Input().GetPointCount(), 3);
    EXPECT_DOUBLE_EQ(mode->Input().m_points[1].x, 300);
    EXPECT_DOUBLE_EQ(mode->Input().m_points[1].y, 400);
}

TEST_F(InputBaseTest, SizedShapesAskTheirSizeAndTypedReturnPlacesThemCentred)
{
    auto refused = Mode(skPGMode::SizedRect);
    EXPECT_EQ(refused->BeginMode(), 0) << "a cancelled size keeps the mode out";
    // Turned by 90 degrees, the 1000 by 500 rectangle stands upright: about the origin x runs from
    // -250 to 250 and y from -500 to 500. Corners 0 and 2 are opposite, so these two fix size and
    // centre.
    view.sizeAnswer = RectangleSize{1000, 500, 90};
    auto mode = Mode(skPGMode::SizedRect);
    ASSERT_EQ(mode->BeginMode(), 1);
    view.positions = {skPoint(0, 0)};
    EXPECT_EQ(mode->OnKeyReturn(nullptr, 1, 0), 0) << "typed placement forces continuous input";
    ASSERT_EQ(mode->outlines.size(), 1u);
    const auto& c = mode->outlines[0];
    EXPECT_NEAR(c[0].x, -250, 1e-9);
    EXPECT_NEAR(c[0].y, -500, 1e-9);
    EXPECT_NEAR(c[2].x, 250, 1e-9);
    EXPECT_NEAR(c[2].y, 500, 1e-9);

    view.sizeAnswer = RectangleSize{2000, 1000, 0};
    auto ellipse = Mode(skPGMode::SizedEllipse);
    ASSERT_EQ(ellipse->BeginMode(), 1) << "an ellipse of given size asks its size at the start too";
    ellipse->OnMouseMove(nullptr, 0, view.X(0), view.Y(0));
    Click(*ellipse, 0, 0);
    ASSERT_EQ(ellipse->outlines.size(), 1u);
    EXPECT_EQ(ellipse->outlines[0].size(), 32u);
    EXPECT_NEAR(ellipse->outlines[0][0].x, 1000, 1e-9) << "the asked width";
}

TEST_F(InputBaseTest, DiagonalRectangleDragCommitsOnReleaseBeyondTenPixels)
{
    auto mode = Mode(skPGMode::DiagonalRect);
    Click(*mode, 0, 0);
    // By the message below, sides of 50 and 40 units make 9 pixels, so a pixel is 10 units and the
    // two sides are added. This release is 15 pixels wide but flat; the last one, 5 + 5 = 10, is
    // enough to commit.
    EXPECT_EQ(mode->OnLButtonUp(nullptr, 0, view.X(150), view.Y(0)), 0) << "no height";
    EXPECT_EQ(mode->OnLButtonUp(nullptr, 0, view.X(50), view.Y(40)), 0) << "9 pixels wait for a second click";
    EXPECT_EQ(mode->OnLButtonUp(nullptr, 0, view.X(50), view.Y(50)), ModeResult::SelectMode);
    ASSERT_EQ(mode->outlines.size(), 1u);
    EXPECT_EQ(mode->outlines[0].size(), 4u);
}

TEST_F(InputBaseTest, PointModesPlaceOnePointPerClick)
{
    skPointMode points;
    points.AttachView(&view);
    EXPECT_EQ(points.OnLButtonDown(nullptr, 0, view.X(1230), view.Y(450)), ModeResult::SelectMode);
    auto placed = LiveOf<skControlPoint>(list());
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_TRUE(placed[0]->IsPrimary());
    EXPECT_DOUBLE_EQ(placed[0]->m_x, 1230);

    // With continuous input on, a click answers 0 and the mode stays; the point mode above,
    // without it, gave way to the select mode after one point.
    host.continuous = true;
    skPickPointMode picks;
    picks.AttachView(&view);
    const std::uint32_t before = list().GetLastStep();
    EXPECT_EQ(picks.OnLButtonDown(nullptr, 0, view.X(0), view.Y(0)), 0);
    EXPECT_EQ(picks.OnLButtonDown(nullptr, 0, view.X(100), view.Y(0)), 0);
    EXPECT_EQ(LiveOf<skPickPoint>(list()).size(), 2u);
    EXPECT_EQ(list().GetLastStep(), before + 2) << "one step a point";
    EXPECT_EQ(picks.OnKeyEscape(nullptr, 1, 0), ModeResult::SelectMode);
    EXPECT_EQ(picks.OnRButtonUp(nullptr, 0, 0, 0), ModeResult::SelectMode);
    QString first, second;
    picks.GetGuideTexts(first, second);
    if (resources.Loaded())
        EXPECT_EQ(first, QStringLiteral("吸着ポイントを配置"));
}

TEST_F(InputBaseTest, AWireRunIsRoutedInAxisParallelSegments)
{
    document->State().defaults.m_nSnapMode = 6;
    RunMode mode(skPLMode::Wire);
    mode.AttachView(&view);
    Click(mode, 0, 0);
    // Without objects the wire leaves its start to the right and enters the end from the left.
    Click(mode, 1000, 500);
    ASSERT_EQ(mode.runs.size(), 1u);
    // The wire turns halfway: x goes from 0 to 500, y rises to 500 there, and x goes on to 1000.
    const std::vector<skPoint> expected{{0, 0}, {500, 0}, {500, 500}, {1000, 500}};
    ASSERT_EQ(mode.runs[0].size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(mode.runs[0][i].x, expected[i].x) << i;
        EXPECT_EQ(mode.runs[0][i].y, expected[i].y) << i;
    }
}
