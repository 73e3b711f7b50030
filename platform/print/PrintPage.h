// A printer page as the plan's drawing code sees it: logical (0, 0) at the centre of the
// physical page, y up, one logical unit a printer pixel.
#pragma once

#include "platform/print/Printer.h"

namespace platform::gdi {
class DeviceContext;
}

namespace platform::print {

void PrepareCentredPage(platform::gdi::DeviceContext& dc, const PageMetrics& metrics);

} // namespace platform::print
