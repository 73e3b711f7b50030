// The snap-candidate collectors (through the plan view's snap list access),
// the ordered hit list under a click point, and the IDs born after a step.
#include "PrimitiveListFixtures.h"

#include "core/skGroup.h"

// The plan view's candidate list, as far as the collectors reach it.
class SnapList
{
public:
    std::int32_t inputLayer = -1;
    int segments = 0;
    int points = 0;
    std::vector<QString> asked; // tag of each member asked, in order
    skRect lastRect;
};

namespace {
using PrimitiveListHitsTest = PrimitiveListTest;

// SnapList is defined outside the unnamed namespace because these overrides must take the very
// type that ISnapListAccess names. Through this class the collectors read the input layer and
// clear and read the two counters.
class TestSnapAccess : public ISnapListAccess
{
public:
    std::int32_t GetInputLayer(const SnapList& snap) const override { return snap.inputLayer; }
    void ClearSegmentCounters(SnapList& snap) override { snap.segments = 0; }
    void ClearPointCounters(SnapList& snap) override { snap.points = 0; }
    int GetSegmentCount(const SnapList& snap) const override { return snap.segments; }
    int GetPointCount(const SnapList& snap) const override { return snap.points; }
};

// Answers every snap question with its result, adding a candidate for 1 and 2.
class Snapper : public TestBox
{
public:
    Snapper(std::int32_t layer, const QString& tag, int result = 0) : TestBox(layer, {0, 0, 1, 1}, tag), m_result(result)
    {
    }
    // Result 0 offers nothing, 1 a candidate, 2 an exact hit. The tag is noted on every call, so
    // asked shows how far a walk went. Edges and wall lines share the segment counter; points have
    // their own.
    int Answer(SnapList& snap, const skRect& rect, int& counter)
    {
        snap.asked.push_back(m_tag);
        snap.lastRect = rect;
        counter += m_result > 0 ? 1 : 0;
        return m_result;
    }
    int CollectSnapEdges(SnapList& snap, const skRect& rect) override { return Answer(snap, rect, snap.segments); }
    int CollectSnapPoints(SnapList& snap, const skRect& rect) override { return Answer(snap, rect, snap.points); }
    int CollectSnapWallLines(SnapList& snap, const skRect& rect) override { return Answer(snap, rect, snap.segments); }
    int m_result;
};

class SnapTest : public PrimitiveListTest
{
protected:
    void SetUp() override
    {
        PrimitiveListTest::SetUp();
        skPrimitiveList::SetSnapAccess(&access);
    }
    void TearDown() override
    {
        // The access is set for the whole class and the object it points to dies with the fixture,
        // so it must be cleared here or a later test could reach a dangling pointer.
        skPrimitiveList::SetSnapAccess(nullptr);
        PrimitiveListTest::TearDown();
    }
    TestSnapAccess access;
    SnapList snap;
};

} // namespace

TEST_F(SnapTest, ObjectSnapsSkipHiddenDeadGroupedCeilingAndExcludedMembers)
{
    Put(new Snapper(4, "plain"));
    Put(new Snapper(6, "hidden"));
    Put(new Snapper(7, "ceiling"));
    Put(new Snapper(4, "selected"))->Select();
    Put(new Snapper(4, "member"))->m_group = 3;
    list.NextStep();
    Put(new Snapper(4, "dead"))->MarkDeleted(list);
    Put(new Snapper(5, "other layer"));
    doc.layers[6]->m_visible = 0;

    // No member offers a candidate here, so the collector has to clear the counter first;
    // otherwise these 5 would pass for candidates of its own.
    snap.segments = 5; // left over from a previous query
    EXPECT_EQ(list.SnapToObjects(true, 2.0, {10, 20}, snap), 0);
    EXPECT_EQ(snap.asked, (std::vector<QString>{"plain", "other layer"}));
    EXPECT_EQ(snap.lastRect.x1, 8.0);
    EXPECT_EQ(snap.lastRect.y2, 22.0);

    snap.asked.clear();
    // The first argument is now false and the selected member is asked too; the group member, the
    // ceiling, the hidden and the dead one stay out.
    EXPECT_EQ(list.SnapToObjectPoints(false, 2.0, {10, 20}, snap), 0);
    EXPECT_EQ(snap.asked, (std::vector<QString>{"plain", "selected", "other layer"}));

    // While a ceiling is drawn only the current layer (4) offers candidates.
    snap.asked.clear();
    snap.inputLayer = 7;
    list.SnapToObjects(false, 2.0, {10, 20}, snap);
    EXPECT_EQ(snap.asked, (std::vector<QString>{"plain", "selected"}));
}

TEST_F(SnapTest, AnExactHitEndsTheWalkAndCandidatesGiveOne)
{
    Put(new Snapper(4, "near", 1));
    EXPECT_EQ(list.SnapToObjects(false, 1.0, {0, 0}, snap), 1);
    EXPECT_EQ(snap.segments, 1);
    EXPECT_EQ(list.SnapToObjectPoints(false, 1.0, {0, 0}, snap), 1);
    EXPECT_EQ(snap.points, 1);

    // A group answers for its members.
    auto* group = Put(new skGroup(&list, 4, ""));
    auto* exact = Put(new Snapper(4, "exact", 2));
    exact->m_group = group->m_group;
    Put(new Snapper(4, "after", 1));
    snap.asked.clear();
    // The walk asks near, which gives only a candidate, then reaches the group, which has exact
    // asked. Its 2 ends the walk, so after is not asked.
    EXPECT_EQ(list.SnapToObjects(false, 1.0, {0, 0}, snap), 2);
    EXPECT_EQ(snap.asked, (std::vector<QString>{"near", "exact"}));

    skPrimitiveList::SetSnapAccess(nullptr);
    EXPECT_EQ(list.SnapToObjects(false, 1.0, {0, 0}, snap), 0);
}

TEST_F(SnapTest, WallLinesAskEveryVisibleLiveMemberInTheGrownRectangle)
{
    Put(new Snapper(7, "ceiling"));
    Put(new Snapper(4, "selected"))->Select();
    Put(new Snapper(4, "member"))->m_group = 3;
    Put(new Snapper(6, "hidden"));
    doc.layers[6]->m_visible = 0;
    snap.segments = 4;
    EXPECT_EQ(list.SnapToWallLines(0.5, {0, 0, 10, 5}, snap), 0);
    // Unlike the object snaps, this collector asks ceilings, selected objects and group members
    // too; here the hidden layer alone keeps a member out.
    EXPECT_EQ(snap.asked, (std::vector<QString>{"ceiling", "selected", "member"}));
    EXPECT_EQ(snap.lastRect.x1, -0.5);
    EXPECT_EQ(snap.lastRect.y1, -0.5);
    EXPECT_EQ(snap.lastRect.x2, 10.5);
    EXPECT_EQ(snap.lastRect.y2, 5.5);

    Put(new Snapper(4, "wall", 2));
    Put(new Snapper(4, "never"));
    EXPECT_EQ(list.SnapToWallLines(0.5, {0, 0, 10, 5}, snap), 2);
    EXPECT_EQ(snap.asked.back(), "wall");
}

namespace {

std::vector<skPrimitive*> members(skPrimitiveList& hits)
{
    std::vector<skPrimitive*> out;
    hits.ForEach([&](skPrimitive* o) { out.push_back(o); });
    return out;
}

std::vector<skPrimitive*> hitsAt(const skPrimitiveList& list, int flag)
{
    // The caller owns the hit list, but the objects in it still belong to the list searched. They
    // are copied out and then detached, so that deleting the hit list on return leaves them alive.
    std::unique_ptr<skPrimitiveList> hits(list.CreateHitList({5, 5}, flag, 0.0));
    std::vector<skPrimitive*> out = members(*hits);
    hits->Detach();
    return out;
}

} // namespace

TEST_F(PrimitiveListHitsTest, HitListPutsWallsAboveFloorsUnlessTheFloorIsSelected)
{
    auto* floor = Put(new TestFloor(2, {0, 0, 10, 10}, 0));
    auto* wall = Put(new TestWall(4, {0, 0, 10, 10}));
    for (int flag : {0, 1}) {
        floor->Deselect();
        EXPECT_EQ(hitsAt(list, flag), (std::vector<skPrimitive*>{wall, floor})) << flag;
        floor->Select();
        EXPECT_EQ(hitsAt(list, flag), (std::vector<skPrimitive*>{floor, wall})) << flag;
    }

    // With the wall earlier in the list it is floor, wall either way.
    list.GetObjects().RemoveHead();
    // The floor was put first, so it was the head just removed; added again at the tail it lies
    // above the wall and comes first even when it is not selected.
    list.GetObjects().AddTail(floor);
    for (bool selected : {false, true}) {
        selected ? floor->Select() : floor->Deselect();
        EXPECT_EQ(hitsAt(list, 1), (std::vector<skPrimitive*>{floor, wall})) << selected;
    }
}

TEST_F(PrimitiveListHitsTest, HitListPlacesEqualHitsAfterTheFirstAndSkipsWhatCannotBeEdited)
{
    // Topmost first; a hit that compares equal goes right after the first equal one.
    TestBox* x = Add(4, {0, 0, 10, 10}, "x");
    TestBox* y = Add(4, {0, 0, 10, 10}, "y");
    Add(5, {0, 0, 10, 10}, "not editable");
    Add(4, {0, 0, 10, 10}, "member")->m_group = 2;
    Add(4, {20, 20, 30, 30}, "elsewhere");
    TestBox* z = Add(4, {0, 0, 10, 10}, "z");
    doc.layers[5]->m_editable = 0;
    // All three compare equal. From the top down, z goes in first, y goes after z, and x goes
    // right after z too, which pushes y to the end.
    EXPECT_EQ(hitsAt(list, 1), (std::vector<skPrimitive*>{z, x, y}));

    // The hit list never notifies and leaves the objects' IDs alone.
    const std::uint64_t id = x->m_id.GetValue();
    host.arranged.clear();
    hitsAt(list, 1);
    EXPECT_TRUE(host.arranged.empty());
    EXPECT_EQ(x->m_id.GetValue(), id);
}

TEST_F(PrimitiveListHitsTest, HitListLetsASelectedObjectAheadOfAHitItWouldFollow)
{
    TestBox* below = Add(4, {0, 0, 10, 10}, "below");
    below->m_distance = 5.0;
    TestBox* top = Add(4, {0, 0, 10, 10}, "top");
    top->m_distance = 1.0;
    EXPECT_EQ(hitsAt(list, 0), (std::vector<skPrimitive*>{top, below}));
    // below is both farther away and lower in the list, so it came second; being selected
    // outweighs both.
    below->Select();
    EXPECT_EQ(hitsAt(list, 0), (std::vector<skPrimitive*>{below, top}));
}

TEST_F(PrimitiveListHitsTest, IdsBornAfterAStepNewestFirstWithinTheCapacity)
{
    Add(4, {0, 0, 1, 1});
    list.NextStep();
    std::vector<TestBox*> born;
    for (int layer : {4, 4, 6, 4}) {
        born.push_back(Add(layer, {0, 0, 1, 1}));
        born.back()->SetBornAtLast(list);
    }
    doc.layers[6]->m_visible = 0;

    int count = 0;
    // With a null buffer only the number comes back: of the four born, the one on hidden layer 6
    // is left out, and the box added before the step does not count.
    EXPECT_EQ(list.GetIDsBornAfter(0, nullptr, count), 3);
    EXPECT_EQ(count, 3);
    std::uint64_t ids[2] = {};
    // Going in, count is the room in ids; coming out, it is the full number found, here 3 for 2
    // slots, so it must be set again before each call. Newest first, born[3] and born[1] fill the
    // slots; born[2] is hidden and born[0] finds no room.
    count = 2;
    EXPECT_EQ(list.GetIDsBornAfter(0, ids, count), 3);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(ids[0], born[3]->m_id.GetValue());
    EXPECT_EQ(ids[1], born[1]->m_id.GetValue());
}
