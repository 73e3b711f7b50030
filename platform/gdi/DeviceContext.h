// The drawing context the drawing code paints through: selected pen, brush and
// font, text colour and alignment, background mode and colour, raster
// operation, the logical-to-device mapping, clipping and a stack of saved
// states. Coordinates of drawing calls are logical units; regions are device
// pixels. Subclasses render the calls (onto a QPainter, or into a record).
#pragma once

#include "platform/gdi/FontEngine.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Types.h"

#include <QImage>
#include <QPointF>
#include <QString>

#include <vector>

namespace platform::gdi {

enum : int { TRANSPARENT = 1, OPAQUE = 2 };
// Raster operations the feedback drawing uses.
enum : int { R2_NOT = 6, R2_XORPEN = 7, R2_NOTXORPEN = 10, R2_COPYPEN = 13 };
enum : int { TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_TOP = 0, TA_BOTTOM = 8, TA_BASELINE = 24 };
enum : int { TA_HORIZONTAL_MASK = 6, TA_VERTICAL_MASK = 24 };
enum : int { MM_TEXT = 1, MM_ANISOTROPIC = 8 };

// Logical to device: device = (logical - windowOrg) * viewportExt / windowExt + viewportOrg.
// MM_TEXT keeps both extents at (1, 1).
struct Mapping
{
    int mode = MM_TEXT;
    Point windowOrg;
    Size windowExt{1, 1};
    Point viewportOrg;
    Size viewportExt{1, 1};
    friend bool operator==(const Mapping&, const Mapping&) = default;
};

struct DcState
{
    Pen pen = Pen::Black();
    Brush brush = Brush::Solid(RGB(255, 255, 255));
    Font font;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int textAlign = TA_TOP | TA_LEFT;
    int polyFillMode = ALTERNATE;
    Point brushOrg;
    Point position;
    Mapping mapping;
    bool clipped = false;
    Region clip;
};

enum class Op { MoveTo, LineTo, Polyline, Polygon, Rectangle, Ellipse, Arc, Pie, FillRect, TextOut, StretchImage };

// One drawing call as the context hands it to its renderer, in logical units.
// LineTo carries the start and end point; Arc and Pie the bounding rectangle
// and the two radial points; FillRect its own brush; StretchImage the image and
// its source rectangle in image pixels.
struct DrawCall
{
    Op op = Op::MoveTo;
    const Point* points = nullptr;
    int count = 0;
    Rect rect;
    QString text;
    const Brush* brush = nullptr;
    const QImage* image = nullptr;
    Rect source;
};

class DeviceContext
{
public:
    DeviceContext() = default;
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;
    virtual ~DeviceContext() = default;

    // Objects and attributes; each setter answers the value it replaced.
    Pen SelectPen(const Pen& pen);
    Brush SelectBrush(const Brush& brush);
    Font SelectFont(const Font& font);
    COLORREF SetTextColor(COLORREF color);
    COLORREF SetBkColor(COLORREF color);
    // Unknown values are refused with 0 and change nothing.
    int SetBkMode(int mode);
    int SetROP2(int rop);
    int SetPolyFillMode(int mode);
    int SetTextAlign(int align);
    Point SetBrushOrg(int x, int y);
    const DcState& State() const { return m_state; }

    // Mapping. The extents are honoured in MM_ANISOTROPIC only; a zero extent is refused.
    int SetMapMode(int mode);
    Point SetWindowOrg(int x, int y);
    Point SetViewportOrg(int x, int y);
    bool SetWindowExt(int cx, int cy);
    bool SetViewportExt(int cx, int cy);
    // Conversions round to the nearest unit.
    Point LPtoDP(const Point& p) const;
    Point DPtoLP(const Point& p) const;
    void LPtoDP(Point* points, int count) const;
    void DPtoLP(Point* points, int count) const;

    // Clipping, in device pixels. Answers the kind of the new clip region.
    int IntersectClipRect(int left, int top, int right, int bottom);
    // A null region with RGN_COPY removes the clip.
    int SelectClipRgn(const Region* region, int mode = RGN_COPY);
    // 1 and the clip region when there is one, 0 when drawing is not clipped.
    int GetClipRgn(Region& out) const;
    // The device region of a polygon given in logical points, filled by the current fill mode.
    Region CreatePolygonRegion(const Point* points, int count) const;

    // Saved states: SaveDC answers the new level; RestoreDC takes a level, or a
    // negative count back from the newest.
    int SaveDC();
    bool RestoreDC(int level);

    // Drawing, in logical units. Calls with missing or too few points draw nothing and answer false.
    Point MoveTo(int x, int y);
    Point GetCurrentPosition() const { return m_state.position; }
    bool LineTo(int x, int y);
    bool Polyline(const Point* points, int count);
    bool Polygon(const Point* points, int count);
    bool Rectangle(int left, int top, int right, int bottom);
    bool Ellipse(int left, int top, int right, int bottom);
    // Counter-clockwise as seen on the device, from the radial through (x1, y1)
    // to the radial through (x2, y2); equal radials give the whole ellipse.
    bool Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
    bool Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
    bool FillRect(const Rect& rect, const Brush& brush);
    // The rectangles filled as FillRect fills each; a renderer may fill them in one go.
    void FillRects(const std::vector<Rect>& rects, const Brush& brush);
    // At the reference point named by the text alignment, turned by the font's escapement.
    bool TextOut(int x, int y, const QString& text);
    bool StretchImage(const Rect& dest, const QImage& image, const Rect& source);

    // Measuring with the selected font, in logical units.
    Size GetTextExtent(const QString& text) const;
    TextMetrics GetTextMetrics() const;

    // Takes over the state and the saved states of another context (one that drew for this one).
    void CopyStateFrom(const DeviceContext& other);

protected:
    virtual void Render(const DrawCall& call) = 0;
    virtual void RenderRects(const Rect* rects, int count, const Brush& brush);
    // For renderers of calls made elsewhere: the state the call was made in.
    void LoadState(const DcState& state) { m_state = state; }

    // For renderers: the mapping in doubles, device pixels per logical unit, and the selected font at device size.
    QPointF ToDevice(const Point& p) const;
    double ScaleX() const;
    double ScaleY() const;
    QFont DeviceFont() const;

private:
    bool RenderRect(Op op, int left, int top, int right, int bottom);
    bool RenderPoints(Op op, const Point* points, int count);
    bool RenderArc(Op op, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);

    DcState m_state;
    std::vector<DcState> m_saved;
};

} // namespace platform::gdi
