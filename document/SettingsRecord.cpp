#include "document/SettingsRecord.h"

#include "core/geometry/ReadLimits.h"
#include "document/CCorbelDocState.h"

#include <cmath>

namespace SettingsRecord {
namespace {

// An arrow a metre long on paper: far larger than any a plan takes.
constexpr double kLargestArrow = 1000.0;

// A length on the plan: positive and within reach (false for NaN).
bool isLength(double value) { return value > 0.0 && value <= kPlanReach; }

} // namespace

bool KeepUsable(CCorbelDocState& state)
{
    const DocumentDefaults defaults;
    DocumentDefaults& d = state.defaults;
    bool putBack = false;
    const auto keep = [&putBack](bool usable, auto&& reset) {
        if (!usable) {
            reset();
            putBack = true;
        }
    };
    keep(isLength(d.m_dGridSpan), [&] { d.m_dGridSpan = defaults.m_dGridSpan; });
    keep(WithinReach(state.m_dGridOriginX, state.m_dGridOriginY),
         [&] { state.m_dGridOriginX = state.m_dGridOriginY = 0.0; });
    keep(isLength(d.m_WallSettings.ceilingHeight),
         [&] { d.m_WallSettings.ceilingHeight = defaults.m_WallSettings.ceilingHeight; });
    keep(isLength(d.m_EllipseSettings.width) && isLength(d.m_EllipseSettings.height), [&] {
        d.m_EllipseSettings.width = defaults.m_EllipseSettings.width;
        d.m_EllipseSettings.height = defaults.m_EllipseSettings.height;
    });
    for (float* arrow : {&d.m_LineSettings.width4, &d.m_LineSettings.width5})
        keep(*arrow >= 0.0f && *arrow <= kLargestArrow, [&] { *arrow = 0.0f; });
    return putBack;
}

} // namespace SettingsRecord
