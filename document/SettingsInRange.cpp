#include "document/SettingsInRange.h"

#include "document/CCorbelDocState.h"
#include "document/PlanReach.h"

namespace {

// A new layout's drawing scale.
constexpr double kDefaultScale = 100.0;
// Plan millimetres per paper millimetre: the scale table runs from 1:5 to 1:35000, and a layout
// fitted onto its paper takes a scale of the plan's own reach at most.
constexpr double kMinDrawingScale = 0.01;
constexpr double kMaxDrawingScale = 1.0e7;
// Plan millimetres per pixel: the zoom steps' finest, the fit's coarsest.
constexpr double kMinViewScale = 0.5;
constexpr double kMaxViewScale = 100000.0;

// The value where it lies in [low, high], else the fallback (a NaN is not in any range).
void KeepIn(double& value, double low, double high, double fallback)
{
    if (!(value >= low && value <= high))
        value = fallback;
}

} // namespace

void SettingsInRange::MainSettings(CCorbelDocState& s)
{
    const DocumentDefaults defaults;
    KeepIn(s.m_dScale, kMinDrawingScale, kMaxDrawingScale, kDefaultScale);
    // A span above a plan's reach draws one line; one too fine for the view is not drawn.
    KeepIn(s.defaults.m_dGridSpan, 1e-3, PlanReach::kReach, defaults.m_dGridSpan);
    KeepIn(s.defaults.m_WallSettings.ceilingHeight, 0.0, PlanReach::kReach, defaults.m_WallSettings.ceilingHeight);
}

void SettingsInRange::LaterSettings(CCorbelDocState& s)
{
    if (!PlanReach::IsWithinReach({s.m_dGridOriginX, s.m_dGridOriginY}))
        s.m_dGridOriginX = s.m_dGridOriginY = 0.0;
    const EllipseSettings defaults;
    EllipseSettings& ellipse = s.defaults.m_EllipseSettings;
    KeepIn(ellipse.width, 0.0, PlanReach::kReach, defaults.width);
    KeepIn(ellipse.height, 0.0, PlanReach::kReach, defaults.height);
}

std::optional<ViewTransform> SettingsInRange::StoredView(const ViewTransform& view)
{
    if (!PlanReach::IsWithinReach({view.originX, view.originY}) || !(view.scale >= kMinViewScale && view.scale <= kMaxViewScale))
        return std::nullopt;
    return view;
}
