// Transforms of the selection: objects replaced by their transformed
// successors or joined by marked copies, wires attached to connection points
// following them, unselected holders relinked, and all of it one undo step.
#include "PrimitiveListFixtures.h"
#include "WireTestDoubles.h"

#include <cmath>
#include <functional>

namespace {

// Runs the selection's transforms on small scenes of socketed boxes and wires and checks geometry,
// links and undo. The scenes typically go through the fixture's helpers, then NextStep, so that
// the edit forms a step of its own, and then one transform. A transform leaves the replaced object
// in the list for undo, so the tests keep the original pointers, read old values from them and
// find the successors under the same ID with Now. Sockets name their wires by number, and a
// replaced wire has a new number, so both sides of each link are compared.
constexpr double kTolerance = 1e-9;

class TransformTest : public PrimitiveListTest
{
protected:
    // Adds a box on layer 4. Parts start selected and wires do not, so a test that needs a
    // bystander passes false here.
    SocketBox* Part(const skRect& r, bool selected = true)
    {
        auto* part = Put(new SocketBox(4, r));
        if (selected)
            part->Select();
        return part;
    }
    TestWire* Wire(const skPoint& a, const skPoint& b, bool selected = false)
    {
        auto* wire = Put(new TestWire(4, a, b));
        if (selected)
            wire->Select();
        return wire;
    }
    struct Joint
    {
        SocketBox* a;
        SocketBox* b;
        TestWire* wire;
    };
    // A selected part a and a part b joined by a wire from a's socket at
    // (10, 5) to b's at (50, 5).
    Joint Joined(bool selectB, bool selectWire)
    {
        SocketBox* a = Part(skRect(0, 0, 10, 10));
        SocketBox* b = Part(skRect(50, 0, 60, 10), selectB);
        TestWire* wire = Wire(skPoint(10, 5), skPoint(50, 5), selectWire);
        // The wire has to exist before the sockets, which store its number. The last list says
        // which end of the wire sits on the socket: 0 is its start and 1 its end.
        a->AddSocket(skPoint(10, 5), {wire->number}, {0});
        b->AddSocket(skPoint(50, 5), {wire->number}, {1});
        return {a, b, wire};
    }
    // The live object that carries the ID of the given one now.
    template <class T>
    T* Now(const skPrimitive* object) const
    {
        // FindByID takes the 64-bit ID as a low and a high half: 0x100000005 is passed as 5 and 1.
        // The given object may be dead but must still be held by the list. The result is null when
        // the live object is not a T.
        const std::uint64_t id = object->m_id.GetValue();
        return dynamic_cast<T*>(list.FindByID(std::uint32_t(id), std::uint32_t(id >> 32)));
    }
    int LiveCount() const { return list.CountAlive(); }
    static void ExpectAt(const skPoint& p, double x, double y)
    {
        EXPECT_NEAR(p.x, x, kTolerance);
        EXPECT_NEAR(p.y, y, kTolerance);
    }
};

} // namespace

TEST_F(TransformTest, EmptySelectionChangesNothing)
{
    Part(skRect(0, 0, 10, 10), false);
    Wire(skPoint(0, 0), skPoint(5, 5));
    list.NextStep();
    // GetCount includes dead objects kept for undo, so an object replaced without need would raise
    // it, while a count of live objects would stay the same.
    const qsizetype count = list.GetCount();
    list.MoveSelected(0, 5, 5);
    list.MirrorSelectedHorizontally(1, 3);
    list.ScaleSelected(2, 2, skPoint());
    EXPECT_EQ(list.GetCount(), count);
}

TEST_F(TransformTest, MovedPartDragsBothWiresOfItsSocketInOneUndoStep)
{
    SocketBox* part = Part(skRect(0, 0, 10, 10));
    part->SelectPrimary();
    TestWire* out = Wire(skPoint(10, 5), skPoint(50, 5));
    TestWire* in = Wire(skPoint(-30, 5), skPoint(10, 5));
    // One socket holds two wires by opposite ends: out leaves it with end 0, in arrives with end
    // 1. The move must therefore drag out's start and in's end and leave the two far ends where
    // they are.
    part->AddSocket(skPoint(10, 5), {out->number, in->number}, {0, 1});
    list.NextStep();
    list.MoveSelected(0, 100, 0);

    auto* moved = Now<SocketBox>(part);
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, part);
    EXPECT_TRUE(moved->IsPrimary()) << "the selection stays on the moved object";
    EXPECT_EQ(moved->rect.x1, 100.0);
    ExpectAt(moved->GetControlPoint(0)->GetPosition(), 110, 5); // moved once
    auto* outNow = Now<TestWire>(out);
    auto* inNow = Now<TestWire>(in);
    ASSERT_TRUE(outNow && inNow);
    // The successor keeps the wire's ID but gets its own number, so the moved socket must name the
    // new numbers, in the old order.
    EXPECT_NE(outNow->number, out->number);
    ExpectAt(outNow->start, 110, 5);
    ExpectAt(outNow->end, 50, 5);
    ExpectAt(inNow->end, 110, 5);
    ExpectAt(inNow->start, -30, 5);
    ASSERT_TRUE(outNow->ends[0].connection.has_value());
    EXPECT_EQ(outNow->ends[0].connection->x2, 110.0) << "the moved copy's bounds";
    EXPECT_EQ(moved->GetControlPoint(0)->GetWireNumbers(), (std::vector<std::int32_t>{outNow->number, inNow->number}));
    EXPECT_EQ(LiveCount(), 3);

    // One undo brings back the part and both wires as they were.
    ASSERT_TRUE(list.Undo());
    // The comparison is by pointer: undo revives the very objects that were replaced, and redo
    // below returns the same successors rather than making new ones.
    EXPECT_EQ(Now<SocketBox>(part), part);
    EXPECT_EQ(Now<TestWire>(out), out);
    EXPECT_EQ(Now<TestWire>(in), in);
    EXPECT_EQ(LiveCount(), 3);
    ASSERT_TRUE(list.Redo());
    EXPECT_EQ(Now<TestWire>(in), inNow);
}

TEST_F(TransformTest, SelectedWireBetweenSelectedPartsMovesWhole)
{
    const auto [a, b, wire] = Joined(true, true);
    list.NextStep();
    list.MoveSelected(0, 0, 20);

    auto* moved = Now<TestWire>(wire);
    ASSERT_NE(moved, nullptr);
    EXPECT_TRUE(moved->IsSelected());
    // Both ends shift by the move itself, from y = 5 to y = 25. If the moving parts dragged the
    // wire as well, it would end up at 45.
    ExpectAt(moved->start, 10, 25);
    ExpectAt(moved->end, 50, 25);
    EXPECT_FALSE(moved->ends[0].connection.has_value()) << "moved whole, no end dragged";
    EXPECT_EQ(Now<SocketBox>(a)->GetControlPoint(0)->GetWireNumbers(), std::vector<std::int32_t>{moved->number});
    EXPECT_EQ(Now<SocketBox>(b)->GetControlPoint(0)->GetWireNumbers(), std::vector<std::int32_t>{moved->number});
    EXPECT_EQ(LiveCount(), 3);
}

TEST_F(TransformTest, AnchoredWireKeepsItsEndOnTheUnselectedPart)
{
    const auto [a, b, wire] = Joined(false, true);
    list.NextStep();
    list.MoveSelected(0, 0, 20);

    auto* moved = Now<TestWire>(wire);
    ASSERT_NE(moved, nullptr);
    ExpectAt(moved->start, 10, 25);
    // The wire is selected, but b is not, so the end on b's socket stays at (50, 5) while the
    // start goes with a to (10, 25).
    ExpectAt(moved->end, 50, 5);
    auto* holder = Now<SocketBox>(b);
    EXPECT_NE(holder, b) << "the unselected part is replaced by a clone naming the new wire";
    EXPECT_FALSE(holder->IsSelected());
    EXPECT_EQ(holder->rect.y1, 0.0);
    EXPECT_EQ(holder->GetControlPoint(0)->GetWireNumbers(), std::vector<std::int32_t>{moved->number});
    EXPECT_EQ(Now<SocketBox>(a)->GetControlPoint(0)->GetWireNumbers(), std::vector<std::int32_t>{moved->number});
    EXPECT_EQ(LiveCount(), 3);

    ASSERT_TRUE(list.Undo());
    EXPECT_EQ(Now<SocketBox>(b), b);
    // b itself was never edited: it still names the old wire's number, which is what lets undo
    // simply make it live again. Relinking it in place would leave it pointing at the replaced
    // wire's successor.
    EXPECT_EQ(b->GetControlPoint(0)->GetWireNumbers(), std::vector<std::int32_t>{wire->number});
}

TEST_F(TransformTest, UnselectedWireBetweenMovedPartsFollowsWithBothEnds)
{
    const auto [a, b, wire] = Joined(true, false);
    SocketBox* bystander = Part(skRect(90, 0, 95, 5), false);
    list.NextStep();
    list.MoveSelected(0, -10, 0);

    auto* moved = Now<TestWire>(wire);
    // Each moved part drags the end on its own socket: 10 - 10 = 0 for the start and 50 - 10 = 40
    // for the end. Both changes must land in one successor, or the live count below would exceed
    // 4.
    ExpectAt(moved->start, 0, 5);
    ExpectAt(moved->end, 40, 5);
    EXPECT_FALSE(moved->IsSelected());
    EXPECT_EQ(Now<SocketBox>(bystander), bystander) << "unlinked objects are left alone";
    EXPECT_EQ(LiveCount(), 4);
}

TEST_F(TransformTest, CopiesAreMarkedAndNewWhileOriginalsStay)
{
    SocketBox* a = Part(skRect(0, 0, 10, 10));
    SocketBox* c = Part(skRect(20, 0, 30, 10));
    TestWire* between = Wire(skPoint(10, 5), skPoint(20, 5), true);
    // Part a holds one selected and one unselected wire, so its copy must point at the copied wire
    // on socket 0 but still at the original on socket 1.
    TestWire* loose = Wire(skPoint(0, 5), skPoint(-40, 5));
    a->AddSocket(skPoint(10, 5), {between->number}, {0});
    a->AddSocket(skPoint(0, 5), {loose->number}, {0});
    c->AddSocket(skPoint(20, 5), {between->number}, {1});
    SocketBox* locked = Part(skRect(0, 50, 10, 60));
    locked->SetPositionLocked(1);
    auto* track = Put(new TestTrack(4, skRect(0, 80, 10, 90)));
    track->Select();
    list.NextStep();
    // The host records an ID for the objects added above too. Clearing the record leaves just
    // those issued by the copying.
    host.arranged.clear();
    list.MoveSelected(1, 100, 0);

    // The originals stay; copies carry the mark and new IDs.
    EXPECT_EQ(Now<SocketBox>(a), a);
    EXPECT_EQ(Now<TestWire>(between), between);
    EXPECT_EQ(Now<TestWire>(loose), loose);
    ExpectAt(loose->start, 0, 5);
    // Makes the marked copies the selection. The originals a, c, between and locked drop out of
    // it; were they still selected, the count below would be 9 and not 5.
    list.SelectMarked();
    std::vector<skPrimitive*> selected;
    list.CollectSelected(selected);
    ASSERT_EQ(selected.size(), 5u); // a, c, between, locked and the track
    EXPECT_EQ(host.arranged.size(), 4u) << "every copy but the moved track gets an ID";

    auto* wireCopy = dynamic_cast<TestWire*>(list.GetFirstSelectedWire());
    ASSERT_NE(wireCopy, nullptr);
    ExpectAt(wireCopy->start, 110, 5);
    std::vector<SocketBox*> parts;
    for (skPrimitive* o : selected)
        if (auto* part = dynamic_cast<SocketBox*>(o))
            parts.push_back(part);
    // The parts come in the order of their originals, so index 0 is the copy of a, 1 that of c (20
    // + 100 = 120) and 2 that of the locked box (0 + 100 = 100).
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0]->GetControlPoint(0)->GetWireNumbers(), std::vector<std::int32_t>{wireCopy->number});
    EXPECT_EQ(parts[0]->GetControlPoint(1)->GetWireNumbers(), std::vector<std::int32_t>{loose->number})
        << "an unselected wire stays on the copied part";
    EXPECT_EQ(parts[1]->rect.x1, 120.0);
    EXPECT_EQ(parts[2]->rect.x1, 100.0) << "copying ignores the position lock";

    // The track moved instead of doubling.
    EXPECT_FALSE(track->IsAlive(list));
    int tracks = 0;
    // IsLive leaves out the replaced track, which is still in the list for undo; without that test
    // the count would be 2.
    list.ForEach([&](skPrimitive* o) { tracks += list.IsLive(o) && ModelKind::IsKindOfClass(o, "skTrack") ? 1 : 0; });
    EXPECT_EQ(tracks, 1);
    EXPECT_EQ(Now<TestTrack>(track)->m_rect.x1, 100.0);
}

TEST_F(TransformTest, PositionLockKeepsAMemberInPlaceWhenMoving)
{
    SocketBox* locked = Part(skRect(0, 0, 10, 10));
    locked->SetPositionLocked(1);
    TestWire* wire = Wire(skPoint(0, 0), skPoint(5, 5), true);
    wire->SetPositionLocked(1);
    list.NextStep();
    const qsizetype count = list.GetCount();
    list.MoveSelected(0, 10, 10);
    // An unchanged count shows that locked members are passed over altogether, not replaced by
    // successors at the same place.
    EXPECT_EQ(list.GetCount(), count);
    EXPECT_EQ(locked->rect.x1, 0.0);
}

TEST_F(TransformTest, EveryOperationMovesTheSocketOnceAndTheWireEndWithIt)
{
    struct Case
    {
        const char* what;
        std::function<void(skPrimitiveList&)> run;
        // Where the socket and the wire's start, both at (10, 2) before the operation, must be
        // afterwards.
        double x, y;
    };
    // Expected points worked out from (10, 2): the drag adds (4, 5) - (1, 1) = (3, 4); a quarter
    // turn maps (x, y) to (-y, x), giving (-2, 10); the line through (1, 1) swaps the coordinates;
    // the mirrors give 2 * 20 - 10 = 30 and 2 * 5 - 2 = 8; scaling gives 10 * 2 and 2 * 3.
    const std::vector<Case> cases{
        {"move", [](skPrimitiveList& l) { l.MoveSelected(0, 5, 7); }, 15, 9},
        {"drag", [](skPrimitiveList& l) { l.DragMoveSelectedByValue(0, skPoint(1, 1), skPoint(4, 5)); }, 13, 6},
        {"rotate", [](skPrimitiveList& l) { l.RotateSelected(0, M_PI / 2, skPoint(0, 0)); }, -2, 10},
        {"rotate about the origin", [](skPrimitiveList& l) { l.RotateSelectedAboutOrigin(M_PI); }, -10, -2},
        {"mirror about a line", [](skPrimitiveList& l) { l.MirrorSelectedAboutLine(0, skPoint(0, 0), skPoint(1, 1)); },
         2, 10},
        {"mirror horizontally", [](skPrimitiveList& l) { l.MirrorSelectedHorizontally(0, 20); }, 30, 2},
        {"mirror vertically", [](skPrimitiveList& l) { l.MirrorSelectedVertically(0, 5); }, 10, 8},
        {"scale", [](skPrimitiveList& l) { l.ScaleSelected(2, 3, skPoint(0, 0)); }, 20, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Moved parts stay selected, so without emptying the list the next case would transform
        // the previous one's box as well.
        list.DeleteAll();
        SocketBox* part = Part(skRect(0, 0, 10, 10));
        TestWire* wire = Wire(skPoint(10, 2), skPoint(100, 100));
        part->AddSocket(skPoint(10, 2), {wire->number}, {0});
        list.NextStep();
        c.run(list);
        auto* moved = Now<SocketBox>(part);
        auto* follower = Now<TestWire>(wire);
        ASSERT_TRUE(moved && follower);
        ExpectAt(moved->GetControlPoint(0)->GetPosition(), c.x, c.y);
        ExpectAt(follower->start, c.x, c.y);
        ExpectAt(follower->end, 100, 100);
    }
}

TEST_F(TransformTest, SwapTurnsEachPartAboutItsOwnCentre)
{
    std::vector<SocketBox*> parts;
    // The boxes lie far apart so that a turn about a shared centre would show: about x = 155 the
    // first box would land at 300, whereas about its own centre it stays at 0.
    for (double x : {0.0, 100.0, 300.0}) {
        SocketBox* part = Part(skRect(x, 0, x + 10, 10));
        part->AddSocket(skPoint(x, 0), {}, {});
        parts.push_back(part);
    }
    list.NextStep();
    list.SwapSelectedParts(M_PI);
    for (SocketBox* part : parts) {
        auto* turned = Now<SocketBox>(part);
        EXPECT_NEAR(turned->rect.x1, part->rect.x1, kTolerance);
        EXPECT_NEAR(turned->rect.y2, 10.0, kTolerance);
        // A socket without wires moves with its part's own geometry.
        ExpectAt(turned->GetControlPoint(0)->GetPosition(), part->rect.x2, 10);
    }
}

TEST_F(TransformTest, TransformModeAndDragRules)
{
    // A member whose duplicate reports the transform mode under way.
    class Probe : public SocketBox
    {
    public:
        Probe(std::int32_t layer, const skRect& r, std::vector<int>& log) : SocketBox(layer, r), seen(log) {}
        skPrimitive* Duplicate() override
        {
            seen.push_back(ModelState::CurrentTransformMode());
            return Clone();
        }
        // The successor must be a Probe again. A plain SocketBox would log nothing, and the second
        // drag below would leave no entry in seen.
        skPrimitive* Clone() const override { return new Probe(*this); }
        // A reference, so the clones made by the copy constructor write into the same vector as
        // the original.
        std::vector<int>& seen;
    };
    std::vector<int> seen;
    auto* probe = Put(new Probe(4, skRect(0, 0, 1, 1), seen));
    probe->Select();
    probe->affects3D = true;
    // Set beforehand to show that the drag puts its own mode in place from its argument and
    // afterwards restores the caller's.
    ModelState::SetCurrentTransformMode(ModelState::TransformCopy);
    list.NextStep();
    // Starts as neither answer, so the 1 expected below must have been written by the drag.
    int affects3D = -1;
    list.DragMoveSelected(affects3D, 0, skPoint(0, 0), skPoint(1, 0));
    EXPECT_EQ(affects3D, 1);
    // Needed between the two drags: the first one's successor was born in the step under way, and
    // a drag skips such objects.
    list.NextStep();
    list.DragMoveSelected(affects3D, 2, skPoint(0, 0), skPoint(1, 0));
    // Argument 0 runs under mode 0, and argument 2 under mode 1.
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
    EXPECT_EQ(ModelState::CurrentTransformMode(), ModelState::TransformCopy) << "restored on return";

    // The drag passes over objects born in the step under way; other moves do not.
    list.DeleteAll();
    list.NextStep();
    SocketBox* newborn = Part(skRect(0, 0, 1, 1));
    newborn->SetBornAtLast(list);
    list.DragMoveSelected(affects3D, 0, skPoint(0, 0), skPoint(1, 0));
    EXPECT_EQ(affects3D, 0);
    EXPECT_EQ(Now<SocketBox>(newborn), newborn);
    list.MoveSelected(0, 1, 0);
    EXPECT_NE(Now<SocketBox>(newborn), newborn);
}

TEST_F(TransformTest, MoveAllByVectorMovesTopLevelObjectsInPlace)
{
    SocketBox* loose = Part(skRect(0, 0, 1, 1), false);
    SocketBox* member = Part(skRect(0, 0, 1, 1));
    // A nonzero group makes the box a member and not a top-level object, so the shift passes over
    // it.
    member->m_group = 3;
    SocketBox* dead = Part(skRect(0, 0, 1, 1));
    dead->SetPositionLocked(1);
    list.NextStep();
    dead->MarkDeleted(list);
    list.MoveAllByVector(skPoint(5, 0));
    EXPECT_EQ(loose->rect.x1, 5.0);
    // Neither deletion nor the position lock holds the box back. Undo can bring a deleted object
    // back, and it would then be 5 off from the rest had it not moved too.
    EXPECT_EQ(dead->rect.x1, 5.0);
    EXPECT_EQ(member->rect.x1, 0.0);
    // Three objects before and after: the shift edits them in place and makes no successors, so
    // there is nothing in it for undo to take back.
    EXPECT_EQ(list.GetCount(), 3);
}

namespace {

// Counts the replacements that members report; records, when the transform
// ends, how many there were and whether the transform was still under way.
struct CountingSequel : skPrimitiveList::TransformSequel
{
    void Finish(skPrimitiveList& list) override { finished.push_back({reported, list.IsTransformingSelection()}); }
    // Starts at zero in each transform's own sequel, which is why the second transform below
    // reports 3 again and not 6.
    int reported = 0;
    // Static because the sequel is no longer reachable once the transform is over. It outlives the
    // tests too, so a test must clear it before counting.
    static inline std::vector<std::pair<int, bool>> finished;
};

// A box that reports its replacement to the transform under way.
class ReportingBox : public SocketBox
{
public:
    using SocketBox::SocketBox;
    // Keeps the successors reporting, so that the second transform, which works on clones, also
    // counts 3.
    skPrimitive* Clone() const override { return new ReportingBox(*this); }
    void ReplaceBy(skDataList& list, skPrimitive* successor) override
    {
        // The members of one transform all get the same sequel. Outside a transform the result is
        // null, and the replacement goes on without a report. The cast is unchecked, so this box
        // may only live in an skPrimitiveList.
        if (auto* sequel = static_cast<skPrimitiveList&>(list).GetTransformSequel<CountingSequel>())
            ++sequel->reported;
        SocketBox::ReplaceBy(list, successor);
    }
};

} // namespace

TEST_F(TransformTest, WhatMembersLeaveForTheEndIsDoneOnceBeforeTheTransformReturns)
{
    CountingSequel::finished.clear();
    for (double x : {0.0, 20.0, 40.0})
        Put(new ReportingBox(4, skRect(x, 0, x + 10, 10)))->Select();
    // Not selected, so it is not replaced and does not report: the total is 3, not 4.
    Put(new ReportingBox(4, skRect(60, 0, 70, 10)));
    list.NextStep();

    list.MoveSelected(0, 5, 5);
    EXPECT_EQ(CountingSequel::finished, (std::vector<std::pair<int, bool>>{{3, true}}));
    EXPECT_FALSE(list.IsTransformingSelection());
    EXPECT_EQ(list.GetTransformSequel<CountingSequel>(), nullptr) << "none outside a transform";

    list.NextStep();
    list.RotateSelected(0, 1.0, skPoint());
    EXPECT_EQ(CountingSequel::finished.size(), 2u) << "each transform has its own";
    EXPECT_EQ(CountingSequel::finished.back(), std::make_pair(3, true));
}
