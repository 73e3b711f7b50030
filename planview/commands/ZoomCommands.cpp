/*
 * Fits the first view to a rectangle and redraws it. ZoomAllTarget picks the rectangle from the
 * drawing, the frame and the underlay, falling back to the paper or a default area, and changes
 * nothing itself. ZoomAll lets a selection replace that choice, then may set the drawing scale and
 * move the paper, while ZoomToPaper leaves both as they are. Map binds the two zooms to their
 * document commands.
 */
#include "planview/commands/ZoomCommands.h"

#include "planview/DocumentCommands.h"
#include "document/CCorbelDoc.h"
#include "document/DocCommandIds.h"
#include "document/DocumentHost.h"
#include "document/DrawingScales.h"
#include "elements/raster/skRaster.h"
#include "planview/CCorbelView.h"
#include "planview/PlanModes.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace ZoomCommands {

namespace {

constexpr double kMargin = 1.05;
constexpr double kUnderlayMargin = 0.95;
constexpr double kPaperMargin = 1.02;
// 20000 by 15000, centred on the origin: what an empty layout shows when the zoom factor is 1.
const skRect kEmptyLayoutRect(-10000, -7500, 10000, 7500);

// An unset optional means nothing has been collected yet. The first rectangle is taken as it
// stands, because a union with a default rectangle could pull in an area where nothing is drawn.
void Grow(std::optional<skRect>& into, const skRect& rect)
{
    skRect r = rect;
    r.Normalize();
    if (!into) {
        into = r;
        return;
    }
    skRect united;
    skRect::Union(*into, r, united);
    into = united;
}

} // namespace

// A drawing is joined with the frame and the underlay; without a drawing the frame takes its
// place. An underlay alone comes next, with its own margin. Only when all three are missing do the
// paper flag and the default rectangle count. When paperInstead is set the returned rectangle is
// empty and must not be used.
skRect ZoomAllTarget(const CCorbelDoc& document, double& margin, bool& paperInstead)
{
    margin = kMargin;
    paperInstead = false;
    std::optional<skRect> underlay;
    // The underlay counts only while it has a picture and layer 0 is displayed, so a hidden one
    // does not widen the view.
    const skRaster* raster = document.GetRaster();
    const skLayer* underlayLayer = document.GetLayer(0);
    if (raster && raster->HasPicture() && underlayLayer && underlayLayer->IsDisplayed())
        underlay = raster->GetBounds();

    std::optional<skRect> drawing;
    const skPrimitiveList& list = *document.GetPrimitiveList();
    const bool texts = document.GetShowAllTexts();
    // Objects that are not live or not visible must not stretch the target, nor texts while they
    // are switched off.
    list.ForEach([&](skPrimitive* o) {
        if (!list.IsLive(o) || !o->IsVisible() || (!texts && skPrimitiveList::IsA(o, "skString")))
            return;
        skRect bounds;
        o->GetBoundsRect(bounds);
        Grow(drawing, bounds);
    });

    std::optional<skRect> frame;
    skRect frameRect;
    auto& doc = const_cast<CCorbelDoc&>(document);
    if (document.State().m_bNoDrawingFrame == 0 && doc.GetPaper().GetFrameRectAtScale(document.GetDrawingScale(), frameRect) > 0)
        frame = frameRect;

    std::optional<skRect> target = drawing ? drawing : frame;
    if (target) {
        if (drawing && frame)
            Grow(target, *frame);
        if (underlay)
            Grow(target, *underlay);
        return *target;
    }
    if (underlay) {
        margin = kUnderlayMargin;
        return *underlay;
    }
    if (DocumentHost::Get().IsFrameThumbnailing()) {
        paperInstead = true;
        return {};
    }
    // A factor of 1, zero, a negative one or a non-finite one leaves the rectangle alone. A factor
    // of 2 gives -20000..20000 by -15000..15000, still centred on the origin.
    const double factor = DocumentHost::Get().GetDefaultZoomEditParam();
    skRect r = kEmptyLayoutRect;
    if (factor != 1.0 && std::isfinite(factor) && factor > 0) {
        r.x1 *= factor;
        r.y1 *= factor;
        r.x2 *= factor;
        r.y2 *= factor;
    }
    return r;
}

// The paper case returns before the selection is looked at. Without a view nothing after the
// target is done, so the scale and the paper stay untouched too.
void ZoomAll(const DocCommandContext& context)
{
    DocumentCommands::LeaveZoomAreaMode(context);
    CCorbelDoc& doc = context.document;
    double margin = kMargin;
    bool paperInstead = false;
    skRect fitted = ZoomAllTarget(doc, margin, paperInstead);
    if (paperInstead) {
        ZoomToPaper(context);
        return;
    }
    skRect selected;
    if (doc.GetPrimitiveList()->GetSelectedBoundsEx(selected, nullptr) > 0)
        fitted = selected;
    fitted.Normalize();
    if (!context.view)
        return;
    CCorbelView& view = *context.view;
    view.Transform().ZoomToRect(margin, fitted, view.GetOrderedVisibleRect());

    skPaper& paper = doc.GetPaper();
    const double w = std::fabs(fitted.x2 - fitted.x1);
    const double h = std::fabs(fitted.y2 - fitted.y1);
    // The sheet less its margins, in paper units. A size of zero or less becomes 1 so that the
    // divisions below stay defined.
    double pw = paper.m_width - paper.m_marginLeft - paper.m_marginRight;
    double ph = paper.m_height - paper.m_marginTop - paper.m_marginBottom;
    pw = pw > 0 ? pw : 1;
    ph = ph > 0 ? ph : 1;
    const bool noFrame = doc.State().m_bNoDrawingFrame != 0;
    const bool frameObjects = paper.Frame().CountAlive() > 0;
    if (noFrame || (!frameObjects && !DocumentHost::Get().IsFrameThumbnailing())) {
        // The larger ratio decides, so both directions are covered: 21000 by 10000 on a usable 400
        // by 250 gives 52.5 and 40, and 52.5 is passed on. The scale must be set before the paper
        // is centred, as the centring uses it.
        if (noFrame)
            doc.State().m_dScale = DrawingScales::ScaleAbove(std::max(w / pw, h / ph));
        if (!frameObjects)
            paper.CenterInRect(w, h, fitted.x1, fitted.y1, doc.State().m_dScale);
    }
    view.UpdateScrollBars();
    view.RedrawPlan();
}

void ZoomToPaper(const DocCommandContext& context)
{
    if (!context.view)
        return;
    CCorbelDoc& doc = context.document;
    const skPaper& paper = doc.GetPaper();
    const double s = doc.GetDrawingScale();
    // The origin is already in plan coordinates, while the sheet size has to be multiplied by the
    // scale: a width of 420 at scale 50 covers 21000.
    const skRect rect(paper.m_originX, paper.m_originY, paper.m_originX + paper.m_width * s,
                      paper.m_originY + paper.m_height * s);
    CCorbelView& view = *context.view;
    view.Transform().ZoomToRect(kPaperMargin, rect, view.GetOrderedVisibleRect());
    view.UpdateScrollBars();
    view.RedrawPlan();
}

// The handlers copy the context, since they run after this call has returned.
void Map(const DocCommandContext& context)
{
    context.document.MapCommand(DocCmd::ZoomAll, [context] { ZoomAll(context); });
    context.document.MapCommand(DocCmd::ZoomPaper, [context] { ZoomToPaper(context); });
}

} // namespace ZoomCommands
