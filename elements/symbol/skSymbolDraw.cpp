// The symbol on the plan and in print: opening bands, rectangles, lines, arcs and the label.
#include "elements/symbol/skSymbol.h"

#include "core/util/ColorConvert.h"
#include "core/geometry/Geometry2D.h"
#include "core/skMappedPrimitive.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/resource/ResourceLibrary.h"

#include <cmath>

using namespace platform::gdi;

namespace {

using platform::gdi::kWhite;
constexpr int kArcLineWiden = 2;

// A plan point through the optional matrix, then to the device.
Point Device(const ViewTransform& view, const skMatrix2D* matrix, skPoint p)
{
    if (matrix)
        matrix->TransformPointInPlace(p);
    return skMappedPrimitive::ToDevice(view, p);
}

// The device width of a line-width code (as polylines have it).
int PenWidth(const ViewTransform& view, int code)
{
    // Mode 3 divides the code itself by the scale, the other modes five times the code, and the
    // cast drops the fraction. Code 3 at scale 10 gives 15 / 10 = 1, which becomes 3 in mode 1 and
    // 5 in mode 2.
    const double w = view.outputMode == 3 ? code : 5.0 * code;
    int width = int(w / view.scale);
    if (view.outputMode == 1)
        width += 2;
    else if (view.outputMode == 2)
        width += 4;
    return width;
}

COLORREF Shown(std::int32_t color, int dimmed)
{
    return dimmed ? MapDisplayColor(COLORREF(color)) : COLORREF(color);
}

Brush FillBrush(const skSymbolRect& rect, int dimmed)
{
    const COLORREF fill = Shown(rect.fillColor, dimmed);
    if (rect.fillKind == 1)
        return Brush::Solid(fill);
    if (rect.fillKind >= 2 && rect.fillKind <= 7)
        return Brush::Hatched(rect.fillKind - 2, fill);
    // With the null brush the polygon's inside stays unpainted, so whatever was drawn before shows
    // through.
    return Brush::Null();
}

// Selects a pen and a brush for one element and puts the old ones back afterwards.
class Selection
{
public:
    // Selecting returns the object that was in use, so the old pen and brush are caught in the
    // same step that replaces them.
    Selection(DeviceContext& dc, const Pen& pen, const Brush& brush)
        : m_dc(dc), m_pen(dc.SelectPen(pen)), m_brush(dc.SelectBrush(brush))
    {
    }
    ~Selection()
    {
        m_dc.SelectPen(m_pen);
        m_dc.SelectBrush(m_brush);
    }
    // A copy would put the old pen and brush back a second time, in the middle of someone else's
    // drawing.
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

private:
    DeviceContext& m_dc;
    Pen m_pen;
    Brush m_brush;
};

QString LabelText(std::int32_t type, int value1, int value2)
{
    if (type == skSymbol::TypeNumbered)
        return QString::number(value1);
    // Both callers return early for other types, so this line serves the inside/outside label:
    // values 1 and 1 take string 38004, values 1 and 2 take 38005.
    return platform::resource::loadString(value1 == value2 ? 38004 : 38005);
}

} // namespace

// The order is the stacking order: the white bands come first to blank out the wall, then
// rectangles, lines and arcs are painted over them. Drawing the bands later would wipe out parts
// of the symbol.
void skSymbol::Draw(const ViewTransform& view, int dimmed, const skMatrix2D* matrix, const skSymbolPlacement& place,
                    int openings, std::int32_t color, DC& dc) const
{
    // The override is chosen before dimming, so a given colour is dimmed too. Rectangle fills do
    // not pass through here and keep their own colour even when an override is given.
    const auto own = [&](std::int32_t elementColor) { return Shown(color == -1 ? elementColor : color, dimmed); };

    if (openings) {
        // The bands are a little shorter than the opening (20 less of the size).
        const COLORREF white = dimmed ? MapDisplayColor(kWhite) : kWhite;
        Selection s(dc, Pen::Create(PS_SOLID, 0, white), Brush::Solid(kWhite));
        for (const skSymbolLine& line : m_lines) {
            if (!line.IsOpeningLine())
                continue;
            Point points[4];
            const auto band = OpeningBand(line, place.size - 20, place);
            for (int i = 0; i < 4; ++i)
                points[i] = Device(view, matrix, band[i]);
            dc.Polygon(points, 4);
        }
    }

    for (const skSymbolRect& rect : m_rects) {
        Point points[4];
        for (int i = 0; i < 4; ++i)
            points[i] = Device(view, matrix,
                               SymbolPointToPlan(place.mirror, place.size, place.angle, place.origin, rect.corners[i]));
        Selection s(dc, Pen::Create(rect.penStyle, PenWidth(view, rect.penWidth), own(rect.penColor)),
                    FillBrush(rect, dimmed));
        dc.Polygon(points, 4);
    }

    // Symbols with arcs are drawn as they stand, with their lines a little wider.
    const bool stretched = m_arcs.empty();
    for (const skSymbolLine& line : m_lines) {
        // Opening lines have had their turn as bands above; without the openings flag they leave
        // no mark at all.
        if (line.IsOpeningLine())
            continue;
        skPoint b, e;
        int width = PenWidth(view, line.penWidth);
        if (stretched) {
            LineToPlanStretched(line, place, b, e);
        } else {
            b = SymbolPointToPlan(place.mirror, place.size, place.angle, place.origin, line.begin);
            e = SymbolPointToPlan(place.mirror, place.size, place.angle, place.origin, line.end);
            width += kArcLineWiden;
        }
        // Handing back the brush already in use means that this selection changes nothing but the
        // pen.
        Selection s(dc, Pen::CreateExt(PS_GEOMETRIC | line.penStyle, width, own(line.color)), dc.State().brush);
        const Point from = Device(view, matrix, b), to = Device(view, matrix, e);
        dc.MoveTo(from.x, from.y);
        dc.LineTo(to.x, to.y);
    }

    for (const skSymbolArc& arc : m_arcs) {
        skRect box;
        skPoint start, end;
        ArcToPlan(arc, place, box, start, end);
        // Arc takes two opposite corners of the circle's box and two points that fix where the
        // curve begins and ends, so all four go through the same matrix and view.
        const Point p1 = Device(view, matrix, skPoint(box.x1, box.y1));
        const Point p2 = Device(view, matrix, skPoint(box.x2, box.y2));
        const Point s1 = Device(view, matrix, start), s2 = Device(view, matrix, end);
        Selection s(dc, Pen::Create(arc.penStyle, PenWidth(view, arc.penWidth), own(arc.color)), dc.State().brush);
        dc.Arc(p1.x, p1.y, p2.x, p2.y, s1.x, s1.y, s2.x, s2.y);
    }
}

void skSymbol::DrawLabel(int mirror, std::int32_t color, int value1, int value2, double size, double angle,
                         const skPoint& origin, const ViewTransform& view, DC& dc) const
{
    if (m_type != TypeInsideOutside && m_type != TypeNumbered)
        return;
    // LabelPoint is not given the angle, so its result is still unturned and has to be rotated
    // about the base point before it goes to the device.
    skPoint p = LabelPoint(mirror, size, origin, false);
    RotatePointAbout(angle, origin.x, origin.y, p);
    const Point at = skMappedPrimitive::ToDevice(view, p);
    const QString text = LabelText(m_type, value1, value2);
    // The old colour, background mode and alignment are kept and put back at the end, because the
    // caller goes on using the same device context.
    const COLORREF oldColor = dc.SetTextColor(COLORREF(color));
    const int oldMode = dc.SetBkMode(OPAQUE);
    const int oldAlign = dc.SetTextAlign(TA_CENTER | TA_TOP);
    const int h = dc.GetTextExtent(text).cy;
    // The alignment makes y the top of the text, and half its height is added to the label point's
    // y: height 16 at y 100 puts the top at 108.
    dc.TextOut(at.x, at.y + h / 2, text);
    dc.SetTextAlign(oldAlign);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColor);
}

bool skSymbol::GetLabelRect(const ViewTransform& view, DC& dc, int mirror, double size, double angle,
                            const skPoint& origin, skRect& out) const
{
    if (m_type != TypeInsideOutside && m_type != TypeNumbered)
        return false;
    skPoint p = LabelPoint(mirror, size, origin, true);
    RotatePointAbout(angle, origin.x, origin.y, p);
    // A fixed sample stands in for the real text, so the rectangle does not depend on the values
    // shown.
    const QString sample = m_type == TypeNumbered ? QStringLiteral("4") : platform::resource::loadString(38005);
    const Size extent = dc.GetTextExtent(sample);
    // The scale turns device units into plan units. The whole extent is then laid to each side of
    // the point, so the box is twice the text's size: 20 by 16 at scale 5 gives 200 by 160. Its
    // sides stay parallel to the axes whatever the angle.
    const double cx = extent.cx * view.scale, cy = extent.cy * view.scale;
    out = skRect(p.x - cx, p.y - cy, p.x + cx, p.y + cy);
    return true;
}
