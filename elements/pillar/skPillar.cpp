// The pillar's state: construction, attribute records, the lock switch, the
// point-in-outline tests and face colours picked in 3D.
#include "elements/pillar/skPillar.h"

#include "core/persist/ClassWords.h"
#include "core/skPrimitiveList.h"
#include "elements/shell/IShellDocument.h"

#include <algorithm>
#include <cmath>

TESSARO_IMPLEMENT_SERIAL(skPillar, skPolygon, VERSIONABLE_SCHEMA | 25)
TESSARO_REGISTER_CLASS_WORD("Pillar", skPillar)

namespace {


// Whether p lies on segment a-b, coordinates equal within eps.
bool onSegment(const skPoint& a, const skPoint& b, const skPoint& p, double eps)
{
    // The box test limits the line to the segment; the cross product below measures only against
    // the endless line through a and b.
    if (p.x < std::min(a.x, b.x) - eps || p.x > std::max(a.x, b.x) + eps || p.y < std::min(a.y, b.y) - eps ||
        p.y > std::max(a.y, b.y) + eps)
        return false;
    const double dx = b.x - a.x, dy = b.y - a.y;
    // Divided by the segment's length, this is the distance of p from the line. For a (0,0), b
    // (10,0) and p (4,0.5) it is 10 * 0.5 - 0 * 4 = 5, and 5 / 10 gives 0.5, which counts as on
    // the segment for an eps of 1.
    const double cross = dx * (p.y - a.y) - dy * (p.x - a.x);
    // With an eps of 0 the strict comparisons below could never hold, so exact equality is tested
    // instead.
    if (eps == 0.0)
        return cross == 0.0;
    const double length = std::hypot(dx, dy);
    // Two equal neighbouring points make an edge without length; the distance to the point avoids
    // dividing by zero.
    return length == 0.0 ? std::hypot(p.x - a.x, p.y - a.y) < eps : std::fabs(cross) / length < eps;
}

// The crossing count over the closed outline; points on it count as inside.
bool crossingContains(const std::vector<skPoint>& points, const skPoint& p, double eps)
{
    const std::size_t n = points.size();
    // Fewer than three points enclose nothing, and for an empty outline n - 1 would wrap round.
    if (n < 3)
        return false;
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const skPoint& a = points[j];
        const skPoint& b = points[i];
        if (onSegment(a, b, p, eps))
            return true;
        // Counts edges crossed by a ray from p to the right. The one-sided comparison gives a
        // corner at p's height to just one of two edges passing through it, and skips level edges,
        // so the divisor is never zero. In a square from 0 to 10, the point (5,5) crosses only the
        // edge at x = 10: one toggle, inside.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
            inside = !inside;
    }
    return inside;
}

} // namespace

skPillar::skPillar() = default;

skPillar::skPillar(const skPolygon& outline, const Values& values) : skShellPolygon(outline)
{
    SetValues(values);
}

skPillar::skPillar(std::int32_t layer, std::int32_t group, COLORREF lineColor, std::uint8_t hatchStyle,
                   COLORREF hatchColor, std::int32_t heightMethod, double bottom, double top)
    : skShellPolygon(layer, group, lineColor, hatchStyle, hatchColor)
{
    SetValues({heightMethod, bottom, top, 0});
}

// The engine shape numbers are copied too, so a clone answers for the same 3D shapes until
// Set3DData refills them.
skPillar::skPillar(const skPillar& other)
    : skShellPolygon(other), m_heightMethod(other.m_heightMethod), m_bottom(other.m_bottom), m_top(other.m_top),
      m_color(other.m_color), m_bands(other.m_bands), m_shapes(other.m_shapes)
{
}

void skPillar::SetValues(const Values& values)
{
    m_heightMethod = values.heightMethod;
    m_bottom = values.bottom;
    m_top = values.top;
    m_color = values.color;
}

skPrimitive* skPillar::Clone() const { return new skPillar(*this); }

// Goes straight to skPrimitive's distance, past any version in the polygon classes.
double skPillar::DistanceTo(const skPoint& point) const { return skPrimitive::DistanceTo(point); }

std::uint32_t skPillar::GetKindMask() const { return ModelKind::MaskPillar; }

std::uint32_t skPillar::GetKindId() const { return ModelKind::IdPillar; }

bool skPillar::IsPlainPolyline() const { return false; }

QString skPillar::GetTypeName() const { return QStringLiteral("pillar"); }

bool skPillar::IsEditable() const { return skPrimitive::IsEditable() && !IsShellLocked(IShellDocument::LockPillars); }

// The tolerance widens only this quick rejection. For a square from 0 to 100 and a tolerance of 1,
// the point (100.5,50) passes the box but fails the exact outline test. ContainsPointEps applies
// its tolerance to the outline itself.
bool skPillar::ContainsPoint(const skPoint& point, double tolerance) const
{
    const double left = std::min(m_bounds.x1, m_bounds.x2) - tolerance;
    const double right = std::max(m_bounds.x1, m_bounds.x2) + tolerance;
    const double bottom = std::min(m_bounds.y1, m_bounds.y2) - tolerance;
    const double top = std::max(m_bounds.y1, m_bounds.y2) + tolerance;
    if (point.x < left || point.x > right || point.y < bottom || point.y > top)
        return false;
    return crossingContains(m_points, point, 0.0);
}

bool skPillar::ContainsPointEps(const skPoint& point, double tolerance) const
{
    return crossingContains(m_points, point, tolerance);
}

skPillar::Attr skPillar::GetAttr() const
{
    return Attr::Of(*this, {m_heightMethod, m_bottom, m_top, m_color});
}

void skPillar::ApplyAttrChange(const AttrChange& change)
{
    const Attr& a = change.attr;
    change.ApplyTo(*this, a);
    // Made manual, an automatic pillar keeps the heights it stood at unless it is given new ones.
    if (change.setHeightMethod && m_heightMethod == HeightAuto && a.values.heightMethod != HeightAuto) {
        // This has to come before m_heightMethod is replaced, because GetVerticalRange goes by the
        // old method. With a ceiling of 2500 and only a top of 2000 given, the pillar first gets 0
        // and 2500, then the top becomes 2000 and the bottom stays 0.
        double height = 0.0;
        GetVerticalRange(m_bottom, height);
        m_top = m_bottom + height;
    }
    TakeIf(change.setHeightMethod, m_heightMethod, a.values.heightMethod);
    TakeIf(change.setBottom, m_bottom, a.values.bottom);
    TakeIf(change.setTop, m_top, a.values.top);
    TakeIf(change.setColor, m_color, a.values.color);
    TakeIf(change.setBands, m_bands, change.bands);
}

void skPillar::GetVerticalRange(double& bottom, double& height) const
{
    // Every method value other than HeightManual is treated as automatic, and the stored bottom
    // and top are then ignored. Without a document that offers the ceiling height, the height is
    // 0.
    if (m_heightMethod == HeightManual) {
        bottom = m_bottom;
        height = m_top - m_bottom;
        return;
    }
    auto* settings = dynamic_cast<const IPrimitiveListDocument*>(ModelServices::Document());
    bottom = 0.0;
    height = settings ? settings->GetDefaultCeilingHeight() : 0.0;
}

void skPillar::SetFaceColor(const skFacePick& pick)
{
    // Absent bands hold a negative number in m_shapes; without this guard a pick of that number
    // would recolour them.
    if (pick.engineObject < 0)
        return;
    if (pick.engineObject == m_shapes[0]) {
        m_color = pick.colorIndex;
        return;
    }
    // Slot 0 is the body, so band b sits in slot b + 1: the wainscot, band 2, in slot 3.
    for (int b = 0; b < BandCount; ++b)
        if (pick.engineObject == m_shapes[std::size_t(b) + 1])
            m_bands[std::size_t(b)].color = pick.colorIndex;
}

std::int32_t skPillar::GetFaceColor(std::int32_t engineObject) const
{
    // The same guard as in SetFaceColor: a negative number must not match the slot of an absent
    // band.
    if (engineObject < 0)
        return kNoColor;
    if (engineObject == m_shapes[0])
        return m_color;
    for (int b = 0; b < BandCount; ++b)
        if (engineObject == m_shapes[std::size_t(b) + 1])
            return m_bands[std::size_t(b)].color;
    return kNoColor;
}
