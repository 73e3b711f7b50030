// The selection commands on a real document: each change is one undo step,
// copies end selected, and Cancel, zero values or refused values leave the
// model and the undo history alone.
#include "SelectionCommandsFixture.h"
#include "ModeViewDouble.h"
#include "PlanViewDoubles.h"

#include "elements/polygon/skPolygon.h"
#include "planview/modes/skArcInputMode.h"

#include <numbers>

using namespace plantest;

namespace {

using P = std::vector<skPoint>;

// Offsets carries the two offsets and then the two counts, and a count includes the source: 3
// gives two copies. The x offset is the free gap, so the pitch is the line's width plus the gap,
// 600 + 200 = 800, and the copies start at 800 and 1600.
TEST_F(SelectionCommandsTest, IntervalCopyPlacesCopiesWithTheGapAndUndoesInOneStep)
{
    Line(0, 0, 600, 0);
    const std::uint32_t step = list().GetCurrentStep();
    dialogs.offsets = ITransformDialogs::Offsets{200, 0, 3, 1};
    commands.OnCommand(40088);
    EXPECT_EQ(Starts(), (P{{0, 0}, {800, 0}, {1600, 0}}));
    EXPECT_EQ(SelectedStarts(), (P{{800, 0}, {1600, 0}}));
    EXPECT_EQ(host.statusTexts.front(), QStringLiteral("間隔コピー中（0％）..."));
    EXPECT_EQ(host.statusTexts.back(), QStringLiteral("間隔コピー中（100％）..."));
    ASSERT_EQ(list().GetCurrentStep(), step + 1);
    list().Undo();
    EXPECT_EQ(Starts(), (P{{0, 0}}));

    // The command works on the selection, so the line is selected afresh instead of relying on
    // what the undo leaves selected.
    list().SelectAllEditable();
    // The sign of the gap picks the side while its size still adds to the width: -(600 + 200) =
    // -800, then -1600. The expected list runs by rising x, not in the order the copies were made.
    dialogs.offsets = ITransformDialogs::Offsets{-200, 0, 3, 1};
    commands.OnCommand(40088);
    EXPECT_EQ(Starts(), (P{{-1600, 0}, {-800, 0}, {0, 0}}));
}

// Here the offset is the pitch from start to start, unlike the interval copy: the line's own
// extent of 100 is not added, so a pitch of 1000 puts the copies at 1000 and 2000.
TEST_F(SelectionCommandsTest, ArrayCopiesAndTheirRefusedCombinations)
{
    Line(0, 0, 100, 100);
    // Taken before the refused answers, so that one comparison after the loop covers all four; a
    // step opened by any of them would show in it.
    const std::uint32_t step = list().GetCurrentStep();
    // Cancel, 1 x 1, a zero pitch with a count above 1, a count below 1.
    for (const auto& refused : std::vector<std::optional<ITransformDialogs::Offsets>>{
             std::nullopt, ITransformDialogs::Offsets{100, 100, 1, 1}, ITransformDialogs::Offsets{0, 0, 3, 1},
             ITransformDialogs::Offsets{100, 0, 0, 1}}) {
        dialogs.offsets = refused;
        commands.OnCommand(32796);
    }
    EXPECT_EQ(list().GetCurrentStep(), step);
    EXPECT_EQ(Starts().size(), 1u);

    dialogs.offsets = ITransformDialogs::Offsets{1000, 0, 3, 1};
    commands.OnCommand(32796);
    EXPECT_EQ(SelectedStarts(), (P{{1000, 0}, {2000, 0}}));
    EXPECT_EQ(list().GetCurrentStep(), step + 1);
}

TEST_F(SelectionCommandsTest, RotateCopiesAboutTheSelectionCentre)
{
    Line(0, 0, 200, 0); // centre (100, 0)
    // The count of 4 means four copies besides the source, unlike the array's count, so five lines
    // lie in the document afterwards.
    dialogs.rotation = ITransformDialogs::Rotation{90, 0, 4};
    commands.OnCommand(32800);
    // The start (0, 0) lies 100 to the left of the centre. Turned by 90 degrees it comes to (100,
    // -100), by 180 to (200, 0), by 270 to (100, 100) and by 360 back to (0, 0). The expected list
    // is ordered by x and then y, not by angle.
    const P starts = Starts();
    // Copies at 90, 180, 270 and 360 degrees.
    EXPECT_EQ(starts, (P{{0, 0}, {0, 0}, {100, -100}, {100, 100}, {200, 0}})) << "the last copy lies on the source";
    EXPECT_EQ(SelectedStarts().size(), 4u);
    list().Undo();
    EXPECT_EQ(Starts().size(), 1u);
}

TEST_F(SelectionCommandsTest, TurnsAndFlipsGoAboutTheOutlineCentre)
{
    skPolyline* line = Line(0, 0, 200, 0);
    struct Case
    {
        unsigned command;
        P points;
    };
    // All four work about (100, 0). 32918 and 32923 swap the ends. 32920 and 32919 are quarter
    // turns in opposite directions: the first takes the start down to (100, -100), the second up
    // to (100, 100).
    const Case cases[] = {{32918, {{200, 0}, {0, 0}}},
                          {32920, {{100, -100}, {100, 100}}},
                          {32919, {{100, 100}, {100, -100}}},
                          {32923, {{200, 0}, {0, 0}}}};
    for (const Case& c : cases) {
        commands.OnCommand(c.command);
        // The result is read through the selection and not through the pointer kept above, so the
        // check holds even if the command puts another object in the line's place.
        skPolyline* turned = SelectedLine();
        ASSERT_NE(turned, nullptr);
        EXPECT_EQ(turned->Points(), c.points) << c.command;
        // Each case must start from the same horizontal line, so the turn is taken back and the
        // line selected again before the next command.
        list().Undo();
        list().SelectAllEditable();
    }
    // After four changes and four undos the very same object is live again, not just one with
    // equal points.
    EXPECT_TRUE(list().IsLive(line));
}

// One distance answer serves both commands. The move takes the start from 0 to 250 and leaves the
// line selected, so the copy starts from there and lands at 250 + 250 = 500.
TEST_F(SelectionCommandsTest, DirectionMovesAndCopies)
{
    Line(0, 0, 100, 600);
    dialogs.distance = 250;
    commands.OnCommand(33014); // right
    EXPECT_EQ(Starts(), (P{{250, 0}}));
    EXPECT_EQ(dialogs.asked.back(), QStringLiteral("右に移動"));
    commands.OnCommand(33123); // copy right
    EXPECT_EQ(SelectedStarts(), (P{{500, 0}}));
    EXPECT_EQ(dialogs.asked.back(), QStringLiteral("右にコピー"));

    const std::uint32_t step = list().GetCurrentStep();
    // Zero is an answer that changes nothing, while the reset below leaves no answer at all, which
    // is how the dialog double reports Cancel. Both have to end before an undo step is opened.
    dialogs.distance = 0.0;
    commands.OnCommand(33011);
    dialogs.distance.reset();
    commands.OnCommand(33011);
    EXPECT_EQ(list().GetCurrentStep(), step) << "zero and Cancel open no step";
}

// The extent along the direction counts, here the height: 600 + 100 = 700 downwards, which is
// negative y. With a gap of -100 the pitch keeps its size of 700 and changes sides.
TEST_F(SelectionCommandsTest, IntervalCopyByDirectionKeepsTheGap)
{
    Line(0, 0, 100, 600); // 600 high
    dialogs.distance = 100;
    commands.OnCommand(40115); // down
    EXPECT_EQ(dialogs.asked.back(), QStringLiteral("間隔を指定して下にコピー"));
    EXPECT_EQ(SelectedStarts(), (P{{0, -700}}));
    list().Undo();
    list().SelectAllEditable();
    dialogs.distance = -100;
    commands.OnCommand(40115);
    EXPECT_EQ(SelectedStarts(), (P{{0, 700}})) << "a negative gap copies to the other side";
}

TEST_F(SelectionCommandsTest, ScalingRefusesDegenerateRatios)
{
    Line(0, 0, 1500, 500);
    const std::uint32_t step = list().GetCurrentStep();
    // The bad ratios reach the command as if the dialog had accepted them, so the command itself
    // has to refuse them. Only x is set; y keeps its default, so x alone causes the refusal.
    for (double bad : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        ITransformDialogs::Scale answer;
        answer.ratioX = bad;
        dialogs.scale = answer;
        commands.OnCommand(33015);
    }
    EXPECT_EQ(list().GetCurrentStep(), step);
    // The dialog is handed the size of the selection, 1500 by 500, even though its answers were
    // refused.
    EXPECT_DOUBLE_EQ(dialogs.scaleShown.width, 1500);
    EXPECT_DOUBLE_EQ(dialogs.scaleShown.sizeY, 500);

    // Scaling goes about the centre (750, 250): the x distances of 750 on both sides become 1500,
    // giving -750 and 2250. The untouched y ratio leaves 0 and 500 as they were.
    ITransformDialogs::Scale twice;
    twice.ratioX = 2;
    dialogs.scale = twice;
    commands.OnCommand(33015);
    skPolyline* scaled = SelectedLine();
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(scaled->Points(), (P{{-750, 0}, {2250, 500}}));
    for (const skPoint& p : scaled->Points())
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));

    // The usable answer from above is still set, so a command that forgot to look at the selection
    // would ask again and leave a trace in the cleared list.
    list().DeselectAll(nullptr);
    dialogs.asked.clear();
    commands.OnCommand(33015);
    EXPECT_TRUE(dialogs.asked.isEmpty()) << "nothing selected: no dialog";
}

TEST_F(SelectionCommandsTest, CursorKeysMoveTheSelectionOrScroll)
{
    // With nothing to move, the key is passed on as a posted view command, 32812 for this key.
    commands.OnCommand(33175); // Left, nothing selected
    EXPECT_EQ(viewHost.posted, (std::vector<unsigned>{32812}));
    Line(0, 0, 10, 10);
    // With a selection the same group of keys moves it, here by 100 downwards, and posts nothing.
    commands.OnCommand(33177); // Down
    EXPECT_EQ(Starts(), (P{{0, -100}}));

    // The 3D window or a table window keeps the arrow keys while it is active.
    host.ownWindowActive = true;
    // The line is still selected, so without the window check these keys would move it. The
    // unchanged count of posted commands shows that they do not scroll either.
    commands.OnCommand(33177);
    commands.OnCommand(33175);
    EXPECT_EQ(Starts(), (P{{0, -100}}));
    EXPECT_EQ(viewHost.posted.size(), 1u);
}

TEST_F(SelectionCommandsTest, AdjacentCopyAndAlignment)
{
    Line(0, 0, 300, 100);
    // An adjacent copy is one with no gap, so its pitch is the width: 300.
    commands.OnCopyAdjacent(SelectionCommands::Direction::Right, false);
    EXPECT_EQ(SelectedStarts(), (P{{300, 0}}));

    // The first line and its copy stay in the document, so they must leave the selection or the
    // alignment would take them in.
    list().DeselectAll(nullptr);
    skPolyline* a = Line(0, 0, 100, 100, false);
    // The last two numbers are an extent, not an end point: this line runs from (500, -300) to
    // (600, -200). Passing false leaves it unselected, so that the roles can be given by hand
    // below.
    skPolyline* b = Line(500, -300, 100, 100, false);
    // The primary object is the reference and stays; the secondary one moves. The top of a is 100
    // and that of b is -200, so b rises by 300 and keeps its x.
    a->SelectPrimary();
    b->SelectSecondary();
    dialogs.arrangement = ITransformDialogs::Arrangement{0, 1, 0};
    commands.OnCommand(33009);
    // Looked up by its id, which still finds the line if the alignment has put a new object in its
    // place.
    auto* moved = dynamic_cast<skPolyline*>(list().FindByID(b->m_id.Low(), b->m_id.High()));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->Points(), (P{{500, 0}, {600, 100}})) << "only the tops are aligned";
}

TEST_F(SelectionCommandsTest, LayerMoveAndCopy)
{
    Line(0, 0, 10, 10);
    dialogs.layer = 7;
    commands.OnCommand(32852);
    ASSERT_EQ(list().CountSelected(), 1);
    ASSERT_NE(SelectedLine(), nullptr);
    EXPECT_EQ(SelectedLine()->m_layer, 7);
    // The index into the flags is the layer number, and each flag set gives one copy: here on
    // layers 3 and 9, while the source stays on 7.
    std::vector<std::int32_t> flags(14, 0);
    flags[3] = flags[9] = 1;
    dialogs.layerFlags = flags;
    commands.OnCommand(32853);
    std::vector<std::int32_t> layers;
    for (skPrimitive* o : list().GetAliveMembers())
        layers.push_back(o->m_layer);
    EXPECT_EQ(layers, (std::vector<std::int32_t>{7, 3, 9}));
    const std::uint32_t step = list().GetCurrentStep();
    // A layer of -1 changes nothing and opens no undo step.
    dialogs.layer = -1;
    commands.OnCommand(32852);
    EXPECT_EQ(list().GetCurrentStep(), step);
}

TEST_F(SelectionCommandsTest, DeleteKeepsLockedObjects)
{
    Line(0, 0, 10, 10);
    // This line is selected like the first and locked afterwards, so the lock alone decides that
    // it stays.
    skPolyline* locked = Line(50, 0, 10, 10);
    locked->SetLocked(1);
    commands.OnCommand(32782);
    EXPECT_EQ(Starts(), (P{{50, 0}}));
    list().Undo();
    EXPECT_EQ(Starts().size(), 2u);
}

// The flip adds a half turn and takes off a full one only above 360: 180 gives 360, not 0, while
// 270 gives 450 and so 90.
TEST(SelectionCommandsArithmetic, DoorFrontBackFlip)
{
    EXPECT_DOUBLE_EQ(SelectionCommands::FlippedDoorAngle(180), 360);
    EXPECT_DOUBLE_EQ(SelectionCommands::FlippedDoorAngle(270), 90);
    EXPECT_DOUBLE_EQ(SelectionCommands::FlippedDoorAngle(0), 180);
}

} // namespace

namespace {

// A half circle has 32 segments, 5.625 degrees each. A side of 2000 on a radius of 3000 spans 2 x
// asin(1/3), about 38.9 degrees, which is 6.9 such steps and is cut to 6. ArcPoints returns the
// points between the ends, so one fewer than the segments: 31 and 5.
TEST(ArcInputGeometryTest, TheSegmentsFollowTheAngleTheSideSpans)
{
    const skPoint p1(0, 0), p2(2000, 0);
    skPoint left, right;
    // The radius of half the side: a half circle of 32 segments, the centre on the side.
    skArcInputMode::Centres(p1, p2, 1000, left, right);
    EXPECT_EQ(left, skPoint(1000, 0));
    EXPECT_EQ(right, skPoint(1000, 0));
    EXPECT_EQ(skArcInputMode::ArcPoints(p1, p2, left, right, skArcInputMode::RightSide).size(), 31u);
    // Three half sides: about 38.9 degrees, 6 segments.
    skArcInputMode::Centres(p1, p2, 3000, left, right);
    EXPECT_GT(left.y, 0) << "the first centre lies on the left of the side";
    EXPECT_LT(right.y, 0);
    // The arc on one side is drawn about the centre on the other: the right centre lies at about
    // (1000, -2828), so the points rise to at most about 172 above the side.
    const auto bulging = skArcInputMode::ArcPoints(p1, p2, left, right, skArcInputMode::LeftSide);
    ASSERT_EQ(bulging.size(), 5u);
    // From the start towards the end, on the circle about the right centre, on the left side.
    for (std::size_t k = 0; k < bulging.size(); ++k) {
        EXPECT_GT(bulging[k].y, 0) << k;
        EXPECT_NEAR(std::hypot(bulging[k].x - right.x, bulging[k].y - right.y), 3000, 1e-6) << k;
        if (k > 0)
            EXPECT_GT(bulging[k].x, bulging[k - 1].x) << k;
    }
}

TEST_F(SelectionCommandsTest, ArcInputBendsTheSideTowardsThePointerInOneUndoStep)
{
    skPolyline* line = Line(0, 0, 2000, 0, false);
    ScriptedModeView view(document.get());
    {
        SCOPED_TRACE("cancelled");
        // No radius has been set in the dialog double yet, which stands for Cancel. The block ends
        // this mode before the real one is made.
        skArcInputMode mode(line, 0);
        EXPECT_EQ(mode.BeginMode(), 0) << "no radius given";
    }
    dialogs.arcRadius = 1000.0;
    skArcInputMode mode(line, 0);
    // The view is attached before the mode begins; it turns document points into pointer positions
    // and counts the redraws.
    mode.AttachView(&view);
    ASSERT_EQ(mode.BeginMode(), 1);
    // The dialog is told half the side's length, 2000 / 2, which is the smallest radius that still
    // reaches both ends. The radius of 1000 given here is that limit and makes a half circle.
    EXPECT_DOUBLE_EQ(dialogs.arcHalfChord, 1000);
    // The side runs towards positive x, so a pointer above it is on its left and one below it on
    // its right.
    mode.OnMouseMove(nullptr, 0, view.X(1000), view.Y(500));
    EXPECT_EQ(mode.GetSide(), skArcInputMode::LeftSide);
    mode.OnMouseMove(nullptr, 0, view.X(1000), view.Y(-500));
    EXPECT_EQ(mode.GetSide(), skArcInputMode::RightSide);
    EXPECT_EQ(view.feedbackRedraws, 2) << "the highlighted arc changes with the side";

    // Read after the moves, so that the difference counts the steps of the click alone.
    const auto step = list().GetLastStep();
    EXPECT_EQ(mode.OnLButtonUp(nullptr, 0, view.X(1000), view.Y(-500)), ModeResult::SelectMode);
    EXPECT_EQ(list().GetLastStep(), step + 1);
    std::vector<skPolyline*> lines = LiveOf<skPolyline>(list());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->m_id.GetValue(), line->m_id.GetValue()) << "the bent copy takes the line's place";
    // 31 points between the two old ends make 33, and index 16 is the middle of the arc, one
    // radius below the middle of the side.
    ASSERT_EQ(lines[0]->GetPointCount(), 33);
    EXPECT_EQ(lines[0]->GetPoint(0), skPoint(0, 0));
    EXPECT_EQ(lines[0]->GetPoint(32), skPoint(2000, 0));
    EXPECT_EQ(lines[0]->GetPoint(16), skPoint(1000, -1000)) << "the half circle bulges towards the pointer";

    list().Undo();
    // The live objects are collected again, since the undo has changed which line is live.
    lines = LiveOf<skPolyline>(list());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->GetPointCount(), 2) << "undo brings the straight side back";

    // Escape ends the mode without a change.
    skArcInputMode escaped(lines[0], 0);
    escaped.AttachView(&view);
    ASSERT_EQ(escaped.BeginMode(), 1);
    // A side is picked first, so Escape has a highlighted arc to drop and not just an idle mode.
    escaped.OnMouseMove(nullptr, 0, view.X(1000), view.Y(500));
    const auto before = list().GetLastStep();
    EXPECT_EQ(escaped.OnKeyEscape(nullptr, 1, 0), ModeResult::SelectMode);
    EXPECT_EQ(list().GetLastStep(), before);
    EXPECT_EQ(LiveOf<skPolyline>(list()).front()->GetPointCount(), 2);
    EXPECT_TRUE(SelectionCommands::Handles(33107));
}

TEST_F(SelectionCommandsTest, TheArcVariantGivesTheVertexCountOrAddsTheCircleOverTheSide)
{
    // This flag of the view host makes the mode ask the variant dialog; the counts at the end of
    // the test check which dialog was used.
    viewHost.arcVariant = true;
    skPolyline* line = Line(0, 0, 2000, 0, false);
    ScriptedModeView view(document.get());
    // Runs a whole mode: the answer must be set before BeginMode, which asks for it, and the move
    // below the side fixes the direction before the click ends the mode.
    const auto build = [&](skPolyline* object, const ITransformDialogs::ArcChoice& choice) {
        dialogs.arcVariant = choice;
        skArcInputMode mode(object, 0);
        mode.AttachView(&view);
        EXPECT_EQ(mode.BeginMode(), 1);
        mode.OnMouseMove(nullptr, 0, view.X(1000), view.Y(-500));
        return mode.OnLButtonUp(nullptr, 0, view.X(1000), view.Y(-500));
    };

    // A half circle of 15 vertices, made 16: eight segments, seven points between the ends.
    build(line, {1000.0, 1, 0, 15});
    std::vector<skPolyline*> lines = LiveOf<skPolyline>(list());
    ASSERT_EQ(lines.size(), 1u);
    // Seven points and the two ends make nine. Each of the eight segments turns 22.5 degrees, so
    // index 4 is at 90 degrees, the lowest point of the arc.
    ASSERT_EQ(lines[0]->GetPointCount(), 9);
    EXPECT_NEAR(lines[0]->GetPoint(4).x, 1000, 1e-6);
    EXPECT_NEAR(lines[0]->GetPoint(4).y, -1000, 1e-6);
    list().Undo();

    // The circle: a 16-sided polygon whose diameter is the side; the line stays as it was.
    line = LiveOf<skPolyline>(list()).front();
    // The radius may be 0 here: the circle takes it from the side, whose middle (1000, 0) is 1000
    // away from every vertex.
    build(line, {0.0, 0, 1, 16});
    const std::vector<skPolygon*> circles = LiveOf<skPolygon>(list());
    ASSERT_EQ(circles.size(), 1u);
    ASSERT_EQ(circles[0]->GetPointCount(), 16);
    EXPECT_EQ(circles[0]->m_layer, line->m_layer);
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(std::hypot(circles[0]->GetPoint(k).x - 1000, circles[0]->GetPoint(k).y), 1000, 1e-6) << k;
    EXPECT_EQ(circles[0]->GetPoint(0), skPoint(0, 0));
    EXPECT_EQ(line->GetPointCount(), 2);
    EXPECT_EQ(dialogs.asked.count(QStringLiteral("arc variant")), 2);
    EXPECT_EQ(dialogs.asked.count(QStringLiteral("arc")), 0) << "the plain dialog is not asked";
    list().Undo();
    EXPECT_TRUE(LiveOf<skPolygon>(list()).empty()) << "the circle came in one undo step";
}

} // namespace
