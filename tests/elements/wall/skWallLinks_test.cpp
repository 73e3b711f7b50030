// What a wall does to its doors and its owner room when it is deleted or
// replaced by an edited copy: linked doors go with it or move onto the copy.
#include "WallFixture.h"

#include "elements/selection/SelectionChanges.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using elementtest::expectPoint;
using walltest::TestDoor;

// A room that records what its walls tell it.
class RecordingRoom : public skPrimitive, public IWallOwnerRoom
{
public:
    // Stores only the pointer, so tests can compare identity without the wall having to be live.
    void UnlinkWall(skPrimitiveList&, skWall& wall) override { unlinked.push_back(&wall); }
    void OnWallReplaced(skWall& successor, skPrimitiveList&, skWall& old) override
    {
        replaced.emplace_back(&successor, &old);
    }
    std::vector<skWall*> unlinked;
    std::vector<std::pair<skWall*, skWall*>> replaced;
};

// Puts walls and doors in the document list, unlike tests that use loose walls, because linked
// doors are looked up there.
class WallLinksTest : public walltest::WallTest
{
protected:
    TestDoor* linkedDoor(const skWall& w, skPoint position, double angle = 0)
    {
        auto* door = add(std::make_unique<TestDoor>(position, 800, angle));
        // The link is the wall's id, not the door's position, so the wall needs its id before this
        // call.
        door->AddLinkedID(w.m_id.GetValue());
        return door;
    }
    skWall* roomWall(const RecordingRoom& room)
    {
        auto owned = wall({{0, 0}, {1000, 0}});
        // The owner id is set before the wall joins the list, so the wall already belongs to the
        // room when it is added.
        owned->m_ownerPID = room.m_id.GetValue();
        return add(std::move(owned));
    }
};

TEST_F(WallLinksTest, AddingAWallRefreshesTheViews)
{
    const int before = document.refreshes;
    add(wall({{0, 0}, {1000, 0}}));
    EXPECT_EQ(document.refreshes, before + 1);
}

TEST_F(WallLinksTest, DeletingAWallDeletesItsDoorsAndTellsTheRoom)
{
    auto* room = add(std::make_unique<RecordingRoom>());
    skWall* w = roomWall(*room);
    TestDoor* inWall = linkedDoor(*w, {300, 0});
    // Stands at the same point as the linked door, so only the missing link can explain why it
    // survives.
    TestDoor* elsewhere = add(std::make_unique<TestDoor>(skPoint(300, 0), 800));
    w->Select();
    // A new step keeps the deletion apart from the additions above.
    document.list.NextStep();

    w->MarkDeleted(document.list);
    EXPECT_FALSE(document.list.IsLive(w));
    EXPECT_FALSE(w->IsSelected());
    EXPECT_FALSE(document.list.IsLive(inWall));
    EXPECT_TRUE(document.list.IsLive(elsewhere)) << "a door that does not link the wall stays";
    // One redraw is expected for the whole deletion, although both a wall and a door go.
    EXPECT_EQ(document.redrawn.size(), 1u);
    ASSERT_EQ(room->unlinked.size(), 1u);
    EXPECT_EQ(room->unlinked[0], w);
}

TEST_F(WallLinksTest, ReplacingAWallMovesItsDoorsOntoTheSuccessor)
{
    auto* room = add(std::make_unique<RecordingRoom>());
    skWall* w = roomWall(*room);
    TestDoor* door = linkedDoor(*w, {300, 0});
    w->SelectPrimary();
    const std::uint64_t id = w->m_id.GetValue();
    document.list.NextStep();

    // The copy is turned before it enters the list, because the replacement moves the doors by
    // comparing the old wall with its successor. The copy keeps the id, as checked below, so links
    // by id still point to a live wall.
    auto* turned = static_cast<skWall*>(w->Clone());
    turned->m_points[1] = {0, 1000};
    POSITION at = nullptr;
    document.list.ForEachAt([&](POSITION position, skPrimitive* member) {
        if (member == w)
            at = position;
    });
    // The successor takes over the old wall's place in the list, and the list is given the raw
    // pointer from Clone() to hold.
    document.list.ReplaceAt(at, w, turned);

    EXPECT_FALSE(document.list.IsLive(w));
    EXPECT_FALSE(w->IsSelected());
    EXPECT_TRUE(document.list.IsLive(turned));
    EXPECT_EQ(turned->m_id.GetValue(), id);
    EXPECT_TRUE(turned->IsPrimary());
    // The door is not moved in place: a new door replaces it. The old pointer is no longer the
    // live door, so the result has to be fetched from the list again.
    EXPECT_FALSE(document.list.IsLive(door));
    const auto doors = liveOf<TestDoor>();
    ASSERT_EQ(doors.size(), 1u);
    // The door keeps its distance of 300 from the unmoved start, now measured along the y axis,
    // and turns with the wall from 0 to 90 degrees.
    expectPoint(doors[0]->position, 0, 300);
    EXPECT_NEAR(doors[0]->angle, 90, 1e-9);
    ASSERT_EQ(room->replaced.size(), 1u);
    // The successor comes first in the pair, as in the arguments of OnWallReplaced.
    EXPECT_EQ(room->replaced[0], std::make_pair(turned, w));
}

TEST_F(WallLinksTest, MovedDoorsFollowTheChangedSegment)
{
    struct Case
    {
        const char* what;
        std::vector<skPoint> changed;
        skPoint position;
        double angle;
    };
    // In the last case the end (1000, 0) is kept, so the door keeps its distance of 700 from
    // there. On the new diagonal that is 700 / sqrt(2), about 495, in x and in y, which puts it
    // near (505, 495).
    const double r = 700 / std::sqrt(2.0);
    // The door starts at 300 from the start and 700 from the end. Lengthening the wall to 2000
    // leaves it at 300 instead of scaling it to 600. The reversed wall measures 300 from its new
    // start at x = 1000, giving 700 and a turn of 180 degrees.
    const Case cases[] = {
        {"end turned about the start", {{0, 0}, {0, 1000}}, {0, 300}, 90},
        {"end moved along the line", {{0, 0}, {2000, 0}}, {300, 0}, 0},
        {"moved sideways", {{0, 500}, {1000, 500}}, {300, 500}, 0},
        {"reversed", {{1000, 0}, {0, 0}}, {700, 0}, 180},
        {"turned about the middle", {{500, -500}, {500, 500}}, {500, -200}, 90},
        {"start moved, end kept", {{0, 1000}, {1000, 0}}, {1000 - r, r}, 315},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        document.list.DeleteAll();
        skWall* w = add(wall({{0, 0}, {1000, 0}}));
        linkedDoor(*w, {300, 0});
        document.list.NextStep();
        // The changed wall never joins the list; it only supplies the new geometry for the doors.
        auto changed = wall(c.changed);
        skWall::MoveLinkedDoors(*w, document.list, *changed);
        const auto doors = liveOf<TestDoor>();
        ASSERT_EQ(doors.size(), 1u);
        EXPECT_NEAR(doors[0]->position.x, c.position.x, 1e-9);
        EXPECT_NEAR(doors[0]->position.y, c.position.y, 1e-9);
        EXPECT_NEAR(doors[0]->angle, c.angle, 1e-9);
        // The moved door must be born in the current step, so that it belongs to the same change
        // as the wall.
        EXPECT_EQ(doors[0]->GetBorn(), document.list.GetLastStep());
    }
}

TEST_F(WallLinksTest, DoorAtASharedVertexMovesOnce)
{
    skWall* w = add(wall({{0, 0}, {1000, 0}, {1000, 1000}}));
    // The point (1000, 0) ends the first segment and starts the second, so both could claim the
    // door. Exactly one door may result, shifted once by 100.
    linkedDoor(*w, {1000, 0});
    document.list.NextStep();
    auto moved = wall({{0, 100}, {1000, 100}, {1000, 1100}});
    skWall::MoveLinkedDoors(*w, document.list, *moved);
    const auto doors = liveOf<TestDoor>();
    ASSERT_EQ(doors.size(), 1u);
    expectPoint(doors[0]->position, 1000, 100);
}


// Walls changed all at once (their doors moved in one pass at the end) come
// out as walls changed one by one: the same walls, joints and outlines, and
// the same doors on them.
class WallBatchTest : public WallLinksTest
{
protected:
    // A U of three joined walls, a wall across its opening and a wall apart,
    // with doors on all but the last; all selected.
    void build()
    {
        // Clears the plan so that each call starts from the same walls in the same order, which
        // lets two results be compared index by index.
        document.list.DeleteAll();
        skWall* west = add(wall({{0, 0}, {0, 3000}}));
        skWall* north = add(wall({{0, 3000}, {4000, 3000}}, 60, 40));
        skWall* east = add(wall({{4000, 3000}, {4000, 0}}));
        // Closes the U by touching the free ends of west and east. Its middle vertex at (2000, 0)
        // carries a door, which also covers a door shared by two segments.
        skWall* across = add(wall({{0, 0}, {2000, 0}, {4000, 0}}));
        add(wall({{6000, 0}, {9000, 0}}));
        linkedDoor(*west, {0, 1000}, 90);
        linkedDoor(*north, {1500, 3000});
        linkedDoor(*east, {4000, 500}, 270);
        linkedDoor(*across, {2000, 0});
        linkedDoor(*across, {3000, 0}, 180);
        document.list.RecalcWallConnections(nullptr, 0);
        for (skWall* w : liveOf<skWall>())
            w->Select();
        // The change under test gets a step of its own, so a single undo returns to this plan.
        document.list.NextStep();
    }

    // Holds copies of values instead of pointers, since the next build() deletes the walls the
    // first result was taken from.
    struct Result
    {
        std::vector<std::vector<skPoint>> walls;
        std::vector<std::vector<double>> sizes; // thicknesses and joints
        std::vector<std::vector<skPoint>> outlines;
        std::vector<std::vector<double>> doors; // x, y, angle, sorted
    };

    Result result()
    {
        // Both ways are compared after the same full recalculation, so joints and outlines reflect
        // the finished plan.
        document.list.RecalcWallConnections(nullptr, 0);
        Result r;
        for (skWall* w : liveOf<skWall>()) {
            r.walls.push_back(w->m_points);
            r.sizes.push_back({w->m_thickLeft, w->m_thickRight, double(w->m_startJoint.flag),
                               w->m_startJoint.neighbour.x, w->m_startJoint.neighbour.y, w->m_startJoint.thickLeft,
                               w->m_startJoint.thickRight, double(w->m_endJoint.flag), w->m_endJoint.neighbour.x,
                               w->m_endJoint.neighbour.y, w->m_endJoint.thickLeft, w->m_endJoint.thickRight});
            // A missing second polygon is stored as an empty list, so every wall gives the same
            // number of entries and the indexes stay aligned.
            for (const auto& outline : w->m_outline)
                r.outlines.push_back(outline ? outline->Points() : std::vector<skPoint>{});
        }
        r.doors = doors();
        return r;
    }

    std::vector<std::vector<double>> doors()
    {
        std::vector<std::vector<double>> out;
        for (TestDoor* door : liveOf<TestDoor>())
            out.push_back({door->position.x, door->position.y, door->angle});
        // The two ways may leave the doors in a different list order, so they are sorted by x,
        // then y, then angle before comparing.
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(WallBatchTest, ChangingAllWallsAtOnceMatchesChangingThemOneByOne)
{
    // Two groups are flagged for change. Reversing is combined with unequal thicknesses, 75 and
    // 25, so a mix-up of sides would show in the sizes and outlines.
    skWallAttrEx change;
    change.SetFlag(skWallAttr::GroupThickness, 1);
    change.m_thickLeft = 75.0;
    change.m_thickRight = 25.0;
    change.SetFlag(skWallAttr::GroupReverse, 1);

    build();
    // The filter answers null for anything but a wall, and the static_cast in the change function
    // relies on that.
    document.list.ReplaceSelectedWithChanged([](const skPrimitive& o) { return dynamic_cast<const skWall*>(&o); },
                                             [&](skPrimitive& copy) { static_cast<skWall&>(copy).ApplyAttrChange(change); });
    const Result oneByOne = result();

    build();
    const auto doorsBefore = doors();
    ApplyWallChangeToSelected(document.list, change);
    const Result atOnce = result();

    ASSERT_EQ(atOnce.walls.size(), 5u);
    // The comparisons are exact, without a tolerance: both ways must arrive at identical numbers.
    EXPECT_EQ(atOnce.walls, oneByOne.walls);
    EXPECT_EQ(atOnce.sizes, oneByOne.sizes);
    EXPECT_EQ(atOnce.outlines, oneByOne.outlines);
    ASSERT_EQ(atOnce.doors.size(), 5u);
    EXPECT_EQ(atOnce.doors, oneByOne.doors);
    for (TestDoor* door : liveOf<TestDoor>())
        EXPECT_EQ(door->GetBorn(), document.list.GetLastStep()) << "every door moved in the change's step";
    EXPECT_EQ(atOnce.walls[0], (std::vector<skPoint>{{0, 3000}, {0, 0}})) << "the change reversed the walls";

    // Makes sure the change really moved doors; otherwise the undo check below would prove
    // nothing.
    EXPECT_NE(atOnce.doors, doorsBefore);

    document.list.Undo();
    EXPECT_EQ(liveOf<skWall>().size(), 5u);
    EXPECT_EQ(doors(), doorsBefore) << "one undo puts every door back";
}

} // namespace
