// Edits that replace selected objects by changed copies: layers, attribute
// sets, connection point and wire settings, committed point and handle drags,
// alignment and packing.
#include "PrimitiveListFixtures.h"
#include "WireTestDoubles.h"

#include "core/skPrimitiveAttr.h"

namespace {

// Edits leave the old object in place as a dead version and put a copy under the same id into the
// list. The tests therefore keep the pointer to the original and ask Now what the list currently
// holds for it. Getting the same pointer back means that no edit took place.
class AttrTest : public PrimitiveListTest
{
protected:
    TestBox* Selected(const skRect& r, const QString& tag = {})
    {
        TestBox* box = Add(4, r, tag);
        box->Select();
        return box;
    }
    // The id is read from the old version, which is still allocated because the list keeps it for
    // undo. The lookup takes the low and the high half separately. The result is null both for an
    // unknown id and for an object of another type.
    template <class T>
    T* Now(const skPrimitive* object) const
    {
        const std::uint64_t id = object->m_id.GetValue();
        return dynamic_cast<T*>(list.FindByID(std::uint32_t(id), std::uint32_t(id >> 32)));
    }
    // The values come in list order, so comparing them also checks where the copies were inserted.
    std::vector<double> LiveLefts() const
    {
        std::vector<double> lefts;
        for (skPrimitive* o : list.GetAliveMembers())
            lefts.push_back(o->m_bounds.x1);
        return lefts;
    }
};

// Takes attribute sets only when told to, and keeps them only when allowed.
class AttrBox : public TestBox
{
public:
    AttrBox(const skRect& r, bool accepts, bool keeps) : TestBox(4, r), m_accepts(accepts), m_keeps(keeps) {}
    // The copy takes over both answers, so it decides as its original would.
    skPrimitive* Clone() const override { return new AttrBox(*this); }
    bool AcceptsAttr(const skPrimitiveAttr*) const override { return m_accepts; }
    bool ApplyAttr(const skPrimitiveAttr*) override
    {
        // Set before the answer, so the mark shows that the call was made and not that the copy
        // was kept.
        m_applied = true;
        return m_keeps;
    }
    bool m_accepts, m_keeps, m_applied = false;
};

} // namespace

TEST_F(AttrTest, LayerMovesKeepIdsAndLayerCopiesAreNew)
{
    TestBox* a = Selected(skRect(0, 0, 1, 1), "a");
    TestBox* b = Add(4, skRect(0, 0, 1, 1), "b");
    // Opens a step of its own for the edit. The undo below then takes back the move alone and not
    // the two added boxes.
    list.NextStep();
    list.MoveSelectedToLayer(7);
    auto* moved = Now<TestBox>(a);
    EXPECT_NE(moved, a);
    EXPECT_EQ(moved->m_layer, 7);
    EXPECT_TRUE(moved->IsSelected());
    EXPECT_EQ(list.GetObjects().GetTail(), moved) << "appended at the end";
    EXPECT_EQ(Now<TestBox>(b), b);
    ASSERT_TRUE(list.Undo());
    EXPECT_EQ(Now<TestBox>(a), a);
    ASSERT_TRUE(list.Redo());

    list.NextStep();
    host.arranged.clear();
    // The index is the layer and a nonzero entry asks for a copy: entries 2 and 5 hold 1 and 5, so
    // the copies go to layers 2 and 5.
    list.CopySelectedToLayers({0, 0, 1, 0, 0, 5});
    std::vector<std::int32_t> layers;
    for (skPrimitive* o : list.GetAliveMembers())
        layers.push_back(o->m_layer);
    EXPECT_EQ(layers, (std::vector<std::int32_t>{4, 7, 2, 5}));
    EXPECT_EQ(Now<TestBox>(a), moved) << "the original stays";
    // A copy is a further object and needs its own id, whereas a move keeps the id so that the
    // object can still be found.
    EXPECT_NE(static_cast<skPrimitive*>(list.GetObjects().GetTail())->m_id.GetValue(), a->m_id.GetValue());
}

TEST_F(AttrTest, AttributeSetsGoOnlyWhereTheyAreAcceptedAndKept)
{
    auto* kept = Put(new AttrBox(skRect(0, 0, 1, 1), true, true));
    auto* refused = Put(new AttrBox(skRect(0, 0, 1, 1), true, false));
    auto* foreign = Put(new AttrBox(skRect(0, 0, 1, 1), false, true));
    for (skPrimitive* o : {static_cast<skPrimitive*>(kept), static_cast<skPrimitive*>(refused),
                           static_cast<skPrimitive*>(foreign)})
        o->Select();
    list.NextStep();
    const skPrimitiveAttr attr;
    list.ApplyAttrToSelected(&attr);
    EXPECT_TRUE(Now<AttrBox>(kept)->m_applied);
    EXPECT_NE(Now<AttrBox>(kept), kept);
    EXPECT_EQ(Now<AttrBox>(refused), refused) << "a refusing copy is dropped";
    EXPECT_EQ(Now<AttrBox>(foreign), foreign);
    // Dead versions count here: three originals and the one copy that was kept.
    EXPECT_EQ(list.GetCount(), 4);
}

TEST_F(AttrTest, ConnectionPointSettingsAndWireChanges)
{
    auto* point = Put(new skControlPoint(skPoint(5, 5), 4));
    auto* other = Put(new skControlPoint(skPoint(9, 9), 4));
    point->Select();
    list.NextStep();
    skControlPointChange change;
    // A setting is taken over only when its flag is set. The marker kind has no flag here and
    // stays 0.
    change.setMarkerSize = true;
    change.markerSize = 7;
    list.ApplyControlPointChangeToSelected(change);
    auto* changed = Now<skControlPoint>(point);
    EXPECT_EQ(changed->m_markerSize, 7);
    EXPECT_EQ(changed->m_markerKind, 0);
    // The copy's bounds follow the new size: 5 + 7 = 12.
    EXPECT_EQ(changed->m_bounds.x2, 12.0);
    EXPECT_EQ(Now<skControlPoint>(other), other);

    // A changed wire takes a new number, which the unselected holders follow.
    list.DeleteAll();
    auto* wire = Put(new TestWire(4, skPoint(0, 0), skPoint(10, 0)));
    auto* spare = Put(new TestWire(4, skPoint(0, 5), skPoint(10, 5)));
    wire->Select();
    auto* holder = Put(new SocketBox(4, skRect(-5, -5, 0, 5)));
    // The two lists run in parallel, each wire number with the end it is joined by; 0 is the
    // start. One socket may hold several wires.
    holder->AddSocket(skPoint(0, 0), {wire->number, spare->number}, {0, 0});
    // Names only the wire that is not selected, so it has nothing to follow.
    auto* bystander = Put(new SocketBox(4, skRect(20, 0, 25, 5)));
    bystander->AddSocket(skPoint(20, 0), {spare->number}, {1});
    list.NextStep();
    skWireChange wireChange;
    wireChange.setLineWidth = true;
    wireChange.lineWidth = 3;
    list.ApplyWireChangeToSelected(wireChange);
    auto* changedWire = Now<TestWire>(wire);
    EXPECT_EQ(changedWire->lineWidth, 3);
    // The copy's path is built once, after the change.
    EXPECT_EQ(changedWire->pathBuilds, 1);
    EXPECT_NE(changedWire->number, wire->number);
    // The new number takes the old one's position in the list; the link to the spare wire is
    // untouched.
    EXPECT_EQ(Now<SocketBox>(holder)->GetControlPoint(0)->GetWireNumbers(),
              (std::vector<std::int32_t>{changedWire->number, spare->number}));
    EXPECT_EQ(Now<SocketBox>(bystander), bystander) << "a copy that named no changed wire is dropped";
    EXPECT_EQ(list.CountAlive(), 4);
}

TEST_F(AttrTest, CommittedPointAndHandleDrags)
{
    auto* part = Put(new SocketBox(4, skRect(0, 0, 10, 10)));
    part->AddSocket(skPoint(1, 1), {}, {});
    part->affects3D = true;
    // Neither of the two possible answers, so the check proves that the call sets it even when it
    // changes nothing.
    int affects3D = -1;
    list.NextStep();
    list.ReplaceWithPointSet(part, 4, skPoint(3, 3), affects3D);
    EXPECT_EQ(affects3D, 0) << "only a live selected member is changed";
    EXPECT_EQ(Now<SocketBox>(part), part);

    part->Select();
    list.ReplaceWithPointSet(part, 4, skPoint(3, 3), affects3D);
    auto* moved = Now<SocketBox>(part);
    EXPECT_EQ(affects3D, 1);
    EXPECT_EQ(moved->GetControlPoint(0)->GetPosition().x, 3.0);
    // The copy has connection points of its own. If it shared them, the drag would also alter the
    // version that undo brings back.
    EXPECT_EQ(part->GetControlPoint(0)->GetPosition().x, 1.0);

    list.NextStep();
    list.ReplaceWithHandleMoved(part, skPoint(0, 0)); // dead now: nothing
    list.ReplaceWithHandleMoved(moved, skPoint(0, 0));
    // The dead version and the live one share an id, so asking with either finds the newest.
    EXPECT_NE(Now<skPrimitive>(part), moved);
}

TEST_F(AttrTest, MovedWireEndLeavesItsPartsAndJoinsTheTarget)
{
    auto* wire = Put(new TestWire(4, skPoint(0, 0), skPoint(50, 0)));
    auto* other = Put(new TestWire(4, skPoint(0, 0), skPoint(0, -50)));
    wire->Select();
    wire->SelectPrimary();
    auto* left = Put(new TestPart(4, skRect(-5, -5, 0, 5), 700));
    // Two wires meet on this point, so moving one of them has to split it. The lone part below
    // holds a single link and needs no split.
    left->AppendControlPoint(new skControlPoint(skPoint(0, 0), 4, 0, 0, {wire->number, other->number}, {0, 0}));
    auto* lone = Put(new TestPart(4, skRect(-5, 10, 0, 20), 700));
    lone->AppendControlPoint(new skControlPoint(skPoint(0, 15), 4, 0, 0, {wire->number}, {0}));
    auto* target = Put(new TestPart(4, skRect(90, 90, 110, 110), 700));
    // Gives the target a group, so that the point it receives can be seen to take it over.
    target->m_group = 6;
    list.NextStep();
    // Point 0 is the wire's start, dropped in the middle of the target's rectangle.
    list.ReplaceWithPointMoved(wire, 0, skPoint(100, 100), target);

    auto* moved = Now<TestWire>(wire);
    ASSERT_TRUE(moved && moved != wire);
    EXPECT_EQ(moved->start.x, 100.0);
    // Several links: the moved one leaves on a point of its own at the new place.
    auto* leftNow = Now<skPrimitive>(left);
    ASSERT_TRUE(leftNow && leftNow != left);
    ASSERT_EQ(leftNow->GetControlPointCount(), 2);
    // The existing point keeps the wire that did not move; the moved one is on the added point.
    EXPECT_EQ(leftNow->GetControlPoint(0)->GetWireNumbers(), std::vector<std::int32_t>{other->number});
    EXPECT_EQ(leftNow->GetControlPoint(1)->GetWireNumbers(), std::vector<std::int32_t>{moved->number});
    EXPECT_EQ(leftNow->GetControlPoint(1)->GetPosition().x, 100.0);
    // One link: it names the new wire.
    EXPECT_EQ(Now<skPrimitive>(lone)->GetControlPoint(0)->GetWireNumbers(), std::vector<std::int32_t>{moved->number});
    // The target takes a start point of the new wire, in its layer and group.
    auto* targetNow = Now<skPrimitive>(target);
    ASSERT_TRUE(targetNow && targetNow != target);
    ASSERT_EQ(targetNow->GetControlPointCount(), 1);
    const skControlPoint& joined = *targetNow->GetControlPoint(0);
    EXPECT_EQ(joined.GetWireNumbers(), std::vector<std::int32_t>{moved->number});
    EXPECT_EQ(joined.GetWireEnds(), std::vector<std::int32_t>{0});
    EXPECT_EQ(joined.m_group, 6);
    EXPECT_EQ(joined.GetPosition().y, 100.0);
    EXPECT_EQ(list.GetObjects().GetTail(), targetNow) << "the target is appended";
}

TEST_F(AttrTest, AlignToThePrimaryPassesOverLockedMembersAndConnectedWires)
{
    struct Case
    {
        // A member pointer lets one set of objects run through all six alignments.
        void (skPrimitiveList::*align)();
        double x1, y1;
    };
    // The box is 10 by 10 and the primary spans 100 to 200 by 100 to 150. Right gives 200 - 10 =
    // 190, the centres 150 - 5 = 145 and 125 - 5 = 120. Y grows upwards, so top gives 150 - 10 =
    // 140 and bottom 100. The other coordinate stays 0.
    for (const Case& c : {Case{&skPrimitiveList::AlignSelectedLeft, 100, 0},
                          Case{&skPrimitiveList::AlignSelectedCenterX, 145, 0},
                          Case{&skPrimitiveList::AlignSelectedRight, 190, 0},
                          Case{&skPrimitiveList::AlignSelectedTop, 0, 140},
                          Case{&skPrimitiveList::AlignSelectedCenterY, 0, 120},
                          Case{&skPrimitiveList::AlignSelectedBottom, 0, 100}}) {
        // Each round starts from an empty list, or the previous round's primary would still be
        // there.
        list.DeleteAll();
        TestBox* primary = Selected(skRect(100, 100, 200, 150));
        primary->SelectPrimary();
        primary->SetPositionLocked(1); // still the reference
        TestBox* free = Selected(skRect(0, 0, 10, 10));
        TestBox* locked = Selected(skRect(0, 20, 10, 30));
        locked->SetPositionLocked(1);
        auto* wire = Put(new TestWire(4, skPoint(0, 40), skPoint(10, 40)));
        wire->connected = true;
        wire->Select();
        list.NextStep();
        (list.*c.align)();
        auto* aligned = Now<TestBox>(free);
        EXPECT_EQ(aligned->m_bounds.x1, c.x1);
        EXPECT_EQ(aligned->m_bounds.y1, c.y1);
        EXPECT_EQ(Now<TestBox>(primary), primary);
        EXPECT_EQ(Now<TestBox>(locked), locked);
        EXPECT_EQ(Now<TestWire>(wire), wire);

        // Without a primary object nothing moves.
        list.GetPrimarySelected()->SelectSecondary();
        list.NextStep();
        (list.*c.align)();
        // Not even an equal copy is made: the list still holds the version from the first
        // alignment.
        EXPECT_EQ(Now<TestBox>(free), aligned);
    }
}

TEST_F(AttrTest, ArrangePacksTheSelectionFromTheFirstObject)
{
    TestBox* wide = Selected(skRect(500, 0, 700, 50));
    Selected(skRect(1000, 10, 1050, 20));
    Selected(skRect(0, 0, 100, 30));
    Add(4, skRect(-500, 0, -400, 10));
    list.NextStep();
    list.ArrangeSelectedLeftToRight();
    // The leftmost box, 0 to 100, stays; the one 200 wide follows at 100 and the one 50 wide at
    // 300. Here the copies stand where their originals stood in the list. The unselected box at
    // -500 takes no part, although it lies further left.
    EXPECT_EQ(LiveLefts(), (std::vector<double>{100, 300, 0, -500}));
    // Packing sideways leaves the heights alone.
    EXPECT_EQ(Now<TestBox>(wide)->m_bounds.y1, 0.0);

    list.DeleteAll();
    Selected(skRect(0, 0, 10, 30));
    TestBox* top = Selected(skRect(50, 100, 60, 200));
    Selected(skRect(0, 150, 10, 160));
    list.NextStep();
    list.ArrangeSelectedTopToBottom();
    std::vector<double> tops;
    for (skPrimitive* o : list.GetAliveMembers())
        tops.push_back(o->m_bounds.y2);
    // The box with the highest upper edge, 200, stays and ends at 100. The next by upper edge, 10
    // high, goes from 100 to 90, and the last hangs from 90.
    EXPECT_EQ(tops, (std::vector<double>{90, 200, 100}));
    EXPECT_EQ(Now<TestBox>(top), top) << "the first object stays";

    // The orders never answer "equal".
    const skRect r(1, 2, 3, 4);
    EXPECT_EQ(skPrimitiveList::CompareLeftToRight(r, r), 1);
    EXPECT_EQ(skPrimitiveList::CompareTopToBottom(r, r), -1);
    // With equal left edges the upper edge decides: 4 comes before 5 from left to right, but after
    // it from top to bottom.
    EXPECT_EQ(skPrimitiveList::CompareLeftToRight(r, skRect(1, 2, 3, 5)), -1);
    EXPECT_EQ(skPrimitiveList::CompareTopToBottom(r, skRect(1, 2, 3, 5)), 1);
}
