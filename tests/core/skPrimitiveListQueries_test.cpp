// Queries over the selection: its kind mask, objects of a kind, the first
// selected object of a class, the lock state, counts, the walk-through track,
// and the operations that select and deselect in bulk.
#include "PrimitiveListFixtures.h"
#include "core/pickpoint/skPickPoint.h"

#include "core/controlpoint/skControlPoint.h"
#include "core/skGroup.h"

#include <functional>

namespace {
using PrimitiveListQueriesTest = PrimitiveListTest;

const skRect kQueriedBox(0, 0, 10, 10);

using Maker = std::function<skPrimitive*()>;
// Each call of the returned maker builds a new object, so no two rows share one. It fits classes
// constructed from a layer and a rectangle; the others get their own lambda in the table.
template <class T>
Maker make()
{
    return [] { return new T(4, kQueriedBox); };
}

} // namespace

// Each selected object brings the bits of its class: the mask is what they all share, the union
// what they have between them. A wall (0x4) and a floor (0x8) share nothing, so the mask is 0 and
// the union 0xC; two walls keep 0x4 in both.
TEST_F(PrimitiveListQueriesTest, KindMaskIsTheCommonClassBitOfTheSelection)
{
    struct Case
    {
        const char* what;
        std::vector<Maker> selected;
        std::uint32_t mask;
        int count;
        std::uint32_t unionBits;
    };
    const std::vector<Case> cases{
        {"nothing", {}, 0, 0, 0},
        {"wall and floor", {make<TestWall>(), [] { return new TestFloor(2, kQueriedBox, 0); }}, 0, 2, 0xC},
        {"two walls", {make<TestWall>(), make<TestWall>()}, 0x4, 2, 0x4},
        {"a room, not a floor", {[] { return new TestRoom(2, kQueriedBox, 0); }}, 0x400000, 1, 0x400000},
        {"ellipse before polygon", {make<TestEllipse>()}, 0x1000000, 1, 0x1000000},
        {"pick point", {[] { return new skPickPoint(0, 4, 0, 0); }}, 0x100000, 1, 0x100000},
        {"group", {[this] { return new skGroup(&list, 4, ""); }}, 0x200, 1, 0x200},
        {"an unlisted class counts without a bit", {make<TestWall>(), make<TestBox>()}, 0, 2, 0x4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list.DeleteAll();
        Put(new TestWall(4, kQueriedBox))->Select(); // dead: never counted
        list.NextStep();
        list.GetObjects().GetTail()->MarkDeleted(list);
        // If an object outside the selection were counted, the counts below would be one too high.
        Put(new TestPolyline(4, kQueriedBox)); // live but not selected
        for (const Maker& m : c.selected)
            Put(m())->Select();
        // Start values that no case expects, so the empty selection shows that the query writes 0
        // to both results.
        int count = -1;
        std::uint32_t unionBits = 0xDEAD;
        EXPECT_EQ(list.GetSelectedKindMask(&count, &unionBits), c.mask);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(unionBits, c.unionBits);
        EXPECT_EQ(list.GetSelectedKindMask(nullptr, nullptr), c.mask);
    }
}

// Status and return value go together: 3 with null when nothing is selected, 0 with the object
// when the one selected fits the mask, 1 with the first when several fit, 2 with null once a
// selected object falls outside the mask.
TEST_F(PrimitiveListQueriesTest, FindSelectedOfKindReportsNoneOneSeveralOrForeign)
{
    int status = -1;
    EXPECT_EQ(list.FindSelectedOfKind(0x4, status), nullptr);
    EXPECT_EQ(status, 3);

    TestWall* first = Put(new TestWall(4, kQueriedBox));
    first->Select();
    EXPECT_EQ(list.FindSelectedOfKind(0x4 | 0x1, status), first);
    EXPECT_EQ(status, 0);
    Put(new TestWall(4, kQueriedBox))->Select();
    EXPECT_EQ(list.FindSelectedOfKind(0x4, status), first);
    EXPECT_EQ(status, 1);
    Put(new TestString(4, kQueriedBox))->Select();
    EXPECT_EQ(list.FindSelectedOfKind(0x4, status), nullptr);
    EXPECT_EQ(status, 2);
}

TEST_F(PrimitiveListQueriesTest, FirstSelectedOfAClassLeavesOutTheExcludedDerivedClasses)
{
    // In list order: everything selected except the last polyline.
    TestPolygon* polygon = Put(new TestPolygon(4, kQueriedBox));
    TestWall* wall = Put(new TestWall(4, kQueriedBox));
    TestRoom* room = Put(new TestRoom(2, kQueriedBox, 0));
    TestPillarKind* pillar = Put(new TestPillarKind(4, kQueriedBox));
    TestEllipse* ellipse = Put(new TestEllipse(4, kQueriedBox));
    TestPolyline* line = Put(new TestPolyline(4, kQueriedBox));
    skPickPoint* pick = Put(new skPickPoint(0, 4, 0, 0));
    skControlPoint* point = Put(new skControlPoint(skPoint(0, 0), 4));
    for (skPrimitive* o : std::initializer_list<skPrimitive*>{polygon, wall, room, pillar, ellipse, line, pick, point})
        o->Select();
    Put(new TestPolyline(4, kQueriedBox));
    list.NextStep();
    Put(new TestTrack(4, kQueriedBox))->Select();
    list.GetObjects().GetTail()->MarkDeleted(list);

    // The polygon stands earlier yet is passed over, while a wall counts as a polyline. The line
    // query below leaves walls out as well and so reaches the plain polyline.
    EXPECT_EQ(list.GetFirstSelectedPolyline(), wall);
    EXPECT_EQ(list.GetFirstSelectedLine(), line);
    EXPECT_EQ(list.GetFirstSelectedPolygonKind(), polygon);
    EXPECT_EQ(list.GetFirstSelectedFloor(), room);
    EXPECT_EQ(list.GetFirstSelectedRoom(), room);
    EXPECT_EQ(list.GetFirstSelectedPillar(), pillar);
    EXPECT_EQ(list.GetFirstSelectedControlPoint(), point);
    EXPECT_EQ(list.GetFirstSelectedTrack(), nullptr); // dead
    EXPECT_EQ(list.GetFirstSelectedPart(), nullptr);
    polygon->Deselect();
    EXPECT_EQ(list.GetSelectedPolygon(), ellipse); // not the room, not the pillar
}

// State 0 means that no selected object is locked, which includes an empty selection, 1 that all
// are, and 2 that they differ. The last two rows start with a locked and an unlocked object, so
// the first one cannot decide alone.
TEST_F(PrimitiveListQueriesTest, LockStateOfTheSelection)
{
    struct Case
    {
        std::vector<int> locked; // one selected object each
        int state;
    };
    for (const Case& c : std::vector<Case>{{{}, 0}, {{0, 0}, 0}, {{1, 1}, 1}, {{1, 0}, 2}, {{0, 1, 1}, 2}}) {
        list.DeleteAll();
        // If this box had a say, the row {0, 0} would give 2 instead of 0.
        Add(4, kQueriedBox)->SetLocked(1); // not selected: no say
        for (int locked : c.locked) {
            TestBox* o = Add(4, kQueriedBox);
            o->Select();
            o->SetLocked(std::uint8_t(locked));
        }
        EXPECT_EQ(list.GetSelectedLockState(), c.state) << c.locked.size();
    }
}

TEST_F(PrimitiveListQueriesTest, CountsTakeGroupsOnceAndMembersApart)
{
    auto* group = Put(new skGroup(&list, 1, ""));
    TestBox* member = Add(1, kQueriedBox);
    member->m_group = group->m_group;
    Add(1, kQueriedBox);
    Put(new TestFloor(2, kQueriedBox, 0));
    Put(new TestRoom(2, kQueriedBox, 0));
    group->Select();
    member->Select();

    // Group and member are both selected, but the member is left to its group, so the count is 1.
    // CountGroupMembers also gives 1: the group object carries the same number without being its
    // own member.
    EXPECT_EQ(list.CountSelected(), 1);
    EXPECT_EQ(list.CountGroupMembers(group->m_group), 1);
    EXPECT_EQ(list.CountFrameLayerObjects(), 2);
    EXPECT_EQ(list.CountFloors(), 2);
    EXPECT_EQ(list.CountAlive(), 5);
    EXPECT_EQ(list.HasCategoryZeroObject(), 0);
    TestBox* underlayPart = Add(0, kQueriedBox);
    underlayPart->m_group = group->m_group;
    EXPECT_EQ(list.HasCategoryZeroObject(), 0); // a group member is not top-level
    Add(0, kQueriedBox);
    EXPECT_EQ(list.HasCategoryZeroObject(), 1);
    EXPECT_EQ(list.SelectCategoryZeroObjects(), 1);
}

TEST_F(PrimitiveListQueriesTest, SelectingMarkedEditableAndInARectangle)
{
    TestBox* a = Add(4, {0, 0, 10, 10});
    TestBox* b = Add(5, {20, 0, 30, 10});
    TestBox* c = Add(4, {40, 0, 50, 10});
    doc.layers[5]->m_editable = 0;

    a->Select();
    b->m_status |= skPrimitive::StatusMarked;
    c->m_status |= skPrimitive::StatusMarked;
    // SelectMarked replaces the selection: a, which is not marked, is dropped. The first marked
    // object in the list becomes primary, the next secondary, and the marks are used up. b is
    // taken although its layer is not editable.
    list.SelectMarked();
    EXPECT_FALSE(a->IsSelected());
    EXPECT_TRUE(b->IsPrimary());
    EXPECT_TRUE(c->IsSelected());
    EXPECT_FALSE(c->IsPrimary());
    EXPECT_FALSE(b->IsMarked() || c->IsMarked());

    EXPECT_EQ(list.SelectAllEditable(), 2);
    EXPECT_TRUE(a->IsPrimary());
    EXPECT_FALSE(b->IsSelected());
    EXPECT_TRUE(c->IsSelected() && !c->IsPrimary());

    list.DeselectAll(nullptr);
    // b meets the rectangle but its layer is not editable.
    EXPECT_EQ(list.SelectInRect({5, 5, 25, 6}), 1);
    // The return value counts newly selected objects. a and c meet this rectangle and b is still
    // barred by its layer, so c alone adds to the count.
    EXPECT_EQ(list.SelectInRect({5, 5, 45, 6}), 1); // a was selected already
    b->Select();
    EXPECT_EQ(list.KeepSelectedInRect({35, 0, 60, 10}), 1);
    EXPECT_TRUE(c->IsSelected());
    EXPECT_FALSE(a->IsSelected() || b->IsSelected());

    a->m_drawMargin = 1.0;
    a->Select();
    skRect r(9, 9, 9, 9);
    // The rectangle receives the bounds of what was deselected, draw margins included: a spans 0
    // to 10, which its margin of 1 widens to -1 and 11, and c ends at 50, so x runs from -1 to 50.
    EXPECT_EQ(list.DeselectAll(&r), 2);
    EXPECT_EQ(r.x1, -1.0);
    EXPECT_EQ(r.x2, 50.0);
    // With nothing left to deselect the rectangle is set to zero; it does not keep the -1 to 50 of
    // the call before.
    EXPECT_EQ(list.DeselectAll(&r), 0);
    EXPECT_EQ(r.x1, 0.0);
    EXPECT_EQ(r.x2, 0.0);
}

TEST_F(PrimitiveListQueriesTest, PrimaryIsDemotedOrTakenFromTheFirstSelected)
{
    TestBox* a = Add(4, kQueriedBox);
    TestBox* b = Add(4, kQueriedBox);
    b->SelectPrimary();
    a->Select();
    EXPECT_EQ(list.GetPrimarySelected(), b);
    list.DemotePrimary();
    EXPECT_EQ(list.GetPrimarySelected(), nullptr);
    EXPECT_TRUE(b->IsSelected());
    list.MakeFirstSelectedPrimary();
    EXPECT_EQ(list.GetPrimarySelected(), a);

    std::vector<skPrimitive*> collected;
    b->SelectPrimary();
    a->SelectSecondary();
    // The primary is collected first, ahead of a, which precedes it in the list.
    list.CollectSelected(collected);
    EXPECT_EQ(collected, (std::vector<skPrimitive*>{b, a}));
}

// A stored ID other than 0 decides alone. With 0 the first track in the list answers, unless the
// application keeps several tracks; then there is no current one.
TEST_F(PrimitiveListQueriesTest, CurrentTrackIsTheStoredOneOrTheFirstUnlessSeveralAreKept)
{
    EXPECT_EQ(list.GetCurrentTrack(), nullptr);
    TestTrack* first = Put(new TestTrack(4, kQueriedBox));
    TestTrack* second = Put(new TestTrack(4, kQueriedBox));
    EXPECT_EQ(list.GetCurrentTrack(), first);

    doc.trackId = second->m_id.GetValue();
    EXPECT_EQ(list.GetCurrentTrack(), second);
    // An ID that names another kind of object gives null; the search does not fall back to the
    // first track.
    doc.trackId = Add(4, kQueriedBox)->m_id.GetValue(); // not a track
    EXPECT_EQ(list.GetCurrentTrack(), nullptr);

    doc.trackId = 0;
    app.multipleTracks = true;
    EXPECT_EQ(list.GetCurrentTrack(), nullptr);
    // With multipleTracks off again the first track would answer if a document were set, so this
    // null comes from the missing document.
    app.document = nullptr;
    app.multipleTracks = false;
    EXPECT_EQ(list.GetCurrentTrack(), nullptr);
}

TEST_F(PrimitiveListQueriesTest, LengthsOfSelectedLinesAndAreasOfSelectedPolygons)
{
    auto lengthOf = [](TestBox* o, double length) {
        o->m_length = length;
        return o;
    };
    auto areaOf = [](TestBox* o, double area) {
        o->m_area = area;
        return o;
    };
    lengthOf(Put(new TestPolyline(4, kQueriedBox)), 10)->Select();
    lengthOf(Put(new TestWall(4, kQueriedBox)), 7)->Select(); // a wall is a line here
    lengthOf(Put(new TestPolyline(4, kQueriedBox)), 100);     // not selected
    lengthOf(areaOf(Put(new TestPolygon(4, kQueriedBox)), -20), 50)->Select(); // area by its size; no length
    areaOf(Put(new TestPillarKind(4, kQueriedBox)), 3)->Select();
    areaOf(Put(new TestEllipse(4, kQueriedBox)), 0.5)->Select();
    areaOf(Put(new TestBox(4, kQueriedBox)), 1000)->Select(); // outside both families
    list.NextStep();
    TestBox* dead = lengthOf(areaOf(Put(new TestPolygon(4, kQueriedBox)), 400), 400);
    dead->Select();
    dead->MarkDeleted(list);

    // The lengths are 10 + 7 = 17, without the polygon's 50. The areas are 20 + 3 + 0.5 = 23.5,
    // without the box's 1000 and the dead polygon's 400.
    EXPECT_DOUBLE_EQ(list.SumSelectedPolylineLengths(), 17.0);
    EXPECT_DOUBLE_EQ(list.SumSelectedPolygonAreas(), 23.5);
    list.DeselectAll(nullptr);
    EXPECT_EQ(list.SumSelectedPolylineLengths(), 0.0);
    EXPECT_EQ(list.SumSelectedPolygonAreas(), 0.0);
}

// An open line of n points has n - 1 segments, a polygon n, since its last point joins the first.
// Splitting goes by points instead: a polygon of two points has 2 segments and cannot be split, a
// line of three points also has 2 and can.
TEST_F(PrimitiveListQueriesTest, SegmentsAndSplitsCountOnlySelectedPlainPolys)
{
    struct Shape
    {
        Maker make;
        int points;
        bool plain;
        bool selected;
    };
    struct Case
    {
        const char* what;
        std::vector<Shape> shapes;
        int count;
        int segments;
        bool splittable;
    };
    const Maker polyline = make<TestPolyline>(), polygon = make<TestPolygon>(), wall = make<TestWall>();
    const std::vector<Case> cases{
        {"nothing selected", {{polyline, 5, true, false}}, 0, 0, false},
        {"a line of two points", {{polyline, 2, true, true}}, 1, 1, false},
        {"a line of three points", {{polyline, 3, true, true}}, 1, 2, true},
        {"a polygon closes its outline", {{polygon, 3, true, true}}, 1, 3, true},
        {"a polygon of two points", {{polygon, 2, true, true}}, 1, 2, false},
        {"not plain", {{wall, 6, false, true}}, 0, 0, false},
        {"outside the polyline family", {{make<TestBox>(), 6, true, true}}, 0, 0, false},
        {"together", {{polyline, 2, true, true}, {polygon, 2, true, true}, {polyline, 4, true, false}}, 2, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list.DeleteAll();
        for (const Shape& shape : c.shapes) {
            // The cast relies on the makers of this table building only classes derived from
            // TestBox.
            auto* o = static_cast<TestBox*>(Put(shape.make()));
            o->m_pointCount = shape.points;
            o->m_plain = shape.plain;
            if (shape.selected)
                o->Select();
        }
        // In the last row the line gives 1 segment and the polygon 2, together 3; the unselected
        // line of four points adds no segments and nothing to split.
        EXPECT_EQ(list.CountSelectedPlainPolys(), c.count);
        EXPECT_EQ(list.CountSelectedPlainPolySegments(), c.segments);
        EXPECT_EQ(list.HasSelectedSplittable(), c.splittable);
        EXPECT_EQ(list.GetFirstSelectedPlainPoly() != nullptr, c.count > 0);
    }
}
