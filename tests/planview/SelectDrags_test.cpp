// Handle drags of the select mode on the real plan view: a track camera turned
// by its cone, a dimension's handle, a wire's end; each drag is one undo step
// and leaves the object of its own class.
#include "PlacingFixture.h"

#include "core/ModelKinds.h"
#include "core/controlpoint/WireLink.h"
#include "elements/door/PlacedDoorFixture.h"
#include "elements/dimension/skDimension.h"
#include "elements/polyline/skPolyline.h"
#include "elements/track/skTrack.h"
#include "elements/viewpoint/PlanLight.h"
#include "planview/modes/skDoorInputMode.h"

using namespace plantest;

namespace {

// A wire as the select mode sees one: a polyline of the wire kind that answers the wire's interface.
class HandleWire : public skPolyline, public IWireLink
{
public:
    HandleWire(std::int32_t layer, std::vector<skPoint> points) : skPolyline(layer, 0, 0, 0, std::move(points)) {}
    // A copy must be a HandleWire again: the wire test looks for objects of this class after each
    // drag and expects exactly one.
    skPrimitive* Clone() const override { return new HandleWire(*this); }
    std::uint32_t GetKindMask() const override { return ModelKind::MaskWire; }
    std::int32_t GetWireNumber() const override { return 77; }
    // Does nothing, so the end positions the test reads from m_points are not set here.
    void MoveEndPoint(const skRect*, int, int, int, const skPoint&, const skPoint&) override {}
    bool IsEndConnected() const override { return false; }
    // An index outside the points throws; a negative one turns into a huge unsigned value and
    // throws as well.
    skPoint GetWirePoint(int index) const override { return m_points.at(std::size_t(index)); }
    void ApplyWireChange(const skWireChange&) override {}
};

// A light symbol: a 1000 mm square about the origin with its direction handle at (1000, 0); it records
// the turns and moves the select mode asks for.
class TestLight : public skPrimitive, public IPlanLight
{
public:
    TestLight(std::int32_t layer, bool parallel) : parallel(parallel)
    {
        m_layer = layer;
        m_bounds = skRect(-500, -500, 500, 500);
    }
    std::uint32_t GetKindId() const override { return ModelKind::Id2DLight; }
    bool ContainsPoint(const skPoint& p, double) const override { return m_bounds.Contains(p); }
    bool CrossesRect(const skRect& r) const override { return m_bounds.Intersects(r); }
    // Stands in for a drawn handle: a hit is a pixel within 10 pixels of (1000, 0), and the one
    // handle has index 0.
    skPrimitive* HitTestHandle(DC&, const ViewTransform& view, const platform::gdi::Point& q, int& index) override
    {
        const skPoint p(q.x * view.scale + view.originX, q.y * view.scale + view.originY);
        // The radius grows with the scale. At 100 mm a pixel it is 1000 mm, so a press at (1000,
        // 0) hits, while one at (-300, 0) is 1300 mm away, misses and falls to the body. A
        // parallel light reports no handle at all.
        if (parallel || std::hypot(p.x - 1000, p.y) > 10 * view.scale)
            return nullptr;
        index = 0;
        return this;
    }
    // Only records the call. The bounds stay about the origin, so a later drag in the same test
    // can catch the symbol at the same place.
    void MoveFromTo(const skPoint& from, const skPoint& to) override { moves.push_back({from, to}); }
    bool IsParallelLight() const override { return parallel; }
    void RotateDirectionTo(const skPoint& p) override { turns.push_back(p); }

    bool parallel;
    std::vector<skPoint> turns;
    std::vector<std::pair<skPoint, skPoint>> moves;
};

// Tests press, move and release on the view widget itself, then read the result from the
// document's list.
class SelectDragsTest : public PlacingViewTest
{
protected:
    SelectDragsTest()
    {
        // The select mode is entered after the replacer is in place, and each test starts with it
        // as the current mode.
        skSelectMode::InstallDoorReplacer();
        modes.SetSelectMode();
    }

    template <class T>
    T* Placed(T* object)
    {
        // The bounds are worked out from the object's own geometry, with no device context, before
        // it joins the list. TestLight sets its bounds itself and is added without this helper.
        skRect bounds;
        object->CalcBounds(bounds, nullptr);
        object->SetBounds(bounds);
        add(object);
        return object;
    }
    // A press, a move past the drag threshold and a release (Shift held throughout when asked).
    void Drag(const skPoint& from, const skPoint& to, Qt::KeyboardModifiers keys = {})
    {
        // The pointer is brought to the press point with no button down, as a real pointer would
        // arrive there.
        QTest::mouseMove(&view, At(from.x, from.y));
        QTest::mousePress(&view, Qt::LeftButton, keys, At(from.x, from.y));
        // The halfway stop gives the mode a move before the last one: from (3000, 0) to (4000,
        // 2000) it is (3500, 1000).
        QTest::mouseMove(&view, At((from.x + to.x) / 2, (from.y + to.y) / 2));
        QTest::mouseMove(&view, At(to.x, to.y));
        QTest::mouseRelease(&view, Qt::LeftButton, keys, At(to.x, to.y));
    }
};

} // namespace

TEST_F(SelectDragsTest, ATracksCameraTurnsWhenItsConeIsDragged)
{
    // Two vertices 4000 mm apart along x; the first camera looks along x, which the check after
    // the undo confirms.
    skTrack* track = Placed(new skTrack(skPolyline(document->GetCurrentLayer(), 0, 0, 0, {{0, 0}, {4000, 0}})));
    track->SelectPrimary();
    // The cone can be dragged only after this click has made vertex 0 the active one.
    Click(0, 0);
    ASSERT_EQ(track->GetActiveHandle(), 0) << "a click on a vertex shows its camera's cone";
    // Read after the click, so that the difference counts the drag alone.
    const std::uint32_t before = list().GetLastStep();

    // Seen from the vertex (0, 0), the pointer ends straight up at (0, 3000), so the unit
    // direction becomes (0, 1).
    Drag({1500, 0}, {0, 3000});
    // Looked up in the list again instead of using the earlier pointer, so the test does not
    // depend on the drag keeping the same object.
    const auto tracks = LiveOf<skTrack>(list());
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_NEAR(tracks[0]->ViewPoints.GetAt(0).Direction[0], 0.0, 1e-9);
    EXPECT_NEAR(tracks[0]->ViewPoints.GetAt(0).Direction[1], 1.0, 1e-9);
    EXPECT_EQ(tracks[0]->m_points[0].x, 0) << "the vertex stays where it is";
    EXPECT_EQ(list().GetLastStep(), before + 1);

    ASSERT_TRUE(list().Undo());
    EXPECT_NEAR(LiveOf<skTrack>(list()).at(0)->ViewPoints.GetAt(0).Direction[0], 1.0, 1e-9);
}

TEST_F(SelectDragsTest, ADraggedTrackVertexIsShownAsTheActiveVertexAtThePointer)
{
    skTrack* track =
        Placed(new skTrack(skPolyline(document->GetCurrentLayer(), 0, 0, 0, {{0, 0}, {4000, 0}, {4000, 3000}})));
    track->SelectPrimary();
    const std::uint32_t before = list().GetLastStep();
    QTest::mouseMove(&view, At(4000, 0));
    QTest::mousePress(&view, Qt::LeftButton, {}, At(4000, 0));
    EXPECT_EQ(track->GetActiveHandle(), 1) << "the pressed vertex becomes the active one";
    QTest::mouseMove(&view, At(3000, 1000));
    QTest::mouseMove(&view, At(2000, 2000));
    // The view as the user sees it: the dragged vertex's grip, yellow, under the pointer.
    const QImage shown = view.grab().toImage();
    // Checked with the button still down, so it is the picture during the drag that is tested and
    // not the finished edit.
    EXPECT_EQ(shown.pixelColor(At(2000, 2000)), QColor(255, 255, 0));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, At(2000, 2000));

    const auto tracks = LiveOf<skTrack>(list());
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0]->m_points[1].x, 2000);
    EXPECT_EQ(tracks[0]->m_points[1].y, 2000);
    EXPECT_EQ(tracks[0]->GetActiveHandle(), 1);
    EXPECT_EQ(list().GetLastStep(), before + 1);
}

TEST_F(SelectDragsTest, ASelectionReleasedBeyondTheViewsEdgeDropsAtTheEdge)
{
    auto* line = Placed(new skPolyline(document->GetCurrentLayer(), 0, 0, 0, {{0, 0}, {1000, 0}, {1000, 1000}}));
    line->SelectPrimary();
    // The middle of the first segment, 500 mm from either vertex, so the press takes the whole
    // line and not a grip.
    const QPoint press = At(500, 0);
    QTest::mouseMove(&view, press);
    QTest::mousePress(&view, Qt::LeftButton, {}, press);
    // 20 pixels, or 2000 mm, to get the drag going before the pointer leaves the view.
    QTest::mouseMove(&view, press + QPoint(20, 0));
    QTest::mouseMove(&view, QPoint(view.width() + 50, press.y()));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(view.width() + 50, press.y()));
    const auto lines = LiveOf<skPolyline>(list());
    ASSERT_EQ(lines.size(), 1u);
    // The first point starts at x 0, so its new x equals the distance moved. In a view 200 pixels
    // wide with the press at pixel 105, that is (199 - 105) * 100 = 9400 mm.
    EXPECT_DOUBLE_EQ(lines[0]->m_points[0].x, (view.width() - 1 - press.x()) * 100.0)
        << "moved to the last pixel inside the view";
}

TEST_F(SelectDragsTest, ADraggedDimensionHandleKeepsTheDimension)
{
    auto* dimension = new skDimension(document->GetCurrentLayer(), 0, skDimension::Horizontal, 0, 0, 0, 0, 0,
                                      QStringLiteral("IPAGothic"), 200);
    dimension->m_points[0] = skPoint(0, 0);
    dimension->m_points[1] = skPoint(4000, 0);
    dimension->m_points[2] = skPoint(0, 2000);
    // The points were written straight into the array, so the dimension is recalculated before
    // Placed takes its bounds.
    dimension->Recalculate(true);
    Placed(dimension)->SelectPrimary();
    const std::uint32_t before = list().GetLastStep();

    // Takes the second point by its handle; the other two points stay out of the drag.
    Drag({4000, 0}, {6000, -1000});
    const auto dimensions = LiveOf<skDimension>(list());
    ASSERT_EQ(dimensions.size(), 1u) << "the handle's copy is a dimension, not a plain drawing object";
    EXPECT_EQ(dimensions[0]->m_points[1].x, 6000);
    EXPECT_EQ(dimensions[0]->m_points[1].y, -1000);
    EXPECT_EQ(list().GetLastStep(), before + 1);
    ASSERT_TRUE(list().Undo());
    EXPECT_EQ(LiveOf<skDimension>(list()).at(0)->m_points[1].x, 4000);
}

TEST_F(SelectDragsTest, AWireEndFollowsTheDragAndShiftKeepsItOnEightDirections)
{
    Placed(new HandleWire(document->GetCurrentLayer(), {{0, 0}, {3000, 0}}))->SelectPrimary();
    const std::uint32_t before = list().GetLastStep();

    // The end moves freely without Shift, and its new place (4000, 2000) is the neighbour that the
    // second drag is measured from.
    Drag({3000, 0}, {4000, 2000});
    auto wires = LiveOf<HandleWire>(list());
    ASSERT_EQ(wires.size(), 1u);
    EXPECT_EQ(wires[0]->m_points[1].x, 4000);
    EXPECT_EQ(wires[0]->m_points[1].y, 2000);
    EXPECT_EQ(list().GetLastStep(), before + 1);

    // From the start's neighbour (4000, 2000) to (1000, 2500): west, so the start keeps the neighbour's y.
    Drag({0, 0}, {1000, 2500}, Qt::ShiftModifier);
    // The pointer lies 3000 mm west and 500 mm north of the neighbour, about 9 degrees off west.
    // That is nearer to west than to the diagonal at 45 degrees, so x follows the pointer to 1000
    // and y becomes 2000.
    wires = LiveOf<HandleWire>(list());
    ASSERT_EQ(wires.size(), 1u);
    EXPECT_EQ(wires[0]->m_points[0].x, 1000);
    EXPECT_EQ(wires[0]->m_points[0].y, 2000);
    EXPECT_EQ(list().GetLastStep(), before + 2);
}

TEST_F(SelectDragsTest, ADraggedDoorIsHandedToTheDoorModeWhichFollowsThePointerAlongItsWall)
{
    if (!resources.Loaded())
        GTEST_SKIP() << "libRes.so is not built in this tree";
    DrawWallRectangle();
    commands.StartDoorInput(doortest::PlainMaster(0, 1)); // one direction: placed at the click
    // Places the door on the wall along y = 0; the checks below expect it to be left selected with
    // the select mode back in charge.
    Click(2000, 0);
    auto doors = LiveOf<skDoor>(list());
    ASSERT_EQ(doors.size(), 1u);
    ASSERT_TRUE(doors[0]->IsPrimary());
    ASSERT_NE(dynamic_cast<skSelectMode*>(modes.Current()), nullptr);
    // Kept by value, because the door is looked up afresh after the drag and after the undo.
    const skPoint placed = doors[0]->m_position;
    const std::uint32_t before = list().GetLastStep();

    QTest::mouseMove(&view, At(2000, 0));
    QTest::mousePress(&view, Qt::LeftButton, {}, At(2000, 0));
    // 500 mm along the wall is enough for the handover, which happens during the drag and before
    // the release.
    QTest::mouseMove(&view, At(2500, 0));
    ASSERT_NE(dynamic_cast<skDoorInputMode*>(modes.Current()), nullptr) << "the door mode took the drag over";
    QTest::mouseMove(&view, At(3000, 0));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, At(3000, 0));

    doors = LiveOf<skDoor>(list());
    ASSERT_EQ(doors.size(), 1u);
    // Compared as a shift from the placed position: the pointer went from x 2000 to 3000, so the
    // door moves 1000 along the wall and keeps its y.
    EXPECT_NEAR(doors[0]->m_position.x - placed.x, 1000, 1e-6);
    EXPECT_NEAR(doors[0]->m_position.y, placed.y, 1e-6);
    // Passing the drag from one mode to the other must not add a step of its own.
    EXPECT_EQ(list().GetLastStep(), before + 1);
    EXPECT_NE(dynamic_cast<skSelectMode*>(modes.Current()), nullptr) << "back to selecting";
    ASSERT_TRUE(list().Undo());
    ASSERT_EQ(LiveOf<skDoor>(list()).size(), 1u);
    EXPECT_NEAR(LiveOf<skDoor>(list())[0]->m_position.x, placed.x, 1e-6);
}

TEST_F(SelectDragsTest, ALightSymbolTurnsByItsHandleAndMovesByItsBodyOutsideTheHistory)
{
    int changes = 0;
    // The handler refers to the local counter, so it must not be called once the test has
    // returned.
    PlanLights::SetChangedHandler([&changes](skPrimitive&) { ++changes; });
    auto* spot = new TestLight(document->GetCurrentLayer(), false);
    add(spot);
    spot->SelectPrimary();
    const std::uint32_t before = list().GetLastStep();

    // Pressed right on the handle, so the light is turned towards the release point and is not
    // moved.
    Drag({1000, 0}, {0, 3000});
    ASSERT_EQ(spot->turns.size(), 1u);
    EXPECT_EQ(spot->turns[0].x, 0);
    EXPECT_EQ(spot->turns[0].y, 3000);
    // This press misses the handle but lies inside the square, so the body is caught. The shift is
    // 1700 - (-300) = 2000 in x and 1000 in y.
    Drag({-300, 0}, {1700, 1000});
    ASSERT_EQ(spot->moves.size(), 1u);
    EXPECT_EQ(spot->moves[0].second.x - spot->moves[0].first.x, 2000);
    EXPECT_EQ(spot->moves[0].second.y - spot->moves[0].first.y, 1000);
    EXPECT_EQ(changes, 2) << "the 3D marker and the light dialog hear of both";
    EXPECT_EQ(list().GetLastStep(), before) << "the light dialog keeps the light, not the history";

    // A parallel light turns wherever its symbol is caught, selected or not.
    spot->Deselect();
    // The same press point as in the move above now gives a turn: turns grows to 2 while moves
    // stays at 1. The press also has to select the light, which was deselected just before.
    spot->parallel = true;
    Drag({-300, 0}, {-3000, 0});
    EXPECT_TRUE(spot->IsPrimary());
    ASSERT_EQ(spot->turns.size(), 2u);
    EXPECT_EQ(spot->turns[1].x, -3000);
    EXPECT_EQ(spot->moves.size(), 1u);
    PlanLights::SetChangedHandler({});
}
