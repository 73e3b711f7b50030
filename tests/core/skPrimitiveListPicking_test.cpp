// Picking beyond the first hit: grips under the cursor, the next hit after the
// selection in either direction, and links of connection points to objects
// outside the selection.
#include "PrimitiveListFixtures.h"

#include <algorithm>
#include <memory>

namespace {

const skRect kBox(0, 0, 10, 10);
const skRect kAway(100, 100, 110, 110);
constexpr std::int32_t kLocked = 5; // a layer that cannot be edited

// A connection point that holds the numbers of the wires linked to it.
class LinkPoint : public skPrimitive
{
public:
    explicit LinkPoint(std::vector<std::uint32_t> keys) : m_keys(std::move(keys)) {}
    skPrimitive* Clone() const override { return new LinkPoint(*this); }
    std::vector<std::uint32_t> m_keys;
};

class LinkOps : public IControlPointOps
{
public:
    skPoint GetPosition(const skPrimitive&) const override { return {}; }
    void MoveWithWires(skPrimitive&, const skPoint&, const skPoint&) override {}
    void GetLinkedBounds(const skPrimitive&, skRect& out) const override { out = skRect(); }
    bool FindLinkedId(const skPrimitive& point, std::uint32_t key) const override
    {
        const auto& keys = static_cast<const LinkPoint&>(point).m_keys;
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    }
};

class PickingTest : public PrimitiveListTest
{
protected:
    void SetUp() override
    {
        PrimitiveListTest::SetUp();
        doc.layers[kLocked]->m_editable = 0;
        ModelServices::SetControlPointOps(&ops);
    }
    TestBox* Dead(std::int32_t layer, const skRect& r)
    {
        list.NextStep();
        TestBox* o = Add(layer, r);
        o->MarkDeleted(list);
        return o;
    }
    LinkOps ops;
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
    a->m_controlPoints.push_back(std::make_unique<LinkPoint>(std::vector<std::uint32_t>{7, 9}));
    TestBox* dead = Dead(4, kBox);
    dead->m_controlPoints.push_back(std::make_unique<LinkPoint>(std::vector<std::uint32_t>{11}));

    EXPECT_EQ(list.IsLinkedToUnselected(9), 1);
    EXPECT_EQ(list.IsLinkedToUnselected(8), 0);
    EXPECT_EQ(list.IsLinkedToUnselected(11), 0); // only a dead member holds it
    a->Select();
    EXPECT_EQ(list.IsLinkedToUnselected(9), 0);
}
