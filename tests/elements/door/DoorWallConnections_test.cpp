// Doors in walls: the openings they cut (on the wall's openings and plan pieces), the thicknesses
// and in-wall flags they take, how transforms move the openings, and the grid of wall bounds
// giving exactly what trying every door against every wall gives.
#include "PlacedDoorFixture.h"

#include "elements/door/DoorWallConnections.h"
#include "elements/polygon/skPolygon.h"

#include <limits>
#include <random>

using namespace doortest;
using DoorWallConnections::RecalcWallOpenings;
using DoorWallConnections::UpdateAllDoorWallFlags;

namespace {

class DoorInWallTest : public PlacedDoorTest
{
protected:
    skWall* addWall(std::vector<skPoint> points, double left = 50, double right = 50)
    {
        skWall* w = add(Walls::wall(std::move(points), left, right));
        w->UpdateClosedState();
        w->BuildOutline();
        return w;
    }
    void rebuild()
    {
        RecalcWallOpenings(document.list);
        UpdateAllDoorWallFlags(document.list);
    }
};

TEST_F(DoorInWallTest, DoorCutsItsWallIntoTwoPiecesAndTakesItsThickness)
{
    skWall* w = addWall({{0, 0}, {4000, 0}}, 100, 60);
    skDoor* d = add(door({1000, 0}));
    skDoor* alone = add(door({9000, 9000}));
    rebuild();
    EXPECT_NE(alone->GetMaskPolygon(), nullptr);
    EXPECT_EQ(alone->m_inWall, 0);
    ASSERT_EQ(w->m_holes.size(), 1u);
    EXPECT_DOUBLE_EQ(w->m_holes[0].start, 0.15);
    EXPECT_DOUBLE_EQ(w->m_holes[0].end, 0.35);
    EXPECT_DOUBLE_EQ(w->m_holes[0].top, 2000.0 / 2400.0);
    // The pieces leave the door's span open between x 600 and 1400.
    ASSERT_EQ(w->m_pieces.size(), 2u);
    skRect first, second;
    w->m_pieces[0].polygon->GetFullRect(first);
    w->m_pieces[1].polygon->GetFullRect(second);
    first.Normalize();
    second.Normalize();
    EXPECT_EQ(elementtest::edges(first), (elementtest::Edges{0, -60, 600, 100}));
    EXPECT_EQ(elementtest::edges(second), (elementtest::Edges{1400, -60, 4000, 100}));
    EXPECT_EQ(d->m_inWall, 1);
    EXPECT_EQ(d->m_thickLeft, 100);
    EXPECT_EQ(d->m_thickRight, 60);
    EXPECT_TRUE(d->HasLinkID(w->m_id.GetValue()));
    // The mask is the opening band over the door's span, as thick as the wall.
    ASSERT_NE(d->GetMaskPolygon(), nullptr);
    skRect mask;
    d->GetMaskPolygon()->GetFullRect(mask);
    mask.Normalize();
    EXPECT_NEAR(mask.x1, 600, 1e-9);
    EXPECT_NEAR(mask.x2, 1400, 1e-9);
    EXPECT_NEAR(mask.y1, -80, 1e-9);
    EXPECT_NEAR(mask.y2, 80, 1e-9);
}

TEST_F(DoorInWallTest, TransformedDoorsMoveTheirOpenings)
{
    skWall* across = addWall({{0, 0}, {0, 4000}});
    skDoor* d = add(door({0, 1000}, 90));
    rebuild();
    ASSERT_EQ(across->m_holes.size(), 1u);
    EXPECT_DOUBLE_EQ(across->m_holes[0].start, 0.15);
    // Scaling the plan by (2, 1) doubles the door's width, on a wall along y too.
    d->ScaleXY(2, 1);
    rebuild();
    ASSERT_EQ(across->m_holes.size(), 1u);
    EXPECT_DOUBLE_EQ(across->m_holes[0].end - across->m_holes[0].start, 0.4);
    // The y factor leaves the width as it is.
    d->ScaleXYAtXYXY(1, 2, 0, 1000);
    rebuild();
    EXPECT_DOUBLE_EQ(across->m_holes[0].end - across->m_holes[0].start, 0.4);
    // Turned across the wall, the door no longer lies in it.
    d->RotateAt(3.141592653589793 / 2, d->m_position);
    rebuild();
    EXPECT_TRUE(across->m_holes.empty());
    EXPECT_EQ(d->m_inWall, 0);
    EXPECT_EQ(across->m_pieces.size(), 1u);
}

TEST_F(DoorInWallTest, TheListsRepairReachesRealDoors)
{
    addWall({{0, 0}, {4000, 0}});
    skDoor* in = add(door({1000, 0}));
    skDoor* astray = add(door({9000, 9000}));
    astray->m_inWall = 1;
    in->RebuildSymbol();
    document.list.UpdateAllDoorWallFlags();
    EXPECT_EQ(in->m_inWall, 1);
    EXPECT_EQ(astray->m_inWall, 0);
    // The outline step reads the door's opening band, rebuilt when missing.
    IRepairDoor* repair = in;
    ASSERT_NE(in->GetMaskPolygon(), nullptr);
    const std::vector<skPoint> band = in->GetMaskPolygon()->m_points;
    EXPECT_FALSE(band.empty());
    EXPECT_EQ(repair->GetMaskOutline(), band);
    astray->m_master = nullptr;
    EXPECT_TRUE(static_cast<IRepairDoor*>(astray)->GetMaskOutline().empty()) << "no master, no band";
}

TEST_F(DoorInWallTest, WallsAndDoorsOfADamagedFileAreLeftOutWithoutHangingTheRepair)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    skWall* sound = addWall({{0, 0}, {4000, 0}});
    skWall* huge = addWall({{-1e200, 5000}, {1e200, 5000}});
    skWall* broken = addWall({{0, nan}, {4000, 8000}});
    skDoor* d = add(door({1000, 0}));
    add(door({nan, 0}));
    add(door({1000, 5000}, 0, 1e200));
    rebuild();
    ASSERT_EQ(sound->m_holes.size(), 1u);
    EXPECT_EQ(d->m_inWall, 1);
    EXPECT_TRUE(huge->m_holes.empty());
    EXPECT_TRUE(broken->m_holes.empty());
}

TEST_F(DoorInWallTest, DeletedDoorsAndWallsTakeNoPart)
{
    skWall* w = addWall({{0, 0}, {4000, 0}});
    skDoor* d = add(door({1000, 0}));
    document.list.NextStep();
    d->MarkDeleted(document.list);
    rebuild();
    EXPECT_TRUE(w->m_holes.empty());
}

TEST_F(DoorInWallTest, GridGivesWhatEveryPairGives)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-20000, 20000);
    std::uniform_real_distribution<double> length(500, 6000);
    std::vector<skWall*> walls;
    for (int i = 0; i < 120; ++i) {
        const skPoint a(coordinate(random), coordinate(random));
        const bool horizontal = i % 2 == 0;
        const skPoint b = horizontal ? skPoint(a.x + length(random), a.y) : skPoint(a.x, a.y + length(random));
        walls.push_back(addWall({a, b}));
    }
    // A long wall over many cells.
    walls.push_back(addWall({{-30000, 100}, {30000, 100}}));
    std::uniform_int_distribution<std::size_t> pick(0, walls.size() - 1);
    std::uniform_real_distribution<double> along(0, 1);
    std::vector<skDoor*> doors;
    for (int i = 0; i < 300; ++i) {
        const skWall* w = walls[pick(random)];
        const double t = along(random);
        const skPoint a = w->m_points[0], b = w->m_points[1];
        const double angle = a.y == b.y ? 0 : 90;
        doors.push_back(add(door({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y) + (i % 5) * 30}, angle, 600 + i)));
    }
    rebuild();
    std::vector<std::vector<skHole>> grid;
    for (skWall* w : walls)
        grid.push_back(w->m_holes);
    // Every door against every wall, in list order.
    for (skWall* w : walls)
        w->m_holes.clear();
    for (skDoor* d : doors)
        for (skWall* w : walls)
            w->AttachDoor(*d, true);
    std::size_t holes = 0;
    for (std::size_t i = 0; i < walls.size(); ++i) {
        walls[i]->MergeHoles();
        EXPECT_EQ(walls[i]->m_holes, grid[i]) << i;
        holes += grid[i].size();
    }
    EXPECT_GT(holes, 100u);
}

} // namespace
