/*
 * Builds the symbol of a light from polylines in plan coordinates and keeps symbol and light in
 * step. Build lays down the direction lines first and the sun sign after them, and that order
 * matters: handle picking looks at the first member of a spot light, and edge snapping leaves out
 * the last member. The symbol stores no position of its own but reads its pivot from the light, so
 * moves and turns write to the light as well as to the members. Each such change ends by
 * refreshing the members' bounds and then the symbol's, which picking tests first.
 */
#include "elements/viewpoint/sk2DLight.h"

#include "core/ModelKinds.h"
#include "core/geometry/Geometry2D.h"
#include "elements/polyline/skPolyline.h"
#include "elements/viewpoint/sk3DLight.h"

#include <cfloat>
#include <cmath>
#include <numbers>
#include <stdexcept>

TESSARO_IMPLEMENT_SERIAL(sk2DLight, skPrimitive, VERSIONABLE_SCHEMA | 25)

namespace {

constexpr double kSpotReach = 2000.0;
constexpr double kRingStep = 50.0;
constexpr int kRings = 5;
// The point count times kRingAngle must stay 360 degrees, or the rings would not close.
constexpr int kRingPoints = 16;
constexpr double kRingAngle = 22.5;


skPoint along(const skPoint& from, double length, double degrees)
{
    return {from.x + length * std::cos(Radians(degrees)), from.y + length * std::sin(Radians(degrees))};
}

void refreshBounds(skPolyline& member)
{
    skRect bounds;
    member.CalcBounds(bounds, nullptr);
    member.SetBounds(bounds);
}

// Asks the first `count` members in order: 2 (the snap list is full) at once, else 1 when some
// member found something.
template <class Ask>
int AskMembers(const std::vector<std::unique_ptr<skPolyline>>& members, std::size_t count, Ask ask)
{
    bool found = false;
    for (std::size_t i = 0; i < count; ++i) {
        const int answer = ask(*members[i]);
        if (answer == 2)
            return 2;
        found = found || answer == 1;
    }
    return found ? 1 : 0;
}


} // namespace

sk2DLight::sk2DLight() = default;

sk2DLight::sk2DLight(sk3DLight* light, std::int32_t layer, const ParallelPlace& parallel)
    : skMappedPrimitive(layer, 0), Light(light)
{
    Build(parallel);
    RecomputeBounds();
}

// The polylines are cloned but the light is shared, so moving or turning the copy changes the same
// light.
sk2DLight::sk2DLight(const sk2DLight& other)
    : skMappedPrimitive(other), LineStyle(other.LineStyle), LineWidth(other.LineWidth), LineColor(other.LineColor),
      Light(other.Light)
{
    for (const auto& member : other.Members)
        Members.push_back(std::unique_ptr<skPolyline>(static_cast<skPolyline*>(member->Clone())));
}

sk2DLight::~sk2DLight() = default;

void sk2DLight::Serialize(CArchive& ar) { skPrimitive::Serialize(ar); }

skPrimitive* sk2DLight::Clone() const { return new sk2DLight(*this); }

// The oldest format has no place for a symbol: nothing stands for it.
std::vector<skPrimitive*> sk2DLight::ConvertForOldFormat(int) { return {}; }

std::uint32_t sk2DLight::GetKindId() const { return ModelKind::Id2DLight; }

const skPolyline& sk2DLight::MemberAt(int index) const
{
    if (index < 0 || index >= MemberCount())
        throw std::invalid_argument("sk2DLight member index out of range");
    return *Members[std::size_t(index)];
}

bool sk2DLight::IsParallelLight() const { return Light && Light->Kind == sk3DLight::Parallel; }

skPoint sk2DLight::Pivot() const { return Light ? skPoint(Light->Position[0], Light->Position[1]) : skPoint(); }

void sk2DLight::AddMember(std::vector<skPoint> points)
{
    auto member = std::make_unique<skPolyline>(m_layer, LineStyle, LineWidth, platform::gdi::COLORREF(LineColor), std::move(points),
                                               m_group);
    refreshBounds(*member);
    Members.push_back(std::move(member));
}

// Adds 14 members: nine spokes, the outer ring, then the smaller rings, with radii 250, 200, 150,
// 100 and 50. The ring loop runs to 16 inclusive to repeat the first point and close the ring, so
// the spoke at 360 degrees lies on the one at 0.
void sk2DLight::AddSunSign(const skPoint& centre)
{
    for (int t = 0; t < kRings; ++t) {
        const double radius = (kRings - t) * kRingStep;
        std::vector<skPoint> ring;
        for (int w = 0; w <= kRingPoints; ++w) {
            ring.push_back(along(centre, radius, w * kRingAngle));
            // The spokes come with the outer ring, each as soon as its point is made.
            if (t == 0 && w % 2 == 0)
                AddMember({ring.back(), centre});
        }
        AddMember(std::move(ring));
    }
}

void sk2DLight::Build(const ParallelPlace& parallel)
{
    if (!Light)
        return;
    const skPoint p = Pivot();
    if (Light->Kind == sk3DLight::Spot) {
        const double h = Light->SpotAngle / 2.0;
        // The minus sign opens the cone on the side opposite the azimuth, and the cosine shortens
        // it to its plan projection: at elevation 60 the reach is -1000.
        const double reach = -kSpotReach * std::cos(Radians(Light->Elevation));
        const skPoint e1 = along(p, reach, Light->Azimuth + h);
        const skPoint e2 = along(p, reach, Light->Azimuth - h);
        skPoint axis = along(p, reach, Light->Azimuth);
        skPoint onChord;
        // Pulls the end of the axis back from the arc to the chord. With azimuth 0, elevation 0
        // and a spot angle of 40, the axis ends about 1879 from the pivot instead of 2000. If the
        // lines count as parallel, it keeps its full reach.
        if (!(IntersectLines(p, axis, e2, e1, onChord) & kLinesParallel))
            axis = onChord;
        // The chord has to be the first member, because HitTestHandle takes Members.front() as the
        // handle of a spot light.
        AddMember({e1, e2});
        AddMember({e1, p});
        AddMember({axis, p});
        AddMember({e2, p});
    }
    if (Light->Kind == sk3DLight::Point || Light->Kind == sk3DLight::Spot) {
        AddSunSign(p);
        return;
    }
    // Every kind other than Point and Spot ends up here. With radius 10000, elevation 60 and
    // azimuth 90, r is 5000: the line runs from 5000 below the centre to 5000 above it, and the
    // sun sign sits at the upper end.
    const double r = parallel.radius * std::cos(Radians(Light->Elevation));
    const skPoint c = parallel.centre;
    const skPoint v(r * std::cos(Radians(Light->Azimuth)), r * std::sin(Radians(Light->Azimuth)));
    // Writing the centre into the light makes it the pivot, so later turns swing the line about
    // its middle. The light's height is left as it is.
    Light->Position[0] = c.x;
    Light->Position[1] = c.y;
    AddMember({{c.x - v.x, c.y - v.y}, c, {c.x + v.x, c.y + v.y}});
    AddSunSign({c.x + v.x, c.y + v.y});
}

void sk2DLight::CalcBounds(skRect& out, const skMatrix2D* matrix)
{
    // The inverted start lets the first member set all four sides; without members the result
    // stays inverted.
    out = skRect(DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX);
    for (const auto& member : Members) {
        skRect r;
        member->CalcBounds(r, matrix);
        r.Normalize();
        out = skRect(std::min(out.x1, r.x1), std::min(out.y1, r.y1), std::max(out.x2, r.x2), std::max(out.y2, r.y2));
    }
}

// Tests the drawn segments, not the areas they enclose. The early exit relies on m_bounds being
// current, hence the RecomputeBounds after every change.
bool sk2DLight::CrossesRect(const skRect& rect) const
{
    if (!m_bounds.Intersects(rect))
        return false;
    for (const auto& member : Members) {
        const std::vector<skPoint>& p = member->m_points;
        for (std::size_t i = 1; i < p.size(); ++i)
            if (SegmentIntersectsRect(p[i - 1], rect, p[i]))
                return true;
    }
    return false;
}

bool sk2DLight::ContainsPoint(const skPoint& point, double tolerance) const
{
    skRect grown = m_bounds;
    grown.Normalize();
    grown = skRect(grown.x1 - tolerance, grown.y1 - tolerance, grown.x2 + tolerance, grown.y2 + tolerance);
    if (!grown.Contains(point))
        return false;
    return CrossesRect(skRect(point.x - tolerance, point.y - tolerance, point.x + tolerance, point.y + tolerance));
}

// The cross and dot products give the signed angle: from pivot (0,0), a grab at (1,0) and a point
// at (0,1) make 90 degrees. If either lies within 1e-6 of the pivot there is no direction, and the
// turn is 0.
double sk2DLight::TurnTo(const skPoint& point) const
{
    const skPoint p = Pivot();
    const double ux = GrabPoint.x - p.x, uy = GrabPoint.y - p.y, vx = point.x - p.x, vy = point.y - p.y;
    if (std::hypot(ux, uy) < 1e-6 || std::hypot(vx, vy) < 1e-6)
        return 0.0;
    return NormalizedDegrees(std::atan2(ux * vy - uy * vx, ux * vx + uy * vy) * 180.0 / std::numbers::pi);
}

void sk2DLight::RotateDirectionTo(const skPoint& point)
{
    if (!Light)
        return;
    // Measured from GrabPoint, which HitTestHandle must have set before. A turn leaves the light's
    // position alone, so the pivot holds still through the loop.
    const double a = TurnTo(point);
    Light->Azimuth = NormalizedDegrees(Light->Azimuth + a);
    for (const auto& member : Members) {
        member->RotateAt(Radians(a), Pivot());
        refreshBounds(*member);
    }
    RecomputeBounds();
}

void sk2DLight::ApplyMap(const PlanMap& map)
{
    // Moves take the light along; every other mapping changes the drawing only.
    constexpr int kFirstMove = 75, kLastMove = 79;
    if (Light && map.kind == PlanMap::Offset && map.slot >= kFirstMove && map.slot <= kLastMove) {
        // The light's position goes through the same map as the member points, so the pivot stays
        // at the same place in the symbol.
        const skPoint moved = map.Apply(Pivot());
        Light->Position[0] = moved.x;
        Light->Position[1] = moved.y;
    }
    for (const auto& member : Members) {
        for (skPoint& point : member->m_points)
            point = map.Apply(point);
        refreshBounds(*member);
    }
    RecomputeBounds();
}

// --- snapping: the innermost ring offers its points, never its edges ---

int sk2DLight::CollectSnapSegments(SnapList& snap, const skRect& rect, const skMatrix2D* matrix, int kind, int flag)
{
    return AskMembers(Members, Members.size(),
                      [&](skPolyline& m) { return m.CollectSnapSegments(snap, rect, matrix, kind, flag); });
}

int sk2DLight::CollectSnapEdges(SnapList& snap, const skRect& rect)
{
    // Members.back() is the ring of radius 50, the one left out here. The empty test keeps 0 - 1
    // from wrapping to a huge unsigned count.
    return AskMembers(Members, Members.empty() ? 0 : Members.size() - 1,
                      [&](skPolyline& m) { return m.CollectSnapEdges(snap, rect); });
}

int sk2DLight::CollectSnapVertices(SnapList& snap, const skRect& rect, const skMatrix2D* matrix, int kind, int flag)
{
    return AskMembers(Members, Members.size(),
                      [&](skPolyline& m) { return m.CollectSnapVertices(snap, rect, matrix, kind, flag); });
}

int sk2DLight::CollectSnapPoints(SnapList& snap, const skRect& rect)
{
    return AskMembers(Members, Members.size(), [&](skPolyline& m) { return m.CollectSnapPoints(snap, rect); });
}
