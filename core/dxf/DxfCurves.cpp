#include "core/dxf/DxfCurves.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int kSegmentsPerTurn = 64;

skPoint OnCircle(const skPoint& c, double r, double radians)
{
    return skPoint(c.x + r * std::cos(radians), c.y + r * std::sin(radians));
}

} // namespace

std::vector<skPoint> SampleArc(const skPoint& center, double radius, double startDegrees, double endDegrees)
{
    if (!std::isfinite(startDegrees) || !std::isfinite(endDegrees) || !std::isfinite(radius) || radius < 0.0
        || !std::isfinite(center.x) || !std::isfinite(center.y))
        return {};
    double start = std::fmod(startDegrees, 360.0);
    double end = std::fmod(endDegrees, 360.0);
    if (start < 0.0)
        start += 360.0;
    if (end < 0.0)
        end += 360.0;
    double sweep = end - start;
    if (sweep <= 0.0)
        sweep += 360.0;
    const int n = std::max(1, int(std::ceil(sweep / 360.0 * kSegmentsPerTurn - 1e-9)));
    const double toRadians = std::numbers::pi / 180.0;
    std::vector<skPoint> points;
    points.reserve(std::size_t(n) + 1);
    for (int i = 0; i < n; ++i)
        points.push_back(OnCircle(center, radius, (start + sweep * i / n) * toRadians));
    points.push_back(OnCircle(center, radius, (start + sweep) * toRadians));
    return points;
}

std::vector<skPoint> SampleCircle(const skPoint& center, double radius)
{
    std::vector<skPoint> points;
    if (!std::isfinite(radius) || radius < 0.0)
        return points;
    points.reserve(kSegmentsPerTurn + 1);
    for (int i = 0; i < kSegmentsPerTurn; ++i)
        points.push_back(OnCircle(center, radius, 2.0 * std::numbers::pi * i / kSegmentsPerTurn));
    points.push_back(points.front());
    return points;
}

void AppendBulgeSegment(std::vector<skPoint>& points, const skPoint& from, const skPoint& to, double bulge)
{
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double chord = std::hypot(dx, dy);
    if (!std::isfinite(bulge) || std::abs(bulge) < 1e-12 || chord == 0.0 || !std::isfinite(chord)) {
        points.push_back(to);
        return;
    }
    // Included angle 4·atan(bulge); the centre lies on the chord's perpendicular.
    const double included = 4.0 * std::atan(bulge);
    const double radius = chord / (2.0 * std::sin(std::abs(included) / 2.0));
    const double toCenter = chord / 2.0 / std::tan(included / 2.0); // signed distance from the chord's middle
    const skPoint middle((from.x + to.x) / 2.0, (from.y + to.y) / 2.0);
    const skPoint center(middle.x - dy / chord * toCenter, middle.y + dx / chord * toCenter);
    const double start = std::atan2(from.y - center.y, from.x - center.x);
    const int n = std::max(1, int(std::ceil(std::abs(included) / (2.0 * std::numbers::pi) * kSegmentsPerTurn - 1e-9)));
    for (int i = 1; i < n; ++i)
        points.push_back(OnCircle(center, radius, start + included * i / n));
    points.push_back(to);
}
