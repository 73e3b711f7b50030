/*
 * Maps logical units onto a printer page by a negative vertical extent and an origin moved to the
 * centre.
 */
#include "platform/print/PrintPage.h"

#include "platform/gdi/DeviceContext.h"

#include <algorithm>

namespace platform::print {

void PrepareCentredPage(platform::gdi::DeviceContext& dc, const PageMetrics& metrics)
{
    using namespace platform::gdi;
    dc.SetMapMode(MM_ANISOTROPIC);
    // Device pixels count from the printable corner: a width of 4960 with an offset of 100 puts
    // the centre at 2380.
    dc.SetViewportOrg(metrics.physicalWidth / 2 - metrics.offsetX, metrics.physicalHeight / 2 - metrics.offsetY);
    dc.SetViewportExt(metrics.dpiX, -metrics.dpiY);
    dc.SetWindowOrg(0, 0);
    // At 1200 by 600 dpi a unit is 2 pixels across and 1 down, so lengths match.
    const int unit = std::max(1, std::min(metrics.dpiX, metrics.dpiY));
    dc.SetWindowExt(unit, unit);
    dc.SetBkMode(TRANSPARENT);
}

} // namespace platform::print
