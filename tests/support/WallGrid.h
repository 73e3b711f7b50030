// The benchmarks' plan of rooms: walls on the lines of a square grid of rooms
// `room` apart, horizontal and vertical in turn, until there are `walls`.
#pragma once

#include "core/geometry/skPoint.h"

#include <cmath>

namespace wallgrid {

// visit(start, end, vertical, number) for each wall, numbered from 0.
template <class Visit>
void ForEachWall(int walls, double room, Visit visit)
{
    const int side = int(std::ceil(std::sqrt(walls / 2.0))) + 1;
    int made = 0;
    for (int row = 0; row <= side && made < walls; ++row)
        for (int col = 0; col < side && made < walls; ++col)
            for (bool vertical : {false, true}) {
                if (made == walls)
                    return;
                const skPoint a = vertical ? skPoint(row * room, col * room) : skPoint(col * room, row * room);
                const skPoint b = vertical ? skPoint(a.x, a.y + room) : skPoint(a.x + room, a.y);
                visit(a, b, vertical, made++);
            }
}

} // namespace wallgrid
