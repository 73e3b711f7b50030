// Free functions of plan geometry: points and vectors, angles, lines and
// segments. They hold no state, allocate nothing and report degenerate input
// through their results only. Rotations take radians; the functions that
// measure or mirror directions take and return degrees.
#pragma once

#include "core/geometry/skMatrix2D.h"
#include "core/geometry/skPoint.h"
#include "core/geometry/skRect.h"
#include "platform/gdi/Types.h"

#include <cmath>
#include <numbers>

// std::llround (halves away from zero) without the library call, for the keys
// and scaled coordinates that the outline makes by the million: the same
// number for every value.
inline long long RoundToInteger(double v)
{
    // Beyond 2^62 (and for what is no number) the library's own answer.
    if (!(std::fabs(v) < 4.6e18))
        return std::llround(v);
    // v minus its integer part toward zero is exact.
    long long i = static_cast<long long>(v);
    const double fraction = v - static_cast<double>(i);
    if (fraction >= 0.5)
        ++i;
    else if (fraction <= -0.5)
        --i;
    return i;
}

// Angles.
inline constexpr double kDegree = std::numbers::pi / 180.0;
// An arrow head's barbs stand this many radians either side of its shaft.
inline constexpr double kArrowWing = 0.26166666666666666;
inline double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}
// Into [-180, 180].
inline double NormalizedDegrees(double a)
{
    while (a > 180.0)
        a -= 360.0;
    while (a < -180.0)
        a += 360.0;
    return a;
}

// Points and vectors.
inline bool PointsEqual(const skPoint& a, const skPoint& b)
{
    return a.x == b.x && a.y == b.y;
}
inline skPoint Midpoint(const skPoint& a, const skPoint& b)
{
    return skPoint((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
}
inline skPoint minus(const skPoint& a, const skPoint& b)
{
    return {a.x - b.x, a.y - b.y};
}
void RotateVector(double angle, skPoint& vector);
void RotatePointAbout(double angle, double cx, double cy, skPoint& point);
void RotatePointAboutTo(double angle, double cx, double cy, skPoint& out, const skPoint& point);
// Nothing when the two line points are equal.
void MirrorPointAboutLine(skPoint& point, double x1, double y1, double x2, double y2);
// Reflects about a*x + b*y + c = 0; nothing when a = b = 0.
void MirrorPointAboutLineABC(skPoint& point, double a, double b, double c);
// False and unchanged for a zero vector.
bool NormalizeVector(skPoint& vector);
// out = vector / s; out = vector when s is exactly 0.
void DivideVector(skPoint& out, const skPoint& vector, double s);
bool PointEquals(const skPoint& point, double x, double y);
bool PointDiffers(const skPoint& point, double x, double y);
double PointDistance(const skPoint& p, const skPoint& q);
double PointDistanceXY(double x, double y, const skPoint& p);
void MidPoint(double x, double y, skPoint& out, const skPoint& p);
bool NearlyEqual(double a, double b);
bool PointsNearlyEqual(const skPoint& p, const skPoint& q);
bool PointsClose(const skPoint& p, const skPoint& q);
// The t with q = s + t*(e - s), read on the longer axis of e - s; 0 for a null segment.
double ParameterAlongSegment(const skPoint& e, const skPoint& q, const skPoint& s);
// False for t < 0 or t > 100; t = 100 gives q exactly.
bool PointAtParameter(double t, const skPoint& p, skPoint& out, const skPoint& q);
// The integer point d units before q on the way from p, truncated toward zero;
// a null segment gives q.
void PointBackFromEnd(const platform::gdi::Point& p, const platform::gdi::Point& q, int d,
                      platform::gdi::Point& out);
// The point at distance d from q towards p.
bool PointAtDistanceAlong(double d, const skPoint& p, const skPoint& q, skPoint& out);
// 1 with out = c2 when c2 is strictly nearer to r, else 2 with out = c1.
int NearerPointOf(const skPoint& r, skPoint& out, const skPoint& c1, const skPoint& c2, double& distance);

// Angles. Measured directions within 1 degree of an axis snap to 0, 90, 180 or -90.
bool VectorAngleDegrees(const skPoint& vector, double& angle);
bool SignedAngleBetween(const skPoint& u, const skPoint& v, double& angle);
bool SignedAngleAtVertex(const skPoint& vertex, const skPoint& a, const skPoint& b, double& angle);
bool AngleAtVertex(const skPoint& vertex, const skPoint& a, const skPoint& b, double& angle, bool signedAngle);
// Direction of the line AB regardless of orientation, in (-45, 135].
double UndirectedLineAngle(const skPoint& a, const skPoint& b);
double MirrorAngleAboutLine(double angle, double x1, double y1, double x2, double y2);
double MirrorAngleAboutLineABC(double angle, double a, double b, double c);

// Lines and segments.
// 1: the line is degenerate (nothing written); 2: the foot lies on the segment;
// 3: before a; 4: beyond b.
int ProjectPointOnLine(const skPoint& p, const skPoint& a, const skPoint& b, skPoint& foot,
                       double* distance = nullptr);
// 2 and |p - a| before a, 1 and |p - b| beyond b, else 0 and the perpendicular
// distance; a null segment gives 0 and |p - a|.
int DistancePointToSegment(const skPoint& p, const skPoint& a, const skPoint& b, double& distance);
// Intersection flags of IntersectLines.
enum : int {
    kLinesParallel = 0x0001,
    kWithinSegmentB = 0x0008,
    kWithinSegmentA = 0x0040,
    kWithinBoth = 0x8000,
};
int IntersectLines(const skPoint& a1, const skPoint& a2, const skPoint& b1, const skPoint& b2, skPoint& out);
bool SegmentsIntersect(const skPoint& p1, const skPoint& p2, const skPoint& q1, const skPoint& q2);
bool OffsetSegmentLeft(double d, const skPoint& s, const skPoint& e, skPoint& outS, skPoint& outE);
bool PointOnSegment(const skPoint& p, const skPoint& a, const skPoint& b);
bool LinesCoincide(double a1, double b1, double c1, double a2, double b2, double c2, double tol);
// Whether segments r-p and q-s lie on one line and overlap by at least x.
bool SegmentsOverlapOnLine(const skPoint* p, double x, const skPoint* q, const skPoint* r, const skPoint* s);
bool SegmentsParallelAndJoined(const skPoint& a1, const skPoint& a2, const skPoint& b1, const skPoint& b2);
