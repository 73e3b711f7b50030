/*
 * Runs the print and preview commands around one saved view. Both commands save the view's centre
 * and scale, fit the paper to the drawing, which also moves the view, and put the view back at the
 * end: printing does so at once, the preview only when ClosePreview is called. The open preview,
 * its placer and the saved view are function statics, so there is one of each for the whole
 * program and not one per document. The print range mode enters at OpenPrintPreview, past the
 * saving and fitting, because it has arranged the paper itself.
 */
#include "planview/commands/PrintCommands.h"

#include "document/AppPrinter.h"
#include "document/CCorbelDoc.h"
#include "document/DocumentHost.h"
#include "document/DocumentMessages.h"
#include "planview/CCorbelView.h"
#include "planview/commands/SheetCommands.h"
#include "planview/PlanModes.h"
#include "planview/commands/ZoomCommands.h"
#include "planview/modes/skPrintRectMode.h"
#include "planview/print/PlanPrint.h"
#include "planview/print/skPreviewView.h"
#include "planview/print/skPrintDialogs.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/MessageBox.h"

#include <QPrinter>

#include <cmath>
#include <optional>

namespace PrintCommands {

namespace {

PreviewPlacer& Placer()
{
    static PreviewPlacer placer;
    return placer;
}

skPreviewView*& OpenPreview()
{
    // Null means that no preview is open; the update handlers and the guards against a second
    // preview rely on that.
    static skPreviewView* preview = nullptr;
    return preview;
}

// The view's centre and scale, kept across a print or preview command.
std::optional<::ViewTransform>& SavedView()
{
    static std::optional<::ViewTransform> saved;
    return saved;
}

void SaveView(const DocCommandContext& context)
{
    if (context.view)
        SavedView() = static_cast<const ::ViewTransform&>(context.view->Transform());
}

void RestoreView(const DocCommandContext& context)
{
    if (context.view && SavedView()) {
        ::ViewTransform& view = context.view->Transform();
        // Only centre and scale are put back. Whatever else the transform holds keeps its present
        // value, which may have changed while the preview was shown.
        view.originX = SavedView()->originX;
        view.originY = SavedView()->originY;
        view.scale = SavedView()->scale;
    }
    // A saved view is used once: a second restore without a save in between changes nothing.
    SavedView().reset();
}

// The document's paper takes the printer's paper again.
void RereadPaperSize(CCorbelDoc& document)
{
    skPaper& paper = document.GetPaper();
    paper.m_paperType = DocumentHost::Get().GetPrinter().GetPaperSize(paper.m_width, paper.m_height, paper.m_portrait);
}

void RedrawView(const DocCommandContext& context)
{
    if (!context.view)
        return;
    context.view->UpdateScrollBars();
    context.view->RedrawPlan();
}

// The paper fitted to what is drawn, the view on the paper and nothing selected.
void FitPaperToDrawing(const DocCommandContext& context)
{
    CCorbelDoc& doc = context.document;
    skRect extent;
    // An empty drawing has no extent, so paper and view stay as they are and only the selection is
    // cleared.
    if (doc.GetPrimitiveList()->GetExtent(extent, false) > 0) {
        SheetCommands::FitDrawingArea(doc, false, std::fabs(extent.x2 - extent.x1), std::fabs(extent.y2 - extent.y1),
                                      std::min(extent.x1, extent.x2), std::min(extent.y1, extent.y2));
        ZoomCommands::ZoomToPaper(context);
    }
    doc.GetPrimitiveList()->DeselectAll(nullptr);
}

// The context is a copy: the preview that asks to close goes away meanwhile.
void ClosePreview(DocCommandContext context, bool thenPrint)
{
    // Cleared before the placer runs, so that CurrentPreview no longer hands out the view that is
    // about to be deleted.
    OpenPreview() = nullptr;
    if (Placer())
        Placer()(nullptr);
    if (thenPrint)
        PrintWithDialog(context);
    // A print range puts back what it changed and gives way to the select mode.
    if (auto* range = dynamic_cast<skPrintRectMode*>(context.modes.Current())) {
        // Restore needs the mode object, so it comes before SetSelectMode, which puts another mode
        // in its place. The saved view is dropped because the mode has put its own back.
        range->Restore(context.view);
        SavedView().reset();
        context.modes.SetSelectMode();
    } else {
        RestoreView(context);
    }
    RereadPaperSize(context.document);
    RedrawView(context);
}

} // namespace

void SetPreviewPlacer(PreviewPlacer placer) { Placer() = std::move(placer); }

skPreviewView* CurrentPreview() { return OpenPreview(); }

bool PrintWithDialog(const DocCommandContext& context)
{
    AppPrinter& printer = DocumentHost::Get().GetPrinter();
    skPrintDialog2D dialog(context.view);
    // The dialog works on a copy, so a cancelled dialog leaves the printer's settings as they
    // were. After OK only the printer and the output file are taken over; halftone and line weight
    // count for this job alone.
    dialog.m_printer = printer.Settings();
    if (dialog.Run() != platform::ui::IDOK)
        return false;
    printer.Settings().printer = dialog.m_printer.printer;
    printer.Settings().outputFile = dialog.m_printer.outputFile;
    const auto job = platform::print::MakePrinter(printer.Settings());
    if (!PlanPrint::PrintTo(*job, context.document, {dialog.m_halftone, dialog.m_lineWeight})) {
        DocumentMessages::Report(DocumentMessages::SaveFailed);
        return false;
    }
    return true;
}

void OnFilePrint(const DocCommandContext& context)
{
    // Has to come before the fitting, which zooms the view to the paper.
    SaveView(context);
    // A print range has placed the paper itself.
    if (!dynamic_cast<skPrintRectMode*>(context.modes.Current()))
        FitPaperToDrawing(context);
    // The result is not needed: the view is put back after a cancelled or failed print as well.
    PrintWithDialog(context);
    RestoreView(context);
    RereadPaperSize(context.document);
    RedrawView(context);
}

void OpenPrintPreview(const DocCommandContext& context)
{
    if (!Placer() || OpenPreview())
        return;
    // The preview paints from this document whenever it needs a page, so the document has to
    // outlive the preview.
    CCorbelDoc* document = &context.document;
    const PrintOptions options;
    auto* preview = new skPreviewView(
        DocumentHost::Get().GetPrinter().Settings(),
        [document, options](QPaintDevice& page, const platform::print::PageMetrics& metrics) {
            PlanPrint::PaintPage(page, metrics, *document, options);
        },
        [context](bool print) { ClosePreview(context, print); });
    // Set before the placer runs, so that code called while the preview is being placed already
    // finds it open.
    OpenPreview() = preview;
    Placer()(preview);
    RereadPaperSize(context.document);
    RedrawView(context);
}

void OnFilePrintPreview(const DocCommandContext& context)
{
    // Tested here as well as in OpenPrintPreview: otherwise a refused call would still overwrite
    // the saved view and move the paper.
    if (!Placer() || OpenPreview())
        return;
    SaveView(context);
    FitPaperToDrawing(context);
    OpenPrintPreview(context);
}

void Map(const DocCommandContext& context)
{
    for (unsigned id : {kPrint, kPrintMenu, kPrintDirect})
        context.document.MapCommand(id, [context] { OnFilePrint(context); });
    context.document.MapCommand(kPreview, [context] { OnFilePrintPreview(context); });
    context.document.MapCommand(kPrintSetup, [context] { OnFilePrintSetup(context); });
    context.document.MapCommand(kPrintRange, [context] { context.modes.StartMode(std::make_unique<skPrintRectMode>()); });
    // Off while an assist step of the work-step palette runs, and while the preview shows.
    for (unsigned id : {kPrint, kPrintMenu, kPrintDirect, kPreview})
        context.document.MapUpdate(id, [](CCmdUI* ui) {
            ui->Enable(!DocumentHost::Views().IsAssistStepRunning() && !CurrentPreview());
        });
    context.document.MapUpdate(kPrintSetup, [](CCmdUI* ui) { ui->Enable(!CurrentPreview()); });
}

} // namespace PrintCommands
