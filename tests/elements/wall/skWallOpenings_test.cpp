// Openings and pieces: which doors a segment takes (angle, distance from the
// line, span), merging of openings, the plan pieces between openings with
// their edge flags, and the pieces' hold on edge lines.
#include "WallFixture.h"

#include <gtest/gtest.h>

namespace {

using walltest::TestDoor;

// The tests drive the wall by hand: AttachDoor fills m_holes, MergeHoles tidies them, CutOpenings
// turns outline and holes into m_pieces. Several tests set m_holes directly so that one step is
// checked without the others.
class WallOpeningTest : public walltest::WallTest
{
protected:
    // CutOpenings is left to the caller, because the tests set m_holes between the outline and the
    // cut.
    static void build(skWall& w)
    {
        w.UpdateClosedState();
        w.BuildOutline();
    }
};

TEST_F(WallOpeningTest, DoorsOnASegmentByAngleAndDistance)
{
    struct Case
    {
        skPoint position;
        double angle;
        bool attached;
    };
    // The direction counts modulo 180 degrees: 190 is 10 past the reversed wall and 350 is 10
    // short of a full turn, so both attach like 10. The last door spans x 1600 to 2400 and misses
    // the segment, which ends at 1000.
    const Case cases[] = {
        {{500, 0}, 10, true},   {{500, 0}, 20, false},  {{500, 0}, 190, true},  {{500, 0}, 350, true},
        {{500, 90}, 0, true},   {{500, 120}, 0, false}, {{500, -90}, 0, true},  {{2000, 0}, 0, false},
    };
    for (const Case& c : cases) {
        auto w = wall({{0, 0}, {1000, 0}});
        TestDoor door(c.position, 800, c.angle);
        EXPECT_EQ(w->AttachDoor(door, true), c.attached) << c.position.y << " " << c.angle;
        // A refused door must not keep the wall's ID.
        EXPECT_EQ(door.HasLinkID(w->m_id.GetValue()), c.attached);
    }
    // A sloping wall: the door turns with it.
    auto slope = wall({{0, 0}, {1000, 1000}});
    // 225 degrees is the wall's 45 degrees seen from the other side, so the door still lies along
    // it; 135 is square to it.
    TestDoor along({500, 500}, 200, 45 + 180);
    EXPECT_TRUE(slope->AttachDoor(along, true));
    TestDoor across({500, 500}, 200, 135);
    EXPECT_FALSE(slope->AttachDoor(across, true));
}

TEST_F(WallOpeningTest, OpeningSpanAndHeightsAsFractions)
{
    auto w = wall({{0, 0}, {1000, 0}});
    w->m_top = 2500;
    // The position is the middle of the door: 300 less and plus 100 gives 200 to 400, or 0.2 to
    // 0.4 of 1000. The heights 500 to 1500 become 0.2 to 0.6 of 2500.
    TestDoor door({300, 0}, 200, 0, 500, 1000);
    ASSERT_TRUE(w->AttachDoor(door, true));
    EXPECT_EQ(w->m_holes, (std::vector<skHole>{{0, 0.2, 0.4, 0.2, 0.6}}));

    // The door reaches from -1000 to 2000 and 500 above the wall, so span and height are both
    // clipped to the range 0 to 1.
    TestDoor wide({500, 0}, 3000, 0, 0, 3000);
    w->m_holes.clear();
    ASSERT_TRUE(w->AttachDoor(wide, true));
    EXPECT_EQ(w->m_holes, (std::vector<skHole>{{0, 0, 1, 0, 1}}));

    // The sill lies exactly at the wall's top, so no height is left to cut.
    TestDoor above({500, 0}, 200, 0, 2500, 100);
    EXPECT_FALSE(w->AttachDoor(above, true));

    TestDoor thick({500, 0}, 200);
    ASSERT_TRUE(w->AttachDoor(thick, false));
    EXPECT_EQ(thick.thickness, (std::pair<double, double>{50, 50}));
}

TEST_F(WallOpeningTest, MergeJoinsMeetingSpansOfEqualHeights)
{
    auto w = wall({{0, 0}, {1000, 0}, {1000, 1000}});
    // The spans 0.2 to 0.4 and 0.35 to 0.6 share their heights and join. The span from 0.5
    // overlaps the result but is 0.9 high, so it stays on its own. The input is out of order on
    // purpose: the result is sorted by segment, then by start.
    w->m_holes = {{1, 0.1, 0.2, 0, 1}, {0, 0.35, 0.6, 0, 0.8}, {0, 0.2, 0.4, 0, 0.8}, {0, 0.5, 0.7, 0, 0.9}};
    w->MergeHoles();
    EXPECT_EQ(w->m_holes,
              (std::vector<skHole>{{0, 0.2, 0.6, 0, 0.8}, {0, 0.5, 0.7, 0, 0.9}, {1, 0.1, 0.2, 0, 1}}));
}

TEST_F(WallOpeningTest, PiecesBetweenOpenings)
{
    auto w = wall({{0, 0}, {1000, 0}, {1000, 1000}, {2000, 1000}}, 50, 50);
    build(*w);
    w->m_holes = {{1, 0.3, 0.6, 0, 1}};
    w->CutOpenings();
    ASSERT_EQ(w->m_pieces.size(), 4u);
    // One flag per polygon edge: 1 for a face or a free end, 0 for a joint or the cut at an
    // opening. The edge order differs: pieces beside an opening start with the edge across the
    // wall, whole segments with the left face.
    std::vector<std::vector<std::int32_t>> flags;
    for (const auto& piece : w->m_pieces)
        flags.push_back(piece.edgeFlags);
    // Segment 0 (free start), segment 1 up to 0.3, segment 1 from 0.6 on, segment 2 (free end).
    EXPECT_EQ(flags, (std::vector<std::vector<std::int32_t>>{{1, 0, 1, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}, {1, 1, 1, 0}}));
    const auto& before = w->m_pieces[1].polygon->m_points;
    EXPECT_EQ(before[2], skPoint(950, 300)) << "left face at the opening's start";
    EXPECT_EQ(before[3], skPoint(1050, 300));
    const auto& after = w->m_pieces[2].polygon->m_points;
    EXPECT_EQ(after[0], skPoint(1050, 600)) << "right then left at the opening's end";
    EXPECT_EQ(after[1], skPoint(950, 600));

    // The second cut replaces the earlier pieces: the rest of segment 0 and the two whole segments
    // remain.
    w->m_holes = {{0, 0, 0.5, 0, 1}};
    w->CutOpenings();
    EXPECT_EQ(w->m_pieces.size(), 3u) << "no piece before an opening at the segment's start";

    // Without openings the pieces are the outline.
    w->m_holes.clear();
    w->CutOpenings();
    ASSERT_EQ(w->m_pieces.size(), 1u);
    EXPECT_EQ(w->m_pieces[0].polygon->Points(), w->m_outline[0]->Points());
}

TEST_F(WallOpeningTest, ContainsPolylineWithinThePiecesBounds)
{
    auto w = wall({{0, 0}, {1000, 0}});
    // The line runs exactly along the left face, on the border of the bounds.
    skPolyline line(0, 0, 0, 0, std::vector<skPoint>{{0, 50}, {1000, 50}});
    EXPECT_FALSE(w->ContainsPolyline(line)) << "no pieces yet";
    build(*w);
    w->CutOpenings();
    EXPECT_TRUE(w->ContainsPolyline(line)) << "edges included";
    EXPECT_TRUE(w->ContainsPolyline(skPolyline()));
    // A single point 1 beyond the face is enough to refuse the whole line.
    line.m_points.push_back({1000, 51});
    EXPECT_FALSE(w->ContainsPolyline(line));
}

} // namespace
