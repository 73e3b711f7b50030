/*
 * Moves the visible part of the plan by zoom steps, scrolling and the view history, and starts the
 * modes that zoom with the mouse. The direct commands change the view's ViewTransform and then
 * refresh scroll bars and plan together. The mode commands go through StartZoomMode, which makes
 * them switches: repeating the command returns to the select mode. Map binds all of this to the
 * document's command numbers and works out the cursor position for zooming at the mouse.
 */
#include "planview/commands/ViewCommands.h"

#include "planview/DocumentCommands.h"
#include "document/DocCommandIds.h"
#include "document/CCorbelDoc.h"
#include "planview/CCorbelView.h"
#include "planview/PlanModes.h"
#include "planview/modes/skZoomModes.h"

#include <QCursor>
#include <QPoint>

#include <functional>
#include <memory>

namespace ViewCommands {

namespace {

// The zoom-to-rectangle mode ends before another zoom.
void Refresh(CCorbelView& view)
{
    // The transform does not repaint by itself here, so each direct change of it must be followed
    // by this call, or the scroll bars and the plan would show different places.
    view.UpdateScrollBars();
    view.RedrawPlan();
}

} // namespace

void ZoomStep(const DocCommandContext& context, bool zoomIn)
{
    // The mode is left even when there is no view, hence the call before the test.
    DocumentCommands::LeaveZoomAreaMode(context);
    if (!context.view)
        return;
    planview::ViewTransform& transform = context.view->Transform();
    if (zoomIn)
        transform.ZoomInStep();
    else
        transform.ZoomOutStep();
    Refresh(*context.view);
}

void ZoomStepAt(const DocCommandContext& context, bool zoomIn, const QPoint& client)
{
    DocumentCommands::LeaveZoomAreaMode(context);
    // The view does the whole step here, so Refresh is not called as it is in ZoomStep.
    if (context.view)
        context.view->ZoomStepAbout(zoomIn, client.x(), client.y());
}

void Scroll(const DocCommandContext& context, ScrollDirection direction)
{
    if (!context.view)
        return;
    CCorbelView& view = *context.view;
    skPoint size;
    // The scroll distance derives from the visible size in model units, so it has to be read at
    // the current zoom, before the transform moves.
    view.GetVisibleModelSize(size);
    planview::ViewTransform& transform = view.Transform();
    switch (direction) {
    case ScrollDirection::Left: transform.ScrollLeft(size); break;
    case ScrollDirection::Right: transform.ScrollRight(size); break;
    case ScrollDirection::Up: transform.ScrollUp(size); break;
    case ScrollDirection::Down: transform.ScrollDown(size); break;
    }
    Refresh(view);
}

void StepViewHistory(const DocCommandContext& context, bool next)
{
    if (!context.view)
        return;
    if (next)
        context.view->Transform().GoNext();
    else
        context.view->Transform().GoPrevious();
    Refresh(*context.view);
}

void StartZoomMode(const DocCommandContext& context, std::unique_ptr<skMode> mode,
                   const std::function<bool(const skMode&)>& sameMode)
{
    // A second use of the same command switches the mode off again.
    if (const skMode* current = context.modes.Current(); current && sameMode(*current)) {
        // The mode passed in was built for nothing in this case and is destroyed on return.
        context.modes.SetSelectMode();
        return;
    }
    context.modes.StartMode(std::move(mode));
}

void Map(const DocCommandContext& context)
{
    CCorbelDoc& doc = context.document;
    // The handlers share one copy of the context, which lives as long as one of them remains
    // mapped. The document and the modes it refers to must live as long too.
    const auto ctx = std::make_shared<DocCommandContext>(context);
    doc.MapCommand(DocCmd::ZoomIn, [ctx] { ZoomStep(*ctx, true); });
    doc.MapCommand(DocCmd::ZoomOut, [ctx] { ZoomStep(*ctx, false); });
    const auto atCursor = [ctx](bool zoomIn) {
        // The cursor is read when the command runs, not when it is mapped, and turned from screen
        // into view coordinates. Without a view there is nothing to convert to.
        if (ctx->view)
            ZoomStepAt(*ctx, zoomIn, ctx->view->mapFromGlobal(QCursor::pos()));
    };
    doc.MapCommand(DocCmd::ZoomInAtMouse, [atCursor] { atCursor(true); });
    doc.MapCommand(DocCmd::ZoomOutAtMouse, [atCursor] { atCursor(false); });
    doc.MapCommand(DocCmd::ScrollLeft, [ctx] { Scroll(*ctx, ScrollDirection::Left); });
    doc.MapCommand(DocCmd::ScrollRight, [ctx] { Scroll(*ctx, ScrollDirection::Right); });
    doc.MapCommand(DocCmd::ScrollUp, [ctx] { Scroll(*ctx, ScrollDirection::Up); });
    doc.MapCommand(DocCmd::ScrollDown, [ctx] { Scroll(*ctx, ScrollDirection::Down); });
    doc.MapCommand(DocCmd::ViewPrevious, [ctx] { StepViewHistory(*ctx, false); });
    doc.MapCommand(DocCmd::ViewNext, [ctx] { StepViewHistory(*ctx, true); });
    doc.MapCommand(DocCmd::ZoomArea, [context] {
        // skRatioMode has to be excluded by name because it may also answer to skExpandMode.
        // Without that, choosing the area zoom during a page zoom would switch to the select mode
        // instead of starting the area zoom.
        StartZoomMode(context, std::make_unique<skExpandMode>(),
                      [](const skMode& m) { return IsModeOfClass(m, "skExpandMode") && !IsModeOfClass(m, "skRatioMode"); });
    });
    // One loop maps both page zooms. The direction is captured by value, so each handler keeps its
    // own 1 or -1.
    for (int direction : {1, -1})
        doc.MapCommand(direction > 0 ? DocCmd::ZoomInPage : DocCmd::ZoomOutPage, [context, direction] {
            StartZoomMode(context, std::make_unique<skRatioMode>(direction), [direction](const skMode& m) {
                const auto* ratio = dynamic_cast<const skRatioMode*>(&m);
                // Only the same direction counts as the same mode. With a running mode of
                // direction 1, the zoom-in command ends it, while zoom-out compares true with
                // false and starts a new mode instead.
                return ratio && (ratio->m_direction >= 0) == (direction > 0);
            });
        });
    // This goes straight to StartMode, so a repeated command starts the mode afresh and does not
    // switch it off.
    doc.MapCommand(DocCmd::GridOriginSet, [context] { context.modes.StartMode(std::make_unique<skSetGridOrgMode>()); });
}

} // namespace ViewCommands
