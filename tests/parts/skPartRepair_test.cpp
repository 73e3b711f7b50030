// What the list's repair reads of parts: work areas placed on the plan, the
// overlap marks on the earlier of two overlapping parts, and net solid areas
// less the overlaps of their plan symbols.
#include "PartFixture.h"

namespace {

using parttest::PartTest;

class PartRepairTest : public PartTest
{
protected:
    PartRepairTest()
    {
        // A work area of 600 in front of the desk.
        auto* area = new skPolygon({skPoint(0, -600), skPoint(1200, -600), skPoint(1200, 0), skPoint(0, 0)}, 1, 0, 0, 0);
        desk->AddWorkAreaShape(area);
        document.workAreas = true;
    }
    skPart* Add(double x, double y, double angle = 0.0)
    {
        skPart* part = Place(x, y, angle).release();
        list.AddTail(part);
        return part;
    }
};

TEST_F(PartRepairTest, OverlappingWorkAreasMarkTheEarlierPart)
{
    skPart* first = Add(0, 0);
    skPart* second = Add(600, -900); // its work area (600..1800, -1500..-900) misses the first one's
    EXPECT_EQ(list.RecalcPartOverlaps(nullptr), 0);
    second->MoveBy(0, 600); // now (600..1800, -900..-300): overlaps (600..1200, -600..-300)
    EXPECT_EQ(list.RecalcPartOverlaps(nullptr), 1);
    ASSERT_EQ(first->m_children.size(), 1u);
    EXPECT_TRUE(second->m_children.empty());
    skRect mark;
    first->m_children.front()->CalcBounds(mark, nullptr);
    mark.Normalize();
    EXPECT_DOUBLE_EQ(mark.x1, 600.0);
    EXPECT_DOUBLE_EQ(mark.y2, -300.0);

    // A part standing above the other one's height does not overlap it.
    second->m_bottomHeight = 800;
    list.RecalcPartOverlaps(nullptr);
    EXPECT_TRUE(first->m_children.empty());

    // Without the display switch the marks go.
    second->m_bottomHeight = 0;
    list.RecalcPartOverlaps(nullptr);
    document.workAreas = false;
    list.RecalcPartOverlaps(nullptr);
    EXPECT_TRUE(first->m_children.empty());
}

TEST_F(PartRepairTest, NetAreaLosesTheOverlapOfThePlanSymbols)
{
    skPart* first = Add(0, 0);
    skPart* second = Add(600, 0); // half the first desk's symbol under the second's
    list.ComputePartFootprints();
    EXPECT_DOUBLE_EQ(first->GetSolidArea(), 0.72 - 0.36);
    EXPECT_DOUBLE_EQ(second->GetSolidArea(), 0.72);
    double bottom = 0, top = 0;
    second->GetHeightRange(bottom, top);
    EXPECT_EQ(top, 700.0);
}

} // namespace
