// The members that cost one pointer while empty: they answer as the vector and
// the text they stand for.
#include "core/skPrimitiveLean.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

TEST(LeanVectorTest, ErasesAsAVectorDoesAndChecksItsIndex)
{
    LeanVector<std::unique_ptr<int>> items;
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(items.begin(), items.end());
    EXPECT_THROW((void)items.at(0), std::out_of_range);
    EXPECT_EQ(items.erase(items.begin(), items.end()), items.end()) << "erasing nothing from nothing";

    for (int i = 0; i < 6; ++i)
        items.push_back(std::make_unique<int>(i));
    // The remove-erase idiom, as the repairs drop the children and points they no longer want.
    items.erase(std::remove_if(items.begin(), items.end(), [](const auto& item) { return *item % 2 == 1; }),
                items.end());
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(*items.front(), 0);
    EXPECT_EQ(*items[1], 2);
    EXPECT_EQ(*items.back(), 4);
    const auto next = items.erase(items.begin());
    EXPECT_EQ(**next, 2);
    EXPECT_EQ(*items.at(1), 4);
    EXPECT_THROW((void)items.at(2), std::out_of_range);

    items.clear();
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(items.size(), 0u);
    items.emplace_back(new int(9));
    EXPECT_EQ(*items.at(0), 9);

    LeanVector<std::uint64_t> ids;
    ids.push_back(5);
    ids.push_back(6);
    EXPECT_EQ(ids, (std::vector<std::uint64_t>{5, 6}));
    EXPECT_FALSE(ids == std::vector<std::uint64_t>{5});
}

TEST(LeanTextTest, AnEmptyTextIsNoText)
{
    LeanText key;
    EXPECT_TRUE(key.isEmpty());
    EXPECT_EQ(static_cast<const QString&>(key), QString());
    key = QStringLiteral("pin");
    EXPECT_FALSE(key.isEmpty());
    EXPECT_EQ(static_cast<const QString&>(key), QStringLiteral("pin"));
    key = QString();
    EXPECT_TRUE(key.isEmpty());
}
