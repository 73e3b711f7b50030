// The plan view's transform: the mapping record the drawing code reads (origin,
// scale, print line mode) with the zoom steps, the scroll steps, the fit to a
// rectangle and the ring of the last sixteen views for previous and next view.
// Logical (0, 0) is the centre of the window; one logical unit is one pixel.
#pragma once

#include "core/ModelServices.h"
#include "core/geometry/skPoint.h"
#include "core/geometry/skRect.h"
#include "platform/gdi/DeviceContext.h"

#include <array>
#include <span>

class CCorbelView;

namespace planview {

// The base scale: the initial scale and the unit of the scroll step.
inline constexpr double kBaseScale = 100.0;

// The zoom steps, ascending.
inline constexpr std::array<double, 30> kZoomSteps{0.5,  1,    1.5,  3,    5,    7.5,   10,    15,    20,    30,
                                                   50,   70,   100,  150,  200,  300,   400,   600,   800,   1200,
                                                   1600, 2000, 3000, 4500, 6000, 9000,  12000, 18000, 25000, 35000};

class ViewTransform : public ::ViewTransform
{
public:
    static constexpr int kHistorySize = 16;
    static constexpr double kMinFitScale = 5.0;
    static constexpr double kMaxFitScale = 100000.0;

    ViewTransform() { scale = kBaseScale; }

    // Each change pushes the new state into the history and answers 1.
    int ZoomInStep();
    int ZoomOutStep();
    int ScrollLeft(const skPoint& size);
    int ScrollRight(const skPoint& size);
    int ScrollUp(const skPoint& size);
    int ScrollDown(const skPoint& size);
    // Centres on the target and scales it to fill the visible rectangle times the margin factor;
    // 0 and no change for a target with a coordinate that is no number.
    int ZoomToRect(double margin, const skRect& target, const skRect& visible);
    void PushHistory();
    // Previous and next view: false when the ring has no written entry that way.
    bool GoPrevious();
    bool GoNext();
    // Origin, scale and history of another transform; the print line mode goes back to 0.
    void CopyFrom(const ViewTransform& other);

    static platform::gdi::Rect WorldToDeviceRect(const skRect& rect, const ::ViewTransform& view);
    // (x1, y1), (x1, y2), (x2, y2), (x2, y1).
    static void WorldRectToCorners(const skRect& rect, platform::gdi::Point corners[4], const ::ViewTransform& view);

    int OldestIndex() const { return m_oldest; }
    int NewestIndex() const { return m_newest; }
    int CurrentIndex() const { return m_current; }
    skPoint HistoryOrigin(int index) const { return m_historyOrigin[index]; }
    double HistoryScale(int index) const { return m_historyScale[index]; }

    CCorbelView* m_owner = nullptr;

private:
    bool Apply(int index);

    int m_oldest = 0;
    int m_newest = 0;
    int m_current = 0;
    std::array<skPoint, kHistorySize> m_historyOrigin{};
    std::array<double, kHistorySize> m_historyScale{};
};

} // namespace planview

// Plan points to logical units, truncated toward zero.
void WorldToDevicePoints(std::span<const skPoint> points, const ::ViewTransform& view, platform::gdi::Point* out);
platform::gdi::Point WorldToDevicePoint(const skPoint& point, const ::ViewTransform& view);
// A plan view's mapping on a window of the size: one logical unit per pixel, y up, logical (0, 0)
// in the middle; transparent text background.
void PrepareCentredDC(platform::gdi::DeviceContext& dc, int width, int height);
// Device pixels through the context's mapping to plan points; answers whether the context converted.
bool DeviceToWorldPoint(const platform::gdi::Point& device, const ::ViewTransform& view, skPoint& out,
                        const platform::gdi::DeviceContext& dc);
void DeviceToWorldRect(const platform::gdi::Rect& device, const ::ViewTransform& view, skRect& out,
                       const platform::gdi::DeviceContext& dc);
// Logical units to plan units without a context.
void DeviceToWorldRectNoDC(const ::ViewTransform& view, const platform::gdi::Rect& logical, skRect& out);
