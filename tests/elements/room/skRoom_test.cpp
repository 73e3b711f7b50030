// The room's walls and ceiling: built on the outline (centre line or
// outside), rebuilt through edits of the room keeping open edges, moved
// walls and new ceilings, turned with the room, split with an inserted
// vertex; deleted and restored with the room; default names.
#include "RoomFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

namespace {

using elementtest::expectPoint;

// Works on the room in a live list. Edits replace an object by a changed copy, so tests go on with
// the pointer that edit returns and look walls up by position.
class RoomBuildTest : public roomtest::RoomTest
{
protected:
    // The wall on the edge from a to b, or null.
    skWall* wallOn(const skPoint& a, const skPoint& b)
    {
        // The direction counts: a wall running from b to a is not found. The small tolerance
        // allows for rounding, for example after a rotation.
        for (skWall* w : walls())
            if (w->m_points.size() == 2 && std::hypot(w->m_points[0].x - a.x, w->m_points[0].y - a.y) < 1e-6 &&
                std::hypot(w->m_points[1].x - b.x, w->m_points[1].y - b.y) < 1e-6)
                return w;
        return nullptr;
    }
};

TEST_F(RoomBuildTest, RectangleGetsFourWallsAndOneCeilingNamingTheRoom)
{
    skRoom* room = addRoom();
    const std::uint64_t id = room->m_id.GetValue();
    ASSERT_NE(id, 0u);
    ASSERT_EQ(walls().size(), 4u);
    const std::vector<skPoint> corners{{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}};
    for (std::size_t i = 0; i < 4; ++i) {
        // The index wraps round, so for i = 3 the edge runs from (0, 3000) back to (0, 0). Link i
        // belongs to the edge that starts at corner i.
        skWall* w = wallOn(corners[i], corners[(i + 1) % 4]);
        ASSERT_NE(w, nullptr) << i;
        EXPECT_EQ(w->m_ownerPID, id);
        EXPECT_EQ(w->m_layer, 2);
        EXPECT_EQ(w->m_thickLeft, 50);
        EXPECT_EQ(w->m_thickRight, 50);
        EXPECT_EQ(w->m_heightMethod, skWall::HeightAuto);
        EXPECT_EQ(room->m_wallLinks[i].id, w->m_id.GetValue());
        EXPECT_EQ(room->m_wallLinks[i].flag, 1);
        double bottom = 0, top = 0;
        EXPECT_TRUE(w->GetAutoHeights(bottom, top)) << "the wall stands on its room";
        EXPECT_EQ(bottom, 150);
    }
    ASSERT_EQ(ceilings().size(), 1u);
    const roomtest::TestCeiling* c = ceilings()[0];
    EXPECT_EQ(c->m_points.size(), 8u);
    EXPECT_EQ(c->m_layer, 7);
    EXPECT_EQ(c->owner, id);
    EXPECT_EQ(c->values.m_thickness, 100) << "the room's ceiling values";
    EXPECT_GT(c->GetArea(), 0);
    EXPECT_EQ(room->m_ceilingLinks.at(0).id, c->m_id.GetValue());
}

TEST_F(RoomBuildTest, WallsOutsideTheOutlineHaveTheirInnerFacesOnIt)
{
    auto* room = new skRoom(outline({{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}}), values());
    // Has to be set before AddTail, which builds the walls; that is why the room is put together
    // here and not by addRoom.
    room->m_wallAttr.m_extra = 1;
    skRect r;
    room->CalcBounds(r, nullptr);
    room->SetBounds(r);
    list().NextStep();
    list().AddTail(room);
    // A wall of 50 + 50 is centred 50 outside the outline. The south wall lies at y = -50, its
    // inner face at -50 + 50 = 0, and its ends move out to x = -50 and 4050.
    EXPECT_NE(wallOn({-50, -50}, {4050, -50}), nullptr);
    EXPECT_NE(wallOn({4050, 3050}, {-50, 3050}), nullptr);
    EXPECT_EQ(walls().size(), 4u);
}

TEST_F(RoomBuildTest, EditsRebuildOnTheLinkedWallsAndKeepOpenEdges)
{
    skRoom* room = addRoom();
    // A wall deleted on its own leaves its edge open for good.
    skWall* south = wallOn({0, 0}, {4000, 0});
    south->MarkDeleted(list());
    // Marking the wall deleted is one half; this call clears the flag of the room's link, and a
    // cleared flag keeps the edge open through later rebuilds.
    room->UnlinkWall(list(), *south);
    // A wall moved by the user keeps its distance from the edge.
    skWall* east = wallOn({4000, 0}, {4000, 3000});
    skWall* moved = edit(east, [](skWall& w) { w.MoveBy(100, 0); });
    // Makes the room's link follow the copy and records the 100 between wall and edge for the next
    // rebuild.
    room->OnWallReplaced(*moved, list(), *east);
    // The ceiling deleted on its own comes back at the next rebuild.
    roomtest::TestCeiling* ceiling = ceilings().at(0);
    ceiling->MarkDeleted(list());
    // Unlike a wall's, a ceiling's removal is not remembered as a wish to leave it out.
    room->UnlinkCeiling(list(), *ceiling);

    const std::uint64_t eastId = moved->m_id.GetValue();
    skRoom* shifted = edit(room, [](skRoom& r) { r.MoveBy(1000, 0); });
    EXPECT_EQ(walls().size(), 3u);
    EXPECT_EQ(wallOn({1000, 0}, {5000, 0}), nullptr);
    // The east edge moves from 4000 to 5000, and the wall stands the recorded 100 beyond it, at
    // 5100.
    skWall* rebuilt = wallOn({5100, 0}, {5100, 3000});
    ASSERT_NE(rebuilt, nullptr) << "100 outside the moved edge";
    EXPECT_EQ(rebuilt->m_id.GetValue(), eastId) << "the wall is replaced, not made anew";
    EXPECT_NE(wallOn({5000, 3000}, {1000, 3000}), nullptr);
    EXPECT_EQ(ceilings().size(), 1u);
    EXPECT_EQ(shifted->m_wallLinks[0].flag, 0);
    // One room, three walls and one ceiling; any other number would mean that a replaced object
    // was left alive or built twice.
    EXPECT_EQ(list().GetAliveMembers().size(), 1u + 3u + 1u);
}

TEST_F(RoomBuildTest, TurningTheRoomTurnsItsWallsAndMeasuresTheirOffsetsAgain)
{
    skRoom* room = addRoom();
    skWall* east = wallOn({4000, 0}, {4000, 3000});
    skWall* moved = edit(east, [](skWall& w) { w.MoveBy(100, 0); });
    room->OnWallReplaced(*moved, list(), *east);
    // A quarter turn about the origin takes (x, y) to (-y, x), so the moved wall from (4100, 0) to
    // (4100, 3000) runs from (0, 4100) to (-3000, 4100).
    edit(room, [](skRoom& r) { r.RotateAt(std::numbers::pi / 2, skPoint(0, 0)); });
    EXPECT_EQ(walls().size(), 4u);
    EXPECT_NE(wallOn({0, 0}, {0, 4000}), nullptr);
    skWall* offsetWall = wallOn({0, 4100}, {-3000, 4100});
    ASSERT_NE(offsetWall, nullptr) << "the moved wall turned with the room, 100 beyond its edge";
    // The offset is the edge minus the wall: 4000 - 4100 = -100. It now lies along y, while before
    // the turn the distance was along x, so it has to be measured again.
    expectPoint({offsetWall->m_roomOffsets[0], offsetWall->m_roomOffsets[1]}, 0, -100);
}

TEST_F(RoomBuildTest, InsertingAVertexSplitsTheEdgeAndBuildsAWallForTheNewPart)
{
    skRoom* room = addRoom();
    // The new vertex gets index 3, between (4000, 3000) and (0, 3000). The links need a fifth
    // entry at the matching place, or later walls would be tied to the wrong edges.
    skRoom* copy = edit(room, [&](skRoom& r) { r.InsertPoints(3, skPoint(2000, 3000), 1); });
    EXPECT_EQ(copy->m_wallLinks.size(), 5u);
    EXPECT_NE(wallOn({4000, 3000}, {2000, 3000}), nullptr) << "the split edge's wall ends at the new vertex";
    EXPECT_NE(wallOn({2000, 3000}, {0, 3000}), nullptr) << "a new wall from the new vertex on";
    EXPECT_EQ(walls().size(), 5u);
}

TEST_F(RoomBuildTest, RemovingSeveralVerticesRemovesTheWallsOfEveryRemovedEdge)
{
    skRoom* room = addRoom({{0, 0}, {2000, 0}, {4000, 0}, {4000, 3000}, {2000, 3000}, {0, 3000}});
    ASSERT_EQ(walls().size(), 6u);
    // Removes the two vertices from index 1 on, (2000, 0) and (4000, 0). Four vertices remain, and
    // so must four of the six walls.
    edit(room, [&](skRoom& r) { r.RemovePoints(1, 2); });
    EXPECT_EQ(walls().size(), 4u) << "no wall of a removed edge is left behind";
}

TEST_F(RoomBuildTest, DeletingTheRoomDeletesItsWallsAndUndoBringsAllBack)
{
    skRoom* room = addRoom();
    // A copy, because the room's own links may change when it is deleted and restored.
    const std::vector<CLinkObjInfo> links = room->m_wallLinks;
    list().NextStep();
    room->MarkDeleted(list());
    EXPECT_TRUE(walls().empty());
    EXPECT_TRUE(ceilings().empty());
    ASSERT_TRUE(list().Undo());
    EXPECT_EQ(walls().size(), 4u);
    EXPECT_EQ(ceilings().size(), 1u);
    // Finds the linked objects again by their IDs, so the IDs must have survived the deletion and
    // the Undo.
    room->ResolveLinkedObjects(list());
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(room->m_wallLinks[i].id, links[i].id);
        EXPECT_NE(room->m_wallLinks[i].object, nullptr);
    }
}

TEST_F(RoomBuildTest, RoomDialogsReadAndChangeTheWallsAndTheCeiling)
{
    skRoom* room = addRoom();
    EXPECT_TRUE(room->WallsShareThickness());
    EXPECT_TRUE(room->WallsShareHeightMethod());
    skWall* north = wallOn({4000, 3000}, {0, 3000});
    // One wall is made to differ in left colour, left thickness and height method; the right
    // colour is left alone to show a value still shared.
    skWall* changed = edit(north, [](skWall& w) {
        w.m_colorLeft = 9;
        w.m_thickLeft = 80;
        w.m_heightMethod = skWall::HeightManual;
    });
    room->OnWallReplaced(*changed, list(), *north);
    const skWallAttr& collected = room->CollectWallAttrs();
    // -1 stands for a value that is not the same on all walls.
    EXPECT_EQ(collected.m_colorLeft, -1) << "the walls differ";
    EXPECT_EQ(collected.m_colorRight, 2) << "every wall has the room record's";
    EXPECT_FALSE(room->WallsShareThickness());
    EXPECT_FALSE(room->WallsShareHeightMethod());

    room->m_wallAttr = skWallAttr();
    room->m_wallAttr.m_thickLeft = room->m_wallAttr.m_thickRight = 75;
    // Writes the room's record to its walls, including the one changed on its own, whose left side
    // goes from 80 to 75. They must still name the room afterwards.
    room->ApplyWallAttr();
    ASSERT_EQ(walls().size(), 4u);
    for (skWall* w : walls()) {
        EXPECT_EQ(w->m_thickLeft, 75);
        EXPECT_EQ(w->m_ownerPID, room->m_id.GetValue());
    }
    room->m_ceilingAttr.m_height = 2500;
    room->ApplyCeilingAttr();
    ASSERT_EQ(ceilings().size(), 1u);
    EXPECT_EQ(ceilings()[0]->values.m_height, 2500);
    // The link has to name the ceiling that is alive now, whether it was changed in place or
    // replaced.
    EXPECT_EQ(room->m_ceilingLinks[0].id, ceilings()[0]->m_id.GetValue());
}

TEST_F(RoomBuildTest, DefaultNamesAdvanceTheFloorAndRoomCounters)
{
    application.floorName = QStringLiteral("F");
    document.floorCounter = 7;
    skRoom first(QString(), QString(), 0, 100);
    skRoom second(QString(), QString(), 0, 100);
    // Two unnamed rooms take one floor number each, 7 + 2 = 9, although their names come from the
    // room counter.
    EXPECT_EQ(document.floorCounter, 9) << "the floor naming ran too";
    // Reads the number after the leading F. The room counter's start is not fixed here, so the
    // second name is checked against the first, one higher.
    const int n = first.m_name1.mid(1).toInt();
    EXPECT_TRUE(first.m_name1.startsWith(u'F'));
    EXPECT_EQ(second.m_name1, QStringLiteral("F%1").arg(n + 1));
    skRoom named(QStringLiteral("Office"), QString(), 0, 100);
    EXPECT_EQ(named.m_name1, QStringLiteral("Office"));
    // A room given a name uses up no number.
    EXPECT_EQ(document.floorCounter, 9);
}

TEST_F(RoomBuildTest, OldestFormatGetsAPlainFloorAndTheKindsAreTheRoomsOwn)
{
    skRoom* room = addRoom();
    const auto converted = room->ConvertForOldFormat(SaveFormatVersion18);
    ASSERT_EQ(converted.size(), 1u);
    // The conversion returns raw pointers to new objects, and the caller has to delete them.
    const std::unique_ptr<skPrimitive> owned(converted[0]);
    // Compared for equality, so a class derived from the floor, such as the room itself, would not
    // pass.
    EXPECT_EQ(owned->GetRuntimeClass(), RUNTIME_CLASS(skFloor));
    EXPECT_EQ(room->GetKindMask(), 0x400000u);
    EXPECT_EQ(room->GetKindId(), 16u);
    // The lock belongs to the document, so it takes effect on a room that already exists.
    document.roomLock = true;
    EXPECT_FALSE(room->IsEditable());
}

} // namespace
