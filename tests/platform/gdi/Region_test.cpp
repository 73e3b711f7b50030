/*
 * Checks the rounding of device coordinates and the region arithmetic, the latter by kind, bounds
 * and single points.
 */
#include "platform/gdi/Region.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace platform::gdi;

TEST(DeviceUnits, TruncationTowardZeroClampedToTheIntRange)
{
    struct Case {
        double value;
        int expected;
    };
    // Casting NaN or a value beyond the int range is undefined in C++, so these cases fix the
    // results: 0 for NaN, the nearer limit for the rest.
    const Case cases[] = {
        {2.9, 2}, {-2.9, -2}, {0.5, 0}, {-0.5, 0}, {1e20, INT_MAX}, {-1e20, INT_MIN}, {NAN, 0}, {INFINITY, INT_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TruncToInt(c.value), c.expected) << c.value;
    EXPECT_EQ(TruncToPoint(-7.99, 7.99), (Point{-7, 7}));
}

TEST(Region, CombinationsAndFillModes)
{
    const Region a = Region::FromRect({0, 0, 10, 10});
    const Region b = Region::FromRect({5, 0, 15, 10});
    Region r;
    EXPECT_EQ(r.Combine(a, b, RGN_AND), SIMPLEREGION);
    EXPECT_EQ(r.Bounds(), (Rect{5, 0, 10, 10}));
    EXPECT_EQ(r.Combine(a, b, RGN_OR), SIMPLEREGION);
    EXPECT_EQ(r.Bounds(), (Rect{0, 0, 15, 10}));
    // The shared strip from 5 to 10 drops out, leaving 0..5 and 10..15: two separate parts, hence
    // COMPLEXREGION.
    EXPECT_EQ(r.Combine(a, b, RGN_XOR), COMPLEXREGION);
    EXPECT_FALSE(r.Contains({7, 5}));
    EXPECT_EQ(r.Combine(a, b, RGN_DIFF), SIMPLEREGION);
    EXPECT_EQ(r.Bounds(), (Rect{0, 0, 5, 10}));
    EXPECT_EQ(r.Combine(a, Region::FromRect({20, 20, 30, 30}), RGN_AND), NULLREGION);
    EXPECT_EQ(r.Combine(a, b, 42), RGN_ERROR);
    EXPECT_EQ(Region::FromRect({10, 10, 0, 0}).Bounds(), (Rect{0, 0, 10, 10}));

    // A pentagram: its centre is outside under ALTERNATE and inside under WINDING.
    const Point star[] = {{20, 0}, {32, 38}, {0, 14}, {40, 14}, {8, 38}};
    // The outline runs round the centre twice in the same direction. Its winding number 2 is even,
    // so ALTERNATE leaves the centre out, but not zero, so WINDING keeps it.
    EXPECT_FALSE(Region::FromPolygon(star, 5, ALTERNATE).Contains({20, 20}));
    EXPECT_TRUE(Region::FromPolygon(star, 5, WINDING).Contains({20, 20}));
    EXPECT_EQ(Region::FromPolygon(star, 2, WINDING).Kind(), NULLREGION);
    EXPECT_EQ(Region::FromPolygon(nullptr, 5, WINDING).Kind(), NULLREGION);
}
