/*
 * Reads and applies a document's page setup and grid settings. Map binds two commands to handlers
 * that fill a dialog from the document state and, on OK, pass its values to ApplyPageSetup or
 * ApplyGridSetting, which write them back and redraw the views. Automatic scaling is left to one
 * shared fitter, which has to be set through SetDrawingAreaFitter beforehand; without it, that
 * branch stores the margins but fits nothing.
 */
#include "planview/commands/SheetCommands.h"

#include "planview/DocumentCommands.h"
#include "document/CCorbelDoc.h"
#include "document/DocCommandIds.h"
#include "document/DocumentHost.h"
#include "planview/CCorbelView.h"
#include "planview/commands/ZoomCommands.h"
#include "planview/dialogs/skSheetDialogs.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>
#include <cmath>

namespace SheetCommands {

namespace {

constexpr double kMinScale = 5.0;
constexpr double kMaxScale = 35000.0;

// The static inside the function is created on first use, so a fitter can be set at any time, even
// during start-up. Callers test it before calling it.
DrawingAreaFitter& Fitter()
{
    static DrawingAreaFitter fitter;
    return fitter;
}

// The centre of the paper's printable area in the plan at a scale.
skPoint PrintableCentre(const skPaper& paper, double scale)
{
    // Half the printable width is added to the left margin, then scaled to the plan. With width
    // 420, side margins of 10 and scale 100, x is 100 * (10 + 200) = 21000 plus the origin.
    return {scale * (paper.m_marginLeft + (paper.m_width - paper.m_marginLeft - paper.m_marginRight) / 2.0) +
                paper.m_originX,
            scale * (paper.m_marginBottom + (paper.m_height - paper.m_marginTop - paper.m_marginBottom) / 2.0) +
                paper.m_originY};
}

void StoreMargins(skPaper& paper, const PageSetup& values)
{
    paper.m_marginLeft = values.left;
    paper.m_marginRight = values.right;
    paper.m_marginBottom = values.bottom;
    paper.m_marginTop = values.top;
}

} // namespace

void SetDrawingAreaFitter(DrawingAreaFitter fitter) { Fitter() = std::move(fitter); }

void FitDrawingArea(CCorbelDoc& document, bool resetMargins, double width, double height, double left,
                    double bottom)
{
    if (Fitter())
        Fitter()(document, resetMargins, width, height, left, bottom);
}

PageSetup CurrentPageSetup(const CCorbelDoc& document)
{
    const skPaper& paper = document.State().m_Paper;
    return {paper.m_shown, paper.m_marginLeft, paper.m_marginRight, paper.m_marginBottom, paper.m_marginTop, 0,
            document.State().m_dScale};
}

void ApplyPageSetup(const DocCommandContext& context, const PageSetup& values)
{
    CCorbelDoc& doc = context.document;
    skPaper& paper = doc.GetPaper();
    double& scale = doc.State().m_dScale;
    paper.m_shown = paper.m_outlineFlag = values.showOutlines ? 1 : 0;
    if (values.automaticScale) {
        StoreMargins(paper, values);
        skRect extent;
        // An empty document skips the fit. The extent's corners may come in either order, hence
        // the absolute sizes and the minimum for the lower left corner.
        if (doc.GetPrimitiveList()->GetExtent(extent, false) > 0 && Fitter())
            Fitter()(doc, false, std::fabs(extent.x2 - extent.x1), std::fabs(extent.y2 - extent.y1),
                     std::min(extent.x1, extent.x2), std::min(extent.y1, extent.y2));
    } else {
        // The centre must be taken before the new margins and scale are stored, as it is the old
        // one that CenterAt puts the paper back on.
        const skPoint centre = PrintableCentre(paper, scale);
        StoreMargins(paper, values);
        // A typed 3 becomes 5 and 50000 becomes 35000. If the result equals the current scale, the
        // paper is not moved.
        const double typed = std::clamp(values.scale, kMinScale, kMaxScale);
        if (typed != scale) {
            scale = typed;
            paper.CenterAt(scale, centre);
        }
    }
    ZoomCommands::ZoomToPaper(context);
    DocumentCommands::RedrawViews(context);
}

void ApplyGridSetting(const DocCommandContext& context, double span, bool show)
{
    CCorbelDocState& state = context.document.State();
    state.defaults.m_dGridSpan = span;
    state.m_bShowGrid = show ? 1 : 0;
    context.document.SetModifiedFlag(true);
    DocumentCommands::RedrawViews(context);
    DocumentHost::Views().UpdateStatusBar();
}

void Map(const DocCommandContext& context)
{
    // The context is captured by value because the handler runs after Map has returned.
    context.document.MapCommand(DocCmd::PageSetup, [context] {
        const PageSetup start = CurrentPageSetup(context.document);
        skPageSetupDialog dialog(context.view);
        dialog.m_showOutlines = start.showOutlines;
        dialog.m_left = start.left;
        dialog.m_right = start.right;
        dialog.m_bottom = start.bottom;
        dialog.m_top = start.top;
        dialog.m_automaticScale = start.automaticScale;
        dialog.m_scale = start.scale;
        if (dialog.DoModal() != platform::ui::IDOK)
            return;
        ApplyPageSetup(context, {dialog.m_showOutlines, dialog.m_left, dialog.m_right, dialog.m_bottom, dialog.m_top,
                                 dialog.m_automaticScale, dialog.m_scale});
    });
    context.document.MapCommand(DocCmd::GridSettings, [context] {
        const CCorbelDocState& state = context.document.State();
        skGridSetDialog dialog(context.view);
        dialog.m_span = state.defaults.m_dGridSpan;
        dialog.m_show = state.m_bShowGrid;
        if (dialog.DoModal() == platform::ui::IDOK)
            ApplyGridSetting(context, dialog.m_span, dialog.m_show != 0);
    });
}

} // namespace SheetCommands
