// The wall's derived shape on the plan: the closed state, joints with other
// walls at shared end points, overlap marks, and the outline polygons with
// the edge point indexes that the 3D faces take their mitred corners from.
#include "elements/wall/skWall.h"

#include "core/geometry/Geometry2D.h"
#include "core/skPrimitiveList.h"

#include <algorithm>
#include <cmath>

namespace {

// Joints are made only between these angles (degrees) of the two walls at the shared point.
constexpr double kMinJointAngle = 10.0;
constexpr double kMaxJointAngle = 170.0;
// Overlap of collinear segments that marks walls (mm).
constexpr double kOverlapTolerance = 1.0;

bool samePoint(const skPoint& a, const skPoint& b) { return a.x == b.x && a.y == b.y; }

// The unsigned angle at v between a and b, degrees; 0 for a vector shorter than 1e-6.
double vertexAngle(const skPoint& v, const skPoint& a, const skPoint& b)
{
    const double ax = a.x - v.x, ay = a.y - v.y, bx = b.x - v.x, by = b.y - v.y;
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    if (la < 1e-6 || lb < 1e-6)
        return 0.0;
    const double c = std::clamp((ax * bx + ay * by) / (la * lb), -1.0, 1.0);
    return std::acos(c) * 180.0 / M_PI;
}

bool joinable(const skPoint& shared, const skPoint& a, const skPoint& b)
{
    const double angle = vertexAngle(shared, a, b);
    return angle >= kMinJointAngle && angle <= kMaxJointAngle;
}

skWallJoint jointTo(const skPoint& neighbour, const skWall& other, bool swapSides)
{
    return swapSides ? skWallJoint{1, neighbour, other.m_thickRight, other.m_thickLeft}
                     : skWallJoint{1, neighbour, other.m_thickLeft, other.m_thickRight};
}

// The face point at the vertex where the line a1-a2 (offset by da) meets the
// line b1-b2 (offset by db); the midpoint of the two offset points at the
// vertex (a2 = b1) when the lines are parallel.
skPoint facePoint(const skPoint& a1, const skPoint& a2, double da, const skPoint& b1, const skPoint& b2, double db)
{
    skPoint oa1, oa2, ob1, ob2, out;
    OffsetSegmentLeft(da, a1, a2, oa1, oa2);
    OffsetSegmentLeft(db, b1, b2, ob1, ob2);
    if (IntersectLines(oa1, oa2, ob1, ob2, out) & kLinesParallel)
        return skPoint((oa2.x + ob1.x) / 2, (oa2.y + ob1.y) / 2);
    return out;
}

} // namespace

bool skWall::IsClosed()
{
    const std::size_t n = m_points.size();
    m_closed = n > 2 && samePoint(m_points.front(), m_points.back()) ? 1 : 0;
    return m_closed != 0;
}

bool skWall::UpdateClosedState()
{
    if (!IsClosed()) {
        m_startJoint.flag = 0;
        m_endJoint.flag = 0;
        return false;
    }
    const std::size_t n = m_points.size();
    m_startJoint = {1, m_points[n - 2], m_thickLeft, m_thickRight};
    m_endJoint = {1, m_points[1], m_thickLeft, m_thickRight};
    return true;
}

bool skWall::JoinAtEndPoints(skWall& first, skWall& second)
{
    const auto& p = first.m_points;
    const auto& q = second.m_points;
    if (p.size() < 2 || q.size() < 2)
        return false;
    const std::size_t n = p.size(), m = q.size();
    // One case: the ends meet; each wall's joint records the other's neighbouring point.
    auto tryCase = [&](skWallJoint& a, const skPoint& aEnd, const skPoint& aNext, skWallJoint& b,
                       const skPoint& bEnd, const skPoint& bNext, bool sameDirectionEnds) {
        if (a.flag || b.flag || !samePoint(aEnd, bEnd) || !joinable(aEnd, aNext, bNext))
            return false;
        a = jointTo(bNext, second, sameDirectionEnds);
        b = jointTo(aNext, first, sameDirectionEnds);
        return true;
    };
    bool joined = tryCase(first.m_startJoint, p[0], p[1], second.m_startJoint, q[0], q[1], true);
    if (!joined)
        joined = tryCase(first.m_endJoint, p[n - 1], p[n - 2], second.m_startJoint, q[0], q[1], false);
    bool joinedLater = tryCase(first.m_startJoint, p[0], p[1], second.m_endJoint, q[m - 1], q[m - 2], false);
    if (!joinedLater)
        joinedLater = tryCase(first.m_endJoint, p[n - 1], p[n - 2], second.m_endJoint, q[m - 1], q[m - 2], true);
    return joinedLater || joined;
}

void skWall::JoinWithOtherWalls(const skPrimitiveList& list)
{
    for (skPrimitive* object : list.GetAliveMembers())
        if (object != this && object->GetKindMask() == ModelKind::MaskWall)
            if (const auto* other = dynamic_cast<const skWall*>(object))
                JoinWithWall(*other);
}

void skWall::JoinWithWall(const skWall& other)
{
    if (m_heightMethod == HeightManual && other.m_heightMethod == HeightManual) {
        const double top = std::max(m_bottom, m_top), otherTop = std::max(other.m_bottom, other.m_top);
        const double bottom = std::min(m_bottom, m_top), otherBottom = std::min(other.m_bottom, other.m_top);
        if (std::fabs(top - otherTop) >= 1e-6 && std::fabs(bottom - otherBottom) >= 1e-6)
            return;
    }
    const auto& o = other.m_points;
    for (std::size_t j = 0; j + 1 < o.size(); ++j)
        for (std::size_t i = 0; i + 1 < m_points.size(); ++i)
            if (SegmentsOverlapOnLine(&m_points[i + 1], kOverlapTolerance, &o[j], &m_points[i], &o[j + 1])) {
                m_overlaps.push_back(std::int16_t(j));
                Delete3DObject(nullptr);
            }
}

namespace {

// The face points of a wall with the given joints: put(side, k, point) for
// centre-line point k on the left (side 0) and the right (side 1); none for a
// wall of fewer than two points.
template <class Put>
void faceSides(const skWall& wall, const skWallJoint& start, const skWallJoint& end, Put put)
{
    const auto& p = wall.m_points;
    const std::size_t n = p.size();
    if (n < 2)
        return;
    auto side = [&](int which, double d, double startNeighbour, double endNeighbour) {
        skPoint a, b;
        if (start.flag) {
            put(which, 0, facePoint(start.neighbour, p[0], startNeighbour, p[0], p[1], d));
        } else {
            OffsetSegmentLeft(d, p[0], p[1], a, b);
            put(which, 0, a);
        }
        for (std::size_t k = 1; k + 1 < n; ++k)
            put(which, k, facePoint(p[k - 1], p[k], d, p[k], p[k + 1], d));
        if (end.flag) {
            put(which, n - 1, facePoint(p[n - 2], p[n - 1], d, p[n - 1], end.neighbour, endNeighbour));
        } else {
            OffsetSegmentLeft(d, p[n - 2], p[n - 1], a, b);
            put(which, n - 1, b);
        }
    };
    side(0, wall.m_thickLeft, start.thickLeft, end.thickLeft);
    side(1, -wall.m_thickRight, -start.thickRight, -end.thickRight);
}

} // namespace

void skWall::FacePoints(std::vector<skPoint>& left, std::vector<skPoint>& right) const
{
    const std::size_t n = m_points.size();
    left.assign(n < 2 ? 0 : n, skPoint());
    right.assign(n < 2 ? 0 : n, skPoint());
    faceSides(*this, m_startJoint, m_endJoint, [&](int side, std::size_t k, const skPoint& point) {
        (side == 0 ? left : right)[k] = point;
    });
}

void skWall::OutlineFaces(const skWallJoint& start, const skWallJoint& end, std::vector<skPoint>& faces) const
{
    const std::size_t n = m_points.size();
    faces.assign(n < 2 ? 0 : 2 * n, skPoint());
    faceSides(*this, start, end, [&](int side, std::size_t k, const skPoint& point) {
        faces[side == 0 ? k : 2 * n - 1 - k] = point;
    });
}

std::unique_ptr<skPolygon> skWall::MakePolygon(std::vector<skPoint> points) const
{
    auto polygon = std::make_unique<skPolygon>(m_group, m_edgeColor, 0, 0, 1, 0, m_lineColor, m_layer);
    polygon->m_points = std::move(points);
    skRect bounds;
    polygon->CalcBounds(bounds, nullptr);
    polygon->SetBounds(bounds);
    return polygon;
}

void skWall::BuildOutline()
{
    m_outline[0].reset();
    m_outline[1].reset();
    const std::size_t n = m_points.size();
    if (n < 2)
        return;
    // The left faces from the first point to the last, then the right ones back.
    std::vector<skPoint> faces;
    OutlineFaces(m_startJoint, m_endJoint, faces);
    m_edgePoints.resize(n);
    if (!m_closed) {
        for (std::size_t k = 0; k < n; ++k)
            m_edgePoints[k] = {std::int32_t(k), std::int32_t(2 * n - 1 - k)};
        m_outline[0] = MakePolygon(std::move(faces));
        return;
    }
    // The body without the first segment (left[0] and right[0] left out), and that segment.
    m_outline[0] = MakePolygon(std::vector<skPoint>(faces.begin() + 1, faces.end() - 1));
    m_outline[1] = MakePolygon({faces[0], faces[1], faces[2 * n - 2], faces[2 * n - 1]});
    for (std::size_t k = 1; k + 1 < n; ++k)
        m_edgePoints[k] = {std::int32_t(k - 1), std::int32_t(2 * n - 2 - k)};
    m_edgePoints[0] = m_edgePoints[n - 1] = {std::int32_t(n - 2), std::int32_t(n - 1)};
}
