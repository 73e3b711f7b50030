// The list's repair of walls after a plan is loaded: joints, the openings of
// doors, the in-wall flags, overlap marks and the merged edge lines that the
// walls take as children.
#include "WallFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using walltest::TestDoor;

class WallRepairTest : public walltest::WallTest
{
protected:
    // The edge lines of a wall as point pairs.
    static std::vector<std::pair<skPoint, skPoint>> edgeLines(const skWall& w)
    {
        // The cast to a reference throws for a child that is no polyline, and at() throws for a
        // line with fewer than two points. A wrong child therefore fails the test instead of being
        // passed over.
        std::vector<std::pair<skPoint, skPoint>> out;
        for (const auto& child : w.m_children) {
            const auto& line = dynamic_cast<const skPolyline&>(*child);
            out.emplace_back(line.m_points.at(0), line.m_points.at(1));
        }
        return out;
    }
    static int edgeLineCount(const std::vector<skWall*>& all)
    {
        int count = 0;
        for (const skWall* w : all)
            count += int(w->m_children.size());
        return count;
    }
};

TEST_F(WallRepairTest, SavedAndReopenedPlanGetsJointsOpeningsAndEdgeLines)
{
    // An L of two walls joined at (4000, 0) and a wall on its own.
    {
        // The plan is written and destroyed within this block, so the walls examined below come
        // from the stored image. release() hands the walls over to the list.
        skPrimitiveList plan;
        plan.AddTail(wall({{0, 0}, {4000, 0}}).release());
        plan.AddTail(wall({{4000, 0}, {4000, 3000}}).release());
        plan.AddTail(wall({{0, 3000}, {2000, 3000}}).release());
        modeltest::Image image;
        ASSERT_TRUE(plan.LoadSaveOle(image.cs, true, -1));
        image.Reopen();
        ASSERT_TRUE(document.list.LoadSaveOle(image.cs, false, -1));
    }
    // The door covers x 1600 to 2400 of the first wall. The other stands 1500 away from both
    // horizontal walls and 2000 from the vertical one, too far to belong to any.
    auto* door = add(std::make_unique<TestDoor>(skPoint(2000, 0), 800));
    auto* astray = add(std::make_unique<TestDoor>(skPoint(2000, 1500), 800));

    // The walls are addressed by index from here on, in the order in which they were saved.
    const std::vector<skWall*> w = liveOf<skWall>();
    ASSERT_EQ(w.size(), 3u);
    // This sets the flags and the thickness on the doors; the openings in the walls appear only
    // with RecalcWallConnections below.
    document.list.UpdateAllDoorWallFlags();
    EXPECT_EQ(door->inWall, 1);
    EXPECT_EQ(door->thickness, std::make_pair(50.0, 50.0));
    EXPECT_EQ(astray->inWall, 0);

    skRect changed(0, 0, 0, 0);
    // The result counts the walls handled, the lone one included. The rectangle grows by their
    // outlines: x 4050 is the right face of the second wall, y 3050 the left face of the third.
    EXPECT_EQ(document.list.UpdateWallJoints(&changed), 3);
    // The joint is recorded on both sides: at the end of the first wall and at the start of the
    // second.
    EXPECT_EQ(w[0]->m_endJoint.flag, 1);
    EXPECT_EQ(w[1]->m_startJoint.flag, 1);
    EXPECT_EQ(w[2]->m_startJoint.flag + w[2]->m_endJoint.flag, 0);
    ASSERT_TRUE(w[0]->m_outline[0]);
    // The mitred corner of the L.
    EXPECT_EQ(w[0]->m_outline[0]->Points(),
              (std::vector<skPoint>{{0, 50}, {3950, 50}, {4050, -50}, {0, -50}}));
    EXPECT_EQ(elementtest::edges(changed), elementtest::edges(skRect(0, -50, 4050, 3050)));

    // The result counts the edge lines made: 5 on the first wall, 3 on the second and 4 on the
    // third. It needs the joints and outlines from UpdateWallJoints.
    EXPECT_EQ(document.list.RecalcWallConnections(&changed, 0), 12);
    ASSERT_EQ(w[0]->m_holes.size(), 1u);
    // 1600 and 2400 over a length of 4000 give 0.4 and 0.6. The door is 2000 high in a wall of
    // 2400, and although it does not reach the top, it still splits the plan into two pieces.
    EXPECT_EQ(w[0]->m_holes[0], (skHole{0, 0.4, 0.6, 0, 2000.0 / 2400.0}));
    EXPECT_EQ(w[0]->m_pieces.size(), 2u);
    // The first wall: three lines before the door, two after it up to the
    // corner; none across the opening, none on the mitre.
    const auto lines = edgeLines(*w[0]);
    EXPECT_EQ(lines.size(), 5u);
    for (const auto& [a, b] : lines) {
        EXPECT_FALSE(a.x == b.x && (a.x == 1600 || a.x == 2400)) << "no line across the opening";
        EXPECT_FALSE(std::max(a.x, b.x) > 1600 && std::min(a.x, b.x) < 2400) << "no line over the opening";
        EXPECT_EQ(w[0]->m_children.front()->m_layer, w[0]->m_layer);
    }
    // Two faces and the free far end; the mitre shared with the first wall gets no line. The lone
    // wall below keeps both ends and has four.
    EXPECT_EQ(edgeLines(*w[1]).size(), 3u);
    EXPECT_EQ(edgeLines(*w[2]).size(), 4u);
    EXPECT_EQ(dynamic_cast<const skPolyline&>(*w[1]->m_children[0]).m_lineColor, w[1]->m_edgeColor);
}

TEST_F(WallRepairTest, CrossingWallsShowNoLinesInsideTheCrossing)
{
    // The walls cross in their middles and share no end point, so there is no joint to hide the
    // lines; they have to be cut where they enter the other wall.
    add(wall({{0, 0}, {2000, 0}}));
    add(wall({{1000, -1000}, {1000, 1000}}));
    document.list.UpdateWallJoints(nullptr);
    // Each wall has two faces, split in two by the crossing, and two ends: six lines, twelve for
    // both.
    EXPECT_EQ(document.list.RecalcWallConnections(nullptr, 0), 12);
    for (const skWall* w : liveOf<skWall>())
        for (const auto& [a, b] : edgeLines(*w)) {
            const skPoint middle((a.x + b.x) / 2, (a.y + b.y) / 2);
            // The crossing is the square of 50 either way around (1000, 0). The strict comparison
            // allows lines on its border.
            EXPECT_FALSE(std::fabs(middle.x - 1000) < 50 && std::fabs(middle.y) < 50)
                << "a line inside the crossing at " << middle.x << "," << middle.y;
        }
}

TEST_F(WallRepairTest, OverlappingWallsOnOneLineAreMarked)
{
    skWall* low = add(wall({{0, 0}, {1000, 0}}));
    // Both walls lie on y 0 and share the stretch from 500 to 1000.
    skWall* high = add(wall({{500, 0}, {2000, 0}}));
    high->m_top = 3000; // the bottoms are equal: the walls meet
    skWall* apart = add(wall({{0, 5000}, {1000, 5000}}));
    document.list.UpdateWallJoints(nullptr);
    EXPECT_FALSE(low->m_overlaps.empty());
    EXPECT_FALSE(high->m_overlaps.empty());
    EXPECT_TRUE(apart->m_overlaps.empty());

    // The heights 0 to 2400 and 500 to 3000 still overlap. The mark goes all the same, because it
    // asks for an equal bottom or an equal top, not for a common range.
    high->m_bottom = 500; // now both bottoms and both tops differ
    // The second run must also clear the marks left by the first.
    document.list.UpdateWallJoints(nullptr);
    EXPECT_TRUE(low->m_overlaps.empty());
    EXPECT_TRUE(high->m_overlaps.empty());
}

TEST_F(WallRepairTest, RefreshRepairsWallsWhenTheSelectionTouchesThem)
{
    skWall* w = add(wall({{0, 0}, {1000, 0}}));
    skRect area(0, 0, 10, 10);
    // Without a selection the call returns before building anything, so the outline stays empty.
    EXPECT_EQ(document.list.RecalcDependents(&area), 0) << "nothing selected: nothing to repair";
    EXPECT_FALSE(w->m_outline[0]);

    w->Select();
    EXPECT_EQ(document.list.RecalcDependents(&area), 1 + 4) << "one wall joined, four edge lines";
    EXPECT_TRUE(w->m_outline[0]);
    EXPECT_EQ(w->m_children.size(), 4u);
    // The area passed in grows to the whole repaired wall, so the caller can redraw it; the 10 by
    // 10 start lies inside the result.
    EXPECT_EQ(elementtest::edges(area), elementtest::edges(skRect(0, -50, 1000, 50)));
}

TEST_F(WallRepairTest, WallsOfADamagedFileAreLeftOutOfTheOutline)
{
    skWall* sound = add(wall({{0, 0}, {1000, 0}}));
    // One wall has finite but enormous coordinates, the other a single NaN beside valid numbers.
    // Both must drop out without spoiling the lines of the sound wall, whose two faces and two
    // ends make the four counted below.
    skWall* far = add(wall({{0, 1e300}, {1000, 1e300}}));
    skWall* broken = add(wall({{0, std::nan("")}, {1000, 0}}));
    document.list.UpdateWallJoints(nullptr);
    EXPECT_EQ(document.list.RecalcWallConnections(nullptr, 0), 4);
    EXPECT_EQ(sound->m_children.size(), 4u);
    EXPECT_TRUE(far->m_children.empty());
    EXPECT_TRUE(broken->m_children.empty());
}

TEST_F(WallRepairTest, ListWithoutWallsMakesNoEdgeLines)
{
    // A door with no wall to stand in gets the flag 0, and the repair copes with a list that holds
    // no wall.
    auto* door = add(std::make_unique<TestDoor>(skPoint(0, 0), 800));
    EXPECT_EQ(document.list.RecalcWallConnections(nullptr, 0), 0);
    document.list.UpdateAllDoorWallFlags();
    EXPECT_EQ(door->inWall, 0);
    EXPECT_EQ(edgeLineCount(liveOf<skWall>()), 0);
}

} // namespace
