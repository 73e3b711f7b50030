/*
 * Converts between plan points and the drawing's centred logical units, and moves the view over
 * the plan. A plan coordinate is logical * scale + origin, so scale is plan units per logical unit
 * and a smaller scale shows more detail. The zoom, scroll and fit methods first set origin or
 * scale and then call PushHistory, which records the finished state. GoPrevious and GoNext restore
 * recorded states through Apply and add no entries.
 */
#include "planview/ViewTransform.h"

#include <algorithm>
#include <cmath>

using platform::gdi::Point;
using platform::gdi::Rect;

namespace planview {

namespace {

// Adding the ring size keeps the remainder from going negative one step below zero: Wrap(-1) is
// 15, Wrap(16) is 0.
int Wrap(int index)
{
    return (index + ViewTransform::kHistorySize) % ViewTransform::kHistorySize;
}

// A scroll moves by a fifth of the given length, at least one plan unit.
double ScrollStep(double length)
{
    return std::max(length * 20.0 / kBaseScale, 1.0);
}

double NonZero(double value)
{
    return std::fabs(value) < 1e-10 ? 1e-10 : value;
}

} // namespace

int ViewTransform::ZoomInStep()
{
    // Finds the first step not below the scale and takes the one before it: 100 goes to 70, 120 to
    // 100. At 0.5 or less the index is held at 0; above 35000 the result is 35000.
    const auto next = std::find_if(kZoomSteps.begin(), kZoomSteps.end(), [&](double s) { return scale <= s; });
    const auto i = next - kZoomSteps.begin();
    scale = next == kZoomSteps.end() ? kZoomSteps.back() : kZoomSteps[std::max<std::ptrdiff_t>(i - 1, 0)];
    PushHistory();
    return 1;
}

int ViewTransform::ZoomOutStep()
{
    // Strictly greater, so a scale already on a step moves on: 100 and 120 both go to 150.
    const auto next = std::find_if(kZoomSteps.begin(), kZoomSteps.end(), [&](double s) { return scale < s; });
    scale = next == kZoomSteps.end() ? kZoomSteps.back() : *next;
    PushHistory();
    return 1;
}

int ViewTransform::ScrollLeft(const skPoint& size)
{
    originX -= ScrollStep(size.x);
    PushHistory();
    return 1;
}

int ViewTransform::ScrollRight(const skPoint& size)
{
    originX += ScrollStep(size.x);
    PushHistory();
    return 1;
}

int ViewTransform::ScrollUp(const skPoint& size)
{
    originY += ScrollStep(size.y);
    PushHistory();
    return 1;
}

int ViewTransform::ScrollDown(const skPoint& size)
{
    originY -= ScrollStep(size.y);
    PushHistory();
    return 1;
}

int ViewTransform::ZoomToRect(double margin, const skRect& target, const skRect& visible)
{
    // A target that is no number (damaged bounds) leaves the view as it is.
    if (!std::isfinite(target.x1 + target.y1 + target.x2 + target.y2))
        return 0;
    originX = (target.x1 + target.x2) / 2.0;
    originY = (target.y1 + target.y2) / 2.0;
    const double vw = NonZero(visible.x2 - visible.x1);
    const double vh = NonZero(visible.y2 - visible.y1);
    // The visible rectangle was measured at the current scale, so scale must still hold the old
    // value here. A target 4000 wide in a view 8000 wide at scale 100 gives 50; the larger of the
    // two axes is used so that both fit.
    const double fx = (target.x2 - target.x1) * scale / vw;
    const double fy = (target.y2 - target.y1) * scale / vh;
    const double wanted = std::max(fx, fy) * margin;
    // A reversed or damaged rectangle (negative or no number) takes the nearest bound.
    scale = wanted >= kMinFitScale ? std::min(wanted, kMaxFitScale) : kMinFitScale;
    PushHistory();
    return 1;
}

void ViewTransform::PushHistory()
{
    m_current = Wrap(m_current + 1);
    // Views ahead of the current one are dropped: a change made after going back becomes the
    // newest.
    m_newest = m_current;
    // The ring is full once the new entry overwrites the oldest one.
    if (m_oldest == m_current)
        m_oldest = Wrap(m_oldest + 1);
    m_historyOrigin[m_current] = skPoint(originX, originY);
    m_historyScale[m_current] = scale;
}

bool ViewTransform::Apply(int index)
{
    // Slots start with scale 0, which marks them as unwritten. The first push goes to slot 1, so
    // going back from there meets the empty slot 0 and leaves the view untouched.
    if (m_historyScale[index] == 0.0)
        return false;
    m_current = index;
    originX = m_historyOrigin[index].x;
    originY = m_historyOrigin[index].y;
    scale = m_historyScale[index];
    return true;
}

bool ViewTransform::GoPrevious()
{
    return m_current != m_oldest && Apply(Wrap(m_current - 1));
}

bool ViewTransform::GoNext()
{
    return m_current != m_newest && Apply(Wrap(m_current + 1));
}

void ViewTransform::CopyFrom(const ViewTransform& other)
{
    originX = other.originX;
    originY = other.originY;
    scale = other.scale;
    m_oldest = other.m_oldest;
    m_newest = other.m_newest;
    m_current = other.m_current;
    m_historyOrigin = other.m_historyOrigin;
    m_historyScale = other.m_historyScale;
    outputMode = 0;
}

Rect ViewTransform::WorldToDeviceRect(const skRect& rect, const ::ViewTransform& view)
{
    const Point a = WorldToDevicePoint(skPoint(rect.x1, rect.y1), view);
    const Point b = WorldToDevicePoint(skPoint(rect.x2, rect.y2), view);
    return {a.x, a.y, b.x, b.y};
}

void ViewTransform::WorldRectToCorners(const skRect& rect, Point corners[4], const ::ViewTransform& view)
{
    corners[0] = WorldToDevicePoint(skPoint(rect.x1, rect.y1), view);
    corners[1] = WorldToDevicePoint(skPoint(rect.x1, rect.y2), view);
    corners[2] = WorldToDevicePoint(skPoint(rect.x2, rect.y2), view);
    corners[3] = WorldToDevicePoint(skPoint(rect.x2, rect.y1), view);
}

} // namespace planview

Point WorldToDevicePoint(const skPoint& point, const ::ViewTransform& view) { return ToDevice(view, point); }

void WorldToDevicePoints(std::span<const skPoint> points, const ::ViewTransform& view, Point* out)
{
    for (const skPoint& p : points)
        *out++ = WorldToDevicePoint(p, view);
}

void PrepareCentredDC(platform::gdi::DeviceContext& dc, int width, int height)
{
    // Must come before the extents, which GDI ignores in its fixed mapping modes. In a window of
    // 800 by 600, logical (10, 20) lands on pixel (410, 280).
    dc.SetMapMode(platform::gdi::MM_ANISOTROPIC);
    dc.SetViewportOrg(width / 2, height / 2);
    dc.SetViewportExt(1, -1);
    dc.SetWindowOrg(0, 0);
    dc.SetWindowExt(1, 1);
    dc.SetBkMode(platform::gdi::TRANSPARENT);
}

bool DeviceToWorldPoint(const Point& device, const ::ViewTransform& view, skPoint& out,
                        const platform::gdi::DeviceContext& dc)
{
    const Point p = dc.DPtoLP(device);
    out = skPoint(p.x * view.scale + view.originX, p.y * view.scale + view.originY);
    return true;
}

void DeviceToWorldRect(const Rect& device, const ::ViewTransform& view, skRect& out,
                       const platform::gdi::DeviceContext& dc)
{
    skPoint a;
    skPoint b;
    DeviceToWorldPoint({device.left, device.top}, view, a, dc);
    DeviceToWorldPoint({device.right, device.bottom}, view, b, dc);
    // Under a y-up mapping the device top gives the larger plan y, so a.y is then above b.y.
    out = skRect(a.x, a.y, b.x, b.y);
}

// The input must already be in centred logical units; raw pixels would lack the shift to the
// centre and the y flip.
void DeviceToWorldRectNoDC(const ::ViewTransform& view, const Rect& logical, skRect& out)
{
    out = skRect(logical.left * view.scale + view.originX, logical.top * view.scale + view.originY,
                 logical.right * view.scale + view.originX, logical.bottom * view.scale + view.originY);
}
