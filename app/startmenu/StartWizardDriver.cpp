/*
 * Takes a fresh document from the start menu to its starting state. RunStartWizard asks AskChoice
 * again until an outcome is settled: backing out of the first page or of the underlay notice, or a
 * file that does not open, leads back to the menu. RunPages only gathers values; FinishWizard
 * alone turns them into a floor and walls, so a cancelled wizard builds nothing. m_memory takes
 * the plan values of a page left with Next and outlives the run, while m_shape, m_orientation,
 * m_sizes and m_inner are the pages' working values.
 */
#include "app/startmenu/StartWizardDriver.h"

#include "app/startmenu/DrawingArea.h"
#include "app/startmenu/WizardPlan.h"
#include "app/startmenu/skWizardPages.h"
#include "app/startmenu/StartMenuButtons.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/DocumentHost.h"
#include "core/plugin/CustomEvents.h"

#include <cmath>

namespace {

constexpr int kNewDocumentMenuEvent = 29;
constexpr int kUnderlayLayer = 0;
constexpr int kEquipmentLayer = 5;
constexpr double kUnderlayGridWidth = 1000.0;

// Plug-in answers have their own numbering, apart from the menu's button numbers. The -1 that
// AskChoice presets falls to Blank, so a plug-in that takes over without naming a choice gets a
// blank plan.
StartWizardDriver::Choice ChoiceOfPlugin(int answer)
{
    switch (answer) {
    case 1: return StartWizardDriver::Wizard;
    case 2: return StartWizardDriver::Underlay;
    case 3: return StartWizardDriver::Sample;
    case 4: return StartWizardDriver::Open;
    default: return StartWizardDriver::Blank;
    }
}

// The blank-plan button and a closed menu both end in the default: closing the menu gives a blank
// plan and does not abandon the document.
StartWizardDriver::Choice ChoiceOfMenu(int result)
{
    switch (result) {
    case StartMenu::kWizard: return StartWizardDriver::Wizard;
    case StartMenu::kAssist: return StartWizardDriver::Underlay;
    case StartMenu::kSample: return StartWizardDriver::Sample;
    case StartMenu::kOpen: return StartWizardDriver::Open;
    default: return StartWizardDriver::Blank;
    }
}

} // namespace

int StartWizardDriver::AskChoice(IStartWizardUi& ui, ICustomEventSink* customizer, bool plainMenu)
{
    if (customizer) {
        tagCUSTOMEVENT record;
        // Result starts at 1, so the menu is skipped only when a plug-in sets it to 0. The event
        // is raised anew on each return to the menu.
        record.Result = 1;
        record.Param7 = -1;
        record.Param8 = -1;
        customizer->RaiseEvent(record, kNewDocumentMenuEvent);
        if (record.Result == 0)
            return ChoiceOfPlugin(record.Param7);
    }
    const int result = ui.ShowMenu(plainMenu);
    // The -1 has to pass through unmapped, because ChoiceOfMenu would turn it into a blank plan.
    return result == -1 ? -1 : ChoiceOfMenu(result);
}

void StartWizardDriver::MakeLayerCurrent(CCorbelDoc& document, IStartWizardUi& ui, int layer)
{
    document.SetCurrentLayer(layer, true);
    ui.ShowLayerTab(layer);
}

void StartWizardDriver::ReloadFrame(CCorbelDoc& document)
{
    skPaper& paper = document.GetPaper();
    // Cleared in both cases, so that a layout without a drawing frame does not keep an earlier
    // one.
    paper.ClearFrame();
    // A layout without a drawing frame takes its scale from the plan.
    if (document.State().m_bNoDrawingFrame == 0)
        DocumentHost::Get().LoadDrawingFrameTemplate(paper, paper.m_paperType);
}

// Runs the pages as a small state machine: Next goes one page on, Back one page back, and any
// other answer cancels from wherever the user is. Back on the first page is told apart from
// cancelling, since only it reopens the menu.
StartWizardDriver::PagesResult StartWizardDriver::RunPages(CCorbelDoc& document, IStartWizardUi& ui,
                                                           StartWizardAnswers& answers, double& ceiling,
                                                           double& grid)
{
    enum Page { Shape, Sizes, Environment, Confirm } page = Shape;
    bool firstPass = true;
    int passShape = -1, passOrientation = -1;
    for (;;) {
        switch (page) {
        case Shape: {
            const int result = ui.ShowShapePage(m_shape, m_orientation);
            if (result == WizardPage::kBack)
                return PagesResult::BackToMenu;
            if (result != WizardPage::kNext)
                return PagesResult::Cancelled;
            // The remembered sizes are offered only on the first pass and for the remembered
            // shape; before the wizard ever ran that is -1 and the defaults apply. Later passes
            // load defaults only after a change: going back from the sizes and choosing the same
            // shape and orientation keeps m_sizes, while another orientation alone resets them.
            // The test must stay ahead of the assignment to m_memory.shape, after which it would
            // hold for every shape.
            if (firstPass && m_shape == m_memory.shape) {
                m_sizes = m_memory.sizes;
                m_inner = m_memory.inner;
            } else if (firstPass || m_shape != passShape || m_orientation != passOrientation) {
                m_sizes = skWizardDialog3::DefaultSizes(m_shape);
            }
            firstPass = false;
            passShape = m_shape;
            passOrientation = m_orientation;
            m_memory.shape = answers.shape = m_shape;
            m_memory.orientation = answers.orientation = m_orientation;
            page = Sizes;
            break;
        }
        case Sizes: {
            const int result = ui.ShowSizePage(m_shape, m_orientation, m_sizes, m_inner);
            if (result == WizardPage::kBack) {
                page = Shape;
                break;
            }
            if (result != WizardPage::kNext)
                return PagesResult::Cancelled;
            m_memory.sizes = answers.sizes = m_sizes;
            m_memory.inner = answers.inner = m_inner;
            // Each move forward from the sizes starts the environment page from the document's
            // defaults, so values typed there do not survive a trip back. They stay in the
            // caller's variables until FinishWizard, and cancelling leaves the defaults unchanged.
            ceiling = document.Defaults().m_WallSettings.ceilingHeight;
            grid = document.Defaults().m_dGridSpan;
            page = Environment;
            break;
        }
        case Environment: {
            const int result = ui.ShowEnvironmentPage(ceiling, grid);
            if (result == WizardPage::kBack) {
                page = Sizes;
                break;
            }
            if (result != WizardPage::kNext)
                return PagesResult::Cancelled;
            page = Confirm;
            break;
        }
        case Confirm: {
            const int result = ui.ShowConfirmPage();
            if (result == WizardPage::kBack) {
                // The page shows the document's values again, not the ones typed before.
                ceiling = document.Defaults().m_WallSettings.ceilingHeight;
                grid = document.Defaults().m_dGridSpan;
                page = Environment;
                break;
            }
            return result == WizardPage::kNext ? PagesResult::Finished : PagesResult::Cancelled;
        }
        }
    }
}

// The elements come first because the paper is placed by their extent, and the frame is reloaded
// before that placing. The zoom comes last, once plan and paper are both in place.
void StartWizardDriver::FinishWizard(CCorbelDoc& document, IStartWizardUi& ui, const StartWizardAnswers& answers,
                                     double ceiling, double grid)
{
    WizardPlan::ApplyWizardAnswers(answers, document);
    document.Defaults().m_dGridSpan = grid;
    document.Defaults().m_WallSettings.ceilingHeight = ceiling;
    ReloadFrame(document);
    skRect extent;
    // An empty list has no extent to place the paper on. The absolute sizes and minima accept
    // corners in either order: with x1 = 6000 and x2 = 0 the left edge is still 0.
    if (document.GetPrimitiveList()->GetExtent(extent, false) > 0) {
        DrawingArea::PlacePaperOn(document, document.GetDrawingScale(), std::fabs(extent.Width()),
                                  std::fabs(extent.Height()), std::min(extent.x1, extent.x2),
                                  std::min(extent.y1, extent.y2));
    }
    ui.ZoomAll();
}

// Also the outcome of a cancelled wizard, a cancelled underlay notice and a closed menu, so it
// sets every display option it relies on instead of trusting what was there.
void StartWizardDriver::PrepareBlankPlan(CCorbelDoc& document, IStartWizardUi& ui)
{
    ReloadFrame(document);
    if (document.State().m_bNoDrawingFrame == 0)
        document.GetPaper().CenterOnFrame(document.GetDrawingScale());
    ui.ZoomAll();
    CCorbelDocState& s = document.State();
    s.m_bShowGrid = 1;
    s.m_bShowTexts = 1;
    s.m_bPartOption1 = 0; // work areas
    s.m_bPartOption2 = 0; // movable areas
    s.m_bShowTracks = 1;
    document.Defaults().m_nSnapMode = 0;
    document.Defaults().m_nSnapModeBar = 0;
}

void StartWizardDriver::PrepareUnderlay(CCorbelDoc& document, IStartWizardUi& ui)
{
    ReloadFrame(document);
    if (document.State().m_bNoDrawingFrame == 0)
        document.GetPaper().CenterOnFrame(document.GetDrawingScale());
    ui.ZoomAll();
    document.Defaults().m_dGridSpan = kUnderlayGridWidth;
    document.State().m_bShowGrid = 1;
    // The layers are reset before the underlay layer is made current, so the reset cannot undo
    // that choice.
    document.ResetLayers();
    MakeLayerCurrent(document, ui, kUnderlayLayer);
}

int StartWizardDriver::RunStartWizard(CCorbelDoc& document, IStartWizardUi& ui, ICustomEventSink* customizer,
                                      bool plainMenu)
{
    // The first page opens on the shape and orientation of the last run, or on 0 and 0 while the
    // remembered shape is still -1.
    m_shape = m_memory.shape >= 0 ? m_memory.shape : 0;
    m_orientation = m_memory.shape >= 0 ? m_memory.orientation : 0;
    bool underlay = false;
    // A break inside the switch leaves only the switch, hence the flag; continue leaves it false
    // and shows the menu again.
    for (bool decided = false; !decided;) {
        const int choice = AskChoice(ui, customizer, plainMenu);
        switch (choice) {
        case -1:
            return 0;
        case Wizard: {
            StartWizardAnswers answers;
            double ceiling = 0.0, grid = 0.0;
            const PagesResult result = RunPages(document, ui, answers, ceiling, grid);
            if (result == PagesResult::BackToMenu)
                continue;
            if (result == PagesResult::Finished)
                FinishWizard(document, ui, answers, ceiling, grid);
            else
                PrepareBlankPlan(document, ui);
            decided = true;
            break;
        }
        case Underlay: {
            MakeLayerCurrent(document, ui, kUnderlayLayer);
            document.ResetLayers();
            const int result = ui.ShowUnderlayNotice();
            // Set again after the notice, before the answer is looked at. Going back to the menu
            // therefore leaves this layer current, and a later wizard, blank or file outcome sets
            // its own.
            MakeLayerCurrent(document, ui, kUnderlayLayer);
            if (result == WizardPage::kBack)
                continue;
            if (result == WizardPage::kNext) {
                PrepareUnderlay(document, ui);
                underlay = true;
            } else {
                PrepareBlankPlan(document, ui);
            }
            decided = true;
            break;
        }
        case Sample:
        case Open:
            if (!ui.OpenFile(choice == Sample))
                continue;
            // An opened file returns from here, past the steps below that clear the paper's
            // m_shown and select the walls layer.
            MakeLayerCurrent(document, ui, kEquipmentLayer);
            DocumentHost::Views().SetSelectMode();
            return 1;
        default:
            PrepareBlankPlan(document, ui);
            decided = true;
            break;
        }
    }
    // Wizard and blank plans end on the walls layer with m_shown cleared; an underlay keeps the
    // layer and paper state that PrepareUnderlay left.
    if (!underlay) {
        document.GetPaper().m_shown = 0;
        MakeLayerCurrent(document, ui, WizardPlan::kWallLayer);
    }
    DocumentHost::Views().SetSelectMode();
    if (underlay)
        ui.RedrawAssistPalette();
    return 1;
}
