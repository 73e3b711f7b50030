/*
 * Checks the rectangle's containment, overlap, union and clipping, and the test of a segment
 * against it. Borders belong to the rectangle throughout, and corners may be given in either
 * order.
 */
#include "core/geometry/skRect.h"

#include <gtest/gtest.h>

TEST(skRect, ContainmentAndOverlapAcceptEitherOrientation)
{
    const skRect flipped(5, 5, 0, 0);
    EXPECT_TRUE(flipped.Contains({5, 2}));
    EXPECT_FALSE(flipped.Contains({5.1, 2}));
    EXPECT_TRUE(flipped.Intersects(skRect(5, 0, 8, 5))); // touching edges count
    EXPECT_FALSE(flipped.Intersects(skRect(6, 0, 8, 5)));
    EXPECT_EQ(flipped.Width(), 5.0);
    EXPECT_EQ(flipped.Center().x, 2.5);
}

TEST(skRect, IntersectUnionNormalizeAndExtend)
{
    skRect out(1, 2, 3, 4);
    // Rectangles sharing only an edge intersect in one of no width, x1 = x2 = 5. A miss returns
    // false and must not touch the output.
    EXPECT_TRUE(skRect::Intersect(skRect(0, 0, 5, 5), skRect(5, 0, 8, 5), out));
    EXPECT_EQ(out.x1, 5.0);
    EXPECT_EQ(out.x2, 5.0);
    EXPECT_EQ(out.y2, 5.0);
    out = skRect(1, 2, 3, 4);
    EXPECT_FALSE(skRect::Intersect(skRect(0, 0, 5, 5), skRect(6, 0, 8, 5), out));
    EXPECT_EQ(out.x1, 1.0); // unchanged

    EXPECT_TRUE(skRect::Union(skRect(0, 0, 5, 5), skRect(6, -1, 8, 2), out));
    EXPECT_EQ(out.y1, -1.0);
    EXPECT_EQ(out.x2, 8.0);

    skRect r(4, 9, 1, 2);
    r.Normalize();
    EXPECT_EQ(r.x1, 1.0);
    EXPECT_EQ(r.y2, 9.0);
    r.ExtendTo(0, 10);
    EXPECT_EQ(r.x1, 0.0);
    EXPECT_EQ(r.y2, 10.0);
}

TEST(skRect, OutCodesAndSegmentAgainstRectangle)
{
    // The codes add up: 1 left, 2 right, 4 above, 8 below, and 0 inside or on the border.
    const skRect box(0, 0, 5, 5);
    EXPECT_EQ(OutCode({-1, 10}, box), 1 | 4);
    EXPECT_EQ(OutCode({6, -1}, box), 2 | 8);
    EXPECT_EQ(OutCode({5, 0}, box), 0);

    struct Case {
        skPoint p;
        skPoint q;
        bool meets;
    };
    // Ends that share a code bit lie beyond the same side, so the segment misses. Without a shared
    // bit the crossing has to be worked out: from (6, 3) to (-2, 8) the line is at y = 3.625 where
    // x = 5, which is on the right edge.
    const Case cases[] = {
        {{-1, 2}, {6, 2}, true},    // left to right straight through
        {{-1, 6}, {6, 7}, false},   // both ends above
        {{2, 2}, {20, 20}, true},   // one end inside
        {{-1, 3}, {3, 7}, true},    // cuts the top-left corner
        {{-1, 5.5}, {0.5, 7}, false}, // passes beside the corner
        {{2, -3}, {2, 8}, true},    // vertical through
        {{-3, -1}, {7, -1}, false}, // horizontal below
        {{6, -1}, {8, 3}, false},   // right and below, missing
        {{6, 3}, {-2, 8}, true},    // enters through the right edge
    };
    for (const Case& c : cases)
        EXPECT_EQ(SegmentIntersectsRect(c.p, box, c.q), c.meets) << c.p.x << "," << c.p.y << " " << c.q.x << "," << c.q.y;
}
