// The plan's index from object ID to members: one slot an ID, the rare
// further members of an ID beside it, kept in the order they were filed.
#include "core/skPrimitive.h"
#include "core/skPrimitiveListIdIndex.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

std::vector<skPrimitive*> Members(const IdIndex& index, std::uint64_t id)
{
    std::vector<skPrimitive*> found;
    index.ForEach(id, [&found](skPrimitive* object) { found.push_back(object); });
    return found;
}

class IdIndexTest : public ::testing::Test
{
protected:
    // The index never looks into its members: a few objects stand for many.
    skPrimitive* Object(std::uint64_t id) { return &objects[id % objects.size()]; }

    std::array<skPrimitive, 61> objects;
    IdIndex index;
};

} // namespace

TEST_F(IdIndexTest, EveryIdFindsItsOneMemberThroughTheTablesGrowth)
{
    // IDs in sequence as the document hands them out, IDs of both halves, and IDs that differ
    // only in high bits, which a weak spreading would pile onto one slot.
    for (const std::uint64_t step : {1ull, 0x1'0000'0001ull, 1ull << 40}) {
        index.Reset(0);
        constexpr std::uint64_t kCount = 20'000;
        for (std::uint64_t i = 0; i < kCount; ++i)
            index.Add(i * step, Object(i));
        for (std::uint64_t i = 0; i < kCount; ++i)
            ASSERT_EQ(Members(index, i * step), std::vector<skPrimitive*>{Object(i)}) << "step " << step << ", ID " << i;
        EXPECT_TRUE(Members(index, kCount * step).empty());
    }
}

TEST_F(IdIndexTest, FurtherMembersOfAnIdComeInFilingOrderAndResetForgetsThem)
{
    EXPECT_TRUE(Members(index, 7).empty()) << "an index never filled answers nothing";
    index.Add(7, &objects[0]);
    index.Add(8, &objects[1]);
    index.Add(7, &objects[2]);
    index.Add(0, &objects[3]); // 0 is an ID like any other here
    index.Add(7, &objects[0]);
    EXPECT_EQ(Members(index, 7), (std::vector<skPrimitive*>{&objects[0], &objects[2], &objects[0]}));
    EXPECT_EQ(Members(index, 8), std::vector<skPrimitive*>{&objects[1]});
    EXPECT_EQ(Members(index, 0), std::vector<skPrimitive*>{&objects[3]});

    index.Reset(3);
    EXPECT_TRUE(Members(index, 7).empty());
    index.Add(7, &objects[4]);
    EXPECT_EQ(Members(index, 7), std::vector<skPrimitive*>{&objects[4]});
}
