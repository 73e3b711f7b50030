/*
 * Maps the paper onto the plan at the drawing scale and paints the page in layers. PrintTo reads
 * the printer's metrics, PaintPage opens and prepares the device, and PrintPage draws with the
 * transform and margin box from ComputePrintTransform. The context has to be centred on the page
 * before PrintPage runs, since the transform's origin is the plan point at the page's centre.
 * Raster, grid and objects are drawn under a clip, the frame after it is lifted.
 */
#include "planview/print/PlanPrint.h"

#include "document/CCorbelDoc.h"
#include "document/DocumentHost.h"
#include "elements/raster/skRaster.h"
#include "planview/PlanGrid.h"
#include "planview/ViewTransform.h"
#include "planview/snap/SnapPoint.h"
#include "platform/gdi/PainterDC.h"
#include "platform/print/PrintPage.h"

#include <QPrinter>

#include <algorithm>
#include <cmath>

using namespace platform::gdi;
using platform::print::PageMetrics;

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kMinPrinterScale = 0.01;
constexpr double kFrameGrowth = 100.0;
constexpr COLORREF kPrintGridColor = RGB(102, 102, 102);

// A plan rectangle in the context's logical units, its corners ordered.
Rect LogicalRect(const skRect& rect, const ::ViewTransform& view)
{
    const Point a = WorldToDevicePoint({rect.x1, rect.y1}, view);
    const Point b = WorldToDevicePoint({rect.x2, rect.y2}, view);
    return Rect{a.x, a.y, b.x, b.y}.Normalized();
}

// DrawGrid is given device units while IntersectClipRect takes logical ones, hence two forms of
// the same box. The mapping may flip an axis, so the corners are ordered again.
Rect DeviceRect(const Rect& logical, const DeviceContext& dc)
{
    const Point a = dc.LPtoDP({logical.left, logical.top});
    const Point b = dc.LPtoDP({logical.right, logical.bottom});
    return Rect{a.x, a.y, b.x, b.y}.Normalized();
}

} // namespace

namespace PlanPrint {

PageTransform ComputePrintTransform(const CCorbelDoc& document, const PageMetrics& metrics)
{
    const CCorbelDocState& state = document.State();
    const skPaper& paper = state.m_Paper;
    const double s = state.m_dScale;
    // At least 1, so that a device reporting a resolution of 0 causes no division by zero.
    const double dx = std::max(1, metrics.dpiX);
    const double dy = std::max(1, metrics.dpiY);
    const double width = metrics.physicalWidth / dx * kMmPerInch;
    const double height = metrics.physicalHeight / dy * kMmPerInch;
    PageTransform page;
    // Plan millimetres per printer pixel: at s = 100 and 600 dpi, 100 * 25.4 / 600 = 4.23. A page
    // of 6000 pixels is 254 mm wide, so its centre lies 100 * 254 / 2 = 12700 beyond m_originX.
    page.view.scale = std::max(s * kMmPerInch / dx, kMinPrinterScale);
    page.view.originX = paper.m_originX + s * width / 2.0;
    page.view.originY = paper.m_originY + s * height / 2.0;
    // Margins are paper millimetres and grow with s: a left margin of 10 at s = 100 puts x1 at
    // m_originX + 1000. The bottom margin goes with the lower y, the top one with the upper.
    page.printRect = skRect(paper.m_originX + s * paper.m_marginLeft, paper.m_originY + s * paper.m_marginBottom,
                            paper.m_originX + s * (width - paper.m_marginRight),
                            paper.m_originY + s * (height - paper.m_marginTop));
    return page;
}

void PrintPage(CCorbelDoc& document, DeviceContext& dc, const PageMetrics& metrics, const PrintOptions& options)
{
    PageTransform page = ComputePrintTransform(document, metrics);
    ::ViewTransform& view = page.view;
    // Set through the reference before any drawing, because every layer below is drawn with this
    // view.
    view.outputMode = std::clamp(options.lineWeight, 0, 2);
    const bool dim = options.halftone == 0;
    const CCorbelDocState& state = document.State();
    const double s = state.m_dScale;
    const Rect clip = LogicalRect(page.printRect, view);
    skRect printRect = page.printRect;
    printRect.Normalize();

    dc.SaveDC();
    dc.IntersectClipRect(clip.left, clip.top, clip.right, clip.bottom);
    if (skRaster* raster = document.GetRaster(); raster && raster->HasPicture())
        raster->Draw(PlanRect{printRect.x1, printRect.y2, printRect.x2, printRect.y1}, view, dc);
    GridSettings grid = DocumentGrid(document);
    grid.color = kPrintGridColor;
    DrawGrid(view, DeviceRect(clip, dc), grid, dc);
    // Objects on the frame layer are left out here, as they would be cut at the margins; the last
    // step draws them without the clip.
    if (skPrimitiveList* list = document.GetPrimitiveList())
        list->Draw(view, dc, printRect, document.GetCurrentLayer(), dim, nullptr, skPrimitiveList::FilterAllBut,
                   skPaper::kFrameLayer);
    // Lifts the clip, so that the frame can reach into the margins; -1 means the state saved last.
    dc.RestoreDC(-1);

    const skPaper& paper = state.m_Paper;
    skRect frame;
    skPoint centre;
    if (paper.GetFrameRectAtScale(s, frame) > 0 && paper.GetFrameCenter(centre) > 0) {
        frame.Normalize();
        // The growth is in plan units: 100 on each side is 1 mm on paper at s = 100 and 2 mm at s
        // = 50.
        frame = skRect(frame.x1 - kFrameGrowth, frame.y1 - kFrameGrowth, frame.x2 + kFrameGrowth,
                       frame.y2 + kFrameGrowth);
        paper.Draw(view, dc, nullptr, skPaper::DrawFrameObjects, frame, document.GetCurrentLayer(), false, s);
    }
    // While the frame is edited its objects are in the plan's list.
    if (DocumentHost::Get().IsFrameEditing()) {
        skRect paperRect;
        paper.GetPaperRect(s, paperRect);
        paperRect.Normalize();
        document.GetPrimitiveList()->Draw(view, dc, paperRect, document.GetCurrentLayer(), false, nullptr,
                                          skPrimitiveList::FilterOnly, skPaper::kFrameLayer);
    }
}

bool PaintPage(QPaintDevice& device, const PageMetrics& metrics, CCorbelDoc& document, const PrintOptions& options)
{
    PainterDC dc(&device);
    if (!dc.IsActive())
        return false;
    platform::print::PrepareCentredPage(dc, metrics);
    PrintPage(document, dc, metrics, options);
    return true;
}

bool PrintTo(QPrinter& printer, CCorbelDoc& document, const PrintOptions& options)
{
    return PaintPage(printer, platform::print::MetricsOf(printer), document, options);
}

} // namespace PlanPrint
