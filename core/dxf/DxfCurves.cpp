/*
 * Turns arcs, circles and polyline bulges into chains of points joined by straight segments.
 * SampleArc, SampleCircle and SampledCurve all go through the same two append helpers, and
 * ArcSweep alone decides an arc's direction and segment count. SampledCurve::Count repeats the
 * tests and the arithmetic of those helpers, so a change to either must be made in both or the
 * count will no longer match the points. Bulge segments are worked out separately from their two
 * end points and leave out the first, which the caller already has.
 */
#include "core/dxf/DxfCurves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int kSegmentsPerTurn = 64;

skPoint OnCircle(const skPoint& c, double r, double radians)
{
    return skPoint(c.x + r * std::cos(radians), c.y + r * std::sin(radians));
}

bool IsUsableCircle(const skPoint& center, double radius)
{
    return std::isfinite(radius) && radius >= 0.0 && std::isfinite(center.x) && std::isfinite(center.y);
}

// An arc's start and counter-clockwise sweep in degrees, and its number of segments; false for
// angles that are not finite.
bool ArcSweep(double startDegrees, double endDegrees, double& start, double& sweep, int& segments)
{
    // An arc from 350 to 10 degrees gives -340, raised to a sweep of 20, and 20 / 360 * 64 = 3.56
    // makes 4 segments. From 0 to 360 both ends reduce to 0, and the zero sweep becomes a full
    // turn of 64 segments.
    if (!std::isfinite(startDegrees) || !std::isfinite(endDegrees))
        return false;
    start = std::fmod(startDegrees, 360.0);
    double end = std::fmod(endDegrees, 360.0);
    if (start < 0.0)
        start += 360.0;
    if (end < 0.0)
        end += 360.0;
    sweep = end - start;
    if (sweep <= 0.0)
        sweep += 360.0;
    // The small subtraction keeps a rounding error from adding a segment where the quotient is
    // whole, as with 90 degrees and 16 segments; the lower bound of 1 gives even a tiny sweep both
    // its ends.
    segments = std::max(1, int(std::ceil(sweep / 360.0 * kSegmentsPerTurn - 1e-9)));
    return true;
}

void AppendArc(std::vector<skPoint>& points, const skPoint& center, double radius, double startDegrees,
               double endDegrees)
{
    double start = 0.0, sweep = 0.0;
    int n = 0;
    if (!IsUsableCircle(center, radius) || !ArcSweep(startDegrees, endDegrees, start, sweep, n))
        return;
    const double toRadians = std::numbers::pi / 180.0;
    for (int i = 0; i < n; ++i)
        points.push_back(OnCircle(center, radius, (start + sweep * i / n) * toRadians));
    points.push_back(OnCircle(center, radius, (start + sweep) * toRadians));
}

void AppendCircle(std::vector<skPoint>& points, const skPoint& center, double radius)
{
    if (!std::isfinite(radius) || radius < 0.0)
        return;
    const std::size_t first = points.size();
    for (int i = 0; i < kSegmentsPerTurn; ++i)
        points.push_back(OnCircle(center, radius, 2.0 * std::numbers::pi * i / kSegmentsPerTurn));
    // Repeats the first point instead of computing the angle of a full turn, whose sine is not
    // exactly zero, so that a test of the two ends for equality finds the curve closed.
    points.push_back(points[first]);
}

} // namespace

std::vector<skPoint> SampleArc(const skPoint& center, double radius, double startDegrees, double endDegrees)
{
    std::vector<skPoint> points;
    double start = 0.0, sweep = 0.0;
    int n = 0;
    if (ArcSweep(startDegrees, endDegrees, start, sweep, n))
        points.reserve(std::size_t(n) + 1);
    AppendArc(points, center, radius, startDegrees, endDegrees);
    return points;
}

std::vector<skPoint> SampleCircle(const skPoint& center, double radius)
{
    std::vector<skPoint> points;
    points.reserve(kSegmentsPerTurn + 1);
    AppendCircle(points, center, radius);
    return points;
}

std::size_t SampledCurve::Count() const
{
    // The same test as in AppendCircle, which looks at the radius but not at the centre.
    if (whole)
        return std::isfinite(radius) && radius >= 0.0 ? kSegmentsPerTurn + 1 : 0;
    double start = 0.0, sweep = 0.0;
    int n = 0;
    if (!IsUsableCircle(center, radius) || !ArcSweep(startDegrees, endDegrees, start, sweep, n))
        return 0;
    return std::size_t(n) + 1;
}

void SampledCurve::AppendPoints(std::vector<skPoint>& out) const
{
    // Only the points added from here on are mapped; those already in out belong to earlier curves
    // and must not be transformed again.
    const std::size_t first = out.size();
    if (whole)
        AppendCircle(out, center, radius);
    else
        AppendArc(out, center, radius, startDegrees, endDegrees);
    for (std::size_t i = first; i < out.size(); ++i)
        transform.TransformPointInPlace(out[i]);
}

void AppendBulgeSegment(std::vector<skPoint>& points, const skPoint& from, const skPoint& to, double bulge)
{
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double chord = std::hypot(dx, dy);
    // A bulge near zero is a straight segment, and a chord of zero length would be divided by
    // below; both give just the end point.
    if (!std::isfinite(bulge) || std::abs(bulge) < 1e-12 || chord == 0.0 || !std::isfinite(chord)) {
        points.push_back(to);
        return;
    }
    // Included angle 4·atan(bulge); the centre lies on the chord's perpendicular.
    const double included = 4.0 * std::atan(bulge);
    // From (0, 0) to (2, 0) with bulge 1 the included angle is 180 degrees, the radius 1 and the
    // centre (1, 0); the arc runs counter-clockwise through (1, -1) in 32 segments.
    const double radius = chord / (2.0 * std::sin(std::abs(included) / 2.0));
    const double toCenter = chord / 2.0 / std::tan(included / 2.0); // signed distance from the chord's middle
    const skPoint middle((from.x + to.x) / 2.0, (from.y + to.y) / 2.0);
    // The offset runs along the chord's left normal. Its sign follows the tangent: a negative
    // bulge moves the centre to the right, and one beyond 1 in size, more than half a turn,
    // changes the side again.
    const skPoint center(middle.x - dy / chord * toCenter, middle.y + dx / chord * toCenter);
    const double start = std::atan2(from.y - center.y, from.x - center.x);
    const int n = std::max(1, int(std::ceil(std::abs(included) / (2.0 * std::numbers::pi) * kSegmentsPerTurn - 1e-9)));
    for (int i = 1; i < n; ++i)
        points.push_back(OnCircle(center, radius, start + included * i / n));
    // The end is added as given, not computed, so that the next segment starts exactly where this
    // one stops.
    points.push_back(to);
}
