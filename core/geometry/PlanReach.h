// How far from the origin a place on the plan may lie: a thousand kilometres. No plan reaches
// that far, and a view fitted around such a place would show nothing of the rest; a reader
// takes nothing beyond it from a file.
#pragma once

#include <cmath>

inline constexpr double kPlanReach = 1.0e9;

// Whether (x, y) is a place within reach (a NaN is not).
inline bool WithinReach(double x, double y) { return std::fabs(x) <= kPlanReach && std::fabs(y) <= kPlanReach; }
