// Heights at a point: floor levels, the topmost floor with its number,
// ceiling heights with their colours, and the support under parts and doors.
#include "PrimitiveListFixtures.h"

namespace {
using PrimitiveListHeightsTest = PrimitiveListTest;

const skRect kRoomArea(0, 0, 1000, 1000);
const skPoint kInside(500, 500);

} // namespace

TEST_F(PrimitiveListHeightsTest, FloorLevelIsTheHighestLiveVisibleFloorUnderThePoint)
{
    double level = -1.0;
    EXPECT_FALSE(list.GetFloorLevelAt(kInside, level));
    EXPECT_EQ(level, 0.0);

    Put(new TestFloor(2, kRoomArea, 100.0));
    Put(new TestRoom(2, kRoomArea, 300.0)); // rooms are floors
    Put(new TestFloor(6, kRoomArea, 900.0)); // on a hidden layer
    list.NextStep();
    Put(new TestFloor(2, kRoomArea, 800.0))->MarkDeleted(list);
    Put(new TestPolygon(2, kRoomArea)); // not a floor
    doc.layers[6]->m_visible = 0;

    EXPECT_TRUE(list.GetFloorLevelAt(kInside, level));
    EXPECT_EQ(level, 300.0);
    // The point test allows 0.1 outside the floor.
    EXPECT_TRUE(list.GetFloorLevelAt({1000.05, 500}, level));
    EXPECT_FALSE(list.GetFloorLevelAt({1000.2, 500}, level));
    EXPECT_EQ(level, 0.0);

    EXPECT_TRUE(list.GetFloorLevelInRect(skRect(990, 990, 2000, 2000), level));
    EXPECT_EQ(level, 300.0);
    EXPECT_FALSE(list.GetFloorLevelInRect(skRect(1100, 0, 2000, 10), level));
}

TEST_F(PrimitiveListHeightsTest, TopFloorIsNumberedInWalkOrderFromTheTail)
{
    double level = 0.0;
    int index = 0;
    EXPECT_EQ(list.FindTopFloorAt(kInside, level, index), nullptr);
    EXPECT_EQ(level, -1e10);
    EXPECT_EQ(index, -1);

    TestFloor* lower = Put(new TestFloor(2, kRoomArea, 100.0));
    Put(new TestFloor(2, skRect(2000, 0, 3000, 1000), 999.0)); // elsewhere, still numbered
    TestFloor* upper = Put(new TestFloor(2, kRoomArea, 100.0));

    // Equal levels: the one met first (nearer the tail) wins, numbered 1 as the last floor.
    EXPECT_EQ(list.FindTopFloorAt(kInside, level, index), upper);
    EXPECT_EQ(level, 100.0);
    EXPECT_EQ(index, 1);

    lower->m_level = 150.0;
    EXPECT_EQ(list.FindTopFloorAt(kInside, level, index), lower);
    EXPECT_EQ(level, 150.0);
    EXPECT_EQ(index, 3);
}

TEST_F(PrimitiveListHeightsTest, CeilingHeightIsTheLowestWithItsColours)
{
    double height = -1.0;
    std::int32_t a = -7, b = -7;
    EXPECT_FALSE(list.GetCeilingHeightAt(kInside, height, true, a, b));
    EXPECT_EQ(height, -1.0);
    EXPECT_EQ(a, -7);
    EXPECT_EQ(b, -7);

    Put(new TestCeiling(7, kRoomArea, false, 0.0, 1, 2));   // automatic: the document's 2400
    Put(new TestCeiling(7, kRoomArea, true, 2600.0, 3, 4)); // higher
    Put(new TestCeiling(7, kRoomArea, true, 2400.0, 5, 6)); // ties with the first, met before it

    EXPECT_TRUE(list.GetCeilingHeightAt(kInside, height, true, a, b));
    EXPECT_EQ(height, 2400.0);
    // The point form gives the second colour twice, the rectangle form both.
    EXPECT_EQ(a, 6);
    EXPECT_EQ(b, 6);
    EXPECT_TRUE(list.GetCeilingHeightInRect(skRect(900, 900, 1500, 1500), height, true, a, b));
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 6);

    doc.defaultCeiling = 2200.0;
    a = b = -7;
    EXPECT_TRUE(list.GetCeilingHeightAt(kInside, height, false, a, b));
    EXPECT_EQ(height, 2200.0);
    EXPECT_EQ(a, -7);
    EXPECT_FALSE(list.GetCeilingHeightInRect(skRect(1200, 0, 1500, 10), height, true, a, b));
}

TEST_F(PrimitiveListHeightsTest, SupportIsTheHighestFloorOrPartTop)
{
    TestPart self(4, kRoomArea, 0.0);
    self.m_id.SetValue(999);
    double height = -1.0;
    EXPECT_FALSE(list.GetSupportHeightAt(kInside, height, &self));
    EXPECT_EQ(height, 0.0);

    Put(new TestFloor(2, kRoomArea, 100.0));
    TestPart* desk = Put(new TestPart(4, skRect(400, 400, 600, 600), 700.0, 720.0));

    // A part offers its top only when the caller names a part to ignore;
    // the winner's own surface height at the point is returned.
    EXPECT_TRUE(list.GetSupportHeightAt(kInside, height, nullptr));
    EXPECT_EQ(height, 100.0);
    EXPECT_TRUE(list.GetSupportHeightAt(kInside, height, &self));
    EXPECT_EQ(height, 720.0);
    EXPECT_TRUE(list.GetSupportHeightAt(kInside, height, desk)); // itself, by ID
    EXPECT_EQ(height, 100.0);

    desk->m_layer = 7; // the ceiling layer supports nothing
    EXPECT_TRUE(list.GetSupportHeightAt(kInside, height, &self));
    EXPECT_EQ(height, 100.0);
    desk->m_layer = 2;
    EXPECT_TRUE(list.GetSupportHeightAt(kInside, height, &self));
    EXPECT_EQ(height, 720.0);
    app.disregardFloorLayer = true;
    EXPECT_TRUE(list.GetSupportHeightAt(kInside, height, &self));
    EXPECT_EQ(height, 100.0);
}

TEST_F(PrimitiveListHeightsTest, SupportOffersOfZeroOrLessNeverWin)
{
    Put(new TestFloor(2, kRoomArea, 0.0));
    Put(new TestFloor(2, kRoomArea, -50.0));
    double height = -1.0;
    EXPECT_FALSE(list.GetSupportHeightAt(kInside, height, nullptr));
    EXPECT_EQ(height, 0.0);
}

TEST_F(PrimitiveListHeightsTest, SupportBelowCutsPartsToTheLimitAndLetsTiesWin)
{
    TestPart self(4, kRoomArea, 0.0);
    self.m_id.SetValue(999);
    double limit = 500.0;
    EXPECT_FALSE(list.GetSupportHeightBelow(kInside, limit, &self));
    EXPECT_EQ(limit, 500.0);

    // A floor at level 0 ties with the start value, and ties win here.
    Put(new TestFloor(2, kRoomArea, 0.0));
    EXPECT_TRUE(list.GetSupportHeightBelow(kInside, limit, &self));
    EXPECT_EQ(limit, 0.0);

    // A part on layer 2 counts even with the floor layer disregarded.
    app.disregardFloorLayer = true;
    Put(new TestPart(2, kRoomArea, 300.0, 310.0));
    limit = 500.0;
    EXPECT_TRUE(list.GetSupportHeightBelow(kInside, limit, &self));
    EXPECT_EQ(limit, 310.0);

    // A higher part is cut to the limit, and still beats the lower one.
    Put(new TestPart(4, kRoomArea, 900.0, 400.0));
    limit = 400.0;
    EXPECT_TRUE(list.GetSupportHeightBelow(kInside, limit, &self));
    EXPECT_EQ(limit, 400.0);
}
