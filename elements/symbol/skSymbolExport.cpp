// The symbol's XML element and DXF entities.
#include "elements/symbol/skSymbol.h"

#include "core/util/ColorConvert.h"
#include "core/dxf/DxfEntities.h"
#include "core/geometry/Geometry2D.h"
#include "elements/polyline/skPolyline.h"
#include "platform/text/NumberFormat.h"

#include <cmath>

using platform::text::format;

namespace {

constexpr double kTwoPi = 6.283185307179586;

QString Pair(const skPoint& p)
{
    return format(u"%lf,%lf", p.x, p.y);
}

void SetStroke(IXmlWriter& writer, const XmlElementPtr& element, std::int32_t color, std::uint8_t width)
{
    writer.SetNodeAttribute(element, QStringLiteral("stroke"), FormatHtmlColor(std::uint32_t(color)));
    writer.SetNodeAttribute(element, QStringLiteral("stroke-width"), format(u"%d", int(width)));
}

// A temporary polyline through the points writes its entity; a closed one is the outline the plan
// draws through them, back to the first.
void ExportPoints(CDxfFile& file, const skMatrix2D& matrix, std::int32_t layer, std::vector<skPoint> points,
                  bool closed)
{
    skPolyline line(layer, 0, 0, 0, points);
    line.ExportDxf(file, matrix);
    // Relies on the export having just added its entity at the end of the list; the cast leaves an
    // entity of another kind as it is.
    if (auto* polyline = closed ? dynamic_cast<CDxfPolyline*>(file.GetEntities().back().get()) : nullptr)
        polyline->SetFlags(CDxfPolyline::FlagClosed);
}

} // namespace

XmlElementPtr skSymbol::WriteXml(const XmlElementPtr& parent, IXmlWriter& writer, const skRect& rect)
{
    const XmlElementPtr symbols = writer.AddChild(parent, GetXmlName());
    skSymbolPlacement place;
    place.size = rect.Width();
    const auto plan = [&](const skSymbolPoint& p) { return SymbolPointToPlan(0, place.size, 0, skPoint(), p); };

    for (const skSymbolRect& r : m_rects) {
        const XmlElementPtr polygon = writer.AddChild(symbols, QStringLiteral("polygon"));
        QStringList points;
        for (const skSymbolPoint& corner : r.corners)
            points << Pair(plan(corner));
        writer.SetNodeAttribute(polygon, QStringLiteral("points"), points.join(QLatin1Char(' ')));
        SetStroke(writer, polygon, r.penColor, r.penWidth);
    }
    for (const skSymbolLine& l : m_lines) {
        // An opening line marks a stretch of wall and is no visible stroke, so it is left out
        // here, while ExportDxf writes it.
        if (l.IsOpeningLine())
            continue;
        const XmlElementPtr polyline = writer.AddChild(symbols, QStringLiteral("polyline"));
        writer.SetNodeAttribute(polyline, QStringLiteral("points"),
                                Pair(plan(l.begin)) + QLatin1Char(' ') + Pair(plan(l.end)));
        SetStroke(writer, polyline, l.color, l.penWidth);
    }
    for (const skSymbolArc& a : m_arcs) {
        skRect box;
        skPoint start, end;
        ArcToPlan(a, place, box, start, end);
        const skPoint centre = plan(a.centre);
        const XmlElementPtr arc = writer.AddChild(symbols, QStringLiteral("arc"));
        writer.SetNodeAttribute(arc, QStringLiteral("rect"), format(u"%lf %lf %lf %lf", box.x1, box.y1, box.x2, box.y2));
        writer.SetNodeAttribute(arc, QStringLiteral("center"), Pair(centre));
        // The point with the larger y is written as the beginning. A start at y 0 and an end at y
        // 900 are therefore swapped, and with equal y the end point also comes first.
        const bool startFirst = end.y < start.y;
        writer.SetNodeAttribute(arc, QStringLiteral("begin"), Pair(startFirst ? start : end));
        writer.SetNodeAttribute(arc, QStringLiteral("end"), Pair(startFirst ? end : start));
        // Measured between the placed points, so it agrees with the coordinates written beside it.
        writer.SetNodeAttribute(arc, QStringLiteral("radius"), format(u"%lf", PointDistance(start, centre)));
        SetStroke(writer, arc, a.color, a.penWidth);
    }
    // The base point itself, which is zero because nothing above was shifted.
    const XmlElementPtr centre = writer.AddChild(symbols, QStringLiteral("center"));
    writer.SetNodeAttribute(centre, QStringLiteral("point"), Pair(skPoint()));
    return symbols;
}

// Points are first placed by size, mirror, angle and base point, and then go through the matrix.
// Rectangles and lines travel as temporary polylines, while arcs are built here as entities of
// their own. Lines are not stretched to the wall, since no thicknesses are passed in.
void skSymbol::ExportDxf(CDxfFile& file, const skMatrix2D& matrix, const skPoint& origin, double size, double angle,
                         int mirror, std::int32_t layer)
{
    skSymbolPlacement place;
    place.origin = origin;
    place.size = size;
    place.angle = angle;
    place.mirror = mirror;
    const auto plan = [&](const skSymbolPoint& p) { return SymbolPointToPlan(mirror, size, angle, origin, p); };
    for (const skSymbolRect& r : m_rects)
        ExportPoints(file, matrix, layer, {plan(r.corners[0]), plan(r.corners[1]), plan(r.corners[2]), plan(r.corners[3])},
                     true);
    // Opening lines too: the DXF shows every line.
    for (const skSymbolLine& l : m_lines)
        ExportPoints(file, matrix, layer, {plan(l.begin), plan(l.end)}, false);
    for (const skSymbolArc& a : m_arcs) {
        skRect box;
        skPoint start, end;
        ArcToPlan(a, place, box, start, end);
        skPoint centre = plan(a.centre);
        // All three points must be transformed before the radius and angles are taken from them; a
        // matrix that scales then scales the radius as well.
        matrix.TransformPointInPlace(centre);
        matrix.TransformPointInPlace(start);
        matrix.TransformPointInPlace(end);
        auto* arc = new CDxfArc;
        arc->SetLayer(MakeDxfLayerName(layer));
        arc->SetCenter({centre.x, centre.y, 0, 1});
        arc->SetRadius(PointDistance(start, centre));
        // The angles come from the placed points and not from the record, whose angles know
        // nothing of the turn, the mirroring or the matrix. The factor turns radians into degrees
        // between -180 and 180: a start straight above the centre gives 90, one straight below
        // gives -90.
        arc->SetStartAngle(std::atan2(start.y - centre.y, start.x - centre.x) * 360 / kTwoPi);
        arc->SetEndAngle(std::atan2(end.y - centre.y, end.x - centre.x) * 360 / kTwoPi);
        // The file takes over the new arc; nothing here deletes it.
        file.AddEntity(arc);
    }
}
