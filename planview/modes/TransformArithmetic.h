// The arithmetic of moving, copying, rotating, mirroring and scaling the
// selection, apart from the modes and commands that ask for the values. Every
// function answers nothing (an empty optional or false) for degenerate input
// (a line of no length, a zero pitch or ratio, a value that is no finite
// number), so that no NaN or infinite coordinate reaches the model; the
// callers refuse such input with a beep.
#pragma once

#include "core/geometry/skPoint.h"
#include "core/geometry/skRect.h"

#include <optional>

namespace TransformArithmetic {

// Lines shorter than this give no direction.
inline constexpr double kMinLineLength = 1e-10;
// The scale dialog's range of a ratio.
inline constexpr double kMinScaleRatio = 0.001;
inline constexpr double kMaxScaleRatio = 10000.0;

bool IsFinite(const skPoint& point);
bool IsFinite(const skRect& rect);

// The unit normal of the line start-end on the side of click (the left of
// the line when the click lies on it); empty for a line of no length.
std::optional<skPoint> ParallelOffsetNormal(const skPoint& start, const skPoint& end, const skPoint& click);

// The pitch of a copy placed with a gap beside the selection: gap + extent for
// a gap of 0 or more, gap - extent below 0 (extent taken as its size).
double IntervalPitch(double gap, double extent);

// The nearest grid line or half-grid line to a coordinate; empty for a pitch
// that is not a positive finite number.
std::optional<double> NearestGridAxis(double click, double origin, double pitch);

// Whether a mirror axis through two points is a line (the points differ).
bool IsMirrorAxis(const skPoint& p1, const skPoint& p2);

// Whether a rotation by the angle (radians) is usable.
bool IsRotationAngle(double radians);

// Whether a pair of scale ratios is usable: finite, inside the dialog's range.
bool AreScaleRatios(double sx, double sy);

// The size a ratio gives to an extent, and the ratio a typed size asks for
// (empty when the extent is 0, which no ratio can scale).
double SizeForRatio(double extent, double ratio);
std::optional<double> RatioForSize(double extent, double size);

// The centre of a rectangle of either orientation.
skPoint CentreOf(const skRect& rect);

// Degrees to radians, as the rotate commands convert the typed angle.
double DegreesToRadians(double degrees);

} // namespace TransformArithmetic
