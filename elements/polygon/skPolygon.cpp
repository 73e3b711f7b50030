// The polygon's state and geometry: constructors, hatch access, area and
// perimeter, the point-in-polygon tests, nesting, self-intersection, the
// rectangle of four corners, crossing tests and the snap providers over the
// closed outline.
#include "elements/polygon/skPolygon.h"

#include "core/geometry/Geometry2D.h"
#include "core/persist/ClassWords.h"
#include "elements/polyline/RectangleShape.h"

#include <algorithm>
#include <array>
#include <cmath>

TESSARO_IMPLEMENT_SERIAL(skPolygon, skPolyline, VERSIONABLE_SCHEMA | 25)
TESSARO_REGISTER_CLASS_WORD("Polygon", skPolygon)

namespace {

// Distance in x within which a point counts as lying on an edge.
constexpr double kOnLine = 1e-6;
// Limit for a product of two cross products, not for a distance.
constexpr double kCrossEpsilon = 1e-10;
// Mapped edges shorter than this offer no snap.
constexpr double kShortestMappedEdge = 300.0;

// Positive when v lies counterclockwise of u, with y pointing up.
double cross(const skPoint& u, const skPoint& v) { return u.x * v.y - u.y * v.x; }

// An edge from a to b spanning the ray's height, read against the ray from p
// toward -x: 0 passes, 1 counts, 2 the point is on the edge, 3 compute the crossing.
int classify(const skPoint& a, const skPoint& b, const skPoint& p)
{
    // An end straight above or below the point leaves the decision to the other end: also level in
    // x means on the edge, further left means a crossing, further right means none.
    if (std::fabs(a.x - p.x) < kOnLine) {
        if (std::fabs(b.x - p.x) < kOnLine)
            return 2;
        return p.x > b.x ? 1 : 0;
    }
    // Only an edge with ends on both sides of the point needs its crossing computed. For p =
    // (5,5), the edge (2,0) to (3,10) lies wholly to the left and counts at once, while (2,0) to
    // (9,10) gives 3.
    if (a.x < p.x)
        return p.x < b.x ? 3 : 1;
    return p.x > b.x ? 3 : 0;
}

} // namespace

skPolygon::skPolygon() = default;

skPolygon::skPolygon(std::int32_t group, COLORREF lineColor, std::uint8_t lineWidth, std::uint8_t lineStyle,
                     std::uint8_t hatchStyle, std::uint8_t hatchWidth, COLORREF hatchColor, std::int32_t layer)
    : skPolyline(layer, lineStyle, lineWidth, lineColor, group), m_hatchStyle(hatchStyle), m_hatchWidth(hatchWidth),
      m_hatchColor(hatchColor)
{
}

// Layer and line style are 0 here, and the hatch width keeps its default from the class.
skPolygon::skPolygon(const std::vector<skPoint>& points, std::uint8_t lineWidth, COLORREF lineColor,
                     std::uint8_t hatchStyle, COLORREF hatchColor)
    : skPolyline(0, 0, lineWidth, lineColor, points), m_hatchStyle(hatchStyle), m_hatchColor(hatchColor)
{
}

skPolygon::skPolygon(const skPolygon& other)
    : skPolyline(other), m_hatchStyle(other.m_hatchStyle), m_hatchWidth(other.m_hatchWidth),
      m_hatchColor(other.m_hatchColor)
{
}

// The caller owns the copy. A derived class needs its own override, or its clone would be a bare
// skPolygon.
skPrimitive* skPolygon::Clone() const { return new skPolygon(*this); }

bool skPolygon::IsClosedOutline() const { return true; }

QString skPolygon::GetTypeName() const { return QStringLiteral("polygon"); }

int skPolygon::GetMinPointCount() const { return 3; }

std::uint32_t skPolygon::GetKindMask() const { return ModelKind::MaskPolygon; }

std::uint32_t skPolygon::GetKindId() const { return ModelKind::IdPolygon; }

bool skPolygon::HasHatch() const { return m_hatchStyle != 0; }

bool skPolygon::Affects3D() const { return true; }

// The point is ignored and the result is zero everywhere, so it says nothing about position;
// ContainsPoint answers that.
double skPolygon::DistanceTo(const skPoint&) const { return 0.0; }

// Goes directly to skPrimitive's answer, bypassing skPolyline.
bool skPolygon::IsEditable() const { return skPrimitive::IsEditable(); }

platform::gdi::COLORREF skPolygon::GetHatchColor() const { return m_hatchColor; }

std::uint8_t skPolygon::GetHatchStyle() const { return m_hatchStyle; }

void skPolygon::GetPenAndHatch(std::uint8_t& lineStyle, std::uint8_t& lineWidth, COLORREF& lineColor,
                               std::uint8_t& hatchStyle, std::uint8_t& hatchWidth, COLORREF& hatchColor) const
{
    lineStyle = m_lineStyle;
    lineWidth = m_lineWidth;
    lineColor = m_lineColor;
    hatchStyle = m_hatchStyle;
    hatchWidth = m_hatchWidth;
    hatchColor = m_hatchColor;
}

void skPolygon::ApplyPenHatchChange(std::uint8_t lineStyle, std::uint8_t lineWidth, bool setStyle, bool setWidth,
                                    bool setColor, COLORREF lineColor, bool setHatchStyle, std::uint8_t hatchStyle,
                                    bool setHatchWidth, std::uint8_t hatchWidth, bool setHatchColor,
                                    COLORREF hatchColor)
{
    // Each value has its own flag, and a value whose flag is off leaves the member as it was.
    if (setStyle)
        m_lineStyle = lineStyle;
    if (setWidth)
        m_lineWidth = lineWidth;
    if (setColor)
        m_lineColor = lineColor;
    if (setHatchStyle)
        m_hatchStyle = hatchStyle;
    if (setHatchWidth)
        m_hatchWidth = hatchWidth;
    if (setHatchColor)
        m_hatchColor = hatchColor;
}

// --- measures ---

double skPolygon::GetArea() const
{
    const std::size_t n = m_points.size();
    if (n < 3)
        return 0.0;
    // Sums the cross products of a triangle fan around the first vertex. Measuring from that
    // vertex keeps the products small for outlines far from the origin. (0,0), (4,0), (4,3) gives
    // 12 / 2 = 6, and the reverse order gives -6, so the sign tells the direction.
    const skPoint& o = m_points[0];
    double sum = 0;
    for (std::size_t i = 1; i + 1 < n; ++i)
        sum += (m_points[i].x - o.x) * (m_points[i + 1].y - o.y) - (m_points[i + 1].x - o.x) * (m_points[i].y - o.y);
    return sum / 2;
}

double skPolygon::GetLength() const
{
    if (m_points.size() < 2)
        return 0.0;
    // The polyline's length lacks the closing edge. A triangle with sides 4, 3 and 5 has an open
    // length of 7 and a perimeter of 12.
    return skPolyline::GetLength() + PointDistance(m_points.back(), m_points.front());
}

void skPolygon::MakeAreaPositive()
{
    // Reversing also makes the former last vertex the first, so vertex indexes held elsewhere no
    // longer match.
    if (GetArea() < 0)
        std::reverse(m_points.begin(), m_points.end());
}

void skPolygon::MakeAreaNegative()
{
    // An area of zero is reversed here on every call, whereas MakeAreaPositive leaves it alone.
    if (GetArea() >= 0)
        std::reverse(m_points.begin(), m_points.end());
}

// --- containment ---

bool skPolygon::ContainsPoint(const skPoint& point, double tolerance) const
{
    // In this mode the tolerance only widens the bounds check; the edge tests themselves do not
    // use it.
    return Contains(point, tolerance, false);
}

bool skPolygon::ContainsPointWithin(const skPoint& point, double tolerance) const
{
    return Contains(point, tolerance, true);
}

// Casts a ray from p toward -x and flips inside at every edge it crosses, so an odd count means
// inside. Points found on the outline return true at once. With within set, t also applies to
// vertices and nearly flat edges.
bool skPolygon::Contains(const skPoint& p, double t, bool within) const
{
    // Quick rejection by bounds, which therefore have to match m_points. Normalising comes first,
    // since growing a rectangle with swapped corners would shrink it.
    skRect grown = m_bounds;
    grown.Normalize();
    grown = skRect(grown.x1 - t, grown.y1 - t, grown.x2 + t, grown.y2 + t);
    if (!grown.Contains(p))
        return false;
    const int n = GetPointCount();
    bool inside = false;
    // The first vertex before index a, walking backwards cyclically but not
    // reaching index stop, that lies off the ray; null when there is none.
    auto offRayBefore = [&](int a, int stop) -> const skPoint* {
        for (int j = (a - 1 + n) % n; j != stop && j != a; j = (j - 1 + n) % n)
            if (m_points[std::size_t(j)].y != p.y)
                return &m_points[std::size_t(j)];
        return nullptr;
    };
    // The edge's crossing; true when the point lies on it.
    auto crossing = [&](const skPoint& a, const skPoint& b) {
        // Called only when p.y lies strictly between the ends, so b.y - a.y is never zero in case
        // 3. For a = (0,0), b = (10,10) and p = (7,4) the crossing is at x = 4, left of the point,
        // and inside flips.
        switch (classify(a, b, p)) {
        case 1: inside = !inside; return false;
        case 2: return true;
        case 3: {
            const double x = a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y);
            if (std::fabs(x - p.x) < kOnLine)
                return true;
            if (x < p.x)
                inside = !inside;
            return false;
        }
        default: return false;
        }
    };
    for (int i = 1; i <= n; ++i) {
        const int ia = i - 1;
        // The last round joins the final vertex to the first, closing the outline.
        const int ib = i == n ? 0 : i;
        const skPoint& a = m_points[std::size_t(ia)];
        const skPoint& b = m_points[std::size_t(ib)];
        if (b.y > a.y) { // going up
            // An upward edge is judged by its interior and its lower end only. Its upper end is
            // left to the following edge, so a vertex on the ray is not counted twice.
            if (std::fabs(p.y - a.y) >= kOnLine) {
                if (a.y < p.y && p.y < b.y && crossing(a, b))
                    return true;
            } else if (within && std::fabs(a.x - p.x) <= t) {
                return true;
            } else if (!within && p.x <= a.x) {
                if (p.x == a.x)
                    return true;
            } else if (a.x < p.x) {
                // The ray passes through the lower end: it counts when the outline came from below.
                if (const skPoint* q = offRayBefore(ia, ib); q && q->y < p.y)
                    inside = !inside;
            }
            continue;
        }
        // From here the edge is flat or goes down. The tolerant mode treats a drop of at most t as
        // flat.
        if (within) {
            if (b.y <= a.y && std::fabs(a.y - b.y) > t) { // a real downward edge
                if (std::fabs(a.y - p.y) > t) {
                    if (b.y < p.y && p.y < a.y && crossing(a, b))
                        return true;
                } else if (std::fabs(a.x - p.x) <= t) {
                    return true;
                } else if (a.x < p.x) {
                    // Mirrors the upward case: passing through the upper end counts only if the
                    // outline came from above. A peak that merely touches the ray leaves inside
                    // unchanged.
                    if (const skPoint* q = offRayBefore(ia, ib); q && q->y > p.y)
                        inside = !inside;
                }
            } else if (std::fabs(a.y - p.y) <= t && (p.x <= a.x || p.x <= b.x) && (a.x <= p.x || b.x <= p.x)) {
                return true;
            }
            continue;
        }
        // The exact mode compares heights without tolerance.
        if (b.y < a.y) { // going down
            if (a.y == p.y) {
                if (p.x <= a.x) {
                    if (p.x == a.x)
                        return true;
                } else if (const skPoint* q = offRayBefore(ia, ib); q && q->y > p.y) {
                    inside = !inside;
                }
            } else if (b.y < p.y && p.y < a.y && crossing(a, b)) {
                return true;
            }
        } else if (p.y == a.y && (p.x <= a.x || p.x <= b.x) && (a.x <= p.x || b.x <= p.x)) {
            return true; // on a horizontal edge
        }
    }
    return inside;
}

bool skPolygon::IsNested(const skPolygon& other) const
{
    // Tests vertices only, so an edge may still leave a concave outer polygon. A polygon without
    // points counts as nested in any other.
    auto allInside = [](const skPolygon& inner, const skPolygon& outer) {
        return std::all_of(inner.m_points.begin(), inner.m_points.end(),
                           [&](const skPoint& v) { return outer.ContainsPoint(v, 0.1); });
    };
    return allInside(*this, other) || allInside(other, *this);
}

bool SegmentsCrossEps(const skPoint& a, const skPoint& b, const skPoint& c, const skPoint& d)
{
    // Segments whose extents are apart in x or y cannot meet. This also decides collinear
    // segments, for which all the cross products below are zero.
    if (std::max(a.x, b.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(a.x, b.x))
        return false;
    if (std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y))
        return false;
    const skPoint cd = minus(c, d);
    // A clearly positive product puts a and b on the same side of the line through c and d.
    // Touching gives about zero and counts as crossing. For (0,0)-(4,4) against (0,4)-(4,0) the
    // products are 16 * -16 = -256, so a and b lie on opposite sides.
    if (cross(cd, minus(a, d)) * cross(cd, minus(b, d)) > kCrossEpsilon)
        return false;
    const skPoint ab = minus(a, b);
    if (cross(ab, minus(c, b)) * cross(ab, minus(d, b)) > kCrossEpsilon)
        return false;
    return true;
}

bool skPolygon::IsSelfIntersecting() const
{
    const std::size_t n = m_points.size();
    std::vector<skPoint> kept;
    for (std::size_t i = 0; i < n; ++i) {
        // Drops a vertex equal to its successor, including a last one that repeats the first.
        // Zero-length edges would otherwise make neighbouring edges look like crossing ones.
        const skPoint& next = m_points[(i + 1) % n];
        if (m_points[i].x != next.x || m_points[i].y != next.y)
            kept.push_back(m_points[i]);
    }
    const std::size_t m = kept.size();
    // Three edges are all neighbours of each other, which leaves no pair to test.
    if (m <= 3)
        return false;
    // Starts two edges on and stops before the edge that ends at vertex k, because neighbours
    // share a vertex and would be reported as touching. With four vertices, edge 0 is tested
    // against edge 2 only.
    for (std::size_t k = 0; k < m; ++k)
        for (std::size_t l = k + 2; l < k + m - 1; ++l)
            if (SegmentsCrossEps(kept[k], kept[(k + 1) % m], kept[l % m], kept[(l + 1) % m]))
                return true;
    return false;
}

// --- rectangles of four corners ---

bool skPolygon::GetRectangleSize(double* width, double* depth) const
{
    double a = 0, b = 0;
    // On failure the output values stay untouched.
    if (m_points.size() != 4 || !RectangleShape::SideLengths(m_points.data(), a, b))
        return false;
    RectangleShape::WidthAndDepth(m_points.data(), a, b, width, depth);
    return true;
}

bool skPolygon::SetRectangleSize(double width, double depth)
{
    double a = 0, b = 0;
    if (m_points.size() != 4 || !RectangleShape::SideLengths(m_points.data(), a, b))
        return false;
    RectangleShape::Resize(m_points, a, b, width, depth);
    // Contains rejects by m_bounds first, so stale bounds would hide parts of the resized shape.
    RecomputeBounds();
    return true;
}

// --- crossing and snapping over the closed outline ---

bool skPolygon::CrossesRect(const skRect& rect) const
{
    // A vertex inside is enough, and it also finds a polygon lying wholly within the rectangle,
    // where no edges cross. A rectangle wholly inside the polygon yields false.
    for (const skPoint& p : m_points)
        if (rect.Contains(p))
            return true;
    skRect r = rect;
    r.Normalize();
    const std::array<skPoint, 4> corners{skPoint(r.x1, r.y1), skPoint(r.x2, r.y1), skPoint(r.x2, r.y2),
                                         skPoint(r.x1, r.y2)};
    const std::size_t n = m_points.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t k = 0; k < 4; ++k)
            if (SegmentsCrossEps(m_points[i], m_points[(i + 1) % n], corners[k], corners[(k + 1) % 4]))
                return true;
    return false;
}

// Returns 0 when nothing was offered, 1 when at least one edge was, and 2 as soon as the sink
// refuses a candidate, which ends the search.
int skPolygon::CollectSnapSegments(SnapList& snap, const skRect& rect, const skMatrix2D* matrix, int kind, int flag)
{
    ISnapListAccess* sink = skPrimitiveList::SnapAccess();
    if (!sink || (matrix && m_points.size() < 2))
        return 0;
    const std::vector<skPoint> points = MappedPoints(matrix);
    skRect r = rect;
    r.Normalize();
    const std::size_t n = points.size();
    int result = 0;
    for (std::size_t i = 0; n >= 2 && i < n; ++i) {
        const skPoint& a = points[i];
        const skPoint& b = points[(i + 1) % n];
        // The minimum length holds only for mapped edges: one of 250 is skipped with a matrix but
        // can be offered without one.
        if ((matrix && PointDistance(a, b) < kShortestMappedEdge) || !SegmentIntersectsRect(a, r, b))
            continue;
        // The index passed on is that of the edge's starting vertex; the closing edge has index n
        // - 1.
        if (!sink->AddSegmentCandidate(snap, a, b, kind, this, int(i), flag))
            return 2;
        result = 1;
    }
    return result;
}

int skPolygon::CollectSnapEdges(SnapList& snap, const skRect& rect)
{
    // The qualified call keeps to this class's version even if a derived class overrides it.
    return skPolygon::CollectSnapSegments(snap, rect, nullptr, 1, 0);
}

int skPolygon::CollectSnapVertices(SnapList& snap, const skRect& rect, const skMatrix2D* matrix, int kind, int flag)
{
    if (!matrix)
        return skPolyline::CollectSnapVertices(snap, rect, nullptr, kind, flag);
    ISnapListAccess* sink = skPrimitiveList::SnapAccess();
    if (!sink || m_points.size() < 2)
        return 0;
    const std::vector<skPoint> points = MappedPoints(matrix);
    const std::size_t n = points.size();
    int result = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const skPoint& a = points[i];
        // A vertex is judged by the edge that leaves it, so it is skipped when that edge is short
        // even if the arriving edge is long.
        if (PointDistance(a, points[(i + 1) % n]) < kShortestMappedEdge || !rect.Contains(a))
            continue;
        if (!sink->AddPointCandidate(snap, a, kind, this, flag))
            return 2;
        result = 1;
    }
    return result;
}
