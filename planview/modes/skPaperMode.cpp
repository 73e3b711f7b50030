/*
 * Shifts the drawing frame by the difference between two points: m_anchor, the frame corner read
 * in BeginMode, and m_current, the last pointer position. OnMouseMove updates m_current,
 * DrawRubberBand draws the frame displaced by that difference, and Execute applies the same
 * difference to the frame objects. BeginMode also replaces the snap mode in the document's
 * defaults, so Execute and EndMode both call RestoreSnapMode and whichever runs first puts it
 * back.
 */
#include "planview/modes/skPaperMode.h"

#include "document/CCorbelDoc.h"
#include "document/DocumentHost.h"
#include "planview/CCorbelView.h"
#include "planview/snap/SnapPoint.h"
#include "platform/ui/Strings.h"

TESSARO_IMPLEMENT_DYNAMIC(skPaperMode, skGestureMode)

namespace {

constexpr unsigned kPaperGuide = 38152;

CCorbelDoc* CurrentDocument()
{
    return dynamic_cast<CCorbelDoc*>(ModelServices::Document());
}

} // namespace

int skPaperMode::BeginMode()
{
    CCorbelDoc* doc = CurrentDocument();
    if (!doc || doc->GetPaper().GetFrameCornerAtScale(doc->GetDrawingScale(), m_anchor) == 0)
        return 0;
    // Reached only when the paper has a frame corner, so a refused start leaves the document's
    // snap mode untouched.
    m_savedSnap = doc->State().defaults.m_nSnapMode;
    m_snapSaved = true;
    doc->State().defaults.m_nSnapMode = kPaperSnapMode;
    DocumentHost::Views().RefreshBars(false);
    // Starting on the anchor makes the difference zero, so a click before the first pointer move
    // leaves the frame in place.
    m_current = m_anchor;
    m_drawn = false;
    return 1;
}

// A second call does nothing, because m_snapSaved is cleared once the saved value is back.
void skPaperMode::RestoreSnapMode()
{
    CCorbelDoc* doc = CurrentDocument();
    if (doc && m_snapSaved) {
        doc->State().defaults.m_nSnapMode = m_savedSnap;
        m_snapSaved = false;
        DocumentHost::Views().RefreshBars(false);
    }
}

int skPaperMode::OnMouseMove(CCorbelView* view, int, int x, int y)
{
    if (!view)
        return ModeResult::None;
    m_current = view->ClientToModel(x, y);
    m_drawn = true;
    view->RedrawFeedback();
    return ModeResult::None;
}

int skPaperMode::OnLButtonDown(CCorbelView* cview, int, int x, int y)
{
    IModeView* view = ViewOf(cview);
    CCorbelDoc* doc = view ? view->GetModeDocument() : nullptr;
    if (!doc)
        return ModeResult::None;
    skPoint point = view->ClientToModel(x, y);
    SnapList snap;
    // The snap only decides whether the click is accepted; the snapped point is not stored, and
    // Execute works from m_current.
    snap.Init(DocumentSnapMode(*view), 0);
    if (!SnapPoint(view->GetModeGrid(), *doc->GetPrimitiveList(), point, 10.0 * view->GetModeTransform().scale,
                   snap)) {
        view->Beep();
        return ModeResult::None;
    }
    m_drawn = false;
    Execute(cview);
    return ModeResult::SelectMode;
}

int skPaperMode::Execute(CCorbelView* view)
{
    CCorbelDoc* doc = view ? view->GetDocument() : CurrentDocument();
    if (!doc)
        return ModeResult::SelectMode;
    RestoreSnapMode();
    skPaper& paper = doc->GetPaper();
    // With the anchor at (100, 50) and the pointer at (130, 40), the objects move by (30, -10).
    const double dx = m_current.x - m_anchor.x;
    const double dy = m_current.y - m_anchor.y;
    paper.Frame().ForEach([&](skPrimitive* object) {
        if (paper.Frame().IsLive(object))
            object->MoveBy(dx, dy);
    });
    skPoint centre;
    // The centre is read after the move, so the printable area follows the frame's new place.
    if (paper.GetFrameCenter(centre) > 0)
        paper.CenterAt(doc->GetDrawingScale(), centre);
    doc->SetModifiedFlag(true);
    if (view)
        view->RedrawPlan();
    return ModeResult::SelectMode;
}

int skPaperMode::OnRButtonUp(CCorbelView* view, int, int, int)
{
    return OnKeyEscape(view, 0, 0);
}

int skPaperMode::OnKeyEscape(CCorbelView* view, int, int)
{
    if (m_drawn && view)
        view->RedrawFeedback();
    m_drawn = false;
    return ModeResult::SelectMode;
}

void skPaperMode::EndMode(CCorbelView* view)
{
    RestoreSnapMode();
    if (m_drawn && view) {
        m_drawn = false;
        view->RedrawFeedback();
    }
}

void skPaperMode::DrawFeedback(const ::ViewTransform& view, DC& dc)
{
    DrawRubberBand(view, dc);
}

void skPaperMode::DrawRubberBand(const ::ViewTransform& view, DC& dc)
{
    CCorbelDoc* doc = CurrentDocument();
    if (!m_drawn || !doc)
        return;
    doc->GetPaper().DrawFrame(view, dc, doc->GetCurrentLayer(),
                              {m_current.x - m_anchor.x, m_current.y - m_anchor.y}, doc->GetDrawingScale());
}

void skPaperMode::GetGuideTexts(QString& first, QString& second)
{
    first = platform::ui::LoadString(kPaperGuide);
    second.clear();
}
