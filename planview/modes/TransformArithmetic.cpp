/*
 * Holds the stateless calculations behind the transform commands: directions, pitches, ratios and
 * angles. Functions that can meet unusable input test it first and answer with an empty optional
 * or false, so callers must look at the answer before using it.
 */
#include "planview/modes/TransformArithmetic.h"

#include <cmath>
#include <numbers>

namespace TransformArithmetic {

bool IsFinite(const skPoint& point) { return std::isfinite(point.x) && std::isfinite(point.y); }

bool IsFinite(const skRect& rect)
{
    return std::isfinite(rect.x1) && std::isfinite(rect.y1) && std::isfinite(rect.x2) && std::isfinite(rect.y2);
}

std::optional<skPoint> ParallelOffsetNormal(const skPoint& start, const skPoint& end, const skPoint& click)
{
    if (!IsFinite(start) || !IsFinite(end) || !IsFinite(click))
        return std::nullopt;
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    const double length = std::hypot(dx, dy);
    // Written as a negated comparison so that a NaN would fail it too; the second test catches a
    // length that overflowed from finite ends.
    if (!(length >= kMinLineLength) || !std::isfinite(length))
        return std::nullopt;
    // The left normal; a click to the right of the line turns it round.
    skPoint normal(-dy / length, dx / length);
    // The cross product is negative for a click on the right. For a line (0,0) to (10,0) and a
    // click at (5,-3) it is -30, so the normal (0,1) becomes (0,-1).
    const double cross = dx * (click.y - start.y) - dy * (click.x - start.x);
    if (cross < 0.0) {
        normal.x = -normal.x;
        normal.y = -normal.y;
    }
    return normal;
}

double IntervalPitch(double gap, double extent)
{
    // The sign of the gap picks the direction: extent 500 gives 600 for gap 100 and -600 for gap
    // -100.
    const double size = std::fabs(extent);
    return gap >= 0.0 ? gap + size : gap - size;
}

std::optional<double> NearestGridAxis(double click, double origin, double pitch)
{
    if (!std::isfinite(click) || !std::isfinite(origin) || !std::isfinite(pitch) || !(pitch > 0.0))
        return std::nullopt;
    const double half = pitch / 2.0;
    // Adding a quarter pitch before the floor rounds to the nearest half pitch: origin 0, pitch
    // 100, click 130 gives floor(155 / 50) = 3, so 150.
    return std::floor((click - origin + half / 2.0) / half) * half + origin;
}

bool IsMirrorAxis(const skPoint& p1, const skPoint& p2)
{
    return IsFinite(p1) && IsFinite(p2) && std::hypot(p2.x - p1.x, p2.y - p1.y) >= kMinLineLength;
}

bool IsRotationAngle(double radians) { return std::isfinite(radians); }

bool AreScaleRatios(double sx, double sy)
{
    const auto inRange = [](double r) { return std::isfinite(r) && r >= kMinScaleRatio && r <= kMaxScaleRatio; };
    return inRange(sx) && inRange(sy);
}

double SizeForRatio(double extent, double ratio) { return std::fabs(extent) * ratio; }

std::optional<double> RatioForSize(double extent, double size)
{
    const double width = std::fabs(extent);
    // Only the extent must be positive. A size of 0 or less still yields a ratio, which
    // AreScaleRatios then rejects.
    if (!(width > 0.0) || !std::isfinite(width) || !std::isfinite(size))
        return std::nullopt;
    return size / width;
}

skPoint CentreOf(const skRect& rect) { return skPoint((rect.x1 + rect.x2) / 2.0, (rect.y1 + rect.y2) / 2.0); }

double DegreesToRadians(double degrees) { return degrees * std::numbers::pi / 180.0; }

} // namespace TransformArithmetic
