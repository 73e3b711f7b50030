/*
 * Plane geometry on points, vectors, lines and segments: rotating and mirroring, distances,
 * angles, projection, intersection and overlap. The functions keep no state; results go out
 * through reference parameters, while the return value tells success or classifies the case. The
 * small helpers at the top do the vector algebra and angle clean-up that the rest build on. The
 * rotations take radians, whereas the functions that measure or mirror angles work in degrees.
 * Tolerances differ from function to function, from exact comparison up to a hundredth, so two
 * similar tests can disagree about the same points.
 */
#include "core/geometry/Geometry2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kNearly = 1e-6;
// Compared with cross products and squared lengths as well as with plain differences; as a squared
// length it stands for a length of 0.00001.
constexpr double kParallel = 1e-10;
constexpr double kClose = 0.01;
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

double Cross(const skPoint& u, const skPoint& v)
{
    return u.x * v.y - u.y * v.x;
}

double Dot(const skPoint& u, const skPoint& v)
{
    return u.x * v.x + u.y * v.y;
}

skPoint Minus(const skPoint& p, const skPoint& q)
{
    return {p.x - q.x, p.y - q.y};
}

double Length(const skPoint& v)
{
    return std::hypot(v.x, v.y);
}

double AcosDegrees(double cosine)
{
    // Rounding can push the cosine of nearly parallel vectors just past 1, where acos would give
    // NaN. The result lies in 0 to 180, so callers add the sign themselves.
    return std::acos(std::clamp(cosine, -1.0, 1.0)) * kDegreesPerRadian;
}

// Brings an angle in degrees into [-180, 180]. Far-off values are reduced
// exactly first, so that a stored angle of any size cannot stall the loop.
double BringIntoRange(double angle)
{
    if (std::fabs(angle) > 3600.0)
        angle = std::fmod(angle, 360.0);
    // Both ends of the range stay as they are: 180 and -180 are each left alone, while 270 becomes
    // -90.
    while (angle > 180.0)
        angle -= 360.0;
    while (angle < -180.0)
        angle += 360.0;
    return angle;
}

double SnapToAxis(double angle)
{
    // Reduced first, so that the tests below need to look at one turn only. An angle less than one
    // degree from an axis becomes that axis exactly.
    angle = BringIntoRange(angle);
    if (std::fabs(angle) < 1.0)
        angle = 0.0;
    if (std::fabs(angle - 90.0) < 1.0)
        angle = 90.0;
    if (std::fabs(angle - 180.0) < 1.0)
        angle = 180.0;
    if (std::fabs(angle + 90.0) < 1.0)
        angle = -90.0;
    // The negative half-turn joins the positive one, so -179.5 gives 180 and -180 is not returned.
    if (std::fabs(angle + 180.0) < 1.0)
        angle = 180.0;
    return angle;
}

// Left of the foot along the segment and right of it: both of one sign means
// the foot lies on the segment.
int ClassifyFoot(double l, double r)
{
    if ((l >= 0.0 && r >= 0.0) || (l <= 0.0 && r <= 0.0))
        return 2;
    // With l measured from the start and r to the end, 3 means the foot lies beyond the start and
    // 4 beyond the end. On a segment from 0 to 10, a foot at -2 has l = -2 and r = 12 and gives 3;
    // one at 13 has l = 13 and r = -3 and gives 4.
    return std::fabs(r) > std::fabs(l) ? 3 : 4;
}

// Direction in degrees of the reflected unit vector from origin to its tip.
double ReflectedDirection(const skPoint& origin, const skPoint& reflectedTip)
{
    // The differences serve directly as cosine and sine, which holds only because the tip is one
    // unit from the origin; the clamp takes off rounding.
    const double dx = std::clamp(reflectedTip.x - origin.x, -1.0, 1.0);
    const double dy = std::clamp(reflectedTip.y - origin.y, -1.0, 1.0);
    const double a = AcosDegrees(dx);
    return dy < 0.0 ? -a : a;
}

skPoint UnitTip(double angle, double x, double y)
{
    const double r = angle / kDegreesPerRadian;
    return {x + std::cos(r), y + std::sin(r)};
}

} // namespace

// The angle is in radians, and a positive one turns the x axis towards the y axis: (1, 0) by a
// quarter turn gives (0, 1).
void RotateVector(double angle, skPoint& vector)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    vector = skPoint(vector.x * c - vector.y * s, vector.x * s + vector.y * c);
}

void RotatePointAbout(double angle, double cx, double cy, skPoint& point)
{
    skPoint v(point.x - cx, point.y - cy);
    RotateVector(angle, v);
    point = skPoint(cx + v.x, cy + v.y);
}

void RotatePointAboutTo(double angle, double cx, double cy, skPoint& out, const skPoint& point)
{
    // Worked out in a local, so out may be the same object as point.
    skPoint rotated = point;
    RotatePointAbout(angle, cx, cy, rotated);
    out = rotated;
}

void MirrorPointAboutLine(skPoint& point, double x1, double y1, double x2, double y2)
{
    skMatrix2D mirror;
    mirror.MirrorAboutLine(x1, y1, x2, y2);
    mirror.TransformPointInPlace(point);
}

void MirrorPointAboutLineABC(skPoint& point, double a, double b, double c)
{
    const double l = a * a + b * b;
    if (l == 0.0)
        return;
    // Twice the signed distance from the line, scaled so that a and b need not form a unit normal.
    // For the line x - 3 = 0 and the point (5, 2), k is 4 and the point moves to (1, 2).
    const double k = 2.0 * (a * point.x + b * point.y + c) / l;
    point = skPoint(point.x - k * a, point.y - k * b);
}

bool NormalizeVector(skPoint& vector)
{
    const double length = Length(vector);
    // Only an exact zero is refused, and the vector then stays unchanged.
    if (length == 0.0)
        return false;
    vector = skPoint(vector.x / length, vector.y / length);
    return true;
}

void DivideVector(skPoint& out, const skPoint& vector, double s)
{
    // A zero divisor hands the vector back undivided.
    out = s == 0.0 ? vector : skPoint(vector.x / s, vector.y / s);
}

bool PointEquals(const skPoint& point, double x, double y)
{
    return point.x == x && point.y == y;
}

bool PointDiffers(const skPoint& point, double x, double y)
{
    return !PointEquals(point, x, y);
}

double PointDistance(const skPoint& p, const skPoint& q)
{
    return Length(Minus(q, p));
}

double PointDistanceXY(double x, double y, const skPoint& p)
{
    return std::hypot(x - p.x, y - p.y);
}

void MidPoint(double x, double y, skPoint& out, const skPoint& p)
{
    out = skPoint(p.x + (x - p.x) * 0.5, p.y + (y - p.y) * 0.5);
}

bool NearlyEqual(double a, double b)
{
    return std::fabs(a - b) < kNearly;
}

bool PointsNearlyEqual(const skPoint& p, const skPoint& q)
{
    return NearlyEqual(p.x, q.x) && NearlyEqual(p.y, q.y);
}

bool PointsClose(const skPoint& p, const skPoint& q)
{
    return std::fabs(p.x - q.x) < kClose && std::fabs(p.y - q.y) < kClose;
}

// Gives 0 at s and 1 at e, with values outside that range for points beyond the ends. It reads q
// along one axis and does not project it, so q is expected to lie on the line or close to it.
double ParameterAlongSegment(const skPoint& e, const skPoint& q, const skPoint& s)
{
    const skPoint d = Minus(e, s);
    if (std::fabs(d.x) < kNearly && std::fabs(d.y) < kNearly)
        return 0.0;
    // The axis with the longer extent is used, which keeps the divisor away from zero on upright
    // or level segments.
    if (std::fabs(d.x) > std::fabs(d.y))
        return (q.x - s.x) / d.x;
    return (q.y - s.y) / d.y;
}

bool PointAtParameter(double t, const skPoint& p, skPoint& out, const skPoint& q)
{
    if (t < 0.0 || t > 100.0)
        return false;
    if (t == 0.0)
        out = p;
    else if (t == 100.0)
        out = q;
    else
        out = skPoint(p.x + t * (q.x - p.x), p.y + t * (q.y - p.y));
    return true;
}

void PointBackFromEnd(const platform::gdi::Point& p, const platform::gdi::Point& q, int d,
                      platform::gdi::Point& out)
{
    const double dx = static_cast<double>(q.x) - p.x;
    const double dy = static_cast<double>(q.y) - p.y;
    const double length = std::hypot(dx, dy);
    // A marked end on a null segment has no direction to step back along.
    if (length == 0.0) {
        out = q;
        return;
    }
    // The fraction of the way from p to q at which the result lies: for p (0, 0), q (10, 0) and d
    // 5 it is 0.5, giving (5, 0). A d longer than the segment makes it negative and puts the
    // result beyond p.
    const double a = 1.0 - d / length;
    if (a == 0.0) {
        out = p;
        return;
    }
    out = platform::gdi::TruncToPoint(p.x + a * dx, p.y + a * dy);
}

// The distance is counted from q towards p and is not limited to the segment: with q (0, 0), p (3,
// 4) and d 10 the result is (6, 8).
bool PointAtDistanceAlong(double d, const skPoint& p, const skPoint& q, skPoint& out)
{
    if (d == 0.0)
        out = q;
    else if (p.x == q.x)
        out = skPoint(q.x, p.y > q.y ? q.y + d : q.y - d);
    else if (p.y == q.y)
        out = skPoint(p.x > q.x ? q.x + d : q.x - d, q.y);
    else {
        const skPoint v = Minus(p, q);
        const double k = d / Length(v);
        out = skPoint(q.x + k * v.x, q.y + k * v.y);
    }
    return true;
}

int NearerPointOf(const skPoint& r, skPoint& out, const skPoint& c1, const skPoint& c2, double& distance)
{
    const double d1 = PointDistance(r, c1);
    const double d2 = PointDistance(r, c2);
    // A tie goes to c1. The return value is 1 when c2 is taken and 2 when c1 is, so it is not the
    // number of the chosen point.
    if (d2 < d1) {
        out = c2;
        distance = d2;
        return 1;
    }
    out = c1;
    distance = d1;
    return 2;
}

bool VectorAngleDegrees(const skPoint& vector, double& angle)
{
    const double length = Length(vector);
    if (length < kNearly) {
        angle = 0.0;
        return false;
    }
    double a = AcosDegrees(vector.x / length);
    if (vector.y < 0.0)
        a = -a;
    // Snapping makes slightly skewed vectors count as axis-parallel: (100, 1) lies at about 0.57
    // degrees and gives 0.
    angle = SnapToAxis(a);
    return true;
}

bool SignedAngleBetween(const skPoint& u, const skPoint& v, double& angle)
{
    const double lu = Length(u);
    const double lv = Length(v);
    if (lu < kNearly || lv < kNearly) {
        angle = 0.0;
        return false;
    }
    double a = AcosDegrees(Dot(u, v) / (lu * lv));
    // The angle runs from u to v, positive when the turn goes from the x axis towards the y axis;
    // swapping the arguments changes its sign, except at 180.
    if (Cross(u, v) < 0.0)
        a = -a;
    angle = SnapToAxis(a);
    return true;
}

bool SignedAngleAtVertex(const skPoint& vertex, const skPoint& a, const skPoint& b, double& angle)
{
    return SignedAngleBetween(Minus(a, vertex), Minus(b, vertex), angle);
}

bool AngleAtVertex(const skPoint& vertex, const skPoint& a, const skPoint& b, double& angle, bool signedAngle)
{
    const skPoint u = Minus(a, vertex);
    const skPoint v = Minus(b, vertex);
    const double lu = Length(u);
    const double lv = Length(v);
    if (lu < kNearly || lv < kNearly) {
        angle = 0.0;
        return false;
    }
    // Unlike SignedAngleAtVertex, this angle is not snapped to the axes, so small deviations
    // survive.
    angle = AcosDegrees(Dot(u, v) / (lu * lv));
    if (signedAngle && Cross(u, v) < 0.0)
        angle = -angle;
    return true;
}

double UndirectedLineAngle(const skPoint& a, const skPoint& b)
{
    skPoint d = Minus(a, b);
    // The two flips make the result the same for either order of the points and bring it above -45
    // and up to 135 degrees. A difference of (1, -2) becomes (-1, 2) and gives about 116.6.
    if (d.x < 0.0)
        d = skPoint(-d.x, -d.y);
    if (d.y < 0.0 && -d.y >= d.x)
        d = skPoint(-d.x, -d.y);
    if (std::fabs(d.x) < kNearly && std::fabs(d.y) < kNearly)
        return 0.0;
    return std::atan2(d.y, d.x) * kDegreesPerRadian;
}

double MirrorAngleAboutLine(double angle, double x1, double y1, double x2, double y2)
{
    // Tested first, so two coincident points count as an upright line.
    if (x1 == x2)
        return BringIntoRange(180.0 - angle);
    if (y1 == y2)
        return BringIntoRange(-angle);
    // On a slanted line the direction is mirrored as a unit step from a point of the line. That
    // point stays fixed under the mirroring, so the mirrored tip still shows a direction from it.
    skPoint tip = UnitTip(angle, x1, y1);
    MirrorPointAboutLine(tip, x1, y1, x2, y2);
    return ReflectedDirection(skPoint(x1, y1), tip);
}

double MirrorAngleAboutLineABC(double angle, double a, double b, double c)
{
    if (a == 0.0)
        return -angle;
    if (b == 0.0)
        return 180.0 - angle;
    // The point where the line crosses x = 0; b is not zero here.
    const skPoint origin(0.0, -c / b);
    skPoint tip = UnitTip(angle, origin.x, origin.y);
    MirrorPointAboutLineABC(tip, a, b, c);
    return ReflectedDirection(origin, tip);
}

int ProjectPointOnLine(const skPoint& p, const skPoint& a, const skPoint& b, skPoint& foot, double* distance)
{
    const skPoint d = Minus(b, a);
    // On a return of 1 neither foot nor distance is written.
    if (d.x == 0.0 && d.y == 0.0)
        return 1;
    bool vertical = d.x == 0.0;
    bool horizontal = !vertical && d.y == 0.0;
    const double m = std::hypot(d.x, d.y);
    if (!vertical && !horizontal) {
        // When the length rounds to one component alone, the other is too small to matter and the
        // segment is handled as parallel to that axis.
        vertical = m == std::fabs(d.y);
        horizontal = !vertical && m == std::fabs(d.x);
    }
    skPoint f;
    double h = 0.0;
    if (vertical) {
        f = skPoint(a.x, p.y);
        h = std::fabs(p.x - a.x);
    } else if (horizontal) {
        f = skPoint(p.x, a.y);
        h = std::fabs(p.y - a.y);
    } else {
        if (m * m < kParallel)
            return 1;
        const double t = Dot(Minus(p, a), d) / (m * m);
        f = skPoint(a.x + t * d.x, a.y + t * d.y);
        h = std::fabs(d.x * (a.y - p.y) - d.y * (a.x - p.x)) / m;
    }
    if (distance)
        *distance = h;
    // The ends are read again below, so foot must not be the same object as a or b; it may be p.
    foot = f;
    double l = f.x - a.x;
    double r = b.x - f.x;
    // Both are zero only when the segment is exactly upright, so its position has to be told by y.
    if (l == 0.0 && r == 0.0) {
        l = f.y - a.y;
        r = b.y - f.y;
    }
    return ClassifyFoot(l, r);
}

int DistancePointToSegment(const skPoint& p, const skPoint& a, const skPoint& b, double& distance)
{
    const skPoint ab = Minus(b, a);
    const double length = Length(ab);
    // A null segment is its single point.
    if (length == 0.0) {
        distance = PointDistance(p, a);
        return 0;
    }
    // A negative product means p lies behind a, so a itself is nearest. With a (0, 0), b (10, 0)
    // and p (13, 4), this test passes and the one for b catches it: distance 5, return 1.
    if (Dot(Minus(p, a), ab) < 0.0) {
        distance = PointDistance(p, a);
        return 2;
    }
    if (Dot(Minus(p, b), Minus(a, b)) < 0.0) {
        distance = PointDistance(p, b);
        return 1;
    }
    distance = std::fabs(Cross(Minus(p, b), Minus(a, b))) / length;
    return 0;
}

int IntersectLines(const skPoint& a1, const skPoint& a2, const skPoint& b1, const skPoint& b2, skPoint& out)
{
    const skPoint u = Minus(a1, a2);
    const skPoint d = Minus(b2, b1);
    const double e = d.x * u.y - u.x * d.y;
    // The cross product grows with both lengths, so the limit is not a fixed angle. Parallel lines
    // leave out untouched.
    if (std::fabs(e) < kParallel)
        return kLinesParallel;
    const skPoint w = Minus(a1, b1);
    // t runs from 0 at b1 to 1 at b2, and s from 0 at a1 to 1 at a2. The crossing is that of the
    // endless lines; the flags tell where it falls on each segment.
    const double t = (u.y * w.x - u.x * w.y) / e;
    const double s = (w.y * d.x - w.x * d.y) / e;
    out = skPoint(b1.x + t * d.x, b1.y + t * d.y);

    const double lengthB = Length(d);
    const double lengthA = Length(u);
    const double dB = t * lengthB;
    const double dA = s * lengthA;
    // Bit 0x0008 is set when the crossing lies on segment b, ends included, and 0x0040 when it
    // lies on a. For a from (0, 0) to (10, 0) and b from (5, -5) to (5, 0), t is 1 and s is 0.5,
    // which gives 0x010A and 0x1040. The comparisons with the ends are exact, so a crossing
    // rounded slightly off an end is classed as inside or outside.
    int flags = 0x0002;
    if (dB < 0.0)
        flags |= 0x0012;
    else if (dB > lengthB)
        flags |= 0x0006;
    else if (dB == 0.0)
        flags |= 0x040A;
    else if (dB == lengthB)
        flags |= 0x010A;
    else
        flags |= 0x020A;
    if (dA < 0.0)
        flags |= 0x0080;
    else if (dA > lengthA)
        flags |= 0x0020;
    else if (dA == 0.0)
        flags |= 0x2040;
    else if (dA == lengthA)
        flags |= 0x0840;
    else
        flags |= 0x1040;
    if ((flags & kWithinSegmentA) && (flags & kWithinSegmentB))
        flags |= kWithinBoth;
    return flags;
}

bool SegmentsIntersect(const skPoint& p1, const skPoint& p2, const skPoint& q1, const skPoint& q2)
{
    // Needed for segments on one line but apart: their cross products are all zero and would pass
    // the side tests below.
    if (std::max(p1.x, p2.x) < std::min(q1.x, q2.x) || std::max(q1.x, q2.x) < std::min(p1.x, p2.x))
        return false;
    if (std::max(p1.y, p2.y) < std::min(q1.y, q2.y) || std::max(q1.y, q2.y) < std::min(p1.y, p2.y))
        return false;
    const skPoint q = Minus(q1, q2);
    // A positive product puts both ends of one segment on the same side of the other's line.
    // Touching gives zero and passes, so a shared end counts as meeting.
    if (Cross(q, Minus(p1, q2)) * Cross(q, Minus(p2, q2)) > kParallel)
        return false;
    const skPoint p = Minus(p1, p2);
    if (Cross(p, Minus(q2, p2)) * Cross(p, Minus(q1, p2)) > kParallel)
        return false;
    auto same = [](const skPoint& m, const skPoint& n) {
        return std::fabs(m.x - n.x) < kParallel && std::fabs(m.y - n.y) < kParallel;
    };
    // Two identical segments, in either direction, do not count as intersecting, though a partial
    // overlap on one line does.
    if ((same(q1, p1) && same(q2, p2)) || (same(q2, p1) && same(q1, p2)))
        return false;
    return true;
}

bool OffsetSegmentLeft(double d, const skPoint& s, const skPoint& e, skPoint& outS, skPoint& outE)
{
    const skPoint v = Minus(e, s);
    double length = Length(v);
    const bool longEnough = !(length < 0.1);
    // Dividing by at least 0.1 shortens the shift of very short segments: a length of 0.05 with d
    // 10 moves them by 5. The outputs are written even when the result is false.
    if (!longEnough)
        length = 0.1;
    // The direction turned a quarter from x towards y; a negative d shifts to the other side.
    const skPoint offset(-v.y / length * d, v.x / length * d);
    outS = skPoint(s.x + offset.x, s.y + offset.y);
    outE = skPoint(e.x + offset.x, e.y + offset.y);
    return longEnough;
}

bool PointOnSegment(const skPoint& p, const skPoint& a, const skPoint& b)
{
    skPoint f;
    double g = 0.0;
    if (std::fabs(b.x - a.x) < kNearly) {
        if (b.y == a.y)
            return false;
        f = skPoint(a.x, p.y);
        g = std::fabs(p.x - a.x);
    } else if (std::fabs(b.y - a.y) < kNearly) {
        f = skPoint(p.x, a.y);
        g = std::fabs(p.y - a.y);
    } else {
        const skPoint d = Minus(b, a);
        const double m2 = Dot(d, d);
        if (m2 < kParallel)
            return false;
        const double t = Dot(Minus(p, a), d) / m2;
        f = skPoint(a.x + t * d.x, a.y + t * d.y);
        g = std::fabs(d.x * (a.y - p.y) - d.y * (a.x - p.x)) / std::sqrt(m2);
    }
    // Written as a negation so that a NaN distance is refused too.
    if (!(g < kNearly))
        return false;
    double l = f.x - a.x;
    double r = b.x - f.x;
    auto zero = [](double v) { return std::fabs(v) < kNearly; };
    if (zero(l) && zero(r)) {
        l = f.y - a.y;
        r = b.y - f.y;
    }
    // The segment may run either way along the axis, so both signs are tried, and a foot within
    // the tolerance of an end still counts.
    if ((l >= 0.0 || zero(l)) && (r >= 0.0 || zero(r)))
        return true;
    return (l <= 0.0 || zero(l)) && (r <= 0.0 || zero(r));
}

bool LinesCoincide(double a1, double b1, double c1, double a2, double b2, double c2, double tol)
{
    // Lines of a millimetre's normal or more whose directions lie more than 30
    // degrees apart fail the angle test below: told without the square roots
    // and the arc cosine, as the overlap tests between neighbouring walls find most.
    const double s1 = a1 * a1 + b1 * b1, s2 = a2 * a2 + b2 * b2, cross = a1 * b2 - a2 * b1;
    if (s1 >= 1.0 && s2 >= 1.0 && cross * cross > 0.25 * s1 * s2)
        return false;
    // Both normals are mirrored alike, which leaves the angle between them unchanged. Angles near
    // a half-turn are accepted as well, since the same line may be given with all its signs
    // reversed.
    skPoint n1(-a1, b1);
    skPoint n2(-a2, b2);
    NormalizeVector(n1);
    NormalizeVector(n2);
    if (Length(n1) < kNearly || Length(n2) < kNearly)
        return false;
    const double angle = std::acos(std::clamp(Dot(n1, n2), -1.0, 1.0));
    if (angle > 0.01 && angle < std::numbers::pi - 0.01)
        return false;
    // Steep lines are compared where they cross the x axis, the others where they cross the y
    // axis, so the division is by the larger coefficient of the first line. The lines (1, 0, -3)
    // and (2, 0, -6) both cross at 3. The tolerance therefore applies along an axis, not square to
    // the lines.
    if (std::fabs(b1) < kNearly || std::fabs(a1 / b1) > 1.0)
        return std::fabs(a1) >= kNearly && std::fabs(a2) >= kNearly && std::fabs(-c1 / a1 + c2 / a2) < tol;
    return std::fabs(b2) >= kNearly && std::fabs(-c1 / b1 + c2 / b2) < tol;
}

bool SegmentsOverlapOnLine(const skPoint* p, double x, const skPoint* q, const skPoint* r, const skPoint* s)
{
    if (!p || !q || !r || !s)
        return false;
    // The segments are p to r and q to s, each turned into the coefficients of the line through
    // its ends.
    if (!LinesCoincide(r->y - p->y, p->x - r->x, p->y * r->x - r->y * p->x, q->y - s->y, s->x - q->x,
                       s->y * q->x - q->y * s->x, 0.001))
        return false;
    const double l1 = PointDistance(*p, *r);
    const double l2 = PointDistance(*s, *q);
    const double span = std::max({PointDistance(*q, *r), PointDistance(*s, *r), PointDistance(*q, *p),
                                  PointDistance(*s, *p)});
    // For segments that overlap in part, the two lengths exceed the whole span by the overlap, and
    // x is the least overlap asked for. With p 0, r 10, q 8 and s 15 along one line, 7 + (10 - x)
    // >= 15 holds up to x = 2.
    return l2 + (l1 - x) >= span;
}

bool SegmentsParallelAndJoined(const skPoint& a1, const skPoint& a2, const skPoint& b1, const skPoint& b2)
{
    if (PointDistance(a1, a2) < kNearly || PointDistance(b1, b2) < kNearly)
        return false;
    double angle = 0.0;
    SignedAngleBetween(Minus(a1, a2), Minus(b2, b1), angle);
    const double magnitude = std::fabs(angle);
    // The angle comes back already snapped, so directions less than one degree from parallel pass
    // despite this tight comparison.
    if (!NearlyEqual(magnitude, 0.0) && !NearlyEqual(magnitude, 180.0))
        return false;
    // Only ends are compared with ends; a segment that meets the other somewhere along its middle
    // is not joined.
    return PointsClose(a1, b1) || PointsClose(b2, a1) || PointsClose(b1, a2) || PointsClose(b2, a2);
}
