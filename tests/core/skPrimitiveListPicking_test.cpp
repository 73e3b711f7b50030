// Picking beyond the first hit: grips under the cursor, the next hit after the
// selection in either direction, and links of connection points to objects
// outside the selection.
#include "PrimitiveListFixtures.h"

#include "core/controlpoint/skControlPoint.h"

#include <algorithm>
#include <memory>

namespace {

const skRect kBox(0, 0, 10, 10);
const skRect kAway(100, 100, 110, 110);
constexpr std::int32_t kLocked = 5; // a layer that cannot be edited

// A connection point linked to the wires of the numbers.
skControlPoint* linkPoint(const std::vector<std::int32_t>& numbers)
{
    return new skControlPoint(skPoint(), 4, 0, 0, numbers, std::vector<std::int32_t>(numbers.size(), 0));
}

class PickingTest : public PrimitiveListTest
{
protected:
    void SetUp() override
    {
        PrimitiveListTest::SetUp();
        doc.layers[kLocked]->m_editable = 0;
    }
    TestBox* Dead(std::int32_t layer, const skRect& r)
    {
        list.NextStep();
        TestBox* o = Add(layer, r);
        o->MarkDeleted(list);
        return o;
    }
};

} // namespace

TEST_F(PickingTest, HandleComesFromTheFirstEditableOrSelectedLiveMember)
{
    platform::gdi::RecordingDC dc;
    int index = -1;
    EXPECT_EQ(list.FindHandleAt(dc, ViewTransform{}, {0, 0}, index), nullptr);

    Add(kLocked, kBox)->m_grip = 1;     // layer not editable, not selected
    Dead(4, kBox)->m_grip = 2;          // dead
    Add(4, kBox);                       // no grip under the point
    TestBox* selected = Add(kLocked, kBox);
    selected->m_grip = 3;
    selected->Select();
    TestBox* editable = Add(4, kBox);
    editable->m_grip = 4;

    EXPECT_EQ(list.FindHandleAt(dc, ViewTransform{}, {0, 0}, index), selected);
    EXPECT_EQ(index, 3);
    selected->Deselect();
    EXPECT_EQ(list.FindHandleAt(dc, ViewTransform{}, {0, 0}, index), editable);
    EXPECT_EQ(index, 4);
}

TEST_F(PickingTest, NextHitStartsAfterTheFirstSelectedMemberMetInEachDirection)
{
    const skPoint at(5, 5);
    TestBox* head = Add(4, kBox);
    TestBox* first = Add(4, kBox);
    Add(kLocked, kBox);          // not editable
    Dead(4, kBox);               // dead
    TestBox* away = Add(4, kAway); // selected below, never a hit
    TestBox* tail = Add(4, kBox);

    EXPECT_EQ(list.FindNextHitForward(at, 0.0), nullptr);
    EXPECT_EQ(list.FindNextHitBackward(at, 0.0), nullptr);

    first->Select();
    EXPECT_EQ(list.FindNextHitForward(at, 0.0), tail);
    EXPECT_EQ(list.FindNextHitBackward(at, 0.0), head);
    // Each direction starts after the selected member it meets first; selected hits are passed over.
    tail->Select();
    EXPECT_EQ(list.FindNextHitForward(at, 0.0), nullptr);
    EXPECT_EQ(list.FindNextHitBackward(at, 0.0), head);
    head->Select();
    EXPECT_EQ(list.FindNextHitBackward(at, 0.0), nullptr);
    head->Deselect();

    // The selected member that starts the walk need not lie under the point.
    first->Deselect();
    tail->Deselect();
    away->Select();
    EXPECT_EQ(list.FindNextHitForward(at, 0.0), tail);
    EXPECT_EQ(list.FindNextHitBackward(at, 0.0), first);
}

TEST_F(PickingTest, LinkedToUnselectedLooksAtTheConnectionPointsOfLiveUnselectedMembers)
{
    TestBox* a = Add(4, kBox);
    a->AppendControlPoint(linkPoint({7, 9}));
    TestBox* dead = Dead(4, kBox);
    dead->AppendControlPoint(linkPoint({11}));

    EXPECT_EQ(list.IsLinkedToUnselected(9), 1);
    EXPECT_EQ(list.IsLinkedToUnselected(8), 0);
    EXPECT_EQ(list.IsLinkedToUnselected(11), 0); // only a dead member holds it
    a->Select();
    EXPECT_EQ(list.IsLinkedToUnselected(9), 0);
}
