/*
 * Keeps the drawing state (pen, brush, font, colours, mapping, clip, current position) and turns
 * each drawing method into a DrawCall for the virtual Render, which a derived context implements.
 * Points and rectangles go to Render in logical units along with the state as it stands, so the
 * state must be set before the call it is meant for. The clip is the exception: it is kept in
 * device units. SaveDC and RestoreDC keep whole copies of the state on a stack.
 */
#include "platform/gdi/DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::gdi {

namespace {

// std::round takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
int RoundToInt(double value)
{
    return TruncToInt(std::round(value));
}

// What "no clip" stands for when a region is combined with it.
Region Unclipped()
{
    // Even the full width of this square, 2 * 2^28 = 2^29, still fits in an int.
    constexpr int kFar = 1 << 28;
    return Region::FromRect({-kFar, -kFar, kFar, kFar});
}

} // namespace

// Like the setters below, hands back the value it replaces, so a caller can select the old one
// again when done.
Pen DeviceContext::SelectPen(const Pen& pen)
{
    return std::exchange(m_state.pen, pen);
}

Brush DeviceContext::SelectBrush(const Brush& brush)
{
    return std::exchange(m_state.brush, brush);
}

Font DeviceContext::SelectFont(const Font& font)
{
    return std::exchange(m_state.font, font);
}

COLORREF DeviceContext::SetTextColor(COLORREF color)
{
    return std::exchange(m_state.textColor, color);
}

COLORREF DeviceContext::SetBkColor(COLORREF color)
{
    return std::exchange(m_state.bkColor, color);
}

int DeviceContext::SetBkMode(int mode)
{
    // An unknown mode changes nothing and returns 0; the raster operation, fill mode and map mode
    // setters do the same.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return std::exchange(m_state.bkMode, mode);
}

int DeviceContext::SetROP2(int rop)
{
    if (rop != R2_COPYPEN && rop != R2_NOTXORPEN && rop != R2_XORPEN && rop != R2_NOT)
        return 0;
    return std::exchange(m_state.rop2, rop);
}

int DeviceContext::SetPolyFillMode(int mode)
{
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    return std::exchange(m_state.polyFillMode, mode);
}

int DeviceContext::SetTextAlign(int align)
{
    // Bits outside the two alignment masks are dropped, so the value returned later may differ
    // from the one passed in.
    return std::exchange(m_state.textAlign, align & (TA_HORIZONTAL_MASK | TA_VERTICAL_MASK));
}

Point DeviceContext::SetBrushOrg(int x, int y)
{
    return std::exchange(m_state.brushOrg, Point{x, y});
}

int DeviceContext::SetMapMode(int mode)
{
    if (mode != MM_TEXT && mode != MM_ANISOTROPIC)
        return 0;
    // Going back to MM_TEXT resets both extents, which makes the scale 1, but leaves the window
    // and viewport origins as they are.
    if (mode == MM_TEXT) {
        m_state.mapping.windowExt = {1, 1};
        m_state.mapping.viewportExt = {1, 1};
    }
    return std::exchange(m_state.mapping.mode, mode);
}

Point DeviceContext::SetWindowOrg(int x, int y)
{
    return std::exchange(m_state.mapping.windowOrg, Point{x, y});
}

Point DeviceContext::SetViewportOrg(int x, int y)
{
    return std::exchange(m_state.mapping.viewportOrg, Point{x, y});
}

bool DeviceContext::SetWindowExt(int cx, int cy)
{
    // Extents can be set only in MM_ANISOTROPIC. Zero is refused because ScaleX and ScaleY divide
    // by the window extent, and DPtoLP divides by the scale, which a zero viewport extent would
    // make 0.
    if (m_state.mapping.mode != MM_ANISOTROPIC || cx == 0 || cy == 0)
        return false;
    m_state.mapping.windowExt = {cx, cy};
    return true;
}

bool DeviceContext::SetViewportExt(int cx, int cy)
{
    if (m_state.mapping.mode != MM_ANISOTROPIC || cx == 0 || cy == 0)
        return false;
    m_state.mapping.viewportExt = {cx, cy};
    return true;
}

double DeviceContext::ScaleX() const
{
    return double(m_state.mapping.viewportExt.cx) / m_state.mapping.windowExt.cx;
}

double DeviceContext::ScaleY() const
{
    return double(m_state.mapping.viewportExt.cy) / m_state.mapping.windowExt.cy;
}

QPointF DeviceContext::ToDevice(const Point& p) const
{
    const Mapping& m = m_state.mapping;
    // With window origin 100, window extent 10, viewport extent 5 and viewport origin 20, x = 140
    // gives 40 * 0.5 + 20 = 40. The subtraction is done in double, so far apart int coordinates
    // cannot overflow.
    return {(double(p.x) - m.windowOrg.x) * ScaleX() + m.viewportOrg.x,
            (double(p.y) - m.windowOrg.y) * ScaleY() + m.viewportOrg.y};
}

Point DeviceContext::LPtoDP(const Point& p) const
{
    const QPointF d = ToDevice(p);
    return {RoundToInt(d.x()), RoundToInt(d.y())};
}

// Undoes LPtoDP only up to rounding: at scale 0.5 with origins 0, logical 3 becomes device 1.5,
// rounded to 2, and comes back as 4.
Point DeviceContext::DPtoLP(const Point& p) const
{
    const Mapping& m = m_state.mapping;
    return {RoundToInt((double(p.x) - m.viewportOrg.x) / ScaleX() + m.windowOrg.x),
            RoundToInt((double(p.y) - m.viewportOrg.y) / ScaleY() + m.windowOrg.y)};
}

void DeviceContext::LPtoDP(Point* points, int count) const
{
    for (int i = 0; points && i < count; ++i)
        points[i] = LPtoDP(points[i]);
}

void DeviceContext::DPtoLP(Point* points, int count) const
{
    for (int i = 0; points && i < count; ++i)
        points[i] = DPtoLP(points[i]);
}

int DeviceContext::IntersectClipRect(int left, int top, int right, int bottom)
{
    // The corners are mapped now and the clip stays in device units, so later changes of the
    // mapping do not move it.
    const Point a = LPtoDP({left, top});
    const Point b = LPtoDP({right, bottom});
    const Region rect = Region::FromRect({a.x, a.y, b.x, b.y});
    return SelectClipRgn(&rect, RGN_AND);
}

int DeviceContext::SelectClipRgn(const Region* region, int mode)
{
    // A null region lifts the clip, but only with RGN_COPY; the other modes need a region to
    // combine.
    if (!region) {
        if (mode != RGN_COPY)
            return RGN_ERROR;
        m_state.clipped = false;
        m_state.clip = Region();
        return SIMPLEREGION;
    }
    Region combined;
    // For RGN_COPY the combination serves only to find an error in the region; its result is
    // dropped and the region itself is stored. On an error the old clip stays in force.
    const int kind = combined.Combine(m_state.clipped ? m_state.clip : Unclipped(), *region,
                                      mode == RGN_COPY ? RGN_AND : mode);
    if (kind == RGN_ERROR)
        return RGN_ERROR;
    m_state.clip = mode == RGN_COPY ? *region : combined;
    m_state.clipped = true;
    return m_state.clip.Kind();
}

int DeviceContext::GetClipRgn(Region& out) const
{
    // Without a clip, out is left untouched, so the caller must look at the result before using
    // it.
    if (!m_state.clipped)
        return 0;
    out = m_state.clip;
    return 1;
}

Region DeviceContext::CreatePolygonRegion(const Point* points, int count) const
{
    if (!points || count < 3)
        return {};
    // Mapped in a copy, since LPtoDP overwrites its array and the caller's points are const. The
    // result is in device units, ready for SelectClipRgn.
    std::vector<Point> device(points, points + count);
    LPtoDP(device.data(), count);
    return Region::FromPolygon(device.data(), count, m_state.polyFillMode);
}

// Takes the stack of saved states too, so a RestoreDC here can reach levels saved on the other
// context. PaintInBands relies on this to start its record and to hand the final state back.
void DeviceContext::CopyStateFrom(const DeviceContext& other)
{
    m_state = other.m_state;
    m_saved = other.m_saved;
}

int DeviceContext::SaveDC()
{
    m_saved.push_back(m_state);
    // Levels count from 1: the first save on an empty stack returns 1.
    return static_cast<int>(m_saved.size());
}

bool DeviceContext::RestoreDC(int level)
{
    const int depth = static_cast<int>(m_saved.size());
    // A negative level counts back from the newest: with three saved, -1 means 3 and -3 means 1.
    // Level 0 and levels beyond the stack fail and change nothing.
    const int target = level < 0 ? depth + level + 1 : level;
    if (target < 1 || target > depth)
        return false;
    // Copied before the resize, which discards this level together with those above it.
    m_state = m_saved[target - 1];
    m_saved.resize(target - 1);
    return true;
}

Point DeviceContext::MoveTo(int x, int y)
{
    const Point old = std::exchange(m_state.position, Point{x, y});
    DrawCall call;
    call.op = Op::MoveTo;
    // Points into the live state, which already holds the new position when Render runs.
    call.points = &m_state.position;
    call.count = 1;
    Render(call);
    return old;
}

bool DeviceContext::LineTo(int x, int y)
{
    // The start is copied and the position moves only after Render, so during the call the state
    // still holds the line's start.
    const Point ends[2] = {m_state.position, {x, y}};
    DrawCall call;
    call.op = Op::LineTo;
    call.points = ends;
    call.count = 2;
    Render(call);
    m_state.position = ends[1];
    return true;
}

bool DeviceContext::Polyline(const Point* points, int count)
{
    return RenderPoints(Op::Polyline, points, count);
}

bool DeviceContext::Polygon(const Point* points, int count)
{
    return RenderPoints(Op::Polygon, points, count);
}

bool DeviceContext::RenderPoints(Op op, const Point* points, int count)
{
    // Fewer than two points are refused, so Render can count on at least two. The current position
    // is neither used nor moved.
    if (!points || count < 2)
        return false;
    DrawCall call;
    call.op = op;
    call.points = points;
    call.count = count;
    Render(call);
    return true;
}

bool DeviceContext::RenderRect(Op op, int left, int top, int right, int bottom)
{
    DrawCall call;
    call.op = op;
    call.rect = {left, top, right, bottom};
    Render(call);
    return true;
}

bool DeviceContext::Rectangle(int left, int top, int right, int bottom)
{
    return RenderRect(Op::Rectangle, left, top, right, bottom);
}

bool DeviceContext::Ellipse(int left, int top, int right, int bottom)
{
    return RenderRect(Op::Ellipse, left, top, right, bottom);
}

bool DeviceContext::RenderArc(Op op, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    // These points live only until this method returns; a Render that keeps the call has to copy
    // them, as the recording context in BandedPaint.cpp does.
    const Point radials[2] = {{x1, y1}, {x2, y2}};
    DrawCall call;
    call.op = op;
    call.rect = {left, top, right, bottom};
    call.points = radials;
    call.count = 2;
    Render(call);
    return true;
}

bool DeviceContext::Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    return RenderArc(Op::Arc, left, top, right, bottom, x1, y1, x2, y2);
}

bool DeviceContext::Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    return RenderArc(Op::Pie, left, top, right, bottom, x1, y1, x2, y2);
}

bool DeviceContext::FillRect(const Rect& rect, const Brush& brush)
{
    DrawCall call;
    call.op = Op::FillRect;
    call.rect = rect;
    call.brush = &brush;
    Render(call);
    return true;
}

void DeviceContext::FillRects(const std::vector<Rect>& rects, const Brush& brush)
{
    // An empty list stops here, so an override of RenderRects can work out bounds without a case
    // for no rectangles.
    if (!rects.empty())
        RenderRects(rects.data(), int(rects.size()), brush);
}

// The plain way, one FillRect for each rectangle; a derived context can override it to take them
// all in one go.
void DeviceContext::RenderRects(const Rect* rects, int count, const Brush& brush)
{
    for (int i = 0; i < count; ++i)
        FillRect(rects[i], brush);
}

bool DeviceContext::TextOut(int x, int y, const QString& text)
{
    const Point at{x, y};
    DrawCall call;
    call.op = Op::TextOut;
    call.points = &at;
    call.count = 1;
    call.text = text;
    Render(call);
    return true;
}

bool DeviceContext::StretchImage(const Rect& dest, const QImage& image, const Rect& source)
{
    // The source rectangle may come from a stored file: keep it inside the picture.
    const Rect s = source.Normalized();
    const Rect inside{std::max(s.left, 0), std::max(s.top, 0), std::min(s.right, image.width()),
                      std::min(s.bottom, image.height())};
    // A source reaching past the picture is refused, not cropped: for an image 100 wide, a source
    // from 50 to 120 is cut to 100, no longer equals s, and nothing is drawn.
    if (image.isNull() || inside.IsEmpty() || inside != s)
        return false;
    DrawCall call;
    call.op = Op::StretchImage;
    call.rect = dest;
    call.image = &image;
    call.source = s;
    Render(call);
    return true;
}

QFont DeviceContext::DeviceFont() const
{
    // The font follows the vertical scale alone; fabs keeps its size positive when the y axis is
    // flipped.
    return ToQFont(m_state.font, std::fabs(ScaleY()));
}

Size DeviceContext::GetTextExtent(const QString& text) const
{
    const Size device = DeviceTextExtent(DeviceFont(), text);
    // Measured at device size, then scaled back: 30 device pixels at scale 0.5 are 60 logical
    // units.
    return {RoundToInt(device.cx / std::fabs(ScaleX())), RoundToInt(device.cy / std::fabs(ScaleY()))};
}

TextMetrics DeviceContext::GetTextMetrics() const
{
    const TextMetrics device = DeviceTextMetrics(DeviceFont());
    // Height, ascent and descent are rounded separately, so ascent plus descent can differ from
    // height by a unit.
    const double s = std::fabs(ScaleY());
    return {RoundToInt(device.height / s), RoundToInt(device.ascent / s), RoundToInt(device.descent / s)};
}

} // namespace platform::gdi
