// Printing the plan on one page: the transform that turns the drawing scale into printer
// pixels about the physical page's centre, and the page itself (underlay, grid and objects
// clipped to the paper's printable box, then the drawing frame). The same routine paints the
// printer's pages and the preview's.
#pragma once

#include "core/ModelServices.h"
#include "core/geometry/skRect.h"
#include "platform/print/Printer.h"

class CCorbelDoc;
class QPrinter;

namespace platform::gdi {
class DeviceContext;
}

struct PrintOptions
{
    int halftone = 1;   // 0: objects of other layers print dimmed
    int lineWeight = 1; // 0 thin .. 2 thick
};

namespace PlanPrint {

// The transform of a page and the printed rectangle (the paper's margin box in the plan).
struct PageTransform
{
    ::ViewTransform view;
    skRect printRect;
};
PageTransform ComputePrintTransform(const CCorbelDoc& document, const platform::print::PageMetrics& metrics);

// Paints the page on a context prepared for the printer's page.
void PrintPage(CCorbelDoc& document, platform::gdi::DeviceContext& dc, const platform::print::PageMetrics& metrics,
               const PrintOptions& options);
// Paints the page onto a device whose page has these metrics (a printer, or the preview's picture
// of the page at the screen's size); false when it cannot be painted on (a file that cannot be
// written).
bool PaintPage(QPaintDevice& device, const platform::print::PageMetrics& metrics, CCorbelDoc& document,
               const PrintOptions& options);
// Paints the page onto the printer.
bool PrintTo(QPrinter& printer, CCorbelDoc& document, const PrintOptions& options);

} // namespace PlanPrint
