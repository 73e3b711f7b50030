/*
 * Builds a dimension step by step in a prototype object and puts a copy of it into the document's
 * list. The counter m_step drives every handler: 0 waits for the first point, 1 for the second, 2
 * for the line's place, and 3 lasts just while Execute runs. Mouse and key handlers update the
 * points, PlaceLine derives the kind and layout from them, and the drawing and guide texts read
 * the same state. Execute copies the prototype as it stands, so PlaceLine has to run before it.
 */
#include "planview/modes/skDimInputMode.h"

#include "core/geometry/Geometry2D.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "planview/modes/InputModeCommands.h"
#include "planview/PlanViewHost.h"
#include "planview/snap/SnapList.h"
#include "planview/snap/SnapPoint.h"
#include "planview/ViewTransform.h"
#include "planview/VirtualKeys.h"

#include "platform/gdi/Objects.h"
#include "platform/ui/Strings.h"

#include <algorithm>
#include <cmath>

TESSARO_IMPLEMENT_DYNAMIC(skDimInputMode, skMode)

using platform::ui::LoadString;

namespace {

constexpr unsigned kRelativeCaption = 34413;

// The initializer runs for its side effect, registering the maker during static initialization;
// the bool itself is not read.
[[maybe_unused]] const bool dimInputModeRegistered = [] {
    InputModeCommands::SetMaker(InputModeKind::Dimension, [](CCorbelDoc& document, const InputModeRequest& request) {
        return std::unique_ptr<skMode>(std::make_unique<skDimInputMode>(document, request.inputKind));
    });
    return true;
}();

// GDI's LineTo leaves out its end pixel, so ending at +4 after starting at -3 gives strokes that
// cover -3 to +3 around the centre.
void drawCross(platform::gdi::DeviceContext& dc, const platform::gdi::Point& c)
{
    dc.MoveTo(c.x - 3, c.y + 3);
    dc.LineTo(c.x + 4, c.y - 4);
    dc.MoveTo(c.x - 3, c.y - 3);
    dc.LineTo(c.x + 4, c.y + 4);
}

skDimension prototypeOf(CCorbelDoc& document, int kind)
{
    const DimensionSettings& d = document.Defaults().m_DimensionSettings;
    return skDimension(document.GetCurrentLayer(), 0, std::uint8_t(kind), d.style, d.width, d.attribute,
                       std::uint32_t(d.lineColor), std::uint32_t(d.textColor), d.font,
                       d.textSize * skDimension::kDrawingScale);
}

} // namespace

skDimInputMode::skDimInputMode(CCorbelDoc& document, int kind) : m_prototype(prototypeOf(document, kind)) {}

// The order of the tests matters: points sharing y or x have one sensible kind, so they are
// settled before Shift and the cursor are looked at. The rest depends on where p lies relative to
// the rectangle spanned by a and b.
std::uint8_t skDimInputMode::DecideKind(const skPoint& a, const skPoint& b, const skPoint& p, bool shift)
{
    if (a.y == b.y)
        return skDimension::Horizontal;
    if (a.x == b.x)
        return skDimension::Vertical;
    if (shift)
        return skDimension::Parallel;
    const double left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const double bottom = std::min(a.y, b.y), top = std::max(a.y, b.y);
    const bool withinWidth = p.x >= left && p.x <= right;
    const bool withinHeight = p.y >= bottom && p.y <= top;
    // With a = (0,0) and b = (4000,1000), p = (5000,500) is beside the rectangle and gives
    // Vertical, while p = (2000,1500) is above it and gives Horizontal.
    if (withinHeight && !withinWidth)
        return skDimension::Vertical;
    if (withinWidth && !withinHeight)
        return skDimension::Horizontal;
    // Inside the rectangle the longer side wins, and equal sides give Horizontal.
    if (withinWidth && withinHeight)
        return right - left < top - bottom ? skDimension::Vertical : skDimension::Horizontal;
    // Off a corner, the distances to the nearest vertical and horizontal edges decide. For the
    // same a and b, p = (5000,3000) has dx = 1000 and dy = 2000, so the result is Horizontal; a
    // tie gives Vertical.
    const double dx = std::min(std::fabs(p.x - left), std::fabs(p.x - right));
    const double dy = std::min(std::fabs(p.y - bottom), std::fabs(p.y - top));
    return dy > dx ? skDimension::Horizontal : skDimension::Vertical;
}

// For points 3000 apart in x and 4000 in y, the result is 3000 for horizontal, 4000 for vertical
// and 5000 for parallel.
double skDimInputMode::MeasuredValue() const
{
    switch (m_prototype.m_kind) {
    case skDimension::Horizontal: return std::fabs(m_b.x - m_a.x);
    case skDimension::Vertical: return std::fabs(m_b.y - m_a.y);
    default: return std::hypot(m_b.x - m_a.x, m_b.y - m_a.y);
    }
}

void skDimInputMode::PlaceLine(const skPoint& p, bool shift)
{
    m_p = p;
    // Below step 2 the kind is forced to Horizontal, so callers must set m_step to 2 before they
    // call this, or the points and Shift have no say.
    m_prototype.m_kind = m_step < 2 ? std::uint8_t(skDimension::Horizontal) : DecideKind(m_a, m_b, m_p, shift);
    m_prototype.m_points[0] = m_a;
    m_prototype.m_points[1] = m_b;
    m_prototype.m_points[2] = m_p;
    m_prototype.Recalculate(true);
}

// Without a primitive list there is nothing to snap to and the raw point is accepted. On false the
// callers drop the point and keep their step, so the user can click again.
bool skDimInputMode::SnapClick(IModeView& view, int x, int y, int snapMode, skPoint& point)
{
    point = view.ClientToModel(x, y);
    skPrimitiveList* list = view.GetModeList();
    if (!list)
        return true;
    SnapList snap;
    snap.Init(snapMode, DocumentSnapFilter(view));
    if (SnapPoint(view.GetModeGrid(), *list, point, view.GetSnapUnit(), snap))
        return true;
    view.Beep();
    return false;
}

int skDimInputMode::OnLButtonDown(CCorbelView* cview, int flags, int x, int y)
{
    IModeView* view = ViewOf(cview);
    if (!view)
        return 0;
    m_continuous = IsContinuousInput(flags);
    skPoint p;
    switch (m_step) {
    case 0:
        if (!SnapClick(*view, x, y, DocumentSnapMode(*view), p))
            return 0;
        // Both ends start at the same point, so the rubber line has zero length until the mouse
        // moves and shows no end left from an earlier dimension.
        m_a = m_b = p;
        m_step = 1;
        break;
    case 1:
        if (!SnapClick(*view, x, y, DocumentSnapMode(*view), p))
            return 0;
        // Coinciding points would measure zero and give the line no direction, so the click is
        // refused and step 1 goes on.
        if (PointsEqual(p, m_a)) {
            view->Beep();
            return 0;
        }
        m_b = p;
        m_step = 2;
        PlaceLine(p, (flags & MK_SHIFT) != 0);
        break;
    case 2: {
        // The line's place snaps automatically, whatever the document's snap mode.
        if (!SnapClick(*view, x, y, 0, p))
            return 0;
        PlaceLine(p, (flags & MK_SHIFT) != 0);
        // During Execute step 3 makes mouse moves have no effect and suppresses the rubber band.
        // The step returns to 0 whatever Execute gives back, ready for the next dimension.
        m_step = 3;
        const int code = Execute(cview);
        m_step = 0;
        view->RedrawModeFeedback();
        PlanViewHost::Get().UpdateStatusBar();
        return code;
    }
    default: return 0;
    }
    view->RedrawModeFeedback();
    return 0;
}

int skDimInputMode::OnLButtonUp(CCorbelView*, int flags, int, int)
{
    // The release refreshes the flag, so the key state at the end of a click counts for what
    // follows.
    m_continuous = IsContinuousInput(flags);
    return 0;
}

int skDimInputMode::OnLButtonDblClk(CCorbelView* view, int flags, int x, int y)
{
    return OnRButtonUp(view, flags, x, y);
}

int skDimInputMode::Finish(IModeView& view)
{
    // The dimension line passes through the second point, parallel unless the points share x or y.
    m_step = 2;
    // Passing true for Shift makes DecideKind choose Parallel, except where the shared coordinate
    // test comes first.
    PlaceLine(m_b, true);
    m_step = 3;
    const int code = Execute(nullptr);
    m_step = 0;
    view.RedrawModeFeedback();
    PlanViewHost::Get().UpdateStatusBar();
    return code;
}

int skDimInputMode::OnRButtonUp(CCorbelView* cview, int flags, int, int)
{
    IModeView* view = ViewOf(cview);
    m_continuous = IsContinuousInput(flags);
    if (view)
        view->RedrawModeFeedback();
    if (m_step == 2 && view)
        return Finish(*view);
    // In continuous input, a right click after just the first point drops that point and stays in
    // the mode; in the remaining cases it leaves the mode.
    const bool restart = m_continuous && m_step == 1;
    m_step = 0;
    return restart ? ModeResult::None : ModeResult::SelectMode;
}

int skDimInputMode::OnMouseMove(CCorbelView* cview, int flags, int x, int y)
{
    IModeView* view = ViewOf(cview);
    if (!view)
        return 0;
    // The preview follows the raw cursor; snapping happens on the click alone, so the accepted
    // point can differ from the one last drawn.
    const skPoint p = view->ClientToModel(x, y);
    switch (m_step) {
    case 0: m_a = p; break;
    case 1: m_b = p; break;
    case 2: PlaceLine(p, (flags & MK_SHIFT) != 0); break;
    default: return 0;
    }
    view->RedrawModeFeedback();
    return 0;
}

int skDimInputMode::OnKeyPlus(CCorbelView* cview, int, int keyFlags)
{
    IModeView* view = ViewOf(cview);
    if (!view || m_step != 1)
        return 0;
    skPoint offset(0.0, 0.0);
    if (!view->AskPosition(LoadString(kRelativeCaption), offset))
        return 0;
    // A zero offset would put the second point on the first, which the click path refuses as well.
    if (offset.x == 0.0 && offset.y == 0.0) {
        view->Beep();
        return 0;
    }
    m_b = skPoint(m_a.x + offset.x, m_a.y + offset.y);
    m_continuous = IsContinuousInput(keyFlags);
    // The typed point takes the place of the second click. The line starts out through that point
    // and follows the cursor from the next mouse move.
    m_step = 2;
    PlaceLine(m_b, view->IsShiftDown());
    view->RedrawModeFeedback();
    return 0;
}

int skDimInputMode::OnKeyBack(CCorbelView* cview, int, int)
{
    if (m_step == 0)
        return 0;
    // Going from step 2 to 1 keeps m_a and lets m_b follow the cursor again; going from 1 to 0
    // frees m_a too.
    --m_step;
    if (IModeView* view = ViewOf(cview))
        view->RedrawModeFeedback();
    return 0;
}

int skDimInputMode::OnKeyEscape(CCorbelView* cview, int, int)
{
    if (m_step == 0)
        return 0;
    m_step = 0;
    if (IModeView* view = ViewOf(cview))
        view->RedrawWholePlan();
    return 0;
}

int skDimInputMode::OnKeyDown(CCorbelView* cview, int key, int, int)
{
    IModeView* view = ViewOf(cview);
    if (!view || m_step < 2 || key != VK_SHIFT)
        return 0;
    // A key event carries no position, so the kind is worked out again at the current cursor
    // position, without waiting for a mouse move.
    PlaceLine(view->CursorModelPoint(), true);
    view->RedrawModeFeedback();
    return 0;
}

int skDimInputMode::OnKeyUp(CCorbelView* cview, int key, int, int)
{
    IModeView* view = ViewOf(cview);
    if (!view || m_step < 2 || key != VK_SHIFT)
        return 0;
    PlaceLine(view->CursorModelPoint(), false);
    view->RedrawModeFeedback();
    return 0;
}

int skDimInputMode::Execute(CCorbelView* cview)
{
    IModeView* view = ViewOf(cview);
    skPrimitiveList* list = view ? EditStep(*view) : nullptr;
    if (!list)
        return 0;
    // The list receives a copy, which leaves the prototype free to serve the next dimension. The
    // bounds are set before the copy joins the list.
    auto* dimension = new skDimension(m_prototype);
    skRect bounds;
    dimension->CalcBounds(bounds, nullptr);
    dimension->SetBounds(bounds);
    dimension->SetBornAtLast(*list);
    list->AddTail(dimension);
    // Single input leaves the new dimension as the sole selection; continuous input does not touch
    // the selection.
    if (!m_continuous) {
        list->DeselectAll(nullptr);
        dimension->SelectPrimary();
    }
    CommitGesture(*view, false);
    return m_continuous ? ModeResult::None : ModeResult::SelectMode;
}

void skDimInputMode::EndMode(CCorbelView* cview)
{
    // A dimension waiting for its line's place is placed through the second point.
    if (ViewOf(cview))
        OnRButtonUp(cview, 0, 0, 0);
    // The reset also covers the case without a view, where the right-button path is skipped.
    m_step = 0;
}

void skDimInputMode::OnInputSettingsChanged(IModelDocument* document, int)
{
    auto* doc = dynamic_cast<CCorbelDoc*>(document);
    if (!doc)
        return;
    const DimensionSettings& d = doc->Defaults().m_DimensionSettings;
    // The initializer follows the member order of Attributes, so d.attribute lands in textStyle,
    // after the line colour.
    ApplyDimAttributes({d.style, d.width, std::uint32_t(d.lineColor), d.attribute, std::uint32_t(d.textColor)},
                       doc->GetCurrentLayer());
}

// Changes the prototype alone: a dimension being placed takes on the new look at once, while those
// already in the list are separate copies and keep theirs.
void skDimInputMode::ApplyDimAttributes(const Attributes& a, std::int32_t layer)
{
    m_prototype.m_lineStyle = a.lineStyle;
    m_prototype.m_lineWidth = a.lineWidth;
    m_prototype.m_lineColor = a.lineColor;
    m_prototype.m_textStyle = a.textStyle;
    m_prototype.m_textColor = a.textColor;
    m_prototype.m_layer = layer;
    if (IModeView* view = ViewOf(nullptr))
        view->RedrawModeFeedback();
}

void skDimInputMode::GetGuideTexts(QString& first, QString& second)
{
    switch (m_step) {
    case 0:
        first = LoadString(38161);
        second.clear();
        break;
    case 1:
        first = LoadString(38162);
        // The second text shows the absolute distances in x and y, such as (3000mm,4000mm),
        // because no kind has been decided yet.
        second = QString::asprintf("(%.0lfmm,%.0lfmm)", std::fabs(m_b.x - m_a.x), std::fabs(m_b.y - m_a.y));
        break;
    case 2:
        first = LoadString(38165);
        second = QString::asprintf("%.0lfmm", MeasuredValue());
        break;
    default:
        first.clear();
        second = QString::asprintf("%.0lfmm", MeasuredValue());
        break;
    }
}

int skDimInputMode::GetCursorId()
{
    static constexpr int kCursors[] = {390, 391, 392};
    // The range test guards the array index; step 3 has no cursor and gives -1.
    return m_step >= 0 && m_step <= 2 ? kCursors[m_step] : -1;
}

void skDimInputMode::DrawRubberBand(const ::ViewTransform& view, DC& dc)
{
    if (m_step == 0 || m_step > 2)
        return;
    // With this raster operation, drawing the same figure a second time restores the pixels
    // beneath it.
    const int oldRop = dc.SetROP2(platform::gdi::R2_NOTXORPEN);
    const platform::gdi::Pen cross = platform::gdi::Pen::Create(platform::gdi::PS_SOLID, 0, m_prototype.m_lineColor);
    const platform::gdi::Pen oldPen = dc.SelectPen(cross);
    drawCross(dc, WorldToDevicePoint(m_a, view));
    if (m_step == 1) {
        dc.SelectPen(platform::gdi::Pen::Create(platform::gdi::PS_DOT, 0, m_prototype.m_lineColor));
        const platform::gdi::Point a = WorldToDevicePoint(m_a, view), b = WorldToDevicePoint(m_b, view);
        dc.MoveTo(a.x, a.y);
        dc.LineTo(b.x, b.y);
    } else {
        drawCross(dc, WorldToDevicePoint(m_b, view));
    }
    // The pen and raster operation are put back before the prototype draws itself, so it starts
    // from the state the caller handed in.
    dc.SelectPen(oldPen);
    dc.SetROP2(oldRop);
    if (m_step == 2)
        m_prototype.DrawLinesXor(view, dc);
}
