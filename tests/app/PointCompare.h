// Plan points compared and printed by value in the start-up tests.
#pragma once

#include "core/geometry/skPoint.h"

#include <ostream>

inline bool operator==(const skPoint& a, const skPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

inline std::ostream& operator<<(std::ostream& out, const skPoint& p)
{
    return out << '(' << p.x << ", " << p.y << ')';
}
