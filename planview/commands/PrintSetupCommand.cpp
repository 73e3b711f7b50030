// Print Setup (57606): printer, paper and orientation, margins and scale. A new paper or
// orientation rebuilds the drawing frame from the paper's default template; the same paper
// keeps the frame where it is and places the paper around it again.
#include "planview/commands/PrintCommands.h"

#include "document/AppPrinter.h"
#include "document/CCorbelDoc.h"
#include "document/DocumentHost.h"
#include "planview/CCorbelView.h"
#include "planview/commands/SheetCommands.h"
#include "planview/commands/ZoomCommands.h"
#include "planview/print/skPrintDialogs.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>
#include <cmath>

namespace PrintCommands {

namespace {

// A scale from the dialog is held between these two limits: 2 becomes 5 and 50000 becomes 35000.
constexpr double kMinPrintScale = 5.0;
constexpr double kMaxPrintScale = 35000.0;

// Where the frame goes back to when it is rebuilt: the frame's centre, else the drawing's,
// else the paper's.
skPoint KeptCentre(CCorbelDoc& doc)
{
    const skPaper& paper = doc.GetPaper();
    skPoint centre;
    if (paper.GetFrameCenter(centre) > 0)
        return centre;
    skRect extent;
    if (doc.GetPrimitiveList()->GetExtent(extent, false) > 0)
        return extent.Center();
    paper.GetPaperCenter(doc.GetDrawingScale(), centre);
    return centre;
}

void FitToDrawing(CCorbelDoc& doc)
{
    skRect extent;
    // With nothing drawn the paper is left alone. The corners may be swapped: x1 = 500 and x2 =
    // 100 still give a width of 400 starting at 100.
    if (doc.GetPrimitiveList()->GetExtent(extent, false) > 0)
        SheetCommands::FitDrawingArea(doc, false, std::fabs(extent.x2 - extent.x1), std::fabs(extent.y2 - extent.y1),
                                      std::min(extent.x1, extent.x2), std::min(extent.y1, extent.y2));
}

} // namespace

void OnFilePrintSetup(const DocCommandContext& context)
{
    CCorbelDoc& doc = context.document;
    IDocumentHost& host = DocumentHost::Get();
    IDocumentViews& views = DocumentHost::Views();
    AppPrinter& printer = host.GetPrinter();
    skPaper& paper = doc.GetPaper();
    // A reference into the document's state: assigning to it below changes the document's scale
    // directly.
    double& scale = doc.State().m_dScale;

    skPrintSetupDialog2D dialog(context.view);
    dialog.m_printer = printer.Settings();
    dialog.m_left = paper.m_marginLeft;
    dialog.m_right = paper.m_marginRight;
    dialog.m_top = paper.m_marginTop;
    dialog.m_bottom = paper.m_marginBottom;
    dialog.m_scale = scale;
    dialog.m_frameEditing = host.IsFrameEditing() ? 1 : 0;
    // Taken before the dialog and the rebuilding, because ClearFrame below removes the frame whose
    // centre is wanted.
    const skPoint centre = KeptCentre(doc);
    const int oldCode = paper.m_paperType;
    const int oldPortrait = paper.m_portrait;
    // Up to here only the dialog has been filled, so cancelling leaves printer, paper and scale
    // untouched.
    if (dialog.Run() != platform::ui::IDOK) {
        views.RefreshBars(false);
        return;
    }
    printer.Settings().printer = dialog.m_printer.printer;
    printer.SetPrinterPaper(dialog.m_printer.portrait, dialog.m_printer.paperCode, paper.m_width, paper.m_height);
    paper.m_marginLeft = dialog.m_left;
    paper.m_marginRight = dialog.m_right;
    paper.m_marginTop = dialog.m_top;
    paper.m_marginBottom = dialog.m_bottom;
    // While the frame is being edited neither the automatic nor the typed scale is applied, and
    // the document keeps its own.
    const bool automatic = dialog.m_automaticScale != 0 && !dialog.m_frameEditing;
    if (!automatic && !dialog.m_frameEditing)
        scale = std::clamp(dialog.m_scale, kMinPrintScale, kMaxPrintScale);
    // The comparison with the old paper uses what the printer reports here, not the code chosen in
    // the dialog.
    paper.m_paperType = printer.GetPaperSize(paper.m_width, paper.m_height, paper.m_portrait);

    if (!host.IsFrameThumbnailing()) {
        // An unchanged paper without a frame meets neither branch, so nothing is rebuilt for it.
        if (paper.m_paperType == oldCode && paper.m_portrait == oldPortrait && paper.HasFrame()) {
            skRect r;
            paper.GetPaperRect(scale, r);
            paper.PlaceAt(true, std::fabs(r.x2 - r.x1), std::fabs(r.y2 - r.y1), r.x1, r.y1, scale);
        } else if (paper.m_paperType != oldCode || paper.m_portrait != oldPortrait) {
            paper.ClearFrame();
            paper.m_frameLoaded = 0;
            // Only a template that was loaded is moved to the kept centre. With automatic scale,
            // or when no template loads, the paper is fitted to the drawing instead.
            if (!automatic && host.LoadDrawingFrameTemplate(paper, paper.m_paperType))
                paper.MoveFrameTo(scale, centre);
            else
                FitToDrawing(doc);
        }
    }
    // Also reached when the paper did not change or the frame block above was skipped, so an
    // automatic scale takes effect in those cases too.
    if (automatic)
        FitToDrawing(doc);
    ZoomCommands::ZoomAll(context);
    views.RedrawViews();
    views.RefreshBars(false);
}

} // namespace PrintCommands
