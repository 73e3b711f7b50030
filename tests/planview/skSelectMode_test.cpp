/*
 * Checks the plan's select mode through mouse and key messages: clicking, rubber band, moving and
 * copying, vertex dragging, context menus, cursors and lining up parts. The fixture starts one
 * mode on a scripted view and adds two parallel lines, a and b, 5000 units apart. A press decides
 * by what lies under it whether a band, a move or a handle drag may follow, later moves change the
 * mode's state, and the release commits the result as an undo step. Edits replace objects by
 * copies with the same ID, so tests find the current object through Live or LiveOf instead of the
 * old pointer.
 */
#include "ModeViewDouble.h"
#include "PlanViewDoubles.h"

#include "document/DocumentFixture.h"
#include "elements/floor/skFloor.h"
#include "elements/polygon/skPolygon.h"
#include "elements/polyline/skPolyline.h"
#include "parts/PartMasters.h"
#include "parts/part/skPart.h"
#include "planview/commands/SelectionCommands.h"
#include "planview/modes/skSelectMode.h"

#include <algorithm>
#include <functional>

using namespace plantest;

namespace {

// Lines far apart (no shape snap reaches from one to another) in a document, and a select mode on a scripted view.
class SelectModeTest : public doctest::DocumentTest
{
protected:
    SelectModeTest() : view(document.get())
    {
        PlanViewHost::Set(&host);
        mode.AttachView(&view);
        mode.BeginMode();
        a = Line({{0, 0}, {2000, 0}});
        b = Line({{0, 5000}, {2000, 5000}});
    }
    // The host belongs to this fixture, so the global pointer must not outlast it.
    ~SelectModeTest() override { PlanViewHost::Set(nullptr); }

    skPolyline* Line(std::vector<skPoint> points)
    {
        auto* line = new skPolyline(document->GetCurrentLayer(), 0, 0, 0, std::move(points));
        add(line);
        return line;
    }
    void Press(double x, double y, int flags = 0) { mode.OnLButtonDown(nullptr, flags, view.X(x), view.Y(y)); }
    // A move with the button held, as between a press and its release.
    void Move(double x, double y, int flags = 0)
    {
        // The button flag is needed: a move without it tells the mode that the release was lost,
        // and the gesture is dropped.
        mode.OnMouseMove(nullptr, flags | MK_LBUTTON, view.X(x), view.Y(y));
    }
    // A move with no button held.
    void Hover(double x, double y) { mode.OnMouseMove(nullptr, 0, view.X(x), view.Y(y)); }
    int Release(double x, double y, int flags = 0) { return mode.OnLButtonUp(nullptr, flags, view.X(x), view.Y(y)); }
    // Press and release on the same point, with the same keys held for both.
    int Click(double x, double y, int flags = 0)
    {
        Press(x, y, flags);
        return Release(x, y, flags);
    }
    // The live line that took over the ID of one given (moves replace objects by edited copies).
    skPolyline* Live(const skPolyline* original) const
    {
        // Compares IDs and not pointers. The given object is still read after it has been replaced
        // or deleted, which relies on the undo list keeping it. Null means that no live line has
        // the ID.
        for (skPolyline* line : LiveOf<skPolyline>(*document->GetPrimitiveList()))
            if (line->m_id.GetValue() == original->m_id.GetValue())
                return line;
        return nullptr;
    }

    RecordingViewHost host;
    ScriptedModeView view;
    skSelectMode mode;
    skPolyline* a = nullptr;
    skPolyline* b = nullptr;
};

} // namespace

TEST_F(SelectModeTest, ClicksSelectToggleAndChangeThePrimaryObject)
{
    // 30 units are 3 pixels off the line and still hit it.
    Click(1000, 30);
    EXPECT_TRUE(a->IsPrimary());
    Click(1000, 5030, MK_SHIFT);
    EXPECT_TRUE(b->IsSelected());
    EXPECT_FALSE(b->IsPrimary()) << "Shift adds without making primary";
    // Ctrl on a line that is already selected makes it primary and moves a down to an ordinary
    // selected object. Shift on it then takes it out.
    Click(1000, 5030, MK_CONTROL);
    EXPECT_TRUE(b->IsPrimary());
    EXPECT_FALSE(a->IsPrimary());
    Click(1000, 5030, MK_SHIFT);
    EXPECT_FALSE(b->IsSelected());
    EXPECT_TRUE(a->IsPrimary()) << "the first remaining object becomes primary";
    Click(9000, 9000);
    EXPECT_EQ(list().CountSelected(), 0) << "a click on empty space clears";
}

TEST_F(SelectModeTest, TheSelectionStepsInFrontAndBehindThroughTheObjectsUnderThePressedPoint)
{
    // Both new lines pass through (1000, 0), as a does. From the bottom the order is a, b, c, d,
    // with b out of reach at y = 5000.
    skPolyline* c = Line({{1000, -1000}, {1000, 1000}});
    skPolyline* d = Line({{500, -500}, {1500, 500}});
    Click(1000, 0);
    ASSERT_TRUE(d->IsPrimary()) << "the click takes the topmost object";
    // The steps go d, c, a and skip b, using the point of the last click. Each step replaces the
    // selection instead of adding to it.
    mode.SelectBackObject(nullptr);
    EXPECT_TRUE(c->IsPrimary());
    EXPECT_EQ(list().CountSelected(), 1);
    mode.SelectBackObject(nullptr);
    EXPECT_TRUE(a->IsPrimary()) << "the line far away is not under the point";
    mode.SelectBackObject(nullptr);
    EXPECT_TRUE(a->IsPrimary()) << "nothing behind the last one: the selection stays";
    mode.SelectFrontObject(nullptr);
    EXPECT_TRUE(c->IsPrimary());
    mode.SelectFrontObject(nullptr);
    EXPECT_TRUE(d->IsPrimary());
    EXPECT_EQ(list().CountSelected(), 1);
    EXPECT_FALSE(b->IsSelected());
    // The menu's commands reach the select mode.
    EXPECT_TRUE(SelectionCommands::Handles(32902));
    EXPECT_TRUE(SelectionCommands::Handles(32903));
}

TEST_F(SelectModeTest, RubberBandSelectsWhatItMeets)
{
    Press(-500, -500);
    Move(-470, -470);
    EXPECT_EQ(mode.GetState(), skSelectMode::PressedEmpty) << "3 pixels are still a click";
    // 40 units to the side are 4 pixels, which is enough to turn the press into a band.
    Move(-460, -500);
    EXPECT_EQ(mode.GetState(), skSelectMode::RubberBand);
    Move(3000, 6000);
    Release(3000, 6000);
    EXPECT_TRUE(a->IsSelected());
    EXPECT_TRUE(b->IsSelected());
    EXPECT_EQ(list().CountSelected(), 2);
    EXPECT_NE(list().GetPrimarySelected(), nullptr);

    // Ctrl: only the selected objects that meet the band stay.
    Press(-500, -500, MK_CONTROL);
    // This band reaches y = 1000, so it meets a at y = 0 and misses b at y = 5000.
    Move(3000, 1000, MK_CONTROL);
    Release(3000, 1000, MK_CONTROL);
    EXPECT_TRUE(a->IsSelected());
    EXPECT_FALSE(b->IsSelected());
    EXPECT_TRUE(a->IsPrimary());
}

TEST_F(SelectModeTest, DragMovesTheSelectionInOneStepAndCtrlCopies)
{
    document->State().defaults.m_nSnapMode = 6;
    const std::uint32_t before = list().GetLastStep();
    // Nothing is selected yet: the press itself takes the line, so it can be dragged at once.
    Press(1000, 0);
    Move(1300, 0);
    EXPECT_EQ(mode.GetState(), skSelectMode::Moving);
    // The release decides the distance, not the last move: from (1000, 0) to (1300, 400) is (300,
    // 400), which takes the first point from (0, 0) to (300, 400).
    Release(1300, 400);
    skPolyline* moved = Live(a);
    ASSERT_NE(moved, nullptr);
    EXPECT_DOUBLE_EQ(moved->m_points[0].x, 300);
    EXPECT_DOUBLE_EQ(moved->m_points[0].y, 400);
    EXPECT_EQ(list().GetLastStep(), before + 1);

    Press(1300, 400);
    // The move has to leave the press by a few pixels to start the drag. The release then returns
    // to the grab point, so the distance is zero and no step is made.
    Move(1350, 400);
    Release(1300, 400);
    EXPECT_EQ(list().GetLastStep(), before + 1) << "a drop on the grab point changes nothing";

    Press(1300, 400);
    Move(1350, 400);
    // Ctrl counts at the release, although it was not held at the press. The original stays and a
    // third line is added, which one Undo takes away.
    Release(1300, 1400, MK_CONTROL);
    EXPECT_EQ(LiveOf<skPolyline>(list()).size(), 3u);
    EXPECT_EQ(list().GetLastStep(), before + 2);
    ASSERT_TRUE(list().Undo());
    EXPECT_EQ(LiveOf<skPolyline>(list()).size(), 2u);
}

TEST_F(SelectModeTest, DeleteAndPlusKeysEachMakeOneStep)
{
    Click(1000, 0);
    // The scripted answer to the distance dialog that the plus key opens.
    view.moveAnswer = skPoint(0, 0);
    const std::uint32_t before = list().GetLastStep();
    mode.OnKeyPlus(nullptr, 1, 0);
    EXPECT_EQ(list().GetLastStep(), before) << "a zero move makes no step";
    view.moveAnswer = skPoint(100, -50);
    mode.OnKeyPlus(nullptr, 1, 0);
    // The end point (2000, 0) moved by (100, -50) gives (2100, -50).
    EXPECT_DOUBLE_EQ(Live(a)->m_points[1].x, 2100);
    EXPECT_DOUBLE_EQ(Live(a)->m_points[1].y, -50);
    // 46 is the Delete key. Together with the move before it this makes two steps, and the Undo
    // below takes back the deletion alone.
    mode.OnKeyDown(nullptr, 46, 1, 0);
    EXPECT_EQ(Live(a), nullptr);
    EXPECT_EQ(list().GetLastStep(), before + 2);
    ASSERT_TRUE(list().Undo());
    EXPECT_NE(Live(a), nullptr);
}

TEST_F(SelectModeTest, ShiftDraggedPolygonVertexGoesOntoItsNeighboursLines)
{
    auto* polygon = new skPolygon(0, 0, 0, 0, 0, 0, 0, document->GetCurrentLayer());
    polygon->m_points = {{10000, 10000}, {11000, 10000}, {11000, 11000}};
    skRect bounds;
    // The points were assigned directly, so the bounds are worked out by hand before the object
    // goes into the list.
    polygon->CalcBounds(bounds, nullptr);
    polygon->SetBounds(bounds);
    add(polygon);
    // A click on the side selects the polygon first. The next press can then take vertex 1 as a
    // handle.
    Click(10500, 10000);
    ASSERT_TRUE(polygon->IsPrimary());
    // Vertex 1 (11000, 10000) lies between (10000, 10000) and (11000, 11000).
    Press(11000, 10000);
    ASSERT_EQ(mode.GetState(), skSelectMode::PressedHandle);
    Move(10120, 10640, MK_SHIFT);
    Release(10120, 10640, MK_SHIFT);
    auto polygons = LiveOf<skPolygon>(list());
    ASSERT_EQ(polygons.size(), 1u);
    // The pointer is 120 units from the vertical through the neighbour (10000, 10000), nearer than
    // to the other upright and level lines through the two neighbours, so x becomes 10000. The y
    // of 10640 comes out as 10650.
    EXPECT_DOUBLE_EQ(polygons[0]->m_points[1].x, 10000);
    EXPECT_DOUBLE_EQ(polygons[0]->m_points[1].y, 10650);
}

TEST_F(SelectModeTest, EscapeEndsABandAndTheContextMenuWaitsForIt)
{
    Press(-500, -500);
    Move(3000, 6000);
    mode.OnRButtonUp(nullptr, 0, view.X(1000), view.Y(0));
    EXPECT_TRUE(view.menus.empty()) << "no menu while a band is dragged";
    // Escape gives up the band without selecting, although it already covered both lines.
    mode.OnKeyEscape(nullptr, 1, 0);
    EXPECT_EQ(mode.GetState(), skSelectMode::Idle);
    EXPECT_EQ(list().CountSelected(), 0);

    mode.OnRButtonUp(nullptr, 0, view.X(9000), view.Y(9000));
    ASSERT_EQ(view.menus.size(), 1u);
    EXPECT_EQ(view.menus[0], skSelectMode::kNoSelectionMenu);
    Click(1000, 0);
    // The point is one pixel off the selected line. Besides opening the menu, the click records
    // which part of the object was hit: segment 0, not a vertex.
    mode.OnRButtonUp(nullptr, 0, view.X(1000), view.Y(10));
    EXPECT_EQ(view.menus.back(), skSelectMode::kContextMenu);
    EXPECT_EQ(mode.GetVertexRecord().object, a) << "the selected line's segment under the point";
    EXPECT_EQ(mode.GetVertexRecord().index, 0);
    EXPECT_EQ(mode.GetVertexRecord().isVertex, 0);
    mode.OnRButtonUp(nullptr, 0, view.X(1000), view.Y(5010));
    EXPECT_TRUE(b->IsPrimary()) << "an unselected object under the point is selected first";
    EXPECT_FALSE(a->IsSelected());
}

// Right-clicked off the selection on empty space, one selected object that is no door gets the
// one-object menu; on an object, or with more selected, the full menu.
TEST_F(SelectModeTest, OneSelectedObjectAndNothingUnderThePointerGetTheOneObjectMenu)
{
    Click(1000, 0);
    mode.OnRButtonUp(nullptr, 0, view.X(9000), view.Y(9000));
    ASSERT_EQ(view.menus.size(), 1u);
    EXPECT_EQ(view.menus.back(), skSelectMode::kOneSelectedMenu);
    EXPECT_TRUE(a->IsPrimary()) << "the selection stays";
    mode.OnRButtonUp(nullptr, 0, view.X(1000), view.Y(10));
    EXPECT_EQ(view.menus.back(), skSelectMode::kContextMenu) << "on the selected line";
    // Two selected objects get the full menu even when the click falls on empty space.
    Click(1000, 5000, MK_SHIFT);
    mode.OnRButtonUp(nullptr, 0, view.X(9000), view.Y(9000));
    EXPECT_EQ(view.menus.back(), skSelectMode::kContextMenu) << "two selected";
}

// One selected floor keeps its widening item (床を内法分広げる) when the right click falls on empty
// space: the full menu, not the one-object menu, which has no such item.
TEST_F(SelectModeTest, OneSelectedFloorKeepsTheWideningItemOffTheSelection)
{
    skPolygon outline(0, 0, 1, 0, 0, 0, 0, document->GetCurrentLayer());
    outline.m_points = {{10000, 10000}, {14000, 10000}, {14000, 13000}, {10000, 13000}};
    auto* floor = new skFloor(outline, skFloor::Values{});
    skRect bounds;
    floor->CalcBounds(bounds, nullptr);
    floor->SetBounds(bounds);
    add(floor);
    // Selected directly, without a click, so the test does not depend on where a floor can be hit.
    floor->SelectPrimary();
    // Far from the floor and from both lines, so nothing lies under the pointer.
    mode.OnRButtonUp(nullptr, 0, view.X(-9000), view.Y(-9000));
    ASSERT_EQ(view.menus.size(), 1u);
    EXPECT_EQ(view.menus.back(), skSelectMode::kContextMenu);
    EXPECT_TRUE(floor->IsPrimary()) << "the selection stays";
    // A reference to the view's record, so the count at the end also sees items removed after this
    // line. It goes from 0 for the floor to 1 for the line.
    const std::vector<unsigned>& removed = view.removedMenuItems;
    EXPECT_EQ(std::count(removed.begin(), removed.end(), skSelectMode::kFloorGrowItem), 0);
    // Any other one object loses the item with the one-object menu.
    Click(1000, 0);
    mode.OnRButtonUp(nullptr, 0, view.X(-9000), view.Y(-9000));
    EXPECT_EQ(view.menus.back(), skSelectMode::kOneSelectedMenu);
    EXPECT_EQ(std::count(removed.begin(), removed.end(), skSelectMode::kFloorGrowItem), 1);
}

TEST_F(SelectModeTest, AGestureWhoseReleaseWentElsewhereEndsWithoutAChange)
{
    // The release of a press on the selected line went to a window that opened meanwhile (a
    // dialog opened by keys while the button was held): the plan sees the pointer move without a
    // button, or the next press, and nothing follows the pointer.
    const std::function<void()> stuck[] = {
        [&] { Press(1000, 0); },
        [&] { Press(1000, 0); Move(1300, 0); },
        [&] { Press(-500, -500); Move(3000, 6000); },
    };
    for (std::size_t i = 0; i < std::size(stuck); ++i) {
        SCOPED_TRACE(i);
        // Each round starts with a as the selection, whatever the round before left behind.
        Click(1000, 0);
        const std::uint32_t step = list().GetLastStep();
        stuck[i]();
        // No button is held, so the mode drops the gesture and goes back to Idle without
        // committing it.
        Hover(1000, 3000);
        EXPECT_EQ(mode.GetState(), skSelectMode::Idle);
        Click(1000, 3000);
        EXPECT_EQ(list().GetLastStep(), step) << "the line did not move";
        EXPECT_DOUBLE_EQ(Live(a)->m_points[0].x, 0);
        EXPECT_DOUBLE_EQ(Live(a)->m_points[0].y, 0);
        EXPECT_EQ(list().CountSelected(), 0) << "the click on empty space counts";

        // Without a move between, the next press is itself a click.
        Click(1000, 0);
        // The same gesture again, but now the next message is a press. It must end the old gesture
        // and still select b, without moving a.
        stuck[i]();
        Click(1000, 5000);
        EXPECT_TRUE(b->IsPrimary());
        EXPECT_FALSE(a->IsSelected());
        EXPECT_EQ(list().GetLastStep(), step);
    }
}

TEST_F(SelectModeTest, ThePickedHandleIsTheContextMenusVertexOrSideWhileItsObjectLives)
{
    // Starts as Vertex on purpose, so that None afterwards shows the call writes the kind even
    // when it returns null.
    IPickedHandle::Kind kind = IPickedHandle::Kind::Vertex;
    EXPECT_EQ(mode.GetPickedObject(kind), nullptr);
    EXPECT_EQ(kind, IPickedHandle::Kind::None);

    Click(1000, 0);
    // (2000, 0) is the end of the line and is recorded as a vertex. The next right click, in the
    // middle, replaces that record by a side.
    mode.OnRButtonUp(nullptr, 0, view.X(2000), view.Y(0));
    EXPECT_EQ(mode.GetPickedObject(kind), a);
    EXPECT_EQ(kind, IPickedHandle::Kind::Vertex) << "the line's end handle";
    mode.OnRButtonUp(nullptr, 0, view.X(1000), view.Y(0));
    EXPECT_EQ(mode.GetPickedObject(kind), a);
    EXPECT_EQ(kind, IPickedHandle::Kind::Side);

    // A move replaces the line by an edited copy: the record's object is no longer live.
    view.moveAnswer = skPoint(0, 100);
    mode.OnKeyPlus(nullptr, 1, 0);
    // The record does not pass over to the copy. A caller gets null instead of an object that has
    // left the plan.
    EXPECT_EQ(mode.GetPickedObject(kind), nullptr);
    EXPECT_EQ(kind, IPickedHandle::Kind::None);
}

TEST_F(SelectModeTest, TheCursorShowsWhatIsUnderThePointer)
{
    Click(1000, 0);
    struct Case
    {
        skPoint at;
        int cursor;
    };
    const Case cases[] = {
        {{2000, 0}, skSelectMode::kVertexCursor},    // a vertex of the single selected line
        {{1000, 0}, skSelectMode::kEdgeCursor},      // its side
        {{9000, 9000}, SystemCursor::Arrow},         // empty space
    };
    for (const Case& c : cases) {
        Hover(c.at.x, c.at.y);
        EXPECT_EQ(mode.GetCursorId(), c.cursor) << c.at.x << ", " << c.at.y;
    }
    // With two objects selected the handles no longer count, so the pointer on b shows the move
    // cursor and not the edge cursor.
    Click(1000, 5000, MK_SHIFT);
    Hover(1000, 5000);
    EXPECT_EQ(mode.GetCursorId(), SystemCursor::SizeAll) << "an object of a selection of several";

    Press(1000, 5000);
    Move(1000, 5400);
    ASSERT_EQ(mode.GetState(), skSelectMode::Moving);
    EXPECT_EQ(mode.GetCursorId(), SystemCursor::SizeAll);
    // 17 is the Ctrl key. The cursor changes at the key press, without waiting for a pointer move.
    mode.OnKeyDown(nullptr, 17, 1, 0);
    EXPECT_EQ(mode.GetCursorId(), skSelectMode::kCopyCursor);
    mode.OnKeyEscape(nullptr, 1, 0);
    EXPECT_EQ(mode.GetCursorId(), SystemCursor::Arrow);
}

TEST_F(SelectModeTest, ADraggedPartLinesUpItsEdgeWithAnEqualEdgeOfAPartBesideIt)
{
    document->State().defaults.m_nSnapMode = 0;
    // The raw pointer is kept for building the parts after the master has been passed to the
    // document, which gives the index they are tied to.
    skPartMaster* desk = parttest::MakeDesk().release();
    const int index = document->AddPartMaster(desk);
    const auto placeBounds = [](skPart& part) {
        skRect bounds;
        part.CalcBounds(bounds, nullptr);
        part.SetBounds(bounds);
    };
    // The bounds are set before the part is added, because the mode has to find it by a click
    // later on.
    const auto place = [&](double angle) {
        auto* part = new skPart(desk, 0, document->GetCurrentLayer(), nullptr, angle, 0.0);
        part->m_masterIndex = index;
        placeBounds(*part);
        add(part);
        return part;
    };
    const auto anchors = [](const skPart& part) {
        std::array<skPoint, 9> a;
        part.GetReferencePoints(a);
        return a;
    };
    // The edge midpoint farthest left among the four.
    const auto leftMid = [&](const skPart& part) {
        const auto a = anchors(part);
        // Of the nine reference points, entries 4 to 7 are the edge midpoints and entry 8 is the
        // centre. At the small angles used here the smallest x belongs to the left edge.
        return *std::min_element(a.begin() + 4, a.begin() + 8, [](auto& p, auto& q) { return p.x < q.x; });
    };
    place(0.0); // 0..1200 x 0..600
    skPart* turned = place(10.0);
    const skPoint mid = leftMid(*turned);
    // Shifts the turned part so that its left midpoint lies at (1210, 300): 10 units beyond the
    // other part's right edge at x = 1200 and level with that edge's middle, 600 / 2 = 300.
    turned->m_position = skPoint(turned->m_position.x + 1210 - mid.x, turned->m_position.y + 300 - mid.y);
    // The position was changed directly, so the bounds have to be brought up to date again.
    placeBounds(*turned);

    const skPoint centre = anchors(*turned)[8];
    Click(centre.x, centre.y);
    ASSERT_TRUE(turned->IsPrimary());
    const std::uint32_t before = list().GetLastStep();
    Press(centre.x, centre.y);
    // Five pixels, just to start the move. The release goes back to the grab point, so the pointer
    // adds no distance and the change comes from lining up alone.
    Move(centre.x + 50, centre.y);
    ASSERT_EQ(mode.GetState(), skSelectMode::Moving);
    Release(centre.x, centre.y);

    const auto parts = LiveOf<skPart>(list());
    ASSERT_EQ(parts.size(), 2u);
    // The dragged part is still second in list order, after the one it was lined up with.
    const skPart& aligned = *parts[1];
    // The remainder brings the angle near 0 whether it is stored as 0 or as a full turn of 360.
    EXPECT_NEAR(std::remainder(aligned.m_angle, 360.0), 0.0, 1e-6) << "turned back parallel";
    // The gap of 10 units is closed, from 1210 to 1200, while the height of 300 is kept.
    EXPECT_NEAR(leftMid(aligned).x, 1200, 1e-6) << "its left edge lies on the other part's right edge";
    EXPECT_NEAR(leftMid(aligned).y, 300, 1e-6);
    EXPECT_EQ(list().GetLastStep(), before + 1) << "the move and the turn are one step";
}
