/*
 * Supplies the function that runs the start wizard for a document, and connects the wizard's
 * actions to the program's windows. The wizard is created on the first run and reused; its actions
 * look up the view and frame when called, so they follow windows that change in between.
 */
#include "app/program/StartWizardWindows.h"

#include "app/mainframe/CMainFrame.h"
#include "app/program/PlanWindows.h"
#include "app/shell/CCorbelApp.h"
#include "app/startmenu/AppStartWizard.h"
#include "document/CCorbelDoc.h"
#include "planview/CCorbelView.h"
#include "palettes/skLayerTab.h"
#include "palettes/skPaletteBase.h"

#include <memory>

namespace {

// The plan's extent, or the paper without objects, fills the view.
void ZoomToPlan(CCorbelView& view, CCorbelDoc& document)
{
    skRect target;
    if (document.GetPrimitiveList()->GetExtent(target, false) == 0)
        document.GetPaper().GetPaperRect(document.GetDrawingScale(), target);
    auto& transform = view.Transform();
    // The pixel size times the scale gives the visible area in plan units: 800 pixels at scale 10
    // span 8000.
    const skRect visible(0, 0, view.width() * transform.scale, view.height() * transform.scale);
    // A view without a size yet has nothing to fit into, so the zoom is left out and only the
    // redraw happens.
    if (visible.Width() > 0 && visible.Height() > 0)
        transform.ZoomToRect(1.1, target, visible);
    view.RedrawPlan();
}

} // namespace

std::function<int(CCorbelDoc&)> MakeStartWizard(CCorbelApp& app, PlanWindows& windows)
{
    // std::function needs a copyable callable, so the unique_ptr sits inside a shared_ptr and all
    // copies share one wizard. The app and windows are held by reference and must outlive the
    // function.
    auto wizard = std::make_shared<std::unique_ptr<AppStartWizard>>();
    return [&app, &windows, wizard](CCorbelDoc& document) {
        if (!*wizard) {
            StartWizardDialogs::Actions actions;
            actions.openFile = [&app](bool sample) { return AppStartWizard::OpenFromMenu(app, sample); };
            actions.zoomAll = [&app, &windows] {
                CCorbelView* view = windows.View();
                if (view && app.GetDocument())
                    ZoomToPlan(*view, *app.GetDocument());
            };
            actions.showLayerTab = [&app, &windows](int layer) {
                CMainFrame* frame = windows.Frame();
                if (!frame)
                    return;
                // The tab first, so that the strip and the palette shown name the same layer.
                if (skLayerTab* tab = frame->GetLayerTab())
                    tab->SelectTab(app.GetLayers().GetLayerIndex(layer));
                frame->ChangeLayer(layer, true);
            };
            actions.redrawAssistPalette = [&windows] {
                if (CMainFrame* frame = windows.Frame())
                    if (QWidget* palette = frame->GetActiveStepPalette())
                        palette->repaint();
            };
            *wizard = std::make_unique<AppStartWizard>(app, windows.Frame(), std::move(actions));
        }
        return (*wizard)->Run(document);
    };
}
