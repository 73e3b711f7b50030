/*
 * Exchanges the engine's drawing values between members and text fields, in both directions.
 */
#include "view3d/skViewCheckDialog.h"

#include "platform/ui/DataExchange.h"

namespace {

// The longest grid interval and base the engine is given, mm (ten kilometres).
constexpr float kLongest = 1e7f;

} // namespace

void skViewCheckDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_BASE_MODE, m_baseMode);
    // Each range check directly follows its own field's transfer, because in MFC style a failed
    // check refers to the control exchanged last.
    DDV_MinMaxInt(pDX, m_baseMode, 0, 1);
    DDX_Text(pDX, IDC_BASE_SIZE, m_baseSize);
    DDV_MinMaxFloat(pDX, m_baseSize, 1.0f, kLongest);
    DDX_Text(pDX, IDC_FAR, m_far);
    DDX_Text(pDX, IDC_NEAR, m_near);
    DDX_Text(pDX, IDC_GRID_INTERVAL, m_gridInterval);
    DDV_MinMaxFloat(pDX, m_gridInterval, 1.0f, kLongest);
    DDX_Text(pDX, IDC_GRID_MODE, m_gridMode);
    DDX_Text(pDX, IDC_UNIT, m_unit);
    DDX_Text(pDX, IDC_SHADING, m_shadingMethod);
    DDX_Text(pDX, IDC_LIGHT, m_light);
}
