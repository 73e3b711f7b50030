// The symbol's state and its placement on the plan: points, lines stretched to the wall, arcs,
// opening bands and reference points.
#include "elements/symbol/skSymbol.h"

#include "core/geometry/Geometry2D.h"
#include "elements/polygon/skPolygon.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <numbers>

TESSARO_IMPLEMENT_SERIAL(skSymbol, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// Symbols are laid out for a wall 100 thick, half on each side of the origin; the stretch factor
// below divides by the same 100.
constexpr double kSymbolHalfWall = 50.0;
// Lines whose ends differ by at most this on an axis run across or along the wall.
constexpr double kAxisTolerance = 0.2;

// A point's position before the rotation about P.
skPoint Unrotated(int mirror, double size, const skPoint& origin, const skSymbolPoint& point)
{
    // A ratio grows with the symbol and an offset stays fixed: ratio 0.5 and offset 20 at size 800
    // give 420. Mirroring flips x only and comes before the rotation, so it acts along the
    // symbol's own axis.
    const double lx = point.xRatio * size + point.xOffset;
    return skPoint(mirror == 1 ? origin.x - lx : origin.x + lx, origin.y + point.yRatio * size + point.yOffset);
}

skPoint Rotated(double angle, const skPoint& origin, skPoint point)
{
    RotatePointAbout(angle, origin.x, origin.y, point);
    return point;
}

// The stretch of a y on the positive side: inside the band it scales, beyond the face it keeps
// its distance from the face.
double StretchUp(double y, double py, double k)
{
    // With k = 2 a point 30 from the origin moves to 60, and one 70 away to 100 + 20 = 120. Both
    // rules give 50 * k at the face itself, so there is no jump.
    const double d = y - py;
    return d > kSymbolHalfWall ? py + kSymbolHalfWall * k + (d - kSymbolHalfWall) : py + k * d;
}

} // namespace

skPoint SymbolPointToPlan(int mirror, double size, double angle, const skPoint& origin, const skSymbolPoint& point)
{
    return Rotated(angle, origin, Unrotated(mirror, size, origin, point));
}

void skSymbol::AssertValid() const {}

void skSymbol::Dump(QDebug& dc) const
{
    dc << "skSymbol" << m_name << m_type << m_rects.size() << m_lines.size() << m_arcs.size();
}

skSymbol* skSymbol::Clone() const
{
    return new skSymbol(*this);
}

void skSymbol::XmlHook(int, XmlElementPtr node)
{
    node.reset();
}

QString skSymbol::GetXmlName() const
{
    return QStringLiteral("Symbols");
}

int skSymbol::AddArc(std::uint8_t penStyle, std::uint8_t penWidth, std::int32_t color, const skSymbolPoint& centre,
                     double radiusRatio, double startAngle, double endAngle)
{
    skSymbolArc arc;
    arc.penStyle = penStyle;
    arc.penWidth = penWidth;
    arc.color = color;
    arc.centre = centre;
    arc.radiusRatio = radiusRatio;
    arc.startAngle = startAngle;
    arc.endAngle = endAngle;
    m_arcs.push_back(arc);
    // The new arc's index in m_arcs.
    return int(m_arcs.size()) - 1;
}

void skSymbol::GetBoundPoints(double out[16]) const
{
    // Four numbers for each bound point, so the yRatio of point 2 is out[10].
    for (int i = 0; i < 4; ++i) {
        out[4 * i] = m_bound[i].xRatio;
        out[4 * i + 1] = m_bound[i].xOffset;
        out[4 * i + 2] = m_bound[i].yRatio;
        out[4 * i + 3] = m_bound[i].yOffset;
    }
}

void skSymbol::GetReferencePoints(double size, double angle, skPoint out[3], int mirror, const skPoint& origin) const
{
    // Only the x parts are taken from bound points 1 and 2; their y parts keep the defaults of a
    // new point. The third result is a wholly default point.
    skSymbolPoint second, third;
    second.xRatio = m_bound[1].xRatio;
    second.xOffset = m_bound[1].xOffset;
    third.xRatio = m_bound[2].xRatio;
    third.xOffset = m_bound[2].xOffset;
    out[0] = SymbolPointToPlan(mirror, size, angle, origin, second);
    out[1] = SymbolPointToPlan(mirror, size, angle, origin, third);
    out[2] = SymbolPointToPlan(mirror, size, angle, origin, skSymbolPoint());
}

void skSymbol::LineToPlanStretched(const skSymbolLine& line, const skSymbolPlacement& place, skPoint& begin,
                                   skPoint& end) const
{
    const skPoint& p = place.origin;
    skPoint b = Unrotated(place.mirror, place.size, p, line.begin);
    skPoint e = Unrotated(place.mirror, place.size, p, line.end);
    // The wall's thickness against the 100 the symbol was laid out for: left 120 and right 80 give
    // k = 2. At exactly 1 the line is left untouched.
    const double k = (place.left + place.right) / 100.0;
    if (k != 1.0) {
        // The axis tests hold only in the symbol's own frame, which is why the rotation waits
        // until the end. A slanted line matches neither test and is placed without stretching.
        if (std::fabs(b.x - e.x) <= kAxisTolerance) {
            // Across the wall: the begin point on the positive side, the end on the negative.
            b.y = StretchUp(b.y, p.y, k);
            // The mirror image of StretchUp for the negative side: with k = 2 an end 70 below the
            // origin is 20 beyond the face and lands at 100 + 20 = 120 below.
            const double beyond = p.y - e.y - kSymbolHalfWall;
            e.y = beyond > 0 ? p.y - kSymbolHalfWall * k - beyond : p.y + k * (e.y - p.y);
        } else if (std::fabs(b.y - e.y) <= kAxisTolerance) {
            b.y = StretchUp(b.y, p.y, k);
            // Both ends take the begin point's y, which also removes a tilt within the tolerance.
            e.y = b.y;
        }
    }
    begin = Rotated(place.angle, p, b);
    end = Rotated(place.angle, p, e);
}

void skSymbol::ArcToPlan(const skSymbolArc& arc, const skSymbolPlacement& place, skRect& box, skPoint& start,
                         skPoint& end) const
{
    const skPoint c = SymbolPointToPlan(place.mirror, place.size, place.angle, place.origin, arc.centre);
    const double r = place.size * arc.radiusRatio;
    // The box encloses the full circle; the start and end points pick out the part of it that is
    // the arc.
    box = skRect(c.x - r, c.y - r, c.x + r, c.y + r);
    // The placement angle is in radians, the arc's own angles in degrees.
    double from = place.angle + Radians(arc.startAngle);
    double to = place.angle + Radians(arc.endAngle);
    // Mirroring turns an angle a into 180 - a and reverses the sweep, so the ends change places to
    // keep the direction: an arc from 0 to 90 becomes one from 90 to 180.
    if (place.mirror == 1) {
        from = place.angle + Radians(180.0 - arc.endAngle);
        to = place.angle + Radians(180.0 - arc.startAngle);
    }
    start = skPoint(c.x + r * std::cos(from), c.y + r * std::sin(from));
    end = skPoint(c.x + r * std::cos(to), c.y + r * std::sin(to));
}

std::array<skPoint, 4> skSymbol::OpeningBand(const skSymbolLine& line, double size,
                                             const skSymbolPlacement& place) const
{
    const skPoint b = SymbolPointToPlan(place.mirror, size, place.angle, place.origin, line.begin);
    const skPoint e = SymbolPointToPlan(place.mirror, size, place.angle, place.origin, line.end);
    const double length = std::hypot(e.x - b.x, e.y - b.y);
    // A line without length has no normal, and the division below would be by zero.
    if (length == 0.0)
        return {b, b, b, b};
    // Half the wall's thickness goes to each side of the line. For a line from (0,0) to (800,0)
    // with left and right adding up to 200, the corners are (0,100), (0,-100), (800,-100) and
    // (800,100), in order round the band.
    const double h = (place.left + place.right) / 2.0;
    const skPoint n(-(e.y - b.y) / length * h, (e.x - b.x) / length * h);
    return {skPoint(b.x + n.x, b.y + n.y), skPoint(b.x - n.x, b.y - n.y), skPoint(e.x - n.x, e.y - n.y),
            skPoint(e.x + n.x, e.y + n.y)};
}

bool skSymbol::GetOpeningBounds(skRect& rect, int openings, const skSymbolPlacement& place) const
{
    if (!openings)
        return false;
    bool found = false;
    for (const skSymbolLine& line : m_lines) {
        if (!line.IsOpeningLine())
            continue;
        const auto band = OpeningBand(line, place.size, place);
        // Starts from a corner rather than from zero, so the origin is not drawn into the box.
        skRect box(band[0].x, band[0].y, band[0].x, band[0].y);
        for (const skPoint& p : band)
            box = skRect(std::min(box.x1, p.x), std::min(box.y1, p.y), std::max(box.x2, p.x), std::max(box.y2, p.y));
        // The caller's rect takes part in the union, so it must hold a meaningful value on entry.
        // When false is returned it is unchanged.
        skRect::Union(rect, box, rect);
        found = true;
    }
    return found;
}

bool skSymbol::GetOpeningPolygonPoints(const skSymbolPlacement& place, std::array<skPoint, 4>& corners) const
{
    bool found = false;
    for (const skSymbolLine& line : m_lines)
        if (line.IsOpeningLine()) {
            // The loop runs on, so with several opening lines the corners of the last one remain.
            corners = OpeningBand(line, place.size, place);
            found = true;
        }
    return found;
}

// Null when the symbol has no opening line; otherwise the caller receives a newly allocated
// polygon.
skPolygon* skSymbol::MakeOpeningPolygon(const skSymbolPlacement& place) const
{
    std::array<skPoint, 4> corners;
    if (!GetOpeningPolygonPoints(place, corners))
        return nullptr;
    auto* polygon = new skPolygon(std::vector<skPoint>(corners.begin(), corners.end()), 0, 0, 1, 0);
    skRect bounds;
    polygon->CalcBounds(bounds, nullptr);
    polygon->SetBounds(bounds);
    return polygon;
}

skPoint skSymbol::LabelPoint(int mirror, double size, const skPoint& origin, bool forRect) const
{
    // Only the ratios of the bound points count here; their offsets are left out.
    double xMax = m_bound[0].xRatio, yMin = m_bound[0].yRatio;
    for (const skSymbolPoint& p : m_bound) {
        xMax = std::max(xMax, p.xRatio);
        yMin = std::min(yMin, p.yRatio);
    }
    // For a yMin of 0.5, size 1000 gives 650, which is under 1250, so the label lies 750 below the
    // origin in y; size 2000 gives 1300 and the label lies 1300 below.
    const double v = 1.3 * size * yMin;
    double x = origin.x;
    // A numbered symbol's label also moves sideways: size 1000 and xMax 0.5 shift it by 650, to
    // the other side when mirrored. No rotation is applied to the result.
    if (m_type == TypeNumbered)
        x = mirror == 1 ? origin.x - 1.3 * size * xMax : origin.x + 1.3 * size * xMax;
    // The rectangle of the type-2 label reaches further than the text; a type-4 label's
    // rectangle lies where the label is drawn.
    if (forRect && m_type == TypeInsideOutside)
        return skPoint(x, origin.y - std::max(v, 1500.0));
    return skPoint(x, v < 1250 ? origin.y - 750 : origin.y - v);
}
