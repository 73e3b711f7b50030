/*
 * Turns mouse and key events into changes of the view transform or of the document's grid origin.
 * The zoom classes share one state machine in m_state, Idle to Pressed to Dragging and back, with
 * the band's corners in m_rect; skRatioMode adds its own entry and exit rules and hands real drags
 * to skExpandMode. Handlers return SelectMode when the gesture is finished or given up, and None
 * to stay in the mode.
 */
#include "planview/modes/skZoomModes.h"

#include "document/CCorbelDoc.h"
#include "planview/CCorbelView.h"
#include "planview/snap/SnapPoint.h"
#include "platform/ui/Strings.h"

#include <cmath>

TESSARO_IMPLEMENT_DYNAMIC(skExpandMode, skGestureMode)
TESSARO_IMPLEMENT_DYNAMIC(skRatioMode, skExpandMode)
TESSARO_IMPLEMENT_DYNAMIC(skSetGridOrgMode, skGestureMode)

namespace {

constexpr unsigned kExpandGuide = 38171;
constexpr unsigned kEnlargeGuide = 38148;
constexpr unsigned kReduceGuide = 38150;
constexpr unsigned kGridOriginGuide = 38154;
constexpr int kExpandCursor = 372;
constexpr int kEnlargeCursor = 275;
constexpr int kReduceCursor = 259;
constexpr int kGridOriginCursor = 429;

skPoint ModelPoint(CCorbelView& view, int x, int y)
{
    return view.ClientToModel(x, y);
}

} // namespace

// --- zoom window ---

int skExpandMode::OnLButtonDown(CCorbelView* view, int, int x, int y)
{
    // A press counts only from Idle. After a click or a refused small drag the band is still live,
    // and a second press must not move its first corner.
    if (!view || m_state != Idle)
        return ModeResult::None;
    const skPoint p = ModelPoint(*view, x, y);
    m_rect = skRect(p.x, p.y, p.x, p.y);
    m_state = Pressed;
    view->RedrawFeedback();
    return ModeResult::None;
}

int skExpandMode::OnMouseMove(CCorbelView* view, int, int x, int y)
{
    // The button flags are not looked at: once a corner is set, moves stretch the band with the
    // button up too, so click, move, click also works in the plain zoom window.
    if (!view || m_state == Idle)
        return ModeResult::None;
    const skPoint p = ModelPoint(*view, x, y);
    m_rect.x2 = p.x;
    m_rect.y2 = p.y;
    m_state = Dragging;
    view->RedrawFeedback();
    return ModeResult::None;
}

int skExpandMode::OnLButtonUp(CCorbelView* view, int, int x, int y)
{
    if (!view || m_state != Dragging)
        return ModeResult::None;
    const skPoint p = ModelPoint(*view, x, y);
    m_rect.x2 = p.x;
    m_rect.y2 = p.y;
    // The corners are ordered on a copy, so a drag in any direction measures alike and m_rect
    // keeps its first corner if the release is refused. One short side is enough to refuse: 5000 x
    // 150 is under the 200 limit.
    skRect ordered = m_rect;
    ordered.Normalize();
    // Too small a rectangle is a slip: the band keeps following the mouse.
    if (ordered.Width() < kMinimumSize || ordered.Height() < kMinimumSize)
        return ModeResult::None;
    // Idle comes before the redraw, because DrawRubberBand draws nothing in that state and the
    // band goes away; m_rect must be final before Execute reads it.
    m_state = Idle;
    m_rect = ordered;
    view->RedrawFeedback();
    Execute(view);
    return ModeResult::SelectMode;
}

int skExpandMode::Execute(CCorbelView* view)
{
    if (!view)
        return 0;
    skRect target = m_rect;
    target.Normalize();
    view->Transform().ZoomToRect(1.0, target, view->GetOrderedVisibleRect());
    view->UpdateScrollBars();
    view->RedrawPlan();
    return 1;
}

int skExpandMode::OnKeyEscape(CCorbelView* view, int, int)
{
    if (m_state != Idle) {
        m_state = Idle;
        if (view)
            view->RedrawFeedback();
    }
    return ModeResult::SelectMode;
}

void skExpandMode::EndMode(CCorbelView* view)
{
    if (m_state != Idle && view) {
        m_state = Idle;
        view->RedrawFeedback();
    }
}

void skExpandMode::DrawFeedback(const ::ViewTransform& view, DC& dc)
{
    DrawRubberBand(view, dc);
}

void skExpandMode::DrawRubberBand(const ::ViewTransform& view, DC& dc)
{
    if (m_state == Idle)
        return;
    platform::gdi::Point corners[5];
    planview::ViewTransform::WorldRectToCorners(m_rect, corners, view);
    corners[4] = corners[0];
    const int saved = dc.SaveDC();
    dc.SelectPen(platform::gdi::Pen::Create(platform::gdi::PS_DOT, 0, RGB(0, 0, 0)));
    // With a black pen this mode inverts the pixels beneath, so the band shows on white and on
    // black alike.
    dc.SetROP2(platform::gdi::R2_NOTXORPEN);
    dc.Polyline(corners, 5);
    dc.RestoreDC(saved);
}

void skExpandMode::GetGuideTexts(QString& first, QString& second)
{
    first = platform::ui::LoadString(kExpandGuide);
    second.clear();
}

int skExpandMode::GetCursorId()
{
    return kExpandCursor;
}

// --- zoom ratio ---

int skRatioMode::OnLButtonDown(CCorbelView* view, int flags, int x, int y)
{
    if (m_direction < 0)
        return ModeResult::None;
    // A Pressed state whose release never arrived is dropped, or the base would refuse this press.
    // A live drag keeps its first corner.
    if (m_state != Dragging)
        m_state = Idle;
    return skExpandMode::OnLButtonDown(view, flags, x, y);
}

int skRatioMode::OnLButtonUp(CCorbelView* view, int flags, int x, int y)
{
    // A move since the press makes it a drag, and a band under the limit then causes no step.
    // Without a move the click zooms about x, y and the mode stays on for the next click.
    if (m_state == Dragging)
        return skExpandMode::OnLButtonUp(view, flags, x, y);
    if (!view)
        return ModeResult::None;
    view->ZoomStepAbout(m_direction >= 0, x, y);
    m_state = Idle;
    return ModeResult::None;
}

int skRatioMode::OnRButtonUp(CCorbelView*, int, int, int)
{
    return ModeResult::SelectMode;
}

int skRatioMode::OnKeyEscape(CCorbelView*, int, int)
{
    return ModeResult::SelectMode;
}

void skRatioMode::GetGuideTexts(QString& first, QString& second)
{
    first = platform::ui::LoadString(m_direction < 0 ? kReduceGuide : kEnlargeGuide);
    second.clear();
}

int skRatioMode::GetCursorId()
{
    return m_direction < 0 ? kReduceCursor : kEnlargeCursor;
}

// --- grid origin ---

int skSetGridOrgMode::OnLButtonUp(CCorbelView* cview, int, int x, int y)
{
    IModeView* view = ViewOf(cview);
    CCorbelDoc* document = view ? view->GetModeDocument() : nullptr;
    if (!document)
        return ModeResult::None;
    skPoint point = view->ClientToModel(x, y);
    SnapList snap;
    snap.Init(DocumentSnapMode(*view), 0);
    // The snap reach grows with the scale: at scale 5 it is 10.0 * 5 = 50 model units. When
    // snapping fails, the origin stays as it was and the mode remains.
    if (!SnapPoint(view->GetModeGrid(), *document->GetPrimitiveList(), point, 10.0 * view->GetModeTransform().scale,
                   snap)) {
        view->Beep();
        return ModeResult::None;
    }
    document->State().m_dGridOriginX = point.x;
    document->State().m_dGridOriginY = point.y;
    document->SetModifiedFlag(true);
    view->RedrawWholePlan();
    return ModeResult::SelectMode;
}

int skSetGridOrgMode::OnRButtonUp(CCorbelView*, int, int, int)
{
    return ModeResult::SelectMode;
}

int skSetGridOrgMode::OnKeyEscape(CCorbelView*, int, int)
{
    return ModeResult::SelectMode;
}

void skSetGridOrgMode::GetGuideTexts(QString& first, QString& second)
{
    first = platform::ui::LoadString(kGridOriginGuide);
    second.clear();
}

int skSetGridOrgMode::GetCursorId()
{
    return kGridOriginCursor;
}
