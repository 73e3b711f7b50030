// The rectangles the list reports, the removal of whole layers, and the
// outline of dragged objects drawn on the recording context.
#include "PrimitiveListFixtures.h"
#include "core/pickpoint/skPickPoint.h"

#include "core/controlpoint/skControlPoint.h"

#include "core/skGroup.h"

#include <functional>

using platform::gdi::Op;

namespace {
using PrimitiveListBoundsTest = PrimitiveListTest;

// Exact comparison will do, since the rectangles here have whole coordinates.
bool same(const skRect& a, const skRect& b) { return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2; }

} // namespace

TEST_F(PrimitiveListBoundsTest, EveryBoundsQueryOfAnEmptyTakeIsZero)
{
    using Query = std::function<int(skRect&)>;
    // Wrapping each query as a function of the rectangle alone lets one loop check them all; the
    // index in the message tells which one failed.
    const std::vector<Query> queries{
        [&](skRect& r) { return list.GetSelectedBoundsEx(r, nullptr); },
        [&](skRect& r) { return list.GetSelectedOutlineBounds(r, nullptr); },
        [&](skRect& r) { return list.GetSelectedBounds(r); },
        [&](skRect& r) { return list.GetSelectedExtent(r); },
        [&](skRect& r) { return list.GetFrameLayerBounds(r); },
        [&](skRect& r) { return list.GetVisibleExtent(r); },
        [&](skRect& r) { return list.GetExtent(r, false); },
        [&](skRect& r) { return list.GetAllBounds(r); },
        [&](skRect& r) { return list.GetVisibleDrawExtent(r); },
    };
    for (std::size_t i = 0; i < queries.size(); ++i) {
        // Starts with other values, so a query that left the rectangle untouched would be noticed.
        skRect r(1, 2, 3, 4);
        EXPECT_EQ(queries[i](r), 0) << i;
        EXPECT_TRUE(same(r, skRect())) << i;
    }
}

TEST_F(PrimitiveListBoundsTest, BoundsTakeTheirOwnMembersAndRectangles)
{
    TestBox* a = Add(4, {0, 0, 10, 10});
    // Widens only the drawn rectangle, which separates the queries that use it from those that use
    // the plain bounds.
    a->m_drawMargin = 1.0;
    TestBox* b = Add(1, {20, -5, 30, 5});
    Add(6, {-100, 0, -90, 10});                      // hidden layer
    Put(new TestString(5, {0, 0, 200, 10}));
    list.NextStep();
    Add(4, {500, 500, 600, 600})->MarkDeleted(list); // dead
    doc.layers[6]->m_visible = 0;
    a->Select();
    b->Select();
    // A nonzero value here is what the extent limited by its second argument looks for.
    a->m_3DObject = 17;

    skRect r, draw;
    EXPECT_EQ(list.GetSelectedBoundsEx(r, &draw), 2);
    EXPECT_TRUE(same(r, {0, -5, 30, 10}));
    // The margin of 1 moves the first box's edges to -1 and 11; the second box has no margin, so
    // -5 and 30 stay.
    EXPECT_TRUE(same(draw, {-1, -5, 30, 11}));
    EXPECT_EQ(list.GetSelectedBounds(r), 2);
    // This query reports the drawn rectangle, margin included, not the plain one.
    EXPECT_TRUE(same(r, draw));
    EXPECT_EQ(list.GetFrameLayerBounds(r), 1);
    EXPECT_TRUE(same(r, b->m_bounds));

    // Texts count only when every layer's texts are shown.
    EXPECT_EQ(list.GetVisibleExtent(r), 2);
    EXPECT_TRUE(same(r, {0, -5, 30, 10}));
    doc.showAllTexts = true;
    EXPECT_EQ(list.GetVisibleExtent(r), 3);
    EXPECT_EQ(r.x2, 200.0);
    EXPECT_EQ(list.GetVisibleDrawExtent(r), 3);
    EXPECT_TRUE(same(r, {-1, -5, 200, 11}));

    EXPECT_EQ(list.GetExtent(r, false), 3);
    EXPECT_EQ(list.GetExtent(r, true), 1);
    EXPECT_TRUE(same(r, a->m_bounds));
    list.m_includeHidden = 1;
    EXPECT_EQ(list.GetExtent(r, false), 4);
    EXPECT_EQ(r.x1, -100.0);

    // Takes the hidden box and the dead one too: the first gives the left edge at -100, the second
    // the 600s.
    EXPECT_EQ(list.GetAllBounds(r), 5);
    EXPECT_TRUE(same(r, {-100, -5, 600, 600}));
}

TEST_F(PrimitiveListBoundsTest, AGroupWithoutMembersAddsNothingToAnExtent)
{
    // A group whose only member was deleted has zero bounds beside a box far from the origin.
    auto* group = Put(new skGroup(&list, 4, QStringLiteral("g")));
    TestBox* member = Add(4, {50, 50, 60, 60});
    // Membership is held by the group number alone, so setting it is enough to join.
    member->m_group = group->m_group;
    TestBox* box = Add(4, {200, 200, 210, 210});
    list.NextStep();
    member->MarkDeleted(list);
    group->MoveBy(0, 0); // the group takes its bounds from its members again
    ASSERT_TRUE(same(group->m_bounds, skRect()));
    group->Select();
    box->Select();

    using Query = std::function<int(skRect&)>;
    const std::vector<Query> queries{
        [&](skRect& r) { return list.GetSelectedBoundsEx(r, nullptr); },
        [&](skRect& r) { return list.GetSelectedBounds(r); },
        [&](skRect& r) { return list.GetSelectedExtent(r); },
        [&](skRect& r) { return list.GetVisibleExtent(r); },
        [&](skRect& r) { return list.GetExtent(r, false); },
        [&](skRect& r) { return list.GetVisibleDrawExtent(r); },
    };
    for (std::size_t i = 0; i < queries.size(); ++i) {
        skRect r;
        EXPECT_EQ(queries[i](r), 2) << i; // both objects count
        // Were the group's zero rectangle merged in, the result would start at 0, 0 and not at
        // 200, 200.
        EXPECT_TRUE(same(r, {200, 200, 210, 210})) << i;
    }
    skRect all;
    EXPECT_EQ(list.GetAllBounds(all), 3); // the dead member's version still counts here
    EXPECT_TRUE(same(all, {50, 50, 210, 210}));

    skRect redraw;
    // The group is deleted and counted, but adds nothing to the area to redraw.
    EXPECT_EQ(list.DeleteSelected(&redraw, 0), 2);
    EXPECT_TRUE(same(redraw, {200, 200, 210, 210}));

    // Alone, the empty group gives the zero rectangle of an empty take.
    list.NextStep();
    auto* lone = Put(new skGroup(&list, 4, QStringLiteral("h")));
    lone->Select();
    skRect r(1, 2, 3, 4);
    // The count tells this from an empty take: one object was found although the rectangle is
    // zero.
    EXPECT_EQ(list.GetSelectedBounds(r), 1);
    EXPECT_TRUE(same(r, skRect()));

    // A group whose member lies on the origin keeps its zero bounds in the extent.
    TestBox* dot = Add(4, {0, 0, 0, 0});
    // The dot is not selected; being a live member is what matters. The group's bounds are zero
    // again, yet they now count, so the rule goes by whether the group has members and not by the
    // rectangle's values.
    dot->m_group = lone->m_group;
    Add(4, {5, 5, 6, 6})->Select();
    EXPECT_EQ(list.GetSelectedBounds(r), 2);
    EXPECT_TRUE(same(r, {0, 0, 6, 6}));
}

// An island pattern: its outline turns with it beyond its own bounds.
class TestLayout : public TestBox, public ILayoutOutline
{
public:
    using TestBox::TestBox;
    // A diamond around 5, 5 that reaches 10 each way, where the box's own bounds reach only 5.
    std::array<skPoint, 4> GetOutlineCorners() const override { return {{{-5, 5}, {5, -5}, {15, 5}, {5, 15}}}; }
};

TEST_F(PrimitiveListBoundsTest, SelectedExtentAddsTheTurnedOutlineOfAnIslandPattern)
{
    auto* layout = Put(new TestLayout(4, {0, 0, 10, 10}));
    layout->Select();
    skRect r;
    EXPECT_EQ(list.GetSelectedExtent(r), 1);
    EXPECT_TRUE(same(r, {-5, -5, 15, 15}));
}

TEST_F(PrimitiveListBoundsTest, DeletingALayerIsUndoableRemovingTheFrameLayerIsNot)
{
    TestBox* under = Add(0, {0, 0, 10, 10});
    under->m_drawMargin = 2.0;
    Add(0, {20, 20, 30, 30});
    Add(4, {0, 0, 1, 1});
    TestBox* frame = Add(1, {0, 0, 100, 50});
    Add(1, {-10, 0, 0, 10});

    list.NextStep();
    skRect r;
    EXPECT_EQ(list.DeleteLayerObjects(0, &r), 2);
    // The area includes the draw margin: 0 - 2 = -2 from the first box, 30 from the second.
    EXPECT_TRUE(same(r, {-2, -2, 30, 30}));
    EXPECT_EQ(list.CountAlive(), 3);
    EXPECT_EQ(list.DeleteLayerObjects(0, &r), 0);
    // The rectangle is reset when nothing was found, so the former area does not linger.
    EXPECT_TRUE(same(r, skRect()));
    ASSERT_TRUE(list.Undo());
    EXPECT_EQ(list.CountAlive(), 5);
    ASSERT_TRUE(list.Redo());

    const std::uint64_t frameId = frame->m_id.GetValue();
    EXPECT_EQ(list.RemoveFrameLayerObjects(nullptr), 2);
    EXPECT_EQ(list.GetCount(), 3); // the two dead underlay objects stay for undo
    // The object is out of the list altogether, not just dead, so its id finds nothing.
    EXPECT_EQ(list.FindByID(std::uint32_t(frameId), 0), nullptr);
    ASSERT_TRUE(list.Undo());
    // Removing the frame made no step, so undo takes back the layer deletion: one live object and
    // the two restored ones. The frame objects stay gone.
    EXPECT_EQ(list.CountAlive(), 3);
}

TEST_F(PrimitiveListBoundsTest, ResettingFrameLayerLivesMakesThemBornAtZero)
{
    // Moves on to step 1, so that being born at the last step differs from being born at 0.
    list.NextStep();
    TestBox* frame = Add(1, {0, 0, 1, 1});
    TestBox* other = Add(4, {0, 0, 1, 1});
    frame->SetBornAtLast(list);
    other->SetBornAtLast(list);
    list.ResetFrameLayerLives();
    EXPECT_EQ(frame->GetBorn(), 0u);
    EXPECT_EQ(other->GetBorn(), 1u);
}

TEST_F(PrimitiveListBoundsTest, DragFeedbackDrawsTheSelectionMovedByTheOffsetInNotXor)
{
    Add(4, {0, 0, 1, 1}, "plain");
    TestBox* selected = Add(4, {0, 0, 1, 1}, "selected");
    TestBox* other = Add(5, {0, 0, 1, 1}, "other");
    auto* point = Put(new skControlPoint(skPoint(0, 0), 4));
    auto* pick = Put(new skPickPoint(0, 4, 0, 0));
    TestBox* locked = Add(4, {0, 0, 1, 1}, "locked");
    TestBox* hidden = Add(6, {0, 0, 1, 1}, "hidden");
    TestBox* member = Add(4, {0, 0, 1, 1}, "member");
    for (skPrimitive* o : std::initializer_list<skPrimitive*>{selected, other, point, pick, locked, hidden, member})
        o->Select();
    locked->SetPositionLocked(1);
    member->m_group = 5;
    doc.layers[6]->m_visible = 0;

    platform::gdi::RecordingDC dc;
    const skMatrix2D scale(2, 0, 0, 2, 5, 6);
    // The answer is not the number drawn, as two boxes and two markers appear. The locked box, the
    // one on the hidden layer, the group member and the unselected box are left out.
    EXPECT_EQ(list.DrawDragFeedback(&scale, {10, 20}, ViewTransform{}, dc, 4, true, false), 1);
    // The last field is 0 for the box on layer 4, the layer passed in, and 1 for the box on layer
    // 5.
    EXPECT_EQ(Drawn(dc), (std::vector<QString>{"selected:1:-1:0", "other:1:-1:1"}));
    // The connection point and the pick point draw their markers in the feedback style of points
    // (two strokes and four).
    const auto marker = dc.CallsOf(platform::gdi::Op::LineTo);
    ASSERT_EQ(marker.size(), 6u);
    EXPECT_EQ(marker[0].state.pen.width, 3);
    // In this mode drawing the same outline twice restores the pixels, which is how a drag erases
    // its last position. A single call in another mode would leave traces.
    for (const auto& call : dc.Calls())
        EXPECT_EQ(call.state.rop2, platform::gdi::R2_NOTXORPEN);
    // Setting a mode returns the former one, so this call serves to read it.
    EXPECT_EQ(dc.SetROP2(platform::gdi::R2_COPYPEN), platform::gdi::R2_COPYPEN); // restored
    // The offset is added after scaling: 5 + 10 = 15 and 6 + 20 = 26. Added before, it would be
    // doubled.
    const skMatrix2D& m = selected->m_drawnWith;
    EXPECT_EQ(std::vector<double>({m.m0, m.m1, m.m2, m.m3, m.tx, m.ty}),
              std::vector<double>({2, 0, 0, 2, 15, 26}));

    dc.Clear();
    // Without a matrix only the offset applies. With the two flags swapped the unselected box is
    // drawn as well, and first, in list order.
    list.DrawDragFeedback(nullptr, {10, 20}, ViewTransform{}, dc, 4, false, true);
    EXPECT_EQ(Drawn(dc).front(), "plain:1:-1:0");
    EXPECT_EQ(Drawn(dc).size(), 3u);
    EXPECT_EQ(dc.CallsOf(platform::gdi::Op::LineTo).size(), 6u);
    const skMatrix2D& n = selected->m_drawnWith;
    EXPECT_EQ(std::vector<double>({n.m0, n.m1, n.m2, n.m3, n.tx, n.ty}),
              std::vector<double>({1, 0, 0, 1, 10, 20}));
}
