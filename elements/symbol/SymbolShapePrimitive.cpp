/*
 * Turns a decoded shape into a text, polygon or polyline, taking colours, widths and styles from
 * the pen stored with the shape. A kind that is neither text nor polygon becomes a polyline.
 */
#include "elements/symbol/SymbolShapePrimitive.h"

#include "elements/polygon/skPolygon.h"
#include "elements/string/skString.h"
#include "platform/text/CodePage.h"

skPrimitive* MakeSymbolPrimitive(const platform::m3d::SymbolShape& shape, const QString& defaultFace)
{
    using platform::m3d::SymbolShape;
    const platform::m3d::SymbolPen& pen = shape.pen;
    if (shape.kind == SymbolShape::Text) {
        const QString face = pen.font ? platform::text::fromAnsi(*pen.font) : defaultFace;
        // A text shape must have at least one point, since front() on an empty list is undefined.
        const QPointF at = shape.points.front();
        return new skString(0, 0, skPoint(at.x(), at.y()), 0, 0, pen.lineColor, platform::text::fromAnsi(shape.text),
                            face, pen.textHeight, 0);
    }
    const std::uint8_t width = skPolyline::LineWidthByte(pen.lineWidth);
    skPolyline* line = shape.kind == SymbolShape::Polygon
                           ? new skPolygon(0, pen.lineColor, width, pen.lineStyle, pen.hatchStyle, 0, pen.fillColor, 0)
                           : new skPolyline(0, pen.lineStyle, width, pen.lineColor);
    line->m_points.reserve(shape.points.size());
    for (const QPointF& p : shape.points)
        line->m_points.emplace_back(p.x(), p.y());
    // The points were put straight into the vector, so the bounds are computed only now that all
    // are in.
    skRect bounds;
    line->CalcBounds(bounds, nullptr);
    line->SetBounds(bounds);
    return line;
}
