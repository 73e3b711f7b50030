/*
 * Prints a dragged range by changing the document's paper for the time of a preview. The base
 * class handles the drag and supplies m_rect; Execute copies the paper, scale and view into
 * m_kept, changes them and opens the preview. Restore has to follow when the preview closes, and
 * m_executed ties the two together: without a preceding Execute, Restore changes nothing.
 */
#include "planview/modes/skPrintRectMode.h"

#include "document/CCorbelDoc.h"
#include "planview/CCorbelView.h"
#include "planview/PlanModes.h"
#include "planview/commands/PrintCommands.h"
#include "planview/commands/SheetCommands.h"
#include "planview/commands/ZoomCommands.h"
#include "platform/ui/Strings.h"

TESSARO_IMPLEMENT_DYNAMIC(skPrintRectMode, skExpandMode)

namespace {

constexpr unsigned kPrintRectGuide = 38169;
constexpr double kHalfMinimum = 100.0;

} // namespace

int skPrintRectMode::OnLButtonUp(CCorbelView* view, int flags, int x, int y)
{
    // The range stays current while its preview is open.
    skExpandMode::OnLButtonUp(view, flags, x, y);
    return ModeResult::None;
}

int skPrintRectMode::OnRButtonUp(CCorbelView* view, int, int, int)
{
    return OnKeyEscape(view, 0, 0);
}

int skPrintRectMode::Execute(CCorbelView* view)
{
    CCorbelDoc* doc = view ? view->GetDocument() : nullptr;
    if (!doc)
        return ModeResult::PlainMode;
    skRect r = m_rect;
    r.Normalize();
    // A side too short for a page is taken about its centre.
    const skPoint centre = r.Center();
    // A side from 500 to 530 has its centre at 515 and becomes 415 to 615. The centre was taken
    // before either side is widened, and the two sides are tested separately.
    if (r.Width() < kMinimumSize) {
        r.x1 = centre.x - kHalfMinimum;
        r.x2 = centre.x + kHalfMinimum;
    }
    if (r.Height() < kMinimumSize) {
        r.y1 = centre.y - kHalfMinimum;
        r.y2 = centre.y + kHalfMinimum;
    }
    const skPaper& paper = doc->GetPaper();
    // The copy has to be complete before FitDrawingArea below, since Restore has no other source
    // for the old values.
    m_kept = Kept();
    m_kept.scale = doc->GetDrawingScale();
    m_kept.originX = paper.m_originX;
    m_kept.originY = paper.m_originY;
    m_kept.left = paper.m_marginLeft;
    m_kept.top = paper.m_marginTop;
    m_kept.right = paper.m_marginRight;
    m_kept.bottom = paper.m_marginBottom;
    m_kept.view = view->Transform();
    m_kept.frame = paper.GetFrameCenter(m_kept.frameCentre);
    // Set before the preview opens, so a Restore reached during that call already finds its data
    // valid.
    m_executed = true;
    const DocCommandContext context{*doc, view->Modes(), view};
    SheetCommands::FitDrawingArea(*doc, true, r.Width(), r.Height(), r.x1, r.y1);
    ZoomCommands::ZoomToPaper(context);
    PrintCommands::OpenPrintPreview(context);
    return ModeResult::PlainMode;
}

int skPrintRectMode::Restore(CCorbelView* view)
{
    CCorbelDoc* doc = view ? view->GetDocument() : nullptr;
    if (!doc || !m_executed)
        return ModeResult::SelectMode;
    skPaper& paper = doc->GetPaper();
    // The kept centre has a meaning only if the frame had objects, so a count of 0 skips the move.
    if (m_kept.frame > 0)
        paper.MoveFrameTo(m_kept.scale, m_kept.frameCentre);
    doc->State().m_dScale = m_kept.scale;
    paper.m_originX = m_kept.originX;
    paper.m_originY = m_kept.originY;
    paper.m_marginLeft = m_kept.left;
    paper.m_marginTop = m_kept.top;
    paper.m_marginRight = m_kept.right;
    paper.m_marginBottom = m_kept.bottom;
    ::ViewTransform& transform = view->Transform();
    transform.originX = m_kept.view.originX;
    transform.originY = m_kept.view.originY;
    transform.scale = m_kept.view.scale;
    // Clearing the flag makes a second Restore do nothing, so it cannot overwrite later changes to
    // the paper or view.
    m_executed = false;
    view->UpdateScrollBars();
    view->RedrawPlan();
    return ModeResult::SelectMode;
}

void skPrintRectMode::GetGuideTexts(QString& first, QString& second)
{
    first = platform::ui::LoadString(kPrintRectGuide);
    second.clear();
}
