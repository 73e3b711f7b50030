// The repair after a wall joins the list reaches only the walls, doors and
// edge lines around the new wall (and around a wall it replaces), yet leaves
// the plan as the whole repair would: random plans of joined, crossing,
// overlapping, bent and closed walls with doors, repaired wall by wall both
// ways and compared. So does the refresh after a room is placed, moved or
// turned: it repairs around the walls of the room's step only.
#include "WallFixture.h"

#include "elements/room/skRoom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>

namespace {

using walltest::TestDoor;

// Everything the repair derives for a wall but its edge lines, as text.
std::string derived(const skWall& w)
{
    std::ostringstream out;
    out.precision(17);
    auto joint = [&](const skWallJoint& j) {
        out << j.flag;
        if (j.flag)
            out << '@' << j.neighbour.x << ',' << j.neighbour.y << ' ' << j.thickLeft << ',' << j.thickRight;
        out << ' ';
    };
    auto ring = [&](const std::vector<skPoint>& points) {
        for (const skPoint& p : points)
            out << p.x << ',' << p.y << ' ';
        out << "| ";
    };
    out << "closed " << w.m_closed << " joints ";
    joint(w.m_startJoint);
    joint(w.m_endJoint);
    out << "\noverlaps ";
    for (std::int16_t k : w.m_overlaps)
        out << k << ' ';
    out << "\nholes ";
    for (const skHole& h : w.m_holes)
        out << h.segment << ':' << h.start << '-' << h.end << '/' << h.bottom << '-' << h.top << ' ';
    out << "\noutline ";
    for (const auto& polygon : w.m_outline)
        if (polygon)
            ring(polygon->m_points);
    out << "\npieces ";
    for (const auto& piece : w.m_pieces) {
        ring(piece.polygon->m_points);
        for (std::int32_t f : piece.edgeFlags)
            out << f;
        out << ' ';
    }
    return out.str();
}

// A wall's edge lines, each from its first to its second point with its
// layer and colour, sorted (a repair around a change appends the lines it
// makes after those it keeps).
std::string edgeLines(const skWall& w)
{
    std::vector<std::string> lines;
    for (const auto& child : w.m_children) {
        const auto& line = dynamic_cast<const skPolyline&>(*child);
        std::ostringstream text;
        text.precision(17);
        text << line.m_points.at(0).x << ',' << line.m_points.at(0).y << ' ' << line.m_points.at(1).x << ','
             << line.m_points.at(1).y << " layer " << line.m_layer << " colour " << line.m_lineColor << "; ";
        lines.push_back(text.str());
    }
    std::sort(lines.begin(), lines.end());
    std::string out = "edges ";
    for (const std::string& line : lines)
        out += line;
    return out;
}

class WallLocalRepairTest : public walltest::WallTest
{
protected:
    std::vector<std::string> plan() const
    {
        std::vector<std::string> out;
        for (const skWall* w : liveOf<skWall>()) {
            out.push_back(derived(*w));
            out.push_back(edgeLines(*w));
        }
        for (const TestDoor* d : liveOf<TestDoor>()) {
            std::ostringstream ids;
            for (std::uint64_t id : d->m_linkedIDs)
                ids << id << ' ';
            out.push_back("door links " + ids.str());
        }
        return out;
    }
    void repairWhole()
    {
        document.list.UpdateWallJoints(nullptr);
        document.list.RecalcWallConnections(nullptr, 0);
    }

    // A random wall on a coarse grid, so that ends meet, walls cross, run on
    // along one line and overlap; some bent, some closed, some diagonal, of
    // several thicknesses and heights.
    std::unique_ptr<skWall> randomWall(std::mt19937& random)
    {
        auto coordinate = [&] { return double(std::uniform_int_distribution<int>(0, 6)(random)) * 1000.0; };
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        const skPoint a(coordinate(), coordinate());
        std::vector<skPoint> points{a};
        switch (pick(6)) {
        case 0: // bent
            points.emplace_back(a.x, coordinate());
            points.emplace_back(coordinate(), points.back().y);
            break;
        case 1: { // closed
            const double side = 1000.0 * (1 + pick(2));
            points = {a, {a.x + side, a.y}, {a.x + side, a.y + side}, {a.x, a.y + side}, a};
            break;
        }
        case 2: // diagonal
            points.emplace_back(coordinate(), coordinate());
            break;
        default: // along a grid line, sometimes half a cell
            if (pick(2))
                points.emplace_back(pick(4) ? coordinate() : a.x + 500, a.y);
            else
                points.emplace_back(a.x, pick(4) ? coordinate() : a.y + 500);
        }
        const double thickness[][2] = {{50, 50}, {100, 0}, {75, 25}, {60, 60}};
        const auto& t = thickness[pick(4)];
        auto made = wall(std::move(points), t[0], t[1]);
        if (pick(5) == 0) {
            made->m_top = 1200; // a low wall: no overlap marks with the others
            made->m_edgeColor = 0x405060;
        }
        return made;
    }

    // A room of a few half cells on the grid, placed as the room input mode
    // does: in a new step the room joins the list and builds its walls.
    skRoom* placeRoom(std::mt19937& random)
    {
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        return placeRoom(pick(12) * 500.0, pick(12) * 500.0, 500.0 * (1 + pick(6)), 500.0 * (1 + pick(6)));
    }
    skRoom* placeRoom(double x, double y, double w, double h)
    {
        skPolygon outline(0, 0x102030, 1, 0, 6, 0, 0x405060, 2);
        outline.m_points = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        skFloor::Values values;
        values.thickness = 100;
        auto room = std::make_unique<skRoom>(outline, values);
        room->MakeAreaPositive();
        skRect r;
        room->CalcBounds(r, nullptr);
        room->SetBounds(r);
        document.list.NextStep();
        room->SetBornAtLast(document.list);
        return add(std::move(room));
    }

    // The document's refresh after a room's edit: the room is the selection,
    // and the plan is repaired where it is; answers the area to repaint.
    skRect refreshFor(skPrimitive& room)
    {
        document.list.DeselectAll(nullptr);
        room.Select();
        skRect area;
        document.list.GetSelectedExtent(area);
        document.list.RecalcDependents(&area);
        return area;
    }

    // A door across a grid line with a mask outline of its own.
    std::unique_ptr<TestDoor> randomDoor(std::mt19937& random)
    {
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        const bool vertical = pick(2) != 0;
        const skPoint at = vertical ? skPoint(pick(7) * 1000.0, pick(12) * 500.0 + 250)
                                    : skPoint(pick(12) * 500.0 + 250, pick(7) * 1000.0);
        auto door = std::make_unique<TestDoor>(at, 800, vertical ? 90 : 0);
        const double u = vertical ? 0 : 400, v = vertical ? 400 : 0, du = vertical ? 60 : 0, dv = vertical ? 0 : 60;
        door->mask = {{at.x - u - du, at.y - v - dv},
                      {at.x + u - du, at.y + v - dv},
                      {at.x + u + du, at.y + v + dv},
                      {at.x - u + du, at.y - v + dv}};
        return door;
    }
};

TEST_F(WallLocalRepairTest, RandomPlansRepairedAroundEachNewWallEqualTheWholeRepair)
{
    for (unsigned seed = 1; seed <= 100; ++seed) {
        SCOPED_TRACE(seed);
        document.list.DeleteAll();
        std::mt19937 random(seed);
        for (int step = 0; step < 40; ++step) {
            SCOPED_TRACE(step);
            if (std::uniform_int_distribution<int>(0, 4)(random) == 0) {
                add(randomDoor(random));
                repairWhole(); // doors have no repair of their own
                continue;
            }
            skWall* added = nullptr;
            const std::vector<skWall*> walls = liveOf<skWall>();
            if (!walls.empty() && std::uniform_int_distribution<int>(0, 3)(random) == 0) {
                // A wall moved: a moved copy takes its place in a new step.
                skWall* old = walls[std::uniform_int_distribution<std::size_t>(0, walls.size() - 1)(random)];
                document.list.NextStep();
                std::unique_ptr<skWall> moved(static_cast<skWall*>(old->Clone()));
                const double dx = std::uniform_int_distribution<int>(-2, 2)(random) * 500.0;
                for (skPoint& p : moved->m_points)
                    p.x += dx;
                skRect r;
                moved->CalcBounds(r, nullptr);
                moved->SetBounds(r);
                old->ReplaceBy(document.list, moved.get());
                moved->SetBornAtLast(document.list);
                added = add(std::move(moved));
            } else {
                added = add(randomWall(random));
            }
            document.list.RepairAfterAdding(*added, nullptr);
            const std::vector<std::string> local = plan();
            repairWhole();
            ASSERT_EQ(local, plan());
        }
    }
}

TEST_F(WallLocalRepairTest, PlanBuiltWallByWallEqualsTheSamePlanRepairedWhole)
{
    // Only local repairs while the plan grows (doors first, as a loaded plan
    // has them), then one whole repair that must change nothing.
    for (unsigned seed : {11u, 12u, 13u}) {
        SCOPED_TRACE(seed);
        document.list.DeleteAll();
        std::mt19937 random(seed);
        for (int d = 0; d < 8; ++d)
            add(randomDoor(random));
        repairWhole();
        for (int step = 0; step < 60; ++step) {
            skWall* added = add(randomWall(random));
            document.list.RepairAfterAdding(*added, nullptr);
        }
        const std::vector<std::string> local = plan();
        repairWhole();
        EXPECT_EQ(local, plan());
    }
}

TEST_F(WallLocalRepairTest, RoomsPlacedMovedAndTurnedInRandomPlansAreRepairedAsWhole)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        document.list.DeleteAll();
        std::mt19937 random(seed);
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        for (int i = 0; i < 24; ++i) {
            if (pick(5) == 0)
                add(randomDoor(random));
            else
                add(randomWall(random));
        }
        repairWhole();
        // Half the plans have each wall repaired around as it joins; in the
        // others (walls that joined in a batch) the room's refresh alone repairs them.
        document.repairAroundAdded = seed % 2 == 0;
        skRoom* room = nullptr;
        for (int step = 0; step < 8; ++step) {
            SCOPED_TRACE(step);
            switch (room ? pick(3) : 0) {
            case 0:
                room = placeRoom(random);
                break;
            case 1: // moved as a selection is: a moved copy builds its walls anew
                document.list.DeselectAll(nullptr);
                room->Select();
                document.list.NextStep();
                document.list.MoveSelected(0, (pick(5) - 2) * 500.0, (pick(3) - 1) * 500.0);
                room = liveOf<skRoom>().back();
                break;
            default: // turned in place: its walls turn after they joined the list
                document.list.NextStep();
                room->RotateCosSinAt(0.0, 1.0, room->m_points[0]);
                break;
            }
            refreshFor(*room);
            const std::vector<std::string> local = plan();
            repairWhole();
            ASSERT_EQ(local, plan());
        }
    }
}

TEST_F(WallLocalRepairTest, FarWallsKeepTheirEdgeLinesAndTheAreaCoversOnlyTheChange)
{
    // Two rooms of four walls far apart; a wall added to the first touches
    // nothing of the second.
    for (double x : {0.0, 100000.0}) {
        add(wall({{x, 0}, {x + 4000, 0}}));
        add(wall({{x + 4000, 0}, {x + 4000, 3000}}));
        add(wall({{x + 4000, 3000}, {x, 3000}}));
        add(wall({{x, 3000}, {x, 0}}));
    }
    repairWhole();
    const std::vector<skWall*> before = liveOf<skWall>();
    const skPrimitive* farEdge = before[5]->m_children.at(0).get();
    skWall* added = add(wall({{2000, 0}, {2000, 3000}}));
    skRect area(2000, 1500, 2000, 1500);
    EXPECT_GT(document.list.RepairAfterAdding(*added, &area), 1) << "the new wall and its edge lines";
    EXPECT_EQ(before[5]->m_children.at(0).get(), farEdge) << "the far room's edge lines are not remade";
    EXPECT_LT(area.x2, 10000.0);
    EXPECT_GT(area.x2, 2000.0);
    const std::vector<std::string> local = plan();
    repairWhole();
    EXPECT_EQ(local, plan());
}

TEST_F(WallLocalRepairTest, ARoomsRefreshLeavesFarWallsAloneAndAfterAnUndoRepairsWhole)
{
    add(wall({{100000, 0}, {104000, 0}}));
    add(wall({{104000, 0}, {104000, 3000}}));
    add(wall({{0, 0}, {4000, 0}}));
    repairWhole();
    const skPrimitive* farEdge = liveOf<skWall>()[0]->m_children.at(0).get();
    auto repairedAsWhole = [&] {
        const std::vector<std::string> local = plan();
        repairWhole();
        EXPECT_EQ(local, plan());
    };
    skRoom* first = placeRoom(1000, 0, 2000, 2000);
    const skRect area = refreshFor(*first);
    EXPECT_EQ(liveOf<skWall>()[0]->m_children.at(0).get(), farEdge) << "the far walls' edge lines are not remade";
    EXPECT_LT(area.x2, 50000.0);
    repairedAsWhole();
    // Undone, the last step no longer tells what changed: the plan is repaired whole.
    refreshFor(*placeRoom(2000, 1000, 2000, 2000));
    ASSERT_TRUE(document.list.Undo());
    refreshFor(*first);
    repairedAsWhole();
    // A door that came in the room's step opens the far wall it stands in.
    skRoom* far = placeRoom(50000, 0, 2000, 2000);
    auto door = std::make_unique<TestDoor>(skPoint(102000, 0), 800);
    door->SetBornAtLast(document.list);
    add(std::move(door));
    refreshFor(*far);
    EXPECT_FALSE(liveOf<skWall>()[0]->m_holes.empty());
    repairedAsWhole();
}

TEST_F(WallLocalRepairTest, WallsPutBeforeOthersUndoneOrDroppedAreTakenAsTheListHasThem)
{
    add(wall({{0, 0}, {4000, 0}}));
    add(wall({{4000, 0}, {4000, 3000}}));
    add(std::make_unique<TestDoor>(skPoint(2000, 0), 800));
    repairWhole();
    auto repairedAsWhole = [&](skWall* added) {
        document.list.RepairAfterAdding(*added, nullptr);
        const std::vector<std::string> local = plan();
        repairWhole();
        EXPECT_EQ(local, plan());
    };
    // A wall put at the head of the list comes first in list order: at the
    // corner it joins before the others.
    document.list.NextStep();
    auto head = wall({{8000, 0}, {4000, 0}});
    head->SetBornAtLast(document.list);
    skWall* first = head.get();
    document.list.AddHead(head.release());
    repairedAsWhole(first);
    // Undone (and the plan repaired whole, as after every undo), it is not
    // there for the next wall; then the redo history is dropped.
    ASSERT_TRUE(document.list.Undo());
    repairWhole();
    repairedAsWhole(add(wall({{4000, 3000}, {0, 3000}, {0, 0}})));
    document.list.NextStep();
    repairedAsWhole(add(wall({{2000, -2000}, {2000, 2000}})));
    EXPECT_EQ(liveOf<skWall>().size(), 4u);
}

} // namespace
