/*
 * Finds the standard scale strictly above a needed one: 100 gives 110, and past the table 35200
 * gives 36000.
 */
#include "document/DrawingScales.h"

#include <algorithm>
#include <cmath>

namespace DrawingScales {

double ScaleAbove(double needed)
{
    if (!std::isfinite(needed))
        return kStandard.back();
    const auto it = std::upper_bound(kStandard.begin(), kStandard.end(), needed);
    return it != kStandard.end() ? *it : std::ceil(needed / 1000.0) * 1000.0;
}

} // namespace DrawingScales
