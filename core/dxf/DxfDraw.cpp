// The drawing of DXF entities on a canvas: each entity's points under the
// placement it is given, in the pen of its colour, line style and width.
#include "core/dxf/DxfCanvas.h"
#include "core/dxf/DxfColors.h"
#include "core/dxf/DxfCurves.h"
#include "core/dxf/DxfEntities.h"
#include "core/LogFont.h"
#include "platform/gdi/DeviceContext.h"

#include <algorithm>
#include <cmath>

using platform::gdi::Brush;
using platform::gdi::Pen;
using platform::gdi::Point;

namespace {

// Device coordinates stay well inside int so that the context's own arithmetic cannot overflow.
constexpr double kDeviceLimit = 1 << 28;

// 2.7 becomes 3.2 and then 3, while -2.7 becomes -2.2 and then -2. The clamp and the test for
// finite values come before the conversion, which is undefined for a double that int cannot hold.
int DeviceUnit(double value)
{
    if (!std::isfinite(value))
        return 0;
    return int(std::clamp(value + 0.5, -kDeviceLimit, kDeviceLimit));
}

// The line through points, closed back to the first when asked.
void DrawPath(DxfCanvas& canvas, const skMatrix2D& placement, const std::vector<skPoint>& points, bool closed)
{
    // Also catches the empty list that the sampling functions return for unusable values.
    if (points.size() < 2)
        return;
    const Point first = DxfDevicePoint(placement, points.front().x, points.front().y);
    canvas.MoveTo(first);
    for (std::size_t i = 1; i < points.size(); ++i)
        canvas.LineTo(DxfDevicePoint(placement, points[i].x, points[i].y));
    if (closed)
        canvas.LineTo(first);
}

// The entity's pen selected for the length of a drawing, the previous one and no pattern after it.
class PenScope
{
public:
    // CreateDxfPen selects the new pen itself and returns the one it replaced, which is what
    // m_previous keeps.
    PenScope(DxfCanvas& canvas, const CDxfPrimitive& entity) : m_canvas(canvas), m_previous(entity.CreateDxfPen(canvas)) {}
    ~PenScope()
    {
        // The pattern belongs to the canvas, not to the pen, so restoring the pen alone would
        // leave later lines dashed.
        m_canvas.SetPattern(0, nullptr);
        m_canvas.DC().SelectPen(m_previous);
    }
    // A copy would put the previous pen back a second time, possibly in the middle of another
    // drawing.
    PenScope(const PenScope&) = delete;
    PenScope& operator=(const PenScope&) = delete;

private:
    DxfCanvas& m_canvas;
    Pen m_previous;
};

// The length of the unit vector (x, y) under the placement's linear part.
double Stretch(const skMatrix2D& m, double x, double y)
{
    return std::hypot(m.m0 * x + m.m2 * y, m.m1 * x + m.m3 * y);
}

} // namespace

Point DxfDevicePoint(const skMatrix2D& placement, double x, double y)
{
    skPoint device;
    placement.TransformPoint(device, skPoint(x, y));
    return Point{DeviceUnit(device.x), DeviceUnit(device.y)};
}

// --- the base and the list ---

void CDxfPrimitive::Draw(DxfCanvas&, const skMatrix2D&) const {}

// Selects the pen as well as creating it and returns the previous one, which the caller has to
// select again. The width is taken from m_lineTypeScale, cut to 0 to 255, and 0 when it is not
// finite.
Pen CDxfPrimitive::CreateDxfPen(DxfCanvas& canvas) const
{
    const platform::gdi::COLORREF color = DxfColorToRgb(m_color);
    const int style = DxfLineTypeToStyle(m_lineType);
    const int w = std::isfinite(m_lineTypeScale) ? int(std::clamp(m_lineTypeScale, 0.0, 255.0)) : 0;
    if (w <= 1) {
        canvas.SetPattern(0, nullptr);
        return canvas.DC().SelectPen(Pen::Create(style, w, color));
    }
    // A wide pen draws its dashes in software: the context's dashed styles are thin pens only.
    const int patterns[5][6] = {{}, {2 * w, 2 * w}, {1, 2 * w}, {2 * w, 2 * w, 1, 2 * w}, {2 * w, 2 * w, 1, 2 * w, 1, 2 * w}};
    // How many entries of each row count; the rest of a row is zero filling. For w = 3 and style 3
    // the pattern is 6 drawn, 6 skipped, 1 drawn, 6 skipped.
    const int counts[5] = {0, 2, 2, 4, 6};
    const int kind = style >= 0 && style < 5 ? style : 0;
    canvas.SetPattern(counts[kind], patterns[kind]);
    return canvas.DC().SelectPen(Pen::Create(platform::gdi::PS_SOLID, w, color));
}

void CDxfPrimitiveArray::DrawAll(DxfCanvas& canvas, const skMatrix2D& placement) const
{
    // An entity's own matrix is applied first, then the list's, then the placement handed in.
    const skMatrix2D outer = Then(m_matrix, placement);
    for (const auto& entity : *this) {
        // The count is kept on the canvas and shared by nested lists, so once it is used up the
        // enclosing lists stop at their next entity too.
        if (!canvas.Spend())
            return;
        entity->Draw(canvas, Then(entity->m_matrix, outer));
    }
}

void CDxfFile::Draw(DxfCanvas& canvas, const skMatrix2D& placement) const
{
    m_entities.DrawAll(canvas, placement);
}

// --- LINE, POINT, SOLID ---

void CDxfLine::Draw(DxfCanvas& canvas, const skMatrix2D& placement) const
{
    const PenScope pen(canvas, *this);
    DrawPath(canvas, placement, {XY(m_start), XY(m_end)}, false);
}

void CDxfPoint::Draw(DxfCanvas& canvas, const skMatrix2D& placement) const
{
    const Point p = DxfDevicePoint(placement, m_position.x, m_position.y);
    // A square 16 device units wide, whatever the scale of the placement.
    canvas.DC().FillRect(platform::gdi::Rect{p.x - 8, p.y - 8, p.x + 8, p.y + 8}, Brush::Solid(DxfColorToRgb(m_color)));
}

void CDxfSolid::Draw(DxfCanvas& canvas, const skMatrix2D& placement) const
{
    // The first corner's z stands for the elevation of the whole figure.
    const skMatrix2D world = Then(ObjectToWorld(m_corners[0].z), placement);
    const bool triangle = std::abs(m_corners[3].x - m_corners[2].x) < 0.00001
        && std::abs(m_corners[3].y - m_corners[2].y) < 0.00001 && std::abs(m_corners[3].z - m_corners[2].z) < 0.00001;
    // The outline runs first, second, fourth, third corner.
    Point points[4];
    int count = 0;
    // Taking the corners in stored order would cross the outline like a bow tie. For a triangle
    // the fourth corner stands for the equal third, and the loop ends with three points.
    for (const int i : {0, 1, 3, 2}) {
        if (i == 2 && triangle)
            break;
        points[count++] = DxfDevicePoint(world, m_corners[i].x, m_corners[i].y);
    }
    platform::gdi::DeviceContext& dc = canvas.DC();
    const platform::gdi::COLORREF color = DxfColorToRgb(m_color);
    const int w = std::isfinite(m_lineTypeScale) ? int(std::clamp(m_lineTypeScale, 0.0, 255.0)) : 0;
    const Pen previousPen = dc.SelectPen(Pen::Create(DxfLineTypeToStyle(m_lineType), w, color));
    const Brush previousBrush = dc.SelectBrush(Brush::Solid(color));
    dc.Polygon(points, count);
    dc.SelectBrush(previousBrush);
    dc.SelectPen(previousPen);
}

// --- POLYLINE, ARC, CIRCLE ---

void CDxfPolyline::Draw(DxfCanvas& canvas, const skMatrix2D& placement) const
{
    std::vector<skPoint> points;
    // Outline fills the points and returns the matrix they are to be drawn under, which is used
    // here in place of placement.
    const skMatrix2D world = Outline(placement, points);
    if (points.size() < 2)
        return;
    const PenScope pen(canvas, *this);
    DrawPath(canvas, world, points, (m_flags & FlagClosed) != 0);
}

void CDxfArc::Draw(DxfCanvas& canvas, const skMatrix2D& placement) const
{
    const PenScope pen(canvas, *this);
    DrawPath(canvas, Then(ObjectToWorld(m_center.z), placement), SampleArc(XY(m_center), m_radius, m_startAngle, m_endAngle), false);
}

void CDxfCircle::Draw(DxfCanvas& canvas, const skMatrix2D& placement) const
{
    const PenScope pen(canvas, *this);
    // Not closed by DrawPath, since the last sample already repeats the first.
    DrawPath(canvas, Then(ObjectToWorld(m_center.z), placement), SampleCircle(XY(m_center), m_radius), false);
}

// --- TEXT ---

void CDxfText::Draw(DxfCanvas& canvas, const skMatrix2D& placement) const
{
    if (m_text.isEmpty())
        return;
    const skMatrix2D world = Then(ObjectToWorld(m_insertion.z), placement);
    // The text height is m_height scaled by how far the placement stretches the vertical. An
    // infinite height is clamped to 16384, but NaN passes through the clamp, and the test below
    // stops it.
    const double f = std::clamp(Stretch(world, 0.0, 1.0) * m_height, 1.0, 16384.0);
    if (!std::isfinite(f))
        return;
    // The baseline's direction as the device shows it, y growing downward there.
    const double radians = m_rotation * kToRadians;
    const double dx = world.m0 * std::cos(radians) + world.m2 * std::sin(radians);
    const double dy = world.m1 * std::cos(radians) + world.m3 * std::sin(radians);
    // With a placement that flips y (m0 = 1, m3 = -1) and a rotation of 90 degrees, dx is about 0
    // and dy is -1, so the angle comes out as 90. The escapement counts tenths of a degree.
    const double degrees = std::atan2(-dy, dx) / kToRadians;
    const int escapement = std::isfinite(degrees) ? int(degrees * 10.0) : 0;

    int align = platform::gdi::TA_LEFT;
    skPoint base = XY(m_insertion);
    switch (m_hAlign) {
    case 1:
    case 4:
        align = platform::gdi::TA_CENTER, base = XY(m_align);
        break;
    case 2:
        align = platform::gdi::TA_RIGHT, base = XY(m_align);
        break;
    case 3:
    case 5:
        align = platform::gdi::TA_CENTER;
        // Text set between two points is centred on their middle: (0, 0) and (10, 0) give (5, 0).
        // Its height is not fitted to the distance.
        base = skPoint((m_insertion.x + m_align.x) / 2, (m_insertion.y + m_align.y) / 2);
        break;
    default:
        break;
    }
    switch (m_vAlign) {
    case 1:
        align |= platform::gdi::TA_BOTTOM;
        break;
    case 2: {
        // Half the height up the text's own upright, then hung from there.
        const double up = (m_rotation + 90.0) * kToRadians;
        // Worked out in the drawing's units, before the placement: with no rotation and a height
        // of 10 the base moves up by 5.
        base = skPoint(base.x + std::cos(up) * m_height / 2, base.y + std::sin(up) * m_height / 2);
        align |= platform::gdi::TA_TOP;
        break;
    }
    case 3:
        align |= platform::gdi::TA_TOP;
        break;
    default:
        align |= platform::gdi::TA_BASELINE;
        break;
    }

    platform::gdi::Font font;
    FillLogFont(f, QStringLiteral("ＭＳ ゴシック"), 0, font, escapement);
    platform::gdi::DeviceContext& dc = canvas.DC();
    const platform::gdi::Font previousFont = dc.SelectFont(font);
    const platform::gdi::COLORREF previousColor = dc.SetTextColor(DxfColorToRgb(m_color));
    const int previousAlign = dc.SetTextAlign(align);
    const int previousMode = dc.SetBkMode(platform::gdi::TRANSPARENT);
    // Converted only now, after both alignments have had their effect on base.
    const Point p = DxfDevicePoint(world, base.x, base.y);
    dc.TextOut(p.x, p.y, m_text);
    dc.SetBkMode(previousMode);
    dc.SetTextAlign(previousAlign);
    dc.SetTextColor(previousColor);
    dc.SelectFont(previousFont);
}

// --- BLOCK, INSERT, DIMENSION ---

void CDxfBlock::Draw(DxfCanvas& canvas, const skMatrix2D& placement) const
{
    // Ends rings of blocks that LinkDxfEntity does not cut.
    if (canvas.m_depth >= DxfCanvas::kMaxDepth)
        return;
    ++canvas.m_depth;
    m_entities.DrawAll(canvas, placement);
    // Makes the depth count nesting only; without it, 64 blocks drawn side by side would use up
    // the limit.
    --canvas.m_depth;
}

void CDxfInsert::Draw(DxfCanvas& canvas, const skMatrix2D& placement) const
{
    // Null when the name was not found or the block would insert itself.
    if (!m_block)
        return;
    const skMatrix2D world = Then(ObjectToWorld(m_insertion.z), placement);
    for (int c = 0; c < m_columnCount; ++c) {
        for (int r = 0; r < m_rowCount; ++r) {
            // Each cell is charged in addition to the entities in it, so huge row and column
            // counts come to an end even when the block is empty.
            if (!canvas.Spend())
                return;
            m_block->Draw(canvas, Then(CellPlacement(c, r), world));
        }
    }
}

void CDxfDimension::Draw(DxfCanvas& canvas, const skMatrix2D& placement) const
{
    // A dimension with a block is drawn from that block alone; the figure below is made only when
    // there is none.
    if (m_block) {
        m_block->Draw(canvas, Then(BlockPlacement(), placement));
        return;
    }
    const Figure f = MakeFigure();
    {
        // The inner scope puts the pen and the pattern back before the value text is drawn.
        const PenScope pen(canvas, *this);
        DrawPath(canvas, placement, {f.ext1From, f.ext1To}, false);
        DrawPath(canvas, placement, {f.ext2From, f.ext2To}, false);
        // The dimension line joins the far ends of the two extension lines.
        DrawPath(canvas, placement, {f.ext1To, f.ext2To}, false);
    }
    MakeValueText(f).Draw(canvas, placement);
}
