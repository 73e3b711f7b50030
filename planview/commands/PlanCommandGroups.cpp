/*
 * Registers the plan side's command groups with DocumentCommands, each as a name and a function
 * that maps the group's commands for a given DocCommandContext. Functions that already take the
 * context are passed as they are; those that want only the document, or hooks into the program,
 * are wrapped in lambdas. The hooks let the contents and search commands redraw, zoom and find a
 * parent window through the plan's host without knowing the plan view themselves. The history
 * observer is set here too, so that undo and redo reach the underlay.
 */
#include "planview/commands/PlanCommandGroups.h"

#include "document/CCorbelDoc.h"
#include "document/DocumentCommandMaps.h"
#include "document/contents/ContentsCommands.h"
#include "document/search/DrawingPartsSearch.h"
#include "planview/modes/UnderlayHistory.h"
#include "planview/DocumentCommands.h"
#include "planview/CCorbelView.h"
#include "planview/PlanModes.h"
#include "planview/PlanViewHost.h"
#include "planview/skMode.h"
#include "planview/commands/ClipboardCommands.h"
#include "planview/commands/DisplayCommands.h"
#include "planview/commands/EditUpdateRules.h"
#include "planview/commands/FileCommands.h"
#include "planview/commands/FrameCommands.h"
#include "planview/commands/LayerBarCommands.h"
#include "planview/commands/PrintCommands.h"
#include "planview/commands/SheetCommands.h"
#include "planview/commands/UnderlayDialogCommands.h"
#include "planview/commands/UnderlayImageCommands.h"
#include "planview/commands/UnderlayTurnCommands.h"
#include "planview/commands/ViewPointCommands.h"
#include "planview/commands/ViewCommands.h"
#include "planview/commands/ZoomCommands.h"

void AddPlanCommandGroups()
{
    // The underlay's calibrations step back and forth with the list.
    CCorbelDoc::SetHistoryObserver([](CCorbelDoc& document, bool redo, std::uint32_t step) {
        // The same step number goes to either direction; only the flag decides whether the
        // calibration of that step is applied again or taken back.
        if (redo)
            UnderlayHistory::ApplyRedo(document, step);
        else
            UnderlayHistory::ApplyUndo(document, step);
    });
    DocumentCommands::AddGroup("undo", [](const DocCommandContext& c) { DocumentCommandMaps::MapUndoCommands(c.document); });
    DocumentCommands::AddGroup("no action",
                               [](const DocCommandContext& c) { DocumentCommandMaps::MapNoActionCommands(c.document); });
    DocumentCommands::AddGroup("arrange",
                               [](const DocCommandContext& c) { DocumentCommandMaps::MapArrangeCommands(c.document); });
    DocumentCommands::AddGroup("3D refresh",
                               [](const DocCommandContext& c) { DocumentCommandMaps::MapRefreshCommands(c.document); });
    DocumentCommands::AddGroup("send mail",
                               [](const DocCommandContext& c) { DocumentCommandMaps::MapSendMailCommand(c.document); });
    DocumentCommands::AddGroup("drawing properties", [](const DocCommandContext& c) {
        DocumentCommandMaps::MapDrawingPropertiesCommand(c.document);
    });
    DocumentCommands::AddGroup("floor", [](const DocCommandContext& c) {
        // The lambda below outlives this call. Captured through this reference it refers to the
        // PlanModes object itself and not to the context parameter, so the modes have to live as
        // long as the floor commands do.
        PlanModes& modes = c.modes;
        DocumentCommandMaps::MapFloorCommands(c.document, [&modes] {
            // Without a current mode the answer is false, the same as for a mode other than the
            // select mode.
            return modes.Current() && IsModeOfClass(*modes.Current(), "skSelectMode");
        });
    });
    DocumentCommands::AddGroup("view", ViewCommands::Map);
    DocumentCommands::AddGroup("zoom", ZoomCommands::Map);
    DocumentCommands::AddGroup("display", DisplayCommands::Map);
    DocumentCommands::AddGroup("layer bar", LayerBarCommands::Map);
    DocumentCommands::AddGroup("sheet", SheetCommands::Map);
    DocumentCommands::AddGroup("print", PrintCommands::Map);
    DocumentCommands::AddGroup("drawing frame", FrameCommands::Map);
    DocumentCommands::AddGroup("underlay turns", UnderlayTurnCommands::Map);
    DocumentCommands::AddGroup("underlay dialogs", UnderlayDialogCommands::Map);
    DocumentCommands::AddGroup("underlay image", UnderlayImageCommands::Map);
    DocumentCommands::AddGroup("view points", ViewPointCommands::Map);
    DocumentCommands::AddGroup("file", FileCommands::Map);
    DocumentCommands::AddGroup("edit rules", EditUpdateRules::Map);
    DocumentCommands::AddGroup("input modes", MapInputModeCommands);
    DocumentCommands::AddGroup("selection", MapSelectionCommands);
    DocumentCommands::AddGroup("clipboard", ClipboardCommands::Map);
    DocumentCommands::AddGroup("storage contents", [](const DocCommandContext& c) {
        ContentsCommands::Hooks hooks;
        hooks.searchText = [] { return PlanViewHost::Get().GetContentsSearchText(); };
        hooks.addKeywordHistory = [](const QString& keyword) { PlanViewHost::Get().AddContentsSearchKeyword(keyword); };
        // The context is captured by value because the hooks are kept after this function has
        // returned and its parameter is gone.
        hooks.zoomAll = [c] { ZoomCommands::ZoomAll(c); };
        hooks.redraw = [c] {
            // The views are redrawn before the bars are brought up to date; the parts search below
            // uses the same pair.
            DocumentCommands::RedrawViews(c);
            PlanViewHost::Get().UpdateAllBars(false);
        };
        hooks.parent = [] { return PlanViewHost::Get().GetMainWindow(); };
        hooks.screenRect = [view = c.view](const skPrimitive& object) {
            // Without a view there is no place on the screen, and the caller gets a null
            // rectangle.
            if (!view)
                return QRect();
            platform::gdi::Rect device;
            view->PrimitiveToDeviceRect(object, device);
            // The device corners can come in either order, for instance with top below bottom, so
            // the rectangle is normalized before use.
            const QRect rect = QRect(QPoint(device.left, device.top), QPoint(device.right, device.bottom)).normalized();
            // Device coordinates count from the view's own corner; adding the global position of
            // that corner makes them screen coordinates.
            return rect.translated(view->mapToGlobal(QPoint(0, 0)));
        };
        ContentsCommands::Map(c.document, std::move(hooks));
    });
    DocumentCommands::AddGroup("parts search", [](const DocCommandContext& c) {
        DrawingPartsSearch::Hooks hooks;
        hooks.parent = [] { return PlanViewHost::Get().GetMainWindow(); };
        hooks.redraw = [c] {
            DocumentCommands::RedrawViews(c);
            PlanViewHost::Get().UpdateAllBars(false);
        };
        // The hooks are moved, so they have to be filled completely before this call.
        DrawingPartsSearch::Map(c.document, std::move(hooks));
    });
}
