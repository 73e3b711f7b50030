// Union and intersection: overlapping rings of either orientation merge,
// rings that share an edge lose it, input vertices come back exactly and
// crossings within a ten-thousandth of a millimetre.
#include "core/geometry/PolygonOps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using PolygonOps::Ring;

// Sums the cross products of neighbouring corners, the last one paired with the first. The result
// is positive for a counter-clockwise ring and negative for a clockwise one, so the tests can read
// orientation from it.
double area(const Ring& ring)
{
    double a = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const skPoint& p = ring[i];
        const skPoint& q = ring[(i + 1) % ring.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
}

Ring square(double x, double y, double size, bool clockwise = false)
{
    Ring r{{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
    if (clockwise)
        std::reverse(r.begin(), r.end());
    return r;
}

// Compares without a tolerance on purpose, because input vertices have to come back bit for bit.
bool hasVertex(const Ring& ring, const skPoint& p)
{
    return std::any_of(ring.begin(), ring.end(), [&](const skPoint& v) { return v.x == p.x && v.y == p.y; });
}

TEST(PolygonOpsTest, UnionMergesWhateverTheOrientation)
{
    for (const bool clockwise : {false, true}) {
        // The squares share a 5 x 5 corner: 100 + 100 - 25 = 175. Three corners of each remain and
        // two crossings join them, which makes 8.
        const auto result = PolygonOps::Union({square(0, 0, 10), square(5, 5, 10, clockwise)});
        ASSERT_EQ(result.size(), 1u) << clockwise;
        EXPECT_DOUBLE_EQ(area(result[0]), 175.0) << "outer contour counter-clockwise";
        EXPECT_EQ(result[0].size(), 8u);
    }
}

TEST(PolygonOpsTest, SharedEdgesVanishAndInputVerticesComeBackExactly)
{
    // A third has no exact binary or decimal form, so a corner rebuilt from rounded coordinates
    // would fail hasVertex.
    const double third = 1.0 / 3.0;
    const auto result = PolygonOps::Union({square(third, 0, 1000.1), square(third + 1000.1, 0, 1000.1)});
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].size(), 4u);
    EXPECT_TRUE(hasVertex(result[0], {third, 0}));
    EXPECT_TRUE(hasVertex(result[0], {third + 1000.1 + 1000.1, 1000.1}));

    // Corners that scale to one point come back as the first of them was given.
    std::vector<Ring> twins{Ring{{0, 0}, {10, 0}, {10, 10}, {0, 10}}};
    // The shifted corners reach at most 0.00004 from the origin.
    for (int i = 1; i <= 40; ++i)
        twins.push_back(Ring{{i * 1e-6, 0}, {10, 0}, {10, 10}, {0, 10}});
    const auto merged = PolygonOps::Union(twins);
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_TRUE(hasVertex(merged[0], {0, 0}));

    const auto holes = PolygonOps::Union({Ring{{0, 0}, {30, 0}, {30, 10}, {0, 10}}, Ring{{0, 20}, {30, 20}, {30, 30}, {0, 30}},
                                          Ring{{0, 0}, {10, 0}, {10, 30}, {0, 30}}, Ring{{20, 0}, {30, 0}, {30, 30}, {20, 30}}});
    ASSERT_EQ(holes.size(), 2u) << "a frame: outline and hole";
    // The hole runs clockwise and its area is negative, so the sum is the net 900 - 100.
    EXPECT_DOUBLE_EQ(area(holes[0]) + area(holes[1]), 800.0);
}

TEST(PolygonOpsTest, IntersectionAndItsCrossings)
{
    // The diamond's sides cut the square at points such as (4, 0) and (0, 4), each removing a
    // triangle of area 8.
    const Ring diamond{{5, -1}, {11, 5}, {5, 11}, {-1, 5}};
    const auto result = PolygonOps::Intersection(square(0, 0, 10), diamond);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_NEAR(area(result[0]), 100 - 4 * 8, 1e-6) << "four corners of 4 x 4 cut off";
    for (const skPoint& p : result[0]) {
        EXPECT_NEAR(p.x * 1e4, std::round(p.x * 1e4), 1e-6);
        EXPECT_GE(p.x, -1e-9);
    }
    EXPECT_TRUE(PolygonOps::Intersection(square(0, 0, 1), square(5, 5, 1)).empty());
    // Two points enclose nothing, so the result is empty just as for squares that lie apart.
    EXPECT_TRUE(PolygonOps::Intersection(square(0, 0, 1), Ring{{0, 0}, {1, 1}}).empty());
}

} // namespace
