// The grid of rectangles behind the repair's neighbour searches: queries
// answer every meeting item once, in the order the items were added, also
// for items and queries of any size and for coordinates that are no numbers.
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

TEST(RectGridTest, CoordinatesThatAreNoNumbersMeetNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    RectGrid grid(RectGrid::CellFor({skRect(0, 0, nan, 10)}, 100));
    grid.Add(skRect(0, 0, nan, 10));
    grid.Add(skRect(0, 0, 10, 10));
    EXPECT_EQ(grid.Query(skRect(5, 5, 6, 6)), (std::vector<int>{1}));
    EXPECT_TRUE(grid.Query(skRect(nan, nan, nan, nan)).empty());
}

} // namespace
