// The grid of rectangles behind the repair's neighbour searches: queries
// answer every meeting item once, in the order the items were added, also
// for items and queries of any size; rectangles that are no numbers or lie
// beyond any drawing are left out.
#include "core/geometry/RectGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(RectGridTest, QueriesAnswerMeetingItemsOnceInOrder)
{
    RectGrid grid(100);
    grid.Add(skRect(500, 500, 600, 600));     // 0
    grid.Add(skRect(0, 0, 1000, 50));         // 1: spans many cells
    grid.Add(skRect(210, 10, 190, -10));      // 2: either orientation
    grid.Add(skRect(-5e9, -5e9, 5e9, 5e9));   // 3: far too many cells: kept aside
    grid.Add(skRect(300, 300, 300, 300));     // 4: a point
    EXPECT_EQ(grid.Query(skRect(195, 0, 205, 5)), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(grid.Query(skRect(300, 300, 300, 300)), (std::vector<int>{3, 4})) << "touching counts";
    EXPECT_EQ(grid.Query(skRect(-1e300, -1e300, 1e300, 1e300)), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(grid.Query(skRect(2000, 2000, 2100, 2100)), (std::vector<int>{3}));
}

TEST(RectGridTest, RectanglesOfDamagedFilesAreLeftOutAndSizeNoCells)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<skRect> rects = {skRect(0, 0, nan, 10), skRect(-1e300, -1e300, 1e300, 1e300),
                                       skRect(0, 0, 10, 10), skRect(0, 0, inf, 10), skRect(2e12, 0, 2e12, 10)};
    EXPECT_EQ(RectGrid::CellFor(rects, 1), 10.0) << "only the sound rectangle sizes the cells";
    const RectGrid grid = RectGrid::Of(rects, 1);
    EXPECT_EQ(grid.Size(), 5);
    EXPECT_EQ(grid.Query(skRect(5, 5, 6, 6)), (std::vector<int>{2}));
    EXPECT_EQ(grid.Query(skRect(-inf, -inf, inf, inf)), (std::vector<int>{2}));
    EXPECT_EQ(grid.Query(skRect(-1e300, -1e300, 1e300, 1e300)), (std::vector<int>{2}));
    EXPECT_TRUE(grid.Query(skRect(nan, nan, nan, nan)).empty());
    EXPECT_TRUE(grid.Query(skRect(1.5e12, 0, 3e12, 10)).empty());
    EXPECT_FALSE(RectGrid::IsPlanRect(skRect(0, 0, 1.5e12, 10)));
    EXPECT_TRUE(RectGrid::IsPlanRect(skRect(-1e12, -1e12, 1e12, 1e12)));
}

} // namespace
