// What a reader takes from a file as a place on the plan or as an angle.
//
// A place lies at most a thousand kilometres from the origin: no plan reaches that far, and a
// view fitted around such a place would show nothing of the rest.
#pragma once

#include <cmath>

inline constexpr double kPlanReach = 1.0e9;

// Whether (x, y) is a place within reach (a NaN is not).
inline bool WithinReach(double x, double y) { return std::fabs(x) <= kPlanReach && std::fabs(y) <= kPlanReach; }

// An angle in degrees as read: one that is not a number is 0, and whole turns are dropped, so
// that the drawing code turns by less than a circle.
inline double AngleAsRead(double degrees) { return std::isfinite(degrees) ? std::fmod(degrees, 360.0) : 0.0; }
