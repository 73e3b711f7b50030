// The polygon's painting: hatch or fill, the outline through the line
// painter, the grips, the hatch painter and the rubber band of a dragged vertex.
#include "elements/polygon/skPolygon.h"

#include "core/util/ColorConvert.h"
#include "elements/linepainter/LinePainter.h"
#include "platform/gdi/DeviceContext.h"

#include <QVarLengthArray>

#include <algorithm>
#include <climits>

namespace {

using platform::gdi::kRed;
using platform::gdi::kWhite;
// A COLORREF keeps red in its low byte, so this is red 255, green 192, blue 192.
constexpr platform::gdi::COLORREF kPaleRed = 0xC0C0FF;
// Plan units between hatch lines.
constexpr double kHatchSpacing = 125.0;
// Outlines of up to this many points are drawn without allocating.
constexpr int kLocalPolygonPoints = 32;

} // namespace

// Only the solid style gets a painting brush. Line hatches get the null brush because
// DrawHatchedRegion has already drawn them when the outline is painted, and a filled outline would
// cover them.
void skPolygon::CreateFillBrush(Brush& brush, std::int32_t color, int dimmed)
{
    if (m_hatchStyle != 1) {
        brush = Brush::Null();
        return;
    }
    const COLORREF fill = color == kNoColor ? m_hatchColor : COLORREF(color);
    brush = Brush::Solid(dimmed ? MapDisplayColor(fill) : fill);
}

void skPolygon::CreateOwnFillBrush(Brush& brush, int dimmed) { CreateFillBrush(brush, kNoColor, dimmed); }

void skPolygon::DeleteBrush(Brush& brush) { brush = Brush::Null(); }

void skPolygon::DrawStyled(const ViewTransform& view, DC& dc, int dimmed, int finePattern, int style,
                           const skMatrix2D* matrix, std::int32_t color)
{
    // Draw has no parameter for the fine pattern, so it travels through this member, which Draw
    // reads when it makes the scaled pen.
    m_finePattern = finePattern;
    Draw(view, dc, dimmed, style, matrix, color);
}

void skPolygon::Draw(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
                     std::int32_t color)
{
    const int oldBkMode = dc.State().bkMode;
    QVarLengthArray<skPoint, kLocalPolygonPoints> points(m_points.begin(), m_points.end());
    QVarLengthArray<platform::gdi::Point, kLocalPolygonPoints> device;
    for (skPoint& p : points) {
        if (matrix)
            matrix->TransformPointInPlace(p);
        device.append(ToDevice(view, p));
    }
    const int count = int(device.size());
    const int w = GetPenWidth(view);
    const Brush hollow{platform::gdi::BS_NULL, dimmed ? 0xC0C0C0u : 0u, platform::gdi::HS_HORIZONTAL};

    LinePainter painter(dc);
    Pen pen;
    Brush brush = hollow;
    // Style 2 takes its pen from the color argument and draws neither fill nor hatch. Style 1 also
    // leaves the inside hollow but normally keeps the polygon's own pen, and style 4 fills as
    // usual inside a pale red outline.
    if (style == 2) {
        dc.SetBkMode(platform::gdi::TRANSPARENT);
        LinePainter::CreatePen(2, 1, &painter, pen, COLORREF(color), dimmed != 0);
    } else {
        const COLORREF penColor = style == 4 ? kPaleRed : m_lineColor;
        if (style != 1) {
            CreateFillBrush(brush, color, dimmed);
            // The hatch goes down before the outline so that the outline lies on top. It uses the
            // stored hatch colour even when color overrides the solid fill.
            if (m_hatchStyle > 1)
                DrawHatchedRegion(device.data(), dc, view, count, dimmed, m_hatchStyle, m_hatchColor);
        }
        // Style 1 has no fill to show the shape, so a null or white line, invisible on a white
        // background, is replaced by a red pen.
        if (style == 1 && (m_lineStyle == platform::gdi::PS_NULL || penColor == kWhite))
            LinePainter::CreatePen(2, 1, &painter, pen, kRed, dimmed != 0);
        else
            LinePainter::CreateScaledPen(&painter, pen, m_lineStyle, w, penColor, dimmed != 0, false,
                                         m_finePattern != 0);
    }
    const Brush oldBrush = dc.SelectBrush(brush);
    const Pen oldPen = dc.SelectPen(pen);
    painter.Polygon(device.data(), count);
    // The old brush and pen return to the context before the new ones are released, so neither is
    // deleted while selected.
    dc.SelectBrush(oldBrush);
    DeleteBrush(brush);
    dc.SelectPen(oldPen);
    DeletePen(pen);

    if (!matrix && style != 1)
        DrawGrips(dc, device.data(), count);
    dc.SetBkMode(oldBkMode);
}

void DrawHatchedRegion(const platform::gdi::Point* points, platform::gdi::DeviceContext& dc,
                       const ViewTransform& view, int count, int dimmed, int hatchStyle,
                       platform::gdi::COLORREF color)
{
    if (!points || count <= 0)
        return;
    platform::gdi::Region saved;
    const bool hadClip = dc.GetClipRgn(saved) == 1;
    const platform::gdi::Region outline = dc.CreatePolygonRegion(points, count);
    // Intersecting keeps the hatch inside the outline and inside the clip the caller had set.
    dc.SelectClipRgn(&outline, platform::gdi::RGN_AND);
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    for (int i = 0; i < count; ++i) {
        minX = std::min(minX, points[i].x);
        maxX = std::max(maxX, points[i].x);
        minY = std::min(minY, points[i].y);
        maxY = std::max(maxY, points[i].y);
    }
    // The spacing in device steps: at scale 10, 125 / 10 = 12.5 is cut to 12. At scale 200 the
    // result would be 0, and the minimum of 1 keeps the loops advancing and firstFrom from
    // dividing by zero.
    const int s = std::max(platform::gdi::TruncToInt(kHatchSpacing / view.scale), 1);
    const platform::gdi::COLORREF shown = dimmed ? MapDisplayColor(color) : color;
    const platform::gdi::Pen oldPen = dc.SelectPen(platform::gdi::Pen::Create(platform::gdi::PS_SOLID, 0, shown));
    auto line = [&](long long x1, long long y1, long long x2, long long y2) {
        dc.MoveTo(int(x1), int(y1));
        dc.LineTo(int(x2), int(y2));
    };
    // Only lines that can show are drawn: those meeting the clip box, which
    // bounds the work however far the outline reaches.
    platform::gdi::Region clip;
    dc.GetClipRgn(clip);
    const platform::gdi::Rect box = clip.Bounds();
    platform::gdi::Point corners[2] = {{box.left, box.top}, {box.right, box.bottom}};
    // The clip box is in device units but the lines are drawn in logical ones. A mapping may flip
    // an axis, hence the min and max below.
    dc.DPtoLP(corners, 2);
    const long long clipLeft = std::min(corners[0].x, corners[1].x), clipRight = std::max(corners[0].x, corners[1].x);
    const long long clipTop = std::min(corners[0].y, corners[1].y), clipBottom = std::max(corners[0].y, corners[1].y);
    // The first step from start at or after the first value that can show.
    auto firstFrom = [&](long long start, long long first) {
        // Whole steps are skipped, so the lines keep their places whatever the clip. With start 0,
        // first 30 and s 12 this gives 0 + 30 / 12 * 12 = 24, the last step not past first; the
        // clip hides any excess.
        return first <= start ? start : start + (first - start) / s * s;
    };
    const long long h = (long long)maxY - minY;
    if (hatchStyle == 2 || hatchStyle == 6)
        for (long long y = firstFrom(minY, clipTop); y < maxY && y <= clipBottom; y += s)
            line(minX, y, maxX, y);
    if (hatchStyle == 3 || hatchStyle == 6)
        for (long long x = firstFrom(minX, clipLeft); x < maxX && x <= clipRight; x += s)
            line(x, minY, x, maxY);
    // A diagonal meets the clip box only for starts x within a band the box gives.
    if (hatchStyle == 4 || hatchStyle == 7) // x + maxY - y at height y
        for (long long x = firstFrom(minX - h, clipLeft - maxY + clipTop);
             x < maxX + h && x <= clipRight - maxY + clipBottom; x += s)
            line(x + h, minY, x, maxY);
    if (hatchStyle == 5 || hatchStyle == 7) // x + y - minY at height y
        for (long long x = firstFrom(minX - h, clipLeft - clipBottom + minY);
             x < maxX + h && x <= clipRight - clipTop + minY; x += s)
            line(x, minY, x + h, maxY);
    if (hadClip)
        dc.SelectClipRgn(&saved, platform::gdi::RGN_COPY);
    else
        dc.SelectClipRgn(nullptr, platform::gdi::RGN_COPY);
    dc.SelectPen(oldPen);
}

void skPolygon::DrawVertexDragFeedback(const ViewTransform& view, DC& dc, int index, const skPoint& point, int)
{
    const int n = GetPointCount();
    if (index < 0 || index >= n)
        return;
    Pen pen;
    CreateLinePen(pen, 0, view);
    const Pen oldPen = dc.SelectPen(pen);
    // With this raster mode, drawing the same lines a second time restores the pixels, so a
    // repeated call with the same point erases the band.
    const int oldRop = dc.SetROP2(platform::gdi::R2_NOTXORPEN);
    // The modulo follows the implied closing edge: with 4 points, index 0 has neighbours 3 and 1.
    const platform::gdi::Point previous = ToDevice(view, m_points[std::size_t((index - 1 + n) % n)]);
    const platform::gdi::Point next = ToDevice(view, m_points[std::size_t((index + 1) % n)]);
    const platform::gdi::Point dragged = ToDevice(view, point);
    dc.MoveTo(previous.x, previous.y);
    dc.LineTo(dragged.x, dragged.y);
    dc.LineTo(next.x, next.y);
    dc.SetROP2(oldRop);
    dc.SelectPen(oldPen);
    DeletePen(pen);
}
