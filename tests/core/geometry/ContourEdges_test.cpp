// The contour edges in one form: a figure gives the same edges however the
// union parted it into contours, split its straight runs, left spikes or
// rounded its crossings.
#include "core/geometry/ContourEdges.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using Contours = std::vector<std::vector<skPoint>>;

std::string text(const std::vector<ContourEdges::Edge>& edges)
{
    std::ostringstream out;
    out.precision(17);
    for (const auto& [v, w] : edges)
        out << v.x << ',' << v.y << '>' << w.x << ',' << w.y << ' ';
    return out.str();
}

TEST(ContourEdgesTest, AFigureGivesOneSetOfEdgesWhateverItsContours)
{
    struct Case
    {
        const char* name;
        Contours contours, rings;
        std::string edges;
    };
    // A 4 x 2 block with a square standing on the middle of its top on one corner.
    const Contours block{{{0, 0}, {4, 0}, {4, 2}, {0, 2}}, {{2, 2}, {3, 3}, {2, 4}, {1, 3}}};
    const std::string blockEdges = "0,0>4,0 0,2>0,0 1,3>2,2 2,2>0,2 2,2>3,3 2,4>1,3 3,3>2,4 4,0>4,2 4,2>2,2 ";
    const Case cases[] = {
        {"a straight run through a point nothing else touches is one edge",
         {{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}},
         {{{0, 0}, {2, 0}, {2, 1}, {0, 1}}},
         "0,0>2,0 0,1>0,0 2,0>2,1 2,1>0,1 "},
        {"a run is cut where a ring's corner lies on it",
         {{{0, 0}, {4, 0}, {4, 1}, {0, 1}}},
         {{{0, 0}, {2, 0}, {2, 1}, {0, 1}}, {{2, 0}, {4, 0}, {4, 1}, {2, 1}}},
         "0,0>2,0 0,1>0,0 2,0>4,0 2,1>0,1 4,0>4,1 4,1>2,1 "},
        {"two contours touching at a point", block, block, blockEdges},
        {"one contour through the touching point twice",
         {{{0, 0}, {4, 0}, {4, 2}, {2, 2}, {3, 3}, {2, 4}, {1, 3}, {2, 2}, {0, 2}}},
         block,
         blockEdges},
        {"a spike is no edge",
         {{{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 3}, {2, 2}, {0, 2}}},
         {{{0, 0}, {4, 0}, {4, 2}, {0, 2}}},
         "0,0>4,0 0,2>0,0 4,0>4,2 4,2>0,2 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(ContourEdges::Canonical(c.contours, c.rings)), c.edges) << c.name;
}

TEST(ContourEdgesTest, VerticesAreTakenFromTheRings)
{
    // Two bars crossing, as one contour in which the union
    // placed one crossing a ten-thousandth off.
    const Contours rings{{{0, 9}, {20, 9}, {20, 11}, {0, 11}}, {{9, 0}, {11, 0}, {11, 20}, {9, 20}}};
    const Contours contours{{{0, 9}, {8.99995, 9.00004}, {9, 0}, {11, 0}, {11, 9}, {20, 9}, {20, 11}, {11, 11},
                             {11, 20}, {9, 20}, {9, 11}, {0, 11}}};
    const std::string edges = text(ContourEdges::Canonical(contours, rings));
    EXPECT_EQ(edges, "0,9>9,9 0,11>0,9 9,0>11,0 9,9>9,0 9,11>0,11 9,20>9,11 11,0>11,9 11,9>20,9 11,11>11,20 "
                     "11,20>9,20 20,9>20,11 20,11>11,11 ");
    // A vertex the union placed within reach of a ring's corner is that corner.
    const Contours square{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}};
    EXPECT_EQ(text(ContourEdges::Canonical({{{0, 0}, {10.0004, 0.0003}, {10, 10}, {0, 10}}}, square)),
              "0,0>10,0 0,10>0,0 10,0>10,10 10,10>0,10 ");
}

} // namespace
