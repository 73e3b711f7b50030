#include "view3d/skViewCheckDialog.h"

#include "platform/ui/DataExchange.h"

void skViewCheckDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_BASE_MODE, m_baseMode);
    DDX_Text(pDX, IDC_BASE_SIZE, m_baseSize);
    DDX_Text(pDX, IDC_FAR, m_far);
    DDX_Text(pDX, IDC_NEAR, m_near);
    DDX_Text(pDX, IDC_GRID_INTERVAL, m_gridInterval);
    DDX_Text(pDX, IDC_GRID_MODE, m_gridMode);
    DDX_Text(pDX, IDC_UNIT, m_unit);
    DDX_Text(pDX, IDC_SHADING, m_shadingMethod);
    DDX_Text(pDX, IDC_LIGHT, m_light);
}
