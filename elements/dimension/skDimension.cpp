/*
 * Lays out a dimension from its three defining points and answers hits, snaps and edits on the
 * result. Handle moves, maps and attribute changes alter the defining data and then call
 * Recalculate, which places the other points by kind, renews the text unless it is locked, and
 * measures it. Drawing extents, hits and snaps read these derived values, so a field written
 * directly leaves them stale until Recalculate runs.
 */
#include "elements/dimension/skDimension.h"

#include "core/LogFont.h"
#include "core/util/NumberText.h"
#include "core/skPrimitiveList.h"
#include "platform/gdi/FontEngine.h"

#include <algorithm>
#include <cmath>

TESSARO_IMPLEMENT_SERIAL(skDimension, skPrimitive, VERSIONABLE_SCHEMA | 25)

namespace {

// In radians; allows for rounding in a computed turn.
constexpr double kQuarterTurnTolerance = 1e-6;

// The side of b on which a lies: 0 within 1e-8, else +1 or -1.
double side(double a, double b)
{
    // With the dimension line level with a measured point, 0 drops both overrun and margin, and
    // that extension line shrinks to a single point.
    if (std::abs(a - b) < 1e-8)
        return 0.0;
    return a > b ? 1.0 : -1.0;
}

// The horizontal layout: measured points at (x0, y0) and (x1, y1), the
// dimension line at height y2.
void layOutHorizontal(skDimension::Points& p, double x0, double y0, double x1, double y1, double y2, double push,
                      double distance, double text)
{
    // Each extension line gets its own direction, as the line may lie between A and B in height.
    // With y0 = 0, y2 = 1000 and both distances 250, it runs from 250 to 1250; with y2 = -1000,
    // from -250 to -1250.
    const double sideA = side(y2, y0), sideB = side(y2, y1);
    p[3] = skPoint(x0, y2 + sideA * push);
    p[4] = skPoint(x0, y0 + sideA * distance);
    p[5] = skPoint(x1, y2 + sideB * push);
    p[6] = skPoint(x1, y1 + sideB * distance);
    p[7] = skPoint(x0, y2);
    p[9] = p[2] = skPoint(x1, y2);
    p[8] = p[10] = skPoint((x0 + x1) / 2, y2);
    p[11] = skPoint((x0 + x1) / 2, y2 + text);
}

} // namespace

skDimension::skDimension(std::int32_t layer, std::int32_t group, std::uint8_t kind, std::uint8_t lineStyle,
                         std::uint8_t lineWidth, std::uint8_t textStyle, std::uint32_t lineColor,
                         std::uint32_t textColor, const QString& face, double textHeight)
    : skMappedPrimitive(layer, group), m_kind(kind), m_lineStyle(lineStyle), m_lineWidth(lineWidth),
      m_textStyle(textStyle), m_textHeight(textHeight), m_lineColor(lineColor), m_textColor(textColor),
      m_fontFace(face)
{
    skRect unused;
    MeasureText(unused, &m_textWidth);
    m_textAngle = 0.0;
    RecomputeBounds();
}

skPrimitive* skDimension::Clone() const { return new skDimension(*this); }

QString skDimension::GetTypeName() const { return QStringLiteral("dimension"); }

std::uint32_t skDimension::GetKindMask() const { return ModelKind::MaskDimension; }

std::uint32_t skDimension::GetKindId() const { return ModelKind::IdDimension; }

std::int32_t skDimension::GetShapeCode(int) const { return ModelKind::ShapeCodeText; }

double skDimension::GetMeasuredLength() const
{
    return std::hypot(m_points[1].x - m_points[0].x, m_points[1].y - m_points[0].y);
}

void skDimension::GetGeometry(Handles& out) const { out = {m_points[0], m_points[1], m_points[7], m_points[9]}; }

// --- recalculation ---

void skDimension::Recalculate(bool updateText)
{
    const double s = kDrawingScale;
    // The defaults 2.5 and 0.5 millimetres become 250 and 50 plan units.
    const double push = m_linePushSize * s, distance = m_distance * s, text = m_stringDistance * s;
    Points& p = m_points;
    // Copied first, because the layouts overwrite point 2 and the parallel case also turns points
    // 0 and 1.
    const double x0 = p[0].x, y0 = p[0].y, x1 = p[1].x, y1 = p[1].y, x2 = p[2].x, y2 = p[2].y;
    switch (m_kind) {
    case Horizontal:
        layOutHorizontal(p, x0, y0, x1, y1, y2, push, distance, text);
        m_textAngle = 0.0;
        break;
    case Vertical: {
        const double sideA = side(x2, x0), sideB = side(x2, x1);
        p[3] = skPoint(x2 + sideA * push, y0);
        p[4] = skPoint(x0 + sideA * distance, y0);
        p[5] = skPoint(x2 + sideB * push, y1);
        p[6] = skPoint(x1 + sideB * distance, y1);
        p[7] = skPoint(x2, y0);
        p[9] = p[2] = skPoint(x2, y1);
        p[8] = p[10] = skPoint(x2, (y0 + y1) / 2);
        // Text at 90 degrees has its upward direction towards negative x, so the lift is
        // subtracted.
        p[11] = skPoint(x2 - text, (y0 + y1) / 2);
        m_textAngle = 90.0;
        break;
    }
    case Parallel: {
        // Laid out horizontally in the frame turned by -theta about A, then turned back.
        const double theta = std::atan2(y1 - y0, x1 - x0);
        const double c = std::cos(theta), sn = std::sin(theta);
        // For A (0, 0), B (300, 400) and point 2 at (-80, 60), c is 0.6 and sn 0.8, so length is
        // 500 and g is 100. Turned back, the dimension line runs from (-80, 60) to (220, 460).
        const double length = (x1 - x0) * c + (y1 - y0) * sn;
        const double g = (y2 - y0) * c - (x2 - x0) * sn + y0;
        layOutHorizontal(p, x0, y0, x0 + length, y0, g, push, distance, text);
        for (skPoint& q : p) {
            const double dx = q.x - x0, dy = q.y - y0;
            q = skPoint(x0 + c * dx - sn * dy, y0 + sn * dx + c * dy);
        }
        // The loop also turned the measured points, which were never brought into the level frame,
        // so their saved values are put back.
        p[0] = skPoint(x0, y0);
        p[1] = skPoint(x1, y1);
        m_textAngle = std::atan2(p[9].y - p[7].y, p[9].x - p[7].x) * 180.0 / M_PI;
        break;
    }
    default:
        m_textAngle = 0.0;
        break;
    }
    // The text needs the new line ends and the width needs the new text, so layout, text and
    // measuring must keep this order.
    if (updateText)
        UpdateText();
    skRect unused;
    MeasureText(unused, &m_textWidth);
    RecomputeBounds();
}

void skDimension::UpdateText()
{
    if (m_textLocked)
        return;
    // Takes the dimension line, not the distance from A to B: a horizontal dimension between (0,
    // 0) and (300, 400) reads 300, while GetMeasuredLength gives 500.
    m_text = FormatIntegerGrouped(std::hypot(m_points[9].x - m_points[7].x, m_points[9].y - m_points[7].y));
}

void skDimension::CreateTextFont(double height, double angle, platform::gdi::Font& out) const
{
    // The font angle is in tenths of a degree with the sign reversed: 90 becomes -900.
    FillLogFont(height, m_fontFace, m_textStyle, out, platform::gdi::TruncToInt(angle * -10.0));
}

void skDimension::MeasureText(skRect& out, double* width, double* height) const
{
    platform::gdi::Font font;
    // Measured unturned at height 72 and scaled afterwards: an extent of 144 at text height 250
    // gives a width of 500.
    CreateTextFont(72, 0, font);
    const platform::gdi::Size extent = platform::gdi::MeasureText(font, m_text);
    const double w = extent.cx * m_textHeight / 72, h = extent.cy * m_textHeight / 72;
    if (width)
        *width = w;
    if (height)
        *height = h;
    const double a = m_textAngle * M_PI / 180.0;
    // u runs along the text and up away from its bottom edge; the result is the upright rectangle
    // around the turned box.
    const skPoint u(std::cos(a), std::sin(a)), up(-std::sin(a), std::cos(a));
    const skPoint& c = m_points[11];
    const skPoint box[4] = {
        skPoint(c.x - u.x * w / 2, c.y - u.y * w / 2), skPoint(c.x + u.x * w / 2, c.y + u.y * w / 2),
        skPoint(c.x + u.x * w / 2 + up.x * h, c.y + u.y * w / 2 + up.y * h),
        skPoint(c.x - u.x * w / 2 + up.x * h, c.y - u.y * w / 2 + up.y * h),
    };
    out = EnclosingRect(box, 4);
}

// Covers the twelve points only and ignores the matrix; GetDrawRect adds the text box.
void skDimension::CalcBounds(skRect& out, const skMatrix2D*) { out = EnclosingRect(m_points.data(), kPointCount); }

void skDimension::GetDrawRect(skRect& out) const
{
    // CalcBounds is not const, so a copy does the work.
    skDimension copy(*this);
    skRect points, text;
    copy.CalcBounds(points, nullptr);
    copy.MeasureText(text);
    skRect::Union(points, text, out);
}

// --- tests ---

bool skDimension::IsEditable() const
{
    const IModelDocument* document = ModelServices::Document();
    return skPrimitive::IsEditable() && (!document || document->IsDisplayOn(IModelDocument::DisplayDimensions));
}

int skDimension::HitTest(DC& dc, const ViewTransform& view, int x, int y, double tolerance)
{
    return HitTestHandleOrBody(dc, view, x, y, tolerance);
}

skPrimitive* skDimension::HitTestHandle(DC&, const ViewTransform& view, const platform::gdi::Point& point, int& index)
{
    Handles handles;
    GetGeometry(handles);
    // The index follows GetGeometry's order, which DefiningPointOfHandle relies on.
    return HitHandleAmong(view, point, handles.data(), 4, index);
}

bool skDimension::CrossesRect(const skRect& rect) const
{
    if (!m_bounds.Intersects(rect))
        return false;
    skRect r = rect;
    r.Normalize();
    const Points& p = m_points;
    return SegmentIntersectsRect(p[4], r, p[3]) || SegmentIntersectsRect(p[6], r, p[5])
        || SegmentIntersectsRect(p[9], r, p[7]);
}

bool skDimension::ContainsPoint(const skPoint& point, double tolerance) const
{
    // The text is measured only near its position: picks walk whole plans.
    const skPoint& at = m_points[11];
    // Uses the width stored by Recalculate. Width 500 and height 250 give a reach of 1000 each
    // way, at whatever angle the text stands.
    const double reach = m_textWidth + 2 * m_textHeight;
    if (std::abs(point.x - at.x) <= reach && std::abs(point.y - at.y) <= reach) {
        skRect text;
        MeasureText(text);
        if (text.Contains(point))
            return true;
    }
    // The text came first because it can stick out of these bounds, which would reject it.
    skRect grown = m_bounds;
    grown.Normalize();
    grown = skRect(grown.x1 - tolerance, grown.y1 - tolerance, grown.x2 + tolerance, grown.y2 + tolerance);
    if (!grown.Contains(point))
        return false;
    return CrossesRect(skRect(point.x - tolerance, point.y - tolerance, point.x + tolerance, point.y + tolerance));
}

int skDimension::CollectSnapEdges(SnapList& snap, const skRect& rect)
{
    ISnapListAccess* access = skPrimitiveList::SnapAccess();
    // Unlike the drawn extension lines, the snap edges start at the measured points themselves and
    // end on the dimension line, without margin or overrun.
    const std::pair<int, int> segments[3] = {{7, 9}, {0, 7}, {1, 9}};
    int result = 0;
    for (int i = 0; i < 3; ++i) {
        const skPoint& a = m_points[std::size_t(segments[i].first)];
        const skPoint& b = m_points[std::size_t(segments[i].second)];
        if (!SegmentIntersectsRect(a, rect, b))
            continue;
        // Returns 2 as soon as a candidate cannot be added; otherwise 1 if one was added and 0 if
        // none met the rectangle.
        if (!access || !access->AddSegmentCandidate(snap, a, b, 1, this, i, 0))
            return 2;
        result = 1;
    }
    return result;
}

int skDimension::CollectSnapPoints(SnapList& snap, const skRect& rect)
{
    ISnapListAccess* access = skPrimitiveList::SnapAccess();
    Handles handles;
    GetGeometry(handles);
    int result = 0;
    for (const skPoint& p : handles) {
        if (!rect.Contains(p))
            continue;
        if (!access || !access->AddPointCandidate(snap, p, 1, this, 0))
            return 2;
        result = 1;
    }
    return result;
}

// --- geometry ---

int skDimension::DefiningPointOfHandle(int handle)
{
    return handle == 0 || handle == 1 ? handle : handle == 2 || handle == 3 ? 2 : -1;
}

void skDimension::SetPointAt(int index, const skPoint& point)
{
    const int defining = DefiningPointOfHandle(index);
    if (defining < 0)
        return;
    // For a horizontal dimension only the height of point 2 counts; Recalculate puts its x back at
    // B.
    m_points[std::size_t(defining)] = point;
    Recalculate(true);
}

void skDimension::ApplyMap(const PlanMap& map)
{
    // Only the defining points are mapped; Recalculate derives the rest. A horizontal dimension
    // turned by 30 degrees stays horizontal and is laid out afresh between the turned points.
    for (int i = 0; i < 3; ++i)
        m_points[std::size_t(i)] = map.Apply(m_points[std::size_t(i)]);
    // A quarter turn makes a horizontal dimension vertical and back.
    if (map.kind == PlanMap::Rotation && std::abs(std::abs(map.turn) - M_PI / 2) < kQuarterTurnTolerance
        && m_kind != Parallel && m_kind <= Vertical)
        m_kind = m_kind == Horizontal ? Vertical : Horizontal;
    // Layout, angle and width are renewed in any case, the text only when map.extra is set.
    Recalculate(map.extra != 0);
}

void skDimension::ApplyAttrChange(const skDimensionChange& change)
{
    if (change.lineStyleFlag)
        m_lineStyle = change.lineStyle;
    if (change.lineWidthFlag)
        m_lineWidth = change.lineWidth;
    if (change.lineColorFlag)
        m_lineColor = change.lineColor;
    // Rebuilds the whole style, so attributes that are off are cleared: italic with underline
    // gives 5.
    if (change.styleFlag)
        m_textStyle = std::uint8_t((change.italic ? 0x1 : 0) | (change.bold ? 0x2 : 0) | (change.underline ? 0x4 : 0));
    if (change.textColorFlag)
        m_textColor = change.textColor;
    if (change.fontFlag)
        m_fontFace = change.font;
    if (change.textFlag)
        m_text = change.text;
    if (change.lockFlag)
        m_textLocked = change.lock;
    if (change.heightFlag)
        m_textHeight = change.height;
    if (change.linePushSizeFlag)
        m_linePushSize = change.linePushSize;
    if (change.distanceFlag)
        m_distance = change.distance;
    if (change.stringDistanceFlag)
        m_stringDistance = change.stringDistance;
    // Runs after text and lock are both set: a locked text stays, an unlocked one is replaced by
    // the measured length.
    Recalculate(true);
}
