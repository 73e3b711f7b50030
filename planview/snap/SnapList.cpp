/*
 * Stores the segments and points offered around a position in two fixed arrays of 48 and picks the
 * nearest point, crossing or foot from them. Drawing objects reach a list through one shared
 * Access object, which remembers the member being collected as owner and hands candidates on to
 * the list. A query runs Init, then collection, then the searches, which write their winner to the
 * public result fields and report its distance. A search without a match leaves those fields as
 * they were, so callers judge by the distance kNone, not by the fields. CrossGridLines works on
 * the segment an earlier search left there.
 */
#include "planview/snap/SnapList.h"

#include "core/geometry/Geometry2D.h"
#include "core/skPrimitiveList.h"
#include "planview/PlanGrid.h"

#include <algorithm>
#include <cmath>

namespace {

// Applied to raw cross products, which grow with the segments' lengths, so it absorbs rounding and
// is not a distance in drawing units.
constexpr double kCrossTolerance = 1e-10;
// Compared with a squared length: segments shorter than 1e-5 units count as degenerate.
constexpr double kDegenerateSquared = 1e-10;

bool matches(int kind, int mask) { return (kind & mask) != 0; }

double cross(const skPoint& o, const skPoint& a, const skPoint& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

int sign(double v) { return v > kCrossTolerance ? 1 : v < -kCrossTolerance ? -1 : 0; }

bool boxesOverlap(const skPoint& a, const skPoint& b, const skPoint& c, const skPoint& d)
{
    return std::min(a.x, b.x) <= std::max(c.x, d.x) && std::min(c.x, d.x) <= std::max(a.x, b.x) &&
           std::min(a.y, b.y) <= std::max(c.y, d.y) && std::min(c.y, d.y) <= std::max(a.y, b.y);
}

// The crossing of two segments that properly cross; false for touching or parallel ones.
bool crossingOf(const skPoint& a, const skPoint& b, const skPoint& c, const skPoint& d, skPoint& out)
{
    // Cheap rejection before the cross products, since FindIntersection may test up to 48 * 47 / 2
    // = 1128 pairs.
    if (!boxesOverlap(a, b, c, d))
        return false;
    const int s1 = sign(cross(a, b, c));
    const int s2 = sign(cross(a, b, d));
    const int s3 = sign(cross(c, d, a));
    const int s4 = sign(cross(c, d, b));
    // Each segment's ends must lie strictly on opposite sides of the other. An end on the other
    // line gives sign 0, so segments that merely share a corner yield no crossing.
    if (s1 * s2 >= 0 || s3 * s4 >= 0)
        return false;
    const double dx1 = b.x - a.x, dy1 = b.y - a.y, dx2 = d.x - c.x, dy2 = d.y - c.y;
    const double det = dx1 * dy2 - dy1 * dx2;
    if (std::fabs(det) < kCrossTolerance)
        return false;
    // For (0,0)-(10,10) and (0,10)-(10,0), det is -200 and t = (0 * -10 - 10 * 10) / -200 = 0.5,
    // which gives the crossing (5,5).
    const double t = ((c.x - a.x) * dy2 - (c.y - a.y) * dx2) / det;
    out = skPoint(a.x + t * dx1, a.y + t * dy1);
    return true;
}

// The nearest point of a segment and its distance; false for a degenerate segment.
bool nearestOnSegment(const skPoint& p, const skPoint& a, const skPoint& b, skPoint& foot, double& d)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    if (len2 < kDegenerateSquared)
        return false;
    // The foot's position along the segment, 0 at a and 1 at b; values outside that range are
    // clamped to the nearer end, so the foot stays on the segment.
    const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
    if (t <= 0.0)
        foot = a;
    else if (t >= 1.0)
        foot = b;
    else
        foot = skPoint(a.x + t * dx, a.y + t * dy);
    d = PointDistance(p, foot);
    return true;
}

// What the drawing objects' candidate operations reach: this list.
class Access : public ISnapListAccess
{
public:
    std::int32_t GetInputLayer(const SnapList& snap) const override { return snap.inputLayer; }
    void ClearSegmentCounters(SnapList& snap) override { snap.ClearSegments(); }
    void ClearPointCounters(SnapList& snap) override { snap.ClearPoints(); }
    int GetSegmentCount(const SnapList& snap) const override { return snap.SegmentCount(); }
    int GetPointCount(const SnapList& snap) const override { return snap.PointCount(); }
    // The owner stays in force for the candidates that follow until the next call replaces it.
    void BeginCollecting(SnapList&, skPrimitive* member) override { m_owner = member; }
    bool AddPointCandidate(SnapList& snap, const skPoint& p, int kind, skPrimitive* primitive, int index) override
    {
        return snap.AddPointCandidate(p, kind, primitive, index, m_owner) == 1;
    }
    bool AddSegmentCandidate(SnapList& snap, const skPoint& a, const skPoint& b, int kind, skPrimitive* primitive,
                             int index, int) override
    {
        return snap.AddSegmentCandidate(a, b, kind, primitive, index, m_owner) == 1;
    }
    // Passes the shared m_best, so the edges tried one after another compete, and only a closer
    // match than all earlier ones replaces the result.
    bool FindSameLengthSegment(SnapList& snap, const skPoint& a, const skPoint& b, const skPoint&, int kind) override
    {
        return snap.FindSameLengthSegment(a, b, m_best, kind);
    }

    double m_best = SnapList::kNone;
    skPrimitive* m_owner = nullptr;
};

// One instance serves every list, so m_owner and m_best are shared between them; two searches must
// not be interleaved.
Access& access()
{
    static Access instance;
    return instance;
}

} // namespace

void InstallSnapListAccess()
{
    if (skPrimitiveList::SnapAccess() != &access())
        skPrimitiveList::SetSnapAccess(&access());
}

void BeginSameLengthSearch()
{
    InstallSnapListAccess();
    access().m_best = SnapList::kNone;
}

// Gives -1 for a combined kind such as Transformed. Such a candidate is stored and matches masks,
// but raises no counter, so a caller that checks the counters first may not look for it.
int SnapList::CounterSlot(int kind)
{
    switch (kind) {
    case SnapKind::Ordinary: return 0;
    case SnapKind::WallFace: return 1;
    case SnapKind::WallCentre: return 2;
    case SnapKind::PartBox: return 3;
    case SnapKind::PartSymbol: return 4;
    case SnapKind::MovableArea: return 5;
    case SnapKind::WorkArea: return 6;
    case SnapKind::Reserved: return 7;
    default: return -1;
    }
}

void SnapList::ClearResults()
{
    crossingFirst = crossingSecond = nullptr;
    crossing = {};
    segmentPrimitive = nullptr;
    segmentA = segmentB = segmentPoint = {};
    segmentIndex = 0;
    segmentOwner = nullptr;
    drawnA = drawnB = drawnMid = {};
    pointPrimitive = nullptr;
    pointOwner = nullptr;
    pointResult = {};
    connected = nullptr;
}

void SnapList::ClearSegments()
{
    m_segmentCount = 0;
    m_segmentCounters.fill(0);
}

void SnapList::ClearPoints()
{
    m_pointCount = 0;
    m_pointCounters.fill(0);
}

// Sets up a new query, and also restarts the shared same-length search. inputLayer is left alone,
// so a value set earlier survives.
void SnapList::Init(int newMode, int newFilter)
{
    InstallSnapListAccess();
    mode = newMode;
    filter = newFilter;
    ClearSegments();
    ClearPoints();
    for (Segment& s : m_segments)
        s.a = s.b = {};
    for (Point& p : m_points)
        p.p = {};
    ClearResults();
    access().m_best = kNone;
}

void SnapList::Reset() { Init(0, 0); }

int SnapList::AddSegmentCandidate(const skPoint& a, const skPoint& b, int kind, skPrimitive* primitive, int index,
                                  skPrimitive* owner)
{
    // A full list drops further candidates and returns 0; those already stored stay, whatever
    // their distance.
    if (m_segmentCount >= kCapacity)
        return 0;
    m_segments[std::size_t(m_segmentCount++)] = Segment{a, b, primitive, owner, index, kind};
    if (const int slot = CounterSlot(kind); slot >= 0)
        ++m_segmentCounters[std::size_t(slot)];
    return 1;
}

int SnapList::AddPointCandidate(const skPoint& p, int kind, skPrimitive* primitive, int index, skPrimitive* owner)
{
    if (m_pointCount >= kCapacity)
        return 0;
    m_points[std::size_t(m_pointCount++)] = Point{p, primitive, owner, index, kind};
    if (const int slot = CounterSlot(kind); slot >= 0)
        ++m_pointCounters[std::size_t(slot)];
    return 1;
}

// The strict comparison lets the first stored of equally near points win. Without a match *out is
// 1e308 and pointResult keeps its old value.
int SnapList::FindNearestPoint(const skPoint& point, int mask, double* out)
{
    double best = kNone;
    for (int i = 0; i < m_pointCount; ++i) {
        const Point& c = m_points[std::size_t(i)];
        if (!matches(c.kind, mask))
            continue;
        const double d = PointDistance(point, c.p);
        if (d < best) {
            best = d;
            pointPrimitive = c.primitive;
            pointOwner = c.owner;
            pointResult = c.p;
        }
    }
    if (out)
        *out = best;
    return 1;
}

// Tries each pair once, and both segments must match the mask. crossingFirst is the primitive of
// the segment stored earlier.
int SnapList::FindIntersection(const skPoint& point, int mask, double* out)
{
    double best = kNone;
    for (int i = 0; i < m_segmentCount; ++i) {
        const Segment& s = m_segments[std::size_t(i)];
        if (!matches(s.kind, mask))
            continue;
        for (int j = i + 1; j < m_segmentCount; ++j) {
            const Segment& t = m_segments[std::size_t(j)];
            skPoint x;
            if (!matches(t.kind, mask) || !crossingOf(s.a, s.b, t.a, t.b, x))
                continue;
            const double d = PointDistance(point, x);
            if (d < best) {
                best = d;
                crossingFirst = s.primitive;
                crossingSecond = t.primitive;
                crossing = x;
            }
        }
    }
    if (out)
        *out = best;
    return best < kNone ? 1 : 0;
}

int SnapList::ProjectToSegments(const skPoint& point, int mask, double* out)
{
    double best = kNone;
    for (int i = 0; i < m_segmentCount; ++i) {
        const Segment& s = m_segments[std::size_t(i)];
        skPoint foot;
        double d = 0.0;
        // nearestOnSegment fills foot and d, so it must run before d is compared; degenerate
        // segments drop out here.
        if (!matches(s.kind, mask) || !nearestOnSegment(point, s.a, s.b, foot, d) || !(d < best))
            continue;
        best = d;
        segmentPrimitive = s.primitive;
        segmentA = s.a;
        segmentB = s.b;
        segmentPoint = foot;
        segmentIndex = s.index;
        segmentOwner = s.owner;
    }
    if (out)
        *out = best;
    return 1;
}

// Needs a successful ProjectToSegments first, as it reads segmentA and segmentB. It returns 0 and
// leaves out and d untouched if neither grid line through the lattice point meets the segment.
int SnapList::CrossGridLines(skPoint& out, const GridSettings& grid, const skPoint& point, double* d) const
{
    skPoint g = point;
    SnapToGrid(grid, g);
    const skPoint& a = segmentA;
    const skPoint& b = segmentB;
    bool haveV = false, haveH = false;
    skPoint v, h;
    // The width test keeps the division below away from zero for upright segments; the range test
    // accepts only crossings within the segment.
    if (std::fabs(b.x - a.x) >= 0.001 && g.x >= std::min(a.x, b.x) && g.x <= std::max(a.x, b.x)) {
        haveV = true;
        v = skPoint(g.x, a.y + (b.y - a.y) * (g.x - a.x) / (b.x - a.x));
    }
    if (std::fabs(b.y - a.y) >= 0.001 && g.y >= std::min(a.y, b.y) && g.y <= std::max(a.y, b.y)) {
        haveH = true;
        h = skPoint(a.x + (b.x - a.x) * (g.y - a.y) / (b.y - a.y), g.y);
    }
    if (!haveV && !haveH)
        return 0;
    // The nearer crossing wins, a tie going to the vertical line. On (0,0)-(1000,500) with point
    // (220,190) and lattice point (200,200), v = (200,100) is about 92 away and h = (400,200)
    // about 180, so v is taken.
    out = haveV && (!haveH || PointDistance(point, h) >= PointDistance(point, v)) ? v : h;
    if (d)
        *d = PointDistance(point, out);
    return 1;
}

// best is both limit and result: the caller carries it from edge to edge. The match overwrites the
// same segment fields that ProjectToSegments uses, with segmentPoint holding the midpoint.
bool SnapList::FindSameLengthSegment(const skPoint& a, const skPoint& b, double& best, int mask)
{
    const double length = PointDistance(a, b);
    // Short edges are not matched at all, which also keeps the division by length below away from
    // zero.
    if (length <= 300.0)
        return false;
    const skPoint mid((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
    bool improved = false;
    for (int i = 0; i < m_segmentCount; ++i) {
        const Segment& s = m_segments[std::size_t(i)];
        // The tolerance is relative to the drawn edge: for a length of 1000, a candidate of 950
        // passes and one of 880 does not.
        if (!matches(s.kind, mask) || std::fabs(PointDistance(s.a, s.b) - length) / length > 0.1)
            continue;
        const skPoint candidateMid((s.a.x + s.b.x) / 2.0, (s.a.y + s.b.y) / 2.0);
        const double d = PointDistance(candidateMid, mid);
        if (!(d < best))
            continue;
        best = d;
        improved = true;
        segmentPrimitive = s.primitive;
        segmentOwner = s.owner;
        segmentA = s.a;
        segmentB = s.b;
        segmentPoint = candidateMid;
        segmentIndex = s.index;
        // Keeps the drawn edge that produced the match, so the caller can relate it to the found
        // segment.
        drawnA = a;
        drawnB = b;
        drawnMid = mid;
    }
    return improved;
}
